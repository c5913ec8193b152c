// Animation stacks: the take's values and spans, copies, updates from take information, the
// sample times of layer merging, and merging a scene of two layers into the base layer.
#include "core/documents/KPqxAnimStack.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/objects/KPqxObjectPropertyChanged.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_anim_stack_test {

using Stack = pqxsdk_2012_0::KPqxAnimStack;

/// A scene with one node and a stack of two layers (the document's "Layer0" and one more),
/// and the scene's evaluator.
class KPqxAnimStack : public ManagedObjects
{
protected:
    // Non-fatal expectations are used because GoogleTest's fatal assertions return from the
    // enclosing function and so cannot stand in a constructor. A failed check here is therefore
    // reported, but the lines after it still run.
    KPqxAnimStack()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mScene && mScene->CreateAnimStack("take"));
        // CreateAnimStack is used just for its success, so the stack it made is looked up as the
        // scene's first source object of that class, and the base layer as the stack's first
        // layer.
        mStack = mScene->RootProperty.GetSrcObject<Stack>(0);
        mBase = mStack ? mStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        mSecond = KPqxAnimLayer::Create(mScene, "Layer1");
        // The second layer is created in the scene and becomes part of the stack with AddMember.
        // It joins after the base layer, which keeps mBase at index 0, the place the merge test
        // checks.
        EXPECT_TRUE(mStack && mBase && mSecond && mStack->AddMember(mSecond));
        mNode = KPqxNode::Create(mScene, "cube");
        mEvaluator = mScene->GetEvaluator();
        EXPECT_TRUE(mNode && mEvaluator);
        // These static values are what the merge test builds its expected sums on, so changing
        // them means changing the table of merged values too.
        mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
        mNode->LclRotation.Set(pqxDouble3{{0.0, 90.0, 0.0}});
    }

    /// How many live objects of the class the manager lists.
    int CountOf(const KPqxClassId &pClassId) const
    {
        // The search covers the whole manager and not just the scene or the stack. An object that
        // was merely disconnected would still be counted, which is how the tests tell a destroyed
        // layer or curve node from a detached one.
        int lCount = 0;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lCount += mManager->GetObject(i)->Is(pClassId) ? 1 : 0;
        return lCount;
    }
    // A null curve gives an empty list, so a missing curve shows up as a failed comparison and not
    // as a crash.
    static std::vector<int64_t> KeyTimes(const KPqxAnimCurve *pCurve)
    {
        std::vector<int64_t> lTimes;
        for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
            lTimes.push_back(pCurve->GetKeyTime(i).Get());
        return lTimes;
    }
    // Values come in key index order, matching KeyTimes entry for entry, and a null curve again
    // gives an empty list.
    static std::vector<float> KeyValues(const KPqxAnimCurve *pCurve)
    {
        std::vector<float> lValues;
        for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
            lValues.push_back(pCurve->GetKeyValue(i));
        return lValues;
    }
    /// Keys on the channel of the curve node at the times, with the values.
    static void Key(KPqxAnimCurveNode *pNode, int pChannel, const std::vector<std::pair<int64_t, float>> &pKeys)
    {
        // A channel that already has a curve gets the keys added to it; a curve is created just
        // for a channel without one.
        KPqxAnimCurve *lCurve = pNode->GetChannelCurve(pChannel);
        if (!lCurve)
            lCurve = pNode->CreateCurve(pChannel);
        // A fatal assertion in a helper leaves the helper alone: the calling test is marked as
        // failed but goes on.
        ASSERT_NE(lCurve, nullptr);
        for (const auto &[lTime, lValue] : pKeys)
            lCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), lValue));
    }

    // The fixture does not delete these pointers; the objects are made through the manager or the
    // scene.
    KPqxScene *mScene;
    Stack *mStack;
    KPqxAnimLayer *mBase;
    // A successful BakeLayers destroys this layer, so a test must not use the pointer after one.
    KPqxAnimLayer *mSecond;
    KPqxNode *mNode;
    KPqxAnimEvaluator *mEvaluator;
};

// Covers the defaults of a fresh stack, the order its properties are walked in, and the change
// events its two span setters raise.
TEST_F(KPqxAnimStack, ANewStackHasEmptyValuesAndTheSpansWriteStartThenStop)
{
    Stack *lStack = Stack::Create(mManager, "take");
    ASSERT_NE(lStack, nullptr);
    EXPECT_STREQ(lStack->Description.Get().BufferConst(), "");
    EXPECT_EQ(lStack->GetLocalTimeSpan().mStart, KTime(0));
    EXPECT_EQ(lStack->GetLocalTimeSpan().mStop, KTime(0));
    EXPECT_EQ(lStack->GetReferenceTimeSpan().mStop, KTime(0));
    EXPECT_EQ(lStack->GetThumbnail(), nullptr);
    EXPECT_EQ(lStack->GetAnimStack(), lStack);
    // The walk must give these five first and in this order. The loop stops after the fifth name,
    // so properties that might follow are not checked.
    const char *lNames[] = {"Description", "LocalStart", "LocalStop", "ReferenceStart", "ReferenceStop"};
    KPqxProperty lProperty = lStack->GetFirstProperty();
    for (const char *lName : lNames) {
        ASSERT_TRUE(lProperty.IsValid()) << lName;
        EXPECT_STREQ(lProperty.GetName().BufferConst(), lName);
        lProperty = lStack->GetNextProperty(lProperty);
    }

    std::vector<std::string> lChanged;
    auto lRecord = [&lChanged](const KPqxObjectPropertyChanged &e) {
        lChanged.push_back(e.mProperty.GetName().BufferConst());
    };
    // The listener is attached after the default checks and just before the setters, so the list
    // holds nothing but the changes those two calls make. It keeps a reference to lChanged, which
    // must outlive the events.
    ASSERT_TRUE(lStack->Emitter.Attach(
        KPqxNew<KPqxFunctionListener<KPqxObjectPropertyChanged, decltype(lRecord)>>(lRecord)));
    lStack->SetLocalTimeSpan(KTimeSpan{KTime(5), KTime(50)});
    lStack->SetReferenceTimeSpan(KTimeSpan{KTime(-1), KTime(60)});
    // Each setter raises two events, start before stop, giving four in all. A listener told about
    // LocalStart should therefore expect a LocalStop event to follow.
    EXPECT_EQ(lChanged, (std::vector<std::string>{"LocalStart", "LocalStop", "ReferenceStart", "ReferenceStop"}));
    EXPECT_EQ(lStack->GetLocalTimeSpan().mStop, KTime(50));
    EXPECT_EQ(lStack->GetReferenceTimeSpan().mStart, KTime(-1));
}

TEST_F(KPqxAnimStack, ACopyCarriesTheFiveValuesAndTheThumbnail)
{
    Stack *lSource = Stack::Create(mManager, "source");
    Stack *lCopy = Stack::Create(mManager, "copy");
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mManager, "picture");
    ASSERT_TRUE(lSource && lCopy && lThumbnail);
    lSource->Description.Set(KString("walk"));
    // The four times are 1 to 4, all different, so a copy that swapped a start with a stop or the
    // local with the reference span would be noticed.
    lSource->SetLocalTimeSpan(KTimeSpan{KTime(1), KTime(2)});
    lSource->SetReferenceTimeSpan(KTimeSpan{KTime(3), KTime(4)});
    lSource->SetThumbnail(lThumbnail);
    lCopy->Copy(*lSource);
    EXPECT_STREQ(lCopy->Description.Get().BufferConst(), "walk");
    EXPECT_EQ(lCopy->LocalStart.Get(), KTime(1));
    EXPECT_EQ(lCopy->LocalStop.Get(), KTime(2));
    EXPECT_EQ(lCopy->ReferenceStart.Get(), KTime(3));
    EXPECT_EQ(lCopy->ReferenceStop.Get(), KTime(4));
    EXPECT_EQ(lCopy->GetThumbnail(), lThumbnail);
    EXPECT_EQ(lThumbnail->RootProperty.GetDstObjectCount(), 0) << "the thumbnail is pointed at, not connected";

    // Another class is not copied from.
    lCopy->Copy(*lThumbnail);
    // The thumbnail is the value checked here: it must still be the one taken from lSource,
    // although the argument is itself a thumbnail object.
    EXPECT_EQ(lCopy->GetThumbnail(), lThumbnail);
}

// Builds take information whose four times all differ, with the local span 10 to 20 inside the
// reference span 5 to 25, so that mixed-up fields show. The name matters when the information goes
// through the scene, which picks the stack by it; the thumbnail may be null.
KPqxTakeInfo Take(const char *pName, KPqxThumbnail *pThumbnail)
{
    KPqxTakeInfo lInfo;
    lInfo.name = pName;
    lInfo.description = "run cycle";
    lInfo.localTimeSpan = KTimeSpan{KTime(10), KTime(20)};
    lInfo.referenceTimeSpan = KTimeSpan{KTime(5), KTime(25)};
    lInfo.SetTakeThumbnail(pThumbnail);
    return lInfo;
}

TEST_F(KPqxAnimStack, TakeInformationSetsTheStackAndNoneClearsItButTheThumbnail)
{
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mManager, "picture");
    const KPqxTakeInfo lInfo = Take("take", lThumbnail);
    // The information is handed straight to the stack here, without the scene's lookup by name.
    mStack->ResetFromTakeInfo(&lInfo);
    EXPECT_STREQ(mStack->Description.Get().BufferConst(), "run cycle");
    EXPECT_EQ(mStack->LocalStart.Get(), KTime(10));
    EXPECT_EQ(mStack->LocalStop.Get(), KTime(20));
    EXPECT_EQ(mStack->ReferenceStart.Get(), KTime(5));
    EXPECT_EQ(mStack->ReferenceStop.Get(), KTime(25));
    EXPECT_EQ(mStack->GetThumbnail(), lThumbnail);

    // Null is a valid argument and means a reset: the description becomes empty and the four times
    // return to zero, while the thumbnail pointer set by the call before stays.
    mStack->ResetFromTakeInfo(nullptr);
    EXPECT_STREQ(mStack->Description.Get().BufferConst(), "");
    for (const KPqxTypedProperty<KTime, ePqxTime> *lTime :
         {&mStack->LocalStart, &mStack->LocalStop, &mStack->ReferenceStart, &mStack->ReferenceStop})
        EXPECT_EQ(lTime->Get(), KTime(0)) << lTime->GetName().BufferConst();
    EXPECT_EQ(mStack->GetThumbnail(), lThumbnail);
}

TEST_F(KPqxAnimStack, TheDocumentsTakeInformationUpdatesTheStackOfThatName)
{
    ASSERT_TRUE(mScene->CreateAnimStack("other"));
    // The new stack comes second, after the fixture's "take", so index 1 finds it.
    Stack *lOther = mScene->RootProperty.GetSrcObject<Stack>(1);
    ASSERT_NE(lOther, nullptr);
    // SetTakeInfo must reach the stack called "other" and leave the fixture's stack at its
    // defaults. An update that went to the first stack regardless of name would fail the last two
    // checks.
    ASSERT_TRUE(mScene->SetTakeInfo(Take("other", nullptr)));
    EXPECT_STREQ(lOther->Description.Get().BufferConst(), "run cycle");
    EXPECT_EQ(lOther->GetLocalTimeSpan().mStop, KTime(20));
    EXPECT_STREQ(mStack->Description.Get().BufferConst(), "") << "the first stack is another take";
    EXPECT_EQ(mStack->GetLocalTimeSpan().mStop, KTime(0));
}

// The count is the span divided by the period, rounded up, plus one for the start. For 0 to 11 by
// 5 that is 11 / 5 rounded up to 3, plus 1, so 4 samples, the last at 15, past the stop. A stop at
// or before the start leaves 1, and a period of zero or less gives 0.
TEST_F(KPqxAnimStack, TheSampleTimesReachTheFirstTimeAtOrPastTheStop)
{
    struct Case
    {
        int64_t mStart, mStop, mPeriod, mCount;
    };
    // The last row would need 2^64 samples, more than a signed 64-bit count can hold, so the
    // answer is capped at INT64_MAX and must not wrap round.
    const Case lCases[] = {
        {0, 10, 5, 3},          // 0, 5, 10
        {0, 11, 5, 4},          // 0, 5, 10, 15
        {0, 0, 5, 1},           // the start alone
        {10, 0, 5, 1},          // a stop before the start
        {-7, 3, 10, 2},         // -7, 3
        {0, 10, 0, 0},          // no period: nothing to sample
        {0, 10, -5, 0},         //
        {INT64_MIN, INT64_MAX, 1, INT64_MAX}, // held to the 64-bit range
    };
    // The expectation is non-fatal, so one wrong row does not hide the others, and the streamed
    // numbers tell which row failed.
    for (const Case &c : lCases)
        EXPECT_EQ(Stack::GetSampleCount(KTime(c.mStart), KTime(c.mStop), KTime(c.mPeriod)), c.mCount)
            << c.mStart << " " << c.mStop << " " << c.mPeriod;
}

TEST_F(KPqxAnimStack, MergingSamplesWhatOtherLayersAnimateIntoTheBaseLayer)
{
    // Scaling only in the base layer, keyed; translation only in the second layer; rotation in
    // both; a number property of the node only in the second layer.
    KPqxAnimCurveNode *lScaling = mBase->CreateCurveNode(mNode->LclScaling);
    ASSERT_NE(lScaling, nullptr);
    // Neither -5 nor 7 falls on the sample times 0, 5 and 10. If the merge resampled this curve,
    // its key times would change, so finding them untouched later proves the curve was left alone.
    Key(lScaling, 0, {{-5, 1.0f}, {7, 2.0f}});
    // No keys are added to this curve node, so the layer contributes the property's static value:
    // 1 + 1, 2 + 2 and 3 + 3 give the 2, 4 and 6 expected below.
    ASSERT_NE(mSecond->CreateCurveNode(mNode->LclTranslation), nullptr);
    KPqxAnimCurveNode *lOldRotation = mBase->CreateCurveNode(mNode->LclRotation);
    ASSERT_NE(lOldRotation, nullptr);
    // Channel 1 is the Y angle. Its single key makes the base layer give 45 degrees at the three
    // sample times.
    Key(lOldRotation, 1, {{0, 45.0f}});
    ASSERT_NE(mSecond->CreateCurveNode(mNode->LclRotation), nullptr);
    KPqxProperty lWeight = KPqxProperty::CreateOnObject(mNode, DTNumber, "Weight");
    // The flag has to be set before CreateCurveNode, since a property that is not animatable
    // cannot take a new curve node.
    lWeight.ModifyFlag(KPqxProperty::eAnimatable, true);
    const double lHalf = 0.5;
    // Set reads the number through a pointer, hence the named local. The static 0.5 and the second
    // layer's 0.5 add up to the 1.0 expected after the merge.
    lWeight.Set(&lHalf, ePqxDouble);
    ASSERT_NE(mSecond->CreateCurveNode(lWeight), nullptr);
    // One node for scaling, one for translation, two for rotation and one for the weight.
    EXPECT_EQ(CountOf(KPqxAnimCurveNode::ClassId), 5);

    mEvaluator->SetContext(mStack);
    // Read after SetContext, so that a reset caused by that call is not counted as one of the
    // merge's own.
    const int lResets = mEvaluator->GetCacheResetCount();
    // From 0 to 10 in steps of 5 makes three samples, hence three keys on each merged curve.
    ASSERT_TRUE(mStack->BakeLayers(mEvaluator, KTime(0), KTime(10), KTime(5)));

    EXPECT_EQ(mStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(), 1);
    EXPECT_EQ(CountOf(KPqxAnimLayer::ClassId), 1) << "the second layer is destroyed";
    EXPECT_EQ(mStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0), mBase);
    // Scaling kept, three new curve nodes; the four old ones of merged properties are gone.
    EXPECT_EQ(CountOf(KPqxAnimCurveNode::ClassId), 4);
    ASSERT_EQ(mBase->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>(), 4);
    EXPECT_EQ(mBase->RootProperty.GetSrcObject<KPqxAnimCurveNode>(0), lScaling);
    EXPECT_EQ(KeyTimes(lScaling->GetChannelCurve(0)), (std::vector<int64_t>{-5, 7}));
    EXPECT_EQ(KeyValues(lScaling->GetChannelCurve(0)), (std::vector<float>{1.0f, 2.0f}));

    const std::vector<int64_t> lTimes = {0, 5, 10};
    // One value per channel is enough, because the inputs do not vary over the sampled times.
    struct Merged
    {
        KPqxProperty mProperty;
        std::vector<float> mChannelValues;
    };
    // The second layer adds its channels to what is below it (additive at weight 100): the
    // static translation and weight, and the base layer's rotation, whose 45° and the second
    // layer's 90° about Y give 135°, which the Euler angles write as (180, 45, 180).
    const Merged lMerged[] = {
        {mNode->LclTranslation, {2.0f, 4.0f, 6.0f}},
        {mNode->LclRotation, {180.0f, 45.0f, 180.0f}},
        {lWeight, {1.0f}},
    };
    for (const Merged &m : lMerged) {
        SCOPED_TRACE(m.mProperty.GetName().BufferConst());
        // Exactly one node may remain on the property. An old node still connected beside the new
        // one would make this 2.
        ASSERT_EQ(m.mProperty.GetSrcObjectCount<KPqxAnimCurveNode>(), 1);
        const KPqxAnimCurveNode *lNode = m.mProperty.GetSrcObject<KPqxAnimCurveNode>(0);
        EXPECT_TRUE(mBase->RootProperty.IsConnectedSrcObject(lNode));
        ASSERT_EQ(lNode->GetChannelsCount(), int(m.mChannelValues.size()));
        for (int j = 0; j < lNode->GetChannelsCount(); ++j) {
            const KPqxAnimCurve *lCurve = lNode->GetChannelCurve(j);
            EXPECT_EQ(KeyTimes(lCurve), lTimes) << j;
            // The same value is expected at the three sample times.
            EXPECT_EQ(KeyValues(lCurve), std::vector<float>(3, m.mChannelValues[j])) << j;
        }
    }

    EXPECT_EQ(mEvaluator->GetContext(), mStack);
    EXPECT_EQ(mEvaluator->GetCacheResetCount(), lResets + 1) << "cleared, then set to the stack again";
    // The scaling keys run from -5 to 7 and the merged ones from 0 to 10, so together they span -5
    // to 10. The start shows that the span comes from the keys and not from the arguments, which
    // began at 0.
    EXPECT_EQ(mStack->LocalStart.Get(), KTime(-5)) << "the span of the base layer's keys";
    EXPECT_EQ(mStack->LocalStop.Get(), KTime(10));
}

// Covers a period of zero or less, a null evaluator, too many samples and a stack of one layer.
// For the sample limit, INT64_MAX / 2^32 rounds up to 2^31, and one more for the start gives 2^31
// + 1, just beyond a 32-bit int.
TEST_F(KPqxAnimStack, WhatCannotBeMergedAnswersFalseAndChangesNothing)
{
    ASSERT_NE(mSecond->CreateCurveNode(mNode->LclTranslation), nullptr);
    // Taken after the curve node is made, so an equal count at the end means the refused calls
    // left no extra objects behind.
    const int lObjects = mManager->GetObjectCount();
    for (int64_t lPeriod : {0, -5})
        EXPECT_FALSE(mStack->BakeLayers(mEvaluator, KTime(0), KTime(10), KTime(lPeriod)));
    EXPECT_FALSE(mStack->BakeLayers(nullptr, KTime(0), KTime(10), KTime(5)));
    // 2^32 ticks apart over the whole range: more samples than a curve counts.
    EXPECT_FALSE(mStack->BakeLayers(mEvaluator, KTime(0), KTime(INT64_MAX), KTime(int64_t(1) << 32)));
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    EXPECT_EQ(mStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(), 2);

    // With the second layer gone just the base layer is left, and there is nothing to merge into
    // it.
    mSecond->Destroy();
    const int lResets = mEvaluator->GetCacheResetCount();
    EXPECT_FALSE(mStack->BakeLayers(mEvaluator, KTime(0), KTime(10), KTime(5))) << "one layer";
    EXPECT_EQ(mEvaluator->GetCacheResetCount(), lResets);
    // The curve node made through the destroyed layer is still connected to the translation, and
    // the refused merge must not remove it.
    EXPECT_EQ(mNode->LclTranslation.GetSrcObjectCount<KPqxAnimCurveNode>(), 1);
}

TEST_F(KPqxAnimStack, WithoutKeysTheLocalSpanStaysAsItWas)
{
    mStack->SetLocalTimeSpan(KTimeSpan{KTime(3), KTime(4)});
    // No curve node exists here, yet the merge succeeds and removes the second layer. As there are
    // no keys to measure, the span stays 3 to 4 and does not become the 0 to 10 passed in.
    ASSERT_TRUE(mStack->BakeLayers(mEvaluator, KTime(0), KTime(10), KTime(5)));
    EXPECT_EQ(CountOf(KPqxAnimLayer::ClassId), 1);
    EXPECT_EQ(mStack->LocalStart.Get(), KTime(3));
    EXPECT_EQ(mStack->LocalStop.Get(), KTime(4));
}

TEST_F(KPqxAnimStack, APropertyThatCannotTakeANewCurveNodeLosesItsOldOnes)
{
    // A curve node connected by hand to a property that is not animatable.
    KPqxProperty lFixed = KPqxProperty::CreateOnObject(mNode, DTNumber, "Fixed");
    // The node is created on its own and not through the layer's CreateCurveNode, so that it can
    // be attached to a property lacking the animatable flag.
    KPqxAnimCurveNode *lNode = KPqxAnimCurveNode::Create(mScene, "Fixed");
    ASSERT_TRUE(lFixed.IsValid() && lNode);
    // Both connections matter: the one to the layer makes the node part of what is merged, the one
    // to the property names what it animates.
    ASSERT_TRUE(mSecond->RootProperty.ConnectSrcObject(lNode));
    ASSERT_TRUE(lFixed.ConnectSrcObject(lNode));
    // One property that cannot be given a new node does not make the merge fail.
    ASSERT_TRUE(mStack->BakeLayers(mEvaluator, KTime(0), KTime(10), KTime(5)));
    EXPECT_EQ(lFixed.GetSrcObjectCount<KPqxAnimCurveNode>(), 0);
    // The old node is destroyed and not just disconnected, and no other takes its place.
    EXPECT_EQ(CountOf(KPqxAnimCurveNode::ClassId), 0);
}

} // namespace pqx_anim_stack_test
