// The constant key reducer at the curve library's level and over animation curves: the runs it
// removes, its options, the channel tolerances and the nodes it leaves alone.
#include "animation/KFCurve.h"
#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurveFilterConstantKeyReducer.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "scene/KPqxNode.h"

#include "AnimLayerSceneFixture.h"
#include "KFCurveNodeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Curves a test filters directly go into mCurves and are destroyed with the fixture. Curves handed
// to a node with SetCurve are left out of that list, so a test must not add the same curve to
// both.
class PqxConstantKeyReducer : public KFCurveNodes
{
protected:
    KFCurve *Curve(std::initializer_list<float> pValues)
    {
        KFCurve *lCurve = Keyed(pValues);
        mCurves.push_back(lCurve);
        return lCurve;
    }
    ~PqxConstantKeyReducer() override
    {
        for (KFCurve *lCurve : mCurves)
            KFCurve::Destroy(lCurve);
    }
    static std::vector<float> Values(const KFCurve &pCurve)
    {
        std::vector<float> lValues;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lValues.push_back(pCurve.GetKeyValue(i));
        return lValues;
    }
    // Gives the surviving keys as whole steps of CurveTime(1), which equal their original indices
    // because the tests place key i at step i. The division drops any remainder, so a key between
    // two steps would show as the earlier one.
    static std::vector<int64_t> Steps(const KFCurve &pCurve)
    {
        std::vector<int64_t> lSteps;
        for (int i = 0; i < pCurve.GetKeyCount(); ++i)
            lSteps.push_back(pCurve.GetKeyTime(i).Get() / CurveTime(1).Get());
        return lSteps;
    }
    std::vector<KFCurve *> mCurves;
};

TEST_F(PqxConstantKeyReducer, RemovesConstantRunsByTheOptions)
{
    // The default tolerance is 0.009, so a middle value 0.005 away still counts as constant and
    // one 0.01 away holds all three keys. In the step case only the outermost keys 0 and 5 go:
    // keys 1 and 4 stay although both their neighbours carry the same value. mLeft lists the steps
    // that remain, not a count.
    struct
    {
        const char *mWhat;
        std::vector<float> mValues;
        bool mKeepOne, mKeepEnds;
        std::vector<int64_t> mLeft;
    } const lCases[] = {
        {"all constant", {1, 1, 1, 1, 1}, false, false, {}},
        {"keep one key", {1, 1, 1, 1, 1}, true, false, {0}},
        {"keep first and last", {1, 1, 1, 1, 1}, false, true, {0, 4}},
        {"a step", {0, 0, 0, 5, 5, 5}, false, false, {1, 2, 3, 4}},
        {"within the tolerance", {1, 1.005f, 1, 1.005f}, false, false, {}},
        {"beyond the tolerance", {1, 1.01f, 1}, false, false, {0, 1, 2}},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KFCurve *lCurve = KFCurve::Create();
        mCurves.push_back(lCurve);
        // Keys are added one by one because Curve takes an initializer list, which cannot be built
        // from the vector in the case.
        for (size_t i = 0; i < lCase.mValues.size(); ++i)
            lCurve->AddKey(CurveTime(int64_t(i)), LinearKey(CurveTime(int64_t(i)), lCase.mValues[i]));
        KFCurveFilterConstantKeyReducer lFilter;
        lFilter.SetKeepOneKey(lCase.mKeepOne);
        lFilter.SetKeepFirstAndLastKeys(lCase.mKeepEnds);
        // Apply reports success even when it removes nothing, as in the case beyond the tolerance,
        // so the result alone does not tell whether the curve changed.
        EXPECT_TRUE(lFilter.Apply(*lCurve));
        EXPECT_EQ(Steps(*lCurve), lCase.mLeft);
    }
    // When the whole run goes, its value moves into the default: 7 becomes 1, so the curve without
    // keys still carries the constant it had.
    KFCurve *lAll = Curve({1, 1, 1, 1, 1});
    lAll->SetDefaultValue(7.0f);
    KFCurveFilterConstantKeyReducer lFilter;
    ASSERT_TRUE(lFilter.Apply(*lAll));
    EXPECT_EQ(lAll->GetKeyCount(), 0);
    EXPECT_EQ(lAll->GetDefaultValue(), 1.0f);
}

TEST_F(PqxConstantKeyReducer, CubicKeysCountOnlyWithFlatTangents)
{
    // A user-tangent key whose auto parameters read 0 (derivatives 0 on a flat curve).
    // Cubic auto keys around it, so that its left side reads its own tangent.
    const auto lMake = [&](uint32_t pTangent) {
        KFCurve *lCurve = Curve({2, 2, 2});
        for (int i = 0; i < 3; ++i) {
            KFCurveKeyRecord lKey;
            lKey.Set(CurveTime(i), 2.0f, KFCurveKeyAttribute::eInterpolationCubic,
                     i == 1 ? pTangent : uint32_t(KFCurveKeyAttribute::eTangentAuto), 0.0f, 0.0f, 0, 0.3333f,
                     0.3333f, 0.0f, 0.0f);
            lCurve->SetKey(i, lKey);
        }
        return lCurve;
    };
    KFCurveFilterConstantKeyReducer lFilter;
    KFCurve *lUser = lMake(KFCurveKeyAttribute::eTangentUser);
    // Both derivatives must read 0 first. Otherwise the middle key could stay because of its
    // slope, and the next check would say nothing about the option.
    ASSERT_EQ(lUser->GetKeyLeftAuto(1, false), 0.0f);
    ASSERT_EQ(lUser->GetKeyRightAuto(1, false), 0.0f);
    EXPECT_TRUE(lFilter.Apply(*lUser));
    EXPECT_EQ(lUser->GetKeyCount(), 3) << "pure auto keys only: a user key stays, and holds its neighbours";
    // The first pass removed nothing, so the same curve can be filtered again, and only the option
    // accounts for the different result.
    lFilter.SetPureAutoKeysOnly(false);
    EXPECT_TRUE(lFilter.Apply(*lUser));
    EXPECT_EQ(lUser->GetKeyCount(), 0);

    KFCurve *lAuto = lMake(KFCurveKeyAttribute::eTangentAuto);
    // The filter object is shared, so the option has to be turned back on to show that auto keys
    // pass under the strict setting.
    lFilter.SetPureAutoKeysOnly(true);
    EXPECT_TRUE(lFilter.Apply(*lAuto));
    EXPECT_EQ(lAuto->GetKeyCount(), 0);
}

TEST_F(PqxConstantKeyReducer, ASpanNeverRemovesKeysOutsideIt)
{
    KFCurve *lCurve = Curve({1, 1, 1, 1, 1, 1, 1});
    KFCurveFilterConstantKeyReducer lFilter;
    // Both ends of the span are inclusive: of seven equal keys, 2, 3 and 4 go, while 0, 1, 5 and 6
    // stay although they hold the same value.
    lFilter.SetStartTime(CurveTime(2));
    lFilter.SetStopTime(CurveTime(4));
    EXPECT_TRUE(lFilter.Apply(*lCurve));
    EXPECT_EQ(Steps(*lCurve), (std::vector<int64_t>{0, 1, 5, 6}));
}

TEST_F(PqxConstantKeyReducer, ACurveWithoutKeysFailsWithItsText)
{
    KFCurve *lEmpty = Curve({});
    KFCurveFilterConstantKeyReducer lFilter;
    EXPECT_FALSE(lFilter.Apply(*lEmpty));
    // Id 0 stands for a real error here, so callers cannot take 0 to mean success.
    EXPECT_EQ(lFilter.GetLastErrorID(), 0);
    EXPECT_STREQ(lFilter.GetLastErrorString(), "ConstantKeyReducer, No key to be filtered.");
}

TEST_F(PqxConstantKeyReducer, NodesUseTheToleranceOfTheirChannelKind)
{
    // The pairs bracket each limit: translation holds its keys at 0.0001 but loses them at
    // 0.00005, rotation lies between 0.005 and 0.01, and scaling between 0.003 and 0.005. Other
    // names use the general 0.009. The lower-case name loses its keys at 0.0001, which shows that
    // the match is case-sensitive.
    struct
    {
        const char *mParent, *mChild;
        float mMiddle;
        int mLeft;
    } const lCases[] = {
        {"Lcl Translation", "X", 0.0001f, 3},  {"Lcl Translation", "X", 0.00005f, 0},
        {"T", "X", 0.0001f, 3},                {"Lcl Rotation", "X", 0.005f, 0},
        {"R", "X", 0.01f, 3},                  {"Lcl Scaling", "X", 0.003f, 0},
        {"S", "X", 0.005f, 3},                 {"Other", "X", 0.005f, 0},
        {"lcl translation", "X", 0.0001f, 0},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(std::string(lCase.mParent) + " " + std::to_string(lCase.mMiddle));
        // Every parent gets the translation type, whatever its name, so the differing results can
        // come only from the name.
        KFCurveNode *lParent = Own(KFCurveNodeCreate(lCase.mParent, KFCurveNodeTypeLclTranslation));
        KFCurveNode *lChild = KFCurveNodeCreate(lCase.mChild, static_cast<KFCurveNodeType *>(nullptr));
        lParent->AddChild(lChild);
        lChild->SetCurve(Keyed({0.0f, lCase.mMiddle, 0.0f}));
        KFCurveFilterConstantKeyReducer lFilter;
        EXPECT_TRUE(lFilter.Apply(*lParent, true));
        EXPECT_EQ(lChild->GetCurve()->GetKeyCount(), lCase.mLeft);
        // The channel tolerance replaces the filter's own only while the node is processed;
        // without the restore, one node's limit would carry over to later calls.
        EXPECT_EQ(lFilter.GetValueTolerance(), 0.009) << "restored after the node";
    }
}

TEST_F(PqxConstantKeyReducer, NodesOfConstantKeysOrQuaternionsAreLeftAlone)
{
    KFCurveNode *lStepped = Channels(KFCurveNodeTypeLclTranslation, "T");
    // The values are equal and would otherwise be removed, so only the constant interpolation
    // keeps these keys.
    for (int i = 0; i < 3; ++i) {
        KFCurve *lCurve = Keyed({1, 1, 1});
        for (int k = 0; k < 3; ++k)
            lCurve->SetKeyInterpolation(k, KFCurveKeyAttribute::eInterpolationConstant);
        lStepped->GetChild(i)->SetCurve(lCurve);
    }
    KFCurveFilterConstantKeyReducer lFilter;
    EXPECT_FALSE(lFilter.Apply(*lStepped, true));
    EXPECT_EQ(lStepped->GetChild(0)->GetCurve()->GetKeyCount(), 3);

    KFCurveNode *lQuaternion = Channels(KFCurveNodeTypeLclRotation, "R");
    // The list gives one value to each of the three channels, so a count of 1 below means that
    // nothing was removed.
    FillChannels(lQuaternion, {1, 1, 1});
    lQuaternion->SetQuaternionInterpolation(1);
    EXPECT_FALSE(lFilter.Apply(*lQuaternion, true));
    EXPECT_EQ(lQuaternion->GetChild(0)->GetCurve()->GetKeyCount(), 1);
}

/// The same over animation curves of a scene.
class PqxConstantKeyReducerSdk : public AnimLayerScene
{
protected:
    static void Fill(KPqxAnimCurve *pCurve, std::initializer_list<float> pValues)
    {
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_NE(pCurve, nullptr);
        int64_t lStep = 0;
        for (float lValue : pValues) {
            const int lIndex = pCurve->AddKey(CurveTime(lStep), KPqxAnimCurveKey(CurveTime(lStep), lValue));
            // Linear keys leave tangents out of the decision, so the values alone decide what is
            // removed.
            pCurve->SetKeyInterpolation(lIndex, KFCurveKeyAttribute::eInterpolationLinear);
            ++lStep;
        }
    }
};

TEST_F(PqxConstantKeyReducerSdk, ReducesAnimationCurvesWithTheChannelsTolerance)
{
    KPqxAnimCurveNode *lTranslation = mBase->CreateCurveNode(mNode->LclTranslation);
    ASSERT_NE(lTranslation, nullptr);
    KPqxAnimCurve *lX = lTranslation->CreateCurve(0);
    KPqxAnimCurve *lY = lTranslation->CreateCurve(1);
    // One call on the node judges each curve separately: X deviates by 0.0001 and keeps its three
    // keys, while Y at 0.00005 loses them all.
    Fill(lX, {0.0f, 0.0001f, 0.0f});
    Fill(lY, {0.0f, 0.00005f, 0.0f});
    KPqxAnimCurveFilterConstantKeyReducer lFilter;
    EXPECT_STREQ(lFilter.GetName(), "Constant Key Reducer");
    // The comparison is exact and the default here is a widened float, which differs from the
    // double 0.009 that the curve library's filter reports.
    EXPECT_EQ(lFilter.GetValueTolerance(), double(0.009f));
    EXPECT_TRUE(lFilter.ApplyToCurveNode(*lTranslation));
    EXPECT_EQ(lX->GetKeyCount(), 3);
    EXPECT_EQ(lY->GetKeyCount(), 0);
    EXPECT_EQ(lTranslation->GetKFCurveNode(true), nullptr) << "the mirror made for the choice is released";
    EXPECT_EQ(lFilter.GetValueTolerance(), double(0.009f));

    KPqxAnimCurve *lEmpty = KPqxAnimCurve::Create(mScene, "empty");
    EXPECT_FALSE(lFilter.ApplyToCurve(*lEmpty));
    EXPECT_EQ(lFilter.GetLastErrorID(), 0);
    // The prefix is this filter's own name with spaces, unlike the text of the curve library's
    // filter.
    EXPECT_STREQ(lFilter.GetLastErrorString(), "Constant Key Reducer, No key to be filtered.");
}

TEST_F(PqxConstantKeyReducerSdk, LeavesNodesWithoutKeysOrOfConstantKeysAlone)
{
    KPqxAnimCurveNode *lScaling = mBase->CreateCurveNode(mNode->LclScaling);
    ASSERT_NE(lScaling, nullptr);
    KPqxAnimCurve *lX = lScaling->CreateCurve(0);
    KPqxAnimCurveFilterConstantKeyReducer lFilter;
    EXPECT_FALSE(lFilter.ApplyToCurveNode(*lScaling)) << "no keys";
    Fill(lX, {1, 1, 1});
    for (int k = 0; k < 3; ++k)
        lX->SetKeyInterpolation(k, KFCurveKeyAttribute::eInterpolationConstant);
    EXPECT_FALSE(lFilter.ApplyToCurveNode(*lScaling));
    EXPECT_EQ(lX->GetKeyCount(), 3);
    // A single key that is not constant is enough for the node to be processed, and then the two
    // constant keys are removed along with it.
    lX->SetKeyInterpolation(1, KFCurveKeyAttribute::eInterpolationLinear);
    EXPECT_TRUE(lFilter.ApplyToCurveNode(*lScaling));
    EXPECT_EQ(lX->GetKeyCount(), 0);
}

} // namespace
} // namespace pqxsdk_2012_0::test
