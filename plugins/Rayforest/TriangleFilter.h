#pragma once
// A float test over a batch of triangles that rules out those the exact triangle test misses.

#include "Vector.h"

#include <cmath>
#include <cstdint>

namespace kalvex::rayforest {

/// The exact triangle test of `BTPicker` runs in double precision and is the only one that
/// records hits. Most triangles a search reaches are plainly missed, and this filter proves it
/// in float arithmetic first, for a whole batch of triangles at once: the triangles are kept as
/// separate arrays of coordinates, so that the loop over them runs on vector registers.
///
/// For the triangle origin o with edges e1 and e2 and the segment from–to with direction d it
/// computes the quantities the exact test compares:
///   plane distances  dFrom = n · (from − o), dTo = n · (to − o) with n = e1 × e2;
///   det = e1 · (d × e2), u = s · (d × e2), v = d · (s × e1) with s = from − o;
/// and for each a bound B on the size of the products it sums: the product of the factors'
/// sums of absolute coordinates (over |from| + |o| rather than |from − o| for the plane
/// distances, which the exact test computes as n · from − n · o). Float rounding moves a
/// quantity by about 1e-6 B at most and the double arithmetic of the exact test by far less, so
/// a comparison that fails by more than s_fMargin · B fails in the exact test too. Seen from the
/// back (e1 and e2 swapped), det, u and v become −det, −v and −u, so one set of numbers serves
/// both sides. NaN and infinities never rule a triangle out: the exact test decides.
///
/// Thread-safety: one filter serves one search on one thread.
class TriangleFilter
{
public:
    static constexpr unsigned s_iCapacity = 320;
    /// The share of a quantity's bound by which a comparison must fail to rule a triangle out.
    static constexpr float s_fMargin = 1e-5f;
    /// Margins never go below this, so that subnormal arithmetic rules nothing out.
    static constexpr float s_fSmallest = 1e-30f;
    /// The sides of a triangle that the exact test may meet.
    static constexpr unsigned char s_iFront = 1;
    static constexpr unsigned char s_iBack = 2;

    unsigned Count() const { return m_iCount; }
    bool IsFull() const { return m_iCount == s_iCapacity; }
    void Clear() { m_iCount = 0; }

    void Add(const Vector &o, const Vector &e1, const Vector &e2)
    {
        const unsigned i = m_iCount++;
        m_aO[0][i] = o.x, m_aO[1][i] = o.y, m_aO[2][i] = o.z;
        m_aE1[0][i] = e1.x, m_aE1[1][i] = e1.y, m_aE1[2][i] = e1.z;
        m_aE2[0][i] = e2.x, m_aE2[1][i] = e2.y, m_aE2[2][i] = e2.z;
    }

    /// Finds the sides of every triangle added that the exact test may meet.
    void Run(const Vector &cFrom, const Vector &cTo, const Vector &d)
    {
        // Locals and unaliased arrays, so that the loop runs on vector registers.
        const float fx = cFrom.x, fy = cFrom.y, fz = cFrom.z, gx = cTo.x, gy = cTo.y, gz = cTo.z;
        const float dx = d.x, dy = d.y, dz = d.z;
        const float fFromSize = Size(cFrom), fToSize = Size(cTo), fDirectionSize = Size(d);
        const float *__restrict pOx = m_aO[0], *__restrict pOy = m_aO[1], *__restrict pOz = m_aO[2];
        const float *__restrict pAx = m_aE1[0], *__restrict pAy = m_aE1[1], *__restrict pAz = m_aE1[2];
        const float *__restrict pBx = m_aE2[0], *__restrict pBy = m_aE2[1], *__restrict pBz = m_aE2[2];
        unsigned char *__restrict pSides = m_aSides;
        const unsigned n = m_iCount;
        for (unsigned i = 0; i < n; ++i)
        {
            const float ox = pOx[i], oy = pOy[i], oz = pOz[i];
            const float ax = pAx[i], ay = pAy[i], az = pAz[i];
            const float bx = pBx[i], by = pBy[i], bz = pBz[i];
            const float sx = fx - ox, sy = fy - oy, sz = fz - oz;
            const float tx = gx - ox, ty = gy - oy, tz = gz - oz;
            const float fFirstSize = std::fabs(ax) + std::fabs(ay) + std::fabs(az);
            const float fSecondSize = std::fabs(bx) + std::fabs(by) + std::fabs(bz);
            const float fOriginSize = std::fabs(ox) + std::fabs(oy) + std::fabs(oz);
            const float fStartSize = std::fabs(sx) + std::fabs(sy) + std::fabs(sz);

            const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
            const float fFrom = nx * sx + ny * sy + nz * sz, fTo = nx * tx + ny * ty + nz * tz;
            const float fNormalSize = s_fMargin * fFirstSize * fSecondSize;
            const float fFromMargin = fNormalSize * (fFromSize + fOriginSize) + s_fSmallest;
            const float fToMargin = fNormalSize * (fToSize + fOriginSize) + s_fSmallest;
            // Both ends surely on one side of the plane: no side can be met.
            const bool bOneSide =
                ((fFrom > fFromMargin) & (fTo > fToMargin)) | ((fFrom < -fFromMargin) & (fTo < -fToMargin));

            const float px = dy * bz - dz * by, py = dz * bx - dx * bz, pz = dx * by - dy * bx;
            const float qx = sy * az - sz * ay, qy = sz * ax - sx * az, qz = sx * ay - sy * ax;
            const float fDet = ax * px + ay * py + az * pz;
            const float u = sx * px + sy * py + sz * pz;
            const float v = dx * qx + dy * qy + dz * qz;
            const float fScaled = s_fMargin * fDirectionSize;
            const float fDetMargin = fScaled * fFirstSize * fSecondSize + s_fSmallest;
            const float fUMargin = fScaled * fStartSize * fSecondSize + s_fSmallest;
            const float fVMargin = fScaled * fStartSize * fFirstSize + s_fSmallest;
            const float fSumMargin = fUMargin + fVMargin + fDetMargin;
            // Front: 0 ≤ u ≤ det, v ≥ 0, u + v ≤ det. Back: the same for −u, −v and −det.
            const bool bFrontMissed = (u < -fUMargin) | (u - fDet > fUMargin + fDetMargin) | (v < -fVMargin) |
                                      (u + v - fDet > fSumMargin);
            const bool bBackMissed = (v > fVMargin) | (fDet - v > fVMargin + fDetMargin) | (u > fUMargin) |
                                     (fDet - u - v > fSumMargin);
            pSides[i] = (unsigned char)(!bOneSide & !bFrontMissed) | (unsigned char)((!bOneSide & !bBackMissed) << 1);
        }
    }

    /// After `Run`: s_iFront and s_iBack for the sides of triangle i the exact test may meet.
    unsigned char Sides(unsigned i) const { return m_aSides[i]; }

private:
    static float Size(const Vector &a) { return std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z); }

    unsigned m_iCount = 0;
    float m_aO[3][s_iCapacity];  ///< origins, x then y then z
    float m_aE1[3][s_iCapacity]; ///< first edges
    float m_aE2[3][s_iCapacity]; ///< second edges
    unsigned char m_aSides[s_iCapacity];
};

} // namespace kalvex::rayforest
