// Blends of 4-vectors for the quaternion interpolation of rotation curves.
#include "animation/KFCurveQuaternionMath.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0::KFCurveQuaternionMath {

namespace {

/// Below this the two quaternions are taken as one and blended linearly.
constexpr double kSlerpLinearBelow = 1e-10;

// A plain weighted sum with no normalising, so the result has unit length only when the weights
// provide for it.
KPqxQuaternion Combine(const KPqxQuaternion &a, double wa, const KPqxQuaternion &b, double wb)
{
    return KPqxQuaternion(wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2], wa * a[3] + wb * b[3]);
}

} // namespace

void Lerp(double *pOut, const double *a, const double *b, double t, int n)
{
    for (int k = 0; k < n; ++k)
        pOut[k] = (1.0 - t) * a[k] + t * b[k];
}

void BezierLerp(double *pOut, const double *p0, const double *p1, const double *p2, const double *p3, double t, int n)
{
    double a[8], b[8], c[8], d[8], e[8];
    // The scratch arrays hold 8 values; components of pOut past the eighth are not written.
    n = std::min(n, 8);
    Lerp(a, p0, p1, t, n);
    Lerp(b, p1, p2, t, n);
    Lerp(c, p2, p3, t, n);
    Lerp(d, a, b, t, n);
    Lerp(e, b, c, t, n);
    Lerp(pOut, d, e, t, n);
}

double Dot(const KPqxQuaternion &a, const KPqxQuaternion &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

KPqxQuaternion Normalize(const KPqxQuaternion &q)
{
    const double lLength = std::sqrt(Dot(q, q));
    return lLength > 0.0 ? q * (1.0 / lLength) : q;
}

KPqxQuaternion Slerp(const KPqxQuaternion &a, const KPqxQuaternion &b, double t)
{
    double c = Dot(a, b);
    double s = 1.0;
    // q and -q are the same rotation, so a negative dot product is answered by blending towards
    // -b. At t = 1 the result is then -b, not b.
    if (c < 0.0) {
        c = -c;
        s = -1.0;
    }
    // Rounding can push the dot product of unit quaternions slightly past 1, where acos gives NaN.
    c = std::min(c, 1.0);
    double wa = 1.0 - t, wb = s * t;
    // Close to c = 1 the sine nears 0 and would be a poor divisor, so the linear weights stay in
    // place. At 90 degrees and t = 0.5 both weights are sin 45 / sin 90, about 0.707.
    if (1.0 - c > kSlerpLinearBelow) {
        const double lTheta = std::acos(c);
        const double lSin = std::sin(lTheta);
        wa = std::sin((1.0 - t) * lTheta) / lSin;
        wb = s * std::sin(t * lTheta) / lSin;
    }
    return Combine(a, wa, b, wb);
}

KPqxQuaternion BezierSlerp(const KPqxQuaternion &p0, const KPqxQuaternion &p1, const KPqxQuaternion &p2,
                           const KPqxQuaternion &p3, double t)
{
    const KPqxQuaternion a = Slerp(p0, p1, t), b = Slerp(p1, p2, t), c = Slerp(p2, p3, t);
    return Slerp(Slerp(a, b, t), Slerp(b, c, t), t);
}

// With a unit a the length of b is kept: a = (1,0,0,0) turns b = (0.6,0.8,0,0) into
// (0.6,-0.8,0,0).
KPqxQuaternion Reflect(const KPqxQuaternion &a, const KPqxQuaternion &b)
{
    return Combine(a, 2.0 * Dot(a, b), b, -1.0);
}

KPqxQuaternion SlerpControlPoint(const KPqxQuaternion &a, const KPqxQuaternion &b, const KPqxQuaternion &c,
                                 bool pOutgoing)
{
    KPqxQuaternion s = Normalize(Combine(Reflect(a, b), 1.0, c, 1.0));
    if (!pOutgoing)
        s = Reflect(s, b);
    return Slerp(b, s, 1.0 / 3.0);
}

void AlignHemisphere(const KPqxQuaternion &a, KPqxQuaternion &b)
{
    // Negating changes the sign of the components but not the rotation; a dot product of exactly 0
    // leaves b alone.
    if (Dot(a, b) < 0.0)
        b = b * -1.0;
}

} // namespace pqxsdk_2012_0::KFCurveQuaternionMath
