#pragma once
// An SDK node transform as the framework's matrix.

#include "Matrix.h"

namespace pqxsdk_2012_0 {
class KPqxAffineMatrix;
}

namespace kalvex {

class Transformation;

/// Sets the transformation from the matrix in the order position (its translation), scale (its
/// scaling), rotation (its Euler angles in degrees, negated: the SDK turns the other way), each
/// in single precision.
void PlaceFromPqx(Transformation &cTransformation, const pqxsdk_2012_0::KPqxAffineMatrix &cMatrix);

/// The local-to-world matrix of a transformation placed by `PlaceFromPqx`. The transformation
/// is a temporary one of the preferred transformation class. Infinite or NaN values come
/// through as they are.
Matrix MatrixFromPqx(const pqxsdk_2012_0::KPqxAffineMatrix &cMatrix);

} // namespace kalvex
