#pragma once
// Per patch, the box around its vertices' positions before the stroke, kept for the stroke:
// those positions do not change while the stroke lasts, so a patch whose box lies outside a
// later dab's sphere has no vertex that passes the dab's distance test, and the dab's patch
// list need not test its vertices one by one again. A box is noted only by a test that read
// every vertex of its patch; the boxes are forgotten when a stroke starts and when the dab's
// patches are those of another level or grid. Large patches keep a box per band of rows too,
// so that a patch whose box reaches into a dab reads only the bands whose boxes do.

#include "Vector.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace kalvex {

/// Thread-safety: `NewStroke` and `Begin` on one thread; then `Note` for distinct patches
/// from any thread at once, and `Outside` for patches nobody notes meanwhile.
class PatchStartBoxes
{
public:
    /// Forgets every box.
    void NewStroke()
    {
        if (++m_iStamp == 0)
        {
            for (Box &c : m_aBoxes)
                c.m_iStamp = 0;
            m_iStamp = 1;
        }
    }

    /// Starts a dab over iPatches patches of the grid level k of pLevel, whose positions
    /// before the stroke pChange holds; another level, change or grid than the last dab's
    /// forgets every box. False when there is no room for the boxes: the dab then neither
    /// notes nor asks.
    /// Beside each patch's box the boxes of its iBands bands of rows (the same bands for
    /// every dab of the grid).
    bool Begin(const void *pLevel, const void *pChange, int k, unsigned iPatches, int iBands = 1)
    {
        if (pLevel != m_pLevel || pChange != m_pChange || k != m_iGridLevel || iBands != m_iBands)
        {
            NewStroke();
            m_pLevel = pLevel;
            m_pChange = pChange;
            m_iGridLevel = k;
            m_iBands = iBands;
        }
        try
        {
            if (m_aBoxes.size() < iPatches)
                m_aBoxes.resize(iPatches);
            if (m_iBands > 1 && m_aBandBoxes.size() < size_t(iPatches) * size_t(m_iBands))
                m_aBandBoxes.resize(size_t(iPatches) * size_t(m_iBands));
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
        return true;
    }

    /// Notes the box of a patch whose every vertex was read, and (with more than one band)
    /// the box of each band, pBands[b][0] to pBands[b][1].
    void Note(unsigned iPatch, const Vector &vMin, const Vector &vMax, const Vector (*pBands)[2] = nullptr)
    {
        m_aBoxes[iPatch] = Box{{vMin.x, vMin.y, vMin.z}, {vMax.x, vMax.y, vMax.z}, m_iStamp};
        if (m_iBands > 1 && pBands)
            for (int b = 0; b < m_iBands; ++b)
                m_aBandBoxes[size_t(iPatch) * size_t(m_iBands) + size_t(b)] =
                    BandBox{{pBands[b][0].x, pBands[b][0].y, pBands[b][0].z}, {pBands[b][1].x, pBands[b][1].y, pBands[b][1].z}};
    }

    /// True when the patch has a box and every point of it lies farther from vCentre than
    /// the square root of fRadiusSquared, with room to spare for the rounding of a test on
    /// a single vertex in floats.
    bool Outside(unsigned iPatch, const Vector &vCentre, float fRadiusSquared) const
    {
        const Box &c = m_aBoxes[iPatch];
        return c.m_iStamp == m_iStamp && BoxOutside(c.m_aMin, c.m_aMax, vCentre, fRadiusSquared);
    }

    /// The same for band iBand of the patch; when true, outBox gets the band's box.
    bool BandOutside(unsigned iPatch, int iBand, const Vector &vCentre, float fRadiusSquared, Vector (&outBox)[2]) const
    {
        if (m_iBands <= 1 || m_aBoxes[iPatch].m_iStamp != m_iStamp)
            return false;
        const BandBox &c = m_aBandBoxes[size_t(iPatch) * size_t(m_iBands) + size_t(iBand)];
        if (!BoxOutside(c.m_aMin, c.m_aMax, vCentre, fRadiusSquared))
            return false;
        outBox[0] = Vector(c.m_aMin[0], c.m_aMin[1], c.m_aMin[2]);
        outBox[1] = Vector(c.m_aMax[0], c.m_aMax[1], c.m_aMax[2]);
        return true;
    }

private:
    struct Box
    {
        float m_aMin[3];
        float m_aMax[3];
        uint32_t m_iStamp; ///< the box counts while this is the current stamp
    };
    /// A band's box counts while its patch's does.
    struct BandBox
    {
        float m_aMin[3];
        float m_aMax[3];
    };

    static bool BoxOutside(const float *pMin, const float *pMax, const Vector &vCentre, float fRadiusSquared)
    {
        const float aCentre[3] = {vCentre.x, vCentre.y, vCentre.z};
        double fDistance2 = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double d = std::max({double(pMin[i]) - double(aCentre[i]), 0.0, double(aCentre[i]) - double(pMax[i])});
            fDistance2 += d * d;
        }
        return fDistance2 > double(fRadiusSquared) * (1.0 + 1e-4);
    }

    std::vector<Box> m_aBoxes = {};
    std::vector<BandBox> m_aBandBoxes = {};
    int m_iBands = 1;
    uint32_t m_iStamp = 1;
    const void *m_pLevel = nullptr;
    const void *m_pChange = nullptr;
    int m_iGridLevel = -1;
};

} // namespace kalvex
