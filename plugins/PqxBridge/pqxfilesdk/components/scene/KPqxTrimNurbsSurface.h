#pragma once
/// \file KPqxTrimNurbsSurface.h
/// Trimming a NURBS surface: closed loops of 2D curves in its parameter space (x is u, y is v)
/// grouped into regions, each an outer boundary and the holes cut out of it.

#include "core/values/KPqxTypes.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

class KPqxNurbsCurve;
class KPqxNurbsSurface;

/// One trim loop: its NURBS curves are its curve sources, in connection order.
class KPqxBoundary : public KPqxObjectOf<KPqxBoundary, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eBoundary; }
    /// The object's construction, then "OuterBoundary", false whatever the class page holds.
    bool Construct(const KPqxObject *pFrom) override;
    /// From another boundary: its curves dropped, the geometry's copy, clones of the other's curves.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// False for null or a refused connection.
    bool AddCurve(KPqxNurbsCurve *pCurve);
    int GetCurveCount() const;
    /// Null out of range.
    KPqxNurbsCurve *GetCurve(int pIndex) const;
    /// Destroys the curves, the last first.
    void ClearCurves();
    /// Connects a clone of each of the other's curves.
    void CopyCurvesFrom(const KPqxBoundary &pOther);
    void ClearOuterBoundaryFlag() { OuterBoundary.Set(false); }

    /// All curves 2D and either one closed or periodic curve or several open ones; with the
    /// end points checked, each clamped curve ends (within 1e-6) where the next clamped one
    /// starts.
    bool IsValid(bool pCheckEndPoints) const;
    /// The turn at the control point of largest x.
    bool IsCounterClockwise() const;
    /// An odd count of crossings of the upward ray from the point with the control polygons.
    bool IsPointInside(const KPqxVector4 &pPoint) const;
    /// Whether the segments P1 P2 and Q1 Q2 (x and y only) meet, ends included; parallel ones
    /// never do.
    static bool SegmentsIntersect(const KPqxVector4 &pP1, const KPqxVector4 &pP2, const KPqxVector4 &pQ1,
                                  const KPqxVector4 &pQ2);
    /// A point 0.01 from the first control point along the bisector of the loop's turn there,
    /// on the inside. Without a first and last curve of two control points or more, the output
    /// stays as it was.
    KPqxVector4 &GetInteriorPointNearStart(KPqxVector4 &outPoint) const;

    KPqxTypedProperty<bool, ePqxBool> OuterBoundary;

protected:
    ~KPqxBoundary() override = default;
};

/// A NURBS surface (its first surface source) trimmed by its boundary sources. Region r holds
/// the boundaries after the last one of region r - 1 up to its own entry in the region array
/// (the boundary's index among the boundary sources); the first of a region is its outer one.
class KPqxTrimNurbsSurface : public KPqxObjectOf<KPqxTrimNurbsSurface, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eTrimNurbsSurface; }
    /// From another trimmed surface: its boundaries dropped, the geometry's copy, clones of the
    /// other's boundaries region by region, the other's surface itself and its flags.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The surface's control points; 0 without a surface.
    int GetControlPointsCount() const override;
    /// The surface's control points; without a surface, null with geometry error 6.
    KPqxVector4 *GetControlPoints() const override;
    /// Sets the surface's control point and its normal; nothing without a surface.
    void SetControlPointAt(const KPqxVector4 &pPoint, const KPqxVector4 &pNormal, int pIndex,
                           bool pI2DSearch = false) override;
    using KPqxGeometryBase::SetControlPointAt;

    /// Replaces the surface; false for null (the surface stays) or a refused connection.
    bool SetNurbsSurface(KPqxNurbsSurface *pSurface);
    KPqxNurbsSurface *GetNurbsSurface() const;
    void RemoveNurbsSurface();

    /// Both make the next added boundary start a region.
    void BeginRegion() { mNewRegion = true; }
    void EndRegion() { mNewRegion = true; }
    /// Connects the boundary, sets its "OuterBoundary" to whether it starts a region and adds
    /// it to the last region (a new one when asked or when none exists). False for null, a
    /// boundary without "OuterBoundary", one already held or a refused connection.
    bool AddBoundary(KPqxBoundary *pBoundary);
    int GetRegionCount() const { return mRegions.GetCount(); }
    /// -1 for a region out of range.
    int GetBoundaryCount(int pRegion) const;
    /// Null unless the region holds the index.
    KPqxBoundary *GetBoundary(int pIndex, int pRegion) const;
    /// By index among the boundary sources; null out of range.
    KPqxBoundary *GetBoundaryAt(int pIndex) const;
    /// Destroys the boundaries, the last first, and drops the regions.
    void ClearBoundaries();
    /// The regions again from the boundaries' "OuterBoundary" values (the first counts as true).
    void RebuildRegions();
    /// The outer boundary turns counter-clockwise, every boundary is valid and there is a surface.
    bool IsRegionValid(int pRegion, bool pCheckEndPoints) const;
    /// Every region is valid (true for none).
    bool IsValid(bool pCheckEndPoints) const;
    void SetFlipNormals(bool pFlip) { mFlipNormals = pFlip; }
    bool GetFlipNormals() const { return mFlipNormals; }

protected:
    ~KPqxTrimNurbsSurface() override = default;

private:
    bool mFlipNormals = false;
    KPqxArray<int> mRegions;
    bool mNewRegion = true;
};

} // namespace pqxsdk_2012_0
