// Completing the bind poses of skinned meshes from their clusters, with the poses, skins,
// clusters and global transforms it reads.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_bind_poses_test {

// Builds small scenes of nodes, meshes, skins and clusters, runs CompleteBindPoses on them, and
// reads back the poses it leaves in the scene. The fixture's helpers make the input and fetch the
// single resulting pose, whose entries are then compared by order, node and matrix. Nearly every
// matrix is a pure translation, so an expected product can be worked out by adding vectors. Two
// further tests go straight to the pose container and to the evaluation of global transforms,
// without completing any poses.
KPqxAffineMatrix Translation(double x, double y, double z)
{
    return KPqxAffineMatrix(KPqxVector4(x, y, z, 0), KPqxVector4(0, 0, 0, 0), KPqxVector4(1, 1, 1, 0));
}

/// The translation row and the 3×3 part of a pose's matrix against an affine matrix.
void ExpectMatrix(const KPqxMatrix &pActual, const KPqxAffineMatrix &pExpected, const char *pWhat)
{
    // Row 3 is the translation, rows 0 to 2 are rotation and scale; the fourth column is not
    // compared. EXPECT rather than ASSERT lets one run report each differing element with its row
    // and column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pActual.Get(r, c), pExpected.Get(r, c), 1e-9) << pWhat << " [" << r << "][" << c << "]";
}

// The base class is constructed before mScene, so mManager is ready when the scene is created in
// it. Each test gets a fresh fixture and so starts with a scene that has no poses.
class KPqxBindPoses : public ManagedObjects
{
protected:
    KPqxBindPoses()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    // The connection to RootProperty is what makes the node a child. Without a parent it goes
    // under the scene's root node, where its global transform is its own local one.
    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->RootProperty.ConnectSrcObject(lNode);
        return lNode;
    }

    /// A mesh node with a skin; each bone gets a cluster with the transform and its link matrix.
    KPqxNode *AddSkinnedMesh(const char *pName, const std::vector<std::pair<KPqxNode *, KPqxAffineMatrix>> &pBones,
                             const KPqxAffineMatrix &pTransform = KPqxAffineMatrix(), KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = AddNode(pName, pParent);
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, pName);
        lNode->SetNodeAttribute(lMesh);
        KPqxSkin *lSkin = KPqxSkin::Create(mScene, pName);
        lMesh->AddDeformer(lSkin);
        for (const auto &[lBone, lLink] : pBones) {
            // A null bone is allowed: the cluster still gets both matrices and joins the skin, but
            // its link stays null. The first test needs such a cluster.
            KPqxCluster *lCluster = KPqxCluster::Create(mScene, lBone ? lBone->GetName() : "no link");
            lCluster->SetLink(lBone);
            // The clusters of one mesh share this transform. A test that needs them to disagree
            // has to add a cluster by hand.
            lCluster->SetTransformMatrix(pTransform);
            lCluster->SetTransformLinkMatrix(lLink);
            lSkin->AddCluster(lCluster);
        }
        return lNode;
    }

    // A wrong count only records a failure here, so callers must check the result for null before
    // using it. The two counts differ in scope: the first takes bind poses alone, the second any
    // pose in the scene, so a stray rest pose also gives null.
    KPqxPose *OnlyBindPose() const
    {
        EXPECT_EQ(mManager->GetBindPoseCount(mScene), 1);
        return mScene->GetPoseCount() == 1 ? mScene->GetPose(0) : nullptr;
    }

    KPqxScene *mScene;
};

// Both meshes are handled in one call and therefore land in the same new pose.
TEST_F(KPqxBindPoses, ASkinnedMeshGetsOnePoseWithItsBonesAndTwoMeshesShareIt)
{
    KPqxNode *lHip = AddNode("hip"), *lKnee = AddNode("knee"), *lSpine = AddNode("spine");
    const KPqxAffineMatrix lBound = Translation(0, 0, 2);
    KPqxNode *lLeg = AddSkinnedMesh("leg", {{lHip, Translation(0, 5, 0)}, {lKnee, Translation(0, 2, 0)}}, lBound);
    KPqxNode *lBody = AddSkinnedMesh("body", {{nullptr, Translation(1, 1, 1)}, {lSpine, Translation(0, 8, 0)}});
    // Has no mesh at all, so it must add nothing to the four entries expected below.
    AddNode("plain");

    mManager->CompleteBindPoses(mScene);

    KPqxPose *lPose = OnlyBindPose();
    ASSERT_NE(lPose, nullptr);
    EXPECT_STREQ(lPose->GetName(), "PqxSDKBindPose");
    EXPECT_TRUE(lPose->IsBindPose());
    // The body's first cluster has no link node, so the body itself has no entry.
    ASSERT_EQ(lPose->GetCount(), 4);
    // A mesh comes first, followed by its bones in cluster order, then the next mesh's bones. The
    // index is thus 0 for the leg, 1 and 2 for its bones, 3 for the spine.
    const KPqxNode *lOrder[] = {lLeg, lHip, lKnee, lSpine};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lPose->GetNode(i), lOrder[i]) << i;
    EXPECT_EQ(lPose->Find(lBody), -1);
    // No parent is moved here, so the stored matrices are those of the clusters: the transform
    // matrix for the mesh and the link matrix for each bone.
    ExpectMatrix(lPose->GetMatrix(0), lBound, "leg");
    ExpectMatrix(lPose->GetMatrix(1), Translation(0, 5, 0), "hip");
    ExpectMatrix(lPose->GetMatrix(3), Translation(0, 8, 0), "spine");
    EXPECT_FALSE(lPose->IsLocalMatrix(0));

    // A second call leaves the posed leg alone; the body, still without an entry, gets a pose of
    // its own holding only its linked bone.
    mManager->CompleteBindPoses(mScene);
    ASSERT_EQ(mManager->GetBindPoseCount(mScene), 2);
    const KPqxPose *lSecond = mScene->GetPose(1);
    ASSERT_EQ(lSecond->GetCount(), 1);
    EXPECT_EQ(lSecond->GetNode(0), lSpine);
    EXPECT_EQ(lPose->GetCount(), 4);
}

// The twin has no entry itself but uses the geometry of a posed node, which is enough to skip it.
// The bone is not added to the earlier pose either, so the count stays at one.
TEST_F(KPqxBindPoses, NodesAlreadyPosedOrSharingAPosedGeometryAreLeftAlone)
{
    KPqxNode *lBone = AddNode("bone");
    KPqxNode *lPosed = AddSkinnedMesh("posed", {{lBone, Translation(0, 5, 0)}});
    KPqxNode *lTwin = AddNode("twin");
    lTwin->SetNodeAttribute(lPosed->GetNodeAttribute());
    KPqxPose *lEarlier = KPqxPose::Create(mManager, "earlier");
    lEarlier->SetIsBindPose(true);
    // (3, 3, 3) differs from the identity transform in the mesh's cluster, so an overwritten entry
    // would show.
    ASSERT_EQ(lEarlier->Add(lPosed, Translation(3, 3, 3), false, true), 0);
    mScene->AddPose(lEarlier);

    mManager->CompleteBindPoses(mScene);

    EXPECT_EQ(OnlyBindPose(), lEarlier);
    EXPECT_EQ(lEarlier->GetCount(), 1);
    ExpectMatrix(lEarlier->GetMatrix(0), Translation(3, 3, 3), "kept");
}

// The first cluster's link matrix is only 0.2 away from the identity, while the two clusters'
// transforms lie 0.6 apart. The mesh "later" has neither trait, so the absence of any pose shows
// that the call ended as a whole instead of skipping one mesh.
TEST_F(KPqxBindPoses, BonesAtTheIdentityWithMeshesBoundApartEndTheWholeProcedure)
{
    KPqxNode *lBone = AddNode("bone");
    KPqxNode *lFirst = AddSkinnedMesh("first", {{lBone, Translation(0.2, 0, 0)}}, Translation(0, 0, 0));
    KPqxCluster *lApart = KPqxCluster::Create(mScene, "apart");
    lApart->SetLink(lBone);
    lApart->SetTransformMatrix(Translation(0, 0.6, 0));
    // The cast holds because the deformer is asked for by the skin type, and AddSkinnedMesh has
    // attached exactly one skin.
    static_cast<KPqxSkin *>(KPqxCast<KPqxGeometry>(lFirst->GetNodeAttribute())->GetDeformer(0, KPqxDeformer::eSkin))
        ->AddCluster(lApart);
    AddSkinnedMesh("later", {{AddNode("other bone"), Translation(0, 5, 0)}});

    mManager->CompleteBindPoses(mScene);

    EXPECT_EQ(mScene->GetPoseCount(), 0);
    EXPECT_EQ(mManager->GetBindPoseCount(mScene), 0);
}

// The cluster binds the mesh at the identity, but the carrier puts it at (10, 0, 0). The mesh
// entry takes that global place, and the bone keeps its offset from the mesh: (0, 5, 0) becomes
// (10, 5, 0).
TEST_F(KPqxBindPoses, AMovedParentPutsTheMeshAtItsGlobalTransformAndItsBonesRelativeToIt)
{
    KPqxNode *lCarrier = AddNode("carrier");
    lCarrier->LclTranslation.Set(pqxDouble3{{10.0, 0.0, 0.0}});
    KPqxNode *lBone = AddNode("bone");
    KPqxNode *lMesh = AddSkinnedMesh("mesh", {{lBone, Translation(0, 5, 0)}}, KPqxAffineMatrix(), lCarrier);

    mManager->CompleteBindPoses(mScene);

    KPqxPose *lPose = OnlyBindPose();
    ASSERT_NE(lPose, nullptr);
    ASSERT_EQ(lPose->GetCount(), 2);
    EXPECT_EQ(lPose->GetNode(0), lMesh);
    ExpectMatrix(lPose->GetMatrix(0), Translation(10, 0, 0), "mesh at its global transform");
    ExpectMatrix(lPose->GetMatrix(1), Translation(10, 5, 0), "bone moved with the mesh");
}

TEST_F(KPqxBindPoses, ASkinWithoutClustersStillMakesThePoseAndANullSceneNothing)
{
    AddSkinnedMesh("bare", {});
    // The null call comes first, while the scene has no pose, so the zero count proves that it did
    // no work.
    mManager->CompleteBindPoses(nullptr);
    EXPECT_EQ(mScene->GetPoseCount(), 0);

    mManager->CompleteBindPoses(mScene);
    KPqxPose *lPose = OnlyBindPose();
    ASSERT_NE(lPose, nullptr);
    EXPECT_EQ(lPose->GetCount(), 0);
}

// Add returns the entry's index, or -1 for a refusal.
TEST_F(KPqxBindPoses, APoseKeepsOneEntryPerNodeAndRefusesWhatItCannotHold)
{
    KPqxNode *lNode = AddNode("node");
    KPqxPose *lPose = KPqxPose::Create(mManager, "pose");
    lPose->SetIsBindPose(true);
    mScene->AddPose(lPose);
    EXPECT_EQ(lPose->Add(nullptr, KPqxMatrix(), false, true), -1);
    EXPECT_EQ(lPose->Add(lNode, Translation(1, 0, 0), false, true), 0);
    // A repeated node gives the index of its existing entry, and neither the new matrix nor the
    // new local flag is taken over.
    EXPECT_EQ(lPose->Add(lNode, Translation(2, 0, 0), true, true), 0);
    EXPECT_EQ(lPose->GetCount(), 1);
    ExpectMatrix(lPose->GetMatrix(0), Translation(1, 0, 0), "kept");
    EXPECT_FALSE(lPose->IsLocalMatrix(0));
    EXPECT_EQ(lPose->GetNode(1), nullptr);
    // An index out of range yields a null node or an identity matrix, not an error.
    ExpectMatrix(lPose->GetMatrix(-1), KPqxAffineMatrix(), "out of range");

    // With multiple bind poses not allowed a node in another bind pose with another matrix is
    // refused; a rest pose takes it.
    KPqxPose *lSecond = KPqxPose::Create(mManager, "second");
    lSecond->SetIsBindPose(true);
    mScene->AddPose(lSecond);
    EXPECT_EQ(lSecond->Add(lNode, KPqxMatrix(), false, false), -1);
    EXPECT_EQ(lSecond->Add(lNode, KPqxMatrix(), false, true), 0);
    KPqxPose *lRest = KPqxPose::Create(mManager, "rest");
    EXPECT_EQ(lRest->Add(lNode, KPqxMatrix(), false, false), 0);

    KPqxArray<KPqxPose *> lPoses;
    KPqxArray<int> lIndices;
    // The arrays list the bind poses that hold the node, in the order they were added to the
    // scene. The rest pose holds it too but is not reported.
    EXPECT_TRUE(KPqxIsBindPoseMember(mManager, lNode, lPoses, lIndices));
    ASSERT_EQ(lPoses.GetCount(), 2);
    EXPECT_EQ(lPoses[0], lPose);
    EXPECT_EQ(lPoses[1], lSecond);
    EXPECT_FALSE(KPqxIsBindPoseMember(mManager, AddNode("outside"), lPoses, lIndices));
}

// A turn of 90 degrees about z takes the child's (1, 0, 0) to (0, 1, 0); the parent's translation
// then lifts it to (0, 1, 3).
TEST_F(KPqxBindPoses, AGlobalTransformComposesTheParentsLocalTransforms)
{
    KPqxNode *lParent = AddNode("parent");
    lParent->LclRotation.Set(pqxDouble3{{0.0, 0.0, 90.0}});
    lParent->LclTranslation.Set(pqxDouble3{{0.0, 0.0, 3.0}});
    KPqxNode *lChild = AddNode("child", lParent);
    lChild->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});

    const KPqxVector4 lT = lChild->EvaluateGlobalTransform().GetT();
    EXPECT_NEAR(lT[0], 0.0, 1e-12);
    EXPECT_NEAR(lT[1], 1.0, 1e-12);
    EXPECT_NEAR(lT[2], 3.0, 1e-12);
    lChild->LclRotation.Set(pqxDouble3{{13.2, 24.35, 7.57}});
    // With the parent unrotated, the global rotation must give back the child's own three angles,
    // which checks that composing and decomposing agree on the rotation order.
    lParent->LclRotation.Set(pqxDouble3{{0.0, 0.0, 0.0}});
    const KPqxVector4 lR = lChild->EvaluateGlobalTransform().GetR();
    EXPECT_NEAR(lR[0], 13.2, 1e-9);
    EXPECT_NEAR(lR[1], 24.35, 1e-9);
    EXPECT_NEAR(lR[2], 7.57, 1e-9);

    // Created in the manager instead of a scene, the node evaluates to the identity even though
    // its local translation is 4 along x.
    KPqxNode *lLoose = KPqxNode::Create(mManager, "in no scene");
    lLoose->LclTranslation.Set(pqxDouble3{{4.0, 0.0, 0.0}});
    ExpectMatrix(lLoose->EvaluateGlobalTransform(), KPqxAffineMatrix(), "no scene");
}

} // namespace pqx_bind_poses_test
