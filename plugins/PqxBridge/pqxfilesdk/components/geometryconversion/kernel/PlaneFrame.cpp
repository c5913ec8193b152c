#include "geometryconversion/kernel/PlaneFrame.h"

namespace pqxsdk_2012_0 {

PlaneFrame::PlaneFrame(const Vec3d &pOrigin, const UnitVec3d &pNormal, const Vec3d &pU, const Vec3d &pV, bool keepLength)
    : origin(pOrigin), normal(pNormal), u(pU), v(pV)
{
    Orthogonalize(keepLength);
}

PlaneFrame::PlaneFrame(const Vec3d &pOrigin, const Vec3d &pU, const Vec3d &pV, bool keepLength)
    : origin(pOrigin), normal(Cross(pU, pV)), u(pU), v(pV)
{
    Orthogonalize(keepLength);
}

PlaneFrame PlaneFrame::ThroughPoints(const Vec3d &a, const Vec3d &b, const Vec3d &c)
{
    return PlaneFrame(a, b - a, c - a, true);
}

void PlaneFrame::Orthogonalize(bool keepLength)
{
    const UnitVec3d w(Cross(normal, u));
    v = Dot(v, w) * Vec3d(w);
    if (!keepLength)
        return;
    // A v that vanished (u and v parallel, or u zero) has no length to scale; it stays zero
    // rather than turning into NaN.
    const double lLength = Length(v);
    if (lLength == 0.0)
        return;
    v *= Length(u) / lLength;
}

bool EqualWithin(const PlaneFrame &a, const PlaneFrame &b)
{
    const double lEpsilon = kGeometryTolerance.epsilon;
    return IsParallel(a.normal, b.normal, kGeometryTolerance.angularCos) && EqualWithin(a.origin, b.origin, lEpsilon) &&
           EqualWithin(a.u, b.u, lEpsilon) && EqualWithin(a.v, b.v, lEpsilon);
}

} // namespace pqxsdk_2012_0
