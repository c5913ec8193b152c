/*
 * Builds, combines, inverts and applies affine maps stored as the images X, Y and Z of the axes
 * plus a translation T. Rotations about a free axis or line and reflections build their own matrix
 * and append it with ComposeRight, so they act before the map already stored; RotateX, RotateY and
 * RotateZ get the same effect by mixing two axes in place. Planes and frames take their normals
 * through the inverse transpose, which rests on Invert.
 */
#include "geometryconversion/kernel/Transform3x4.h"

#include <cmath>
#include <utility>

namespace pqxsdk_2012_0 {

Transform3x4::Transform3x4(const float pValues[12])
    : X(pValues[0], pValues[1], pValues[2]), Y(pValues[3], pValues[4], pValues[5]), Z(pValues[6], pValues[7], pValues[8]),
      T(pValues[9], pValues[10], pValues[11])
{
}

// Reads a row-vector layout with the translation in the fourth row; the fourth column is ignored.
Transform3x4::Transform3x4(const double pRows[4][4])
    : X(pRows[0][0], pRows[0][1], pRows[0][2]), Y(pRows[1][0], pRows[1][1], pRows[1][2]),
      Z(pRows[2][0], pRows[2][1], pRows[2][2]), T(pRows[3][0], pRows[3][1], pRows[3][2])
{
}

// With w = 1 the source moves as a point, with w = 0 T drops out and it turns as a direction. w
// itself passes through unchanged.
void Transform3x4::ApplyToHomogeneous(Vec4d &outDestination, const Vec4d &source) const
{
    const Vec3d p = source.x * X + source.y * Y + source.z * Z + source.w * T;
    outDestination = {p.x, p.y, p.z, source.w};
}

// The result applies B first, then A. With A scaling by 2 and B translating by (1,0,0), the
// translation becomes (2,0,0), because A also acts on B's offset.
Transform3x4 Compose(const Transform3x4 &A, const Transform3x4 &B)
{
    return {A.ApplyToPoint(B.T), A.ApplyToVector(B.X), A.ApplyToVector(B.Y), A.ApplyToVector(B.Z)};
}

Transform3x4 &Transform3x4::ComposeRight(const Transform3x4 &other)
{
    *this = Compose(*this, other);
    return *this;
}

Transform3x4 &Transform3x4::ComposeLeft(const Transform3x4 &other)
{
    *this = Compose(other, *this);
    return *this;
}

Transform3x4 &Transform3x4::operator+=(const Transform3x4 &o)
{
    X += o.X;
    Y += o.Y;
    Z += o.Z;
    T += o.T;
    return *this;
}

Transform3x4 &Transform3x4::operator-=(const Transform3x4 &o)
{
    X -= o.X;
    Y -= o.Y;
    Z -= o.Z;
    T -= o.T;
    return *this;
}

Transform3x4 &Transform3x4::operator*=(double s)
{
    X *= s;
    Y *= s;
    Z *= s;
    T *= s;
    return *this;
}

Transform3x4 operator+(const Transform3x4 &a, const Transform3x4 &b)
{
    Transform3x4 lResult = a;
    return lResult += b;
}

Transform3x4 operator-(const Transform3x4 &a, const Transform3x4 &b)
{
    Transform3x4 lResult = a;
    return lResult -= b;
}

Transform3x4 operator*(double s, const Transform3x4 &a)
{
    Transform3x4 lResult = a;
    return lResult *= s;
}

// Maps p to Dot(p, u) · v, as each axis image is v scaled by one component of u.
Transform3x4 OuterProduct(const Vec3d &u, const Vec3d &v)
{
    return {{}, u.x * v, u.y * v, u.z * v};
}

// Maps p to p × w, not w × p; AxisRotation subtracts it for this reason.
Transform3x4 CrossMatrix(const Vec3d &w)
{
    return {{}, {0.0, -w.z, w.y}, {w.z, 0.0, -w.x}, {-w.y, w.x, 0.0}};
}

// Y and Z are both needed in their old form, so the new Y waits in a local until Z is done. T
// stays as it is because the rotation acts before the stored map. At 90 degrees Y takes the old Z
// and Z the old -Y.
Transform3x4 &Transform3x4::RotateX(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vec3d lY = c * Y + s * Z;
    Z = -s * Y + c * Z;
    Y = lY;
    return *this;
}

Transform3x4 &Transform3x4::RotateY(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vec3d lX = c * X - s * Z;
    Z = s * X + c * Z;
    X = lX;
    return *this;
}

Transform3x4 &Transform3x4::RotateZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vec3d lX = c * X + s * Y;
    Y = -s * X + c * Y;
    X = lX;
    return *this;
}

namespace {

// Rodrigues' formula: p goes to c·p + (1 - c)·Dot(k, p)·k + s·(k × p). k must have unit length, or
// the result also scales. With k = (0,0,1) and 90 degrees, the x axis goes to the y axis.
Transform3x4 AxisRotation(double angle, const Vec3d &k)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Transform3x4 lScaled = Transform3x4::UniformScale(c);
    const Transform3x4 lOuter = (1.0 - c) * OuterProduct(k, k);
    const Transform3x4 lCross = s * CrossMatrix(k);
    return (lScaled + lOuter) - lCross;
}

} // namespace

Transform3x4 &Transform3x4::RotateAxis(double angle, const Vec3d &k)
{
    return ComposeRight(AxisRotation(angle, k));
}

Transform3x4 &Transform3x4::RotateAboutLine(double angle, const Line3d &line)
{
    Transform3x4 R = AxisRotation(angle, line.direction);
    // This offset keeps the points of the line fixed, since R maps line.origin to R·origin +
    // origin - R·origin.
    R.T = line.origin - R.ApplyToVector(line.origin);
    return ComposeRight(R);
}

Transform3x4 &Transform3x4::RotateFromTo(const UnitVec3d &a, const UnitVec3d &b)
{
    const UnitVec3d lAxis(Cross(a, b));
    const double lAngle = AngleBetween(a, b);
    if (lAxis.valid)
        return RotateAxis(lAngle, lAxis);
    // No valid axis means a and b are parallel. A small angle then means they agree and nothing
    // has to turn; otherwise they are opposite, and a half turn about any perpendicular takes a to
    // b.
    if (lAngle <= kHalfPi)
        return *this;
    const UnitVec3d lPerpendicular(AnyPerpendicular(a));
    return RotateAxis(DegreesToRadians(180.0), lPerpendicular);
}

// I - 2·n·n negates the part along the normal, and T keeps the plane itself in place. For the
// plane z = 3, T is (0,0,6), so a point at z = 5 goes to 1.
Transform3x4 &Transform3x4::Reflect(const Plane &plane)
{
    const Vec3d n = plane.normal;
    Transform3x4 S = Identity() - 2.0 * OuterProduct(n, n);
    S.T = plane.origin - S.ApplyToVector(plane.origin);
    return ComposeRight(S);
}

double Transform3x4::Determinant() const
{
    return (Y.y * Z.z - Y.z * Z.y) * X.x - (Y.x * Z.z - Z.x * Y.z) * X.y + (Y.x * Z.y - Z.x * Y.y) * X.z;
}

// This tests the determinant while Invert tests each pivot, so the two can disagree: a uniform
// scale s has determinant s³ but pivots s.
bool Transform3x4::IsInvertible() const
{
    return !(std::fabs(Determinant()) < kGeometryTolerance.epsilon);
}

// Gauss-Jordan elimination on copies: the steps that turn a into the identity turn b into the
// inverse. The members are written only after the last pivot passes, so on false the transform is
// unchanged.
bool Transform3x4::Invert()
{
    double a[3][3] = {{X.x, X.y, X.z}, {Y.x, Y.y, Y.z}, {Z.x, Z.y, Z.z}};
    double b[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    for (int i = 0; i < 3; ++i) {
        // Taking the largest remaining entry as pivot avoids dividing by a zero or tiny one; b
        // must swap the same rows to stay in step.
        int lPivotRow = i;
        for (int r = i + 1; r < 3; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[lPivotRow][i]))
                lPivotRow = r;
        if (lPivotRow != i) {
            std::swap(a[i], a[lPivotRow]);
            std::swap(b[i], b[lPivotRow]);
        }
        if (std::fabs(a[i][i]) < kGeometryTolerance.epsilon)
            return false;
        const double lInverse = 1.0 / a[i][i];
        for (int c = 0; c < 3; ++c) {
            a[i][c] *= lInverse;
            b[i][c] *= lInverse;
        }
        for (int r = 0; r < 3; ++r) {
            if (r == i)
                continue;
            // Saved first because the loop overwrites a[r][i] and would then subtract with the
            // wrong factor.
            const double f = a[r][i];
            for (int c = 0; c < 3; ++c) {
                a[r][c] -= f * a[i][c];
                b[r][c] -= f * b[i][c];
            }
        }
    }
    const Vec3d lOldT = T;
    X = {b[0][0], b[0][1], b[0][2]};
    Y = {b[1][0], b[1][1], b[1][2]};
    Z = {b[2][0], b[2][1], b[2][2]};
    // Must follow the new axes, as ApplyToVector has to use the inverse here. Scale 2 with T
    // (4,0,0) inverts to scale 0.5 with T (-2,0,0).
    T = -ApplyToVector(lOldT);
    return true;
}

bool Transform3x4::InvertCofactor()
{
    // Cofactors of the matrix whose rows are X, Y and Z.
    const double c00 = Y.y * Z.z - Y.z * Z.y;
    const double c01 = Y.z * Z.x - Y.x * Z.z;
    const double c02 = Y.x * Z.y - Y.y * Z.x;
    const double lDeterminant = X.x * c00 + X.y * c01 + X.z * c02;
    if (std::fabs(lDeterminant) < kGeometryTolerance.epsilon)
        return false;
    const double c10 = X.z * Z.y - X.y * Z.z;
    const double c11 = X.x * Z.z - X.z * Z.x;
    const double c12 = X.y * Z.x - X.x * Z.y;
    const double c20 = X.y * Y.z - X.z * Y.y;
    const double c21 = X.z * Y.x - X.x * Y.z;
    const double c22 = X.x * Y.y - X.y * Y.x;
    const double r = 1.0 / lDeterminant;
    const Vec3d lOldT = T;
    // The adjugate is the transposed cofactor matrix.
    X = {c00 * r, c10 * r, c20 * r};
    Y = {c01 * r, c11 * r, c21 * r};
    Z = {c02 * r, c12 * r, c22 * r};
    T = -ApplyToVector(lOldT);
    return true;
}

// When Invert fails, the copy comes back equal to this transform.
Transform3x4 Transform3x4::Inverse() const
{
    Transform3x4 lCopy = *this;
    lCopy.Invert();
    return lCopy;
}

Transform3x4 &Transform3x4::Transpose()
{
    std::swap(X.y, Y.x);
    std::swap(X.z, Z.x);
    std::swap(Y.z, Z.y);
    T = {};
    return *this;
}

void Transform3x4::NormalMatrix(Transform3x4 &out, bool &outOk) const
{
    out = *this;
    outOk = out.Invert();
    // On failure out stays an untransposed copy of this transform, translation included.
    if (outOk)
        out.Transpose();
}

void Transform3x4::NormalMatrixOriented(Transform3x4 &out, bool &outOk) const
{
    NormalMatrix(out, outOk);
    // A mirroring map reverses the cross product of transformed edges relative to the inverse
    // transpose, so the sign is flipped to match. Mirroring x turns the normal (0,0,1) of the x
    // and y edges into (0,0,-1).
    if (outOk && Determinant() < 0.0)
        out.ComposeRight(UniformScale(-1.0));
}

void Transform3x4::TransformBox(Box3d &out, const Box3d &box) const
{
    if (box.IsUnbounded()) {
        out = Box3d();
        return;
    }
    const Vec3d &lo = box.minimum;
    const Vec3d &hi = box.maximum;
    const Vec3d lCorners[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z},
                               {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}};
    Vec3d lPoint;
    ApplyToPoint(lPoint, lCorners[0]);
    Box3d lResult(lPoint);
    for (int i = 1; i < 8; ++i) {
        ApplyToPoint(lPoint, lCorners[i]);
        lResult.Extend(lPoint);
    }
    // Assigned last because lo and hi refer into box, which may be the same object as out.
    out = lResult;
}

// The direction is not normalized again, so PointAt(t) gives the image of the old point at the
// same t; a scale by 2 leaves a direction of length 2.
void Transform3x4::TransformSegment(Line3d &line) const
{
    line.origin = ApplyToPoint(line.origin);
    const Vec3d d = ApplyToVector(line.direction);
    line.direction.x = d.x;
    line.direction.y = d.y;
    line.direction.z = d.z;
}

Plane Transform3x4::TransformPlane(const Plane &plane, const Transform3x4 &normalMatrix) const
{
    return {ApplyToPoint(plane.origin), UnitVec3d(normalMatrix.ApplyToVector(plane.normal))};
}

Plane Transform3x4::TransformPlane(const Plane &plane) const
{
    Transform3x4 lNormal;
    bool lOk = false;
    NormalMatrix(lNormal, lOk);
    return TransformPlane(plane, lNormal);
}

PlaneFrame Transform3x4::TransformFrame(const PlaneFrame &frame) const
{
    Transform3x4 lNormal;
    bool lOk = false;
    NormalMatrix(lNormal, lOk);
    PlaneFrame lResult;
    lResult.origin = ApplyToPoint(frame.origin);
    lResult.normal = UnitVec3d(lNormal.ApplyToVector(frame.normal));
    lResult.u = ApplyToVector(frame.u);
    lResult.v = ApplyToVector(frame.v);
    // A shear can tilt v towards u, so v is cut back to its part along normal × u. With Y =
    // (1,1,0), v = (0,1,0) maps to (1,1,0) and returns to (0,1,0).
    lResult.Orthogonalize(false);
    return lResult;
}

bool operator==(const Transform3x4 &a, const Transform3x4 &b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.T == b.T;
}

bool EqualWithin(const Transform3x4 &a, const Transform3x4 &b, double tol)
{
    return EqualWithin(a.X, b.X, tol) && EqualWithin(a.Y, b.Y, tol) && EqualWithin(a.Z, b.Z, tol) &&
           EqualWithin(a.T, b.T, tol);
}

} // namespace pqxsdk_2012_0
