// The filters over animation curves: the base's interval keys, its gathering of a curve node's,
// an object's and a stack's curves, and the resampler and key synchroniser at this level.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurveFilter.h"
#include "animation/KPqxAnimCurveFilterKeySync.h"
#include "animation/KPqxAnimCurveFilterResample.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// Records the curves it is applied to; fails on curves without keys.
class RecordingCurveFilter : public KPqxAnimCurveFilter
{
public:
    // The curve is recorded before its keys are looked at, so mCurves shows every curve the base
    // class handed over, including those refused.
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override
    {
        mCurves.push_back(&pCurve);
        if (pCurve.GetKeyCount() > 0)
            return true;
        mError.SetLastErrorWithText(0, "no keys");
        return false;
    }
    // In the order of the calls and kept across them; a test that applies the filter twice has to
    // clear it in between. The pointers are not owned.
    std::vector<KPqxAnimCurve *> mCurves;
};

/// A scene with a stack and a node whose translation is animated on the base layer.
class PqxCurveFilterBase : public ManagedObjects
{
protected:
    // A constructor cannot use the ASSERT macros, since they return from the function, so failures
    // are noted with EXPECT. The stack and its first layer are looked up by type because
    // CreateAnimStack only reports success; the layer comes with the stack.
    PqxCurveFilterBase()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mScene && mScene->CreateAnimStack("take"));
        mStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        mBase = mStack ? mStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        mNode = KPqxNode::Create(mScene, "cube");
        EXPECT_TRUE(mBase && mNode);
        mTranslation = mBase->CreateCurveNode(mNode->LclTranslation);
        for (int c = 0; mTranslation && c < mTranslation->GetChannelsCount(); ++c)
            mTranslationCurves.push_back(Keyed(mTranslation->CreateCurve(c), {0, 10}));
    }
    // Times are raw ticks. Values restart at 1 with each call and go up by one per key, so keys at
    // 0 and 10 hold 1 and 2.
    static KPqxAnimCurve *Keyed(KPqxAnimCurve *pCurve, std::initializer_list<int64_t> pTimes)
    {
        EXPECT_NE(pCurve, nullptr);
        float lValue = 1.0f;
        for (int64_t lTime : pTimes)
            pCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), lValue++));
        return pCurve;
    }
    // Such a curve belongs to the scene but is connected to no curve node here, so the walks over
    // an object or the stack do not meet it.
    KPqxAnimCurve *MakeCurve(std::initializer_list<int64_t> pTimes)
    {
        return Keyed(KPqxAnimCurve::Create(mScene, "curve"), pTimes);
    }
    // A null curve gives an empty list, so a comparison fails rather than crashes.
    static std::vector<int64_t> Times(const KPqxAnimCurve *pCurve)
    {
        std::vector<int64_t> lTimes;
        for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
            lTimes.push_back(pCurve->GetKeyTime(i).Get());
        return lTimes;
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimStack *mStack = nullptr;
    KPqxAnimLayer *mBase = nullptr;
    KPqxNode *mNode = nullptr;
    KPqxAnimCurveNode *mTranslation = nullptr;
    std::vector<KPqxAnimCurve *> mTranslationCurves;
};

// Adds nothing to its base; it only gives the resampler's test a suite name of its own.
class PqxAnimResampleFilter : public PqxCurveFilterBase
{
};

TEST_F(PqxCurveFilterBase, IntervalKeysRoundOutwardAtTheAnimationLevel)
{
    RecordingCurveFilter lFilter;
    EXPECT_EQ(lFilter.GetName(), nullptr);
    EXPECT_EQ(lFilter.GetStartTime().Get(), KTime::kMinusInfinite);
    EXPECT_EQ(lFilter.GetStopTime().Get(), KTime::kInfinite);
    KPqxAnimCurve *lThree = MakeCurve({0, 10, 20});
    EXPECT_EQ(lFilter.GetStartKey(*lThree), 0);
    EXPECT_EQ(lFilter.GetStopKey(*lThree), 2);
    KPqxAnimCurve *lSix = MakeCurve({0, 10, 20, 30, 40, 50});
    // 35 lies between key 3 at 30 and key 4 at 40. The start goes down and the stop goes up, so
    // even an interval of no length covers a whole segment.
    lFilter.SetStartTime(KTime(35));
    lFilter.SetStopTime(KTime(35));
    EXPECT_EQ(lFilter.GetStartKey(*lSix), 3);
    EXPECT_EQ(lFilter.GetStopKey(*lSix), 4);
    KPqxAnimCurve *lEmpty = MakeCurve({});
    EXPECT_EQ(lFilter.GetStartKey(*lEmpty), -1);
    EXPECT_EQ(lFilter.GetStopKey(*lEmpty), -1);
    lFilter.Reset();
    EXPECT_EQ(lFilter.GetStopTime().Get(), KTime::kInfinite);

    KPqxAnimCurve *lCurves[] = {lThree, nullptr, lEmpty};
    KFCurve *lOut[3] = {};
    int lCount = -1;
    // Nulls are dropped and the rest closed up: three entries give a count of 2, with the empty
    // curve moved to slot 1. A curve without keys still counts.
    lFilter.GetKFCurves(lCurves, 3, lOut, lCount);
    EXPECT_EQ(lCount, 2);
    EXPECT_EQ(lOut[0], lThree->GetKFCurve());
    EXPECT_EQ(lOut[1], lEmpty->GetKFCurve());
}

TEST_F(PqxCurveFilterBase, TargetsGatherTheirCurvesAndTheArrayWalkKeepsGoing)
{
    RecordingCurveFilter lFilter;
    KPqxAnimCurve *lEmpty = MakeCurve({});
    KPqxAnimCurve *lKeyed = MakeCurve({0});
    KPqxAnimCurve *lArray[] = {lEmpty, nullptr, lKeyed};
    // The first curve fails and the null is passed over, yet the last one is reached and the
    // result is true. The failed curve's message stays behind, so a true result does not mean the
    // error is clear.
    EXPECT_TRUE(lFilter.ApplyToCurveArray(lArray, 3));
    EXPECT_EQ(lFilter.mCurves, (std::vector<KPqxAnimCurve *>{lEmpty, lKeyed}));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "no keys");

    ASSERT_NE(mTranslation, nullptr);
    for (const char *lTarget : {"node", "object", "stack"}) {
        SCOPED_TRACE(lTarget);
        // The recorder collects across calls, so without this the second target would be compared
        // against two rounds of curves.
        lFilter.mCurves.clear();
        const std::string lWhich = lTarget;
        const bool lApplied = lWhich == "node"     ? lFilter.ApplyToCurveNode(*mTranslation)
                              : lWhich == "object" ? lFilter.ApplyToObject(mNode, mStack)
                                                   : lFilter.ApplyToAnimStack(mStack);
        EXPECT_TRUE(lApplied);
        EXPECT_EQ(lFilter.mCurves, mTranslationCurves);
    }
    EXPECT_TRUE(lFilter.NeedsApplyToCurveNode(*mTranslation));

    // A curve node without keys, a null object and a null stack: false, and no message.
    lFilter.GetError().ClearLastError();
    lFilter.mCurves.clear();
    KPqxAnimCurveNode *lStill = mBase->CreateCurveNode(mNode->LclScaling);
    ASSERT_NE(lStill, nullptr);
    EXPECT_FALSE(lFilter.ApplyToCurveNode(*lStill));
    EXPECT_FALSE(lFilter.NeedsApplyToCurveNode(*lStill));
    EXPECT_FALSE(lFilter.ApplyToObject(nullptr, mStack));
    EXPECT_FALSE(lFilter.NeedsApplyToObject(mNode, nullptr));
    EXPECT_FALSE(lFilter.ApplyToAnimStack(nullptr));
    EXPECT_FALSE(lFilter.NeedsApplyToAnimStack(nullptr));
    EXPECT_TRUE(lFilter.mCurves.empty());
    EXPECT_EQ(lFilter.GetLastErrorID(), -1);
}

TEST_F(PqxAnimResampleFilter, ResamplesTheCurvesOfKeysBehindAnimationCurves)
{
    KPqxAnimCurveFilterResample lFilter;
    EXPECT_STREQ(lFilter.GetName(), "FCurve Resample");
    EXPECT_EQ(lFilter.GetPeriod().Get(), 1539538600);
    KPqxAnimCurve *lCurve = MakeCurve({0, 25});
    // A period of 0 would never move from one sample to the next; it is refused, and the same
    // curve can still be resampled right after.
    lFilter.SetPeriod(KTime(0));
    EXPECT_FALSE(lFilter.ApplyToCurve(*lCurve));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "Bad Period");
    lFilter.SetPeriod(KTime(10));
    ASSERT_TRUE(lFilter.ApplyToCurve(*lCurve));
    // Samples fall every 10 ticks from the first key, and the last key stays at 25 although it is
    // off that grid, so the curve keeps its full length.
    EXPECT_EQ(Times(lCurve), (std::vector<int64_t>{0, 10, 20, 25}));
    EXPECT_FALSE(lFilter.ApplyToCurve(*MakeCurve({})));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "Bad Interval");
    EXPECT_TRUE(lFilter.ApplyToObject(mNode, mStack));
    // The channels run from 0 to 10 and the period is still 10, so the times come out as they
    // were.
    for (KPqxAnimCurve *lChannel : mTranslationCurves)
        EXPECT_EQ(Times(lChannel), (std::vector<int64_t>{0, 10}));
    lFilter.SetPeriod(KTime(4));
    lFilter.Reset();
    EXPECT_EQ(lFilter.GetPeriod().Get(), 1539538600);
}

TEST_F(PqxCurveFilterBase, TheKeySynchroniserKeysAnimationCurvesAlike)
{
    KPqxAnimCurveFilterKeySync lFilter;
    EXPECT_STREQ(lFilter.GetName(), "FCurve Key Synchronizer");
    KPqxAnimCurve *lPair = MakeCurve({0, 10});
    KPqxAnimCurve *lSingle = MakeCurve({5});
    // A curve on its own has nothing to be aligned with, yet applying the filter to it succeeds
    // and changes no key.
    EXPECT_FALSE(lFilter.NeedsApplyToCurve(*lPair));
    EXPECT_TRUE(lFilter.ApplyToCurve(*lPair));
    EXPECT_EQ(Times(lPair), (std::vector<int64_t>{0, 10}));
    std::vector<float> lBefore;
    // Both curves are folded into one number per tick. The weight of 100 keeps a change in the
    // second from being offset by a similar change in the first.
    for (int t = -5; t <= 15; ++t)
        lBefore.push_back(lPair->Evaluate(KTime(t)) + lSingle->Evaluate(KTime(t)) * 100.0f);
    KPqxAnimCurve *lCurves[] = {lPair, lSingle};
    EXPECT_TRUE(lFilter.NeedsApplyToCurveArray(lCurves, 2));
    EXPECT_EQ(lFilter.GetLastErrorID(), 2);
    ASSERT_TRUE(lFilter.ApplyToCurveArray(lCurves, 2));
    // Each curve gains the times it lacked: the pair gets 5, the single one 0 and 10. The samples
    // taken before must still hold, so the added keys may not bend either curve.
    EXPECT_EQ(Times(lPair), (std::vector<int64_t>{0, 5, 10}));
    EXPECT_EQ(Times(lSingle), (std::vector<int64_t>{0, 5, 10}));
    for (int t = -5; t <= 15; ++t)
        EXPECT_NEAR(lPair->Evaluate(KTime(t)) + lSingle->Evaluate(KTime(t)) * 100.0f, lBefore[size_t(t + 5)], 1e-4);
    EXPECT_FALSE(lFilter.NeedsApplyToCurveArray(lCurves, 2));
    // One curve through the array call is refused because no key changes, whereas ApplyToCurve
    // accepted the same curve above.
    EXPECT_FALSE(lFilter.ApplyToCurveArray(lCurves, 1));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "KeySyncFilter, No key were changed by filter.");
    // The node walk: the translation's channels are keyed alike already.
    EXPECT_FALSE(lFilter.NeedsApplyToCurveNode(*mTranslation));
}

} // namespace
} // namespace pqxsdk_2012_0::test
