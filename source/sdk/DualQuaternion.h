#pragma once
/// \file DualQuaternion.h
/// Rigid motions (rotation and translation) for posing and skinning.

#include "Matrix.h"
#include "Quaternion.h"
#include "Vector.h"

#include <type_traits>

namespace kalvex {

/// The real part (rotation) followed by the dual part (translation): eight floats. A unit
/// dual quaternion for rotation r followed by translation t has real part r and dual part
/// ½·(0, t)·r. `Invert`, `Transform`, `Translation` and `ToScrew` assume unit form and do not
/// normalise; `Normalize` restores it. Rigid motions are blended by screw linear
/// interpolation (`Slerp`), built on the conversion to and from screw parameters.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class DualQuaternion
{
public:
    Quaternion real;
    Quaternion dual;

    /// The identity: real (1, 0, 0, 0), dual (0, 0, 0, 0).
    DualQuaternion() : real(), dual(0.0f, 0.0f, 0.0f, 0.0f) {}
    DualQuaternion(const Quaternion &cReal, const Quaternion &cDual) : real(cReal), dual(cDual) {}
    DualQuaternion(const DualQuaternion &) = default;
    DualQuaternion &operator=(const DualQuaternion &) = default;
    /// Rotate by r, then translate by t.
    DualQuaternion(const Vector &cTranslation, const Quaternion &cRotation);
    /// The rotation by fAngle about the line through the pivot along the axis.
    DualQuaternion(const Vector &cPivot, const Vector &cAxis, float fAngle);
    /// From screw parameters: a turn by fAngle about, and a shift by fDisplacement along, the
    /// line with the given direction (used as given, not normalised) and moment.
    DualQuaternion(float fAngle, float fDisplacement, const Vector &cDirection, const Vector &cMoment);
    /// The rotation and the translation (row 3) of a rigid matrix.
    explicit DualQuaternion(const Matrix &cM);

    DualQuaternion &SetIdentity() { return *this = DualQuaternion(); }

    /// The translation: 2 × the vector part of dual·conjugate(real).
    Vector Translation() const;
    /// The rotation matrix of the real part with the translation in row 3.
    Matrix ToMatrix() const;
    /// Scales both parts by 1/|real| and removes from the dual part its component along the
    /// real part. Returns this.
    DualQuaternion &Normalize();
    /// Quaternion conjugate of both parts. Returns this.
    DualQuaternion &Conjugate();
    /// Negates the dual part. Returns this.
    DualQuaternion &DualConjugate();
    /// `Conjugate`, then `DualConjugate`. Returns this.
    DualQuaternion &DoubleConjugate();
    /// The inverse of a unit dual quaternion (the conjugate). Returns this.
    DualQuaternion &Invert() { return Conjugate(); }

    /// real = r1·r2, dual = r1·d2 + d1·r2 (index 1 is this): applies q first, then this.
    DualQuaternion operator*(const DualQuaternion &cQ) const
    {
        return DualQuaternion(real * cQ.real, real * cQ.dual + dual * cQ.real);
    }
    DualQuaternion &operator*=(const DualQuaternion &cQ) { return *this = *this * cQ; }
    DualQuaternion operator*(float fS) const { return DualQuaternion(real * fS, dual * fS); }
    DualQuaternion operator+(const DualQuaternion &cQ) const { return DualQuaternion(real + cQ.real, dual + cQ.dual); }
    DualQuaternion &operator+=(const DualQuaternion &cQ) { return *this = *this + cQ; }
    DualQuaternion operator-(const DualQuaternion &cQ) const { return DualQuaternion(real - cQ.real, dual - cQ.dual); }
    DualQuaternion &operator-=(const DualQuaternion &cQ) { return *this = *this - cQ; }

    /// 0 to 3: the real part's w, x, y, z; 4 to 7: the dual part's; any other index gives 0.
    float operator[](int i) const;

    /// The point moved by the rigid motion: rotated, then translated.
    Vector Transform(const Vector &cV) const;
    /// The screw parameters of a unit dual quaternion. Without rotation (real w > 0.99999)
    /// the angle is 0 and the direction is that of the translation; a vector part of zero
    /// length with a rotation gives all-zero parameters besides the angle.
    void ToScrew(float &outAngle, float &outDisplacement, Vector &outDirection, Vector &outMoment) const;
    /// Raises the motion to the power e along its screw (angle and displacement times e).
    /// Returns this.
    DualQuaternion &Power(float fE);
    /// Screw linear interpolation from this (t = 0) to q (t = 1); this is unchanged.
    DualQuaternion Slerp(const DualQuaternion &cQ, float fT) const;

private:
    /// The embedding of a point: real identity, dual (0, v).
    explicit DualQuaternion(const Vector &cPoint) : real(), dual(0.0f, cPoint) {}
};

static_assert(std::is_trivially_copyable_v<DualQuaternion> && sizeof(DualQuaternion) == 8 * sizeof(float),
              "DualQuaternion is stored and copied as eight raw floats");

} // namespace kalvex
