#pragma once
/// \file KPqxNurbsCurve.h
/// Curves as node attributes: NURBS curves, which sample into points, and poly-lines.

#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNurbsKnots.h"

namespace pqxsdk_2012_0 {

/// Poly-lines: indices into the control points, cut into strips by the end points (positions
/// in the index list at which a strip ends, strictly increasing).
class KPqxLine : public KPqxObjectOf<KPqxLine, KPqxGeometry>
{
public:
    KPqxLine(KPqxSdkManager *pManager, const char *pName);
    int GetAttributeType() const override { return eLine; }
    /// The geometry's properties, then "Renderable" (false).
    bool ConstructProperties(bool pForceSet) override;
    /// The geometry's copy, then both index lists.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Drops the control points, both index lists and the layers.
    void Reset();

    /// New entries are 0; a negative size empties the list.
    void SetIndexArraySize(int pCount);
    int GetIndexArraySize() const { return mPointIndices.GetCount(); }
    /// -1 out of range.
    int GetPointIndexAt(int pPosition) const;
    /// False unless the position is in the list and the index names a control point; with
    /// asEndPoint, the answer of `AddEndPoint` for the position.
    bool SetPointIndexAt(int pPointIndex, int pPosition, bool pAsEndPoint = false);
    /// False unless the index names a control point; with asEndPoint the new position is also
    /// made an end point, and a refusal there gives false (the index stays).
    bool AddPointIndex(int pPointIndex, bool pAsEndPoint = false);
    /// False unless the position is in the index list and after the last end point.
    bool AddEndPoint(int pPosition);
    /// -1 out of range.
    int GetEndPointAt(int pIndex) const;
    int GetEndPointCount() const { return mEndPoints.GetCount(); }

    KPqxTypedProperty<bool, ePqxBool> Renderable;

protected:
    ~KPqxLine() override = default;
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxArray<int> mPointIndices;
    KPqxArray<int> mEndPoints;
};

/// A NURBS curve: control points (x, y, z and the weight w), order, form, dimension, step and
/// a knot vector of exactly `GetKnotCount` knots once the control points are made.
class KPqxNurbsCurve : public KPqxObjectOf<KPqxNurbsCurve, KPqxGeometry>
{
public:
    enum EForm : int
    {
        eOpen = 0,
        eClosed = 1,
        ePeriodic = 2
    };

    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eNurbsCurve; }
    /// From another curve: order, step, dimension, rational flag, form, knots, then the
    /// geometry's copy.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Makes room for the control points (none for a negative count) and a new knot vector of
    /// `GetKnotCount` zeros.
    void InitControlPoints(int pCount, EForm pForm);
    using KPqxGeometryBase::InitControlPoints;
    /// Null before the control points are made.
    double *GetKnotVector() const { return mKnots.Get(); }
    int GetKnotCount() const;
    int GetSpanCount() const;

    /// Also resizes a knot vector that exists to the new knot count, keeping its knots.
    void SetOrder(int pOrder);
    int GetOrder() const { return mOrder; }
    void SetDimension(int pDimension) { mDimension = pDimension; }
    int GetDimension() const { return mDimension; }
    void SetStep(int pStep) { mStep = pStep; }
    int GetStep() const { return mStep; }
    EForm GetForm() const { return mForm; }
    /// What a file declared; the curve's own operations look at the weights instead.
    void SetRationalFlag(bool pRational) { mRational = pRational; }
    bool GetRationalFlag() const { return mRational; }

    /// Drops the knot vector; order -1, step 16.
    void Reset();
    /// Some weight differs from 1 by more than 1e-6 or is not a number.
    bool IsRational() const;
    /// The first `order` knots are all equal, and so are the last `order` (exactly).
    bool HasClampedEnds() const;
    /// Every inner group of degree knots is of one value.
    bool HasBezierKnots() const;
    /// Appends the points sampled along the knot runs, samplesPerSpan per run (one at the run
    /// of the last knot walked); points with a zero weight sum are left out. How many were
    /// appended.
    int TessellateToPoints(KPqxArray<KPqxVector4> &outPoints, int pSamplesPerSpan) const;
    /// A line of the curve's name through the sampled points, one strip; null when nothing
    /// was sampled.
    KPqxLine *ConvertToLine(int pSamplesPerSpan) const;

protected:
    ~KPqxNurbsCurve() override = default;
    /// Drops the knot vector (order -1, step 16), then the geometry's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    EPqxNurbsForm Kind() const;
    /// The knots that exist: the knot count, or fewer when the block is smaller.
    int KnotsHeld() const;

    bool mRational = true;
    KPqxKnotBlock mKnots;
    EForm mForm = eOpen;
    int mOrder = -1;
    int mDimension = 3;
    int mStep = 16;
};

} // namespace pqxsdk_2012_0
