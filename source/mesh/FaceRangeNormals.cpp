#include "mesh/FaceRangeNormals.h"

#include "Store.h"
#include "mesh/ParallelFill.h"
#include "mesh/QuadNormal.h"
#include "mesh/StoreGrowth.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace kalvex::detail {

namespace {

/// Set in a vertex's range byte once its range has given it a slot.
constexpr uint8_t s_iStarted = 0x80;
/// A range defers at most one corner in this many of its own.
constexpr uint32_t s_iDeferredShare = 8;
/// Vertices per task of the pass over the vertices no corner is on.
constexpr uint32_t s_iVertexChunk = 1u << 14;

/// A range's running sum of one of its vertices.
struct Slot
{
    Vector m_cSum;
    uint32_t m_iVertex;
};

inline Vector FaceNormal(const uint32_t *pIndices, const Vertex *pVertices, uint32_t f)
{
    const uint32_t *p = pIndices + 4 * size_t(f);
    return UnitQuadNormal(pVertices[p[0]].Position(), pVertices[p[1]].Position(), pVertices[p[2]].Position(),
                          pVertices[p[3]].Position());
}

} // namespace

bool FaceRangeNormals::Compute(const uint32_t *pIndices, uint32_t iFaceCount, Vertex *pVertices, uint32_t iVertexCount,
                               const Vector &cFactor, bool bFresh)
{
    const uint32_t iRanges = std::clamp<uint32_t>((iFaceCount + s_iRangeFaces - 1) / s_iRangeFaces, 1, s_iMostRanges);
    const uint32_t iRangeFaces = (iFaceCount + iRanges - 1) / iRanges;
    const uint32_t iMostDeferred = iRangeFaces * 4 / s_iDeferredShare;
    auto RangeBegin = [&](uint32_t r) { return std::min(iFaceCount, r * iRangeFaces); };
    const unsigned iThreads = unsigned(std::max(1, omp_get_max_threads()));

    // The range byte of each vertex: 0 while no corner is on it, else its range's number + 1,
    // with s_iStarted once its range gave it a slot.
    Store<uint8_t> aRange("normal ranges");
    std::vector<std::vector<uint32_t>> aDeferred;
    std::unique_ptr<std::atomic<uint32_t>[]> aLost;
    std::vector<uint32_t> aClaimed, aDeferredTo;
    try
    {
        aDeferred.resize(iRanges);
        aLost.reset(new std::atomic<uint32_t>[iRanges]);
        aClaimed.assign(iRanges, 0);
        aDeferredTo.assign(size_t(iRanges) * iRanges, 0);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    if (!GrowStoreForOverwrite(aRange, iVertexCount))
        return false;
    for (uint32_t r = 0; r < iRanges; ++r)
        aLost[r].store(0, std::memory_order_relaxed);
    uint8_t *pRange = aRange.Items();
    FillBytes(pRange, 0, iVertexCount);
    const int iVertexChunks = int((uint64_t(iVertexCount) + s_iVertexChunk - 1) / s_iVertexChunk);

    // Each vertex's range: the first that has a corner on it. Every range walks its corners
    // from its end. The vertices a range shares with the next one lie at its end and at the
    // start of the next, which that range reaches last: mostly they are taken by then, and it
    // lists its corners on them as deferred at once. A range counts the vertices it claims
    // and those an earlier range takes from it; one that lost any lists its corners again.
    bool bStray = false, bGiveUp = false;
#pragma omp parallel for schedule(dynamic, 1) reduction(|| : bStray, bGiveUp)
    for (int r = 0; r < int(iRanges); ++r)
    {
        const uint8_t iOwn = uint8_t(r + 1);
        std::vector<uint32_t> &aList = aDeferred[size_t(r)];
        uint32_t iClaimed = 0;
        const uint32_t iBegin = 4 * RangeBegin(uint32_t(r));
        try
        {
            for (uint32_t c = 4 * RangeBegin(uint32_t(r) + 1); c-- > iBegin;)
            {
                const uint32_t v = pIndices[c];
                if (v >= iVertexCount)
                {
                    bStray = true;
                    break;
                }
                std::atomic_ref<uint8_t> cRange(pRange[v]);
                uint8_t iSeen = cRange.load(std::memory_order_relaxed);
                while (iSeen != iOwn)
                {
                    if (iSeen != 0 && iSeen < iOwn)
                    {
                        if (aList.size() == iMostDeferred)
                            bGiveUp = true;
                        else
                            aList.push_back(c);
                        break;
                    }
                    if (cRange.compare_exchange_weak(iSeen, iOwn, std::memory_order_relaxed))
                    {
                        ++iClaimed;
                        if (iSeen != 0)
                            aLost[iSeen - 1].fetch_add(1, std::memory_order_relaxed);
                        break;
                    }
                }
                if (bGiveUp)
                    break;
            }
        }
        catch (const std::bad_alloc &)
        {
            bGiveUp = true;
        }
        aClaimed[size_t(r)] = iClaimed;
    }
    if (bStray || bGiveUp)
        return false;

    // A range that lost a vertex to an earlier one lists its deferred corners again, now that
    // every vertex has its range; the others have theirs, in reverse. Then each range counts
    // its deferred corners per range they belong to (in aDeferredTo, owner by owner).
    uint32_t *pDeferredTo = aDeferredTo.data();
#pragma omp parallel for schedule(dynamic, 1) reduction(|| : bGiveUp)
    for (int r = 0; r < int(iRanges); ++r)
    {
        const uint8_t iOwn = uint8_t(r + 1);
        std::vector<uint32_t> &aList = aDeferred[size_t(r)];
        if (aLost[size_t(r)].load(std::memory_order_relaxed) == 0)
            std::reverse(aList.begin(), aList.end());
        else
        {
            aList.clear();
            const uint32_t iEnd = 4 * RangeBegin(uint32_t(r) + 1);
            try
            {
                for (uint32_t c = 4 * RangeBegin(uint32_t(r)); c < iEnd && !bGiveUp; ++c)
                    if (pRange[pIndices[c]] != iOwn)
                    {
                        bGiveUp = aList.size() == iMostDeferred;
                        if (!bGiveUp)
                            aList.push_back(c);
                    }
            }
            catch (const std::bad_alloc &)
            {
                bGiveUp = true;
            }
            if (bGiveUp)
                continue;
        }
        for (const uint32_t c : aList)
            ++pDeferredTo[size_t(pRange[pIndices[c]] - 1u) * iRanges + unsigned(r)];
    }
    if (bGiveUp)
        return false;
    uint32_t iMostOwned = 0;
    for (uint32_t r = 0; r < iRanges; ++r)
        iMostOwned = std::max(iMostOwned, aClaimed[r] - aLost[r].load(std::memory_order_relaxed));
    // Fresh records hold their own sums: no slots.
    Store<Slot> aSlots("normal slots");
    if (!bFresh && (uint64_t(iMostOwned) * iThreads > UINT32_MAX || !GrowStoreForOverwrite(aSlots, iMostOwned * iThreads)))
        return false;

    // Per range, on one thread: its own corners in face order, each face's normal once, then
    // the corners deferred to it, read from the later ranges' lists (ascending, each in
    // corner order; the counts per owner skip the lists that hold none for it), then its
    // vertices' normals. A vertex's slot number is kept in its normal until the normal is
    // written. A range can own no more vertices than counted above; should its slots run out
    // all the same, the pass answers false and the caller's other pass writes every normal
    // again. Fresh records sum in their own tails and cannot run out; their normals are
    // written once every range is done, in a pass over the vertices (beside those that no
    // corner is on), so that a range needs no list of its vertices.
    const RecordNormalSums cRecordSums{pVertices};
    bool bFault = false;
    Slot *pAllSlots = aSlots.Items();
#pragma omp parallel num_threads(iThreads) reduction(|| : bFault)
    {
        // A vertex no corner is on has a zero sum, as in the serial pass.
        if (!bFresh)
        {
#pragma omp for schedule(dynamic, 1) nowait
            for (int i = 0; i < iVertexChunks; ++i)
            {
                const uint32_t iBegin = uint32_t(i) * s_iVertexChunk, iEnd = std::min(iVertexCount, iBegin + s_iVertexChunk);
                for (uint32_t v = iBegin; v < iEnd; ++v)
                    if (std::atomic_ref<uint8_t>(pRange[v]).load(std::memory_order_relaxed) == 0)
                    {
                        Vector n = Vector() * cFactor;
                        pVertices[v].SetNormal(n.Normalize());
                    }
            }
        }
        Slot *pSlots = bFresh ? nullptr : pAllSlots + size_t(iMostOwned) * unsigned(omp_get_thread_num());
#pragma omp for schedule(dynamic, 1)
        for (int r = 0; r < int(iRanges); ++r)
        {
            const uint8_t iOwn = uint8_t(r + 1);
            uint32_t iSlots = 0;
            auto Add = [&](uint32_t v, const Vector &n) {
                if (bFresh)
                {
                    cRecordSums.Add(v, n);
                    return;
                }
                uint32_t s;
                std::memcpy(&s, &pVertices[v].nx, sizeof(s));
                pSlots[s].m_cSum += n;
            };
            const uint32_t iEnd = RangeBegin(uint32_t(r) + 1);
            for (uint32_t f = RangeBegin(uint32_t(r)); f < iEnd && !bFault; ++f)
            {
                const uint32_t *pCorners = pIndices + 4 * size_t(f);
                const Vector n = FaceNormal(pIndices, pVertices, f);
                for (unsigned k = 0; k < 4; ++k)
                {
                    const uint32_t v = pCorners[k];
                    std::atomic_ref<uint8_t> cRange(pRange[v]);
                    const uint8_t iSeen = cRange.load(std::memory_order_relaxed);
                    if ((iSeen & ~s_iStarted) != iOwn)
                        continue;
                    // A fresh record's tail is its sum, from zero as the serial pass starts.
                    if (bFresh || (iSeen & s_iStarted))
                    {
                        Add(v, n);
                        continue;
                    }
                    if (iSlots == iMostOwned)
                    {
                        bFault = true;
                        break;
                    }
                    // From zero, as the serial pass starts: 0 + n, not n (the sign of a zero).
                    Slot &cSlot = pSlots[iSlots];
                    cSlot.m_cSum = Vector();
                    cSlot.m_cSum += n;
                    cSlot.m_iVertex = v;
                    std::memcpy(&pVertices[v].nx, &iSlots, sizeof(iSlots));
                    ++iSlots;
                    cRange.store(uint8_t(iOwn | s_iStarted), std::memory_order_relaxed);
                }
            }
            if (bFault)
                continue;
            // Corners of one face follow each other: its normal is computed once for them.
            uint32_t iFace = ~uint32_t(0);
            Vector n;
            for (uint32_t q = 0; q < iRanges; ++q)
            {
                const uint32_t *pList = aDeferred[q].data();
                for (uint32_t iLeft = pDeferredTo[size_t(r) * iRanges + q]; iLeft != 0; ++pList)
                {
                    const uint32_t c = *pList, v = pIndices[c];
                    // Other ranges mark their vertices meanwhile; the owner stays.
                    if ((std::atomic_ref<uint8_t>(pRange[v]).load(std::memory_order_relaxed) & ~s_iStarted) != iOwn)
                        continue;
                    --iLeft;
                    if (c / 4 != iFace)
                    {
                        iFace = c / 4;
                        n = FaceNormal(pIndices, pVertices, iFace);
                    }
                    Add(v, n);
                }
            }
            for (uint32_t s = 0; s < iSlots; ++s)
            {
                Vector cNormal = pSlots[s].m_cSum * cFactor;
                pVertices[pSlots[s].m_iVertex].SetNormal(cNormal.Normalize());
            }
        }
        // Every sum of fresh records is complete once the ranges are done (the loop above
        // ends in a barrier). A vertex no corner is on has a zero tail and a zero sum.
        if (bFresh)
        {
#pragma omp for schedule(dynamic, 1)
            for (int i = 0; i < iVertexChunks; ++i)
            {
                const uint32_t iBegin = uint32_t(i) * s_iVertexChunk, iEnd = std::min(iVertexCount, iBegin + s_iVertexChunk);
                for (uint32_t v = iBegin; v < iEnd; ++v)
                {
                    Vector cNormal = cRecordSums.Take(v) * cFactor;
                    pVertices[v].SetNormal(cNormal.Normalize());
                }
            }
        }
    }
    return !bFault;
}

} // namespace kalvex::detail
