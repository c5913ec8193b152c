#pragma once
// What a dab's patch walk keeps from dab to dab: its marks on the faces and corner vertices
// of the patch level (which patches it met, and per corner the colours taken by the listed
// patches around it and the corner's slot in the dab's order of work), and its lists.

#include "HWVector.h"
#include "PatchSequence.h"
#include "PatchStartBoxes.h"
#include "StampSet.h"
#include "TeamShares.h"

#include <algorithm>
#include <atomic>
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

    /// Asks for the face's mark ahead of `FirstVisit`.
    void Prefetch(unsigned iFace) const { __builtin_prefetch(&m_aFaceStamps[iFace]); }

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

/// Per vertex, the first and the last place among the vertices of a dab's listed patches
/// where it occurs: a place is iListed × (patch vertices) + the vertex's place in the patch,
/// so the first place names the first listed patch that holds the vertex, the last the last.
/// Both sit in one word per vertex (the first in the high half). Claims may come from several
/// threads at once; the outcome does not depend on their order. A dab clears the words it
/// claimed once it has read them, so the next one starts from empty words.
/// Thread-safety: `Begin` on one thread; then `Claim` from any thread; then the answers; then
/// `Clear` from any thread.
class VertexClaims
{
public:
    /// Starts a dab over a level of this many vertices. Raises std::bad_alloc when the
    /// words cannot grow.
    void Begin(unsigned iVertices)
    {
        if (m_aWords.size() < iVertices)
            m_aWords.resize(iVertices, s_iEmpty);
    }
    /// Asks for the vertex's word ahead of a claim.
    void Prefetch(unsigned iVertex) const { __builtin_prefetch(&m_aWords[iVertex], 1); }
    /// Notes that the vertex occurs at the place.
    void Claim(unsigned iVertex, uint32_t iPlace)
    {
        std::atomic_ref<uint64_t> cWord(m_aWords[iVertex]);
        uint64_t iNow = cWord.load(std::memory_order_relaxed);
        for (;;)
        {
            const uint64_t iFirst = std::min<uint64_t>(iNow >> 32, iPlace);
            const uint64_t iLast = std::max<uint64_t>(iNow & 0xFFFFFFFFu, iPlace);
            const uint64_t iNew = iFirst << 32 | iLast;
            if (iNew == iNow || cWord.compare_exchange_weak(iNow, iNew, std::memory_order_relaxed))
                return;
        }
    }
    /// The first and the last place of a vertex claimed in this dab.
    uint32_t First(unsigned iVertex) const { return uint32_t(m_aWords[iVertex] >> 32); }
    uint32_t Last(unsigned iVertex) const { return uint32_t(m_aWords[iVertex]); }
    /// Empties the vertex's word again (any number of times, from any thread).
    void Clear(unsigned iVertex)
    {
        std::atomic_ref<uint64_t>(m_aWords[iVertex]).store(s_iEmpty, std::memory_order_relaxed);
    }

private:
    /// No first place yet (all ones), no last place (zero).
    static constexpr uint64_t s_iEmpty = uint64_t(0xFFFFFFFFu) << 32;
    std::vector<uint64_t> m_aWords;
};

/// What the records of a dab note per vertex of its listed patches.
enum PatchVertexFlag : uint8_t
{
    pvFirst = 1,  ///< the first listed patch that holds the vertex (it moves the vertex)
    pvLast = 2,   ///< the last one (it stores the vertex's normal)
    pvRecord = 4, ///< the vertex got its change record in this dab, at this place
};

/// The patches whose every vertex has a record in the stroke's change: a dab's records give
/// every vertex of its listed patches a record, and a record stays until the change is
/// finished, so a patch recorded by an earlier dab of the stroke has no vertex to record
/// again. Forgotten when a stroke starts and when the dab's patches are those of another
/// level, change or grid.
/// Thread-safety: one thread at a time.
class RecordedPatches
{
public:
    /// Forgets every patch.
    void NewStroke()
    {
        if (++m_iStamp == 0)
        {
            std::fill(m_aStamps.begin(), m_aStamps.end(), 0u);
            m_iStamp = 1;
        }
    }
    /// Starts a dab over iPatches patches of the grid level k of pLevel, whose records
    /// pChange holds; another level, change or grid than the last dab's forgets every patch.
    /// Raises std::bad_alloc when the marks cannot grow.
    void Begin(const void *pLevel, const void *pChange, int k, unsigned iPatches)
    {
        if (pLevel != m_pLevel || pChange != m_pChange || k != m_iGridLevel)
        {
            NewStroke();
            m_pLevel = pLevel;
            m_pChange = pChange;
            m_iGridLevel = k;
        }
        if (m_aStamps.size() < iPatches)
            m_aStamps.resize(iPatches, 0u);
    }
    /// Whether every vertex of the patch has a record.
    bool Recorded(unsigned iPatch) const { return m_aStamps[iPatch] == m_iStamp; }
    /// Notes that every vertex of the patch has a record.
    void Note(unsigned iPatch) { m_aStamps[iPatch] = m_iStamp; }

private:
    std::vector<uint32_t> m_aStamps;
    uint32_t m_iStamp = 1;
    const void *m_pLevel = nullptr;
    const void *m_pChange = nullptr;
    int m_iGridLevel = -1;
};

/// The faces whose patch notice a dab has told the renderers already: a notice names the
/// first face of a block and its first corner, so one per face and dab is enough.
/// Thread-safety: one thread at a time.
class NoticeMarks
{
public:
    void Begin(unsigned iFaces) { m_cTold.Begin(iFaces); }
    /// True the first time in the dab for the face (and for any face beyond the level).
    bool FirstNotice(unsigned iFace) { return iFace >= m_cTold.Room() || m_cTold.Insert(iFace); }
    /// Faces from this one on are told each time (`FirstNotice`).
    size_t Room() const { return m_cTold.Room(); }

private:
    StampSet m_cTold;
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
    std::vector<uint32_t> m_aSides;       ///< four adjacency entries per listed patch
    VertexClaims m_cClaims;               ///< per vertex: its first and last listed places
    RecordedPatches m_cRecorded;          ///< patches whose every vertex has a record
    std::vector<unsigned> m_aUnrecorded;  ///< the listed patches the records pass takes, in list order
    std::vector<uint32_t> m_aVertices;    ///< per patch the records pass takes, its vertices (row-major)
    std::vector<uint8_t> m_aFlags;        ///< per vertex of those patches: `PatchVertexFlag` bits
    std::vector<uint8_t> m_aPatchBorder;  ///< per patch vertex (row-major): on the patch's border
    std::vector<uint32_t> m_aChunkRecords; ///< records made per chunk of the list, then their first slots
    NoticeMarks m_cNoticeMarks;           ///< patch notices already told in this dab
    PatchStartBoxes m_cStartBoxes;        ///< per patch, its box before the stroke
    TeamShares m_aPasses[3];              ///< the shares of the passes of the records and of the moves
};

} // namespace kalvex
