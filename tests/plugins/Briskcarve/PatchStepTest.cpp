#include "PatchFixture.h"

#include "Briskcarve/DabSwitches.h"
#include "Briskcarve/PatchMap.h"

#include "AdjacentVertexEnumerator.h"
#include "LayerMeshData.h"
#include "MeshChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

using namespace kalvex;

namespace {

/// The vertices joined to a vertex by an edge.
struct Neighbours : AdjacentVertexEnumerator
{
    void ProcessAdjacentVertex(unsigned iVertex, unsigned) override { m_aVertices.insert(iVertex); }
    std::set<unsigned> m_aVertices;
};

std::set<unsigned> NeighboursOf(const Mesh &cMesh, unsigned v, unsigned iFace)
{
    Neighbours cWalk;
    cMesh.EnumerateAdjacentVertices(&cWalk, v, iFace);
    return cWalk.m_aVertices;
}

/// A face of the patch (iFaces faces from iFirst) that has the vertex as a corner.
unsigned FaceWith(const Mesh &cMesh, unsigned v, unsigned iFirst, unsigned iFaces)
{
    for (unsigned a = iFirst; a < iFirst + iFaces; ++a)
        for (unsigned q = 0; q < 4; ++q)
            if (cMesh.QuadIndex(a, q) == v)
                return a;
    return iFirst;
}

/// Ring cell t of side s and the inner cell beside it, as (row, column) of the grid.
void SideCell(int s, int t, int n, int &outRow, int &outColumn, int &outInnerRow, int &outInnerColumn)
{
    const int aRing[4][2] = {{0, t + 1}, {t + 1, n + 1}, {n + 1, n - t}, {n - t, 0}};
    const int aInner[4][2] = {{1, t + 1}, {t + 1, n}, {n, n - t}, {n - t, 1}};
    outRow = aRing[s][0], outColumn = aRing[s][1];
    outInnerRow = aInner[s][0], outInnerColumn = aInner[s][1];
}

/// Records the index of every kernel the patch step calls.
std::vector<unsigned> s_aCalled;
void RecordKernel(unsigned i)
{
    s_aCalled.push_back(i);
}

struct ProbeScope
{
    ProbeScope()
    {
        s_aCalled.clear();
        Briskcarve::s_pFaceKernelProbe = &RecordKernel;
    }
    ~ProbeScope() { Briskcarve::s_pFaceKernelProbe = nullptr; }
};

/// Processes the patch as one step of a dab and hands its outputs on.
bool Step(test::PatchFixture &f, unsigned F)
{
    const bool b = f.m_cBrush.ProcessPatch(F, f.m_cBrush.FaceKernelIndex(), f.m_cScratch);
    f.m_cBrush.ApplyPatchOutputs(f.m_cScratch);
    return b;
}

} // namespace

// One table of brush states: the index and the kernel the patch step calls.
TEST(PatchStep, SwitchIndexFollowsTheBrushState)
{
    test::PatchFixture f(test::TorusGrid(4, 4), 3, 1, true);
    Briskcarve &b = f.m_cBrush;
    struct Row
    {
        const char *m_pName;
        std::function<void(Briskcarve &)> m_fSet;
        unsigned m_iIndex;
    };
    const Row aRows[] = {
        {"Smooth reading positions",
         [](Briskcarve &c) {
             c.m_bSmooth = true;
             c.m_bAffectAllLayers = true;
             c.m_bActiveLayer = false;
         },
         36},
        {"Flatten on a layer", [](Briskcarve &c) { c.m_bPlane = true; }, 176},
        {"flood with own normal, tiled stamp, frozen vertices",
         [&](Briskcarve &c) {
             c.m_bFlooding = c.m_bOwnNormal = c.m_bStamp = c.m_bStampTiled = true;
             c.m_bActiveLayer = false;
             f.m_pLevel->SetVertexFreeze(0, 0, 0.5f);
         },
         79},
        {"Pinch with per-vertex notices and non-uniform scale",
         [](Briskcarve &c) {
             c.m_bPinch = c.m_bNonUniformScale = true;
             c.m_bFastRender = false;
             c.m_bActiveLayer = false;
         },
         896},
        {"a tiled stamp that is not in use", [](Briskcarve &c) { c.m_bStampTiled = true; c.m_bActiveLayer = false; }, 0},
    };
    ProbeScope cProbe;
    for (const Row &r : aRows)
    {
        b.m_bSmooth = b.m_bPlane = b.m_bPinch = b.m_bFlooding = b.m_bOwnNormal = b.m_bStamp = b.m_bStampTiled = false;
        b.m_bNonUniformScale = false;
        b.m_bFastRender = true;
        b.m_bActiveLayer = true;
        b.m_bAffectAllLayers = false;
        f.m_pLevel->SetVertexFreeze(0, 0, 0.0f);
        r.m_fSet(b);
        EXPECT_EQ(b.FaceKernelIndex(), r.m_iIndex) << r.m_pName;
        s_aCalled.clear();
        b.m_iDabID = int(f.m_pLevel->CollectionID());
        f.SetCentre(Vector(1e6f, 0.0f, 0.0f));
        Step(f, 5);
        EXPECT_EQ(s_aCalled, std::vector<unsigned>{r.m_iIndex}) << r.m_pName;
    }
}

// Interior patches of a torus and of a cube (whose faces meet in every rotation), on two grid
// levels: each ring cell holds the vertex across the patch's edge from its inner cell.
TEST(PatchStep, GatherPutsTheMeshNeighbourOfTheEdgeIntoTheRing)
{
    for (const bool bCube : {false, true})
        for (const int k : {1, 2})
        {
            test::PatchFixture f(bCube ? test::Cube() : test::TorusGrid(4, 4), 3, k);
            Briskcarve &b = f.m_cBrush;
            const int n = (1 << k) + 1;
            for (unsigned F = 0; F < b.m_pPatchLevel->FaceCount(); ++F)
            {
                b.GatherPatchGrid(F, f.m_cScratch);
                std::set<unsigned> aPatch;
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        aPatch.insert(f.PatchVertex(F, i, j));
                for (int s = 0; s < 4; ++s)
                    for (int t = 0; t < n; ++t)
                    {
                        int r, c, ri, ci;
                        SideCell(s, t, n, r, c, ri, ci);
                        const unsigned v = f.PatchVertex(F, ri - 1, ci - 1);
                        const HWVector &cRing = f.m_cScratch.Positions()[r * f.m_cScratch.Stride() + c];
                        bool bFound = false;
                        const unsigned iCount = unsigned(b.m_iPatchFaceCount);
                        for (const unsigned u : NeighboursOf(*f.m_pLevel, v, FaceWith(*f.m_pLevel, v, F * iCount, iCount)))
                            bFound = bFound || (!aPatch.count(u) && test::SameBits(cRing, HWVector(f.m_pLevel->VertexPosition(u))));
                        EXPECT_TRUE(bFound) << (bCube ? "cube" : "torus") << " k " << k << " patch " << F << " side " << s << " cell " << t;
                    }
            }
        }
}

// An open grid: the sides on the border copy the patch's own edge, the others take the
// neighbour's row; with Smooth on a layer the deltas grid holds layer offsets throughout.
TEST(PatchStep, BorderSidesCopyTheEdgeAndLayerSmoothingGathersOffsets)
{
    test::PatchFixture f(test::Grid(2, 2), 3, 2, true);
    Briskcarve &b = f.m_cBrush;
    ASSERT_NE(b.m_pLayerData, nullptr);
    b.m_bSmooth = true;
    b.m_bAffectAllLayers = false;
    // Every vertex gets the offset position × 0.01 in the layer.
    MeshChange *pChange = b.CurrentChange();
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
    {
        const unsigned iLayer = pChange->Add(v, 0, true).m_iLayerVertex;
        b.m_pLayerData->SetVertexDelta(iLayer, v, f.m_pLevel->VertexPosition(v) * 0.01f, false);
    }
    const int n = 5, iStride = f.m_cScratch.Stride();
    for (unsigned F = 0; F < 4; ++F)
    {
        b.GatherPatchGrid(F, f.m_cScratch);
        const HWVector *P = f.m_cScratch.Positions(), *D = f.m_cScratch.Deltas();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_TRUE(test::SameBits(D[f.Cell(i, j)], HWVector(f.m_pLevel->VertexPosition(f.PatchVertex(F, i, j)) * 0.01f)));
        for (int s = 0; s < 4; ++s)
        {
            const bool bBorder = (b.m_pPatchLevel->QuadAdjacency(F, unsigned(s)) & Topology::s_iNoNeighbour) != 0;
            for (int t = 0; t < n; ++t)
            {
                int r, c, ri, ci;
                SideCell(s, t, n, r, c, ri, ci);
                const int g = r * iStride + c, gi = ri * iStride + ci;
                if (bBorder)
                {
                    EXPECT_TRUE(test::SameBits(P[g], P[gi])) << "patch " << F << " side " << s;
                    EXPECT_TRUE(test::SameBits(D[g], D[gi])) << "patch " << F << " side " << s;
                }
                else
                {
                    EXPECT_FALSE(test::SameBits(P[g], P[gi])) << "patch " << F << " side " << s;
                    EXPECT_TRUE(test::SameBits(D[g], HWVector(Vector(P[g]) * 0.01f))) << "patch " << F << " side " << s;
                }
            }
        }
    }
}

// At valence-3 corners of a subdivided cube and at the valence-5 pole of a fan, the five-point
// average at a patch corner becomes the corner's neighbour average; the cells come back after.
TEST(PatchStep, CornerCorrectionGivesTheTrueNeighbourAverage)
{
    for (const bool bFan : {false, true})
    {
        test::PatchFixture f(bFan ? test::QuadFan(5) : test::Cube(), 3, 1);
        Briskcarve &b = f.m_cBrush;
        b.m_bSmooth = true;
        const int iStride = f.m_cScratch.Stride(), iCells = iStride * iStride;
        std::set<size_t> aValences;
        for (unsigned F = 0; F < b.m_pPatchLevel->FaceCount(); ++F)
        {
            b.GatherPatchGrid(F, f.m_cScratch);
            const std::vector<HWVector> aBefore(f.m_cScratch.Positions(), f.m_cScratch.Positions() + iCells);
            b.CorrectPatchCorners(F, f.m_cScratch);
            const HWVector *G = f.m_cScratch.Positions();
            for (const auto &aCorner : {std::pair{0, 0}, std::pair{0, 2}, std::pair{2, 0}, std::pair{2, 2}})
            {
                const int g = f.Cell(aCorner.first, aCorner.second);
                const Vector m((G[g - 1] + G[g] + G[g + 1] + G[g + iStride] + G[g - iStride]) * 0.2f);
                const unsigned v = f.PatchVertex(F, aCorner.first, aCorner.second);
                const unsigned iFace = FaceWith(*f.m_pLevel, v, F * 4, 4);
                const Vector cExpected = b.NeighbourAverage(v, iFace);
                EXPECT_LT((m - cExpected).Length(), 1e-5f) << "patch " << F;
                aValences.insert(NeighboursOf(*f.m_pLevel, v, iFace).size());
            }
            b.RestorePatchCorners(f.m_cScratch);
            for (int c = 0; c < iCells; ++c)
                EXPECT_TRUE(test::SameBits(aBefore[size_t(c)], f.m_cScratch.Positions()[c])) << "patch " << F << " cell " << c;
        }
        EXPECT_TRUE(aValences.count(bFan ? 5u : 3u)) << (bFan ? "fan" : "cube");
    }
}

// Normals from the grid: a flat grid gets the plane's direction exactly, also on a single face
// whose ring is its own edge; a patch the dab does not reach still gets them and answers false.
TEST(PatchStep, GridNormalsOfFlatMeshesAreThePlaneNormal)
{
    for (const unsigned iCells : {1u, 4u})
    {
        test::PatchFixture f(test::Grid(iCells, iCells), iCells == 1 ? 1 : 3, iCells == 1 ? 0 : 1);
        Briskcarve &b = f.m_cBrush;
        for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
            f.m_pLevel->SetVertexNormal(v, Vector(1.0f, 0.0f, 0.0f));
        f.SetCentre(Vector(100.0f, 100.0f, 0.0f));
        for (unsigned F = 0; F < b.m_pPatchLevel->FaceCount(); ++F)
            EXPECT_FALSE(Step(f, F));
        for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
        {
            const int16_t *n = f.m_pLevel->VertexNormalArray(v);
            // The direction is exact; the length is the reciprocal square-root estimate's
            // (relative error up to 1.5 × 2^−12, i.e. 12 steps of 32740).
            EXPECT_EQ(n[0], 0) << v;
            EXPECT_EQ(n[1], 0) << v;
            EXPECT_NEAR(n[2], 32740, 12) << v;
        }
        EXPECT_TRUE(f.m_cRenderer.m_aNotices.empty());
    }
}

// A sphere made from a subdivided cube: every grid normal lies close to the radial direction.
TEST(PatchStep, GridNormalsOfASphereAreRadial)
{
    // Central differences on the cube sphere's uneven spacing err in proportion to the face
    // size (0.0093 on level 4, 0.0016 on level 6): level 7 of the cube brings it below 1e-3.
    test::PatchFixture f(test::Cube(), 8, 2);
    Briskcarve &b = f.m_cBrush;
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
    {
        const Vector p = f.m_pLevel->VertexPosition(v) - Vector(0.5f, 0.5f, 0.5f);
        f.m_pLevel->SetVertexPosition(v, p * (1.0f / p.Length()));
    }
    f.SetCentre(Vector(100.0f, 0.0f, 0.0f));
    for (unsigned F = 0; F < b.m_pPatchLevel->FaceCount(); ++F)
        Step(f, F);
    // The eight vertices of valence 3 see one outside neighbour twice in their ring.
    std::vector<unsigned> aValence(f.m_pLevel->VertexCount(), 0);
    for (unsigned a = 0; a < f.m_pLevel->FaceCount(); ++a)
        for (unsigned q = 0; q < 4; ++q)
            ++aValence[f.m_pLevel->QuadIndex(a, q)];
    float aWorst[2] = {0.0f, 0.0f};
    for (unsigned v = 0; v < f.m_pLevel->VertexCount(); ++v)
    {
        const int16_t *n = f.m_pLevel->VertexNormalArray(v);
        const Vector cNormal(float(n[0]) / 32740.0f, float(n[1]) / 32740.0f, float(n[2]) / 32740.0f);
        float &fWorst = aWorst[aValence[v] == 3 ? 1 : 0];
        fWorst = std::max(fWorst, (cNormal - f.m_pLevel->VertexPosition(v)).Length());
    }
    EXPECT_LT(aWorst[0], 1e-3f);
    EXPECT_LT(aWorst[1], 1e-3f);
}

// The walk: a dab inside one patch processes that patch only; a dab that reaches nothing
// processes none and moves nothing.
TEST(PatchStep, WalkSpreadsOnlyFromPatchesThatJoined)
{
    test::PatchFixture f(test::Grid(4, 4), 3, 1);
    Briskcarve &b = f.m_cBrush;
    ProbeScope cProbe;
    const unsigned F = 5;
    f.SetCentre(f.m_pLevel->VertexPosition(f.PatchVertex(F, 1, 1)));
    b.SetRadius(0.1f);
    b.WalkPatches(F);
    EXPECT_EQ(s_aCalled.size(), 1u);
    const Vector cMoved = f.m_pLevel->VertexPosition(f.PatchVertex(F, 1, 1));
    EXPECT_GT(cMoved.z, 0.0f);

    s_aCalled.clear();
    const std::vector<Vector> aBefore = test::Positions(*f.m_pLevel);
    b.m_iDabID = int(f.m_pLevel->CollectionID()) + 1;
    f.SetCentre(Vector(100.0f, 100.0f, 0.0f));
    b.WalkPatches(F);
    EXPECT_TRUE(s_aCalled.empty());
    EXPECT_EQ(test::Positions(*f.m_pLevel), aBefore);
}

// Renderer notices of an affected patch with the patch map on level 1 and patches on level 3:
// the patch's first face, then face E × 16 of every entry E of row F ÷ 16. With the
// preference off no notice; with per-vertex notices one per moved vertex and none per patch.
TEST(PatchStep, RendererNoticesFollowThePatchMapRow)
{
    test::PatchFixture f(test::TorusGrid(4, 4), 4, 0);
    Briskcarve &b = f.m_cBrush;
    b.m_pPatchMapLevel = test::SceneFixture::Level(*f.m_pGeometry, 1);
    b.m_pPatchMap = dynamic_cast<PatchMap *>(b.m_pPatchMapLevel->ChildByClass(PatchMap::StaticClass(), true));
    ASSERT_NE(b.m_pPatchMap, nullptr);
    ASSERT_GT(b.m_pPatchMap->EntryCount(), 0u);
    const unsigned F = 37;
    const unsigned v = f.m_pLevel->QuadIndex(F, 2);
    const Vector cCentre = f.m_pLevel->VertexPosition(v);
    b.SetRadius(0.01f);

    std::vector<std::pair<unsigned, unsigned>> aExpected{{f.m_pLevel->QuadIndex(F, 0), F}};
    for (unsigned j = 0; j < PatchMap::s_iEntriesPerFace; ++j)
    {
        const uint32_t E = b.m_pPatchMap->Neighbour(F / 16, j);
        if (E != PatchMap::s_iNone)
            aExpected.push_back({f.m_pLevel->QuadIndex(E * 16, 0), E * 16});
    }
    struct Case
    {
        bool m_bPreference;
        bool m_bFastRender;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}})
    {
        test::PatchFixture::SetRenderPreference(c.m_bPreference);
        b.m_bFastRender = c.m_bFastRender;
        b.m_bRenderPatches = c.m_bPreference;
        b.m_iDabID = int(f.m_pLevel->CollectionID()) + int(c.m_bPreference) + 2 * int(c.m_bFastRender);
        f.m_cRenderer.m_aNotices.clear();
        f.SetCentre(cCentre); // the distance test reads the position before the stroke
        EXPECT_TRUE(Step(f, F));
        if (!c.m_bFastRender)
            EXPECT_EQ(f.m_cRenderer.m_aNotices, (std::vector<std::pair<unsigned, unsigned>>{{v, F}}));
        else if (c.m_bPreference)
            EXPECT_EQ(f.m_cRenderer.m_aNotices, aExpected);
        else
            EXPECT_TRUE(f.m_cRenderer.m_aNotices.empty());
    }
    test::PatchFixture::SetRenderPreference(true);
}
