// The unroll filter over the animation curves of a rotation curve node: continuity through
// temporaries that do not outlive it, flipped tangents, and every refusal.
#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "scene/KPqxNode.h"

#include "FilterRefusalTable.h"
#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

class PqxAnimUnrollFilter : public ManagedObjects
{
protected:
    PqxAnimUnrollFilter()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mScene && mScene->CreateAnimStack("take"));
        KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        mLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        mNode = KPqxNode::Create(mScene, "cube");
        EXPECT_TRUE(mLayer && mNode);
    }

    /// Channel c of the rotation gets keys at 0, 1, 2 s of its column, of the interpolation.
    KPqxAnimCurveNode *Rotation(const std::vector<std::vector<float>> &pKeys, uint32_t pTangentMode = 0)
    {
        // Rows are keys and columns are channels: pKeys[k][c] is the value of channel c at k
        // seconds. A call puts another curve node on the layer, so tests that loop disconnect the
        // layer's sources at the end of each round.
        KPqxAnimCurveNode *lNode = mLayer->CreateCurveNode(mNode->LclRotation);
        for (int c = 0; lNode && c < 3; ++c) {
            KFCurve *lCurve = lNode->CreateCurve(c)->GetKFCurve();
            for (size_t k = 0; k < pKeys.size(); ++k) {
                KTime lTime;
                lTime.SetSeconds(double(k));
                KFCurveKeyRecord lKey;
                // A tangent mode of 0 makes linear keys and any other makes cubic ones, so the one
                // argument selects both interpolation and tangents.
                lKey.Set(lTime, pKeys[k][size_t(c)],
                         pTangentMode ? KFCurveKeyAttribute::eInterpolationCubic : KFCurveKeyAttribute::eInterpolationLinear,
                         pTangentMode, 5.0f, 5.0f, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
                lCurve->AddKey(lTime, lKey);
            }
        }
        return lNode;
    }
    // Reads the values only; times and tangents need the curve itself.
    static std::vector<float> Channel(KPqxAnimCurveNode *pNode, int c)
    {
        std::vector<float> lValues;
        KFCurve *lCurve = pNode->GetCurve(c)->GetKFCurve();
        for (int i = 0; i < lCurve->GetKeyCount(); ++i)
            lValues.push_back(lCurve->GetKeyValue(i));
        return lValues;
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
    KPqxNode *mNode = nullptr;
};

TEST_F(PqxAnimUnrollFilter, UnrollsThroughTemporariesItDestroys)
{
    // From 170 to −170 is a jump of 340 degrees, while −170 + 360 = 190 is only 20 away. The next
    // key is then measured against 190, which turns −160 into 200.
    KPqxAnimCurveNode *lRotation = Rotation({{170, 0, 0}, {-170, 0, 0}, {-160, 0, 0}});
    KPqxAnimCurveFilterUnroll lUnroll;
    EXPECT_STREQ(lUnroll.GetName(), "Unroll Filter");
    EXPECT_TRUE(lUnroll.NeedsApplyToCurveNode(*lRotation));
    EXPECT_EQ(lUnroll.GetRotationKind(), 2);
    // Counted before the filter runs and again after it, so a temporary curve left in the scene
    // would raise the number.
    const int lObjects = mScene->GetSrcObjectCount();
    EXPECT_TRUE(lUnroll.ApplyToCurveNode(*lRotation));
    EXPECT_EQ(Channel(lRotation, 0), (std::vector<float>{170, 190, 200}));
    EXPECT_EQ(mScene->GetSrcObjectCount(), lObjects) << "the temporaries are gone";
    // A single curve cannot be unrolled, since a rotation has equivalent angles only as a set of
    // three.
    EXPECT_FALSE(lUnroll.ApplyToCurve(*lRotation->GetCurve(0)));
    EXPECT_FALSE(lUnroll.ApplyToAnimStack(nullptr));
}

TEST_F(PqxAnimUnrollFilter, FlippedUserKeysGetFlatAutoTangentsWhenAsked)
{
    for (bool lReset : {false, true}) {
        SCOPED_TRACE(lReset);
        // The second key is a flip: (190, 170, 190) is the same rotation as (190 − 180, 180 − 170,
        // 190 − 180) = (10, 10, 10), which lies much closer to the first key. Whole turns alone
        // would not reach it, because y has to be mirrored.
        KPqxAnimCurveNode *lRotation = Rotation({{0, 0, 0}, {190, 170, 190}}, KFCurveKeyAttribute::eTangentUser);
        KPqxAnimCurveFilterUnroll lUnroll;
        lUnroll.SetResetFlippedTangents(lReset);
        EXPECT_TRUE(lUnroll.ApplyToCurveNode(*lRotation));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(Channel(lRotation, c), (std::vector<float>{0, 10})) << c;
            KFCurve *lCurve = lRotation->GetCurve(c)->GetKFCurve();
            // Without the reset the flipped key keeps its user tangents, and only its value
            // changes.
            EXPECT_EQ(lCurve->GetKeyTangentMode(1, true), lReset ? 0x6100u : KFCurveKeyAttribute::eTangentUser);
        }
        // Takes this round's curve node off the layer, so the next round starts from a rotation
        // without keys.
        mLayer->DisconnectAllSrcObject();
    }
}

/// Random keys of every interpolation and tangent kind at times shared by the three curves of
/// each node; values wander far and sometimes sit on the gimbal positions.
void FillRandomUnrollKeys(std::mt19937 &pRandom, KFCurve *const (&pFirst)[3], KFCurve *const (&pSecond)[3])
{
    // Pairs of interpolation and tangent mode. Constant and linear keys carry no tangent mode, so
    // the pairs are drawn as a whole rather than each half by itself.
    static const uint32_t cUnrollKinds[][2] = {
        {KFCurveKeyAttribute::eInterpolationConstant, 0},
        {KFCurveKeyAttribute::eInterpolationLinear, 0},
        {KFCurveKeyAttribute::eInterpolationCubic, KFCurveKeyAttribute::eTangentAuto},
        {KFCurveKeyAttribute::eInterpolationCubic, KFCurveKeyAttribute::eTangentTcb},
        {KFCurveKeyAttribute::eInterpolationCubic, KFCurveKeyAttribute::eTangentUser},
        {KFCurveKeyAttribute::eInterpolationCubic, KFCurveKeyAttribute::eTangentUser | KFCurveKeyAttribute::eTangentBreak}};
    std::uniform_real_distribution<float> lAngle(-800.0f, 800.0f), lData(-3.0f, 3.0f);
    const int lKeys = std::uniform_int_distribution<int>(2, 40)(pRandom);
    int64_t lTime = std::uniform_int_distribution<int64_t>(-1000000, 1000000)(pRandom);
    for (int k = 0; k < lKeys; ++k) {
        // The step is at least one tick, so times strictly rise and no key lands on an earlier
        // one. It is drawn once for the three channels, which gives them shared key times.
        lTime += std::uniform_int_distribution<int64_t>(1, 5000000)(pRandom);
        for (int c = 0; c < 3; ++c) {
            // The kind is drawn per channel, so keys at one time can be constant in x and cubic in
            // y.
            const auto &lKind = cUnrollKinds[std::uniform_int_distribution<size_t>(0, std::size(cUnrollKinds) - 1)(pRandom)];
            const int lPick = std::uniform_int_distribution<int>(0, 9)(pRandom);
            // One pick in ten gives 90 and one in ten gives 270; the rest spread over more than
            // two turns either way.
            const float lValue = lPick == 0 ? 90.0f : lPick == 1 ? 270.0f : lAngle(pRandom);
            KFCurveKeyRecord lKey;
            lKey.Set(KTime(lTime), lValue, lKind[0], lKind[1], lData(pRandom), lData(pRandom), 0, 0.3333f, 0.3333f,
                     0.0f, 0.0f);
            // The same record goes to both sets, so they start identical and any later difference
            // comes from the two ways of unrolling.
            pFirst[c]->AddKey(KTime(lTime), lKey);
            pSecond[c]->AddKey(KTime(lTime), lKey);
        }
    }
}

/// Every key of the two curves alike: time, value bits and attribute.
void ExpectSameUnrollKeys(KFCurve &pActual, KFCurve &pExpected)
{
    // Stops here if the counts differ, so the loop does not index past the shorter curve.
    ASSERT_EQ(pActual.GetKeyCount(), pExpected.GetKeyCount());
    for (int i = 0; i < pActual.GetKeyCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pActual.GetKeyTime(i).Get(), pExpected.GetKeyTime(i).Get());
        const float lActual = pActual.GetKeyValue(i), lExpected = pExpected.GetKeyValue(i);
        // Compares the bytes, so 0 and −0 count as different, which an ordinary float comparison
        // would let through.
        EXPECT_EQ(std::memcmp(&lActual, &lExpected, sizeof lActual), 0) << lActual << " " << lExpected;
        EXPECT_TRUE(pActual.GetKeyAttribute(i)->IsEqual(*pExpected.GetKeyAttribute(i)));
    }
}

TEST_F(PqxAnimUnrollFilter, KeysAtSharedTimesComeOutAsReplacingByUnrolledCopiesGives)
{
    // The expected keys come the long way: unrolled on copies that then replace the curves.
    std::mt19937 lRandom(20270103);
    // A second node gives the expected keys a rotation property of their own, apart from the one
    // the filter works on.
    KPqxNode *lTwin = KPqxNode::Create(mScene, "twin");
    for (int lCase = 0; lCase < 300; ++lCase) {
        SCOPED_TRACE(lCase);
        // The entry point repeats every 2 cases, the path check every 3 and the precision every 5.
        // These share no factor, so 30 cases go through all combinations and 300 cover each one
        // ten times.
        const bool lByNode = lCase % 2 == 0;
        const int lOrder = lByNode ? 0 : std::uniform_int_distribution<int>(0, 12)(lRandom);
        const bool lPath = lCase % 3 != 0;
        // The remainders 0 to 4 become the indices 0, 1, 2, 0, 1, so 0.25 and 1 are used twice as
        // often as 5.
        const double lPrecision = std::array<double, 3>{0.25, 1.0, 5.0}[size_t(lCase % 5 % 3)];
        KPqxAnimCurveNode *lNodes[2] = {mLayer->CreateCurveNode(mNode->LclRotation),
                                        mLayer->CreateCurveNode(lTwin->LclRotation)};
        KPqxAnimCurve *lActual[3];
        KFCurve *lActualKeys[3], *lExpected[3];
        for (int c = 0; c < 3; ++c) {
            lActual[c] = lNodes[0]->CreateCurve(c);
            lActualKeys[c] = lActual[c]->GetKFCurve();
            lExpected[c] = lNodes[1]->CreateCurve(c)->GetKFCurve();
        }
        FillRandomUnrollKeys(lRandom, lActualKeys, lExpected);

        KPqxAnimCurveFilterUnroll lUnroll;
        lUnroll.SetPrecision(lPrecision);
        lUnroll.SetCheckPathQuality(lPath);
        lUnroll.SetRotationOrder(lOrder);
        ASSERT_TRUE(lByNode ? lUnroll.ApplyToCurveNode(*lNodes[0]) : lUnroll.ApplyToCurveArray(lActual, 3));

        KFCurve *lCopies[3];
        for (int c = 0; c < 3; ++c) {
            lCopies[c] = KFCurve::Create();
            // The copies are unrolled apart from the curves they came from, which keep their keys
            // until the replacement below.
            lCopies[c]->CopyFrom(*lExpected[c], true);
        }
        KFCurveUnrollKeys(lCopies, 0, lCopies[0]->GetKeyCount() - 1, lOrder, lPath, lPrecision, nullptr);
        // The interval is unbounded at both ends, so every key is replaced. The kind and the order
        // must match what the filter was given, or the two results would not be comparable.
        KFCurveReplaceRotationKeys(lExpected, lCopies, lByNode ? int(KFCurveNode::eLayerRotation) : 0, lOrder,
                                   KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
        for (int c = 0; c < 3; ++c) {
            ExpectSameUnrollKeys(*lActualKeys[c], *lExpected[c]);
            KFCurve::Destroy(lCopies[c]);
        }
        mLayer->DisconnectAllSrcObject();
    }
}

TEST_F(PqxAnimUnrollFilter, RefusalsLeaveTheCurvesAlone)
{
    // Unrolling would turn this −170 into 190, so the values 170 and −170 prove that no refusal
    // touched the curves.
    KPqxAnimCurveNode *lRotation = Rotation({{170, 0, 0}, {-170, 0, 0}});
    KPqxAnimCurveNode *lTranslation = mLayer->CreateCurveNode(mNode->LclTranslation);
    // All three channels get a key, so the refusal can only come from the kind of node and not
    // from a missing channel.
    for (int c = 0; c < 3; ++c)
        lTranslation->CreateCurve(c)->GetKFCurve()->AddKey(KTime(0), KFCurveKeyRecord());
    KPqxAnimCurveNode *lBare = mLayer->CreateCurveNode(mNode->LclScaling);
    KPqxAnimCurve *lEmpty[3] = {KPqxScene::CreateAnimCurve(mScene, "a"), KPqxScene::CreateAnimCurve(mScene, "b"),
                                KPqxScene::CreateAnimCurve(mScene, "c")};
    KPqxAnimCurve *lPair[2] = {lRotation->GetCurve(0), lRotation->GetCurve(1)};
    KPqxAnimCurveFilterUnroll lUnroll;
    // Each row holds a label, the call, the expected error ID and the expected message. The first
    // and the last row share ID 0, so only the text tells an unanimated channel from curves
    // without keys.
    ExpectFilterRefusals(lUnroll, {
        {"not animated", [&] { return lUnroll.ApplyToCurveNode(*lBare); }, 0,
         "Unroll Filter. Not all channels are animated"},
        {"translation", [&] { return lUnroll.ApplyToCurveNode(*lTranslation); }, 2, "Unroll Filter. Not a Rotation node!"},
        {"two curves", [&] { return lUnroll.ApplyToCurveArray(lPair, 2); }, 3, "Unroll Filter. Not enough animation curves."},
        {"no key", [&] { return lUnroll.ApplyToCurveArray(lEmpty, 3); }, 0, "No key"}}, [&] { EXPECT_EQ(Channel(lRotation, 0), (std::vector<float>{170, -170})); });
    // These curves hang on no curve node, so the test destroys them itself.
    for (KPqxAnimCurve *lCurve : lEmpty)
        lCurve->Destroy();
}

/// The path quality the long way: both rotation matrices, the whole relative matrix, its
/// quaternion and the arc cosine of its w.
double PathQualityTheLongWay(const double pPrevious[3], const double pNew[3])
{
    KPqxMatrix lPrevious, lNew, lRelative;
    KPqxMatrix::SetEulerXYZ(lPrevious, pPrevious[0], pPrevious[1], pPrevious[2]);
    KPqxMatrix::SetEulerXYZ(lNew, pNew[0], pNew[1], pNew[2]);
    KPqxMatrix::MultiplyByTransposed3x3(lRelative, lPrevious, lNew);
    KPqxQuaternion q;
    q.SetFromMatrix(lRelative);
    // Rounding can push w slightly past 1, where the arc cosine is not a number; the clamp keeps
    // it in range. The arc cosine gives half the angle, hence the factor 2, and the last factor
    // turns radians into degrees.
    const double lTheta = 2.0 * std::acos(std::clamp(q[3], -1.0, 1.0)) * 57.29577951308232;
    double e = 0.0;
    for (int c = 0; c < 3; ++c)
        e += (pNew[c] - pPrevious[c]) * (pNew[c] - pPrevious[c]);
    // The square of the angle really turned over the squared length of the step in Euler angles.
    // Turning 30 degrees about one axis gives 900 / 900 = 1. A step too short to divide by counts
    // as 100.
    return e > 2.220446049250313e-16 ? lTheta * lTheta / e : 100.0;
}

TEST(PqxUnrollPathTest, QualityAndItsTestAgainstThePrecisionComeOutAsTheLongWayGives)
{
    std::mt19937 lRandom(4032027);
    std::uniform_real_distribution<double> lAngle(-400.0, 400.0);
    std::normal_distribution<double> lNormal;
    // One size per case, chosen by its remainder by 8. At 1e-9 the squared step is about 1e-18,
    // under the limit for dividing, so this size reaches the fixed 100.
    const double lSteps[] = {1e-9, 1e-6, 1e-3, 0.1, 1.0, 30.0, 120.0, 200.0};
    for (int lCase = 0; lCase < 20000; ++lCase) {
        SCOPED_TRACE(lCase);
        double lPrevious[3], lNew[3];
        for (int c = 0; c < 3; ++c) {
            lPrevious[c] = lAngle(lRandom);
            // Steps along one axis, all three, or one around a whole turn.
            const bool lMoves = lCase % 3 != 0 || c == lCase % 4;
            lNew[c] = lPrevious[c] + (lMoves ? lSteps[lCase % 8] * lNormal(lRandom) : 0.0) +
                      (lCase % 13 == 0 && c == 0 ? 360.0 : 0.0);
        }
        // Set after the steps are added, so both rotations sit exactly at 90 in y, where x and z
        // turn about the same axis.
        if (lCase % 17 == 0)
            lPrevious[1] = lNew[1] = 90.0;
        const double lQuality = PathQualityTheLongWay(lPrevious, lNew);
        const double lComputed = ComputePathQuality(lPrevious, lNew);
        // Equal to the last bit, so a shorter calculation has to round exactly as the long one
        // does.
        ASSERT_EQ(std::memcmp(&lComputed, &lQuality, sizeof lQuality), 0) << lComputed << " " << lQuality;
        // The precisions the filter is given, and ones at and right beside the quality.
        const double lPrecisions[] = {0.25,
                                      1.0,
                                      5.0,
                                      lQuality,
                                      std::nextafter(lQuality, 0.0),
                                      std::nextafter(lQuality, std::numeric_limits<double>::infinity()),
                                      lQuality * (1.0 + 1e-10),
                                      lQuality * (1.0 - 1e-10),
                                      lQuality * (1.0 + 1e-8),
                                      lQuality * (1.0 - 1e-8),
                                      0.0,
                                      -1.0,
                                      std::numeric_limits<double>::quiet_NaN()};
        // Reaching includes equality, so the quality itself passes and the next double above it
        // does not. A NaN precision must give false, as every comparison with NaN does. 0 and −1
        // are reached by any quality, which cannot be negative.
        for (double lPrecision : lPrecisions)
            EXPECT_EQ(KFCurvePathQualityReaches(lPrevious, lNew, lPrecision), lQuality >= lPrecision)
                << lQuality << " against " << lPrecision;
    }
}

TEST(PqxUnrollPathTest, AngleHelpersEqualTheirRemainderAndQuotientFormulasBitForBit)
{
    // The inner remainder keeps the sign of the angle, so 360 is added before the second one: −30
    // becomes 330. For a tiny negative such as −1e-17 the sum rounds to 360 and the result is 0.
    const auto lByRemainders = [](double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); };
    // The nearest equivalent by the quotient in turns, rounded to the nearest whole turn with
    // exact halves toward zero.
    const auto lByQuotient = [](double a, double b) {
        // For −170 toward 170 the quotient is 340 / 360 = 0.944. It truncates to 0, the rest is
        // above one half, so one turn is added and 190 comes out. At exactly 180 apart the rest is
        // 0.5, which is not above it, and the angle stays.
        const double q = (b - a) / 360.0;
        double r = std::trunc(q);
        if (q - r > 0.5)
            r += 1.0;
        else if (q - r < -0.5)
            r -= 1.0;
        return a + 360.0 * r;
    };
    const auto lSameBits = [](double pActual, double pExpected) {
        // A NaN matches any other NaN, since its bits may differ between two calculations; all
        // other results must agree bit for bit, the sign of zero included.
        return std::isnan(pExpected) ? std::isnan(pActual) : std::memcmp(&pActual, &pExpected, sizeof pActual) == 0;
    };
    // The edges of the formulas: both zeros, whole and half turns with their neighbouring doubles,
    // values lost when 360 is added, one too large to resolve single turns, and infinity and NaN.
    std::vector<double> lAngles = {0.0, -0.0, 360.0, -360.0, 720.0, -720.0, 180.0, -180.0, 1e-300, -1e-300,
                                   std::nextafter(360.0, 0.0), -std::nextafter(360.0, 0.0), std::nextafter(360.0, 1e9),
                                   -std::nextafter(360.0, 1e9), std::nextafter(180.0, 0.0), std::nextafter(180.0, 1e9),
                                   1e-17, -1e-17, 359.99999999999994, 1e20,
                                   std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 lRandom(5032027);
    std::uniform_real_distribution<double> lWide(-1000.0, 1000.0);
    for (int i = 0; i < 20000; ++i)
        lAngles.push_back(lWide(lRandom));
    for (size_t i = 0; i < lAngles.size(); ++i) {
        const double a = lAngles[i];
        // The remainder by the list's size below pairs the last angle with the first, so each
        // entry has a partner.
        EXPECT_TRUE(lSameBits(KFCurveNormalizeAngle(a), lByRemainders(a))) << a;
        // Against the next angle, the special ones, and ones half a turn away or just inside it.
        for (double b : {lAngles[(i + 1) % lAngles.size()], 0.0, -0.0, a, a + 180.0, a - 180.0,
                         std::nextafter(a + 180.0, a), std::nextafter(a - 180.0, a), a + 540.0})
            EXPECT_TRUE(lSameBits(KFCurveClosestEquivalentAngle(a, b), lByQuotient(a, b))) << a << " to " << b;
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
