#pragma once
// The marks a dab's patch walk keeps on the faces and corner vertices of the patch level:
// which patches it met, and per corner the colours taken by the listed patches around it
// and the corner's slot in the dab's order of work.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kalvex {

/// Marks over one patch level, kept from dab to dab so that a dab pays for the patches it
/// meets, not for the size of the level: an entry counts only while its stamp is the dab's,
/// so starting a dab clears nothing.
/// Thread-safety: one thread at a time.
class PatchWalkMarks
{
public:
    struct Corner
    {
        uint64_t m_iColours;  ///< bit c: a listed patch of colour c has this corner
        uint32_t m_iSlot;     ///< the corner's index among the corners met in this dab
    };

    /// Starts a dab over a patch level of this many faces and (for colouring) vertices.
    void Begin(unsigned iFaces, unsigned iVertices)
    {
        if (++m_iStamp == 0)
        {
            std::fill(m_aFaceStamps.begin(), m_aFaceStamps.end(), 0u);
            std::fill(m_aCornerStamps.begin(), m_aCornerStamps.end(), 0u);
            m_iStamp = 1;
        }
        if (m_aFaceStamps.size() < iFaces)
            m_aFaceStamps.resize(iFaces, 0u);
        if (m_aCornerStamps.size() < iVertices)
        {
            m_aCornerStamps.resize(iVertices, 0u);
            m_aCorners.resize(iVertices);
        }
        m_iCornerCount = 0;
    }

    /// True the first time the dab meets the face.
    bool FirstVisit(unsigned iFace)
    {
        if (m_aFaceStamps[iFace] == m_iStamp)
            return false;
        m_aFaceStamps[iFace] = m_iStamp;
        return true;
    }

    /// The corner's entry; on its first use in the dab, no colours and the next slot.
    Corner &CornerOf(unsigned iVertex)
    {
        Corner &c = m_aCorners[iVertex];
        if (m_aCornerStamps[iVertex] != m_iStamp)
        {
            m_aCornerStamps[iVertex] = m_iStamp;
            c = Corner{0, m_iCornerCount++};
        }
        return c;
    }

    /// The number of corners met in this dab.
    uint32_t CornerCount() const { return m_iCornerCount; }

private:
    std::vector<uint32_t> m_aFaceStamps;
    std::vector<uint32_t> m_aCornerStamps;
    std::vector<Corner> m_aCorners;
    uint32_t m_iStamp = 0;
    uint32_t m_iCornerCount = 0;
};

} // namespace kalvex
