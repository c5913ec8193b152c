// The curve library settings, the import-time processing built on them and the time-warp set.
#include "KFCurveEvaluateFixture.h"
#include "KFCurveNodeFixture.h"

#include "animation/KFCurveImportProcessing.h"
#include "animation/KFCurveSettings.h"
#include "animation/KFCurveTimeWarpSet.h"

#include <cmath>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// Linear keys at whole seconds.
KFCurve *SettingsCurve(const std::vector<float> &pValues)
{
    // The callers pass the new curve on to a node through ReplaceCurve or SetCurve. An empty list
    // gives a curve without keys.
    KFCurve *lCurve = KFCurve::Create();
    for (size_t i = 0; i < pValues.size(); ++i)
        lCurve->AddKey(Seconds(double(i)), LinearKey(Seconds(double(i)), pValues[i]));
    // For {170, -170} this is a key of 170 at 0 s and one of -170 at 1 s.
    return lCurve;
}

// Collects values in key order without their times. Comparing the result with a list therefore
// checks the number of keys as well.
std::vector<float> SettingsValues(const KFCurve *pCurve)
{
    std::vector<float> lValues;
    for (int i = 0; i < pCurve->GetKeyCount(); ++i)
        lValues.push_back(pCurve->GetKeyValue(i));
    return lValues;
}

/// Every setting back to its default afterwards.
class PqxCurveSettings : public KFCurveNodes
{
protected:
    // Runs after each test, even one that a failed ASSERT ended early, because the settings
    // outlive the fixture. The values repeat those expected by the defaults test, so a changed
    // default has to be edited in both places.
    ~PqxCurveSettings() override
    {
        SetRotationFilterMode(2);
        SetConstantKeyReductionOnImport(true);
        SetUnrollPrecision(0.25);
        SetUnrollPathTest(false);
        SetImportKeepOneKey(true);
        SetImportTranslationTolerance(5e-13);
        SetImportRotationTolerance(0.0005);
        SetImportScalingTolerance(5e-13);
        SetImportDefaultTolerance(5e-13);
        SetLayerMergePeriod(KTime(1539538600));
        SetTcbContinuousTangents(false);
    }
    // Puts the given values on the first channel and flat zero curves on the other two. All three
    // get the same number of keys, so their key times line up.
    KFCurveNode *Rotation(const std::vector<float> &x)
    {
        KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
        lNode->GetChild(0)->ReplaceCurve(SettingsCurve(x));
        lNode->GetChild(1)->ReplaceCurve(SettingsCurve(std::vector<float>(x.size(), 0.0f)));
        lNode->GetChild(2)->ReplaceCurve(SettingsCurve(std::vector<float>(x.size(), 0.0f)));
        return lNode;
    }
};

TEST_F(PqxCurveSettings, StartAtTheirDefaultsAndSettersAnswerWhatTheyStored)
{
    EXPECT_EQ(GetRotationFilterMode(), 2);
    EXPECT_TRUE(GetConstantKeyReductionOnImport());
    EXPECT_EQ(GetUnrollPrecision(), 0.25);
    EXPECT_FALSE(GetUnrollPathTest());
    EXPECT_TRUE(GetImportKeepOneKey());
    EXPECT_EQ(GetImportTranslationTolerance(), 5e-13);
    EXPECT_EQ(GetImportRotationTolerance(), 0.0005);
    EXPECT_EQ(GetImportScalingTolerance(), 5e-13);
    EXPECT_EQ(GetImportDefaultTolerance(), 5e-13);
    // The 7 must be overwritten: the getter fills the object passed in and returns a reference to
    // that same object.
    KTime lPeriod(7);
    EXPECT_EQ(&GetLayerMergePeriod(lPeriod), &lPeriod);
    EXPECT_EQ(lPeriod.Get(), 1539538600);
    EXPECT_FALSE(GetTcbContinuousTangents());

    // Setters return the stored value, and no range is imposed on the values tried here.
    EXPECT_EQ(SetUnrollPrecision(1.5), 1.5);
    EXPECT_EQ(SetImportTranslationTolerance(0.1), 0.1);
    EXPECT_EQ(SetImportRotationTolerance(0.2), 0.2);
    EXPECT_EQ(SetImportScalingTolerance(0.3), 0.3);
    EXPECT_EQ(SetImportDefaultTolerance(0.4), 0.4);
    // Both sides add in the same order, so rounding is identical and an exact comparison works.
    EXPECT_EQ(GetImportTranslationTolerance() + GetImportRotationTolerance() + GetImportScalingTolerance() +
                  GetImportDefaultTolerance(),
              0.1 + 0.2 + 0.3 + 0.4);
    SetLayerMergePeriod(KTime(99));
    EXPECT_EQ(GetLayerMergePeriod(lPeriod).Get(), 99);
    // A mode outside those used in these tests is stored as given, neither clamped nor refused.
    SetRotationFilterMode(-4);
    EXPECT_EQ(GetRotationFilterMode(), -4);
}

TEST_F(PqxCurveSettings, ContinuousTcbTangentsGiveEqualDerivatives)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("tcb", KFCurveNodeTypeNumber));
    lNode->SetCurve(KFCurve::Create());
    KFCurve *lCurve = lNode->GetCurve();
    ASSERT_NE(lCurve, nullptr);
    const float lValues[] = {0.0f, 10.0f, 5.0f};
    for (int i = 0; i < 3; ++i) {
        // The key is inserted first, and the index that comes back is then used to fill it in.
        const int lKey = lCurve->InsertKey(Seconds(i));
        // Non-zero parameters and uneven neighbours (0, 10, 5) make the two slopes at the middle
        // key differ.
        lCurve->SetKeyTcb(lKey, Seconds(i), lValues[i], 0.5f, 0.2f, -0.3f);
    }
    // The derivatives must differ before the switch, or their equality afterwards would prove
    // nothing.
    EXPECT_GT(std::abs(lCurve->GetKeyLeftDerivative(1) - lCurve->GetKeyRightDerivative(1)), 0.1f);
    SetTcbContinuousTangents(true);
    // No key was set again, so the setting also affects the derivatives read from existing keys.
    EXPECT_EQ(lCurve->GetKeyLeftDerivative(1), lCurve->GetKeyRightDerivative(1));
}

TEST_F(PqxCurveSettings, TheImportRotationFilterFollowsTheMode)
{
    const KTime lFrom(KTime::kMinusInfinite), lTo(KTime::kInfinite);
    // Both modes must leave the jump of 340 degrees as it is.
    for (int lMode : {0, 3}) {
        SCOPED_TRACE(lMode);
        SetRotationFilterMode(lMode);
        KFCurveNode *lNode = Rotation({170, -170});
        ApplyImportRotationFilter(*lNode, lFrom, lTo);
        EXPECT_EQ(SettingsValues(lNode->GetChild(0)->GetCurve()), (std::vector<float>{170, -170}));
    }
    SetRotationFilterMode(2);
    // Unrolling adds a full turn to the second key: -170 + 360 = 190, the same angle but only 20
    // degrees from 170.
    KFCurveNode *lUnrolled = Rotation({170, -170});
    ApplyImportRotationFilter(*lUnrolled, lFrom, lTo);
    EXPECT_EQ(SettingsValues(lUnrolled->GetChild(0)->GetCurve()), (std::vector<float>{170, 190}));
    // The gimbal killer inserts keys along the rotation.
    SetRotationFilterMode(1);
    // The curve starts with two keys, so more than three afterwards means that keys were added.
    KFCurveNode *lCorrected = Rotation({0, 170});
    ApplyImportRotationFilter(*lCorrected, lFrom, lTo);
    EXPECT_GT(lCorrected->GetChild(0)->GetCurve()->GetKeyCount(), 3);
    // Only within the interval given.
    SetRotationFilterMode(2);
    KFCurveNode *lOutside = Rotation({170, -170});
    // The keys lie at 0 s and 1 s, outside the interval from 2 s to 3 s, so the jump stays.
    ApplyImportRotationFilter(*lOutside, Seconds(2), Seconds(3));
    EXPECT_EQ(SettingsValues(lOutside->GetChild(0)->GetCurve()), (std::vector<float>{170, -170}));
}

TEST_F(PqxCurveSettings, TheImportConstantKeyReducerUsesTheImportTolerances)
{
    struct
    {
        const char *mParent;
        // Value of the middle one of three keys whose neighbours are 0, and so the curve's
        // deviation from a constant.
        float mMiddle;
        int mLeft;
    } const lRows[] = {
        // Keep one key leaves one key of a curve found constant.
        {"R", 0.0004f, 1}, {"R", 0.004f, 3},     {"T", 1e-12f, 3}, {"T", 1e-14f, 1},
        {"S", 1e-12f, 3},  {"Other", 1e-12f, 3}, {"R", 0.0f, 1},
    };
    // "R" is held to 0.0005, so 0.0004 counts as constant and one key is left, while 0.004 keeps
    // all three. The other names have 5e-13, which lies between the 1e-12 and 1e-14 tried.
    for (const auto &r : lRows) {
        SCOPED_TRACE(std::string(r.mParent) + " " + std::to_string(r.mMiddle));
        // The type is the same for every row, so it is the parent's name that selects the
        // tolerance.
        KFCurveNode *lParent = Own(KFCurveNodeCreate(r.mParent, KFCurveNodeTypeLclTranslation));
        KFCurveNode *lChild = KFCurveNodeCreate("X", static_cast<KFCurveNodeType *>(nullptr));
        lParent->AddChild(lChild);
        lChild->SetCurve(SettingsCurve({0.0f, r.mMiddle, 0.0f}));
        ApplyImportConstantKeyReducer(*lParent, KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
        EXPECT_EQ(lChild->GetCurve()->GetKeyCount(), r.mLeft);
    }
    // Without this setting a constant curve loses its last key too.
    SetImportKeepOneKey(false);
    // Raised above 0.004, the deviation that kept all three keys under the default tolerance.
    SetImportRotationTolerance(0.01);
    KFCurveNode *lParent = Own(KFCurveNodeCreate("R", KFCurveNodeTypeLclRotation));
    KFCurveNode *lChild = KFCurveNodeCreate("X", static_cast<KFCurveNodeType *>(nullptr));
    lParent->AddChild(lChild);
    lChild->SetCurve(SettingsCurve({0.0f, 0.004f, 0.0f}));
    ApplyImportConstantKeyReducer(*lParent, KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
    // The node still has its curve; only the keys are gone.
    EXPECT_EQ(lChild->GetCurve()->GetKeyCount(), 0);
}

class PqxTimeWarpSet : public KFCurveNodes
{
protected:
    // The installed set is a local of the test body and dies with it, so the pointer is cleared
    // here even when an ASSERT left the test early.
    ~PqxTimeWarpSet() override { SetCurrentTimeWarpSet(nullptr); }
};

TEST_F(PqxTimeWarpSet, FindsIdsAndNodesOfTheCurrentSetInIdOrder)
{
    KFCurveNode *a = Own(KFCurveNodeCreate("A", KFCurveNodeTypeNumber));
    KFCurveNode *b = Own(KFCurveNodeCreate("B", KFCurveNodeTypeNumber));
    KFCurveTimeWarpSet lSet;
    // Added with the higher id first, so that the order of insertion differs from the order of ids
    // checked below.
    lSet.Add(5, a);
    lSet.Add(2, b);
    int lId = -1;
    for (int i : {0, 2, 5, -1})
        EXPECT_EQ(FindTimeWarpNode(i), nullptr) << "none installed";
    EXPECT_FALSE(FindTimeWarpId(a, lId));

    SetCurrentTimeWarpSet(&lSet);
    // The set is installed by address, not copied.
    EXPECT_EQ(GetCurrentTimeWarpSet(), &lSet);
    EXPECT_EQ(FindTimeWarpNode(5), a);
    EXPECT_EQ(FindTimeWarpNode(2), b);
    EXPECT_EQ(FindTimeWarpNode(3), nullptr);
    // Fatal on failure, because the id is only worth checking after a successful look-up.
    ASSERT_TRUE(FindTimeWarpId(a, lId));
    EXPECT_EQ(lId, 5);
    ASSERT_TRUE(FindTimeWarpId(b, lId));
    EXPECT_EQ(lId, 2);
    EXPECT_FALSE(FindTimeWarpId(nullptr, lId));
    // A valid node that has not been added is answered like the null node: false.
    KFCurveNode *c = Own(KFCurveNodeCreate("C", KFCurveNodeTypeNumber));
    EXPECT_FALSE(FindTimeWarpId(c, lId));
    ASSERT_EQ(lSet.GetCount(), 2);
    EXPECT_EQ(lSet.GetId(0), 2);
    EXPECT_EQ(lSet.GetNode(0), b);
    EXPECT_EQ(lSet.GetId(1), 5);
    // A pair added later sorts into place before the next enumeration.
    lSet.Add(1, c);
    // Id 1 goes to the front and moves the others up, which puts id 5 at index 2.
    EXPECT_EQ(lSet.GetNode(0), c);
    EXPECT_EQ(lSet.GetId(2), 5);

    // Another thread sees no set.
    KFCurveNode *lSeen = a;
    // The set is installed per thread. The variable starts as a, so null must have come from the
    // thread, and join makes the result ready before it is read.
    std::thread([&] { lSeen = FindTimeWarpNode(5); }).join();
    EXPECT_EQ(lSeen, nullptr);

    // The set still holds its three pairs, but look-ups go through the installed set only and now
    // find nothing.
    SetCurrentTimeWarpSet(nullptr);
    for (int i : {1, 2, 5})
        EXPECT_EQ(FindTimeWarpNode(i), nullptr);
    EXPECT_FALSE(FindTimeWarpId(a, lId));
}

} // namespace
} // namespace pqxsdk_2012_0::test
