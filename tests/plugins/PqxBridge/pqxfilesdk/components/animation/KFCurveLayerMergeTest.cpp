// Layer stacks of curve nodes: evaluating and solving a chain, splitting it around a target, and
// merging its layers into one by sampling, with the flags that say where the result goes.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveLayerMerge.h"
#include "animation/KFCurveNode.h"
#include "core/math/KPqxMatrix.h"

#include "KFCurveNodeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

constexpr int64_t kSecond = KTime::kTicksPerSecond;

class PqxLayerMerge : public KFCurveNodes
{
protected:
    /// A one-curve node of the layer type holding the value, with layers of the given values.
    KFCurveNode *Stack(int pLayerType, std::initializer_list<float> pLayerValues)
    {
        // Layer 0 is the node itself, so only ids from 1 on are inserted. Each layer gets a single
        // key at time zero, which makes its value constant, and a composite is then the same at
        // every sample.
        KFCurveNode *lNode = Own(KFCurveNodeCreate("v", KFCurveNodeTypeNumber, pLayerType));
        int lId = 0;
        for (float lValue : pLayerValues) {
            if (lId > 0)
                lNode->InsertLayer(lId);
            KFCurveNode *lLayer = lNode->FindLayer(lId);
            EXPECT_NE(lLayer, nullptr);
            KFCurve *lCurve = KFCurve::Create();
            lCurve->AddKey(KTime(0), LinearKey(KTime(0), lValue));
            lLayer->SetCurve(lCurve, true);
            lLayer->SetLayerType(pLayerType);
            ++lId;
        }
        return lNode;
    }
    static std::vector<int64_t> Times(const KFCurve &pCurve)
    {
        std::vector<int64_t> lTimes;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lTimes.push_back(pCurve.GetKeyTime(i).Get());
        return lTimes;
    }
    static std::vector<float> Values(const KFCurve &pCurve)
    {
        std::vector<float> lValues;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lValues.push_back(pCurve.GetKeyValue(i));
        return lValues;
    }
    // Curves that MergeLayers returns belong to the caller. The vector is emptied as well, so that
    // it keeps no destroyed pointers.
    static void DestroyAll(std::vector<KFCurve *> &pCurves)
    {
        for (KFCurve *lCurve : pCurves)
            KFCurve::Destroy(lCurve);
        pCurves.clear();
    }
};

TEST_F(PqxLayerMerge, DefaultsOfTheRecords)
{
    KFCurveLayerMergeSettings lSettings;
    // These fields are set to other values first, so that the checks show what the init functions
    // write and not what was there before.
    lSettings.mPeriod = KTime(5);
    lSettings.mOptions.mSmart = true;
    InitLayerMergeSettings(lSettings);
    EXPECT_EQ(lSettings.mStart.Get(), -INT64_MAX);
    EXPECT_EQ(lSettings.mStop.Get(), INT64_MAX);
    EXPECT_EQ(lSettings.mPeriod.Get(), kSecond / 30);
    KFCurveLayerMergeOptions &lOptions = lSettings.mOptions;
    lOptions.mSubdivisions = 9;
    InitLayerMergeOptions(lOptions);
    EXPECT_FALSE(lOptions.mSmart);
    EXPECT_TRUE(lOptions.mMatchTangents);
    EXPECT_EQ(lOptions.mTangentTolerance, 1.0);
    EXPECT_EQ(lOptions.mStep.Get(), kSecond / 120);
    EXPECT_TRUE(lOptions.mRefine);
    EXPECT_EQ(lOptions.mRefineTolerance, 0.25);
    EXPECT_EQ(lOptions.mMatchInsertedTangents, 1);
    EXPECT_EQ(lOptions.mSubdivisions, 2);
    EXPECT_FALSE(lOptions.mDenseResult);
}

TEST_F(PqxLayerMerge, SamplesTheCompositeEveryPeriodUpToTheFirstSampleAfterStop)
{
    struct
    {
        const char *mWhat;
        int mLayerType;
        std::initializer_list<float> mLayers;
        float mMerged;
    } const lCases[] = {
        {"additive", KFCurveNode::eLayerAdditive, {1, 3}, 4},
        {"multiplicative", KFCurveNode::eLayerMultiplicative, {3, 2}, 6},
        {"three additive", KFCurveNode::eLayerAdditive, {1, 3, -0.5f}, 3.5f},
    };
    const int64_t lPeriod = kSecond / 30;
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KFCurveNode *lNode = Stack(lCase.mLayerType, lCase.mLayers);
        // A null list takes all layers. With flags 0 the result comes back as new curves, one for
        // each channel, which the test must destroy.
        std::vector<KFCurve *> lMerged =
            MergeLayers(lNode, nullptr, 0, 0, KTime(0), KTime(kSecond / 10), KTime(lPeriod));
        ASSERT_EQ(lMerged.size(), 1u);
        // The stop lies three periods in, and sampling goes on until one sample has passed it:
        // times 0 to 4 periods, five keys instead of four.
        EXPECT_EQ(Times(*lMerged[0]), (std::vector<int64_t>{0, lPeriod, 2 * lPeriod, 3 * lPeriod, 4 * lPeriod}));
        for (float lValue : Values(*lMerged[0]))
            EXPECT_FLOAT_EQ(lValue, lCase.mMerged);
        DestroyAll(lMerged);
    }
}

TEST_F(PqxLayerMerge, EulerLayersMergeToTheProductOfTheirRotations)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
    FillChannels(lNode, {0, 0, 90});
    KFCurveNode *lLayer = lNode->CreateLayer(1, false);
    ASSERT_NE(lLayer, nullptr);
    const float lLayerAngles[] = {90, 0, 0};
    for (int i = 0; i < 3; ++i)
        lLayer->GetChild(i)->GetCurve()->AddKey(KTime(0), LinearKey(KTime(0), lLayerAngles[i]));
    std::vector<KFCurve *> lMerged = MergeLayers(lNode, nullptr, 0, 0, KTime(0), KTime(0), KTime(kSecond / 30));
    ASSERT_EQ(lMerged.size(), 3u);
    KPqxMatrix lBase, lOver, lGot;
    KPqxMatrix::SetEulerXYZ(lBase, 0, 0, 90);
    KPqxMatrix::SetEulerXYZ(lOver, 90, 0, 0);
    // Rotations do not commute, so the order is part of the check: the layer on the left, the base
    // on the right. The merged angles are turned into a matrix and compared as such because
    // different Euler angles can describe the same rotation.
    const KPqxMatrix lExpected = KPqxMatrix::Product(lOver, lBase);
    KPqxMatrix::SetEulerXYZ(lGot, lMerged[0]->GetKeyValue(0), lMerged[1]->GetKeyValue(0), lMerged[2]->GetKeyValue(0));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lGot[r][c], lExpected[r][c], 1e-5);
    DestroyAll(lMerged);
}

TEST_F(PqxLayerMerge, FlagsSayWhereTheMergedKeysGo)
{
    // This span gives five samples, 0 to 4 periods. Each block builds its own stack, because the
    // flags change the node they merge.
    const KTime lStop(kSecond / 10), lPeriod(kSecond / 30);
    {
        SCOPED_TRACE("0x10 to layer 0");
        KFCurveNode *lNode = Stack(KFCurveNode::eLayerAdditive, {1, 3});
        const float lColor[3] = {0.2f, 0.4f, 0.6f};
        // Colour and user tag sit on the curve, not on its keys, so replacing the keys has to
        // leave both as they were.
        lNode->GetCurve()->SetColor(lColor);
        lNode->GetCurve()->SetUserTag(77);
        std::vector<KFCurve *> lMerged =
            MergeLayers(lNode, nullptr, 0, eLayerMergeReplaceCurves, KTime(0), lStop, lPeriod);
        EXPECT_TRUE(lMerged.empty());
        EXPECT_EQ(Values(*lNode->GetCurve()), std::vector<float>(5, 4.0f));
        float lGot[3];
        lNode->GetCurve()->GetColor(lGot);
        EXPECT_EQ(std::vector<float>(lGot, lGot + 3), std::vector<float>(lColor, lColor + 3));
        EXPECT_EQ(lNode->GetCurve()->GetUserTag(), 77);
        EXPECT_EQ(Values(*lNode->FindLayer(1)->GetCurve()), std::vector<float>{3.0f}) << "other layers stay";
    }
    {
        SCOPED_TRACE("0x04 with 0x10 empties the other layers in the span");
        KFCurveNode *lNode = Stack(KFCurveNode::eLayerAdditive, {1, 3});
        // The only key of layer 1 is at time zero, inside the span, so that layer ends up without
        // keys. The target is spared and holds the five merged samples.
        MergeLayers(lNode, nullptr, 0, eLayerMergeReplaceCurves | eLayerMergeClearSpan, KTime(0), lStop, lPeriod);
        EXPECT_EQ(lNode->FindLayer(1)->GetCurve()->GetKeyCount(), 0);
        EXPECT_EQ(lNode->GetCurve()->GetKeyCount(), 5);
    }
    {
        SCOPED_TRACE("0x02 removes the listed layers");
        KFCurveNode *lNode = Stack(KFCurveNode::eLayerAdditive, {1, 3, 5});
        // Ids 0 and 2 give 1 + 5 = 6; the 3 of layer 1 stays out. Layer 2 can be taken out of the
        // chain, but layer 0 is the node itself, so it is emptied of keys instead.
        const std::vector<int> lIds = {0, 2};
        std::vector<KFCurve *> lMerged =
            MergeLayers(lNode, &lIds, 0, eLayerMergeRemoveLayers, KTime(0), lStop, lPeriod);
        ASSERT_EQ(lMerged.size(), 1u);
        EXPECT_EQ(Values(*lMerged[0]), std::vector<float>(5, 6.0f)) << "only the listed layers compose";
        EXPECT_EQ(lNode->FindLayer(2), nullptr);
        EXPECT_NE(lNode->FindLayer(1), nullptr);
        EXPECT_EQ(lNode->GetCurve()->GetKeyCount(), 0) << "layer 0 listed: emptied";
        DestroyAll(lMerged);
    }
    {
        SCOPED_TRACE("0x08 replaces the target's keys in the span");
        KFCurveNode *lNode = Stack(KFCurveNode::eLayerAdditive, {1, 3});
        // A key at one second lies past the last sample, four periods or about 0.13 seconds in, so
        // it has to outlive the merge, whereas the old key at zero with value 1 gives way to 4.
        lNode->GetCurve()->AddKey(KTime(kSecond), LinearKey(KTime(kSecond), 9));
        std::vector<KFCurve *> lMerged =
            MergeLayers(lNode, nullptr, 0, eLayerMergeReplaceSpan, KTime(0), lStop, lPeriod);
        DestroyAll(lMerged);
        const KFCurve &lCurve = *lNode->GetCurve();
        ASSERT_GE(lCurve.GetKeyCount(), 2);
        EXPECT_EQ(lCurve.GetKeyValue(0), 4.0f);
        EXPECT_EQ(lCurve.GetKeyTime(lCurve.GetKeyCount() - 1).Get(), kSecond) << "keys after the span stay";
        EXPECT_EQ(lCurve.GetKeyValue(lCurve.GetKeyCount() - 1), 9.0f);
    }
}

TEST_F(PqxLayerMerge, TimeWarpMovesTheEvaluationNotTheKeys)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("v", KFCurveNodeTypeNumber, KFCurveNode::eLayerAdditive));
    KFCurve *lCurve = KFCurve::Create();
    lCurve->AddKey(KTime(0), LinearKey(KTime(0), 0));
    lCurve->AddKey(KTime(kSecond), LinearKey(KTime(kSecond), 10));
    lNode->SetCurve(lCurve, true);
    KFCurveNode *lWarp = KFCurveNodeCreate("TimeWarp", KFCurveNodeTypeNumber);
    KFCurve *lWarpCurve = KFCurve::Create();
    lWarpCurve->AddKey(KTime(0), LinearKey(KTime(0), 0));
    // The warp curve maps a time to a value in seconds: 2 at one second doubles the time. The
    // sample at a quarter second thus reads the curve at half a second, where the line from 0 to
    // 10 gives 5, yet its key stays at a quarter second.
    lWarpCurve->AddKey(KTime(kSecond), LinearKey(KTime(kSecond), 2));
    lWarp->SetCurve(lWarpCurve, true);
    ASSERT_TRUE(lNode->SetTimeWarp(lWarp));
    std::vector<KFCurve *> lMerged =
        MergeLayers(lNode, nullptr, 0, 0, KTime(0), KTime(kSecond / 4), KTime(kSecond / 4), nullptr, nullptr, true);
    ASSERT_EQ(lMerged.size(), 1u);
    EXPECT_EQ(Times(*lMerged[0]), (std::vector<int64_t>{0, kSecond / 4, kSecond / 2}));
    EXPECT_NEAR(lMerged[0]->GetKeyValue(1), 5.0f, 1e-4) << "the value at 2t";
    DestroyAll(lMerged);
}

TEST_F(PqxLayerMerge, BadPeriodsAndHugeSpansMergeNothing)
{
    KFCurveNode *lNode = Stack(KFCurveNode::eLayerAdditive, {1, 3});
    // A period of zero or less would never carry the sampling to the stop. The merge has to refuse
    // it before it touches the target, as the single original key shows even with the replace
    // flag.
    for (int64_t lPeriod : {int64_t(0), int64_t(-5)}) {
        EXPECT_TRUE(MergeLayers(lNode, nullptr, 0, eLayerMergeReplaceCurves, KTime(0), KTime(100), KTime(lPeriod))
                        .empty());
        EXPECT_EQ(lNode->GetCurve()->GetKeyCount(), 1);
    }
    // The whole time range at one tick: far above the cap.
    EXPECT_TRUE(MergeLayers(lNode, nullptr, 0, eLayerMergeReplaceCurves, KTime(KTime::kMinusInfinite),
                            KTime(KTime::kInfinite), KTime(1))
                    .empty());
    EXPECT_EQ(lNode->GetCurve()->GetKeyCount(), 1);
    // Samples near the end of the range stop short of overflowing.
    std::vector<KFCurve *> lMerged = MergeLayers(lNode, nullptr, 0, 0, KTime(KTime::kInfinite - 10),
                                                 KTime(KTime::kInfinite), KTime(4));
    ASSERT_EQ(lMerged.size(), 1u);
    // Samples at 10, 6 and 2 ticks before the end; the next would lie past the infinite time, so
    // here the usual sample after the stop is left out.
    EXPECT_EQ(lMerged[0]->GetKeyCount(), 3);
    DestroyAll(lMerged);
}

TEST_F(PqxLayerMerge, SmartModeMergesSteppedLayersExactly)
{
    // Must equal the default mStep of the options, which this test leaves unchanged; it is the
    // distance of the second key in the mixed case.
    const int64_t lStep = kSecond / 120;
    struct
    {
        const char *mWhat;
        bool mBaseNext, mLayerNext;
        bool mExpectNext;
        // Where both layers use the same kind of constant key, the merged curve can use it too and
        // needs only the two key times. A standard key takes effect at its time and a next-value
        // key right after it, so the mixed case needs a second key one step behind each.
        int mKeys;
    } const lCases[] = {
        {"standard keys", false, false, false, 2},
        {"next-value keys everywhere", true, true, true, 2},
        {"mixed", false, true, false, 4},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KFCurveNode *lNode = Own(KFCurveNodeCreate("v", KFCurveNodeTypeNumber, KFCurveNode::eLayerAdditive));
        lNode->InsertLayer(1);
        KFCurveNode *lLayer = lNode->FindLayer(1);
        ASSERT_NE(lLayer, nullptr);
        const float lBaseValues[] = {1, 2}, lLayerValues[] = {10, 20};
        for (KFCurveNode *lEach : {lNode, lLayer}) {
            KFCurve *lCurve = KFCurve::Create();
            const float *lValues = lEach == lNode ? lBaseValues : lLayerValues;
            const bool lNext = lEach == lNode ? lCase.mBaseNext : lCase.mLayerNext;
            for (int k = 0; k < 2; ++k) {
                lCurve->AddKey(KTime(k * kSecond), LinearKey(KTime(k * kSecond), lValues[k]));
                lCurve->SetKeyInterpolation(k, KFCurveKeyAttribute::eInterpolationConstant);
                if (lNext)
                    lCurve->SetKeyConstantMode(k, 0x100);
            }
            lEach->SetCurve(lCurve, true);
        }
        KFCurveLayerMergeOptions lOptions;
        lOptions.mSmart = true;
        // Sampling two seconds at this period would give 62 keys; the two or four expected show
        // that smart mode takes its key times from the layers. At time zero the layers give 1 + 10
        // = 11.
        std::vector<KFCurve *> lMerged = MergeLayers(lNode, nullptr, 0, 0, KTime(0), KTime(2 * kSecond),
                                                     KTime(kSecond / 30), nullptr, nullptr, false, &lOptions);
        ASSERT_EQ(lMerged.size(), 1u);
        const KFCurve &lCurve = *lMerged[0];
        ASSERT_EQ(lCurve.GetKeyCount(), lCase.mKeys);
        EXPECT_EQ(lCurve.GetKeyTime(0).Get(), 0);
        EXPECT_FLOAT_EQ(lCurve.GetKeyValue(0), 11.0f);
        EXPECT_EQ((lCurve.GetKeyAttribute(0)->mFlags & 0x100) != 0, lCase.mExpectNext);
        EXPECT_EQ(lCurve.GetKeyInterpolation(0), KFCurveKeyAttribute::eInterpolationConstant);
        if (lCase.mKeys == 4) {
            EXPECT_EQ(lCurve.GetKeyTime(1).Get(), lStep) << "a second key one step later";
            EXPECT_EQ(Times(lCurve).back(), kSecond + lStep);
        }
        DestroyAll(lMerged);
    }
}

TEST_F(PqxLayerMerge, SmartModeWithRefinementStaysNearTheDenseResult)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("v", KFCurveNodeTypeNumber, KFCurveNode::eLayerAdditive));
    KFCurve *lBase = KFCurve::Create();
    // The base zigzags 0, 8, 0, 8, 0 every half second while the layer rises by 3 every two thirds
    // of a second. Their inner key times never coincide, so neither layer's keys alone describe
    // the sum.
    for (int k = 0; k <= 4; ++k)
        lBase->AddKey(KTime(k * kSecond / 2), LinearKey(KTime(k * kSecond / 2), float(k % 2) * 8.0f));
    lNode->SetCurve(lBase, true);
    lNode->InsertLayer(1);
    KFCurve *lOver = KFCurve::Create();
    // The product is formed before the division, so key 3 falls exactly on two seconds, the stop
    // of the merge.
    for (int k = 0; k <= 3; ++k)
        lOver->AddKey(KTime(k * kSecond * 2 / 3), LinearKey(KTime(k * kSecond * 2 / 3), float(k) * 3.0f));
    lNode->FindLayer(1)->SetCurve(lOver, true);

    KFCurveLayerMergeOptions lOptions;
    lOptions.mSmart = true;
    // Both merges use the same options apart from this one, so the dense curve serves as the
    // reference for the sparse one.
    lOptions.mDenseResult = true;
    const KTime lStop(2 * kSecond), lPeriod(kSecond / 30);
    std::vector<KFCurve *> lDense =
        MergeLayers(lNode, nullptr, 0, 0, KTime(0), lStop, lPeriod, nullptr, nullptr, false, &lOptions);
    lOptions.mDenseResult = false;
    std::vector<KFCurve *> lSparse =
        MergeLayers(lNode, nullptr, 0, 0, KTime(0), lStop, lPeriod, nullptr, nullptr, false, &lOptions);
    ASSERT_EQ(lDense.size(), 1u);
    ASSERT_EQ(lSparse.size(), 1u);
    EXPECT_LT(lSparse[0]->GetKeyCount(), lDense[0]->GetKeyCount());
    // Every subdivision point between two sparse keys lies within the refine tolerance.
    for (int i = 1; i < lSparse[0]->GetKeyCount(); ++i) {
        const int64_t ta = lSparse[0]->GetKeyTime(i - 1).Get(), tb = lSparse[0]->GetKeyTime(i).Get();
        // Half the gap is the one inner point that the default of two subdivisions gives. Gaps
        // whose half is no longer than the default step of 1/120 second are left out of the
        // tolerance check.
        const int64_t lSub = (tb - ta) / 2;
        if (lSub <= kSecond / 120)
            continue;
        const KTime t(ta + lSub);
        EXPECT_LE(std::fabs(lSparse[0]->Evaluate(t) - lDense[0]->Evaluate(t)), 0.25f + 1e-5f) << i;
    }
    DestroyAll(lDense);
    DestroyAll(lSparse);
}

using PqxLayerStack = PqxLayerMerge;

TEST_F(PqxLayerStack, PartitionSplitsTheChainAroundTheTarget)
{
    KFCurveNode *lNode = Stack(KFCurveNode::eLayerAdditive, {1, 2, 3, 4});
    std::vector<KFCurveNode *> lBelow, lAbove;
    const auto lIds = [](const std::vector<KFCurveNode *> &pNodes) {
        std::vector<int> lOut;
        for (KFCurveNode *lNode : pNodes)
            lOut.push_back(lNode->GetLayerId());
        return lOut;
    };
    // The target is in neither list. Both vectors are reused from call to call, so PartitionLayers
    // has to empty them first; otherwise the last call could not leave lBelow empty.
    PartitionLayers(lNode, nullptr, 2, lBelow, lAbove);
    EXPECT_EQ(lIds(lBelow), (std::vector<int>{0, 1}));
    EXPECT_EQ(lIds(lAbove), (std::vector<int>{3}));
    // Layer 2 is not listed and so falls in neither part, while target 1 still divides the order
    // without being listed.
    const std::vector<int> lListed = {0, 3};
    PartitionLayers(lNode, &lListed, 1, lBelow, lAbove);
    EXPECT_EQ(lIds(lBelow), (std::vector<int>{0}));
    EXPECT_EQ(lIds(lAbove), (std::vector<int>{3}));
    PartitionLayers(lNode, nullptr, 0, lBelow, lAbove);
    EXPECT_TRUE(lBelow.empty());
    EXPECT_EQ(lIds(lAbove), (std::vector<int>{1, 2, 3}));
}

TEST_F(PqxLayerStack, SolvedValuesComposeToTheWantedValue)
{
    std::mt19937 lRandom(291);
    // Values from 0.5 up keep clear of zero, because solving a multiplicative layer means dividing
    // by the others. With 2 below, 3 above and 3 wanted, the target must be 0.5; with additive
    // layers it must be -2.
    std::uniform_real_distribution<float> lValue(0.5f, 3.0f);
    for (int lType : {int(KFCurveNode::eLayerAdditive), int(KFCurveNode::eLayerMultiplicative)}) {
        SCOPED_TRACE(lType);
        for (int k = 0; k < 20; ++k) {
            KFCurveNode *lNode = Stack(lType, {lValue(lRandom), lValue(lRandom), lValue(lRandom)});
            KFCurveNode *lTarget = lNode->FindLayer(1);
            std::vector<KFCurveNode *> lBelow, lAbove;
            PartitionLayers(lNode, nullptr, 1, lBelow, lAbove);
            const double lWanted[] = {double(lValue(lRandom))};
            double lSolved[1];
            lTarget->SolveLayerValue(lSolved, lWanted, KTime(0), lBelow, lAbove, nullptr);
            // The solved value is stored as a float key and then composed again through the whole
            // stack, so the check allows for the rounding of that step.
            lTarget->GetCurve()->SetKeyValue(0, float(lSolved[0]));
            // Starts at the neutral value of the layer type: 1 for products, 0 for sums.
            double lComposite[8] = {lType == KFCurveNode::eLayerMultiplicative ? 1.0 : 0.0};
            lNode->EvaluateLayerStack(lComposite, KTime(0));
            EXPECT_NEAR(lComposite[0], lWanted[0], 1e-5);
        }
    }
}

TEST_F(PqxLayerStack, SolvedEulerValuesComposeToTheWantedRotation)
{
    std::mt19937 lRandom(238);
    // The range keeps the wanted middle angle off 90 degrees either way, where Euler angles lose a
    // degree of freedom.
    std::uniform_real_distribution<double> lAngle(-80.0, 80.0);
    for (int k = 0; k < 20; ++k) {
        KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
        lNode->CreateCurves();
        for (int lId = 1; lId <= 2; ++lId)
            lNode->InsertLayer(lId);
        for (KFCurveNode *lLayer = lNode; lLayer; lLayer = lLayer->GetNextLayer())
            for (int i = 0; i < 3; ++i)
                lLayer->GetChild(i)->GetCurve()->SetDefaultValue(float(lAngle(lRandom)));
        KFCurveNode *lTarget = lNode->FindLayer(1);
        std::vector<KFCurveNode *> lBelow, lAbove;
        PartitionLayers(lNode, nullptr, 1, lBelow, lAbove);
        const double lWanted[] = {lAngle(lRandom), lAngle(lRandom), lAngle(lRandom)};
        double lSolved[3];
        lTarget->SolveLayerValue(lSolved, lWanted, KTime(0), lBelow, lAbove, lWanted);
        // These curves have no keys, so the default value is what they evaluate to, and the solved
        // angles go there instead of in a key.
        for (int i = 0; i < 3; ++i)
            lTarget->GetChild(i)->GetCurve()->SetDefaultValue(float(lSolved[i]));
        double lComposite[8] = {};
        lNode->EvaluateLayerStack(lComposite, KTime(0));
        KPqxMatrix lGot, lExpected;
        KPqxMatrix::SetEulerXYZ(lGot, lComposite[0], lComposite[1], lComposite[2]);
        KPqxMatrix::SetEulerXYZ(lExpected, lWanted[0], lWanted[1], lWanted[2]);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lGot[r][c], lExpected[r][c], 1e-5);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
