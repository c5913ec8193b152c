#pragma once
// The matrices and point mappings of the fixed-function pipeline, computed in software with
// the formulas that OpenGL and GLU document, so that cameras project and unproject without a
// context and give the same numbers as the driver when one is current.
// Matrices are `Matrix` values (row vectors, the left factor acts first), whose storage is
// the order in which glLoadMatrixf reads them.
// Thread-safety: plain functions of their arguments.

#include "Matrix.h"
#include "Vector.h"

#include <array>

namespace kalvex::detail {

/// x, y, width, height of a GL viewport.
using ViewportBox = std::array<int, 4>;

/// The matrix that glFrustum multiplies with.
Matrix FrustumMatrix(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar);
/// The matrix that glOrtho multiplies with.
Matrix OrthoMatrix(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar);

/// The window coordinates of gluProject: the point through the model-view, then the
/// projection matrix, divided by w and mapped into the viewport with depth in [0, 1].
/// False, with the output untouched, when the transformed w is 0.
bool WindowFromObject(const Vector &cPoint, const Matrix &cModelView, const Matrix &cProjection,
                      const ViewportBox &cViewport, Vector &outWindow);
/// The object coordinates of gluUnProject for window x, y and depth. False, with the output
/// untouched, when the combined matrix cannot be inverted or the unprojected w is 0.
bool ObjectFromWindow(const Vector &cWindow, const Matrix &cModelView, const Matrix &cProjection,
                      const ViewportBox &cViewport, Vector &outObject);

} // namespace kalvex::detail
