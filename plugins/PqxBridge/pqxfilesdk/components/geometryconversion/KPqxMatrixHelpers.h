#pragma once
/// \file KPqxMatrixHelpers.h
/// Free functions on 4 x 4 matrices of doubles (16 values, row r at 4r, row-vector convention:
/// rows 0 to 2 are the images of the x, y and z axes, row 3 the translation) and on Euler
/// angles in degrees (x, y, z), with a few small point helpers beside them.

namespace pqxsdk_2012_0 {

/// destination[i] = source[i] / |source| for the n values; nothing is written for a zero
/// vector. Source and destination may be the same array.
void NormalizeVector(double *outDestination, const double *pSource, int pCount);
void SetIdentityMatrix(double *outMatrix);
/// The rotation part becomes B . A (B applied first, then A); the translation is cleared and
/// the last column made (0, 0, 0, 1). The destination may be A or B.
void MultiplyRotations(double *outDestination, const double *pA, const double *pB);
/// The rotation about x, then y, then z by the angles in degrees; no translation.
void EulerDegreesToMatrix(double *outMatrix, const double *pEuler);
/// The angles of a pure rotation made by `EulerDegreesToMatrix`; where y is at +-90 degrees
/// the whole turn about x and z is given to x and z is 0.
void MatrixToEulerDegrees(double *outEuler, const double *pMatrix);
/// A viewer at the eye looking along its x axis towards the target, turned by the roll (in
/// degrees) about that axis, with the up vector fixing the y axis before the roll.
void LookAtMatrix(double *outMatrix, const double *pEye, const double *pTarget, double pRoll, const double *pUp);
/// Back from such a matrix: the position, the point one axis length along the viewing axis
/// and the roll.
void LookAtFromMatrix(double *outTarget, double *outRoll, double *outPosition, const double *pMatrix);
/// The rectangle moved and sized into the frame: its own size without the scale flag, the
/// frame's with scale alone, and with keep-aspect too its own shape scaled to fit inside the
/// frame (fill clear) or to cover it (fill set); centred in the frame when asked. The caller
/// gives positive heights when it keeps the aspect. The int argument is not read.
void FitRectangle(double pWidth, double pHeight, double pX, double pY, double pFrameWidth, double pFrameHeight,
                  bool pCentre, bool pScale, bool pKeepAspect, bool pFill, int pUnused, double &outX, double &outY,
                  double &outWidth, double &outHeight);

void SetPoint2(double *outPoint, double pX, double pY);
void SetPoint3(double *outPoint, double pX, double pY, double pZ);
void CopyPoint2(double *outPoint, const double *pPoint);
void CopyPoint3(double *outPoint, const double *pPoint);
double GetPointCoordinate(const double *pPoint, int pIndex);
void AddPoint2(double *ioPoint, const double *pOther);
void ScalePoint2(double *ioPoint, double pFactor);

} // namespace pqxsdk_2012_0
