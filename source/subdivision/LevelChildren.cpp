/*
 * Numbers the edge points of a quad or triangle level in parallel, writes the children from them,
 * and maps vertices of the level below to their places among the children. The numbering goes
 * twice over the same runs of faces: the first pass counts the sides that own an edge point, a
 * running sum turns the counts into starting numbers, and the second pass hands the numbers out.
 * The children come last, because a face may need a number given out in another run.
 */
#include "subdivision/LevelChildren.h"

#include <omp.h>

#include <algorithm>
#include <vector>

namespace kalvex::detail {

// Per child and side: either the sibling it meets (child, side) or the parent side it lies on
// and whether it is the child at that side's start.
const LevelChildren::SideLink LevelChildren::s_aQuadChildSides[4][4] = {
    {{false, true, 0, 0}, {true, false, 1, 3}, {true, false, 2, 0}, {false, false, 3, 0}},
    {{false, false, 0, 0}, {false, true, 1, 0}, {true, false, 3, 0}, {true, false, 0, 1}},
    {{true, false, 0, 2}, {true, false, 3, 3}, {false, false, 2, 0}, {false, true, 3, 0}},
    {{true, false, 1, 2}, {false, false, 1, 0}, {false, true, 2, 0}, {true, false, 2, 1}},
};

void LevelChildren::MapVertices(unsigned iSides, unsigned iFaceCount, const uint32_t *pCorners,
                                const uint32_t *pChildCorners, uint32_t *pConversion, uint32_t iConversionCount)
{
    std::fill(pConversion, pConversion + iConversionCount, s_iNone);
    // The slot is 4 × child + corner: corner 2 of a quad is at 14, corner 2 of child 3, and corner
    // 2 of a triangle at 11, corner 3 of child 2.
    const unsigned *pSlot = iSides == 4 ? s_aQuadCornerSlot : s_aTriangleCornerSlot;
    const size_t iChildStride = size_t(4) * iSides;
    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        const uint32_t *P = pCorners + size_t(iSides) * f;
        const uint32_t *C = pChildCorners + iChildStride * f;
        for (unsigned k = 0; k < iSides; ++k)
            if (P[k] < iConversionCount)
                pConversion[P[k]] = C[pSlot[k]];
    }
}

uint32_t LevelChildren::BuildQuadTriangleParallel(unsigned iSides, unsigned iFaceCount, const uint32_t *pCorners,
                                                  uint32_t iPlannedVertexCount, uint32_t iPlannedFaceCount,
                                                  const uint32_t *pAdjacency, uint32_t *pSlots, uint32_t *pChildCorners)
{
    const uint64_t iSlotCount = uint64_t(iSides) * iFaceCount;
    const unsigned iRuns = unsigned(std::max(1, omp_get_max_threads()));
    // Ten faces in four runs begin at 0, 2, 5 and 7. The end of the last run is exactly the face
    // count, and with fewer faces than runs some runs are empty.
    auto RunBegin = [&](unsigned r) { return unsigned(uint64_t(iFaceCount) * r / iRuns); };
    // One count per run, each in its own cache line.
    constexpr size_t s_iStride = 64 / sizeof(uint64_t);
    std::vector<uint64_t> aOwned(size_t(iRuns) * s_iStride, 0);

#pragma omp parallel for schedule(static, 1)
    // The loop goes over runs, not threads, so the result is the same however many threads are
    // really started.
    for (int r = 0; r < int(iRuns); ++r)
    {
        uint64_t iOwned = 0;
        const uint32_t iEnd = iSides * RunBegin(unsigned(r) + 1);
        for (uint32_t i = iSides * RunBegin(unsigned(r)); i < iEnd; ++i)
            iOwned += OwnsEdgePoint(i, pAdjacency[i], iSlotCount) ? 1 : 0;
        aOwned[size_t(r) * s_iStride] = iOwned;
    }
    // Each entry changes here from a run's count to its first number: starting at 20, counts of 5,
    // 3 and 4 become 20, 25 and 28, and 32 is returned.
    uint32_t iNext = iPlannedVertexCount + iPlannedFaceCount;
    for (unsigned r = 0; r < iRuns; ++r)
    {
        const uint64_t iOwned = aOwned[size_t(r) * s_iStride];
        aOwned[size_t(r) * s_iStride] = iNext;
        iNext += uint32_t(iOwned);
    }

#pragma omp parallel for schedule(static, 1)
    for (int r = 0; r < int(iRuns); ++r)
    {
        uint32_t iNumber = uint32_t(aOwned[size_t(r) * s_iStride]);
        // This pass must visit the same sides with the same test as the count, or the numbers of
        // neighbouring runs would overlap or leave gaps.
        const uint32_t iEnd = iSides * RunBegin(unsigned(r) + 1);
        for (uint32_t i = iSides * RunBegin(unsigned(r)); i < iEnd; ++i)
            if (OwnsEdgePoint(i, pAdjacency[i], iSlotCount))
                pSlots[i] = iNumber++;
    }

#pragma omp parallel for schedule(static)
    for (int iFace = 0; iFace < int(iFaceCount); ++iFace)
    {
        const unsigned f = unsigned(iFace);
        uint32_t aEdge[4];
        for (unsigned k = 0; k < iSides; ++k)
        {
            const uint32_t i = iSides * f + k;
            // A side that is no owner names a lower slot, and in a consistent adjacency that slot
            // names it back and so owns the edge: of sides 5 and 9, side 5 has the number and side
            // 9 reads it there. The loop before has ended for all threads by now, so the slot is
            // filled.
            aEdge[k] = OwnsEdgePoint(i, pAdjacency[i], iSlotCount) ? pSlots[i] : pSlots[pAdjacency[i]];
        }
        const uint32_t *P = pCorners + std::size_t(iSides) * f;
        const uint32_t F = iPlannedVertexCount + f;
        uint32_t *C = pChildCorners + std::size_t(4 * iSides) * f;
        if (iSides == 4)
            WriteQuadChildren(C, P, F, aEdge);
        else
            WriteTriangleChildren(C, P, F, aEdge);
    }
    return iNext;
}

} // namespace kalvex::detail
