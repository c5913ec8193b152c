#pragma once
/// \file KPqxAffineMatrixCompose.h
/// An affine matrix from and into its three parts, for the row-vector convention: rows 0 to 2
/// are the rotation's rows scaled by the scale components, row 3 the translation, column 3
/// (0, 0, 0, 1).

#include "core/math/KPqxAffineMatrix.h"

namespace pqxsdk_2012_0 {

/// The rotation's 3x3 part is read; its other elements are ignored.
KPqxAffineMatrix KPqxAffineMatrixCompose(const KPqxVector4 &pTranslation, const KPqxMatrix &pRotation,
                                         const KPqxVector4 &pScale);

/// The translation row (w 1), the lengths of the three rows as scale (w 1) and the rows divided
/// by those lengths as rotation (its translation zero); a row of zero length stays zero.
void KPqxAffineMatrixDecompose(const KPqxAffineMatrix &pMatrix, KPqxVector4 &outTranslation, KPqxMatrix &outRotation,
                               KPqxVector4 &outScale);

} // namespace pqxsdk_2012_0
