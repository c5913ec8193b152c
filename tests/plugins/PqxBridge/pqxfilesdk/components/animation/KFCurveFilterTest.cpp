// The curve library's filters: names, defaults and resets, the interval's start and stop keys,
// the base walk over curve arrays, the value scaler and the time shift and scale filter, the
// resampler's and key synchroniser's refusals, and the answers of the filters whose filtering
// is not available.
#include "KFCurveFixture.h"

#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveFilterKeyReducer.h"
#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveFilterMatrixConverter.h"
#include "animation/KFCurveFilterResample.h"
#include "animation/KFCurveFilterScale.h"
#include "animation/KFCurveFilterTSS.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pqxsdk_2012_0::test {
namespace {

using KA = KFCurveKeyAttribute;

class PqxCurveFilterLibrary : public KFCurveKeys
{
protected:
    // The nodes, with the curves they own, go before the base fixture counts the records.
    ~PqxCurveFilterLibrary() override
    {
        // A derived destructor runs before that of its base, which is what lets this loop release
        // the nodes in time.
        for (KFCurveNode *lNode : mNodes)
            KFCurveNodeDestroy(lNode);
    }
    /// A node of the type with its channels, channel i keyed at steps 0 and 1 with i + 1 and
    /// 2 (i + 1).
    KFCurveNode *MakeNode(KFCurveNodeType *pType, const char *pName)
    {
        KFCurveNode *lNode = KFCurveNodeCreateWithChannels(pType, pName);
        // The node is listed for destruction here, so tests use the pointer and do not destroy it
        // themselves.
        mNodes.push_back(lNode);
        lNode->CreateCurves();
        for (int i = 0; i < lNode->GetChildCount(); ++i)
            for (int lStep = 0; lStep < 2; ++lStep)
                lNode->GetChild(i)->GetCurve()->AddKey(CurveTime(lStep),
                                                       LinearKey(CurveTime(lStep), float((i + 1) * (lStep + 1))));
        return lNode;
    }
    // The values come channel by channel, each in key order. A node from MakeNode with three
    // channels gives {1, 2, 2, 4, 3, 6}.
    static std::vector<float> ChannelValues(const KFCurveNode &pNode)
    {
        std::vector<float> lValues;
        for (int i = 0; i < pNode.GetChildCount(); ++i)
            for (float lValue : Values(*pNode.GetChild(i)->GetCurve()))
                lValues.push_back(lValue);
        return lValues;
    }
    std::vector<KFCurveNode *> mNodes;
    static std::vector<float> Values(const KFCurve &pCurve)
    {
        std::vector<float> lValues;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lValues.push_back(pCurve.GetKeyValue(i));
        return lValues;
    }
    // Times are given as raw ticks, so a shift of a single tick is visible in the comparison.
    static std::vector<int64_t> Times(const KFCurve &pCurve)
    {
        std::vector<int64_t> lTimes;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lTimes.push_back(pCurve.GetKeyTime(i).Get());
        return lTimes;
    }
    /// Cubic user keys at steps 0, 1, 2 with values 1, 2, 3 and slopes 0.5, 1, 1.5 (each key's
    /// next-left slope is the next key's slope, so that no key breaks).
    KFCurve *MakeUserCurve()
    {
        KFCurve *lCurve = MakeCurve();
        for (int i = 0; i < 3; ++i) {
            // For key 0 the slopes are 0.5 and, for the arrival at key 1, 1.0. The last key passes
            // 2.0 for a key that does not exist, and this does not show in Slopes, which reads 1.5
            // on both its sides.
            KFCurveKeyRecord lKey;
            lKey.Set(CurveTime(i), float(i + 1), KA::eInterpolationCubic, KA::eTangentUser, 0.5f * float(i + 1),
                     0.5f * float(i + 2), 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
            lCurve->AddKey(CurveTime(i), lKey);
        }
        return lCurve;
    }
    // Each key adds its left slope and then its right one, so three keys give six numbers and a
    // broken key would show as an unequal pair.
    static std::vector<float> Slopes(const KFCurve &pCurve)
    {
        std::vector<float> lSlopes;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i) {
            lSlopes.push_back(pCurve.GetKeyLeftDerivative(i));
            lSlopes.push_back(pCurve.GetKeyRightDerivative(i));
        }
        return lSlopes;
    }
};

constexpr int64_t kMinus = KTime::kMinusInfinite;
constexpr int64_t kPlus = KTime::kInfinite;

// The row stores a function that makes the filter, so that the test gets a new object whose
// settings nothing has touched. The two times are the interval expected before any setter runs.
struct FilterRow
{
    const char *mName;
    std::function<KFCurveFilter *()> mMake;
    int64_t mStart;
    int64_t mStop;
};

const FilterRow cFilters[] = {
    {"Bezier Fit/Key Reducer", [] { return new KFCurveFilterKeyReducer; }, kMinus, kPlus},
    {"Constant Key Reducer", [] { return new KFCurveFilterConstantKeyReducer; }, kMinus, kPlus},
    {"FCurve Matrix Converter", [] { return new KFCurveFilterMatrixConverter; }, kMinus, kPlus},
    {"FCurve Resample", [] { return new KFCurveFilterResample; }, kMinus, kPlus},
    {"Unroll Filter", [] { return new KFCurveFilterUnroll; }, kMinus, kPlus},
    {"Gimble Killer", [] { return new KFCurveFilterGimbleKiller; }, kMinus, kPlus},
    // The time shift and scale filter does not use its interval.
    {"TimeShiftAndScaleFilter", [] { return new KFCurveFilterTSS; }, 0, 0},
    {"FCurve Key Synchronizer", [] { return new KFCurveFilterKeySync; }, kMinus, kPlus},
    {"Filter Scale", [] { return new KFCurveFilterScale; }, kMinus, kPlus},
};

TEST_F(PqxCurveFilterLibrary, EachFilterHasItsNameAnOpenIntervalAndNoError)
{
    for (const FilterRow &lRow : cFilters) {
        SCOPED_TRACE(lRow.mName);
        // The maker returns a raw pointer, and the unique_ptr takes it over for the length of the
        // round.
        std::unique_ptr<KFCurveFilter> lFilter(lRow.mMake());
        EXPECT_STREQ(lFilter->GetName(), lRow.mName);
        EXPECT_EQ(lFilter->GetStartTime().Get(), lRow.mStart);
        EXPECT_EQ(lFilter->GetStopTime().Get(), lRow.mStop);
        // -1 means that no error is recorded. Numbers from 0 upwards are used for the refusals.
        EXPECT_EQ(lFilter->GetLastErrorID(), -1);
        lFilter->SetStartTime(KTime(5));
        lFilter->SetStopTime(KTime(6));
        // Reset opens the interval for every row. For the time shift and scale filter that is not
        // a return to its first state, which was 0 to 0.
        lFilter->Reset();
        EXPECT_EQ(lFilter->GetStartTime().Get(), kMinus);
        EXPECT_EQ(lFilter->GetStopTime().Get(), kPlus);
    }
}

TEST_F(PqxCurveFilterLibrary, StartAndStopKeysAreTheKeysAtOrBeforeTheIntervalEnds)
{
    KFCurveFilterScale lFilter;
    KFCurve *lThree = MakeCurve({0, 1, 2});
    EXPECT_EQ(lFilter.GetStartKey(*lThree), 0);
    EXPECT_EQ(lFilter.GetStopKey(*lThree), 2);
    KFCurve *lSix = MakeCurve({0, 1, 2, 3, 4, 5});
    // Both ends lie 500 ticks after the key at step 3 and so pick key 3, not the next one. The
    // start is not rounded up to the first key inside the interval.
    lFilter.SetStartTime(CurveTime(3) + KTime(500));
    lFilter.SetStopTime(CurveTime(3) + KTime(500));
    EXPECT_EQ(lFilter.GetStartKey(*lSix), 3);
    EXPECT_EQ(lFilter.GetStopKey(*lSix), 3);
    // No key is at or before step -10, and the first key is taken instead. Step 40 is past the end
    // and gives the last key, 5.
    lFilter.SetStartTime(CurveTime(-10));
    lFilter.SetStopTime(CurveTime(40));
    EXPECT_EQ(lFilter.GetStartKey(*lSix), 0);
    EXPECT_EQ(lFilter.GetStopKey(*lSix), 5);
    // -1 stands for a curve without keys, so a caller has to check for it before using the result
    // as an index.
    KFCurve *lEmpty = MakeCurve();
    EXPECT_EQ(lFilter.GetStartKey(*lEmpty), -1);
    EXPECT_EQ(lFilter.GetStopKey(*lEmpty), -1);
}

TEST_F(PqxCurveFilterLibrary, ScaleMultipliesTheKeysInsideTheIntervalAndTheDefaultValue)
{
    KFCurveFilterScale lFilter;
    // MakeCurve takes the steps and gives the keys the values 0, 1, 2, 3 in turn.
    KFCurve *lCurve = MakeCurve({0, 2, 4, 6});
    lCurve->SetDefaultValue(1.5f);
    lFilter.SetScaleFactor(2.0);
    // Both ends are inclusive: the keys at steps 2 and 4 go from 1 and 2 to 2 and 4, while the key
    // at step 6 keeps its 3. The default value has no time and is scaled whatever the interval.
    lFilter.SetStartTime(CurveTime(2));
    lFilter.SetStopTime(CurveTime(4));
    EXPECT_TRUE(lFilter.Apply(*lCurve));
    EXPECT_EQ(Values(*lCurve), (std::vector<float>{0.0f, 2.0f, 4.0f, 3.0f}));
    EXPECT_EQ(lCurve->GetDefaultValue(), 3.0f);
    EXPECT_EQ(lFilter.GetLastErrorID(), -1);

    KFCurve *lEmpty = MakeCurve();
    lEmpty->SetDefaultValue(2.0f);
    // Scaling the default value alone is enough for true, so an empty curve is no failure for this
    // filter, unlike for the time shift.
    EXPECT_TRUE(lFilter.Apply(*lEmpty));
    EXPECT_EQ(lEmpty->GetDefaultValue(), 4.0f);
}

TEST_F(PqxCurveFilterLibrary, ScaleByZeroOrOneChangesNothing)
{
    // Zero does not flatten the curve but counts as nothing to do. It is also the factor that
    // Reset leaves, so a filter whose factor was not set again refuses instead of wiping the
    // values.
    for (const double lFactor : {0.0, 1.0}) {
        KFCurveFilterScale lFilter;
        KFCurve *lCurve = MakeCurve({0, 2});
        lCurve->SetDefaultValue(1.5f);
        lFilter.SetScaleFactor(lFactor);
        EXPECT_FALSE(lFilter.Apply(*lCurve));
        EXPECT_EQ(lFilter.GetLastErrorID(), 1);
        EXPECT_STREQ(lFilter.GetLastErrorString(), "FilterScale, No key were changed by filter.");
        EXPECT_EQ(Values(*lCurve), (std::vector<float>{0.0f, 1.0f}));
        EXPECT_EQ(lCurve->GetDefaultValue(), 1.5f);
    }
}

TEST_F(PqxCurveFilterLibrary, ANegativeScaleTurnsUserTangentsOver)
{
    KFCurve *lCurve = MakeUserCurve();
    KFCurve *lDoubled = MakeUserCurve();
    const std::vector<float> lBefore = Slopes(*lCurve);
    // The slopes are checked before filtering because the doubled curve is compared with this list
    // at the end.
    ASSERT_EQ(lBefore, (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f, 1.5f, 1.5f}));
    KFCurveFilterScale lFilter;
    lFilter.SetScaleFactor(-1.0);
    ASSERT_TRUE(lFilter.Apply(*lCurve));
    // The same filter goes on with another factor. The second curve shows that a positive factor
    // doubles the values but leaves the user slopes at 0.5, 1 and 1.5. Only the negative factor
    // above changed them, by turning their sign.
    lFilter.SetScaleFactor(2.0);
    ASSERT_TRUE(lFilter.Apply(*lDoubled));
    EXPECT_EQ(Values(*lCurve), (std::vector<float>{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(Slopes(*lCurve), (std::vector<float>{-0.5f, -0.5f, -1.0f, -1.0f, -1.5f, -1.5f}));
    EXPECT_EQ(Values(*lDoubled), (std::vector<float>{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(Slopes(*lDoubled), lBefore);
}

TEST_F(PqxCurveFilterLibrary, TimeShiftAndScaleMovesEveryKeyAndStillAnswersFalse)
{
    KFCurveFilterTSS lFilter;
    KTime lSecond;
    lSecond.SetSeconds(1.0);
    KFCurve *lCurve = MakeCurve();
    lCurve->AddKey(lSecond, LinearKey(lSecond, 1.0f));
    lCurve->AddKey(lSecond * 2, LinearKey(lSecond * 2, 2.0f));
    // The shift is added before the scale is applied: the key at 1 s goes to (1 + 1) * 2 = 4 s and
    // the one at 2 s to 6 s. The other order would give 3 s and 5 s.
    lFilter.SetShift(lSecond);
    lFilter.SetScale(2.0);
    // The interval is not used: even the closed one of a new filter moves every key.
    EXPECT_FALSE(lFilter.Apply(*lCurve));
    // Since the answer is false even when the keys were moved, the error number is what separates
    // this from a refusal: -1 here, 1 and 0 in the two cases below.
    EXPECT_EQ(lFilter.GetLastErrorID(), -1);
    EXPECT_EQ(Times(*lCurve), (std::vector<int64_t>{(lSecond * 4).Get(), (lSecond * 6).Get()}));

    KFCurveFilterTSS lIdle;
    // A scale of zero would put all keys at one time. It is treated as nothing to do, and both
    // keys stay in place.
    lIdle.SetScale(0.0);
    KFCurve *lKept = MakeCurve({0, 1});
    EXPECT_FALSE(lIdle.Apply(*lKept));
    EXPECT_EQ(lIdle.GetLastErrorID(), 1);
    EXPECT_STREQ(lIdle.GetLastErrorString(), "TimeShiftAndScaleFilter, No key were changed by filter.");
    EXPECT_EQ(Times(*lKept), (std::vector<int64_t>{0, CurveTime(1).Get()}));
    EXPECT_FALSE(lFilter.Apply(*MakeCurve()));
    EXPECT_EQ(lFilter.GetLastErrorID(), 0);
    EXPECT_STREQ(lFilter.GetLastErrorString(), "TimeShiftAndScaleFilter, No key to be filtered.");
}

TEST_F(PqxCurveFilterLibrary, TheArrayWalkFiltersEveryCurveAndKeepsTheLastFailure)
{
    KFCurveFilterTSS lFilter;
    lFilter.SetShift(KTime(100));
    KFCurve *lFirst = MakeCurve({1});
    KFCurve *lLast = MakeCurve({2});
    // An empty curve and a null pointer stand between two curves with keys. The last curve must
    // still be shifted, which shows that neither of them stops the walk.
    KFCurve *lCurves[] = {lFirst, MakeCurve(), nullptr, lLast};
    // The array form answers true although one curve failed and the time shift answers false for
    // single curves. A caller learns of the failure only from the error text, which stays after
    // the walk.
    EXPECT_TRUE(lFilter.Apply(lCurves, 4));
    EXPECT_EQ(Times(*lFirst), (std::vector<int64_t>{CurveTime(1).Get() + 100}));
    EXPECT_EQ(Times(*lLast), (std::vector<int64_t>{CurveTime(2).Get() + 100}));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "TimeShiftAndScaleFilter, No key to be filtered.");
    EXPECT_TRUE(lFilter.NeedsApply(lCurves, 4));
}

TEST_F(PqxCurveFilterLibrary, TheNodeWalkFiltersTheChildrenFirstThenTheNodesOwnCurve)
{
    KFCurveNode *lNode = MakeNode(KFCurveNodeTypeLclTranslation, "Lcl Translation");
    // The node now has a curve of its own besides the three channels, so each level of the walk
    // can be told apart.
    KFCurve *lOwn = KFCurve::Create();
    lOwn->AddKey(CurveTime(0), LinearKey(CurveTime(0), 5.0f));
    lNode->SetCurve(lOwn);
    KFCurveFilterScale lFilter;
    lFilter.SetScaleFactor(2.0);
    EXPECT_TRUE(lFilter.NeedsApply(*lNode, true));
    // Without recursion only the node's own curve is scaled, from 5 to 10, and the channels keep
    // their values.
    ASSERT_TRUE(lFilter.Apply(*lNode, false));
    EXPECT_EQ(Values(*lOwn), (std::vector<float>{10.0f}));
    EXPECT_EQ(ChannelValues(*lNode), (std::vector<float>{1, 2, 2, 4, 3, 6}));
    // With recursion the own curve is scaled once more, to 20, and each channel key is doubled
    // exactly once.
    ASSERT_TRUE(lFilter.Apply(*lNode, true));
    EXPECT_EQ(Values(*lOwn), (std::vector<float>{20.0f}));
    EXPECT_EQ(ChannelValues(*lNode), (std::vector<float>{2, 4, 4, 8, 6, 12}));

    // The time shift's node form walks the same way, and answers true as the walk does.
    KFCurveFilterTSS lShift;
    lShift.SetShift(KTime(1));
    EXPECT_TRUE(lShift.Apply(*lNode, true));
    // One channel key and the node's own key are each one tick later, so the shift reached both
    // levels once.
    EXPECT_EQ(lNode->GetChild(2)->GetCurve()->GetKeyTime(1).Get(), CurveTime(1).Get() + 1);
    EXPECT_EQ(lOwn->GetKeyTime(0).Get(), 1);
}

TEST_F(PqxCurveFilterLibrary, NodeFormsCheckWhatTheyFilter)
{
    KFCurveNode *lRotation = MakeNode(KFCurveNodeTypeLclRotation, "Lcl Rotation");
    KFCurveNode *lTranslation = MakeNode(KFCurveNodeTypeLclTranslation, "Lcl Translation");
    // The first tree gets translation, rotation and scaling. The second lacks scaling and so has
    // two children, which lets it serve two refusals: a missing curve for the converter and a
    // wrong number of children for the gimbal killer.
    KFCurveNode *lTransform = KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr));
    mNodes.push_back(lTransform);
    KFCurveNode *lPartial = KFCurveNodeCreate("Partial", static_cast<KFCurveNodeType *>(nullptr));
    mNodes.push_back(lPartial);
    for (KFCurveNodeType *lType : {KFCurveNodeTypeLclTranslation, KFCurveNodeTypeLclRotation, KFCurveNodeTypeLclScaling}) {
        KFCurveNode *lPart = KFCurveNodeCreateWithChannels(lType, lType->GetName());
        lPart->CreateCurves();
        // Only the two roots are listed in mNodes. The parts hang below them as children and are
        // not listed themselves.
        lTransform->AddChild(lPart);
        if (lType != KFCurveNodeTypeLclScaling) {
            KFCurveNode *lCopy = KFCurveNodeCreateWithChannels(lType, lType->GetName());
            lCopy->CreateCurves();
            lPartial->AddChild(lCopy);
        }
    }
    KFCurveFilterMatrixConverter lConverter;
    KFCurveFilterMatrixConverter lForced;
    // With the force set, the partial tree is refused with 3 for its missing curve, while the
    // unforced converter answers 1 for the full tree because there is nothing to convert.
    lForced.SetForceApply(true);
    KFCurveFilterGimbleKiller lGimbal;
    KFCurveFilterUnroll lUnroll;
    struct
    {
        const char *mWhat;
        // The filter is held by reference, so the error is read from the same object that refused.
        KFCurveFilter &mFilter;
        KFCurveNode *mNode;
        int mCode;
        const char *mText;
    } const lCases[] = {
        {"converter, nothing to convert", lConverter, lTransform, 1, "MatrixConverter, No key were changed by filter."},
        {"converter, no scaling", lForced, lPartial, 3, "MatrixConverter, Missing curve."},
        {"gimbal, two children", lGimbal, lPartial, 2, "Gimble Killer. ioCurveNode does not have 3 childs."},
        {"gimbal, translation", lGimbal, lTranslation, 3, "Gimble Killer. Not a Rotation node!"},
        {"unroll, translation", lUnroll, lTranslation, 2, "Unroll Filter, Works only on rotation CurveNodes."},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_FALSE(c.mFilter.Apply(*c.mNode, true));
        EXPECT_EQ(c.mFilter.GetLastErrorID(), c.mCode);
        EXPECT_STREQ(c.mFilter.GetLastErrorString(), c.mText);
    }
    EXPECT_EQ(ChannelValues(*lRotation), (std::vector<float>{1, 2, 2, 4, 3, 6}));
    // The gimbal killer wants keys on X.
    KFCurveNode *lBare = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, "Lcl Rotation");
    mNodes.push_back(lBare);
    // The three channels have curves without keys. The number of children and the type are right,
    // and the refusal can only come from the missing keys.
    lBare->CreateCurves();
    EXPECT_FALSE(lGimbal.Apply(*lBare, true));
    EXPECT_EQ(lGimbal.GetLastErrorID(), 0);
    EXPECT_STREQ(lGimbal.GetLastErrorString(), "No key");
}

TEST_F(PqxCurveFilterLibrary, KeySyncAsksTheCurvesOfANodesChildren)
{
    KFCurveFilterKeySync lFilter;
    KFCurveNode *lNode = MakeNode(KFCurveNodeTypeLclTranslation, "Lcl Translation");
    EXPECT_FALSE(lFilter.NeedsApply(*lNode, true));
    // The second key of one channel moves from step 1 to step 3. The number of keys stays the
    // same, so the difference is reported as 3, for times, and not as 2, for counts.
    lNode->GetChild(1)->GetCurve()->SetKeyTimeRaw(1, CurveTime(3));
    EXPECT_TRUE(lFilter.NeedsApply(*lNode, true));
    EXPECT_EQ(lFilter.GetLastErrorID(), 3);

    KFCurveNode *lWide = KFCurveNodeCreate("Wide", static_cast<KFCurveNodeType *>(nullptr));
    mNodes.push_back(lWide);
    // 21 is one more than the filter supports. The answer is false here too, so false does not
    // always mean that the curves are keyed alike. The error number 4 makes the difference.
    for (int i = 0; i < 21; ++i)
        lWide->AddChild(KFCurveNodeCreate("C", static_cast<KFCurveNodeType *>(nullptr)));
    EXPECT_FALSE(lFilter.NeedsApply(*lWide, true));
    EXPECT_EQ(lFilter.GetLastErrorID(), 4);
    EXPECT_STREQ(lFilter.GetLastErrorString(), "KeySyncFilter, Curve count is too mush. No support above 20 curves..");
}

TEST_F(PqxCurveFilterLibrary, ResampleChecksItsPeriodAndInterval)
{
    KFCurveFilterResample lFilter;
    KTime lFrame;
    // The default period is one frame, and it is compared again at the end to show that Reset
    // restores it.
    lFrame.SetTime(0, 0, 0, 1);
    EXPECT_EQ(lFilter.GetPeriod(), lFrame);
    EXPECT_FALSE(lFilter.GetAlignToPeriod());
    EXPECT_FALSE(lFilter.GetKeepKeyKinds());
    KFCurve *lCurve = MakeCurve({0, 25});
    struct
    {
        // The times are raw ticks. The first two rows keep the interval open so that the period
        // alone is at fault, and the last two have a valid period with an empty and an inverted
        // interval.
        int64_t mPeriod, mStart, mStop;
        int mCode;
        const char *mText;
    } const lCases[] = {
        {0, kMinus, kPlus, 0, "Bad Period"},
        {-5, kMinus, kPlus, 0, "Bad Period"},
        {10, 10, 10, 1, "Bad Interval"},
        {10, 30, 20, 1, "Bad Interval"},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mText);
        lFilter.SetPeriod(KTime(c.mPeriod));
        lFilter.SetStartTime(KTime(c.mStart));
        lFilter.SetStopTime(KTime(c.mStop));
        EXPECT_FALSE(lFilter.Apply(*lCurve));
        EXPECT_EQ(lFilter.GetLastErrorID(), c.mCode);
        EXPECT_STREQ(lFilter.GetLastErrorString(), c.mText);
        // Both keys must still be at their old times, so the checks come before any key is
        // replaced.
        EXPECT_EQ(Times(*lCurve), (std::vector<int64_t>{0, CurveTime(25).Get()}));
    }
    // Reset removes the inverted interval left by the last row. The period is then valid and the
    // interval open, yet a curve without keys is still refused as a bad interval.
    lFilter.Reset();
    lFilter.SetPeriod(KTime(10));
    EXPECT_FALSE(lFilter.Apply(*MakeCurve()));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "Bad Interval");
    lFilter.Reset();
    EXPECT_EQ(lFilter.GetPeriod(), lFrame);
}

TEST_F(PqxCurveFilterLibrary, FiltersWithoutTheirFilteringFailWithTheirOwnTextsAndChangeNothing)
{
    // The keys stand at steps 0, 2 and 4 with the values 0, 1 and 2, which the loop below compares
    // after every case.
    KFCurve *lCurve = MakeCurve({0, 2, 4});
    KFCurve *lOneKey = MakeCurve({3});
    KFCurve *lPair[] = {lCurve, lOneKey};
    KFCurveFilterKeyReducer lReducer;
    KFCurveFilterConstantKeyReducer lConstant;
    KFCurveFilterMatrixConverter lConverter;
    KFCurveFilterUnroll lUnroll;
    KFCurveFilterGimbleKiller lGimbal;
    KFCurveFilterKeySync lSync;
    struct
    {
        const char *mWhat;
        KFCurveFilter &mFilter;
        // The call is stored as a function on the base class, so one table can hold the single
        // curve form, the array form and NeedsApply.
        std::function<bool(KFCurveFilter &)> mApply;
        int mCode;
        const char *mText;
    } const lCases[] = {
        {"reducer, one key", lReducer, [&](KFCurveFilter &f) { return f.Apply(*lOneKey); }, 1,
         "KeyReducer, No key were changed by filter."},
        {"constant, no key", lConstant, [&](KFCurveFilter &f) { return f.Apply(*MakeCurve()); }, 0,
         "ConstantKeyReducer, No key to be filtered."},
        {"converter, one curve", lConverter, [&](KFCurveFilter &f) { return f.Apply(*lCurve); }, 2,
         "MatrixConverter, invalid apply method."},
        {"converter, two curves", lConverter, [&](KFCurveFilter &f) { return f.Apply(lPair, 2); }, 3,
         "Matrix Converter, You need 9 curves."},
        {"unroll, one curve", lUnroll, [&](KFCurveFilter &f) { return f.Apply(*lCurve); }, 2,
         "Unroll Filter, Works only on rotation CurveNodes."},
        {"unroll, two curves", lUnroll, [&](KFCurveFilter &f) { return f.Apply(lPair, 2); }, 2,
         "Unroll Filter, Works only on rotation CurveNodes."},
        {"gimbal, one curve", lGimbal, [&](KFCurveFilter &f) { return f.Apply(*lCurve); }, 2, "Not 3 curve"},
        {"gimbal, two curves", lGimbal, [&](KFCurveFilter &f) { return f.Apply(lPair, 2); }, 2,
         "Need 3 KFCurve to apply a gimble killer filter."},
        {"sync, one curve", lSync, [&](KFCurveFilter &f) { return f.Apply(*lCurve); }, 1,
         "KeySyncFilter, No key were changed by filter."},
        {"sync, asked of one curve", lSync, [&](KFCurveFilter &f) { return f.NeedsApply(*lCurve); }, 1,
         "KeySyncFilter, No key were changed by filter."},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_FALSE(c.mApply(c.mFilter));
        EXPECT_EQ(c.mFilter.GetLastErrorID(), c.mCode);
        EXPECT_STREQ(c.mFilter.GetLastErrorString(), c.mText);
        // Both curves are checked after each case, also when the case did not use them, so a
        // change is reported at the case that made it.
        EXPECT_EQ(Values(*lCurve), (std::vector<float>{0.0f, 1.0f, 2.0f}));
        EXPECT_EQ(Times(*lOneKey), (std::vector<int64_t>{CurveTime(3).Get()}));
    }
}

TEST_F(PqxCurveFilterLibrary, KeySyncTellsWhetherCurvesAreKeyedAlike)
{
    KFCurveFilterKeySync lFilter;
    KFCurve *lA = MakeCurve({0, 10});
    KFCurve *lB = MakeCurve({0, 10});
    KFCurve *lShort = MakeCurve({0});
    KFCurve *lMoved = MakeCurve({0, 12});
    KFCurve *lEmpty = MakeCurve();
    // A curve alone, two with equal times and two without keys count as alike and leave -1. A
    // different number of keys gives 2. The same number at different times gives 3, as with 10
    // against 12 in the third curve of the last row.
    struct
    {
        std::vector<KFCurve *> mCurves;
        bool mNeeds;
        int mCode;
    } const lCases[] = {
        {{lA}, false, -1},
        {{lA, lB}, false, -1},
        {{lEmpty, MakeCurve()}, false, -1},
        {{lA, lShort}, true, 2},
        {{lA, lB, lMoved}, true, 3},
    };
    for (size_t i = 0; i < std::size(lCases); ++i) {
        SCOPED_TRACE(i);
        // A new filter is made for each case, so that the -1 of a case without error cannot be
        // hidden by the number an earlier case left.
        KFCurveFilterKeySync lFresh;
        // The table is const and NeedsApply takes an array of plain pointers, so the list is
        // copied to get one that may be passed.
        std::vector<KFCurve *> lCurves = lCases[i].mCurves;
        EXPECT_EQ(lFresh.NeedsApply(lCurves.data(), int(lCurves.size())), lCases[i].mNeeds);
        EXPECT_EQ(lFresh.GetLastErrorID(), lCases[i].mCode);
    }
    KFCurve *lMovedPair[] = {lA, lMoved};
    ASSERT_TRUE(lFilter.NeedsApply(lMovedPair, 2));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "KeySyncFilter, keys are not synchronized.");
}

TEST_F(PqxCurveFilterLibrary, ResetRestoresEachFiltersSettings)
{
    KFCurveFilterKeyReducer lReducer;
    EXPECT_EQ(lReducer.GetPrecision(), 1.0);
    EXPECT_FALSE(lReducer.GetKeySync());
    lReducer.SetPrecision(3.0);
    lReducer.SetKeySync(true);
    lReducer.Reset();
    EXPECT_EQ(lReducer.GetPrecision(), 1.0);
    EXPECT_FALSE(lReducer.GetKeySync());

    KFCurveFilterConstantKeyReducer lConstant;
    // The lambda reads the settings anew at each call and turns the three switches into 0 or 1, so
    // one comparison covers all eight and shows them in a fixed order.
    const auto lConstantSettings = [&] {
        return std::vector<double>{lConstant.GetValueTolerance(),
                                   lConstant.GetTranslationTolerance(), lConstant.GetRotationTolerance(),
                                   lConstant.GetScalingTolerance(),     lConstant.GetDefaultTolerance(),
                                   double(lConstant.GetKeepFirstAndLastKeys()), double(lConstant.GetKeepOneKey()),
                                   double(lConstant.GetPureAutoKeysOnly())};
    };
    const std::vector<double> lConstantDefaults = {0.009, 0.00009, 0.009, 0.004, 0.009, 0.0, 0.0, 1.0};
    EXPECT_EQ(lConstantSettings(), lConstantDefaults);
    // Each setting is moved away from its default. The last switch is on by default and is
    // therefore turned off, while the other two are turned on.
    lConstant.SetValueTolerance(1.0);
    lConstant.SetTranslationTolerance(1.0);
    lConstant.SetRotationTolerance(1.0);
    lConstant.SetScalingTolerance(1.0);
    lConstant.SetDefaultTolerance(1.0);
    lConstant.SetKeepFirstAndLastKeys(true);
    lConstant.SetKeepOneKey(true);
    lConstant.SetPureAutoKeysOnly(false);
    lConstant.Reset();
    EXPECT_EQ(lConstantSettings(), lConstantDefaults);

    KFCurveFilterGimbleKiller lGimbal;
    // Here synchronising is on by default, the opposite of the key reducer, so the test turns it
    // off before Reset.
    lGimbal.SetKeySync(false);
    lGimbal.Reset();
    EXPECT_TRUE(lGimbal.GetKeySync());

    KFCurveFilterScale lScale;
    lScale.SetScaleFactor(4.0);
    // The factor goes back to 0, with which Apply changes nothing, so it has to be set again after
    // each Reset.
    lScale.Reset();
    EXPECT_EQ(lScale.GetScaleFactor(), 0.0);

    // The time shift and scale filter keeps both settings.
    KFCurveFilterTSS lShift;
    EXPECT_EQ(lShift.GetScale(), 1.0);
    lShift.SetShift(KTime(7));
    lShift.SetScale(3.0);
    // A filter that is used again after Reset still shifts by 7 and scales by 3. The caller has to
    // set both back to get a neutral filter.
    lShift.Reset();
    EXPECT_EQ(lShift.GetShift().Get(), 7);
    EXPECT_EQ(lShift.GetScale(), 3.0);
}

TEST_F(PqxCurveFilterLibrary, TheConverterResetsItsOptionsAndIdentityFlagsOnly)
{
    KFCurveFilterMatrixConverter lConverter;
    KPqxAffineMatrix lMoved;
    lMoved.SetT(KPqxVector4(1.0, 0.0, 0.0, 0.0));
    // Storing the identity answers false and leaves the set all identity, while a moved matrix
    // answers true. The indices 13 and -1 also give false, so false alone does not mean a bad
    // index.
    EXPECT_FALSE(lConverter.SetSourceMatrix(KFCurveFilterMatrixConverter::RotationPivot, KPqxAffineMatrix()));
    EXPECT_TRUE(lConverter.GetSourceSet().IsAllIdentity());
    EXPECT_TRUE(lConverter.SetSourceMatrix(KFCurveFilterMatrixConverter::RotationPivot, lMoved));
    EXPECT_TRUE(lConverter.SetDestinationMatrix(KFCurveFilterMatrixConverter::Local, lMoved));
    EXPECT_FALSE(lConverter.SetSourceMatrix(13, lMoved));
    EXPECT_FALSE(lConverter.SetSourceMatrix(-1, lMoved));
    EXPECT_FALSE(lConverter.GetSourceSet().IsAllIdentity());
    EXPECT_FALSE(lConverter.GetSourceSet().IsIdentity(KFCurveFilterMatrixConverter::RotationPivot));
    // Settings that Reset restores and settings that it keeps are all changed together, so that
    // the checks below can separate them.
    lConverter.SetResamplingPeriod(KTime(99));
    lConverter.SetSourceRotationOrder(2);
    lConverter.SetDestinationRotationOrder(3);
    lConverter.SetForceApply(true);
    lConverter.SetAlignToPeriod(false);
    lConverter.SetApplyUnroll(false);
    lConverter.SetApplyConstantKeyReducer(false);
    lConverter.SetLastKeyAtStop(false);
    lConverter.SetReplaceTranslation(false);
    lConverter.Reset();
    EXPECT_TRUE(lConverter.GetAlignToPeriod() && lConverter.GetApplyUnroll() &&
                lConverter.GetApplyConstantKeyReducer() && lConverter.GetLastKeyAtStop() &&
                lConverter.GetReplaceTranslation());
    // The period, both rotation orders and the force flag survive Reset. A converter that was
    // forced once stays forced until the caller turns it off.
    EXPECT_EQ(lConverter.GetResamplingPeriod().Get(), 99);
    EXPECT_EQ(lConverter.GetSourceRotationOrder(), 2);
    EXPECT_EQ(lConverter.GetDestinationRotationOrder(), 3);
    EXPECT_TRUE(lConverter.GetForceApply());
    // The matrices stay as stored and count as the identity again.
    EXPECT_EQ(lConverter.GetSourceMatrix(KFCurveFilterMatrixConverter::RotationPivot), lMoved);
    // After Reset the flags and the stored matrices disagree: the matrix still reads as moved but
    // is marked as identity. Code that needs to know whether a matrix counts has to ask the set
    // and not look at the matrix.
    EXPECT_TRUE(lConverter.GetSourceSet().IsAllIdentity());
    EXPECT_TRUE(lConverter.GetDestinationSet().IsIdentity(KFCurveFilterMatrixConverter::Local));
}

TEST_F(PqxCurveFilterLibrary, UnrollFiltersTakeTheProcessWideDefaultsWhenMadeAndReset)
{
    // The defaults belong to the whole process, so the test first makes sure that no earlier test
    // has left them changed.
    ASSERT_EQ(GetUnrollPrecision(), 0.25);
    ASSERT_FALSE(GetUnrollPathTest());
    // This filter is made before the defaults change and keeps 0.25 until its own Reset. A change
    // reaches existing filters only through Reset, not at once.
    KFCurveFilterUnroll lBefore;
    EXPECT_EQ(SetUnrollPrecision(1.0), 1.0);
    SetUnrollPathTest(true);
    KFCurveFilterUnroll lAfter;
    EXPECT_EQ(lBefore.GetPrecision(), 0.25);
    EXPECT_FALSE(lBefore.GetCheckPathQuality());
    EXPECT_EQ(lAfter.GetPrecision(), 1.0);
    EXPECT_TRUE(lAfter.GetCheckPathQuality());
    lBefore.SetRotationOrder(4);
    lBefore.Reset();
    EXPECT_EQ(lBefore.GetPrecision(), 1.0);
    EXPECT_TRUE(lBefore.GetCheckPathQuality());
    // The rotation order does not come from the process-wide settings and goes back to 0.
    EXPECT_EQ(lBefore.GetRotationOrder(), 0);
    // The defaults are put back for the tests that run later in the same process and expect 0.25.
    // The checks in between are EXPECTs, which do not end the test when they fail, so these lines
    // are still reached.
    SetUnrollPrecision(0.25);
    SetUnrollPathTest(false);
}

} // namespace
} // namespace pqxsdk_2012_0::test
