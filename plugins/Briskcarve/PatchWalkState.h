#pragma once
// What a dab's patch walk keeps from dab to dab: its marks on the faces and corner vertices
// of the patch level (which patches it met, and per corner the colours taken by the listed
// patches around it and the corner's slot in the dab's order of work), and its lists.

#include "HWVector.h"
#include "PatchSequence.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kalvex {

class Error;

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

namespace kalvex {

/// What one patch leaves for the serial step after the walk: its box, and where its
/// notices lie in the list of the thread that processed it.
struct PatchOutput
{
    HWVector m_vBoxMin;
    HWVector m_vBoxMax;
    int m_iThread = 0;
    uint32_t m_iFirstNotice = 0;
    uint32_t m_iNoticeCount = 0;
    bool m_bDone = false;
    bool m_bAffected = false; ///< the patch moved a vertex
    Error *m_pError = nullptr;
};

/// Which listed patches of a dab own a vertex, per change record: the first patch in list
/// order that holds the vertex moves it, the last one stores its normal. Entries count only
/// while their stamp is the dab's, so starting a dab clears nothing.
/// Thread-safety: written by the walk's serial discovery only; read by the workers.
class VertexOwners
{
public:
    struct Owners
    {
        uint32_t m_iStamp;
        uint32_t m_iFirst; ///< list index of the first listed patch holding the vertex
        uint32_t m_iLast;  ///< list index of the last one
    };

    void Begin()
    {
        if (++m_iStamp == 0)
        {
            for (Owners &o : m_aOwners)
                o.m_iStamp = 0;
            m_iStamp = 1;
        }
    }
    /// Notes that the listed patch iPatch holds the vertex of record iRecord; patches are
    /// noted in list order. True when iPatch is the first.
    bool Note(uint32_t iRecord, uint32_t iPatch)
    {
        if (iRecord >= m_aOwners.size())
            m_aOwners.resize(std::max<size_t>(size_t(iRecord) + 1, 2 * m_aOwners.size()), Owners{0, 0, 0});
        Owners &o = m_aOwners[iRecord];
        if (o.m_iStamp != m_iStamp)
        {
            o = Owners{m_iStamp, iPatch, iPatch};
            return true;
        }
        o.m_iLast = iPatch;
        return false;
    }
    /// The owners of a record noted in this dab.
    const Owners &Of(uint32_t iRecord) const { return m_aOwners[iRecord]; }

private:
    std::vector<Owners> m_aOwners;
    uint32_t m_iStamp = 0;
};

/// The faces whose patch notice a dab has told the renderers already: a notice names the
/// first face of a block and its first corner, so one per face and dab is enough.
/// Thread-safety: one thread at a time.
class NoticeMarks
{
public:
    void Begin(unsigned iFaces)
    {
        if (++m_iStamp == 0)
        {
            std::fill(m_aStamps.begin(), m_aStamps.end(), 0u);
            m_iStamp = 1;
        }
        if (m_aStamps.size() < iFaces)
            m_aStamps.resize(iFaces, 0u);
    }
    /// True the first time in the dab for the face (and for any face beyond the level).
    bool FirstNotice(unsigned iFace)
    {
        if (iFace >= m_aStamps.size())
            return true;
        if (m_aStamps[iFace] == m_iStamp)
            return false;
        m_aStamps[iFace] = m_iStamp;
        return true;
    }

private:
    std::vector<uint32_t> m_aStamps;
    uint32_t m_iStamp = 0;
};

/// The walk's marks and lists. The lists keep their storage from dab to dab, so a dab over
/// many patches does not map, fault in and give back fresh pages for them each time.
struct PatchWalkState
{
    PatchWalkMarks m_cMarks;
    std::vector<unsigned> m_aQueue;       ///< patches met, in the order met
    std::vector<unsigned> m_aList;        ///< patches that joined, in list order
    std::vector<unsigned> m_aOrder;       ///< the order of work
    std::vector<uint8_t> m_aColourOf;     ///< colour of each listed patch
    std::vector<uint32_t> m_aSlots;       ///< four corner slots per patch of the order of work
    PatchSequence m_cSequence;            ///< the order of work's schedule on several threads
    std::vector<PatchOutput> m_aOutputs;  ///< one per patch of the order of work
    VertexOwners m_cOwners;               ///< per record: the patches that move and finish it
    std::vector<uint32_t> m_aSides;       ///< four adjacency entries per listed patch
    std::vector<uint32_t> m_aRecords;     ///< per listed patch, its vertices' records (row-major)
    std::vector<uint8_t> m_aFirsts;       ///< per listed patch vertex: the patch moves the vertex
    NoticeMarks m_cNoticeMarks;           ///< patch notices already told in this dab
};

} // namespace kalvex
