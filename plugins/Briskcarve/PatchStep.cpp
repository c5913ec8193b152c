// The patch step of a dab on a quad level: the patch grids, the corner correction for
// smoothing, the kernel call, the normals from the grid and the renderer notices.
#include "Briskcarve.h"
#include "DabMath.h"
#include "DabSwitches.h"
#include "FaceKernel.h"
#include "PatchMap.h"
#include "PatchScratch.h"

#include "Error.h"
#include "LayerMeshData.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kalvex {

namespace {

/// Ring cell t (0 to n − 1, in the direction of the side) of side s, and the inner cell next
/// to it. Side 0 is row 0 left to right, side 1 the last column downwards, side 2 the last
/// row right to left, side 3 column 0 upwards.
struct RingCells
{
    // Both members index the patch's square grid of n + 2 cells a side, where vertex (row, column)
    // sits at (row + 1) × stride + column + 1 and the outermost cells form the ring.
    int m_iRing;
    int m_iInner;
};

RingCells SideCells(int s, int t, int n, int iStride)
{
    // With n = 3 and a stride of 5, t = 0 gives ring and inner cells 1 and 6, 9 and 8, 23 and 18,
    // 15 and 16 for sides 0 to 3. The ring's own corners (0, 4, 20 and 24 here) belong to no side
    // and get no value from these indices.
    switch (s)
    {
    case 0:
        return {t + 1, iStride + t + 1};
    case 1:
        return {(t + 1) * iStride + n + 1, (t + 1) * iStride + n};
    case 2:
        return {(n + 1) * iStride + n - t, n * iStride + n - t};
    default:
        return {(n - t) * iStride, (n - t) * iStride + 1};
    }
}

/// The (row, column) of the vertex at position t along the row or column next to edge e of
/// a patch, in the direction of that edge: edge 0 row 1 left to right, edge 1 column n − 2
/// downwards, edge 2 row n − 2 right to left, edge 3 column 1 upwards.
void BesideEdge(int e, int t, int n, int &outRow, int &outColumn)
{
    // In a one-face patch n is 2, so n − 2 is 0 and the line beside an edge is the patch's
    // opposite edge.
    switch (e)
    {
    case 0:
        outRow = 1, outColumn = t;
        break;
    case 1:
        outRow = t, outColumn = n - 2;
        break;
    case 2:
        outRow = n - 2, outColumn = n - 1 - t;
        break;
    default:
        outRow = n - 1 - t, outColumn = 1;
        break;
    }
}

} // namespace

void PatchScratch::Prepare(int k, bool bDeltas)
{
    // A side has 2^k + 1 vertices and a ring cell at either end: k = 2 gives a stride of 7 and 49
    // cells.
    const int iStride = (1 << k) + 3;
    const unsigned iCells = unsigned(iStride) * unsigned(iStride);
    try
    {
        if (iCells > m_iPositionsRoom)
        {
            // The room is set to 0 before the allocation, so that a failure leaves an empty buffer
            // with no room claimed, and a later call allocates again. The old cells are lost,
            // which is harmless because each patch fills its grid anew.
            m_pPositionsRaw.reset();
            m_iPositionsRoom = 0;
            m_pPositionsRaw.reset(new HWVector[iCells]);
            m_iPositionsRoom = iCells;
        }
        if (bDeltas && iCells > m_iDeltasRoom)
        {
            m_pDeltasRaw.reset();
            m_iDeltasRoom = 0;
            m_pDeltasRaw.reset(new HWVector[iCells]);
            m_iDeltasRoom = iCells;
        }
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
    // The target is set on every call, since the arrays may have been replaced. It points into
    // this object, so the scratch must stay at its address while the target is in use.
    m_cTarget.m_iGridStride = iStride;
    m_cTarget.m_pGridPositions = m_pPositionsRaw.get();
    m_cTarget.m_pGridDeltas = bDeltas ? m_pDeltasRaw.get() : nullptr;
    m_cTarget.m_pBoxMin = &m_vBoxMin;
    m_cTarget.m_pBoxMax = &m_vBoxMax;
    m_cTarget.m_pNotices = &m_aNotices;
}

// Called back by the level for each neighbour that NeighbourAverage enumerates; it adds the same
// quantity that the sum was started with, a layer offset or a position.
void PatchScratch::ProcessAdjacentVertex(unsigned iVertex, unsigned iFace)
{
    ++m_iCount;
    m_vSum += m_bSumDeltas ? m_pBrush->LayerDelta(iVertex, iFace) : m_pBrush->m_pLevel->VertexPosition(iVertex);
}

Vector Briskcarve::NeighbourAverage(unsigned v, unsigned a, PatchScratch &cScratch)
{
    // The same sums in the same order as the brush's own NeighbourAverage.
    cScratch.m_pBrush = this;
    cScratch.m_bSumDeltas = !SmoothReadsPositions();
    // The vertex itself opens the sum and the count starts at 1, so a vertex without neighbours
    // yields its own value and the division never meets zero. Four neighbours give a fifth of the
    // sum of five values.
    cScratch.m_vSum = cScratch.m_bSumDeltas ? LayerDelta(v, a) : m_pLevel->VertexPosition(v);
    cScratch.m_iCount = 1;
    m_pLevel->EnumerateAdjacentVertices(&cScratch, v, a);
    return cScratch.m_vSum * (1.0f / float(cScratch.m_iCount));
}

// Packs the dab's state into the bit index that selects an entry of s_aFaceKernels or feeds the
// runtime switches. The bits must match the switch order those kernels were built with.
unsigned Briskcarve::FaceKernelIndex() const
{
    unsigned i = 0;
    if (m_bStamp)
        i |= dsStamp;
    if (m_bFlooding)
        i |= dsFlood;
    if (m_bOwnNormal || (m_bSmooth && SmoothReadsPositions()))
        i |= dsOwnNormal;
    if (m_pLevel && m_pLevel->FrozenVertexCount() != 0)
        i |= dsFrozen;
    if (m_bActiveLayer)
        i |= dsLayer;
    // Plane sets both this bit and dsPinch, while smoothing alone sets only this one; WalkPatches
    // relies on the pair to tell a step that reads neighbours from one that does not.
    if (m_bSmooth || m_bPlane)
        i |= dsSmooth;
    // Tiling counts only together with a stamp, so a leftover tiling flag does not change the
    // index of a dab without one.
    if (m_bStampTiled && m_bStamp)
        i |= dsTiledStamp;
    if (m_bPinch || m_bPlane)
        i |= dsPinch;
    if (!m_bFastRender)
        i |= dsNotices;
    if (m_bNonUniformScale)
        i |= dsWorldSpace;
    return i;
}

// Fills the ring from the neighbouring patches and, when smoothing, the inside from the level.
// Without smoothing the inner position cells are left alone and must already be filled, because an
// open border copies them. pSides may supply the four neighbour references, and iSideMask picks
// the sides to fill.
void Briskcarve::GatherPatchGrid(unsigned iFace, PatchScratch &c, const uint32_t *pSides, unsigned iSideMask)
{
    const int k = m_iGridLevel;
    const int iCells = 1 << k;
    const int n = iCells + 1;
    const int iStride = c.Stride();
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned a = iFace * iFaceCount;
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const unsigned *pCells = SubdivisionLevel::QuadIndexTable(unsigned(k)).Items();
    const bool bDeltas = m_bSmooth && !SmoothReadsPositions();
    auto VertexOf = [&](unsigned iFirstFace, int iRow, int iColumn) {
        // A table entry is face × 4 + corner within the patch: 7 means corner 3 of the patch's
        // face 1.
        const unsigned iCorner = pCorners[iColumn + n * iRow];
        return m_pLevel->QuadIndex(iFirstFace + iCorner / 4, iCorner % 4);
    };

    if (m_bSmooth)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
            {
                const unsigned v = VertexOf(a, i, j);
                const int g = (i + 1) * iStride + j + 1;
                if (!bDeltas)
                    c.Positions()[g] = HWVector(m_pLevel->VertexPosition(v));
                else
                {
                    // There is one vertex more than cells along a side, so the last row and column
                    // borrow the last cell: with 2 cells a side, column 2 uses cell column 1.
                    const unsigned iCell = pCells[std::min(j, iCells - 1) + iCells * std::min(i, iCells - 1)];
                    c.Deltas()[g] = HWVector(LayerDelta(v, a + iCell));
                }
            }

    for (int s = 0; s < 4; ++s)
    {
        if (!((iSideMask >> s) & 1u))
            continue;
        const unsigned r = pSides ? pSides[s] : m_pPatchLevel->QuadAdjacency(iFace, unsigned(s));
        if (r & Topology::s_iNoNeighbour)
        {
            // An open border: the patch's own edge stands in for the missing neighbour.
            for (int t = 0; t < n; ++t)
            {
                // In PatchNormals this turns the difference across the border into a one-sided
                // one: on an even grid it is half as long but points the same way.
                const RingCells cCells = SideCells(s, t, n, iStride);
                c.Positions()[cCells.m_iRing] = c.Positions()[cCells.m_iInner];
                if (bDeltas)
                    c.Deltas()[cCells.m_iRing] = c.Deltas()[cCells.m_iInner];
            }
            continue;
        }
        // Two faces run through their shared edge in opposite directions, so position t of
        // this side is position n − 1 − t along the neighbour's edge.
        const unsigned iNeighbourFirst = (r / 4) * iFaceCount;
        // The reference is patch × 4 + edge: 22 means edge 2 of patch 5.
        const int e = int(r % 4);
        for (int t = 0; t < n; ++t)
        {
            int iRow, iColumn;
            BesideEdge(e, n - 1 - t, n, iRow, iColumn);
            const unsigned v = VertexOf(iNeighbourFirst, iRow, iColumn);
            const int iRing = SideCells(s, t, n, iStride).m_iRing;
            // Positions are gathered even when the smoothing reads offsets, because the normals
            // are always taken from positions.
            c.Positions()[iRing] = HWVector(m_pLevel->VertexPosition(v));
            if (bDeltas)
                c.Deltas()[iRing] = HWVector(LayerDelta(v, 0));
        }
    }
}

// Any number of patches can meet at a patch corner, so the cross of five cells need not hold its
// true neighbours. The true average is taken from the level and two ring cells are bent until the
// cross yields it. This has to follow GatherPatchGrid, whose cells it reads and overwrites, and
// precede the kernel, which moves vertices.
void Briskcarve::CorrectPatchCorners(unsigned iFace, PatchScratch &c)
{
    const int k = m_iGridLevel;
    const int iCells = 1 << k;
    const int n = iCells + 1;
    const int iStride = c.Stride();
    const unsigned a = iFace * unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const unsigned *pCells = SubdivisionLevel::QuadIndexTable(unsigned(k)).Items();
    HWVector *pGrid = SmoothReadsPositions() ? c.Positions() : c.Deltas();
    c.m_iSavedCount = 0;

    const int aCorners[4][2] = {{0, 0}, {0, n - 1}, {n - 1, 0}, {n - 1, n - 1}};
    for (const auto &aCorner : aCorners)
    {
        const int i = aCorner[0], j = aCorner[1];
        const int g = (i + 1) * iStride + j + 1;
        // Stepping against h and w leaves the patch: with a stride of 5, corner (0, 0) is cell 6,
        // h is 1 and w is 5, so the ring cells are 5 and 1. The corners touch eight different ring
        // cells, and none of the inner cells summed below is altered.
        const int h = j == 0 ? 1 : -1;              // along the row, into the patch
        const int w = i == 0 ? iStride : -iStride;  // along the column, into the patch
        const unsigned iCorner = pCorners[j + n * i];
        const unsigned v = m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4);
        const unsigned iCornerFace = a + pCells[std::min(j, iCells - 1) + iCells * std::min(i, iCells - 1)];
        const HWVector m(NeighbourAverage(v, iCornerFace, c));
        const HWVector s3 = pGrid[g] + pGrid[g + h] + pGrid[g + w];
        for (const int iCell : {g - w, g - h})
        {
            c.m_aSavedCells[c.m_iSavedCount] = iCell;
            c.m_aSavedValues[c.m_iSavedCount++] = pGrid[iCell];
        }
        // The five-point average (grid[g−1] + grid[g] + grid[g+1] + grid[g±stride] ...) × 0.2
        // then is (5m − s₃ + s₃ + 0) × 0.2 = m.
        pGrid[g - w] = HWVector(0.0f);
        pGrid[g - h] = m * 5.0f - s3;
    }
}

// Puts the true ring values back, since PatchNormals would otherwise take the bent cells for
// positions. The count ends at 0, so a second call does nothing.
void Briskcarve::RestorePatchCorners(PatchScratch &c)
{
    HWVector *pGrid = SmoothReadsPositions() ? c.Positions() : c.Deltas();
    while (c.m_iSavedCount > 0)
    {
        --c.m_iSavedCount;
        pGrid[c.m_aSavedCells[c.m_iSavedCount]] = c.m_aSavedValues[c.m_iSavedCount];
    }
}

// Takes each normal from the cross product of the differences between opposite grid neighbours, so
// both the inside and the ring must hold the positions after the step. pStored, when given, has
// one byte per vertex, row by row, and a zero skips that vertex.
void Briskcarve::PatchNormals(unsigned iFace, PatchScratch &c, const uint8_t *pStored)
{
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const int iStride = c.Stride();
    const unsigned a = iFace * unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const HWVector *pGrid = c.Positions();
    const HWVector cInverseScale = m_pDab[4];
    for (int iRow = 0, j = 0; iRow < n; ++iRow)
        for (int iColumn = 0; iColumn < n; ++iColumn, ++j)
        {
            if (pStored && !pStored[j])
                continue;
            const int g = (iRow + 1) * iStride + iColumn + 1;
            HWVector cNormal = (pGrid[g - 1] - pGrid[g + 1]) & (pGrid[g - iStride] - pGrid[g + iStride]);
            // The scaling changes the direction and the length, so it has to come before the
            // length test and the normalising.
            cNormal *= cInverseScale;
            // A collapsed or non-finite neighbourhood has no direction: the vertex keeps its normal.
            const float fLength2 = float(cNormal.LengthSquared());
            // The negated comparison also catches NaN, for which every ordering comparison is
            // false; the second test catches infinity.
            if (!(fLength2 > detail::s_fTinyLengthSquared) || !std::isfinite(fLength2))
                continue;
            cNormal.Normalize();
            const unsigned iCorner = pCorners[j];
            StoreNormal(m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4), cNormal);
        }
}

// Only collects the notices in the scratch; the renderers are called later, from NotifyRenderers,
// so a worker thread never calls them here.
void Briskcarve::PatchRendererNotices(unsigned iFace, PatchScratch &c)
{
    DirtyNormal aNotices[s_iPatchNoticeRoom];
    const unsigned iCount = PatchNotices(iFace, aNotices);
    for (unsigned i = 0; i < iCount; ++i)
        c.m_aNotices.Add(aNotices[i]);
}

unsigned Briskcarve::PatchNotices(unsigned iFace, DirtyNormal *outNotices) const
{
    unsigned aFaces[s_iPatchNoticeRoom];
    const unsigned iCount = PatchNoticeFaces(iFace, aFaces);
    // Each face is reported with its first corner's vertex. outNotices needs room for
    // s_iPatchNoticeRoom entries.
    for (unsigned j = 0; j < iCount; ++j)
        outNotices[j] = DirtyNormal{aFaces[j], m_pLevel->QuadIndex(aFaces[j], 0)};
    return iCount;
}

unsigned Briskcarve::PatchNoticeFaces(unsigned iFace, unsigned *outFaces) const
{
    static_assert(s_iPatchNoticeRoom == 1 + PatchMap::s_iEntriesPerFace, "the patch's face and its map entries");
    if (!m_bRenderPatches || !m_bFastRender || m_aRenderers.ItemCount() == 0)
        return 0;
    const unsigned a = iFace * unsigned(m_iPatchFaceCount);
    unsigned iCount = 0;
    // The patch's own first face is reported even when the map is absent or does not cover it; the
    // returns below then leave it as the only one.
    outFaces[iCount++] = a;
    if (!m_pPatchMap || !m_pPatchMapLevel)
        return iCount;
    // w = (2^(t − u))² faces of the sculpted level lie in one face of the patch-map level u;
    // the patch's row there is F ÷ 4^(p − u).
    const unsigned u = m_pPatchMapLevel->Index();
    const unsigned t = m_pLevel->Index();
    const unsigned p = unsigned(m_iPatchLevel);
    // The differences below are unsigned and would wrap to huge shift counts if either level lay
    // below the map's.
    if (t < u || p < u)
        return iCount;
    // With u = 2, t = 5 and p = 4, w is 64 and patch 37 falls in row 37 >> 4 = 2; an entry of 3
    // there reports face 192.
    const unsigned w = 1u << (2 * (t - u));
    const unsigned iRow = iFace >> (2 * (p - u));
    if (uint64_t(iRow + 1) * PatchMap::s_iEntriesPerFace > m_pPatchMap->EntryCount())
        return iCount;
    for (unsigned j = 0; j < PatchMap::s_iEntriesPerFace; ++j)
    {
        const uint32_t E = m_pPatchMap->Neighbour(iRow, j);
        if (E == PatchMap::s_iNone)
            continue;
        outFaces[iCount++] = E * w;
    }
    return iCount;
}

// Runs the whole step for one patch and returns whether the kernel affected it. iIndex must come
// from FaceKernelIndex for the current dab, and the scratch must have been prepared for the
// current grid level.
bool Briskcarve::ProcessPatch(unsigned iFace, unsigned iIndex, PatchScratch &c)
{
    c.BeginPatch(m_pDab[2], m_pDab[3]);
    const bool bSmooth = m_bSmooth;
    const bool bPositions = SmoothReadsPositions();
    if (bSmooth)
    {
        GatherPatchGrid(iFace, c);
        CorrectPatchCorners(iFace, c);
    }
    if (s_pFaceKernelProbe)
        s_pFaceKernelProbe(iIndex);
    const bool bAffected = m_bRuntimeKernels ? PatchLoop(RuntimeDabSwitches::FromIndex(iIndex, true), iFace, c.m_cTarget)
                                             : (this->*s_aFaceKernels[iIndex])(iFace, c.m_cTarget);
    // Smoothing on positions already has its ring and needs only the corners put back. Otherwise
    // the ring positions are read now, after the kernel, so that open borders copy the moved edge.
    if (bSmooth && bPositions)
        RestorePatchCorners(c);
    else
        GatherPatchGrid(iFace, c);
    // The normals are renewed even if the kernel affected nothing, since they also depend on ring
    // vertices that a neighbouring patch may have moved.
    PatchNormals(iFace, c);
    if (bAffected)
        PatchRendererNotices(iFace, c);
    return bAffected;
}

void Briskcarve::ApplyPatchOutputs(PatchScratch &c)
{
    // The patch's box was started from the dab's own, so this merge can only widen it.
    m_pDab[2] = m_pDab[2].Minimum(c.m_vBoxMin);
    m_pDab[3] = m_pDab[3].Maximum(c.m_vBoxMax);
    NotifyRenderers(c.m_aNotices, c.m_iFirstNotice, c.m_aNotices.ItemCount() - c.m_iFirstNotice);
    c.ClearNotices();
}

void Briskcarve::NotifyRenderers(const Store<DirtyNormal> &aNotices, uint32_t iFirst, uint32_t iCount)
{
    const unsigned iRenderers = m_aRenderers.ItemCount();
    for (uint32_t i = iFirst; i < iFirst + iCount; ++i)
        for (unsigned r = 0; r < iRenderers; ++r)
            m_aRenderers[r]->OnVertexPositionChange(aNotices[i].m_iVertex, aNotices[i].m_iFace);
}

// Handles a single patch on the calling thread with scratch 0, applying its outputs at once
// instead of after the last patch as WalkPatches does. While planes are being gathered it only
// passes the patch to AccumulatePlanePatch.
bool Briskcarve::Tester(Mesh *, unsigned iFace)
{
    if (m_bPlaneGather)
        return AccumulatePlanePatch(iFace);
    if (m_aScratch.empty())
        m_aScratch.push_back(std::make_unique<PatchScratch>());
    PatchScratch &c = ThreadScratch(0);
    c.Prepare(m_iGridLevel, m_bSmooth && !SmoothReadsPositions());
    c.ClearNotices();
    const bool bAffected = ProcessPatch(iFace, FaceKernelIndex(), c);
    ApplyPatchOutputs(c);
    return bAffected;
}

} // namespace kalvex
