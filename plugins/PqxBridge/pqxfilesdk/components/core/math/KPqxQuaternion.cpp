#include "core/math/KPqxQuaternion.h"

#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxMatrix.h"

namespace pqxsdk_2012_0 {

KPqxQuaternion KPqxQuaternion::operator*(double s) const
{
    return KPqxQuaternion(mData[0] * s, mData[1] * s, mData[2] * s, mData[3] * s);
}

void KPqxQuaternion::Product(KPqxQuaternion &pResult, const KPqxQuaternion &p, const KPqxQuaternion &q)
{
    // Computed into a local first: the result may be an operand.
    const KPqxQuaternion r(p[3] * q[0] + p[0] * q[3] + p[1] * q[2] - p[2] * q[1],
                           p[3] * q[1] - p[0] * q[2] + p[1] * q[3] + p[2] * q[0],
                           p[3] * q[2] + p[0] * q[1] - p[1] * q[0] + p[2] * q[3],
                           p[3] * q[3] - p[0] * q[0] - p[1] * q[1] - p[2] * q[2]);
    pResult = r;
}

double KPqxQuaternion::Length() const
{
    return KPqxLength(mData[0], mData[1], mData[2], mData[3]);
}

KPqxQuaternion KPqxQuaternion::Normalized() const
{
    return *this * (1.0 / Length());
}

KPqxVector4 KPqxQuaternion::RotatedYAxis() const
{
    const double x = mData[0], y = mData[1], z = mData[2], w = mData[3];
    return KPqxVector4(2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0.0);
}

void KPqxQuaternion::SetShortestArc(const KPqxVector4 &a, const KPqxVector4 &b)
{
    mData[0] = a[1] * b[2] - a[2] * b[1];
    mData[1] = a[2] * b[0] - a[0] * b[2];
    mData[2] = a[0] * b[1] - a[1] * b[0];
    mData[3] = a.Length() * b.Length() + a.DotProduct(b);
}

void KPqxQuaternion::SetFromMatrix(const KPqxMatrix &pMatrix)
{
    const auto m = [&pMatrix](int r, int c) { return pMatrix.Get(r, c); };
    const double t = m(0, 0) + m(1, 1) + m(2, 2);
    if (t > 0) {
        const double r = KPqxSqrt(t + 1);
        mData[3] = r / 2;
        mData[0] = (m(1, 2) - m(2, 1)) * 0.5 / r;
        mData[1] = (m(2, 0) - m(0, 2)) * 0.5 / r;
        mData[2] = (m(0, 1) - m(1, 0)) * 0.5 / r;
        return;
    }
    int i = m(0, 0) < m(1, 1) ? 1 : 0;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const double r = KPqxSqrt(m(i, i) - m(j, j) - m(k, k) + 1);
    mData[i] = r / 2;
    mData[3] = (m(j, k) - m(k, j)) * 0.5 / r;
    mData[j] = (m(i, j) + m(j, i)) * 0.5 / r;
    mData[k] = (m(k, i) + m(i, k)) * 0.5 / r;
}

KPqxVector4 KPqxQuaternion::GetEulerXYZ() const
{
    KPqxMatrix lMatrix;
    lMatrix.SetQuaternion(*this);
    return lMatrix.GetEulerAngles();
}

void KPqxQuaternion::SetEulerXYZ(double x, double y, double z)
{
    KPqxMatrix lMatrix;
    lMatrix.SetEulerXYZ(KPqxVector4(x, y, z, 0));
    SetFromMatrix(lMatrix);
}

} // namespace pqxsdk_2012_0
