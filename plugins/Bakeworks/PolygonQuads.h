#pragma once
// The quads a polygon splits into, one per corner, as the first subdivision of a polygon
// makes them: corner j, the midpoint towards the next corner, the midpoint towards the
// previous corner and the centroid.

#include "Vector.h"

namespace kalvex::detail {

/// The corner quad of the polygon K[0..n) (centroid cCentre) in which the point lies nearest
/// the quad's middle, with the point's bilinear coordinates (s, t) in it (corner j at (0, 0),
/// the next midpoint at (1, 0), the previous midpoint at (0, 1), the centroid at (1, 1)). The
/// score (s − 0.5)² + (t − 0.5)² must be below 1.0 and strictly below the best so far (the
/// earlier quad wins ties). fRelocate(p, a, b, c, d) turns p into its coordinates in the quad
/// (`Vector::Relocate2DQuad` in the plane, `Vector::RelocateQuad` in space). False, with the
/// outputs untouched, when no quad scores below 1.0.
template <class Relocate>
bool NearestCornerQuad(const Vector *K, unsigned n, const Vector &cCentre, const Vector &cPoint, Relocate fRelocate,
                       unsigned &outQuad, float &outS, float &outT)
{
    float fBest = 1.0f;
    bool bFound = false;
    for (unsigned j = 0; j < n; ++j)
    {
        Vector st = cPoint;
        fRelocate(st, K[j], (K[j] + K[(j + 1) % n]) * 0.5f, (K[j] + K[(j + n - 1) % n]) * 0.5f, cCentre);
        const float fScore = (st.x - 0.5f) * (st.x - 0.5f) + (st.y - 0.5f) * (st.y - 0.5f);
        if (fScore < fBest)
        {
            fBest = fScore;
            outQuad = j;
            outS = st.x;
            outT = st.y;
            bFound = true;
        }
    }
    return bFound;
}

} // namespace kalvex::detail
