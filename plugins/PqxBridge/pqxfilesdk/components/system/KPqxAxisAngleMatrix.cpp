#include "system/KPqxAxisAngleMatrix.h"

namespace pqxsdk_2012_0 {

KPqxMatrix KPqxAxisAngleMatrix(double pDegrees, const KPqxVector4 &pAxis)
{
    KPqxMatrix lMatrix;
    KPqxVector4 lAxis;
    lAxis.SetNormalized(pAxis);
    if (lAxis.SquareLength() == 0.0)
        return lMatrix;
    double c = 0.0;
    const double s = KPqxMath::SinCosDegrees(pDegrees, &c);
    const double t = 1.0 - c;
    const double x = lAxis[0], y = lAxis[1], z = lAxis[2];
    // The transpose of the column-vector rotation c·I + s·[k]× + t·k·kᵀ.
    lMatrix.At(0, 0) = c + t * x * x;
    lMatrix.At(0, 1) = t * x * y + s * z;
    lMatrix.At(0, 2) = t * x * z - s * y;
    lMatrix.At(1, 0) = t * x * y - s * z;
    lMatrix.At(1, 1) = c + t * y * y;
    lMatrix.At(1, 2) = t * y * z + s * x;
    lMatrix.At(2, 0) = t * x * z + s * y;
    lMatrix.At(2, 1) = t * y * z - s * x;
    lMatrix.At(2, 2) = c + t * z * z;
    return lMatrix;
}

} // namespace pqxsdk_2012_0
