// Skins of imported meshes as joint weights of the posing plug-in, with their poses baked in.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Importers/SkinImporter.h"

#include "Preferences.h"
#include "Vector.h"
#include "plugins/Rovez/RovezScene.h"

#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"

#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace kalvex::test::pqxskins {

using pqxsdk_2012_0::KPqxCluster;
using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::KPqxSkeleton;
using pqxsdk_2012_0::KPqxSkin;
using pqxsdk_2012_0::KPqxVector4;

/// A scene with a skeleton "Root" with the joints "Arm", "Leg", "Hand", "Foot" and "Head"
/// below it, imported, and a
/// strip of four points (0, 0, 0) to (3, 0, 0) imported as the only level of a geometry at
/// the origin of the application scene.
class PqxSkinImport : public PqxImportFixture
{
protected:
    // The order of the steps counts. The smoothing is set before anything is imported, the
    // skeleton is imported before any skin so that clusters find their joints, and the strip
    // becomes level 0 before a skin looks for its mesh.
    PqxSkinImport()
    {
        PqxImportPreferences::Register();
        // With zero passes the weights stay as imported. Smoothing would mix those of neighbouring
        // vertices, and the exact values expected below would be lost.
        if (auto *pPasses = dynamic_cast<AttributeInstance<int> *>(
                m_pPreferences->AttributeByID(QStringLiteral("Smooth Joint Weights"))))
            pPasses->SetValue(0, Attribute::tfSilent);
        m_pRoot = AddJointNode("Root", nullptr, KPqxSkeleton::eRoot);
        m_pArm = AddJointNode("Arm", m_pRoot, KPqxSkeleton::eLimbNode);
        m_pLeg = AddJointNode("Leg", m_pRoot, KPqxSkeleton::eLimbNode);
        // With Arm and Leg these make five joints, one more than a vertex can keep.
        for (const char *pName : {"Hand", "Foot", "Head"})
            m_aMore.push_back(AddJointNode(pName, m_pRoot, KPqxSkeleton::eLimbNode));
        if (Transformation *pPlacement = m_cData.SkeletonTransformation(m_pRoot))
            m_cRovez.m_pScene->AddChild(pPlacement);
        // Each point's x equals its index, so the x of a vertex after an import shows directly how
        // far it was moved.
        m_pPqxMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(
            m_pPqxScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(2, 0, 0), KPqxVector4(3, 0, 0)},
            {{0, 1, 2}, {1, 3, 2}}, "strip");
        pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, nullptr, "Body", m_pPqxMesh);
        m_pGeometry = new XGeometry();
        if (auto *pLevel = dynamic_cast<XSubdivisionLevel *>(m_cData.ImportedMesh(m_pPqxMesh)))
            m_pGeometry->AddLevel(pLevel, false);
        m_cRovez.m_pScene->AddGeometry(m_pGeometry, new XTransformation());
        // Drops whatever the set-up logged, so the tests can compare the whole log text with the
        // messages of the skin.
        m_cLog.Clear();
    }

    // Sets no translation, so all joints start at the origin and a later move of one joint is its
    // entire pose.
    KPqxNode *AddJointNode(const char *pName, KPqxNode *pParent, KPqxSkeleton::EType eKind)
    {
        KPqxNode *pNode = AddPqxNode(pName, pParent);
        auto *pAttribute = KPqxSkeleton::Create(m_pPqxScene, pName);
        pAttribute->SetSkeletonType(eKind);
        pNode->SetNodeAttribute(pAttribute);
        return pNode;
    }

    /// A skin of the strip; each cluster links its node to the points with their weights.
    KPqxSkin *AddSkin(const std::vector<std::pair<KPqxNode *, std::vector<std::pair<int, double>>>> &aClusters)
    {
        KPqxSkin *pSkin = KPqxSkin::Create(m_pPqxScene, "skin");
        m_pPqxMesh->AddDeformer(pSkin);
        for (const auto &[pLink, aPoints] : aClusters)
        {
            KPqxCluster *pCluster = KPqxCluster::Create(m_pPqxScene, "cluster");
            // The link may be null; the refusal test passes such a cluster on purpose.
            pCluster->SetLink(pLink);
            // Points and weights are passed on as given, so a test can supply repeated points,
            // indices outside the strip and weights of 0 or below.
            for (const auto &[iPoint, fWeight] : aPoints)
                pCluster->AddControlPointIndex(iPoint, fWeight);
            pSkin->AddCluster(pCluster);
        }
        return pSkin;
    }

    Node *ImportSkin(KPqxSkin *pSkin)
    {
        auto *pImporter = m_cData.Importer<SkinImporter>(pSkin);
        // Names the mesh the skin deforms, and has to be set before Get.
        pImporter->SetGeometry(m_pPqxMesh);
        return pImporter->Get(pSkin, m_cData);
    }

    Mesh *Level() const { return m_pGeometry->GetLevel(0); }
    // Searches the level anew on each call, so it shows the present state: null as long as no skin
    // has been imported.
    MeshBoneData *Weights() const
    {
        return dynamic_cast<MeshBoneData *>(Level()->ChildByClass(MeshBoneData::StaticClass(), false));
    }
    // Asks the import data for the slot, so the tests need not know the order in which joints were
    // numbered. The node must carry a skeleton that was imported, as neither pointer is checked.
    uint8_t JointIndex(KPqxNode *pNode) { return uint8_t(m_cData.JointBone(pNode->GetSkeleton())->m_iIndex); }

    SceneFixture m_cRovez;
    DisplayInPlace m_cDisplay;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    KPqxNode *m_pRoot, *m_pArm, *m_pLeg;
    // Hand, Foot and Head, in this order; the tests address them as 0, 1 and 2.
    std::vector<KPqxNode *> m_aMore;
    pqxsdk_2012_0::KPqxMesh *m_pPqxMesh;
    XGeometry *m_pGeometry;
};

TEST_F(PqxSkinImport, EachVertexKeepsItsFourStrongestInfluencesNormalised)
{
    // Vertex 1 is named by all five clusters and so is the one that goes over the limit. Vertex 3
    // gets only 0 and -1 and ends without any weight.
    KPqxSkin *pSkin = AddSkin({{m_pArm, {{0, 0.5}, {1, 0.05}, {2, 0.25}}},
                               {m_pLeg, {{0, 0.3}, {1, 0.3}, {2, 0.25}, {3, 0.0}, {3, -1.0}}},
                               {m_aMore[0], {{1, 0.4}}},
                               {m_aMore[1], {{1, 0.1}}},
                               {m_aMore[2], {{1, 0.2}}}});
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(ImportSkin(pSkin), nullptr);
    MeshBoneData *pWeights = Weights();
    ASSERT_NE(pWeights, nullptr);
    ASSERT_EQ(pWeights->VertexCount(), 4u);
    const uint8_t iArm = JointIndex(m_pArm), iLeg = JointIndex(m_pLeg);
    // Weights are divided by their sum: 0.5 and 0.3 add up to 0.8, which gives 0.625 and 0.375.
    ExpectRecord(pWeights->m_aVertexData[0], Record({{iArm, 0.625f}, {iLeg, 0.375f}}));
    // Influences are stored strongest first, whatever the order of the clusters. Arm's 0.05 is
    // dropped before the division, so the rest add up to 1.0 and stay as they are; dividing by
    // 1.05 first would have turned 0.4 into about 0.381.
    ExpectRecord(pWeights->m_aVertexData[1], Record({{JointIndex(m_aMore[0]), 0.4f},
                                                     {iLeg, 0.3f},
                                                     {JointIndex(m_aMore[2]), 0.2f},
                                                     {JointIndex(m_aMore[1]), 0.1f}}));
    // Of equal weights the one read first stays in front.
    ExpectRecord(pWeights->m_aVertexData[2], Record({{iArm, 0.5f}, {iLeg, 0.5f}}));
    EXPECT_EQ(pWeights->m_aVertexData[3].m_aWeights[0], 0.0f) << "weights of 0 and below are never stored";
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Skin Deformer skin has more than 4 influences for some vertices. Kalvex "
                                            "only supports up to 4 joint influences per vertex. Only the 4 strongest "
                                            "influences will be imported into the Kalvex skeleton. Some parts of the "
                                            "mesh may not deform correctly.\n"));
    // A successful import also makes this level the first loop mesh of the skeleton display and
    // gives the geometry a skeleton reference.
    EXPECT_EQ(Skeleton::s_pDisplayer->m_pLoopMesh[0].Value(), Level());
    SkeletonReference *pReference = ReferenceOf(m_pGeometry);
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pReference->LastModifiedLevelIndex(), 0);
}

TEST_F(PqxSkinImport, UnlinkedClustersRefuseTheSkinAndStrayPointsAreLeftOut)
{
    struct RefusedRow
    {
        const char *m_pCase;
        KPqxNode *m_pLink;
    };
    for (const RefusedRow &cRow : {RefusedRow{"no link", nullptr}, RefusedRow{"a link without skeleton", AddPqxNode("Plain")}})
    {
        SCOPED_TRACE(cRow.m_pCase);
        m_cLog.Clear();
        // The first cluster is valid, so the refusal is due to the second alone. A skin is taken
        // whole or not at all: Arm's good weight must not reach the mesh either.
        KPqxSkin *pSkin = AddSkin({{m_pArm, {{0, 1.0}}}, {cRow.m_pLink, {{1, 1.0}}}});
        EXPECT_EQ(ImportSkin(pSkin), nullptr);
        EXPECT_EQ(m_cLog.Text(), QStringLiteral("Fatal error importing: KPqxSkin - skin\n"));
        EXPECT_EQ(Weights(), nullptr) << "the mesh is left as it was";
    }

    // A joint below a node left out of the skeleton has no slot; points past the mesh's
    // vertices name no record.
    KPqxNode *pTip = AddJointNode("Tip", m_pArm, KPqxSkeleton::eEffector);
    // Finger does carry a skeleton, unlike the plain node above, so its cluster costs only its own
    // weights and the rest of the skin is still imported.
    KPqxNode *pFinger = AddJointNode("Finger", pTip, KPqxSkeleton::eLimbNode);
    m_cLog.Clear();
    // The strip has points 0 to 3, so 4 and -1 lie just outside at either end. Together they cause
    // a single message.
    KPqxSkin *pSkin = AddSkin({{m_pArm, {{0, 1.0}, {4, 1.0}, {-1, 1.0}}}, {pFinger, {{0, 1.0}}}});
    ASSERT_NE(ImportSkin(pSkin), nullptr);
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Skin Deformer skin is bound to joint Finger, which is not part of an "
                                            "imported skeleton; its weights were not imported.\nSkin Deformer skin "
                                            "refers to control points outside its mesh; those weights were not "
                                            "imported.\n"));
    // Finger's weight on the same vertex is left out before the weights are divided by their sum;
    // otherwise Arm would have 0.5 here.
    ExpectRecord(Weights()->m_aVertexData[0], Record({{JointIndex(m_pArm), 1.0f}}));
}

TEST_F(PqxSkinImport, TheSkinsPoseIsBakedIntoTheMeshThroughTheJoints)
{
    KPqxSkin *pSkin = AddSkin({{m_pArm, {{1, 1.0}, {2, 0.5}}}, {m_pLeg, {{0, 1.0}, {2, 0.5}}}});
    // Bound where the nodes are now: Transform is the mesh node's placement, TransformLink the
    // link's. The arm then moves by one along x.
    for (int c = 0; c < pSkin->GetClusterCount(); ++c)
    {
        pSkin->GetCluster(c)->SetTransformMatrix(pqxsdk_2012_0::KPqxAffineMatrix());
        pSkin->GetCluster(c)->SetTransformLinkMatrix(pqxsdk_2012_0::KPqxAffineMatrix());
    }
    // Moved only after the bind matrices are set, so the distance between the bound and the
    // present place is the pose to be baked.
    m_pArm->LclTranslation.Set(pqxsdk_2012_0::pqxDouble3{{1.0, 0.0, 0.0}});
    ASSERT_NE(ImportSkin(pSkin), nullptr);
    struct MovedRow
    {
        unsigned m_iVertex;
        float m_fX;
    };
    // Each vertex moves by the weighted motion of its joints. Vertex 1 follows Arm fully, 1 + 1 =
    // 2; vertex 2 follows it by half, 2 + 0.5 * 1 + 0.5 * 0 = 2.5. Vertex 0 hangs on Leg, which
    // did not move, and vertex 3 has no weights, so both stay.
    for (const MovedRow &cRow : {MovedRow{0, 0.0f}, MovedRow{1, 2.0f}, MovedRow{2, 2.5f}, MovedRow{3, 3.0f}})
    {
        SCOPED_TRACE(cRow.m_iVertex);
        const Vector cPosition = Level()->VertexPosition(cRow.m_iVertex);
        EXPECT_NEAR(cPosition.x, cRow.m_fX, 1e-5f);
        EXPECT_NEAR(cPosition.y, 0.0f, 1e-5f);
    }
    // The pose is now part of the vertex positions, so the joints must be back at rest; a live
    // matrix that still held the move would apply it a second time. Both joints, moved or not,
    // must also know the geometry they deform.
    for (KPqxNode *pNode : {m_pArm, m_pLeg})
    {
        const Bone *pJoint = m_cData.JointBone(pNode->GetSkeleton());
        EXPECT_EQ(pJoint->m_iTransformationMode, Bone::tmNone);
        EXPECT_TRUE(pJoint->m_mLive.IsIdentity());
        EXPECT_TRUE(pJoint->IsGeometryContained(m_pGeometry));
    }
}

} // namespace kalvex::test::pqxskins
