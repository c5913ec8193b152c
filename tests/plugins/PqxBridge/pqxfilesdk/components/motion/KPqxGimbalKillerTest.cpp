// The gimbal killer over animation curves: its slots and the checks that refuse curves and curve
// nodes (which stay as they were), and the filtering: closest equivalent triples, keys inserted
// halfway along large rotations, the key attributes, continuity at the interval's start.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "motion/KPqxAnimCurveFilterGimbleKiller.h"
#include "scene/KPqxNode.h"

#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_gimbal_killer_test {

/// One key of three rotation curves: seconds and X, Y, Z degrees.
struct GimbalKey
{
    double mSeconds;
    std::array<double, 3> mAngles;
};

// Helpers that build input for the filter in two ways: loose curves, passed on as an array, and
// curves attached to a node's property, passed on as a curve node. The filter writes its result
// into the curves it is given, so the tests read that result back from the same pointers.
class PqxMotionGimbalKiller : public MotionFixture
{
public:
    /// Three curves of the scene keyed with the keys (of X, Y, Z; a negative count leaves a
    /// curve without keys).
    std::vector<KPqxAnimCurve *> GimbalCurves(const std::vector<GimbalKey> &pKeys)
    {
        // The result has three curves in X, Y, Z order even when the key list is empty, which is
        // how the tests get curves without keys. Keys are appended in list order, so list them by
        // ascending time.
        std::vector<KPqxAnimCurve *> lCurves;
        for (int c = 0; c < 3; ++c) {
            KPqxAnimCurve *lCurve = KPqxScene::CreateAnimCurve(mScene, ("gimbal" + std::to_string(c)).c_str());
            for (const GimbalKey &lKey : pKeys) {
                KTime lTime;
                lTime.SetSeconds(lKey.mSeconds);
                KFCurve *lKeys = lCurve->GetKFCurve();
                const int n = lKeys->AppendKeyFast(lTime, float(lKey.mAngles[size_t(c)]));
                lKeys->SetKeyFull(n, lTime, float(lKey.mAngles[size_t(c)]), 4, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
            }
            lCurves.push_back(lCurve);
        }
        return lCurves;
    }
    /// A curve node of the node's property in "Take" with curves on the channels asked for.
    KPqxAnimCurveNode *GimbalCurveNode(KPqxNode::VectorProperty &pProperty, int pChannels, bool pKeyed)
    {
        // Both tests create the "Take" stack before they call this helper.
        KPqxAnimCurveNode *lNode = pProperty.GetCurveNode(true, "Take");
        for (int c = 0; c < pChannels; ++c) {
            // A channel that already has a curve keeps it, so that no second curve is put on the
            // same channel.
            KPqxAnimCurve *lCurve = lNode->GetCurve(c) ? lNode->GetCurve(c) : lNode->CreateCurve(c);
            if (pKeyed)
                for (int k = 0; k < 2; ++k) {
                    // Times here are raw KTime units, not seconds. The values grow with the
                    // channel: at k = 1 the channels 0, 1 and 2 get 30, 60 and 90, and at k = 0
                    // all get 0.
                    const int n = lCurve->GetKFCurve()->AppendKeyFast(KTime(k * 1000), float(k * 30 * (c + 1)));
                    lCurve->GetKFCurve()->SetKeyFull(n, KTime(k * 1000), float(k * 30 * (c + 1)), 4, 0, 0, 0, 0,
                                                     1.0f / 3, 1.0f / 3, 0, 0);
                }
        }
        return lNode;
    }
    static std::vector<double> GimbalValues(KPqxAnimCurve *pCurve)
    {
        // Key values are widened to double so that they compare with plain literals. Exact
        // comparison works for whole degrees such as 178 or 185, which a float holds without
        // rounding.
        std::vector<double> lValues;
        for (int k = 0; k < pCurve->GetKFCurve()->GetKeyCount(); ++k)
            lValues.push_back(pCurve->GetKFCurve()->GetKeyValue(k));
        return lValues;
    }
};

TEST_F(PqxMotionGimbalKiller, SlotsAndChecks)
{
    mScene->CreateAnimStack("Take");
    KPqxAnimCurveFilterGimbleKiller lFilter;
    EXPECT_STREQ(lFilter.GetName(), "Gimble Killer");
    std::vector<KPqxAnimCurve *> lKeyed = GimbalCurves({{0, {0, 0, 0}}, {1, {0, 0, 30}}});
    // One curve or two are refused and three are accepted: a rotation can only be judged from X, Y
    // and Z together. The null stack below must give false as well.
    EXPECT_FALSE(lFilter.NeedsApplyToCurve(*lKeyed[0]));
    EXPECT_TRUE(lFilter.NeedsApplyToCurveArray(lKeyed.data(), 3));
    EXPECT_FALSE(lFilter.NeedsApplyToCurveArray(lKeyed.data(), 2));
    EXPECT_FALSE(lFilter.NeedsApplyToObject(mScene, nullptr));
    EXPECT_FALSE(lFilter.NeedsApplyToAnimStack(nullptr));

    KPqxNode *lNode = KPqxNode::Create(mScene, "joint");
    mScene->GetRootNode()->AddChild(lNode);
    // Each refusal gets its own node, so the curves made for one case do not count in another:
    // "joint" has a rotation without keys, "other" a keyed translation, "third" a rotation with
    // only two curves.
    KPqxNode *lOther = KPqxNode::Create(mScene, "other");
    mScene->GetRootNode()->AddChild(lOther);
    KPqxNode *lThird = KPqxNode::Create(mScene, "third");
    mScene->GetRootNode()->AddChild(lThird);
    struct Case
    {
        const char *mName;
        // The call gets the filter by reference, because the loop reads the error from that same
        // filter afterwards.
        std::function<bool(KPqxAnimCurveFilterGimbleKiller &)> mRun;
        int mError;
        const char *mText;
    };
    std::vector<KPqxAnimCurve *> lEmpty = GimbalCurves({});
    KPqxAnimCurveNode *lUnkeyed = GimbalCurveNode(lNode->LclRotation, 3, false);
    KPqxAnimCurveNode *lTranslation = GimbalCurveNode(lOther->LclTranslation, 3, true);
    KPqxAnimCurveNode *lTwoCurves = GimbalCurveNode(lThird->LclRotation, 2, true);
    // Two of these refusals leave the error ID at 0, so the ID alone does not tell a refusal from
    // a success. The false result has to be checked, and the text gives the reason. The lambdas
    // hold references to the local curves and nodes, so they must run within this test.
    const Case cCases[] = {
        {"channels without keys", [&](KPqxAnimCurveFilterGimbleKiller &f) { return f.NeedsApplyToCurveNode(*lUnkeyed); },
         0, "Gimble Killer. Not all channels are animated"},
        {"a translation node", [&](KPqxAnimCurveFilterGimbleKiller &f) { return f.ApplyToCurveNode(*lTranslation); }, 3,
         "Gimble Killer. Not a Rotation node!"},
        {"a rotation node of two curves", [&](KPqxAnimCurveFilterGimbleKiller &f) { return f.ApplyToCurveNode(*lTwoCurves); },
         2, "Gimble Killer. Not enough animation curves."},
        {"an array of two", [&](KPqxAnimCurveFilterGimbleKiller &f) { return f.ApplyToCurveArray(lKeyed.data(), 2); }, 2,
         "Gimble Killer. Not enough animation curves."},
        {"curves without keys", [&](KPqxAnimCurveFilterGimbleKiller &f) { return f.ApplyToCurveArray(lEmpty.data(), 3); },
         0, "No key"},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        // A new filter for each row keeps the error of one case from showing up in the next.
        KPqxAnimCurveFilterGimbleKiller lChecker;
        EXPECT_FALSE(lCase.mRun(lChecker));
        EXPECT_EQ(lChecker.GetLastErrorID(), lCase.mError);
        EXPECT_STREQ(lChecker.GetLastErrorString(), lCase.mText);
    }
    EXPECT_EQ(lTranslation->GetCurve(0)->GetKFCurve()->GetKeyCount(), 2) << "unchanged";
    // The Z curve went through the three-curve check above, which must only look at the keys and
    // not write them.
    EXPECT_EQ(GimbalValues(lKeyed[2]), (std::vector<double>{0, 30}));

    // Unequal key counts cannot be read key by key without key sync.
    std::vector<KPqxAnimCurve *> lUneven = GimbalCurves({{0, {0, 0, 0}}, {1, {0, 0, 30}}});
    // Y keeps only its key at 0 s, while X and Z keep two, so the counts are 2, 1, 2. The refusal
    // must come before any key is written, which the counts after the call confirm.
    lUneven[1]->GetKFCurve()->RemoveKey(1);
    KPqxAnimCurveFilterGimbleKiller lNoSync;
    lNoSync.SetKeySync(false);
    EXPECT_FALSE(lNoSync.ApplyToCurveArray(lUneven.data(), 3));
    EXPECT_EQ(lNoSync.GetLastErrorID(), 2);
    EXPECT_EQ(lUneven[1]->GetKFCurve()->GetKeyCount(), 1);
    EXPECT_EQ(lUneven[0]->GetKFCurve()->GetKeyCount(), 2);

    // A rotation node is accepted; reset keeps the rotation order.
    KPqxAnimCurveNode *lRotation = GimbalCurveNode(lOther->LclRotation, 3, true);
    // The check itself records the node type, which is read on the next line before anything has
    // been applied.
    EXPECT_TRUE(lFilter.NeedsApplyToCurveNode(*lRotation));
    EXPECT_EQ(lFilter.GetNodeType(), 2);
    // These settings differ from what is expected after the reset, so each expectation shows
    // whether Reset touched the value. The order 4 must survive it.
    lFilter.SetRotationOrder(4);
    lFilter.SetKeySync(false);
    lFilter.SetStartTime(KTime(5));
    lFilter.Reset();
    EXPECT_EQ(lFilter.GetNodeType(), 0);
    EXPECT_TRUE(lFilter.GetKeySync());
    EXPECT_EQ(lFilter.GetStartTime().Get(), KTime(KTime::kMinusInfinite).Get());
    EXPECT_EQ(lFilter.GetStopTime().Get(), KTime(KTime::kInfinite).Get());
    EXPECT_EQ(lFilter.GetRotationOrder(), 4);
    // Applying to a node replaces the order 4 set by hand with the order of the node, so a caller
    // cannot force another order this way.
    EXPECT_TRUE(lFilter.ApplyToCurveNode(*lRotation));
    EXPECT_EQ(lFilter.GetRotationOrder(), 0) << "the node's order";
}

TEST_F(PqxMotionGimbalKiller, FiltersKeys)
{
    {
        SCOPED_TRACE("small steps: made closest, nothing inserted");
        // Z at -178 is the same angle as 182, only 4 degrees from 178 instead of 356 away, and
        // -175 becomes 185 in the same way. The squared steps are then 16 and 25 + 9 = 34, small
        // enough that no key is added.
        std::vector<KPqxAnimCurve *> lCurves = GimbalCurves({{0, {0, 0, 178}}, {1, {0, 0, -178}}, {2, {5, 0, -175}}});
        KPqxAnimCurveFilterGimbleKiller lFilter;
        ASSERT_TRUE(lFilter.ApplyToCurveArray(lCurves.data(), 3));
        EXPECT_EQ(GimbalValues(lCurves[2]), (std::vector<double>{178, 182, 185}));
        EXPECT_EQ(GimbalValues(lCurves[0]), (std::vector<double>{0, 0, 5}));
    }
    {
        SCOPED_TRACE("a quarter turn over a second");
        std::vector<KPqxAnimCurve *> lCurves = GimbalCurves({{0, {0, 0, 0}}, {1, {90, 0, 0}}});
        KPqxAnimCurveFilterGimbleKiller lFilter;
        ASSERT_TRUE(lFilter.ApplyToCurveArray(lCurves.data(), 3));
        KFCurve *x = lCurves[0]->GetKFCurve();
        // Stops here if nothing was inserted, since the checks below read key 1 as an inserted
        // key.
        ASSERT_GT(x->GetKeyCount(), 2);
        // The first key goes a sixteenth of the way along the rotation's quaternion, normalised.
        EXPECT_NEAR(x->GetKeyTime(1).ToSeconds(), 0.0625, 1e-9);
        // Half of the 90 degree turn, as quaternions use half angles. Blending the start (weight
        // 0.9375) with the end (weight 0.0625) and normalising gives about 5.16 degrees, not the
        // 5.625 of an even split. One eighth of the way would give about 10.48 degrees, whose
        // square of about 110 exceeds the limit of 75 checked below.
        const double lHalf = M_PI / 4.0;
        EXPECT_NEAR(x->GetKeyValue(1), 2.0 * std::atan2(0.0625 * std::sin(lHalf), 0.0625 * std::cos(lHalf) + 0.9375) * 180.0 / M_PI,
                    1e-4);
        EXPECT_NEAR(x->GetKeyValue(x->GetKeyCount() - 1), 90.0, 1e-4);
        // The step is the sum of the squared changes on all three axes, so 75 allows about 8.66
        // degrees between neighbouring keys. The key count of X serves for the other curves too,
        // as keys are inserted on all three together. Times must strictly rise, so no inserted key
        // may share a time with its neighbour.
        for (int k = 1; k < x->GetKeyCount(); ++k) {
            double lStep = 0.0;
            for (KPqxAnimCurve *lCurve : lCurves) {
                const double d = lCurve->GetKFCurve()->GetKeyValue(k) - lCurve->GetKFCurve()->GetKeyValue(k - 1);
                lStep += d * d;
            }
            EXPECT_LT(lStep, 75.0) << k;
            EXPECT_GT(x->GetKeyTime(k).Get(), x->GetKeyTime(k - 1).Get());
        }
        // The attributes must be the same on every key of every curve, including the first and
        // last keys, which were there before the filter ran.
        for (KPqxAnimCurve *lCurve : lCurves)
            for (int k = 0; k < lCurve->GetKFCurve()->GetKeyCount(); ++k) {
                EXPECT_EQ(lCurve->GetKFCurve()->GetKeyInterpolation(k), 8u) << k;
                EXPECT_EQ(lCurve->GetKFCurve()->GetKeyTangentMode(k, true), 0x2100u) << k;
            }
    }
    {
        SCOPED_TRACE("keys closer than 1/1200 s");
        // The gap of 0.0005 s is below 1/1200 s, about 0.00083 s. The same quarter turn that gets
        // extra keys over a second must therefore keep its two keys, however large the step is.
        std::vector<KPqxAnimCurve *> lCurves = GimbalCurves({{0, {0, 0, 0}}, {0.0005, {90, 0, 0}}});
        KPqxAnimCurveFilterGimbleKiller lFilter;
        ASSERT_TRUE(lFilter.ApplyToCurveArray(lCurves.data(), 3));
        EXPECT_EQ(lCurves[0]->GetKFCurve()->GetKeyCount(), 2);
    }
    {
        SCOPED_TRACE("an interval starting after the first key stays continuous");
        mScene->CreateAnimStack("Take");
        KPqxNode *lNode = KPqxNode::Create(mScene, "joint");
        mScene->GetRootNode()->AddChild(lNode);
        // Only the curves are made here. The keys follow below because this case needs times in
        // seconds and values of its own.
        KPqxAnimCurveNode *lRotation = GimbalCurveNode(lNode->LclRotation, 3, false);
        // Z at 370 is 10 plus a whole turn, the same orientation as the key before it, so the
        // filter should bring it back to 10.
        const std::vector<GimbalKey> cKeys = {{0, {0, 0, 0}}, {1, {0, 0, 5}}, {2, {0, 0, 10}}, {3, {0, 0, 370}}};
        for (int c = 0; c < 3; ++c)
            for (const GimbalKey &lKey : cKeys) {
                KTime lTime;
                lTime.SetSeconds(lKey.mSeconds);
                KFCurve *lKeys = lRotation->GetCurve(c)->GetKFCurve();
                const int n = lKeys->AppendKeyFast(lTime, float(lKey.mAngles[size_t(c)]));
                lKeys->SetKeyFull(n, lTime, float(lKey.mAngles[size_t(c)]), 4, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
            }
        KTime lStart;
        // The start lies between the keys at 1 s and 2 s, so the curve's value there depends on
        // one key outside the interval and one inside.
        lStart.SetSeconds(1.5);
        KFCurve *z = lRotation->GetCurve(2)->GetKFCurve();
        int lHint = 0;
        // Sampled before the filter runs, because the filter changes this same curve.
        const float lBefore = z->Evaluate(lStart, &lHint);
        KPqxAnimCurveFilterGimbleKiller lFilter;
        lFilter.SetStartTime(lStart);
        ASSERT_TRUE(lFilter.ApplyToCurveNode(*lRotation));
        // The hint goes back to 0 so that the second evaluation does not start from a position
        // found before the keys were rewritten.
        lHint = 0;
        EXPECT_NEAR(z->Evaluate(lStart, &lHint), lBefore, 1e-4);
        EXPECT_NEAR(z->GetKeyValue(0), 0.0, 1e-6) << "keys before the interval stay";
        // Four keys means nothing was inserted, neither at 1.5 s nor over the removed turn. It
        // also makes index 3 below the key at 3 s.
        ASSERT_EQ(z->GetKeyCount(), 4);
        EXPECT_NEAR(z->GetKeyValue(3), 10.0, 1e-4) << "the whole turn is gone";
    }
}

} // namespace pqx_gimbal_killer_test
