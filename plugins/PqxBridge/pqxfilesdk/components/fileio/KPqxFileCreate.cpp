// Creating a native file for writing, on disk or in memory, and closing a file.
#include "fileio/KPqxFile.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxCipherStream.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "geometryconversion/KPqxMemoryFile.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Null means the system clock, which TakeTimeStamp then reads through PqxFileLocalTime. The
// pointer is static, so one setting serves all KPqxFile objects of the process.
KPqxFileClock s_pPqxFileClock = nullptr;

void PqxFileLocalTime(KPqxFileTimeStamp &outNow)
{
    // Zeroed first, so a failing clock call gives time zero rather than whatever was on the stack.
    timespec lNow = {};
    clock_gettime(CLOCK_REALTIME, &lNow);
    tm lLocal = {};
    // The reentrant form fills our own tm; plain localtime returns a static buffer that another
    // thread could overwrite between these lines.
    localtime_r(&lNow.tv_sec, &lLocal);
    // tm counts years from 1900 and months from 0, so January arrives as 0 and is stored as 1.
    outNow.mYear = lLocal.tm_year + 1900;
    outNow.mMonth = lLocal.tm_mon + 1;
    outNow.mDay = lLocal.tm_mday;
    outNow.mHour = lLocal.tm_hour;
    outNow.mMinute = lLocal.tm_min;
    outNow.mSecond = lLocal.tm_sec;
    // The division cuts instead of rounding: 999999999 ns gives 999, so the value stays within 0
    // to 999 and never needs a carry into the seconds.
    outNow.mMillisecond = int(lNow.tv_nsec / 1000000);
}

} // namespace

// Passing null goes back to the system clock. The pointer is written without a lock, so set it
// while no other thread is creating a file.
void KPqxFile::SetClock(KPqxFileClock pClock)
{
    s_pPqxFileClock = pClock;
}

void KPqxFile::TakeTimeStamp()
{
    (s_pPqxFileClock ? s_pPqxFileClock : PqxFileLocalTime)(mPrivate->mTimeStamp);
}

// Runs after ResetStream and before the stream is opened in each creating method, since the later
// steps read the mode, version and binary flag stored here. Without pTimeStamp the stamp already
// in mTimeStamp is left as it is.
void KPqxFile::PrepareCreation(void *pWriter, int pVersion, bool pBinary, bool pEncrypted, bool pTimeStamp)
{
    KPqxFilePrivate &p = *mPrivate;
    if (pTimeStamp)
        TakeTimeStamp();
    p.mBinary = pBinary;
    // Only the binary form is enciphered: a request for an encrypted text file gives a plain text
    // file, not an error.
    p.mEncrypted = pBinary && pEncrypted;
    // Callers without header info pass 0, so the clamp also has to turn 0 into a version that can
    // be written.
    p.mFileVersion = ClampWriteVersion(pVersion);
    p.mWriter = pWriter;
    p.mOpenMode = eKPqxFileCreated;
}

// The header is written only when the file could be opened. A caller of ProjectCreateDirect gets
// just the open stream and has to call ProjectWriteHeader itself.
bool KPqxFile::ProjectCreate(const char *pPath, void *pWriter, bool pBinary, bool pEncrypted,
                             KPqxFileHeaderInfo *pHeaderInfo)
{
    const int lVersion = pHeaderInfo ? pHeaderInfo->mFileVersion : 0;
    return ProjectCreateDirect(pPath, pWriter, lVersion, pBinary, pEncrypted) && ProjectWriteHeader(pHeaderInfo);
}

bool KPqxFile::ProjectCreateDirect(const char *pPath, void *pWriter, int pVersion, bool pBinary, bool pEncrypted,
                                   bool pKeepDataFolder)
{
    ResetStream();
    KPqxFilePrivate &p = *mPrivate;
    PrepareCreation(pWriter, pVersion, pBinary, pEncrypted, true);
    KString lPath = pPath ? pPath : "";
    // Any other extension is kept and extended: "part.dat" becomes "part.dat.pqx", while
    // "part.tmp" stays as it is.
    if (!KPqxHasExtension(lPath, "pqx") && !KPqxHasExtension(lPath, "tmp"))
        lPath += ".pqx";
    p.mFilePath = lPath;
    p.mStreamPath = lPath;
    p.mProjectFolder = KPqxExtractDirectory(lPath);
    p.mFileName = KPqxGetFileName(lPath);
    // An existing file and its data folder make way for the new one.
    if (KPqxFileExist(lPath))
        KPqxSystemFile::RemoveFile(lPath);
    // The data folder is the path with its extension exchanged, so "part.pqx" loses the whole tree
    // "part.pqd". This happens before the open, so a failed open does not bring the old content
    // back; pass pKeepDataFolder when the folder is still needed.
    if (!pKeepDataFolder)
        KPqxRemoveFolderTree(KPqxChangeFileExtension(lPath, ".pqd"));
    const bool lOpened = p.mCurrentStream->Open(lPath, pBinary ? "w+b" : "w+t");
    NoteStreamState();
    if (!lOpened) {
        p.mError.SetLastErrorWithText(eFileNotCreated, (std::string("Unable to create file ") + lPath.BufferConst()).c_str());
        return false;
    }
    return true;
}

// The order is that of the bytes in the file, and the first step that fails stops the rest.
bool KPqxFile::ProjectWriteHeader(KPqxFileHeaderInfo *pHeaderInfo)
{
    return WriteFileStart() && WriteHeaderExtension(pHeaderInfo) && BeginSectionWrite();
}

bool KPqxFile::ProjectCreateMemory(void *pAddress, size_t pSize, void *pWriter, bool pBinary, bool pEncrypted,
                                   KPqxFileHeaderInfo *pHeaderInfo)
{
    if (!ProjectCreateMemoryDirect(pAddress, pSize, pWriter, pHeaderInfo ? pHeaderInfo->mFileVersion : 0, pBinary,
                                   pEncrypted))
        return false;
    // Hands the clamped version back before the header is written, so pHeaderInfo already names
    // the version really used when WriteHeaderExtension receives it.
    if (pHeaderInfo)
        pHeaderInfo->mFileVersion = mPrivate->mFileVersion;
    return ProjectWriteHeader(pHeaderInfo);
}

bool KPqxFile::ProjectCreateMemoryDirect(void *pAddress, size_t pSize, void *pWriter, int pVersion, bool pBinary,
                                         bool pEncrypted)
{
    ResetStream();
    KPqxFilePrivate &p = *mPrivate;
    PrepareCreation(pWriter, pVersion, pBinary, pEncrypted, true);
    // Remembered so that ProjectClose can tell the caller's block from one the stream grew. With a
    // null address it stays null and never matches a block there.
    p.mGivenMemory = pAddress;
    const bool lOpened = p.mCurrentStream->OpenMemory(pAddress, pSize, pAddress == nullptr);
    NoteStreamState();
    if (!lOpened) {
        p.mError.SetLastErrorWithText(eFileNotCreated, "Unable to create file ");
        return false;
    }
    return true;
}

// Unlike ProjectCreateDirect, this takes the path literally: no extension is added, no data folder
// is removed and no new time stamp is taken. An existing file is emptied by the "w+" mode alone.
bool KPqxFile::ProjectCreatePath(const char *pPath, void *pWriter, bool pBinary, bool pEncrypted,
                                 KPqxFileHeaderInfo *pHeaderInfo)
{
    ResetStream();
    KPqxFilePrivate &p = *mPrivate;
    PrepareCreation(pWriter, pHeaderInfo ? pHeaderInfo->mFileVersion : 0, pBinary, pEncrypted, false);
    if (pHeaderInfo)
        pHeaderInfo->mFileVersion = p.mFileVersion;
    p.mFilePath = pPath ? pPath : "";
    p.mStreamPath = p.mFilePath;
    const bool lOpened = p.mCurrentStream->Open(p.mStreamPath, pBinary ? "w+b" : "w+t");
    NoteStreamState();
    if (!lOpened) {
        p.mError.SetLastErrorWithText(eFileNotCreated,
                                      (std::string("Unable to create file ") + p.mStreamPath.BufferConst()).c_str());
        return false;
    }
    return ProjectWriteHeader(pHeaderInfo);
}

bool KPqxFile::WriteFileStart()
{
    KPqxFilePrivate &p = *mPrivate;
    // ProjectWriteHeader can be called on its own, so the stream may be absent or closed here.
    if (!p.mCurrentStream || !p.mCurrentStream->IsOpen()) {
        p.mError.SetLastErrorWithText(eFileNotCreated,
                                      (std::string("Unable to create file ") + p.mStreamPath.BufferConst()).c_str());
        return false;
    }
    const bool lWritten = p.mBinary ? WriteBinaryMagic() : WriteAsciiHeader();
    p.mSectionBeingWritten = 1;
    return lWritten;
}

void *KPqxFile::TakeGrownBlock(const void *pBlock, size_t pSize)
{
    // Only the memory file at the end of the chain, and only when it holds exactly the bytes
    // the stream reports: the stream of a class of its own may report other memory.
    KPqxStream *lStream = mPrivate->mCurrentStream;
    // The cast gives null for a file of another kind, such as one on disk. Null from this method
    // means that nothing was taken, and ProjectClose then makes a copy.
    auto *lMemory = lStream ? dynamic_cast<KPqxMemoryFile *>(lStream->GetFile()) : nullptr;
    size_t lHeld = 0;
    if (!lMemory || lMemory->GetMemory(lHeld) != pBlock || lHeld != pSize)
        return nullptr;
    size_t lTaken = 0;
    return lMemory->TakeBlock(lTaken);
}

// Memory is handed over only when both outputs are given, and it must be fetched before Close and
// Reset. The result tells only how Close went, so test the returned block for null as well.
bool KPqxFile::ProjectClose(void **outMemory, size_t *outSize)
{
    KPqxFilePrivate &p = *mPrivate;
    if (outMemory)
        *outMemory = nullptr;
    if (outSize)
        *outSize = 0;
    bool lClosed = true;
    if (p.mCurrentStream && p.mCurrentStream->IsOpen()) {
        // Comes before the memory is looked at, because ending the section can still write to the
        // stream and so move the end or the block.
        ProjectCloseSection();
        if (outMemory && outSize) {
            FlushWritten();
            size_t lSize = 0;
            void *lBlock = p.mCurrentStream->GetMemory(lSize);
            if (lBlock && p.mGivenMemory == lBlock) {
                // The caller's block: a written one holds the file up to where writing ended,
                // which for an enciphered file is the end of its last whole cipher block.
                int64_t lEnd = p.mCurrentStream->Tell();
                if (p.mCipher) {
                    const int64_t lBase = p.mCipher->GetBaseOffset();
                    // Rounds the written length up to whole 16-byte blocks, counted from where
                    // enciphering began. With a base of 100 and an end of 130, the 30 bytes become
                    // 32 and the end 132. The inner maximum keeps an end before the base from
                    // giving a negative length.
                    lEnd = lBase + (std::max<int64_t>(lEnd - lBase, 0) + 15) / 16 * 16;
                }
                *outMemory = lBlock;
                *outSize = p.mOpenMode == eKPqxFileCreated ? std::min(lSize, size_t(std::max<int64_t>(0, lEnd))) : lSize;
            } else if (void *lTaken = lBlock && lSize > 0 ? TakeGrownBlock(lBlock, lSize) : nullptr) {
                // The block the memory file grew goes to the caller as it is.
                *outMemory = lTaken;
                *outSize = lSize;
            } else if (lBlock && lSize > 0) {
                // A block the memory file does not own: the caller gets a copy of its own.
                void *lCopy = KPqxMemAlloc(lSize);
                if (lCopy) {
                    std::memcpy(lCopy, lBlock, lSize);
                    *outMemory = lCopy;
                    *outSize = lSize;
                }
            }
        }
        lClosed = p.mCurrentStream->Close();
        NoteStreamState();
    }
    // Runs even when nothing was open; closing such a file therefore returns true and still resets
    // it.
    Reset();
    return lClosed;
}

} // namespace pqxsdk_2012_0
