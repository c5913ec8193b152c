#pragma once
/// \file Vector4.h
/// The four-float vector, a value kind of attributes.

#include <type_traits>

namespace kalvex {

/// Four single-precision components x, y, z, w. Equality looks at x, y and z only: w is
/// carried along but takes no part in `==` and `!=`.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class Vector4
{
public:
    float x, y, z, w;

    Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vector4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    Vector4(const Vector4 &) = default;
    Vector4 &operator=(const Vector4 &) = default;

    /// Exact comparison of x, y and z; w is ignored.
    bool operator==(const Vector4 &cV) const { return x == cV.x && y == cV.y && z == cV.z; }
    bool operator!=(const Vector4 &cV) const { return !(*this == cV); }
};

static_assert(std::is_trivially_copyable_v<Vector4> && sizeof(Vector4) == 4 * sizeof(float),
              "Vector4 is stored and copied as four raw floats");

} // namespace kalvex
