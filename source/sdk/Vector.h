#pragma once
/// \file Vector.h
/// The three-float vector of positions, normals, directions and Euler angles.

#include <cmath>
#include <type_traits>
#include <xmmintrin.h>

namespace kalvex {

/// Three single-precision components, contiguous, so that `operator const float*` hands them
/// to OpenGL and to bulk copies. A plain value: nothing clamps or validates the components,
/// and infinities and NaN pass through every operation. Used as a 2D point too, with z ignored.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class Vector
{
public:
    float x, y, z;

    Vector() noexcept : x(0.0f), y(0.0f), z(0.0f) {}
    Vector(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
    Vector(const Vector &) = default;
    Vector &operator=(const Vector &) = default;
    /// Three signed 8-bit values scaled by 1/127, so ±127 becomes ±1 (packed normals).
    explicit Vector(const char *pValues);
    /// Three signed 16-bit values scaled by 1/32767, so ±32767 becomes ±1 (packed normals).
    explicit Vector(const short *pValues);

    Vector &Set(float fX, float fY, float fZ)
    {
        x = fX;
        y = fY;
        z = fZ;
        return *this;
    }
    Vector &Clear() { return Set(0.0f, 0.0f, 0.0f); }

    /// Component 0 = x, 1 = y, 2 = z; no range check.
    float &operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    float &operator[](unsigned int i) { return (&x)[i]; }
    float operator[](unsigned int i) const { return (&x)[i]; }
    operator const float *() const { return &x; }

    /// Copies the other vector into this, like `operator=`.
    Vector &operator<<(const Vector &cOther) { return *this = cOther; }

    Vector operator-() const { return Vector(-x, -y, -z); }
    /// Adds the scalar to each component.
    Vector operator+(float fS) const { return Vector(x + fS, y + fS, z + fS); }
    Vector operator+(const Vector &cV) const { return Vector(x + cV.x, y + cV.y, z + cV.z); }
    Vector operator-(const Vector &cV) const { return Vector(x - cV.x, y - cV.y, z - cV.z); }
    /// Component-wise product.
    Vector operator*(const Vector &cV) const { return Vector(x * cV.x, y * cV.y, z * cV.z); }
    /// Component-wise quotient.
    Vector operator/(const Vector &cV) const { return Vector(x / cV.x, y / cV.y, z / cV.z); }
    Vector operator*(float fS) const { return Vector(x * fS, y * fS, z * fS); }
    Vector operator*(int iS) const { return *this * float(iS); }
    /// Division by a scalar is one reciprocal and three products.
    Vector operator/(float fS) const { return *this * (1.0f / fS); }
    Vector operator/(int iS) const { return *this * (1.0f / float(iS)); }
    Vector operator/(unsigned int iS) const { return *this * (1.0f / float(iS)); }

    Vector &operator+=(const Vector &cV)
    {
        x += cV.x;
        y += cV.y;
        z += cV.z;
        return *this;
    }
    Vector &operator-=(const Vector &cV)
    {
        x -= cV.x;
        y -= cV.y;
        z -= cV.z;
        return *this;
    }
    /// Component-wise product in place.
    Vector &operator*=(const Vector &cV)
    {
        x *= cV.x;
        y *= cV.y;
        z *= cV.z;
        return *this;
    }
    Vector &operator*=(float fS)
    {
        x *= fS;
        y *= fS;
        z *= fS;
        return *this;
    }
    Vector &operator/=(float fS) { return *this *= 1.0f / fS; }

    /// Cross product, this × v.
    Vector operator&(const Vector &cV) const
    {
        return Vector(y * cV.z - z * cV.y, z * cV.x - x * cV.z, x * cV.y - y * cV.x);
    }
    /// Dot product.
    float operator|(const Vector &cV) const { return x * cV.x + y * cV.y + z * cV.z; }

    /// Exact comparison; a NaN component makes vectors unequal.
    bool operator==(const Vector &cV) const { return x == cV.x && y == cV.y && z == cV.z; }
    bool operator!=(const Vector &cV) const { return !(*this == cV); }
    /// False only when every component is exactly 0 (−0 included); NaN counts as non-zero.
    explicit operator bool() const { return x != 0.0f || y != 0.0f || z != 0.0f; }
    bool operator!() const { return x == 0.0f && y == 0.0f && z == 0.0f; }

    float LengthSquare() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquare()); }
    /// Length of (x, y); z ignored.
    float Length2D() const { return std::sqrt(x * x + y * y); }

    /// Scales to unit length; a vector of length exactly 0 becomes (0, 1, 0), so callers
    /// always get a usable direction. Returns this.
    Vector &Normalize()
    {
        const float fQ = LengthSquare();
        if (fQ != 0.0f)
            return *this *= 1.0f / std::sqrt(fQ);
        return Set(0.0f, 1.0f, 0.0f);
    }
    /// As `Normalize`, with the processor's reciprocal-square-root estimate (about 12 bits):
    /// for shading and brush directions where speed matters more than the last digits.
    Vector &NormalizeApprox()
    {
        const float fQ = LengthSquare();
        if (fQ != 0.0f)
            return *this *= _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(fQ)));
        return Set(0.0f, 1.0f, 0.0f);
    }
    Vector Normalized() const { return Vector(*this).Normalize(); }
    /// Normalises, then scales to fLength; a zero vector becomes (0, fLength, 0).
    Vector &SetLength(float fLength)
    {
        Normalize();
        return *this *= fLength;
    }

    float DistanceFrom(const Vector &cV) const { return (*this - cV).Length(); }
    /// Cosine of the angle between the two directions; zero vectors count as (0, 1, 0).
    /// Not clamped to [−1, 1].
    float AngleCos(const Vector &cV) const { return cV.Normalized() | Normalized(); }

    /// Per component the smaller value; on ties and with NaN the component of cV.
    Vector Minimum(const Vector &cV) const
    {
        return Vector(cV.x > x ? x : cV.x, cV.y > y ? y : cV.y, cV.z > z ? z : cV.z);
    }
    /// Per component the larger value; on ties and with NaN the component of cV.
    Vector Maximum(const Vector &cV) const
    {
        return Vector(cV.x < x ? x : cV.x, cV.y < y ? y : cV.y, cV.z < z ? z : cV.z);
    }

    /// this := v × (this × v): the part of this perpendicular to v, scaled by |v|², not
    /// normalised. Returns this.
    Vector &MakeOrthogonal(const Vector &cV) { return *this = cV & (*this & cV); }
    /// Turns this into the plane perpendicular to v, keeping its length. Returns this.
    Vector &RotateOrthogonal(const Vector &cV);

    /// Distance from the infinite line through a and b (a ≠ b).
    float DistanceFromLine(const Vector &cA, const Vector &cB) const;
    /// Distance from the segment a–b: beyond either end, the distance to that end.
    float DistanceFromSegment(const Vector &cA, const Vector &cB) const;
    /// Squared distance from the triangle a, b, c; never negative. When pWeights is given it
    /// receives the barycentric weights of the closest point (for a, b, c; they sum to 1).
    float DistanceFromTriangleSquared(const Vector &cA, const Vector &cB, const Vector &cC, float *pWeights) const;

    /// Expresses this as s·a + t·b, solved in the coordinate plane where a and b project
    /// best; writes x = s, y = t (z keeps the value the projection left there). Returns this.
    Vector &Relocate2D(const Vector &cA, const Vector &cB);
    /// Bilinear coordinates (u, v) of this (x and y) in the quad a (0,0), b (1,0), c (0,1),
    /// d (1,1): written to x and y, z untouched. Always true.
    bool Relocate2DQuad(const Vector &cA, const Vector &cB, const Vector &cC, const Vector &cD);
    /// As `Relocate2DQuad` for a quad in space, projected onto its diagonals; this becomes
    /// (u, v, 0). Always true.
    bool RelocateQuad(const Vector &cA, const Vector &cB, const Vector &cC, const Vector &cD);
    /// Leaves the vector unchanged; kept for interface compatibility, nothing relies on a result.
    Vector &Relocate(const Vector &cA, const Vector &cB, const Vector &cC);
};

inline Vector operator*(float fS, const Vector &cV) { return cV * fS; }
inline Vector operator*(int iS, const Vector &cV) { return cV * float(iS); }

static_assert(std::is_trivially_copyable_v<Vector> && sizeof(Vector) == 3 * sizeof(float),
              "Vector is stored and copied as three raw floats");

} // namespace kalvex
