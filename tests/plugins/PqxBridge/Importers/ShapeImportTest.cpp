// Blend-shape channels of an imported mesh as sculpt layers.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/ShapeImporter.h"

#include "LayerMeshData.h"
#include "Mesh.h"
#include "Vector.h"

#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace kalvex::test::pqxshapes {

using pqxsdk_2012_0::KPqxVector4;

// Turns blend-shape channels on an eight-point cube into sculpt layers and compares the layers
// with the moves that went in. A test builds its channel with AddCubeChannel, makes the cube the
// base level of a geometry with ImportCube, and then runs ImportChannel on the same import data.
// That order and the shared import data matter, because the layer is expected on the mesh that
// ImportCube placed. The geometry returned by ImportCube has to stay alive while the layer is
// examined.
class PqxShapeImport : public PqxImportFixture
{
protected:
    PqxShapeImport() : m_pCube(pqxsdk_2012_0::test::PqxCubeMesh(m_pPqxScene)) {}

    /// A channel of a blend shape on the cube whose target is the cube with the points moved
    /// by the offsets given (a point count other than 8 gives a target of that many points).
    pqxsdk_2012_0::KPqxBlendShapeChannel *AddCubeChannel(const std::vector<std::pair<int, KPqxVector4>> &aMoves,
                                                          int iPoints = 8)
    {
        using namespace pqxsdk_2012_0;
        auto *pBlend = KPqxBlendShape::Create(m_pPqxScene, "blend");
        m_pCube->AddDeformer(pBlend);
        auto *pChannel = KPqxBlendShapeChannel::Create(m_pPqxScene, "channel");
        pBlend->AddBlendShapeChannel(pChannel);
        auto *pTarget = KPqxShape::Create(m_pPqxScene, "smile");
        pTarget->InitControlPoints(iPoints);
        // Both bounds count: a smaller target has no slot for the cube's later points, and a
        // larger one has no cube point to copy. With iPoints at 7, points 0 to 6 are copied.
        for (int k = 0; k < iPoints && k < 8; ++k)
            pTarget->SetControlPointAt(m_pCube->GetControlPoints()[k], k);
        for (const auto &[iPoint, cMove] : aMoves)
        {
            // The index is not checked here, so a move may only name a point that both the cube
            // and the target have.
            const KPqxVector4 &cBase = m_pCube->GetControlPoints()[iPoint];
            // A target stores whole positions rather than offsets, so the move is added to the
            // cube's own point.
            pTarget->SetControlPointAt(KPqxVector4(cBase[0] + cMove[0], cBase[1] + cMove[1], cBase[2] + cMove[2]), iPoint);
        }
        pChannel->AddTargetShape(pTarget);
        return pChannel;
    }

    /// The cube imported and made the only level of a geometry of its own, as the mesh node
    /// conversion places it; the geometry holds the mesh.
    static std::unique_ptr<XGeometry> ImportCube(pqxsdk_2012_0::KPqxMesh *pCube, PqxImportData &cData)
    {
        auto pGeometry = std::make_unique<XGeometry>();
        // A failed import and a mesh of another class both end as null here, and the geometry then
        // comes back without a level.
        if (auto *pLevel = dynamic_cast<XSubdivisionLevel *>(cData.ImportedMesh(pCube)))
            pGeometry->AddLevel(pLevel, false);
        return pGeometry;
    }

    // Gives null when the import fails or its result is no layer, so callers test the pointer
    // before reading from it.
    LayerMeshData *ImportChannel(pqxsdk_2012_0::KPqxBlendShapeChannel *pChannel, PqxImportData &cData)
    {
        auto *pImporter = cData.Importer<ShapeImporter>(pChannel);
        // Has to come before Get. The "empty" channel below is never added to a blend shape, so
        // this call is all that ties it to the cube.
        pImporter->SetGeometry(m_pCube);
        return dynamic_cast<LayerMeshData *>(pImporter->Get(pChannel, cData));
    }

    // The cube the helpers currently work on. The tolerance test replaces it for each row, so it
    // must be set before AddCubeChannel is called.
    pqxsdk_2012_0::KPqxMesh *m_pCube;
};

TEST_F(PqxShapeImport, MovedVerticesBecomeTheLayersOffsetsAtTheChannelsStrength)
{
    auto *pChannel = AddCubeChannel({{2, KPqxVector4(0.5, 0.0, 0.0)}, {5, KPqxVector4(0.0, -0.25, 0.125)}});
    // The strength is a percentage here and a fraction on the layer: 50 becomes a Transparency of
    // 0.5.
    pChannel->DeformPercent.Set(50.0);
    std::unique_ptr<XGeometry> pGeometry = ImportCube(m_pCube, m_cData);
    Mesh *pMesh = pGeometry->GetLevel(0);
    ASSERT_NE(pMesh, nullptr);
    LayerMeshData *pLayer = ImportChannel(pChannel, m_cData);
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->Mesh(), pMesh);
    EXPECT_EQ(pLayer->Name(), QStringLiteral("smile"));
    EXPECT_EQ(pLayer->Transparency(), 0.5f);
    // The layer is sparse: it has entries for the two moved points, not for all eight. Entry 0
    // stands for mesh vertex 2 and entry 1 for vertex 5, so masks and deltas are read by entry,
    // not by mesh vertex.
    ASSERT_EQ(pLayer->VertexCount(), 2u);
    EXPECT_EQ(pLayer->MeshVertexIndex(0), 2u);
    EXPECT_EQ(pLayer->MeshVertexIndex(1), 5u);
    EXPECT_EQ(pLayer->VertexMask(0), 1.0f);
    EXPECT_EQ(pLayer->VertexMask(1), 1.0f);
    EXPECT_EQ(pLayer->VertexDelta(0).x, 0.5f);
    EXPECT_EQ(pLayer->VertexDelta(1).y, -0.25f);
    EXPECT_EQ(pLayer->VertexDelta(1).z, 0.125f);
    EXPECT_FALSE(m_cData.m_bProblems);
}

TEST_F(PqxShapeImport, OnlyDistancesBeyondTheToleranceCountAsMoves)
{
    struct ToleranceRow
    {
        const char *m_pCase;
        std::vector<std::pair<int, KPqxVector4>> m_aMoves;
        double m_fPercent;
        unsigned m_iMoved;
        float m_fTransparency;
    };
    // Strength and moves are judged apart: an empty layer keeps its 100 percent as 1.0, and a NaN
    // strength becomes 0 while its 0.5 move still counts. One bad coordinate drops the whole
    // point, as with point 2, whose x did move by 0.5.
    const ToleranceRow aRows[] = {
        {"the target equals the base", {}, 100.0, 0u, 1.0f},
        {"1e-6 in x is no move", {{1, KPqxVector4(1e-6, 0.0, 0.0)}}, 0.0, 0u, 0.0f},
        {"2e-6 in z is a move", {{1, KPqxVector4(0.0, 0.0, 2e-6)}}, 25.0, 1u, 0.25f},
        {"a strength that is not a number is none", {{1, KPqxVector4(0.5, 0.0, 0.0)}},
         std::numeric_limits<double>::quiet_NaN(), 1u, 0.0f},
        {"points that are not finite move nothing",
         {{1, KPqxVector4(std::numeric_limits<double>::infinity(), 0.0, 0.0)},
          {2, KPqxVector4(0.5, std::numeric_limits<double>::quiet_NaN(), 0.0)}},
         100.0, 0u, 1.0f},
    };
    for (const ToleranceRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        // AddCubeChannel attaches a blend shape to the cube, so a reused cube would carry the
        // shapes of the earlier rows.
        m_pCube = pqxsdk_2012_0::test::PqxCubeMesh(m_pPqxScene);
        PqxImportData cData;
        cData.m_pPqxScene = m_pPqxScene;
        auto *pChannel = AddCubeChannel(cRow.m_aMoves);
        pChannel->DeformPercent.Set(cRow.m_fPercent);
        std::unique_ptr<XGeometry> pGeometry = ImportCube(m_pCube, cData);
        LayerMeshData *pLayer = ImportChannel(pChannel, cData);
        ASSERT_NE(pLayer, nullptr);
        EXPECT_EQ(pLayer->VertexCount(), cRow.m_iMoved);
        EXPECT_EQ(pLayer->Transparency(), cRow.m_fTransparency);
        // Infinite or NaN target points must not find their way into the positions of the mesh
        // itself.
        for (unsigned v = 0; v < 8; ++v)
            EXPECT_TRUE(std::isfinite(pGeometry->GetLevel(0)->VertexPosition(v).x)) << v;
    }
}

TEST_F(PqxShapeImport, ATargetOfAnotherPointCountLeavesAnEmptyLayerAndIsReported)
{
    // Seven points cannot be paired by index with the cube's eight.
    auto *pChannel = AddCubeChannel({}, 7);
    std::unique_ptr<XGeometry> pGeometry = ImportCube(m_pCube, m_cData);
    ASSERT_NE(pGeometry->GetLevel(0), nullptr);
    EXPECT_EQ(ImportChannel(pChannel, m_cData), nullptr);
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Fatal error importing: KPqxBlendShapeChannel - channel\n"));
    // The layer is on the geometry although the import returned null, so it is looked up there. It
    // bears the target's name and has no strength.
    ASSERT_EQ(pGeometry->LayerCount(), 1u);
    EXPECT_EQ(pGeometry->Layer(0)->Name(), QStringLiteral("smile"));
    EXPECT_EQ(pGeometry->Layer(0)->Transparency(), 0.0f);

    // A channel without targets adds no layer at all.
    m_cLog.Clear();
    auto *pEmpty = pqxsdk_2012_0::KPqxBlendShapeChannel::Create(m_pPqxScene, "empty");
    EXPECT_EQ(ImportChannel(pEmpty, m_cData), nullptr);
    // Still the one layer left by the seven-point target above.
    EXPECT_EQ(pGeometry->LayerCount(), 1u);
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Fatal error importing: KPqxBlendShapeChannel - empty\n"));
}

} // namespace kalvex::test::pqxshapes
