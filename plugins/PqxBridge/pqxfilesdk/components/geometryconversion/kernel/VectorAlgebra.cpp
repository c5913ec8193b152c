/*
 * Implements normalisation, angles, rotation, direction interpolation and a collinearity test. The
 * interpolation builds on the rest: it finds an axis and angle between two directions, then
 * rotates the first about that axis. Degenerate input is caught by the length tolerances or the
 * `valid` flag and gets a fixed fallback result.
 */
#include "geometryconversion/kernel/VectorAlgebra.h"

namespace pqxsdk_2012_0 {

double UnitVec3d::Normalize()
{
    const double s = x * x + y * y + z * z;
    // A NaN sum fails this comparison as well and ends in the cleared, invalid state.
    if (s > kGeometryTolerance.epsilonSquared) {
        const double lLength = std::sqrt(s);
        const double lInverse = 1.0 / lLength;
        x *= lInverse;
        y *= lInverse;
        z *= lInverse;
        valid = true;
        return lLength;
    }
    x = y = z = 0.0;
    valid = false;
    return 0.0;
}

double ProjectionFactor(const Vec2d &a, const Vec2d &b)
{
    const double lLength = Length(b);
    if (lLength < kGeometryTolerance.epsilon)
        return 0.0;
    // Projecting (3, 4) onto (2, 0) gives 6 / 4 = 1.5, the multiple of b nearest to a.
    return Dot(a, b) / (lLength * lLength);
}

double ProjectionFactor(const Vec3d &a, const Vec3d &b)
{
    const double lLength = Length(b);
    if (lLength < kGeometryTolerance.epsilon)
        return 0.0;
    return Dot(a, b) / (lLength * lLength);
}

bool Normalize(Vec3d &v)
{
    const UnitVec3d lUnit(v);
    v = Vec3d(lUnit);
    return lUnit.valid;
}

bool Normalize(Vec2d &v)
{
    const double lLength = Length(v);
    if (lLength < kGeometryTolerance.epsilon)
        return false;
    v *= 1.0 / lLength;
    return true;
}

Vec3d AnyPerpendicular(const Vec3d &v)
{
    // The cyclic shift (z, x, y) is parallel to v only when the three components are equal, so a
    // shared sign flips one entry. For (1, 1, 1), w is (-1, 1, 1) and the result (0, 2, -2).
    const bool lOneSign = v.x * v.y > 0.0 && v.y * v.z > 0.0;
    const Vec3d w(lOneSign ? -v.z : v.z, v.x, v.y);
    return Cross(w, v);
}

double AngleBetween(const UnitVec3d &a, const UnitVec3d &b)
{
    // Rounding can push the dot product just past 1, where acos would return NaN.
    return std::acos(Clamp(Dot(a, b), -1.0, 1.0));
}

bool AngleBetweenChecked(const UnitVec3d &a, const UnitVec3d &b, double &outAngle)
{
    if (!a.valid || !b.valid) {
        outAngle = kHalfPi;
        return false;
    }
    outAngle = AngleBetween(a, b);
    return true;
}

double PolarAngle(const UnitVec3d &n, const Vec3d &p, const Vec3d &q, bool positive)
{
    if (!n.valid)
        return 0.0;
    // With orthonormal p and q, n = -q gives -π/2, which becomes 3π/2 when positive is set.
    double lAngle = std::atan2(Dot(n, q), Dot(n, p));
    if (positive && lAngle < 0.0)
        lAngle += kTwoPi;
    return lAngle;
}

Vec3d RotateAboutAxis(const Vec3d &p, const UnitVec3d &k, double angle)
{
    if (!k.valid)
        return p;
    // Splits p into c along the axis and r across it; only r turns, towards s, which is r turned a
    // quarter about k.
    const Vec3d c = Dot(p, k) * Vec3d(k);
    const Vec3d r = p - c;
    const Vec3d s = Cross(k, r);
    return c + std::cos(angle) * r + std::sin(angle) * s;
}

UnitVec3d SlerpDirection(const UnitVec3d &a, const UnitVec3d &b, double f)
{
    if (!a.valid || !b.valid)
        return a;
    const UnitVec3d lAxis(Cross(a, b));
    const double lTheta = AngleBetween(a, b);
    if (lAxis.valid)
        return UnitVec3d(RotateAboutAxis(a, lAxis, lTheta * f));
    // Without a usable cross product the directions are equal or opposite. Opposite ones turn
    // about an arbitrary perpendicular axis, so f = 0.5 gives a quarter turn.
    if (lTheta > kHalfPi) {
        const UnitVec3d lPerpendicular(AnyPerpendicular(a));
        return UnitVec3d(RotateAboutAxis(a, lPerpendicular, lTheta * f));
    }
    return a;
}

Vec3d SlerpVector(const Vec3d &p, const Vec3d &q, double f)
{
    const UnitVec3d lDirection = SlerpDirection(UnitVec3d(p), UnitVec3d(q), f);
    // Length is blended linearly, apart from direction: lengths 2 and 4 at f = 0.5 give 3.
    return Vec3d(lDirection) * ((1.0 - f) * Length(p) + f * Length(q));
}

bool AreCollinear(const Vec3d &A, const Vec3d &B, const Vec3d &C, double tol)
{
    if (EqualWithin(A, B, tol) || EqualWithin(B, C, tol) || EqualWithin(C, A, tol))
        return true;
    // P and Q end up as the ends of the longest side, with squared length m, and R as the
    // remaining point.
    const Vec3d *P = &A;
    const Vec3d *Q = &B;
    const Vec3d *R = &C;
    double m = SquaredDistance(A, B);
    const double lAc = SquaredDistance(A, C);
    if (lAc > m) {
        m = lAc;
        Q = &C;
        R = &B;
    }
    const double lBc = SquaredDistance(B, C);
    if (lBc > m) {
        m = lBc;
        P = &B;
        Q = &C;
        R = &A;
    }
    const Vec3d w = *R - Midpoint(*P, *Q);
    const Vec3d u = *Q - *P;
    const double lAlong = Dot(w, u);
    const double lScaled = m * tol;
    // Square-root-free form of distance(R, line PQ) <= tol·|PQ|. With P = (0, 0, 0), Q = (4, 0, 0)
    // and R = (1, h, 0) it reduces to |h| <= 4·tol.
    return lScaled * lScaled + lAlong * lAlong >= SquaredLength(w) * m;
}

} // namespace pqxsdk_2012_0
