#pragma once
/// \file NearestFacePoint.h
/// The point of one face nearest to a given point, with its face coordinates.

#include "Vector.h"

namespace kalvex {

/// The squared distance from a point to a face and the face coordinates of the face's point
/// nearest to it. Every nearest-face query answers through these two rules, so that pickers
/// and brute-force scans agree to the last bit.
/// Thread-safety: plain values and pure functions.
struct NearestFacePoint
{
    float m_fDistanceSquared = 0.0f;
    float m_fU = 0.0f;
    float m_fV = 0.0f;

    /// A quad with corners 0, 1, 2, 3 at (0,0), (1,0), (1,1), (0,1), split into the triangles
    /// 0-1-2 and 2-3-0; the nearer triangle wins, the first on equal distance.
    static NearestFacePoint OnQuad(const Vector &p, const Vector &c0, const Vector &c1, const Vector &c2, const Vector &c3)
    {
        float w[3], w2[3];
        const float d0 = p.DistanceFromTriangleSquared(c0, c1, c2, w);
        const float d1 = p.DistanceFromTriangleSquared(c2, c3, c0, w2);
        if (d1 < d0)
            return {d1, w2[0], w2[0] + w2[1]};
        return {d0, w[1] + w[2], w[2]};
    }

    /// A triangle a, b, c with the point a + u·(b − a) + v·(c − a).
    static NearestFacePoint OnTriangle(const Vector &p, const Vector &a, const Vector &b, const Vector &c)
    {
        float w[3];
        const float d = p.DistanceFromTriangleSquared(a, b, c, w);
        return {d, w[1], w[2]};
    }
};

} // namespace kalvex
