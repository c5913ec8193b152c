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

    /// The 3x3 part of the matrix, or its transpose.
    static KPqxMatrix3x3 Of(const KPqxMatrix &pMatrix, bool pTransposed = false);
    /// The diagonal of x, y, z of the vector.
    static KPqxMatrix3x3 Diagonal(const KPqxVector4 &v);
    /// The rotation of Euler angles in degrees, X turning first.
    static KPqxMatrix3x3 EulerXYZ(const KPqxVector4 &pAngles);
    /// a·b.
    static KPqxMatrix3x3 Product(const KPqxMatrix3x3 &a, const KPqxMatrix3x3 &b);
    /// a·bᵀ.
    static KPqxMatrix3x3 ProductTransposed(const KPqxMatrix3x3 &a, const KPqxMatrix3x3 &b);
    /// v·M for x, y, z; w 1.
    KPqxVector4 Apply(const KPqxVector4 &v) const;
    /// The affine matrix of this part and the translation (x, y, z).
    KPqxAffineMatrix WithTranslation(const KPqxVector4 &t) const;
};

} // namespace pqxsdk_2012_0
