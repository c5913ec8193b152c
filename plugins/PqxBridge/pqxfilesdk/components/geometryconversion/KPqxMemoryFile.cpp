/*
 * Lets a block of memory be read and written like a file, with one position shared by reads and
 * writes. SetBuffer supplies the block, or an empty growable start, before Open, which merely
 * records a name. Write passes through Grow, Reserve and Prepare before it copies, and TakeBlock
 * hands the result over. Throughout, position <= data size <= capacity <= kMaxSize, and the
 * unsigned subtractions rely on that order.
 */
#include "geometryconversion/KPqxMemoryFile.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFormattedText.h"
#include "system/KPqxTextRead.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace pqxsdk_2012_0 {

KPqxMemoryFile::KPqxMemoryFile()
{
    mFileName = "";
    mOpenMode = 2;
}

KPqxMemoryFile::~KPqxMemoryFile()
{
    ReleaseBlock();
}

void KPqxMemoryFile::ReleaseBlock()
{
    // Only a growable block belongs to this object; a fixed buffer stays the caller's.
    if (mGrowable && mBlock)
        KPqxMemFree(mBlock);
    mBlock = nullptr;
    mDataSize = mCapacity = mReadyEnd = mPosition = 0;
    mGrowable = false;
}

// Gives the block to the caller, who has to free it with KPqxMemFree. The file stays growable with
// capacity 0, so it still counts as open and the next Write starts a new block. A fixed buffer is
// not given away.
void *KPqxMemoryFile::TakeBlock(size_t &outSize)
{
    outSize = 0;
    if (!mGrowable || !mBlock)
        return nullptr;
    void *lBlock = mBlock;
    outSize = mDataSize;
    mBlock = nullptr;
    mDataSize = mCapacity = mReadyEnd = mPosition = 0;
    mError = false;
    return lBlock;
}

// With pGrowable the object takes ownership, so the block must suit KPqxMemRealloc and
// KPqxMemFree. All pSize bytes count as data already present, and writing starts over them at
// position 0.
bool KPqxMemoryFile::SetBuffer(void *pAddress, size_t pSize, bool pGrowable)
{
    if (!pAddress && !(pSize == 0 && pGrowable))
        return false;
    // Passing the current block again must not free it, as it is about to be used.
    if (pAddress != mBlock)
        ReleaseBlock();
    mBlock = static_cast<unsigned char *>(pAddress);
    mDataSize = mCapacity = mReadyEnd = std::min(pSize, kMaxSize);
    mPosition = 0;
    mGrowable = pGrowable;
    mError = false;
    return true;
}

bool KPqxMemoryFile::Open(const char *pName, const char *)
{
    mFileName = pName;
    return IsOpen();
}

bool KPqxMemoryFile::Open(const char *pName, KPqxFileOpenModeNumber, bool)
{
    mFileName = pName;
    return IsOpen();
}

// Only rewinds; the block, its data and the error flag stay, so the content can be read again.
bool KPqxMemoryFile::Close()
{
    mPosition = 0;
    return true;
}

size_t KPqxMemoryFile::Read(void *pData, size_t pSize)
{
    return Read(pData, pSize, false);
}

size_t KPqxMemoryFile::Read(void *pData, size_t pSize, bool pAllOrNothing)
{
    if (!pData || !mBlock || mPosition >= mDataSize)
        return 0;
    const size_t lLeft = mDataSize - mPosition;
    // With 2 bytes left, a request for 4 yields 0 here and leaves the position alone; without the
    // flag it yields 2.
    if (pAllOrNothing && pSize > lLeft)
        return 0;
    const size_t lGiven = std::min(pSize, lLeft);
    std::memcpy(pData, mBlock + mPosition, lGiven);
    mPosition += lGiven;
    return lGiven;
}

char *KPqxMemoryFile::ReadLine(char *pBuffer, int pSize)
{
    if (!pBuffer || pSize <= 0 || !mBlock || mPosition >= mDataSize)
        return nullptr;
    // Up to the line feed, which is kept, or as much as the buffer holds.
    const size_t lAvailable = std::min(static_cast<size_t>(pSize) - 1, mDataSize - mPosition);
    // For "ab\ncd" a large buffer receives "ab\n". A buffer of 3 receives "ab", and the next call
    // returns the line feed.
    const void *lFeed = std::memchr(mBlock + mPosition, '\n', lAvailable);
    const size_t lCount = lFeed ? size_t(static_cast<const unsigned char *>(lFeed) - (mBlock + mPosition)) + 1 : lAvailable;
    std::memcpy(pBuffer, mBlock + mPosition, lCount);
    mPosition += lCount;
    pBuffer[lCount] = '\0';
    return pBuffer;
}

char *KPqxMemoryFile::ReadString(char *pBuffer, int pSize, bool pWord)
{
    if (!pWord)
        return ReadLine(pBuffer, pSize);
    // Bytes arrive as 0 to 255, so -1 can only mean the end. The second function steps back over a
    // byte the first one has delivered.
    return KPqxReadTextInto(
        pBuffer, pSize, true,
        [this]() -> int { return mBlock && mPosition < mDataSize ? mBlock[mPosition++] : -1; },
        [this](int) { --mPosition; });
}

template <class T>
T KPqxMemoryFile::ReadTyped(T &outValue, bool pSwap)
{
    outValue = 0;
    // A value cut off by the end is not consumed. The result is then 0, which looks the same as a
    // stored 0.
    if (!mBlock || mPosition >= mDataSize || mDataSize - mPosition < sizeof(T))
        return 0;
    // Copied bytewise because the position need not be aligned for T.
    unsigned char lBytes[sizeof(T)];
    std::memcpy(lBytes, mBlock + mPosition, sizeof(T));
    mPosition += sizeof(T);
    if (pSwap)
        std::reverse(lBytes, lBytes + sizeof(T));
    std::memcpy(&outValue, lBytes, sizeof(T));
    return outValue;
}

int32_t KPqxMemoryFile::ReadInt32(int32_t &outValue, bool pSwap)
{
    return ReadTyped(outValue, pSwap);
}

uint32_t KPqxMemoryFile::ReadUInt32(uint32_t &outValue, bool pSwap)
{
    return ReadTyped(outValue, pSwap);
}

int16_t KPqxMemoryFile::ReadInt16(int16_t &outValue, bool pSwap)
{
    return ReadTyped(outValue, pSwap);
}

uint16_t KPqxMemoryFile::ReadUInt16(uint16_t &outValue, bool pSwap)
{
    return ReadTyped(outValue, pSwap);
}

char KPqxMemoryFile::ReadChar(char &outValue)
{
    return ReadTyped(outValue, false);
}

unsigned char KPqxMemoryFile::ReadUChar(unsigned char &outValue)
{
    return ReadTyped(outValue, false);
}

bool KPqxMemoryFile::Grow(size_t pEnd)
{
    // True also when a fixed or full block cannot grow; Write then shortens the data itself.
    if (pEnd <= mCapacity || !mGrowable || mCapacity >= kMaxSize)
        return true;
    const size_t lMissing = pEnd - mCapacity;
    // At least doubles, which keeps many small writes from reallocating each time. Capacity 100
    // becomes 200 for an end of 150, and 351 for an end of 350.
    const size_t lGrowth = std::max(mCapacity, lMissing + 1);
    return Reserve(mCapacity + lGrowth);
}

bool KPqxMemoryFile::Reserve(size_t pCapacity)
{
    const size_t lCapacity = std::min(pCapacity, kMaxSize);
    if (!mGrowable || lCapacity <= mCapacity)
        return true;
    void *lBlock = KPqxMemRealloc(mBlock, lCapacity);
    // Block and capacity keep their old values on failure, so the data written so far remains in
    // use.
    if (!lBlock)
        return false;
    mBlock = static_cast<unsigned char *>(lBlock);
    mCapacity = lCapacity;
    return true;
}

// Faults in the pages ahead of the writes in one call instead of one by one during the copy.
// mReadyEnd marks how far that has been done; small or fixed blocks are marked ready up to their
// capacity at once.
void KPqxMemoryFile::Prepare(size_t pEnd)
{
    if (pEnd <= mReadyEnd)
        return;
    if (!mGrowable || mCapacity < cPrefaultFrom) {
        mReadyEnd = mCapacity;
        return;
    }
    const size_t lEnd = std::min(mCapacity, std::max(pEnd, mReadyEnd + cPrefaultAhead));
    // Whole pages inside the block only; a kernel without the advice faults them one by one.
    static const uintptr_t kPage = uintptr_t(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down. With pages of 4096, addresses 5000 to 20000 become
    // 8192 to 16384; the partial pages are faulted by the copy itself.
    const uintptr_t lFirst = (reinterpret_cast<uintptr_t>(mBlock) + mReadyEnd + kPage - 1) & ~(kPage - 1);
    const uintptr_t lLast = (reinterpret_cast<uintptr_t>(mBlock) + lEnd) & ~(kPage - 1);
    if (lLast > lFirst)
        madvise(reinterpret_cast<void *>(lFirst), lLast - lFirst, MADV_POPULATE_WRITE);
    mReadyEnd = lEnd;
}

// Writes what fits and flags an error for the rest: 4 bytes at position 8 of a fixed 10-byte
// buffer store 2. If the block cannot be enlarged, nothing is stored. pData must not point into a
// growable block, since Grow may move it.
size_t KPqxMemoryFile::Write(const void *pData, size_t pSize)
{
    if (!pData || pSize == 0 || !IsOpen())
        return 0;
    const size_t lWanted = std::min(pSize, kMaxSize - mPosition);
    if (!Grow(mPosition + lWanted)) {
        mError = true;
        return 0;
    }
    const size_t lTaken = std::min(lWanted, mCapacity - mPosition);
    if (lTaken < pSize)
        mError = true;
    if (lTaken == 0)
        return 0;
    Prepare(mPosition + lTaken);
    std::memcpy(mBlock + mPosition, pData, lTaken);
    mPosition += lTaken;
    // Overwriting in the middle never shortens the data.
    mDataSize = std::max(mDataSize, mPosition);
    return lTaken;
}

int KPqxMemoryFile::Seek(int pOrigin, int64_t pOffset)
{
    if (!IsOpen())
        return -1;
    int64_t lTarget = 0;
    if (pOrigin >= 0 && pOrigin <= 2) {
        const int64_t lFrom = pOrigin == 1 ? static_cast<int64_t>(mPosition)
                                           : (pOrigin == 2 ? static_cast<int64_t>(mDataSize) : 0);
        // Offsets of any size: the sum is clamped, never wrapped.
        if (__builtin_add_overflow(lFrom, pOffset, &lTarget))
            lTarget = pOffset < 0 ? 0 : static_cast<int64_t>(mDataSize);
    }
    // A target outside the data is pulled to its nearest end, so no write can leave a gap. With
    // 100 bytes, origin 2 and offset -30 give 70. An unknown origin goes to 0.
    mPosition = static_cast<size_t>(std::clamp<int64_t>(lTarget, 0, static_cast<int64_t>(mDataSize)));
    return 0;
}

int64_t KPqxMemoryFile::Tell() const
{
    return mBlock ? static_cast<int64_t>(mPosition) : 0;
}

int KPqxMemoryFile::SetPosition(int64_t pPosition)
{
    // Refuses a position outside the data and stays put, where Seek would clamp it.
    if (!IsOpen() || pPosition < 0 || static_cast<uint64_t>(pPosition) > mDataSize)
        return -1;
    mPosition = static_cast<size_t>(pPosition);
    return 0;
}

bool KPqxMemoryFile::IsOpen() const
{
    // A growable file without a block counts as open, or its first Write could never allocate one.
    return mBlock != nullptr || (mGrowable && mCapacity == 0);
}

// Set by Write alone and kept until ClearError, SetBuffer or TakeBlock resets it; short reads
// leave it unchanged.
int KPqxMemoryFile::GetError() const
{
    return mError ? 1 : 0;
}

void KPqxMemoryFile::ClearError()
{
    mError = false;
}

// True as soon as the last byte has been read, without a failed read first.
bool KPqxMemoryFile::IsEndOfFile() const
{
    return !mBlock || mPosition >= mDataSize;
}

int KPqxMemoryFile::Printf(const char *pFormat, ...)
{
    if (!IsOpen() || !pFormat)
        return 0;
    char lScratch[cPrintScratchSize];
    va_list lArgs;
    va_start(lArgs, pFormat);
    va_list lAgain;
    // The first formatting uses up lArgs, so a second pass needs its own copy.
    va_copy(lAgain, lArgs);
    const int lLength = std::vsnprintf(lScratch, sizeof lScratch, pFormat, lArgs);
    va_end(lArgs);
    size_t lWritten = 0;
    // vsnprintf returns the full length without the terminator, so a length equal to the buffer
    // size was already cut. A negative result writes nothing.
    if (lLength >= 0 && static_cast<size_t>(lLength) < sizeof lScratch) {
        lWritten = Write(lScratch, static_cast<size_t>(lLength));
    } else if (lLength >= 0) {
        // Longer than the scratch buffer: formatted again into a buffer of its own size.
        const KPqxFormattedText lText(pFormat, lAgain);
        lWritten = Write(lText.Data(), lText.Size());
    }
    va_end(lAgain);
    return static_cast<int>(lWritten);
}

int KPqxMemoryFile::Truncate(int64_t)
{
    return -1;
}

// The block stays with this object, and a Write that grows it may make the pointer invalid. The
// size is that of the data, not the capacity.
void *KPqxMemoryFile::GetMemory(size_t &outSize)
{
    outSize = mDataSize;
    return mBlock;
}

bool KPqxMemoryFile::Rename(const char *, const char *)
{
    return false;
}

bool KPqxMemoryFile::Remove(const char *)
{
    return false;
}

} // namespace pqxsdk_2012_0
