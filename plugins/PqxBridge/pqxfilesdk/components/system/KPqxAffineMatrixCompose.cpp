/*
 * Builds an affine matrix from translation, rotation and scale, and splits one back by measuring
 * its rows.
 */
#include "system/KPqxAffineMatrixCompose.h"

#include <cmath>

namespace pqxsdk_2012_0 {

KPqxAffineMatrix KPqxAffineMatrixCompose(const KPqxVector4 &pTranslation, const KPqxMatrix &pRotation,
                                         const KPqxVector4 &pScale)
{
    KPqxAffineMatrix lMatrix;
    // Each row takes one scale factor: scale (2, 3, 4) with an identity rotation gives the
    // diagonal 2, 3, 4.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lMatrix.At(r, c) = pRotation.Get(r, c) * pScale[r];
    for (int c = 0; c < 3; ++c)
        lMatrix.At(3, c) = pTranslation[c];
    return lMatrix;
}

void KPqxAffineMatrixDecompose(const KPqxAffineMatrix &pMatrix, KPqxVector4 &outTranslation, KPqxMatrix &outRotation,
                               KPqxVector4 &outScale)
{
    outTranslation = KPqxVector4(pMatrix.Get(3, 0), pMatrix.Get(3, 1), pMatrix.Get(3, 2), 1.0);
    outRotation.SetIdentity();
    double lLengths[3];
    for (int r = 0; r < 3; ++r) {
        // Row (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A length is never negative, so a
        // row composed with scale -2 comes back as scale 2 and a rotation row of opposite sign.
        lLengths[r] = std::sqrt(pMatrix.Get(r, 0) * pMatrix.Get(r, 0) + pMatrix.Get(r, 1) * pMatrix.Get(r, 1) +
                                pMatrix.Get(r, 2) * pMatrix.Get(r, 2));
        for (int c = 0; c < 3; ++c)
            outRotation.At(r, c) = lLengths[r] > 0.0 ? pMatrix.Get(r, c) / lLengths[r] : 0.0;
    }
    outScale = KPqxVector4(lLengths[0], lLengths[1], lLengths[2], 1.0);
}

} // namespace pqxsdk_2012_0
