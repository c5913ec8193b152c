/*
 * Wraps a C library file handle and can also hold a read-only file's whole content in memory.
 * Ordinary calls go through the handle and move its position; ReadView fills a separate block with
 * positioned reads and leaves that position alone. The block needs a file open for reading only
 * and a call to AllowReadView after Open, since opening and closing both drop the block and the
 * permission. Operations on a closed file return a fixed result instead of touching the handle.
 */
#include "fileio/KPqxSystemFile.h"

#include "core/memory/KPqxChunkCache.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFormattedText.h"
#include "system/KPqxPieceQueue.h"
#include "system/KPqxReadTextLine.h"
#include "system/KPqxTextRead.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace pqxsdk_2012_0 {

struct KPqxSystemFile::Private
{
    bool mOpen = false;
    /// Opened for reading only: the whole file may be read into the view.
    bool mReadOnly = false;
    bool mViewAllowed = false;
    // Set at the first attempt, so a file that could not be read whole is not tried again on each
    // call.
    bool mViewTried = false;
    unsigned char *mView = nullptr;
    size_t mViewSize = 0;
    /// The view's chunk of the process's chunk cache and its size, or 0: an SDK block.
    size_t mViewChunk = 0;

    /// Memory for the view: a chunk whose pages a previous file's view may have mapped
    /// already, while the SDK's memory is the C library's; else an SDK block.
    bool TakeView(size_t pSize)
    {
        if (KPqxMemUsesLibraryHeap()) {
            // Take also reports the chunk's size, which later tells DropView where the memory came
            // from. It is zeroed on failure so that a null block is not given back to the cache.
            mView = static_cast<unsigned char *>(KPqxChunkCache::Process().Take(pSize, mViewChunk));
            if (!mView)
                mViewChunk = 0;
        } else {
            mView = static_cast<unsigned char *>(KPqxMemAlloc(pSize));
        }
        return mView != nullptr;
    }
    void DropView()
    {
        // The memory must return to where it was taken from: the chunk cache or the SDK's
        // allocator.
        if (mViewChunk)
            KPqxChunkCache::Process().GiveBack(mView, mViewChunk);
        else
            KPqxMemFree(mView);
        mView = nullptr;
        mViewSize = 0;
        mViewChunk = 0;
        // The permission goes with the block, so each newly opened file has to be allowed again.
        mViewTried = false;
        mViewAllowed = false;
    }
};

namespace {

/// The typed reads: the whole width or 0; swap reverses the bytes as read.
template <class T>
T SystemFileReadTyped(KPqxSystemFile &pFile, T &outValue, bool pSwap)
{
    unsigned char lBytes[sizeof(T)];
    // A short read leaves 0 in the value and returns 0, the same as a stored zero; a caller that
    // must tell them apart needs another check, such as the end of file.
    outValue = 0;
    if (pFile.Read(lBytes, sizeof lBytes) != sizeof lBytes)
        return 0;
    if (pSwap) {
        // Swaps outer pairs inwards: 01 02 03 04 becomes 04 03 02 01 in two steps. A one-byte type
        // takes no step.
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            const unsigned char lByte = lBytes[i];
            lBytes[i] = lBytes[sizeof(T) - 1 - i];
            lBytes[sizeof(T) - 1 - i] = lByte;
        }
    }
    std::memcpy(&outValue, lBytes, sizeof(T));
    return outValue;
}

} // namespace

KPqxSystemFile::KPqxSystemFile()
    : mPrivate(new Private)
{
}

KPqxSystemFile::~KPqxSystemFile()
{
    // Close nulls the handle, so a file closed earlier is not closed twice here.
    if (mHandle)
        std::fclose(mHandle);
    mPrivate->DropView();
    delete mPrivate;
}

KPqxSystemFile *KPqxSystemFile::Create()
{
    return new KPqxSystemFile;
}

int KPqxSystemFile::RemoveFile(const char *pName)
{
    return pName ? std::remove(pName) : -1;
}

int KPqxSystemFile::RenameFile(const char *pOldName, const char *pNewName)
{
    return pOldName && pNewName ? std::rename(pOldName, pNewName) : -1;
}

bool KPqxSystemFile::Open(const char *pName, const char *pModeText)
{
    // An open file is closed first, and the result of that close is not reported.
    Close();
    mFileName = pName;
    if (!pName || !pModeText)
        return false;
    std::string lMode;
    for (const char *lChar = pModeText; *lChar; ++lChar) {
        // The letter 't' is not a standard fopen mode, so it is dropped: "rt" opens as "r", while
        // 'b' is kept.
        if (*lChar != 't')
            lMode += *lChar;
    }
    mPrivate->DropView();
    mHandle = std::fopen(pName, lMode.c_str());
    mPrivate->mOpen = mHandle != nullptr;
    // Any of 'w', 'a' or '+' rules the view out, because writes would make the copy in memory
    // stale: "rb" qualifies, "r+b" does not.
    mPrivate->mReadOnly = lMode.find_first_of("wa+") == std::string::npos && lMode.find('r') != std::string::npos;
    return mPrivate->mOpen;
}

bool KPqxSystemFile::Open(const char *pName, KPqxFileOpenModeNumber pModeNumber, bool pText)
{
    static const char *const sModeTexts[] = {"r", "w", "w+", "a"};
    if (pModeNumber < 0 || pModeNumber > 3)
        return false;
    std::string lMode = sModeTexts[pModeNumber];
    lMode += pText ? "t" : "b";
    // KPqxStream::Attach derives its mode from this number. Number 2 in binary becomes "w+b".
    mOpenMode = pModeNumber;
    return Open(pName, lMode.c_str());
}

bool KPqxSystemFile::Close()
{
    if (!mPrivate->mOpen)
        return true;
    // State is cleared before fclose because the handle may not be used again even when fclose
    // fails. False can mean that buffered bytes did not reach the file, so a writer should look at
    // the result.
    mPrivate->mOpen = false;
    mPrivate->DropView();
    FILE *lHandle = mHandle;
    mHandle = nullptr;
    return std::fclose(lHandle) == 0;
}

size_t KPqxSystemFile::Read(void *pData, size_t pSize)
{
    if (!mPrivate->mOpen || !pData || pSize == 0)
        return 0;
    return std::fread(pData, 1, pSize, mHandle);
}

char *KPqxSystemFile::ReadString(char *pBuffer, int pSize, bool pWord)
{
    if (!mPrivate->mOpen)
        return nullptr;
    FILE *lHandle = mHandle;
    if (!pWord)
        return ReadTextLine(pBuffer, pSize, lHandle);
    // Word reading takes single bytes and can hand one back; the C library guarantees room for
    // just one pushed-back byte.
    return KPqxReadTextInto(
        pBuffer, pSize, pWord, [lHandle] { return std::getc(lHandle); },
        [lHandle](int pByte) { std::ungetc(pByte, lHandle); });
}

int32_t KPqxSystemFile::ReadInt32(int32_t &outValue, bool pSwap)
{
    return SystemFileReadTyped(*this, outValue, pSwap);
}

uint32_t KPqxSystemFile::ReadUInt32(uint32_t &outValue, bool pSwap)
{
    return SystemFileReadTyped(*this, outValue, pSwap);
}

int16_t KPqxSystemFile::ReadInt16(int16_t &outValue, bool pSwap)
{
    return SystemFileReadTyped(*this, outValue, pSwap);
}

uint16_t KPqxSystemFile::ReadUInt16(uint16_t &outValue, bool pSwap)
{
    return SystemFileReadTyped(*this, outValue, pSwap);
}

char KPqxSystemFile::ReadChar(char &outValue)
{
    return SystemFileReadTyped(*this, outValue, false);
}

unsigned char KPqxSystemFile::ReadUChar(unsigned char &outValue)
{
    return SystemFileReadTyped(*this, outValue, false);
}

size_t KPqxSystemFile::Write(const void *pData, size_t pSize)
{
    if (!mPrivate->mOpen || !pData || pSize == 0)
        return 0;
    // A file belongs to one reader or writer at a time: the stream lock buys nothing and costs
    // a good part of writing values one by one.
    return fwrite_unlocked(pData, 1, pSize, mHandle);
}

bool KPqxSystemFile::WriteCheckedByLibrary(const void *pData, size_t pSize)
{
    if (!mPrivate->mOpen || !pData || pSize == 0)
        return false;
    // The error flag stays set after a failure, so later complete writes also return false until
    // ClearError. True means the library accepted the bytes; a failure to flush them may show only
    // in Close.
    return fwrite_unlocked(pData, 1, pSize, mHandle) == pSize && ferror_unlocked(mHandle) == 0;
}

int KPqxSystemFile::Seek(int pOrigin, int64_t pOffset)
{
    if (!mPrivate->mOpen)
        return -1;
    // Origins other than 1 and 2 count from the start. For a file opened to read and write, C
    // requires a positioning call such as this between a write and the read after it.
    const int lWhence = pOrigin == 1 ? SEEK_CUR : (pOrigin == 2 ? SEEK_END : SEEK_SET);
    return fseeko(mHandle, static_cast<off_t>(pOffset), lWhence) == 0 ? 0 : -1;
}

int64_t KPqxSystemFile::Tell() const
{
    if (!mPrivate->mOpen)
        return 0;
    return static_cast<int64_t>(ftello(mHandle));
}

int KPqxSystemFile::SetPosition(int64_t pPosition)
{
    return Seek(0, pPosition);
}

bool KPqxSystemFile::IsOpen() const
{
    return mPrivate->mOpen;
}

const char *KPqxSystemFile::GetFileName() const
{
    return mFileName.BufferConst();
}

KPqxFileOpenModeNumber KPqxSystemFile::GetOpenMode() const
{
    return mOpenMode;
}

int KPqxSystemFile::GetError() const
{
    return mPrivate->mOpen ? ferror_unlocked(mHandle) : 0;
}

void KPqxSystemFile::ClearError()
{
    if (mPrivate->mOpen)
        std::clearerr(mHandle);
}

bool KPqxSystemFile::IsEndOfFile() const
{
    return mPrivate->mOpen && std::feof(mHandle) != 0;
}

int KPqxSystemFile::Printf(const char *pFormat, ...)
{
    if (!IsOpen())
        return 0;
    va_list lArgs;
    va_start(lArgs, pFormat);
    const KPqxFormattedText lText(pFormat, lArgs);
    va_end(lArgs);
    return static_cast<int>(Write(lText.Data(), lText.Size()));
}

int KPqxSystemFile::Truncate(int64_t pSize)
{
    if (!mPrivate->mOpen || pSize < 0)
        return -1;
    // Buffered bytes are pushed out before the cut; written later, they could lengthen the file
    // again. The position does not move, so after cutting to 10 bytes at position 100, the next
    // write in a non-append mode lands at 100 and leaves a gap of zeros.
    if (std::fflush(mHandle) != 0)
        return -1;
    return ftruncate(fileno(mHandle), static_cast<off_t>(pSize)) == 0 ? 0 : -1;
}

void *KPqxSystemFile::GetMemory(size_t &outSize)
{
    // Null sends KPqxStream::View on to ReadView for a disk file.
    outSize = 0;
    return nullptr;
}

void KPqxSystemFile::AllowReadView()
{
    mPrivate->mViewAllowed = mPrivate->mOpen;
}

// Reads the file once and returns the same block on later calls, so changes made to the file
// meanwhile do not show. The block belongs to this object and ends with Close, the next Open or
// the destructor.
const unsigned char *KPqxSystemFile::ReadView(size_t &outSize)
{
    Private &p = *mPrivate;
    outSize = 0;
    if (!p.mOpen || !p.mReadOnly || !p.mViewAllowed || !mHandle)
        return nullptr;
    if (!p.mViewTried) {
        p.mViewTried = true;
        const int lFile = fileno(mHandle);
        struct stat lStat;
        // Only a regular file has a size known beforehand and supports positioned reads; a pipe
        // has neither. Empty and too large files are refused as well.
        if (lFile < 0 || fstat(lFile, &lStat) != 0 || !S_ISREG(lStat.st_mode) || lStat.st_size <= 0 ||
            uint64_t(lStat.st_size) > kMostViewSize)
            return nullptr;
        const size_t lSize = size_t(lStat.st_size);
        if (!p.TakeView(lSize))
            return nullptr;
        unsigned char *lView = p.mView;
        // Positioned reads leave the file's own position as it is; large files are read in
        // stretches at once.
        constexpr size_t cStretch = size_t(1) << 20;
        // Rounds up: 2.5 MiB gives three stretches, the last one half full.
        const int lStretches = int((lSize + cStretch - 1) / cStretch);
        std::atomic<bool> lFailed{false};
        // Stretches cover separate ranges of the block, so they need no lock. The lambda holds
        // references to locals, so KPqxRunPieces has to finish all pieces before it returns.
        KPqxRunPieces(lStretches, [&](int i) {
            const size_t lFrom = size_t(i) * cStretch;
            const size_t lTo = std::min(lSize, lFrom + cStretch);
            // A read may return fewer bytes than asked, so each stretch repeats until it is full.
            // The flag only stops the other stretches early, for which relaxed order is enough.
            for (size_t lAt = lFrom; lAt < lTo && !lFailed.load(std::memory_order_relaxed);) {
                const ssize_t lRead = pread(lFile, lView + lAt, lTo - lAt, off_t(lAt));
                // Zero bytes before the end of a stretch means the file has become shorter than
                // its measured size; a partly filled block is not handed out.
                if (lRead <= 0)
                    lFailed = true;
                else
                    lAt += size_t(lRead);
            }
        });
        if (lFailed) {
            p.DropView();
            // DropView has just cleared this mark; setting it again keeps the failure final for
            // this opening, even if AllowReadView is called once more.
            p.mViewTried = true;
            return nullptr;
        }
        p.mViewSize = lSize;
    }
    // After an earlier failed attempt these are still 0 and null, so the caller gets the same
    // refusal again.
    outSize = p.mViewSize;
    return p.mView;
}

} // namespace pqxsdk_2012_0
