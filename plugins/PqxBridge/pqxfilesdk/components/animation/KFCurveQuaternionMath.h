#pragma once
/// \file KFCurveQuaternionMath.h
/// Blends of 4-vectors used to interpolate rotations through quaternions: component-wise and
/// spherical linear blends, their cubic Bezier forms by de Casteljau, the reflection of one
/// quaternion through another and the control point of a spherical cubic. Zero vectors stay
/// zero when normalised, and no blend of finite inputs gives NaN.

#include "core/math/KPqxQuaternion.h"

namespace pqxsdk_2012_0::KFCurveQuaternionMath {

/// out[k] = (1 − t)·a[k] + t·b[k] for k < n.
void Lerp(double *pOut, const double *a, const double *b, double t, int n);
void BezierLerp(double *pOut, const double *p0, const double *p1, const double *p2, const double *p3, double t,
                int n);
double Dot(const KPqxQuaternion &a, const KPqxQuaternion &b);
/// Divided by its length; a zero vector is left as it is.
KPqxQuaternion Normalize(const KPqxQuaternion &q);
/// Along the shorter arc; the dot product is held to 1 before its arc cosine.
KPqxQuaternion Slerp(const KPqxQuaternion &a, const KPqxQuaternion &b, double t);
KPqxQuaternion BezierSlerp(const KPqxQuaternion &p0, const KPqxQuaternion &p1, const KPqxQuaternion &p2,
                           const KPqxQuaternion &p3, double t);
/// 2(a·b)·a − b.
KPqxQuaternion Reflect(const KPqxQuaternion &a, const KPqxQuaternion &b);
/// The control point at b of the spherical cubic through a, b, c, outgoing or incoming.
KPqxQuaternion SlerpControlPoint(const KPqxQuaternion &a, const KPqxQuaternion &b, const KPqxQuaternion &c,
                                 bool pOutgoing);
/// b negated when it lies in the other hemisphere from a.
void AlignHemisphere(const KPqxQuaternion &a, KPqxQuaternion &b);

} // namespace pqxsdk_2012_0::KFCurveQuaternionMath
