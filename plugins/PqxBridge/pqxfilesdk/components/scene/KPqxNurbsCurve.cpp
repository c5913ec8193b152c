/*
 * Manages a curve's knot vector alongside its control points and turns the curve into sampled
 * points or a poly-line. The knot count is computed from the point count, order and form, so
 * whatever changes one of these also has to renew or resize the knots. The queries and the
 * sampling read no further than the knots that are really held. Conversion to a line runs the
 * sampling first and builds an object only if it gave points.
 */
#include "scene/KPqxNurbsCurve.h"

#include "system/KPqxNurbsCurveEvaluatePoint.h"

namespace pqxsdk_2012_0 {

EPqxNurbsForm KPqxNurbsCurve::Kind() const
{
    // The curve's numbers differ from the surface numbering, where 0 is periodic and 2 is open, so
    // the form is mapped by name and never cast. Any other value counts as open.
    switch (mForm) {
    case eClosed:
        return EPqxNurbsForm::eClosed;
    case ePeriodic:
        return EPqxNurbsForm::ePeriodic;
    default:
        return EPqxNurbsForm::eOpen;
    }
}

int KPqxNurbsCurve::GetKnotCount() const
{
    return KPqxNurbsKnotCount(GetControlPointsCount(), mOrder, Kind());
}

int KPqxNurbsCurve::GetSpanCount() const
{
    return KPqxNurbsSpanCount(GetControlPointsCount(), mOrder, Kind());
}

int KPqxNurbsCurve::KnotsHeld() const
{
    const int lCount = GetKnotCount();
    return lCount < mKnots.GetCount() ? lCount : mKnots.GetCount();
}

void KPqxNurbsCurve::InitControlPoints(int pCount, EForm pForm)
{
    // The form and the control points have to be in place before Allocate, because GetKnotCount
    // reads both, and the order as well.
    mForm = pForm;
    InitControlPoints(pCount);
    mKnots.Free();
    if (pCount >= 0)
        mKnots.Allocate(GetKnotCount());
}

void KPqxNurbsCurve::SetOrder(int pOrder)
{
    mOrder = pOrder;
    mKnots.Resize(GetKnotCount());
}

void KPqxNurbsCurve::Reset()
{
    mKnots.Free();
    mOrder = -1;
    mStep = 16;
}

void KPqxNurbsCurve::Destruct(bool pRecursive, bool pDependents)
{
    Reset();
    KPqxGeometry::Destruct(pRecursive, pDependents);
}

KPqxObject &KPqxNurbsCurve::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxNurbsCurve &>(pOther);
    mKnots.Free();
    // The order is taken over before InitControlPoints, which sizes the new knot vector by it.
    mOrder = lOther.mOrder;
    mStep = lOther.mStep;
    mDimension = lOther.mDimension;
    mRational = lOther.mRational;
    InitControlPoints(lOther.GetControlPointsCount(), lOther.mForm);
    mKnots.CopyFrom(lOther.mKnots);
    return KPqxGeometry::Copy(pOther);
}

bool KPqxNurbsCurve::IsRational() const
{
    return KPqxHasRationalWeights(GetControlPoints(), GetControlPointsCount());
}

bool KPqxNurbsCurve::HasClampedEnds() const
{
    const int lCount = KnotsHeld();
    const double *lKnots = mKnots.Get();
    if (lCount < 1 || mOrder < 1 || lCount < mOrder)
        return false;
    // With order 4 and knots 0 0 0 0 1 1 1 1, entries 1 to 3 are compared with entry 0 and entries
    // 5 to 7 with entry 4. The count check above keeps lCount - mOrder from going negative.
    for (int i = 1; i < mOrder; ++i)
        if (lKnots[i] != lKnots[0] || lKnots[lCount - mOrder + i] != lKnots[lCount - mOrder])
            return false;
    return true;
}

bool KPqxNurbsCurve::HasBezierKnots() const
{
    const int lCount = KnotsHeld();
    const int lDegree = mOrder - 1;
    // The first and last knots stand outside the groups. For degree 3 and 11 knots, (11 - 2) % 3
    // is 0 and the groups start at 1, 4 and 7.
    if (lDegree < 1 || (lCount - 2) % lDegree != 0)
        return false;
    const double *lKnots = mKnots.Get();
    for (int m = 1; m < lCount - 1; m += lDegree)
        for (int i = m + 1; i < m + lDegree; ++i)
            if (lKnots[i] != lKnots[m])
                return false;
    return true;
}

int KPqxNurbsCurve::TessellateToPoints(KPqxArray<KPqxVector4> &outPoints, int pSamplesPerSpan) const
{
    const int lPointCount = GetControlPointsCount();
    const int lKnotCount = KnotsHeld();
    const double *lKnots = mKnots.Get();
    // A closed curve is evaluated with one extra point and a periodic one with degree extra
    // points; the real count is passed separately to the evaluation.
    int lExtended = lPointCount;
    if (mForm == eClosed)
        lExtended += 1;
    else if (mForm == ePeriodic)
        lExtended += mOrder - 1;
    const int lWalked = lKnotCount < lExtended + 1 ? lKnotCount : lExtended + 1;

    int lAppended = 0;
    // Each pass takes a run of equal knots, so repeated knots give no repeated samples. Four open
    // points of order 4 with knots 0 0 0 0 1 1 1 1 walk 5 knots: at 4 samples per span the first
    // run gives t = 0, 0.25, 0.5 and 0.75, and the last walked knot adds t = 1.
    for (int lStart = 0; lStart < lWalked;) {
        const double u = lKnots[lStart];
        int lEnd = lStart + 1;
        while (lEnd < lWalked && lKnots[lEnd] == u)
            ++lEnd;
        // A run without a next knot (the knot vector ends there) gives its one point at u.
        const bool lHasNext = lEnd < lKnotCount;
        const int lSamples = lStart == lWalked - 1 || !lHasNext ? 1 : pSamplesPerSpan;
        const double w = lHasNext ? lKnots[lEnd] : u;
        for (int j = 0; j < lSamples; ++j) {
            const double t = j * (w - u) / lSamples + u;
            if (t < 0.0)
                continue;
            KPqxVector4 lPoint;
            KPqxNurbsCurveEvaluatePoint(lExtended, lPointCount, mForm, mOrder - 1, t, lKnots, GetControlPoints(),
                                        lPoint, lKnotCount);
            if (lPoint[3] >= 0.0 && outPoints.Add(lPoint) >= 0)
                ++lAppended;
        }
        lStart = lEnd;
    }
    return lAppended;
}

KPqxLine *KPqxNurbsCurve::ConvertToLine(int pSamplesPerSpan) const
{
    KPqxArray<KPqxVector4> lPoints;
    const int lCount = TessellateToPoints(lPoints, pSamplesPerSpan);
    if (lCount == 0)
        return nullptr;
    KPqxLine *lLine = KPqxLine::Create(GetPqxSdkManager(), GetName());
    if (!lLine)
        return nullptr;
    // Points and index list need their sizes first: SetPointIndexAt accepts only existing points
    // and positions, and AddEndPoint only a position in the list.
    lLine->InitControlPoints(lCount);
    lLine->SetIndexArraySize(lCount);
    for (int i = 0; i < lCount; ++i) {
        lLine->SetControlPointAt(lPoints[i], i);
        lLine->SetPointIndexAt(i, i, false);
    }
    lLine->AddEndPoint(lCount - 1);
    return lLine;
}

} // namespace pqxsdk_2012_0
