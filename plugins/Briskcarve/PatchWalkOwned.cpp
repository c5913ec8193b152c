// The listed patches of a dab whose dab step reads no vertex but its own (every tool but
// Smooth), in two passes that need no order among the patches:
//   1. moves: each vertex is stepped by the first listed patch that holds it and by no other,
//      so the patches of this pass share nothing they write;
//   2. normals: each vertex's normal is stored once, by the last listed patch that holds it,
//      from central differences over the moved positions;
// then, on the calling thread in list order, the boxes, the renderer notices (a face's patch
// notice once per dab) and the first error. Which patch moves a vertex and which one stores
// its normal follows from the list alone, so the result is the same for any number of
// threads. One team serves both passes: one fork and one join per dab.
#include "Briskcarve.h"
#include "DabSwitches.h"
#include "FaceKernel.h"
#include "PatchScratch.h"
#include "TeamShares.h"

#include "Error.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

namespace kalvex {

namespace {

/// Patch vertices a worker takes at a time (in whole patches, at least one): enough to keep
/// the hand-out cheap beside one-face patches, few enough that a worker the system holds
/// back leaves little for the others.
constexpr int s_iVerticesPerTake = 256;

} // namespace

void Briskcarve::WalkOwnedPatches(unsigned iIndex, int iThreads)
{
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const std::vector<unsigned> &aList = m_cWalk.m_aList;
    const std::vector<uint32_t> &aSides = m_cWalk.m_aSides;
    const std::vector<uint8_t> &aFlags = m_cWalk.m_aFlags;
    const size_t iPatchVertices = size_t(n) * size_t(n);
    std::vector<PatchOutput> &aOutputs = m_cWalk.m_aOutputs;
    try
    {
        // Each output is started by its patch's move, on the worker that takes it.
        aOutputs.resize(aList.size());
        for (int t = 0; t < iThreads; ++t)
        {
            ThreadScratch(t).m_aVertexMask.resize(size_t(n) * size_t(n));
            ThreadScratch(t).m_cToldFaces.Clear();
        }
        m_cWalk.m_cNoticeMarks.Begin(m_pLevel->FaceCount());
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }

    // Entry j of the mask: whether this patch, listed at iListed, is the last that holds
    // vertex j. Returns the sides of the ring that the normals of those vertices read (bit
    // 1 << side; side 0 borders row 0, 1 the last column, 2 the last row, 3 column 0).
    auto LastMask = [&](uint32_t iListed, uint8_t *pMask) {
        const uint8_t *pFlags = &aFlags[iListed * iPatchVertices];
        unsigned iSides = 0;
        for (size_t j = 0; j < iPatchVertices; ++j)
        {
            pMask[j] = uint8_t((pFlags[j] & pvLast) != 0);
            if (!pMask[j])
                continue;
            const int iRow = int(j) / n, iColumn = int(j) % n;
            iSides |= (iRow == 0 ? 1u : 0u) | (iColumn == n - 1 ? 2u : 0u) | (iRow == n - 1 ? 4u : 0u) |
                      (iColumn == 0 ? 8u : 0u);
        }
        return iSides;
    };

    std::atomic<bool> bFailed{false};
    auto Move = [&](uint32_t i, int iThread) {
        PatchOutput &cOutput = aOutputs[i];
        cOutput = PatchOutput{};
        // After a failure the dab is abandoned: the patches not yet begun are skipped.
        if (bFailed.load(std::memory_order_relaxed))
            return;
        PatchScratch &c = ThreadScratch(iThread);
        c.BeginPatch(m_pDab[2], m_pDab[3]);
        // The loop skips the vertices this patch does not move.
        uint8_t *pSkipped = c.m_aVertexMask.data();
        const uint8_t *pFlags = &aFlags[i * iPatchVertices];
        for (size_t j = 0; j < iPatchVertices; ++j)
            pSkipped[j] = uint8_t(!(pFlags[j] & pvFirst));
        c.m_cTarget.m_pSkipped = pSkipped;
        c.RunPatch(cOutput, iThread, [&] {
            if (s_pFaceKernelProbe)
                s_pFaceKernelProbe(iIndex);
            cOutput.m_bAffected = m_bRuntimeKernels
                                      ? PatchLoop(RuntimeDabSwitches::FromIndex(iIndex, true), aList[i], c.m_cTarget)
                                      : (this->*s_aFaceKernels[iIndex])(aList[i], c.m_cTarget);
        });
        c.m_cTarget.m_pSkipped = nullptr;
        if (cOutput.m_pError)
            bFailed.store(true, std::memory_order_relaxed);
    };
    // Every listed patch, whatever the moves did: a normal always follows the positions.
    // An affected patch's own notices go to the thread's list here, off the calling thread;
    // neighbouring patches owe mostly the same faces, and of those the thread lists each face
    // once (`RecentFaces`), which the dab would tell only once anyway.
    const size_t iNoticeRoom = m_cWalk.m_cNoticeMarks.Room();
    auto Normals = [&](uint32_t i, int iThread) {
        PatchScratch &c = ThreadScratch(iThread);
        const unsigned F = aList[i];
        PatchOutput &cOutput = aOutputs[i];
        if (cOutput.m_bDone && cOutput.m_bAffected)
        {
            unsigned aFaces[s_iPatchNoticeRoom];
            const unsigned iCount = PatchNoticeFaces(F, aFaces);
            // None while every moved vertex is told on its own (those are in place already).
            if (iCount > 0)
            {
                cOutput.m_iThread = iThread;
                cOutput.m_iFirstNotice = c.m_aNotices.ItemCount();
                for (unsigned j = 0; j < iCount; ++j)
                    if (aFaces[j] >= iNoticeRoom || !c.m_cToldFaces.Seen(aFaces[j]))
                        c.m_aNotices.Add(DirtyNormal{aFaces[j], m_pLevel->QuadIndex(aFaces[j], 0)});
                cOutput.m_iNoticeCount = c.m_aNotices.ItemCount() - cOutput.m_iFirstNotice;
            }
        }
        uint8_t *pStored = c.m_aVertexMask.data();
        const unsigned iSides = LastMask(i, pStored);
        // Only a patch with an inner vertex (k > 0) may store normals without reading a side.
        if (iSides == 0 && (n <= 2 || std::none_of(pStored, pStored + iPatchVertices, [](uint8_t b) { return b != 0; })))
            return;
        const unsigned a = F * iFaceCount;
        const int iStride = c.Stride();
        for (int j = 0; j < n * n; ++j)
        {
            const unsigned iCorner = pCorners[j];
            c.Positions()[(j / n + 1) * iStride + j % n + 1] =
                HWVector(m_pLevel->VertexPosition(m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4)));
        }
        GatherPatchGrid(F, c, &aSides[4 * size_t(i)], iSides);
        PatchNormals(F, c, pStored);
    };

    const uint32_t iPatches = uint32_t(aList.size());
    const size_t iVertices = size_t(iPatches) * size_t(n) * size_t(n);
    const int iTeam = StrokeTeam(TeamSize(iVertices, iThreads, iPatches), iThreads);
    if (iTeam <= 1)
    {
        for (uint32_t i = 0; i < iPatches; ++i)
            Move(i, 0);
        for (uint32_t i = 0; i < iPatches; ++i)
            Normals(i, 0);
    }
    else
    {
        // Each thread takes the patches whose records it made, in both passes, while it keeps
        // up (TeamShares.h).
        const size_t iPatchesPerTake = size_t(std::max(1, s_iVerticesPerTake / (n * n)));
        TeamShares *pPasses = m_cWalk.m_aPasses;
        pPasses[0].Prepare(iPatches, iTeam, iPatchesPerTake);
        pPasses[1].Prepare(iPatches, iTeam, iPatchesPerTake);
        m_cTeam.Run(iTeam, [&](int t) {
            pPasses[0].Work(t, [&](size_t i) { Move(uint32_t(i), t); });
            // Every vertex has moved before any normal is taken.
            m_cTeam.Barrier(t);
            // The faces a thread told stand for earlier listed patches only within one share.
            pPasses[1].Work(t, [&](size_t i) { Normals(uint32_t(i), t); }, [&] { ThreadScratch(t).m_cToldFaces.Clear(); });
        });
    }

    // Boxes, notices and the first error, in list order. Patch notices name the first face
    // of a block and its first corner: one per face and dab tells the renderers all they need.
    NoticeMarks &cNoticeMarks = m_cWalk.m_cNoticeMarks;
    const bool bPatchNotices = !(iIndex & dsNotices);
    const unsigned iRenderers = m_aRenderers.ItemCount();
    ApplyOutputsInOrder(aOutputs, m_pDab[2], m_pDab[3], [&](const PatchOutput &cOutput) {
        const Store<DirtyNormal> &aNotices = ThreadScratch(cOutput.m_iThread).m_aNotices;
        if (!bPatchNotices)
            NotifyRenderers(aNotices, cOutput.m_iFirstNotice, cOutput.m_iNoticeCount);
        else
            for (uint32_t j = cOutput.m_iFirstNotice; j < cOutput.m_iFirstNotice + cOutput.m_iNoticeCount; ++j)
                if (cNoticeMarks.FirstNotice(aNotices[j].m_iFace))
                    for (unsigned r = 0; r < iRenderers; ++r)
                        m_aRenderers[r]->OnVertexPositionChange(aNotices[j].m_iVertex, aNotices[j].m_iFace);
    });
}

} // namespace kalvex
