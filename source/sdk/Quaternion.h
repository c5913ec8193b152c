#pragma once
/// \file Quaternion.h
/// Rotation quaternions.

#include "Matrix.h"
#include "Vector.h"

#include <type_traits>

namespace kalvex {

/// w (scalar part), then x, y, z (vector part). Operations that assume a unit quaternion
/// (`Invert`, `Transform`) do not normalise. Angles are radians, turning by the right-hand rule.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class Quaternion
{
public:
    float w, x, y, z;

    /// The identity (1, 0, 0, 0).
    Quaternion() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}
    Quaternion(float fW, const Vector &cV) : w(fW), x(cV.x), y(cV.y), z(cV.z) {}
    Quaternion(float fW, float fX, float fY, float fZ) : w(fW), x(fX), y(fY), z(fZ) {}
    Quaternion(const Quaternion &) = default;
    Quaternion &operator=(const Quaternion &) = default;
    /// The rotation by fAngle about the axis (a zero axis counts as (0, 1, 0)).
    Quaternion(const Vector &cAxis, float fAngle);
    /// The rotation of the matrix's upper-left 3×3 (must be a rotation; anything else gives
    /// a meaningless or NaN quaternion).
    explicit Quaternion(const Matrix &cM);

    Quaternion &SetIdentity() { return *this = Quaternion(); }
    Quaternion &SetZero() { return *this = Quaternion(0.0f, 0.0f, 0.0f, 0.0f); }

    float LengthSquare() const { return *this | *this; }
    float Length() const;

    Quaternion operator+(const Quaternion &cQ) const { return Quaternion(w + cQ.w, x + cQ.x, y + cQ.y, z + cQ.z); }
    Quaternion &operator+=(const Quaternion &cQ) { return *this = *this + cQ; }
    Quaternion operator-(const Quaternion &cQ) const { return Quaternion(w - cQ.w, x - cQ.x, y - cQ.y, z - cQ.z); }
    Quaternion &operator-=(const Quaternion &cQ) { return *this = *this - cQ; }
    Quaternion operator*(float fS) const { return Quaternion(w * fS, x * fS, y * fS, z * fS); }
    Quaternion &operator*=(float fS) { return *this = *this * fS; }
    Quaternion operator-() const { return Quaternion(-w, -x, -y, -z); }
    /// The Hamilton product this·q.
    Quaternion operator*(const Quaternion &cQ) const
    {
        return Quaternion(w * cQ.w - x * cQ.x - y * cQ.y - z * cQ.z, w * cQ.x + x * cQ.w + y * cQ.z - z * cQ.y,
                          w * cQ.y + y * cQ.w + z * cQ.x - x * cQ.z, w * cQ.z + z * cQ.w + x * cQ.y - y * cQ.x);
    }
    Quaternion &operator*=(const Quaternion &cQ) { return *this = *this * cQ; }
    /// Four-component dot product.
    float operator|(const Quaternion &cQ) const { return w * cQ.w + x * cQ.x + y * cQ.y + z * cQ.z; }

    /// Negates the vector part in place. Returns this.
    Quaternion &Conjugate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    /// The inverse of a unit quaternion: the conjugate, without division by the squared length.
    Quaternion &Invert() { return Conjugate(); }

    /// The rotation matrix (identity outside the upper-left 3×3); p·M turns p like `Transform`.
    Matrix ToMatrix() const;
    /// The vector part of this·(0, v)·conjugate(this); a quaternion of length l scales by l².
    Vector Transform(const Vector &cV) const;

    /// 0 to 3 give w, x, y, z; any other index gives 0.
    float operator[](int i) const;
};

static_assert(std::is_trivially_copyable_v<Quaternion> && sizeof(Quaternion) == 4 * sizeof(float),
              "Quaternion is stored and copied as four raw floats");

} // namespace kalvex
