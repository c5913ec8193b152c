/*
 * Keeps the contexts of the toolkit's open files in a slot table and tracks which one is current.
 * Tk3dsOpenFile registers a new context, settles any clash with a context already open on the same
 * path, and opens the stream last; a failure on the way takes the new context out again. Opening
 * does not make a file current, so Tk3dsSelectFile or Tk3dsSetContext has to come before the calls
 * that work on the current file. Closing unregisters the context before freeing it, so the table
 * is not left pointing at freed memory.
 */
#include "3ds/Tk3dsFile.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsStrings.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxFileStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace pqxsdk_2012_0 {

namespace {

// Null until the first registration or an explicit Tk3dsInitFileTable; the lookups treat null as
// an empty table.
Tk3dsFile **sTk3dsSlots = nullptr;
// Closing a file leaves a null slot below this count, which the next registration fills again.
uint8_t sTk3dsSlotCount = 0;
// Refers to a context without owning it; Tk3dsFreeFileContext resets it when that context goes
// away.
Tk3dsFile *sTk3dsCurrentFile = nullptr;
// Remembers the slot of the last selection, so an index can still be reported after the current
// context was freed.
uint8_t sTk3dsCurrentSlot = 0;

/// Frees a context that is no longer in the table: stream, path and record.
void Tk3dsFreeFileContext(Tk3dsFile *pFile)
{
    // Without this the current file would point at freed memory.
    if (sTk3dsCurrentFile == pFile)
        sTk3dsCurrentFile = nullptr;
    delete pFile->mStream;
    KPqxMemFree(pFile->mPath);
    KPqxMemFree(pFile);
}

/// Takes a context that an open made back out of the table, and the table's count back to
/// what it was before, so that a failed open leaves no trace in the table.
void Tk3dsWithdrawFileContext(Tk3dsFile *pFile, uint8_t pCountBefore)
{
    // Has to run before the context is freed, since it reads the slot from it.
    Tk3dsUnregisterFile(pFile);
    // With slots 0 to 2 taken, a new context gets slot 3 and raises the count to 4; this puts it
    // back to 3. If the context had filled a gap, the count never changed.
    if (sTk3dsSlots && sTk3dsSlotCount > pCountBefore)
        sTk3dsSlotCount = pCountBefore;
    Tk3dsFreeFileContext(pFile);
}

/// The folder part of a path: up to and including its last '\', '/' or ':', a separator at
/// the first character not counting.
size_t Tk3dsFolderPartLength(const char *pPath)
{
    for (size_t i = std::strlen(pPath); i > 1; --i) {
        const char lChar = pPath[i - 1];
        if (lChar == '\\' || lChar == '/' || lChar == ':')
            return i;
    }
    return 0;
}

} // namespace

// Starts an empty table with all slots null. It drops the previous slot array but not the contexts
// in it, so open files should be closed first.
void Tk3dsInitFileTable()
{
    KPqxMemFree(sTk3dsSlots);
    sTk3dsSlots = static_cast<Tk3dsFile **>(KPqxMemCalloc(kTk3dsFileSlotCount, sizeof(Tk3dsFile *)));
    sTk3dsSlotCount = 0;
    sTk3dsCurrentSlot = 0;
    if (!sTk3dsSlots)
        Tk3dsPushError(ERR_NO_MEM);
}

void Tk3dsReleaseFileTable()
{
    KPqxMemFree(sTk3dsSlots);
    sTk3dsSlots = nullptr;
    sTk3dsSlotCount = 0;
    sTk3dsCurrentSlot = 0;
}

uint8_t Tk3dsFileTableCount()
{
    return sTk3dsSlots ? sTk3dsSlotCount : 0;
}

// The zeroed memory supplies the null pointers and mode 0. The slot has to be set separately
// because 0 is a real slot, and an unregistered context must not appear to own it.
void Tk3dsNewFileContext(Tk3dsFile **outFile)
{
    if (!outFile) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outFile = static_cast<Tk3dsFile *>(KPqxMemCalloc(1, sizeof(Tk3dsFile)));
    if (!*outFile) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    (*outFile)->mSlot = kTk3dsNoFileSlot;
}

void Tk3dsRegisterFile(Tk3dsFile *pFile)
{
    if (!pFile) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!sTk3dsSlots) {
        Tk3dsInitFileTable();
        if (!sTk3dsSlots)
            return;
    }
    // Appending is the fallback; the first gap wins. With slots 0 and 2 filled and a count of 3,
    // the candidate becomes 1.
    int lCandidate = sTk3dsSlotCount;
    for (int i = 0; i < sTk3dsSlotCount; ++i) {
        if (!sTk3dsSlots[i]) {
            lCandidate = i;
            break;
        }
    }
    // Reached when the count is 252 and no slot below it is null.
    if (lCandidate >= kTk3dsFileSlotCount) {
        Tk3dsPushError(ERR_TOO_MANY_FILES);
        return;
    }
    sTk3dsSlots[lCandidate] = pFile;
    pFile->mSlot = static_cast<uint8_t>(lCandidate);
    // A filled gap leaves the count alone. The count reaches 252 at most, which fits its 8 bits.
    if (lCandidate == sTk3dsSlotCount)
        sTk3dsSlotCount = static_cast<uint8_t>(lCandidate + 1);
}

void Tk3dsUnregisterFile(Tk3dsFile *pFile)
{
    // A context that was never registered carries slot 255 and leaves here.
    if (!pFile || !sTk3dsSlots || pFile->mSlot >= kTk3dsFileSlotCount)
        return;
    // Compares the pointer too, so a context with an outdated slot number cannot empty a slot that
    // now holds another file.
    if (sTk3dsSlots[pFile->mSlot] == pFile) {
        sTk3dsSlots[pFile->mSlot] = nullptr;
        pFile->mSlot = kTk3dsNoFileSlot;
    }
}

Tk3dsFile *Tk3dsGetFileByIndex(uint8_t pSlot)
{
    return sTk3dsSlots && pSlot < sTk3dsSlotCount ? sTk3dsSlots[pSlot] : nullptr;
}

Tk3dsFile *Tk3dsFindFileByName(const char *pPath)
{
    if (!pPath || !sTk3dsSlots)
        return nullptr;
    for (int i = 0; i < sTk3dsSlotCount; ++i) {
        Tk3dsFile *lFile = sTk3dsSlots[i];
        if (lFile && lFile->mPath && std::strcmp(lFile->mPath, pPath) == 0)
            return lFile;
    }
    return nullptr;
}

bool Tk3dsIsFileIndexOpen(uint8_t pSlot)
{
    return pSlot != kTk3dsNoFileSlot && Tk3dsGetFileByIndex(pSlot) != nullptr;
}

// Also accepts a context outside the table, in which case slot 255 is remembered.
void Tk3dsSelectFile(Tk3dsFile *pFile)
{
    if (!pFile) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    sTk3dsCurrentFile = pFile;
    sTk3dsCurrentSlot = pFile->mSlot;
}

void Tk3dsSetContext(uint8_t pSlot)
{
    // Unlike Tk3dsSelectFile this pushes no error: an invalid slot leaves the previous file
    // current.
    if (Tk3dsFile *lFile = Tk3dsGetFileByIndex(pSlot)) {
        sTk3dsCurrentFile = lFile;
        sTk3dsCurrentSlot = pSlot;
    }
}

Tk3dsFile *Tk3dsCurrentFile()
{
    return sTk3dsCurrentFile;
}

uint8_t Tk3dsCurrentFileIndex()
{
    return sTk3dsCurrentFile ? sTk3dsCurrentFile->mSlot : sTk3dsCurrentSlot;
}

KPqxFileStream *Tk3dsCurrentFileStream()
{
    return sTk3dsCurrentFile ? sTk3dsCurrentFile->mStream : nullptr;
}

void Tk3dsSetCurrentFileStream(KPqxFileStream *pStream)
{
    if (!pStream || !sTk3dsCurrentFile) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The context takes ownership of the stream. Passing the stream it already has must not delete
    // it.
    if (sTk3dsCurrentFile->mStream != pStream)
        delete sTk3dsCurrentFile->mStream;
    sTk3dsCurrentFile->mStream = pStream;
}

const char *Tk3dsCurrentFileName()
{
    return sTk3dsCurrentFile ? sTk3dsCurrentFile->mPath : nullptr;
}

void Tk3dsSetCurrentFileName(const char *pPath)
{
    if (!sTk3dsCurrentFile) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return;
    }
    // The bound accepts a terminator right after maximum + 1 characters.
    Tk3dsBoundedStrLen(pPath, kTk3dsLongestFileName - 1);
    // Any pending error stops here, including one from before this call, and the old path stays.
    if (Tk3dsErrorPending())
        return;
    // Copying before freeing keeps the old path if memory runs out, and lets the caller pass the
    // current path itself.
    char *lCopy = Tk3dsStrDup(pPath);
    if (!lCopy) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    KPqxMemFree(sTk3dsCurrentFile->mPath);
    sTk3dsCurrentFile->mPath = lCopy;
}

uint32_t Tk3dsGetFilePosition()
{
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    return lStream ? static_cast<uint32_t>(lStream->Tell()) : 0;
}

void Tk3dsSetFilePosition(uint32_t pPosition)
{
    // Moving writes out the buffered bytes: a file that cannot take them fails here.
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    if (lStream && !lStream->Seek(0, pPosition)) {
        const Tk3dsFile *lFile = Tk3dsCurrentFile();
        // The context's mode picks the code, since a failed move in a file being written means
        // lost output.
        Tk3dsPushError(lFile && (lFile->mMode & kTk3dsFileWrite) ? ERR_WRITING_FILE : ERR_READING_FILE);
    }
}

void Tk3dsMoveFileAside(Tk3dsFile *pFile)
{
    if (!pFile || !pFile->mStream || !pFile->mPath) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The new name is made exclusively in the file's own folder, so no other process can take
    // it between choosing and renaming; the rename then replaces the empty placeholder.
    static constexpr char kPlaceholder[] = "3dsXXXXXX";
    const size_t lFolderLength = Tk3dsFolderPartLength(pFile->mPath);
    // The placeholder takes 10 bytes with its terminator, so a folder part of up to 502 bytes fits
    // the 512-byte buffer.
    if (lFolderLength + sizeof kPlaceholder > static_cast<size_t>(kTk3dsMovedNameBuffer)) {
        Tk3dsPushError(ERR_OPENING_FILE);
        return;
    }
    char *lNewName = static_cast<char *>(KPqxMemAlloc(kTk3dsMovedNameBuffer));
    if (!lNewName) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    std::memcpy(lNewName, pFile->mPath, lFolderLength);
    std::memcpy(lNewName + lFolderLength, kPlaceholder, sizeof kPlaceholder);
    // mkstemp needs the six X characters at the end. It replaces them in place and creates the
    // file, so lNewName then holds the final name.
    const int lPlaceholder = mkstemp(lNewName);
    if (lPlaceholder < 0) {
        KPqxMemFree(lNewName);
        Tk3dsPushError(ERR_OPENING_FILE);
        return;
    }
    // Only the reserved name is needed, not the descriptor.
    close(lPlaceholder);

    // The position has to be taken before the stream is closed, to be restored after reopening.
    const int64_t lPosition = pFile->mStream->Tell();
    if (!pFile->mStream->Close()) {
        std::remove(lNewName);
        KPqxMemFree(lNewName);
        Tk3dsPushError(ERR_CLOSING_FILE);
        return;
    }
    if (std::rename(pFile->mPath, lNewName) != 0) {
        std::remove(lNewName);
        KPqxMemFree(lNewName);
        Tk3dsPushError(ERR_OPENING_FILE);
        return;
    }
    // Set before reopening, so that Tk3dsCloseFile deletes the renamed file even if the reopening
    // fails.
    pFile->mTemporary = true;
    KPqxMemFree(pFile->mPath);
    pFile->mPath = lNewName;
    if (!pFile->mStream->Open(pFile->mPath, "rb")) {
        Tk3dsPushError(ERR_OPENING_FILE);
        return;
    }
    pFile->mStream->Seek(0, lPosition);
}

Tk3dsFile *Tk3dsOpenFile(const char *pPath, const char *pMode)
{
    if (!pPath || !pMode) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    // Looked up before the new context is registered; afterwards two contexts could carry this
    // path.
    Tk3dsFile *lExisting = Tk3dsFindFileByName(pPath);
    Tk3dsFile *lFile = nullptr;
    Tk3dsNewFileContext(&lFile);
    // An error left from earlier work fails the open as well, so callers clear the list first.
    if (Tk3dsErrorPending()) {
        if (lFile)
            Tk3dsFreeFileContext(lFile);
        Tk3dsPushError(ERR_INIT_FAILED);
        return nullptr;
    }
    const uint8_t lCountBefore = Tk3dsFileTableCount();
    lFile->mStream = new KPqxFileStream;
    Tk3dsRegisterFile(lFile);
    if (!Tk3dsErrorPending()) {
        lFile->mPath = Tk3dsStrDup(pPath);
        if (!lFile->mPath)
            Tk3dsPushError(ERR_NO_MEM);
    }
    if (Tk3dsErrorPending()) {
        Tk3dsWithdrawFileContext(lFile, lCountBefore);
        return nullptr;
    }

    // At most 31 characters of the mode count; a longer text counts as empty.
    const uint32_t lModeLength = Tk3dsBoundedStrLen(pMode, 30);
    // The first 'r' or 'w' decides and other characters are skipped: "rb" reads, "bw" writes, and
    // "rw" reads.
    for (uint32_t i = 0; i < lModeLength && lFile->mMode == 0; ++i) {
        if (pMode[i] == 'r')
            lFile->mMode = kTk3dsFileRead;
        else if (pMode[i] == 'w')
            lFile->mMode = kTk3dsFileWrite;
    }
    if (lFile->mMode == 0) {
        Tk3dsPushError(ERR_INIT_FAILED);
        Tk3dsWithdrawFileContext(lFile, lCountBefore);
        return nullptr;
    }

    if (lExisting) {
        // The caller gets the context that is already open, at its present position. Both holders
        // share it, and one Tk3dsCloseFile ends it for both.
        if (lExisting->mMode == lFile->mMode) {
            Tk3dsWithdrawFileContext(lFile, lCountBefore);
            return lExisting;
        }
        if (lExisting->mMode & kTk3dsFileRead) {
            Tk3dsMoveFileAside(lExisting);
            if (Tk3dsErrorPending()) {
                Tk3dsWithdrawFileContext(lFile, lCountBefore);
                return nullptr;
            }
        } else {
            // The path was being written and is now wanted for reading. The writer is closed
            // first; its context is freed, so earlier pointers to it end here.
            Tk3dsCloseFile(lExisting);
        }
    }

    const char *lStreamMode = lFile->mMode == kTk3dsFileWrite ? "wb" : "rb";
    // Opening comes last because "wb" empties the file: a reader of the same path has been moved
    // aside by now.
    if (!lFile->mStream->Open(lFile->mPath, lStreamMode)) {
        Tk3dsPushError(ERR_OPENING_FILE);
        Tk3dsWithdrawFileContext(lFile, lCountBefore);
        return nullptr;
    }
    return lFile;
}

void Tk3dsCloseFile(Tk3dsFile *pFile)
{
    if (!pFile)
        return;
    // The result is kept and reported at the end, so a failed close still unregisters and frees
    // the context.
    bool lClosed = true;
    if (pFile->mStream && pFile->mStream->IsOpen())
        lClosed = pFile->mStream->Close();
    // Deleting follows closing and needs the path, which is freed with the context below.
    if (pFile->mTemporary && pFile->mPath)
        std::remove(pFile->mPath);
    Tk3dsUnregisterFile(pFile);
    Tk3dsFreeFileContext(pFile);
    if (!lClosed)
        Tk3dsPushError(ERR_CLOSING_FILE);
}

void Tk3dsCloseAllFiles()
{
    if (sTk3dsSlots) {
        for (int i = 0; i < sTk3dsSlotCount; ++i) {
            if (!sTk3dsSlots[i])
                continue;
            Tk3dsCloseFile(sTk3dsSlots[i]);
            // An error ends the loop with the table and the later contexts still in place.
            if (Tk3dsErrorPending())
                return;
        }
    }
    // All slots are null by now, so dropping the array loses no context.
    Tk3dsReleaseFileTable();
    sTk3dsCurrentFile = nullptr;
}

} // namespace pqxsdk_2012_0
