#pragma once
/// \file NextAfter.h

namespace vx {

/// The float next to x in the direction of y: x + y when either is not a number, y when both
/// are equal, and x + x when the step leaves the finite range.
float NextAfter(float x, float y);

} // namespace vx
