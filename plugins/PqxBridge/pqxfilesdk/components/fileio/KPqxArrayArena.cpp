#include "fileio/KPqxArrayArena.h"

#include "core/memory/KPqxChunkCache.h"
#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace pqxsdk_2012_0 {

namespace {

constexpr uintptr_t kPqxLargePage = uintptr_t(2) << 20;

unsigned char *PqxArenaAlignUp(unsigned char *pData, uintptr_t pAlignment)
{
    const uintptr_t lAt = reinterpret_cast<uintptr_t>(pData);
    return pData + (((lAt + pAlignment - 1) & ~(pAlignment - 1)) - lAt);
}

} // namespace

KPqxArrayArena::~KPqxArrayArena()
{
    for (const Chunk &lChunk : mChunks)
        Release(lChunk);
}

void KPqxArrayArena::Release(const Chunk &pChunk)
{
    if (pChunk.mMapped)
        KPqxChunkCache::Process().GiveBack(pChunk.mBlock, pChunk.mBytes);
    else
        KPqxMemFree(pChunk.mBlock);
}

unsigned char *KPqxArrayArena::Take(size_t pSize)
{
    if (pSize > SIZE_MAX / 2)
        return nullptr;
    const size_t lSize = (std::max<size_t>(pSize, 1) + kAlignment - 1) & ~(kAlignment - 1);
    if (size_t(mEnd - mNext) < lSize) {
        // A chunk as large as all taken so far (capped), so chunks double while a block's
        // arrays keep coming; chunks that can hold whole large pages start on one.
        size_t lPayload = std::max(lSize, std::min(mTaken, kMaxChunkSize));
        try {
            mChunks.reserve(mChunks.size() + 1);
        } catch (...) {
            return nullptr;
        }
        Chunk lChunk;
        unsigned char *lStart = nullptr;
        if (kMapsChunks && KPqxMemUsesLibraryHeap()) {
            // Mapped chunks come back from the process cache with their pages still in place
            // when another block gave them back not long ago.
            lChunk.mBlock = KPqxChunkCache::Process().Take(lPayload, lChunk.mBytes);
            if (!lChunk.mBlock)
                return nullptr;
            lChunk.mMapped = true;
            lStart = static_cast<unsigned char *>(lChunk.mBlock);
            lPayload = lChunk.mBytes;
        } else {
            const uintptr_t lAlignment = lPayload >= 2 * kPqxLargePage ? kPqxLargePage : kAlignment;
            if (lPayload > SIZE_MAX - lAlignment)
                return nullptr;
            lChunk.mBytes = lPayload + lAlignment;
            lChunk.mBlock = KPqxMemAlloc(lChunk.mBytes);
            if (!lChunk.mBlock)
                return nullptr;
            lStart = PqxArenaAlignUp(static_cast<unsigned char *>(lChunk.mBlock), lAlignment);
            KPqxAdviseLargePages(lStart, lPayload);
        }
        mChunks.push_back(lChunk);
        mReserved += lChunk.mBytes;
        mNext = mChunkStart = lStart;
        mEnd = lStart + lPayload;
    }
    mLast = mNext;
    mNext += lSize;
    mTaken += lSize;
    return mLast;
}

void KPqxArrayArena::GiveBack(const unsigned char *pData)
{
    if (!pData || pData != mLast)
        return;
    mTaken -= size_t(mNext - mLast);
    mNext = mLast;
    mLast = nullptr;
    // A chunk made for that room alone goes back now: a large decode that fails keeps nothing.
    if (mNext == mChunkStart) {
        mReserved -= mChunks.back().mBytes;
        Release(mChunks.back());
        mChunks.pop_back();
        mNext = mEnd = mChunkStart = nullptr;
    }
}

} // namespace pqxsdk_2012_0
