#pragma once
/// \file KPqxAxisAngleMatrix.h
/// The rotation about an axis, laid out for row vectors (a point p turns into p × M).

#include "core/math/KPqxMatrix.h"

namespace pqxsdk_2012_0 {

/// The right-handed rotation by the angle in degrees about the normalised x, y, z of the axis;
/// no translation. An axis of zero length gives the identity.
KPqxMatrix KPqxAxisAngleMatrix(double pDegrees, const KPqxVector4 &pAxis);

} // namespace pqxsdk_2012_0
