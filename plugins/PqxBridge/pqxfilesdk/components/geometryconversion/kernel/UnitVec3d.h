#pragma once
/// \file UnitVec3d.h
/// A direction: three components of length 1 when `valid`, all zero otherwise. Every
/// construction from components or vectors, and every copy, normalises.

#include "geometryconversion/kernel/Vec3d.h"

namespace pqxsdk_2012_0 {

struct UnitVec3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool valid = false;

    /// Marks components known to be of unit length already.
    struct KnownUnit
    {
    };

    constexpr UnitVec3d() = default;
    UnitVec3d(double pX, double pY, double pZ) : x(pX), y(pY), z(pZ) { Normalize(); }
    explicit UnitVec3d(const Vec3d &v) : x(v.x), y(v.y), z(v.z) { Normalize(); }
    constexpr UnitVec3d(double pX, double pY, double pZ, KnownUnit) : x(pX), y(pY), z(pZ), valid(true) {}
    UnitVec3d(const UnitVec3d &other) : x(other.x), y(other.y), z(other.z) { Normalize(); }
    UnitVec3d &operator=(const UnitVec3d &other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        Normalize();
        return *this;
    }

    /// Scales to length 1 and returns the former length, or clears to the invalid zero
    /// direction (returning 0) when the squared length is not above `epsilonSquared`.
    double Normalize();

    operator Vec3d() const { return {x, y, z}; }
    /// Negated components, `valid` kept.
    UnitVec3d operator-() const
    {
        UnitVec3d lResult;
        lResult.x = -x;
        lResult.y = -y;
        lResult.z = -z;
        lResult.valid = valid;
        return lResult;
    }
};

inline constexpr UnitVec3d AxisX{1.0, 0.0, 0.0, UnitVec3d::KnownUnit{}};
inline constexpr UnitVec3d AxisY{0.0, 1.0, 0.0, UnitVec3d::KnownUnit{}};
inline constexpr UnitVec3d AxisZ{0.0, 0.0, 1.0, UnitVec3d::KnownUnit{}};

/// The components compare; `valid` takes no part.
inline bool operator==(const UnitVec3d &a, const UnitVec3d &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const UnitVec3d &a, const UnitVec3d &b) { return !(a == b); }

} // namespace pqxsdk_2012_0
