#include "PatchFixture.h"

#include "Briskcarve/DabStep.h"
#include "Briskcarve/DabSwitches.h"

#include "LayerMeshData.h"
#include "MeshChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kalvex;

namespace {

constexpr float s_aFalloff[9] = {1.0f, 0.95f, 0.85f, 0.7f, 0.5f, 0.3f, 0.15f, 0.05f, 0.0f};

/// Gives both fixtures of one comparison the same dab: the state that the bits of index i
/// read, and a run-time mix (vector stamp, bilinear, build-up, facing, limits) that varies
/// with i so that every kernel meets several of them.
void Configure(test::PatchFixture &f, unsigned i, unsigned F)
{
    Briskcarve &b = f.m_cBrush;
    XSubdivisionLevel &L = *f.m_pLevel;
    for (unsigned v = 0; v < L.VertexCount(); v += 3)
        L.VertexData(v).SetFreeze(float(v % 7) / 6.0f);

    const Vector p00 = L.VertexPosition(f.PatchVertex(F, 0, 0));
    const Vector p22 = L.VertexPosition(f.PatchVertex(F, 2, 2));
    const float h = (p22 - p00).Length();
    const Vector c = L.VertexPosition(f.PatchVertex(F, 1, 1)) + Vector(0.05f, -0.03f, 0.1f) * h;
    b.SetRadius(0.7f * h);
    b.m_pFalloffTable = s_aFalloff;
    b.m_fFalloffScale = 8.0f;
    b.m_fDabWeight = 0.9f;
    b.m_fStrength = 0.4f;
    b.m_pDab[1] = HWVector(Vector(0.2f, 0.3f, 1.0f) * (1.0f / Vector(0.2f, 0.3f, 1.0f).Length()));
    b.m_fPlaneD = c | Vector(b.m_pDab[1]);
    b.m_fPlaneOffset = 0.05f * h;
    if ((i / 11) % 2)
    {
        b.m_fPlaneLimitLow = -0.01f * h;
        b.m_fPlaneLimitHigh = 0.02f * h;
    }
    b.m_bFacingFalloff = (i / 13) % 2 != 0;
    b.m_vFacingCamera = c + Vector(0.0f, 0.0f, 5.0f * h);
    b.m_fFacingStart = 20.0f;
    b.m_fFacingRange = 60.0f;
    b.m_bFloodFacing = (i / 17) % 2 != 0;
    b.m_vFloodDirection = Vector(0.0f, 0.6f, 0.8f);

    // A 5 × 4 stamp laid over the patch so that part of it lies outside.
    b.m_bVectorStamp = (i / 7) % 2 != 0;
    b.m_bStampBuildUp = (i / 5) % 2 != 0;
    b.m_bBilinearSample = (i / 3) % 2 != 0;
    const int iChannels = b.m_bVectorStamp ? 3 : 1;
    b.m_iStampWidth = 5;
    b.m_iStampHeight = 4;
    b.m_pStampData = new float[size_t(5 * 4 * iChannels)];
    for (int t = 0; t < 5 * 4 * iChannels; ++t)
        b.m_pStampData[t] = 0.1f + 0.9f * std::fabs(std::sin(float(t) * 1.3f));
    const float s = 4.0f / h;
    b.m_pDab[7] = HWVector(s, 0.0f, 0.0f, 0.0f);
    b.m_pDab[8] = HWVector(0.0f, s, 0.0f, 0.0f);
    b.m_pDab[9] = HWVector(0.0f, 0.0f, 0.0f, 0.0f);
    b.m_pDab[10] = HWVector(1.0f - s * p00.x, 0.5f - s * p00.y, 0.0f, 1.0f);
    b.m_pDab[5] = HWVector(Vector(1.0f, 0.0f, 0.2f));
    b.m_pDab[6] = HWVector(Vector(0.0f, 1.0f, 0.1f));
    b.m_vVectorStampScale[0] = 0.5f;
    b.m_vVectorStampScale[1] = 0.7f;
    b.m_vVectorStampScale[2] = 0.6f;

    // A non-uniform local-to-world transformation; the centre is then a world position.
    b.m_pDab[11] = HWVector(1.0f, 0.0f, 0.0f, 0.0f);
    b.m_pDab[12] = HWVector(0.0f, 1.3f, 0.0f, 0.0f);
    b.m_pDab[13] = HWVector(0.0f, 0.0f, 0.8f, 0.0f);
    b.m_pDab[14] = HWVector(0.1f * h, 0.0f, 0.0f, 1.0f);
    f.SetCentre((i & dsWorldSpace) ? Vector(detail::TimesRows(c, b.m_pDab + 11)) : c);

    // The same start in every grid cell of both grids.
    const int iCells = f.m_cScratch.Stride() * f.m_cScratch.Stride();
    for (int g = 0; g < iCells; ++g)
    {
        const Vector v(std::sin(float(g) * 0.7f), std::cos(float(g) * 0.3f), 0.01f * float(g));
        f.m_cScratch.Positions()[g] = HWVector(v * h);
        f.m_cScratch.Deltas()[g] = HWVector(v * (0.1f * h));
    }
}

/// Everything a kernel writes, to compare bit for bit.
struct Outcome
{
    bool m_bAffected = false;
    std::vector<Vertex> m_aVertices;
    std::vector<MeshChange::VertexChange> m_aRecords;
    std::vector<uint32_t> m_aDabIDs;
    std::vector<Vector> m_aLayerOffsets;
    std::vector<HWVector> m_aGrid;
    HWVector m_aBox[2];
    std::vector<std::pair<unsigned, unsigned>> m_aNotices;
};

Outcome Collect(test::PatchFixture &f, bool bAffected)
{
    Briskcarve &b = f.m_cBrush;
    Outcome o;
    o.m_bAffected = bAffected;
    o.m_aVertices.assign(f.m_pLevel->VertexArray(), f.m_pLevel->VertexArray() + f.m_pLevel->VertexCount());
    MeshChange *pChange = b.CurrentChange();
    for (unsigned r = 0; r < pChange->RecordCount(); ++r)
    {
        o.m_aRecords.push_back(pChange->Record(r));
        if (b.m_pLayerData && pChange->Record(r).m_iLayerVertex != MeshChange::s_iNoLayerVertex)
            o.m_aLayerOffsets.push_back(b.m_pLayerData->VertexDelta(pChange->Record(r).m_iLayerVertex));
    }
    o.m_aDabIDs.assign(b.m_aDabIDs.begin(), b.m_aDabIDs.begin() + std::min<size_t>(b.m_aDabIDs.size(), o.m_aRecords.size()));
    const int iCells = f.m_cScratch.Stride() * f.m_cScratch.Stride();
    o.m_aGrid.assign(f.m_cScratch.Positions(), f.m_cScratch.Positions() + iCells);
    o.m_aGrid.insert(o.m_aGrid.end(), f.m_cScratch.Deltas(), f.m_cScratch.Deltas() + iCells);
    o.m_aBox[0] = b.m_pDab[2];
    o.m_aBox[1] = b.m_pDab[3];
    o.m_aNotices = f.m_cRenderer.m_aNotices;
    return o;
}

} // namespace

// Kernel i of the table against the run-time form of the dab step with the switches of i and
// keep-grid, vertex by vertex, from the same start: two patches that share an edge, so that
// the second meets vertices the first already moved. Both must agree to the bit.
TEST(FaceKernel, EveryKernelMatchesTheRuntimeFormBitForBit)
{
    test::PatchFixture::SetRenderPreference(true);
    static constexpr unsigned F = 5; // an interior patch of level 1 of the 4 × 4 torus; k = 1
    for (unsigned i = 0; i < Briskcarve::s_iFaceKernelCount; ++i)
    {
        // One fixture at a time (the scene fixture owns the kernel's scene); both start alike.
        auto Run = [i](bool bTable) {
            test::PatchFixture f(test::TorusGrid(4, 4), 3, 1, (i & dsLayer) != 0);
            Configure(f, i, F);
            Briskcarve &b = f.m_cBrush;
            const unsigned G = b.m_pPatchLevel->QuadAdjacency(F, 1) / 4;
            bool bAffected = false;
            if (bTable)
                for (const unsigned P : {F, G})
                {
                    // The table, as the patch step calls it.
                    f.m_cScratch.BeginPatch(b.m_pDab[2], b.m_pDab[3]);
                    bAffected |= (b.*Briskcarve::s_aFaceKernels[i])(P, f.m_cScratch.m_cTarget);
                    b.ApplyPatchOutputs(f.m_cScratch);
                }
            else
            {
                // The run-time form on the brush's own grids and box.
                b.m_pGridPositions = f.m_cScratch.Positions();
                b.m_pGridDeltas = f.m_cScratch.Deltas();
                b.m_iGridStride = f.m_cScratch.Stride();
                const RuntimeDabSwitches S = RuntimeDabSwitches::FromIndex(i, true);
                for (const unsigned P : {F, G})
                    for (int r = 0; r < 3; ++r)
                        for (int c = 0; c < 3; ++c)
                            bAffected |= b.FaceKernelRuntime(f.PatchVertex(P, r, c), P * 4, f.Cell(r, c), S.m_bStamp,
                                                             S.m_bFlood, S.m_bOwnNormal, S.m_bFrozen, S.m_bLayer,
                                                             S.m_bSmoothBit, S.m_bTiled, S.m_bPinchBit, S.m_bNotices,
                                                             S.m_bWorldSpace, true);
                b.m_pGridPositions = b.m_pGridDeltas = nullptr;
            }
            return Collect(f, bAffected);
        };
        const Outcome a = Run(true), o = Run(false);
        EXPECT_EQ(a.m_bAffected, o.m_bAffected) << "kernel " << i;
        EXPECT_TRUE(test::SameBytes(a.m_aVertices, o.m_aVertices)) << "vertices, kernel " << i;
        EXPECT_TRUE(test::SameBytes(a.m_aRecords, o.m_aRecords)) << "change records, kernel " << i;
        EXPECT_EQ(a.m_aDabIDs, o.m_aDabIDs) << "kernel " << i;
        EXPECT_TRUE(test::SameBytes(a.m_aLayerOffsets, o.m_aLayerOffsets)) << "layer offsets, kernel " << i;
        EXPECT_TRUE(test::SameBytes(a.m_aGrid, o.m_aGrid)) << "grids, kernel " << i;
        EXPECT_TRUE(test::SameBits(a.m_aBox[0], o.m_aBox[0]) && test::SameBits(a.m_aBox[1], o.m_aBox[1])) << "box, kernel " << i;
        EXPECT_EQ(a.m_aNotices, o.m_aNotices) << "kernel " << i;
        // The dab reached its patches: something was visited in every kernel.
        EXPECT_GT(a.m_aRecords.size(), 0u) << "kernel " << i;
        if (HasFailure())
            break;
    }
}
