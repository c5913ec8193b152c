#pragma once
/// \file KPqxTransformParts.h
/// The 3x3 parts a node's transform is assembled from, in row-vector form (a point v maps to
/// v·M, so in a product a·b the part a applies first), and the few operations the evaluator
/// composes them with.

#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

struct KPqxMatrix3x3
{
    double m[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

    // In line, so that a composition keeps the parts in registers: a part returned through
    // memory, written one number at a time and read back in pairs, waits for its writes.
    /// The 3x3 part of the matrix, or its transpose.
    static KPqxMatrix3x3 Of(const KPqxMatrix &pMatrix, bool pTransposed = false)
    {
        KPqxMatrix3x3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = pTransposed ? pMatrix.Get(j, i) : pMatrix.Get(i, j);
        return r;
    }
    /// The diagonal of x, y, z of the vector.
    static KPqxMatrix3x3 Diagonal(const KPqxVector4 &v)
    {
        KPqxMatrix3x3 r;
        for (int i = 0; i < 3; ++i)
            r.m[i][i] = v[i];
        return r;
    }
    /// The rotation of Euler angles in degrees, X turning first.
    static KPqxMatrix3x3 EulerXYZ(const KPqxVector4 &pAngles);
    /// The rotation `EulerXYZ(pMatrix.GetEulerAnglesNormalized())` gives, up to the last bits,
    /// built from the rows divided by the signed scaling without going through the angles:
    /// each sine and cosine is the ratio the angle was read from. Near the poles (where the
    /// angles are read as a turn about X alone), and where a pair of entries an angle is read
    /// from has next to no length or holds a NaN, it is that product itself.
    static KPqxMatrix3x3 RotationOfRows(const KPqxMatrix &pMatrix);
    /// a·b.
    static KPqxMatrix3x3 Product(const KPqxMatrix3x3 &a, const KPqxMatrix3x3 &b)
    {
        KPqxMatrix3x3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        return r;
    }
    /// a·bᵀ.
    static KPqxMatrix3x3 ProductTransposed(const KPqxMatrix3x3 &a, const KPqxMatrix3x3 &b)
    {
        KPqxMatrix3x3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = a.m[i][0] * b.m[j][0] + a.m[i][1] * b.m[j][1] + a.m[i][2] * b.m[j][2];
        return r;
    }
    /// v·M for x, y, z; w 1.
    KPqxVector4 Apply(const KPqxVector4 &v) const
    {
        KPqxVector4 r(0.0, 0.0, 0.0, 1.0);
        for (int j = 0; j < 3; ++j)
            r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
        return r;
    }
    /// The affine matrix of this part and the translation (x, y, z).
    KPqxAffineMatrix WithTranslation(const KPqxVector4 &t) const
    {
        KPqxAffineMatrix r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                r.At(i, j) = m[i][j];
            r.At(i, 3) = 0.0;
            r.At(3, i) = t[i];
        }
        r.At(3, 3) = 1.0;
        return r;
    }
};

} // namespace pqxsdk_2012_0
