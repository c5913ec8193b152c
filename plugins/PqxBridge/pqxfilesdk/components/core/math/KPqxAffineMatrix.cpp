/*
 * Composes, splits and inverts affine transforms for row vectors, with the translation in row 3
 * and the scaling multiplied into the rows of the rotation. The setters go through
 * SetRotationScaled; those that replace a single piece first read the pieces they keep through
 * GetEulerAnglesNormalized and ComputeScaling, which agree on the sign of the scaling. Products
 * and inverses work on the 3×3 part and the translation alone, so the last column takes no part in
 * them.
 */
#include "core/math/KPqxAffineMatrix.h"

#include "core/math/KPqxMathFunctions.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

KPqxMatrix RotationOf(const KPqxVector4 &r)
{
    KPqxMatrix lRotation;
    lRotation.SetEulerXYZ(r);
    return lRotation;
}

KPqxMatrix RotationOf(const KPqxQuaternion &q)
{
    KPqxMatrix lRotation;
    lRotation.SetQuaternion(q);
    return lRotation;
}

} // namespace

KPqxAffineMatrix::KPqxAffineMatrix(const KPqxVector4 &t, const KPqxVector4 &r, const KPqxVector4 &s)
{
    SetTRS(t, r, s);
}

KPqxAffineMatrix::KPqxAffineMatrix(const KPqxVector4 &t, const KPqxQuaternion &q, const KPqxVector4 &s)
{
    SetTQS(t, q, s);
}

void KPqxAffineMatrix::SetRotationScaled(const KPqxMatrix &pRotation, const KPqxVector4 &s)
{
    // Row r takes s[r], so a row vector is scaled along its own axes first and rotated afterwards.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mRows[r][c] = pRotation.Get(r, c) * s[r];
}

void KPqxAffineMatrix::SetTRS(const KPqxVector4 &t, const KPqxVector4 &r, const KPqxVector4 &s)
{
    SetRotationScaled(RotationOf(r), s);
    for (int c = 0; c < 3; ++c)
        mRows[3][c] = t[c];
    mRows[3][3] = 1.0;
}

void KPqxAffineMatrix::SetTQS(const KPqxVector4 &t, const KPqxQuaternion &q, const KPqxVector4 &s)
{
    SetRotationScaled(RotationOf(q), s);
    for (int c = 0; c < 3; ++c)
        mRows[3][c] = t[c];
}

KPqxVector4 KPqxAffineMatrix::GetT() const
{
    return KPqxVector4(mRows[3][0], mRows[3][1], mRows[3][2], 0.0);
}

KPqxVector4 KPqxAffineMatrix::GetR() const
{
    return GetEulerAnglesNormalized();
}

KPqxQuaternion KPqxAffineMatrix::GetQ() const
{
    KPqxQuaternion q;
    // The quaternion is taken from a rotation rebuilt out of the angles, so neither the scaling
    // nor a mirroring of this matrix reaches SetFromMatrix.
    q.SetFromMatrix(RotationOf(GetR()));
    return q;
}

KPqxVector4 KPqxAffineMatrix::GetS() const
{
    return ComputeScaling();
}

void KPqxAffineMatrix::SetT(const KPqxVector4 &t)
{
    // Both arguments are worked out before the rows are overwritten. A mirrored matrix survives
    // the round trip: diagonal (-1, 1, 1) splits into the scaling (-1, -1, -1) and the angles
    // (180, 0, 0), whose product is the same diagonal.
    SetRotationScaled(RotationOf(GetEulerAnglesNormalized()), ComputeScaling());
    for (int c = 0; c < 3; ++c)
        mRows[3][c] = t[c];
}

void KPqxAffineMatrix::SetR(const KPqxVector4 &r)
{
    // The old scaling keeps its sign, so a mirrored matrix stays mirrored under the new rotation.
    SetRotationScaled(RotationOf(r), ComputeScaling());
}

void KPqxAffineMatrix::SetQ(const KPqxQuaternion &q)
{
    SetRotationScaled(RotationOf(q), ComputeScaling());
}

void KPqxAffineMatrix::SetS(const KPqxVector4 &s)
{
    SetRotationScaled(RotationOf(GetEulerAnglesNormalized()), s);
}

void KPqxAffineMatrix::Multiply(KPqxAffineMatrix &pResult, const KPqxAffineMatrix &a, const KPqxAffineMatrix &b)
{
    // Starting from a copy of the result keeps its last column, and lets a or b be the result,
    // since their rows are still read while the product is filled.
    KPqxAffineMatrix lProduct = pResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lProduct.mRows[r][c] = b.mRows[r][0] * a.mRows[0][c] + b.mRows[r][1] * a.mRows[1][c] + b.mRows[r][2] * a.mRows[2][c];
    // The translation of b passes through the 3×3 part of a before that of a is added: with b
    // moving by (1, 0, 0) and a doubling and moving by (5, 0, 0), the sum is 1 * 2 + 5 = 7.
    for (int c = 0; c < 3; ++c)
        lProduct.mRows[3][c] =
            b.mRows[3][0] * a.mRows[0][c] + b.mRows[3][1] * a.mRows[1][c] + b.mRows[3][2] * a.mRows[2][c] + a.mRows[3][c];
    pResult = lProduct;
}

KPqxAffineMatrix KPqxAffineMatrix::operator*(const KPqxAffineMatrix &pOther) const
{
    KPqxAffineMatrix lResult;
    Multiply(lResult, *this, pOther);
    return lResult;
}

KPqxAffineMatrix &KPqxAffineMatrix::operator*=(const KPqxAffineMatrix &pOther)
{
    Multiply(*this, *this, pOther);
    return *this;
}

KPqxVector4 KPqxAffineMatrix::MultT(const KPqxVector4 &p) const
{
    KPqxVector4 lResult(0, 0, 0, 0);
    for (int c = 0; c < 3; ++c)
        lResult[c] = p[0] * mRows[0][c] + p[1] * mRows[1][c] + p[2] * mRows[2][c] + mRows[3][c];
    return lResult;
}

KPqxVector4 KPqxAffineMatrix::MultR(const KPqxVector4 &r) const
{
    KPqxAffineMatrix lRotation;
    lRotation.SetEulerXYZ(r);
    return (*this * lRotation).GetEulerAnglesNormalized();
}

KPqxQuaternion KPqxAffineMatrix::MultQ(const KPqxQuaternion &q) const
{
    KPqxQuaternion lThis, lResult;
    lThis.SetFromMatrix(*this);
    KPqxQuaternion::Product(lResult, lThis, q);
    return lResult;
}

KPqxVector4 KPqxAffineMatrix::MultS(const KPqxVector4 &s) const
{
    KPqxMatrix lScaled;
    // The signs of s come back only through the determinant: for the identity and s = (-1, 2, 3)
    // the row lengths are 1, 2 and 3, the determinant is -6, and the answer is (-1, -2, -3).
    lScaled.ScaleRows(*this, KPqxVector3(s[0], s[1], s[2]));
    return lScaled.ComputeScaling();
}

KPqxAffineMatrix KPqxAffineMatrix::Inverse() const
{
    KPqxAffineMatrix lResult;
    const auto &m = mRows;
    // These three cofactors of the first row give the determinant and, divided by it, the first
    // column of the inverse.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double d = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // Written as a negated test so that a NaN determinant also takes the early return. The limit
    // applies to the product of the scalings: a uniform 0.0004 gives 6.4e-11 and returns the
    // identity, while 0.001 gives 1e-9 and is inverted.
    if (!(d > 1e-10 || d < -1e-10))
        return lResult;
    auto &n = lResult.mRows;
    n[0][0] = c00 / d;
    n[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / d;
    n[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / d;
    n[1][0] = c01 / d;
    n[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / d;
    n[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / d;
    n[2][0] = c02 / d;
    n[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / d;
    n[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / d;
    // Uses the finished 3×3 inverse, so it must come last: undoing the move means sending the
    // negated translation through that inverse.
    for (int c = 0; c < 3; ++c)
        n[3][c] = -(m[3][0] * n[0][c] + m[3][1] * n[1][c] + m[3][2] * n[2][c]);
    return lResult;
}

void KPqxAffineMatrix::InverseOrthogonal(KPqxAffineMatrix &pDestination, const KPqxAffineMatrix &pSource)
{
    const KPqxAffineMatrix s = pSource;
    auto &n = pDestination.mRows;
    // The transpose undoes the rotation and the squared length undoes the scaling: a row (2, 0, 0)
    // gives 2 / 4 = 0.5. No row may have length zero.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            n[r][c] = s.mRows[c][r] / s.mRows[c].SquareLength();
    for (int c = 0; c < 3; ++c)
        n[3][c] = -(s.mRows[3][0] * n[0][c] + s.mRows[3][1] * n[1][c] + s.mRows[3][2] * n[2][c]);
}

int KPqxAffineMatrix::Compare(const KPqxAffineMatrix &pOther, double pTolerance) const
{
    // The byte comparison tells 0.0 from -0.0 and includes the last column of the first three
    // rows, which the tolerance loop below leaves out.
    if (pTolerance == 0.0)
        return std::memcmp(Buffer(), pOther.Buffer(), 15 * sizeof(double));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (KPqxAbs(mRows[r][c] - pOther.mRows[r][c]) > pTolerance)
                return 1;
    return 0;
}

} // namespace pqxsdk_2012_0
