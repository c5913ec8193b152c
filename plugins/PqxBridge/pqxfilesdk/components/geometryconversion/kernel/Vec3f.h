/*
 * Plain triple of floats with componentwise sums, differences and scaling, carried out in single
 * precision.
 */
#pragma once
/// \file Vec3f.h
/// The single-precision twin of `Vec3d`.

namespace pqxsdk_2012_0 {

struct Vec3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3f() = default;
    constexpr Vec3f(float pX, float pY, float pZ) : x(pX), y(pY), z(pZ) {}

    // Changes the object in place and returns it for chaining; the free operators below leave
    // their operands as they are.
    Vec3f &operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

inline Vec3f operator+(const Vec3f &a, const Vec3f &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3f operator-(const Vec3f &a, const Vec3f &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3f operator*(float s, const Vec3f &v) { return {s * v.x, s * v.y, s * v.z}; }
inline Vec3f operator*(const Vec3f &v, float s) { return {v.x * s, v.y * s, v.z * s}; }

} // namespace pqxsdk_2012_0
