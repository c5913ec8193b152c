#pragma once
/// \file KPqxNurbsSurface.h
/// A tensor-product NURBS surface as a node attribute.

#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNurbsKnots.h"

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
    enum EForm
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

    /// Makes room for the grid (none when a count is negative) and new knot vectors of the
    /// knot counts, all 0.
    void InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm);
    using KPqxGeometryBase::InitControlPoints;
    /// Also resizes knot vectors that exist to the new knot counts, keeping their knots.
    void SetOrder(int pUOrder, int pVOrder);
    void SetStep(int pUStep, int pVStep)
    {
        mUStep = pUStep;
        mVStep = pVStep;
    }
    int GetUOrder() const { return mUOrder; }
    int GetVOrder() const { return mVOrder; }
    int GetUCount() const { return mUCount; }
    int GetVCount() const { return mVCount; }
    int GetUStep() const { return mUStep; }
    int GetVStep() const { return mVStep; }
    EForm GetUForm() const { return mUForm; }
    EForm GetVForm() const { return mVForm; }
    /// Null before the control points are made.
    double *GetUKnotVector() const { return mUKnots.Get(); }
    double *GetVKnotVector() const { return mVKnots.Get(); }
    int GetUKnotCount() const;
    int GetVKnotCount() const;
    /// -1 without control points.
    int GetUSpanCount() const;
    int GetVSpanCount() const;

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
    int mUOrder = 0, mVOrder = 0;
    int mUCount = 0, mVCount = 0;
    int mUStep = 0, mVStep = 0;
    EForm mUForm = eOpen, mVForm = eOpen;
    KPqxKnotBlock mUKnots, mVKnots;
    int mDisplayMode = 4;
    bool mSwapUV = false;
    bool mRemapLinks = false;
    bool mFlipNormals = false;
};

} // namespace pqxsdk_2012_0
