#pragma once
/// \file DblVector.h
/// The double-precision twin of `Vector`, for computations that need the extra digits.

#include "Vector.h"

#include <cmath>
#include <type_traits>

namespace kalvex {

/// Three double-precision components, contiguous (`operator const double*`). The same plain
/// value semantics as `Vector`: nothing is clamped or validated.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class DblVector
{
public:
    double x, y, z;

    DblVector() : x(0.0), y(0.0), z(0.0) {}
    DblVector(double fX, double fY, double fZ) : x(fX), y(fY), z(fZ) {}
    DblVector(const DblVector &) = default;
    DblVector &operator=(const DblVector &) = default;
    /// Each component widened.
    DblVector(const Vector &cV) : x(cV.x), y(cV.y), z(cV.z) {}
    /// Three signed 8-bit values scaled by the double 1/127.
    explicit DblVector(const char *pValues);
    /// Three signed 16-bit values scaled by the double 1/32767.
    explicit DblVector(const short *pValues);

    /// Each component rounded to single precision.
    Vector Vec() const { return Vector(float(x), float(y), float(z)); }

    DblVector &Set(double fX, double fY, double fZ)
    {
        x = fX;
        y = fY;
        z = fZ;
        return *this;
    }
    DblVector &Clear() { return Set(0.0, 0.0, 0.0); }

    /// Component 0 = x, 1 = y, 2 = z; no range check.
    double &operator[](int i) { return (&x)[i]; }
    double operator[](int i) const { return (&x)[i]; }
    double &operator[](unsigned int i) { return (&x)[i]; }
    double operator[](unsigned int i) const { return (&x)[i]; }
    operator const double *() const { return &x; }

    DblVector &operator<<(const DblVector &cOther) { return *this = cOther; }

    DblVector operator-() const { return DblVector(-x, -y, -z); }
    DblVector operator+(double fS) const { return DblVector(x + fS, y + fS, z + fS); }
    DblVector operator+(const DblVector &cV) const { return DblVector(x + cV.x, y + cV.y, z + cV.z); }
    DblVector operator-(const DblVector &cV) const { return DblVector(x - cV.x, y - cV.y, z - cV.z); }
    DblVector operator*(const DblVector &cV) const { return DblVector(x * cV.x, y * cV.y, z * cV.z); }
    DblVector operator/(const DblVector &cV) const { return DblVector(x / cV.x, y / cV.y, z / cV.z); }
    DblVector operator*(double fS) const { return DblVector(x * fS, y * fS, z * fS); }
    DblVector operator*(int iS) const { return *this * double(iS); }
    DblVector operator/(double fS) const { return *this * (1.0 / fS); }
    DblVector operator/(int iS) const { return *this * (1.0 / double(iS)); }
    DblVector operator/(unsigned int iS) const { return *this * (1.0 / double(iS)); }

    DblVector &operator+=(const DblVector &cV)
    {
        x += cV.x;
        y += cV.y;
        z += cV.z;
        return *this;
    }
    DblVector &operator-=(const DblVector &cV)
    {
        x -= cV.x;
        y -= cV.y;
        z -= cV.z;
        return *this;
    }
    DblVector &operator*=(const DblVector &cV)
    {
        x *= cV.x;
        y *= cV.y;
        z *= cV.z;
        return *this;
    }
    DblVector &operator*=(double fS)
    {
        x *= fS;
        y *= fS;
        z *= fS;
        return *this;
    }
    DblVector &operator/=(double fS) { return *this *= 1.0 / fS; }

    /// Cross product, this × v.
    DblVector operator&(const DblVector &cV) const
    {
        return DblVector(y * cV.z - z * cV.y, z * cV.x - x * cV.z, x * cV.y - y * cV.x);
    }
    /// Dot product.
    double operator|(const DblVector &cV) const { return x * cV.x + y * cV.y + z * cV.z; }

    bool operator==(const DblVector &cV) const { return x == cV.x && y == cV.y && z == cV.z; }
    bool operator!=(const DblVector &cV) const { return !(*this == cV); }
    explicit operator bool() const { return x != 0.0 || y != 0.0 || z != 0.0; }
    bool operator!() const { return x == 0.0 && y == 0.0 && z == 0.0; }

    double LengthSquare() const { return x * x + y * y + z * z; }
    double Length() const { return std::sqrt(LengthSquare()); }
    double Length2D() const { return std::sqrt(x * x + y * y); }

    /// Scales to unit length; a vector of length exactly 0 becomes (0, 1, 0). Returns this.
    DblVector &Normalize()
    {
        const double fQ = LengthSquare();
        if (fQ != 0.0)
            return *this *= 1.0 / std::sqrt(fQ);
        return Set(0.0, 1.0, 0.0);
    }
    DblVector Normalized() const { return DblVector(*this).Normalize(); }
    DblVector &SetLength(double fLength)
    {
        Normalize();
        return *this *= fLength;
    }

    double DistanceFrom(const DblVector &cV) const { return (*this - cV).Length(); }
    double AngleCos(const DblVector &cV) const { return cV.Normalized() | Normalized(); }

    /// Per component the smaller value; on ties and with NaN the component of cV.
    DblVector Minimum(const DblVector &cV) const
    {
        return DblVector(cV.x > x ? x : cV.x, cV.y > y ? y : cV.y, cV.z > z ? z : cV.z);
    }
    /// Per component the larger value; on ties and with NaN the component of cV.
    DblVector Maximum(const DblVector &cV) const
    {
        return DblVector(cV.x < x ? x : cV.x, cV.y < y ? y : cV.y, cV.z < z ? z : cV.z);
    }

    /// this := v × (this × v), not normalised. Returns this.
    DblVector &MakeOrthogonal(const DblVector &cV) { return *this = cV & (*this & cV); }

    double DistanceFromLine(const DblVector &cA, const DblVector &cB) const;
    double DistanceFromSegment(const DblVector &cA, const DblVector &cB) const;
};

inline DblVector operator*(double fS, const DblVector &cV) { return cV * fS; }
inline DblVector operator*(int iS, const DblVector &cV) { return cV * double(iS); }

static_assert(std::is_trivially_copyable_v<DblVector> && sizeof(DblVector) == 3 * sizeof(double),
              "DblVector is stored and copied as three raw doubles");

} // namespace kalvex
