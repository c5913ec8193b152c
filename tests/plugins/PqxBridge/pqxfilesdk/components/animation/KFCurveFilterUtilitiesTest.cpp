// The curve filters' shared utilities (key kinds, resampling, merging, conversion), the
// resampler, the key synchroniser and the time shift's saturation, on curves of the curve library.
#include "KFCurveFixture.h"

#include "animation/KFCurveFilterKeySync.h"
#include "animation/KFCurveFilterResample.h"
#include "animation/KFCurveFilterTSS.h"
#include "animation/KFCurveNode.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using KA = KFCurveKeyAttribute;

// The resampling cap and the last utility error are reached through static calls, so one test's
// changes could reach the next. This fixture brackets each test: it saves the cap, clears the
// error, and puts the cap back at the end.
class PqxCurveFilterUtilities : public KFCurveKeys
{
protected:
    // Clears the calling thread's error, because some tests check the code or message left by a
    // call and must not see one from an earlier test.
    PqxCurveFilterUtilities() { KFCurveFilter::GetUtilityError().ClearLastError(); }
    // Needed because a test may lower the cap, as the grid test does to 5; without this, later
    // resampling in the same process would be refused.
    ~PqxCurveFilterUtilities() override { KFCurveFilter::SetResampleSampleCap(mCap); }

    /// Adds a key of the kind at the tick time; data 0 and 1 are the right and next-left slopes.
    static void Key(KFCurve &pCurve, int64_t pTime, float pValue, uint32_t pInterpolation, uint32_t pMode = 0,
                    float pRight = 0.0f, float pNextLeft = 0.0f)
    {
        // The time goes in twice, in the record and as the argument of AddKey, and the two must
        // agree.
        KFCurveKeyRecord lKey;
        lKey.Set(KTime(pTime), pValue, pInterpolation, pMode, pRight, pNextLeft, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
        pCurve.AddKey(KTime(pTime), lKey);
    }
    KFCurve *Linear(std::initializer_list<std::pair<int64_t, float>> pKeys)
    {
        KFCurve *lCurve = MakeCurve();
        for (const auto &[lTime, lValue] : pKeys)
            Key(*lCurve, lTime, lValue, KA::eInterpolationLinear);
        return lCurve;
    }
    static std::vector<int64_t> Times(const KFCurve &pCurve)
    {
        // Reads the key times as raw ticks in index order, so one vector comparison checks the
        // count, the times and their order.
        std::vector<int64_t> lTimes;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lTimes.push_back(pCurve.GetKeyTime(i).Get());
        return lTimes;
    }
    /// The curve's values at n + 1 times evenly from first to last.
    static std::vector<float> Shape(KFCurve &pCurve, int64_t pFirst, int64_t pLast, int pCount = 100)
    {
        // The division is in whole ticks and drops the fraction. From -5 to 15 in 100 steps, i = 3
        // gives 60 / 100 = 0 and samples -5 again, while i = 5 gives -4. A short span therefore
        // samples the same tick several times.
        std::vector<float> lValues;
        for (int i = 0; i <= pCount; ++i)
            lValues.push_back(pCurve.Evaluate(KTime(pFirst + (pLast - pFirst) * i / pCount)));
        return lValues;
    }
    static void ExpectSameShape(const std::vector<float> &pBefore, const std::vector<float> &pAfter)
    {
        // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves this
        // helper, not the test that called it.
        ASSERT_EQ(pBefore.size(), pAfter.size());
        for (size_t i = 0; i < pBefore.size(); ++i)
            EXPECT_NEAR(pBefore[i], pAfter[i], 1e-5) << i;
    }

    // This initialiser runs before the constructor body, so it holds the cap in force before the
    // test changes anything.
    int64_t mCap = KFCurveFilter::GetResampleSampleCap();
};

// The derived fixtures add nothing. TEST_F takes its suite name from the class, so each one gives
// its filter a suite of its own with the same helpers.
class PqxResampleFilter : public PqxCurveFilterUtilities
{
};
class PqxKeySyncFilter : public PqxCurveFilterUtilities
{
};
class PqxTimeShiftFilter : public PqxCurveFilterUtilities
{
};

TEST_F(PqxCurveFilterUtilities, KindSummariesReportMixedAndMissingKeys)
{
    KFCurve *lMixed = MakeCurve();
    Key(*lMixed, 0, 0.0f, KA::eInterpolationLinear);
    Key(*lMixed, 10, 1.0f, KA::eInterpolationLinear);
    Key(*lMixed, 20, 2.0f, KA::eInterpolationCubic, KA::eTangentAuto);
    int lKinds = 0;
    EXPECT_TRUE(KFCurveFilter::GetInterpolationType(lKinds, *lMixed));
    // The result is a mask of the kinds found: 4 for the two linear keys and 8 for the cubic one.
    // A mixed curve returns true and still records an error, code 1.
    EXPECT_EQ(lKinds, 4 | 8);
    EXPECT_EQ(KFCurveFilter::GetUtilityLastErrorID(), 1);
    EXPECT_STREQ(KFCurveFilter::GetUtilityLastErrorString(), "KFCurveFilter, No single interpolation type.");
    EXPECT_TRUE(KFCurveFilter::GetTangentMode(lKinds, *lMixed));
    // The linear keys add no bit to the tangent mask, so it holds just the auto mode of the key at
    // 20.
    EXPECT_EQ(lKinds, 0x100);
    EXPECT_STREQ(KFCurveFilter::GetUtilityLastErrorString(), "KFCurveFilter, No single tangeant mode.");

    KFCurveFilter::GetUtilityError().ClearLastError();
    KFCurve *lEmpty = MakeCurve();
    // Starts at a non-zero value so that the 0 expected below shows the call writes its output
    // even when it returns false.
    lKinds = 7;
    EXPECT_FALSE(KFCurveFilter::GetInterpolationType(lKinds, *lEmpty));
    EXPECT_EQ(lKinds, 0);
    // Code 0 is a real error here, the one for a curve without keys; the cleared state is -1.
    EXPECT_EQ(KFCurveFilter::GetUtilityLastErrorID(), 0);
    EXPECT_STREQ(KFCurveFilter::GetUtilityLastErrorString(), "KFCurveFilter, No key to be filtered.");

    // Both helpers return a distance that stops at zero. The keys run from 0 to 20, so -5 is 5
    // ticks early, 5 is not early at all, and 26 is 6 ticks late. With no keys the distance is 0.
    EXPECT_EQ(KFCurveFilter::TimeBeforeFirstKey(*lMixed, KTime(-5)).Get(), 5);
    EXPECT_EQ(KFCurveFilter::TimeBeforeFirstKey(*lMixed, KTime(5)).Get(), 0);
    EXPECT_EQ(KFCurveFilter::TimeAfterLastKey(*lMixed, KTime(26)).Get(), 6);
    EXPECT_EQ(KFCurveFilter::TimeAfterLastKey(*lEmpty, KTime(26)).Get(), 0);
}

TEST_F(PqxCurveFilterUtilities, EachThreadHasItsOwnUtilityError)
{
    KFCurve *lEmpty = MakeCurve();
    int lKinds = 0;
    EXPECT_FALSE(KFCurveFilter::GetInterpolationType(lKinds, *lEmpty));
    // 99 matches neither expected code, so a thread body that did not run would fail the test.
    int lOtherCode = 99;
    // The join must finish before lOtherCode is read, since the lambda writes it by reference. A
    // new thread starts with no error, -1, although this thread has just recorded code 0.
    std::thread([&] { lOtherCode = KFCurveFilter::GetUtilityLastErrorID(); }).join();
    EXPECT_EQ(lOtherCode, -1);
    EXPECT_EQ(KFCurveFilter::GetUtilityLastErrorID(), 0);
}

TEST_F(PqxCurveFilterUtilities, KeyKindsAreCountedResampledAndConverted)
{
    // constant, linear, then cubic auto, auto break, user, user break, TCB, and a second user.
    KFCurve *lSource = MakeCurve();
    Key(*lSource, 0, 0.0f, KA::eInterpolationConstant);
    Key(*lSource, 10, 1.0f, KA::eInterpolationLinear);
    Key(*lSource, 20, 2.0f, KA::eInterpolationCubic, 0x100);
    Key(*lSource, 30, 3.0f, KA::eInterpolationCubic, 0x900);
    Key(*lSource, 40, 4.0f, KA::eInterpolationCubic, 0x400, 0.5f, 0.5f);
    Key(*lSource, 50, 2.0f, KA::eInterpolationCubic, 0xC00, -0.2f, 0.1f);
    Key(*lSource, 60, 3.0f, KA::eInterpolationCubic, 0x200);
    Key(*lSource, 70, 1.0f, KA::eInterpolationCubic, 0x400);
    // The nines show that the counts are overwritten, not added to. The slots follow the order of
    // the keys above; the user slot ends at 2, for the keys at 40 and 70.
    int lCounts[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_TRUE(KFCurveFilter::CountKeyKinds(*lSource, lCounts));
    EXPECT_EQ(std::vector<int>(lCounts, lCounts + 7), (std::vector<int>{1, 1, 1, 1, 2, 1, 1}));

    // Every sample takes the kind of the source key at or before it; TCB becomes auto, and
    // beyond the last key the samples are cubic auto.
    KFCurve *lSamples = MakeCurve();
    // Steps of 10 from 0 reach 80 and miss the stop at 85, which gets a key of its own: nine grid
    // samples and one more make the ten rows below.
    ASSERT_TRUE(KFCurveFilter::ResampleKeepingKinds(*lSource, *lSamples, KTime(0), KTime(85), KTime(10), true));
    struct Row
    {
        int64_t mTime;
        uint32_t mInterpolation, mMode;
    } const lRows[] = {{0, 2, 0},     {10, 4, 0},     {20, 8, 0x100}, {30, 8, 0x900}, {40, 8, 0x400},
                       {50, 8, 0xC00}, {60, 8, 0x100}, {70, 8, 0x400}, {80, 8, 0x100}, {85, 8, 0x100}};
    // Must stop the test on a mismatch, because the loop indexes lRows by the curve's key count.
    ASSERT_EQ(lSamples->GetKeyCount(), int(std::size(lRows)));
    for (int i = 0; i < lSamples->GetKeyCount(); ++i) {
        SCOPED_TRACE(lRows[i].mTime);
        EXPECT_EQ(lSamples->GetKeyTime(i).Get(), lRows[i].mTime);
        EXPECT_EQ(lSamples->GetKeyInterpolation(i), lRows[i].mInterpolation);
        // The mode is compared for cubic keys alone; the 0 in the constant and linear rows is a
        // filler.
        if (lRows[i].mInterpolation == KA::eInterpolationCubic) {
            EXPECT_EQ(lSamples->GetKeyTangentMode(i), lRows[i].mMode);
        }
        EXPECT_EQ(lSamples->GetKeyValue(i), lSource->Evaluate(KTime(lRows[i].mTime)));
    }
    // Key 5 lies on the user break key at 50, where the curve arrives with slope 0.5 and leaves
    // with -0.2. The sample has to take the right-hand slope.
    EXPECT_NEAR(lSamples->GetKeyRightDerivative(5), lSource->EvaluateRightDerivative(KTime(50)), 1e-5);

    // Linear keys to cubic user every 5 ticks: the last key keeps one sample at its own time.
    KFCurve *lLinear = Linear({{0, 0.0f}, {10, 1.0f}, {20, 3.0f}});
    KFCurve *lConverted = MakeCurve();
    KFCurveFilter::ConvertKeyKinds(*lLinear, *lConverted, KA::eInterpolationCubic, KA::eTangentUser, KTime(5));
    EXPECT_EQ(Times(*lConverted), (std::vector<int64_t>{0, 5, 10, 15, 20}));
    for (int i = 0; i < lConverted->GetKeyCount(); ++i) {
        EXPECT_EQ(lConverted->GetKeyInterpolation(i), KA::eInterpolationCubic);
        EXPECT_EQ(lConverted->GetKeyTangentMode(i), KA::eTangentUser);
        EXPECT_EQ(lConverted->GetKeyValue(i), lLinear->Evaluate(lConverted->GetKeyTime(i)));
    }
    // A step below one tick takes one sample per key instead of never advancing.
    KFCurveFilter::ConvertKeyKinds(*lLinear, *lConverted, KA::eInterpolationCubic, KA::eTangentUser, KTime(0));
    // The target still held five keys from the call before, so this also shows that a conversion
    // replaces the old keys.
    EXPECT_EQ(Times(*lConverted), (std::vector<int64_t>{0, 10, 20}));
    // Cubic auto keys to user are rewritten in place with the slopes they had.
    KFCurve *lAuto = MakeCurve();
    Key(*lAuto, 0, 0.0f, KA::eInterpolationCubic, 0x100);
    Key(*lAuto, 10, 2.0f, KA::eInterpolationCubic, 0x100);
    Key(*lAuto, 20, 1.0f, KA::eInterpolationCubic, 0x100);
    KFCurveFilter::ConvertKeyKinds(*lAuto, *lConverted, KA::eInterpolationCubic, KA::eTangentUser, KTime(5));
    // The step of 5 has no effect here: there are no keys at 5 or 15, because this conversion
    // needs no extra samples.
    ASSERT_EQ(Times(*lConverted), (std::vector<int64_t>{0, 10, 20}));
    EXPECT_EQ(lConverted->GetKeyTangentMode(1), KA::eTangentUser);
    // Right of key 1 and left of key 2 are the two ends of the segment from 10 to 20, so both
    // slopes that shape it are checked.
    EXPECT_NEAR(lConverted->GetKeyRightDerivative(1), lAuto->GetKeyRightDerivative(1), 1e-6);
    EXPECT_NEAR(lConverted->GetKeyLeftDerivative(2), lAuto->GetKeyLeftDerivative(2), 1e-6);
}

TEST_F(PqxCurveFilterUtilities, ResamplingGridsAlignAndRefuseOversizedSpans)
{
    // Values equal times on this curve, so a sample's value shows directly where it was taken.
    KFCurve *lCurve = Linear({{0, 0.0f}, {100, 100.0f}});
    // The arguments after the curve are period, start and stop. With alignment on, the start at 25
    // moves up to 30, the next multiple of 10, and the key at 0 lies outside the range and stays.
    KFCurveFilter::ResampleRange(*lCurve, KTime(10), KTime(25), KTime(100), true);
    std::vector<int64_t> lTimes = Times(*lCurve);
    EXPECT_EQ(lTimes.front(), 0);
    EXPECT_EQ(lTimes[1], 30);
    EXPECT_FLOAT_EQ(lCurve->GetKeyValue(1), 30.0f);
    KFCurve *lEarly = Linear({{0, 0.0f}, {100, 100.0f}});
    // A start of 5 is less than one period of 10 and is not moved: the first sample is at 5, not
    // 10.
    KFCurveFilter::ResampleRange(*lEarly, KTime(10), KTime(5), KTime(100), true);
    EXPECT_EQ(lEarly->GetKeyTime(1).Get(), 5);

    // Fixed grid with a stop key where the grid misses the stop.
    KFCurve *lSamples = MakeCurve();
    ASSERT_TRUE(KFCurveFilter::ResampleFixed(*lCurve, *lSamples, KTime(0), KTime(25), KTime(10), 8, 0x100, true));
    EXPECT_EQ(Times(*lSamples), (std::vector<int64_t>{0, 10, 20, 25}));

    // The open interval's span does not fit in 64 bits, and a grid beyond the cap is refused;
    // either leaves the target as it was with "Left unchanged".
    EXPECT_FALSE(KFCurveFilter::ResampleFixed(*lCurve, *lSamples, KTime(KTime::kMinusInfinite),
                                              KTime(KTime::kInfinite), KTime(1000), 8, 0x100, true));
    EXPECT_EQ(KFCurveFilter::GetUtilityLastErrorID(), 4);
    EXPECT_STREQ(KFCurveFilter::GetUtilityLastErrorString(), "Left unchanged");
    // From 0 to 100 in steps of 10 takes 11 samples, more than the 5 allowed here.
    KFCurveFilter::SetResampleSampleCap(5);
    KFCurveFilter::GetUtilityError().ClearLastError();
    EXPECT_FALSE(KFCurveFilter::ResampleKeepingKinds(*lCurve, *lSamples, KTime(0), KTime(100), KTime(10), true));
    EXPECT_EQ(KFCurveFilter::GetUtilityLastErrorID(), 4);
    // The target keeps the four keys of the earlier successful call, so the refusal comes before
    // the target is touched.
    EXPECT_EQ(Times(*lSamples), (std::vector<int64_t>{0, 10, 20, 25}));
    const std::vector<int64_t> lBefore = Times(*lEarly);
    // A period of 1 up to 100 is also beyond the cap. The test reads no result from this call, so
    // the unchanged key times are the evidence of the refusal.
    KFCurveFilter::ResampleRange(*lEarly, KTime(1), KTime(0), KTime(100), false);
    EXPECT_EQ(Times(*lEarly), lBefore);
}

TEST_F(PqxCurveFilterUtilities, MergingPutsTheReplacementBetweenTheBaseKeysAndKeepsUserSlopesAtTheSeams)
{
    KFCurve *lBase = MakeCurve();
    const float lValues[] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    // The slope arriving at a key equals the one leaving it: key 1 stores 0.05 * 3 as its
    // next-left slope and key 2 stores 0.05 * 3 as its right slope. The base is therefore smooth
    // at 20, and its left derivative there can stand for the leaving slope.
    for (int i = 0; i < 5; ++i)
        Key(*lBase, 10 * i, lValues[i], KA::eInterpolationCubic, KA::eTangentUser, 0.05f * float(i + 1),
            0.05f * float(i + 2));
    KFCurve *lReplacement = Linear({{12, 5.0f}, {16, 6.0f}, {20, 7.0f}});
    KFCurve *lTarget = MakeCurve();
    KFCurveFilter::MergeCurves(*lBase, *lReplacement, *lTarget);
    // The replacement covers 12 to 20 with both ends included, so the base key at 20 gives way to
    // the replacement's and 20 appears once.
    EXPECT_EQ(Times(*lTarget), (std::vector<int64_t>{0, 10, 12, 16, 20, 30, 40}));
    EXPECT_EQ(lTarget->GetKeyValue(3), 6.0f);
    // The base key before the seam reaches the first replacement key with the base's slope at 12.
    EXPECT_NEAR(lTarget->GetKeyAttribute(1)->mData[1], lBase->EvaluateRightDerivative(KTime(12)), 1e-6);
    // The last replacement key becomes user break, leaving with the base's slope at 20.
    EXPECT_EQ(lTarget->GetKeyInterpolation(4), KA::eInterpolationCubic);
    EXPECT_EQ(lTarget->GetKeyTangentMode(4), 0xC00u);
    EXPECT_NEAR(lTarget->GetKeyAttribute(4)->mData[0], lBase->EvaluateLeftDerivative(KTime(20)), 1e-6);
    // The next-left slope comes from the base key at 20, 0.05 * 4, so the segment from 20 to 30
    // still arrives at 30 as it did in the base.
    EXPECT_EQ(lTarget->GetKeyAttribute(4)->mData[1], lBase->GetKeyAttribute(2)->mData[1]);

    // A replacement covering the base, or no replacement keys, copies one curve whole.
    KFCurve *lWide = Linear({{-5, 1.0f}, {50, 2.0f}});
    KFCurveFilter::MergeCurves(*lBase, *lWide, *lTarget);
    EXPECT_EQ(Times(*lTarget), (std::vector<int64_t>{-5, 50}));
    KFCurveFilter::MergeCurves(*lBase, *MakeCurve(), *lTarget);
    EXPECT_EQ(Times(*lTarget), (std::vector<int64_t>{0, 10, 20, 30, 40}));
}

TEST_F(PqxResampleFilter, SamplesThePeriodInsideTheIntervalAndKeepsTheKeysOutside)
{
    KFCurveFilterResample lFilter;
    EXPECT_EQ(lFilter.GetPeriod().Get(), 1539538600);
    lFilter.SetPeriod(KTime(10));
    KFCurve *lCurve = Linear({{0, 0.0f}, {25, 5.0f}});
    // No start or stop has been set, and the samples cover the whole curve: 0, 10 and 20 from the
    // period, then 25 for the end.
    ASSERT_TRUE(lFilter.Apply(*lCurve));
    EXPECT_EQ(Times(*lCurve), (std::vector<int64_t>{0, 10, 20, 25}));
    for (int i = 0; i < lCurve->GetKeyCount(); ++i) {
        EXPECT_EQ(lCurve->GetKeyInterpolation(i), KA::eInterpolationCubic);
        EXPECT_EQ(lCurve->GetKeyTangentMode(i), KA::eTangentAuto);
    }
    EXPECT_FLOAT_EQ(lCurve->GetKeyValue(1), 2.0f);

    // Keeping kinds, the samples of a linear curve stay linear.
    KFCurve *lKept = Linear({{0, 0.0f}, {25, 5.0f}});
    lFilter.SetKeepKeyKinds(true);
    ASSERT_TRUE(lFilter.Apply(*lKept));
    EXPECT_EQ(lKept->GetKeyInterpolation(1), KA::eInterpolationLinear);
    // The same filter object is used again below, so the option is switched back.
    lFilter.SetKeepKeyKinds(false);

    struct
    {
        int64_t mStart;
        std::vector<int64_t> mTimes;
    } const lAligned[] = {
        {15, {0, 20, 30, 40, 50}},
        {5, {0, 5, 15, 25, 35, 40, 50}},
    };
    lFilter.SetAlignToPeriod(true);
    for (const auto &lCase : lAligned) {
        SCOPED_TRACE(lCase.mStart);
        // Apply rewrites the curve, so each case needs a fresh one.
        KFCurve *lLong = Linear({{0, 0.0f}, {50, 10.0f}});
        lFilter.SetStartTime(KTime(lCase.mStart));
        lFilter.SetStopTime(KTime(40));
        ASSERT_TRUE(lFilter.Apply(*lLong));
        EXPECT_EQ(Times(*lLong), lCase.mTimes);
    }
}

TEST_F(PqxResampleFilter, AnIntervalTooLongToSampleIsABadInterval)
{
    KFCurveFilterResample lFilter;
    lFilter.SetPeriod(KTime(1));
    // Each end fits in 64 bits, but the span between them is 2^63, one more than the largest
    // signed value, so computing it directly would overflow.
    lFilter.SetStartTime(KTime(-(int64_t(1) << 62)));
    lFilter.SetStopTime(KTime(int64_t(1) << 62));
    KFCurve *lCurve = Linear({{0, 0.0f}, {25, 5.0f}});
    EXPECT_FALSE(lFilter.Apply(*lCurve));
    EXPECT_EQ(lFilter.GetLastErrorID(), 1);
    EXPECT_STREQ(lFilter.GetLastErrorString(), "Bad Interval");
    EXPECT_EQ(Times(*lCurve), (std::vector<int64_t>{0, 25}));
}

TEST_F(PqxKeySyncFilter, EveryCurveGainsTheOthersKeyTimesAndKeepsItsShape)
{
    KFCurve *lPair = Linear({{0, 0.0f}, {10, 5.0f}});
    KFCurve *lSingle = Linear({{5, 2.5f}});
    // The shapes must be taken before Apply, which adds keys to these same curves. The range goes
    // 5 ticks past the pair's keys on both sides, so the values outside the keys are compared too.
    const std::vector<float> lPairShape = Shape(*lPair, -5, 15);
    const std::vector<float> lSingleShape = Shape(*lSingle, -5, 15);
    KFCurveFilterKeySync lFilter;
    KFCurve *lCurves[] = {lPair, lSingle};
    EXPECT_TRUE(lFilter.NeedsApply(lCurves, 2));
    EXPECT_STREQ(lFilter.GetLastErrorString(), "KeySyncFilter, Key count is different in the Curves to be filtered.");
    ASSERT_TRUE(lFilter.Apply(lCurves, 2));
    EXPECT_EQ(Times(*lPair), (std::vector<int64_t>{0, 5, 10}));
    EXPECT_EQ(Times(*lSingle), (std::vector<int64_t>{0, 5, 10}));
    ExpectSameShape(lPairShape, Shape(*lPair, -5, 15));
    ExpectSameShape(lSingleShape, Shape(*lSingle, -5, 15));
    // A new filter starts without an error, so the -1 below shows that NeedsApply found nothing to
    // report; lFilter has already recorded one.
    KFCurveFilterKeySync lFresh;
    EXPECT_FALSE(lFresh.NeedsApply(lCurves, 2));
    EXPECT_EQ(lFresh.GetLastErrorID(), -1);

    // The interval limits the times synchronised: (start − 1 tick, stop].
    KFCurve *lA = Linear({{0, 0.0f}, {10, 1.0f}, {20, 2.0f}});
    KFCurve *lB = Linear({{5, 0.0f}, {15, 1.0f}, {25, 2.0f}});
    KFCurve *lLimited[] = {lA, lB};
    // The open lower end is 5, so the key of lB at 5 is not shared, and 20 and 25 lie past the
    // stop. That leaves 10 and 15: lA gains 15 and lB gains 10.
    lFilter.SetStartTime(KTime(6));
    lFilter.SetStopTime(KTime(15));
    ASSERT_TRUE(lFilter.Apply(lLimited, 2));
    EXPECT_EQ(Times(*lA), (std::vector<int64_t>{0, 10, 15, 20}));
    EXPECT_EQ(Times(*lB), (std::vector<int64_t>{5, 10, 15, 25}));
}

TEST_F(PqxKeySyncFilter, NodesOfMoreThanTwentyChildrenAreRefusedAndCurvelessChildrenSkipped)
{
    KFCurveFilterKeySync lFilter;
    KFCurveNode *lWide = KFCurveNodeCreate("Wide", static_cast<KFCurveNodeType *>(nullptr));
    // One child more than the limit of 20. The test sets no curve on them, so the refusal rests on
    // the number of children.
    for (int i = 0; i < 21; ++i)
        lWide->AddChild(KFCurveNodeCreate("C", static_cast<KFCurveNodeType *>(nullptr)));
    EXPECT_FALSE(lFilter.Apply(*lWide, true));
    EXPECT_EQ(lFilter.GetLastErrorID(), 4);
    EXPECT_STREQ(lFilter.GetLastErrorString(), "KeySyncFilter, Curve count is too mush. No support above 20 curves..");
    KFCurveNodeDestroy(lWide);

    KFCurveNode *lNode = KFCurveNodeCreate("N", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lFirst = KFCurveNodeCreate("A", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lSecond = KFCurveNodeCreate("B", static_cast<KFCurveNodeType *>(nullptr));
    lNode->AddChild(lFirst);
    // Placed between the two children with curves, so the filter has to go on past it to reach lB.
    lNode->AddChild(KFCurveNodeCreate("empty", static_cast<KFCurveNodeType *>(nullptr)));
    lNode->AddChild(lSecond);
    // These curves come from KFCurve::Create, not from the fixture's MakeCurve. The test destroys
    // just the parent node, and reads the keys before it does.
    KFCurve *lA = KFCurve::Create();
    KFCurve *lB = KFCurve::Create();
    lA->CopyFrom(*Linear({{0, 0.0f}, {10, 1.0f}}));
    lB->CopyFrom(*Linear({{4, 1.0f}}));
    lFirst->SetCurve(lA);
    lSecond->SetCurve(lB);
    EXPECT_TRUE(lFilter.NeedsApply(*lNode, true));
    EXPECT_TRUE(lFilter.Apply(*lNode, true));
    EXPECT_EQ(Times(*lA), (std::vector<int64_t>{0, 4, 10}));
    EXPECT_EQ(Times(*lB), (std::vector<int64_t>{0, 4, 10}));
    KFCurveNodeDestroy(lNode);
}

TEST_F(PqxTimeShiftFilter, TimesLeavingTheRangeStopAtTheSentinels)
{
    KFCurveFilterTSS lFilter;
    // Half the range moves the first key to -10. The second would land beyond kInfinite and is
    // held there instead of wrapping to a negative time.
    lFilter.SetShift(KTime(KTime::kInfinite / 2));
    KFCurve *lCurve = Linear({{-(KTime::kInfinite / 2) - 10, 0.0f}, {KTime::kInfinite / 2 + 10, 1.0f}});
    // False does not mean failure here: the error code stays at -1 and the keys have moved.
    EXPECT_FALSE(lFilter.Apply(*lCurve));
    EXPECT_EQ(lFilter.GetLastErrorID(), -1);
    EXPECT_EQ(Times(*lCurve), (std::vector<int64_t>{-10, KTime::kInfinite}));
    // Clears the shift so that the scale alone acts on the key already at kInfinite; multiplying
    // it by 4 must leave it there.
    lFilter.SetShift(KTime(0));
    lFilter.SetScale(4.0);
    EXPECT_FALSE(lFilter.Apply(*lCurve));
    EXPECT_EQ(lCurve->GetKeyTime(1).Get(), KTime::kInfinite);
}

} // namespace
} // namespace pqxsdk_2012_0::test
