/*
 * Builds and takes apart rotation and look-at matrices, and fits a rectangle into a frame.
 * EulerDegreesToMatrix fixes the layout of sines and cosines; MatrixToEulerDegrees reads the
 * angles back from those same cells, LookAtMatrix uses the first for its roll and LookAtFromMatrix
 * the second. A changed sign or order in one has to be matched in the other. No state is kept, and
 * results go to arrays the caller provides.
 */
#include "geometryconversion/KPqxMatrixHelpers.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cDegreesToRadians = 0.017453292519943295;
constexpr double cRadiansToDegrees = 57.29577951308232;
// Compared with the sine of the y angle, so y counts as 90 degrees from about 89.92 on. Nearer to
// 90 the cosine of y almost vanishes, and with it the cells that tell x from z.
constexpr double cGimbalThreshold = 0.999999;

void CrossProduct3(double *outResult, const double *pA, const double *pB)
{
    // Held in locals until all three are known, so the result may overwrite either input.
    const double lX = pA[1] * pB[2] - pA[2] * pB[1];
    const double lY = pA[2] * pB[0] - pA[0] * pB[2];
    const double lZ = pA[0] * pB[1] - pA[1] * pB[0];
    outResult[0] = lX;
    outResult[1] = lY;
    outResult[2] = lZ;
}

} // namespace

void NormalizeVector(double *outDestination, const double *pSource, int pCount)
{
    double lSum = 0.0;
    for (int i = 0; i < pCount; ++i)
        lSum += pSource[i] * pSource[i];
    // A zero vector would divide by zero; the destination then keeps whatever it held before.
    if (lSum == 0.0)
        return;
    const double lLength = std::sqrt(lSum);
    for (int i = 0; i < pCount; ++i)
        outDestination[i] = pSource[i] / lLength;
}

void SetIdentityMatrix(double *outMatrix)
{
    for (int i = 0; i < 16; ++i)
        outMatrix[i] = i % 5 == 0 ? 1.0 : 0.0;
}

void MultiplyRotations(double *outDestination, const double *pA, const double *pB)
{
    // Into a temporary first: the destination may be one of the inputs.
    double lProduct[16] = {};
    // Row r of the product is row r of pB carried through pA. Row 3 and column 3 keep the zeros of
    // the initialiser, except for the corner set below.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                lProduct[4 * r + c] += pB[4 * r + k] * pA[4 * k + c];
    lProduct[15] = 1.0;
    for (int i = 0; i < 16; ++i)
        outDestination[i] = lProduct[i];
}

void EulerDegreesToMatrix(double *outMatrix, const double *pEuler)
{
    const double ca = std::cos(pEuler[0] * cDegreesToRadians), sa = std::sin(pEuler[0] * cDegreesToRadians);
    const double cb = std::cos(pEuler[1] * cDegreesToRadians), sb = std::sin(pEuler[1] * cDegreesToRadians);
    const double cc = std::cos(pEuler[2] * cDegreesToRadians), sc = std::sin(pEuler[2] * cDegreesToRadians);
    // Index 2 holds nothing but -sin y, which lets the way back find y first. Example: angles (0,
    // 0, 90) make row 0 (0, 1, 0), so the x axis lands on y.
    const double lRows[16] = {cc * cb,
                              sc * cb,
                              -sb,
                              0.0,
                              sb * sa * cc - sc * ca,
                              sb * sa * sc + cc * ca,
                              cb * sa,
                              0.0,
                              sb * ca * cc + sc * sa,
                              sb * ca * sc - cc * sa,
                              cb * ca,
                              0.0,
                              0.0,
                              0.0,
                              0.0,
                              1.0};
    for (int i = 0; i < 16; ++i)
        outMatrix[i] = lRows[i];
}

void MatrixToEulerDegrees(double *outEuler, const double *pMatrix)
{
    const double *m = pMatrix;
    // Here y is -90 and only the sum of x and z can be read: (30, -90, 10) comes back as (40, -90,
    // 0). In the branch for +90 it is the difference: (30, 90, 10) gives (20, 90, 0).
    if (m[2] >= cGimbalThreshold) {
        outEuler[0] = std::atan2(-m[9], -m[8]) * cRadiansToDegrees;
        outEuler[1] = -90.0;
        outEuler[2] = 0.0;
    } else if (m[2] <= -cGimbalThreshold) {
        outEuler[0] = std::atan2(m[4], m[5]) * cRadiansToDegrees;
        outEuler[1] = 90.0;
        outEuler[2] = 0.0;
    } else {
        // The cosine of y cancels inside atan2, and asin keeps y between -90 and 90. A y outside
        // that range returns as other angles for the same rotation.
        outEuler[0] = std::atan2(m[6], m[10]) * cRadiansToDegrees;
        outEuler[1] = std::asin(m[2]) * -cRadiansToDegrees;
        outEuler[2] = std::atan2(m[1], m[0]) * cRadiansToDegrees;
    }
}

void LookAtMatrix(double *outMatrix, const double *pEye, const double *pTarget, double pRoll, const double *pUp)
{
    double lAxes[16];
    SetIdentityMatrix(lAxes);
    double *lDirection = lAxes;
    double *lUp = lAxes + 4;
    double *lSide = lAxes + 8;
    for (int i = 0; i < 3; ++i)
        lDirection[i] = pTarget[i] - pEye[i];
    NormalizeVector(lDirection, lDirection, 3);
    // The target must differ from the eye and the up vector must not be parallel to the view, or
    // this product is zero and gives no axis. Looking along x with up on y yields side (0, 0, 1).
    CrossProduct3(lSide, lDirection, pUp);
    NormalizeVector(lSide, lSide, 3);
    CrossProduct3(lUp, lSide, lDirection);
    const double lRollAngles[3] = {pRoll, 0.0, 0.0};
    double lRoll[16];
    EulerDegreesToMatrix(lRoll, lRollAngles);
    SetIdentityMatrix(outMatrix);
    // The roll is applied first, about x, and the axes then carry x onto the viewing direction, so
    // row 0 is left unchanged by it.
    MultiplyRotations(outMatrix, lAxes, lRoll);
    // Has to follow the multiplication, which clears the translation.
    for (int i = 0; i < 3; ++i)
        outMatrix[12 + i] = pEye[i];
}

void LookAtFromMatrix(double *outTarget, double *outRoll, double *outPosition, const double *pMatrix)
{
    for (int i = 0; i < 3; ++i) {
        outPosition[i] = pMatrix[12 + i];
        outTarget[i] = outPosition[i] + pMatrix[i];
    }
    double lEuler[3];
    // The x angle is the roll. For a view along the z axis it takes up the whole turn, as z is
    // then reported as 0.
    MatrixToEulerDegrees(lEuler, pMatrix);
    *outRoll = lEuler[0];
}

void FitRectangle(double pWidth, double pHeight, double pX, double pY, double pFrameWidth, double pFrameHeight,
                  bool pCentre, bool pScale, bool pKeepAspect, bool pFill, int, double &outX, double &outY,
                  double &outWidth, double &outHeight)
{
    outWidth = pWidth;
    outHeight = pHeight;
    if (pScale && !pKeepAspect) {
        outWidth = pFrameWidth;
        outHeight = pFrameHeight;
    } else if (pScale) {
        const double lShape = pWidth / pHeight;
        const double lFrameShape = pFrameWidth / pFrameHeight;
        // A 200 x 100 rectangle in a 100 x 100 frame has shape 2 against 1. Without fill the width
        // decides, factor 0.5, giving 100 x 50; with fill the height decides, factor 1, and it
        // stays 200 x 100.
        const bool lByWidth = pFill ? lShape < lFrameShape : lShape > lFrameShape;
        const double lFactor = lByWidth ? pFrameWidth / pWidth : pFrameHeight / pHeight;
        outWidth = pWidth * lFactor;
        outHeight = pHeight * lFactor;
    }
    // A covering rectangle gets a negative offset: width 200 in a frame of 100 starts 50 before
    // pX.
    outX = pCentre ? pX + (pFrameWidth - outWidth) * 0.5 : pX;
    outY = pCentre ? pY + (pFrameHeight - outHeight) * 0.5 : pY;
}

void SetPoint2(double *outPoint, double pX, double pY)
{
    outPoint[0] = pX;
    outPoint[1] = pY;
}

void SetPoint3(double *outPoint, double pX, double pY, double pZ)
{
    outPoint[0] = pX;
    outPoint[1] = pY;
    outPoint[2] = pZ;
}

void CopyPoint2(double *outPoint, const double *pPoint)
{
    SetPoint2(outPoint, pPoint[0], pPoint[1]);
}

void CopyPoint3(double *outPoint, const double *pPoint)
{
    SetPoint3(outPoint, pPoint[0], pPoint[1], pPoint[2]);
}

// The index is not checked and must lie inside the caller's array.
double GetPointCoordinate(const double *pPoint, int pIndex)
{
    return pPoint[pIndex];
}

void AddPoint2(double *ioPoint, const double *pOther)
{
    ioPoint[0] += pOther[0];
    ioPoint[1] += pOther[1];
}

void ScalePoint2(double *ioPoint, double pFactor)
{
    ioPoint[0] *= pFactor;
    ioPoint[1] *= pFactor;
}

} // namespace pqxsdk_2012_0
