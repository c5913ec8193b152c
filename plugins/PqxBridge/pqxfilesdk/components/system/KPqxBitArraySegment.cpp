#include "system/KPqxBitArraySegment.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pqxsdk_2012_0 {

size_t KPqxBitArraySegment::BlockSize(int pWordCount)
{
    return std::bit_ceil(size_t(ByteSize(pWordCount)));
}

KPqxBitArraySegment *KPqxBitArraySegment::Create(int pFirstWord, int pWordCount, uint8_t pFill)
{
    if (pFirstWord < 0 || pWordCount < 0 || pWordCount > (INT32_MAX - 12) / 4)
        return nullptr;
    auto *lSegment = static_cast<KPqxBitArraySegment *>(KPqxMemAlloc(BlockSize(pWordCount)));
    if (!lSegment)
        return nullptr;
    lSegment->mFirstWord = pFirstWord;
    lSegment->mWordCount = pWordCount;
    lSegment->mReferenceCount = 1;
    std::memset(lSegment->Words(), pFill, size_t(pWordCount) * 4);
    return lSegment;
}

KPqxBitArraySegment *KPqxBitArraySegment::Resize(KPqxBitArraySegment *pOld, int pFirstWord, int pWordCount,
                                                 uint8_t pFill)
{
    KPqxBitArraySegment *lNew = Create(pFirstWord, pWordCount, pFill);
    if (!lNew || !pOld)
        return lNew;
    const int64_t lFrom = std::max<int64_t>(pFirstWord, pOld->mFirstWord);
    const int64_t lTo = std::min<int64_t>(int64_t(pFirstWord) + pWordCount, int64_t(pOld->mFirstWord) + pOld->mWordCount);
    if (lFrom < lTo)
        std::memcpy(lNew->Words() + (lFrom - pFirstWord), pOld->Words() + (lFrom - pOld->mFirstWord),
                    size_t(lTo - lFrom) * 4);
    Release(pOld);
    return lNew;
}

KPqxBitArraySegment *KPqxBitArraySegment::Lengthen(KPqxBitArraySegment *pSegment, int pWordCount)
{
    if (!pSegment || pWordCount < pSegment->mWordCount || pWordCount > (INT32_MAX - 12) / 4)
        return nullptr;
    KPqxBitArraySegment *lSegment = pSegment;
    if (BlockSize(pWordCount) > BlockSize(pSegment->mWordCount))
        lSegment = static_cast<KPqxBitArraySegment *>(KPqxMemRealloc(pSegment, BlockSize(pWordCount)));
    if (!lSegment)
        return nullptr;
    std::fill(lSegment->Words() + lSegment->mWordCount, lSegment->Words() + pWordCount, 0u);
    lSegment->mWordCount = pWordCount;
    return lSegment;
}

KPqxBitArraySegment *KPqxBitArraySegment::Duplicate(const KPqxBitArraySegment &pSource)
{
    KPqxBitArraySegment *lCopy = Create(pSource.mFirstWord, pSource.mWordCount, 0);
    if (lCopy)
        std::memcpy(lCopy->Words(), pSource.Words(), size_t(pSource.mWordCount) * 4);
    return lCopy;
}

void KPqxBitArraySegment::Release(KPqxBitArraySegment *pSegment)
{
    if (pSegment && --pSegment->mReferenceCount <= 0)
        KPqxMemFree(pSegment);
}

} // namespace pqxsdk_2012_0
