#include "fileio/KPqxCipherStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {
constexpr int64_t kCipherBlock = KPqxCipher::kBlockSize;
}

KPqxCipherStream::KPqxCipherStream(const unsigned char pKey[KPqxCipher::kKeySize], int64_t pStart, KPqxStream *pInner,
                                   KPqxStreamMode pMode, bool pOwnsInner)
    : KPqxStream(pStart, pInner, pMode, pOwnsInner)
    , mCipher(pKey)
    , mPosition(pStart)
{
    if (pMode != eKPqxStreamClosed && KPqxStream::IsOpen()) {
        mPosition = KPqxStream::Tell();
        FindLastBlock();
    }
}

KPqxCipherStream::~KPqxCipherStream()
{
    // A changed block still held would otherwise be lost when Close was skipped.
    if (mMode == eKPqxStreamWriting && mCurrentBlock >= 0 && mBlockChanged && KPqxStream::IsOpen())
        FlushBlock(mCurrentBlock);
}

int KPqxCipherStream::BlockOf(int64_t pPosition) const
{
    if (pPosition < mBaseOffset)
        return -1;
    const int64_t lBlock = (pPosition - mBaseOffset) / kCipherBlock;
    return lBlock < std::numeric_limits<int>::max() ? static_cast<int>(lBlock) : -1;
}

void KPqxCipherStream::FindLastBlock()
{
    const int64_t lKept = KPqxStream::Tell();
    KPqxStream::Seek(eKPqxSeekEnd, 0);
    const int64_t lEnd = KPqxStream::Tell();
    if (lEnd <= mBaseOffset) {
        mLastBlock = -1;
    } else {
        const int64_t lLast = (lEnd - 1 - mBaseOffset) / kCipherBlock;
        mLastBlock = static_cast<int>(std::min<int64_t>(lLast, std::numeric_limits<int>::max() - 1));
    }
    KPqxStream::SetPosition(lKept);
}

bool KPqxCipherStream::FollowsLastTransfer(Transfer pTransfer, int pBlock) const
{
    // -1 means the inner position moved since, so block 0 never follows it.
    return mLastTransfer == pTransfer && mLastTransferredBlock >= 0 && mLastTransferredBlock == pBlock - 1;
}

void KPqxCipherStream::LoadBlock(int pBlock)
{
    if (pBlock > mLastBlock) {
        std::memset(mClearBlock, 0, sizeof mClearBlock);
        return;
    }
    if (!FollowsLastTransfer(eRead, pBlock))
        KPqxStream::SetPosition(mBaseOffset + kCipherBlock * pBlock);
    const size_t lGot = KPqxStream::Read(mEncipheredBlock, sizeof mEncipheredBlock);
    if (lGot < sizeof mEncipheredBlock)
        std::memset(mEncipheredBlock + lGot, 0, sizeof mEncipheredBlock - lGot);
    mLastTransferredBlock = pBlock;
    mLastTransfer = eRead;
    mCipher.DecipherBlock(mEncipheredBlock, mClearBlock);
}

bool KPqxCipherStream::WriteBlockAt(int pBlock, const unsigned char pEnciphered[KPqxCipher::kBlockSize])
{
    if (!FollowsLastTransfer(eWritten, pBlock))
        KPqxStream::SetPosition(mBaseOffset + kCipherBlock * pBlock);
    if (KPqxStream::Write(pEnciphered, KPqxCipher::kBlockSize) != static_cast<size_t>(KPqxCipher::kBlockSize))
        return false;
    mLastTransferredBlock = pBlock;
    mLastTransfer = eWritten;
    mLastBlock = std::max(mLastBlock, pBlock);
    return true;
}

bool KPqxCipherStream::FlushBlock(int pBlock)
{
    // Blocks between the region's end and this one read back as zeros only when they are
    // written as enciphered zeros; a hole in the file would decipher to noise.
    if (pBlock > mLastBlock + 1) {
        const unsigned char lZeros[KPqxCipher::kBlockSize] = {};
        unsigned char lEncipheredZeros[KPqxCipher::kBlockSize];
        mCipher.EncipherBlock(lZeros, lEncipheredZeros);
        while (mLastBlock + 1 < pBlock) {
            if (!WriteBlockAt(mLastBlock + 1, lEncipheredZeros))
                return false;
        }
    }
    mCipher.EncipherBlock(mClearBlock, mEncipheredBlock);
    const bool lWritten = WriteBlockAt(pBlock, mEncipheredBlock);
    if (lWritten)
        mBlockChanged = false;
    return lWritten;
}

void KPqxCipherStream::HoldBlock(int pBlock, bool pLoad)
{
    if (pBlock == mCurrentBlock)
        return;
    if (mCurrentBlock >= 0 && mMode == eKPqxStreamWriting && mBlockChanged)
        FlushBlock(mCurrentBlock);
    if (pLoad)
        LoadBlock(pBlock);
    mCurrentBlock = pBlock;
    mBlockChanged = false;
}

size_t KPqxCipherStream::Read(void *pData, size_t pSize) const
{
    // Reading moves the position and the held block; the stream itself is never const.
    return const_cast<KPqxCipherStream *>(this)->ReadDeciphered(pData, pSize);
}

size_t KPqxCipherStream::ReadDeciphered(void *pData, size_t pSize)
{
    if (!pData || pSize == 0)
        return 0;
    auto *lOut = static_cast<unsigned char *>(pData);
    size_t lDone = 0;
    while (lDone < pSize) {
        const int lBlock = BlockOf(mPosition);
        if (lBlock < 0 || lBlock > mLastBlock)
            break;
        const size_t lOffset = static_cast<size_t>((mPosition - mBaseOffset) % kCipherBlock);
        const size_t lCount = std::min(pSize - lDone, static_cast<size_t>(kCipherBlock) - lOffset);
        HoldBlock(lBlock, true);
        std::memcpy(lOut + lDone, mClearBlock + lOffset, lCount);
        mPosition += static_cast<int64_t>(lCount);
        lDone += lCount;
    }
    return lDone;
}

size_t KPqxCipherStream::Write(const void *pData, size_t pSize)
{
    if (!pData || pSize == 0)
        return 0;
    const auto *lIn = static_cast<const unsigned char *>(pData);
    size_t lDone = 0;
    while (lDone < pSize) {
        const int lBlock = BlockOf(mPosition);
        if (lBlock < 0)
            break;
        const size_t lOffset = static_cast<size_t>((mPosition - mBaseOffset) % kCipherBlock);
        const size_t lCount = std::min(pSize - lDone, static_cast<size_t>(kCipherBlock) - lOffset);
        HoldBlock(lBlock, lOffset > 0 || lCount < static_cast<size_t>(kCipherBlock));
        std::memcpy(mClearBlock + lOffset, lIn + lDone, lCount);
        mBlockChanged = true;
        mPosition += static_cast<int64_t>(lCount);
        lDone += lCount;
    }
    return lDone;
}

bool KPqxCipherStream::Flush()
{
    if (mMode != eKPqxStreamWriting || mCurrentBlock < 0 || !mBlockChanged)
        return true;
    // Writing moves the inner stream; the next transfer must find its block again.
    const bool lWritten = FlushBlock(mCurrentBlock);
    mLastTransferredBlock = -1;
    return lWritten;
}

void KPqxCipherStream::ClearRegion()
{
    mLastBlock = -1;
    mCurrentBlock = -1;
    mBlockChanged = false;
    mLastTransferredBlock = -1;
}

bool KPqxCipherStream::Close()
{
    if (mMode == eKPqxStreamWriting && mCurrentBlock >= 0)
        FlushBlock(mCurrentBlock);
    mCurrentBlock = -1;
    mBlockChanged = false;
    return KPqxStream::Close();
}

int KPqxCipherStream::Seek(int pOrigin, int64_t pOffset)
{
    if (pOrigin == eKPqxSeekCurrent)
        return SetPosition(mPosition + pOffset);
    if (pOrigin == eKPqxSeekEnd) {
        KPqxStream::Seek(eKPqxSeekEnd, 0);
        return SetPosition(KPqxStream::Tell() + pOffset);
    }
    return SetPosition(pOffset);
}

int64_t KPqxCipherStream::Tell() const
{
    if (!KPqxStream::IsOpen())
        return 0;
    if (KPqxStream::Tell() == -1)
        return -1;
    return mPosition;
}

int KPqxCipherStream::SetPosition(int64_t pPosition)
{
    if (!KPqxStream::IsOpen())
        return -1;
    KPqxStream::ClearError();
    KPqxStream::SetPosition(pPosition);
    mLastTransferredBlock = -1;
    const int lError = KPqxStream::GetError();
    if (lError == 0)
        mPosition = pPosition;
    return lError;
}

bool KPqxCipherStream::OpenByModeText(const char *pName, const char *pModeText)
{
    const bool lForWriting = !(pModeText && std::strchr(pModeText, 'r'));
    const bool lText = pModeText && std::strchr(pModeText, 't');
    return OpenFile(pName, lForWriting, lText);
}

bool KPqxCipherStream::OpenFile(const char *pName, bool pForWriting, bool pText)
{
    mPosition = mBaseOffset;
    mCurrentBlock = -1;
    mLastTransferredBlock = -1;
    mLastTransfer = eNone;
    mBlockChanged = false;
    if (!KPqxStream::Open(pName, pForWriting ? 2 : 0, pText)) {
        mLastBlock = -1;
        return false;
    }
    FindLastBlock();
    KPqxStream::SetPosition(mBaseOffset);
    return true;
}

char *KPqxCipherStream::ReadLine(char *pBuffer, int pSize)
{
    if (!pBuffer || pSize <= 0)
        return nullptr;
    int lCount = 0;
    while (lCount < pSize - 1) {
        char lByte = 0;
        if (ReadDeciphered(&lByte, 1) != 1)
            return nullptr;
        pBuffer[lCount++] = lByte;
        if (lByte == '\n')
            break;
    }
    pBuffer[lCount] = '\0';
    return pBuffer;
}

} // namespace pqxsdk_2012_0
