#include "scene/KPqxTransformParts.h"

#include "core/math/KPqxMatrix.h"

#include <cmath>

namespace pqxsdk_2012_0 {

KPqxMatrix3x3 KPqxMatrix3x3::EulerXYZ(const KPqxVector4 &pAngles)
{
    KPqxMatrix3x3 r;
    KPqxMatrix::EulerXYZ3(pAngles, r.m);
    return r;
}

KPqxMatrix3x3 KPqxMatrix3x3::RotationOfRows(const KPqxMatrix &pMatrix)
{
    // The rows as the angles are read from them: divided by the signed scaling, a row scaled to
    // nothing kept as it is, a quotient of -0 made 0.
    const KPqxVector4 lScaling = pMatrix.ComputeScaling();
    double n[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            n[r][c] = lScaling[r] != 0.0 ? pMatrix.Get(r, c) / lScaling[r] + 0.0 : pMatrix.Get(r, c);
    // X is read from (n12, n22), Y as -asin(n02), Z from (n01, n00). Away from the poles the
    // first row has unit length, so (n00, n01) has the length cos Y; the pair for X lies in two
    // rows and may have any length, none (a zero or a NaN) leaving it to the angles.
    const double a = n[0][2];
    const double lZ2 = n[0][0] * n[0][0] + n[0][1] * n[0][1];
    const double lX2 = n[1][2] * n[1][2] + n[2][2] * n[2][2];
    constexpr double cLeast = 1e-280;
    if (!(a < 0.999999 && a > -0.999999) || !(lZ2 >= cLeast && lZ2 <= 4.0) || !(lX2 >= cLeast && lX2 <= 4.0))
        return EulerXYZ(pMatrix.GetEulerAnglesNormalized());
    const double lZ = std::sqrt(lZ2), lX = std::sqrt(lX2);
    const double cz = n[0][0] / lZ, sz = n[0][1] / lZ;
    const double cx = n[2][2] / lX, sx = n[1][2] / lX;
    // 1 - a² as a product: exact enough where a is near 1.
    const double sy = -a, cy = std::sqrt((1.0 - a) * (1.0 + a));
    // The entries `EulerXYZ` builds from the sines and cosines.
    KPqxMatrix3x3 r;
    r.m[0][0] = cz * cy;
    r.m[0][1] = sz * cy;
    r.m[0][2] = -sy;
    r.m[1][0] = sy * sx * cz - sz * cx;
    r.m[1][1] = sy * sx * sz + cz * cx;
    r.m[1][2] = cy * sx;
    r.m[2][0] = sy * cx * cz + sz * sx;
    r.m[2][1] = sy * cx * sz - cz * sx;
    r.m[2][2] = cy * cx;
    return r;
}

} // namespace pqxsdk_2012_0
