/*
 * Works out the weights that carry values from one geometry to another. For a triangle,
 * LineTriangleWeights turns the u and v found by IntersectLineTriangle into three corner weights;
 * for a spline surface, SurfaceBasisWeights finds the knot span in each direction, has
 * BSplineBasis fill in the values there and multiplies the two sets together. The span has to come
 * first, because it selects both the knots that are read and the control points that the values
 * belong to.
 */
#include "geometryconversion/KPqxWeightedMapBasis.h"

#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometryconversion/kernel/VectorAlgebra.h"
#include "system/KPqxIndexWeightTable.h"

#include <cmath>

namespace pqxsdk_2012_0 {

int IntersectLineTriangle(const Vec3d &pOrigin, const Vec3d &pDirection, const Vec3d &pA, const Vec3d &pB,
                          const Vec3d &pC, double &outT, double &outU, double &outV)
{
    const Vec3d lEdge1 = pB - pA, lEdge2 = pC - pA;
    const Vec3d lP = Cross(pDirection, lEdge2);
    // The determinant grows with the triangle's area and the direction's length, and the bound is
    // absolute: a right triangle with legs of 0.0005 met head-on by a unit direction gives 2.5e-7
    // and counts as missed. Its sign is not tested, so both faces can be met.
    const double lDeterminant = Dot(lEdge1, lP);
    if (std::fabs(lDeterminant) < 1e-6)
        return 0;
    const double lInverse = 1.0 / lDeterminant;
    const Vec3d lS = pOrigin - pA;
    const double u = Dot(lS, lP) * lInverse;
    // Written as a negated range so that a NaN also counts as a miss; the outputs stay untouched
    // on every miss.
    if (!(u >= 0.0 && u <= 1.0))
        return 0;
    const Vec3d lQ = Cross(lS, lEdge1);
    const double v = Dot(pDirection, lQ) * lInverse;
    if (!(v >= 0.0 && u + v <= 1.0))
        return 0;
    outT = Dot(lEdge2, lQ) * lInverse;
    outU = u;
    outV = v;
    return 1;
}

bool LineTriangleWeights(const Vec3d &pOrigin, const Vec3d &pDirection, const Vec3d &pA, const Vec3d &pB,
                         const Vec3d &pC, double outWeights[3])
{
    double t = 0.0, u = 0.0, v = 0.0;
    if (!IntersectLineTriangle(pOrigin, pDirection, pA, pB, pC, t, u, v))
        return false;
    outWeights[0] = 1.0 - u - v;
    outWeights[1] = u;
    outWeights[2] = v;
    return true;
}

int FindKnotSpan(double pX, const double *pKnots, int pN, int pOrder)
{
    // Without this case the end of the range would scan to the last repeated knot: with knots
    // 0,0,0,0,1,1,1,1, n = 3 and order 4, x = 1 has to give span 3, not 7.
    if (pX == pKnots[pN + 1])
        return pN;
    int i = pN + pOrder;
    while (i > 0 && pKnots[i] > pX)
        --i;
    return i;
}

void BSplineBasis(double pX, int pSpan, const double *pKnots, int pOrder, double *outValues)
{
    // left[j] = x - knot[span + 1 - j], right[j] = knot[span + j] - x; the order is small.
    std::vector<double> lLeft(static_cast<size_t>(pOrder), 0.0), lRight(static_cast<size_t>(pOrder), 0.0);
    outValues[0] = 1.0;
    for (int j = 1; j < pOrder; ++j) {
        lLeft[size_t(j)] = pX - pKnots[pSpan + 1 - j];
        lRight[size_t(j)] = pKnots[pSpan + j] - pX;
        double lSaved = 0.0;
        // Raises the values in place from order j to j + 1, with lSaved carrying the share that
        // goes to the next value. For order 2 on a knot interval from 0 to 1, x = 0.25 gives 0.75
        // and 0.25.
        for (int r = 0; r < j; ++r) {
            const double lDenominator = lRight[size_t(r) + 1] + lLeft[size_t(j - r)];
            const double lTemp = lDenominator == 0.0 ? 0.0 : outValues[r] / lDenominator;
            outValues[r] = lSaved + lRight[size_t(r) + 1] * lTemp;
            lSaved = lLeft[size_t(j - r)] * lTemp;
        }
        outValues[j] = lSaved;
    }
}

KPqxSurfaceBasis SurfaceBasisWeights(double pU, double pV, int pUCount, int pVCount, int pUOrder, int pVOrder,
                                     const double *pUKnots, const double *pVKnots)
{
    KPqxSurfaceBasis lBasis;
    lBasis.mUSpan = FindKnotSpan(pU, pUKnots, pUCount - 1, pUOrder);
    lBasis.mVSpan = FindKnotSpan(pV, pVKnots, pVCount - 1, pVOrder);
    // A span touches the order's control points ending at the span itself: span 3 with order 4
    // starts at 0.
    lBasis.mFirstU = lBasis.mUSpan - pUOrder + 1;
    lBasis.mFirstV = lBasis.mVSpan - pVOrder + 1;
    lBasis.mU.resize(size_t(pUOrder));
    lBasis.mV.resize(size_t(pVOrder));
    BSplineBasis(pU, lBasis.mUSpan, pUKnots, pUOrder, lBasis.mU.data());
    BSplineBasis(pV, lBasis.mVSpan, pVKnots, pVOrder, lBasis.mV.data());
    lBasis.mProducts.resize(size_t(pUOrder) * size_t(pVOrder));
    for (int l = 0; l < pVOrder; ++l)
        for (int m = 0; m < pUOrder; ++m)
            lBasis.mProducts[size_t(m) + size_t(pUOrder) * size_t(l)] = lBasis.mU[size_t(m)] * lBasis.mV[size_t(l)];
    return lBasis;
}

double KPqxGeometryConverter::SumDestinationWeights(const KPqxIndexWeightTable &pTable)
{
    double lSum = 0.0;
    for (int d = 0; d < pTable.GetElementCount(KPqxIndexWeightTable::eDestination); ++d)
        lSum = pTable.GetWeightSum(KPqxIndexWeightTable::eDestination, d, true);
    return lSum;
}

} // namespace pqxsdk_2012_0
