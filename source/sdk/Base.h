#pragma once
/// \file Base.h
/// A frame of three axis vectors: tangent spaces and local coordinate systems.

#include "Vector.h"

#include <type_traits>

namespace kalvex {

/// Three axes X, Y, Z (nine floats, no origin). The axes need not be orthogonal or of unit
/// length: `TransformTo` solves the general system. Nothing is normalised unless asked.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class Base
{
public:
    Vector X, Y, Z;

    /// All nine floats 0.
    Base() = default;
    Base(const Vector &cX, const Vector &cY, const Vector &cZ) : X(cX), Y(cY), Z(cZ) {}
    Base(const Base &) = default;
    Base &operator=(const Base &) = default;

    /// Axis i mod 3: 0 = X, 1 = Y, 2 = Z.
    Vector &Axis(unsigned int i) { return i % 3 == 0 ? X : (i % 3 == 1 ? Y : Z); }
    const Vector &Axis(unsigned int i) const { return i % 3 == 0 ? X : (i % 3 == 1 ? Y : Z); }

    /// `Vector::Normalize` on each axis (a zero axis becomes (0, 1, 0)).
    void Normalize();
    /// Axis i := axis(i + 2) × axis(i + 1), or axis(i + 1) × axis(i + 2) when bFlag is true;
    /// not normalised.
    void Derive(unsigned int i, bool bFlag);
    /// Axis i made orthogonal to axis j by `Vector::MakeOrthogonal` (not normalised). With j
    /// the all-ones value, axis i is made orthogonal to axis i + 1, then to axis i + 2.
    void Orthogonalize(unsigned int i, unsigned int j);

    /// Local coordinates to the frame's space: v.x·X + v.y·Y + v.z·Z.
    Vector TransformFrom(const Vector &cV) const { return X * cV.x + Y * cV.y + Z * cV.z; }
    /// The coordinates (a, b, c) with v = a·X + b·Y + c·Z, by Cramer's rule. Coplanar axes
    /// give infinite or NaN coordinates.
    Vector TransformTo(const Vector &cV) const;

    Base operator*(float fS) const { return Base(X * fS, Y * fS, Z * fS); }
    Base operator+(const Base &cB) const { return Base(X + cB.X, Y + cB.Y, Z + cB.Z); }
    Base operator-(const Base &cB) const { return Base(X - cB.X, Y - cB.Y, Z - cB.Z); }
    /// True when any of the nine floats differs (exact).
    bool operator!=(const Base &cB) const { return X != cB.X || Y != cB.Y || Z != cB.Z; }
};

static_assert(std::is_trivially_copyable_v<Base> && sizeof(Base) == 9 * sizeof(float),
              "Base is stored and copied as nine raw floats");

} // namespace kalvex
