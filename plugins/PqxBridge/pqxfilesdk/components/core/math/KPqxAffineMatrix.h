#pragma once
/// \file KPqxAffineMatrix.h
/// The SDK's transform: a matrix made of a translation T, a rotation R (X, Y, Z Euler angles)
/// or Q (a quaternion), and a scaling S. The decomposition takes S as the signed row lengths
/// and R from the rows divided by them; the composition scales the rows of the rotation.

#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"

namespace pqxsdk_2012_0 {

class KPqxAffineMatrix : public KPqxMatrix
{
public:
    /// The identity.
    KPqxAffineMatrix() = default;
    KPqxAffineMatrix(const KPqxVector4 &t, const KPqxVector4 &r, const KPqxVector4 &s);
    KPqxAffineMatrix(const KPqxVector4 &t, const KPqxQuaternion &q, const KPqxVector4 &s);
    static KPqxAffineMatrix KPqxAffineMatrixCopy(const KPqxAffineMatrix &m) { return m; }
    static KPqxAffineMatrix KPqxAffineMatrixTRS(const KPqxVector4 &t, const KPqxVector4 &r, const KPqxVector4 &s)
    {
        return KPqxAffineMatrix(t, r, s);
    }
    static KPqxAffineMatrix KPqxAffineMatrixTQS(const KPqxVector4 &t, const KPqxQuaternion &q, const KPqxVector4 &s)
    {
        return KPqxAffineMatrix(t, q, s);
    }

    KPqxAffineMatrix &SetIdentity()
    {
        KPqxMatrix::SetIdentity();
        return *this;
    }
    /// The 3×3 part and the translation, m33 = 1; column 3 stays.
    void SetTRS(const KPqxVector4 &t, const KPqxVector4 &r, const KPqxVector4 &s);
    /// The 3×3 part and the translation; nothing else changes.
    void SetTQS(const KPqxVector4 &t, const KPqxQuaternion &q, const KPqxVector4 &s);

    /// Translation, rotation angles, quaternion and scaling; w of the vectors 0.
    KPqxVector4 GetT() const;
    KPqxVector4 GetR() const;
    KPqxQuaternion GetQ() const;
    KPqxVector4 GetS() const;
    /// Each rebuilds the 3×3 part from the decomposition (any shear goes) with one piece new.
    void SetT(const KPqxVector4 &t);
    void SetR(const KPqxVector4 &r);
    void SetQ(const KPqxQuaternion &q);
    void SetS(const KPqxVector4 &s);

    /// The result applies b first and then a (the stored-row product b × a); the result may be
    /// a or b. Column 3 and m33 of the result are not written.
    static void Multiply(KPqxAffineMatrix &pResult, const KPqxAffineMatrix &a, const KPqxAffineMatrix &b);
    /// This * other applies other first.
    KPqxAffineMatrix operator*(const KPqxAffineMatrix &pOther) const;
    KPqxAffineMatrix &operator*=(const KPqxAffineMatrix &pOther);
    /// The point times the 3×3 part plus the translation; w 0.
    KPqxVector4 MultT(const KPqxVector4 &p) const;
    /// The angles of this * (the rotation of the given angles).
    KPqxVector4 MultR(const KPqxVector4 &r) const;
    /// q(this) ⊗ q.
    KPqxQuaternion MultQ(const KPqxQuaternion &q) const;
    /// The scaling of the rows of this times s.
    KPqxVector4 MultS(const KPqxVector4 &s) const;
    /// The general inverse; the identity for a 3×3 determinant within ±1e-10 (or NaN).
    KPqxAffineMatrix Inverse() const;
    /// The inverse of a matrix whose rows are orthogonal, into the destination (which may be
    /// the source). Column 3 and m33 of the destination are not written.
    static void InverseOrthogonal(KPqxAffineMatrix &pDestination, const KPqxAffineMatrix &pSource);
    /// With tolerance 0: the first fifteen doubles byte for byte (0 when identical); otherwise
    /// 1 when a value of the 3×3 part or the translation differs by more than the tolerance.
    int Compare(const KPqxAffineMatrix &pOther, double pTolerance = 1e-6) const;
    bool operator==(const KPqxAffineMatrix &pOther) const { return Compare(pOther, 1e-6) == 0; }
    bool operator!=(const KPqxAffineMatrix &pOther) const { return !(*this == pOther); }

private:
    /// The 3×3 part as the rotation's rows times the scaling.
    void SetRotationScaled(const KPqxMatrix &pRotation, const KPqxVector4 &s);
};

} // namespace pqxsdk_2012_0
