#pragma once
// Per patch, the box around its vertices' positions before the stroke, kept for the stroke:
// those positions do not change while the stroke lasts, so a patch whose box lies outside a
// later dab's sphere has no vertex that passes the dab's distance test, and the dab's patch
// list need not test its vertices one by one again. A box is noted only by a test that read
// every vertex of its patch; the boxes are forgotten when a stroke starts and when the dab's
// patches are those of another level or grid.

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
    bool Begin(const void *pLevel, const void *pChange, int k, unsigned iPatches)
    {
        if (pLevel != m_pLevel || pChange != m_pChange || k != m_iGridLevel)
        {
            NewStroke();
            m_pLevel = pLevel;
            m_pChange = pChange;
            m_iGridLevel = k;
        }
        try
        {
            if (m_aBoxes.size() < iPatches)
                m_aBoxes.resize(iPatches);
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
        return true;
    }

    /// Notes the box of a patch whose every vertex was read.
    void Note(unsigned iPatch, const Vector &vMin, const Vector &vMax)
    {
        m_aBoxes[iPatch] = Box{{vMin.x, vMin.y, vMin.z}, {vMax.x, vMax.y, vMax.z}, m_iStamp};
    }

    /// True when the patch has a box and every point of it lies farther from vCentre than
    /// the square root of fRadiusSquared, with room to spare for the rounding of a test on
    /// a single vertex in floats.
    bool Outside(unsigned iPatch, const Vector &vCentre, float fRadiusSquared) const
    {
        const Box &c = m_aBoxes[iPatch];
        if (c.m_iStamp != m_iStamp)
            return false;
        const float aCentre[3] = {vCentre.x, vCentre.y, vCentre.z};
        double fDistance2 = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double d = std::max({double(c.m_aMin[i]) - double(aCentre[i]), 0.0, double(aCentre[i]) - double(c.m_aMax[i])});
            fDistance2 += d * d;
        }
        return fDistance2 > double(fRadiusSquared) * (1.0 + 1e-4);
    }

private:
    struct Box
    {
        float m_aMin[3];
        float m_aMax[3];
        uint32_t m_iStamp; ///< the box counts while this is the current stamp
    };

    std::vector<Box> m_aBoxes = {};
    uint32_t m_iStamp = 1;
    const void *m_pLevel = nullptr;
    const void *m_pChange = nullptr;
    int m_iGridLevel = -1;
};

} // namespace kalvex
