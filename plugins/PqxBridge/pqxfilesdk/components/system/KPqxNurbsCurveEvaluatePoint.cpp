#include "system/KPqxNurbsCurveEvaluatePoint.h"

#include <cstddef>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The largest span s in [low, high) whose knot is not above t, stepped back over empty spans
/// (a parameter at the top end of the range belongs to the last span that has a length).
int FindSpan(const double *pKnots, int pLow, int pHigh, double pT)
{
    int lLow = pLow, lHigh = pHigh;
    while (lHigh - lLow > 1) {
        const int lMid = lLow + (lHigh - lLow) / 2;
        if (pKnots[lMid] <= pT)
            lLow = lMid;
        else
            lHigh = lMid;
    }
    while (lLow > pLow && !(pKnots[lLow] < pKnots[lLow + 1]))
        --lLow;
    return lLow;
}

/// The degree + 1 basis functions that are not zero on the span; a zero denominator gives a
/// zero term.
void BasisFunctions(const double *pKnots, int pSpan, int pDegree, double pT, double *outBasis, double *pLeft,
                    double *pRight)
{
    outBasis[0] = 1.0;
    for (int j = 1; j <= pDegree; ++j) {
        pLeft[j] = pT - pKnots[pSpan + 1 - j];
        pRight[j] = pKnots[pSpan + j] - pT;
        double lSaved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double lDenominator = pRight[r + 1] + pLeft[j - r];
            const double lTemp = lDenominator != 0.0 ? outBasis[r] / lDenominator : 0.0;
            outBasis[r] = lSaved + pRight[r + 1] * lTemp;
            lSaved = pLeft[j - r] * lTemp;
        }
        outBasis[j] = lSaved;
    }
}

int WrappedIndex(int pIndex, int pPointCount, int pForm)
{
    if (pIndex < pPointCount)
        return pIndex;
    switch (pForm) {
    case 2:
        return pIndex % pPointCount;
    case 1:
        return 0;
    default:
        return pPointCount - 1;
    }
}

} // namespace

void KPqxNurbsCurveEvaluatePoint(int pExtendedCount, int pPointCount, int pForm, int pDegree, double pT,
                                 const double *pKnots, const KPqxVector4 *pPoints, KPqxVector4 &outPoint,
                                 int pKnotCount)
{
    outPoint = KPqxVector4(0, 0, 0, -1);
    if (pDegree < 0 || !pKnots || !pPoints || pPointCount < 1 || pExtendedCount < pDegree)
        return;
    // The search range ends at knot E + 1; the basis of span s reads knots s - p + 1 to s + p.
    int lTop = pExtendedCount + 1;
    if (pKnotCount >= 0) {
        if (lTop > pKnotCount - 1)
            lTop = pKnotCount - 1;
        if (lTop - 1 + pDegree > pKnotCount - 1)
            lTop = pKnotCount - pDegree;
        if (lTop <= pDegree)
            return;
    }
    const int lSpan = FindSpan(pKnots, pDegree, lTop, pT);

    constexpr int cStackDegree = 31;
    double lStack[3 * (cStackDegree + 1)];
    std::vector<double> lHeap;
    double *lBuffer = lStack;
    if (pDegree > cStackDegree) {
        lHeap.resize(3 * size_t(pDegree + 1));
        lBuffer = lHeap.data();
    }
    double *lBasis = lBuffer, *lLeft = lBuffer + pDegree + 1, *lRight = lLeft + pDegree + 1;
    BasisFunctions(pKnots, lSpan, pDegree, pT, lBasis, lLeft, lRight);

    double lSum[4] = {0, 0, 0, 0};
    for (int i = 0; i <= pDegree; ++i) {
        const KPqxVector4 &lPoint = pPoints[WrappedIndex(lSpan - pDegree + i, pPointCount, pForm)];
        for (int c = 0; c < 4; ++c)
            lSum[c] += lBasis[i] * lPoint[c];
    }
    if (lSum[3] == 0.0) {
        outPoint = KPqxVector4(lSum[0], lSum[1], lSum[2], -1);
        return;
    }
    outPoint = KPqxVector4(lSum[0] / lSum[3], lSum[1] / lSum[3], lSum[2] / lSum[3], 1);
}

} // namespace pqxsdk_2012_0
