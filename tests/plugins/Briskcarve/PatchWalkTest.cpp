#include "BriskcarveFixture.h"
#include "PatchFixture.h"

#include "Briskcarve/DabStep.h"
#include "Briskcarve/DabSwitches.h"

#include "LayerMeshData.h"
#include "MeshChange.h"
#include "Transformation.h"
#include "brush/Operations/OperationFactory.h"
#include "objectmodel/OperationBuffer.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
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

/// Everything a run leaves, compared between thread counts.
struct RunOutcome
{
    std::vector<Vertex> m_aVertices;
    std::vector<Vector> m_aLayerOffsets;
    std::vector<Vector> m_aBoxes;
    std::vector<std::pair<unsigned, unsigned>> m_aNotices;
    std::vector<MeshChange::VertexChange> m_aRecords; ///< per stroke, sorted by vertex
};

/// The variation of each stroke: tool i with layer, freeze, stamp, tiling, mirror and
/// per-vertex notices switched by the bits of a small table.
struct StrokeSetting
{
    bool m_bLayer, m_bFreeze, m_bStamp, m_bTiled, m_bMirror, m_bVertexNotices;
};
StrokeSetting SettingOf(unsigned iTool)
{
    return {iTool % 2 == 1, iTool % 3 == 0, iTool % 4 == 1 || iTool == Briskcarve::toolKnife, iTool % 8 == 5,
            iTool % 5 == 2, iTool % 7 == 3};
}

/// Every tool strokes the 65,536-face level 3 of a 32 × 32 torus with iDabs dabs (radius 8 or
/// 16 faces, so that patches hold 4 × 4 or 8 × 8 faces), then a flood; on iThreads threads.
RunOutcome RunStrokes(int iThreads, unsigned iDabs)
{
    omp_set_num_threads(iThreads);
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::TorusGrid(32, 32), 4);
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
        // Radii of 8 and 16 faces: small dabs run on one thread, larger ones on the team.
        const float fRadius = (iTool % 2 ? 16.0f : 8.0f) * fFace;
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
        MeshChange *pChange = b.CurrentChange();
        std::vector<MeshChange::VertexChange> aRecords;
        for (unsigned r = 0; pChange && r < pChange->RecordCount(); ++r)
            aRecords.push_back(pChange->Record(r));
        std::sort(aRecords.begin(), aRecords.end(), [](const auto &x, const auto &y) { return x.m_iVertex < y.m_iVertex; });
        o.m_aRecords.insert(o.m_aRecords.end(), aRecords.begin(), aRecords.end());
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
// normals, layer offsets, change records (sorted by vertex), boxes and the order of the
// renderer notices agree to the bit. On a 2-core machine the larger counts run oversubscribed.
TEST(PatchWalk, ResultsDoNotDependOnTheThreadCount)
{
    const int iBefore = omp_get_max_threads();
    const unsigned iDabs = 200;
    const RunOutcome cOne = RunStrokes(1, iDabs);
    EXPECT_GT(cOne.m_aRecords.size(), 1000u);
    EXPECT_FALSE(cOne.m_aLayerOffsets.empty());
    EXPECT_FALSE(cOne.m_aNotices.empty());
    for (const int iThreads : {2, 3, 8, 8})
    {
        const RunOutcome o = RunStrokes(iThreads, iDabs);
        EXPECT_TRUE(test::SameBytes(o.m_aVertices, cOne.m_aVertices)) << iThreads << " threads: positions, normals";
        EXPECT_TRUE(test::SameBytes(o.m_aLayerOffsets, cOne.m_aLayerOffsets)) << iThreads << " threads: layer offsets";
        EXPECT_TRUE(test::SameBytes(o.m_aRecords, cOne.m_aRecords)) << iThreads << " threads: change records";
        EXPECT_TRUE(test::SameBytes(o.m_aBoxes, cOne.m_aBoxes)) << iThreads << " threads: boxes";
        EXPECT_EQ(o.m_aNotices, cOne.m_aNotices) << iThreads << " threads: renderer notices";
    }
    omp_set_num_threads(iBefore);
}
