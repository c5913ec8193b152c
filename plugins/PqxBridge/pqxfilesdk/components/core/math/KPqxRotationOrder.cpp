/*
 * Converts between three angles and a rotation matrix for a given rotation order. Both directions
 * branch alike on the index: 0 uses the matrix's X, Y, Z routines, eSpheric splits the rotation
 * into a twist about X and a swing, and the others use an axis triple. Angles stay in X, Y, Z
 * slots whatever the order, so a change to one direction needs its counterpart in the other.
 */
#include "core/math/KPqxRotationOrder.h"

#include "core/math/KPqxMathFunctions.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

constexpr double kHalfDegreesToRadians = 0.008726646259971648;
constexpr double kTwiceRadiansToDegrees = 114.59155902616465;

double Clamped(double x)
{
    return std::clamp(x, -1.0, 1.0);
}

// The quaternion is swing (0, sin hy, sin hz, cos hy · cos hz) ⊗ twist (sin hx, 0, 0, cos hx), so
// the twist about X acts first. Its squared length is 1 + sin²hy · sin²hz, not 1, and
// SetQuaternion has to accept any length.
void SphericToMatrix(const double a[3], KPqxMatrix &pMatrix)
{
    const double hx = a[0] * kHalfDegreesToRadians, hy = a[1] * kHalfDegreesToRadians,
                 hz = a[2] * kHalfDegreesToRadians;
    const KPqxQuaternion q(std::cos(hy) * std::sin(hx) * std::cos(hz), std::sin(hy) * std::cos(hx) + std::sin(hz) * std::sin(hx),
                           std::sin(hz) * std::cos(hx) - std::sin(hy) * std::sin(hx), std::cos(hy) * std::cos(hx) * std::cos(hz));
    pMatrix.SetQuaternion(q);
}

void MatrixToSpheric(const KPqxMatrix &m, double a[3])
{
    const double b = m.Get(0, 0);
    // The X axis is reversed, so the swing's w is zero and the divisions below break down; a NaN
    // entry also ends here.
    if (!(b > -0.9999999999)) {
        a[0] = a[1] = a[2] = 180.0;
        return;
    }
    // The twist leaves the X axis in place, so row 0 depends on the swing alone: (0, d, c, b + 1)
    // is a multiple of the swing quaternion, and e scales it to unit length.
    double c = m.Get(0, 1), d = -m.Get(0, 2);
    const double e = 1.0 / KPqxSqrt(d * d + c * c + (b + 1) * (b + 1));
    const double lSwingW = (b + 1) * e;
    c *= e;
    d *= e;
    const double f = d * d * c * c;
    // Rounding can take 1 − 4f or an arcsine argument just past its range: both are clamped,
    // so an exact rotation never gives NaN angles.
    const double g = f > 1e-10 ? KPqxSqrt((0.5 / f) * (1 - KPqxSqrt(std::max(0.0, 1 - 4 * f)))) : 1.0;
    a[2] = std::asin(Clamped(g * c)) * kTwiceRadiansToDegrees;
    a[1] = std::asin(Clamped(g * d)) * kTwiceRadiansToDegrees;
    KPqxQuaternion lWhole, lTwist;
    lWhole.SetFromMatrix(m);
    // Multiplying by the swing's conjugate on the left cancels the swing and leaves the twist.
    KPqxQuaternion::Product(lTwist, KPqxQuaternion(0, -d, -c, lSwingW), lWhole);
    lTwist = lTwist.Normalized();
    const double tx = lTwist[0], ty = lTwist[1], tz = lTwist[2], tw = lTwist[3];
    a[0] = KPqxAtan2(2 * (ty * tz + tw * tx), 1 - 2 * (tx * tx + tz * tz)) * kPqxRadiansToDegrees;
}

} // namespace

void KPqxRotationOrder::EulerToMatrix(const double pAngles[3], KPqxMatrix &pMatrix) const
{
    if (mIndex == 0) {
        pMatrix.SetEulerXYZ(KPqxVector4(pAngles[0], pAngles[1], pAngles[2], 0));
    } else if (mIndex == eSpheric) {
        SphericToMatrix(pAngles, pMatrix);
    } else {
        const int *lAxes = KPqxOrderAxes(mIndex);
        // The slots are read in axis order: a triple (1, 2, 0) would pass the Y, Z and X angles.
        pMatrix.SetEulerOrdered(pAngles[lAxes[0]], pAngles[lAxes[1]], pAngles[lAxes[2]], mIndex);
    }
}

void KPqxRotationOrder::MatrixToEuler(const KPqxMatrix &pMatrix, double pAngles[3]) const
{
    if (mIndex == 0) {
        const KPqxVector4 lAngles = pMatrix.GetEulerAngles();
        for (int i = 0; i < 3; ++i)
            pAngles[i] = lAngles[i];
    } else if (mIndex == eSpheric) {
        MatrixToSpheric(pMatrix, pAngles);
    } else {
        const int *lAxes = KPqxOrderAxes(mIndex);
        const KPqxVector4 lAngles = pMatrix.GetEulerOrdered(mIndex);
        // The same triple puts each angle back in its own axis slot.
        for (int i = 0; i < 3; ++i)
            pAngles[lAxes[i]] = lAngles[i];
    }
}

KPqxMatrix KPqxEulerToMatrixByOrder(int pRotationOrder, const double pAngles[3])
{
    if (pRotationOrder < 0 || pRotationOrder > 6)
        pRotationOrder = 0;
    KPqxMatrix lMatrix;
    // Orders 0 to 6 become the even indices 0 to 12.
    KPqxRotationOrder(2 * pRotationOrder).EulerToMatrix(pAngles, lMatrix);
    return lMatrix;
}

void KPqxMatrixToEulerByOrder(int pRotationOrder, const KPqxAffineMatrix &pMatrix, double pAngles[3])
{
    if (pRotationOrder < 0 || pRotationOrder > 6)
        pRotationOrder = 0;
    KPqxMatrix lRotation;
    // The rotation is rebuilt from the X, Y, Z angles of GetR, then read again in the requested
    // order.
    lRotation.SetEulerXYZ(pMatrix.GetR());
    KPqxRotationOrder(2 * pRotationOrder).MatrixToEuler(lRotation, pAngles);
}

} // namespace pqxsdk_2012_0
