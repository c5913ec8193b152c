#pragma once
// What the averaged plane of a dab on a quad level keeps from dab to dab: the patches that
// may take part in the gathering, and for each of them the sums of its inner vertices under
// the brush and the shares of its border vertices under the brush, computed on the worker
// threads before the walk over the patches decides which of them count.

#include "StampSet.h"
#include "Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvex {

/// One vertex's share of the plane sums: its weight and its normal and position, each
/// already multiplied by the weight.
struct PlaneShare
{
    unsigned m_iVertex;
    float m_fWeight;
    Vector m_vNormal;
    Vector m_vPosition;

    /// Adds another share's weight, normal and position (the vertex stays).
    void Add(const PlaneShare &cOther)
    {
        m_vNormal += cOther.m_vNormal;
        m_vPosition += cOther.m_vPosition;
        m_fWeight += cOther.m_fWeight;
    }
};

/// What one patch brings to the gathering. A vertex inside a patch belongs to no other
/// patch, so its share counts whenever the patch does; the vertices on the patch's border
/// may have counted through a neighbour already, which only the walk can tell.
struct PlanePatchSums
{
    /// The inner vertices' weights, weighted normals and positions, summed in patch order.
    PlaneShare m_cInner{0, 0.0f, Vector(), Vector()};
    uint32_t m_iBorder = 0;    ///< border vertices under the brush (their shares, in patch order)
    bool m_bAny = false;       ///< a vertex of the patch lies under the brush
    bool m_bInner = false;     ///< an inner vertex does
    bool m_bTested = false;    ///< the walk asked for the patch already
};

/// Per face of the patch level, its slot in the gathering, valid only while the face's stamp
/// is the gathering's, so that starting one clears nothing.
/// Thread-safety: one thread at a time.
class PlanePatchSlots
{
public:
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;

    /// Starts a gathering over a patch level of this many faces.
    void Begin(unsigned iFaces)
    {
        m_cMet.Begin(iFaces);
        if (m_aSlots.size() < iFaces)
            m_aSlots.resize(iFaces);
    }
    /// True the first time in the gathering for the face, which then holds the slot.
    bool FirstVisit(unsigned iFace, uint32_t iSlot)
    {
        if (!m_cMet.Insert(iFace))
            return false;
        m_aSlots[iFace] = iSlot;
        return true;
    }
    /// The face's slot, or s_iNone for a face the gathering did not meet.
    uint32_t Slot(unsigned iFace) const { return m_cMet.Contains(iFace) ? m_aSlots[iFace] : s_iNone; }

private:
    StampSet m_cMet;
    std::vector<uint32_t> m_aSlots;
};

/// The border vertices the gathering walk has added, as a small open-addressing set: a dab's
/// border vertices are a few thousand, so the set stays in the cache where the level's own
/// vertex marks would miss it at every vertex.
/// Thread-safety: one thread at a time.
class PlaneBorderSet
{
public:
    /// Empties the set and gives it room for iCount vertices.
    void Begin(size_t iCount)
    {
        size_t iSize = 64;
        m_iShift = 58;
        while (iSize < 2 * iCount)
        {
            iSize *= 2;
            --m_iShift;
        }
        m_aSlots.assign(iSize, s_iEmpty);
        m_iMask = iSize - 1;
    }
    /// Adds the vertex; true if it was not in the set.
    bool Insert(unsigned iVertex)
    {
        // The high bits of a multiplicative hash: vertex indices of a patch lie close together.
        size_t i = size_t((uint64_t(iVertex) * 0x9E3779B97F4A7C15u) >> m_iShift);
        while (m_aSlots[i] != s_iEmpty)
        {
            if (m_aSlots[i] == iVertex)
                return false;
            i = (i + 1) & m_iMask;
        }
        m_aSlots[i] = iVertex;
        return true;
    }

private:
    static constexpr unsigned s_iEmpty = 0xFFFFFFFFu;
    std::vector<unsigned> m_aSlots;
    size_t m_iMask = 0;
    unsigned m_iShift = 58;
};

/// The gathering's lists, by slot: the patches met in the order met, their sums, and for each
/// room for the shares of its border vertices (4 × 2^k per patch of 2^k × 2^k faces).
struct PlaneGatherState
{
    PlanePatchSlots m_cSlots;
    std::vector<unsigned> m_aPatches;    ///< per slot: the patch
    std::vector<PlanePatchSums> m_aSums; ///< per slot: what it brings
    std::vector<PlaneShare> m_aShares;   ///< per slot: its border shares
    std::vector<uint8_t> m_aSpread;      ///< per slot: its neighbours were met already
    PlaneBorderSet m_cAdded;             ///< the border vertices added so far
};

} // namespace kalvex
