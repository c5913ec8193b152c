#pragma once
/// \file Matrix.h
/// The 4×4 single-precision transformation of the whole system.

#include "Vector.h"

#include <type_traits>

namespace kalvex {

/// Sixteen floats, element (r, c) at index 4·r + c. Points are row vectors multiplied from
/// the left, p' = (x, y, z, w)·M, so the translation sits in row 3 and A·B applied to a point
/// applies A first, then B. Angles are radians.
/// The default constructor leaves the elements unset: matrices are built per node, per
/// frame and per brush stamp, and every user assigns them or calls `SetIdentity` first.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class Matrix
{
public:
    Matrix() {}
    Matrix(const Matrix &) = default;
    Matrix &operator=(const Matrix &) = default;
    /// The arguments in storage order: the first four are row 0.
    Matrix(float f00, float f01, float f02, float f03, float f10, float f11, float f12, float f13, float f20,
           float f21, float f22, float f23, float f30, float f31, float f32, float f33);
    /// Sixteen doubles in storage order, each rounded to single precision.
    explicit Matrix(const double *pElements);

    /// Element (r, c); no range check.
    float &operator()(int iRow, int iColumn) { return m_aElements[4 * iRow + iColumn]; }
    float operator()(int iRow, int iColumn) const { return m_aElements[4 * iRow + iColumn]; }
    operator float *() { return m_aElements; }
    operator const float *() const { return m_aElements; }

    Matrix &SetIdentity();
    /// Exact comparison with the identity, no tolerance.
    bool IsIdentity() const;
    /// True when rows 0 to 2 (their first three elements) are orthonormal within 1e-4;
    /// row 3 and column 3 are not examined, so any translation is allowed.
    bool IsRigid() const;
    Matrix &Transpose();
    /// Replaces the matrix by its inverse (cofactors over an approximate reciprocal of the
    /// determinant, refined once). A singular matrix gives infinite or NaN elements.
    Matrix &Invert();

    /// Sets the whole matrix to Rx(x)·Ry(y)·Rz(z) (angles in radians, no translation).
    Matrix &FromEuler(const Vector &cAngles);
    /// The angles (x, y, z) of `FromEuler`, each in [0, 2π]. In gimbal lock (|cos y| ≤ 0.005)
    /// x is 0 and the remaining rotation goes into z.
    Vector ToEuler() const;
    /// The rotation by −angle about the axis under p·M (by +angle through Matrix·Vector),
    /// the same matrix as `Quaternion`(axis, −angle). Returns this.
    Matrix &FromAxisAngle(const Vector &cAxis, float fAngle);
    /// Elements (r, 0), (r, 1), (r, 2); (r, 3) is unchanged.
    void SetRow(int iRow, const Vector &cV);

    /// The first three components of (v, w)·M.
    Vector Transform(const Vector &cV, float fW) const;
    /// As above; fWOut receives the fourth component.
    Vector Transform(const Vector &cV, float fW, float &fWOut) const;
    /// (v, w)·M divided by its fourth component (one reciprocal).
    Vector ProjectedTransform(const Vector &cV, float fW) const;
    /// v·M through the upper-left 3×3 only: directions ignore the translation.
    Vector TransformDirection(const Vector &cV) const;

    /// The product this·B: applies this first, then B.
    Matrix operator*(const Matrix &cB) const;
    Matrix &operator*=(const Matrix &cB) { return *this = *this * cB; }
    Matrix operator+(const Matrix &cB) const;
    Matrix operator*(float fS) const;
    Matrix &operator*=(float fS) { return *this = *this * fS; }
    /// Exact comparison of all sixteen elements.
    bool operator==(const Matrix &cB) const;

private:
    float m_aElements[16];
};

/// (v, 1)·M without division: the point transformed, translation included.
Vector operator*(const Vector &cV, const Matrix &cM);
/// M·v with v a column vector (translation taken from column 3): the transposed convention.
Vector operator*(const Matrix &cM, const Vector &cV);

static_assert(std::is_trivially_copyable_v<Matrix> && sizeof(Matrix) == 16 * sizeof(float),
              "Matrix is stored and copied as sixteen raw floats");

} // namespace kalvex
