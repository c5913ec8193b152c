#pragma once
/// \file KPqxQuaternion.h
/// The rotation quaternion: x, y, z (the vector part) then w. Products follow the Hamilton
/// convention; (0, 0, 0, 1) is the identity rotation.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxMatrix;

class KPqxQuaternion : public pqxDouble4
{
public:
    /// (0, 0, 0, 0).
    KPqxQuaternion() = default;
    KPqxQuaternion(double x, double y, double z, double w)
    {
        mData[0] = x;
        mData[1] = y;
        mData[2] = z;
        mData[3] = w;
    }

    KPqxQuaternion Conjugate() const { return KPqxQuaternion(-mData[0], -mData[1], -mData[2], mData[3]); }
    KPqxQuaternion operator*(double s) const;
    /// The result of p ⊗ q; the result may be either operand.
    static void Product(KPqxQuaternion &pResult, const KPqxQuaternion &p, const KPqxQuaternion &q);
    double Length() const;
    /// All four components times 1 / length (no zero test: the zero quaternion gives NaN).
    KPqxQuaternion Normalized() const;
    /// The image of the unit Y axis under the rotation.
    KPqxVector4 RotatedYAxis() const;

    /// The vector part a × b and the scalar part |a|·|b| + a·b (not normalised).
    void SetShortestArc(const KPqxVector4 &a, const KPqxVector4 &b);
    /// From the 3×3 part of a row-vector rotation matrix (a unit quaternion for a pure rotation).
    void SetFromMatrix(const KPqxMatrix &pMatrix);
    /// The same from the 3×3 part given as rows.
    void SetFromRows(const double pRows[3][3]);
    /// X, Y, Z Euler angles in degrees.
    KPqxVector4 GetEulerXYZ() const;
    void SetEulerXYZ(double x, double y, double z);
    void SetEulerXYZ(const KPqxVector4 &pAngles) { SetEulerXYZ(pAngles[0], pAngles[1], pAngles[2]); }

    /// q raised to t for a unit quaternion: the rotation angle times t about the same axis.
    /// A rotation within 1e-10 of none (as acos(w)) is returned unchanged.
    static KPqxQuaternion Power(const KPqxQuaternion &q, double t);
    /// The spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc; nearly
    /// equal pairs interpolate linearly, nearly opposite ones turn about an axis normal to q1.
    static KPqxQuaternion Slerp(const KPqxQuaternion &q1, const KPqxQuaternion &q2, double t);
};

/// The quaternion of the rotation of the angles (X, Y, Z slots, degrees) in the rotation order
/// (index 0 to 12 of `KPqxRotationOrder`), through the matrix of that order.
KPqxQuaternion KPqxEulerToQuaternion(const KPqxVector4 &pAngles, int pRotationOrder);
/// The angles in the rotation order of the quaternion's rotation; w = 0.
KPqxVector4 KPqxQuaternionToEuler(const KPqxQuaternion &q, int pRotationOrder);

} // namespace pqxsdk_2012_0
