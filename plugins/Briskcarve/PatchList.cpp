// Which patches of the patch level a dab lists, and in which order: breadth first from the
// hit patch; a patch joins when one of its vertices passes the dab step's distance test on
// its position before the stroke (every patch in a flood), and the walk spreads only from
// patches that joined. The list is the patches that joined, in the order met. Nothing moves
// and nothing is recorded here.
//
// The walk jumps about the level, and one patch at a time it mostly waits for memory: the
// vertex, then its change record, then the adjacency, then the marks of the neighbours, each
// load waiting for the one before. So the queue is taken in batches, one stage of loads over
// the whole batch at a time (the loads of one stage do not depend on each other, so they are
// in flight together), and then the patches of the batch are taken in queue order as before.
// A patch's test does not depend on the queue, so the list is the same as one at a time, and
// the same for any team that shares out the tests. A patch whose box before the stroke, noted
// when an earlier dab tested all its vertices, lies outside the dab fails without its vertices
// being read (PatchStartBoxes.h): the same outcome as the test.
#include "Briskcarve.h"
#include "DabStep.h"
#include "PatchStartBoxes.h"

#include "MeshChange.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>

namespace kalvex {

namespace {

/// Patches of the queue taken together: enough loads in flight to hide the wait, few enough
/// that the batch's entries stay in the first-level cache.
constexpr size_t s_iBatch = 64;
/// A patch at the dab's edge is tested in bands of whole rows of about this many vertices,
/// and in at most s_iLargestBandCount bands.
constexpr size_t s_iVerticesPerBand = 256;
constexpr int s_iLargestBandCount = 16;
/// Patches of at least this many vertices a side (16 × 16 faces) are probed on a lattice
/// before their bands; smaller ones have few vertices to pass over.
constexpr int s_iProbedPatchSide = 17;
/// The smallest grid level whose patches keep their boxes before the stroke (patches of 8 × 8
/// faces): smaller patches test their few vertices about as fast as a box.
constexpr int s_iBoxedGridLevel = 3;

} // namespace

void Briskcarve::ListPatches(unsigned iStartPatch, bool bKeepSides, int iTeam)
{
    MeshChange *pChange = CurrentChange();
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const bool bNonUniform = m_bNonUniformScale;
    auto VertexOf = [&](unsigned iPatch, int j) {
        const unsigned iCorner = pCorners[j];
        return m_pLevel->QuadIndex(iPatch * iFaceCount + iCorner / 4, iCorner % 4);
    };
    // The dab step's own distance test, on the position before the stroke.
    const Vector vCentre(m_pDab[0]);
    auto InsidePosition = [&](Vector q) {
        if (bNonUniform)
            q = Vector(detail::TimesRows(q, m_pDab + 11));
        return (vCentre - q).LengthSquare() <= m_fRadiusSquared;
    };
    auto Inside = [&](unsigned v) { return InsidePosition(pChange->OriginalPosition(v)); };
    // Patches of many vertices keep their boxes before the stroke (in the level's own space:
    // not under a non-uniform scale), so that a patch the stroke found wholly outside an
    // earlier dab is not tested vertex by vertex again where its box is outside this one.
    PatchStartBoxes &cBoxes = m_cWalk.m_cStartBoxes;
    // A patch at the dab's edge is tested in bands of rows (below), and keeps a box per band.
    const int iRowsPerBand =
        std::max((n + s_iLargestBandCount - 1) / s_iLargestBandCount, std::max(1, int(s_iVerticesPerBand) / n));
    const int iBands = (n + iRowsPerBand - 1) / iRowsPerBand;
    const bool bBoxes = s_bPatchStartBoxes && k >= s_iBoxedGridLevel && !bNonUniform && !m_bFlooding &&
                        cBoxes.Begin(m_pLevel, pChange, k, m_pPatchLevel->FaceCount(), iBands);

    std::vector<unsigned> &aList = m_cWalk.m_aList;
    std::vector<uint32_t> &aSides = m_cWalk.m_aSides;
    aList.clear();
    aSides.clear();
    PatchWalkMarks &cMarks = m_cWalk.m_cMarks;
    // The queue of patches met, in the order met.
    std::vector<unsigned> &aQueue = m_cWalk.m_aQueue;
    aQueue.assign(1, iStartPatch);
    cMarks.FirstVisit(iStartPatch);
    // A level that keeps its adjacency is read without the virtual call.
    const bool bStoredSides = m_pPatchLevel->AdjacencyCount() >= 4 * m_pPatchLevel->FaceCount();
    unsigned aFirstVertex[s_iBatch];
    bool aJoins[s_iBatch];
    unsigned aAdjacent[s_iBatch][4];
    // Per patch of the batch tested beyond its first vertex: whether one passed, and the box
    // of each band.
    std::atomic<bool> aRestJoins[s_iBatch];
    Vector aBandBoxes[s_iBatch][s_iLargestBandCount][2];
    for (size_t iNext = 0; iNext < aQueue.size();)
    {
        const size_t iCount = std::min(s_iBatch, aQueue.size() - iNext);
        const unsigned *pBatch = &aQueue[iNext];
        // The neighbours of every patch of the batch (of those that join, the walk reads
        // their marks next) and the first vertex of each.
        for (size_t b = 0; b < iCount; ++b)
        {
            for (unsigned s = 0; s < 4; ++s)
                aAdjacent[b][s] = bStoredSides ? m_pPatchLevel->QuadAdjacency_ForcedInline(pBatch[b], s)
                                               : m_pPatchLevel->QuadAdjacency(pBatch[b], s);
            if (!m_bFlooding)
                aFirstVertex[b] = VertexOf(pBatch[b], 0);
        }
        for (size_t b = 0; b < iCount; ++b)
            for (unsigned s = 0; s < 4; ++s)
                if (!(aAdjacent[b][s] & Topology::s_iNoNeighbour))
                    cMarks.Prefetch(aAdjacent[b][s] / 4);
        if (m_bFlooding)
            std::fill(aJoins, aJoins + iCount, true);
        else
        {
            // The first vertex's stroke word, then its record, then the test on it; the other
            // vertices only for the few patches that fail on the first.
            for (size_t b = 0; b < iCount; ++b)
                __builtin_prefetch(&m_pLevel->VertexData(aFirstVertex[b]));
            for (size_t b = 0; b < iCount; ++b)
            {
                const uint32_t iRecord = m_pLevel->VertexStrokeID(aFirstVertex[b]);
                if (iRecord < pChange->RecordCount())
                    __builtin_prefetch(&pChange->Record(iRecord));
            }
            size_t aRest[s_iBatch];
            size_t iRest = 0;
            for (size_t b = 0; b < iCount; ++b)
                if (!(aJoins[b] = Inside(aFirstVertex[b])) &&
                    !(bBoxes && cBoxes.Outside(pBatch[b], vCentre, m_fRadiusSquared)))
                    aRest[iRest++] = b;
            // A patch that fails on its first vertex, at the edge of the dab, tests all the
            // others unless one passes: most of the walk's tests. They read and write nothing
            // the others do, so with the team awake they are shared out in bands of rows: a
            // batch holds only a few such patches, and one patch a thread left the team
            // waiting for its slowest thread. A band stops at its first vertex that passes,
            // and a band not begun before another band of its patch passed is skipped, as is a
            // band whose own box before the stroke lies outside. Whether a patch joins (a
            // vertex passes) and its boxes (when none passes, every band read all its vertices
            // or kept its box) do not depend on which bands ran or in which order.
            const float fHuge = std::numeric_limits<float>::infinity();
            for (size_t r = 0; r < iRest; ++r)
                aRestJoins[r].store(false, std::memory_order_relaxed);
            auto TestBand = [&](size_t iTask) {
                const size_t r = iTask / size_t(iBands);
                const int iBand = int(iTask % size_t(iBands));
                std::atomic<bool> &bJoined = aRestJoins[r];
                if (bJoined.load(std::memory_order_relaxed))
                    return;
                const unsigned iPatch = pBatch[aRest[r]];
                // A band whose box before the stroke lies outside has no vertex that passes.
                if (bBoxes && cBoxes.BandOutside(iPatch, iBand, vCentre, m_fRadiusSquared, aBandBoxes[r][iBand]))
                    return;
                Vector vMin(fHuge, fHuge, fHuge), vMax(-fHuge, -fHuge, -fHuge);
                // The first vertex failed already: without boxes it is not read again.
                const int jEnd = std::min(n, (iBand + 1) * iRowsPerBand) * n;
                for (int j = std::max(iBand * iRowsPerBand * n, bBoxes ? 0 : 1); j < jEnd; ++j)
                {
                    const Vector q = pChange->OriginalPosition(VertexOf(iPatch, j));
                    if (bBoxes)
                        for (int i = 0; i < 3; ++i)
                        {
                            vMin[i] = q[i] < vMin[i] ? q[i] : vMin[i];
                            vMax[i] = q[i] > vMax[i] ? q[i] : vMax[i];
                        }
                    if (j > 0 && InsidePosition(q))
                    {
                        bJoined.store(true, std::memory_order_relaxed);
                        return;
                    }
                }
                aBandBoxes[r][iBand][0] = vMin;
                aBandBoxes[r][iBand][1] = vMax;
            };
            // First a probe of each patch on a coarse lattice of its rows and columns: a patch
            // the sphere cuts mostly has a lattice vertex inside, found before its bands read
            // the rows in order. Bands that find their patch joined pass it over.
            const int iProbeStride = n >= s_iProbedPatchSide ? std::min((n - 1) / 4, 8) : 0;
            auto Probe = [&](size_t r) {
                const unsigned iPatch = pBatch[aRest[r]];
                for (int iRow = 0; iRow < n; iRow += iProbeStride)
                    for (int iColumn = iRow == 0 ? iProbeStride : 0; iColumn < n; iColumn += iProbeStride)
                        if (InsidePosition(pChange->OriginalPosition(VertexOf(iPatch, iRow * n + iColumn))))
                        {
                            aRestJoins[r].store(true, std::memory_order_relaxed);
                            return;
                        }
            };
            const size_t iProbes = iProbeStride > 0 ? iRest : 0;
            const size_t iTasks = iProbes + iRest * size_t(iBands);
            auto TestTask = [&](size_t iTask) {
                if (iTask < iProbes)
                    Probe(iTask);
                else
                    TestBand(iTask - iProbes);
            };
            const int iRestTeam =
                iRest * size_t(n) * size_t(n) >= s_iParallelPatchVertices ? int(std::min(size_t(iTeam), iTasks)) : 1;
            if (iRestTeam <= 1)
                for (size_t iTask = 0; iTask < iTasks; ++iTask)
                    TestTask(iTask);
            else
            {
                std::atomic<size_t> iNextTask{0};
                m_cTeam.Run(iRestTeam, [&](int) {
                    for (size_t iTask; (iTask = iNextTask.fetch_add(1, std::memory_order_relaxed)) < iTasks;)
                        TestTask(iTask);
                });
            }
            // A patch none of whose vertices passes notes its box; coordinates that are not
            // numbers stay out of it (such a vertex never passes).
            for (size_t r = 0; r < iRest; ++r)
            {
                const size_t b = aRest[r];
                aJoins[b] = aRestJoins[r].load(std::memory_order_relaxed);
                if (!bBoxes || aJoins[b])
                    continue;
                Vector vMin = aBandBoxes[r][0][0], vMax = aBandBoxes[r][0][1];
                for (int iBand = 1; iBand < iBands; ++iBand)
                    for (int i = 0; i < 3; ++i)
                    {
                        const Vector &vBandMin = aBandBoxes[r][iBand][0], &vBandMax = aBandBoxes[r][iBand][1];
                        vMin[i] = vBandMin[i] < vMin[i] ? vBandMin[i] : vMin[i];
                        vMax[i] = vBandMax[i] > vMax[i] ? vBandMax[i] : vMax[i];
                    }
                cBoxes.Note(pBatch[b], vMin, vMax, aBandBoxes[r]);
            }
        }
        for (size_t b = 0; b < iCount; ++b)
        {
            if (!aJoins[b])
                continue;
            // The queue grows (and may move) here: the batch is read by index.
            aList.push_back(aQueue[iNext + b]);
            for (unsigned s = 0; s < 4; ++s)
            {
                const unsigned r = aAdjacent[b][s];
                if (bKeepSides)
                    aSides.push_back(r);
                if (!(r & Topology::s_iNoNeighbour) && cMarks.FirstVisit(r / 4))
                    aQueue.push_back(r / 4);
            }
        }
        iNext += iCount;
    }
}

} // namespace kalvex
