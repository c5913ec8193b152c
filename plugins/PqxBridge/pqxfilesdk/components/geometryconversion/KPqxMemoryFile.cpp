#include "geometryconversion/KPqxMemoryFile.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxTextRead.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

KPqxMemoryFile::KPqxMemoryFile()
{
    mOpenMode = 2;
}

KPqxMemoryFile::~KPqxMemoryFile()
{
    ReleaseBlock();
}

void KPqxMemoryFile::ReleaseBlock()
{
    if (mGrowable && mBlock)
        KPqxMemFree(mBlock);
    mBlock = nullptr;
    mDataSize = mCapacity = mPosition = 0;
    mGrowable = false;
}

bool KPqxMemoryFile::SetBuffer(void *pAddress, size_t pSize, bool pGrowable)
{
    if (!pAddress && !(pSize == 0 && pGrowable))
        return false;
    if (pAddress != mBlock)
        ReleaseBlock();
    mBlock = static_cast<unsigned char *>(pAddress);
    mDataSize = mCapacity = std::min(pSize, kMaxSize);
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

bool KPqxMemoryFile::Close()
{
    mPosition = 0;
    return true;
}

size_t KPqxMemoryFile::Read(void *pData, size_t pSize)
{
    if (!pData || !mBlock || mPosition >= mDataSize)
        return 0;
    const size_t lGiven = std::min(pSize, mDataSize - mPosition);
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
    return KPqxReadTextInto(
        pBuffer, pSize, true,
        [this]() -> int { return mBlock && mPosition < mDataSize ? mBlock[mPosition++] : -1; },
        [this](int) { --mPosition; });
}

bool KPqxMemoryFile::Reserve(size_t pEnd)
{
    if (pEnd <= mCapacity)
        return true;
    if (!mGrowable || mCapacity >= kMaxSize)
        return false;
    const size_t lMissing = pEnd - mCapacity;
    const size_t lGrowth = std::max(mCapacity, lMissing + 1);
    const size_t lCapacity = std::min(mCapacity + lGrowth, kMaxSize);
    void *lBlock = KPqxMemRealloc(mBlock, lCapacity);
    if (!lBlock)
        return false;
    mBlock = static_cast<unsigned char *>(lBlock);
    mCapacity = lCapacity;
    return pEnd <= mCapacity;
}

size_t KPqxMemoryFile::Write(const void *pData, size_t pSize)
{
    if (!pData || pSize == 0)
        return 0;
    const size_t lWanted = std::min(pSize, kMaxSize - mPosition);
    if (!Reserve(mPosition + lWanted) && mCapacity <= mPosition) {
        mError = true;
        return 0;
    }
    const size_t lTaken = std::min(lWanted, mCapacity - mPosition);
    if (lTaken < pSize)
        mError = true;
    std::memcpy(mBlock + mPosition, pData, lTaken);
    mPosition += lTaken;
    mDataSize = std::max(mDataSize, mPosition);
    return lTaken;
}

int KPqxMemoryFile::Seek(int pOrigin, int64_t pOffset)
{
    int64_t lFrom = 0;
    if (pOrigin == 1)
        lFrom = static_cast<int64_t>(mPosition);
    else if (pOrigin == 2)
        lFrom = static_cast<int64_t>(mDataSize);
    // Offsets of any size: the sum is clamped, never wrapped.
    int64_t lTarget = 0;
    if (__builtin_add_overflow(lFrom, pOffset, &lTarget))
        lTarget = pOffset < 0 ? 0 : static_cast<int64_t>(mDataSize);
    mPosition = static_cast<size_t>(std::clamp<int64_t>(lTarget, 0, static_cast<int64_t>(mDataSize)));
    return 0;
}

int64_t KPqxMemoryFile::Tell() const
{
    return static_cast<int64_t>(mPosition);
}

int KPqxMemoryFile::SetPosition(int64_t pPosition)
{
    return Seek(0, pPosition);
}

bool KPqxMemoryFile::IsOpen() const
{
    return mBlock != nullptr || (mGrowable && mDataSize == 0);
}

int KPqxMemoryFile::GetError() const
{
    return mError ? 1 : 0;
}

void KPqxMemoryFile::ClearError()
{
    mError = false;
}

bool KPqxMemoryFile::IsEndOfFile() const
{
    return mPosition >= mDataSize;
}

int KPqxMemoryFile::Truncate(int64_t)
{
    return -1;
}

void *KPqxMemoryFile::GetMemory(size_t &outSize)
{
    outSize = mDataSize;
    return mBlock;
}

} // namespace pqxsdk_2012_0
