#include "scene/KPqxTransformParts.h"

#include "core/math/KPqxMatrix.h"

namespace pqxsdk_2012_0 {

KPqxMatrix3x3 KPqxMatrix3x3::Of(const KPqxMatrix &pMatrix, bool pTransposed)
{
    KPqxMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = pTransposed ? pMatrix.Get(j, i) : pMatrix.Get(i, j);
    return r;
}

KPqxMatrix3x3 KPqxMatrix3x3::Diagonal(const KPqxVector4 &v)
{
    KPqxMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        r.m[i][i] = v[i];
    return r;
}

KPqxMatrix3x3 KPqxMatrix3x3::EulerXYZ(const KPqxVector4 &pAngles)
{
    KPqxMatrix3x3 r;
    KPqxMatrix::EulerXYZ3(pAngles, r.m);
    return r;
}

KPqxMatrix3x3 KPqxMatrix3x3::Product(const KPqxMatrix3x3 &a, const KPqxMatrix3x3 &b)
{
    KPqxMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

KPqxMatrix3x3 KPqxMatrix3x3::ProductTransposed(const KPqxMatrix3x3 &a, const KPqxMatrix3x3 &b)
{
    KPqxMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[j][0] + a.m[i][1] * b.m[j][1] + a.m[i][2] * b.m[j][2];
    return r;
}

KPqxVector4 KPqxMatrix3x3::Apply(const KPqxVector4 &v) const
{
    KPqxVector4 r(0.0, 0.0, 0.0, 1.0);
    for (int j = 0; j < 3; ++j)
        r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
    return r;
}

KPqxAffineMatrix KPqxMatrix3x3::WithTranslation(const KPqxVector4 &t) const
{
    KPqxAffineMatrix r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.At(i, j) = m[i][j];
        r.At(i, 3) = 0.0;
        r.At(3, i) = t[i];
    }
    r.At(3, 3) = 1.0;
    return r;
}

} // namespace pqxsdk_2012_0
