/*
 * Builds, combines and reads 4×4 matrices for row vectors, with rotation and scaling in the
 * upper-left 3×3 part and the translation in row 3. Angles in degrees enter through EulerXYZ3 and
 * are read back by EulerAnglesOfEntries; quaternions enter through QuaternionRows. The normalized
 * readers first divide out the signed row lengths that ComputeScaling reports, so angles and
 * scaling taken from one matrix fit together. Many writers touch the 3×3 part alone, so
 * translation and last column survive unless SetIdentity runs first.
 */
#include "core/math/KPqxMatrix.h"

#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxQuaternion.h"

#include <utility>

namespace pqxsdk_2012_0 {

namespace {

// The axis triples of the ordered rotations, by index.
constexpr int kAxes[12][3] = {{0, 1, 2}, {0, 1, 2}, {0, 2, 1}, {0, 2, 1}, {1, 2, 0}, {1, 2, 0},
                              {1, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}, {2, 1, 0}, {2, 1, 0}};

/// The determinant of the 3×3 part of rows given as m[r][c].
template <typename Rows>
double Determinant3x3(const Rows &m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

/// Writes the rotation of a quaternion of any length into the 3×3 part of the rows.
template <typename Rows>
void QuaternionRows(const KPqxQuaternion &q, Rows &m)
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double lSum = x * x + y * y + z * z + w * w;
    // Dividing by the squared length makes normalizing q unnecessary, and a zero quaternion gives
    // the identity. For (0, 0, 2, 2) the sum is 8 and s is 0.25, so the first row becomes (0, 1,
    // 0), a quarter turn about Z.
    const double s = lSum == 0.0 ? 0.0 : 2.0 / lSum;
    m[0][0] = 1 - s * (y * y + z * z);
    m[0][1] = s * (x * y + w * z);
    m[0][2] = s * (x * z - w * y);
    m[1][0] = s * (x * y - w * z);
    m[1][1] = 1 - s * (x * x + z * z);
    m[1][2] = s * (y * z + w * x);
    m[2][0] = s * (x * z + w * y);
    m[2][1] = s * (y * z - w * x);
    m[2][2] = 1 - s * (x * x + y * y);
}

/// The X, Y, Z angles of a pure rotation whose 3×3 entries the function gives as m(r, c); each
/// entry is asked for only where the angles need it.
template <typename Entries>
KPqxVector4 EulerAnglesOfEntries(const Entries &m)
{
    // In a rotation from EulerXYZ3 this entry is minus the sine of the Y angle. Near ±1 (Y within
    // about 0.08° of ±90°) X and Z turn about the same axis, so Z is reported as 0 and X takes the
    // whole turn: (30, -90, 20) reads (50, -90, 0), and (30, 90, 20) reads (10, 90, 0). These
    // branches also keep a value rounded slightly past 1 away from the arcsine, which would give
    // NaN.
    const double m02 = m(0, 2);
    if (m02 >= 0.999999)
        return KPqxVector4(KPqxAtan2Degrees(-m(2, 1), -m(2, 0)), -90.0, 0.0, 0.0);
    if (m02 <= -0.999999)
        return KPqxVector4(KPqxAtan2Degrees(m(1, 0), m(1, 1)), 90.0, 0.0, 0.0);
    const double m12 = m(1, 2), m22 = m(2, 2);
    const double lX = KPqxAtan2Degrees(m12, m22);
    const double m01 = m(0, 1), m00 = m(0, 0);
    return KPqxVector4(lX, -KPqxAsinDegrees(m02), KPqxAtan2Degrees(m01, m00), 0.0);
}

/// The Euler angles of the 3×3 part of the rows once each row is divided by its length,
/// negated when the determinant is negative. A row scaled to nothing stays as it is, so that its
/// zeros do not turn into NaN. Adding 0 turns a quotient of −0 into 0, so that a mirrored axis
/// reads 180°, not −180°. A row of length exactly 1 (most rows of a rotation) skips the
/// division, which would give the same value. Only the entries the angles use are divided.
template <typename Rows>
KPqxVector4 NormalizedEulerAnglesOfRows(const Rows &m)
{
    double lScaling[3];
    for (int r = 0; r < 3; ++r)
        lScaling[r] = KPqxLength(m[r][0], m[r][1], m[r][2]);
    // Negating all three lengths, an odd number, turns a mirrored set of rows into a proper
    // rotation, which is the only thing the angle formulas can describe.
    if (Determinant3x3(m) < 0.0)
        for (double &lRow : lScaling)
            lRow = -lRow;
    return EulerAnglesOfEntries([&](int r, int c) {
        if (lScaling[r] == 1.0)
            return m[r][c] + 0.0;
        return lScaling[r] != 0.0 ? m[r][c] / lScaling[r] + 0.0 : m[r][c];
    });
}

} // namespace

const int *KPqxOrderAxes(int pIndex)
{
    // An index outside the table falls back to the first triple. Entries come in pairs with equal
    // axes, and the lowest bit of the index tells the two apart in the ordered functions.
    return kAxes[pIndex >= 0 && pIndex < 12 ? pIndex : 0];
}

KPqxMatrix::KPqxMatrix(const pqxDouble44 &pValue)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mRows[r][c] = pValue[r][c];
}

pqxDouble44 KPqxMatrix::ToValue() const
{
    pqxDouble44 lValue;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lValue[r][c] = mRows[r][c];
    return lValue;
}

KPqxMatrix &KPqxMatrix::SetIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mRows[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

bool KPqxMatrix::IsEqualTo(const KPqxMatrix &pOther) const
{
    // Exact comparison of all sixteen values: 0.0 equals -0.0, and a matrix holding a NaN is not
    // equal even to itself.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(mRows[r][c] == pOther.mRows[r][c]))
                return false;
    return true;
}

double KPqxMatrix::Determinant() const
{
    return Determinant3x3(mRows);
}

void KPqxMatrix::Transpose(const KPqxMatrix &pSource)
{
    // The copy lets a matrix be transposed onto itself, as the loop would otherwise read entries
    // it has already replaced.
    const KPqxMatrix lSource = pSource;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mRows[r][c] = lSource.mRows[c][r];
}

KPqxMatrix KPqxMatrix::Transposed() const
{
    KPqxMatrix lResult;
    lResult.Transpose(*this);
    return lResult;
}

void KPqxMatrix::ScaleRows(const KPqxMatrix &pSource, const KPqxVector3 &s)
{
    // Each entry depends only on the same entry of the source, so the source may be this matrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mRows[r][c] = pSource.mRows[r][c] * s[r];
}

void KPqxMatrix::SetDiagonal(const KPqxVector3 &s)
{
    for (int i = 0; i < 3; ++i)
        mRows[i][i] = s[i];
}

KPqxMatrix KPqxMatrix::ScalingMatrix(const KPqxVector3 &s)
{
    // Relies on a new matrix being the identity, because SetDiagonal leaves the entries off the
    // diagonal alone.
    KPqxMatrix lMatrix;
    lMatrix.SetDiagonal(s);
    return lMatrix;
}

KPqxMatrix &KPqxMatrix::operator*=(double s)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mRows[r][c] *= s;
    return *this;
}

KPqxMatrix &KPqxMatrix::operator/=(double s)
{
    return *this *= 1.0 / s;
}

KPqxMatrix KPqxMatrix::operator*(double s) const
{
    // The result starts as a new matrix, so the translation of this one is not carried over,
    // whereas operator*= leaves it in place.
    KPqxMatrix lResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lResult.mRows[r][c] = mRows[r][c] * s;
    return lResult;
}

KPqxMatrix KPqxMatrix::operator/(double s) const
{
    return *this * (1.0 / s);
}

KPqxMatrix KPqxMatrix::operator-() const
{
    KPqxMatrix lResult;
    // Negates whole rows, the translation and the last column included, unlike the scalar
    // products.
    for (int r = 0; r < 4; ++r)
        lResult.mRows[r] = -mRows[r];
    return lResult;
}

KPqxVector4 KPqxMatrix::ComputeScaling() const
{
    KPqxVector4 lScaling(mRows[0].Length(), mRows[1].Length(), mRows[2].Length(), 0.0);
    // The lengths cannot show which axis is mirrored, so all three turn negative: diagonal (-2, 3,
    // 4) has determinant -24 and gives (-2, -3, -4). GetEulerAnglesNormalized applies the same
    // rule and reads (180, 0, 0) for it.
    if (Determinant() < 0.0)
        for (int i = 0; i < 3; ++i)
            lScaling[i] = -lScaling[i];
    return lScaling;
}

// ----- rotations -----

void KPqxMatrix::SetQuaternion(const KPqxQuaternion &q)
{
    QuaternionRows(q, mRows);
}

void KPqxMatrix::SetEulerXYZ(const KPqxVector4 &pAngles)
{
    double lRows[3][3];
    EulerXYZ3(pAngles, lRows);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mRows[r][c] = lRows[r][c];
}

namespace {

/// The sine and cosine of the angle in degrees. A zero angle (either sign) is answered without
/// the library call, with the values the call gives for it: the sine is the zero itself, the
/// cosine 1. Most nodes turn about one axis or none, and the call costs more than the rest of
/// the matrix.
inline void SinCosOfDegrees(double pDegrees, double &pSine, double &pCosine)
{
    const double lRadians = pDegrees * kPqxDegreesToRadians;
    if (lRadians == 0.0) {
        pSine = lRadians;
        pCosine = 1.0;
        return;
    }
    pSine = std::sin(lRadians);
    pCosine = std::cos(lRadians);
}

} // namespace

void KPqxMatrix::EulerXYZ3(const KPqxVector4 &pAngles, double pRows[3][3])
{
    // The product turns about X first, then Y, then Z. For (0, 0, 90) the first row is (0, 1, 0),
    // so the X axis lands on Y. EulerAnglesOfEntries inverts exactly this layout, so the two must
    // change together.
    double sx, cx, sy, cy, sz, cz;
    SinCosOfDegrees(pAngles[0], sx, cx);
    SinCosOfDegrees(pAngles[1], sy, cy);
    SinCosOfDegrees(pAngles[2], sz, cz);
    double(*m)[3] = pRows;
    m[0][0] = cz * cy;
    m[0][1] = sz * cy;
    m[0][2] = -sy;
    m[1][0] = sy * sx * cz - sz * cx;
    m[1][1] = sy * sx * sz + cz * cx;
    m[1][2] = cy * sx;
    m[2][0] = sy * cx * cz + sz * sx;
    m[2][1] = sy * cx * sz - cz * sx;
    m[2][2] = cy * cx;
}

KPqxVector4 KPqxMatrix::GetEulerAngles() const
{
    // The entries are read as they stand, so the rows must already be of unit length; a scaled
    // matrix needs GetEulerAnglesNormalized.
    return EulerAnglesOfEntries([this](int r, int c) { return mRows[r][c]; });
}

KPqxVector4 KPqxMatrix::GetEulerAnglesNormalized() const
{
    return NormalizedEulerAnglesOfRows(mRows);
}

KPqxVector4 KPqxMatrix::EulerAnglesNormalizedOf(const KPqxQuaternion &q)
{
    double lRows[3][3];
    QuaternionRows(q, lRows);
    return NormalizedEulerAnglesOfRows(lRows);
}

void KPqxMatrix::SetEulerXYZNormalized(const KPqxVector4 &pAngles)
{
    KPqxMatrix lScratch;
    // The round trip brings the angles into the range the reader gives, Y within ±90 and the
    // others within ±180, for the same rotation. (0, 120, 0) becomes Y = 60 with X and Z at -180.
    lScratch.SetEulerXYZ(pAngles);
    SetEulerXYZ(lScratch.GetEulerAngles());
}

void KPqxMatrix::SetEulerRotation(const KPqxVector4 &pAngles)
{
    // Clears the translation and the last column, which SetEulerXYZ alone would leave.
    SetIdentity();
    SetEulerXYZ(pAngles);
}

void KPqxMatrix::SetEulerOrdered(double a1, double a2, double a3, int pOrder)
{
    // Must come before the bit tests: KPqxOrderAxes would fall back to the first axes by itself,
    // but the bits of a bad index would still choose the sign and the formulas.
    if (pOrder < 0 || pOrder > 11)
        pOrder = 0;
    // Bit 2 marks the axis triples that are odd permutations. Negating their angles lets one set
    // of formulas serve both kinds: order 2 with a2 = 90 has sj = -1 and sets m[0][1] to 1, the
    // entry EulerXYZ3 gives for 90° about Z.
    const double f = (pOrder & 2) ? -kPqxDegreesToRadians : kPqxDegreesToRadians;
    const double ci = std::cos(a1 * f), si = std::sin(a1 * f);
    const double cj = std::cos(a2 * f), sj = std::sin(a2 * f);
    const double ch = std::cos(a3 * f), sh = std::sin(a3 * f);
    const double cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    const int *lAxes = KPqxOrderAxes(pOrder);
    const int i = lAxes[0], j = lAxes[1], k = lAxes[2];
    auto &m = mRows;
    // Even orders turn about three different axes, and order 0 gives the same matrix as EulerXYZ3.
    // Odd orders use the first axis again for the third turn.
    if (!(pOrder & 1)) {
        m[i][i] = cj * ch;
        m[i][j] = cj * sh;
        m[i][k] = -sj;
        m[j][i] = sj * sc - cs;
        m[j][j] = sj * ss + cc;
        m[j][k] = cj * si;
        m[k][i] = sj * cc + ss;
        m[k][j] = sj * cs - sc;
        m[k][k] = cj * ci;
    } else {
        m[i][i] = cj;
        m[i][j] = sj * sh;
        m[i][k] = -sj * ch;
        m[j][i] = sj * si;
        m[j][j] = cc - cj * ss;
        m[j][k] = cj * sc + cs;
        m[k][i] = sj * ci;
        m[k][j] = -cj * cs - sc;
        m[k][k] = cj * cc - ss;
    }
}

KPqxVector4 KPqxMatrix::GetEulerOrdered(int pOrder) const
{
    if (pOrder < 0 || pOrder > 11)
        pOrder = 0;
    const int *lAxes = KPqxOrderAxes(pOrder);
    const int i = lAxes[0], j = lAxes[1], k = lAxes[2];
    const auto &m = mRows;
    double a1, a2, a3;
    if (pOrder & 1) {
        // With a repeated axis, r is the size of the sine of the middle angle, so a2 comes out
        // between 0 and 180 before the sign factor.
        const double r = KPqxSqrt(m[k][i] * m[k][i] + m[j][i] * m[j][i]);
        a2 = KPqxAtan2(r, m[i][i]);
        if (r > 1.6e-9) {
            a1 = KPqxAtan2(m[j][i], m[k][i]);
            a3 = KPqxAtan2(m[i][j], -m[i][k]);
        } else {
            // With almost no sine the first and third turns share an axis and only their
            // combination is known, so a1 takes it all: order 1 with (30, 0, 20) reads (50, 0, 0).
            a1 = KPqxAtan2(-m[k][j], m[j][j]);
            a3 = 0.0;
        }
    } else {
        // With three different axes, r is the size of the cosine of the middle angle, so a2 stays
        // within ±90 and the shared-axis case arises near those ends.
        const double r = KPqxSqrt(m[i][i] * m[i][i] + m[i][j] * m[i][j]);
        a2 = KPqxAtan2(-m[i][k], r);
        if (r > 1.6e-9) {
            a1 = KPqxAtan2(m[j][k], m[k][k]);
            a3 = KPqxAtan2(m[i][j], m[i][i]);
        } else {
            a1 = KPqxAtan2(-m[k][j], m[j][j]);
            a3 = 0.0;
        }
    }
    // Undoes the negation SetEulerOrdered applies for the same orders.
    const double f = (pOrder & 2) ? -kPqxRadiansToDegrees : kPqxRadiansToDegrees;
    return KPqxVector4(a1 * f, a2 * f, a3 * f, 0.0);
}

bool KPqxRotationFromDirections(const KPqxVector4 &pPivot, const KPqxVector4 &a, const KPqxVector4 &b,
                                KPqxVector4 &pAngles)
{
    KPqxVector4 u, v;
    // Unit vectors make the comparisons below depend on direction alone, not on how far the points
    // lie from the pivot.
    u.SetNormalized(a - pPivot);
    v.SetNormalized(b - pPivot);
    const auto lWithin = [](const KPqxVector4 &d) {
        return KPqxAbs(d[0]) <= 0.001 && KPqxAbs(d[1]) <= 0.001 && KPqxAbs(d[2]) <= 0.001;
    };
    if (lWithin(u - v)) {
        pAngles = KPqxVector4(0, 0, 0, 0);
        return true;
    }
    if (lWithin(u + v)) {
        pAngles = KPqxVector4(180, 0, 0, 0);
        return true;
    }
    KPqxQuaternion q;
    q.SetShortestArc(u, v);
    KPqxMatrix lScratch;
    lScratch.SetQuaternion(q);
    // QuaternionRows writes unit rows whatever the length of q, so the plain reader is enough
    // here.
    pAngles = lScratch.GetEulerAngles();
    return true;
}

// ----- helpers on matrices given as arguments -----

KPqxMatrix &KPqxMatrix::SetEulerXYZ(KPqxMatrix &pMatrix, double x, double y, double z)
{
    pMatrix.SetEulerXYZ(KPqxVector4(x, y, z, 0.0));
    return pMatrix;
}

KPqxMatrix &KPqxMatrix::SetRotationAngles3(KPqxMatrix &pMatrix, const KPqxVector3 &pAngles, bool pIdentity)
{
    // Without the flag, the matrix keeps its translation and last column, and only its 3×3 part is
    // replaced.
    if (pIdentity)
        pMatrix.SetIdentity();
    return SetEulerXYZ(pMatrix, pAngles[0], pAngles[1], pAngles[2]);
}

void KPqxMatrix::GetEulerAnglesNormalized(double pAngles[3], const KPqxMatrix &pMatrix)
{
    const KPqxVector4 lAngles = pMatrix.GetEulerAnglesNormalized();
    for (int i = 0; i < 3; ++i)
        pAngles[i] = lAngles[i];
}

void KPqxMatrix::GetEulerAnglesXYZ(double pAngles[3], const KPqxMatrix &pMatrix)
{
    const KPqxVector4 lAngles = pMatrix.GetEulerAngles();
    for (int i = 0; i < 3; ++i)
        pAngles[i] = lAngles[i];
}

void KPqxMatrix::Multiply3x3(KPqxMatrix &pResult, const KPqxMatrix &pSource, const KPqxMatrix &pMatrix)
{
    // Row vectors meet pMatrix first and pSource second. The local block holds the product until
    // it is complete, so the result may be either operand.
    double lBlock[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lBlock[r][c] = pMatrix.mRows[r][0] * pSource.mRows[0][c] + pMatrix.mRows[r][1] * pSource.mRows[1][c]
                           + pMatrix.mRows[r][2] * pSource.mRows[2][c];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pResult.mRows[r][c] = lBlock[r][c];
}

void KPqxMatrix::MultiplyByTransposed3x3(KPqxMatrix &pResult, const KPqxMatrix &b, const KPqxMatrix &a)
{
    // Entry (r, c) is the dot product of row r of a and row c of b, that is a times the transpose
    // of b. When b is a pure rotation, this applies a and then undoes b. The parameters come in
    // the order b, a.
    double lBlock[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            lBlock[r][c] = a.mRows[r][0] * b.mRows[c][0] + a.mRows[r][1] * b.mRows[c][1] + a.mRows[r][2] * b.mRows[c][2];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pResult.mRows[r][c] = lBlock[r][c];
}

void KPqxMatrix::Transpose3x3(KPqxMatrix &pDestination, const KPqxMatrix &pSource)
{
    // In place, the plain loop would copy [1][0] into [0][1] and then read that new value back for
    // [1][0], so the pairs are swapped instead.
    if (&pDestination == &pSource) {
        std::swap(pDestination.mRows[0][1], pDestination.mRows[1][0]);
        std::swap(pDestination.mRows[0][2], pDestination.mRows[2][0]);
        std::swap(pDestination.mRows[1][2], pDestination.mRows[2][1]);
        return;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pDestination.mRows[r][c] = pSource.mRows[c][r];
}

void KPqxMatrix::MultVector3x3(KPqxVector3 &pResult, const KPqxMatrix &pMatrix, const KPqxVector3 &v)
{
    const auto &m = pMatrix.mRows;
    // Copied out first so that the result may be v itself. The translation is left out, which
    // suits directions rather than points.
    const double x = v[0], y = v[1], z = v[2];
    for (int c = 0; c < 3; ++c)
        pResult[c] = x * m[0][c] + y * m[1][c] + z * m[2][c];
}

void KPqxMatrix::ScaleRows(KPqxMatrix &pDestination, const KPqxMatrix &pSource, const KPqxVector3 &s)
{
    pDestination.ScaleRows(pSource, s);
}

void KPqxMatrix::AddTranslation(KPqxMatrix &pDestination, const KPqxMatrix &pSource, const KPqxVector3 &t)
{
    // Only the translation row is written; the 3×3 part of the source does not reach the
    // destination, and the two may be the same matrix.
    for (int c = 0; c < 3; ++c)
        pDestination.mRows[3][c] = pSource.mRows[3][c] + t[c];
}

KPqxVector3 KPqxMatrix::GetTranslation(const KPqxMatrix &pMatrix)
{
    return KPqxVector3(pMatrix.mRows[3][0], pMatrix.mRows[3][1], pMatrix.mRows[3][2]);
}

void KPqxMatrix::SetTranslation(KPqxMatrix &pMatrix, const KPqxVector3 &t)
{
    for (int c = 0; c < 3; ++c)
        pMatrix.mRows[3][c] = t[c];
}

void KPqxMatrix::SetIdentity(KPqxMatrix &pMatrix, const KPqxVector3 &t)
{
    // The reset has to come first, as it would wipe a translation already set.
    pMatrix.SetIdentity();
    SetTranslation(pMatrix, t);
}

double KPqxMath::SinCosDegrees(double pDegrees, double *pCosine)
{
    return SinCos(pDegrees * kPqxDegreesToRadians, pCosine);
}

double KPqxMath::SinCos(double pRadians, double *pCosine)
{
    // The cosine is optional: a null pointer skips it, and the sine is returned either way.
    if (pCosine)
        *pCosine = std::cos(pRadians);
    return std::sin(pRadians);
}

} // namespace pqxsdk_2012_0
