/*
 * Works out how many knots and spans a NURBS direction has from its point count, order and form,
 * and owns the zero-filled memory in which such knots are kept. A block's pointer and count change
 * together, so a count of 0 means there is no block to read.
 */
#include "scene/KPqxNurbsKnots.h"

#include "core/memory/KPqxMemory.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

EPqxNurbsForm KPqxNurbsFormOfSurfaceNumber(int pForm)
{
    return pForm == 0 ? EPqxNurbsForm::ePeriodic : pForm == 1 ? EPqxNurbsForm::eClosed : EPqxNurbsForm::eOpen;
}

int KPqxNurbsKnotCount(int pPointCount, int pOrder, EPqxNurbsForm pForm)
{
    // The sum is made in 64 bits so that large inputs cannot wrap before the range check. Four
    // points of order 4 give 8 open, 9 closed and 4 + 4 + 3 = 11 periodic.
    int64_t lCount = int64_t(pPointCount) + pOrder;
    if (pForm == EPqxNurbsForm::eClosed)
        lCount += 1;
    else if (pForm == EPqxNurbsForm::ePeriodic)
        lCount += int64_t(pOrder) - 1;
    return lCount < 0 || lCount > INT32_MAX ? 0 : int(lCount);
}

int KPqxNurbsSpanCount(int pPointCount, int pOrder, EPqxNurbsForm pForm)
{
    if (pPointCount <= 0)
        return -1;
    switch (pForm) {
    case EPqxNurbsForm::eClosed:
        return pPointCount - pOrder + 2;
    case EPqxNurbsForm::ePeriodic:
        return pPointCount;
    default:
        return pPointCount - pOrder + 1;
    }
}

bool KPqxHasRationalWeights(const KPqxVector4 *pPoints, int pCount)
{
    for (int i = 0; pPoints && i < pCount; ++i) {
        const double lWeight = pPoints[i][3];
        // Every comparison with NaN is false, so the tolerance test alone would let it pass as a
        // weight of 1.
        if (std::isnan(lWeight) || std::fabs(lWeight - 1.0) > 1e-6)
            return true;
    }
    return false;
}

void KPqxKnotBlock::Allocate(int pCount)
{
    Free();
    if (pCount < 1)
        return;
    mKnots = static_cast<double *>(KPqxMemCalloc(size_t(pCount), sizeof(double)));
    mCount = mKnots ? pCount : 0;
}

void KPqxKnotBlock::Resize(int pCount)
{
    if (!mKnots || pCount == mCount)
        return;
    if (pCount < 1) {
        Free();
        return;
    }
    auto *lKnots = static_cast<double *>(KPqxMemRealloc(mKnots, size_t(pCount) * sizeof(double)));
    // Without new memory the members keep their old pointer and count.
    if (!lKnots)
        return;
    if (pCount > mCount)
        std::memset(lKnots + mCount, 0, size_t(pCount - mCount) * sizeof(double));
    mKnots = lKnots;
    mCount = pCount;
}

void KPqxKnotBlock::Free()
{
    KPqxMemFree(mKnots);
    mKnots = nullptr;
    mCount = 0;
}

void KPqxKnotBlock::CopyFrom(const KPqxKnotBlock &pOther)
{
    // With either block missing the smaller count is 0, so memcpy gets no null pointer.
    const int lCount = mCount < pOther.mCount ? mCount : pOther.mCount;
    if (lCount > 0)
        std::memcpy(mKnots, pOther.mKnots, size_t(lCount) * sizeof(double));
}

} // namespace pqxsdk_2012_0
