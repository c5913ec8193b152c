/*
 * Manages a trimmed surface whose NURBS surface and boundaries are all source connections of the
 * root property. The region array groups the boundaries by storing, for each region, the index of
 * its last boundary among the boundary sources, so connection order and array must stay in step.
 * AddBoundary extends both together, RebuildRegions derives the array again from the boundaries'
 * flags, and the lookups and validity checks go through it.
 */
#include "scene/KPqxTrimNurbsSurface.h"

#include "scene/KPqxNurbsSurface.h"

namespace pqxsdk_2012_0 {

namespace {

bool HasOuterBoundaryProperty(const KPqxBoundary *pBoundary)
{
    return pBoundary->FindProperty("OuterBoundary").IsValid();
}

} // namespace

KPqxObject &KPqxTrimNurbsSurface::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxTrimNurbsSurface &>(pOther);
    ClearBoundaries();
    KPqxGeometry::Copy(pOther);
    for (int r = 0; r < lOther.GetRegionCount(); ++r) {
        // Makes the first clone open a region of its own, so the source's grouping is repeated.
        mNewRegion = true;
        for (int i = 0; i < lOther.GetBoundaryCount(r); ++i)
            if (const KPqxBoundary *lBoundary = lOther.GetBoundary(i, r))
                if (KPqxBoundary *lClone = KPqxCast<KPqxBoundary>(lBoundary->Clone(0)))
                    AddBoundary(lClone);
        mNewRegion = true;
    }
    // Needed for a source without a surface: SetNurbsSurface returns early on null and would leave
    // the old surface connected.
    RemoveNurbsSurface();
    SetNurbsSurface(lOther.GetNurbsSurface());
    mFlipNormals = lOther.mFlipNormals;
    mRegions = lOther.mRegions;
    mNewRegion = true;
    return *this;
}

int KPqxTrimNurbsSurface::GetControlPointsCount() const
{
    const KPqxNurbsSurface *lSurface = GetNurbsSurface();
    return lSurface ? lSurface->GetControlPointsCount() : 0;
}

KPqxVector4 *KPqxTrimNurbsSurface::GetControlPoints() const
{
    if (const KPqxNurbsSurface *lSurface = GetNurbsSurface())
        return lSurface->GetControlPoints();
    SetLastErrorID(eUnknownError);
    return nullptr;
}

void KPqxTrimNurbsSurface::SetControlPointAt(const KPqxVector4 &pPoint, const KPqxVector4 &pNormal, int pIndex,
                                             bool)
{
    // The caller's last argument is ignored and false is passed on.
    if (KPqxNurbsSurface *lSurface = GetNurbsSurface())
        lSurface->SetControlPointAt(pPoint, pNormal, pIndex, false);
}

bool KPqxTrimNurbsSurface::SetNurbsSurface(KPqxNurbsSurface *pSurface)
{
    if (!pSurface)
        return false;
    // The old surface is disconnected before the new one is tried, so a refused connection does
    // not bring it back.
    RemoveNurbsSurface();
    return RootProperty.ConnectSrcObject(pSurface);
}

KPqxNurbsSurface *KPqxTrimNurbsSurface::GetNurbsSurface() const
{
    return RootProperty.GetSrcObject<KPqxNurbsSurface>(0);
}

void KPqxTrimNurbsSurface::RemoveNurbsSurface()
{
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxNurbsSurface::ClassId);
}

bool KPqxTrimNurbsSurface::AddBoundary(KPqxBoundary *pBoundary)
{
    // A boundary already held would count twice in the regions while connected once.
    if (!pBoundary || !HasOuterBoundaryProperty(pBoundary) || RootProperty.IsConnectedSrcObject(pBoundary) ||
        !RootProperty.ConnectSrcObject(pBoundary))
        return false;
    pBoundary->OuterBoundary.Set(mNewRegion);
    if (mNewRegion || mRegions.GetCount() == 0) {
        // A new region starts as a copy of the previous end index, or -1 for the first, and the
        // increment below then counts the boundary in. Adding two boundaries, beginning a region
        // and adding three more gives 0, 1, then {1, 2}, {1, 3}, {1, 4}.
        mRegions.Add(mRegions.GetCount() == 0 ? -1 : mRegions.GetLast());
        mNewRegion = false;
    }
    mRegions.SetLast(mRegions.GetLast() + 1);
    return true;
}

int KPqxTrimNurbsSurface::GetBoundaryCount(int pRegion) const
{
    if (pRegion < 0 || pRegion >= mRegions.GetCount())
        return -1;
    // Entries are inclusive end indices: with {1, 4} region 0 has 1 + 1 = 2 boundaries and region
    // 1 has 4 - 1 = 3.
    return pRegion == 0 ? mRegions[0] + 1 : mRegions[pRegion] - mRegions[pRegion - 1];
}

KPqxBoundary *KPqxTrimNurbsSurface::GetBoundary(int pIndex, int pRegion) const
{
    // A region out of range has the count -1, so this test also rejects it before the array is
    // read.
    if (pIndex < 0 || pIndex >= GetBoundaryCount(pRegion))
        return nullptr;
    // With {1, 4}, index 0 of region 1 is source 1 + 1 + 0 = 2.
    return GetBoundaryAt(pRegion == 0 ? pIndex : mRegions[pRegion - 1] + 1 + pIndex);
}

KPqxBoundary *KPqxTrimNurbsSurface::GetBoundaryAt(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxBoundary>(pIndex);
}

void KPqxTrimNurbsSurface::ClearBoundaries()
{
    // Counting down keeps the remaining indices valid while destroyed boundaries drop out of the
    // connections.
    for (int i = RootProperty.GetSrcObjectCount<KPqxBoundary>() - 1; i >= 0; --i)
        GetBoundaryAt(i)->Destroy(false, false);
    mRegions.Clear();
}

void KPqxTrimNurbsSurface::RebuildRegions()
{
    mRegions.Clear();
    for (int i = 0; i < RootProperty.GetSrcObjectCount<KPqxBoundary>(); ++i) {
        KPqxBoundary *lBoundary = GetBoundaryAt(i);
        if (!HasOuterBoundaryProperty(lBoundary))
            continue;
        if (mRegions.GetCount() == 0) {
            // The first boundary has to open a region, so its property itself is changed to true.
            // Flags true, false, true, false, false give {1, 4}.
            if (!lBoundary->OuterBoundary.Get())
                lBoundary->OuterBoundary.Set(true);
            mRegions.Add(0);
        } else if (lBoundary->OuterBoundary.Get()) {
            mRegions.Add(mRegions.GetLast() + 1);
        } else {
            mRegions.SetLast(mRegions.GetLast() + 1);
        }
    }
}

bool KPqxTrimNurbsSurface::IsRegionValid(int pRegion, bool pCheckEndPoints) const
{
    const int lCount = GetBoundaryCount(pRegion);
    const KPqxBoundary *lOuter = GetBoundary(0, pRegion);
    // Only the outer boundary's direction is tested; holes may turn either way.
    if (lCount < 1 || !lOuter || !lOuter->IsCounterClockwise())
        return false;
    for (int i = 0; i < lCount; ++i) {
        const KPqxBoundary *lBoundary = GetBoundary(i, pRegion);
        if (!lBoundary || !lBoundary->IsValid(pCheckEndPoints))
            return false;
    }
    return GetNurbsSurface() != nullptr;
}

bool KPqxTrimNurbsSurface::IsValid(bool pCheckEndPoints) const
{
    // Without regions the loop never runs, so the answer is true even when there is no surface.
    for (int r = 0; r < GetRegionCount(); ++r)
        if (!IsRegionValid(r, pCheckEndPoints))
            return false;
    return true;
}

} // namespace pqxsdk_2012_0
