/*
 * Sizes, copies and streams a patch whose control points live in the geometry base while the
 * counts, types and flags live here. PatchGridCount guards both ways in which counts arrive, by
 * call and by stream, so that U count times V count agrees with the points held.
 */
#include "scene/KPqxPatch.h"

#include "geometry/KPqxContentBytes.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

/// The grid's point count, or -1 for a negative count or a product beyond the int range.
int64_t PatchGridCount(int pUCount, int pVCount)
{
    // One factor is widened before multiplying, so the product cannot overflow an int. A grid of
    // 46341 by 46341 gives 2147488281, which is above INT32_MAX and yields -1.
    const int64_t lCount = int64_t(pUCount) * pVCount;
    return pUCount < 0 || pVCount < 0 || lCount > INT32_MAX ? -1 : lCount;
}

} // namespace

void KPqxPatch::InitControlPoints(int pUCount, EPatchType pUType, int pVCount, EPatchType pVType)
{
    const int64_t lCount = PatchGridCount(pUCount, pVCount);
    // A refused grid still asks the base for 0 points, so points of an earlier grid do not outlive
    // their counts.
    InitControlPoints(lCount < 0 ? 0 : int(lCount));
    // The base's count is read back because making room may fail; the counts are then stored as 0,
    // though the types are kept.
    const bool lMade = lCount >= 0 && GetControlPointsCount() == lCount;
    mUCount = lMade ? pUCount : 0;
    mVCount = lMade ? pVCount : 0;
    mUType = pUType;
    mVType = pVType;
}

void KPqxPatch::Reset()
{
    mUType = mVType = eLinear;
    mUCount = mVCount = 0;
    mUStep = mVStep = 0;
    mUClosed = mVClosed = false;
    mUCapFirst = mUCapSecond = mVCapFirst = mVCapSecond = false;
    mDisplayMode = 4;
}

void KPqxPatch::Destruct(bool pRecursive, bool pDependents)
{
    Reset();
    KPqxGeometry::Destruct(pRecursive, pDependents);
}

KPqxObject &KPqxPatch::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxPatch &>(pOther);
    Reset();
    mDisplayMode = lOther.mDisplayMode;
    mUStep = lOther.mUStep;
    mVStep = lOther.mVStep;
    mUClosed = lOther.mUClosed;
    mVClosed = lOther.mVClosed;
    mUCapFirst = lOther.mUCapFirst;
    mUCapSecond = lOther.mUCapSecond;
    mVCapFirst = lOther.mVCapFirst;
    mVCapSecond = lOther.mVCapSecond;
    // The grid is made from the other's counts before the base copies, so counts and room are in
    // place by then.
    InitControlPoints(lOther.mUCount, lOther.mUType, lOther.mVCount, lOther.mVType);
    return KPqxGeometry::Copy(pOther);
}

bool KPqxPatch::ContentWriteTo(KPqxStream &pStream) const
{
    // The order of this chain is the stream layout and must match ContentReadFrom member by
    // member. The first failed write stops the rest.
    const bool lMembers = KPqxWriteContentInt(pStream, mUType) && KPqxWriteContentInt(pStream, mVType) &&
                          KPqxWriteContentInt(pStream, mUCount) && KPqxWriteContentInt(pStream, mVCount) &&
                          KPqxWriteContentInt(pStream, mUStep) && KPqxWriteContentInt(pStream, mVStep) &&
                          KPqxWriteContentBool(pStream, mUClosed) && KPqxWriteContentBool(pStream, mVClosed) &&
                          KPqxWriteContentBool(pStream, mUCapFirst) && KPqxWriteContentBool(pStream, mUCapSecond) &&
                          KPqxWriteContentBool(pStream, mVCapFirst) && KPqxWriteContentBool(pStream, mVCapSecond) &&
                          KPqxWriteContentInt(pStream, mDisplayMode);
    return lMembers && KPqxGeometry::ContentWriteTo(pStream);
}

bool KPqxPatch::ContentReadFrom(const KPqxStream &pStream)
{
    // The types are read into plain integers and then cast, since an enum member cannot be bound
    // to an integer reference. No range check is made on the value.
    int32_t lUType = 0, lVType = 0;
    if (!KPqxReadContentInt(pStream, lUType))
        return false;
    mUType = EPatchType(lUType);
    if (!KPqxReadContentInt(pStream, lVType))
        return false;
    mVType = EPatchType(lVType);
    const bool lMembers = KPqxReadContentInt(pStream, mUCount) && KPqxReadContentInt(pStream, mVCount) &&
                          KPqxReadContentInt(pStream, mUStep) && KPqxReadContentInt(pStream, mVStep) &&
                          KPqxReadContentBool(pStream, mUClosed) && KPqxReadContentBool(pStream, mVClosed) &&
                          KPqxReadContentBool(pStream, mUCapFirst) && KPqxReadContentBool(pStream, mUCapSecond) &&
                          KPqxReadContentBool(pStream, mVCapFirst) && KPqxReadContentBool(pStream, mVCapSecond) &&
                          KPqxReadContentInt(pStream, mDisplayMode);
    if (!lMembers)
        return false;
    // The grid is checked before anything is sized; the points themselves arrive in blocks, so
    // a count the stream does not hold fails at its end.
    const int64_t lGrid = PatchGridCount(mUCount, mVCount);
    if (lGrid < 0)
        return false;
    // The base must deliver exactly the grid's points: a 4 by 3 patch followed by 11 points fails.
    return KPqxGeometry::ContentReadFrom(pStream) && GetControlPointsCount() == lGrid;
}

} // namespace pqxsdk_2012_0
