/*
 * Creates, reuses and frees the VlibFile objects. An open here allocates a linked object, stores
 * its names and hands the C stream to VlibAdopt, which decides whether it is seekable; memory
 * files skip that last step. Any failure after the allocation goes through VlibFailed, which
 * closes and frees without losing the error. Closing runs in a fixed order: finish the chunks,
 * VlibCloseStream, then VlibRelease. Unseekable streams opened "r+" or "w+" work on a temporary
 * file, and for "w+" the real target receives the data only at close.
 */
#include "iff/VLIB/vlibFile.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibBlock.h"
#include "iff/VLIB/vlibChunk.h"
#include "iff/VLIB/vlibFileStream.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vlibListEdit.h"
#include "iff/VLIB/vlibPipeWorker.h"
#include "iff/VLIB/vlibSearchPath.h"
#include "iff/VLIB/vlibTempName.h"
#include "iff/VLIB/vxMutex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pqxsdk_2012_0 {

namespace {

/// Pieces in which a stream is copied into a temporary file.
constexpr int64_t kVlibCopyPiece = 16384;
/// Pieces in which a temporary copy reaches its target stream at close.
constexpr int64_t kVlibTargetPiece = 512;

// A static inside the function is built on first use, so the mutex exists even for a file opened
// while other globals are still being initialised.
vxUtil::Mutex &VlibOpenFilesMutex()
{
    static vxUtil::Mutex sMutex;
    return sMutex;
}

// Head of the doubly linked list of open files, newest first; the list and its count change only
// under VlibOpenFilesMutex.
VlibFile *gVlibOpenFiles = nullptr;
int gVlibOpenFileCount = 0;

void VlibLinkOpen(VlibFile *pFile)
{
    vxUtil::MutexLock lLock(VlibOpenFilesMutex(), true);
    lLock.lock();
    pFile->next = gVlibOpenFiles;
    if (gVlibOpenFiles)
        gVlibOpenFiles->previous = pFile;
    gVlibOpenFiles = pFile;
    ++gVlibOpenFileCount;
}

void VlibUnlinkOpen(VlibFile *pFile)
{
    vxUtil::MutexLock lLock(VlibOpenFilesMutex(), true);
    lLock.lock();
    // A file without a predecessor is the head, so the head itself has to move on.
    if (pFile->previous)
        pFile->previous->next = pFile->next;
    else
        gVlibOpenFiles = pFile->next;
    if (pFile->next)
        pFile->next->previous = pFile->previous;
    pFile->next = pFile->previous = nullptr;
    --gVlibOpenFileCount;
}

/// 1 for modes beginning with "r", 2 for "w", 0 for anything else.
int VlibModeOf(const char *pMode)
{
    return !pMode ? 0 : pMode[0] == 'r' ? 1 : pMode[0] == 'w' ? 2 : 0;
}

// Replaces a kept text, storing null as an empty one; false means the copy could not be made. The
// old text is freed first, so pText must not point into it.
bool VlibSetText(char *&pSlot, const char *pText)
{
    KPqxMemFree(pSlot);
    pSlot = KPqxStrDup(pText ? pText : "");
    return pSlot != nullptr;
}

/// The file level with no chunk, at position 0, holding the mode's flags.
void VlibResetLevels(VlibFile *pFile, int pMode)
{
    // This wipes the whole flags word, so the stream, memory and standard flags have to be set
    // after a reset. Size, names and write buffer stay as they are.
    pFile->fileLevel = VlibChunkLevel{};
    pFile->fileLevel.alignment = 1;
    // The mode values 1 and 2 are also the bits VlibFileRead and VlibFileWrite. Both direction
    // flags are set so that the first transfer on a seekable file, whichever way it goes,
    // positions the stream at 0.
    pFile->fileLevel.flags = uint32_t(pMode) | VlibFileLastWrite | VlibFileLastRead;
    pFile->fileLevel.end = kVlibTopLevelLimit;
    pFile->currentLevel = &pFile->fileLevel;
    pFile->position = 0;
    pFile->pushbackLength = 0;
}

bool VlibGiveWriteBuffer(VlibFile *pFile, int pMode)
{
    // Only "w" modes buffer their writes; "r+" writes go directly to the stream. A reopened file
    // keeps the buffer it has.
    if (pMode != 2 || pFile->writeBuffer)
        return true;
    // 256 bytes to spare past the capacity.
    pFile->writeBuffer = static_cast<uint8_t *>(KPqxMemAlloc(size_t(kVlibWriteBufferSize) + 256));
    pFile->writeCapacity = pFile->writeBuffer ? kVlibWriteBufferSize : 0;
    pFile->writeHigh = pFile->writePosition = 0;
    if (!pFile->writeBuffer)
        vlibLastError = VlibErrorNoMemory;
    return pFile->writeBuffer != nullptr;
}

// Discards whatever is still buffered, so vlibWriteOut has to run first when there may be pending
// bytes; VlibCloseStream does that for closing and reopening.
void VlibDropWriteBuffer(VlibFile *pFile)
{
    KPqxMemFree(pFile->writeBuffer);
    pFile->writeBuffer = nullptr;
    pFile->writeCapacity = pFile->writeHigh = pFile->writePosition = 0;
}

VlibFile *VlibAllocate(size_t pObjectSize, const char *pMode)
{
    const int lMode = VlibModeOf(pMode);
    // The upper bound keeps the extra bytes within the int32_t extraSize: at most 0x7FFFFFFF of
    // them.
    if (!lMode || pObjectSize < kVlibFileSize || pObjectSize > kVlibFileSize + 0x7FFFFFFF) {
        vlibLastError = VlibErrorBadArgument;
        return nullptr;
    }
    auto *lFile = static_cast<VlibFile *>(KPqxMemCalloc(1, pObjectSize));
    if (!lFile) {
        vlibLastError = VlibErrorNoMemory;
        return nullptr;
    }
    lFile->mode = lMode;
    lFile->extraSize = int32_t(pObjectSize - kVlibFileSize);
    vlibListInit(&lFile->blocks, 0);
    VlibResetLevels(lFile, lMode);
    if (!VlibGiveWriteBuffer(lFile, lMode)) {
        KPqxMemFree(lFile);
        return nullptr;
    }
    // Linking comes last, so the failures above can free the object without unlinking it.
    VlibLinkOpen(lFile);
    return lFile;
}

void VlibFreeTexts(VlibFile *pFile)
{
    for (char **lText : {&pFile->name, &pFile->path, &pFile->foundIn}) {
        KPqxMemFree(*lText);
        *lText = nullptr;
    }
}

// Frees the object and all it owns except the stream, which VlibCloseStream must have closed
// before.
void VlibRelease(VlibFile *pFile)
{
    vlibPopAllLevels(pFile);
    VlibFreeTexts(pFile);
    vlibBlockFreeAll(&pFile->blocks);
    // The chunk buffer and the pushback buffer were blocks of the list just freed, so their
    // pointers must go as well.
    pFile->chunkBuffer = nullptr;
    pFile->pushback = nullptr;
    VlibDropWriteBuffer(pFile);
    VlibUnlinkOpen(pFile);
    KPqxMemFree(pFile);
}

bool VlibIsStandard(FILE *pStream)
{
    return pStream == stdin || pStream == stdout || pStream == stderr;
}

/// A stream on a new temporary file, or null (error 40).
FILE *VlibOpenTempStream()
{
    const int lDescriptor = vlibOpenTempFile();
    FILE *lCopy = lDescriptor >= 0 ? fdopen(lDescriptor, "w+") : nullptr;
    if (!lCopy) {
        // close may overwrite errno, so the reason of the failure is saved before it.
        const int lErrno = errno;
        if (lDescriptor >= 0)
            close(lDescriptor);
        vlibSetSystemError(lErrno);
    }
    return lCopy;
}

/// Copies an unseekable stream opened "r+" into a temporary file, on which the file goes on.
int VlibContinueOnCopy(VlibFile *pFile)
{
    FILE *lCopy = VlibOpenTempStream();
    if (!lCopy)
        return vlibLastError;
    int64_t lCopied = 0;
    uint8_t lPiece[kVlibCopyPiece];
    // Reading through vlibRead rather than from the stream itself also picks up pushed-back bytes.
    // The loop runs until the source ends, so a pipe has to be finished by its writer before the
    // open returns.
    for (int64_t lGot; (lGot = vlibRead(pFile, lPiece, kVlibCopyPiece)) > 0; lCopied += lGot) {
        if (!vlibStreamWrite(lCopy, lPiece, lGot)) {
            std::fclose(lCopy);
            return vlibLastError;
        }
    }
    if (lCopied == 0 || std::fflush(lCopy) != 0 || fseeko(lCopy, 0, SEEK_SET) != 0) {
        std::fclose(lCopy);
        return vlibLastError = lCopied == 0 ? VlibErrorNothingToCopy : VlibErrorSystem;
    }
    // Standard streams belong to the process and stay open; any other source has been read to its
    // end and is closed.
    if (!(vlibFileFlags(pFile) & VlibFileStandard))
        std::fclose(pFile->stream);
    pFile->stream = lCopy;
    // From here the file is an ordinary seekable one. Dropping the standard flag also matters at
    // close, which would otherwise leave the temporary stream open. No target stream is set, so
    // later writes change the copy alone.
    pFile->fileLevel.flags &= ~(VlibFileStream | VlibFileStandard);
    pFile->dataSize = pFile->extent = lCopied;
    pFile->position = 0;
    pFile->pushbackLength = 0;
    pFile->fileLevel.flags |= VlibFileLastWrite | VlibFileLastRead;
    return 0;
}

/// Writes to a new temporary file instead of the unseekable stream, which gets it at close.
int VlibWriteThroughCopy(VlibFile *pFile)
{
    FILE *lCopy = VlibOpenTempStream();
    if (!lCopy)
        return vlibLastError;
    // VlibCloseStream recognises the copy by this pointer and sends its contents there.
    pFile->targetStream = pFile->stream;
    pFile->stream = lCopy;
    pFile->fileLevel.flags &= ~(VlibFileStream | VlibFileStandard);
    pFile->dataSize = pFile->extent = 0;
    return 0;
}

/// Takes a freshly opened stream into the file: its kind and size, then the copies and the
/// check of the first bytes.
int VlibAdopt(VlibFile *pFile, FILE *pStream, const char *pMode, bool pDescriptor)
{
    // Stored before any check, so that VlibFailed finds the stream and closes it when adopting
    // fails.
    pFile->stream = pStream;
    const int lMode = VlibModeOf(pMode);
    VlibResetLevels(pFile, lMode);
    uint32_t &lFlags = pFile->fileLevel.flags;
    if (VlibIsStandard(pStream))
        lFlags |= VlibFileStandard;
    struct stat lInfo;
    // Taken as unseekable until fstat shows a regular file, so a failed fstat leads to the careful
    // treatment too.
    bool lStream = true;
    if (fstat(fileno(pStream), &lInfo) == 0) {
        if (S_ISREG(lInfo.st_mode)) {
            lStream = false;
            pFile->identity = uint64_t(lInfo.st_ino);
            pFile->dataSize = pFile->extent = int64_t(lInfo.st_size);
            // A descriptor opened for writing on data already there goes on at its end.
            if (lMode == 2 && lInfo.st_size > 0) {
                fseeko(pStream, 0, SEEK_END);
                // Treated as a stream, the file has no known size and refuses backward moves,
                // which protects the data already there.
                lStream = true;
            }
        } else if (!S_ISCHR(lInfo.st_mode) && !S_ISFIFO(lInfo.st_mode) && !S_ISSOCK(lInfo.st_mode)) {
            // Directories and block devices end up here.
            return vlibLastError = VlibErrorNotAFile;
        }
    }
    if (lStream) {
        lFlags |= VlibFileStream;
        pFile->identity = 0;
        pFile->dataSize = pFile->extent = kVlibUnknownSize;
    }
    // The copy is made before the first bytes are examined, so that the check below already reads
    // from the copy and can move back in it.
    if (lStream && std::strncmp(pMode, "r+", 2) == 0)
        if (const int lError = VlibContinueOnCopy(pFile))
            return lError;
    if (lMode == 1) {
        uint8_t lFirst[2];
        const int64_t lGot = vlibRead(pFile, lFirst, 2);
        // A source without a single byte cannot be opened for reading: the error is 40 in both
        // cases, with ENOENT for a descriptor and EPIPE otherwise.
        if (lGot == 0) {
            vlibSetSystemError(pDescriptor ? ENOENT : EPIPE);
            return vlibLastError;
        }
        // The probe must not consume anything: a stream gets the bytes into its pushback buffer, a
        // seekable file moves back to 0.
        vlibUnread(pFile, lFirst, lGot);
        // Compressed data would need an outside program to read: refused.
        if (lGot == 2 && lFirst[0] == 0x1F && lFirst[1] == 0x9D) {
            vlibSetSystemError(ENOTSUP);
            return vlibLastError;
        }
    }
    if (lStream && std::strncmp(pMode, "w+", 2) == 0)
        return VlibWriteThroughCopy(pFile);
    return 0;
}

int VlibOpenPath(VlibFile *pFile, const char *pName, const char *pMode)
{
    std::string lPath = pName;
    char *lFound = nullptr;
    if (VlibModeOf(pMode) == 1) {
        lFound = vlibFindFile(pName, pMode);
        if (!lFound) {
            // These two errors describe the name or mode itself and are kept; any other becomes a
            // system error, with ENOENT when errno says nothing.
            if (vlibLastError != VlibErrorEmptyName && vlibLastError != VlibErrorBadArgument)
                vlibSetSystemError(errno ? errno : ENOENT);
            return vlibLastError;
        }
        // vlibFindFile yields only the folder part, so the path is that folder followed by the
        // name as given.
        lPath = std::string(lFound) + pName;
    } else {
        // A path that cannot be created fails here, before any of the object's texts are set.
        FILE *lCreated = std::fopen(pName, "w");
        if (!lCreated) {
            vlibSetSystemError(errno);
            return vlibLastError;
        }
        std::fclose(lCreated);
    }
    const bool lNamed = VlibSetText(pFile->name, pName) && VlibSetText(pFile->path, lPath.c_str()) &&
                        VlibSetText(pFile->foundIn, lFound);
    KPqxMemFree(lFound);
    if (!lNamed)
        return vlibLastError = VlibErrorNoMemory;
    FILE *lStream = std::fopen(lPath.c_str(), pMode);
    if (!lStream) {
        vlibSetSystemError(errno);
        return vlibLastError;
    }
    return VlibAdopt(pFile, lStream, pMode, false);
}

/// Closes what the file reads or writes; false when a step failed (the error is recorded).
bool VlibCloseStream(VlibFile *pFile)
{
    // Buffered bytes have to reach the stream before it is flushed, copied to its target or
    // closed.
    bool lOk = vlibWriteOut(pFile);
    const uint32_t lFlags = vlibFileFlags(pFile);
    // A memory file has no stream, and its bytes belong to the caller, so nothing is closed or
    // freed for it.
    FILE *lStream = (lFlags & VlibFileMemory) ? nullptr : pFile->stream;
    if (lStream && pFile->unflushed && std::fflush(lStream) != 0) {
        vlibSetSystemError(errno);
        lOk = false;
    }
    if (lStream && pFile->targetStream) {
        FILE *lTarget = pFile->targetStream;
        uint8_t lPiece[kVlibTargetPiece];
        // The temporary copy was left wherever the last transfer ended; it is sent from its
        // beginning.
        bool lCopied = fseeko(lStream, 0, SEEK_SET) == 0;
        for (size_t lGot; lCopied && (lGot = std::fread(lPiece, 1, sizeof lPiece, lStream)) > 0;)
            lCopied = vlibStreamWrite(lTarget, lPiece, int64_t(lGot));
        if (!lCopied || std::fflush(lTarget) != 0) {
            vlibSetSystemError(errno ? errno : EIO);
            lOk = false;
        }
        // The error of fclose is recorded only when nothing failed before, so the first error is
        // the one that remains.
        if (!VlibIsStandard(lTarget) && std::fclose(lTarget) != 0 && lOk) {
            vlibSetSystemError(errno);
            lOk = false;
        }
        pFile->targetStream = nullptr;
    }
    if (lStream && !(lFlags & VlibFileStandard)) {
        // fsync stores only what has left the C library's buffer, so it depends on the fflush
        // above.
        if ((lFlags & VlibFileWrite) && !(lFlags & VlibFileStream) && !pFile->targetStream)
            fsync(fileno(lStream));
        if (std::fclose(lStream) != 0 && lOk) {
            vlibSetSystemError(errno);
            lOk = false;
        }
    }
    pFile->stream = nullptr;
    pFile->memory = nullptr;
    // The wait must follow the closing of the pipe: a program reading its input ends only when it
    // sees the end of it, and waiting first could block forever. A wait interrupted by a signal is
    // repeated.
    if (pFile->child > 0) {
        int lStatus = 0;
        while (waitpid(pFile->child, &lStatus, 0) == -1 && errno == EINTR) {
        }
        pFile->child = 0;
    }
    vlibEndPipeWorker(pFile);
    pFile->unflushed = 0;
    return lOk;
}

bool VlibCheckMode(const char *pMode)
{
    if (VlibModeOf(pMode))
        return true;
    vlibLastError = VlibErrorBadArgument;
    return false;
}

/// Frees the object of an open that failed, keeping the open's error.
VlibFile *VlibFailed(VlibFile *pFile)
{
    // Closing can record errors of its own, so the ones that explain the failed open are saved
    // around it.
    const int32_t lError = vlibLastError;
    const int lErrno = errno;
    VlibCloseStream(pFile);
    VlibRelease(pFile);
    vlibLastError = lError;
    errno = lErrno;
    return nullptr;
}

} // namespace

void vlibSetSystemError(int pErrno)
{
    errno = pErrno;
    // A zero clears the error, which is why callers that know something failed pass EIO when errno
    // is 0.
    vlibLastError = pErrno == 0 ? 0 : VlibErrorSystem;
}

bool vlibGrowPushback(VlibFile *pFile, int64_t pLength)
{
    if (pFile->pushback && int64_t(vlibBlockCapacity(pFile->pushback)) >= pLength)
        return true;
    // At least 64 bytes are taken, so pushing back the two probed bytes leaves room for later
    // small ones. The block hangs on the file's list and is released with it.
    const size_t lSize = size_t(std::max<int64_t>(pLength, 64));
    void *lGrown = pFile->pushback ? vlibBlockResize(pFile->pushback, lSize) : vlibBlockAlloc(&pFile->blocks, lSize);
    if (!lGrown)
        return false;
    pFile->pushback = static_cast<uint8_t *>(lGrown);
    return true;
}

VlibFile *vlibOpen(const char *pName, const char *pMode)
{
    return vlibOpenSized(pName, pMode, kVlibFileSize);
}

VlibFile *vlibOpenSized(const char *pName, const char *pMode, size_t pObjectSize)
{
    if (!pName || !VlibCheckMode(pMode)) {
        vlibLastError = VlibErrorBadArgument;
        return nullptr;
    }
    VlibFile *lFile = VlibAllocate(pObjectSize, pMode);
    if (!lFile)
        return nullptr;
    return VlibOpenPath(lFile, pName, pMode) == 0 ? lFile : VlibFailed(lFile);
}

VlibFile *vlibReopen(const char *pName, const char *pMode, VlibFile *pFile)
{
    if (!pFile)
        return vlibOpen(pName, pMode);
    // A bad mode leaves pFile open and untouched, whereas a failure further down frees it; in both
    // cases the result is null.
    if (!VlibCheckMode(pMode))
        return nullptr;
    if (vlibFileFlags(pFile) & VlibFileWrite)
        vlibFinishChunks(pFile);
    vlibPopAllLevels(pFile);
    // Copied because pName may be the file's own name, which VlibFreeTexts releases below.
    const std::string lName = pName ? pName : pFile->name ? pFile->name : "";
    // The target gets its data only through a full close, so a new object takes over. The caller
    // must go on with the returned pointer, and extra bytes behind the old object are gone.
    if (pFile->targetStream) {
        vlibClose(pFile);
        return vlibOpen(lName.c_str(), pMode);
    }
    const uint32_t lFlags = vlibFileFlags(pFile);
    const bool lRewind = (lFlags & VlibFileRead) && !(lFlags & (VlibFileStream | VlibFileMemory)) &&
                         std::strcmp(pMode, "r") == 0 && pFile->name && lName == pFile->name;
    if (lRewind) {
        const int64_t lSize = pFile->dataSize;
        // The stream itself is not moved here: the reset sets both direction flags, and the next
        // read then positions it at 0 through VlibTurnTo.
        VlibResetLevels(pFile, 1);
        pFile->dataSize = pFile->extent = lSize;
        return pFile;
    }
    VlibCloseStream(pFile);
    VlibFreeTexts(pFile);
    pFile->mode = VlibModeOf(pMode);
    // A file that goes from writing to reading gives its write buffer back; one that stays in
    // writing keeps it.
    if (pFile->mode != 2)
        VlibDropWriteBuffer(pFile);
    else if (!VlibGiveWriteBuffer(pFile, 2))
        return VlibFailed(pFile);
    pFile->writeHigh = pFile->writePosition = 0;
    return VlibOpenPath(pFile, lName.c_str(), pMode) == 0 ? pFile : VlibFailed(pFile);
}

int vlibClose(VlibFile *pFile)
{
    if (!pFile) {
        vlibLastError = VlibErrorBadArgument;
        return -1;
    }
    // The error is cleared so that one raised while finishing or closing shows up; after a clean
    // close the earlier value returns. The object is freed either way, even when the result is -1.
    const int32_t lRemembered = vlibLastError;
    vlibLastError = 0;
    if (vlibFileFlags(pFile) & VlibFileWrite)
        vlibFinishChunks(pFile);
    VlibCloseStream(pFile);
    VlibRelease(pFile);
    if (vlibLastError != 0)
        return -1;
    vlibLastError = lRemembered;
    return 0;
}

VlibFile *vlibOpenDescriptor(int pDescriptor, const char *pMode)
{
    if (pDescriptor < 0 || !VlibCheckMode(pMode))
        return nullptr;
    const int lAccess = fcntl(pDescriptor, F_GETFL);
    if (lAccess == -1) {
        vlibSetSystemError(errno);
        return nullptr;
    }
    const int lKind = lAccess & O_ACCMODE;
    // The stream mode follows the access the descriptor already has, since fdopen refuses a mode
    // that conflicts with it; pMode decides only for a descriptor open both ways. A "w+" given to
    // fdopen does not truncate.
    const char *lStreamMode = lKind == O_RDONLY ? "r" : lKind == O_WRONLY ? "w" : pMode[0] == 'r' ? "r+" : "w+";
    VlibFile *lFile = VlibAllocate(kVlibFileSize, pMode);
    if (!lFile)
        return nullptr;
    std::string lName = "fd:";
    lName += std::to_string(pDescriptor);
    FILE *lStream = fdopen(pDescriptor, lStreamMode);
    if (!lStream) {
        vlibSetSystemError(errno);
        return VlibFailed(lFile);
    }
    if (!VlibSetText(lFile->name, lName.c_str()) || !VlibSetText(lFile->path, lName.c_str()) ||
        !VlibSetText(lFile->foundIn, "")) {
        // The stream is not yet part of the object, so VlibFailed would not close it.
        std::fclose(lStream);
        vlibLastError = VlibErrorNoMemory;
        return VlibFailed(lFile);
    }
    return VlibAdopt(lFile, lStream, pMode, true) == 0 ? lFile : VlibFailed(lFile);
}

VlibFile *vlibOpenMemory(void *pAddress, int64_t pSize, const char *pMode)
{
    if (!pAddress || !VlibCheckMode(pMode))
        return nullptr;
    VlibFile *lFile = VlibAllocate(kVlibFileSize, pMode);
    if (!lFile)
        return nullptr;
    // Memory writes go straight to the caller's bytes, so the buffer allocated for "w" modes is
    // not needed.
    VlibDropWriteBuffer(lFile);
    // Every negative size becomes the one marker the other methods compare with: -1 is stored as
    // -16.
    const int64_t lSize = pSize < 0 ? kVlibUnknownSize : pSize;
    // The name is made of decimal numbers: address 4096 with size 100 gives "mem:4096,100", and
    // the size is left out when unknown.
    std::string lName = "mem:";
    lName += std::to_string(reinterpret_cast<uintptr_t>(pAddress));
    if (pSize >= 0)
        lName.append(",").append(std::to_string(pSize));
    if (!VlibSetText(lFile->name, lName.c_str()) || !VlibSetText(lFile->path, lName.c_str()) ||
        !VlibSetText(lFile->foundIn, "")) {
        vlibLastError = VlibErrorNoMemory;
        return VlibFailed(lFile);
    }
    VlibResetLevels(lFile, VlibModeOf(pMode));
    lFile->fileLevel.flags |= VlibFileMemory;
    lFile->memory = static_cast<uint8_t *>(pAddress);
    lFile->dataSize = lFile->extent = lSize;
    return lFile;
}

VlibFile *vlibOpenStandard(int pWhich, const char *pMode)
{
    static const char *const sNames[] = {"stdin", "stdout", "stderr"};
    if (pWhich < 0 || pWhich > 2 || !VlibCheckMode(pMode)) {
        vlibLastError = VlibErrorBadArgument;
        return nullptr;
    }
    VlibFile *lFile = VlibAllocate(kVlibFileSize, pMode);
    if (!lFile)
        return nullptr;
    if (!VlibSetText(lFile->name, sNames[pWhich]) || !VlibSetText(lFile->path, sNames[pWhich]) ||
        !VlibSetText(lFile->foundIn, "")) {
        vlibLastError = VlibErrorNoMemory;
        return VlibFailed(lFile);
    }
    FILE *lStream = pWhich == 0 ? stdin : pWhich == 1 ? stdout : stderr;
    // VlibAdopt recognises the standard streams by their pointers and sets the flag that keeps
    // them open at close.
    return VlibAdopt(lFile, lStream, pMode, false) == 0 ? lFile : VlibFailed(lFile);
}

VlibFile *vlibOpenThroughDriver(const char *pDriver, const char *pRest, const char *pMode)
{
    if (!pDriver || !pRest || !VlibCheckMode(pMode)) {
        vlibLastError = VlibErrorBadArgument;
        return nullptr;
    }
    const char *lAt = std::strchr(pDriver, '@');
    // From "x@conv" only "conv" is looked up and run.
    const char *lDriver = lAt ? lAt + 1 : pDriver;
    char *lFolder = vlibFindDriver(lDriver);
    if (!lFolder)
        return vlibOpen(pRest, pMode);
    char lCommand[512];
    // Folder "/d/", driver "conv" and rest "a.x" opened with "r" give "/d/conv read a.x".
    const int lLength = std::snprintf(lCommand, sizeof lCommand, "%s%s %s %s", lFolder, lDriver,
                                      pMode[0] == 'r' ? "read" : "write", pRest);
    KPqxMemFree(lFolder);
    // snprintf answers the full length wanted, so 512 or more means the text was cut; a shortened
    // command is never run.
    if (lLength < 0 || size_t(lLength) >= sizeof lCommand) {
        vlibSetSystemError(E2BIG);
        return nullptr;
    }
    return vlibOpenPipe(lCommand, pMode, nullptr, false);
}

void *vlibFileExtra(VlibFile *pFile)
{
    // The offset is kVlibFileSize rather than sizeof(VlibFile), because VlibAllocate counts the
    // extra bytes from there; only extraSize bytes may be used.
    return reinterpret_cast<char *>(pFile) + kVlibFileSize;
}

int vlibOpenFileCount()
{
    vxUtil::MutexLock lLock(VlibOpenFilesMutex(), true);
    lLock.lock();
    return gVlibOpenFileCount;
}

} // namespace pqxsdk_2012_0
