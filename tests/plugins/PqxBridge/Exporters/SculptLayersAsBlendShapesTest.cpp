// Sculpt layers as blend shape channels over the unlayered mesh: the channels and their target
// shapes, partial exports, the layers' visibility on every way out, and a layer that cannot be
// hidden.
#include "SculptLayerExportFixture.h"

#include "PqxBridge/Exporters/LayerMeshDataExporter.h"
#include "PqxBridge/Exporters/PtexMaterialExporter.h"

#include "LayerMeshData.h"
#include "Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace kalvex::test::sculptblend {

namespace {

/// Layer data that moves no vertex and whose strength cannot be read.
class UnreadableLayerData : public LayerMeshData
{
public:
    // The same index comes back for every argument, so no real vertex of the level is ever named.
    unsigned LayerVertexIndex(unsigned, bool) override { return ~0u; }
    // The strength is what a channel's percent is made from, so exporting this layer ends in an
    // exception here. The thrown value is a plain int, so a handler for std::exception alone would
    // not catch it.
    float Transparency() const override { throw 7; }
};

/// A geometry with one more layer than its own, the unreadable one, once it is set.
class ExtraLayerGeometry : public XGeometry
{
public:
    using XGeometry::LayerData;
    // The extra layer counts only while m_pExtra is set. With Dents and Scars in place the count
    // is 2 without it and 3 with it.
    unsigned LayerCount() const override { return XGeometry::LayerCount() + (m_pExtra ? 1u : 0u); }
    LayerMeshData *LayerData(unsigned iIndex, const SubdivisionLevel *pLevel) const override
    {
        // The geometry's own layers keep their indices and the extra one comes last. The
        // comparison uses the base class's count: the overridden one would include the extra layer
        // and send its index on to XGeometry.
        return iIndex < XGeometry::LayerCount() ? XGeometry::LayerData(iIndex, pLevel) : m_pExtra;
    }
    // Not owned. The test points it at a local object and has to clear it before that object goes
    // away.
    LayerMeshData *m_pExtra = nullptr;
};

/// A mesh exporter whose material lookup throws, inside the build.
class ThrowingSculptMeshExporter : public kalvex::MeshExporter
{
public:
    Material *MeshMaterial(const Mesh &) override { throw 3; }
};

class PlainSculptMaterial : public Material
{
};

pqxsdk_2012_0::KPqxBlendShape *SculptBlendShapeOf(const pqxsdk_2012_0::KPqxMesh &cMesh)
{
    // Looks only at the first blend shape deformer. The callers assert the answer before they use
    // it.
    return pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxBlendShape>(
        cMesh.GetDeformer(0, pqxsdk_2012_0::KPqxDeformer::eBlendShape));
}

} // namespace

using SculptLayersAsBlendShapes = SculptLayerExportFixture;

TEST_F(SculptLayersAsBlendShapes, WithoutThePreferenceOrWithoutLayersThereIsNoBlendShape)
{
    XSubdivisionLevel *pLevel = AddHead();
    AddDentsAndScars(*pLevel);
    // Dents is visible and Scars hidden from here on, so the exported points show whether the mesh
    // was taken just as the level stands.
    SetLayersAsBlendShapes(false);
    const pqxsdk_2012_0::KPqxMesh *pMesh = ExportHead(pLevel);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->GetDeformerCount(), 0);
    // The visible layer is in the points at its strength; the hidden one is not.
    const std::vector<Vector> aShown = LayeredPositions(m_aDents, 0.7f);
    // Every face is selected, so every vertex is exported, and the loop below takes point i to be
    // vertex i. Were Scars in the points, vertex 1 would be off in y by 0.4 × 0.26 × 0.003, about
    // 0.0003, far above the tolerance.
    ASSERT_EQ(pMesh->GetControlPointsCount(), int(aShown.size()));
    for (int i = 0; i < pMesh->GetControlPointsCount(); ++i)
        EXPECT_NEAR(pMesh->GetControlPoints()[i].GetAt(1), aShown[size_t(i)].y, 1e-6) << i;

    SetLayersAsBlendShapes(true);
    // AddHead replaces m_pHead and m_aBase but not m_pLastLayer, which still points to a layer of
    // the first head. AddSculptLayer would hand it to the new geometry.
    m_pLastLayer = nullptr;
    XSubdivisionLevel *pBare = AddHead();
    const pqxsdk_2012_0::KPqxMesh *pBareMesh = ExportHead(pBare);
    ASSERT_NE(pBareMesh, nullptr);
    EXPECT_EQ(pBareMesh->GetDeformerCount(), 0);
    EXPECT_FALSE(m_pContext->m_bProblems);
}

TEST_F(SculptLayersAsBlendShapes, EachLayerIsAChannelOfOneBlendShapeOverTheUnlayeredMesh)
{
    XSubdivisionLevel *pLevel = AddHead();
    AddDentsAndScars(*pLevel);
    SetLayersAsBlendShapes(true);
    const pqxsdk_2012_0::KPqxMesh *pMesh = ExportHead(pLevel);
    ASSERT_NE(pMesh, nullptr);
    // Points are matched to vertices by base position, which works only on the unlayered mesh. The
    // map is then reused for the shapes, whose points are displaced and could not be matched that
    // way.
    const std::vector<int> aVertexOfPoint = VertexOfPoints(*pMesh);
    ExpectShapePoints(*pMesh, aVertexOfPoint, m_aBase);

    EXPECT_EQ(pMesh->GetDeformerCount(), 1) << "attached once";
    pqxsdk_2012_0::KPqxBlendShape *pBlendShape = SculptBlendShapeOf(*pMesh);
    ASSERT_NE(pBlendShape, nullptr);
    EXPECT_STREQ(pBlendShape->GetName(), "HeadBlendShape");
    ASSERT_EQ(pBlendShape->GetBlendShapeChannelCount(), 2);
    struct ChannelRow
    {
        const char *m_pChannel;
        const char *m_pShape;
        double m_dPercent;
        const std::vector<SculptOffset> *m_pOffsets;
    };
    // A visible layer's percent is its strength times 100, so 0.7 gives 70. Scars is hidden and
    // gets 0 despite its strength of 0.4, yet it still has a channel and a full shape.
    const ChannelRow aRows[] = {{"DentsChannel", "DentsShape", 70.0, &m_aDents}, {"ScarsChannel", "ScarsShape", 0.0, &m_aScars}};
    for (int c = 0; c < 2; ++c)
    {
        const ChannelRow &cRow = aRows[c];
        SCOPED_TRACE(cRow.m_pChannel);
        const pqxsdk_2012_0::KPqxBlendShapeChannel *pChannel = pBlendShape->GetBlendShapeChannel(c);
        EXPECT_STREQ(pChannel->GetName(), cRow.m_pChannel);
        EXPECT_NEAR(pChannel->DeformPercent.Get(), cRow.m_dPercent, 1e-4);
        ASSERT_EQ(pChannel->GetTargetShapeCount(), 1);
        ASSERT_EQ(pChannel->GetFullWeightsCount(), 1);
        EXPECT_EQ(pChannel->GetTargetShapeFullWeights()[0], 100.0);
        const pqxsdk_2012_0::KPqxShape *pShape = pChannel->GetTargetShape(0);
        EXPECT_STREQ(pShape->GetName(), cRow.m_pShape);
        // The scale is 1 because the strength lives in the channel's percent, not in the shape.
        // The mask is part of the shape: Dents moves vertex 0, of mask 0.5, by 0.1 in y and vertex
        // 3, of mask 1, by 0.2.
        ExpectShapePoints(*pShape, aVertexOfPoint, LayeredPositions(*cRow.m_pOffsets, 1.0f));
    }
    EXPECT_FALSE(m_pContext->m_bProblems);

    // The same layer data asked for again in this export gives the same channel.
    LayerMeshData *pDentsData = m_pHead->LayerData(0, pLevel);
    EXPECT_EQ(m_pContext->LayerMeshDataExporterFor(pDentsData)->Export(pDentsData, m_pContext.get()),
              pBlendShape->GetBlendShapeChannel(0));
}

TEST_F(SculptLayersAsBlendShapes, APartialExportGivesShapesOfTheExportedPointsAndAnEmptyLayerTheBase)
{
    XSubdivisionLevel *pLevel = AddHead();
    AddDentsAndScars(*pLevel);
    // A layer locked to the level without a single offset. It is the third one added, so its
    // channel has index 2.
    AddSculptLayer(*pLevel, QStringLiteral("Blank"), 1.0f, true, {});
    // Only faces 0, 3, 6 and so on stay selected.
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        if (f % 3 != 0)
            pLevel->FaceState(f) &= static_cast<unsigned char>(~Topology::stateSelected);
    SetLayersAsBlendShapes(true);
    const pqxsdk_2012_0::KPqxMesh *pMesh = ExportHead(pLevel);
    ASSERT_NE(pMesh, nullptr);
    // Makes sure that the export really is partial. Point i is then no longer vertex i, so the
    // comparisons below depend on the vertex map.
    ASSERT_LT(pMesh->GetControlPointsCount(), int(pLevel->VertexCount()));
    const std::vector<int> aVertexOfPoint = VertexOfPoints(*pMesh);
    ExpectShapePoints(*pMesh, aVertexOfPoint, m_aBase);
    const pqxsdk_2012_0::KPqxBlendShape *pBlendShape = SculptBlendShapeOf(*pMesh);
    ASSERT_NE(pBlendShape, nullptr);
    ASSERT_EQ(pBlendShape->GetBlendShapeChannelCount(), 3);
    // ExpectShapePoints also compares the counts, so a shape that kept points for vertices outside
    // the export would fail.
    ExpectShapePoints(*pBlendShape->GetBlendShapeChannel(0)->GetTargetShape(0), aVertexOfPoint,
                      LayeredPositions(m_aDents, 1.0f));
    ExpectShapePoints(*pBlendShape->GetBlendShapeChannel(2)->GetTargetShape(0), aVertexOfPoint, m_aBase);
}

TEST_F(SculptLayersAsBlendShapes, EveryLayerHasItsVisibilityBackOnEveryWayOut)
{
    SetLayersAsBlendShapes(true);
    enum class SculptWayOut
    {
        exported,
        buildAnswersNull,
        buildThrows,
        layerExportThrows
    };
    const std::pair<const char *, SculptWayOut> aRows[] = {{"exported", SculptWayOut::exported},
                                                          {"the build answers null", SculptWayOut::buildAnswersNull},
                                                          {"the build throws", SculptWayOut::buildThrows},
                                                          {"the layer export throws", SculptWayOut::layerExportThrows}};
    // Both objects outlive the loop because the geometries hold plain pointers to them during the
    // export.
    PlainSculptMaterial cMaterial;
    UnreadableLayerData cUnreadable;
    for (const auto &[pCase, eWay] : aRows)
    {
        SCOPED_TRACE(pCase);
        m_pLastLayer = nullptr;
        auto *pGeometry = new ExtraLayerGeometry();
        XSubdivisionLevel *pLevel = AddHead(pGeometry);
        AddDentsAndScars(*pLevel);
        // Dents at its strength and nothing of Scars: how the level looks before the export and
        // has to look after it.
        const std::vector<Vector> aShown = LayeredPositions(m_aDents, 0.7f);
        if (eWay == SculptWayOut::buildAnswersNull)
        {
            // The material's exporter slot holds another kind: no material can be had.
            pGeometry->SetMaterial(&cMaterial);
            ASSERT_NE(m_pContext->PtexMaterialExporterFor(&cMaterial), nullptr);
        }
        if (eWay == SculptWayOut::buildThrows)
        {
            // Asking for this exporter first leaves it in the context as the level's exporter, so
            // ExportHead gets it and meets the throwing material lookup.
            ASSERT_NE(m_pContext->ExporterFor<ThrowingSculptMeshExporter>(pLevel), nullptr);
        }
        if (eWay == SculptWayOut::layerExportThrows)
            pGeometry->m_pExtra = &cUnreadable;

        // There is no handler around this call, so an exception that left the exporter would fail
        // the test. Both throwing cases have to come back as null.
        const pqxsdk_2012_0::KPqxMesh *pMesh = ExportHead(pLevel);
        EXPECT_EQ(pMesh != nullptr, eWay == SculptWayOut::exported);
        // Restoring means the state each layer had before, not showing them all: Scars has to stay
        // hidden.
        EXPECT_TRUE(m_pDents->Visible());
        EXPECT_FALSE(m_pScars->Visible());
        EXPECT_TRUE(cUnreadable.Visible());
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        {
            // The tolerance is wider than for exported points because hiding and showing a layer
            // subtracts and adds its offsets in floats.
            EXPECT_NEAR(pLevel->VertexPosition(v).x, aShown[v].x, 1e-5) << v;
            EXPECT_NEAR(pLevel->VertexPosition(v).y, aShown[v].y, 1e-5) << v;
        }
        // The geometry stays in the scene after this round, while the extra layer and the material
        // are locals of the test, so neither pointer may remain.
        pGeometry->m_pExtra = nullptr;
        pGeometry->SetMaterial(nullptr);
    }
}

TEST_F(SculptLayersAsBlendShapes, ALayerThatRefusesToBeHiddenGetsNoChannelAndStaysInTheMesh)
{
    XSubdivisionLevel *pLevel = AddHead();
    XSubdivisionLevel *pMiddle = m_pHead->GetLevel(1);
    // Welt is locked while level 1 is active. Level 2 is then made active again, so at export the
    // layer's level is not the active one, the state in which it refuses to be hidden.
    m_pHead->SetActiveLevel(pMiddle);
    Layer3D *pWelt = AddSculptLayer(*pMiddle, QStringLiteral("Welt"), 1.0f, true, {{4, Vector(0.0f, 0.0f, 0.5f), 1.0f}});
    m_pHead->SetActiveLevel(pLevel);
    // AddHead selected the faces of level 2 only, and the level exported here is level 1.
    for (unsigned f = 0; f < pMiddle->FaceCount(); ++f)
        pMiddle->FaceState(f) |= Topology::stateSelected;
    // Taken with Welt applied. The floats are widened to double, the type of the control points,
    // which is exact and allows the comparison without tolerance at the end.
    std::vector<std::tuple<double, double, double>> aShown;
    for (unsigned v = 0; v < pMiddle->VertexCount(); ++v)
    {
        const Vector &cPosition = pMiddle->VertexPosition(v);
        aShown.emplace_back(double(cPosition.x), double(cPosition.y), double(cPosition.z));
    }
    SetLayersAsBlendShapes(true);
    m_cLog.Clear();

    const pqxsdk_2012_0::KPqxMesh *pMesh = ExportHead(pMiddle);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_TRUE(pWelt->Visible());
    const pqxsdk_2012_0::KPqxBlendShape *pBlendShape = SculptBlendShapeOf(*pMesh);
    ASSERT_NE(pBlendShape, nullptr) << "the blend shape stays attached";
    EXPECT_EQ(pBlendShape->GetBlendShapeChannelCount(), 0);
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Error exporting sculpt layer: Welt"))) << m_cLog.Text().toStdString();
    EXPECT_TRUE(m_pContext->m_bProblems);
    // The points are the level as shown, Welt's offset included.
    std::vector<std::tuple<double, double, double>> aPoints;
    for (int i = 0; i < pMesh->GetControlPointsCount(); ++i)
    {
        const pqxsdk_2012_0::KPqxVector4 &cPoint = pMesh->GetControlPoints()[i];
        aPoints.emplace_back(cPoint.GetAt(0), cPoint.GetAt(1), cPoint.GetAt(2));
    }
    // Point order need not be vertex order, and m_aBase holds level 2, so VertexOfPoints is of no
    // use here. Sorting both lists compares them as sets of positions.
    std::sort(aShown.begin(), aShown.end());
    std::sort(aPoints.begin(), aPoints.end());
    EXPECT_EQ(aPoints, aShown);
}

} // namespace kalvex::test::sculptblend
