/*
 * Combines and compares whole matrices, all sixteen values, so a fourth column other than (0, 0,
 * 0, 1) takes full part. Products are summed in a fresh matrix before any result is written.
 */
#include "core/math/KPqxMatrix.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

int KPqxMatrix::Compare(const KPqxMatrix &pOther, double pTolerance) const
{
    // Bytes are compared, not values: 0.0 and −0.0 differ here, while NaNs with the same bits
    // match.
    if (pTolerance == 0.0)
        return std::memcmp(Buffer(), pOther.Buffer(), 16 * sizeof(double)) == 0 ? 0 : 1;
    // The negated test makes a NaN difference count as unequal.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::abs(mRows[r][c] - pOther.mRows[r][c]) <= pTolerance))
                return 1;
    return 0;
}

KPqxVector4 KPqxMatrix::MultNormalize(const KPqxVector4 &pPoint) const
{
    double lOut[4];
    // The point's own w is not read; it counts as 1.
    for (int c = 0; c < 4; ++c)
        lOut[c] = pPoint[0] * mRows[0][c] + pPoint[1] * mRows[1][c] + pPoint[2] * mRows[2][c] + mRows[3][c];
    return KPqxVector4(lOut[0] / lOut[3], lOut[1] / lOut[3], lOut[2] / lOut[3], 1.0);
}

KPqxMatrix KPqxMatrix::Product(const KPqxMatrix &a, const KPqxMatrix &b)
{
    KPqxMatrix lResult;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double lSum = 0.0;
            for (int k = 0; k < 4; ++k)
                lSum += a.mRows[i][k] * b.mRows[k][j];
            lResult.mRows[i][j] = lSum;
        }
    return lResult;
}

void KPqxMatrix::Multiply(KPqxMatrix &pResult, const KPqxMatrix &pRight, const KPqxMatrix &pLeft)
{
    pResult = Product(pLeft, pRight);
}

} // namespace pqxsdk_2012_0
