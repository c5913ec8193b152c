// The character node table, its groups, the solver-parameter table and the character link.
#include "core/values/KPqxDataType.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterLink.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_character_tables_test {

/// The ids first..last.
std::vector<int> Ids(int pFirst, int pLast)
{
    // Both ends are included, so Ids(29, 36) gives eight ids, and a first id above the last gives
    // an empty vector.
    std::vector<int> lIds;
    for (int i = pFirst; i <= pLast; ++i)
        lIds.push_back(i);
    return lIds;
}

std::vector<int> Join(std::vector<int> pA, const std::vector<int> &pB)
{
    // The first list is taken by value, so appending to it leaves the caller's vector alone.
    // Join({10}, Ids(29, 36)) gives nine ids with 10 in front.
    pA.insert(pA.end(), pB.begin(), pB.end());
    return pA;
}

std::string Text(const char *pText)
{
    // Building a std::string from a null pointer is undefined, so null becomes a visible text.
    // Expected and actual names can then be compared as strings even where one of them is null.
    return pText ? pText : "(null)";
}

/// A manager and a node whose properties serve as six distinct valid handles for the links.
class PqxCharacterTables : public ManagedObjects
{
protected:
    PqxCharacterTables()
        : mNode(KPqxNode::Create(mManager, "node"))
    {
    }
    /// Six distinct valid handles.
    KPqxProperty Handle(int i) const
    {
        // The index must lie in 0 to 5, as nothing checks it. The position of a name in this list
        // is its handle number, which the assignment and reset tests refer to.
        const char *const lNames[] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling", "Visibility",
                                      "RotationOffset", "ScalingOffset"};
        return mNode->FindProperty(lNames[i]);
    }
    void BindAll(KPqxCharacterLink &pLink) const
    {
        // The array holds pointers to the link's members, so the loop below writes into the link
        // itself. The order decides the numbering: mLinkProperty gets handle 0, mOffsetTProperty
        // handle 1, and so on up to mNameProperty with handle 5.
        // ResetRestoresDefaultsAndDropsOnlyTheLinkProperty relies on these numbers.
        KPqxProperty *const lHandles[] = {&pLink.mLinkProperty,    &pLink.mOffsetTProperty,
                                          &pLink.mOffsetRProperty, &pLink.mOffsetSProperty,
                                          &pLink.mParentOffsetRProperty, &pLink.mNameProperty};
        for (int i = 0; i < 6; ++i) {
            *lHandles[i] = Handle(i);
            // A failed ASSERT leaves just this helper, not the calling test, so the caller goes on
            // with the handles bound so far.
            ASSERT_TRUE(lHandles[i]->IsValid()) << i;
        }
    }
    static void Fill(KPqxCharacterLink &pLink, KPqxNode *pNode)
    {
        // The values differ from the defaults that Reset restores, and the vectors differ from
        // each other, so a field that was skipped or mixed up with another one shows in the tests.
        pLink.mNode = pNode;
        pLink.mName = "name";
        pLink.mOffsetT = KPqxVector4(1, 2, 3);
        pLink.mOffsetR = KPqxVector4(4, 5, 6);
        pLink.mOffsetS = KPqxVector4(7, 8, 9);
        pLink.mParentOffsetR = KPqxVector4(10, 11, 12);
        pLink.mHasRotationSpace = true;
        pLink.mRotationLimits.SetMinActive(true, false, true);
        // The maximum flags are the exact inverse of the minimum flags, so an implementation that
        // confuses the two sets is caught.
        pLink.mRotationLimits.SetMaxActive(false, true, false);
        pLink.mRotationLimits.SetMin(KPqxVector4(-10, -20, -30));
        pLink.mRotationLimits.SetMax(KPqxVector4(10, 20, 30));
        pLink.mPreRotation = KPqxVector4(0, 90, 0);
        pLink.mPostRotation = KPqxVector4(0, 0, 45);
        pLink.mRotationOrder = 3;
        pLink.mAxisLength = 2.5;
    }

    // The links under test point to this node, and its properties supply the handles.
    KPqxNode *mNode;
};

TEST_F(PqxCharacterTables, GroupsHoldEveryNodeButTheReferenceOnce)
{
    // The outer position is the group number and the inner position is the element index, so the
    // order within a list matters as much as its contents. Group 2, for example, is node 10
    // followed by 29 to 36.
    const std::vector<std::vector<int>> lGroups = {
        {0, 1, 2, 3, 5, 6, 7, 9, 12, 13, 14, 16, 17, 18, 20},
        {4, 8, 11, 15, 19, 90, 91, 191, 192},
        Join({10}, Ids(29, 36)),
        Ids(21, 28),
        {70},
        Join(Ids(37, 51), Ids(101, 115)),
        Join(Ids(52, 66), Ids(116, 130)),
        Ids(71, 75),
        Ids(76, 87),
        Ids(92, 100),
        Ids(131, 160),
        Ids(161, 190),
        {68, 69, 88, 89},
    };
    // The sizes are written out a second time, apart from the lists, and add up to 192, the number
    // of nodes that belong to a group.
    const int lSizes[] = {15, 9, 9, 8, 1, 30, 30, 5, 12, 9, 30, 30, 4};
    std::set<int> lSeen;
    for (int g = 0; g < 13; ++g) {
        // Both size checks are ASSERTs because the loop below indexes lGroups[g] up to this size,
        // and a shorter list would be read past its end.
        ASSERT_EQ(KPqxCharacter::GetGroupSize(g), lSizes[g]) << "group " << g;
        ASSERT_EQ(int(lGroups[g].size()), lSizes[g]);
        for (int i = 0; i < lSizes[g]; ++i) {
            const int lId = KPqxCharacter::GetGroupNodeId(g, i);
            EXPECT_EQ(lId, lGroups[g][i]) << "group " << g << " element " << i;
            // The second member of the insert result is false when the id is already in the set,
            // which reveals a node listed twice in one group or in two.
            EXPECT_TRUE(lSeen.insert(lId).second) << "node " << lId << " in two groups";
        }
        // The size itself is the first index past the end, and it must give -1 rather than the
        // first node of the next group.
        EXPECT_EQ(KPqxCharacter::GetGroupNodeId(g, lSizes[g]), -1);
    }
    // Ids run from 0 to 192, which makes 193 of them. With 192 distinct ids seen and 67 absent,
    // the reference node is the one left out.
    EXPECT_EQ(lSeen.size(), 192u);
    EXPECT_FALSE(lSeen.count(67));
}

TEST_F(PqxCharacterTables, ElementsCarryTheNodeTableNameAndVersion)
{
    // Every id's name, then every element against the look-up by id.
    const char *const lNames[] = {
        "Hips", "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftToeBase", "RightUpLeg", "RightLeg", "RightFoot",
        "RightToeBase", "Spine", "Spine1", "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand", "RightShoulder",
        "RightArm", "RightForeArm", "RightHand", "Neck", "Head", "LeftUpLegRoll", "LeftLegRoll", "RightUpLegRoll",
        "RightLegRoll", "LeftArmRoll", "LeftForeArmRoll", "RightArmRoll", "RightForeArmRoll", "Spine2", "Spine3",
        "Spine4", "Spine5", "Spine6", "Spine7", "Spine8", "Spine9", "LeftHandThumb1", "LeftHandThumb2",
        "LeftHandThumb3", "LeftHandIndex1", "LeftHandIndex2", "LeftHandIndex3", "LeftHandMiddle1", "LeftHandMiddle2",
        "LeftHandMiddle3", "LeftHandRing1", "LeftHandRing2", "LeftHandRing3", "LeftHandPinky1", "LeftHandPinky2",
        "LeftHandPinky3", "RightHandThumb1", "RightHandThumb2", "RightHandThumb3", "RightHandIndex1",
        "RightHandIndex2", "RightHandIndex3", "RightHandMiddle1", "RightHandMiddle2", "RightHandMiddle3",
        "RightHandRing1", "RightHandRing2", "RightHandRing3", "RightHandPinky1", "RightHandPinky2", "RightHandPinky3",
        "Reference", "LeftFloorContact", "RightFloorContact", "HipsTranslation", "Props0", "Props1", "Props2",
        "Props3", "Props4", "GameModeParentLeftHipRoll", "GameModeParentLeftKnee", "GameModeParentLeftKneeRoll",
        "GameModeParentRightHipRoll", "GameModeParentRightKnee", "GameModeParentRightKneeRoll",
        "GameModeParentLeftShoulderRoll", "GameModeParentLeftElbow", "GameModeParentLeftElbowRoll",
        "GameModeParentRightShoulderRoll", "GameModeParentRightElbow", "GameModeParentRightElbowRoll",
        "LeftHandFloorContact", "RightHandFloorContact", "LeftFingerBase", "RightFingerBase", "Neck1", "Neck2",
        "Neck3", "Neck4", "Neck5", "Neck6", "Neck7", "Neck8", "Neck9", "LeftInHandThumb", "LeftHandThumb4",
        "LeftInHandIndex", "LeftHandIndex4", "LeftInHandMiddle", "LeftHandMiddle4", "LeftInHandRing", "LeftHandRing4",
        "LeftInHandPinky", "LeftHandPinky4", "LeftInHandExtraFinger", "LeftHandExtraFinger1", "LeftHandExtraFinger2",
        "LeftHandExtraFinger3", "LeftHandExtraFinger4", "RightInHandThumb", "RightHandThumb4", "RightInHandIndex",
        "RightHandIndex4", "RightInHandMiddle", "RightHandMiddle4", "RightInHandRing", "RightHandRing4",
        "RightInHandPinky", "RightHandPinky4", "RightInHandExtraFinger", "RightHandExtraFinger1",
        "RightHandExtraFinger2", "RightHandExtraFinger3", "RightHandExtraFinger4", "LeftInFootThumb",
        "LeftFootThumb1", "LeftFootThumb2", "LeftFootThumb3", "LeftFootThumb4", "LeftInFootIndex", "LeftFootIndex1",
        "LeftFootIndex2", "LeftFootIndex3", "LeftFootIndex4", "LeftInFootMiddle", "LeftFootMiddle1",
        "LeftFootMiddle2", "LeftFootMiddle3", "LeftFootMiddle4", "LeftInFootRing", "LeftFootRing1", "LeftFootRing2",
        "LeftFootRing3", "LeftFootRing4", "LeftInFootPinky", "LeftFootPinky1", "LeftFootPinky2", "LeftFootPinky3",
        "LeftFootPinky4", "LeftInFootExtraFinger", "LeftFootExtraFinger1", "LeftFootExtraFinger2",
        "LeftFootExtraFinger3", "LeftFootExtraFinger4", "RightInFootThumb", "RightFootThumb1", "RightFootThumb2",
        "RightFootThumb3", "RightFootThumb4", "RightInFootIndex", "RightFootIndex1", "RightFootIndex2",
        "RightFootIndex3", "RightFootIndex4", "RightInFootMiddle", "RightFootMiddle1", "RightFootMiddle2",
        "RightFootMiddle3", "RightFootMiddle4", "RightInFootRing", "RightFootRing1", "RightFootRing2",
        "RightFootRing3", "RightFootRing4", "RightInFootPinky", "RightFootPinky1", "RightFootPinky2",
        "RightFootPinky3", "RightFootPinky4", "RightInFootExtraFinger", "RightFootExtraFinger1",
        "RightFootExtraFinger2", "RightFootExtraFinger3", "RightFootExtraFinger4", "LeftShoulderExtra",
        "RightShoulderExtra",
    };
    // The loop reads lNames by id, so a name lost or added in the list has to stop the test here
    // instead of shifting the comparisons or reading out of bounds.
    ASSERT_EQ(std::size(lNames), 193u);
    for (int lId = 0; lId < 193; ++lId) {
        const char *lFound = nullptr;
        ASSERT_TRUE(KPqxCharacter::GetNodeNameFromNodeId(lId, lFound)) << lId;
        EXPECT_STREQ(lFound, lNames[lId]) << lId;
    }
    for (int g = 0; g < 13; ++g)
        for (int i = 0; i < KPqxCharacter::GetGroupSize(g); ++i) {
            // Each element is reached by two routes, by group and index and by node id, and both
            // must give the same name and version.
            const int lId = KPqxCharacter::GetGroupNodeId(g, i);
            const char *lName = nullptr;
            int lVersion = 0;
            ASSERT_TRUE(KPqxCharacter::GetNodeNameFromNodeId(lId, lName));
            ASSERT_TRUE(KPqxCharacter::GetNodeVersionFromNodeId(lId, lVersion));
            EXPECT_STREQ(KPqxCharacter::GetGroupNodeName(g, i), lName);
            EXPECT_EQ(KPqxCharacter::GetGroupVersion(g, i), lVersion);
            // The version changes between ids 89 and 90. Node 67 belongs to no group and is not
            // reached by this loop; LookUps checks its version.
            EXPECT_EQ(lVersion, lId < 90 ? 4000 : 4500) << lId;
            // Names are unique: each finds its own id again.
            int lBack = -1;
            EXPECT_TRUE(KPqxCharacter::GetNodeIdFromNodeName(lName, lBack));
            EXPECT_EQ(lBack, lId) << lName;
        }
}

TEST_F(PqxCharacterTables, ParameterRowsFollowTheTable)
{
    // The position in this list is the row number. A row that is missing from lSpecial follows a
    // plain rule: its value property has the parameter's own name, it has no mode property, and
    // its component is 0.
    const char *const lNames[] = {
    "PullIterationCount", "Posture", "ForceActorSpace", "ScaleCompensation", "HipsHeightCompensation",
    "AnkleHeightCompensation", "AnkleProximityCompensation", "MassCenterCompensation", "ApplyLimits",
    "ChestReduction", "CollarReduction", "NeckReduction", "HeadReduction", "ParamFootContactStiffness",
    "ParamHandContactStiffness", "ParamFootFingerContactRollStiffness", "ParamHandFingerContactRollStiffness",
    "ReachActorLeftAnkle", "ReachActorRightAnkle", "ReachActorLeftKnee", "ReachActorRightKnee", "ReachActorChest",
    "ReachActorHead", "ReachActorLeftWrist", "ReachActorRightWrist", "ReachActorLeftElbow",
    "ReachActorRightElbow", "ReachActorRightFingerBase", "ReachActorLeftFingerBase", "ReachActorRightToesBase",
    "ReachActorLeftToesBase", "ReachActorRightFingerBaseRotation", "ReachActorLeftFingerBaseRotation",
    "ReachActorRightToesBaseRotation", "ReachActorLeftToesBaseRotation", "ReachActorLeftAnkleRotationRotation",
    "ReachActorRightAnkleRotation", "ReachActorHeadRotation", "ReachActorLeftWristRotation",
    "ReachActorRightWristRotation", "ReachActorChestRotation", "ReachActorLowerChestRotation", "HipsTOffsetX",
    "HipsTOffsetY", "HipsTOffsetZ", "ChestTOffsetX", "ChestTOffsetY", "ChestTOffsetZ", "LeftUpLegRoll",
    "LeftLegRoll", "RightUpLegRoll", "RightLegRoll", "LeftArmRoll", "LeftForeArmRoll", "RightArmRoll",
    "RightForeArmRoll", "FloorContact", "AutomaticToes", "RollExtractionMode", "FloorPivot", "FootBottomToAnkle",
    "FootBackToAnkle", "FootMiddleToAnkle", "FootFrontToMiddle", "FootInToAnkle", "FootOutToAnkle", "ContactSize",
    "HandFloorContact", "AutomaticFingers", "HandFloorPivot", "HandBottomToWrist", "HandBackToWrist",
    "HandMiddleToWrist", "HandFrontToMiddle", "HandInToWrist", "HandOutToWrist", "HandContactSize",
    "LeftHandThumbTip", "LeftHandIndexTip", "LeftHandMiddleTip", "LeftHandRingTip", "LeftHandPinkyTip",
    "LeftHandExtraFingerTip", "RightHandThumbTip", "RightHandIndexTip", "RightHandMiddleTip", "RightHandRingTip",
    "RightHandPinkyTip", "RightHandExtraFingerTip", "LeftFootThumbTip", "LeftFootIndexTip", "LeftFootMiddleTip",
    "LeftFootRingTip", "LeftFootPinkyTip", "LeftFootExtraFingerTip", "RightFootThumbTip", "RightFootIndexTip",
    "RightFootMiddleTip", "RightFootRingTip", "RightFootPinkyTip", "RightFootExtraFingerTip", "FingerSolving",
    "FootFingerContact", "FootContactType", "FootFingerContactMode", "HandFingerContact", "HandContactType",
    "HandFingerContactMode", "CtrlPullLeftToeBase", "CtrlPullLeftFoot", "CtrlPullLeftKnee",
    "CtrlPullRightToeBase", "CtrlPullRightFoot", "CtrlPullRightKnee", "CtrlPullLeftFingerBase",
    "CtrlPullLeftHand", "CtrlPullLeftElbow", "CtrlPullRightFingerBase", "CtrlPullRightHand", "CtrlPullRightElbow",
    "CtrlChestPullLeftHand", "CtrlChestPullRightHand", "CtrlPullHead", "CtrlResistHipsPosition",
    "CtrlEnforceGravity", "CtrlResistHipsOrientation", "CtrlResistChestPosition", "CtrlResistChestOrientation",
    "CtrlResistLeftCollar", "CtrlResistRightCollar", "CtrlResistLeftKnee", "CtrlResistMaximumExtensionLeftKnee",
    "CtrlResistCompressionFactorLeftKnee", "CtrlResistRightKnee", "CtrlResistMaximumExtensionRightKnee",
    "CtrlResistCompressionFactorRightKnee", "CtrlResistLeftElbow", "CtrlResistMaximumExtensionLeftElbow",
    "CtrlResistCompressionFactorLeftElbow", "CtrlResistRightElbow", "CtrlResistMaximumExtensionRightElbow",
    "CtrlResistCompressionFactorRightElbow", "ParamCtrlSpineStiffness", "ParamCtrlNeckStiffness", "Mirror",
    "ShoulderCorrection", "LeftKneeKillPitch", "RightKneeKillPitch", "LeftElbowKillPitch", "RightElbowKillPitch",
    "HipsTranslationMode", "WriteReference", "SyncMode", "Damping", "Orientation", "Displacement",
    "DisplacementMemory", "HipsDisplacementDamping", "AnkleDisplacementDamping", "WristDisplacementDamping",
    "Stabilization", "AnkleStabilizationTime", "AnkleStabilizationPerimeter",
    "AnkleStabilizationAngularPerimeter", "AnkleStabilizationFloorProximity", "AnkleStabilizationDamping",
    "AnkleStabilizationRecoveryTime", "ContactBehaviour",
    };
    // A row that departs from the plain rule. A null mMode or mValue means that the parameter has
    // no such property.
    struct Special
    {
        int mRow;
        const char *mMode;
        const char *mValue;
        // Selects one element when several parameters share a vector property: HipsTOffsetX,
        // HipsTOffsetY and HipsTOffsetZ in rows 42 to 44 use HipsTOffset with components 0, 1 and
        // 2.
        int mComponent;
        int mKind;
    };
    const Special lSpecial[] = {
        {2, "ForceActorSpace", nullptr, 0, 0},
        {3, "ScaleCompensationMode", "ScaleCompensation", 0, 6},
        {4, "HipsHeightCompensationMode", "HipsHeightCompensation", 0, 3},
        {5, "AnkleHeightCompensationMode", "AnkleHeightCompensation", 0, 3},
        {6, "AnkleProximityCompensationMode", "AnkleProximityCompensation", 0, 3},
        {8, "ApplyLimits", nullptr, 0, 0},
        {13, nullptr, "FootContactStiffness", 0, 1},
        {14, nullptr, "HandContactStiffness", 0, 1},
        {15, nullptr, "FootFingerContactRollStiffness", 0, 1},
        {16, nullptr, "HandFingerContactRollStiffness", 0, 1},
        {35, nullptr, "ReachActorLeftAnkleRotation", 0, 1},
        {42, nullptr, "HipsTOffset", 0, 3},
        {43, nullptr, "HipsTOffset", 1, 3},
        {44, nullptr, "HipsTOffset", 2, 3},
        {45, nullptr, "ChestTOffset", 0, 3},
        {46, nullptr, "ChestTOffset", 1, 3},
        {47, nullptr, "ChestTOffset", 2, 3},
        {48, "LeftUpLegRollMode", "LeftUpLegRoll", 0, 1},
        {49, "LeftLegRollMode", "LeftLegRoll", 0, 1},
        {50, "RightUpLegRollMode", "RightUpLegRoll", 0, 1},
        {51, "RightLegRollMode", "RightLegRoll", 0, 1},
        {52, "LeftArmRollMode", "LeftArmRoll", 0, 1},
        {53, "LeftForeArmRollMode", "LeftForeArmRoll", 0, 1},
        {54, "RightArmRollMode", "RightArmRoll", 0, 1},
        {55, "RightForeArmRollMode", "RightForeArmRoll", 0, 1},
        {56, "FootFloorContact", "FootFloorContact", 0, 0},
        {57, "FootAutomaticToes", nullptr, 0, 0},
        {59, nullptr, "FootFloorPivot", 0, 5},
        {66, nullptr, "FootContactSize", 0, 6},
        {67, "HandFloorContact", "HandFloorContact", 0, 0},
        {68, "HandAutomaticFingers", nullptr, 0, 0},
        {101, "FingerSolving", nullptr, 0, 0},
        {102, "FootFingerContact", "FootFingerContact", 0, 0},
        {105, "HandFingerContact", "HandFingerContact", 0, 0},
        {142, nullptr, "CtrlSpineStiffness", 0, 1},
        {143, nullptr, "CtrlNeckStiffness", 0, 1},
        {144, "MirrorMode", nullptr, 0, 0},
        {146, "LeftKneeKillPitch", nullptr, 0, 0},
        {147, "RightKneeKillPitch", nullptr, 0, 0},
        {148, "LeftElbowKillPitch", nullptr, 0, 0},
        {149, "RightElbowKillPitch", nullptr, 0, 0},
        {151, "WriteReference", nullptr, 0, 0},
        {152, "SyncMode", nullptr, 0, 0},
        {154, "OrientationDampingMode", "OrientationDamping", 0, 2},
        {155, "DisplacementDampingMode", "DisplacementDamping", 0, 6},
        {156, "DisplacementMemoryMode", "DisplacementMemory", 0, 2},
        {157, "HipsDisplacementDampingMode", "HipsDisplacementDamping", 0, 6},
        {158, "AnkleDisplacementDampingMode", "AnkleDisplacementDamping", 0, 6},
        {159, "WristDisplacementDampingMode", "WristDisplacementDamping", 0, 6},
        {161, "AnkleStabilizationTimeMode", "AnkleStabilizationTime", 0, 2},
        {162, "AnkleStabilizationPerimeterMode", "AnkleStabilizationPerimeter", 0, 3},
        {163, "AnkleStabilizationAngularPerimeterMode", "AnkleStabilizationAngularPerimeter", 0, 4},
        {164, "AnkleStabilizationFloorProximityMode", "AnkleStabilizationFloorProximity", 0, 3},
        {165, "AnkleStabilizationDampingMode", "AnkleStabilizationDamping", 0, 2},
        {166, "AnkleStabilizationRecoveryTimeMode", "AnkleStabilizationRecoveryTime", 0, 2},
    };
    // A run of rows that share one kind, with both ends included.
    struct KindRange
    {
        int mFirst;
        int mLast;
        int mKind;
    };
    // The ranges join up without a gap from row 0 to row 167. A row left out would keep the -1 it
    // is given below and fail its kind comparison.
    const KindRange lKinds[] = {
        {0, 0, 6},
        {1, 1, 5},
        {2, 2, 0},
        {3, 3, 6},
        {4, 6, 3},
        {7, 7, 6},
        {8, 8, 0},
        {9, 41, 1},
        {42, 47, 3},
        {48, 55, 1},
        {56, 57, 0},
        {58, 59, 5},
        {60, 65, 3},
        {66, 66, 6},
        {67, 68, 0},
        {69, 69, 5},
        {70, 100, 3},
        {101, 102, 0},
        {103, 104, 5},
        {105, 105, 0},
        {106, 107, 5},
        {108, 143, 1},
        {144, 144, 0},
        {145, 145, 1},
        {146, 149, 0},
        {150, 150, 5},
        {151, 152, 0},
        {153, 153, 6},
        {154, 154, 2},
        {155, 155, 6},
        {156, 156, 2},
        {157, 160, 6},
        {161, 161, 2},
        {162, 162, 3},
        {163, 163, 4},
        {164, 164, 3},
        {165, 166, 2},
        {167, 167, 0}
    };
    // These counts guard the expected tables themselves, since the loops below index lNames and
    // lKindOfRow with row numbers up to 167.
    ASSERT_EQ(std::size(lNames), 168u);
    ASSERT_EQ(std::size(lSpecial), 55u);
    ASSERT_EQ(KPqxCharacter::GetParameterCount(), 168);
    std::vector<int> lKindOfRow(168, -1);
    for (const KindRange &lRange : lKinds)
        for (int r = lRange.mFirst; r <= lRange.mLast; ++r)
            lKindOfRow[r] = lRange.mKind;

    for (int r = 0; r < 168; ++r) {
        // Stays null for a row that follows the plain rule, and the comparisons below use that to
        // choose the expected value.
        const Special *lRow = nullptr;
        for (const Special &lCandidate : lSpecial)
            if (lCandidate.mRow == r)
                lRow = &lCandidate;
        const char *lName = nullptr;
        // The outputs start with values that no row is expected to have, so one that GetParameter
        // leaves unwritten fails. This matters most for the null names, where a null start value
        // would hide the omission.
        const char *lValue = "unset";
        const char *lMode = "unset";
        int lComponent = -1;
        int lKind = -1;
        ASSERT_TRUE(KPqxCharacter::GetParameter(r, lName, lValue, lMode, lComponent, lKind)) << r;
        EXPECT_STREQ(lName, lNames[r]) << "row " << r;
        // Row 9 is plain and expects "ChestReduction" as its value property. Row 13 is special:
        // its name is "ParamFootContactStiffness" but its property is "FootContactStiffness". Row
        // 2 has a null value property, which is compared as "(null)".
        EXPECT_EQ(Text(lValue), Text(lRow ? lRow->mValue : lNames[r])) << "row " << r;
        EXPECT_EQ(Text(lMode), Text(lRow ? lRow->mMode : nullptr)) << "row " << r;
        EXPECT_EQ(lComponent, lRow ? lRow->mComponent : 0) << "row " << r;
        EXPECT_EQ(lKind, lKindOfRow[r]) << "row " << r;
        if (lRow) {
            // The kind of a special row is written in both expected tables, so this also notices
            // when the two disagree.
            EXPECT_EQ(lKind, lRow->mKind) << "row " << r;
        }
        // GetParameterRow is the second way to the same data, and its record must agree with what
        // GetParameter wrote for this row.
        const KPqxCharacterParameter *lRecord = KPqxCharacter::GetParameterRow(r);
        ASSERT_NE(lRecord, nullptr);
        EXPECT_EQ(lRecord->mName, lName);
        EXPECT_EQ(lRecord->mKind, lKind);
    }
}

TEST_F(PqxCharacterTables, LookUps)
{
    int lId = -5;
    const char *lName = nullptr;
    EXPECT_TRUE(KPqxCharacter::GetNodeNameFromNodeId(67, lName));
    EXPECT_STREQ(lName, "Reference");
    EXPECT_TRUE(KPqxCharacter::GetNodeIdFromNodeName("Reference", lId));
    EXPECT_EQ(lId, 67);
    // Arbitrary start values that show whether a failed search writes to its outputs; both must
    // still be there after the two calls.
    int lGroup = 4;
    int lIndex = 7;
    // Node 67 has a name and an id, as shown above, but belongs to no group, so both group
    // searches fail.
    EXPECT_FALSE(KPqxCharacter::FindGroupIndexByNodeId(67, lGroup, lIndex));
    EXPECT_FALSE(KPqxCharacter::FindGroupIndexByName("Reference", false, lGroup, lIndex));
    EXPECT_EQ(lGroup, 4);
    EXPECT_EQ(lIndex, 7);

    EXPECT_TRUE(KPqxCharacter::GetNodeIdFromNodeName("Hips", lId));
    EXPECT_EQ(lId, 0);
    lId = -5;
    // Names are matched with regard to case, and a null name is refused like an unknown one.
    // Neither call may touch the id.
    EXPECT_FALSE(KPqxCharacter::GetNodeIdFromNodeName("hips", lId));
    EXPECT_FALSE(KPqxCharacter::GetNodeIdFromNodeName(nullptr, lId));
    EXPECT_EQ(lId, -5);

    // Group 6 holds nodes 52 to 66 in elements 0 to 14 and nodes 116 to 130 in elements 15 to 29,
    // so node 130 is its last element.
    EXPECT_TRUE(KPqxCharacter::FindGroupIndexByNodeId(130, lGroup, lIndex));
    EXPECT_EQ(lGroup, 6);
    EXPECT_EQ(lIndex, 29);

    // The limit covers the groups up to the one passed in.
    struct Case
    {
        const char *mName;
        // When true, mGroup is the last group to be searched; when false, the incoming group has
        // no influence on the result.
        bool mLimit;
        // FindGroupIndexByName uses one argument for both directions: the limit goes in, and the
        // group that was found comes out. After a failed search the limit is still there.
        int mGroup;
        bool mFound;
        int mFoundGroup;
        int mFoundIndex;
    };
    // LeftToeBase is node 4, the first element of group 1, so a limit of 0 misses it and a limit
    // of 1 finds it. RightHandFloorContact is element 3 of group 12: limit 11 stops just short,
    // and 40 is accepted although the last group is 12. A limit of -1 covers no group at all.
    const Case lCases[] = {
        {"LeftToeBase", true, 0, false, 0, -1},
        {"LeftToeBase", true, 1, true, 1, 0},
        {"LeftToeBase", false, 0, true, 1, 0},
        {"Hips", true, 7, true, 0, 0},
        {"RightHandFloorContact", true, 11, false, 11, -1},
        {"RightHandFloorContact", true, 40, true, 12, 3},
        {"RightHandFloorContact", true, -1, false, -1, -1},
        {"Head", true, -1, false, -1, -1},
        {"head", false, 0, false, 0, -1},
        {nullptr, false, 3, false, 3, -1},
    };
    for (const Case &lCase : lCases) {
        // Both variables are set again for each case, because a successful search overwrites them.
        lGroup = lCase.mGroup;
        lIndex = -1;
        EXPECT_EQ(KPqxCharacter::FindGroupIndexByName(lCase.mName, lCase.mLimit, lGroup, lIndex), lCase.mFound)
            << Text(lCase.mName) << " limit " << lCase.mGroup;
        EXPECT_EQ(lGroup, lCase.mFoundGroup) << Text(lCase.mName);
        EXPECT_EQ(lIndex, lCase.mFoundIndex) << Text(lCase.mName);
    }

    int lVersion = -1;
    EXPECT_TRUE(KPqxCharacter::GetNodeVersionFromNodeId(90, lVersion));
    EXPECT_EQ(lVersion, 4500);
    // Nodes 89 and 90 are the two sides of the version boundary.
    EXPECT_TRUE(KPqxCharacter::GetNodeVersionFromNodeId(89, lVersion));
    EXPECT_EQ(lVersion, 4000);
    EXPECT_TRUE(KPqxCharacter::GetNodeVersionFromNodeId(67, lVersion));
    EXPECT_EQ(lVersion, 4000);
    lVersion = -1;
    lName = nullptr;
    // 193 is the first id past the table and -1 the first one below it.
    for (int lBad : {193, -1}) {
        EXPECT_FALSE(KPqxCharacter::GetNodeVersionFromNodeId(lBad, lVersion));
        EXPECT_FALSE(KPqxCharacter::GetNodeNameFromNodeId(lBad, lName));
        EXPECT_FALSE(KPqxCharacter::FindGroupIndexByNodeId(lBad, lGroup, lIndex));
    }
    // Reset before the loop, the version and the name still hold their start values, so the
    // refused calls wrote nothing.
    EXPECT_EQ(lVersion, -1);
    EXPECT_EQ(lName, nullptr);
}

TEST_F(PqxCharacterTables, AccessorsRefuseArgumentsOutsideTheTables)
{
    // An unknown group has size 0, so a loop over its elements simply does not run.
    for (int lGroup : {-1, 13, 1000})
        EXPECT_EQ(KPqxCharacter::GetGroupSize(lGroup), 0);
    // Pairs of group and index. The first two have a bad group, the third a negative index, and
    // the last three the first index past the end of groups with 15, 1 and 4 elements.
    const std::pair<int, int> lBad[] = {{-1, 0}, {13, 0}, {0, -1}, {0, 15}, {4, 1}, {12, 4}};
    for (const auto &[lGroup, lIndex] : lBad) {
        // The refusal value differs by accessor. The id uses -1 because 0 is a real node, Hips;
        // the name uses null and the version 0.
        EXPECT_EQ(KPqxCharacter::GetGroupNodeId(lGroup, lIndex), -1) << lGroup << "," << lIndex;
        EXPECT_EQ(KPqxCharacter::GetGroupNodeName(lGroup, lIndex), nullptr);
        EXPECT_EQ(KPqxCharacter::GetGroupVersion(lGroup, lIndex), 0);
    }
    // The last valid element of the last group, right beside the refused pair {12, 4}, shows that
    // the limit is not one too low.
    EXPECT_EQ(KPqxCharacter::GetGroupNodeId(12, 3), 89);

    const char *lName = "kept";
    const char *lValue = "kept";
    const char *lMode = "kept";
    int lComponent = 9;
    int lKind = 9;
    // The table has rows 0 to 167, so these are the nearest row numbers outside it.
    for (int lRow : {-1, 168}) {
        EXPECT_FALSE(KPqxCharacter::GetParameter(lRow, lName, lValue, lMode, lComponent, lKind));
        EXPECT_EQ(KPqxCharacter::GetParameterRow(lRow), nullptr);
    }
    EXPECT_STREQ(lName, "kept");
    EXPECT_EQ(lComponent, 9);
}

TEST_F(PqxCharacterTables, ParameterSearchesByNameAndByValueProperty)
{
    const char *lName = "kept";
    const char *lValue = "kept";
    const char *lMode = "kept";
    int lComponent = 9;
    int lKind = 9;
    // In row 35 the name ends in a doubled "Rotation" while its value property has it once, which
    // makes the row a good probe for whether a search looks at names or at properties.
    ASSERT_TRUE(KPqxCharacter::GetParameter(35, lName, lValue, lMode, lComponent, lKind));
    EXPECT_STREQ(lName, "ReachActorLeftAnkleRotationRotation");
    EXPECT_STREQ(lValue, "ReachActorLeftAnkleRotation");

    // The value property's name is not a parameter name: the outputs stay.
    lValue = lMode = "kept";
    lKind = lComponent = 9;
    // The cast gives the null entry the type const char *. With a bare nullptr the list would have
    // no common element type and would not compile.
    for (const char *lMissing : {"ReachActorLeftAnkleRotation", "mirror", static_cast<const char *>(nullptr)})
        EXPECT_FALSE(KPqxCharacter::FindParameterByName(lMissing, lValue, lMode, lKind, lComponent));
    EXPECT_STREQ(lValue, "kept");
    EXPECT_STREQ(lMode, "kept");
    EXPECT_EQ(lKind, 9);
    EXPECT_EQ(lComponent, 9);

    ASSERT_TRUE(KPqxCharacter::FindParameterByName("HipsTOffsetZ", lValue, lMode, lKind, lComponent));
    EXPECT_STREQ(lValue, "HipsTOffset");
    // A successful search writes null for a missing mode property, which replaces the "kept" from
    // above.
    EXPECT_EQ(lMode, nullptr);
    // The component tells the caller which element of the shared vector property to use: 2 stands
    // for the Z parameter.
    EXPECT_EQ(lComponent, 2);
    EXPECT_EQ(lKind, 3);
    ASSERT_TRUE(KPqxCharacter::FindParameterByName("Mirror", lValue, lMode, lKind, lComponent));
    // The reverse case: Mirror has a mode property and no value property, so null replaces the
    // "HipsTOffset" left by the previous search.
    EXPECT_EQ(lValue, nullptr);
    EXPECT_STREQ(lMode, "MirrorMode");

    // By value property: the first row of a shared property; rows without one are never found.
    lName = "kept";
    lKind = 9;
    // Rows 42, 43 and 44 all use HipsTOffset. The search returns the lowest row, so the Y and Z
    // parameters cannot be reached this way.
    ASSERT_TRUE(KPqxCharacter::FindParameterByPropertyName("HipsTOffset", lName, lKind));
    EXPECT_STREQ(lName, "HipsTOffsetX");
    // The text that FindParameterByName refused above succeeds here, because this search compares
    // value properties.
    ASSERT_TRUE(KPqxCharacter::FindParameterByPropertyName("ReachActorLeftAnkleRotation", lName, lKind));
    EXPECT_STREQ(lName, "ReachActorLeftAnkleRotationRotation");
    EXPECT_EQ(lKind, 1);
    ASSERT_TRUE(KPqxCharacter::FindParameterByPropertyName("DisplacementDamping", lName, lKind));
    EXPECT_STREQ(lName, "Displacement");
    EXPECT_EQ(lKind, 6);
    lName = "kept";
    lKind = 9;
    // MirrorMode is a mode property, Mirror is a parameter name, and ForceActorSpace is a row
    // whose value property is null. The null entry checks that a null argument does not match such
    // rows.
    for (const char *lMissing : {"MirrorMode", "Mirror", "ForceActorSpace", static_cast<const char *>(nullptr)})
        EXPECT_FALSE(KPqxCharacter::FindParameterByPropertyName(lMissing, lName, lKind)) << Text(lMissing);
    EXPECT_STREQ(lName, "kept");
    EXPECT_EQ(lKind, 9);
}

TEST_F(PqxCharacterTables, AssignmentCopiesValuesButNotHandles)
{
    KPqxCharacterLink lSource;
    Fill(lSource, mNode);
    BindAll(lSource);
    KPqxCharacterLink lTarget;
    // The target gets a handle of its own before the assignment, so the test can tell a handle
    // that was kept from one that was cleared or copied.
    lTarget.mNameProperty = Handle(3);
    lTarget = lSource;

    EXPECT_EQ(lTarget.mNode, mNode);
    EXPECT_EQ(lTarget.mName, "name");
    EXPECT_EQ(lTarget.mOffsetS, KPqxVector4(7, 8, 9));
    EXPECT_EQ(lTarget.mParentOffsetR, KPqxVector4(10, 11, 12));
    EXPECT_TRUE(lTarget.mHasRotationSpace);
    bool x = false, y = false, z = false;
    // The flags now hold true, false, true, the inverse of what the maximum flags should give, so
    // the next read has to overwrite all three.
    lTarget.mRotationLimits.GetMinActive(x, y, z);
    EXPECT_TRUE(x && !y && z);
    lTarget.mRotationLimits.GetMaxActive(x, y, z);
    EXPECT_TRUE(!x && y && !z);
    EXPECT_EQ(lTarget.mRotationLimits.GetMin().Buffer3(), KPqxVector4(-10, -20, -30).Buffer3());
    EXPECT_EQ(lTarget.mRotationLimits.GetMax().Buffer3(), KPqxVector4(10, 20, 30).Buffer3());
    // Equal limits are not enough: with shared storage, a later change to one link's limits would
    // show up in the other.
    EXPECT_NE(lTarget.mRotationLimits.GetData(), lSource.mRotationLimits.GetData()) << "limits share a block";
    EXPECT_EQ(lTarget.mPostRotation, KPqxVector4(0, 0, 45));
    EXPECT_EQ(lTarget.mRotationOrder, 3);
    EXPECT_EQ(lTarget.mAxisLength, 2.5);
    // The source has valid handles here, bound by BindAll, and the target had none for these two
    // members, so they must stay invalid.
    EXPECT_FALSE(lTarget.mLinkProperty.IsValid());
    EXPECT_FALSE(lTarget.mOffsetTProperty.IsValid());
    EXPECT_EQ(lTarget.mNameProperty, Handle(3)) << "the target keeps its own handle";

    // A copy-constructed link has no earlier handles to keep, so its handles are invalid, whereas
    // an assigned link keeps the ones it had.
    const KPqxCharacterLink lCopy(lSource);
    EXPECT_EQ(lCopy.mOffsetT, KPqxVector4(1, 2, 3));
    EXPECT_EQ(lCopy.mAxisLength, 2.5);
    lCopy.mRotationLimits.GetMinActive(x, y, z);
    EXPECT_TRUE(x && !y && z);
    EXPECT_FALSE(lCopy.mLinkProperty.IsValid());
    EXPECT_FALSE(lCopy.mNameProperty.IsValid());
}

TEST_F(PqxCharacterTables, ResetRestoresDefaultsAndDropsOnlyTheLinkProperty)
{
    KPqxCharacterLink lLink;
    // Filling and binding first moves the fields away from their defaults; on a fresh link the
    // checks below would pass even if Reset did nothing.
    Fill(lLink, mNode);
    BindAll(lLink);
    lLink.Reset();

    EXPECT_EQ(lLink.mNode, nullptr);
    EXPECT_TRUE(lLink.mName.IsEmpty());
    // The fourth component is compared as well and must be 1, not 0, in the offset and rotation
    // vectors.
    EXPECT_EQ(lLink.mOffsetT, KPqxVector4(0, 0, 0, 1));
    EXPECT_EQ(lLink.mOffsetR, KPqxVector4(0, 0, 0, 1));
    // Scaling is the one vector whose neutral value is 1 on each axis; zeros here would collapse
    // whatever is scaled by it.
    EXPECT_EQ(lLink.mOffsetS, KPqxVector4(1, 1, 1, 1));
    EXPECT_EQ(lLink.mParentOffsetR, KPqxVector4(0, 0, 0, 1));
    EXPECT_EQ(lLink.mPreRotation, KPqxVector4(0, 0, 0, 1));
    EXPECT_EQ(lLink.mPostRotation, KPqxVector4(0, 0, 0, 1));
    EXPECT_FALSE(lLink.mHasRotationSpace);
    EXPECT_FALSE(lLink.mRotationLimits.GetAnyMinMaxActive());
    // Both the limit values and their active flags are cleared, so limits switched on later do not
    // start from the old range of -10 to 10.
    EXPECT_EQ(lLink.mRotationLimits.GetMin().Buffer3(), KPqxVector4(0, 0, 0).Buffer3());
    EXPECT_EQ(lLink.mRotationLimits.GetMax().Buffer3(), KPqxVector4(0, 0, 0).Buffer3());
    EXPECT_EQ(lLink.mRotationOrder, 0);
    EXPECT_EQ(lLink.mAxisLength, 1.0);
    // Of the six handles, Reset clears the link property alone. The other five must still equal
    // the handles that BindAll gave them, numbered 1 to 5 in its order.
    EXPECT_FALSE(lLink.mLinkProperty.IsValid());
    EXPECT_EQ(lLink.mOffsetTProperty, Handle(1));
    EXPECT_EQ(lLink.mOffsetRProperty, Handle(2));
    EXPECT_EQ(lLink.mOffsetSProperty, Handle(3));
    EXPECT_EQ(lLink.mParentOffsetRProperty, Handle(4));
    EXPECT_EQ(lLink.mNameProperty, Handle(5));
}

} // namespace pqx_character_tables_test
