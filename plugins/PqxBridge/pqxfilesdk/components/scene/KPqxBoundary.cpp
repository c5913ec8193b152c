#include "core/values/KPqxDataType.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cSameX = 1e-10;

/// The control points of every curve in order.
KPqxArray<KPqxVector4> LoopPoints(const KPqxBoundary &pBoundary)
{
    KPqxArray<KPqxVector4> lPoints;
    for (int c = 0; c < pBoundary.GetCurveCount(); ++c) {
        const KPqxNurbsCurve *lCurve = pBoundary.GetCurve(c);
        for (int i = 0; i < lCurve->GetControlPointsCount(); ++i)
            lPoints.Add(lCurve->GetControlPoints()[i]);
    }
    return lPoints;
}

KPqxVector4 Direction2D(const KPqxVector4 &pFrom, const KPqxVector4 &pTo)
{
    KPqxVector4 lDirection(pTo[0] - pFrom[0], pTo[1] - pFrom[1], 0, 0);
    lDirection.Normalize();
    return lDirection;
}

/// y on the line through the two points at x.
double LineY(const KPqxVector4 &pA, const KPqxVector4 &pB, double x)
{
    const double lSlope = (pB[1] - pA[1]) / (pB[0] - pA[0]);
    return pA[1] + lSlope * (x - pA[0]);
}

bool Between(double pValue, double pA, double pB)
{
    return pValue >= std::fmin(pA, pB) && pValue <= std::fmax(pA, pB);
}

} // namespace

bool KPqxBoundary::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxGeometry::Construct(pFrom);
    OuterBoundary = KPqxProperty::CreateOnObject(this, DTBool, "OuterBoundary", "", true);
    OuterBoundary.Set(false, false);
    return lResult;
}

KPqxObject &KPqxBoundary::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    ClearCurves();
    KPqxGeometry::Copy(pOther);
    CopyCurvesFrom(static_cast<const KPqxBoundary &>(pOther));
    return *this;
}

bool KPqxBoundary::AddCurve(KPqxNurbsCurve *pCurve)
{
    return pCurve && RootProperty.ConnectSrcObject(pCurve);
}

int KPqxBoundary::GetCurveCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxNurbsCurve>();
}

KPqxNurbsCurve *KPqxBoundary::GetCurve(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxNurbsCurve>(pIndex);
}

void KPqxBoundary::ClearCurves()
{
    for (int i = GetCurveCount() - 1; i >= 0; --i)
        GetCurve(i)->Destroy(false, false);
}

void KPqxBoundary::CopyCurvesFrom(const KPqxBoundary &pOther)
{
    for (int i = 0; i < pOther.GetCurveCount(); ++i)
        if (KPqxNurbsCurve *lClone = KPqxCast<KPqxNurbsCurve>(pOther.GetCurve(i)->Clone(0)))
            AddCurve(lClone);
}

bool KPqxBoundary::IsValid(bool pCheckEndPoints) const
{
    const int lCount = GetCurveCount();
    if (lCount == 0)
        return false;
    for (int i = 0; i < lCount; ++i)
        if (GetCurve(i)->GetDimension() != 2)
            return false;
    if (lCount == 1)
        return GetCurve(0)->GetForm() != KPqxNurbsCurve::eOpen;
    for (int i = 0; i < lCount; ++i)
        if (GetCurve(i)->GetForm() != KPqxNurbsCurve::eOpen)
            return false;
    if (!pCheckEndPoints)
        return true;
    for (int i = 0; i < lCount; ++i) {
        const KPqxNurbsCurve *lCurve = GetCurve(i);
        const KPqxNurbsCurve *lNext = GetCurve((i + 1) % lCount);
        if (!lCurve->HasClampedEnds() || !lNext->HasClampedEnds())
            continue;
        // A clamped curve without control points has no end to meet the next one.
        if (lCurve->GetControlPointsCount() == 0 || lNext->GetControlPointsCount() == 0)
            return false;
        if (lCurve->GetControlPoints()[lCurve->GetControlPointsCount() - 1] != lNext->GetControlPoints()[0])
            return false;
    }
    return true;
}

bool KPqxBoundary::IsCounterClockwise() const
{
    const KPqxArray<KPqxVector4> lPoints = LoopPoints(*this);
    const int lCount = lPoints.GetCount();
    if (lCount == 0)
        return false;
    int lExtreme = 0;
    for (int i = 1; i < lCount; ++i)
        if (lPoints[i][0] > lPoints[lExtreme][0])
            lExtreme = i;
    const double lX = lPoints[lExtreme][0];
    int lPrevious = lExtreme, lNext = lExtreme;
    for (int n = 0; n < lCount && lPoints[lPrevious][0] == lX; ++n)
        lPrevious = (lPrevious + lCount - 1) % lCount;
    for (int n = 0; n < lCount && lPoints[lNext][0] == lX; ++n)
        lNext = (lNext + 1) % lCount;
    if (lPoints[lPrevious][0] == lX && lPoints[lNext][0] == lX)
        return false;
    const KPqxVector4 a = lPoints[lPrevious] - lPoints[lExtreme];
    const KPqxVector4 b = lPoints[lNext] - lPoints[lExtreme];
    return a[0] * b[1] - a[1] * b[0] <= 0.0;
}

bool KPqxBoundary::SegmentsIntersect(const KPqxVector4 &pP1, const KPqxVector4 &pP2, const KPqxVector4 &pQ1,
                                     const KPqxVector4 &pQ2)
{
    const KPqxVector4 lDirectionP = Direction2D(pP1, pP2);
    KPqxVector4 lDirectionQ = Direction2D(pQ1, pQ2);
    if (lDirectionQ != lDirectionP)
        lDirectionQ = -lDirectionQ;
    if (lDirectionQ == lDirectionP)
        return false;
    double x, y;
    if (std::fabs(pP2[0] - pP1[0]) <= cSameX) {
        x = pP2[0];
        y = LineY(pQ1, pQ2, x);
    } else if (std::fabs(pQ1[0] - pQ2[0]) <= cSameX) {
        x = pQ2[0];
        y = LineY(pP1, pP2, x);
    } else {
        const double lSlopeP = (pP2[1] - pP1[1]) / (pP2[0] - pP1[0]);
        const double lSlopeQ = (pQ2[1] - pQ1[1]) / (pQ2[0] - pQ1[0]);
        const double lInterceptP = pP1[1] - lSlopeP * pP1[0];
        const double lInterceptQ = pQ1[1] - lSlopeQ * pQ1[0];
        x = (lInterceptQ - lInterceptP) / (lSlopeP - lSlopeQ);
        y = lSlopeQ * x + lInterceptQ;
    }
    return Between(x, pP1[0], pP2[0]) && Between(x, pQ1[0], pQ2[0]) && Between(y, pP1[1], pP2[1]) &&
           Between(y, pQ1[1], pQ2[1]);
}

bool KPqxBoundary::IsPointInside(const KPqxVector4 &pPoint) const
{
    int lCrossings = 0;
    for (int c = 0; c < GetCurveCount(); ++c) {
        const KPqxNurbsCurve *lCurve = GetCurve(c);
        const KPqxVector4 *lPoints = lCurve->GetControlPoints();
        for (int j = 1; j < lCurve->GetControlPointsCount(); ++j) {
            const KPqxVector4 &a = lPoints[j - 1], &b = lPoints[j];
            const double lTop = std::fmax(pPoint[1], std::fmax(a[1], b[1]));
            const KPqxVector4 lRayEnd(pPoint[0], lTop + 1.0, pPoint[2], pPoint[3]);
            if (SegmentsIntersect(pPoint, lRayEnd, b, a))
                ++lCrossings;
            else if (std::fabs(b[0] - a[0]) <= cSameX && std::fabs(b[0] - pPoint[0]) <= cSameX &&
                     Between(pPoint[1], a[1], b[1]))
                ++lCrossings;
        }
    }
    return lCrossings % 2 == 1;
}

KPqxVector4 &KPqxBoundary::GetInteriorPointNearStart(KPqxVector4 &outPoint) const
{
    const int lCount = GetCurveCount();
    if (lCount == 0)
        return outPoint;
    const KPqxNurbsCurve *lFirst = GetCurve(0);
    const KPqxNurbsCurve *lLast = GetCurve(lCount - 1);
    const int lLastCount = lLast->GetControlPointsCount();
    if (lFirst->GetControlPointsCount() < 2 || lLastCount < 2)
        return outPoint;
    const KPqxVector4 &lStart = lFirst->GetControlPoints()[0];
    KPqxVector4 a = lFirst->GetControlPoints()[1] - lStart;
    a.Normalize();
    KPqxVector4 b = lLast->GetControlPoints()[lLastCount - 2] - lLast->GetControlPoints()[lLastCount - 1];
    b.Normalize();
    KPqxVector4 lBisector = (a + b) / 2.0;
    lBisector.Normalize();
    lBisector[3] = 0.0;
    if (b == a || -b == a) {
        if (std::fabs(a[0]) <= 1e-6)
            lBisector = KPqxVector4(1, 0, 0, 0);
        else
            lBisector = KPqxVector4(-a[1], a[0], 0, 0);
    }
    outPoint = lStart + lBisector * 0.01;
    if (!IsPointInside(outPoint))
        outPoint = lStart - lBisector * 0.01;
    return outPoint;
}

} // namespace pqxsdk_2012_0
