#include "system/KPqxIndexWeightTable.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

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
    pSide.mMirrored = pMirrored;
    if (pCount <= 0)
        return true;
    pSide.mRuns = KPqxWeightTableBlock<Run>(size_t(pCount));
    if (!pSide.mRuns)
        return false;
    std::fill(pSide.mRuns, pSide.mRuns + pCount, Run{0, 0, 0});
    pSide.mElementCount = pCount;
    return true;
}

void KPqxIndexWeightTable::FreeSide(Side &pSide)
{
    KPqxMemFree(pSide.mBulk);
    KPqxMemFree(pSide.mMirrors);
    KPqxMemFree(pSide.mPairs);
    KPqxMemFree(pSide.mRuns);
    const bool lMirrored = pSide.mMirrored;
    pSide = Side();
    pSide.mMirrored = lMirrored;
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

bool KPqxIndexWeightTable::Relayout(Side &pSide, size_t pSpare, bool pForBulk)
{
    size_t lTotal = 0;
    for (int e = 0; e < pSide.mElementCount; ++e) {
        const Run &lRun = pSide.mRuns[e];
        const size_t lCapacity = pForBulk ? size_t(lRun.mCount) + size_t(pSide.mBulk[e]) : size_t(lRun.mCapacity);
        if (lCapacity > size_t(INT_MAX))
            return false;
        lTotal += lCapacity;
    }
    if (pSpare > SIZE_MAX - lTotal)
        return false;
    const size_t lAllocated = lTotal + pSpare;
    Pair *lPairs = KPqxWeightTableBlock<Pair>(lAllocated);
    int *lMirrors = pSide.mMirrored ? KPqxWeightTableBlock<int>(lAllocated) : nullptr;
    if (lAllocated > 0 && (!lPairs || (pSide.mMirrored && !lMirrors))) {
        KPqxMemFree(lPairs);
        KPqxMemFree(lMirrors);
        return false;
    }
    size_t lOffset = 0;
    for (int e = 0; e < pSide.mElementCount; ++e) {
        Run &lRun = pSide.mRuns[e];
        if (lRun.mCount > 0) {
            std::memcpy(lPairs + lOffset, pSide.mPairs + lRun.mOffset, size_t(lRun.mCount) * sizeof(Pair));
            if (lMirrors)
                std::memcpy(lMirrors + lOffset, pSide.mMirrors + lRun.mOffset, size_t(lRun.mCount) * sizeof(int));
        }
        lRun.mOffset = lOffset;
        if (pForBulk)
            lRun.mCapacity = lRun.mCount + pSide.mBulk[e];
        lOffset += size_t(lRun.mCapacity);
    }
    KPqxMemFree(pSide.mPairs);
    KPqxMemFree(pSide.mMirrors);
    pSide.mPairs = lPairs;
    pSide.mMirrors = lMirrors;
    pSide.mUsed = lTotal;
    pSide.mAllocated = lAllocated;
    pSide.mAbandoned = 0;
    pSide.mTail = -1;
    return true;
}

void KPqxIndexWeightTable::TrimTail(Side &pSide)
{
    if (pSide.mTail < 0)
        return;
    Run &lRun = pSide.mRuns[pSide.mTail];
    const int lKept = std::max(lRun.mCount, pSide.mTailBase);
    if (lRun.mOffset + size_t(lRun.mCapacity) == pSide.mUsed && lKept < lRun.mCapacity) {
        pSide.mUsed -= size_t(lRun.mCapacity - lKept);
        lRun.mCapacity = lKept;
    }
    pSide.mTail = -1;
}

bool KPqxIndexWeightTable::EnsurePoolRoom(Side &pSide, size_t pSlots)
{
    if (pSlots <= pSide.mAllocated - pSide.mUsed)
        return true;
    const size_t lLive = pSide.mUsed - pSide.mAbandoned;
    if (pSide.mAbandoned > 0 && pSide.mAbandoned >= lLive && Relayout(pSide, pSlots + lLive / 2, false))
        return true;
    if (pSlots > SIZE_MAX / sizeof(Pair) - pSide.mUsed)
        return false;
    // Half as much again: large blocks are remapped rather than copied, so the small step costs
    // little and leaves less unused room behind.
    const size_t lAllocated = std::max({pSide.mUsed + pSlots, pSide.mAllocated + pSide.mAllocated / 2, size_t(16)});
    if (lAllocated > SIZE_MAX / sizeof(Pair))
        return false;
    void *lPairs = KPqxMemRealloc(pSide.mPairs, lAllocated * sizeof(Pair));
    if (!lPairs)
        return false;
    pSide.mPairs = static_cast<Pair *>(lPairs);
    if (pSide.mMirrored) {
        void *lMirrors = KPqxMemRealloc(pSide.mMirrors, lAllocated * sizeof(int));
        if (!lMirrors)
            return false; // the larger pair block is kept; the pool's size stays the old one
        pSide.mMirrors = static_cast<int *>(lMirrors);
    }
    pSide.mAllocated = lAllocated;
    return true;
}

bool KPqxIndexWeightTable::MakeRoom(Side &pSide, int pElement)
{
    const Run &lRun = pSide.mRuns[pElement];
    if (lRun.mCount < lRun.mCapacity)
        return true;
    if (lRun.mCount == INT_MAX)
        return false;
    // A run at the pool's end grows by half, one moved gets room to double: an element filled
    // in turns with others moves a logarithmic number of times.
    const int lGrown = std::max(4, std::min(lRun.mCount / 2, INT_MAX - lRun.mCapacity));
    const int lMoved = lRun.mCount > INT_MAX / 2 ? INT_MAX : std::max(4, 2 * lRun.mCount);
    if (!EnsurePoolRoom(pSide, size_t(lMoved)))
        return false;
    Run &lNow = pSide.mRuns[pElement]; // squeezing the pool moves runs
    if (lNow.mCount < lNow.mCapacity)
        return true;
    if (lNow.mOffset + size_t(lNow.mCapacity) == pSide.mUsed) {
        if (pSide.mTail != pElement) {
            pSide.mTail = pElement;
            pSide.mTailBase = lNow.mCapacity;
        }
        lNow.mCapacity += lGrown;
        pSide.mUsed += size_t(lGrown);
        return true;
    }
    TrimTail(pSide);
    if (lNow.mCount > 0) {
        std::memmove(pSide.mPairs + pSide.mUsed, pSide.mPairs + lNow.mOffset, size_t(lNow.mCount) * sizeof(Pair));
        if (pSide.mMirrored)
            std::memmove(pSide.mMirrors + pSide.mUsed, pSide.mMirrors + lNow.mOffset,
                         size_t(lNow.mCount) * sizeof(int));
    }
    pSide.mAbandoned += size_t(lNow.mCapacity);
    lNow.mOffset = pSide.mUsed;
    lNow.mCapacity = lMoved;
    pSide.mUsed += size_t(lMoved);
    pSide.mTail = pElement;
    pSide.mTailBase = lMoved;
    return true;
}

bool KPqxIndexWeightTable::Add(int pSource, int pDestination, double pWeight)
{
    Side &lSource = mSides[eSource], &lDestination = mSides[eDestination];
    if (pSource < 0 || pSource >= lSource.mElementCount || pDestination < 0 ||
        pDestination >= lDestination.mElementCount)
        return false;
    Run &lSourceRun = lSource.mRuns[pSource], &lDestinationRun = lDestination.mRuns[pDestination];
    // During a bulk addition the source pair's position is its element's count plus what the
    // element received so far; the pair itself is written when the addition ends.
    const int lReceived = lSource.mBulk ? lSource.mBulk[pSource] : 0;
    if (lSourceRun.mCount > INT_MAX - 1 - lReceived)
        return false;
    // Making room only moves runs, which no query sees; the pair is written once both sides
    // have it.
    if ((!lSource.mBulk && lSourceRun.mCount == lSourceRun.mCapacity && !MakeRoom(lSource, pSource)) ||
        (lDestinationRun.mCount == lDestinationRun.mCapacity && !MakeRoom(lDestination, pDestination)))
        return false;
    const size_t lDestinationAt = lDestinationRun.mOffset + size_t(lDestinationRun.mCount);
    lDestination.mPairs[lDestinationAt] = Pair{pSource, pWeight};
    lDestination.mMirrors[lDestinationAt] = lSourceRun.mCount + lReceived;
    ++lDestinationRun.mCount;
    if (lSource.mBulk) {
        ++lSource.mBulk[pSource];
        return true;
    }
    lSource.mPairs[lSourceRun.mOffset + size_t(lSourceRun.mCount)] = Pair{pDestination, pWeight};
    ++lSourceRun.mCount;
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
    const bool lLaid = Relayout(lSource, 0, true);
    for (int d = 0; d < lDestination.mElementCount; ++d) {
        Run &lRun = lDestination.mRuns[d];
        if (!lLaid) {
            lRun.mCount = lDestination.mBulk[d];
            continue;
        }
        for (int i = lDestination.mBulk[d]; i < lRun.mCount; ++i) {
            const size_t lAt = lRun.mOffset + size_t(i);
            const Pair &lPair = lDestination.mPairs[lAt];
            const Run &lCounterRun = lSource.mRuns[lPair.mIndex];
            lSource.mPairs[lCounterRun.mOffset + size_t(lDestination.mMirrors[lAt])] = Pair{d, lPair.mWeight};
        }
    }
    if (lLaid) {
        TrimTail(lDestination);
        for (int s = 0; s < lSource.mElementCount; ++s)
            lSource.mRuns[s].mCount += lSource.mBulk[s];
        // The destination side grew by whole pool steps; what it did not fill goes back.
        if (lDestination.mUsed > 0 && lDestination.mUsed < lDestination.mAllocated) {
            // A mirror block left larger than the pairs' does no harm.
            if (void *lPairs = KPqxMemRealloc(lDestination.mPairs, lDestination.mUsed * sizeof(Pair))) {
                lDestination.mPairs = static_cast<Pair *>(lPairs);
                lDestination.mAllocated = lDestination.mUsed;
                if (void *lMirrors = KPqxMemRealloc(lDestination.mMirrors, lDestination.mUsed * sizeof(int)))
                    lDestination.mMirrors = static_cast<int *>(lMirrors);
            }
        }
    }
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
    return lRun && pPosition >= 0 && pPosition < lRun->mCount ? &mSides[pSide].mPairs[lRun->mOffset + size_t(pPosition)]
                                                              : nullptr;
}

int KPqxIndexWeightTable::FindPair(ESide pSide, int pElement, int pIndex) const
{
    const Run *lRun = RunAt(pSide, pElement);
    for (int i = 0; lRun && i < lRun->mCount; ++i)
        if (mSides[pSide].mPairs[lRun->mOffset + size_t(i)].mIndex == pIndex)
            return i;
    return -1;
}

double KPqxIndexWeightTable::GetWeightSum(ESide pSide, int pElement, bool pAbsolute) const
{
    const Run *lRun = RunAt(pSide, pElement);
    double lSum = 0.0;
    for (int i = 0; lRun && i < lRun->mCount; ++i) {
        const double w = mSides[pSide].mPairs[lRun->mOffset + size_t(i)].mWeight;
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
            Pair &lPair = lSide.mPairs[lRun.mOffset + size_t(i)];
            lPair.mWeight = lSum == 0.0 ? 0.0 : lPair.mWeight / lSum;
        }
    }
    // Each destination pair knows where its counterpart sits in its source element: the
    // quotients cross over through it, in whichever direction the side asks.
    Side &lSource = mSides[eSource], &lDestination = mSides[eDestination];
    for (int d = 0; d < lDestination.mElementCount; ++d) {
        const Run &lRun = lDestination.mRuns[d];
        for (int i = 0; i < lRun.mCount; ++i) {
            const size_t lAt = lRun.mOffset + size_t(i);
            Pair &lPair = lDestination.mPairs[lAt];
            const Run *lCounterRun = RunAt(eSource, lPair.mIndex);
            const int lMirror = lDestination.mMirrors[lAt];
            if (!lCounterRun || lMirror < 0 || lMirror >= lCounterRun->mCount)
                continue;
            Pair &lCounter = lSource.mPairs[lCounterRun->mOffset + size_t(lMirror)];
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
        if (!MakeElements(lTo, lFrom.mElementCount, lFrom.mMirrored)) {
            FreeAll();
            return false;
        }
        size_t lTotal = 0;
        for (int e = 0; e < lFrom.mElementCount; ++e)
            lTotal += size_t(lFrom.mRuns[e].mCount);
        lTo.mPairs = KPqxWeightTableBlock<Pair>(lTotal);
        lTo.mMirrors = lTo.mMirrored ? KPqxWeightTableBlock<int>(lTotal) : nullptr;
        if (lTotal > 0 && (!lTo.mPairs || (lTo.mMirrored && !lTo.mMirrors))) {
            FreeAll();
            return false;
        }
        size_t lOffset = 0;
        for (int e = 0; e < lFrom.mElementCount; ++e) {
            const Run &lRun = lFrom.mRuns[e];
            if (lRun.mCount > 0) {
                std::memcpy(lTo.mPairs + lOffset, lFrom.mPairs + lRun.mOffset, size_t(lRun.mCount) * sizeof(Pair));
                if (lTo.mMirrors)
                    std::memcpy(lTo.mMirrors + lOffset, lFrom.mMirrors + lRun.mOffset,
                                size_t(lRun.mCount) * sizeof(int));
            }
            lTo.mRuns[e] = Run{lOffset, lRun.mCount, lRun.mCount};
            lOffset += size_t(lRun.mCount);
        }
        lTo.mUsed = lTo.mAllocated = lTotal;
    }
    return true;
}

} // namespace pqxsdk_2012_0
