/*
 * Holds the per-direction bookkeeping of a control-point grid and keeps its knot vectors in step
 * with it. The points themselves belong to a geometry that the caller passes in, so Init sizes
 * both sides together and reports whether that worked. Knot counts are computed on demand from
 * count, order and form, which is why these fields are stored before any knot block is allocated
 * or resized.
 */
#include "scene/KPqxNurbsGrid.h"

#include "geometry/KPqxGeometries.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

int GridKnotCount(int pCount, int pOrder, int pForm)
{
    return pOrder < 0 ? 0 : KPqxNurbsKnotCount(pCount, pOrder, KPqxNurbsFormOfSurfaceNumber(pForm));
}

int GridSpanCount(const KPqxGeometryBase &pGeometry, int pCount, int pOrder, int pForm)
{
    // The geometry's own points decide here, not the grid's counts, as Reset clears the counts
    // without touching the geometry.
    return pGeometry.GetControlPointsCount() == 0 ? -1
                                                  : KPqxNurbsSpanCount(pCount, pOrder, KPqxNurbsFormOfSurfaceNumber(pForm));
}

} // namespace

int KPqxNurbsGrid::UKnotCount() const
{
    return GridKnotCount(mUCount, mUOrder, mUForm);
}

int KPqxNurbsGrid::VKnotCount() const
{
    return GridKnotCount(mVCount, mVOrder, mVForm);
}

int KPqxNurbsGrid::USpanCount(const KPqxGeometryBase &pGeometry) const
{
    return GridSpanCount(pGeometry, mUCount, mUOrder, mUForm);
}

int KPqxNurbsGrid::VSpanCount(const KPqxGeometryBase &pGeometry) const
{
    return GridSpanCount(pGeometry, mVCount, mVOrder, mVForm);
}

void KPqxNurbsGrid::SetOrder(int pUOrder, int pVOrder)
{
    mUOrder = pUOrder;
    mVOrder = pVOrder;
    // The knot vectors follow the orders, so that the knot counts always describe the blocks.
    mUKnots.Resize(UKnotCount());
    mVKnots.Resize(VKnotCount());
}

bool KPqxNurbsGrid::Init(KPqxGeometryBase &pGeometry, int pUCount, int pUForm, int pVCount, int pVForm)
{
    // The product is taken in 64 bits: 70000 × 70000 is 4,900,000,000, which would overflow an int
    // before the range check could refuse it. The signs are tested separately because two negative
    // counts give a positive product.
    const int64_t lCount = int64_t(pUCount) * pVCount;
    const bool lValid = pUCount >= 0 && pVCount >= 0 && mUOrder >= 0 && mVOrder >= 0 && lCount <= INT32_MAX;
    pGeometry.InitControlPoints(lValid ? int(lCount) : 0);
    // Comparing with the count the geometry really has also catches a geometry that could not make
    // the points.
    const bool lMade = lValid && pGeometry.GetControlPointsCount() == lCount;
    mUCount = lMade ? pUCount : 0;
    mVCount = lMade ? pVCount : 0;
    mUForm = pUForm;
    mVForm = pVForm;
    mUKnots.Free();
    mVKnots.Free();
    if (!lMade)
        return false;
    mUKnots.Allocate(UKnotCount());
    mVKnots.Allocate(VKnotCount());
    return true;
}

void KPqxNurbsGrid::Reset()
{
    mUKnots.Free();
    mVKnots.Free();
    mUOrder = mVOrder = 0;
    mUCount = mVCount = 0;
    mUStep = mVStep = 0;
    mUForm = mVForm = cOpenForm;
}

bool KPqxNurbsGrid::CopyFrom(KPqxGeometryBase &pGeometry, const KPqxNurbsGrid &pOther)
{
    // Init refuses negative orders and sizes the knot vectors by them, so the orders have to be
    // copied before it runs. The knots are copied after it, since Init frees the old blocks.
    mUOrder = pOther.mUOrder;
    mVOrder = pOther.mVOrder;
    mUStep = pOther.mUStep;
    mVStep = pOther.mVStep;
    const bool lMade = Init(pGeometry, pOther.mUCount, pOther.mUForm, pOther.mVCount, pOther.mVForm);
    mUKnots.CopyFrom(pOther.mUKnots);
    mVKnots.CopyFrom(pOther.mVKnots);
    return lMade;
}

} // namespace pqxsdk_2012_0
