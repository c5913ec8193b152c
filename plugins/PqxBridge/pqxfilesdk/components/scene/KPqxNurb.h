#pragma once
/// \file KPqxNurb.h
/// The NURBS object: a tensor-product NURBS surface with knot multiplicities, as a node
/// attribute.

#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNurbsGrid.h"

namespace pqxsdk_2012_0 {

/// A grid of U count × V count control points, U running fastest (point (u, v) is
/// v × U count + u), with an order, a form, a step, a knot vector and a multiplicity per control
/// point in each direction, a display mode and the writers' requests to store a copy with U and
/// V exchanged (and the skin links remapped to it).
class KPqxNurb : public KPqxObjectOf<KPqxNurb, KPqxGeometry>
{
public:
    enum EForm : int
    {
        ePeriodic = 0,
        eClosed = 1,
        eOpen = 2
    };

    KPqxNurb(KPqxSdkManager *pManager, const char *pName);
    int GetAttributeType() const override { return eNurb; }
    /// From another NURBS object: flags, display mode, orders and steps, new control points and
    /// blocks of its counts and forms holding its knots and multiplicities, then the geometry's
    /// copy.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Also resizes knot vectors that exist to the new knot counts (kept knots, new ones 0).
    void SetOrder(int pUOrder, int pVOrder) { mGrid.SetOrder(pUOrder, pVOrder); }
    int GetUOrder() const { return mGrid.mUOrder; }
    int GetVOrder() const { return mGrid.mVOrder; }
    void SetStep(int pUStep, int pVStep)
    {
        mGrid.mUStep = pUStep;
        mGrid.mVStep = pVStep;
    }
    int GetUStep() const { return mGrid.mUStep; }
    int GetVStep() const { return mGrid.mVStep; }

    /// Makes room for the grid, new knot vectors of the knot counts (all 0) and multiplicities
    /// of 1. A negative count or order, or a grid beyond the int range, leaves the object
    /// without points, counts or blocks.
    void InitControlPoints(int pUCount, EForm pUForm, int pVCount, EForm pVForm);
    using KPqxGeometryBase::InitControlPoints;
    int GetUCount() const { return mGrid.mUCount; }
    int GetVCount() const { return mGrid.mVCount; }
    EForm GetUForm() const { return EForm(mGrid.mUForm); }
    EForm GetVForm() const { return EForm(mGrid.mVForm); }

    /// Null before the control points are made.
    double *GetUKnotVector() const { return mGrid.mUKnots.Get(); }
    double *GetVKnotVector() const { return mGrid.mVKnots.Get(); }
    /// From the current count, order and form; 0 for a negative order.
    int GetUKnotCount() const { return mGrid.UKnotCount(); }
    int GetVKnotCount() const { return mGrid.VKnotCount(); }
    /// U count (V count) entries; null before the control points are made.
    int *GetUMultiplicityVector() const { return mUMultiplicities; }
    int *GetVMultiplicityVector() const { return mVMultiplicities; }
    /// -1 without control points.
    int GetUSpanCount() const { return mGrid.USpanCount(*this); }
    int GetVSpanCount() const { return mGrid.VSpanCount(*this); }

    void SetSurfaceDisplayMode(int pMode) { mDisplayMode = pMode; }
    int GetSurfaceDisplayMode() const { return mDisplayMode; }
    void SetApplyFlipUV(bool pFlip) { mApplyFlipUV = pFlip; }
    bool GetApplyFlipUV() const { return mApplyFlipUV; }
    void SetApplyFlipLinks(bool pFlip) { mApplyFlipLinks = pFlip; }
    bool GetApplyFlipLinks() const { return mApplyFlipLinks; }

    /// Frees the four blocks; orders, counts and steps 0, both forms open, display mode 4, the
    /// flags false. The control points stay.
    void Reset();

protected:
    ~KPqxNurb() override;
    /// `Reset`, then the geometry's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    void FreeMultiplicities();

    KPqxNurbsGrid mGrid;
    int *mUMultiplicities = nullptr;
    int *mVMultiplicities = nullptr;
    int mDisplayMode = 4;
    bool mApplyFlipUV = false;
    bool mApplyFlipLinks = false;
};

} // namespace pqxsdk_2012_0
