// The character definition: its properties against a table written out here, the links and the
// nodes' back-references, the input, the notifications, copy, reset and the end of linked nodes.
#include "scene/KPqxCharacter.h"

#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"

#include "CharacterLinkEntries.h"
#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_character_test {

// "name|data type|default|flags|enum entries": every property after the link properties, in
// creation order; flags as the sum of not saved (32) and hidden (64).
const char *const cExpectedRows[] = {
    "SourceObject|object||0|",
    "DestinationObject|object||0|",
    "Actor|object||0|",
    "Character|object||0|",
    "ControlSet|object||0|",
    "PullIterationCount|Integer|10|0|",
    "Posture|Enum|0|0|Biped,Quadruped",
    "ForceActorSpace|Bool|false|0|",
    "ScaleCompensation|Number|100|0|",
    "ScaleCompensationMode|Enum|1|0|Off,Auto,User",
    "HipsHeightCompensation|Number|0|0|",
    "HipsHeightCompensationMode|Enum|1|0|Off,Auto,User",
    "AnkleHeightCompensation|Number|0|0|",
    "AnkleHeightCompensationMode|Enum|1|0|Off,Auto,User",
    "AnkleProximityCompensation|Number|0|0|",
    "AnkleProximityCompensationMode|Enum|1|0|Off,Auto,User",
    "MassCenterCompensation|Number|80|0|",
    "ApplyLimits|Bool|false|0|",
    "ChestReduction|Number|0|0|",
    "CollarReduction|Number|0|0|",
    "NeckReduction|Number|0|0|",
    "HeadReduction|Number|0|0|",
    "ReachActorLeftAnkle|Number|1|0|",
    "ReachActorRightAnkle|Number|1|0|",
    "ReachActorLeftKnee|Number|0|0|",
    "ReachActorRightKnee|Number|0|0|",
    "ReachActorChest|Number|0|0|",
    "ReachActorHead|Number|0|0|",
    "ReachActorLeftWrist|Number|0|0|",
    "ReachActorRightWrist|Number|0|0|",
    "ReachActorLeftElbow|Number|0|0|",
    "ReachActorRightElbow|Number|0|0|",
    "ReachActorLeftFingerBase|Number|0|0|",
    "ReachActorRightFingerBase|Number|0|0|",
    "ReachActorLeftToesBase|Number|0|0|",
    "ReachActorRightToesBase|Number|0|0|",
    "ReachActorLeftFingerBaseRotation|Number|0|0|",
    "ReachActorRightFingerBaseRotation|Number|0|0|",
    "ReachActorLeftToesBaseRotation|Number|0|0|",
    "ReachActorRightToesBaseRotation|Number|0|0|",
    "ReachActorLeftAnkleRotation|Number|1|0|",
    "ReachActorRightAnkleRotation|Number|1|0|",
    "ReachActorHeadRotation|Number|0|0|",
    "ReachActorLeftWristRotation|Number|0|0|",
    "ReachActorRightWristRotation|Number|0|0|",
    "ReachActorChestRotation|Number|0|0|",
    "ReachActorLowerChestRotation|Number|0|0|",
    "HipsTOffset|Vector|0,0,0|0|",
    "ChestTOffset|Vector|0,0,0|0|",
    "LeftUpLegRoll|Number|0.6|0|",
    "LeftUpLegRollMode|Bool|false|0|",
    "LeftLegRoll|Number|0.6|0|",
    "LeftLegRollMode|Bool|false|0|",
    "RightUpLegRoll|Number|0.6|0|",
    "RightUpLegRollMode|Bool|false|0|",
    "RightLegRoll|Number|0.6|0|",
    "RightLegRollMode|Bool|false|0|",
    "LeftArmRoll|Number|0.6|0|",
    "LeftArmRollMode|Bool|false|0|",
    "LeftForeArmRoll|Number|0.6|0|",
    "LeftForeArmRollMode|Bool|false|0|",
    "RightArmRoll|Number|0.6|0|",
    "RightArmRollMode|Bool|false|0|",
    "RightForeArmRoll|Number|0.6|0|",
    "RightForeArmRollMode|Bool|false|0|",
    "RollExtractionMode|Enum|0|0|Relative,Absolute",
    "FootFloorContact|Bool|false|0|",
    "FootAutomaticToes|Bool|false|0|",
    "FootFloorPivot|Enum|0|0|Auto,Ankle,Toes",
    "FootBottomToAnkle|Number|0|0|",
    "FootBackToAnkle|Number|4.5|0|",
    "FootMiddleToAnkle|Number|13|0|",
    "FootFrontToMiddle|Number|7|0|",
    "FootInToAnkle|Number|5|0|",
    "FootOutToAnkle|Number|5|0|",
    "FootContactSize|Number|100|0|",
    "FootContactStiffness|Number|0|0|",
    "FootFingerContactRollStiffness|Number|0|0|",
    "HandFloorContact|Bool|false|0|",
    "HandAutomaticFingers|Bool|false|0|",
    "HandFloorPivot|Enum|0|0|Auto,Ankle,Toes",
    "HandBottomToWrist|Number|0|0|",
    "HandBackToWrist|Number|4.5|0|",
    "HandMiddleToWrist|Number|13|0|",
    "HandFrontToMiddle|Number|7|0|",
    "HandInToWrist|Number|5|0|",
    "HandOutToWrist|Number|5|0|",
    "HandContactSize|Number|100|0|",
    "HandContactStiffness|Number|0|0|",
    "HandFingerContactRollStiffness|Number|0|0|",
    "CtrlPullLeftToeBase|Number|0|0|",
    "CtrlPullLeftFoot|Number|0|0|",
    "CtrlPullLeftKnee|Number|0|0|",
    "CtrlPullRightToeBase|Number|0|0|",
    "CtrlPullRightFoot|Number|0|0|",
    "CtrlPullRightKnee|Number|0|0|",
    "CtrlPullLeftFingerBase|Number|0|0|",
    "CtrlPullLeftHand|Number|1|0|",
    "CtrlPullLeftElbow|Number|0|0|",
    "CtrlPullRightFingerBase|Number|0|0|",
    "CtrlPullRightHand|Number|1|0|",
    "CtrlPullRightElbow|Number|0|0|",
    "CtrlChestPullLeftHand|Number|0|0|",
    "CtrlChestPullRightHand|Number|0|0|",
    "CtrlPullHead|Number|0|0|",
    "CtrlResistHipsPosition|Number|0|0|",
    "CtrlEnforceGravity|Number|0.6|0|",
    "CtrlResistHipsOrientation|Number|0|0|",
    "CtrlResistChestPosition|Number|0|0|",
    "CtrlResistChestOrientation|Number|0|0|",
    "CtrlResistLeftCollar|Number|0.5|0|",
    "CtrlResistRightCollar|Number|0.5|0|",
    "CtrlResistLeftKnee|Number|0.5|0|",
    "CtrlResistMaximumExtensionLeftKnee|Number|0.5|0|",
    "CtrlResistCompressionFactorLeftKnee|Number|0.5|0|",
    "CtrlResistRightKnee|Number|0.5|0|",
    "CtrlResistMaximumExtensionRightKnee|Number|0.5|0|",
    "CtrlResistCompressionFactorRightKnee|Number|0.5|0|",
    "CtrlResistLeftElbow|Number|0.5|0|",
    "CtrlResistMaximumExtensionLeftElbow|Number|0.5|0|",
    "CtrlResistCompressionFactorLeftElbow|Number|0.5|0|",
    "CtrlResistRightElbow|Number|0.5|0|",
    "CtrlResistMaximumExtensionRightElbow|Number|0.5|0|",
    "CtrlResistCompressionFactorRightElbow|Number|0.5|0|",
    "CtrlSpineStiffness|Number|0|0|",
    "CtrlNeckStiffness|Number|0|0|",
    "MirrorMode|Bool|false|0|",
    "ShoulderCorrection|Number|0|0|",
    "LeftKneeKillPitch|Bool|false|0|",
    "RightKneeKillPitch|Bool|false|0|",
    "LeftElbowKillPitch|Bool|false|0|",
    "RightElbowKillPitch|Bool|false|0|",
    "HipsTranslationMode|Enum|0|0|World Rigid,Body Rigid",
    "WriteReference|Bool|false|0|",
    "SyncMode|Bool|false|64|",
    "Damping|Number|0|0|",
    "OrientationDamping|Number|0|0|",
    "OrientationDampingMode|Enum|1|0|Off,Auto,User",
    "DisplacementDamping|Number|0|0|",
    "DisplacementDampingMode|Enum|1|0|Off,Auto,User",
    "DisplacementMemory|Number|0|0|",
    "DisplacementMemoryMode|Enum|0|0|Auto,User",
    "HipsDisplacementDamping|Number|0|0|",
    "HipsDisplacementDampingMode|Enum|0|0|Auto,User",
    "AnkleDisplacementDamping|Number|0|0|",
    "AnkleDisplacementDampingMode|Enum|0|0|Auto,User",
    "WristDisplacementDamping|Number|0|0|",
    "WristDisplacementDampingMode|Enum|0|0|Auto,User",
    "Stabilization|Number|0|0|",
    "AnkleStabilizationTime|Number|0|0|",
    "AnkleStabilizationTimeMode|Enum|0|0|Auto,User",
    "AnkleStabilizationPerimeter|Number|0|0|",
    "AnkleStabilizationPerimeterMode|Enum|0|0|Auto,User",
    "AnkleStabilizationAngularPerimeter|Number|0|0|",
    "AnkleStabilizationAngularPerimeterMode|Enum|1|0|Off,Auto,User",
    "AnkleStabilizationFloorProximity|Number|0|0|",
    "AnkleStabilizationFloorProximityMode|Enum|1|0|Off,Auto,User",
    "AnkleStabilizationDamping|Number|0|0|",
    "AnkleStabilizationDampingMode|Enum|0|0|Off,Auto,User",
    "AnkleStabilizationRecoveryTime|Number|0|0|",
    "AnkleStabilizationRecoveryTimeMode|Enum|1|0|Off,Auto,User",
    "LeftHandThumbTip|Number|0.5|0|",
    "LeftHandIndexTip|Number|0.5|0|",
    "LeftHandMiddleTip|Number|0.5|0|",
    "LeftHandRingTip|Number|0.5|0|",
    "LeftHandPinkyTip|Number|0.5|0|",
    "LeftHandExtraFingerTip|Number|0.5|0|",
    "RightHandThumbTip|Number|0.5|0|",
    "RightHandIndexTip|Number|0.5|0|",
    "RightHandMiddleTip|Number|0.5|0|",
    "RightHandRingTip|Number|0.5|0|",
    "RightHandPinkyTip|Number|0.5|0|",
    "RightHandExtraFingerTip|Number|0.5|0|",
    "LeftFootThumbTip|Number|0.5|0|",
    "LeftFootIndexTip|Number|0.5|0|",
    "LeftFootMiddleTip|Number|0.5|0|",
    "LeftFootRingTip|Number|0.5|0|",
    "LeftFootPinkyTip|Number|0.5|0|",
    "LeftFootExtraFingerTip|Number|0.5|0|",
    "RightFootThumbTip|Number|0.5|0|",
    "RightFootIndexTip|Number|0.5|0|",
    "RightFootMiddleTip|Number|0.5|0|",
    "RightFootRingTip|Number|0.5|0|",
    "RightFootPinkyTip|Number|0.5|0|",
    "RightFootExtraFingerTip|Number|0.5|0|",
    "FingerSolving|Bool|true|0|",
    "FootFingerContact|Bool|false|0|",
    "FootContactType|Enum|0|0|Normal,Ankle,ToeBase,Hoof",
    "FootFingerContactMode|Enum|1|0|Sticky,Spread,Sticky & Spread",
    "HandFingerContact|Bool|false|0|",
    "HandContactType|Enum|0|0|Normal,Wrist,FingerBase,Hoof",
    "HandFingerContactMode|Enum|1|0|Sticky,Spread,Sticky & Spread",
    "ContactBehaviour|Enum|0|0|Never Sync,Sync On Key,Always Sync",
    "BpdVersion|Number|1|0|",
    "Characterize|Bool|true|0|",
    "LockXForm|Bool|false|32|",
    "LockPick|Bool|false|32|",
};

/// The row of one property in the form of the list above.
std::string Row(const KPqxProperty &pProperty)
{
    // Stays empty for data types the switch does not name. That is how the object properties come
    // out, for example "SourceObject|object||0|" with nothing between the second and third bars.
    std::string lValue;
    // Large enough for the longest case below: three %g numbers of at most 13 characters each, two
    // commas and the terminator make 42 of the 96 bytes.
    char lText[96];
    switch (pProperty.GetPropertyDataType().GetType()) {
    case ePqxBool:
        lValue = pProperty.Get<bool>(ePqxBool) ? "true" : "false";
        break;
    case ePqxInt:
        lValue = std::to_string(pProperty.Get<int>(ePqxInt));
        break;
    // An enum is written as its index, not its entry text.
    // "RollExtractionMode|Enum|0|0|Relative,Absolute" therefore has a default of 0, the entry
    // Relative.
    case ePqxEnum:
        lValue = std::to_string(pProperty.Get<int>(ePqxEnum));
        break;
    case ePqxDouble:
        // %g drops trailing zeros, so 0.6 prints as "0.6" and 100 as "100", which is how the table
        // writes them; std::to_string would give "0.600000". It keeps six significant digits, so a
        // default that differs only beyond those would still match.
        std::snprintf(lText, sizeof lText, "%g", pProperty.Get<double>(ePqxDouble));
        lValue = lText;
        break;
    // The braces give v its own scope; without them the jump to default would cross its
    // initialization, which C++ does not allow.
    case ePqxDouble3: {
        const pqxDouble3 v = pProperty.Get<pqxDouble3>(ePqxDouble3);
        std::snprintf(lText, sizeof lText, "%g,%g,%g", v[0], v[1], v[2]);
        lValue = lText;
        break;
    }
    default:
        break;
    }
    // Adds 1 for animatable as well, beyond the two flags the table is described with. No expected
    // row has an odd number, so a property of the table that turns animatable fails its
    // comparison, for example with 1 where 0 is expected.
    const int lFlags = (pProperty.GetFlag(KPqxProperty::eNotSavable) ? 32 : 0) +
                       (pProperty.GetFlag(KPqxProperty::eHidden) ? 64 : 0) +
                       (pProperty.GetFlag(KPqxProperty::eAnimatable) ? 1 : 0);
    std::string lEntries;
    // Entries are joined in index order with commas, so a reordered, missing or repeated entry
    // changes the row. A property without entries ends in a bare bar, as long as its entry count
    // is 0.
    for (int i = 0; i < pProperty.GetEnumCount(); ++i) {
        if (i)
            lEntries += ',';
        lEntries += pProperty.GetEnumValue(i).BufferConst();
    }
    return std::string(pProperty.GetName()) + "|" + pProperty.GetPropertyDataType().GetName().BufferConst() + "|" +
           lValue + "|" + std::to_string(lFlags) + "|" + lEntries;
}

// Builds a link from a node, a name or both, and leaves the other fields at their defaults. With a
// null node and no name it gives an empty link, which the tests pass to clear one.
KPqxCharacterLink LinkTo(KPqxNode *pNode, const char *pName = "")
{
    KPqxCharacterLink lLink;
    lLink.mNode = pNode;
    lLink.mName = pName;
    return lLink;
}

/// The ids whose links have a node or a name.
std::vector<int> LinkedIds(const KPqxCharacter *pCharacter)
{
    // The ids come out ascending because the loop counts up, so the tests can compare the result
    // with a plain list such as {0, 5, 7}. A link with only a name counts too.
    std::vector<int> lIds;
    for (int i = 0; i < eCharacterNodeCount; ++i)
        if (pCharacter->GetCharacterLink(i))
            lIds.push_back(i);
    return lIds;
}

// Gives each test a fresh scene with one character in it, created through the manager of
// ManagedObjects. Objects made with Node() go into the same scene, and the tests do not free them
// one by one.
class PqxCharacter : public ManagedObjects
{
protected:
    PqxCharacter()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mCharacter(KPqxCharacter::Create(mScene, "character"))
    {
    }
    ~PqxCharacter() override
    {
        // Ends the manager while the fixture is still complete, then clears the pointer so that
        // the base destructor, which runs afterwards, does not see a dangling one. mScene and
        // mCharacter must not be used past this point.
        mManager->Destroy();
        mManager = nullptr;
    }

    KPqxNode *Node(const char *pName) { return KPqxNode::Create(mScene, pName); }
    // Finds the property by name, "LeftUpLeg" giving "LeftUpLegLink". It works on a property
    // handle, so changes made through it, such as a new tag or connection, reach the character.
    KPqxProperty LinkProperty(KPqxCharacter *pCharacter, const char *pNodeName)
    {
        return pCharacter->FindProperty((std::string(pNodeName) + "Link").c_str());
    }
    // Returns null both for an empty link and for one that has only a name. Tests that must tell
    // these apart call GetCharacterLink themselves.
    KPqxNode *LinkNode(const KPqxCharacter *pCharacter, int pNodeId)
    {
        KPqxCharacterLink lLink;
        return pCharacter->GetCharacterLink(pNodeId, &lLink) ? lLink.mNode : nullptr;
    }

    // Must stay declared before mCharacter: members are initialized in declaration order, and the
    // character is created inside this scene.
    KPqxScene *mScene;
    KPqxCharacter *mCharacter;
};

TEST_F(PqxCharacter, PropertiesComeInOrderWithTheirTypesDefaultsFlagsAndEntries)
{
    std::vector<KPqxProperty> lProperties;
    // Walks the properties in the order the character hands them out; the index in this vector is
    // what the checks below rely on.
    for (KPqxProperty p = mCharacter->GetFirstProperty(); p.IsValid(); p = mCharacter->GetNextProperty(p))
        lProperties.push_back(p);
    const size_t lRowCount = sizeof cExpectedRows / sizeof cExpectedRows[0];
    // Guards the table itself: a row added or lost here is reported before it shows up as a wrong
    // property count.
    ASSERT_EQ(lRowCount, 197u);
    // 3 leading properties, 193 links and 197 table rows make 393. This is an ASSERT because the
    // code below indexes the vector without further checks.
    ASSERT_EQ(lProperties.size(), 3 + 193 + lRowCount);

    // The three leading properties are checked by name only; their types and defaults are not
    // covered by the table.
    EXPECT_EQ(lProperties[0].GetName(), "Active");
    EXPECT_EQ(lProperties[1].GetName(), "Lock");
    EXPECT_EQ(lProperties[2].GetName(), "Weight");
    for (int i = 0; i < eCharacterNodeCount; ++i) {
        // Link properties follow the three leading ones in node id order, so id 0 is at index 3
        // and id 192 at index 195.
        const KPqxProperty &lLink = lProperties[3 + i];
        const char *lNodeName = nullptr;
        // Must succeed before the name is used, since a null lNodeName would make the std::string
        // below undefined behaviour.
        ASSERT_TRUE(KPqxCharacter::GetNodeNameFromNodeId(i, lNodeName));
        EXPECT_EQ(lLink.GetName(), (std::string(lNodeName) + "Link").c_str()) << i;
        EXPECT_STREQ(lLink.GetPropertyDataType().GetName().BufferConst(), "object");
        // The tag is what ties a link property to its node id: id 1 has tag 1001. The connection
        // tests further down depend on this mapping.
        EXPECT_EQ(lLink.GetTag(), 1000 + i);
        EXPECT_EQ(lLink.GetSrcObjectCount(), 0);
    }
    // Pins one id to a literal name, as the loop above takes its expected names from the class
    // itself. Id 67 sits at index 70.
    EXPECT_EQ(lProperties[3 + 67].GetName(), "ReferenceLink");
    for (size_t r = 0; r < lRowCount; ++r) {
        // Row r is at index 196 + r, so the first row, SourceObject, is property 196 and the last,
        // LockPick, is 392. The message counts rows from 1.
        EXPECT_EQ(Row(lProperties[3 + 193 + r]), cExpectedRows[r]) << "row " << r + 1;
        // GetTableProperty counts from the first property after the links, so its index 0 is
        // SourceObject and not Active.
        EXPECT_EQ(mCharacter->GetTableProperty(int(r)), lProperties[3 + 193 + r]);
    }
}

TEST_F(PqxCharacter, NewCharacterHasNoInputNoLinkAndEverySolverProperty)
{
    EXPECT_EQ(mCharacter->GetConstraintType(), 7);
    EXPECT_EQ(mCharacter->GetInputType(), eCharacterInputNone);
    EXPECT_EQ(mCharacter->GetInputObject(), nullptr);
    EXPECT_TRUE(LinkedIds(mCharacter).empty());
    // Reads the text of error 0; the next check makes sure it is the only one the character
    // defines.
    EXPECT_STREQ(mCharacter->GetError().GetErrorString(0), "internal error");
    EXPECT_EQ(mCharacter->GetError().GetErrorCount(), 1);
    const KStringList lFlags = mCharacter->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "Character");
    // Goes through the solver parameter table and checks that the property names it holds exist on
    // a new character. A misspelt name in that table would fail here.
    for (int r = 0; r < KPqxCharacter::GetParameterCount(); ++r) {
        const KPqxCharacterParameter *lRow = KPqxCharacter::GetParameterRow(r);
        for (const char *lName : {lRow->mValueProperty, lRow->mModeProperty}) {
            // Either name of a row may be null, which means there is no such property to look up.
            if (lName) {
                EXPECT_TRUE(mCharacter->FindProperty(lName).IsValid()) << lName;
            }
        }
    }
    // A second character of the class gets the same defaults and no repeated entries.
    KPqxCharacter *lSecond = KPqxCharacter::Create(mManager, "second");
    // Created from the manager instead of the scene, after another character already exists. If
    // creating a character added the entries again to something shared, the four names would be
    // listed twice here.
    EXPECT_EQ(Row(lSecond->FindProperty("FootContactType")), "FootContactType|Enum|0|0|Normal,Ankle,ToeBase,Hoof");
    EXPECT_EQ(lSecond->FindProperty("BpdVersion").Get<double>(ePqxDouble), 1.0);
}

TEST_F(PqxCharacter, ClassTestedCastsTellCharactersAndPlugs)
{
    KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(mScene, "plug");
    // Held as base pointers so that the casts below have to decide by the object's class at run
    // time. The node is the case that is neither a character nor a plug.
    KPqxObject *lObjects[] = {mCharacter, lPlug, Node("node")};
    EXPECT_EQ(KPqxCast<KPqxCharacter>(lObjects[0]), mCharacter);
    EXPECT_EQ(KPqxCast<KPqxCharacter>(lObjects[1]), nullptr);
    EXPECT_EQ(KPqxCast<KPqxControlSetPlug>(lObjects[1]), lPlug);
    EXPECT_EQ(KPqxCast<KPqxControlSetPlug>(lObjects[2]), nullptr);
}

TEST_F(PqxCharacter, ANodeConnectedToALinkPropertyBecomesTheLinkUntilDisconnected)
{
    KPqxNode *lThigh = Node("thigh");
    KPqxProperty lProperty = LinkProperty(mCharacter, "LeftUpLeg");
    ASSERT_EQ(lProperty.GetTag(), 1001);
    // Only the property is touched here. The link and the node's entry must follow from the
    // notification the character gets about the connection.
    ASSERT_TRUE(lProperty.ConnectSrcObject(lThigh));
    EXPECT_EQ(LinkNode(mCharacter, 1), lThigh);
    // The node holds one back-reference to the character; the third value is the node id of the
    // link, here 1.
    EXPECT_EQ(EntriesOf(lThigh), (std::vector<Entry>{{mCharacter, 0, 1, 0}}));

    // The way back: disconnecting clears the node from the link and removes the entry. No name was
    // ever set, so the link counts as empty afterwards.
    ASSERT_TRUE(lProperty.DisconnectSrcObject(lThigh));
    EXPECT_EQ(LinkNode(mCharacter, 1), nullptr);
    EXPECT_FALSE(mCharacter->GetCharacterLink(1));
    EXPECT_TRUE(EntriesOf(lThigh).empty());
}

TEST_F(PqxCharacter, LinkPropertiesWithATagOutsideTheLinksChangeNoLink)
{
    KPqxNode *lNode = Node("node");
    // Tags map to ids by subtracting 1000, and ids run from 0 to 192. 999 and 1193 lie just
    // outside that range, while 5 and 0 would be valid ids if the tag were taken without the
    // subtraction.
    for (int lTag : {5, 999, 1193, 0}) {
        KPqxProperty lProperty = LinkProperty(mCharacter, "Hips");
        // The tag stays on the character's property between rounds, so each round overwrites the
        // one before.
        lProperty.SetTag(lTag);
        // The connection itself succeeds; a bad tag only keeps the character from turning it into
        // a link.
        ASSERT_TRUE(lProperty.ConnectSrcObject(lNode));
        EXPECT_TRUE(LinkedIds(mCharacter).empty()) << lTag;
        EXPECT_TRUE(EntriesOf(lNode).empty()) << lTag;
        // Takes the node off again so that the next round makes a new connection, with a new
        // notification, under the next tag.
        lProperty.DisconnectSrcObject(lNode);
    }
}

TEST_F(PqxCharacter, LinkIdsOutsideTheTableAndEmptyLinksAnswerFalse)
{
    KPqxNode *lNode = Node("node");
    // 193 is the first id past the end, as the last valid one is 192. A refused call must also
    // leave no entry on the node, which is checked after both.
    EXPECT_FALSE(mCharacter->SetCharacterLink(193, LinkTo(lNode)));
    EXPECT_FALSE(mCharacter->SetCharacterLink(-1, LinkTo(lNode)));
    EXPECT_TRUE(EntriesOf(lNode).empty());
    // Filled with recognizable values to show that a call answering false does not write to its
    // output, whether the id is out of range or the link, like 4 here, is empty.
    KPqxCharacterLink lOut = LinkTo(lNode, "untouched");
    EXPECT_FALSE(mCharacter->GetCharacterLink(-1, &lOut));
    EXPECT_FALSE(mCharacter->GetCharacterLink(193, &lOut));
    EXPECT_FALSE(mCharacter->GetCharacterLink(4, &lOut));
    EXPECT_EQ(lOut.mNode, lNode);
    EXPECT_EQ(lOut.mName, "untouched");

    // A name without a node is enough to make a link count as set. The next successful read then
    // replaces the marker values in lOut, the node with null.
    ASSERT_TRUE(mCharacter->SetCharacterLink(4, LinkTo(nullptr, "toe"), false));
    EXPECT_TRUE(mCharacter->GetCharacterLink(4));
    ASSERT_TRUE(mCharacter->GetCharacterLink(4, &lOut));
    EXPECT_EQ(lOut.mNode, nullptr);
    EXPECT_EQ(lOut.mName, "toe");
}

TEST_F(PqxCharacter, SettingALinkMovesTheEntryAndWithTheUpdateFlagReconnectsTheProperty)
{
    KPqxNode *lFirst = Node("first");
    KPqxNode *lSecond = Node("second");
    KPqxProperty lProperty = LinkProperty(mCharacter, "Spine");
    KPqxCharacterLink lLink = LinkTo(lFirst, "spine");
    lLink.mOffsetT = KPqxVector4(1.0, 2.0, 3.0);
    lLink.mRotationOrder = 4;

    // With the flag the call also connects the property. There is still just one entry on the
    // node, although both the call and the connection could have added one.
    ASSERT_TRUE(mCharacter->SetCharacterLink(9, lLink, true));
    EXPECT_EQ(EntriesOf(lFirst), (std::vector<Entry>{{mCharacter, 0, 9, 0}}));
    ASSERT_EQ(lProperty.GetSrcObjectCount(), 1);
    EXPECT_EQ(lProperty.GetSrcObject(0), lFirst);
    KPqxCharacterLink lOut;
    ASSERT_TRUE(mCharacter->GetCharacterLink(9, &lOut));
    EXPECT_EQ(lOut.mName, "spine");
    EXPECT_EQ(lOut.mOffsetT, KPqxVector4(1.0, 2.0, 3.0));
    EXPECT_EQ(lOut.mRotationOrder, 4);
    // The returned link carries no valid property handle, even though the property exists and is
    // connected. Callers have to find the property by name, as LinkProperty does.
    EXPECT_FALSE(lOut.mLinkProperty.IsValid());

    // Same id, name and offsets with another node, so the checks below see only the effect of the
    // node change: the entry moves and the property's source is replaced, not added to.
    lLink.mNode = lSecond;
    ASSERT_TRUE(mCharacter->SetCharacterLink(9, lLink, true));
    EXPECT_TRUE(EntriesOf(lFirst).empty());
    EXPECT_EQ(EntriesOf(lSecond), (std::vector<Entry>{{mCharacter, 0, 9, 0}}));
    ASSERT_EQ(lProperty.GetSrcObjectCount(), 1);
    EXPECT_EQ(lProperty.GetSrcObject(0), lSecond);
    EXPECT_EQ(LinkNode(mCharacter, 9), lSecond);

    // Without the flag the property keeps its connection.
    lLink.mNode = lFirst;
    // From here on the link and its property disagree: the link names lFirst while the property
    // still has lSecond as its source. Code that passes false must expect this state.
    ASSERT_TRUE(mCharacter->SetCharacterLink(9, lLink, false));
    EXPECT_EQ(LinkNode(mCharacter, 9), lFirst);
    EXPECT_EQ(lProperty.GetSrcObject(0), lSecond);

    // A null node with the flag leaves the property without source.
    ASSERT_TRUE(mCharacter->SetCharacterLink(9, LinkTo(nullptr), true));
    // The property's source was lSecond while the link held lFirst, so the update removes whatever
    // is connected and not just the link's former node.
    EXPECT_EQ(lProperty.GetSrcObjectCount(), 0);
    // False because LinkTo(nullptr) has no name either; with a name the link would still count as
    // set.
    EXPECT_FALSE(mCharacter->GetCharacterLink(9));
    EXPECT_TRUE(EntriesOf(lFirst).empty());
    EXPECT_TRUE(EntriesOf(lSecond).empty());
}

TEST_F(PqxCharacter, ALinkedNodeThatEndsLeavesItsLinkEmpty)
{
    KPqxNode *lConnected = Node("connected");
    KPqxNode *lSet = Node("set");
    // Two ways to a link are covered: this one through the property, the next through
    // SetCharacterLink without the flag, where no connection exists to announce the node's end.
    ASSERT_TRUE(LinkProperty(mCharacter, "Head").ConnectSrcObject(lConnected));
    ASSERT_TRUE(mCharacter->SetCharacterLink(eCharacterNeck, LinkTo(lSet, "neck"), false));
    // The links must drop their pointers while the nodes end, or the reads below would return
    // dangling ones.
    lConnected->Destroy();
    lSet->Destroy();
    EXPECT_EQ(LinkNode(mCharacter, eCharacterHead), nullptr);
    KPqxCharacterLink lOut;
    // Still answers true, because only the node is cleared and the name "neck" keeps the link set.
    ASSERT_TRUE(mCharacter->GetCharacterLink(eCharacterNeck, &lOut));
    EXPECT_EQ(lOut.mNode, nullptr);
    EXPECT_EQ(lOut.mName, "neck");
}

TEST_F(PqxCharacter, AnEndingCharacterTakesItsEntriesOffItsNodes)
{
    KPqxNode *lNode = Node("node");
    ASSERT_TRUE(mCharacter->SetCharacterLink(0, LinkTo(lNode), true));
    // A second, separate reference to the same node, held by the character's control set. Together
    // with the link above this makes the two entries checked next.
    ASSERT_TRUE(mCharacter->GetControlSet().SetControlSetLink(2, KPqxControlSetLink{lNode, ""}));
    ASSERT_EQ(EntriesOf(lNode).size(), 2u);
    // mCharacter dangles after this and is not used again in the test. The node lives on in the
    // scene, so its entries can still be read.
    mCharacter->Destroy();
    EXPECT_TRUE(EntriesOf(lNode).empty());
}

TEST_F(PqxCharacter, APlugOrACharacterConnectedAsSourceBecomesTheInput)
{
    KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(mScene, "plug");
    KPqxNode *lHand = Node("hand");
    // Type and link are put on the plug before it is connected, so that the checks below can find
    // both in the character's own control set.
    lPlug->ControlSetType.Set(eControlSetIkOnly);
    ASSERT_TRUE(lPlug->GetLinkProperty(eCharacterLeftHand).ConnectSrcObject(lHand));

    // One connection to the root property does all of it: it sets the input type and object,
    // connects the plug to the ControlSet property and brings over the plug's type and links.
    ASSERT_TRUE(mCharacter->RootProperty.ConnectSrcObject(lPlug));
    EXPECT_EQ(mCharacter->GetInputType(), eCharacterInputControlSet);
    EXPECT_EQ(mCharacter->GetInputObject(), lPlug);
    EXPECT_EQ(mCharacter->FindProperty("ControlSet").GetSrcObject(0), lPlug);
    EXPECT_EQ(mCharacter->GetControlSet().GetType(), eControlSetIkOnly);
    KPqxControlSetLink lLink;
    ASSERT_TRUE(mCharacter->GetControlSet().GetControlSetLink(eCharacterLeftHand, &lLink));
    EXPECT_EQ(lLink.mNode, lHand);

    // The same object again is refused and the first connection stays.
    EXPECT_FALSE(mCharacter->RootProperty.ConnectSrcObject(lPlug));
    // Counts only the plugs among the sources, so other objects connected to the root property
    // would not disturb the check.
    EXPECT_EQ(mCharacter->RootProperty.GetSrcObjectCount<KPqxControlSetPlug>(), 1);
    EXPECT_EQ(mCharacter->GetInputObject(), lPlug);

    KPqxCharacter *lOther = KPqxCharacter::Create(mScene, "other");
    // A new input replaces the active one without the old one being disconnected first.
    // SourceObject ends with one source, while the plug stays on the ControlSet property.
    ASSERT_TRUE(mCharacter->RootProperty.ConnectSrcObject(lOther));
    EXPECT_EQ(mCharacter->GetInputType(), eCharacterInputCharacter);
    EXPECT_EQ(mCharacter->GetInputObject(), lOther);
    EXPECT_EQ(mCharacter->FindProperty("SourceObject").GetSrcObjectCount(), 1);
    EXPECT_EQ(mCharacter->FindProperty("Character").GetSrcObject(0), lOther);
    // The plug keeps its own input property.
    EXPECT_EQ(mCharacter->FindProperty("ControlSet").GetSrcObject(0), lPlug);
}

TEST_F(PqxCharacter, SetInputTakesOnlyAnObjectOfTheTypesClass)
{
    KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(mScene, "plug");
    KPqxCharacter *lOther = KPqxCharacter::Create(mScene, "other");
    // Sets a valid input first, so that each refused call below has something it could wrongly
    // replace or clear.
    mCharacter->SetInput(eCharacterInputControlSet, lPlug);
    ASSERT_EQ(mCharacter->GetInputType(), eCharacterInputControlSet);
    EXPECT_EQ(mCharacter->FindProperty("ControlSet").GetSrcObject(0), lPlug);

    // Covers a null object, an object of the other type's class and types that name no class. Null
    // or eCharacterInputNone does not clear the input either.
    const struct
    {
        int mType;
        KPqxObject *mObject;
    } lRefused[] = {{eCharacterInputCharacter, nullptr}, {eCharacterInputControlSet, nullptr},
                    {eCharacterInputCharacter, lPlug}, {eCharacterInputControlSet, lOther},
                    {3, lOther}, {0, lOther}, {eCharacterInputNone, lOther}};
    for (const auto &lCase : lRefused) {
        mCharacter->SetInput(lCase.mType, lCase.mObject);
        EXPECT_EQ(mCharacter->GetInputObject(), lPlug) << lCase.mType;
        EXPECT_EQ(mCharacter->FindProperty("SourceObject").GetSrcObjectCount(), 1);
        // The typed property must stay empty as well, so a refused call leaves no half-made
        // connection behind.
        EXPECT_EQ(mCharacter->FindProperty("Character").GetSrcObjectCount(), 0);
    }

    // Same object as in the refused cases, now with its matching type, which shows that the
    // pairing decides and not the object.
    mCharacter->SetInput(eCharacterInputCharacter, lOther);
    EXPECT_EQ(mCharacter->GetInputType(), eCharacterInputCharacter);
    EXPECT_EQ(mCharacter->FindProperty("SourceObject").GetSrcObjectCount(), 1);
    EXPECT_EQ(mCharacter->FindProperty("Character").GetSrcObject(0), lOther);
}

TEST_F(PqxCharacter, CopyMergesLinksAndTakesInputValuesAndPartOfTheControlSet)
{
    KPqxCharacter *lSource = KPqxCharacter::Create(mScene, "source");
    KPqxNode *lHips = Node("hips");
    KPqxNode *lLeg = Node("leg");
    KPqxNode *lFoot = Node("foot");
    KPqxNode *lAux = Node("aux");
    KPqxCharacter *lInput = KPqxCharacter::Create(mScene, "input");
    lSource->SetCharacterLink(0, LinkTo(lHips, "hips"), true);
    // Name only, to show that links without a node are copied too.
    lSource->SetCharacterLink(5, LinkTo(nullptr, "right leg"), true);
    lSource->SetInput(eCharacterInputCharacter, lInput);
    const double lScale = 42.0;
    // Takes the address of the value and its type, so the two must agree: a double with
    // ePqxDouble.
    lSource->FindProperty("ScaleCompensation").Set(&lScale, ePqxDouble);
    // Id 7 is set only on the target. It must survive, as the copy merges links and does not clear
    // those the source leaves empty.
    mCharacter->SetCharacterLink(7, LinkTo(lFoot, "foot"), true);

    KPqxControlSet &lSet = lSource->GetControlSet();
    lSet.SetType(eControlSetFkIk);
    // This and the two locks are set to the opposite of what the target is expected to have after
    // the copy, so a copied value would show.
    lSet.SetUseAxis(false);
    lSet.SetLockTransform(true);
    lSet.SetLockPick(true);
    lSet.SetControlSetLink(eCharacterLeftHand, KPqxControlSetLink{lLeg, "hand"});
    KPqxControlSetEffector lEffector;
    lEffector.mNode = lLeg;
    lEffector.mShow = false;
    lEffector.mCandidateRotationActive = true;
    // The effector's node, show flag and candidate flag differ in kind from the links and are
    // checked one by one after the copy.
    lSet.SetEffector(eLeftFootEffector, lEffector);
    lSet.SetEffectorAux(eLeftFootEffector, lAux, 1);
    lSet.SetEffectorAux(eLeftFootEffector, lAux, 2);

    mCharacter->Copy(*lSource);
    // 0 and 5 come from the source and 7 from the target itself.
    EXPECT_EQ(LinkedIds(mCharacter), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(LinkNode(mCharacter, 0), lHips);
    EXPECT_EQ(LinkProperty(mCharacter, "Hips").GetSrcObject(0), lHips);
    EXPECT_EQ(LinkNode(mCharacter, 7), lFoot);
    // The source keeps its entry and the target adds its own after it, so the node is now linked
    // by both characters.
    EXPECT_EQ(EntriesOf(lHips), (std::vector<Entry>{{lSource, 0, 0, 0}, {mCharacter, 0, 0, 0}}));
    EXPECT_EQ(mCharacter->GetInputObject(), lInput);
    EXPECT_EQ(mCharacter->FindProperty("ScaleCompensation").Get<double>(ePqxDouble), 42.0);
    // The copy takes over the name too, so the target is no longer called "character".
    EXPECT_STREQ(mCharacter->GetName(), "source");

    const KPqxControlSet &lCopied = mCharacter->GetControlSet();
    EXPECT_EQ(lCopied.GetType(), eControlSetFkIk);
    // Use of the axis and the two locks stay as the target had them; the type, links and effectors
    // are what comes across.
    EXPECT_TRUE(lCopied.GetUseAxis());
    EXPECT_FALSE(lCopied.GetLockTransform());
    EXPECT_FALSE(lCopied.GetLockPick());
    KPqxControlSetLink lLink;
    ASSERT_TRUE(lCopied.GetControlSetLink(eCharacterLeftHand, &lLink));
    EXPECT_EQ(lLink.mNode, lLeg);
    EXPECT_EQ(lLink.mName, "hand");
    KPqxControlSetEffector lCopiedEffector;
    ASSERT_TRUE(lCopied.GetEffector(eLeftFootEffector, &lCopiedEffector));
    EXPECT_EQ(lCopiedEffector.mNode, lLeg);
    EXPECT_FALSE(lCopiedEffector.mShow);
    EXPECT_TRUE(lCopiedEffector.mCandidateRotationActive);
    // A null output only asks whether the auxiliary effector exists. Index 1 is present on the
    // target and index 2 is not.
    EXPECT_TRUE(lCopied.GetEffectorAux(eLeftFootEffector, nullptr, 1));
    EXPECT_FALSE(lCopied.GetEffectorAux(eLeftFootEffector, nullptr, 2));
}

TEST_F(PqxCharacter, CopyFromItselfOrAnotherClassChangesNothing)
{
    KPqxNode *lNode = Node("node");
    mCharacter->SetCharacterLink(3, LinkTo(lNode), true);
    // A copy that cleared its target before reading the source would lose link 3 here.
    mCharacter->Copy(*mCharacter);
    // A node is not a character, so nothing is taken from it, not even the name, which stays
    // "character".
    mCharacter->Copy(*lNode);
    EXPECT_EQ(LinkedIds(mCharacter), (std::vector<int>{3}));
    EXPECT_EQ(EntriesOf(lNode), (std::vector<Entry>{{mCharacter, 0, 3, 0}}));
    EXPECT_STREQ(mCharacter->GetName(), "character");
}

TEST_F(PqxCharacter, ResetEmptiesNamesLinksEntriesAndTheControlSet)
{
    KPqxNode *lNode = Node("node");
    mCharacter->SetCharacterLink(1, LinkTo(lNode, "leg"), true);
    mCharacter->SetCharacterLink(2, LinkTo(nullptr, "knee"), false);
    mCharacter->GetControlSet().SetType(eControlSetFkIk);
    // Links the same node through the control set as well, so an empty entry list after the reset
    // proves that both references were released.
    mCharacter->GetControlSet().SetControlSetLink(3, KPqxControlSetLink{lNode, ""});

    mCharacter->Reset();
    EXPECT_STREQ(mCharacter->GetName(), "");
    EXPECT_STREQ(mCharacter->GetInitialName(), "");
    EXPECT_TRUE(LinkedIds(mCharacter).empty());
    EXPECT_TRUE(EntriesOf(lNode).empty());
    // The type goes back from eControlSetFkIk to eControlSetNode, and the link of the control set
    // is emptied with it.
    EXPECT_EQ(mCharacter->GetControlSet().GetType(), eControlSetNode);
    EXPECT_FALSE(mCharacter->GetControlSet().GetControlSetLink(3));

    // The link properties stay bound: a later update still reconnects them.
    KPqxNode *lOther = Node("other");
    ASSERT_TRUE(mCharacter->SetCharacterLink(1, LinkTo(lOther), true));
    // Exactly one source: the node connected before the reset must not remain next to the new one.
    EXPECT_EQ(LinkProperty(mCharacter, "LeftUpLeg").GetSrcObjectCount(), 1);
    EXPECT_EQ(LinkProperty(mCharacter, "LeftUpLeg").GetSrcObject(0), lOther);
}

} // namespace pqx_character_test
