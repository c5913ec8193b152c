// Bind and rest poses: their entries and the checks that keep one matrix per node, the queries
// over scenes and managers, what a destroyed node leaves behind, and the bind-pose check of a
// skinned mesh against its skeleton, with Eigen as the oracle of the matrices.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxUserNotification.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_pose_test {

// The default matrix is the identity, and the row-vector convention keeps the translation in row
// 3, so At(3, 0) to At(3, 2) are x, y and z.
KPqxMatrix Translation(double x, double y, double z)
{
    KPqxMatrix lMatrix;
    lMatrix.At(3, 0) = x;
    lMatrix.At(3, 1) = y;
    lMatrix.At(3, 2) = z;
    return lMatrix;
}

/// A matrix in the row-vector convention from Eigen's column-vector transform.
KPqxAffineMatrix FromEigen(const Eigen::Affine3d &pTransform)
{
    // Eigen keeps the translation in column 3; transposing moves it to row 3. Translation3d(0, 0,
    // 4) thus ends up with 4 in At(3, 2).
    const Eigen::Matrix4d lRows = pTransform.matrix().transpose();
    KPqxAffineMatrix lMatrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lMatrix.At(r, c) = lRows(r, c);
    return lMatrix;
}

// Keeps the order of the array, so comparing the result with a list of names checks the order of
// the findings as well as their content.
std::vector<std::string> Names(const KPqxArray<KPqxNode *> &pNodes)
{
    std::vector<std::string> lNames;
    for (int i = 0; i < pNodes.GetCount(); ++i)
        lNames.push_back(pNodes[i]->GetName());
    return lNames;
}

/// Two scenes of one manager, and poses made in them.
class PqxPose : public ManagedObjects
{
protected:
    // The scenes are created in this order, and the manager's pose queries are expected to list
    // the poses of mScene before those of mOther.
    PqxPose()
        : mScene(KPqxScene::Create(mManager, "first"))
        , mOther(KPqxScene::Create(mManager, "second"))
    {
    }

    // Without a parent the node goes under the root node of its scene, the first scene by default.
    // Names need not be unique; several tests add more nodes with a name already used.
    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr, KPqxScene *pScene = nullptr)
    {
        KPqxScene *lScene = pScene ? pScene : mScene;
        KPqxNode *lNode = KPqxNode::Create(lScene, pName);
        (pParent ? pParent : lScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }

    KPqxPose *MakePose(const char *pName, bool pBind, KPqxScene *pScene = nullptr)
    {
        KPqxPose *lPose = KPqxPose::Create(pScene ? pScene : mScene, pName);
        // Set in both cases, since a pose starts out as a rest pose.
        lPose->SetIsBindPose(pBind);
        return lPose;
    }

    /// A skinned mesh under a root and the three-joint chain that deforms it:
    ///   root ─ group ─ mesh          (the mesh's skin: cluster 0 linked to joint1, 1 to joint3)
    ///        └ joint1 ─ joint2 ─ joint3
    /// The pose holds the nodes' global matrices; the clusters hold the matrices the mesh and the
    /// joints had when the skin was bound, with the whole rig elsewhere, so only their relative
    /// matrices agree with the pose's.
    void BuildRig()
    {
        mRoot = AddNode("root");
        mGroup = AddNode("group", mRoot);
        mMesh = AddNode("mesh", mGroup);
        mJoint1 = AddNode("joint1", mRoot);
        mJoint2 = AddNode("joint2", mJoint1);
        mJoint3 = AddNode("joint3", mJoint2);
        // Just the group and joint1 get a local translation; the mesh, joint2 and joint3 keep
        // their defaults although the pose gives them other matrices. The check can therefore pass
        // only by taking the matrices of posed nodes from the pose. The local values count for
        // nodes the pose leaves out.
        mGroup->LclTranslation.Set(pqxDouble3{{0.0, 0.0, 4.0}});
        mJoint1->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});

        using Eigen::AngleAxisd, Eigen::Translation3d, Eigen::Vector3d;
        const Eigen::Affine3d lGroup(Translation3d(0, 0, 4));
        // Each global is the parent's global times the local transform, parent on the left. Joint3
        // also carries a scale along one axis, so the matrices compared are not all rigid.
        const Eigen::Affine3d lMesh = lGroup * Translation3d(0, 1, 0) * AngleAxisd(0.3, Vector3d::UnitY());
        const Eigen::Affine3d lJoint1 = Translation3d(1, 0, 0) * AngleAxisd(0.5, Vector3d::UnitZ());
        const Eigen::Affine3d lJoint2 = lJoint1 * Translation3d(0, 2, 0) * AngleAxisd(-0.4, Vector3d::UnitX());
        const Eigen::Affine3d lJoint3 = lJoint2 * Translation3d(0, 2, 0) * Eigen::Scaling(1.0, 2.0, 1.0);
        const std::pair<KPqxNode *, Eigen::Affine3d> lGlobals[] = {
            {mGroup, lGroup}, {mMesh, lMesh}, {mJoint1, lJoint1}, {mJoint2, lJoint2}, {mJoint3, lJoint3}};
        // The root gets no matrix here, so no pose made from this list has an entry for it, and
        // the check must accept that. The list is appended to, so BuildRig may run once per test.
        for (const auto &[lNode, lGlobal] : lGlobals)
            mGlobals.push_back({lNode, FromEigen(lGlobal)});

        // Bound with the rig turned and moved as a whole.
        const Eigen::Affine3d lBoundRig = Translation3d(-3, 7, 2) * AngleAxisd(1.1, Vector3d(1, 2, 3).normalized());
        KPqxMesh *lGeometry = KPqxMesh::Create(mScene, "mesh");
        mMesh->SetNodeAttribute(lGeometry);
        KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
        lGeometry->AddDeformer(lSkin);
        // Joint2 gets no cluster. It matters to the check as the parent of a linked joint, which
        // lets the tests tell a missing link from a missing ancestor of a link.
        for (const auto &[lLink, lLinkGlobal] : {std::pair{mJoint1, lJoint1}, std::pair{mJoint3, lJoint3}}) {
            KPqxCluster *lCluster = KPqxCluster::Create(mScene, lLink->GetName());
            lCluster->SetLink(lLink);
            // The common factor on the left cancels in the relative matrix: inverse(B * L) * (B *
            // M) = inverse(L) * M. Both matrices of a cluster must carry the same factor, or every
            // pose would be reported as mismatched.
            lCluster->SetTransformMatrix(FromEigen(lBoundRig * lMesh));
            lCluster->SetTransformLinkMatrix(FromEigen(lBoundRig * lLinkGlobal));
            lSkin->AddCluster(lCluster);
        }
    }

    /// A bind pose of the nodes but those left out, joint3's matrix moved by the disturbance.
    KPqxPose *Pose(const std::vector<KPqxNode *> &pLeftOut, double pDisturbance = 0.0)
    {
        KPqxPose *lPose = MakePose("bind", true);
        for (const auto &[lNode, lGlobal] : mGlobals) {
            if (std::find(pLeftOut.begin(), pLeftOut.end(), lNode) != pLeftOut.end())
                continue;
            // A copy, so the disturbance does not reach mGlobals and the next pose starts from the
            // true matrices.
            KPqxMatrix lMatrix = lGlobal;
            if (lNode == mJoint3)
                lMatrix.At(3, 1) += pDisturbance;
            // The matrices are global, hence false. Multiple bind poses are allowed because a node
            // may still be held by an earlier bind pose, and a disturbed matrix would then be
            // refused.
            lPose->Add(lNode, lMatrix, false, true);
        }
        return lPose;
    }

    // Null until BuildRig has run; tests that do not call it must not use them.
    KPqxNode *mRoot = nullptr, *mGroup = nullptr, *mMesh = nullptr;
    KPqxNode *mJoint1 = nullptr, *mJoint2 = nullptr, *mJoint3 = nullptr;
    std::vector<std::pair<KPqxNode *, KPqxMatrix>> mGlobals;

    KPqxScene *mScene;
    KPqxScene *mOther;
};

TEST_F(PqxPose, AddKeepsOneMatrixPerNodeUnlessMultipleBindPosesAreAllowed)
{
    // Who holds the node before the call, and with which matrix: the identity moved by the
    // difference in element [3][0].
    enum Holder
    {
        eNobody,
        eThisPose,
        eBindPoseOfOtherScene,
        eRestPoseOfOtherScene
    };
    // mExpected is what Add returns: the index of the node's entry, or -1 when it is refused.
    struct Row
    {
        const char *mCase;
        bool mIsBindPose;
        Holder mHolder;
        double mDifference;
        bool mAllowMultiple;
        int mExpected;
    };
    // The differences 1e-7 and 2e-6 lie on either side of the tolerance. A conflict with another
    // pose counts when both are bind poses, even across scenes; a conflict with the pose's own
    // entry counts for rest poses too.
    const Row lRows[] = {
        {"a new node", true, eNobody, 0.0, false, 1},
        {"the own entry, allowed", true, eThisPose, 1.0, true, 1},
        {"the own entry beyond the tolerance", true, eThisPose, 2e-6, false, -1},
        {"the own entry within the tolerance", true, eThisPose, 1e-7, false, 1},
        {"the own entry of a rest pose beyond the tolerance", false, eThisPose, 2e-6, false, -1},
        {"another bind pose's other matrix", true, eBindPoseOfOtherScene, 1.0, false, -1},
        {"another bind pose's other matrix, allowed", true, eBindPoseOfOtherScene, 1.0, true, 1},
        {"another bind pose's matrix within the tolerance", true, eBindPoseOfOtherScene, 1e-7, false, 1},
        {"a rest pose beside another bind pose", false, eBindPoseOfOtherScene, 1.0, false, 1},
        {"a bind pose beside another rest pose", true, eRestPoseOfOtherScene, 1.0, false, 1},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mCase);
        // A new node for each row, so the poses left by earlier rows do not hold it and cannot
        // influence the answer.
        KPqxNode *lNode = AddNode("node");
        KPqxPose *lPose = MakePose("pose", r.mIsBindPose);
        // Takes index 0, so the node under test lands at 1 and a returned 0 cannot pass for
        // success.
        ASSERT_EQ(lPose->Add(AddNode("first entry"), KPqxMatrix(), false, true), 0);
        KPqxMatrix lHeld = Translation(5, 0, 0);
        if (r.mHolder == eThisPose) {
            // Stored as a local matrix, while the later call asks for a global one; a changed flag
            // would show that the entry had been overwritten.
            ASSERT_EQ(lPose->Add(lNode, lHeld, true, true), 1);
        }
        if (r.mHolder == eBindPoseOfOtherScene || r.mHolder == eRestPoseOfOtherScene) {
            // The holder lives in the other scene but takes a node of the first one, so the
            // conflict has to be found from the node and not by searching the pose's own scene.
            KPqxPose *lHolder = MakePose("holder", r.mHolder == eBindPoseOfOtherScene, mOther);
            lHolder->Add(AddNode("other", nullptr, mOther), KPqxMatrix(), false, true);
            ASSERT_EQ(lHolder->Add(lNode, lHeld, false, true), 1);
        }
        KPqxMatrix lAsked = lHeld;
        lAsked.At(3, 0) += r.mDifference;
        const int lCount = lPose->GetCount();
        EXPECT_EQ(lPose->Add(lNode, lAsked, false, r.mAllowMultiple), r.mExpected);
        // For an own entry, success means that the node is already there, not that the asked
        // matrix was stored. With a difference of 1.0 and multiple poses allowed, Add returns 1
        // and the matrix still has 5 in At(3, 0), not 6.
        if (r.mHolder == eThisPose) {
            // The entry the node had keeps its matrix and its flag.
            EXPECT_EQ(lPose->GetCount(), lCount);
            EXPECT_EQ(lPose->GetMatrix(1).Compare(lHeld, 0.0), 0);
            EXPECT_TRUE(lPose->IsLocalMatrix(1));
        } else if (r.mExpected >= 0) {
            EXPECT_EQ(lPose->GetNode(r.mExpected), lNode);
            EXPECT_EQ(lPose->GetMatrix(r.mExpected).Compare(lAsked, 0.0), 0);
        } else {
            EXPECT_EQ(lPose->GetCount(), lCount);
        }
    }
    // A null node is refused even where multiple bind poses are allowed.
    EXPECT_EQ(MakePose("nulls", true)->Add(nullptr, KPqxMatrix(), false, true), -1);
}

TEST_F(PqxPose, EntriesOutOfRangeAndRemoval)
{
    KPqxPose *lPose = MakePose("pose", false);
    KPqxNode *lNodes[] = {AddNode("a"), AddNode("b"), AddNode("c")};
    // The x translation equals the index and b alone is local, so each entry can still be
    // recognised after a removal shifts it.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(lPose->Add(lNodes[i], Translation(i, 0, 0), i == 1, true), i);
    // The nearest indices outside the range 0 to 2. Reads there answer with neutral values: the
    // identity, null, false and empty names.
    for (int lBad : {-1, 3}) {
        SCOPED_TRACE(lBad);
        EXPECT_EQ(lPose->GetMatrix(lBad).Compare(KPqxMatrix(), 0.0), 0);
        EXPECT_EQ(lPose->GetNode(lBad), nullptr);
        EXPECT_EQ(lPose->GetEntry(lBad), nullptr);
        EXPECT_FALSE(lPose->IsLocalMatrix(lBad));
        EXPECT_STREQ(lPose->GetNodeName(lBad).GetInitialName(), "");
        EXPECT_STREQ(lPose->GetNodeName(lBad).GetCurrentName(), "");
    }
    // The two calls out of range must change nothing. Removing entry 0 then closes the gap: b
    // moves from 1 to 0 and c from 2 to 1, so indices a caller kept are no longer valid.
    lPose->Remove(-1);
    lPose->Remove(3);
    lPose->Remove(0);
    ASSERT_EQ(lPose->GetCount(), 2);
    EXPECT_EQ(lPose->GetNode(0), lNodes[1]);
    EXPECT_EQ(lPose->GetNode(1), lNodes[2]);
    EXPECT_TRUE(lPose->IsLocalMatrix(0));
    EXPECT_EQ(lPose->GetMatrix(1).Compare(Translation(2, 0, 0), 0.0), 0);
    EXPECT_EQ(lPose->Find(lNodes[0]), -1);
    EXPECT_EQ(lPose->Find(lNodes[2]), 1);
    // Removal also undoes the node's own record of the pose; otherwise the node would go on
    // counting a pose that no longer holds it.
    EXPECT_EQ(lNodes[0]->GetPoseReferenceCount(), 0);
    EXPECT_EQ(MakePose("empty", true)->Find(lNodes[1]), -1);
}

TEST_F(PqxPose, NamesAreFoundWithoutTheirPrefixes)
{
    KPqxPose *lPose = MakePose("pose", true);
    lPose->Add(AddNode("Model::Spine"), KPqxMatrix(), false, true);
    KPqxNode *lHips = AddNode("Model::Hips");
    // Renaming changes the current name and leaves the initial one, which gives this entry two
    // different names to be found by.
    lHips->SetName("Renamed::Pelvis");
    lPose->Add(lHips, KPqxMatrix(), false, true);

    const KPqxNameHandler lName = lPose->GetNodeName(1);
    EXPECT_STREQ(lName.GetInitialName(), "Model::Hips");
    EXPECT_STREQ(lName.GetCurrentName(), "Renamed::Pelvis");

    struct Row
    {
        const char *mInitial;
        const char *mCurrent;
        int mMode;
        int mExpected;
    };
    // Mode 1 compares initial names, mode 2 current names, 3 both and 0 neither. Prefixes are
    // dropped on both sides, so "Other::Hips" finds "Model::Hips", but case counts. For "Spine"
    // and "Pelvis" in mode 3 both entries match, and the answer is 0.
    const Row lRows[] = {
        {"Hips", "", 1, 1},          {"Other::Hips", "", 1, 1}, {"Model::Hips", "", 2, -1},
        {"", "Pelvis", 2, 1},        {"", "Pelvis", 1, -1},     {"Spine", "Pelvis", 3, 0},
        {"hips", "pelvis", 3, -1},   {"Hips", "", 0, -1},
    };
    for (const Row &r : lRows) {
        KPqxNameHandler lRecord(r.mInitial);
        lRecord.SetCurrentName(r.mCurrent);
        EXPECT_EQ(lPose->FindByName(lRecord, r.mMode), r.mExpected)
            << r.mInitial << " / " << r.mCurrent << " mode " << r.mMode;
    }
}

TEST_F(PqxPose, KindTypeNameAndCopy)
{
    KPqxPose *lPose = KPqxPose::Create(mManager, "new");
    EXPECT_TRUE(lPose->IsRestPose());
    EXPECT_FALSE(lPose->IsBindPose());
    EXPECT_STREQ(lPose->GetTypeName(), "RestPose");
    lPose->SetIsBindPose(true);
    EXPECT_STREQ(lPose->GetTypeName(), "BindPose");
    // The cast picks the overload that takes an object; a bare nullptr would not say which one is
    // meant.
    EXPECT_EQ(KPqxPose::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);

    KPqxPose *lTarget = MakePose("target", false);
    KPqxNode *lNode = AddNode("node");
    lTarget->Add(lNode, Translation(1, 2, 3), false, true);
    // Copy takes over the kind and the name. The source has no entries, so the one left in the
    // target shows that copying does not clear them either.
    lTarget->Copy(*lPose);
    EXPECT_TRUE(lTarget->IsBindPose());
    ASSERT_EQ(lTarget->GetCount(), 1);
    EXPECT_EQ(lTarget->GetNode(0), lNode);
    EXPECT_STREQ(lTarget->GetName(), "new");
    lTarget->Copy(*MakePose("rest", false));
    EXPECT_TRUE(lTarget->IsRestPose());
    EXPECT_EQ(lPose->GetCount(), 0) << "the entries are not copied";
}

TEST_F(PqxPose, QueriesAppendThePosesHoldingANodeByKind)
{
    KPqxNode *lNode = AddNode("node");
    KPqxPose *lRest = MakePose("rest", false);
    lRest->Add(lNode, KPqxMatrix(), true, true);
    // Of the right kind but without the node, so it must not turn up in any result.
    MakePose("empty bind", true);
    KPqxPose *lLater = MakePose("later", true);
    // Two entries ahead of the node put it at index 2, which tells the reported index from a plain
    // 0.
    lLater->Add(AddNode("before"), KPqxMatrix(), false, true);
    lLater->Add(AddNode("also before"), KPqxMatrix(), false, true);
    lLater->Add(lNode, KPqxMatrix(), false, true);
    KPqxPose *lOtherScene = MakePose("other scene", true, mOther);
    lOtherScene->Add(lNode, KPqxMatrix(), false, true);
    // Belongs to the manager but to no scene, so neither form of the query reaches it.
    KPqxPose::Create(mManager, "in no scene")->Add(lNode, KPqxMatrix(), false, true);

    // What the caller had stays in front.
    KPqxArray<KPqxPose *> lPoses;
    KPqxArray<int> lIndices;
    // Placeholders that would be lost if a query cleared the arrays. Poses and indices are
    // parallel: the pose at position 1 holds the node at the index stored at position 1.
    lPoses.Add(nullptr);
    lIndices.Add(99);
    EXPECT_TRUE(KPqxPose::FindBindPosesWithNode(mScene, lNode, lPoses, lIndices));
    ASSERT_EQ(lPoses.GetCount(), 2);
    EXPECT_EQ(lPoses[1], lLater);
    EXPECT_EQ(lIndices[0], 99);
    EXPECT_EQ(lIndices[1], 2);

    // The manager's form walks the scenes in order; a node no pose holds adds nothing.
    EXPECT_TRUE(KPqxPose::FindBindPosesWithNode(mManager, lNode, lPoses, lIndices));
    ASSERT_EQ(lPoses.GetCount(), 4);
    EXPECT_EQ(lPoses[2], lLater);
    EXPECT_EQ(lPoses[3], lOtherScene);
    // The return value tells whether this call added something; the arrays already hold four poses
    // and the answer is still false.
    EXPECT_FALSE(KPqxPose::FindBindPosesWithNode(mManager, AddNode("alone"), lPoses, lIndices));
    EXPECT_FALSE(KPqxPose::FindBindPosesWithNode(static_cast<const KPqxScene *>(nullptr), lNode, lPoses, lIndices));
    EXPECT_EQ(lPoses.GetCount(), 4);

    KPqxArray<KPqxPose *> lRestPoses, lAll;
    KPqxArray<int> lRestIndices, lAllIndices;
    EXPECT_TRUE(KPqxPose::FindRestPosesWithNode(mManager, lNode, lRestPoses, lRestIndices));
    ASSERT_EQ(lRestPoses.GetCount(), 1);
    EXPECT_EQ(lRestPoses[0], lRest);
    EXPECT_FALSE(KPqxPose::FindRestPosesWithNode(mOther, lNode, lRestPoses, lRestIndices));
    EXPECT_TRUE(KPqxPose::FindPosesWithNode(mScene, lNode, lAll, lAllIndices));
    EXPECT_EQ(lAll.GetCount(), 2);
    // Appends without looking for duplicates: rest and later are there from the scene query, and
    // the manager adds rest, later and the other scene's pose, 2 + 3 = 5.
    EXPECT_TRUE(KPqxPose::FindPosesWithNode(mManager, lNode, lAll, lAllIndices));
    EXPECT_EQ(lAll.GetCount(), 5);
}

TEST_F(PqxPose, ADestroyedNodeLeavesEveryPoseAndAnEndedPoseEveryNode)
{
    KPqxNode *lKept = AddNode("kept");
    KPqxNode *lGone = AddNode("gone");
    KPqxPose *lInScene = MakePose("in the scene", true);
    KPqxPose *lLoose = KPqxPose::Create(mManager, "in no scene");
    // One pose in a scene and one outside, both with the doomed node first, so its removal has to
    // shift the kept node from index 1 to 0 in each.
    for (KPqxPose *lPose : {lInScene, lLoose}) {
        lPose->Add(lGone, Translation(1, 0, 0), false, true);
        lPose->Add(lKept, Translation(2, 0, 0), false, true);
    }
    EXPECT_EQ(lGone->GetPoseReferenceCount(), 2);
    lGone->Destroy();
    for (KPqxPose *lPose : {lInScene, lLoose}) {
        ASSERT_EQ(lPose->GetCount(), 1);
        EXPECT_EQ(lPose->GetNode(0), lKept);
        EXPECT_EQ(lPose->GetMatrix(0).Compare(Translation(2, 0, 0), 0.0), 0);
    }

    // The other way round the node forgets the pose, so destroying it later touches nothing.
    lLoose->Destroy();
    // Falls from 2 to 1 when the loose pose ends. Without this the node would still refer to a
    // destroyed pose when it is destroyed itself.
    EXPECT_EQ(lKept->GetPoseReferenceCount(), 1);
    lKept->Destroy();
    EXPECT_EQ(lInScene->GetCount(), 0);

    // Ending the manager ends poses and nodes in any order.
    MakePose("last", true)->Add(AddNode("last node"), KPqxMatrix(), false, true);
    mManager->Destroy();
    // The manager is gone at this point; clearing the pointer keeps later code from reaching it
    // through the fixture.
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(PqxPose, TheCheckFindsWhatTheBindPoseLacksOrMisplaces)
{
    BuildRig();
    using NameList = std::vector<std::string>;
    // mFirstCode is left by CheckBindPose, which stops at the first fault; mLastCode by
    // ValidateBindPose, which goes on and fills the four lists. The code is -1 on a pose that has
    // had no fault.
    struct Row
    {
        const char *mCase;
        std::vector<KPqxNode *> mLeftOut;
        double mDisturbance;
        double mTolerance;
        bool mValid;
        int mFirstCode;
        int mLastCode;
        NameList mAncestors, mLinks, mLinkAncestors, mMismatched;
    };
    // A node may stand in two lists but is not repeated needlessly: in the last row joint1 is both
    // a missing ancestor and a missing link, yet not listed again as the ancestor of joint3. The
    // disturbance of 1e-4 fails against 1e-6 and passes against 1e-3.
    const Row lRows[] = {
        {"complete", {}, 0.0, 1e-9, true, -1, -1, {}, {}, {}, {}},
        {"a missing ancestor", {mGroup}, 0.0, 1e-9, false, 3, 3, {"group"}, {}, {}, {}},
        {"a missing link", {mJoint3}, 0.0, 1e-9, false, 4, 4, {}, {"joint3"}, {}, {}},
        {"a missing link and its parent", {mJoint2, mJoint3}, 0.0, 1e-9, false, 4, 5, {}, {"joint3"}, {"joint2"}, {}},
        {"a disturbed link", {}, 1e-4, 1e-6, false, 6, 6, {}, {}, {}, {"joint3"}},
        {"a disturbance within the tolerance", {}, 1e-4, 1e-3, true, -1, -1, {}, {}, {}, {}},
        {"every fault once", {mGroup, mJoint1, mJoint3}, 0.0, 1e-9, false, 3, 4, {"group", "joint1"},
         {"joint1", "joint3"}, {}, {}},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mCase);
        // A new pose per row, because a valid check does not reset the error code and the expected
        // -1 would not survive an earlier fault.
        KPqxPose *lPose = Pose(r.mLeftOut, r.mDisturbance);
        EXPECT_EQ(lPose->CheckBindPose(mRoot, r.mTolerance), r.mValid);
        EXPECT_EQ(lPose->GetLastErrorID(), r.mFirstCode);
        KPqxArray<KPqxNode *> lAncestors, lLinks, lLinkAncestors, lMismatched;
        EXPECT_EQ(lPose->ValidateBindPose(mRoot, &lAncestors, &lLinks, &lLinkAncestors, &lMismatched, r.mTolerance),
                  r.mValid);
        EXPECT_EQ(lPose->GetLastErrorID(), r.mLastCode);
        EXPECT_EQ(Names(lAncestors), r.mAncestors);
        EXPECT_EQ(Names(lLinks), r.mLinks);
        EXPECT_EQ(Names(lLinkAncestors), r.mLinkAncestors);
        EXPECT_EQ(Names(lMismatched), r.mMismatched);
        lPose->Destroy();
    }
}

TEST_F(PqxPose, TheCheckNeedsABindPoseAndARoot)
{
    BuildRig();
    KPqxPose *lRest = MakePose("rest", false);
    // Both faults are present, a rest pose and a null root; the kind is checked first.
    EXPECT_FALSE(lRest->CheckBindPose(nullptr, 1e-6));
    EXPECT_EQ(lRest->GetLastErrorID(), KPqxPose::eNotABindPose);
    EXPECT_STREQ(lRest->GetLastErrorString(), "This object is not a BindPose.");

    KPqxPose *lBind = Pose({});
    EXPECT_FALSE(lBind->CheckBindPose(nullptr, 1e-6));
    EXPECT_EQ(lBind->GetLastErrorID(), KPqxPose::eNullRoot);
    EXPECT_STREQ(lBind->GetLastErrorString(), "The pRoot pointer is NULL.");
    // A valid result leaves the last fault's code.
    EXPECT_TRUE(lBind->CheckBindPose(mRoot, 1e-9));
    EXPECT_EQ(lBind->GetLastErrorID(), KPqxPose::eNullRoot);
    // With no entries there is nothing to hold against the rig, so even a tolerance of zero
    // passes.
    EXPECT_TRUE(MakePose("empty", true)->CheckBindPose(mRoot, 0.0));
}

TEST_F(PqxPose, ARootChildLeftOutPassesOnlyWhereItMovesNothing)
{
    BuildRig();
    // The group is a child of a root that is neither geometry nor skeleton: left out at the
    // identity it changes no global matrix and is not reported; moved, it is a missing ancestor,
    // and the verdict never turns back to valid.
    KPqxPose *lPose = Pose({mGroup});
    KPqxArray<KPqxNode *> lAncestors;
    // Lists the caller does not want may be null; the verdict does not depend on them.
    EXPECT_FALSE(lPose->ValidateBindPose(mRoot, &lAncestors, nullptr, nullptr, nullptr, 1e-9));
    EXPECT_EQ(Names(lAncestors), std::vector<std::string>{"group"});
    // Changes the scene after the pose was made: the check reads the left-out node's transform
    // when it runs, so the same pose now passes.
    mGroup->LclTranslation.Set(pqxDouble3{{0.0, 0.0, 0.0}});
    EXPECT_TRUE(lPose->CheckBindPose(mRoot, 1e-9));

    // Below a skeleton root the exception does not hold.
    mRoot->SetNodeAttribute(KPqxSkeleton::Create(mScene, "skeleton"));
    EXPECT_FALSE(lPose->CheckBindPose(mRoot, 1e-9));
    EXPECT_EQ(lPose->GetLastErrorID(), KPqxPose::eMissingAncestors);
}

TEST_F(PqxPose, TheReportNamesTheFindingsUnderTheBindPoseEntries)
{
    BuildRig();
    KPqxUserNotification *lNotification = mManager->CreateUserNotification("", "");
    ASSERT_NE(lNotification, nullptr);
    // Leaves out one node for each of three faults: the group above the mesh, the linked joint3,
    // and joint2 between joint1 and joint3. No matrix is disturbed, so the fourth entry stays
    // empty.
    EXPECT_FALSE(Pose({mGroup, mJoint2, mJoint3}, 0.0)->ReportBindPose(mRoot, lNotification, 1e-9));
    const std::pair<int, std::vector<std::string>> lExpected[] = {
        {KPqxUserNotification::eBindPoseMissingAncestors, {"group"}},
        {KPqxUserNotification::eBindPoseMissingLinks, {"joint3"}},
        {KPqxUserNotification::eBindPoseMissingLinkAncestors, {"joint2"}},
        {KPqxUserNotification::eBindPoseMismatchedMatrices, {}},
    };
    for (const auto &[lEntry, lNames] : lExpected) {
        std::vector<std::string> lDetails;
        for (int i = 0; i < lNotification->GetDetailCount(lEntry); ++i)
            lDetails.push_back(lNotification->GetDetail(lEntry, i));
        EXPECT_EQ(lDetails, lNames) << lNotification->GetEntryTitle(lEntry);
    }

    EXPECT_FALSE(MakePose("not bound", false)->ReportBindPose(mRoot, lNotification, 1e-9));
    ASSERT_EQ(lNotification->GetDetailCount(KPqxUserNotification::eBindPoseInvalidObject), 1);
    EXPECT_STREQ(lNotification->GetDetail(KPqxUserNotification::eBindPoseInvalidObject, 0), "not bound");
    // Has to come before the next report. The notification keeps what was raised, and that report
    // raises this entry, without a detail since there is no root to name.
    EXPECT_FALSE(lNotification->IsRaised(KPqxUserNotification::eBindPoseInvalidRoot));
    EXPECT_FALSE(Pose({})->ReportBindPose(nullptr, lNotification, 1e-9));
    EXPECT_TRUE(lNotification->IsRaised(KPqxUserNotification::eBindPoseInvalidRoot));
    EXPECT_EQ(lNotification->GetDetailCount(KPqxUserNotification::eBindPoseInvalidRoot), 0);

    // Without a notification the report only checks, stopping at the first fault.
    KPqxPose *lUnreported = Pose({mGroup, mJoint3});
    EXPECT_FALSE(lUnreported->ReportBindPose(mRoot, nullptr, 1e-9));
    // Joint3 is missing as well; a check that ran on would have left the code for missing links
    // instead.
    EXPECT_EQ(lUnreported->GetLastErrorID(), KPqxPose::eMissingAncestors);
}

} // namespace pqx_pose_test
