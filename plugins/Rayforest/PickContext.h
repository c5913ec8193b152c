#pragma once
// The state of one pick, kept on the caller's stack, and the segment form of the sphere tests.

#include "AxisAlignedBoundingBox.h"
#include "DblVector.h"
#include "Vector.h"

namespace kalvex {
class Mesh;
class SurfacePoint;
} // namespace kalvex

namespace kalvex::rayforest {

/// Everything one call of `BTPicker::Pick` writes while it runs. Nothing of it is shared, so
/// any number of picks may run on one picker at once.
struct PickContext
{
    Mesh *m_pMesh = nullptr;          ///< the mesh picked on
    SurfacePoint *m_pPoint = nullptr; ///< the caller's point, filled with the chosen hit
    float m_fReference = 0.0f;        ///< the caller's reference parameter along the segment
    float m_fBest = 0.0f;             ///< parameter of the chosen hit on the caller's segment
    bool m_bNoHit = true;
    bool m_bBothSides = false;        ///< faces are hit from their back too
    Vector m_cFrom;                   ///< the segment now searched (the caller's or a part of it)
    Vector m_cTo;
    DblVector m_cDirection;           ///< to − from, normalised
    Vector m_cFloatDirection;         ///< the same in float, for the float test that rules faces out
    AxisAlignedBoundingBox m_cBox;    ///< box of from and to
    /// The caller's segment: its start, to − from, and 1 / |to − from|².
    DblVector m_cCallerFrom;
    DblVector m_cCallerSpan;
    double m_fInverseSpanSquare = 0.0;
    /// Parameters of the searched segment's ends on the caller's segment, so that a hit on a
    /// part is reported as the fraction of the caller's segment.
    double m_fPartStart = 0.0;
    double m_fPartEnd = 1.0;

    /// The parameter of the point's projection on the caller's segment.
    double CallerParameter(const Vector &cPoint) const
    {
        return ((DblVector(cPoint) - m_cCallerFrom) | m_cCallerSpan) * m_fInverseSpanSquare;
    }
};

/// The segment a–b as the sphere tests read it.
struct Segment
{
    Segment(const Vector &cA, const Vector &cB) : m_cA(cA), m_cB(cB), m_cD(cB - cA)
    {
        const float fLengthSquare = m_cD.LengthSquare();
        m_fInverseLengthSquare = fLengthSquare > 0.0f ? 1.0f / fLengthSquare : 0.0f;
    }

    /// Squared distance from the point to the nearest point of the segment.
    float DistanceSquare(const Vector &cPoint) const
    {
        const float t = ((cPoint - m_cA) | m_cD) * m_fInverseLengthSquare;
        const Vector cNearest = t < 0.0f ? m_cA : (t > 1.0f ? m_cB : m_cA + m_cD * t);
        return (cPoint - cNearest).LengthSquare();
    }

    Vector m_cA;
    Vector m_cB;
    Vector m_cD;
    float m_fInverseLengthSquare;
};

} // namespace kalvex::rayforest
