#pragma once
// What the averaged plane of a dab on a quad level keeps from dab to dab: the patches that
// may take part in the gathering, and for each of them its vertices under the brush with
// their weighted shares of the plane sums, computed on the worker threads before the walk
// over the patches decides which of them count.

#include "Vector.h"

#include <algorithm>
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
};

/// Per face of the patch level, its index among the patches with a vertex under the brush,
/// valid only while the face's stamp is the gathering's, so that starting one clears nothing.
/// Thread-safety: one thread at a time.
class PlanePatchSlots
{
public:
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;

    /// Starts a gathering over a patch level of this many faces.
    void Begin(unsigned iFaces)
    {
        if (++m_iStamp == 0)
        {
            std::fill(m_aStamps.begin(), m_aStamps.end(), 0u);
            m_iStamp = 1;
        }
        if (m_aStamps.size() < iFaces)
        {
            m_aStamps.resize(iFaces, 0u);
            m_aSlots.resize(iFaces);
        }
    }
    /// True the first time in the gathering for the face: it then holds no slot.
    bool FirstVisit(unsigned iFace)
    {
        if (m_aStamps[iFace] == m_iStamp)
            return false;
        m_aStamps[iFace] = m_iStamp;
        m_aSlots[iFace] = s_iNone;
        return true;
    }
    void SetSlot(unsigned iFace, uint32_t iSlot) { m_aSlots[iFace] = iSlot; }
    /// The face's slot, or s_iNone for a face the gathering did not give one.
    uint32_t Slot(unsigned iFace) const
    {
        return iFace < m_aStamps.size() && m_aStamps[iFace] == m_iStamp ? m_aSlots[iFace] : s_iNone;
    }

private:
    std::vector<uint32_t> m_aStamps;
    std::vector<uint32_t> m_aSlots;
    uint32_t m_iStamp = 0;
};

/// The gathering's lists. A patch of the patch level may count only if it has a vertex under
/// the brush and is reached from the hit patch through such patches, so those (`m_aPatches`)
/// are found first; each has room for all its vertices in `m_aShares` (patch i from
/// i × (patch vertices) on), of which the first `m_aShareCounts[i]` lie under the brush.
struct PlaneGatherState
{
    PlanePatchSlots m_cSlots;
    std::vector<unsigned> m_aQueue;        ///< patches met, in the order met
    std::vector<unsigned> m_aPatches;      ///< patches with a vertex under the brush
    std::vector<uint32_t> m_aShareCounts;  ///< per listed patch: its vertices under the brush
    std::vector<PlaneShare> m_aShares;     ///< per listed patch: those vertices' shares
    std::vector<uint8_t> m_aTested;        ///< per listed patch: the walk asked for it already
};

} // namespace kalvex
