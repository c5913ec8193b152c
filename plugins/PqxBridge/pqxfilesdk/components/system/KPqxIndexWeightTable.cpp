#include "system/KPqxIndexWeightTable.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

static_assert(sizeof(KPqxIndexWeightTable::Pair) == 12, "a pair is an index and a weight, packed");

namespace {

/// Below the heap's own threshold for mapping blocks apart, so that chunks freed with one
/// table serve the next one.
constexpr size_t kWeightTableChunkBytes = size_t(64) << 10;
/// A run longer than this many bytes lives in a block of its own.
constexpr size_t kWeightTableOwnBlockBytes = kWeightTableChunkBytes / 16;

/// A block of that many items, null for none or when the byte count would not fit.
template <typename T>
T *KPqxWeightTableBlock(size_t pCount)
{
    if (pCount == 0 || pCount > SIZE_MAX / sizeof(T))
        return nullptr;
    return static_cast<T *>(KPqxMemAlloc(pCount * sizeof(T)));
}

} // namespace

KPqxIndexWeightTable::KPqxIndexWeightTable(int pSourceCount, int pDestinationCount)
{
    if (!MakeElements(mSides[eSource], pSourceCount, false) ||
        !MakeElements(mSides[eDestination], pDestinationCount, true))
        FreeAll();
}

KPqxIndexWeightTable::~KPqxIndexWeightTable()
{
    FreeAll();
}

bool KPqxIndexWeightTable::MakeElements(Side &pSide, int pCount, bool pMirrored)
{
    pSide.mStride = pMirrored ? sizeof(Pair) + sizeof(int) : sizeof(Pair);
    pSide.mChunkSlots = int(kWeightTableChunkBytes / pSide.mStride);
    if (pCount <= 0)
        return true;
    pSide.mRuns = KPqxWeightTableBlock<Run>(size_t(pCount));
    if (!pSide.mRuns)
        return false;
    std::fill(pSide.mRuns, pSide.mRuns + pCount, Run{nullptr, 0, 0, 0});
    pSide.mElementCount = pCount;
    return true;
}

void KPqxIndexWeightTable::FreeSide(Side &pSide)
{
    for (int e = 0; e < pSide.mElementCount; ++e)
        if (pSide.mRuns[e].mOwnBlock)
            KPqxMemFree(pSide.mRuns[e].mData);
    for (int c = 0; c < pSide.mChunkCount; ++c)
        KPqxMemFree(pSide.mChunks[c]);
    KPqxMemFree(pSide.mChunks);
    KPqxMemFree(pSide.mBulk);
    KPqxMemFree(pSide.mRuns);
    const size_t lStride = pSide.mStride;
    const int lChunkSlots = pSide.mChunkSlots;
    pSide = Side();
    pSide.mStride = lStride;
    pSide.mChunkSlots = lChunkSlots;
}

void KPqxIndexWeightTable::FreeAll()
{
    FreeSide(mSides[eDestination]);
    FreeSide(mSides[eSource]);
}

const KPqxIndexWeightTable::Side *KPqxIndexWeightTable::SideAt(ESide pSide) const
{
    return pSide == eSource || pSide == eDestination ? &mSides[pSide] : nullptr;
}

const KPqxIndexWeightTable::Run *KPqxIndexWeightTable::RunAt(ESide pSide, int pElement) const
{
    const Side *lSide = SideAt(pSide);
    return lSide && pElement >= 0 && pElement < lSide->mElementCount ? &lSide->mRuns[pElement] : nullptr;
}

unsigned char *KPqxIndexWeightTable::TakeChunkSlots(Side &pSide, size_t pSlots)
{
    const size_t lBytes = pSlots * pSide.mStride;
    if (size_t(pSide.mChunkEnd - pSide.mCursor) < lBytes) {
        if (pSide.mChunkCount == pSide.mChunkRoom) {
            const int lRoom = std::max(8, 2 * pSide.mChunkRoom);
            void *lList = KPqxMemRealloc(pSide.mChunks, size_t(lRoom) * sizeof(unsigned char *));
            if (!lList)
                return nullptr;
            pSide.mChunks = static_cast<unsigned char **>(lList);
            pSide.mChunkRoom = lRoom;
        }
        unsigned char *lChunk = static_cast<unsigned char *>(KPqxMemAlloc(kWeightTableChunkBytes));
        if (!lChunk)
            return nullptr;
        TrimTail(pSide);
        pSide.mAbandoned += size_t(pSide.mChunkEnd - pSide.mCursor) / pSide.mStride;
        pSide.mChunks[pSide.mChunkCount++] = lChunk;
        pSide.mCursor = lChunk;
        pSide.mChunkEnd = lChunk + size_t(pSide.mChunkSlots) * pSide.mStride;
    }
    unsigned char *lSlots = pSide.mCursor;
    pSide.mCursor += lBytes;
    pSide.mHeld += pSlots;
    return lSlots;
}

void KPqxIndexWeightTable::TrimTail(Side &pSide)
{
    if (pSide.mTail < 0)
        return;
    Run &lRun = pSide.mRuns[pSide.mTail];
    const unsigned lKept = std::max(unsigned(lRun.mCount), pSide.mTailBase);
    if (!lRun.mOwnBlock && lRun.mData + size_t(lRun.mCapacity) * pSide.mStride == pSide.mCursor &&
        lKept < lRun.mCapacity) {
        pSide.mCursor -= size_t(lRun.mCapacity - lKept) * pSide.mStride;
        pSide.mHeld -= lRun.mCapacity - lKept;
        lRun.mCapacity = lKept;
    }
    pSide.mTail = -1;
}

bool KPqxIndexWeightTable::MoveRun(Side &pSide, Run &pRun, size_t pCapacity)
{
    const size_t lBytes = pCapacity * pSide.mStride;
    const bool lOwn = lBytes > kWeightTableOwnBlockBytes;
    unsigned char *lData = nullptr;
    if (lOwn && pRun.mOwnBlock) {
        // A long run grows where the heap can make it grow.
        lData = static_cast<unsigned char *>(KPqxMemRealloc(pRun.mData, lBytes));
        if (!lData)
            return false;
        pRun.mData = lData;
        pRun.mCapacity = unsigned(pCapacity);
        return true;
    }
    lData = lOwn ? static_cast<unsigned char *>(KPqxMemAlloc(lBytes)) : TakeChunkSlots(pSide, pCapacity);
    if (!lData)
        return false;
    if (pRun.mCount > 0)
        std::memcpy(lData, pRun.mData, size_t(pRun.mCount) * pSide.mStride);
    if (pRun.mOwnBlock) {
        KPqxMemFree(pRun.mData);
    } else {
        pSide.mHeld -= pRun.mCapacity;
        pSide.mAbandoned += pRun.mCapacity;
    }
    pRun.mData = lData;
    pRun.mCapacity = unsigned(pCapacity);
    pRun.mOwnBlock = lOwn ? 1 : 0;
    return true;
}

bool KPqxIndexWeightTable::Relayout(Side &pSide, bool pForBulk)
{
    TrimTail(pSide);
    auto lCapacityOf = [&](int e) {
        const Run &lRun = pSide.mRuns[e];
        return pForBulk ? size_t(lRun.mCount) + size_t(pSide.mBulk[e]) : size_t(lRun.mCapacity);
    };
    // Long runs first go to blocks of their own; each move leaves the side whole.
    for (int e = 0; e < pSide.mElementCount; ++e) {
        const size_t lCapacity = lCapacityOf(e);
        if (lCapacity > size_t(INT_MAX))
            return false;
        Run &lRun = pSide.mRuns[e];
        if (lCapacity * pSide.mStride > kWeightTableOwnBlockBytes && (!lRun.mOwnBlock || lCapacity != lRun.mCapacity) &&
            !MoveRun(pSide, lRun, lCapacity))
            return false;
    }
    // The others fill new chunks in element order: the chunks are counted and taken before
    // any run moves.
    const size_t lChunkSlots = size_t(pSide.mChunkSlots);
    auto lInChunk = [&](int e) {
        return !pSide.mRuns[e].mOwnBlock && lCapacityOf(e) > 0;
    };
    size_t lChunks = 0, lFill = lChunkSlots;
    for (int e = 0; e < pSide.mElementCount; ++e)
        if (lInChunk(e)) {
            if (lFill + lCapacityOf(e) > lChunkSlots) {
                ++lChunks;
                lFill = 0;
            }
            lFill += lCapacityOf(e);
        }
    if (lChunks > size_t(INT_MAX / 2))
        return false;
    unsigned char **lList = lChunks > 0 ? KPqxWeightTableBlock<unsigned char *>(lChunks) : nullptr;
    if (lChunks > 0 && !lList)
        return false;
    for (size_t c = 0; c < lChunks; ++c) {
        lList[c] = static_cast<unsigned char *>(KPqxMemAlloc(kWeightTableChunkBytes));
        if (!lList[c]) {
            for (size_t k = 0; k < c; ++k)
                KPqxMemFree(lList[k]);
            KPqxMemFree(lList);
            return false;
        }
    }
    size_t lHeld = 0, lAbandoned = 0;
    long lChunk = -1;
    lFill = lChunkSlots;
    for (int e = 0; e < pSide.mElementCount; ++e) {
        Run &lRun = pSide.mRuns[e];
        if (lRun.mOwnBlock)
            continue;
        const size_t lCapacity = lCapacityOf(e);
        if (lCapacity == 0) {
            lRun.mData = nullptr;
            lRun.mCapacity = 0;
            continue;
        }
        if (lFill + lCapacity > lChunkSlots) {
            if (lChunk >= 0)
                lAbandoned += lChunkSlots - lFill;
            ++lChunk;
            lFill = 0;
        }
        unsigned char *lData = lList[lChunk] + lFill * pSide.mStride;
        if (lRun.mCount > 0)
            std::memcpy(lData, lRun.mData, size_t(lRun.mCount) * pSide.mStride);
        lRun.mData = lData;
        lRun.mCapacity = unsigned(lCapacity);
        lFill += lCapacity;
        lHeld += lCapacity;
    }
    for (int c = 0; c < pSide.mChunkCount; ++c)
        KPqxMemFree(pSide.mChunks[c]);
    KPqxMemFree(pSide.mChunks);
    pSide.mChunks = lList;
    pSide.mChunkCount = pSide.mChunkRoom = int(lChunks);
    pSide.mCursor = lChunk >= 0 ? lList[lChunk] + lFill * pSide.mStride : nullptr;
    pSide.mChunkEnd = lChunk >= 0 ? lList[lChunk] + lChunkSlots * pSide.mStride : nullptr;
    pSide.mHeld = lHeld;
    pSide.mAbandoned = lAbandoned;
    return true;
}

bool KPqxIndexWeightTable::MakeRoom(Side &pSide, int pElement)
{
    Run &lRun = pSide.mRuns[pElement];
    if (lRun.mCount < int(lRun.mCapacity))
        return true;
    if (lRun.mCount == INT_MAX)
        return false;
    // Runs left behind are packed away once they hold as much as the live ones; without
    // memory for that the side simply goes on as it is.
    if (pSide.mAbandoned > pSide.mHeld && pSide.mAbandoned >= size_t(pSide.mChunkSlots))
        Relayout(pSide, false);
    if (!lRun.mOwnBlock && lRun.mData && lRun.mData + size_t(lRun.mCapacity) * pSide.mStride == pSide.mCursor &&
        pSide.mCursor < pSide.mChunkEnd) {
        // At the cursor: grow in place by half, as far as the chunk reaches.
        const size_t lRoom = size_t(pSide.mChunkEnd - pSide.mCursor) / pSide.mStride;
        const size_t lGrown = std::min({std::max(size_t(4), size_t(lRun.mCount) / 2), lRoom,
                                        size_t(INT_MAX) - lRun.mCapacity});
        if (pSide.mTail != pElement) {
            pSide.mTail = pElement;
            pSide.mTailBase = lRun.mCapacity;
        }
        lRun.mCapacity += unsigned(lGrown);
        pSide.mCursor += lGrown * pSide.mStride;
        pSide.mHeld += lGrown;
        return true;
    }
    // Elsewhere: move with room to double, so an element filled in turns with others moves a
    // logarithmic number of times.
    const size_t lMoved = lRun.mCount > INT_MAX / 2 ? size_t(INT_MAX) : std::max(size_t(4), 2 * size_t(lRun.mCount));
    TrimTail(pSide);
    if (!MoveRun(pSide, lRun, lMoved))
        return false;
    if (!lRun.mOwnBlock) {
        pSide.mTail = pElement;
        pSide.mTailBase = lRun.mCapacity;
    }
    return true;
}

void KPqxIndexWeightTable::FreeBulk(Side &pSide)
{
    KPqxMemFree(pSide.mBulk);
    pSide.mBulk = nullptr;
}

bool KPqxIndexWeightTable::BeginBulkAdd()
{
    Side &lSource = mSides[eSource], &lDestination = mSides[eDestination];
    if (lSource.mBulk)
        return true;
    // A table with an empty side takes no pairs.
    if (lSource.mElementCount == 0 || lDestination.mElementCount == 0)
        return false;
    lSource.mBulk = KPqxWeightTableBlock<int>(size_t(lSource.mElementCount));
    lDestination.mBulk = KPqxWeightTableBlock<int>(size_t(lDestination.mElementCount));
    if (!lSource.mBulk || !lDestination.mBulk) {
        FreeBulk(lSource);
        FreeBulk(lDestination);
        return false;
    }
    std::fill(lSource.mBulk, lSource.mBulk + lSource.mElementCount, 0);
    for (int d = 0; d < lDestination.mElementCount; ++d)
        lDestination.mBulk[d] = lDestination.mRuns[d].mCount;
    return true;
}

bool KPqxIndexWeightTable::EndBulkAdd()
{
    Side &lSource = mSides[eSource], &lDestination = mSides[eDestination];
    if (!lSource.mBulk)
        return false;
    const bool lLaid = Relayout(lSource, true);
    for (int d = 0; d < lDestination.mElementCount; ++d) {
        Run &lRun = lDestination.mRuns[d];
        if (!lLaid) {
            lRun.mCount = lDestination.mBulk[d];
            continue;
        }
        for (int i = lDestination.mBulk[d]; i < lRun.mCount; ++i) {
            const Pair &lPair = PairAt(lDestination, lRun, i);
            PairAt(lSource, lSource.mRuns[lPair.mIndex], MirrorAt(lDestination, lRun, i)) = Pair{d, lPair.mWeight};
        }
    }
    if (lLaid)
        for (int s = 0; s < lSource.mElementCount; ++s)
            lSource.mRuns[s].mCount += lSource.mBulk[s];
    TrimTail(lDestination);
    FreeBulk(lSource);
    FreeBulk(lDestination);
    return lLaid;
}

int KPqxIndexWeightTable::GetElementCount(ESide pSide) const
{
    const Side *lSide = SideAt(pSide);
    return lSide ? lSide->mElementCount : 0;
}

int KPqxIndexWeightTable::GetPairCount(ESide pSide, int pElement) const
{
    const Run *lRun = RunAt(pSide, pElement);
    return lRun ? lRun->mCount : -1;
}

const KPqxIndexWeightTable::Pair *KPqxIndexWeightTable::GetPair(ESide pSide, int pElement, int pPosition) const
{
    const Run *lRun = RunAt(pSide, pElement);
    return lRun && pPosition >= 0 && pPosition < lRun->mCount ? &PairAt(mSides[pSide], *lRun, pPosition) : nullptr;
}

int KPqxIndexWeightTable::FindPair(ESide pSide, int pElement, int pIndex) const
{
    const Run *lRun = RunAt(pSide, pElement);
    for (int i = 0; lRun && i < lRun->mCount; ++i)
        if (PairAt(mSides[pSide], *lRun, i).mIndex == pIndex)
            return i;
    return -1;
}

double KPqxIndexWeightTable::GetWeightSum(ESide pSide, int pElement, bool pAbsolute) const
{
    const Run *lRun = RunAt(pSide, pElement);
    double lSum = 0.0;
    for (int i = 0; lRun && i < lRun->mCount; ++i) {
        const double w = PairAt(mSides[pSide], *lRun, i).mWeight;
        lSum += pAbsolute ? std::fabs(w) : w;
    }
    return lSum;
}

void KPqxIndexWeightTable::Normalize(ESide pSide, bool pAbsolute)
{
    if (!SideAt(pSide))
        return;
    EndBulkAdd();
    Side &lSide = mSides[pSide];
    for (int e = 0; e < lSide.mElementCount; ++e) {
        const double lSum = GetWeightSum(pSide, e, pAbsolute);
        const Run &lRun = lSide.mRuns[e];
        for (int i = 0; i < lRun.mCount; ++i) {
            Pair &lPair = PairAt(lSide, lRun, i);
            lPair.mWeight = lSum == 0.0 ? 0.0 : lPair.mWeight / lSum;
        }
    }
    // Each destination pair knows where its counterpart sits in its source element: the
    // quotients cross over through it, in whichever direction the side asks.
    Side &lSource = mSides[eSource], &lDestination = mSides[eDestination];
    for (int d = 0; d < lDestination.mElementCount; ++d) {
        const Run &lRun = lDestination.mRuns[d];
        for (int i = 0; i < lRun.mCount; ++i) {
            Pair &lPair = PairAt(lDestination, lRun, i);
            const Run *lCounterRun = RunAt(eSource, lPair.mIndex);
            const int lMirror = MirrorAt(lDestination, lRun, i);
            if (!lCounterRun || lMirror < 0 || lMirror >= lCounterRun->mCount)
                continue;
            Pair &lCounter = PairAt(lSource, *lCounterRun, lMirror);
            if (pSide == eSource)
                lPair.mWeight = lCounter.mWeight;
            else
                lCounter.mWeight = lPair.mWeight;
        }
    }
}

bool KPqxIndexWeightTable::CopyFrom(const KPqxIndexWeightTable &pOther)
{
    if (&pOther == this) {
        EndBulkAdd();
        return true;
    }
    FreeAll();
    if (pOther.mSides[eSource].mBulk)
        return false;
    for (int s = 0; s < 2; ++s) {
        const Side &lFrom = pOther.mSides[s];
        Side &lTo = mSides[s];
        if (!MakeElements(lTo, lFrom.mElementCount, s == eDestination)) {
            FreeAll();
            return false;
        }
        for (int e = 0; e < lFrom.mElementCount; ++e) {
            const Run &lFromRun = lFrom.mRuns[e];
            Run &lRun = lTo.mRuns[e];
            if (lFromRun.mCount == 0)
                continue;
            if (!MoveRun(lTo, lRun, size_t(lFromRun.mCount))) {
                FreeAll();
                return false;
            }
            std::memcpy(lRun.mData, lFromRun.mData, size_t(lFromRun.mCount) * lTo.mStride);
            lRun.mCount = lFromRun.mCount;
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
