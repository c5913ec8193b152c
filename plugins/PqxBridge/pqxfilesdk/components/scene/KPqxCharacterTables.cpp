#include "scene/KPqxCharacter.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

constexpr int cNodeCount = eCharacterNodeCount;
constexpr int cGroupCount = eCharacterGroupCount;
constexpr int cParameterCount = 168;
constexpr int cReferenceNodeId = eCharacterReference;

struct NodeRow
{
    const char *mName;
    int mVersion;
};

struct GroupRow
{
    const int *mNodeIds;
    int mSize;
};

// The 193 character nodes in id order: name and version.
const NodeRow cNodes[cNodeCount] = {
    {"Hips", 4000},
    {"LeftUpLeg", 4000},
    {"LeftLeg", 4000},
    {"LeftFoot", 4000},
    {"LeftToeBase", 4000},
    {"RightUpLeg", 4000},
    {"RightLeg", 4000},
    {"RightFoot", 4000},
    {"RightToeBase", 4000},
    {"Spine", 4000},
    {"Spine1", 4000},
    {"LeftShoulder", 4000},
    {"LeftArm", 4000},
    {"LeftForeArm", 4000},
    {"LeftHand", 4000},
    {"RightShoulder", 4000},
    {"RightArm", 4000},
    {"RightForeArm", 4000},
    {"RightHand", 4000},
    {"Neck", 4000},
    {"Head", 4000},
    {"LeftUpLegRoll", 4000},
    {"LeftLegRoll", 4000},
    {"RightUpLegRoll", 4000},
    {"RightLegRoll", 4000},
    {"LeftArmRoll", 4000},
    {"LeftForeArmRoll", 4000},
    {"RightArmRoll", 4000},
    {"RightForeArmRoll", 4000},
    {"Spine2", 4000},
    {"Spine3", 4000},
    {"Spine4", 4000},
    {"Spine5", 4000},
    {"Spine6", 4000},
    {"Spine7", 4000},
    {"Spine8", 4000},
    {"Spine9", 4000},
    {"LeftHandThumb1", 4000},
    {"LeftHandThumb2", 4000},
    {"LeftHandThumb3", 4000},
    {"LeftHandIndex1", 4000},
    {"LeftHandIndex2", 4000},
    {"LeftHandIndex3", 4000},
    {"LeftHandMiddle1", 4000},
    {"LeftHandMiddle2", 4000},
    {"LeftHandMiddle3", 4000},
    {"LeftHandRing1", 4000},
    {"LeftHandRing2", 4000},
    {"LeftHandRing3", 4000},
    {"LeftHandPinky1", 4000},
    {"LeftHandPinky2", 4000},
    {"LeftHandPinky3", 4000},
    {"RightHandThumb1", 4000},
    {"RightHandThumb2", 4000},
    {"RightHandThumb3", 4000},
    {"RightHandIndex1", 4000},
    {"RightHandIndex2", 4000},
    {"RightHandIndex3", 4000},
    {"RightHandMiddle1", 4000},
    {"RightHandMiddle2", 4000},
    {"RightHandMiddle3", 4000},
    {"RightHandRing1", 4000},
    {"RightHandRing2", 4000},
    {"RightHandRing3", 4000},
    {"RightHandPinky1", 4000},
    {"RightHandPinky2", 4000},
    {"RightHandPinky3", 4000},
    {"Reference", 4000},
    {"LeftFloorContact", 4000},
    {"RightFloorContact", 4000},
    {"HipsTranslation", 4000},
    {"Props0", 4000},
    {"Props1", 4000},
    {"Props2", 4000},
    {"Props3", 4000},
    {"Props4", 4000},
    {"GameModeParentLeftHipRoll", 4000},
    {"GameModeParentLeftKnee", 4000},
    {"GameModeParentLeftKneeRoll", 4000},
    {"GameModeParentRightHipRoll", 4000},
    {"GameModeParentRightKnee", 4000},
    {"GameModeParentRightKneeRoll", 4000},
    {"GameModeParentLeftShoulderRoll", 4000},
    {"GameModeParentLeftElbow", 4000},
    {"GameModeParentLeftElbowRoll", 4000},
    {"GameModeParentRightShoulderRoll", 4000},
    {"GameModeParentRightElbow", 4000},
    {"GameModeParentRightElbowRoll", 4000},
    {"LeftHandFloorContact", 4000},
    {"RightHandFloorContact", 4000},
    {"LeftFingerBase", 4500},
    {"RightFingerBase", 4500},
    {"Neck1", 4500},
    {"Neck2", 4500},
    {"Neck3", 4500},
    {"Neck4", 4500},
    {"Neck5", 4500},
    {"Neck6", 4500},
    {"Neck7", 4500},
    {"Neck8", 4500},
    {"Neck9", 4500},
    {"LeftInHandThumb", 4500},
    {"LeftHandThumb4", 4500},
    {"LeftInHandIndex", 4500},
    {"LeftHandIndex4", 4500},
    {"LeftInHandMiddle", 4500},
    {"LeftHandMiddle4", 4500},
    {"LeftInHandRing", 4500},
    {"LeftHandRing4", 4500},
    {"LeftInHandPinky", 4500},
    {"LeftHandPinky4", 4500},
    {"LeftInHandExtraFinger", 4500},
    {"LeftHandExtraFinger1", 4500},
    {"LeftHandExtraFinger2", 4500},
    {"LeftHandExtraFinger3", 4500},
    {"LeftHandExtraFinger4", 4500},
    {"RightInHandThumb", 4500},
    {"RightHandThumb4", 4500},
    {"RightInHandIndex", 4500},
    {"RightHandIndex4", 4500},
    {"RightInHandMiddle", 4500},
    {"RightHandMiddle4", 4500},
    {"RightInHandRing", 4500},
    {"RightHandRing4", 4500},
    {"RightInHandPinky", 4500},
    {"RightHandPinky4", 4500},
    {"RightInHandExtraFinger", 4500},
    {"RightHandExtraFinger1", 4500},
    {"RightHandExtraFinger2", 4500},
    {"RightHandExtraFinger3", 4500},
    {"RightHandExtraFinger4", 4500},
    {"LeftInFootThumb", 4500},
    {"LeftFootThumb1", 4500},
    {"LeftFootThumb2", 4500},
    {"LeftFootThumb3", 4500},
    {"LeftFootThumb4", 4500},
    {"LeftInFootIndex", 4500},
    {"LeftFootIndex1", 4500},
    {"LeftFootIndex2", 4500},
    {"LeftFootIndex3", 4500},
    {"LeftFootIndex4", 4500},
    {"LeftInFootMiddle", 4500},
    {"LeftFootMiddle1", 4500},
    {"LeftFootMiddle2", 4500},
    {"LeftFootMiddle3", 4500},
    {"LeftFootMiddle4", 4500},
    {"LeftInFootRing", 4500},
    {"LeftFootRing1", 4500},
    {"LeftFootRing2", 4500},
    {"LeftFootRing3", 4500},
    {"LeftFootRing4", 4500},
    {"LeftInFootPinky", 4500},
    {"LeftFootPinky1", 4500},
    {"LeftFootPinky2", 4500},
    {"LeftFootPinky3", 4500},
    {"LeftFootPinky4", 4500},
    {"LeftInFootExtraFinger", 4500},
    {"LeftFootExtraFinger1", 4500},
    {"LeftFootExtraFinger2", 4500},
    {"LeftFootExtraFinger3", 4500},
    {"LeftFootExtraFinger4", 4500},
    {"RightInFootThumb", 4500},
    {"RightFootThumb1", 4500},
    {"RightFootThumb2", 4500},
    {"RightFootThumb3", 4500},
    {"RightFootThumb4", 4500},
    {"RightInFootIndex", 4500},
    {"RightFootIndex1", 4500},
    {"RightFootIndex2", 4500},
    {"RightFootIndex3", 4500},
    {"RightFootIndex4", 4500},
    {"RightInFootMiddle", 4500},
    {"RightFootMiddle1", 4500},
    {"RightFootMiddle2", 4500},
    {"RightFootMiddle3", 4500},
    {"RightFootMiddle4", 4500},
    {"RightInFootRing", 4500},
    {"RightFootRing1", 4500},
    {"RightFootRing2", 4500},
    {"RightFootRing3", 4500},
    {"RightFootRing4", 4500},
    {"RightInFootPinky", 4500},
    {"RightFootPinky1", 4500},
    {"RightFootPinky2", 4500},
    {"RightFootPinky3", 4500},
    {"RightFootPinky4", 4500},
    {"RightInFootExtraFinger", 4500},
    {"RightFootExtraFinger1", 4500},
    {"RightFootExtraFinger2", 4500},
    {"RightFootExtraFinger3", 4500},
    {"RightFootExtraFinger4", 4500},
    {"LeftShoulderExtra", 4500},
    {"RightShoulderExtra", 4500},
};

// eBase: 15 elements, as node ids.
const int cBase[] = {0, 1, 2, 3, 5, 6, 7, 9, 12, 13, 14, 16, 17, 18, 20};
// eAuxiliary: 9 elements, as node ids.
const int cAuxiliary[] = {4, 8, 11, 15, 19, 90, 91, 191, 192};
// eSpine: 9 elements, as node ids.
const int cSpine[] = {10, 29, 30, 31, 32, 33, 34, 35, 36};
// eRoll: 8 elements, as node ids.
const int cRoll[] = {21, 22, 23, 24, 25, 26, 27, 28};
// eSpecial: 1 element, as node id.
const int cSpecial[] = {70};
// eLeftHand: 30 elements, as node ids.
const int cLeftHand[] = {
    37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115
};
// eRightHand: 30 elements, as node ids.
const int cRightHand[] = {
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
    127, 128, 129, 130
};
// eProps: 5 elements, as node ids.
const int cProps[] = {71, 72, 73, 74, 75};
// eGameModeParent: 12 elements, as node ids.
const int cGameModeParent[] = {76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87};
// eNeck: 9 elements, as node ids.
const int cNeck[] = {92, 93, 94, 95, 96, 97, 98, 99, 100};
// eLeftFoot: 30 elements, as node ids.
const int cLeftFoot[] = {
    131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
    154, 155, 156, 157, 158, 159, 160
};
// eRightFoot: 30 elements, as node ids.
const int cRightFoot[] = {
    161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183,
    184, 185, 186, 187, 188, 189, 190
};
// eFloorContact: 4 elements, as node ids.
const int cFloorContact[] = {68, 69, 88, 89};

// The 13 groups in group order.
const GroupRow cGroups[cGroupCount] = {
    {cBase, 15},
    {cAuxiliary, 9},
    {cSpine, 9},
    {cRoll, 8},
    {cSpecial, 1},
    {cLeftHand, 30},
    {cRightHand, 30},
    {cProps, 5},
    {cGameModeParent, 12},
    {cNeck, 9},
    {cLeftFoot, 30},
    {cRightFoot, 30},
    {cFloorContact, 4},
};

// The 168 solver parameters in row order: name, mode property, value property, component, kind.
const KPqxCharacterParameter cParameters[cParameterCount] = {
    {"PullIterationCount", nullptr, "PullIterationCount", 0, 6},
    {"Posture", nullptr, "Posture", 0, 5},
    {"ForceActorSpace", "ForceActorSpace", nullptr, 0, 0},
    {"ScaleCompensation", "ScaleCompensationMode", "ScaleCompensation", 0, 6},
    {"HipsHeightCompensation", "HipsHeightCompensationMode", "HipsHeightCompensation", 0, 3},
    {"AnkleHeightCompensation", "AnkleHeightCompensationMode", "AnkleHeightCompensation", 0, 3},
    {"AnkleProximityCompensation", "AnkleProximityCompensationMode", "AnkleProximityCompensation", 0, 3},
    {"MassCenterCompensation", nullptr, "MassCenterCompensation", 0, 6},
    {"ApplyLimits", "ApplyLimits", nullptr, 0, 0},
    {"ChestReduction", nullptr, "ChestReduction", 0, 1},
    {"CollarReduction", nullptr, "CollarReduction", 0, 1},
    {"NeckReduction", nullptr, "NeckReduction", 0, 1},
    {"HeadReduction", nullptr, "HeadReduction", 0, 1},
    {"ParamFootContactStiffness", nullptr, "FootContactStiffness", 0, 1},
    {"ParamHandContactStiffness", nullptr, "HandContactStiffness", 0, 1},
    {"ParamFootFingerContactRollStiffness", nullptr, "FootFingerContactRollStiffness", 0, 1},
    {"ParamHandFingerContactRollStiffness", nullptr, "HandFingerContactRollStiffness", 0, 1},
    {"ReachActorLeftAnkle", nullptr, "ReachActorLeftAnkle", 0, 1},
    {"ReachActorRightAnkle", nullptr, "ReachActorRightAnkle", 0, 1},
    {"ReachActorLeftKnee", nullptr, "ReachActorLeftKnee", 0, 1},
    {"ReachActorRightKnee", nullptr, "ReachActorRightKnee", 0, 1},
    {"ReachActorChest", nullptr, "ReachActorChest", 0, 1},
    {"ReachActorHead", nullptr, "ReachActorHead", 0, 1},
    {"ReachActorLeftWrist", nullptr, "ReachActorLeftWrist", 0, 1},
    {"ReachActorRightWrist", nullptr, "ReachActorRightWrist", 0, 1},
    {"ReachActorLeftElbow", nullptr, "ReachActorLeftElbow", 0, 1},
    {"ReachActorRightElbow", nullptr, "ReachActorRightElbow", 0, 1},
    {"ReachActorRightFingerBase", nullptr, "ReachActorRightFingerBase", 0, 1},
    {"ReachActorLeftFingerBase", nullptr, "ReachActorLeftFingerBase", 0, 1},
    {"ReachActorRightToesBase", nullptr, "ReachActorRightToesBase", 0, 1},
    {"ReachActorLeftToesBase", nullptr, "ReachActorLeftToesBase", 0, 1},
    {"ReachActorRightFingerBaseRotation", nullptr, "ReachActorRightFingerBaseRotation", 0, 1},
    {"ReachActorLeftFingerBaseRotation", nullptr, "ReachActorLeftFingerBaseRotation", 0, 1},
    {"ReachActorRightToesBaseRotation", nullptr, "ReachActorRightToesBaseRotation", 0, 1},
    {"ReachActorLeftToesBaseRotation", nullptr, "ReachActorLeftToesBaseRotation", 0, 1},
    {"ReachActorLeftAnkleRotationRotation", nullptr, "ReachActorLeftAnkleRotation", 0, 1},
    {"ReachActorRightAnkleRotation", nullptr, "ReachActorRightAnkleRotation", 0, 1},
    {"ReachActorHeadRotation", nullptr, "ReachActorHeadRotation", 0, 1},
    {"ReachActorLeftWristRotation", nullptr, "ReachActorLeftWristRotation", 0, 1},
    {"ReachActorRightWristRotation", nullptr, "ReachActorRightWristRotation", 0, 1},
    {"ReachActorChestRotation", nullptr, "ReachActorChestRotation", 0, 1},
    {"ReachActorLowerChestRotation", nullptr, "ReachActorLowerChestRotation", 0, 1},
    {"HipsTOffsetX", nullptr, "HipsTOffset", 0, 3},
    {"HipsTOffsetY", nullptr, "HipsTOffset", 1, 3},
    {"HipsTOffsetZ", nullptr, "HipsTOffset", 2, 3},
    {"ChestTOffsetX", nullptr, "ChestTOffset", 0, 3},
    {"ChestTOffsetY", nullptr, "ChestTOffset", 1, 3},
    {"ChestTOffsetZ", nullptr, "ChestTOffset", 2, 3},
    {"LeftUpLegRoll", "LeftUpLegRollMode", "LeftUpLegRoll", 0, 1},
    {"LeftLegRoll", "LeftLegRollMode", "LeftLegRoll", 0, 1},
    {"RightUpLegRoll", "RightUpLegRollMode", "RightUpLegRoll", 0, 1},
    {"RightLegRoll", "RightLegRollMode", "RightLegRoll", 0, 1},
    {"LeftArmRoll", "LeftArmRollMode", "LeftArmRoll", 0, 1},
    {"LeftForeArmRoll", "LeftForeArmRollMode", "LeftForeArmRoll", 0, 1},
    {"RightArmRoll", "RightArmRollMode", "RightArmRoll", 0, 1},
    {"RightForeArmRoll", "RightForeArmRollMode", "RightForeArmRoll", 0, 1},
    {"FloorContact", "FootFloorContact", "FootFloorContact", 0, 0},
    {"AutomaticToes", "FootAutomaticToes", nullptr, 0, 0},
    {"RollExtractionMode", nullptr, "RollExtractionMode", 0, 5},
    {"FloorPivot", nullptr, "FootFloorPivot", 0, 5},
    {"FootBottomToAnkle", nullptr, "FootBottomToAnkle", 0, 3},
    {"FootBackToAnkle", nullptr, "FootBackToAnkle", 0, 3},
    {"FootMiddleToAnkle", nullptr, "FootMiddleToAnkle", 0, 3},
    {"FootFrontToMiddle", nullptr, "FootFrontToMiddle", 0, 3},
    {"FootInToAnkle", nullptr, "FootInToAnkle", 0, 3},
    {"FootOutToAnkle", nullptr, "FootOutToAnkle", 0, 3},
    {"ContactSize", nullptr, "FootContactSize", 0, 6},
    {"HandFloorContact", "HandFloorContact", "HandFloorContact", 0, 0},
    {"AutomaticFingers", "HandAutomaticFingers", nullptr, 0, 0},
    {"HandFloorPivot", nullptr, "HandFloorPivot", 0, 5},
    {"HandBottomToWrist", nullptr, "HandBottomToWrist", 0, 3},
    {"HandBackToWrist", nullptr, "HandBackToWrist", 0, 3},
    {"HandMiddleToWrist", nullptr, "HandMiddleToWrist", 0, 3},
    {"HandFrontToMiddle", nullptr, "HandFrontToMiddle", 0, 3},
    {"HandInToWrist", nullptr, "HandInToWrist", 0, 3},
    {"HandOutToWrist", nullptr, "HandOutToWrist", 0, 3},
    {"HandContactSize", nullptr, "HandContactSize", 0, 3},
    {"LeftHandThumbTip", nullptr, "LeftHandThumbTip", 0, 3},
    {"LeftHandIndexTip", nullptr, "LeftHandIndexTip", 0, 3},
    {"LeftHandMiddleTip", nullptr, "LeftHandMiddleTip", 0, 3},
    {"LeftHandRingTip", nullptr, "LeftHandRingTip", 0, 3},
    {"LeftHandPinkyTip", nullptr, "LeftHandPinkyTip", 0, 3},
    {"LeftHandExtraFingerTip", nullptr, "LeftHandExtraFingerTip", 0, 3},
    {"RightHandThumbTip", nullptr, "RightHandThumbTip", 0, 3},
    {"RightHandIndexTip", nullptr, "RightHandIndexTip", 0, 3},
    {"RightHandMiddleTip", nullptr, "RightHandMiddleTip", 0, 3},
    {"RightHandRingTip", nullptr, "RightHandRingTip", 0, 3},
    {"RightHandPinkyTip", nullptr, "RightHandPinkyTip", 0, 3},
    {"RightHandExtraFingerTip", nullptr, "RightHandExtraFingerTip", 0, 3},
    {"LeftFootThumbTip", nullptr, "LeftFootThumbTip", 0, 3},
    {"LeftFootIndexTip", nullptr, "LeftFootIndexTip", 0, 3},
    {"LeftFootMiddleTip", nullptr, "LeftFootMiddleTip", 0, 3},
    {"LeftFootRingTip", nullptr, "LeftFootRingTip", 0, 3},
    {"LeftFootPinkyTip", nullptr, "LeftFootPinkyTip", 0, 3},
    {"LeftFootExtraFingerTip", nullptr, "LeftFootExtraFingerTip", 0, 3},
    {"RightFootThumbTip", nullptr, "RightFootThumbTip", 0, 3},
    {"RightFootIndexTip", nullptr, "RightFootIndexTip", 0, 3},
    {"RightFootMiddleTip", nullptr, "RightFootMiddleTip", 0, 3},
    {"RightFootRingTip", nullptr, "RightFootRingTip", 0, 3},
    {"RightFootPinkyTip", nullptr, "RightFootPinkyTip", 0, 3},
    {"RightFootExtraFingerTip", nullptr, "RightFootExtraFingerTip", 0, 3},
    {"FingerSolving", "FingerSolving", nullptr, 0, 0},
    {"FootFingerContact", "FootFingerContact", "FootFingerContact", 0, 0},
    {"FootContactType", nullptr, "FootContactType", 0, 5},
    {"FootFingerContactMode", nullptr, "FootFingerContactMode", 0, 5},
    {"HandFingerContact", "HandFingerContact", "HandFingerContact", 0, 0},
    {"HandContactType", nullptr, "HandContactType", 0, 5},
    {"HandFingerContactMode", nullptr, "HandFingerContactMode", 0, 5},
    {"CtrlPullLeftToeBase", nullptr, "CtrlPullLeftToeBase", 0, 1},
    {"CtrlPullLeftFoot", nullptr, "CtrlPullLeftFoot", 0, 1},
    {"CtrlPullLeftKnee", nullptr, "CtrlPullLeftKnee", 0, 1},
    {"CtrlPullRightToeBase", nullptr, "CtrlPullRightToeBase", 0, 1},
    {"CtrlPullRightFoot", nullptr, "CtrlPullRightFoot", 0, 1},
    {"CtrlPullRightKnee", nullptr, "CtrlPullRightKnee", 0, 1},
    {"CtrlPullLeftFingerBase", nullptr, "CtrlPullLeftFingerBase", 0, 1},
    {"CtrlPullLeftHand", nullptr, "CtrlPullLeftHand", 0, 1},
    {"CtrlPullLeftElbow", nullptr, "CtrlPullLeftElbow", 0, 1},
    {"CtrlPullRightFingerBase", nullptr, "CtrlPullRightFingerBase", 0, 1},
    {"CtrlPullRightHand", nullptr, "CtrlPullRightHand", 0, 1},
    {"CtrlPullRightElbow", nullptr, "CtrlPullRightElbow", 0, 1},
    {"CtrlChestPullLeftHand", nullptr, "CtrlChestPullLeftHand", 0, 1},
    {"CtrlChestPullRightHand", nullptr, "CtrlChestPullRightHand", 0, 1},
    {"CtrlPullHead", nullptr, "CtrlPullHead", 0, 1},
    {"CtrlResistHipsPosition", nullptr, "CtrlResistHipsPosition", 0, 1},
    {"CtrlEnforceGravity", nullptr, "CtrlEnforceGravity", 0, 1},
    {"CtrlResistHipsOrientation", nullptr, "CtrlResistHipsOrientation", 0, 1},
    {"CtrlResistChestPosition", nullptr, "CtrlResistChestPosition", 0, 1},
    {"CtrlResistChestOrientation", nullptr, "CtrlResistChestOrientation", 0, 1},
    {"CtrlResistLeftCollar", nullptr, "CtrlResistLeftCollar", 0, 1},
    {"CtrlResistRightCollar", nullptr, "CtrlResistRightCollar", 0, 1},
    {"CtrlResistLeftKnee", nullptr, "CtrlResistLeftKnee", 0, 1},
    {"CtrlResistMaximumExtensionLeftKnee", nullptr, "CtrlResistMaximumExtensionLeftKnee", 0, 1},
    {"CtrlResistCompressionFactorLeftKnee", nullptr, "CtrlResistCompressionFactorLeftKnee", 0, 1},
    {"CtrlResistRightKnee", nullptr, "CtrlResistRightKnee", 0, 1},
    {"CtrlResistMaximumExtensionRightKnee", nullptr, "CtrlResistMaximumExtensionRightKnee", 0, 1},
    {"CtrlResistCompressionFactorRightKnee", nullptr, "CtrlResistCompressionFactorRightKnee", 0, 1},
    {"CtrlResistLeftElbow", nullptr, "CtrlResistLeftElbow", 0, 1},
    {"CtrlResistMaximumExtensionLeftElbow", nullptr, "CtrlResistMaximumExtensionLeftElbow", 0, 1},
    {"CtrlResistCompressionFactorLeftElbow", nullptr, "CtrlResistCompressionFactorLeftElbow", 0, 1},
    {"CtrlResistRightElbow", nullptr, "CtrlResistRightElbow", 0, 1},
    {"CtrlResistMaximumExtensionRightElbow", nullptr, "CtrlResistMaximumExtensionRightElbow", 0, 1},
    {"CtrlResistCompressionFactorRightElbow", nullptr, "CtrlResistCompressionFactorRightElbow", 0, 1},
    {"ParamCtrlSpineStiffness", nullptr, "CtrlSpineStiffness", 0, 1},
    {"ParamCtrlNeckStiffness", nullptr, "CtrlNeckStiffness", 0, 1},
    {"Mirror", "MirrorMode", nullptr, 0, 0},
    {"ShoulderCorrection", nullptr, "ShoulderCorrection", 0, 1},
    {"LeftKneeKillPitch", "LeftKneeKillPitch", nullptr, 0, 0},
    {"RightKneeKillPitch", "RightKneeKillPitch", nullptr, 0, 0},
    {"LeftElbowKillPitch", "LeftElbowKillPitch", nullptr, 0, 0},
    {"RightElbowKillPitch", "RightElbowKillPitch", nullptr, 0, 0},
    {"HipsTranslationMode", nullptr, "HipsTranslationMode", 0, 5},
    {"WriteReference", "WriteReference", nullptr, 0, 0},
    {"SyncMode", "SyncMode", nullptr, 0, 0},
    {"Damping", nullptr, "Damping", 0, 6},
    {"Orientation", "OrientationDampingMode", "OrientationDamping", 0, 2},
    {"Displacement", "DisplacementDampingMode", "DisplacementDamping", 0, 6},
    {"DisplacementMemory", "DisplacementMemoryMode", "DisplacementMemory", 0, 2},
    {"HipsDisplacementDamping", "HipsDisplacementDampingMode", "HipsDisplacementDamping", 0, 6},
    {"AnkleDisplacementDamping", "AnkleDisplacementDampingMode", "AnkleDisplacementDamping", 0, 6},
    {"WristDisplacementDamping", "WristDisplacementDampingMode", "WristDisplacementDamping", 0, 6},
    {"Stabilization", nullptr, "Stabilization", 0, 6},
    {"AnkleStabilizationTime", "AnkleStabilizationTimeMode", "AnkleStabilizationTime", 0, 2},
    {"AnkleStabilizationPerimeter", "AnkleStabilizationPerimeterMode", "AnkleStabilizationPerimeter", 0, 3},
    {"AnkleStabilizationAngularPerimeter", "AnkleStabilizationAngularPerimeterMode",
     "AnkleStabilizationAngularPerimeter", 0, 4},
    {"AnkleStabilizationFloorProximity", "AnkleStabilizationFloorProximityMode",
     "AnkleStabilizationFloorProximity", 0, 3},
    {"AnkleStabilizationDamping", "AnkleStabilizationDampingMode", "AnkleStabilizationDamping", 0, 2},
    {"AnkleStabilizationRecoveryTime", "AnkleStabilizationRecoveryTimeMode", "AnkleStabilizationRecoveryTime", 0, 2},
    {"ContactBehaviour", nullptr, "ContactBehaviour", 0, 0},
};

bool IsElement(int pGroup, int pIndex)
{
    return pGroup >= 0 && pGroup < cGroupCount && pIndex >= 0 && pIndex < cGroups[pGroup].mSize;
}

bool SameName(const char *pName, const char *pTableName)
{
    return pTableName && std::strcmp(pName, pTableName) == 0;
}

} // namespace

int KPqxCharacter::GetGroupSize(int pGroup)
{
    return pGroup >= 0 && pGroup < cGroupCount ? cGroups[pGroup].mSize : 0;
}

int KPqxCharacter::GetGroupNodeId(int pGroup, int pIndex)
{
    return IsElement(pGroup, pIndex) ? cGroups[pGroup].mNodeIds[pIndex] : -1;
}

const char *KPqxCharacter::GetGroupNodeName(int pGroup, int pIndex)
{
    return IsElement(pGroup, pIndex) ? cNodes[cGroups[pGroup].mNodeIds[pIndex]].mName : nullptr;
}

int KPqxCharacter::GetGroupVersion(int pGroup, int pIndex)
{
    return IsElement(pGroup, pIndex) ? cNodes[cGroups[pGroup].mNodeIds[pIndex]].mVersion : 0;
}

bool KPqxCharacter::FindGroupIndexByName(const char *pName, bool pLimitToGroup, int &pGroup, int &pIndex)
{
    if (!pName)
        return false;
    // A limit above the last group covers them all; one below the first covers none.
    const int lLast = pLimitToGroup && pGroup < cGroupCount - 1 ? pGroup : cGroupCount - 1;
    for (int g = 0; g <= lLast; ++g)
        for (int i = 0; i < cGroups[g].mSize; ++i)
            if (SameName(pName, cNodes[cGroups[g].mNodeIds[i]].mName)) {
                pGroup = g;
                pIndex = i;
                return true;
            }
    return false;
}

bool KPqxCharacter::FindGroupIndexByNodeId(int pNodeId, int &pGroup, int &pIndex)
{
    for (int g = 0; g < cGroupCount; ++g)
        for (int i = 0; i < cGroups[g].mSize; ++i)
            if (cGroups[g].mNodeIds[i] == pNodeId) {
                pGroup = g;
                pIndex = i;
                return true;
            }
    return false;
}

/// The id's row of the node table when a group holds the id or it is the reference node.
static const NodeRow *NodeOf(int pNodeId)
{
    int lGroup = 0;
    int lIndex = 0;
    if (pNodeId != cReferenceNodeId && !KPqxCharacter::FindGroupIndexByNodeId(pNodeId, lGroup, lIndex))
        return nullptr;
    return &cNodes[pNodeId];
}

bool KPqxCharacter::GetNodeNameFromNodeId(int pNodeId, const char *&pName)
{
    const NodeRow *lNode = NodeOf(pNodeId);
    if (lNode)
        pName = lNode->mName;
    return lNode != nullptr;
}

bool KPqxCharacter::GetNodeVersionFromNodeId(int pNodeId, int &pVersion)
{
    const NodeRow *lNode = NodeOf(pNodeId);
    if (lNode)
        pVersion = lNode->mVersion;
    return lNode != nullptr;
}

bool KPqxCharacter::GetNodeIdFromNodeName(const char *pName, int &pNodeId)
{
    int lGroup = 0;
    int lIndex = 0;
    if (FindGroupIndexByName(pName, false, lGroup, lIndex)) {
        pNodeId = cGroups[lGroup].mNodeIds[lIndex];
        return true;
    }
    if (pName && SameName(pName, cNodes[cReferenceNodeId].mName)) {
        pNodeId = cReferenceNodeId;
        return true;
    }
    return false;
}

int KPqxCharacter::GetParameterCount()
{
    return cParameterCount;
}

bool KPqxCharacter::GetParameter(int pRow, const char *&pName, const char *&pValueProperty,
                                 const char *&pModeProperty, int &pComponent, int &pKind)
{
    const KPqxCharacterParameter *lRow = GetParameterRow(pRow);
    if (!lRow)
        return false;
    pName = lRow->mName;
    pValueProperty = lRow->mValueProperty;
    pModeProperty = lRow->mModeProperty;
    pComponent = lRow->mComponent;
    pKind = lRow->mKind;
    return true;
}

bool KPqxCharacter::FindParameterByName(const char *pName, const char *&pValueProperty, const char *&pModeProperty,
                                        int &pKind, int &pComponent)
{
    if (!pName)
        return false;
    for (const KPqxCharacterParameter &lRow : cParameters)
        if (SameName(pName, lRow.mName)) {
            pValueProperty = lRow.mValueProperty;
            pModeProperty = lRow.mModeProperty;
            pKind = lRow.mKind;
            pComponent = lRow.mComponent;
            return true;
        }
    return false;
}

bool KPqxCharacter::FindParameterByPropertyName(const char *pValueProperty, const char *&pName, int &pKind)
{
    if (!pValueProperty)
        return false;
    for (const KPqxCharacterParameter &lRow : cParameters)
        if (SameName(pValueProperty, lRow.mValueProperty)) {
            pName = lRow.mName;
            pKind = lRow.mKind;
            return true;
        }
    return false;
}

const KPqxCharacterParameter *KPqxCharacter::GetParameterRow(int pRow)
{
    return pRow >= 0 && pRow < cParameterCount ? &cParameters[pRow] : nullptr;
}

} // namespace pqxsdk_2012_0
