#pragma once
// An SDK node transform as the framework's matrix.

#include "Matrix.h"

namespace pqxsdk_2012_0 {
class KPqxAffineMatrix;
}

namespace kalvex {

/// The local-to-world matrix of a transformation placed at the matrix's translation, scaled by
/// its scaling and turned by its Euler angles negated (the SDK turns the other way). The
/// transformation is a temporary one of the preferred transformation class. Infinite or NaN
/// values come through as they are.
Matrix MatrixFromPqx(const pqxsdk_2012_0::KPqxAffineMatrix &cMatrix);

} // namespace kalvex
