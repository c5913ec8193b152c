#pragma once
// The value one map component produces for one texel.

namespace kalvex {

/// Read as a colour (red, green, blue, alpha) by the utilizers; directions and offsets go
/// into the first three with 1 in the fourth.
struct Data
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

static_assert(sizeof(Data) == 16, "a texel value is four packed floats");

} // namespace kalvex
