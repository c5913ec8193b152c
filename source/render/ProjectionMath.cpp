/*
 * Builds projection matrices and maps points between object and window space. Both mappings widen
 * their float inputs to double, calculate there and narrow only the final coordinates.
 * WindowFromObject applies model-view and projection one after the other, then divides by w and
 * scales to the viewport. ObjectFromWindow runs the same path backwards through one inverse of the
 * combined matrix. The matrices from FrustumMatrix and OrthoMatrix have the layout that both
 * mappings expect, with the translation in elements 12 to 14.
 */
#include "render/ProjectionMath.h"

#include <cmath>

namespace kalvex::detail {
namespace {

using Matrix4d = std::array<double, 16>;

// Widening loses nothing, because a double represents each float value exactly.
Matrix4d WidenedMatrix(const Matrix &cM)
{
    Matrix4d aOut;
    for (int i = 0; i < 16; ++i)
        aOut[i] = double(static_cast<const float *>(cM)[i]);
    return aOut;
}

// A·B in the row-vector convention (A applied first): element (r, c) = Σ A(r, k)·B(k, c).
Matrix4d ProductInDouble(const Matrix4d &cA, const Matrix4d &cB)
{
    Matrix4d aOut{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double dSum = 0.0;
            for (int k = 0; k < 4; ++k)
                dSum += cA[4 * r + k] * cB[4 * k + c];
            aOut[4 * r + c] = dSum;
        }
    return aOut;
}

// Multiplies the row vector from the left, so the last row of the matrix is scaled by the vector's
// w. With a translation of (10, 0, 0), the point (1, 2, 3, 1) becomes (11, 2, 3, 1).
std::array<double, 4> RowTimesInDouble(const std::array<double, 4> &cV, const Matrix4d &cM)
{
    std::array<double, 4> aOut{};
    for (int c = 0; c < 4; ++c)
        aOut[c] = cV[0] * cM[c] + cV[1] * cM[4 + c] + cV[2] * cM[8 + c] + cV[3] * cM[12 + c];
    return aOut;
}

// The general 4×4 inverse by cofactors, in double, as GLU computes it; false when singular.
bool InvertedInDouble(const Matrix4d &m, Matrix4d &outInverse)
{
    // Holds the transposed cofactors, not yet divided by the determinant. Working in a local array
    // leaves outInverse untouched on failure and lets it be the same array as m.
    Matrix4d inv;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Row 0 of m times column 0 of the cofactor result gives the determinant, hence the indices 0,
    // 4, 8 and 12.
    const double dDeterminant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact 0 counts as singular, so a nearly singular matrix still passes. The finite
    // check catches overflow and NaN from the input.
    if (dDeterminant == 0.0 || !std::isfinite(dDeterminant))
        return false;
    const double dScale = 1.0 / dDeterminant;
    for (int i = 0; i < 16; ++i)
        outInverse[i] = inv[i] * dScale;
    return true;
}

} // namespace

// The -1 in the third row makes clip w equal to minus eye z, which causes the perspective shrink.
// With near 1 and far 3, eye z -1 gives clip z -1 and w 1, thus depth -1; eye z -3 gives 3 and 3,
// thus depth 1. Width, height and depth are divisors and must not be 0.
Matrix FrustumMatrix(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar)
{
    const float fWidth = fRight - fLeft;
    const float fHeight = fTop - fBottom;
    const float fDepth = fFar - fNear;
    return Matrix(2.0f * fNear / fWidth, 0.0f, 0.0f, 0.0f,                       //
                  0.0f, 2.0f * fNear / fHeight, 0.0f, 0.0f,                      //
                  (fRight + fLeft) / fWidth, (fTop + fBottom) / fHeight, -(fFar + fNear) / fDepth, -1.0f, //
                  0.0f, 0.0f, -2.0f * fFar * fNear / fDepth, 0.0f);
}

// The last column leaves w at 1, so size does not change with distance. With left 0 and right 800,
// x 0 maps to -1 and x 800 to 1. As with the frustum, no extent may be 0.
Matrix OrthoMatrix(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar)
{
    const float fWidth = fRight - fLeft;
    const float fHeight = fTop - fBottom;
    const float fDepth = fFar - fNear;
    return Matrix(2.0f / fWidth, 0.0f, 0.0f, 0.0f,   //
                  0.0f, 2.0f / fHeight, 0.0f, 0.0f,  //
                  0.0f, 0.0f, -2.0f / fDepth, 0.0f,  //
                  -(fRight + fLeft) / fWidth, -(fTop + fBottom) / fHeight, -(fFar + fNear) / fDepth, 1.0f);
}

bool WindowFromObject(const Vector &cPoint, const Matrix &cModelView, const Matrix &cProjection,
                      const ViewportBox &cViewport, Vector &outWindow)
{
    const std::array<double, 4> aEye = RowTimesInDouble({double(cPoint.x), double(cPoint.y), double(cPoint.z), 1.0},
                                                WidenedMatrix(cModelView));
    std::array<double, 4> aClip = RowTimesInDouble(aEye, WidenedMatrix(cProjection));
    // Tests for 0 alone: a point behind a perspective camera has negative w and still gets window
    // coordinates.
    if (aClip[3] == 0.0)
        return false;
    // Leaves element 3 alone, since it is the divisor in each round. Clip x 1 with w 2 gives 0.5,
    // then 0.75; in a viewport 800 wide starting at 0 that is window x 600.
    for (int i = 0; i < 3; ++i)
        aClip[i] = aClip[i] / aClip[3] * 0.5 + 0.5;
    // Window y grows upwards from the viewport's lower edge, and points outside the viewport are
    // not clamped.
    outWindow = Vector(float(aClip[0] * cViewport[2] + cViewport[0]), float(aClip[1] * cViewport[3] + cViewport[1]),
                       float(aClip[2]));
    return true;
}

bool ObjectFromWindow(const Vector &cWindow, const Matrix &cModelView, const Matrix &cProjection,
                      const ViewportBox &cViewport, Vector &outObject)
{
    Matrix4d aInverse;
    // Model-view must be the left factor because it acts first on row vectors.
    if (!InvertedInDouble(ProductInDouble(WidenedMatrix(cModelView), WidenedMatrix(cProjection)), aInverse))
        return false;
    // Viewport width and height are divisors here and must not be 0. Window x 600 of 800 gives
    // 0.75, which the loop below turns back into 0.5.
    std::array<double, 4> aIn = {(double(cWindow.x) - cViewport[0]) / cViewport[2],
                                 (double(cWindow.y) - cViewport[1]) / cViewport[3], double(cWindow.z), 1.0};
    for (int i = 0; i < 3; ++i)
        aIn[i] = aIn[i] * 2.0 - 1.0;
    const std::array<double, 4> aOut = RowTimesInDouble(aIn, aInverse);
    if (aOut[3] == 0.0)
        return false;
    // After a perspective inverse w is generally not 1, so the division is needed to get a real
    // point.
    outObject = Vector(float(aOut[0] / aOut[3]), float(aOut[1] / aOut[3]), float(aOut[2] / aOut[3]));
    return true;
}

} // namespace kalvex::detail
