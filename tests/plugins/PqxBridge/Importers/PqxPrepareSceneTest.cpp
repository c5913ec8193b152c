// Bringing a read SDK scene to the application's axes, units and pivots, and replacing its bind
// poses with the one the SDK manager builds from the skins.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImporter.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxPoses.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kalvex::test::pqximport {

namespace {

using namespace pqxsdk_2012_0;

// Local channel values in the order translation, rotation, scaling, so that three braced triples
// initialise it, as the rows of expected values do.
struct PqxNodeValues
{
    pqxDouble3 m_aT, m_aR, m_aS;
};

// Reads only the node's local channels. What a pivot or an offset adds to the placement does not
// show here; PqxGlobalOf is for that.
PqxNodeValues PqxValuesOf(const KPqxNode &cNode)
{
    return {cNode.LclTranslation.Get(), cNode.LclRotation.Get(), cNode.LclScaling.Get()};
}

// Compares channel by channel and axis by axis without stopping, so one run reports each axis that
// differs. Rotations are compared as raw angles: an equal orientation written with other angles
// would fail.
void ExpectPqxValues(const PqxNodeValues &cActual, const PqxNodeValues &cExpected)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(cActual.m_aT[i], cExpected.m_aT[i], 1e-9) << "translation " << i;
        EXPECT_NEAR(cActual.m_aR[i], cExpected.m_aR[i], 1e-9) << "rotation " << i;
        EXPECT_NEAR(cActual.m_aS[i], cExpected.m_aS[i], 1e-9) << "scaling " << i;
    }
}

/// A node at (1, 2, 3), turned by (10, 20, 30) and scaled by 2, below the scene's root.
KPqxNode *AddPlacedPqxNode(KPqxScene *pScene, const char *pName)
{
    KPqxNode *pNode = KPqxNode::Create(pScene, pName);
    pScene->GetRootNode()->AddChild(pNode);
    // Each axis gets its own value here and in the rotation, so an axis that is swapped or dropped
    // changes the result.
    pNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    pNode->LclRotation.Set(pqxDouble3{{10.0, 20.0, 30.0}});
    pNode->LclScaling.Set(pqxDouble3{{2.0, 2.0, 2.0}});
    return pNode;
}

// The placement as the SDK evaluates it with the source pivot set. This is the measure to use
// where a turn may move between pivots and rotation while the node stays in place.
KPqxAffineMatrix PqxGlobalOf(KPqxNode &cNode)
{
    return cNode.EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot, false, true);
}

void ExpectSamePqxMatrix(const KPqxAffineMatrix &cActual, const KPqxAffineMatrix &cExpected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(cActual.Get(r, c), cExpected.Get(r, c), 1e-9) << r << ", " << c;
}

} // namespace

using PqxPrepareScene = PqxImportFixture;

// Each row builds its own scene with one placed node, changes it, records the node's global
// transform, runs the preparation and then checks the outcome. A further case needs only a further
// row.
TEST_F(PqxPrepareScene, TheSceneEndsWithYUpZFrontRightHandedAxesCentimetresAndNoPivots)
{
    // Must repeat the values AddPlacedPqxNode sets, since the rows state their expectations
    // relative to it.
    const PqxNodeValues cPlaced{{{1.0, 2.0, 3.0}}, {{10.0, 20.0, 30.0}}, {{2.0, 2.0, 2.0}}};
    struct PrepareRow
    {
        const char *m_pCase;
        // Runs before the global transform is recorded, so the matrix handed to the check already
        // includes whatever is set up here.
        std::function<void(KPqxScene &, KPqxNode &)> m_fSetUp;
        /// Given the scene, the node and its global transform before the preparation.
        std::function<void(KPqxScene &, KPqxNode &, const KPqxAffineMatrix &)> m_fCheck;
    };
    const PrepareRow aRows[] = {
        {"already Y up, Z front, right-handed in centimetres",
         [](KPqxScene &cScene, KPqxNode &) {
             // Axes and unit are both set explicitly, so the row does not depend on what a new
             // scene starts with. Nothing is left to convert and the local values must come
             // through unchanged.
             cScene.GetGlobalSettings()->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eYUp));
             cScene.GetGlobalSettings()->SetSystemUnit(KPqxSystemUnit::cm);
         },
         [&](KPqxScene &, KPqxNode &cNode, const KPqxAffineMatrix &) { ExpectPqxValues(PqxValuesOf(cNode), cPlaced); }},
        {"in metres",
         [](KPqxScene &cScene, KPqxNode &) { cScene.GetGlobalSettings()->SetSystemUnit(KPqxSystemUnit::m); },
         [&](KPqxScene &cScene, KPqxNode &cNode, const KPqxAffineMatrix &) {
             // A top-level node's scaling takes the factor too, so that what lies below it grows.
             ExpectPqxValues(PqxValuesOf(cNode), {{{100.0, 200.0, 300.0}}, cPlaced.m_aR, {{200.0, 200.0, 200.0}}});
             // The recorded unit has to change together with the nodes. If it still said metres,
             // the enlarged values would be read as a hundred times too large.
             EXPECT_EQ(cScene.GetGlobalSettings()->GetSystemUnit(), KPqxSystemUnit::cm);
         }},
        {"Z up",
         [](KPqxScene &cScene, KPqxNode &) {
             cScene.GetGlobalSettings()->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eZUp));
         },
         [&](KPqxScene &cScene, KPqxNode &cNode, const KPqxAffineMatrix &) {
             // The same scene converted by the SDK alone.
             KPqxScene *pTwin = KPqxScene::Create(m_pManager, "twin");
             // The twin gets the same axes and the same placed node before it is converted,
             // because the conversion works on the nodes the scene holds at that moment.
             pTwin->GetGlobalSettings()->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eZUp));
             KPqxNode *pTwinNode = AddPlacedPqxNode(pTwin, "twin node");
             KPqxAxisSystem(KPqxAxisSystem::eYUp).ConvertScene(pTwin);
             // The conversion's turn may sit in the node's pivots, which the preparation then
             // folds into its rotation; the placement is what must agree.
             ExpectSamePqxMatrix(PqxGlobalOf(cNode), PqxGlobalOf(*pTwinNode));
             // Agreement with the twin would also hold if neither scene had been turned, so the
             // local translation must differ from the one set at the start.
             EXPECT_NE(PqxValuesOf(cNode).m_aT, cPlaced.m_aT);
             EXPECT_EQ(cScene.GetGlobalSettings()->GetAxisSystem(), KPqxAxisSystem(KPqxAxisSystem::eYUp));
             pTwin->Destroy(true, false);
         }},
        {"with a rotation pivot and offset",
         [](KPqxScene &, KPqxNode &cNode) {
             // The node's local channels stay as placed, but the pivot and offset shift where it
             // ends up. The recorded matrix includes that shift, and the preparation has to keep
             // it once the pivots are emptied.
             cNode.SetRotationPivot(ePqxSourcePivot, KPqxVector4(1, 2, 3, 0));
             cNode.SetRotationOffset(ePqxSourcePivot, KPqxVector4(-4, 0, 2, 0));
             cNode.SetPivotState(ePqxSourcePivot, ePqxPivotActive);
         },
         [](KPqxScene &, KPqxNode &cNode, const KPqxAffineMatrix &cBefore) {
             ExpectSamePqxMatrix(PqxGlobalOf(cNode), cBefore);
             // Both pivot sets must end empty, not just the source set that was filled. The fourth
             // component is replaced by 0 on the actual side, so only x, y and z count.
             for (EPqxPivotSet eSet : {ePqxSourcePivot, ePqxDestinationPivot})
                 for (const KPqxVector4 *pValue : {&cNode.GetRotationPivot(eSet), &cNode.GetRotationOffset(eSet)})
                     EXPECT_EQ(KPqxVector4((*pValue)[0], (*pValue)[1], (*pValue)[2], 0), KPqxVector4(0, 0, 0, 0));
         }},
    };
    for (const PrepareRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        KPqxScene *pScene = KPqxScene::Create(m_pManager, cRow.m_pCase);
        KPqxNode *pNode = AddPlacedPqxNode(pScene, "placed");
        cRow.m_fSetUp(*pScene, *pNode);
        // Taken after the set-up and before the preparation. Any later and it would record the
        // result it is meant to judge.
        const KPqxAffineMatrix cBefore = PqxGlobalOf(*pNode);
        // Points the import data at the row's scene instead of the fixture's, as PrepareScene
        // takes its scene from there.
        m_cData.m_pPqxScene = pScene;
        PqxImporter::PrepareScene(m_cData);
        cRow.m_fCheck(*pScene, *pNode, cBefore);
        EXPECT_FALSE(m_cData.m_bProblems);
        pScene->Destroy(true, false);
    }
    // Without a scene the preparation has nothing to do and must simply return. Clearing the
    // pointer also keeps the data from still naming the last row's destroyed scene.
    m_cData.m_pPqxScene = nullptr;
    PqxImporter::PrepareScene(m_cData);
}

// Poses go through a real file so that the preparation meets them as an import does. Of two bind
// poses and one rest pose, the rest pose must remain and a single built bind pose must replace the
// other two.
TEST_F(PqxPrepareScene, BindPosesReadFromAFileGiveWayToTheOneTheManagerBuildsAndRestPosesStay)
{
    KPqxNode *pBone = AddPqxNode("bone");
    pBone->LclTranslation.Set(pqxDouble3{{0.0, 5.0, 0.0}});
    KPqxNode *pSkinned = AddPqxNode("skinned");
    KPqxMesh *pMesh = KPqxMesh::Create(m_pPqxScene, "skinned");
    pSkinned->SetNodeAttribute(pMesh);
    KPqxSkin *pSkin = KPqxSkin::Create(m_pPqxScene, "skin");
    pMesh->AddDeformer(pSkin);
    KPqxCluster *pCluster = KPqxCluster::Create(m_pPqxScene, "bone");
    pCluster->SetLink(pBone);
    pCluster->SetTransformMatrix(KPqxAffineMatrix());
    // Evaluated from the bone, so its translation has to be set before this line; otherwise the
    // cluster would record the bone at its earlier place.
    pCluster->SetTransformLinkMatrix(PqxGlobalOf(*pBone));
    pSkin->AddCluster(pCluster);
    for (const char *pName : {"first bind", "second bind", "rest"})
    {
        KPqxPose *pPose = KPqxPose::Create(m_pManager, pName);
        // Only the name "rest" starts with 'r', so the first two poses become bind poses and the
        // third a rest pose.
        pPose->SetIsBindPose(pName[0] != 'r');
        // Every written pose lists the skinned node alone. A pose that also lists the bone can
        // therefore not have come from the file.
        pPose->Add(pSkinned, KPqxMatrix(), false, true);
        m_pPqxScene->AddPose(pPose);
    }

    QTemporaryDir cFolder;
    const QByteArray aPath = cFolder.filePath(QStringLiteral("posed.pqx")).toUtf8();
    KPqxIOPluginRegistry *pRegistry = m_pManager->GetIOPluginRegistry();
    KPqxExporter *pWriter = KPqxExporter::Create(m_pManager, "");
    ASSERT_TRUE(pWriter->Initialize(aPath.constData(), pRegistry->WriterIdForExtension("pqx"), m_pManager->GetIOSettings()));
    ASSERT_TRUE(pWriter->Export(m_pPqxScene));
    // The writer is gone before the reader opens the same path.
    pWriter->Destroy();
    // Reading into a second scene makes sure that the poses examined come from the file and not
    // from the objects built above.
    KPqxScene *pRead = KPqxScene::Create(m_pManager, "read");
    KPqxImporter *pReader = KPqxImporter::Create(m_pManager, "");
    // No particular reader is named here, unlike the writer, whose id is looked up by extension.
    ASSERT_TRUE(pReader->Initialize(aPath.constData(), -1, m_pManager->GetIOSettings()));
    ASSERT_TRUE(pReader->Import(pRead));
    pReader->Destroy();
    // Preconditions: if the file had lost a pose or its kind, the counts after the preparation
    // would prove nothing.
    ASSERT_EQ(pRead->GetPoseCount(), 3);
    ASSERT_EQ(m_pManager->GetBindPoseCount(pRead), 2);

    m_cData.m_pPqxScene = pRead;
    PqxImporter::PrepareScene(m_cData);

    // Three poses less two bind poses plus the built one leaves two. The rest pose moves up to
    // index 0 and the new one follows it.
    ASSERT_EQ(pRead->GetPoseCount(), 2);
    EXPECT_STREQ(pRead->GetPose(0)->GetName(), "rest");
    EXPECT_TRUE(pRead->GetPose(0)->IsRestPose());
    const KPqxPose *pBuilt = pRead->GetPose(1);
    EXPECT_STREQ(pBuilt->GetName(), "PqxSDKBindPose");
    EXPECT_TRUE(pBuilt->IsBindPose());
    // The skinned node and the bone its cluster links to. This must hold before the entry at index
    // 1 is read.
    ASSERT_EQ(pBuilt->GetCount(), 2);
    EXPECT_STREQ(pBuilt->GetNode(0)->GetName(), "skinned");
    EXPECT_STREQ(pBuilt->GetNode(1)->GetName(), "bone");
}

} // namespace kalvex::test::pqximport
