// Animation curve nodes: typed creation, channels, the curves of channels, child curve nodes,
// animation state, evaluation, copies and the gathering of a stack's curves.
#include "animation/KPqxAnimCurves.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveLibrary.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveNodeType.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "scene/KPqxNode.h"

#include "KFCurveFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// A scene with a node, a stack "take" of the layers "base" and "over".
class PqxAnimCurveNode : public ManagedObjects
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use these five
    // pointers without checking them again.
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        mStack = KPqxAnimStack::Create(mScene, "take");
        // The order in which the layers are created matters: the gathering test expects the curves
        // of "base" before those of "over".
        mBase = KPqxAnimLayer::Create(mStack, "base");
        mOver = KPqxAnimLayer::Create(mStack, "over");
        mNode = KPqxNode::Create(mScene, "node");
        ASSERT_TRUE(mStack && mBase && mOver && mNode);
    }
    // Adds the property to the shared node, so a name should be used once per test. The animatable
    // flag is set at once because the properties made here go straight to the curve node
    // functions.
    KPqxProperty Animatable(const KPqxDataType &pType, const char *pName)
    {
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(mNode, pType, pName);
        lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
        return lProperty;
    }
    /// A curve in the scene with a linear key (time, value) per pair.
    KPqxAnimCurve *Curve(std::initializer_list<std::pair<int64_t, float>> pKeys)
    {
        // The name is left empty since the tests tell curves apart by pointer. An empty list of
        // pairs gives a curve without keys, which several tests need.
        KPqxAnimCurve *lCurve = KPqxAnimCurve::Create(mScene, "");
        for (const auto &[lTime, lValue] : pKeys) {
            const int lIndex = lCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), lValue));
            // Linear keys keep the expected values easy to work out: keys (0, 2) and (100, 4) give
            // 3 at time 50. The index must be the one AddKey returned for this very key.
            lCurve->SetKeyInterpolation(lIndex, KFCurveKeyAttribute::eInterpolationLinear);
        }
        return lCurve;
    }
    // Lists the names by channel index, so comparing the result with a vector checks the order and
    // the count as well as the names.
    static std::vector<std::string> ChannelNames(const KPqxAnimCurveNode &pNode)
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pNode.GetChannelsCount(); ++i)
            lNames.push_back(pNode.GetChannelName(i).BufferConst());
        return lNames;
    }
    // Reads each channel as a double whatever its own type is, so a true boolean channel shows up
    // as 1 and one vector type serves all the cases.
    static std::vector<double> ChannelValues(const KPqxAnimCurveNode &pNode)
    {
        std::vector<double> lValues;
        for (int i = 0; i < pNode.GetChannelsCount(); ++i)
            lValues.push_back(pNode.GetChannel(i).Get<double>(ePqxDouble));
        return lValues;
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimStack *mStack = nullptr;
    KPqxAnimLayer *mBase = nullptr;
    KPqxAnimLayer *mOver = nullptr;
    KPqxNode *mNode = nullptr;
};

// Gives each property its own recognisable values, then runs one table of expectations over them:
// name, kind, channel names, channel values and channel type.
TEST_F(PqxAnimCurveNode, TypedCreationGivesOneChannelPerComponent)
{
    mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    mNode->LclRotation.Set(pqxDouble3{{10.0, 20.0, 30.0}});
    mNode->LclScaling.Set(pqxDouble3{{4.0, 5.0, 6.0}});
    KPqxProperty lQuaternion = Animatable(DTLclQuaternion, "Lcl Quaternion");
    const pqxDouble4 lHalves{{0.5, 0.5, 0.5, 0.5}};
    lQuaternion.Set(&lHalves, ePqxDouble4);
    KPqxProperty lMatrix = Animatable(DTMatrix, "Frame");
    // Element (r, c) holds 10r + c, so its value tells its place: row 2, column 3 holds 23. A
    // transposed or shifted copy would show at once.
    pqxDouble44 lElements;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lElements[r][c] = 10.0 * r + c;
    lMatrix.Set(&lElements, ePqxDouble44);
    KPqxProperty lVector2 = Animatable(DTVector2, "Offset");
    const pqxDouble2 lPair{{7.0, 8.0}};
    lVector2.Set(&lPair, ePqxDouble2);
    KPqxProperty lBool = Animatable(DTBool, "Enabled");
    const bool lTrue = true;
    lBool.Set(&lTrue, ePqxBool);

    std::vector<std::string> lMatrixNames;
    std::vector<double> lMatrixValues;
    // The sixteen matrix channels are named by one uppercase hexadecimal digit each, so channel 10
    // is "A" and channel 15 is "F".
    for (const char *lName : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        lMatrixNames.push_back(lName);
    // Channel i is expected to hold the elements row by row. The division is an integer one: i =
    // 11 gives row 2 and column 3, hence 23, the same as the element set above.
    for (int i = 0; i < 16; ++i)
        lMatrixValues.push_back(10.0 * (i / 4) + i % 4);
    // One expectation per property. The length of mChannels is also the expected typed channel
    // count, so the names and the values must have the same length.
    struct Case
    {
        KPqxProperty mProperty;
        const char *mName;
        KPqxAnimCurveNodeKind mKind;
        std::vector<std::string> mChannels;
        std::vector<double> mValues;
    };
    // The three local transforms get the short names "T", "R" and "S", while the other properties
    // lend the node their own name. A property with a single component also names its one channel
    // after itself, as "Enabled" does.
    const Case lCases[] = {
        {mNode->LclTranslation, "T", eCurveNodeTranslation, {"X", "Y", "Z"}, {1, 2, 3}},
        {mNode->LclRotation, "R", eCurveNodeEulerRotation, {"X", "Y", "Z"}, {10, 20, 30}},
        {mNode->LclScaling, "S", eCurveNodeScaling, {"X", "Y", "Z"}, {4, 5, 6}},
        {lQuaternion, "Lcl Quaternion", eCurveNodeQuaternionRotation, {"X", "Y", "Z", "W"}, {0.5, 0.5, 0.5, 0.5}},
        {lMatrix, "Frame", eCurveNodeOther, lMatrixNames, lMatrixValues},
        {lVector2, "Offset", eCurveNodeOther, {"X", "Y"}, {7, 8}},
        {lBool, "Enabled", eCurveNodeOther, {"Enabled"}, {1}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::CreateTypedCurveNode(lCase.mProperty, mScene);
        ASSERT_NE(lNode, nullptr);
        EXPECT_STREQ(lNode->GetName(), lCase.mName);
        EXPECT_EQ(lNode->GetKind(), lCase.mKind);
        EXPECT_EQ(lNode->GetTypedChannelCount(), int(lCase.mChannels.size()));
        EXPECT_EQ(ChannelNames(*lNode), lCase.mChannels);
        EXPECT_EQ(ChannelValues(*lNode), lCase.mValues);
        // Works only because the boolean is the sole case with one channel here. A case with a
        // single number would need the expected type stored in the table instead.
        const KPqxDataType &lChannelType = lCase.mChannels.size() == 1 ? DTBool : DTNumber;
        for (int i = 0; i < lNode->GetChannelsCount(); ++i) {
            EXPECT_TRUE(lNode->GetChannel(i).GetPropertyDataType() == lChannelType);
            EXPECT_TRUE(lNode->GetChannel(i).GetFlag(KPqxProperty::eAnimatable));
        }
        // Connected to the scene only; the layer connects it to the property.
        EXPECT_EQ(lNode->RootProperty.GetDstObjectCount(), 1);
        EXPECT_EQ(lNode->GetScene(), mScene);
        EXPECT_FALSE(lCase.mProperty.IsConnectedSrcObject(lNode));
    }
    // A null scene or an invalid property yields null instead of a node without channels, so
    // callers have to check the result.
    EXPECT_EQ(KPqxAnimCurveNode::CreateTypedCurveNode(mNode->LclTranslation, static_cast<KPqxScene *>(nullptr)),
              nullptr);
    EXPECT_EQ(KPqxAnimCurveNode::CreateTypedCurveNode(KPqxProperty(), mScene), nullptr);
}

TEST_F(PqxAnimCurveNode, NamesAndKinds)
{
    // The short names come from an exact match: another case, a trailing space or a longer name
    // that merely contains "Translation" is passed through unchanged.
    const std::pair<const char *, const char *> lNames[] = {
        {"Lcl Translation", "T"}, {"Lcl Rotation", "R"}, {"Lcl Scaling", "S"}, {"Visibility", "Visibility"},
        {"IK Reach Translation", "IK Reach Translation"}, {"lcl translation", "lcl translation"},
        {"Lcl Translation ", "Lcl Translation "}, {"", ""}};
    for (const auto &[lProperty, lNode] : lNames)
        EXPECT_EQ(KPqxAnimCurveNode::GetCurveNodeName(lProperty), lNode) << lProperty;
    EXPECT_EQ(KPqxAnimCurveNode::GetCurveNodeName(nullptr), "");

    // One node goes through the kinds in turn, so each call has to replace the kind left by the
    // call before. The last pair goes from a quaternion back to eCurveNodeOther, which shows that
    // an unspecific type resets it.
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::Create(mScene, "node");
    const std::pair<KPqxProperty, KPqxAnimCurveNodeKind> lKinds[] = {
        {mNode->LclTranslation, eCurveNodeTranslation}, {mNode->LclRotation, eCurveNodeEulerRotation},
        {mNode->LclScaling, eCurveNodeScaling}, {Animatable(DTLclQuaternion, "Q"), eCurveNodeQuaternionRotation},
        {Animatable(DTVector, "V"), eCurveNodeOther}};
    for (const auto &[lProperty, lKind] : lKinds) {
        lNode->SetKindFromDataType(lProperty);
        EXPECT_EQ(lNode->GetKind(), lKind) << lProperty.GetName().BufferConst();
    }

    // Mode 4 is accepted and 5 refused. The refusal comes second so that the value read afterwards
    // can tell a kept mode from an overwritten one.
    EXPECT_TRUE(lNode->SetQuaternionInterpolation(4));
    EXPECT_FALSE(lNode->SetQuaternionInterpolation(5));
    EXPECT_EQ(lNode->GetQuaternionInterpolation(), 4) << "a refused mode changes nothing";
}

TEST_F(PqxAnimCurveNode, ChannelsAreFoundByNameAndIndex)
{
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::CreateTypedCurveNode(mNode->LclTranslation, mScene);
    ASSERT_NE(lNode, nullptr);
    // The two lookups treat an empty name differently: GetChannelIndex takes both null and "" for
    // the first channel, whereas FindChannel does so for null only and returns an invalid property
    // for "".
    EXPECT_EQ(lNode->GetChannelIndex(""), 0);
    EXPECT_EQ(lNode->GetChannelIndex(nullptr), 0);
    EXPECT_EQ(lNode->GetChannelIndex("Z"), 2);
    EXPECT_EQ(lNode->GetChannelIndex("z"), -1);
    EXPECT_EQ(lNode->FindChannel(nullptr), lNode->GetChannel(0));
    EXPECT_FALSE(lNode->FindChannel("").IsValid());
    EXPECT_EQ(lNode->FindChannel("Y"), lNode->GetChannel(1));
    EXPECT_FALSE(lNode->FindChannel("W").IsValid());
    // Indices outside 0 to 2 are answered with an empty name, an invalid property or the caller's
    // own default value, so a loop that runs too far gets no channel.
    EXPECT_EQ(lNode->GetChannelName(-1), "");
    EXPECT_EQ(lNode->GetChannelName(3), "");
    EXPECT_FALSE(lNode->GetChannel(3).IsValid());
    EXPECT_EQ(lNode->GetChannelValue(7, -1.5f), -1.5f);

    KPqxAnimCurveNode *lEmpty = KPqxAnimCurveNode::Create(mScene, "empty");
    EXPECT_EQ(lEmpty->GetChannelIndex("X"), -1) << "no channels";
    EXPECT_EQ(lEmpty->GetChannelsCount(), 0);

    // Channels added by hand come after the typed ones, at indices 3 and 4 here.
    // RemoveUntypedChannels cuts the list back to the three that typed creation made.
    lNode->AddChannel("Extra", 4.0);
    lNode->AddChannel("More", 5.0);
    ASSERT_EQ(lNode->GetChannelsCount(), 5);
    lNode->RemoveUntypedChannels();
    EXPECT_EQ(ChannelNames(*lNode), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(PqxAnimCurveNode, ACurveConnectedInFrontDrivesTheChannel)
{
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lNode, nullptr);
    // The curves differ at time 50: the first gives 1, the second 3 (halfway from 2 to 4) and the
    // third 9. The evaluated value therefore tells which one drives the channel.
    KPqxAnimCurve *lFirst = Curve({{0, 1.0f}, {100, 1.0f}});
    KPqxAnimCurve *lSecond = Curve({{0, 2.0f}, {100, 4.0f}});
    KPqxAnimCurve *lThird = Curve({{0, 9.0f}});
    ASSERT_TRUE(lNode->ConnectToChannel(lFirst, "X"));
    // Connected without the flag, this curve goes behind the first one and has no say in the
    // result, which stays 1 and doesn't become 9 or a sum.
    ASSERT_TRUE(lNode->ConnectToChannel(lThird, 0));
    double lValues[3] = {};
    lNode->Evaluate(lValues, KTime(50));
    EXPECT_EQ(lValues[0], 1.0);

    // The last argument puts the curve in front of those already connected. It becomes curve 0 and
    // takes over the channel.
    ASSERT_TRUE(lNode->ConnectToChannel(lSecond, lNode->GetChannel(0), true));
    const KPqxProperty lX = lNode->GetChannel(0);
    ASSERT_EQ(lX.GetSrcObjectCount(), 3);
    EXPECT_EQ(lX.GetSrcObject(0), lSecond);
    EXPECT_EQ(lX.GetSrcObject(1), lFirst) << "the others keep their order";
    EXPECT_EQ(lX.GetSrcObject(2), lThird);
    lNode->Evaluate(lValues, KTime(50));
    EXPECT_EQ(lValues[0], 3.0);
    EXPECT_EQ(lValues[1], 0.0) << "the static value";

    // A null curve, an index past the end and an unknown name are refused. The empty name is
    // refused too, although GetChannelIndex takes it for channel 0. The count of 3 afterwards
    // shows that none of these calls connected anything.
    EXPECT_FALSE(lNode->ConnectToChannel(nullptr, 0));
    EXPECT_FALSE(lNode->ConnectToChannel(lFirst, 3));
    EXPECT_FALSE(lNode->ConnectToChannel(lFirst, ""));
    EXPECT_FALSE(lNode->ConnectToChannel(lFirst, "Q"));
    EXPECT_EQ(lNode->GetCurveCount(0), 3);
    EXPECT_FALSE(lNode->DisconnectFromChannel(lFirst, 3));
    EXPECT_FALSE(lNode->DisconnectFromChannel(nullptr, 0));
    // Taking out the middle curve closes the gap: the third curve moves from index 2 to 1, and
    // index 2 then gives null. Code that removes curves in a loop must allow for this shift.
    EXPECT_TRUE(lNode->DisconnectFromChannel(lFirst, 0));
    EXPECT_EQ(lNode->GetCurveCount(0), 2);
    EXPECT_EQ(lNode->GetCurve(0, 1), lThird);
    EXPECT_EQ(lNode->GetCurve(0, 2), nullptr);
}

TEST_F(PqxAnimCurveNode, CurvesAreMadeInTheSceneFromTheChannelValue)
{
    // Y gets a value that differs from its neighbours and from zero, so the default value of the
    // new curve shows which channel it was read from.
    mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.5, 3.0}});
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lNode, nullptr);
    KPqxAnimCurve *lY = lNode->CreateCurve("T", "Y");
    ASSERT_NE(lY, nullptr);
    EXPECT_EQ(lY->GetScene(), mScene);
    EXPECT_EQ(KPqxAnimCurveKFCurve::Cast(lY)->GetDefaultValue(), 2.5f);
    EXPECT_EQ(lNode->GetChannelCurve(1), lY);
    KPqxAnimCurve *lZ = lNode->CreateCurve("Lcl Translation", 2);
    ASSERT_NE(lZ, nullptr) << "the long name finds \"T\"";
    EXPECT_EQ(lNode->GetChannelCurve(2), lZ);

    // The object count is taken before the failing calls, since a null result alone would not
    // reveal a curve that was created and then left in the scene.
    const int lObjects = mManager->GetObjectCount();
    EXPECT_EQ(lNode->CreateCurve(nullptr, 0), nullptr);
    EXPECT_EQ(lNode->CreateCurve("", 0), nullptr);
    EXPECT_EQ(lNode->CreateCurve("Absent", 0), nullptr);
    EXPECT_EQ(lNode->CreateCurve("T", 3), nullptr);
    EXPECT_EQ(lNode->CreateCurve("T", "Q"), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "nothing made";

    // A child curve node's channel found by the child's name.
    KPqxAnimCurveNode *lChild = KPqxAnimCurveNode::Create(mScene, "Inner");
    // The child's X holds 0 while the parent's X holds 1. The new curve's default value of 1 shows
    // that the value is read from the node the call was made on, though the curve is connected to
    // the child's channel.
    lChild->AddChannel("X", 0.0);
    ASSERT_TRUE(lNode->RootProperty.ConnectSrcObject(lChild));
    KPqxAnimCurve *lInner = lNode->CreateCurve("Inner", 0);
    ASSERT_NE(lInner, nullptr);
    EXPECT_EQ(KPqxAnimCurveKFCurve::Cast(lInner)->GetDefaultValue(), 1.0f) << "this node's value of the channel";
    EXPECT_EQ(lChild->GetChannelCurve(0), lInner);
    EXPECT_EQ(lNode->GetCurveCount(0, "Inner"), 1);
    EXPECT_EQ(lNode->GetCurve(0, 0, "Inner"), lInner);
    EXPECT_EQ(lNode->GetCurve(0, 0, "Absent"), lNode->GetChannelCurve(0)) << "this node when none is found";
    EXPECT_EQ(lNode->GetCurveCount(9, "Inner"), 0);
}

// Builds Root with the children A and B, a "Deep" under each of them and a "T" under B. The
// duplicate name makes the order of the search visible in its result.
TEST_F(PqxAnimCurveNode, ChildCurveNodesAreFoundDepthFirst)
{
    KPqxAnimCurveNode *lRoot = KPqxAnimCurveNode::Create(mScene, "Root");
    KPqxAnimCurveNode *lA = KPqxAnimCurveNode::Create(mScene, "A");
    KPqxAnimCurveNode *lDeep = KPqxAnimCurveNode::Create(mScene, "Deep");
    KPqxAnimCurveNode *lB = KPqxAnimCurveNode::Create(mScene, "B");
    KPqxAnimCurveNode *lSecondDeep = KPqxAnimCurveNode::Create(mScene, "Deep");
    KPqxAnimCurveNode *lT = KPqxAnimCurveNode::Create(mScene, "T");
    ASSERT_TRUE(lRoot->RootProperty.ConnectSrcObject(lA));
    ASSERT_TRUE(lRoot->RootProperty.ConnectSrcObject(lB));
    ASSERT_TRUE(lA->RootProperty.ConnectSrcObject(lDeep));
    ASSERT_TRUE(lB->RootProperty.ConnectSrcObject(lSecondDeep));
    ASSERT_TRUE(lB->RootProperty.ConnectSrcObject(lT));
    // Closes the ring Root, A, Deep, Root. A search that didn't remember the nodes it had visited
    // would never come back from A's branch and so never reach B.
    ASSERT_TRUE(lDeep->RootProperty.ConnectSrcObject(lRoot)) << "a loop the search must survive";

    // Counts direct children only; the nodes below A and B are left out.
    EXPECT_EQ(lRoot->GetChildCurveNodeCount(), 2);
    EXPECT_EQ(lRoot->GetChildCurveNode(1), lB);
    const KPqxClassId lClass = lRoot->GetClassId();
    EXPECT_EQ(lClass.GetName(), "KPqxAnimCurveNode");
    EXPECT_EQ(lClass.GetPqxFileTypeName(), "AnimationCurveNode");
    EXPECT_EQ(lClass.GetObjectNamePrefix(), "AnimCurveNode::");
    EXPECT_EQ(lRoot->FindChildCurveNode("Deep"), lDeep) << "A's subtree before B";
    EXPECT_EQ(lRoot->FindChildCurveNode("B"), lB);
    EXPECT_EQ(lRoot->FindChildCurveNode("Lcl Translation"), lT) << "by the mapped name";
    // The search begins with the node itself and accepts a name that merely starts with the node's
    // name: "RootMotion" starts with "Root". Names that are prefixes of each other can therefore
    // lead to an unexpected node.
    EXPECT_EQ(lRoot->FindChildCurveNode("RootMotion"), lRoot) << "a name that begins with this node's";
    EXPECT_EQ(lRoot->FindChildCurveNode("Absent"), nullptr);
    EXPECT_EQ(lRoot->FindChildCurveNode(""), nullptr);
    EXPECT_EQ(lRoot->FindChildCurveNode(nullptr), nullptr);
}

// A composite node has child curve nodes and no channels of its own. The flag of IsAnimated
// decides whether the children are asked as well.
TEST_F(PqxAnimCurveNode, CompositeNodesAreAnimatedThroughTheirChildren)
{
    KPqxAnimCurveNode *lGroup = KPqxAnimCurveNode::Create(mScene, "group");
    KPqxAnimCurveNode *lChild = KPqxAnimCurveNode::CreateTypedCurveNode(mNode->LclTranslation, mScene);
    ASSERT_TRUE(lGroup->RootProperty.ConnectSrcObject(lChild));
    EXPECT_TRUE(lGroup->IsComposite());
    EXPECT_FALSE(lChild->IsComposite());
    EXPECT_FALSE(lGroup->IsAnimated(true));
    EXPECT_FALSE(lChild->IsAnimated());

    // The keyless curve is connected first and checked alone, so the later change to animated can
    // come only from the curve with a key on channel 2.
    ASSERT_TRUE(lChild->ConnectToChannel(Curve({}), 1));
    EXPECT_FALSE(lChild->IsAnimated()) << "a curve without keys";
    ASSERT_TRUE(lChild->ConnectToChannel(Curve({{5, 1.0f}}), 2));
    EXPECT_TRUE(lChild->IsAnimated()) << "one key is enough";
    // Without the flag the group answers for its own channels, and it has none; with it, the
    // child's key counts.
    EXPECT_FALSE(lGroup->IsAnimated(false));
    EXPECT_TRUE(lGroup->IsAnimated(true));

    lGroup->AddChannel("X", 0.0);
    EXPECT_FALSE(lGroup->IsComposite()) << "a node with channels groups nothing";
}

TEST_F(PqxAnimCurveNode, TheAnimationIntervalOnlyWidensTheSpan)
{
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::CreateTypedCurveNode(mNode->LclTranslation, mScene);
    KPqxAnimCurveNode *lChild = KPqxAnimCurveNode::CreateTypedCurveNode(mNode->LclScaling, mScene);
    ASSERT_TRUE(lNode->RootProperty.ConnectSrcObject(lChild));
    // Starts from a span that is already filled, because the call extends what it is given: the
    // start stays at 0 and doesn't move up to 20, the first key that counts.
    KTimeSpan lSpan{KTime(0), KTime(10)};
    EXPECT_FALSE(lNode->GetAnimationInterval(lSpan));

    // Three curves test what counts. The single key at -50 is ignored, keys 20 to 30 move the stop
    // from 10 to 30, and the wide range from -90 to 900 is ignored because it sits behind another
    // curve on the same channel.
    ASSERT_TRUE(lNode->ConnectToChannel(Curve({{-50, 0.0f}}), 0)) << "one key spans nothing";
    ASSERT_TRUE(lNode->ConnectToChannel(Curve({{20, 0.0f}, {30, 1.0f}}), 1));
    ASSERT_TRUE(lNode->ConnectToChannel(Curve({{-90, 0.0f}, {900, 1.0f}}), 1)) << "not the channel's curve 0";
    EXPECT_TRUE(lNode->GetAnimationInterval(lSpan));
    EXPECT_EQ(lSpan.mStart.Get(), 0);
    EXPECT_EQ(lSpan.mStop.Get(), 30);

    ASSERT_TRUE(lChild->ConnectToChannel(Curve({{-40, 0.0f}, {5, 1.0f}}), 2));
    // The new span lies inside the expected one, so both ends have to move: the start to the
    // child's -40 and the stop to this node's own 30.
    KTime lStart(15), lStop(16);
    EXPECT_TRUE(lNode->GetAnimationInterval(lStart, lStop));
    EXPECT_EQ(lStart.Get(), -40) << "the child's";
    EXPECT_EQ(lStop.Get(), 30);
}

TEST_F(PqxAnimCurveNode, EvaluationAndSyncingFollowTheCurves)
{
    mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lNode, nullptr);
    // Two segments of different slope: time 50 gives 5 on the first, time 150 gives 20 halfway
    // from 10 to 30, and time 200 falls on the last key. Y and Z have no curve and keep their
    // static values.
    KPqxAnimCurve *lX = Curve({{0, 0.0f}, {100, 10.0f}, {200, 30.0f}});
    ASSERT_TRUE(lNode->ConnectToChannel(lX, 0));
    double lValues[3] = {};
    // Times back and forth: each channel's hint only speeds the search up.
    for (const auto &[lTime, lExpected] : {std::pair{50, 5.0}, {150, 20.0}, {25, 2.5}, {200, 30.0}}) {
        lNode->Evaluate(lValues, KTime(lTime));
        EXPECT_DOUBLE_EQ(lValues[0], lExpected) << lTime;
        EXPECT_EQ(lValues[1], 2.0);
        EXPECT_EQ(lValues[2], 3.0);
    }
    // A null result array has to be tolerated; the test passes here by not crashing.
    lNode->Evaluate(nullptr, KTime(0));

    // Syncing copies the default values of the curves, not their keys: X becomes 7.25 although its
    // keys run from 0 to 30. Y has no curve and keeps 2.
    KPqxAnimCurveNode::SetCurveDefaultValue(lX, 7.25);
    KPqxAnimCurve *lZ = lNode->CreateCurve(2);
    KPqxAnimCurveNode::SetCurveDefaultValue(lZ, -4.0);
    lNode->SyncChannelsFromCurves();
    EXPECT_EQ(ChannelValues(*lNode), (std::vector<double>{7.25, 2.0, -4.0}));
}

TEST_F(PqxAnimCurveNode, CopiesTakeTheChannelsAndTheModeButNoCurves)
{
    mNode->LclRotation.Set(pqxDouble3{{10.0, 20.0, 30.0}});
    KPqxAnimCurveNode *lSource = mBase->CreateCurveNode(mNode->LclRotation);
    ASSERT_NE(lSource, nullptr);
    ASSERT_TRUE(lSource->SetQuaternionInterpolation(3));
    lSource->CreateCurve(0);
    // The source is a member of the layer and is connected to the rotation property and to a
    // curve. The checks below show that the copy takes over none of these connections, so whoever
    // copies a node has to attach it again.
    KPqxAnimCurveNode *lCopy = KPqxAnimCurveNode::Create(mScene, "copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetTypedChannelCount(), 3);
    EXPECT_EQ(ChannelNames(*lCopy), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(ChannelValues(*lCopy), (std::vector<double>{10.0, 20.0, 30.0}));
    EXPECT_EQ(lCopy->GetQuaternionInterpolation(), 3);
    EXPECT_EQ(lCopy->GetChannelCurve(0), nullptr);
    EXPECT_FALSE(mBase->IsMember(lCopy));
    EXPECT_FALSE(mNode->LclRotation.IsConnectedSrcObject(lCopy));

    KPqxAnimCurveNode *lOther = KPqxAnimCurveNode::Create(mScene, "other");
    // A layer as the source leaves the node without channels, so a copy from an unrelated class
    // brings nothing over.
    lOther->Copy(*mBase);
    EXPECT_EQ(lOther->GetChannelsCount(), 0) << "not from another class";
}

TEST_F(PqxAnimCurveNode, GathersTheCurvesOfAStackInNestingOrder)
{
    KPqxProperty lWeight = Animatable(DTNumber, "Amount");
    KPqxAnimCurveNode *lBaseT = mBase->CreateCurveNode(mNode->LclTranslation);
    KPqxAnimCurveNode *lBaseWeight = mBase->CreateCurveNode(lWeight);
    KPqxAnimCurveNode *lOverT = mOver->CreateCurveNode(mNode->LclTranslation);
    // This curve node drives the weight of the layer itself, not a property of mNode. That is what
    // separates gathering by stack from gathering by object at the end.
    KPqxAnimCurveNode *lElsewhere = mOver->CreateCurveNode(mOver->Weight);
    ASSERT_TRUE(lBaseT && lBaseWeight && lOverT && lElsewhere);
    // Z is created before X on purpose: the result lists X first, so the order follows the channel
    // index and not the order of creation. Two curves on one channel keep the order of their
    // connection.
    KPqxAnimCurve *lBaseZ = lBaseT->CreateCurve(2);
    KPqxAnimCurve *lBaseX = lBaseT->CreateCurve(0);
    KPqxAnimCurve *lBaseX2 = Curve({});
    lBaseT->ConnectToChannel(lBaseX2, 0);
    KPqxAnimCurve *lBaseW = lBaseWeight->CreateCurve(0);
    KPqxAnimCurve *lOverY = lOverT->CreateCurve(1);
    KPqxAnimCurve *lLayerWeight = lElsewhere->CreateCurve(0);

    KPqxArray<KPqxAnimCurve *> lCurves;
    // A placeholder entry tells an untouched list from an emptied one. The null stack leaves it in
    // place, while the real call drops it: six curves are expected below, not seven.
    lCurves.Add(nullptr);
    KPqxAnimCurveNode::GetAllCurvesOfStack(nullptr, lCurves);
    EXPECT_EQ(lCurves.GetCount(), 1) << "untouched";
    // Copies the array into a std::vector so that order and length can be compared in one step. It
    // captures the list by reference and so sees the state at the time of each call.
    auto List = [&lCurves] {
        std::vector<KPqxAnimCurve *> lList;
        for (int i = 0; i < lCurves.GetCount(); ++i)
            lList.push_back(lCurves[i]);
        return lList;
    };
    KPqxAnimCurveNode::GetAllCurvesOfStack(mStack, lCurves);
    EXPECT_EQ(List(), (std::vector<KPqxAnimCurve *>{lBaseX, lBaseX2, lBaseZ, lBaseW, lOverY, lLayerWeight}));

    KPqxAnimCurveNode::GetAllCurvesOfObject(nullptr, mStack, lCurves);
    KPqxAnimCurveNode::GetAllCurvesOfObject(mNode, nullptr, lCurves);
    EXPECT_EQ(lCurves.GetCount(), 6) << "untouched";
    // Replaces the earlier six entries instead of adding to them, and keeps the five curves that
    // drive properties of mNode, in the same order as before.
    KPqxAnimCurveNode::GetAllCurvesOfObject(mNode, mStack, lCurves);
    EXPECT_EQ(List(), (std::vector<KPqxAnimCurve *>{lBaseX, lBaseX2, lBaseZ, lBaseW, lOverY}))
        << "the layer's own weight belongs to another object";
}

/// What the curve library and the SDK's memory hold, to see a mirror give back all it took.
struct HeldMemory
{
    // Both figures are read when an object is constructed. A named object is thus a snapshot, and
    // a temporary HeldMemory() compared with it later reads the counters anew.
    long mBlocks = Counts().mLive;
    int64_t mAttributes = KFCurveGetLiveAttributeCount();
    bool operator==(const HeldMemory &) const = default;
};

TEST_F(PqxAnimCurveNode, AMirrorWithoutAnimationCurvesOwnsItsCurves)
{
    mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lNode, nullptr);
    EXPECT_EQ(lNode->GetKFCurveNode(true), nullptr) << "not made when asked not to";
    // Taken after the curve node exists and before its mirror is made, so that the difference
    // covers the mirror alone.
    const HeldMemory lBefore;

    KFCurveNode *lMirror = lNode->GetKFCurveNode();
    ASSERT_NE(lMirror, nullptr);
    EXPECT_STREQ(lMirror->GetName(), "T");
    EXPECT_EQ(lMirror->GetType(), KFCurveNodeTypeTranslation);
    EXPECT_EQ(lMirror->GetLayerType(), 1) << "the kind";
    EXPECT_EQ(lMirror->GetCurve(), nullptr);
    ASSERT_EQ(lMirror->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const KFCurveNode *lChild = lMirror->GetChild(i);
        EXPECT_STREQ(lChild->GetName(), lNode->GetChannelName(i).BufferConst());
        EXPECT_EQ(lChild->GetType(), KFCurveNodeTypeNumber);
        ASSERT_NE(lChild->GetCurve(), nullptr);
        EXPECT_EQ(lChild->GetCurve()->GetDefaultValue(), float(i + 1));
        // The keys give the mirror's curves something to release. They also mark these curves, so
        // that the rebuild below can be seen to discard them.
        lChild->GetCurve()->AddKey(CurveTime(i), LinearKey(CurveTime(i), 5.0f));
    }
    // The mirror node keeps its address over a rebuild, but its curves are replaced. A curve
    // pointer fetched before has to be fetched again, as the next lines do.
    EXPECT_EQ(lNode->GetKFCurveNode(true), lMirror) << "rebuilt in place";
    EXPECT_EQ(lMirror->GetChild(0)->GetCurve()->GetKeyCount(), 0) << "with new curves";
    lMirror->GetChild(0)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 5.0f));
    lNode->ReleaseKFCurveNode();
    EXPECT_EQ(HeldMemory(), lBefore) << "every curve and key of the mirror is given back";
    // Each pool block takes 1024 bytes, so the sizes match only if every block in the pool is on
    // the free list.
    EXPECT_EQ(KFCurveGetBlockPoolBytes(), int64_t(KFCurveGetBlockPoolFreeCount()) * 1024) << "no block in use";
    EXPECT_EQ(lNode->GetKFCurveNode(true), nullptr);

    // The one channel of a number is the mirror's own curve; destroying the node ends it.
    KPqxAnimCurveNode *lWeight = mBase->CreateCurveNode(mBase->Weight);
    ASSERT_NE(lWeight, nullptr);
    const HeldMemory lBeforeWeight;
    KFCurveNode *lOne = lWeight->GetKFCurveNode();
    ASSERT_NE(lOne, nullptr);
    EXPECT_EQ(lOne->GetType(), KFCurveNodeTypeNumber);
    EXPECT_EQ(lOne->GetChildCount(), 0);
    ASSERT_NE(lOne->GetCurve(), nullptr);
    EXPECT_EQ(lOne->GetCurve()->GetDefaultValue(), 100.0f);
    lOne->GetCurve()->AddKey(CurveTime(1), LinearKey(CurveTime(1), 5.0f));
    lWeight->Destroy();
    // Destroying the node frees its own memory too, which the snapshot had counted, so the live
    // blocks may fall below it. The attributes belong to the mirror's keys and must match exactly.
    EXPECT_LE(Counts().mLive, lBeforeWeight.mBlocks);
    EXPECT_EQ(KFCurveGetLiveAttributeCount(), lBeforeWeight.mAttributes);
}

TEST_F(PqxAnimCurveNode, AMirrorOfAnimationCurvesLeavesThemAlive)
{
    mNode->LclRotation.Set(pqxDouble3{{0.0, 45.0, 0.0}});
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclRotation);
    ASSERT_NE(lNode, nullptr);
    KPqxAnimCurve *lY = Curve({{0, 10.0f}, {100, 20.0f}});
    // Only Y gets an animation curve. The mirror borrows that curve's KFCurve and makes its own
    // for X and Z, so the release has to treat the children differently.
    ASSERT_TRUE(lNode->ConnectToChannel(lY, 1));
    ASSERT_TRUE(lNode->SetQuaternionInterpolation(2));
    KFCurveNode *lMirror = lNode->GetKFCurveNode();
    ASSERT_NE(lMirror, nullptr);
    EXPECT_EQ(lMirror->GetType(), KFCurveNodeTypeLclRotation);
    EXPECT_EQ(lMirror->GetQuaternionInterpolation(), 2) << "a rotation takes the mode";
    EXPECT_EQ(lMirror->GetChild(1)->GetCurve(), lY->GetKFCurve());
    // Building the mirror has a side effect on the borrowed curve: its default value becomes the
    // channel's 45, while its keys stay as they were.
    EXPECT_EQ(KPqxAnimCurveKFCurve::Cast(lY)->GetDefaultValue(), 45.0f) << "from the channel's value";

    EXPECT_FALSE(lNode->SetQuaternionInterpolation(5));
    EXPECT_EQ(lMirror->GetQuaternionInterpolation(), 2) << "a refused mode reaches nothing";
    // An accepted mode is also passed on to a mirror that already exists, with no rebuild in
    // between.
    EXPECT_TRUE(lNode->SetQuaternionInterpolation(3));
    EXPECT_EQ(lMirror->GetQuaternionInterpolation(), 3);

    // With a quaternion mode the node evaluates through the mirror.
    double lValues[3] = {-1.0, -1.0, -1.0};
    lNode->Evaluate(lValues, KTime(50));
    EXPECT_EQ(lValues[0], 0.0);
    EXPECT_DOUBLE_EQ(lValues[1], 15.0);
    EXPECT_EQ(lValues[2], 0.0);

    // The release must spare the borrowed curve. Were it destroyed with the mirror, the animation
    // curve would be left with a dangling pointer and the checks below would read freed memory.
    lNode->ReleaseKFCurveNode();
    ASSERT_NE(lY->GetKFCurve(), nullptr);
    EXPECT_EQ(lY->GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(lY->Evaluate(KTime(50)), 15.0f) << "the animation curve keeps its keys";
    // Back in mode 0 the node gives the same curve's value at its last key, 20, after the mirror
    // has been released.
    lNode->SetQuaternionInterpolation(0);
    lNode->Evaluate(lValues, KTime(100));
    EXPECT_DOUBLE_EQ(lValues[1], 20.0);
}

TEST_F(PqxAnimCurveNode, AMirrorCurveCanBeHandedOver)
{
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclScaling);
    ASSERT_NE(lNode, nullptr);
    KFCurveNode *lMirror = lNode->GetKFCurveNode();
    ASSERT_NE(lMirror, nullptr);
    EXPECT_EQ(lMirror->GetType(), KFCurveNodeTypeScaling);
    KFCurve *lTaken = lMirror->GetChild(2)->GetCurve();
    ASSERT_NE(lTaken, nullptr);
    // Has to come before the release: it tells the node that this curve is no longer its own to
    // destroy. Without it the holder would keep a pointer to a destroyed curve. The indices 9 and
    // -1 match no channel and must do no harm.
    lNode->ClearOwnedCurveFlag(2);
    lNode->ClearOwnedCurveFlag(9);
    lNode->ClearOwnedCurveFlag(-1);
    auto *lHolder = KPqxAnimCurveKFCurve::Cast(KPqxAnimCurve::Create(mScene, "holder"));
    ASSERT_NE(lHolder, nullptr);
    lHolder->SetKFCurve(lTaken);
    lNode->ReleaseKFCurveNode();
    EXPECT_EQ(lHolder->GetKFCurve(), lTaken) << "the mirror let go of it";
    EXPECT_EQ(lTaken->GetDefaultValue(), 1.0f);
    // Adding a key makes the curve allocate and write, which shows that it is still usable after
    // the mirror is gone and not merely at the same address.
    EXPECT_GE(lTaken->AddKey(CurveTime(1), LinearKey(CurveTime(1), 2.0f)), 0);
    EXPECT_EQ(lTaken->GetKeyCount(), 1);
}

TEST_F(PqxAnimCurveNode, ALinkedLayerNodeAndRemovedChannelsSurviveTheUnlink)
{
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lNode, nullptr);
    KFCurveNode *lMirror = lNode->GetKFCurveNode();
    ASSERT_NE(lMirror, nullptr);
    KFCurveNode *lLayer = KFCurveNodeCreate("layer", KFCurveNodeTypeNumber);
    ASSERT_NE(lLayer, nullptr);
    lMirror->SetNextLayer(lLayer);
    // Unlinking empties the mirror but keeps the node itself, so lMirror can still be read here.
    // The next layer is only detached, which is why the test destroys it itself.
    lNode->UnlinkMirror();
    EXPECT_EQ(lMirror->GetNextLayer(), nullptr);
    EXPECT_EQ(lMirror->GetChildCount(), 0) << "cleared";
    EXPECT_STREQ(lLayer->GetName(), "layer") << "not destroyed";
    KFCurveNodeDestroy(lLayer);

    // A channel removed after the build keeps its animation curve whole.
    lNode->AddChannel("Extra", 0.0);
    KPqxAnimCurve *lExtra = Curve({{0, 1.0f}, {10, 3.0f}});
    ASSERT_TRUE(lNode->ConnectToChannel(lExtra, 3));
    lMirror = lNode->GetKFCurveNode();
    ASSERT_EQ(lMirror->GetChildCount(), 4);
    EXPECT_EQ(lMirror->GetChild(3)->GetCurve(), lExtra->GetKFCurve());
    // The channel goes while the mirror still has a child for it, so the release meets four
    // children but three channels. The borrowed curve must still be recognised as such; at time 5
    // it then gives 2, halfway from 1 to 3.
    lNode->RemoveUntypedChannels();
    lNode->ReleaseKFCurveNode();
    ASSERT_NE(lExtra->GetKFCurve(), nullptr);
    EXPECT_FLOAT_EQ(lExtra->Evaluate(KTime(5)), 2.0f);
}

TEST_F(PqxAnimCurveNode, TheMirrorEvaluatesEveryChannelEvenOneWhoseCurveHasNoKeysCurve)
{
    mNode->LclRotation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclRotation);
    ASSERT_NE(lNode, nullptr);
    auto *lEmpty = KPqxAnimCurveKFCurve::Cast(Curve({}));
    // Leaves an animation curve that is connected but has no KFCurve beneath it. The mirror cannot
    // borrow anything for channel 0 and has to make a curve of its own there.
    lEmpty->SetKFCurve(nullptr);
    ASSERT_TRUE(lNode->ConnectToChannel(lEmpty, 0));
    ASSERT_TRUE(lNode->ConnectToChannel(Curve({{0, 5.0f}, {10, 7.0f}}), 2));
    // A mode other than 0 sends Evaluate through the mirror, which is the path under test.
    ASSERT_TRUE(lNode->SetQuaternionInterpolation(4));
    double lValues[3] = {};
    // The first evaluation makes the key index hints and the curves' evaluation records.
    lNode->Evaluate(lValues, KTime(5));
    lNode->ReleaseKFCurveNode();
    // The snapshot follows one full round of evaluation and release, since what the first round
    // makes stays allocated and would otherwise look like a leak. The second round builds the
    // mirror again and must return to the same figures.
    const HeldMemory lBefore;
    lNode->Evaluate(lValues, KTime(5));
    EXPECT_EQ(lValues[0], 1.0) << "a curve of the mirror's own holds the channel's value";
    EXPECT_EQ(lValues[1], 2.0);
    EXPECT_DOUBLE_EQ(lValues[2], 6.0) << "not shifted onto another channel";
    lNode->ReleaseKFCurveNode();
    EXPECT_EQ(HeldMemory(), lBefore);
}

TEST_F(PqxAnimCurveNode, ChannelsTakeTheMirrorsDefaultValues)
{
    KPqxAnimCurveNode *lNode = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lNode, nullptr);
    KPqxAnimCurve *lX = Curve({});
    ASSERT_TRUE(lNode->ConnectToChannel(lX, 0));
    KFCurveNode *lMirror = lNode->GetKFCurveNode();
    ASSERT_NE(lMirror, nullptr);
    // Changes one borrowed and one owned curve. X is reached through the animation curve, whose
    // KFCurve the mirror shares; Z has no animation curve, so its value exists in the mirror
    // alone. Syncing must pick up both, and Y stays at 0.
    lX->GetKFCurve()->SetDefaultValue(4.0f);
    lMirror->GetChild(2)->GetCurve()->SetDefaultValue(-6.0f);
    lNode->SyncChannelsFromCurves();
    EXPECT_EQ(ChannelValues(*lNode), (std::vector<double>{4.0, 0.0, -6.0}));
}

} // namespace
} // namespace pqxsdk_2012_0::test
