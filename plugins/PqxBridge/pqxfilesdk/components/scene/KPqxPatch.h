#pragma once
/// \file KPqxPatch.h
/// A patch surface of one of five patch types per direction, as a node attribute.

#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

/// U count × V count control points with a patch type, a step, a closed flag and two cap flags
/// per direction, and a display mode.
class KPqxPatch : public KPqxObjectOf<KPqxPatch, KPqxGeometry>
{
public:
    /// Files name them "Bezier", "BezierQuadric", "Cardinal", "BSpline" and "Linear".
    enum EPatchType : int
    {
        eBezier = 0,
        eBezierQuadric = 1,
        eCardinal = 2,
        eBSpline = 3,
        eLinear = 4
    };

    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return ePatch; }
    /// From another patch: its members and room for its grid, then the geometry's copy.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Stores counts and types and makes room for the grid; a negative count or a grid beyond
    /// the int range leaves counts 0 and no control points.
    void InitControlPoints(int pUCount, EPatchType pUType, int pVCount, EPatchType pVType);
    using KPqxGeometryBase::InitControlPoints;
    int GetUCount() const { return mUCount; }
    int GetVCount() const { return mVCount; }
    EPatchType GetPatchUType() const { return mUType; }
    EPatchType GetPatchVType() const { return mVType; }

    void SetStep(int pUStep, int pVStep)
    {
        mUStep = pUStep;
        mVStep = pVStep;
    }
    int GetUStep() const { return mUStep; }
    int GetVStep() const { return mVStep; }
    void SetClosed(bool pU, bool pV)
    {
        mUClosed = pU;
        mVClosed = pV;
    }
    bool GetUClosed() const { return mUClosed; }
    bool GetVClosed() const { return mVClosed; }
    /// The two flags in the order of the file field "UCapped".
    void SetUCapped(bool pFirst, bool pSecond)
    {
        mUCapFirst = pFirst;
        mUCapSecond = pSecond;
    }
    /// The two flags in the order of the file field "VCapped".
    void SetVCapped(bool pFirst, bool pSecond)
    {
        mVCapFirst = pFirst;
        mVCapSecond = pSecond;
    }
    bool GetUCapFirst() const { return mUCapFirst; }
    bool GetUCapSecond() const { return mUCapSecond; }
    bool GetVCapFirst() const { return mVCapFirst; }
    bool GetVCapSecond() const { return mVCapSecond; }
    void SetSurfaceDisplayMode(int pMode) { mDisplayMode = pMode; }
    int GetSurfaceDisplayMode() const { return mDisplayMode; }

    /// Both types linear, counts and steps 0, the six flags false, display mode 4; the control
    /// points stay.
    void Reset();

    /// Types, counts and steps (4 bytes each), the closed and cap flags (1 byte each), the
    /// display mode (4 bytes), then the geometry's content.
    bool ContentWriteTo(KPqxStream &pStream) const override;
    /// Reads what `ContentWriteTo` writes, each member in place as it arrives. False for a
    /// stream that ends early, a negative count, a grid beyond the int range, or control points
    /// that are not exactly the grid's.
    bool ContentReadFrom(const KPqxStream &pStream) override;

protected:
    ~KPqxPatch() override = default;
    /// `Reset`, then the geometry's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    EPatchType mUType = eLinear, mVType = eLinear;
    int mUCount = 0, mVCount = 0;
    int mUStep = 0, mVStep = 0;
    bool mUClosed = false, mVClosed = false;
    bool mUCapFirst = false, mUCapSecond = false;
    bool mVCapFirst = false, mVCapSecond = false;
    int mDisplayMode = 4;
};

} // namespace pqxsdk_2012_0
