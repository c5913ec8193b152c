// The key reducer at both levels: the fit keeps a subset of the keys within the precision of
// every former key of the span, leaves the keys outside it, refuses what it cannot reduce, and
// synchronises the channels reduced together when asked.
#include "AnimLayerSceneFixture.h"
#include "KFCurveEvaluateFixture.h"
#include "KFCurveNodeFixture.h"

#include "animation/KFCurveFilterKeyReducer.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurveFilterKeyReducer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using KA = KFCurveKeyAttribute;

// Only time and value take part in the comparison, so a kept key still counts as the same key
// after the fit has rewritten its interpolation and tangents. The float compares exactly, so a
// kept key must keep its value unchanged.
struct ReducerKey
{
    int64_t mTime;
    float mValue;
    bool operator==(const ReducerKey &) const = default;
};

// The keys are copied out, so a list taken before Apply still holds the former keys after the
// curve has been reduced in place.
std::vector<ReducerKey> ReducerKeys(const KFCurve &pCurve)
{
    std::vector<ReducerKey> lKeys;
    for (int i = 0; i < pCurve.GetKeyCount(); ++i)
        lKeys.push_back({pCurve.GetKeyTime(i).Get(), pCurve.GetKeyValue(i)});
    return lKeys;
}

/// Keys at whole seconds, linear, or cubic user with the slopes given.
void FillReducerCurve(KFCurve &pCurve, const std::vector<float> &pValues, const std::vector<float> &pSlopes = {})
{
    for (size_t i = 0; i < pValues.size(); ++i) {
        const KTime lTime = Seconds(double(i));
        KFCurveKeyRecord lKey;
        // Each key carries the slope leaving it and the slope arriving at the next key, so both
        // ends of a segment agree with pSlopes. With slopes {1, 2}, the first key gets 1 and 2.
        // The last key has no key after it and gets 0 as its second slope.
        if (pSlopes.empty())
            lKey.Set(lTime, pValues[i], KA::eInterpolationLinear, 0, 0, 0, 0, 0.3333f, 0.3333f, 0, 0);
        else
            lKey.Set(lTime, pValues[i], KA::eInterpolationCubic, KA::eTangentUser, pSlopes[i],
                     i + 1 < pSlopes.size() ? pSlopes[i + 1] : 0.0f, 0, 0.3333f, 0.3333f, 0, 0);
        pCurve.AddKey(lTime, lKey);
    }
}

class PqxKeyReducer : public KFCurveNodes
{
protected:
    // The curve hangs on a node handed to Own, so a test uses the returned pointer without
    // deleting it and can make several curves side by side.
    KFCurve *Curve(const std::vector<float> &pValues, const std::vector<float> &pSlopes = {})
    {
        KFCurveNode *lNode = Own(KFCurveNodeCreate("c", KFCurveNodeTypeNumber));
        lNode->SetCurve(KFCurve::Create());
        FillReducerCurve(*lNode->GetCurve(), pValues, pSlopes);
        return lNode->GetCurve();
    }
    /// Every former key within the span is met within the precision by the curve.
    static void ExpectWithin(KFCurve &pReduced, const std::vector<ReducerKey> &pFormer, KTime pStart, KTime pStop,
                             double pPrecision)
    {
        for (const ReducerKey &k : pFormer) {
            // Both ends of the span are inclusive. Keys outside it are passed over because the
            // precision is promised only within the span.
            if (k.mTime < pStart.Get() || k.mTime > pStop.Get())
                continue;
            // The slack of 1e-4 absorbs float rounding in the evaluation: a precision of 0.25 is
            // checked as 0.2501.
            EXPECT_LE(std::abs(double(pReduced.Evaluate(KTime(k.mTime))) - double(k.mValue)), pPrecision + 1e-4)
                << "at " << KTime(k.mTime).ToSeconds();
        }
    }
    /// The reduced keys are former keys, and the keys before the start and after the stop stay.
    static void ExpectSubset(const KFCurve &pReduced, const std::vector<ReducerKey> &pFormer)
    {
        // A key that the fit had moved in time, given another value or added of its own would not
        // be found among the former ones and is reported with its time in seconds.
        for (const ReducerKey &k : ReducerKeys(pReduced))
            EXPECT_NE(std::find(pFormer.begin(), pFormer.end(), k), pFormer.end()) << KTime(k.mTime).ToSeconds();
    }
};

TEST_F(PqxKeyReducer, DefaultsAndReset)
{
    KFCurveFilterKeyReducer lFilter;
    EXPECT_STREQ(lFilter.GetName(), "Bezier Fit/Key Reducer");
    EXPECT_EQ(lFilter.GetPrecision(), 1.0);
    EXPECT_FALSE(lFilter.GetKeySync());
    // Each setting is moved off its default first, otherwise the checks after Reset would pass
    // even if Reset did nothing.
    lFilter.SetPrecision(3.0);
    lFilter.SetKeySync(true);
    lFilter.SetStartTime(KTime(5));
    lFilter.Reset();
    EXPECT_EQ(lFilter.GetPrecision(), 1.0);
    EXPECT_FALSE(lFilter.GetKeySync());
    EXPECT_EQ(lFilter.GetStartTime().Get(), KTime::kMinusInfinite);
    KPqxAnimCurveFilterKeyReducer lAnim;
    EXPECT_STREQ(lAnim.GetName(), "Bezier Fit/Key Reducer");
    EXPECT_EQ(lAnim.GetPrecision(), 1.0);
    EXPECT_FALSE(lAnim.GetKeySync());
}

TEST_F(PqxKeyReducer, RefusalsLeaveTheCurveAlone)
{
    // The single key is refused with a span of 1e9 seconds either way, so the number of keys is
    // the cause and not the span, which the different text confirms.
    KFCurve *lOne = Curve({4.0f});
    KFCurve *lCurve = Curve({0, 5, 0, 5});
    const auto lFormer = ReducerKeys(*lCurve);
    KFCurveFilterKeyReducer lFilter;
    // The four keys of lCurve lie at 0 to 3 s. The span from 4 to 9 s is therefore well ordered
    // but holds none of them, and it gets the same text as an empty or inverted one.
    struct
    {
        const char *mWhat;
        KFCurve *mCurve;
        double mStart, mStop;
        const char *mText;
    } const lRows[] = {
        {"one key", lOne, -1e9, 1e9, "KeyReducer, No key were changed by filter."},
        {"empty span", lCurve, 1.5, 1.5, "KeyReducer, Invalid Time Span. No key were changed by filter."},
        {"inverted span", lCurve, 2.0, 1.0, "KeyReducer, Invalid Time Span. No key were changed by filter."},
        {"span after the keys", lCurve, 4.0, 9.0, "KeyReducer, Invalid Time Span. No key were changed by filter."},
    };
    for (const auto &r : lRows) {
        SCOPED_TRACE(r.mWhat);
        // One filter serves all rows, so both ends are set each time. Otherwise a row would run
        // with the span of the row before it.
        lFilter.SetStartTime(Seconds(r.mStart));
        lFilter.SetStopTime(Seconds(r.mStop));
        EXPECT_FALSE(lFilter.Apply(*r.mCurve));
        EXPECT_EQ(lFilter.GetLastErrorID(), 1);
        EXPECT_STREQ(lFilter.GetLastErrorString(), r.mText);
        // Both curves are checked after each row, whichever of them was filtered.
        EXPECT_EQ(ReducerKeys(*lCurve), lFormer);
        EXPECT_EQ(lOne->GetKeyCount(), 1);
    }
}

TEST_F(PqxKeyReducer, TwoKeysAndStraightLinesKeepTheirEnds)
{
    KFCurve *lTwo = Curve({1.0f, 3.0f});
    const auto lTwoKeys = ReducerKeys(*lTwo);
    KFCurveFilterKeyReducer lFilter;
    // Two keys leave nothing to remove, yet the filter answers true, unlike the refusal of a
    // single key.
    ASSERT_TRUE(lFilter.Apply(*lTwo));
    EXPECT_EQ(ReducerKeys(*lTwo), lTwoKeys);

    // 21 keys rise from 0 to 10 in steps of 0.5, so the two ends alone describe the whole line.
    std::vector<float> lLine;
    for (int i = 0; i <= 20; ++i)
        lLine.push_back(0.5f * float(i));
    KFCurve *lStraight = Curve(lLine);
    const auto lFormer = ReducerKeys(*lStraight);
    ASSERT_TRUE(lFilter.Apply(*lStraight));
    EXPECT_EQ(ReducerKeys(*lStraight), (std::vector<ReducerKey>{lFormer.front(), lFormer.back()}));
    ExpectWithin(*lStraight, lFormer, KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite), 1.0);
    // The first key leaves as a cubic user key with the line's slope, one third weights; the
    // last is cubic auto with the chord flag.
    EXPECT_EQ(lStraight->GetKeyInterpolation(0), KA::eInterpolationCubic);
    EXPECT_EQ(lStraight->GetKeyTangentMode(0, true), uint32_t(KA::eTangentUser));
    // The slope is per second: the line climbs 10 over 20 s, which gives 0.5.
    EXPECT_FLOAT_EQ(lStraight->GetKeyRightDerivative(0), 0.5f);
    EXPECT_NEAR(lStraight->GetKeyDataFloat(0, 2), 0.3333, 1e-4);
    EXPECT_EQ(lStraight->GetKeyTangentMode(1, true), 0x2100u);
}

TEST_F(PqxKeyReducer, ASpanLeavesTheKeysOutsideItsEnclosingKeys)
{
    // The values repeat 0, 4, 8. A precision of 20 is wider than that spread, so no key between
    // the enclosing ones is needed to stay within it.
    std::vector<float> lValues;
    for (int i = 0; i < 12; ++i)
        lValues.push_back(float(i % 3) * 4.0f);
    KFCurve *lCurve = Curve(lValues);
    const auto lFormer = ReducerKeys(*lCurve);
    KFCurveFilterKeyReducer lFilter;
    lFilter.SetPrecision(20.0);
    // 3.5 s falls between keys 3 and 4 and 7.5 s between keys 7 and 8. The fit therefore runs from
    // key 3 to key 8, wider than the span itself.
    lFilter.SetStartTime(Seconds(3.5));
    lFilter.SetStopTime(Seconds(7.5));
    ASSERT_TRUE(lFilter.Apply(*lCurve));
    const auto lKeys = ReducerKeys(*lCurve);
    // Keys 0 to 3 and 8 to 11 stay, the enclosing keys 3 and 8 among them; 4 to 7 go.
    std::vector<ReducerKey> lExpected(lFormer.begin(), lFormer.begin() + 4);
    lExpected.insert(lExpected.end(), lFormer.begin() + 8, lFormer.end());
    EXPECT_EQ(lKeys, lExpected);
}

TEST_F(PqxKeyReducer, PrecisionZeroKeepsEveryKeyTheCurveMisses)
{
    // A line with one bump: the keys the fit meets exactly may go, the others stay.
    KFCurve *lCurve = Curve({0, 1, 2, 3, 9, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    const auto lFormer = ReducerKeys(*lCurve);
    KFCurveFilterKeyReducer lFilter;
    lFilter.SetPrecision(0.0);
    ASSERT_TRUE(lFilter.Apply(*lCurve));
    ExpectSubset(*lCurve, lFormer);
    const auto lKeys = ReducerKeys(*lCurve);
    for (const ReducerKey &k : lFormer) {
        const bool lKept = std::find(lKeys.begin(), lKeys.end(), k) != lKeys.end();
        // The evaluation is compared exactly, without the slack of ExpectWithin, because a
        // precision of zero permits dropping a key only when the curve gives its very value.
        EXPECT_TRUE(lKept || lCurve->Evaluate(KTime(k.mTime)) == k.mValue) << KTime(k.mTime).ToSeconds();
    }
    EXPECT_LT(lKeys.size(), lFormer.size()) << "keys met exactly are dropped";
    // The bump is 5 off the line around it, so it has to be among the kept keys.
    EXPECT_NE(std::find(lKeys.begin(), lKeys.end(), lFormer[4]), lKeys.end());
}

TEST_F(PqxKeyReducer, OfEqualLargestMissesTheEarlierKeyGoesInFirst)
{
    // The two end keys alone run flat at 0, missing the keys at 2 and 3 s by 5 each; the key at
    // 2 s, put in first, brings the one at 3 s within 2.
    const std::vector<float> lValues = {0, 0, 5, 5, 0, 0};
    KFCurve *lCurve = Curve(lValues);
    KFCurve lEnds;
    lEnds.CopyFrom(*lCurve, false);
    // A precision of 1e9 accepts any miss here, so the fit stops with the two end keys. That shows
    // the state from which the filter chooses its first key.
    KFCurveFitKeys(*lCurve, lEnds, lCurve->GetKeyTime(0), lCurve->GetKeyTime(5), 1e9, false);
    ASSERT_EQ(lEnds.GetKeyCount(), 2);
    // These asserts secure the premise of the test. Unless the curve runs at the same height at 2
    // and 3 s, the two misses are not equal and the choice between them proves nothing.
    ASSERT_EQ(lEnds.Evaluate(Seconds(2)), lEnds.Evaluate(Seconds(3)));
    ASSERT_EQ(lEnds.Evaluate(Seconds(2)), 0.0f);

    KFCurveFilterKeyReducer lFilter;
    // The first miss of 5 exceeds 2, so one key goes in. After the key at 2 s the miss at 3 s is
    // within 2, so the later key is not needed.
    lFilter.SetPrecision(2.0);
    ASSERT_TRUE(lFilter.Apply(*lCurve));
    const auto lKeys = ReducerKeys(*lCurve);
    // lCurve is already reduced at this point, so the former keys are read from a new curve filled
    // with the same values. Keys 2 and 3 both have the value 5 and are told apart by their times.
    const auto lFormer = ReducerKeys(*Curve(lValues));
    EXPECT_NE(std::find(lKeys.begin(), lKeys.end(), lFormer[2]), lKeys.end());
    EXPECT_EQ(std::find(lKeys.begin(), lKeys.end(), lFormer[3]), lKeys.end());
}

TEST_F(PqxKeyReducer, RandomCurvesStayWithinThePrecision)
{
    // The fixed seed makes a failing round, named by the trace, come back on the next run with the
    // same standard library.
    std::mt19937 lRandom(239);
    std::uniform_real_distribution<float> lValue(-50.0f, 50.0f), lSlope(-30.0f, 30.0f);
    for (int lRound = 0; lRound < 200; ++lRound) {
        SCOPED_TRACE(lRound);
        // The count runs from 2 to 61, so no round meets the refusal of a single key.
        const int lCount = 2 + int(lRandom() % 60);
        std::vector<float> lValues, lSlopes;
        for (int i = 0; i < lCount; ++i) {
            lValues.push_back(lValue(lRandom));
            lSlopes.push_back(lSlope(lRandom));
        }
        // Odd rounds are linear and even rounds are cubic with the drawn slopes.
        KFCurve *lCurve = lRound % 2 ? Curve(lValues) : Curve(lValues, lSlopes);
        const auto lFormer = ReducerKeys(*lCurve);
        KFCurveFilterKeyReducer lFilter;
        // The precision is one of eight values from 0.25 to 7.25.
        lFilter.SetPrecision(0.25 + double(lRandom() % 8));
        const KTime lStart = Seconds(double(lRandom() % 4) - 1.0);
        // The last key is at lCount - 1 seconds, so the stop lies between two seconds before it
        // and one second after it. The start lies between -1 and 2 s.
        const KTime lStop = Seconds(double(lCount) - double(lRandom() % 4));
        lFilter.SetStartTime(lStart);
        lFilter.SetStopTime(lStop);
        // Short curves can draw a span that is refused. With two keys, a start of 2 s and a stop
        // of -1 s are inverted. Such a round checks only that the keys are untouched.
        if (!lFilter.Apply(*lCurve)) {
            EXPECT_EQ(ReducerKeys(*lCurve), lFormer);
            continue;
        }
        ExpectSubset(*lCurve, lFormer);
        ExpectWithin(*lCurve, lFormer, lStart, lStop, lFilter.GetPrecision());
    }
}

TEST_F(PqxKeyReducer, KeySyncRunsOnlyOverSeveralChannelsAndStaysSet)
{
    KFCurveNode *lOne = Own(KFCurveNodeCreate("one", KFCurveNodeTypeNumber));
    lOne->AddChild(KFCurveNodeCreate("X", static_cast<KFCurveNodeType *>(nullptr)));
    lOne->GetChild(0)->SetCurve(KFCurve::Create());
    FillReducerCurve(*lOne->GetChild(0)->GetCurve(), {0, 1, 2, 3, 4});
    KFCurveFilterKeyReducer lFilter;
    // A single channel has no partner to synchronise with. The flag must still read true
    // afterwards, since the caller set it and may use the filter again.
    lFilter.SetKeySync(true);
    EXPECT_TRUE(lFilter.Apply(*lOne, true));
    EXPECT_TRUE(lFilter.GetKeySync());
    EXPECT_EQ(lOne->GetChild(0)->GetCurve()->GetKeyCount(), 2);

    // Two channels reduced to different keys get each other's keys.
    for (bool lSync : {false, true}) {
        SCOPED_TRACE(lSync);
        KFCurveNode *lTwo = Channels(KFCurveNodeTypeLclTranslation);
        for (int c = 0; c < 3; ++c)
            lTwo->GetChild(c)->SetCurve(KFCurve::Create());
        // X and Z are straight lines that reduce to their two ends, while the 9 in the middle of Y
        // forces at least one more key. Without synchronising, X has 2 keys and Y more. With it, X
        // ends with as many as Y.
        FillReducerCurve(*lTwo->GetChild(0)->GetCurve(), {0, 1, 2, 3, 4});
        FillReducerCurve(*lTwo->GetChild(1)->GetCurve(), {0, 0, 9, 0, 0});
        FillReducerCurve(*lTwo->GetChild(2)->GetCurve(), {0, 1, 2, 3, 4});
        lFilter.SetKeySync(lSync);
        EXPECT_TRUE(lFilter.Apply(*lTwo, true));
        EXPECT_EQ(lFilter.GetKeySync(), lSync);
        const int lX = lTwo->GetChild(0)->GetCurve()->GetKeyCount();
        const int lY = lTwo->GetChild(1)->GetCurve()->GetKeyCount();
        EXPECT_GT(lY, 2);
        if (lSync)
            EXPECT_EQ(lX, lY);
        else
            EXPECT_EQ(lX, 2);
    }

    // The array form likewise.
    KFCurve *lCurves[] = {Curve({0, 1, 2, 3, 4}), Curve({0, 0, 9, 0, 0})};
    // The first curve alone would come down to 2 keys, as X did above, so equal counts here show
    // that the keys were shared out.
    lFilter.SetKeySync(true);
    EXPECT_TRUE(lFilter.Apply(lCurves, 2));
    EXPECT_TRUE(lFilter.GetKeySync());
    EXPECT_EQ(lCurves[0]->GetKeyCount(), lCurves[1]->GetKeyCount());
}

using PqxKeyReducerSdk = AnimLayerScene;

TEST_F(PqxKeyReducerSdk, ReducesThroughTemporariesOfTheScene)
{
    KPqxAnimCurveNode *lTranslation = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lTranslation, nullptr);
    KPqxAnimCurve *lX = lTranslation->CreateCurve(0);
    KPqxAnimCurve *lY = lTranslation->CreateCurve(1);
    ASSERT_TRUE(lX && lY);
    const std::vector<float> lBump = {0, 1, 2, 3, 9, 5, 6, 7, 8};
    FillReducerCurve(*lX->GetKFCurve(), lBump);
    FillReducerCurve(*lY->GetKFCurve(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
    // The curve library's answer on a copy.
    KFCurve lReference;
    // The reference is filled by the same helper from the same values, so a difference in the keys
    // can come only from the way the scene's filter runs the reduction.
    FillReducerCurve(lReference, lBump);
    KFCurveFilterKeyReducer lLibrary;
    ASSERT_TRUE(lLibrary.Apply(lReference));

    KPqxAnimCurveFilterKeyReducer lFilter;
    // The count is taken before the first Apply, so that temporaries left in the scene would show
    // as a higher number.
    const int lObjects = mScene->GetSrcObjectCount();
    EXPECT_TRUE(lFilter.ApplyToCurve(*lX));
    EXPECT_EQ(mScene->GetSrcObjectCount(), lObjects) << "\"temp\" and \"temp1\" are gone";
    EXPECT_EQ(ReducerKeys(*lX->GetKFCurve()), ReducerKeys(lReference));

    // Over the node: every channel, then synchronised.
    lFilter.SetKeySync(true);
    EXPECT_TRUE(lFilter.ApplyToCurveNode(*lTranslation));
    EXPECT_TRUE(lFilter.GetKeySync());
    EXPECT_EQ(lX->GetKeyCount(), lY->GetKeyCount());
    // Y is a straight line and would reduce to 2 keys. Having more means that it received the keys
    // X needs for its bump.
    EXPECT_GT(lY->GetKeyCount(), 2);
    EXPECT_EQ(mScene->GetSrcObjectCount(), lObjects);

    EXPECT_FALSE(lFilter.ApplyToCurveArray(nullptr, 0));
    // This curve is created on the manager and not in the scene. The filter refuses it, and all
    // nine keys stay.
    KPqxAnimCurve *lLoose = KPqxAnimCurve::Create(mManager, "loose");
    ASSERT_NE(lLoose, nullptr);
    FillReducerCurve(*lLoose->GetKFCurve(), lBump);
    EXPECT_FALSE(lFilter.ApplyToCurve(*lLoose)) << "a curve in no scene";
    EXPECT_EQ(lLoose->GetKeyCount(), int(lBump.size()));
    // This one is created in the scene, so the refusal comes from its single key. The error number
    // and text of the curve library then appear on the scene's filter.
    KPqxAnimCurve *lOne = KPqxAnimCurve::Create(mScene, "one");
    FillReducerCurve(*lOne->GetKFCurve(), {2});
    EXPECT_FALSE(lFilter.ApplyToCurve(*lOne));
    EXPECT_EQ(lFilter.GetLastErrorID(), 1);
    EXPECT_STREQ(lFilter.GetLastErrorString(), "KeyReducer, No key were changed by filter.");
}

} // namespace
} // namespace pqxsdk_2012_0::test
