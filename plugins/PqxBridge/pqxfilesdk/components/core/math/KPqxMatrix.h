#pragma once
/// \file KPqxMatrix.h
/// The SDK's 4×4 double matrix: four `KPqxVector4` rows, element m[r][c] the double 4r + c,
/// in the row-vector convention (a point is transformed as p·M; rows 0 to 2 are the images of
/// the axes, row 3 the translation). Angles are in degrees; the X, Y, Z order is Rx·Ry·Rz, the
/// rotation about X applied to a point first.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxQuaternion;

class KPqxMatrix
{
public:
    /// The identity.
    KPqxMatrix() { SetIdentity(); }
    KPqxMatrix(const KPqxMatrix &) = default;
    KPqxMatrix &operator=(const KPqxMatrix &) = default;
    /// From the value of a matrix property, and back.
    explicit KPqxMatrix(const pqxDouble44 &pValue);
    pqxDouble44 ToValue() const;

    KPqxMatrix &SetIdentity();
    double *Buffer() { return mRows[0].Buffer(); }
    const double *Buffer() const { return mRows[0].Buffer(); }
    double Get(int r, int c) const { return mRows[r][c]; }
    double &At(int r, int c) { return mRows[r][c]; }
    KPqxVector4 &operator[](int r) { return mRows[r]; }
    const KPqxVector4 &operator[](int r) const { return mRows[r]; }
    KPqxVector4 GetRow(int r) const { return mRows[r]; }
    KPqxVector4 GetColumn(int c) const { return KPqxVector4(mRows[0][c], mRows[1][c], mRows[2][c], mRows[3][c]); }
    /// Exact equality of the sixteen values (a NaN equals nothing).
    bool IsEqualTo(const KPqxMatrix &pOther) const;
    /// 0 when each of the sixteen values lies within the tolerance of the other's, else 1; with
    /// tolerance 0 the values are compared byte for byte.
    int Compare(const KPqxMatrix &pOther, double pTolerance) const;
    /// The point (x, y, z, 1)·M with x, y and z divided by the resulting w; w = 1.
    KPqxVector4 MultNormalize(const KPqxVector4 &pPoint) const;
    /// a·b, element (i, j) the sum over k of a(i, k)·b(k, j): a point goes through a first.
    static KPqxMatrix Product(const KPqxMatrix &a, const KPqxMatrix &b);
    /// The result becomes left · right (all sixteen values); it may be either operand.
    static void Multiply(KPqxMatrix &pResult, const KPqxMatrix &pRight, const KPqxMatrix &pLeft);

    /// Of the 3×3 part.
    double Determinant() const;
    /// The determinant of the 3×3 part is not negative.
    bool IsRightHanded() const { return Determinant() >= 0.0; }
    /// This matrix becomes the transpose of the source (which may be this matrix).
    void Transpose(const KPqxMatrix &pSource);
    KPqxMatrix Transposed() const;
    /// The source's 3×3 part with row i times s component i; the rest stays.
    void ScaleRows(const KPqxMatrix &pSource, const KPqxVector3 &s);
    void SetDiagonal(const KPqxVector3 &s);
    static KPqxMatrix ScalingMatrix(const KPqxVector3 &s);
    /// The 3×3 part times (or divided by) the scalar; row 3 and column 3 stay.
    KPqxMatrix &operator*=(double s);
    KPqxMatrix &operator/=(double s);
    /// New matrices of the 3×3 part times (or divided by) the scalar, with no translation.
    KPqxMatrix operator*(double s) const;
    KPqxMatrix operator/(double s) const;
    /// All sixteen values negated.
    KPqxMatrix operator-() const;
    /// The lengths of rows 0 to 2, all three negated when the determinant is negative; w = 0.
    KPqxVector4 ComputeScaling() const;

    // Rotations.
    /// The 3×3 part from a quaternion of any length (the zero quaternion gives the identity).
    void SetQuaternion(const KPqxQuaternion &q);
    /// The 3×3 part as Rx(x)·Ry(y)·Rz(z).
    void SetEulerXYZ(const KPqxVector4 &pAngles);
    /// That 3×3 part alone, row by row.
    static void EulerXYZ3(const KPqxVector4 &pAngles, double pRows[3][3]);
    /// X, Y, Z angles of the 3×3 part, which must be a pure rotation.
    KPqxVector4 GetEulerAngles() const;
    /// The same after each row is divided by its signed length (a zero row stays as it is).
    KPqxVector4 GetEulerAnglesNormalized() const;
    /// The same for the 3×3 part `SetQuaternion` makes of the quaternion, without a matrix.
    static KPqxVector4 EulerAnglesNormalizedOf(const KPqxQuaternion &q);
    /// The 3×3 part from the angles as `GetEulerAngles` would give them back.
    void SetEulerXYZNormalized(const KPqxVector4 &pAngles);
    /// A pure rotation: no translation, column 3 zero, m33 = 1.
    void SetEulerRotation(const KPqxVector4 &pAngles);
    /// The 3×3 part from three angles in the order of the index (0 to 11; other values act as 0).
    void SetEulerOrdered(double a1, double a2, double a3, int pOrder);
    void SetEulerOrdered(const KPqxVector4 &pAngles, int pOrder) { SetEulerOrdered(pAngles[0], pAngles[1], pAngles[2], pOrder); }
    /// The three angles of the 3×3 part in the order of the index; w = 0.
    KPqxVector4 GetEulerOrdered(int pOrder) const;

    // Helpers on matrices given as arguments; the 3×3 forms leave row 3 and column 3 alone.
    /// Writes only the 3×3 block as Rx(x)·Ry(y)·Rz(z); returns the matrix.
    static KPqxMatrix &SetEulerXYZ(KPqxMatrix &pMatrix, double x, double y, double z);
    /// The same from a vector of angles; with pIdentity the whole matrix is the identity first.
    static KPqxMatrix &SetRotationAngles3(KPqxMatrix &pMatrix, const KPqxVector3 &pAngles, bool pIdentity = false);
    /// The angles after each row is divided by its signed length (a zero row stays).
    static void GetEulerAnglesNormalized(double pAngles[3], const KPqxMatrix &pMatrix);
    /// The angles of the 3×3 block as it stands.
    static void GetEulerAnglesXYZ(double pAngles[3], const KPqxMatrix &pMatrix);
    static bool IsRightHanded(const KPqxMatrix &pMatrix) { return pMatrix.IsRightHanded(); }
    /// The destination's 3×3 block becomes the source's transpose; the two may be one matrix.
    static void Transpose3x3(KPqxMatrix &pDestination, const KPqxMatrix &pSource);
    /// The result's 3×3 block becomes matrix · source (matrix on the left); the rest of the
    /// result stays. The result may be either operand.
    static void Multiply3x3(KPqxMatrix &pResult, const KPqxMatrix &pSource, const KPqxMatrix &pMatrix);
    /// The result's 3×3 block becomes a · bᵀ; the rest of the result stays. The result may be
    /// either operand.
    static void MultiplyByTransposed3x3(KPqxMatrix &pResult, const KPqxMatrix &b, const KPqxMatrix &a);
    /// The rotation that takes the first orientation to the second: the second's 3×3 block
    /// times the first's transpose (the rest the identity).
    static KPqxMatrix RelativeRotation(const KPqxMatrix &pFrom, const KPqxMatrix &pTo)
    {
        KPqxMatrix lResult;
        MultiplyByTransposed3x3(lResult, pFrom, pTo);
        return lResult;
    }
    /// v times the 3×3 block (the translation ignored).
    static void MultVector3x3(KPqxVector3 &pResult, const KPqxMatrix &pMatrix, const KPqxVector3 &v);
    /// Row i of the destination's 3×3 block is s_i times the source's row i.
    static void ScaleRows(KPqxMatrix &pDestination, const KPqxMatrix &pSource, const KPqxVector3 &s);
    /// The destination's translation is the source's plus t.
    static void AddTranslation(KPqxMatrix &pDestination, const KPqxMatrix &pSource, const KPqxVector3 &t);
    static KPqxVector3 GetTranslation(const KPqxMatrix &pMatrix);
    static void SetTranslation(KPqxMatrix &pMatrix, const KPqxVector3 &t);
    /// The identity carrying the translation.
    static void SetIdentity(KPqxMatrix &pMatrix, const KPqxVector3 &t);

protected:
    KPqxVector4 mRows[4];
};

namespace KPqxMath {
/// The sine of the angle in degrees, its cosine through the out-parameter.
double SinCosDegrees(double pDegrees, double *pCosine);
/// The same for an angle in radians.
double SinCos(double pRadians, double *pCosine);
} // namespace KPqxMath

/// The axis triple (i, j, k) of an ordered rotation index (that of index 0 outside 0 to 11).
const int *KPqxOrderAxes(int pIndex);

/// The Euler angles of the rotation that turns the direction from the pivot to A into the
/// direction from the pivot to B; always true.
bool KPqxRotationFromDirections(const KPqxVector4 &pPivot, const KPqxVector4 &a, const KPqxVector4 &b,
                                KPqxVector4 &pAngles);

} // namespace pqxsdk_2012_0
