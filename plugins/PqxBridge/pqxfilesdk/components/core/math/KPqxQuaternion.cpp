/*
 * Builds, combines and interpolates rotation quaternions and takes them to and from Euler angles.
 * The Euler conversions go through a KPqxMatrix, so the angle conventions stay in the matrix and
 * rotation order code, and only the step from matrix to quaternion is worked out here. Power and
 * Slerp expect unit quaternions and do not rescale their results.
 */
#include "core/math/KPqxQuaternion.h"

#include "core/math/KPqxMathFunctions.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxRotationOrder.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0 {

KPqxQuaternion KPqxQuaternion::operator*(double s) const
{
    return KPqxQuaternion(mData[0] * s, mData[1] * s, mData[2] * s, mData[3] * s);
}

// As rotations, q turns a point first and p second, the reverse of the operand order in the matrix
// Product.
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
    // This is row 1 of the rotation matrix, in the form that holds only for a unit quaternion.
    const double x = mData[0], y = mData[1], z = mData[2], w = mData[3];
    return KPqxVector4(2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0.0);
}

// The result is the half-angle quaternion scaled up, so it needs normalising before use as a unit
// rotation. X to Y gives (0, 0, 1, 1), which normalises to 90° about Z. Exactly opposite
// directions give all zeros.
void KPqxQuaternion::SetShortestArc(const KPqxVector4 &a, const KPqxVector4 &b)
{
    mData[0] = a[1] * b[2] - a[2] * b[1];
    mData[1] = a[2] * b[0] - a[0] * b[2];
    mData[2] = a[0] * b[1] - a[1] * b[0];
    mData[3] = a.Length() * b.Length() + a.DotProduct(b);
}

namespace {

/// The quaternion of the rotation whose 3×3 entries the function gives as m(r, c).
template <typename Entries>
void QuaternionOfEntries(double (&outData)[4], const Entries &m)
{
    // For a pure rotation the trace is 4w² − 1, so a positive one means |w| > 0.5 and the divisor
    // r = 2|w| exceeds 1.
    const double t = m(0, 0) + m(1, 1) + m(2, 2);
    if (t > 0) {
        const double r = KPqxSqrt(t + 1);
        outData[3] = r / 2;
        outData[0] = (m(1, 2) - m(2, 1)) * 0.5 / r;
        outData[1] = (m(2, 0) - m(0, 2)) * 0.5 / r;
        outData[2] = (m(0, 1) - m(1, 0)) * 0.5 / r;
        return;
    }
    // With w small, the largest diagonal entry marks the largest vector component, which keeps r
    // at 1 or more. A half turn about X has diagonal (1, −1, −1): i = 0, r = 2, x = 1 and w = 0.
    int i = m(0, 0) < m(1, 1) ? 1 : 0;
    if (m(2, 2) > m(i, i))
        i = 2;
    // The cyclic order i, j, k gives w the right sign for each choice of i.
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const double r = KPqxSqrt(m(i, i) - m(j, j) - m(k, k) + 1);
    outData[i] = r / 2;
    outData[3] = (m(j, k) - m(k, j)) * 0.5 / r;
    outData[j] = (m(i, j) + m(j, i)) * 0.5 / r;
    outData[k] = (m(k, i) + m(i, k)) * 0.5 / r;
}

} // namespace

void KPqxQuaternion::SetFromMatrix(const KPqxMatrix &pMatrix)
{
    QuaternionOfEntries(mData, [&pMatrix](int r, int c) { return pMatrix.Get(r, c); });
}

void KPqxQuaternion::SetFromRows(const double pRows[3][3])
{
    QuaternionOfEntries(mData, [pRows](int r, int c) { return pRows[r][c]; });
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

KPqxQuaternion KPqxQuaternion::Power(const KPqxQuaternion &q, double t)
{
    // Rounding can leave w just beyond ±1, where acos has no value.
    const double a = std::acos(std::clamp(q[3], -1.0, 1.0));
    // Here sin(a) is too close to zero to divide by.
    if (std::fabs(a) <= 1e-10)
        return q;
    // a is half the rotation angle. For 90° about X and t = 0.5, a is 45° and f about 0.541,
    // giving x = 0.383 and w = 0.924, a 45° turn.
    const double f = std::sin(a * t) / std::sin(a);
    return KPqxQuaternion(q[0] * f, q[1] * f, q[2] * f, std::cos(a * t));
}

KPqxQuaternion KPqxQuaternion::Slerp(const KPqxQuaternion &q1, const KPqxQuaternion &q2, double t)
{
    const double m = q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2] + q1[3] * q2[3];
    if (m + 1.0 > 1e-6) {
        double a = 1.0 - t, b = t;
        const double lAbs = std::fabs(m);
        // Close to |m| = 1 the sine vanishes, so the linear weights set above are kept.
        if (1.0 - lAbs > 1e-6) {
            const double lTheta = std::acos(std::clamp(lAbs, -1.0, 1.0));
            const double lSin = std::sin(lTheta);
            a = std::sin((1.0 - t) * lTheta) / lSin;
            b = std::sin(t * lTheta) / lSin;
        }
        // q2 and −q2 are the same rotation; flipping the sign takes the shorter arc, so t = 1 then
        // yields −q2.
        if (m < 0.0)
            b = -b;
        return KPqxQuaternion(a * q1[0] + b * q2[0], a * q1[1] + b * q2[1], a * q1[2] + b * q2[2],
                              a * q1[3] + b * q2[3]);
    }
    // From the identity to its negative there is no rotation to cover, so q2 serves for any t.
    auto lNearZero = [](double v) { return std::fabs(v) <= 1e-10; };
    if (lNearZero(q2[3] + q1[3]) && lNearZero(q1[3] - 1.0) && lNearZero(q1[0]) && lNearZero(q1[1]) &&
        lNearZero(q1[2]))
        return q2;
    // Opposite ends: turn from q1 through p = (−y, x, −w, z), which is normal to it.
    const double c = std::sin((0.5 - t) * M_PI);
    const double d = std::sin(t * M_PI);
    // c equals cos(πt): t = 0 gives q1, t = 0.5 gives p, and t = 1 gives −q1, which is q2 to
    // within the tolerance.
    return KPqxQuaternion(q1[0] * c - q1[1] * d, q1[1] * c + q1[0] * d, q1[2] * c - q1[3] * d,
                          q1[3] * c + q1[2] * d);
}

KPqxQuaternion KPqxEulerToQuaternion(const KPqxVector4 &pAngles, int pRotationOrder)
{
    KPqxMatrix lMatrix;
    KPqxRotationOrder(pRotationOrder).EulerToMatrix(pAngles.Buffer(), lMatrix);
    KPqxQuaternion q;
    q.SetFromMatrix(lMatrix);
    return q;
}

KPqxVector4 KPqxQuaternionToEuler(const KPqxQuaternion &q, int pRotationOrder)
{
    KPqxMatrix lMatrix;
    lMatrix.SetQuaternion(q);
    double lAngles[3];
    KPqxRotationOrder(pRotationOrder).MatrixToEuler(lMatrix, lAngles);
    return KPqxVector4(lAngles[0], lAngles[1], lAngles[2], 0.0);
}

} // namespace pqxsdk_2012_0
