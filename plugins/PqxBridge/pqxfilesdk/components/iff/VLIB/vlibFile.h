#pragma once
/// \file vlibFile.h
/// The VLIB file layer: files on the C library's buffered streams with a write-behind buffer of
/// their own, exact positions for the chunk engine (vlibChunk.h), and the same behaviour on
/// seekable files and on pipes (data read ahead is pushed back, forward moves on a pipe read).
///
/// Every name given to `vlibOpen`, `vlibOpenSized` and `vlibReopen` is a path of the file system;
/// no character of it is special. Standard streams, descriptors, memory, commands and driver
/// programs are opened through their own entries below, which no name reaches. A file holding
/// data in the compress(1) format (first bytes 1F 9D) is refused with error 40 (errno ENOTSUP).
///
/// Results report failure through `vlibLastError` (its numbers are listed at the end). A
/// `VlibFile` belongs to one thread at a time; the list of open files is guarded, so files may
/// be opened and closed on several threads at once.

#include "iff/VLIB/vlibChunkLevel.h"
#include "iff/VLIB/vlibList.h"

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

namespace pqxsdk_2012_0 {

enum VlibFileFlag : uint32_t {
    VlibFileRead = 0x1,
    VlibFileWrite = 0x2,
    VlibFileStream = 0x10,
    VlibFileMemory = 0x80,
    VlibFileStandard = 0x800,
    VlibFileLastWrite = 0x4000000,
    VlibFileLastRead = 0x8000000,
};

/// Bytes of a `VlibFile` itself; extra bytes asked for at open follow them.
constexpr size_t kVlibFileSize = 304;
/// The write-behind buffer of files opened for writing.
constexpr int32_t kVlibWriteBufferSize = 5242880;
/// Size and extent of a file whose size is unknown.
constexpr int64_t kVlibUnknownSize = -16;

struct VlibPipeWorker;

struct VlibFile
{
    VlibFile *next;
    VlibFile *previous;
    /// The file's inode number; 0 for pipes and memory files.
    uint64_t identity;
    char *name;
    FILE *stream;
    /// The data of a memory file.
    uint8_t *memory;
    int64_t dataSize;
    /// The largest position reached; `kVlibUnknownSize` while the size is unknown.
    int64_t extent;
    int64_t position;
    VlibChunkLevel *currentLevel;
    /// The file level; its flags word holds the file's flags.
    VlibChunkLevel fileLevel;
    /// The search-path folder the file was found in; empty when not searched.
    char *foundIn;
    /// The name as passed to the system.
    char *path;
    /// The buffer `vlibReadChunk` reuses.
    void *chunkBuffer;
    /// Blocks the file owns (chunk buffer, pushback buffer); freed at close.
    VlibList blocks;
    /// When writing to a stream through a temporary copy: the stream that gets the data at close.
    FILE *targetStream;
    uint8_t *pushback;
    int32_t pushbackLength;
    /// The program at the other end of a pipe; 0 when none.
    pid_t child;
    uint8_t *writeBuffer;
    int32_t writeCapacity;
    /// End of the buffered bytes, and where the next write goes in the buffer.
    int32_t writeHigh;
    int32_t writePosition;
    /// The open mode until the open copies it into the flags: 1 read, 2 write.
    int32_t mode;
    /// Bytes following the object, asked for at open.
    int32_t extraSize;
    /// Whether the stream was used since it was last flushed.
    int32_t unflushed;
    /// The thread feeding or collecting a pipe's data, when there is one.
    VlibPipeWorker *pipeWorker;
};
static_assert(sizeof(VlibFile) <= kVlibFileSize);

inline uint32_t vlibFileFlags(const VlibFile *pFile)
{
    return pFile->fileLevel.flags;
}

/// Opens the file of that path with the mode ("r", "r+", "w", "w+"): reading looks the name up
/// with `vlibFindFile`; writing creates or truncates the file first.
VlibFile *vlibOpen(const char *pName, const char *pMode);
/// The same with an object of pObjectSize bytes (at least `kVlibFileSize`; the bytes past it are
/// the caller's, zeroed, reachable through `vlibFileExtra`).
VlibFile *vlibOpenSized(const char *pName, const char *pMode, size_t pObjectSize);
/// Reuses pFile (null: a plain open) for the name (null: the old one): chunks and groups being
/// written are finished and all levels popped; a seekable file open for reading and reopened
/// "r" under the same name is only rewound, otherwise it is opened again.
VlibFile *vlibReopen(const char *pName, const char *pMode, VlibFile *pFile);
/// Finishes open chunks and groups of a file opened "w...", writes out and flushes, closes the
/// stream (waiting for a pipe's program), and frees the object: 0 or -1 (error kept).
int vlibClose(VlibFile *pFile);

/// The special forms. A descriptor is taken over; a memory file reads and writes the caller's
/// bytes at pAddress, within pSize (negative: unknown, then nothing bounds it); 0, 1, 2 name the
/// standard streams, which the layer never closes.
VlibFile *vlibOpenDescriptor(int pDescriptor, const char *pMode);
VlibFile *vlibOpenMemory(void *pAddress, int64_t pSize, const char *pMode);
VlibFile *vlibOpenStandard(int pWhich, const char *pMode);
/// Runs "<folder><driver> read|write <rest>" through a pipe when `vlibFindDriver` finds the
/// driver (text up to an "@" in it dropped); otherwise opens pRest as a path.
VlibFile *vlibOpenThroughDriver(const char *pDriver, const char *pRest, const char *pMode);
/// Runs the command with a pipe: for "r..." the file reads the program's output, for "w..." it
/// writes its input. With pAttach and pFile, the program's other end is pFile instead of this
/// process's standard stream (its descriptor, or a thread copying in pieces of 512 bytes for
/// memory files and streams); pFile then belongs to the pipe and is closed with it. On failure
/// pFile is closed too and the result is null (error 40).
VlibFile *vlibOpenPipe(const char *pCommand, const char *pMode, VlibFile *pFile, bool pAttach);

/// The extra bytes behind the object.
void *vlibFileExtra(VlibFile *pFile);
/// How many files are open.
int vlibOpenFileCount();

/// Raw read and write at the position; bytes moved.
int64_t vlibRead(VlibFile *pFile, void *pBuffer, int64_t pCount);
int64_t vlibWrite(VlibFile *pFile, const void *pBytes, int64_t pCount);
/// Moves the position (origin 0 start, 1 current, 2 end): 0 or the error number. Forward moves
/// of at most 256 bytes on a seekable stream read; moves inside the written part of the write
/// buffer cost no system call.
int vlibSeek(VlibFile *pFile, int64_t pOffset, int pOrigin);
/// Pushes bytes back (in front of the pushback buffer on a stream; otherwise the position moves
/// back): the count, or 0.
int64_t vlibUnread(VlibFile *pFile, const void *pBytes, int64_t pCount);

/// How many times the layer has positioned a stream (fseeko) in this process.
uint64_t vlibStreamPositionings();

/// File-layer error numbers.
enum VlibFileError : int32_t {
    VlibErrorNothingToCopy = 7,
    VlibErrorNotAFile = 11,
    VlibErrorPastStreamEnd = 13,
    VlibErrorStreamBackward = 20,
    VlibErrorEmptyName = 21,
    VlibErrorBadArgument = 24,
    VlibErrorSizeUnknown = 28,
    VlibErrorNoMemory = 33,
    VlibErrorSystem = 40,
};

/// Stores errno and makes `vlibLastError` 40 (0 when pErrno is 0).
void vlibSetSystemError(int pErrno);

} // namespace pqxsdk_2012_0
