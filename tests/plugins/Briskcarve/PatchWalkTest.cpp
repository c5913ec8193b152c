#include "BriskcarveFixture.h"
#include "PatchFixture.h"

#include "Briskcarve/DabStep.h"
#include "Briskcarve/DabSwitches.h"
#include "Briskcarve/PatchStartBoxes.h"

#include "LayerMeshData.h"
#include "MeshChange.h"
#include "Transformation.h"
#include "brush/Operations/OperationFactory.h"
#include "objectmodel/OperationBuffer.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "interaction/UndoSteps.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

/// The diagonal of a face: the face size of the dab's patch level.
float FaceSize(const Mesh &cMesh, unsigned f)
{
    return (cMesh.QuadVertexPosition(f, 0) - cMesh.QuadVertexPosition(f, 2)).Length();
}

/// A stroke's path: faces stepping across side 1 twice per dab, from the start face.
std::vector<unsigned> Path(const Mesh &cMesh, unsigned iStart, unsigned iDabs)
{
    std::vector<unsigned> a;
    unsigned f = iStart;
    for (unsigned d = 0; d < iDabs; ++d)
    {
        a.push_back(f);
        for (int s = 0; s < 2; ++s)
        {
            const unsigned r = cMesh.QuadAdjacency(f, 1);
            if (!(r & Topology::s_iNoNeighbour))
                f = r / 4;
        }
    }
    return a;
}

/// The 65,536-face level 3 of a 32 × 32 torus, or with bOneFacePatches a 128 × 128 torus that
/// is not subdivided, where every face is a patch.
XGeometry *AddPatchTorus(test::SculptFixture &f, bool bOneFacePatches)
{
    return bOneFacePatches ? f.m_cScene.AddGeometry(test::TorusGrid(128, 128), 1)
                           : f.m_cScene.AddGeometry(test::TorusGrid(32, 32), 4);
}

/// Everything a run leaves, compared between thread counts.
struct RunOutcome
{
    std::vector<Vertex> m_aVertices;
    std::vector<Vector> m_aLayerOffsets;
    std::vector<Vector> m_aBoxes;
    std::vector<std::pair<unsigned, unsigned>> m_aNotices;
    std::vector<MeshChange::VertexChange> m_aRecords; ///< per stroke, in their order
};

/// The variation of each stroke: tool i with layer, freeze, stamp, tiling, mirror,
/// per-vertex notices and the averaged normal (else the hit's normal) switched by the bits of
/// a small table.
struct StrokeSetting
{
    bool m_bLayer, m_bFreeze, m_bStamp, m_bTiled, m_bMirror, m_bVertexNotices, m_bAveraged;
};
StrokeSetting SettingOf(unsigned iTool)
{
    return {iTool % 2 == 1, iTool % 3 == 0, iTool % 4 == 1 || iTool == Briskcarve::toolKnife, iTool % 8 == 5,
            iTool % 5 == 2, iTool % 7 == 3, iTool % 3 != 0};
}

/// Every tool strokes the 65,536-face level 3 of a 32 × 32 torus with iDabs dabs (radius 8 or
/// 16 faces, so that patches hold 4 × 4 or 8 × 8 faces), then a flood; on iThreads threads.
/// With bOneFacePatches the strokes go over a 128 × 128 torus that is not subdivided, where
/// every face is a patch, with radii of 24 or 48 faces.
RunOutcome RunStrokes(int iThreads, unsigned iDabs, bool bOneFacePatches = false)
{
    omp_set_num_threads(iThreads);
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = AddPatchTorus(f, bOneFacePatches);
    Layer3D *pLayer = pGeometry->CreateSculptLayer(nullptr, nullptr);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    auto *pRenderer = new test::RecordingRenderer();
    pLevel->AddChild(pRenderer);
    test::FloatStamp cStamp(16, 12, 1);
    test::MaskedBrush &b = f.m_cBrush;
    const float fFace = FaceSize(*pLevel, 0);
    RunOutcome o;

    for (unsigned iTool = 0; iTool < Briskcarve::toolCount; ++iTool)
    {
        const StrokeSetting s = SettingOf(iTool);
        // Radii of 8 and 16 faces: small dabs run on one thread, larger ones on the team. One-
        // face patches take 24 and 48 faces, so that the larger dabs wake several threads.
        const float fRadius = (iTool % 2 ? 16.0f : 8.0f) * (bOneFacePatches ? 3.0f : 1.0f) * fFace;
        pGeometry->SetActiveSculptLayer(s.m_bLayer ? pLayer : nullptr);
        for (unsigned v = 0; v < pLevel->VertexCount(); v += 5)
            pLevel->SetVertexFreeze(v, 0, s.m_bFreeze ? float(v % 13) / 12.0f : 0.0f);
        pRenderer->m_fLOD = s.m_bVertexNotices ? 0.0f : 1.0f;
        b.m_bMaskEnabled = s.m_bStamp;
        b.m_pMaskImage = &cStamp;
        b.m_bMaskTiled = s.m_bTiled;
        b.m_cMaskMatrix.SetIdentity();
        b.m_cMaskMatrix(0, 0) = b.m_cMaskMatrix(1, 1) = 3.0f / fRadius;
        b.SetActiveConfiguration(cTools[iTool]);
        b.m_iDirection = int(s.m_bAveraged ? BrushOperation::dAveragedNormal : BrushOperation::dCenterNormal);

        const std::vector<unsigned> aPath = Path(*pLevel, iTool * 4111u % pLevel->FaceCount(), iDabs);
        const std::vector<unsigned> aMirror = Path(*pLevel, (iTool * 4111u + 32768u) % pLevel->FaceCount(), iDabs);
        f.Begin(pLevel);
        for (unsigned d = 0; d < iDabs; ++d)
        {
            const AxisAlignedBoundingBox cBox = f.Dab(pLevel, aPath[d], 0.3f, 0.6f, fRadius, 0.8f);
            o.m_aBoxes.push_back(cBox.low);
            o.m_aBoxes.push_back(cBox.high);
            if (s.m_bMirror)
            {
                const AxisAlignedBoundingBox cMirrored = f.Dab(pLevel, aMirror[d], 0.3f, 0.6f, fRadius, 0.8f, 1.0f, true);
                o.m_aBoxes.push_back(cMirrored.low);
                o.m_aBoxes.push_back(cMirrored.high);
            }
        }
        EXPECT_EQ(b.m_iGridLevel == 0, bOneFacePatches) << "patches of one face";
        MeshChange *pChange = b.CurrentChange();
        for (unsigned r = 0; pChange && r < pChange->RecordCount(); ++r)
            o.m_aRecords.push_back(pChange->Record(r));
        b.EndStroke();
    }
    pGeometry->SetActiveSculptLayer(pLayer);
    b.SetActiveConfiguration(cTools[Briskcarve::toolSculpt]);
    b.m_bMaskEnabled = true;
    b.Flood(pLevel, 0.3f, true);

    o.m_aVertices.assign(pLevel->VertexArray(), pLevel->VertexArray() + pLevel->VertexCount());
    if (LayerMeshData *pData = pLevel->ActiveLayer())
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        {
            const unsigned iIndex = pData->LayerVertexIndex(v, false);
            if (int32_t(iIndex) >= 0 && iIndex < pData->VertexCount())
                o.m_aLayerOffsets.push_back(pData->VertexDelta(iIndex));
        }
    o.m_aNotices = pRenderer->m_aNotices;
    return o;
}

} // namespace

// The same strokes of every tool on 1, 2, 3 and 8 threads, and on 8 threads again: positions,
// normals, layer offsets, change records (in their order), boxes and the order of the
// renderer notices agree to the bit; with patches of many faces and with one-face patches.
// On a 2-core machine the larger counts run oversubscribed.
TEST(PatchWalk, ResultsDoNotDependOnTheThreadCount)
{
    const int iBefore = omp_get_max_threads();
    for (const bool bOneFacePatches : {false, true})
    {
        // One-face patches: larger dabs, fewer of them.
        const unsigned iDabs = bOneFacePatches ? 30u : 200u;
        const RunOutcome cOne = RunStrokes(1, iDabs, bOneFacePatches);
        EXPECT_GT(cOne.m_aRecords.size(), 1000u);
        EXPECT_FALSE(cOne.m_aLayerOffsets.empty());
        EXPECT_FALSE(cOne.m_aNotices.empty());
        for (const int iThreads : {2, 3, 8, 8})
        {
            const RunOutcome o = RunStrokes(iThreads, iDabs, bOneFacePatches);
            const std::string sRun = std::to_string(iThreads) + (bOneFacePatches ? " threads, one-face patches: " : " threads: ");
            EXPECT_TRUE(test::SameBytes(o.m_aVertices, cOne.m_aVertices)) << sRun << "positions, normals";
            EXPECT_TRUE(test::SameBytes(o.m_aLayerOffsets, cOne.m_aLayerOffsets)) << sRun << "layer offsets";
            EXPECT_TRUE(test::SameBytes(o.m_aRecords, cOne.m_aRecords)) << sRun << "change records";
            EXPECT_TRUE(test::SameBytes(o.m_aBoxes, cOne.m_aBoxes)) << sRun << "boxes";
            EXPECT_EQ(o.m_aNotices, cOne.m_aNotices) << sRun << "renderer notices";
        }
    }
    omp_set_num_threads(iBefore);
}

namespace {

/// A Sculpt and a Smooth stroke over a 65,536-face level, forth along a path and back again:
/// level 3 of a 32 × 32 torus with radii of 16 and 18 faces and patches of 8 × 8 faces, or
/// with bLargePatches level 5 of an 8 × 8 torus with radii of 64 and 72 faces and patches of
/// 32 × 32 faces (tested in several bands of rows). Returns the positions and normals
/// afterwards and the records of each stroke, in their order. With bBoxes the patch list
/// passes over patches by their boxes before the stroke.
std::vector<Vertex> ForthAndBackStrokes(bool bBoxes, bool bLargePatches, std::vector<MeshChange::VertexChange> &outRecords)
{
    Briskcarve::s_bPatchStartBoxes = bBoxes;
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = bLargePatches ? f.m_cScene.AddGeometry(test::TorusGrid(8, 8), 6)
                                         : f.m_cScene.AddGeometry(test::TorusGrid(32, 32), 4);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    test::MaskedBrush &b = f.m_cBrush;
    const float fFace = FaceSize(*pLevel, 0) * (bLargePatches ? 4.0f : 1.0f);
    std::vector<unsigned> aPath = Path(*pLevel, 20000, bLargePatches ? 64 : 24);
    aPath.insert(aPath.end(), aPath.rbegin(), aPath.rend());
    for (const unsigned iTool : {unsigned(Briskcarve::toolSculpt), unsigned(Briskcarve::toolSmooth)})
    {
        b.SetActiveConfiguration(cTools[iTool]);
        f.Begin(pLevel);
        for (unsigned d = 0; d < aPath.size(); ++d)
            f.Dab(pLevel, aPath[d], 0.3f, 0.6f, (d % 3 ? 16.0f : 18.0f) * fFace, 0.8f);
        EXPECT_EQ(b.m_iGridLevel, bLargePatches ? 5 : 3) << "patches of 32 x 32 or 8 x 8 faces";
        MeshChange *pChange = b.CurrentChange();
        for (unsigned r = 0; pChange && r < pChange->RecordCount(); ++r)
            outRecords.push_back(pChange->Record(r));
        b.EndStroke();
    }
    Briskcarve::s_bPatchStartBoxes = true;
    return std::vector<Vertex>(pLevel->VertexArray(), pLevel->VertexArray() + pLevel->VertexCount());
}

} // namespace

// A patch that an earlier dab of the stroke found wholly outside keeps its box, and later dabs
// pass over it while the box lies outside them: strokes that come back over their own path
// leave the same positions, normals and records as strokes that test every patch vertex by
// vertex, on one thread and on eight, with small patches and with large ones; and the same
// on one thread as on eight.
TEST(PatchWalk, PatchesPassedOverByTheirBoxesLeaveTheSameStrokes)
{
    const int iBefore = omp_get_max_threads();
    for (const bool bLargePatches : {false, true})
    {
        std::vector<Vertex> aOneThread;
        for (const int iThreads : {1, 8})
        {
            omp_set_num_threads(iThreads);
            const std::string sRun = std::to_string(iThreads) + (bLargePatches ? " threads, large patches" : " threads");
            std::vector<MeshChange::VertexChange> aTested, aBoxed;
            static std::vector<MeshChange::VertexChange> s_aOneThreadRecords;
            const std::vector<Vertex> aTestedVertices = ForthAndBackStrokes(false, bLargePatches, aTested);
            const std::vector<Vertex> aBoxedVertices = ForthAndBackStrokes(true, bLargePatches, aBoxed);
            EXPECT_GT(aTested.size(), 1000u);
            EXPECT_TRUE(test::SameBytes(aBoxedVertices, aTestedVertices)) << sRun << ": positions, normals";
            EXPECT_TRUE(test::SameBytes(aBoxed, aTested)) << sRun << ": change records";
            if (iThreads == 1)
            {
                aOneThread = aBoxedVertices;
                s_aOneThreadRecords = aBoxed;
            }
            else
            {
                EXPECT_TRUE(test::SameBytes(aBoxedVertices, aOneThread)) << sRun << ": positions, normals against one thread";
                EXPECT_TRUE(test::SameBytes(aBoxed, s_aOneThreadRecords)) << sRun << ": change records against one thread";
            }
        }
    }
    omp_set_num_threads(iBefore);
}

namespace {

/// The faces through which the brute-force pass reaches each vertex: the first that has it.
std::vector<unsigned> s_aFaceOfVertex;

/// The reference for a whole dab: the run-time dab step once for every vertex of the level,
/// in index order, instead of the patch walk.
void EveryVertex(Briskcarve &b, unsigned)
{
    const RuntimeDabSwitches S = RuntimeDabSwitches::FromIndex(b.FaceKernelIndex(), false);
    for (unsigned v = 0; v < b.m_pLevel->VertexCount(); ++v)
        b.FaceKernelRuntime(v, s_aFaceOfVertex[v], -1, S.m_bStamp, S.m_bFlood, S.m_bOwnNormal, S.m_bFrozen, S.m_bLayer,
                            S.m_bSmoothBit, S.m_bTiled, S.m_bPinchBit, S.m_bNotices, S.m_bWorldSpace, false);
}

enum DabVariant
{
    dvPlain,
    dvLayer,
    dvFrozen,
    dvTiledStamp,
    dvStamp,
    dvNonUniform,
    dvCount
};

/// One dab of the tool (two for Smear, whose first dab only sets its direction) on level 3 of
/// the cube: the positions afterwards, through the patch walk or through the reference. A
/// radius of 3 faces makes every face of level 3 a patch; one of 40 faces covers the cube,
/// with the faces of level 0 as patches of 8 × 8 faces.
std::vector<Vector> DabPositions(unsigned iTool, DabVariant eVariant, bool bReference, float fRadiusInFaces = 3.0f)
{
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::Cube(), 4);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    if (eVariant == dvLayer)
        pGeometry->SetActiveSculptLayer(pGeometry->CreateSculptLayer(nullptr, nullptr));
    if (eVariant == dvFrozen)
        for (unsigned v = 0; v < pLevel->VertexCount(); v += 3)
            pLevel->SetVertexFreeze(v, 0, float(v % 5) / 4.0f);
    if (eVariant == dvNonUniform)
        pGeometry->Transformation()->SetScale(Vector(1.0f, 1.3f, 0.8f));
    test::FloatStamp cStamp(8, 8, 1);
    test::MaskedBrush &b = f.m_cBrush;
    const float fRadius = fRadiusInFaces * FaceSize(*pLevel, 0);
    b.m_bMaskEnabled = eVariant == dvTiledStamp || eVariant == dvStamp;
    b.m_bMaskTiled = eVariant == dvTiledStamp;
    b.m_pMaskImage = &cStamp;
    b.m_cMaskMatrix.SetIdentity();
    b.m_cMaskMatrix(0, 0) = b.m_cMaskMatrix(1, 1) = 6.0f / fRadius;
    b.SetActiveConfiguration(cTools[iTool]);

    s_aFaceOfVertex.assign(pLevel->VertexCount(), 0);
    for (unsigned a = pLevel->FaceCount(); a-- > 0;)
        for (unsigned q = 0; q < 4; ++q)
            s_aFaceOfVertex[pLevel->QuadIndex(a, q)] = a;
    Briskcarve::s_pPatchWalkOverride = bReference ? &EveryVertex : nullptr;
    f.Begin(pLevel);
    const unsigned iFace = 100;
    if (iTool == Briskcarve::toolSmear)
        f.Dab(pLevel, pLevel->QuadAdjacency(iFace, 1) / 4, 0.4f, 0.6f, fRadius, 0.7f);
    f.Dab(pLevel, iFace, 0.4f, 0.6f, fRadius, 0.7f);
    Briskcarve::s_pPatchWalkOverride = nullptr;
    EXPECT_EQ(b.m_iGridLevel == 0, fRadiusInFaces < 4.0f) << "patches of one face";
    std::vector<Vector> a = test::Positions(*pLevel);
    b.EndStroke();
    return a;
}

} // namespace

// Every tool but Smooth, plain, on a layer, on frozen vertices, with a tiled and an untiled
// stamp and under a non-uniform scale, with patches of many faces and of one face: after a
// dab the patch walk leaves every position as a pass of the run-time dab step over every
// vertex of the convex level does.
TEST(PatchWalk, WholeDabMatchesAPassOverEveryVertex)
{
    for (const float fRadiusInFaces : {3.0f, 40.0f})
        for (unsigned iTool = 0; iTool < Briskcarve::toolCount; ++iTool)
        {
            if (iTool == Briskcarve::toolSmooth)
                continue;
            for (int v = 0; v < dvCount; ++v)
            {
                const std::vector<Vector> aWalk = DabPositions(iTool, DabVariant(v), false, fRadiusInFaces);
                const std::vector<Vector> aReference = DabPositions(iTool, DabVariant(v), true, fRadiusInFaces);
                EXPECT_TRUE(test::SameBytes(aWalk, aReference))
                    << BriskcarveTools::Name(iTool) << " variant " << v << ", radius " << fRadiusInFaces << " faces";
            }
        }
}

// Smooth: one stroke over a noisy flat patch takes most of its height variance away; one
// undo brings every position back bit for bit.
TEST(PatchWalk, SmoothCalmsNoiseAndUndoRestoresIt)
{
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XSubdivisionLevel *pLevel = f.m_cScene.AddGeometry(test::Grid(8, 8), 3)->GetHighestLevel();
    std::mt19937 cRandom(7);
    std::uniform_real_distribution<float> cNoise(-0.05f, 0.05f);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->VertexPosition(v).z = cNoise(cRandom);
    const std::vector<Vector> aBefore = test::Positions(*pLevel);
    auto Variance = [&](const std::vector<Vector> &a) {
        double s = 0.0, s2 = 0.0;
        unsigned n = 0;
        for (const Vector &p : a)
            if (p.x > 3.0f && p.x < 5.0f && p.y > 3.0f && p.y < 5.0f)
            {
                s += p.z, s2 += double(p.z) * p.z, ++n;
            }
        return s2 / n - (s / n) * (s / n);
    };
    f.m_cBrush.SetActiveConfiguration(cTools[Briskcarve::toolSmooth]);
    f.Begin(pLevel);
    for (unsigned d = 0; d < 12; ++d)
    {
        // The face under (4, 4) of the 8 × 8 grid's level 2: search it, then dab along x.
        unsigned iFace = 0;
        float fBest = 1e9f;
        const Vector cTarget(3.4f + 0.1f * float(d), 4.0f, 0.0f);
        for (unsigned a = 0; a < pLevel->FaceCount(); ++a)
        {
            const Vector c = (pLevel->QuadVertexPosition(a, 0) + pLevel->QuadVertexPosition(a, 2)) * 0.5f;
            const float fDistance = Vector(c.x - cTarget.x, c.y - cTarget.y, 0.0f).Length();
            if (fDistance < fBest)
                fBest = fDistance, iFace = a;
        }
        f.Dab(pLevel, iFace, 0.5f, 0.5f, 1.5f, 1.0f);
    }
    f.m_cBrush.EndStroke();
    EXPECT_LT(Variance(test::Positions(*pLevel)), 0.3 * Variance(aBefore));

    OperationBuffer &cUndo = f.m_cScene.m_cServices.m_cInterface.Undo();
    OperationBuffer &cRedo = f.m_cScene.m_cServices.m_cInterface.Redo();
    detail::UndoBuffers cBuffers{&cUndo, &cRedo};
    detail::ReplayOperations(cBuffers, cUndo);
    EXPECT_TRUE(test::SameBytes(test::Positions(*pLevel), aBefore));
}

// 2,000 seeded random dabs over every tool and switch on degenerate ground: a collapsed patch,
// zero-area faces, an open border, repeated positions, a stamp frame along the direction and
// the camera at the hit point. No position, layer offset, normal or box is NaN or infinite.
TEST(PatchWalk, RandomDabsOnDegenerateGroundStayFinite)
{
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::Grid(4, 4), 3);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    Layer3D *pLayer = pGeometry->CreateSculptLayer(nullptr, nullptr);
    // Collapse the first patch of level 1 into one point and flatten a row of faces to zero area.
    for (unsigned a = 0; a < 16; ++a)
        for (unsigned q = 0; q < 4; ++q)
            pLevel->SetVertexPosition(pLevel->QuadIndex(a, q), Vector(0.5f, 0.5f, 0.0f));
    for (unsigned a = 64; a < 80; ++a)
        pLevel->SetVertexPosition(pLevel->QuadIndex(a, 2), pLevel->QuadVertexPosition(a, 1));
    test::FloatStamp cStamp(4, 4, 3);
    test::MaskedBrush &b = f.m_cBrush;
    // The camera sits on the collapsed patch, where the dabs land now and then.
    auto *pCamera = new XCamera();
    f.m_cScene.m_pScene->AddCamera(pCamera);
    f.m_cScene.m_pScene->SetActiveCamera(pCamera);
    pCamera->SetPosition(Vector(0.5f, 0.5f, 0.0f));
    std::mt19937 cRandom(2024);
    auto Uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(cRandom); };
    bool bFinite = true;
    auto Finite = [](const Vector &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (int iStroke = 0; iStroke < 100 && bFinite; ++iStroke)
    {
        const unsigned iTool = unsigned(cRandom() % Briskcarve::toolCount);
        pGeometry->SetActiveSculptLayer(cRandom() % 2 ? pLayer : nullptr);
        b.m_bMaskEnabled = cRandom() % 2;
        b.m_bMaskTiled = cRandom() % 2;
        b.m_pMaskImage = &cStamp;
        b.m_sMaskName = cRandom() % 2 ? QStringLiteral("noise_vdm") : QStringLiteral("noise");
        b.m_cMaskMatrix.SetIdentity();
        // Now and then a frame that projects along the direction (a zero row).
        b.m_cMaskMatrix(0, 0) = cRandom() % 4 ? Uniform(0.5f, 8.0f) : 0.0f;
        b.m_cMaskMatrix(2, 2) = cRandom() % 4 ? 1.0f : 0.0f;
        b.SetActiveConfiguration(cTools[iTool]);
        b.SetFalloffBasedOnFacingAngle(cRandom() % 2);
        pLevel->SetVertexFreeze(unsigned(cRandom() % pLevel->VertexCount()), 0, Uniform(0.0f, 1.0f));
        f.Begin(pLevel, cRandom() % 3 == 0 ? 2 : 0);
        const unsigned iFace = unsigned(cRandom() % pLevel->FaceCount());
        for (int d = 0; d < 20; ++d)
        {
            // Repeated positions: every other dab lands where the last one did.
            const unsigned iHere = d % 2 ? iFace : (d % 5 == 0 ? 3u : unsigned(cRandom() % pLevel->FaceCount()));
            const AxisAlignedBoundingBox cBox = f.Dab(pLevel, iHere, Uniform(0.0f, 1.0f), Uniform(0.0f, 1.0f),
                                                      Uniform(0.01f, 2.5f), Uniform(0.0f, 2.0f), 1.0f, cRandom() % 5 == 0);
            bFinite = bFinite && (cBox.low.x > cBox.high.x || (Finite(cBox.low) && Finite(cBox.high)));
        }
        if (cRandom() % 10 == 0)
            b.Flood(pLevel, Uniform(0.0f, 1.0f), cRandom() % 2);
        for (int s = 0; s < 2; ++s)
            bFinite = bFinite && Finite(b.m_vPlaneNormal[s]) && std::isfinite(b.m_fPlaneDistance[s]) && Finite(b.m_vPlanePoint[s]);
        b.EndStroke();
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            bFinite = bFinite && Finite(pLevel->VertexPosition(v));
        if (LayerMeshData *pData = pLevel->ActiveLayer())
            for (unsigned i = 0; i < pData->VertexCount(); ++i)
                bFinite = bFinite && Finite(pData->VertexDelta(i));
        EXPECT_TRUE(bFinite) << "stroke " << iStroke << " of " << BriskcarveTools::Name(iTool);
    }
}

namespace {

/// The ids of the process's threads now.
std::vector<int> ThreadIds()
{
    std::vector<int> a;
    for (const auto &e : std::filesystem::directory_iterator("/proc/self/task"))
        a.push_back(std::stoi(e.path().filename().string()));
    std::sort(a.begin(), a.end());
    return a;
}

} // namespace

// Dabs of a stroke that alternate between a few thousand and tens of thousands of vertices
// earn teams of different sizes; ending the threads a smaller team leaves idle and making new
// ones for the next larger team would cost more than the dab. Once the stroke has started its
// largest team, every later dab runs on the threads that are already there.
TEST(PatchWalk, AStrokeKeepsItsWorkerThreadsThroughDabsOfEverySize)
{
    const int iBefore = omp_get_max_threads();
    omp_set_num_threads(8);
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::TorusGrid(32, 32), 5);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    test::MaskedBrush &b = f.m_cBrush;
    const float fFace = FaceSize(*pLevel, 0);
    const std::vector<unsigned> aPath = Path(*pLevel, 5000, 8);
    for (const unsigned iTool : {unsigned(Briskcarve::toolSculpt), unsigned(Briskcarve::toolSmooth)})
    {
        b.SetActiveConfiguration(cTools[iTool]);
        f.Begin(pLevel);
        std::vector<int> aAfterLargest;
        for (unsigned d = 0; d < aPath.size(); ++d)
        {
            f.Dab(pLevel, aPath[d], 0.3f, 0.6f, (d % 2 ? 90.0f : 45.0f) * fFace, 0.8f);
            if (d == 1)
            {
                aAfterLargest = ThreadIds();
            }
            else if (d > 1)
            {
                EXPECT_EQ(ThreadIds(), aAfterLargest) << "tool " << iTool << ", dab " << d;
            }
        }
        b.EndStroke();
    }
    omp_set_num_threads(iBefore);
}

namespace {

/// An eight-core machine for the brush's look at the free cores: the others keep
/// s_fPatchWalkOthers cores busy, and each read and each clock reading is a second later.
double s_fPatchWalkOthers = 0.0, s_fPatchWalkClock = 0.0;
FreeCores::Counters s_cPatchWalkCounters{0.0, 0.0, 0.0, 8};
bool ReadPatchWalkCounters(FreeCores::Counters &out)
{
    s_cPatchWalkCounters.m_fTotal += 8.0;
    s_cPatchWalkCounters.m_fBusy += s_fPatchWalkOthers;
    out = s_cPatchWalkCounters;
    return true;
}
double PatchWalkClock()
{
    return s_fPatchWalkClock += 1.0;
}

/// The threads that ran a patch of the dab (the probe runs on them).
std::mutex s_cPatchThreadsLock;
std::set<std::thread::id> s_aPatchThreads;
void NotePatchThread(unsigned)
{
    const std::lock_guard<std::mutex> cLock(s_cPatchThreadsLock);
    s_aPatchThreads.insert(std::this_thread::get_id());
}

} // namespace

// The load changes while a stroke goes on: each dab looks at the free cores again, runs its
// patches on fewer threads than are free (one when one or two are), and takes more again once
// the load has gone.
TEST(PatchWalk, ADabsTeamFollowsTheCoresFreeDuringTheStroke)
{
    const int iBefore = omp_get_max_threads();
    omp_set_num_threads(8);
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    Briskcarve::s_bTeamsFollowFreeCores = true;
    Briskcarve::s_pFaceKernelProbe = &NotePatchThread;
    test::ToolSet cTools;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::TorusGrid(32, 32), 5);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    test::MaskedBrush &b = f.m_cBrush;
    b.SetActiveConfiguration(cTools[Briskcarve::toolSculpt]);
    b.m_cFreeCores = FreeCores(&ReadPatchWalkCounters, &PatchWalkClock);
    const float fFace = FaceSize(*pLevel, 0);
    const std::vector<unsigned> aPath = Path(*pLevel, 5000, 6);
    // The cores of the eight that the others keep busy at each dab.
    const double aOthers[] = {0.0, 7.0, 6.0, 5.5, 2.0, 0.0};
    f.Begin(pLevel);
    // Which of a team's threads get patches depends on the machine's load: the caller can take
    // them all before a worker comes, so more than one thread is asked of some dab, not of each.
    int iSharedDabs = 0;
    for (unsigned d = 0; d < aPath.size(); ++d)
    {
        s_fPatchWalkOthers = aOthers[d];
        s_aPatchThreads.clear();
        f.Dab(pLevel, aPath[d], 0.3f, 0.6f, 90.0f * fFace, 0.8f);
        const int iFree = int(std::lround(8.0 - aOthers[d]));
        EXPECT_EQ(b.m_iFreeCoresCap, iFree) << "dab " << d;
        EXPECT_LE(int(s_aPatchThreads.size()), std::max(1, iFree - 1)) << "dab " << d;
        if (iFree > 2 && s_aPatchThreads.size() > 1u)
            ++iSharedDabs;
    }
    EXPECT_GE(iSharedDabs, 1);
    b.EndStroke();
    Briskcarve::s_pFaceKernelProbe = nullptr;
    omp_set_num_threads(iBefore);
}

// Each dab of a stroke makes the records of its listed patches' vertices that had none, in
// list order: patch by patch, each patch's vertices row by row, through the first listed patch
// that holds the vertex. Counted here from the list alone, for patches of many faces (whose
// inner vertices lie in one patch only) and of one face, on one and on eight threads; a
// second stroke over the same path makes them all again.
TEST(PatchWalk, ADabRecordsItsListedVerticesInListOrder)
{
    const int iBefore = omp_get_max_threads();
    for (const unsigned iTool : {unsigned(Briskcarve::toolSculpt), unsigned(Briskcarve::toolSmooth)})
    for (const bool bOneFacePatches : {false, true})
        for (const int iThreads : {1, 8})
        {
            omp_set_num_threads(iThreads);
            OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
            test::SculptFixture f;
            test::ToolSet cTools;
            XGeometry *pGeometry = AddPatchTorus(f, bOneFacePatches);
            XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
            test::MaskedBrush &b = f.m_cBrush;
            b.SetActiveConfiguration(cTools[iTool]);
            // The direction from the hit's normal: no plane samples records before the walk.
            b.m_iDirection = int(BrushOperation::dCenterNormal);
            const float fFace = FaceSize(*pLevel, 0);
            size_t iWalkRecords = 0;
            const std::string sRun = std::to_string(iThreads) + (bOneFacePatches ? " threads, one-face patches" : " threads") +
                                     ", tool " + std::to_string(iTool);
            const std::vector<unsigned> aPath = Path(*pLevel, 1000, 12);
            // A second stroke over the same path records every vertex afresh.
            for (int iStroke = 0; iStroke < 2; ++iStroke)
            {
                f.Begin(pLevel);
                std::vector<uint8_t> aRecorded(pLevel->VertexCount(), 0);
                for (unsigned d = 0; d < aPath.size(); ++d)
                {
                    const unsigned iBeforeDab = b.CurrentChange()->RecordCount();
                    f.Dab(pLevel, aPath[d], 0.3f, 0.6f, (d % 2 ? 40.0f : 20.0f) * fFace, 0.8f);
                    const MeshChange &cChange = *b.CurrentChange();
                    const int n = (1 << b.m_iGridLevel) + 1;
                    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(b.m_iGridLevel)).Items();
                    std::vector<std::pair<unsigned, unsigned>> aExpected, aMade;
                    for (const unsigned iPatch : b.m_cWalk.m_aList)
                        for (int j = 0; j < n * n; ++j)
                        {
                            const unsigned a = iPatch * unsigned(b.m_iPatchFaceCount);
                            const unsigned v = pLevel->QuadIndex(a + pCorners[j] / 4, pCorners[j] % 4);
                            if (!aRecorded[v])
                                aExpected.emplace_back(v, a);
                            aRecorded[v] = 1;
                        }
                    for (unsigned r = iBeforeDab; r < cChange.RecordCount(); ++r)
                    {
                        const MeshChange::VertexChange &cRecord = const_cast<MeshChange &>(cChange).Record(r);
                        aMade.emplace_back(cRecord.m_iVertex, cRecord.m_iFace);
                    }
                    EXPECT_EQ(aMade, aExpected) << sRun << ", dab " << d;
                    iWalkRecords += aMade.size();
                }
                EXPECT_EQ(b.m_iGridLevel == 0, bOneFacePatches) << sRun;
                b.EndStroke();
            }
            EXPECT_GT(iWalkRecords, 2000u) << sRun;
        }
    omp_set_num_threads(iBefore);
}

// A patch's box and its bands' boxes count only for the patch they were noted for, in the
// stroke and on the grid they were noted on; a band lies outside only when its own box does,
// with the margin for rounding, and hands that box back.
TEST(PatchStartBoxes, BandsAnswerForTheirOwnBoxesWhileTheirPatchsBoxCounts)
{
    const int iLevel = 0, iChange = 0;
    PatchStartBoxes c;
    ASSERT_TRUE(c.Begin(&iLevel, &iChange, 3, 4, 3));
    // Patch 2 spans the unit cube in three bands of rows along y; patch 3 lies far away.
    const Vector aBands[3][2] = {{Vector(0, 0, 0), Vector(1, 0.3f, 1)},
                                 {Vector(0, 0.3f, 0), Vector(1, 0.6f, 1)},
                                 {Vector(0, 0.6f, 0), Vector(1, 1, 1)}};
    c.Note(2, Vector(0, 0, 0), Vector(1, 1, 1), aBands);
    const Vector aFar[3][2] = {{Vector(9, 9, 9), Vector(10, 10, 10)}, {Vector(9, 9, 9), Vector(10, 10, 10)},
                               {Vector(9, 9, 9), Vector(10, 10, 10)}};
    c.Note(3, Vector(9, 9, 9), Vector(10, 10, 10), aFar);

    // A sphere below the cube: 0.5 from band 0, 0.8 from band 1, 1.1 from band 2.
    const Vector vCentre(0.5f, -0.5f, 0.5f);
    struct Case
    {
        float fRadius;
        bool aOutside[3];
    };
    for (const Case &k : {Case{0.4f, {true, true, true}}, Case{0.6f, {false, true, true}},
                          Case{0.9f, {false, false, true}}, Case{1.2f, {false, false, false}},
                          Case{0.5f, {false, true, true}}})
    {
        const float r2 = k.fRadius * k.fRadius;
        EXPECT_EQ(c.Outside(2, vCentre, r2), k.aOutside[0]) << "radius " << k.fRadius;
        for (int iBand = 0; iBand < 3; ++iBand)
        {
            Vector aBox[2] = {Vector(-1, -1, -1), Vector(-1, -1, -1)};
            const bool bOutside = c.BandOutside(2, iBand, vCentre, r2, aBox);
            EXPECT_EQ(bOutside, k.aOutside[iBand]) << "radius " << k.fRadius << ", band " << iBand;
            for (int e = 0; bOutside && e < 2; ++e)
                EXPECT_EQ(aBox[e], aBands[iBand][e]) << "band " << iBand;
        }
        // The far patch's bands are its own, not patch 2's.
        Vector aBox[2];
        EXPECT_TRUE(c.BandOutside(3, 0, vCentre, r2, aBox));
    }

    // A patch never noted, a new stroke and another grid level forget; the same dab set-up keeps.
    Vector aBox[2];
    EXPECT_FALSE(c.Outside(1, vCentre, 0.01f));
    EXPECT_FALSE(c.BandOutside(1, 2, vCentre, 0.01f, aBox));
    ASSERT_TRUE(c.Begin(&iLevel, &iChange, 3, 4, 3));
    EXPECT_TRUE(c.BandOutside(2, 2, vCentre, 0.01f, aBox));
    ASSERT_TRUE(c.Begin(&iLevel, &iChange, 4, 4, 3));
    EXPECT_FALSE(c.Outside(2, vCentre, 0.01f));
    EXPECT_FALSE(c.BandOutside(2, 2, vCentre, 0.01f, aBox));
    ASSERT_TRUE(c.Begin(&iLevel, &iChange, 4, 4, 3));
    c.Note(2, Vector(0, 0, 0), Vector(1, 1, 1), aBands);
    c.NewStroke();
    EXPECT_FALSE(c.BandOutside(2, 2, vCentre, 0.01f, aBox));

    // With one band a patch has no band boxes to answer from.
    ASSERT_TRUE(c.Begin(&iLevel, &iChange, 4, 4, 1));
    c.Note(2, Vector(0, 0, 0), Vector(1, 1, 1));
    EXPECT_TRUE(c.Outside(2, vCentre, 0.01f));
    EXPECT_FALSE(c.BandOutside(2, 0, vCentre, 0.01f, aBox));
}
