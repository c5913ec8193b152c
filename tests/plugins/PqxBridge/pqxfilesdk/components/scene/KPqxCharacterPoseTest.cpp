// The character pose: its pose scene and pose character, the copy of another pose's hierarchy
// and character bound by node name, reset, and the pose scene that outlives the pose.
#include "scene/KPqxCharacterPose.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_character_pose_test {

/// The names below the node, depth first, a child's subtree in brackets after it.
std::string Tree(const KPqxNode *pNode)
{
    // The walk leaves out the name of the node it starts from, so a node without children gives an
    // empty string. A root holding Hips with a child Spine gives "Hips[Spine]", and a second such
    // subtree is appended after a space.
    std::string lText;
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        const KPqxNode *lChild = pNode->GetChild(i);
        lText += std::string(i ? " " : "") + lChild->GetName();
        // A leaf is written as its bare name; without this check it would be followed by an empty
        // pair of brackets.
        if (lChild->GetChildCount())
            lText += "[" + Tree(lChild) + "]";
    }
    return lText;
}

// Fixture with two poses in one scene: the tests fill mSource and copy it into mPose, which starts
// out empty.
class PqxCharacterPose : public ManagedObjects
{
protected:
    PqxCharacterPose()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mSource(KPqxCharacterPose::Create(mScene, "source"))
        , mPose(KPqxCharacterPose::Create(mScene, "pose"))
    {
    }
    ~PqxCharacterPose() override
    {
        // The manager is destroyed here and the pointer cleared because the base destructor runs
        // after this one and must not find a pointer to a destroyed manager.
        mManager->Destroy();
        mManager = nullptr;
    }

    /// Hips -> Spine in the source pose, link 0 on "Hips" and link 9 on "Spine" with values
    /// apart from the defaults.
    void FillSource()
    {
        // The nodes are made before the links, since each link stores a pointer to its node.
        KPqxNode *lHips = mSource->GetRootNode()->AddNewChild("Hips");
        KPqxNode *lSpine = lHips->AddNewChild("Spine");
        KPqxCharacterLink lLink;
        lLink.mNode = lHips;
        lLink.mName = "hips link";
        lLink.mOffsetT = KPqxVector4(1.0, 2.0, 3.0);
        lLink.mOffsetR = KPqxVector4(10.0, 20.0, 30.0);
        lLink.mOffsetS = KPqxVector4(2.0, 2.0, 2.0);
        lLink.mParentOffsetR = KPqxVector4(5.0, 0.0, 0.0);
        lLink.mHasRotationSpace = true;
        // The flags are mixed so that a copy which switches the three axes all on or all off is
        // noticed.
        lLink.mRotationLimits.SetMinActive(true, false, true);
        lLink.mPreRotation = KPqxVector4(0.0, 90.0, 0.0);
        lLink.mPostRotation = KPqxVector4(0.0, 0.0, 45.0);
        lLink.mRotationOrder = 3;
        lLink.mAxisLength = 7.5;
        mSource->GetCharacter()->SetCharacterLink(eCharacterHips, lLink, true);
        // The same link object is reused, so the spine link repeats the hips values except for
        // node, name and axis length.
        lLink.mNode = lSpine;
        lLink.mName = "spine link";
        lLink.mAxisLength = 2.0;
        mSource->GetCharacter()->SetCharacterLink(eCharacterSpine, lLink, true);
    }
    KPqxCharacterLink LinkOf(KPqxCharacterPose *pPose, int pNodeId)
    {
        KPqxCharacterLink lLink;
        // The ASSERT macros cannot be used in a function that returns a value, so a missing link
        // is recorded as a failure and a default-constructed link is returned.
        EXPECT_TRUE(pPose->GetCharacter()->GetCharacterLink(pNodeId, &lLink)) << pNodeId;
        return lLink;
    }

    // Members are initialised in this order of declaration, and both poses are created in mScene,
    // so it has to stay first.
    KPqxScene *mScene;
    KPqxCharacterPose *mSource;
    KPqxCharacterPose *mPose;
};

TEST_F(PqxCharacterPose, ANewPoseHasAnEmptyHierarchyAndThePoseCharacter)
{
    KPqxScene *lPoseScene = mPose->GetPoseScene();
    ASSERT_NE(lPoseScene, nullptr);
    EXPECT_NE(lPoseScene, mSource->GetPoseScene());
    EXPECT_EQ(mPose->GetRootNode(), lPoseScene->GetRootNode());
    EXPECT_EQ(mPose->GetRootNode()->GetChildCount(), 0);
    ASSERT_EQ(lPoseScene->GetCharacterCount(), 1);
    EXPECT_EQ(mPose->GetCharacter(), lPoseScene->GetCharacter(0));
    EXPECT_STREQ(mPose->GetCharacter()->GetName(), "PoseCharacter");
    // The fixture creates "source" and then "pose", so the scene lists two poses and mPose is at
    // index 1.
    EXPECT_EQ(mScene->GetCharacterPoseCount(), 2);
    EXPECT_EQ(mScene->GetCharacterPose(1), mPose);
}

TEST_F(PqxCharacterPose, CopyClonesTheHierarchyAndBindsTheLinksToTheClonesByName)
{
    FillSource();
    mPose->Copy(*mSource);
    KPqxNode *lRoot = mPose->GetRootNode();
    ASSERT_EQ(Tree(lRoot), "Hips[Spine]");
    KPqxNode *lHips = lRoot->GetChild(0);
    KPqxNode *lSpine = lHips->GetChild(0);
    EXPECT_NE(lHips, mSource->GetRootNode()->GetChild(0));

    const KPqxCharacterLink lSourceHips = LinkOf(mSource, eCharacterHips);
    const KPqxCharacterLink lHipsLink = LinkOf(mPose, eCharacterHips);
    EXPECT_EQ(lHipsLink.mNode, lHips);
    // The link's name is not carried over: "hips link" in the source arrives as an empty string,
    // although the node and the values do arrive.
    EXPECT_EQ(lHipsLink.mName, "");
    EXPECT_EQ(lHipsLink.mOffsetT, lSourceHips.mOffsetT);
    EXPECT_EQ(lHipsLink.mOffsetR, lSourceHips.mOffsetR);
    EXPECT_EQ(lHipsLink.mOffsetS, lSourceHips.mOffsetS);
    EXPECT_EQ(lHipsLink.mParentOffsetR, lSourceHips.mParentOffsetR);
    EXPECT_TRUE(lHipsLink.mHasRotationSpace);
    // Each flag starts at the opposite of its expected value, so an accessor that writes nothing
    // fails the check.
    bool lX = false, lY = true, lZ = false;
    lHipsLink.mRotationLimits.GetMinActive(lX, lY, lZ);
    EXPECT_TRUE(lX && !lY && lZ);
    EXPECT_EQ(lHipsLink.mPreRotation, lSourceHips.mPreRotation);
    EXPECT_EQ(lHipsLink.mPostRotation, lSourceHips.mPostRotation);
    EXPECT_EQ(lHipsLink.mRotationOrder, 3);
    EXPECT_EQ(lHipsLink.mAxisLength, 7.5);
    const KPqxCharacterLink lSpineLink = LinkOf(mPose, eCharacterSpine);
    EXPECT_EQ(lSpineLink.mNode, lSpine);
    EXPECT_EQ(lSpineLink.mName, "");
    EXPECT_EQ(lSpineLink.mAxisLength, 2.0);
    // The binding is checked from both ends: the character's link property has the cloned node as
    // its source object, and the node counts one character link.
    EXPECT_EQ(mPose->GetCharacter()->FindProperty("SpineLink").GetSrcObject(0), lSpine);
    EXPECT_EQ(lSpine->GetCharacterLinkCount(), 1);

    // A second copy adds the hierarchy again; the links bind to the first node of each name.
    mPose->Copy(*mSource);
    EXPECT_EQ(Tree(lRoot), "Hips[Spine] Hips[Spine]");
    EXPECT_EQ(LinkOf(mPose, eCharacterHips).mNode, lHips);
    EXPECT_EQ(LinkOf(mPose, eCharacterSpine).mNode, lSpine);
    // The second Hips clone stays unlinked, because the name search stops at the clone made by the
    // first copy.
    EXPECT_EQ(lRoot->GetChild(1)->GetCharacterLinkCount(), 0);
}

TEST_F(PqxCharacterPose, CopyTakesTheSolverParametersAndTheInput)
{
    KPqxCharacter *lSource = mSource->GetCharacter();
    const double lVersion = 2.5;
    // Set reads the value through a pointer, so each value needs a named variable of the type that
    // the second argument announces.
    lSource->FindProperty("BpdVersion").Set(&lVersion, ePqxDouble);
    const int lMode = 2;
    lSource->FindProperty("ScaleCompensationMode").Set(&lMode, ePqxEnum);
    const pqxDouble3 lOffset{1.0, -2.0, 3.0};
    lSource->FindProperty("HipsTOffset").Set(&lOffset, ePqxDouble3);
    const bool lOn = true;
    lSource->FindProperty("MirrorMode").Set(&lOn, ePqxBool);
    // The input character lives in the outer scene, not in the source's pose scene, and the copy
    // is expected to point to this same object rather than to a clone.
    KPqxCharacter *lInput = KPqxCharacter::Create(mScene, "input");
    lSource->SetInput(eCharacterInputCharacter, lInput);

    mPose->Copy(*mSource);
    KPqxCharacter *lCopied = mPose->GetCharacter();
    for (int r = 0; r < KPqxCharacter::GetParameterCount(); ++r) {
        const KPqxCharacterParameter *lRow = KPqxCharacter::GetParameterRow(r);
        for (const char *lName : {lRow->mValueProperty, lRow->mModeProperty}) {
            // A parameter row may lack its value or its mode property, which shows as a null name
            // and is skipped.
            if (lName) {
                EXPECT_TRUE(lCopied->FindProperty(lName).CompareValue(lSource->FindProperty(lName))) << lName;
            }
        }
    }
    // The loop would also pass if both sides held the same defaults, so two properties are
    // compared with the numbers set above. BpdVersion has no row in the parameter table and is
    // covered here alone.
    EXPECT_EQ(lCopied->FindProperty("BpdVersion").Get<double>(ePqxDouble), 2.5);
    EXPECT_EQ(lCopied->FindProperty("ScaleCompensationMode").Get<int>(ePqxEnum), 2);
    EXPECT_EQ(lCopied->GetInputObject(), lInput);
    EXPECT_EQ(lCopied->GetInputType(), eCharacterInputCharacter);
}

TEST_F(PqxCharacterPose, CopyBindsTheControlSetByNameAndKeepsUnfoundLinksAsNames)
{
    FillSource();
    KPqxNode *lSourceHips = mSource->GetRootNode()->GetChild(0);
    // The ghost is a link target that will have no counterpart in the copy: it is added now, used
    // below and removed from the hierarchy before Copy runs.
    KPqxNode *lGhost = mSource->GetPoseScene()->GetRootNode()->AddNewChild("Ghost");
    KPqxControlSet &lSet = mSource->GetCharacter()->GetControlSet();
    lSet.SetType(eControlSetIkOnly);
    lSet.SetUseAxis(false);
    lSet.SetLockTransform(true);
    lSet.SetLockPick(true);
    lSet.SetControlSetLink(eCharacterHips, KPqxControlSetLink{lSourceHips, "control hips"});
    lSet.SetControlSetLink(eCharacterHead, KPqxControlSetLink{lGhost, "control head"});
    KPqxControlSetEffector lEffector;
    lEffector.mNode = lSourceHips;
    lEffector.mRotationActive = true;
    lSet.SetEffector(eHeadEffector, lEffector);
    // The effector object is reused, so the chest effector differs from the head effector in its
    // node alone.
    lEffector.mNode = lGhost;
    lSet.SetEffector(eChestEndEffector, lEffector);
    lSet.SetEffectorAux(eHeadEffector, lSourceHips, 1);
    lSet.SetEffectorAux(eHeadEffector, lSourceHips, 2);
    // Only the hierarchy under the pose root is searched: the ghost is not copied there.
    lGhost->SetName("Ghost elsewhere");
    mSource->GetRootNode()->RemoveChild(lGhost);

    mPose->Copy(*mSource);
    KPqxNode *lHips = mPose->GetRootNode()->GetChild(0);
    const KPqxControlSet &lCopied = mPose->GetCharacter()->GetControlSet();
    EXPECT_EQ(lCopied.GetType(), eControlSetIkOnly);
    // The source was set to false here, yet the copy is expected to read true, unlike the type and
    // the two locks, which arrive as they were set.
    EXPECT_TRUE(lCopied.GetUseAxis());
    EXPECT_TRUE(lCopied.GetLockTransform());
    EXPECT_TRUE(lCopied.GetLockPick());
    KPqxControlSetLink lLink;
    ASSERT_TRUE(lCopied.GetControlSetLink(eCharacterHips, &lLink));
    EXPECT_EQ(lLink.mNode, lHips);
    // Control set links keep their name in the copy, whereas the character links lose theirs.
    EXPECT_EQ(lLink.mName, "control hips");
    ASSERT_TRUE(lCopied.GetControlSetLink(eCharacterHead, &lLink));
    EXPECT_EQ(lLink.mNode, nullptr);
    EXPECT_EQ(lLink.mName, "control head");
    KPqxControlSetEffector lCopiedEffector;
    ASSERT_TRUE(lCopied.GetEffector(eHeadEffector, &lCopiedEffector));
    EXPECT_EQ(lCopiedEffector.mNode, lHips);
    EXPECT_TRUE(lCopiedEffector.mRotationActive);
    // An effector whose node has no counterpart is dropped as a whole, while the control set link
    // to the same ghost survives as a name with a null node.
    EXPECT_FALSE(lCopied.GetEffector(eChestEndEffector));
    KPqxNode *lAux = nullptr;
    ASSERT_TRUE(lCopied.GetEffectorAux(eHeadEffector, &lAux, 1));
    EXPECT_EQ(lAux, lHips);
    // Index 2 was set in the source just like index 1, but the copy is expected to report index 1
    // alone.
    EXPECT_FALSE(lCopied.GetEffectorAux(eHeadEffector, nullptr, 2));
}

TEST_F(PqxCharacterPose, ALinkWithANameAndNoNodeIsNotCopied)
{
    FillSource();
    KPqxCharacterLink lNameOnly;
    // The name matches a node that does get cloned, so the missing link in the copy comes from the
    // null node and not from a failed name search.
    lNameOnly.mName = "Hips";
    mSource->GetCharacter()->SetCharacterLink(eCharacterHead, lNameOnly, true);
    mPose->Copy(*mSource);
    EXPECT_FALSE(mPose->GetCharacter()->GetCharacterLink(eCharacterHead));
}

TEST_F(PqxCharacterPose, ResetGivesANewPoseCharacterAndAnEmptyHierarchy)
{
    FillSource();
    mPose->Copy(*mSource);
    ASSERT_EQ(mPose->Reset(), 0);
    EXPECT_EQ(mPose->GetRootNode()->GetChildCount(), 0);
    // The count stays at one, so the new pose character replaces the old one instead of joining
    // it. The character is fetched again because a pointer taken before Reset would refer to the
    // old one.
    ASSERT_EQ(mPose->GetPoseScene()->GetCharacterCount(), 1);
    EXPECT_STREQ(mPose->GetCharacter()->GetName(), "PoseCharacter");
    EXPECT_FALSE(mPose->GetCharacter()->GetCharacterLink(eCharacterHips));
}

TEST_F(PqxCharacterPose, CopyFromItselfOrAnotherClassChangesNothing)
{
    FillSource();
    mSource->Copy(*mSource);
    mSource->Copy(*mScene);
    // A self-copy handled like an ordinary one would give "Hips[Spine] Hips[Spine]" and clear the
    // link names, so the tree and the name together show that nothing ran.
    EXPECT_EQ(Tree(mSource->GetRootNode()), "Hips[Spine]");
    EXPECT_STREQ(mSource->GetName(), "source");
    EXPECT_EQ(LinkOf(mSource, eCharacterHips).mName, "hips link");
}

TEST_F(PqxCharacterPose, ThePoseSceneOutlivesThePose)
{
    // The scene pointer has to be taken before Destroy, since mPose must not be used afterwards.
    KPqxScene *lPoseScene = mPose->GetPoseScene();
    mPose->Destroy();
    EXPECT_TRUE(IsListed(lPoseScene));
    EXPECT_EQ(lPoseScene->GetCharacterCount(), 1);
    EXPECT_EQ(mScene->GetCharacterPoseCount(), 1);
}

} // namespace pqx_character_pose_test
