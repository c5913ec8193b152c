// The averaged plane of a dab on a quad level, gathered from the vertices under the brush.
// Which vertices count is decided by a walk over the patch level from the hit patch: each
// patch adds those of its vertices under the brush that no patch before it had, and the walk
// spreads only from patches that added one. That walk and its order stay as they are; the
// costly part, the lookups of positions, normals and change records of every vertex, moves
// ahead of it onto the worker threads:
//   1. the patches that the walk can reach at all: breadth first from the hit patch through
//      patches with a vertex under the brush (a patch without one adds nothing and is never
//      spread from, so every patch the walk asks for is among these or has no such vertex).
//      A patch joins at once when one of a few samples (its corners and middle) lies under
//      the brush; the others wait for the threads, which look at every vertex of the
//      waiting patches and of the joined ones alike. Waiting patches found under the brush
//      spread in the next round.
//   2. per patch, on the threads: the sums of its inner vertices under the brush (a vertex
//      inside a patch belongs to no other patch, so it counts whenever the patch does) and
//      the shares of its border vertices under the brush;
//   3. the walk, which keeps a set of the border vertices added (no vertex is marked when
//      the gathering starts, so the set stands for the level's vertex marks), adds each
//      patch's inner sums and its border shares not added before, and adds the patch's
//      total to the plane's.
// Every patch is computed alone and the totals are added in the walk's order, so the result
// does not depend on the number of threads.
#include "Briskcarve.h"
#include "DabStep.h"

#include "Error.h"
#include "MeshChange.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

namespace kalvex {

namespace {

/// Patch vertices handed to a thread at a time (in whole patches, at least one): small
/// enough that a thread the system holds back leaves its neighbours the rest.
constexpr size_t s_iVerticesPerTask = 512;
/// Vertices whose loads are asked for together: enough to hide the wait, few enough that the
/// batch's lines stay in the first-level cache.
constexpr size_t s_iBatch = 64;

} // namespace

bool Briskcarve::PlaneDistance(unsigned iVertex, const MeshChange *pChange, Vector &outPosition, float &outDistance) const
{
    Vector p = pChange ? pChange->OriginalPosition(iVertex) : m_pLevel->VertexPosition(iVertex);
    if (m_bNonUniformScale)
        p = Vector(detail::TimesRows(p, m_pDab + 11));
    outPosition = p;
    outDistance = (Vector(m_pDab[0]) - p).Length();
    return outDistance <= m_fRadius;
}

bool Briskcarve::PlaneShareOf(unsigned iVertex, const MeshChange *pChange, PlaneShare &outShare) const
{
    Vector p;
    float d = 0.0f;
    if (!PlaneDistance(iVertex, pChange, p, d))
        return false;
    const float w = m_bGatherVertexWeights ? 1.0f - d / m_fRadius : 1.0f;
    outShare.m_iVertex = iVertex;
    outShare.m_fWeight = w;
    if (m_bGatherOriginalData)
    {
        const Vector cNormal = pChange ? pChange->OriginalNormal(iVertex) : m_pLevel->VertexNormal(iVertex);
        outShare.m_vNormal = cNormal * w;
        outShare.m_vPosition = p * w;
    }
    else
    {
        outShare.m_vNormal = m_pLevel->VertexNormal(iVertex) * w;
        outShare.m_vPosition = m_pLevel->VertexPosition(iVertex) * w;
    }
    return true;
}

void Briskcarve::AddPlaneShare(const PlaneShare &cShare)
{
    m_vPlaneNormalSum += cShare.m_vNormal;
    m_vPlanePositionSum += cShare.m_vPosition;
    m_fPlaneWeightSum += cShare.m_fWeight;
}

void Briskcarve::PreparePlaneGather(unsigned iStartPatch)
{
    PlaneGatherState &g = m_cPlaneGather;
    MeshChange *pChange = CurrentChange();
    const int k = m_iGridLevel;
    const size_t n = (size_t(1) << k) + 1;
    const size_t iPatchVertices = n * n;
    const size_t iBorderRoom = 4 * (n - 1);
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    auto VertexOf = [&](unsigned iPatch, size_t j) {
        const unsigned iCorner = pCorners[j];
        return m_pLevel->QuadIndex(iPatch * iFaceCount + iCorner / 4, iCorner % 4);
    };
    g.m_aPatches.clear();
    g.m_aSums.clear();
    g.m_aSpread.clear();
    const unsigned iPatchCount = m_pPatchLevel->FaceCount();
    const bool bStoredSides = m_pPatchLevel->AdjacencyCount() >= 4 * iPatchCount;
    // The patches met in a round and the slots from which a round starts.
    std::vector<uint32_t> aRound;
    std::vector<unsigned> aSeeds;
    auto Meet = [&](unsigned iPatch) {
        if (!g.m_cSlots.FirstVisit(iPatch, uint32_t(g.m_aPatches.size())))
            return;
        g.m_aPatches.push_back(iPatch);
        g.m_aSums.emplace_back();
        g.m_aSpread.push_back(0);
        aSeeds.push_back(uint32_t(g.m_aPatches.size() - 1));
    };
    auto Spread = [&](uint32_t iSlot) {
        g.m_aSpread[iSlot] = 1;
        const unsigned iPatch = g.m_aPatches[iSlot];
        for (unsigned s = 0; s < 4; ++s)
        {
            const unsigned r = bStoredSides ? m_pPatchLevel->QuadAdjacency_ForcedInline(iPatch, s)
                                            : m_pPatchLevel->QuadAdjacency(iPatch, s);
            if (!(r & Topology::s_iNoNeighbour))
                Meet(r / 4);
        }
    };
    // The samples that let a patch join at once: its corners and its middle.
    const size_t aSamples[5] = {0, n - 1, n * (n - 1), n * n - 1, (n / 2) * n + n / 2};
    Vector p;
    float d = 0.0f;
    auto SampledInside = [&](unsigned iPatch) {
        for (const size_t j : aSamples)
            if (PlaneDistance(VertexOf(iPatch, j), pChange, p, d))
                return true;
        return false;
    };

    // 2. Each patch's sums and border shares, alone. The vertices go in batches, one stage of
    // loads over the whole batch at a time (the vertex, then its change record, then the
    // shares), so that the loads of a stage are in flight together.
    auto Compute = [&](uint32_t iSlot) {
        const unsigned iPatch = g.m_aPatches[iSlot];
        PlaneShare *pBorder = &g.m_aShares[iSlot * iBorderRoom];
        // The sums stay local until the patch is done: the sums of neighbouring slots share
        // cache lines, and other threads write those.
        PlanePatchSums s;
        unsigned aBatch[s_iBatch];
        PlaneShare c;
        for (size_t iFirst = 0; iFirst < iPatchVertices; iFirst += s_iBatch)
        {
            const size_t iCount = std::min(s_iBatch, iPatchVertices - iFirst);
            for (size_t b = 0; b < iCount; ++b)
            {
                aBatch[b] = VertexOf(iPatch, iFirst + b);
                __builtin_prefetch(&m_pLevel->VertexData(aBatch[b]));
            }
            if (pChange)
                for (size_t b = 0; b < iCount; ++b)
                {
                    const uint32_t iRecord = m_pLevel->VertexStrokeID(aBatch[b]);
                    if (iRecord < pChange->RecordCount())
                        __builtin_prefetch(&pChange->Record(iRecord));
                }
            for (size_t b = 0; b < iCount; ++b)
            {
                if (!PlaneShareOf(aBatch[b], pChange, c))
                    continue;
                s.m_bAny = true;
                const size_t x = (iFirst + b) % n, y = (iFirst + b) / n;
                if (x == 0 || y == 0 || x == n - 1 || y == n - 1)
                    pBorder[s.m_iBorder++] = c;
                else
                {
                    s.m_bInner = true;
                    s.m_cInner.Add(c);
                }
            }
        }
        g.m_aSums[iSlot] = s;
    };

    try
    {
        g.m_cSlots.Begin(iPatchCount);
        if (iStartPatch >= iPatchCount)
            return;
        Meet(iStartPatch);
        const int iThreads = DabThreads(m_iFreeCoresCap);
        while (!aSeeds.empty())
        {
            // 1. Breadth first from the seeds through the patches that join at once.
            aRound.clear();
            for (size_t i = 0; i < aSeeds.size(); ++i)
            {
                const uint32_t iSlot = aSeeds[i];
                aRound.push_back(iSlot);
                if (SampledInside(g.m_aPatches[iSlot]))
                    Spread(iSlot);
            }
            aSeeds.clear();
            if (g.m_aShares.size() < g.m_aPatches.size() * iBorderRoom)
                g.m_aShares.resize(g.m_aPatches.size() * iBorderRoom);

            const size_t iPatchesPerTask = std::max<size_t>(1, s_iVerticesPerTask / iPatchVertices);
            const size_t iTasks = (aRound.size() + iPatchesPerTask - 1) / iPatchesPerTask;
            const int iTeam = StrokeTeam(TeamSize(aRound.size() * iPatchVertices, iThreads, iTasks), iThreads);
            if (iTeam <= 1)
                for (const uint32_t iSlot : aRound)
                    Compute(iSlot);
            else
            {
                // The tasks are taken one at a time from one counter.
                std::atomic<size_t> iNextTask{0};
                m_cTeam.Run(iTeam, [&](int) {
                    for (size_t t; (t = iNextTask.fetch_add(1, std::memory_order_relaxed)) < iTasks;)
                        for (size_t i = t * iPatchesPerTask; i < std::min(aRound.size(), (t + 1) * iPatchesPerTask); ++i)
                            Compute(aRound[i]);
                });
            }
            // The waiting patches found under the brush spread in the next round.
            for (const uint32_t iSlot : aRound)
                if (g.m_aSums[iSlot].m_bAny && !g.m_aSpread[iSlot])
                    Spread(iSlot);
        }
        size_t iBorder = 0;
        for (const PlanePatchSums &s : g.m_aSums)
            iBorder += s.m_iBorder;
        g.m_cAdded.Begin(iBorder);
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
}

bool Briskcarve::AccumulatePlanePatch(unsigned iPatch)
{
    // A patch asked for again added all it could the first time.
    PlaneGatherState &g = m_cPlaneGather;
    const uint32_t iSlot = g.m_cSlots.Slot(iPatch);
    if (iSlot == PlanePatchSlots::s_iNone)
        return false;
    PlanePatchSums &s = g.m_aSums[iSlot];
    if (s.m_bTested || !s.m_bAny)
        return false;
    s.m_bTested = true;
    const size_t n = (size_t(1) << m_iGridLevel) + 1;
    const PlaneShare *pBorder = &g.m_aShares[iSlot * 4 * (n - 1)];
    PlaneShare cTotal = s.m_cInner;
    bool bAny = s.m_bInner;
    for (uint32_t i = 0; i < s.m_iBorder; ++i)
    {
        if (!g.m_cAdded.Insert(pBorder[i].m_iVertex))
            continue;
        cTotal.Add(pBorder[i]);
        bAny = true;
    }
    if (bAny)
        AddPlaneShare(cTotal);
    return bAny;
}

} // namespace kalvex
