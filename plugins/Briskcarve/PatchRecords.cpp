// The change records of a dab's listed patches, made before any vertex moves: every vertex
// of the listed patches that has no record yet gets one, in list order (the patches in list
// order, each patch's vertices row by row), through the first listed patch that holds it.
// Beside them each listed patch vertex gets its flags: whether the patch is the first or the
// last listed one that holds the vertex. A vertex inside a patch (off its border) lies in no
// other patch: its one place is its first and its last without a claim. Where the walk reads
// the flags of no patch but the records' own (every walk but the one that shares vertices out
// among the patches), a patch recorded by an earlier dab of the stroke is passed over: most of
// a dab's patches were listed by the dab before.
//
// On the worker threads, in three passes over fixed chunks of the list, each thread taking the
// same chunks in every pass while it keeps up: each border vertex notes its first and last
// place (claims whose outcome does not depend on their order); each chunk flags its places and
// counts the records it makes; after the counts are summed in chunk order, each chunk makes
// its records into the slots that follow those of the chunks before it, and clears its
// claims. So the records come out the same for any number of threads.
#include "Briskcarve.h"
#include "TeamShares.h"

#include "Error.h"
#include "MeshChange.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace kalvex {

namespace {

/// Patch vertices per chunk of the list (in whole patches, at least one): a chunk is a band
/// of the walk's rings whose vertices few other chunks share, so that the claims of a vertex
/// seldom come from several threads; and a dab of some tens of thousands of patch vertices
/// has several chunks per thread, so that the shares of a team of eight come out even (with
/// chunks of three large patches, a thread took three chunks where others took two).
constexpr size_t s_iVerticesPerChunk = 1024;

} // namespace

void Briskcarve::RecordListedPatches(int iThreads, bool bEveryPatch)
{
    MeshChange *pChange = CurrentChange();
    const int k = m_iGridLevel;
    const size_t n = (size_t(1) << k) + 1;
    const size_t iPatchVertices = n * n;
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    // A patch an earlier dab of the stroke recorded has a record at every vertex: only the
    // others are taken. A vertex without a record lies in none of the patches passed over,
    // so its first place among the patches taken is its first among the listed ones. The
    // patch's first vertex is asked too (read by the list just now), in case its record went.
    RecordedPatches &cRecorded = m_cWalk.m_cRecorded;
    std::vector<unsigned> &aUnrecorded = m_cWalk.m_aUnrecorded;
    try
    {
        cRecorded.Begin(m_pLevel, pChange, k, m_pPatchLevel->FaceCount());
        if (!bEveryPatch)
        {
            aUnrecorded.clear();
            for (const unsigned F : m_cWalk.m_aList)
                if (!cRecorded.Recorded(F) ||
                    !pChange->HasRecord(m_pLevel->QuadIndex(F * iFaceCount + pCorners[0] / 4, pCorners[0] % 4)))
                    aUnrecorded.push_back(F);
        }
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
    const std::vector<unsigned> &aList = bEveryPatch ? m_cWalk.m_aList : aUnrecorded;
    if (aList.empty())
        return;
    const size_t iVertices = aList.size() * iPatchVertices;
    // A place must fit in 32 bits; so many places would not fit the records either.
    if (iVertices >= ~uint32_t(0))
        Error::ThrowBadAlloc();
    const size_t iPatchesPerChunk = std::max<size_t>(1, s_iVerticesPerChunk / iPatchVertices);
    const size_t iChunks = (aList.size() + iPatchesPerChunk - 1) / iPatchesPerChunk;
    std::vector<uint32_t> &aVertices = m_cWalk.m_aVertices;
    std::vector<uint8_t> &aFlags = m_cWalk.m_aFlags;
    std::vector<uint32_t> &aChunkRecords = m_cWalk.m_aChunkRecords;
    VertexClaims &cClaims = m_cWalk.m_cClaims;
    std::vector<uint8_t> &aBorder = m_cWalk.m_aPatchBorder;
    try
    {
        // Whether patch vertex j (row-major) lies on the patch's border.
        if (aBorder.size() != iPatchVertices)
        {
            aBorder.resize(iPatchVertices);
            for (size_t j = 0; j < iPatchVertices; ++j)
                aBorder[j] = uint8_t(j / n == 0 || j / n == n - 1 || j % n == 0 || j % n == n - 1);
        }
        aVertices.resize(iVertices);
        aFlags.resize(iVertices);
        aChunkRecords.assign(iChunks, 0);
        cClaims.Begin(m_pLevel->VertexCount());
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }

    const uint8_t *pBorder = aBorder.data();
    // Each pass takes the listed patches of one chunk, in stages over the whole chunk: the
    // loads of one stage do not wait for each other, and a claim's locked exchange would
    // hold back the loads after it, so its word is asked for in the stage before.
    auto Places = [&](size_t c) {
        return std::pair<size_t, size_t>(c * iPatchesPerChunk * iPatchVertices,
                                         std::min(aList.size(), (c + 1) * iPatchesPerChunk) * iPatchVertices);
    };
    auto Claim = [&](size_t c) {
        const size_t iEnd = std::min(aList.size(), (c + 1) * iPatchesPerChunk);
        for (size_t i = c * iPatchesPerChunk; i < iEnd; ++i)
        {
            const unsigned a = aList[i] * iFaceCount;
            for (size_t j = 0; j < iPatchVertices; ++j)
            {
                const unsigned iCorner = pCorners[j];
                const unsigned v = m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4);
                aVertices[i * iPatchVertices + j] = v;
                if (pBorder[j])
                    cClaims.Prefetch(v);
            }
        }
        for (size_t i = c * iPatchesPerChunk; i < iEnd; ++i)
            for (size_t j = 0; j < iPatchVertices; ++j)
                if (pBorder[j])
                    cClaims.Claim(aVertices[i * iPatchVertices + j], uint32_t(i * iPatchVertices + j));
    };
    auto Flag = [&](size_t c) {
        const auto [iFirst, iLast] = Places(c);
        const size_t iEnd = std::min(aList.size(), (c + 1) * iPatchesPerChunk);
        for (size_t i = c * iPatchesPerChunk; i < iEnd; ++i)
            for (size_t j = 0; j < iPatchVertices; ++j)
            {
                const size_t iPlace = i * iPatchVertices + j;
                const unsigned v = aVertices[iPlace];
                uint8_t iFlags = pvFirst | pvLast;
                if (pBorder[j])
                    iFlags = uint8_t((cClaims.Last(v) / iPatchVertices == i ? pvLast : 0) |
                                     (cClaims.First(v) == iPlace ? pvFirst : 0));
                if (iFlags & pvFirst)
                    __builtin_prefetch(&m_pLevel->VertexData(v));
                aFlags[iPlace] = iFlags;
            }
        // Whether a first place's vertex has a record: its stroke word, then the record.
        for (size_t iPlace = iFirst; iPlace < iLast; ++iPlace)
            if (aFlags[iPlace] & pvFirst)
            {
                const uint32_t iRecord = m_pLevel->VertexStrokeID(aVertices[iPlace]);
                if (iRecord < pChange->RecordCount())
                    __builtin_prefetch(&pChange->Record(iRecord));
            }
        uint32_t iRecords = 0;
        for (size_t iPlace = iFirst; iPlace < iLast; ++iPlace)
            if ((aFlags[iPlace] & pvFirst) && !pChange->HasRecord(aVertices[iPlace]))
            {
                aFlags[iPlace] |= pvRecord;
                ++iRecords;
            }
        aChunkRecords[c] = iRecords;
    };
    // The claims are read: they are cleared for the next dab, and with bMake the chunk's
    // records are made.
    auto Make = [&](size_t c, bool bMake) {
        const size_t iEnd = std::min(aList.size(), (c + 1) * iPatchesPerChunk);
        uint32_t iSlot = aChunkRecords[c];
        for (size_t i = c * iPatchesPerChunk; i < iEnd; ++i)
            for (size_t j = 0; j < iPatchVertices; ++j)
            {
                const size_t iPlace = i * iPatchVertices + j;
                if (pBorder[j])
                    cClaims.Clear(aVertices[iPlace]);
                if (bMake && (aFlags[iPlace] & pvRecord))
                    pChange->MakeReserved(iSlot++, aVertices[iPlace], aList[i] * iFaceCount);
            }
    };
    // The records counted per chunk become each chunk's first slot, and room is made for all.
    // A record with a layer record is made one at a time, in list order, by the change itself.
    uint32_t iRecords = 0;
    auto Reserve = [&] {
        for (uint32_t &iChunk : aChunkRecords)
        {
            const uint32_t iMade = iChunk;
            iChunk = iRecords;
            iRecords += iMade;
        }
        if (!m_bActiveLayer)
            pChange->ReserveRecords(iRecords);
    };

    const int iTeam = StrokeTeam(TeamSize(iVertices, iThreads, iChunks), iThreads);
    if (iTeam <= 1)
    {
        for (size_t c = 0; c < iChunks; ++c)
            Claim(c);
        for (size_t c = 0; c < iChunks; ++c)
            Flag(c);
        try
        {
            Reserve();
        }
        catch (...)
        {
            for (size_t c = 0; c < iChunks; ++c)
                Make(c, false);
            throw;
        }
        for (size_t c = 0; c < iChunks; ++c)
            Make(c, !m_bActiveLayer);
    }
    else
    {
        Error *pError = nullptr;
        // Each thread takes the same chunks in every pass while it keeps up (TeamShares.h).
        TeamShares *pPasses = m_cWalk.m_aPasses;
        for (int iPass = 0; iPass < 3; ++iPass)
            pPasses[iPass].Prepare(iChunks, iTeam, 1);
        m_cTeam.Run(iTeam, [&](int t) {
            pPasses[0].Work(t, Claim);
            m_cTeam.Barrier(t);
            pPasses[1].Work(t, Flag);
            m_cTeam.Barrier(t);
            if (t == 0)
            {
                try
                {
                    Reserve();
                }
                catch (Error *p)
                {
                    pError = p;
                }
                catch (const std::bad_alloc &)
                {
                    pError = &Error::s_cBadAlloc;
                }
            }
            // Every thread sees the same error after the barrier.
            m_cTeam.Barrier(t);
            const bool bMake = !pError && !m_bActiveLayer;
            pPasses[2].Work(t, [&](size_t c) { Make(c, bMake); });
        });
        if (pError)
            throw pError;
    }
    if (m_bActiveLayer)
    {
        for (size_t i = 0; i < aList.size(); ++i)
            for (size_t j = 0; j < iPatchVertices; ++j)
                if (aFlags[i * iPatchVertices + j] & pvRecord)
                    pChange->Add(aVertices[i * iPatchVertices + j], aList[i] * iFaceCount, true);
    }
    else
        pChange->CountReserved(iRecords);
    for (const unsigned F : aList)
        cRecorded.Note(F);
}

} // namespace kalvex
