#pragma once
/// \file Transform3x4.h
/// An affine transform of twelve doubles: the images X, Y, Z of the axes (the linear part) and
/// the translation T. A point p maps to p.x·X + p.y·Y + p.z·Z + T. `Compose`(A, B) applies B
/// first; every elementary append replaces M by `Compose`(M, E), so E acts in M's local space.

#include "geometryconversion/kernel/Box3d.h"
#include "geometryconversion/kernel/Line3d.h"
#include "geometryconversion/kernel/Plane.h"
#include "geometryconversion/kernel/PlaneFrame.h"
#include "geometryconversion/kernel/Segment3d.h"

namespace pqxsdk_2012_0 {

struct Transform3x4
{
    Vec3d X{1.0, 0.0, 0.0};
    Vec3d Y{0.0, 1.0, 0.0};
    Vec3d Z{0.0, 0.0, 1.0};
    Vec3d T{0.0, 0.0, 0.0};

    /// The identity.
    constexpr Transform3x4() = default;
    constexpr Transform3x4(const Vec3d &pT, const Vec3d &pX, const Vec3d &pY, const Vec3d &pZ) : X(pX), Y(pY), Z(pZ), T(pT) {}
    /// Twelve values in the order X, Y, Z, T, widened.
    explicit Transform3x4(const float pValues[12]);
    /// Four rows of four doubles, translation in the last row: the first three of each row.
    explicit Transform3x4(const double pRows[4][4]);

    static Transform3x4 Identity() { return {}; }
    static Transform3x4 Zero() { return {{}, {}, {}, {}}; }
    static Transform3x4 UniformScale(double s) { return {{}, {s, 0.0, 0.0}, {0.0, s, 0.0}, {0.0, 0.0, s}}; }

    Vec3d GetT() const { return T; }
    void Get(Vec3d &outT, Vec3d &outX, Vec3d &outY, Vec3d &outZ) const
    {
        outT = T;
        outX = X;
        outY = Y;
        outZ = Z;
    }

    Vec3d ApplyToVector(const Vec3d &v) const { return v.x * X + v.y * Y + v.z * Z; }
    Vec3d ApplyToPoint(const Vec3d &p) const { return ApplyToVector(p) + T; }
    void ApplyToPoint(Vec3d &outDestination, const Vec3d &source) const { outDestination = ApplyToPoint(source); }
    void ApplyToVector(Vec3d &outDestination, const Vec3d &source) const { outDestination = ApplyToVector(source); }
    /// w kept.
    void ApplyToHomogeneous(Vec4d &outDestination, const Vec4d &source) const;

    /// this = Compose(this, other): other acts first.
    Transform3x4 &ComposeRight(const Transform3x4 &other);
    /// this = Compose(other, this): other acts after.
    Transform3x4 &ComposeLeft(const Transform3x4 &other);

    Transform3x4 &operator+=(const Transform3x4 &o);
    Transform3x4 &operator-=(const Transform3x4 &o);
    Transform3x4 &operator*=(double s);

    Transform3x4 &Translate(double x, double y, double z) { return Translate(Vec3d(x, y, z)); }
    Transform3x4 &Translate(const Vec3d &v)
    {
        T = T + ApplyToVector(v);
        return *this;
    }
    Transform3x4 &Scale(double sx, double sy, double sz)
    {
        X *= sx;
        Y *= sy;
        Z *= sz;
        return *this;
    }
    Transform3x4 &ScaleLinear(double s) { return Scale(s, s, s); }
    Transform3x4 &RotateX(double angle);
    Transform3x4 &RotateY(double angle);
    Transform3x4 &RotateZ(double angle);
    /// k is taken to be of unit length.
    Transform3x4 &RotateAxis(double angle, const Vec3d &k);
    /// The rotation keeps the line fixed.
    Transform3x4 &RotateAboutLine(double angle, const Line3d &line);
    /// Appends the rotation that turns a onto b; parallel directions turn by a half turn about a
    /// perpendicular axis when opposite and not at all when equal.
    Transform3x4 &RotateFromTo(const UnitVec3d &a, const UnitVec3d &b);
    /// The reflection in the plane.
    Transform3x4 &Reflect(const Plane &plane);

    double Determinant() const;
    bool IsInvertible() const;
    /// Gauss-Jordan with partial pivoting; false and unchanged when a pivot is below `epsilon`.
    bool Invert();
    /// By the adjugate; false and unchanged when the determinant is below `epsilon`.
    bool InvertCofactor();
    /// The inverse, or the unchanged copy when there is none.
    Transform3x4 Inverse() const;
    /// The linear part transposed, T set to 0.
    Transform3x4 &Transpose();
    /// The inverse transpose (for normals); the plain copy with ok false when not invertible.
    void NormalMatrix(Transform3x4 &out, bool &outOk) const;
    /// `NormalMatrix`, negated when the transform turns orientation.
    void NormalMatrixOriented(Transform3x4 &out, bool &outOk) const;

    void TransformBox(Box3d &out, const Box3d &box) const;
    Segment3d TransformSegment(const Segment3d &s) const { return {ApplyToPoint(s.origin), ApplyToVector(s.vector)}; }
    /// In place: the direction is mapped as a vector and not re-normalised; `valid` stays as
    /// it was.
    void TransformSegment(Line3d &line) const;
    Line3d TransformLine(const Line3d &line) const
    {
        return {ApplyToPoint(line.origin), UnitVec3d(ApplyToVector(line.direction))};
    }
    Plane TransformPlane(const Plane &plane) const;
    Plane TransformPlane(const Plane &plane, const Transform3x4 &normalMatrix) const;
    PlaneFrame TransformFrame(const PlaneFrame &frame) const;
};

Transform3x4 Compose(const Transform3x4 &A, const Transform3x4 &B);
/// Linear part w ↦ (u·w)·v.
Transform3x4 OuterProduct(const Vec3d &u, const Vec3d &v);
/// Linear part v ↦ v × w.
Transform3x4 CrossMatrix(const Vec3d &w);
Transform3x4 operator+(const Transform3x4 &a, const Transform3x4 &b);
Transform3x4 operator-(const Transform3x4 &a, const Transform3x4 &b);
Transform3x4 operator*(double s, const Transform3x4 &a);
bool operator==(const Transform3x4 &a, const Transform3x4 &b);
inline bool operator!=(const Transform3x4 &a, const Transform3x4 &b) { return !(a == b); }
bool EqualWithin(const Transform3x4 &a, const Transform3x4 &b, double tol);

} // namespace pqxsdk_2012_0
