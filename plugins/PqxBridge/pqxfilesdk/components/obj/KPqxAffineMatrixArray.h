#pragma once
/// \file KPqxAffineMatrixArray.h
/// Arrays of affine matrices for the writers' per-control-point work: one block from the SDK
/// allocator holding the count (a 32-bit int right before the first matrix) and the matrices.

#include "core/math/KPqxAffineMatrix.h"

namespace pqxsdk_2012_0 {

/// The first of count identity matrices; null for a count below 1 or without memory.
KPqxAffineMatrix *KPqxNewAffineMatrixArray(int pCount);
/// The count the array was made with; 0 for null.
int KPqxAffineMatrixArrayCount(const KPqxAffineMatrix *pArray);
/// Gives an array of `KPqxNewAffineMatrixArray` back; nothing for null.
void KPqxDeleteAffineMatrixArray(KPqxAffineMatrix *pArray);

} // namespace pqxsdk_2012_0
