// The patches of one dab on a quad level, processed on worker threads. The schedule is fixed
// by the mesh and the dab alone (which patches, in which order, in which colour), so the
// result is the same for any number of threads:
//   1. discovery, which moves nothing: breadth first over the patch level from the hit
//      patch; a patch joins when one of its vertices passes the distance test on its position
//      before the stroke (every patch in a flood), and the walk spreads only from patches
//      that joined;
//   2. the change records of the listed patches' vertices, in list order, before any vertex
//      moves: no record is made, and nothing reallocates, while the workers run;
//   3. colouring in list order, so that no two patches of one colour share a vertex; the
//      order of work is the colours in order, each colour's patches in list order;
//   4. the patches in that order. Patches that share a vertex share a corner of the patch
//      level (every vertex a patch reads or writes lies in the patches around its corners),
//      so on several threads each patch waits only for the patches before it in the order
//      that share one of its corners, and runs in the same state as on one thread. No thread
//      waits for a whole colour, so a worker the system holds back delays only its
//      neighbours' patches (PatchSequence.h);
//   5. boxes and renderer notices are applied in the order of work after the last patch.
// A dab of small patches whose step reads no vertex but its own (every tool but Smooth)
// skips 3 to 5: its vertices are shared out among the listed patches instead
// (PatchWalkOwned.cpp), which needs no order among the patches and serves one-face patches.
#include "Briskcarve.h"
#include "DabMath.h"
#include "DabStep.h"
#include "DabSwitches.h"
#include "PatchScratch.h"
#include "PatchSequence.h"
#include "SculptingPreferences.h"

#include "Error.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <atomic>

namespace kalvex {

namespace {

/// Colours above this many share one group after the others.
constexpr unsigned s_iColourLimit = 64;
/// The largest grid level whose dabs share their vertices out among the patches (when the
/// step reads no vertex but its own): with larger patches the serial per-vertex bookkeeping
/// of that costs more than the colours and corner dependencies it saves (measured at k = 3
/// and 4 on 4 M and 1 M faces).
constexpr int s_iOwnedGridLevelLimit = 3;
/// The smallest grid level whose patches run on several threads (patches of 4 × 4 faces);
/// Smooth on patches of 2 × 2 faces ran slower on 8 threads than on one.
constexpr int s_iTeamGridLevel = 2;

} // namespace

void Briskcarve::WalkPatches(unsigned iStartPatch)
{
    if (s_pPatchWalkOverride)
    {
        s_pPatchWalkOverride(*this, iStartPatch);
        return;
    }
    MeshChange *pChange = CurrentChange();
    if (!pChange || !m_pPatchLevel || iStartPatch >= m_pPatchLevel->FaceCount())
        return;
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const bool bDeltas = m_bSmooth && !SmoothReadsPositions();
    m_bRenderPatches = SculptingPreferences::RenderBriskCarve();
    const unsigned iIndex = FaceKernelIndex();

    // Grids for every thread before any vertex moves. With k = 0 the ring of a patch reaches
    // past its neighbours, and a smoothed layer reads offsets of vertices outside the listed
    // patches; such dabs run on one thread. A step that reads no vertex but its own goes by
    // vertex owners instead of colours while patches are small.
    const bool bReadsNeighbours = m_bSmooth || ((iIndex & dsSmooth) && !(iIndex & dsPinch));
    const bool bOwned = !bReadsNeighbours && k <= s_iOwnedGridLevelLimit;
    const bool bColoured = k > 0 && !bDeltas;
    const int iThreads = bColoured || bOwned ? DabThreads(m_iFreeCoresCap) : 1;
    while (m_aScratch.size() < size_t(iThreads))
        m_aScratch.push_back(std::make_unique<PatchScratch>());
    for (int t = 0; t < iThreads; ++t)
    {
        m_aScratch[size_t(t)]->Prepare(k, bDeltas);
        m_aScratch[size_t(t)]->ClearNotices();
    }
    PatchWalkMarks &cMarks = m_cWalk.m_cMarks;
    cMarks.Begin(m_pPatchLevel->FaceCount(), bColoured ? m_pPatchLevel->VertexCount() : 0u);

    // 1. Discovery (PatchList.cpp), and 2. the records of the listed patches
    // (PatchRecords.cpp), on as many threads as the walk. Once the stroke's dabs have earned
    // a team, the workers come up while this thread lists the patches.
    const int iListTeam = iThreads > 1 && m_iStrokeTeam > 1 ? std::min(m_iStrokeTeam, iThreads) : 1;
    m_cTeam.Wake(iListTeam);
    ListPatches(iStartPatch, bOwned, iListTeam);
    RecordListedPatches(iThreads, bOwned);
    const std::vector<unsigned> &aList = m_cWalk.m_aList;

    // The dab identifiers beside the records, grown now so that no worker grows them.
    if (pChange->RecordCount() > 0)
        DabIDOf(pChange->RecordCount() - 1);
    if (bOwned)
    {
        WalkOwnedPatches(iIndex, iThreads);
        return;
    }

    // 3. Colours: the smallest not used by a listed patch that shares a corner of the patch
    // level (patches that share a vertex share one of those). A patch that finds every colour
    // taken joins the last group. Dabs that run on one thread keep the list as it is.
    // aOrder is the order of work; aSlots holds each patch's four corner slots.
    std::vector<unsigned> &aOrder = m_cWalk.m_aOrder;
    std::vector<uint32_t> &aSlots = m_cWalk.m_aSlots;
    if (!bColoured)
        aOrder = aList;
    else
    {
        std::vector<uint8_t> &aColourOf = m_cWalk.m_aColourOf;
        aColourOf.resize(aList.size());
        std::vector<size_t> aCount(s_iColourLimit + 1, 0);
        for (size_t i = 0; i < aList.size(); ++i)
        {
            const unsigned F = aList[i];
            uint64_t iTaken = 0;
            for (unsigned c = 0; c < 4; ++c)
                iTaken |= cMarks.CornerOf(m_pPatchLevel->QuadIndex(F, c)).m_iColours;
            unsigned iColour = 0;
            while (iColour < s_iColourLimit && (iTaken >> iColour) & 1u)
                ++iColour;
            if (iColour < s_iColourLimit)
                for (unsigned c = 0; c < 4; ++c)
                    cMarks.CornerOf(m_pPatchLevel->QuadIndex(F, c)).m_iColours |= uint64_t(1) << iColour;
            aColourOf[i] = uint8_t(iColour);
            ++aCount[iColour];
        }
        std::vector<size_t> aFirst(s_iColourLimit + 2, 0);
        for (unsigned c = 0; c <= s_iColourLimit; ++c)
            aFirst[c + 1] = aFirst[c] + aCount[c];
        aOrder.resize(aList.size());
        aSlots.resize(4 * aList.size());
        for (size_t i = 0; i < aList.size(); ++i)
        {
            const size_t o = aFirst[aColourOf[i]]++;
            aOrder[o] = aList[i];
            for (unsigned c = 0; c < 4; ++c)
                aSlots[4 * o + c] = cMarks.CornerOf(m_pPatchLevel->QuadIndex(aList[i], c)).m_iSlot;
        }
    }

    // 4. The patches in the order of work. Each starts its box from the dab's box as it was
    // before the walk; boxes only grow, so their union is the same in any grouping.
    std::vector<PatchOutput> &aOutputs = m_cWalk.m_aOutputs;
    aOutputs.assign(aOrder.size(), PatchOutput{});
    std::atomic<bool> bFailed{false};
    auto RunPatch = [&](size_t i, int iThread) {
        PatchOutput &cOutput = aOutputs[i];
        // After a failure the dab is abandoned: the patches not yet begun are skipped.
        if (bFailed.load(std::memory_order_relaxed))
            return;
        PatchScratch &c = ThreadScratch(iThread);
        c.RunPatch(cOutput, iThread, [&] { ProcessPatch(aOrder[i], iIndex, c); });
        if (cOutput.m_pError)
            bFailed.store(true, std::memory_order_relaxed);
    };

    // Starting a team costs more than a small dab saves, and handing out and waiting for
    // patches of a few faces more than they take: those run on the calling thread.
    const size_t iVertices = aOrder.size() * size_t(n) * size_t(n);
    const int iTeam = k < s_iTeamGridLevel ? 1 : StrokeTeam(TeamSize(iVertices, iThreads, aOrder.size()), iThreads);
    if (iTeam <= 1)
    {
        for (size_t i = 0; i < aOrder.size(); ++i)
            RunPatch(i, 0);
    }
    else
    {
        // Each patch waits only for the earlier patches of the order that share one of its
        // corners; the threads take the patches in that order.
        PatchSequence &cSequence = m_cWalk.m_cSequence;
        cSequence.Prepare(aSlots.data(), aOrder.size(), cMarks.CornerCount());
        m_cTeam.Run(iTeam, [&](int t) { cSequence.Work(RunPatch, t); });
    }

    // 5. Boxes, notices and the first error, in the order of work.
    ApplyOutputsInOrder(aOutputs, m_pDab[2], m_pDab[3], [this](const PatchOutput &cOutput) {
        NotifyRenderers(ThreadScratch(cOutput.m_iThread).m_aNotices, cOutput.m_iFirstNotice, cOutput.m_iNoticeCount);
    });
}

} // namespace kalvex
