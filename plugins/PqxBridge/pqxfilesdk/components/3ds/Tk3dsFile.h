#pragma once
/// \file Tk3dsFile.h
/// The 3DS toolkit's open files: one context per file in a table of 252 slots, and the current
/// context that the position, read and write operations act on. Chunks remember the slot of the
/// file they were read from, so their data can be read again while that file stays open. The
/// table is process-wide and unguarded, like the error list.

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxFileStream;

/// Mode bits of a context.
enum Tk3dsFileMode : uint32_t
{
    kTk3dsFileRead = 1,
    kTk3dsFileWrite = 2,
};

/// Slots of the table; slot 255 means "not in the table" (and, on a chunk, "in memory only").
inline constexpr int kTk3dsFileSlotCount = 252;
inline constexpr uint8_t kTk3dsNoFileSlot = 255;
/// The buffer that the name of a file moved aside is built in, terminator included.
inline constexpr int kTk3dsMovedNameBuffer = 512;
/// The longest path `Tk3dsSetCurrentFileName` stores.
inline constexpr int kTk3dsLongestFileName = 513;

/// One open file: its stream and path (both owned), mode bits, slot, and whether the file was
/// renamed aside and is deleted when the context closes.
struct Tk3dsFile
{
    KPqxFileStream *mStream;
    char *mPath;
    uint32_t mMode;
    uint8_t mSlot;
    bool mTemporary;
};

/// Opens a file for reading (mode text with an 'r' first) or writing (a 'w' first); null with an
/// error on failure, and then the table holds what it held before. A path open for reading that
/// is opened for writing is moved aside first, so its reader goes on with the old bytes.
Tk3dsFile *Tk3dsOpenFile(const char *pPath, const char *pMode);
/// Closes and releases one context; null does nothing.
void Tk3dsCloseFile(Tk3dsFile *pFile);
/// Closes every context in slot order, then releases the table.
void Tk3dsCloseAllFiles();
void Tk3dsInitFileTable();
/// Releases the slot array without closing anything.
void Tk3dsReleaseFileTable();
/// A new context with no stream and no path, mode 0, slot 255.
void Tk3dsNewFileContext(Tk3dsFile **outFile);
/// Puts a context into the first free slot; ERR_TOO_MANY_FILES when all 252 are taken.
void Tk3dsRegisterFile(Tk3dsFile *pFile);
void Tk3dsUnregisterFile(Tk3dsFile *pFile);
Tk3dsFile *Tk3dsGetFileByIndex(uint8_t pSlot);
/// The first registered context whose path equals the path byte for byte.
Tk3dsFile *Tk3dsFindFileByName(const char *pPath);
bool Tk3dsIsFileIndexOpen(uint8_t pSlot);
void Tk3dsSelectFile(Tk3dsFile *pFile);
/// Makes the context of a slot current; nothing for a slot past the table's count or empty.
void Tk3dsSetContext(uint8_t pSlot);
Tk3dsFile *Tk3dsCurrentFile();
uint8_t Tk3dsCurrentFileIndex();
KPqxFileStream *Tk3dsCurrentFileStream();
void Tk3dsSetCurrentFileStream(KPqxFileStream *pStream);
const char *Tk3dsCurrentFileName();
void Tk3dsSetCurrentFileName(const char *pPath);
/// The byte position of the current file; 0 without one.
uint32_t Tk3dsGetFilePosition();
/// Seeks the current file to a byte position from its start.
void Tk3dsSetFilePosition(uint32_t pPosition);
/// Renames a file open for reading to a new unique name in its folder and reopens it there at
/// the same position; the file is deleted when its context closes.
void Tk3dsMoveFileAside(Tk3dsFile *pFile);

/// The table's count: one more than the highest slot filled since the table was made.
uint8_t Tk3dsFileTableCount();

} // namespace pqxsdk_2012_0
