// Imported mesh nodes: the transformation at the node's global placement with the geometry and
// its level below it, instanced meshes, the exchange data of the node's parent, the blend shapes,
// skins and material that come along, and a material that several nodes share.
#include "PqxImportFixture.h"

#include "PqxBridge/Exporters/PqxExportPreferences.h"
#include "PqxBridge/Importers/MatrixFromPqx.h"
#include "PqxBridge/Importers/MeshNodeImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Geometry.h"
#include "Material.h"
#include "Mesh.h"
#include "Preferences.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "Transformation.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"

#include "core/math/KPqxAffineMatrix.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test::pqxmeshnodes {

using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::KPqxVector4;
using pqxsdk_2012_0::pqxDouble3;

class PqxMeshNodeImport : public PqxImportFixture
{
protected:
    PqxMeshNodeImport()
    {
        [[maybe_unused]] const ClassDesc *volatile pClass = KVStandardMaterial::StaticClass();
        PqxImportPreferences::Register();
        PqxExportPreferences::Register();
        m_cData.m_pScene = m_pScene.get();
        m_cData.m_pLoadData = &m_cLoad;
    }

    void SetPreference(const char *pKey, bool bValue)
    {
        auto *pValue = dynamic_cast<AttributeInstance<bool> *>(m_pPreferences->AttributeByID(QLatin1String(pKey)));
        ASSERT_NE(pValue, nullptr) << pKey;
        pValue->SetValue(bValue, Attribute::tfSilent);
    }

    /// A node of the name below the parent (or the root) holding a cube of its own.
    KPqxNode *AddCubeNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        return pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, pParent, pName,
                                                        pqxsdk_2012_0::test::PqxCubeMesh(m_pPqxScene, pName));
    }

    /// The node's conversion; the test keeps what it made.
    Transformation *ImportNode(KPqxNode *pNode)
    {
        Node *pResult = m_cData.Importer<MeshNodeImporter>(pNode)->Get(pNode, m_cData);
        auto *pPlacement = dynamic_cast<Transformation *>(pResult);
        if (pPlacement)
            m_aResults.emplace_back(pResult);
        return pPlacement;
    }

    static Geometry *GeometryOf(const Transformation *pPlacement)
    {
        return pPlacement ? dynamic_cast<Geometry *>(pPlacement->FirstChild()) : nullptr;
    }

    static PqxSendlinkData *SendlinkOf(const Geometry *pGeometry)
    {
        return dynamic_cast<PqxSendlinkData *>(pGeometry->ChildByClass(PqxSendlinkData::StaticClass(), false));
    }

    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    std::unique_ptr<XScene> m_pScene = std::make_unique<XScene>();
    Scene::LoadData m_cLoad;
    std::vector<std::unique_ptr<Node>> m_aResults;
};

TEST_F(PqxMeshNodeImport, TheGeometryAndItsLevelSitAtTheNodesGlobalPlacement)
{
    KPqxNode *pHolder = AddPqxNode("Holder");
    pHolder->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    KPqxNode *pNode = AddCubeNode("Body", pHolder);
    pNode->LclRotation.Set(pqxDouble3{{10.0, 20.0, 30.0}});
    pNode->LclScaling.Set(pqxDouble3{{2.0, 3.0, 4.0}});

    Transformation *pPlacement = ImportNode(pNode);
    ASSERT_NE(pPlacement, nullptr);
    const Vector cPosition = pPlacement->Position(), cScale = pPlacement->Scale(), cRotation = pPlacement->Rotation();
    EXPECT_NEAR(cPosition.x, 1.0f, 1e-5f);
    EXPECT_NEAR(cPosition.y, 2.0f, 1e-5f);
    EXPECT_NEAR(cPosition.z, 3.0f, 1e-5f);
    EXPECT_NEAR(cScale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(cScale.y, 3.0f, 1e-5f);
    EXPECT_NEAR(cScale.z, 4.0f, 1e-5f);
    EXPECT_NEAR(cRotation.x, -10.0f, 1e-4f);
    EXPECT_NEAR(cRotation.y, -20.0f, 1e-4f);
    EXPECT_NEAR(cRotation.z, -30.0f, 1e-4f);

    Geometry *pGeometry = GeometryOf(pPlacement);
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->Name(), QStringLiteral("Body"));
    ASSERT_EQ(pGeometry->LevelCount(), 1u);
    EXPECT_EQ(pGeometry->Level(0)->Name(Mesh::StaticClass()), QStringLiteral("Body"));
    EXPECT_EQ(pGeometry->Level(0)->VertexCount(), 8u);
    EXPECT_EQ(pGeometry->Level(0), m_cData.ImportedMesh(pNode->GetMesh()));
    EXPECT_EQ(SendlinkOf(pGeometry), nullptr) << "the exchange data is off by default";
    EXPECT_FALSE(m_cData.m_bProblems);
}

TEST_F(PqxMeshNodeImport, ASharedMeshIsImportedForItsFirstNodeOnly)
{
    KPqxNode *pFirst = AddCubeNode("First");
    KPqxNode *pSecond = pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, nullptr, "Second", pFirst->GetMesh());
    ASSERT_NE(ImportNode(pFirst), nullptr);
    EXPECT_EQ(ImportNode(pSecond), nullptr);
    EXPECT_EQ(m_cLoad.DiagnosticMessages(),
              (QStringList{QStringLiteral("Mesh Second is instanced multiple times. Kalvex does not support instances. "
                                          "Only one instance of this mesh will be imported."),
                           QStringLiteral("Fatal error importing: KPqxNode - Second\n")}));
    EXPECT_TRUE(m_cData.m_bProblems);
    // Nothing for a node without a mesh, nor for another kind of object.
    EXPECT_EQ(ImportNode(AddPqxNode("Empty")), nullptr);
    auto *pOther = pqxsdk_2012_0::KPqxSurfaceLambert::Create(m_pPqxScene, "other");
    EXPECT_EQ(m_cData.Importer<MeshNodeImporter>(pOther)->Create(pOther, m_cData), nullptr);
}

TEST_F(PqxMeshNodeImport, TheExchangeDataHoldsTheParentsPlacementWhileItIsOn)
{
    KPqxNode *pUnderRoot = AddCubeNode("UnderRoot");
    KPqxNode *pGroup = AddPqxNode("Group");
    pGroup->LclTranslation.Set(pqxDouble3{{5.0, 0.0, -2.0}});
    pGroup->LclRotation.Set(pqxDouble3{{0.0, 45.0, 0.0}});
    KPqxNode *pDeeper = AddCubeNode("Deeper", pGroup);
    KPqxNode *pLoose = KPqxNode::Create(m_pPqxScene, "Loose");
    pLoose->SetNodeAttribute(pqxsdk_2012_0::test::PqxCubeMesh(m_pPqxScene, "LooseMesh"));
    struct SendlinkRow
    {
        KPqxNode *m_pNode;
        bool m_bOn;
        bool m_bMade;
        bool m_bRootParent;
    };
    m_cData.m_bSourceZUp = true;
    for (const SendlinkRow &cRow : {SendlinkRow{pUnderRoot, true, true, true}, SendlinkRow{pDeeper, true, true, false},
                                    SendlinkRow{pLoose, true, false, false}})
    {
        SCOPED_TRACE(cRow.m_pNode->GetName());
        SetPreference("Process Sendlink Data", cRow.m_bOn);
        Geometry *pGeometry = GeometryOf(ImportNode(cRow.m_pNode));
        ASSERT_NE(pGeometry, nullptr);
        PqxSendlinkData *pSendlink = SendlinkOf(pGeometry);
        ASSERT_EQ(pSendlink != nullptr, cRow.m_bMade);
        if (!pSendlink)
            continue;
        EXPECT_TRUE(pSendlink->m_bZUp);
        EXPECT_EQ(pSendlink->m_bRootParent, cRow.m_bRootParent);
        KPqxNode *pParent = cRow.m_pNode->GetParent();
        const Matrix cExpected =
            MatrixFromPqx(pParent->EvaluateGlobalTransform(pqxsdk_2012_0::KTime(pqxsdk_2012_0::KTime::kInfinite)));
        EXPECT_TRUE(pSendlink->m_cParentMatrix == cExpected);
        EXPECT_EQ(pSendlink->m_cParentMatrix.IsIdentity(), cRow.m_bRootParent);
    }
    // Off, a node under the root gets none.
    SetPreference("Process Sendlink Data", false);
    EXPECT_EQ(SendlinkOf(GeometryOf(ImportNode(AddCubeNode("Off")))), nullptr);
}

TEST_F(PqxMeshNodeImport, BlendShapesAlwaysAndSkinsOnlyWhileJointsAreImportedComeAlong)
{
    for (const bool bJoints : {true, false})
    {
        SCOPED_TRACE(bJoints);
        KPqxNode *pNode = AddCubeNode(bJoints ? "Skinned" : "Unskinned");
        pqxsdk_2012_0::KPqxMesh *pMesh = pNode->GetMesh();
        auto *pBlend = pqxsdk_2012_0::KPqxBlendShape::Create(m_pPqxScene, "blend");
        pMesh->AddDeformer(pBlend);
        auto *pChannel = pqxsdk_2012_0::KPqxBlendShapeChannel::Create(m_pPqxScene, "channel");
        pBlend->AddBlendShapeChannel(pChannel);
        auto *pTarget = pqxsdk_2012_0::KPqxShape::Create(m_pPqxScene, "smile");
        pTarget->InitControlPoints(8);
        for (int k = 0; k < 8; ++k)
            pTarget->SetControlPointAt(pMesh->GetControlPoints()[k], k);
        pTarget->SetControlPointAt(KPqxVector4(2.0, 2.0, 2.0), 6);
        pChannel->AddTargetShape(pTarget);
        auto *pSkin = pqxsdk_2012_0::KPqxSkin::Create(m_pPqxScene, "skin");
        pMesh->AddDeformer(pSkin);
        m_cData.m_bImportJoints = bJoints;

        auto *pGeometry = dynamic_cast<XGeometry *>(GeometryOf(ImportNode(pNode)));
        ASSERT_NE(pGeometry, nullptr);
        ASSERT_EQ(pGeometry->LayerCount(), 1u);
        EXPECT_EQ(pGeometry->Layer(0)->Name(), QStringLiteral("smile"));
        EXPECT_EQ(m_cData.m_cImporters.count(pSkin), bJoints ? 1u : 0u);
        if (bJoints)
        {
            EXPECT_EQ(m_cData.Importer<SkinImporter>(pSkin)->Geometry(), pMesh);
        }
    }
}

TEST_F(PqxMeshNodeImport, AnErrorInWhatHangsOnTheNodeIsReportedAndTheNodeStaysImported)
{
    KPqxNode *pNode = AddCubeNode("Body");
    auto *pBlend = pqxsdk_2012_0::KPqxBlendShape::Create(m_pPqxScene, "blend");
    pNode->GetMesh()->AddDeformer(pBlend);
    auto *pChannel = pqxsdk_2012_0::KPqxBlendShapeChannel::Create(m_pPqxScene, "channel");
    pBlend->AddBlendShapeChannel(pChannel);
    // The channel already has an importer of another kind: asking for its shape importer throws.
    m_cData.Importer<MaterialImporter>(pChannel);
    Geometry *pGeometry = GeometryOf(ImportNode(pNode));
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->Level(0), m_cData.ImportedMesh(pNode->GetMesh()));
    EXPECT_EQ(m_cLoad.DiagnosticMessages(), QStringList{QStringLiteral("Importer Type mismatch\n")});
    EXPECT_TRUE(m_cData.m_bProblems);
}

TEST_F(PqxMeshNodeImport, ASharedMaterialIsOneMaterialInTheSceneOnce)
{
    auto *pLambert = pqxsdk_2012_0::KPqxSurfaceLambert::Create(m_pPqxScene, "clay");
    std::vector<Geometry *> aGeometries;
    for (const char *pName : {"One", "Two", "Three"})
    {
        KPqxNode *pNode = AddCubeNode(pName);
        pNode->AddMaterial(pLambert);
        aGeometries.push_back(GeometryOf(ImportNode(pNode)));
        ASSERT_NE(aGeometries.back(), nullptr);
        if (aGeometries.size() == 1)
            m_pScene->AddChild(new XGeometry(), false);
    }
    auto *pMaterial = dynamic_cast<Material *>(m_cData.Importer<MaterialImporter>(pLambert)->Result());
    ASSERT_NE(pMaterial, nullptr);
    for (const Geometry *pGeometry : aGeometries)
        EXPECT_EQ(pGeometry->Material(), pMaterial);
    EXPECT_EQ(pMaterial->Parent(), static_cast<TreeNode *>(m_pScene.get()));
    EXPECT_EQ(pMaterial->Name(), QStringLiteral("clay"));
    // Added once, with the first node: the child added to the scene after it stays after it.
    unsigned iMaterials = 0;
    for (TreeNode *pChild = m_pScene->FirstChild(); pChild; pChild = pChild->NextSibling())
        iMaterials += dynamic_cast<Material *>(pChild) ? 1u : 0u;
    EXPECT_EQ(iMaterials, 1u);
    ASSERT_NE(pMaterial->NextSibling(), nullptr);
    EXPECT_NE(dynamic_cast<XGeometry *>(pMaterial->NextSibling()), nullptr);

    // Off, the geometry keeps the material a new geometry has.
    SetPreference("Import Materials And Textures", false);
    KPqxNode *pPlain = AddCubeNode("Plain");
    pPlain->AddMaterial(pqxsdk_2012_0::KPqxSurfaceLambert::Create(m_pPqxScene, "unused"));
    Geometry *pGeometry = GeometryOf(ImportNode(pPlain));
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->Material(), XGeometry().Material());
    EXPECT_EQ(m_cData.m_cImporters.count(pPlain->GetMaterial(0)), 0u);
}

} // namespace kalvex::test::pqxmeshnodes
