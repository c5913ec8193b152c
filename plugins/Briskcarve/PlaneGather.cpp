// The averaged plane of a dab on a quad level, gathered from the vertices under the brush.
// Which vertices count is decided by a walk over the patch level from the hit patch: each
// patch adds those of its vertices under the brush that no patch before it had, and the walk
// spreads only from patches that added one. That walk stays as it is, and so do its order
// and the order of the sums; only the costly part moves ahead of it onto the worker threads:
//   1. the patches that the walk can reach at all: breadth first from the hit patch through
//      patches with a vertex under the brush (a patch without one adds nothing and is never
//      spread from, so every patch the walk asks for is among these or has no such vertex);
//   2. for each of them, on the threads, its vertices under the brush with their weighted
//      shares of the sums (the lookups of positions, normals and change records);
//   3. the walk, which now only marks vertices and adds the shares in its own order.
// Every patch's shares are computed alone, so the result does not depend on the threads.
#include "Briskcarve.h"
#include "DabStep.h"

#include "Error.h"
#include "MeshChange.h"
#include "SubdivisionLevel.h"

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <new>

namespace kalvex {

namespace {

/// Patch vertices handed to a thread at a time (in whole patches, at least one): small
/// enough that a thread the system holds back leaves its neighbours the rest.
constexpr size_t s_iSharesPerTask = 512;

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
    const MeshChange *pChange = CurrentChange();
    const int k = m_iGridLevel;
    const size_t n = (size_t(1) << k) + 1;
    const size_t iPatchVertices = n * n;
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    auto VertexOf = [&](unsigned iPatch, size_t j) {
        const unsigned iCorner = pCorners[j];
        return m_pLevel->QuadIndex(iPatch * iFaceCount + iCorner / 4, iCorner % 4);
    };
    g.m_aPatches.clear();
    g.m_aQueue.clear();
    const unsigned iPatchCount = m_pPatchLevel->FaceCount();
    try
    {
        g.m_cSlots.Begin(iPatchCount);
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
    if (iStartPatch >= iPatchCount)
        return;

    // 1. The patches with a vertex under the brush, breadth first from the hit patch.
    auto tD = std::chrono::steady_clock::now();
    const bool bStoredSides = m_pPatchLevel->AdjacencyCount() >= 4 * iPatchCount;
    g.m_aQueue.push_back(iStartPatch);
    g.m_cSlots.FirstVisit(iStartPatch);
    Vector p;
    float d = 0.0f;
    for (size_t iNext = 0; iNext < g.m_aQueue.size(); ++iNext)
    {
        const unsigned iPatch = g.m_aQueue[iNext];
        bool bInside = false;
        for (size_t j = 0; j < iPatchVertices && !bInside; ++j)
            bInside = PlaneDistance(VertexOf(iPatch, j), pChange, p, d);
        if (!bInside)
            continue;
        g.m_cSlots.SetSlot(iPatch, uint32_t(g.m_aPatches.size()));
        g.m_aPatches.push_back(iPatch);
        for (unsigned s = 0; s < 4; ++s)
        {
            const unsigned r = bStoredSides ? m_pPatchLevel->QuadAdjacency_ForcedInline(iPatch, s)
                                            : m_pPatchLevel->QuadAdjacency(iPatch, s);
            if (!(r & Topology::s_iNoNeighbour) && g.m_cSlots.FirstVisit(r / 4))
                g.m_aQueue.push_back(r / 4);
        }
    }

    static double s_d = 0; static int s_dn = 0; s_d += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tD).count();
    if (++s_dn % 200 == 0) { std::fprintf(stderr, "PROF discovery %.3f\n", s_d / 200); s_d = 0; }
    // 2. Their shares, each patch alone, on the worker threads.
    const size_t iPatches = g.m_aPatches.size();
    const size_t iShares = iPatches * iPatchVertices;
    try
    {
        if (g.m_aShares.size() < iShares)
            g.m_aShares.resize(iShares);
        g.m_aShareCounts.assign(iPatches, 0u);
        g.m_aTested.assign(iPatches, 0u);
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
    auto Shares = [&](size_t i) {
        PlaneShare *pShares = &g.m_aShares[i * iPatchVertices];
        uint32_t iCount = 0;
        for (size_t j = 0; j < iPatchVertices; ++j)
            if (PlaneShareOf(VertexOf(g.m_aPatches[i], j), pChange, pShares[iCount]))
                ++iCount;
        g.m_aShareCounts[i] = iCount;
    };
    const size_t iPatchesPerTask = std::max<size_t>(1, s_iSharesPerTask / iPatchVertices);
    const size_t iTasks = (iPatches + iPatchesPerTask - 1) / iPatchesPerTask;
    const int iTeam = TeamSize(iShares, std::max(1, omp_get_max_threads()), iTasks);
    if (iTeam <= 1)
    {
        for (size_t i = 0; i < iPatches; ++i)
            Shares(i);
        return;
    }
#pragma omp parallel for num_threads(iTeam) schedule(dynamic, 1)
    for (size_t t = 0; t < iTasks; ++t)
        for (size_t i = t * iPatchesPerTask; i < std::min(iPatches, (t + 1) * iPatchesPerTask); ++i)
            Shares(i);
}

bool Briskcarve::AccumulatePlanePatch(unsigned iPatch)
{
    // A patch without shares has no vertex under the brush; one asked for before added all
    // of its shares then, so it adds none now.
    PlaneGatherState &g = m_cPlaneGather;
    const uint32_t iSlot = g.m_cSlots.Slot(iPatch);
    if (iSlot == PlanePatchSlots::s_iNone || g.m_aTested[iSlot])
        return false;
    g.m_aTested[iSlot] = 1;
    const size_t n = (size_t(1) << m_iGridLevel) + 1;
    const PlaneShare *pShares = &g.m_aShares[iSlot * n * n];
    bool bAny = false;
    for (uint32_t i = 0; i < g.m_aShareCounts[iSlot]; ++i)
    {
        const unsigned v = pShares[i].m_iVertex;
        if (m_pLevel->IsVertexMarked(v))
            continue;
        m_pLevel->MarkVertex(v);
        AddPlaneShare(pShares[i]);
        bAny = true;
    }
    return bAny;
}

} // namespace kalvex
