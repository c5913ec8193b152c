/*
 * Implements a 4×4 float matrix stored row by row, with vectors as rows on the left: the
 * translation sits in the fourth row, and A·B applies A first. The rotation builders and ToEuler
 * follow this layout. Products, sums and the inverse run on SSE with unaligned loads and stores,
 * so m_aElements needs no 16-byte alignment. Methods that return a Matrix reference change the
 * object in place, while the arithmetic operators build a new result.
 */
#include "Matrix.h"

#include <cmath>
#include <xmmintrin.h>

namespace kalvex {

Matrix::Matrix(float f00, float f01, float f02, float f03, float f10, float f11, float f12, float f13, float f20,
               float f21, float f22, float f23, float f30, float f31, float f32, float f33)
    : m_aElements{f00, f01, f02, f03, f10, f11, f12, f13, f20, f21, f22, f23, f30, f31, f32, f33}
{
}

Matrix::Matrix(const double *pElements)
{
    for (int i = 0; i < 16; ++i)
        m_aElements[i] = float(pElements[i]);
}

Matrix &Matrix::SetIdentity()
{
    // In row order the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m_aElements[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

bool Matrix::IsIdentity() const
{
    for (int i = 0; i < 16; ++i)
        if (m_aElements[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

// Tests that the rows of the upper 3×3 part have length 1 and are perpendicular to each other, in
// double so that rounding stays far below the tolerance. Translation, fourth column and handedness
// are not looked at, so a mirroring passes.
bool Matrix::IsRigid() const
{
    auto Dot = [this](int iRow1, int iRow2) {
        const Matrix &cM = *this;
        return double(cM(iRow1, 0)) * cM(iRow2, 0) + double(cM(iRow1, 1)) * cM(iRow2, 1) +
               double(cM(iRow1, 2)) * cM(iRow2, 2);
    };
    const double fTolerance = 1e-4;
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        const double fSquare = Dot(iRow, iRow);
        // The negated form rejects NaN, for which both comparisons are false. The tolerance
        // applies to the squared length: a length of 1.00004 passes (square 1.00008), 1.0001 does
        // not (1.0002).
        if (!(fSquare > 1.0 - fTolerance && fSquare < 1.0 + fTolerance))
            return false;
    }
    const double aCross[3] = {Dot(0, 1), Dot(0, 2), Dot(2, 1)};
    for (double fCross : aCross)
        if (!(fCross > -fTolerance && fCross < fTolerance))
            return false;
    return true;
}

Matrix &Matrix::Transpose()
{
    // Only pairs above the diagonal are visited; going over all sixteen elements would swap each
    // pair back.
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iColumn = iRow + 1; iColumn < 4; ++iColumn)
        {
            const float fSwap = (*this)(iRow, iColumn);
            (*this)(iRow, iColumn) = (*this)(iColumn, iRow);
            (*this)(iColumn, iRow) = fSwap;
        }
    return *this;
}

Matrix &Matrix::Invert()
{
    // Cramer's rule four lanes at a time. The matrix is read transposed, with the row
    // halves arranged so that one lane pattern serves every 2×2 sub-determinant: products
    // of two rows give the sub-determinants of that row pair, shuffles pair them with the
    // remaining rows, and the sums build the sixteen cofactors (already in inverse order).
    float *pM = m_aElements;
    const __m128 cZero = _mm_setzero_ps();
    __m128 cTmp = _mm_loadh_pi(_mm_loadl_pi(cZero, reinterpret_cast<const __m64 *>(pM)),
                               reinterpret_cast<const __m64 *>(pM + 4));
    __m128 cRow1 = _mm_loadh_pi(_mm_loadl_pi(cZero, reinterpret_cast<const __m64 *>(pM + 8)),
                                reinterpret_cast<const __m64 *>(pM + 12));
    // 0x88 picks lanes 0 and 2 of each operand, 0xDD lanes 1 and 3. With elements m0 to m15, cRow0
    // becomes (m0, m4, m8, m12), while cRow1, its operands exchanged, becomes (m9, m13, m1, m5):
    // cRow1 and cRow3 carry their halves swapped.
    __m128 cRow0 = _mm_shuffle_ps(cTmp, cRow1, 0x88);
    cRow1 = _mm_shuffle_ps(cRow1, cTmp, 0xDD);
    cTmp = _mm_loadh_pi(_mm_loadl_pi(cZero, reinterpret_cast<const __m64 *>(pM + 2)),
                        reinterpret_cast<const __m64 *>(pM + 6));
    __m128 cRow3 = _mm_loadh_pi(_mm_loadl_pi(cZero, reinterpret_cast<const __m64 *>(pM + 10)),
                                reinterpret_cast<const __m64 *>(pM + 14));
    __m128 cRow2 = _mm_shuffle_ps(cTmp, cRow3, 0x88);
    cRow3 = _mm_shuffle_ps(cRow3, cTmp, 0xDD);

    __m128 cMinor0, cMinor1, cMinor2, cMinor3;

    // 0xB1 swaps neighbouring lanes and 0x4E the halves, so the difference of the two shuffles of
    // one product holds 2×2 determinants: lane 0 of cMinor0 starts as m9·(m14·m7 − m6·m15).
    cTmp = _mm_mul_ps(cRow2, cRow3);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0xB1);
    cMinor0 = _mm_mul_ps(cRow1, cTmp);
    cMinor1 = _mm_mul_ps(cRow0, cTmp);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0x4E);
    cMinor0 = _mm_sub_ps(_mm_mul_ps(cRow1, cTmp), cMinor0);
    cMinor1 = _mm_sub_ps(_mm_mul_ps(cRow0, cTmp), cMinor1);
    // cRow0 is in natural order, so lane 0 combines matrix rows 0, 1 and 3 and belongs to the
    // cofactor of row 2; swapping the halves moves it to lane 2.
    cMinor1 = _mm_shuffle_ps(cMinor1, cMinor1, 0x4E);

    cTmp = _mm_mul_ps(cRow1, cRow2);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0xB1);
    cMinor0 = _mm_add_ps(_mm_mul_ps(cRow3, cTmp), cMinor0);
    cMinor3 = _mm_mul_ps(cRow0, cTmp);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0x4E);
    cMinor0 = _mm_sub_ps(cMinor0, _mm_mul_ps(cRow3, cTmp));
    cMinor3 = _mm_sub_ps(_mm_mul_ps(cRow0, cTmp), cMinor3);
    cMinor3 = _mm_shuffle_ps(cMinor3, cMinor3, 0x4E);

    // cRow1 and cRow3 are both half-swapped, so one is turned back before they are multiplied.
    cTmp = _mm_mul_ps(_mm_shuffle_ps(cRow1, cRow1, 0x4E), cRow3);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0xB1);
    // cRow2 stays half-swapped from here on and the later blocks rely on it, so they cannot move
    // above this line.
    cRow2 = _mm_shuffle_ps(cRow2, cRow2, 0x4E);
    cMinor0 = _mm_add_ps(_mm_mul_ps(cRow2, cTmp), cMinor0);
    cMinor2 = _mm_mul_ps(cRow0, cTmp);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0x4E);
    cMinor0 = _mm_sub_ps(cMinor0, _mm_mul_ps(cRow2, cTmp));
    cMinor2 = _mm_sub_ps(_mm_mul_ps(cRow0, cTmp), cMinor2);
    cMinor2 = _mm_shuffle_ps(cMinor2, cMinor2, 0x4E);

    cTmp = _mm_mul_ps(cRow0, cRow1);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0xB1);
    cMinor2 = _mm_add_ps(_mm_mul_ps(cRow3, cTmp), cMinor2);
    cMinor3 = _mm_sub_ps(_mm_mul_ps(cRow2, cTmp), cMinor3);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0x4E);
    cMinor2 = _mm_sub_ps(_mm_mul_ps(cRow3, cTmp), cMinor2);
    cMinor3 = _mm_sub_ps(cMinor3, _mm_mul_ps(cRow2, cTmp));

    cTmp = _mm_mul_ps(cRow0, cRow3);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0xB1);
    cMinor1 = _mm_sub_ps(cMinor1, _mm_mul_ps(cRow2, cTmp));
    cMinor2 = _mm_add_ps(_mm_mul_ps(cRow1, cTmp), cMinor2);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0x4E);
    cMinor1 = _mm_add_ps(_mm_mul_ps(cRow2, cTmp), cMinor1);
    cMinor2 = _mm_sub_ps(cMinor2, _mm_mul_ps(cRow1, cTmp));

    cTmp = _mm_mul_ps(cRow0, cRow2);
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0xB1);
    cMinor1 = _mm_add_ps(_mm_mul_ps(cRow3, cTmp), cMinor1);
    cMinor3 = _mm_sub_ps(cMinor3, _mm_mul_ps(cRow1, cTmp));
    cTmp = _mm_shuffle_ps(cTmp, cTmp, 0x4E);
    cMinor1 = _mm_sub_ps(cMinor1, _mm_mul_ps(cRow3, cTmp));
    cMinor3 = _mm_add_ps(_mm_mul_ps(cRow1, cTmp), cMinor3);

    // Laplace expansion along the first row, then the reciprocal estimate refined once
    // (2·r − det·r²): no division, and no test for a singular matrix.
    __m128 cDet = _mm_mul_ps(cRow0, cMinor0);
    // Two folds add the four lanes: (a, b, c, d) becomes (a+c, b+d, …), then the full sum in lane
    // 0.
    cDet = _mm_add_ps(_mm_shuffle_ps(cDet, cDet, 0x4E), cDet);
    cDet = _mm_add_ss(_mm_shuffle_ps(cDet, cDet, 0xB1), cDet);
    // The estimate is good to about 12 bits and the refinement roughly doubles that: for a
    // determinant of 4 and r = 0.2499 it gives 0.4998 − 0.24980004 = 0.24999996. A determinant of
    // 0 ends as NaN in every element.
    cTmp = _mm_rcp_ss(cDet);
    cDet = _mm_sub_ss(_mm_add_ss(cTmp, cTmp), _mm_mul_ss(cDet, _mm_mul_ss(cTmp, cTmp)));
    cDet = _mm_shuffle_ps(cDet, cDet, 0x00);

    // The source was read completely into registers above, so the result may overwrite it.
    _mm_storeu_ps(pM, _mm_mul_ps(cDet, cMinor0));
    _mm_storeu_ps(pM + 4, _mm_mul_ps(cDet, cMinor1));
    _mm_storeu_ps(pM + 8, _mm_mul_ps(cDet, cMinor2));
    _mm_storeu_ps(pM + 12, _mm_mul_ps(cDet, cMinor3));
    return *this;
}

// Builds Rx·Ry·Rz from angles in radians, so a row vector turns about x first, then y, then z.
// With x = 90° alone, row 1 is (0, 0, −1): v·M takes the y axis to −z.
Matrix &Matrix::FromEuler(const Vector &cAngles)
{
    const float fCX = std::cos(cAngles.x), fSX = std::sin(cAngles.x);
    const float fCY = std::cos(cAngles.y), fSY = std::sin(cAngles.y);
    const float fCZ = std::cos(cAngles.z), fSZ = std::sin(cAngles.z);
    *this = Matrix(fCZ * fCY, -fSZ * fCY, fSY, 0.0f,
                   fSX * fSY * fCZ + fCX * fSZ, fCX * fCZ - fSX * fSY * fSZ, -fSX * fCY, 0.0f,
                   fSX * fSZ - fCX * fSY * fCZ, fCX * fSY * fSZ + fSX * fCZ, fCX * fCY, 0.0f,
                   0.0f, 0.0f, 0.0f, 1.0f);
    return *this;
}

Vector Matrix::ToEuler() const
{
    const Matrix &cM = *this;
    Vector cAngles;
    cAngles.y = std::asin(cM(0, 2));
    // FromEuler puts the factor cos y into both arguments of each atan2 below, where it cancels.
    // Within about 0.3° of ±90° it is too small for that, and the other branch takes over.
    if (std::fabs(std::cos(cAngles.y)) > 0.005f)
    {
        cAngles.x = std::atan2(-cM(1, 2), cM(2, 2));
        cAngles.z = std::atan2(-cM(0, 1), cM(0, 0));
    }
    else
    {
        // Gimbal lock: x and z turn about the same axis, so z takes the whole of it.
        cAngles.x = 0.0f;
        // At y = 90° these elements are sin(x+z) and cos(x+z), so x = 10° and z = 20° come back as
        // 0° and 30°, the same rotation.
        cAngles.z = std::atan2(cM(1, 0), cM(1, 1));
    }
    // Angles are returned between 0 and 2π: −90° becomes 270°.
    const float fTwoPi = 6.2831855f;
    for (int i = 0; i < 3; ++i)
    {
        // asin and atan2 stay within ±π, so each loop runs at most once.
        while (cAngles[i] > fTwoPi)
            cAngles[i] -= fTwoPi;
        while (cAngles[i] < 0.0f)
            cAngles[i] += fTwoPi;
    }
    return cAngles;
}

Matrix &Matrix::FromAxisAngle(const Vector &cAxis, float fAngle)
{
    // Rotate about x in a frame whose first axis is the rotation axis.
    const Vector cA = cAxis.Normalized();
    Vector cU(1.0f, 0.0f, 0.0f);
    cU.MakeOrthogonal(cAxis).Normalize();
    const Vector cW = cA & cU;
    Matrix cB;
    // SetRow leaves the fourth column alone, so the identity has to supply it, along with the
    // fourth row.
    cB.SetIdentity();
    cB.SetRow(0, cA);
    cB.SetRow(1, cU);
    cB.SetRow(2, cW);
    // With unit, perpendicular rows the transpose of cB is its inverse: a row vector times cBt
    // gives coordinates along cA, cU and cW, cR turns them about the first, and cB leads back.
    Matrix cBt = cB;
    cBt.Transpose();
    Matrix cR;
    cR.FromEuler(Vector(fAngle, 0.0f, 0.0f));
    *this = (cBt * cR) * cB;
    return *this;
}

void Matrix::SetRow(int iRow, const Vector &cV)
{
    (*this)(iRow, 0) = cV.x;
    (*this)(iRow, 1) = cV.y;
    (*this)(iRow, 2) = cV.z;
}

// fW weighs the translation row: 1 moves a point by it, 0 leaves it out.
Vector Matrix::Transform(const Vector &cV, float fW) const
{
    const Matrix &cM = *this;
    return Vector(cV.x * cM(0, 0) + cV.y * cM(1, 0) + cV.z * cM(2, 0) + fW * cM(3, 0),
                  cV.x * cM(0, 1) + cV.y * cM(1, 1) + cV.z * cM(2, 1) + fW * cM(3, 1),
                  cV.x * cM(0, 2) + cV.y * cM(1, 2) + cV.z * cM(2, 2) + fW * cM(3, 2));
}

Vector Matrix::Transform(const Vector &cV, float fW, float &fWOut) const
{
    const Matrix &cM = *this;
    fWOut = cV.x * cM(0, 3) + cV.y * cM(1, 3) + cV.z * cM(2, 3) + fW * cM(3, 3);
    return Transform(cV, fW);
}

Vector Matrix::ProjectedTransform(const Vector &cV, float fW) const
{
    float fWOut;
    const Vector cResult = Transform(cV, fW, fWOut);
    // With a fourth column of (0, 0, 1, 0), a point at z = 2 yields fWOut = 2 and its transformed
    // coordinates are halved.
    return cResult * (1.0f / fWOut);
}

Vector Matrix::TransformDirection(const Vector &cV) const
{
    const Matrix &cM = *this;
    return Vector(cV.x * cM(0, 0) + cV.y * cM(1, 0) + cV.z * cM(2, 0),
                  cV.x * cM(0, 1) + cV.y * cM(1, 1) + cV.z * cM(2, 1),
                  cV.x * cM(0, 2) + cV.y * cM(1, 2) + cV.z * cM(2, 2));
}

Matrix Matrix::operator*(const Matrix &cB) const
{
    // Row i of the product is the sum of B's rows weighted by row i of this.
    const __m128 cB0 = _mm_loadu_ps(cB.m_aElements);
    const __m128 cB1 = _mm_loadu_ps(cB.m_aElements + 4);
    const __m128 cB2 = _mm_loadu_ps(cB.m_aElements + 8);
    const __m128 cB3 = _mm_loadu_ps(cB.m_aElements + 12);
    Matrix cResult;
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        const float *pA = m_aElements + 4 * iRow;
        __m128 cSum = _mm_mul_ps(_mm_set1_ps(pA[0]), cB0);
        cSum = _mm_add_ps(cSum, _mm_mul_ps(_mm_set1_ps(pA[1]), cB1));
        cSum = _mm_add_ps(cSum, _mm_mul_ps(_mm_set1_ps(pA[2]), cB2));
        cSum = _mm_add_ps(cSum, _mm_mul_ps(_mm_set1_ps(pA[3]), cB3));
        _mm_storeu_ps(cResult.m_aElements + 4 * iRow, cSum);
    }
    return cResult;
}

Matrix Matrix::operator+(const Matrix &cB) const
{
    Matrix cResult;
    for (int i = 0; i < 16; i += 4)
        _mm_storeu_ps(cResult.m_aElements + i,
                      _mm_add_ps(_mm_loadu_ps(m_aElements + i), _mm_loadu_ps(cB.m_aElements + i)));
    return cResult;
}

Matrix Matrix::operator*(float fS) const
{
    const __m128 cS = _mm_set1_ps(fS);
    Matrix cResult;
    for (int i = 0; i < 16; i += 4)
        _mm_storeu_ps(cResult.m_aElements + i, _mm_mul_ps(_mm_loadu_ps(m_aElements + i), cS));
    return cResult;
}

// Compares exactly, without tolerance: 0 equals −0, and a matrix holding NaN differs even from
// itself.
bool Matrix::operator==(const Matrix &cB) const
{
    for (int i = 0; i < 16; ++i)
        if (m_aElements[i] != cB.m_aElements[i])
            return false;
    return true;
}

Vector operator*(const Vector &cV, const Matrix &cM)
{
    return cM.Transform(cV, 1.0f);
}

// Takes the vector as a column, so the translation comes from the fourth column; the result equals
// v·M with cM transposed.
Vector operator*(const Matrix &cM, const Vector &cV)
{
    return Vector(cM(0, 0) * cV.x + cM(0, 1) * cV.y + cM(0, 2) * cV.z + cM(0, 3),
                  cM(1, 0) * cV.x + cM(1, 1) * cV.y + cM(1, 2) * cV.z + cM(1, 3),
                  cM(2, 0) * cV.x + cM(2, 1) * cV.y + cM(2, 2) * cV.z + cM(2, 3));
}

} // namespace kalvex
