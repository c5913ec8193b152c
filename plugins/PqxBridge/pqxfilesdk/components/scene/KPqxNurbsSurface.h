#pragma once
/// \file KPqxNurbsSurface.h
/// A tensor-product NURBS surface as a node attribute.

#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNurbsGrid.h"

namespace pqxsdk_2012_0 {

class KPqxNode;

/// A grid of U count × V count control points, U running fastest (point (u, v) is
/// v × U count + u), with an order, a form, a step and a knot vector per direction, a display
/// mode, the writers' swap and remap requests, a flip-normals flag and the nodes whose curves
/// lie on the surface (its node sources).
class KPqxNurbsSurface : public KPqxObjectOf<KPqxNurbsSurface, KPqxGeometry>
{
public:
    /// The surface's own numbering, the reverse of the curve's.
    enum EForm : int
    {
        ePeriodic = 0,
        eClosed = 1,
        eOpen = 2
    };

    KPqxNurbsSurface(KPqxSdkManager *pManager, const char *pName);
    int GetAttributeType() const override { return eNurbsSurface; }
    /// From another surface: its data, knots and flags, a clone of each of its curve nodes in
    /// place of the own ones, then the geometry's copy.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Makes room for the grid and new knot vectors of the knot counts, all 0; a negative count
    /// or order, or a grid beyond the int range, leaves no control points, counts or knots.
    void InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm);
    using KPqxGeometryBase::InitControlPoints;
    /// Also resizes knot vectors that exist to the new knot counts, keeping their knots.
    void SetOrder(int pUOrder, int pVOrder) { mGrid.SetOrder(pUOrder, pVOrder); }
    void SetStep(int pUStep, int pVStep)
    {
        mGrid.mUStep = pUStep;
        mGrid.mVStep = pVStep;
    }
    int GetUOrder() const { return mGrid.mUOrder; }
    int GetVOrder() const { return mGrid.mVOrder; }
    int GetUCount() const { return mGrid.mUCount; }
    int GetVCount() const { return mGrid.mVCount; }
    int GetUStep() const { return mGrid.mUStep; }
    int GetVStep() const { return mGrid.mVStep; }
    EForm GetUForm() const { return EForm(mGrid.mUForm); }
    EForm GetVForm() const { return EForm(mGrid.mVForm); }
    /// Null before the control points are made.
    double *GetUKnotVector() const { return mGrid.mUKnots.Get(); }
    double *GetVKnotVector() const { return mGrid.mVKnots.Get(); }
    int GetUKnotCount() const { return mGrid.UKnotCount(); }
    int GetVKnotCount() const { return mGrid.VKnotCount(); }
    /// -1 without control points.
    int GetUSpanCount() const { return mGrid.USpanCount(*this); }
    int GetVSpanCount() const { return mGrid.VSpanCount(*this); }

    void SetSurfaceDisplayMode(int pMode) { mDisplayMode = pMode; }
    int GetSurfaceDisplayMode() const { return mDisplayMode; }
    void SetSwapUVOnWrite(bool pSwap) { mSwapUV = pSwap; }
    bool GetSwapUVOnWrite() const { return mSwapUV; }
    void SetRemapLinksOnWrite(bool pRemap) { mRemapLinks = pRemap; }
    bool GetRemapLinksOnWrite() const { return mRemapLinks; }
    void SetFlipNormals(bool pFlip) { mFlipNormals = pFlip; }
    bool GetFlipNormals() const { return mFlipNormals; }

    /// Some weight differs from 1 by more than 1e-6 or is not a number.
    bool IsRational() const;
    /// In each direction the knots never decrease over an order's reach and no knot repeats
    /// (within 1e-6) more than order times.
    bool HasValidKnotVectors() const;
    /// Drops both knot vectors; orders, counts and steps 0, both forms open, display mode 4,
    /// the flags false.
    void Reset();

    /// True when the node is already one; false for null.
    bool AddCurveNode(KPqxNode *pNode);
    bool RemoveCurveNode(KPqxNode *pNode);
    int GetCurveNodeCount() const;
    /// Null out of range.
    KPqxNode *GetCurveNode(int pIndex) const;

protected:
    ~KPqxNurbsSurface() override = default;
    /// `Reset`, then the geometry's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxNurbsGrid mGrid;
    int mDisplayMode = 4;
    bool mSwapUV = false;
    bool mRemapLinks = false;
    bool mFlipNormals = false;
};

} // namespace pqxsdk_2012_0
