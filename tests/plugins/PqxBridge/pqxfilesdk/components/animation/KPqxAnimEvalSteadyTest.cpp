// The evaluator at a new time takes what stands still from the state's last computation and
// samples the translation's curves alone: every change of what it took must be seen, and the
// answers must be the ones a fresh evaluator computes, bit for bit.
#include "KPqxAnimEvaluatorFixture.h"

#include "core/objects/KPqxAnimCurveKey.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pqx_anim_evaluator_test {

namespace {

class PqxAnimEvaluatorSteady : public EvaluatorScene
{
protected:
    void SetUp() override { Build(); }

    /// A scene of its own each time: the fixture's first, then new ones in the same manager.
    void Build()
    {
        if (mParent) {
            mScene = KPqxScene::Create(mManager, "scene");
            mEvaluator = mScene->GetEvaluator();
        }
        AddStack();
        ASSERT_NE(mStack, nullptr);
        mClassic = dynamic_cast<KPqxAnimEvalClassic *>(mEvaluator);
        ASSERT_NE(mClassic, nullptr);
        mEvaluator->SetContext(mStack);
        // A parent and a child as the large scenes have them: pivots, a pre-rotation, a
        // rotation and the translation's X animated in the first layer.
        mParent = AddNode("parent");
        mChild = AddNode("child", mParent);
        mOther = AddNode("other");
        int k = 0;
        for (KPqxNode *lNode : {mParent, mChild}) {
            ++k;
            lNode->LclTranslation.Set(pqxDouble3{{0.125 * k, 0.5, 0.0}});
            lNode->LclRotation.Set(pqxDouble3{{10.0 * k, -5.0, 3.0 * k}});
            lNode->SetRotationPivot(ePqxSourcePivot, KPqxVector4(0.5 * k, -0.25, 0, 1));
            lNode->SetScalingPivot(ePqxSourcePivot, KPqxVector4(0, 0.75, -0.5 * k, 1));
            lNode->SetPreRotation(ePqxSourcePivot, KPqxVector4(4.0 * k, 0, 0, 1));
            lNode->SetRotationActive(true);
            KPqxAnimCurveNode *lCurveNode = mFirst->CreateCurveNode(lNode->LclTranslation);
            ASSERT_NE(lCurveNode, nullptr);
            lCurveNode->SetChannelValue(1, 2.0 * k);
            KPqxAnimCurve *lCurve = lCurveNode->CreateCurve(0);
            ASSERT_NE(lCurve, nullptr);
            lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
            lCurve->AddKey(KTime::kTicksPerSecond, KPqxAnimCurveKey(KTime(KTime::kTicksPerSecond), float(k)));
            (lNode == mParent ? mParentCurveNode : mChildCurveNode) = lCurveNode;
        }
        mChild->LclScaling.Set(pqxDouble3{{1.5, 1.0, 0.5}});
    }

    static KTime At(int pStep) { return KTime(KTime::kTicksPerSecond / 16 * pStep); }

    /// Both global transforms at the time, child first (its query computes the parent).
    std::vector<KPqxAffineMatrix> Main(KTime pTime)
    {
        const KPqxAffineMatrix lChild = mEvaluator->GetNodeGlobalTransform(mChild, pTime);
        return {mEvaluator->GetNodeGlobalTransform(mParent, pTime), lChild,
                mEvaluator->GetNodeGlobalTransform(mOther, pTime)};
    }

    /// The same from an evaluator of its own that computes everything for the first time.
    std::vector<KPqxAffineMatrix> Fresh(KTime pTime)
    {
        KPqxAnimEvalClassic *lFresh = KPqxAnimEvalClassic::Create(mManager, "fresh");
        EXPECT_NE(lFresh, nullptr);
        if (!lFresh)
            return {};
        lFresh->SetContext(mEvaluator->GetContext());
        const KPqxAffineMatrix lChild = lFresh->GetNodeGlobalTransform(mChild, pTime);
        std::vector<KPqxAffineMatrix> lResult{lFresh->GetNodeGlobalTransform(mParent, pTime), lChild,
                                              lFresh->GetNodeGlobalTransform(mOther, pTime)};
        lFresh->Destroy();
        return lResult;
    }

    static bool Same(const std::vector<KPqxAffineMatrix> &a, const std::vector<KPqxAffineMatrix> &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::memcmp(a[i].Buffer(), b[i].Buffer(), 16 * sizeof(double)) != 0)
                return false;
        return true;
    }

    KPqxAnimEvalClassic *mClassic = nullptr;
    KPqxNode *mParent = nullptr;
    KPqxNode *mChild = nullptr;
    KPqxNode *mOther = nullptr;
    KPqxAnimCurveNode *mParentCurveNode = nullptr;
    KPqxAnimCurveNode *mChildCurveNode = nullptr;
};

} // namespace

TEST_F(PqxAnimEvaluatorSteady, ANewTimeSamplesTheCurvesAloneAndAnswersAsAFreshEvaluator)
{
    for (int lStep = 1; lStep <= 3; ++lStep)
        ASSERT_TRUE(Same(Main(At(lStep)), Fresh(At(lStep)))) << "step " << lStep;
    // Another evaluator made moves the change signal: the records are made again once more.
    Main(At(4));
    const int lSteady = mClassic->GetSteadyComputationCount();
    const int lAll = mEvaluator->GetNodeEvaluationCount();
    std::vector<std::vector<KPqxAffineMatrix>> lMain;
    for (int lStep = 5; lStep <= 9; ++lStep)
        lMain.push_back(Main(At(lStep)));
    EXPECT_EQ(mEvaluator->GetNodeEvaluationCount() - lAll, 5 * 3);
    EXPECT_EQ(mClassic->GetSteadyComputationCount() - lSteady, 5 * 3) << "every state from its record";
    for (int lStep = 5; lStep <= 9; ++lStep)
        EXPECT_TRUE(Same(lMain[size_t(lStep - 5)], Fresh(At(lStep)))) << "step " << lStep;
    // Past the last key, where the curve holds its value, and back.
    EXPECT_TRUE(Same(Main(At(40)), Fresh(At(40))));
    EXPECT_TRUE(Same(Main(At(-3)), Fresh(At(-3))));
    // A forced query computes the whole way.
    Main(At(10));
    Main(At(11));
    const int lForcedFrom = mClassic->GetSteadyComputationCount();
    mEvaluator->GetNodeGlobalTransform(mChild, At(12), 0, false, true);
    EXPECT_EQ(mClassic->GetSteadyComputationCount(), lForcedFrom + 1) << "the parent, not forced, from its record";
}

// Each change of something a state's record took from its last computation: the next time
// answers as a fresh evaluator does, and differs from what the scene answered before.
TEST_F(PqxAnimEvaluatorSteady, EveryChangeOfWhatTheRecordKeepsIsSeenAtTheNextTime)
{
    struct Case
    {
        const char *mWhat;
        std::function<void()> mChange;
    };
    KPqxAnimCurve *lChildCurve = nullptr;
    const std::vector<Case> lCases = {
        {"rotation written", [&] { mChild->LclRotation.Set(pqxDouble3{{-20.0, 1.0, 2.0}}); }},
        {"scaling written", [&] { mChild->LclScaling.Set(pqxDouble3{{2.0, 2.0, 2.0}}); }},
        {"the parent's scaling written, taking a record", [&] { mParent->LclScaling.Set(pqxDouble3{{3.0, 1.0, 1.0}}); }},
        {"rotation back to the inherited value", [&] { mChild->LclRotation.SetValueInheritance(1); }},
        {"a channel's value written", [&] { mChildCurveNode->SetChannelValue(1, -7.0); }},
        {"rotation pivot", [&] { mChild->SetRotationPivot(ePqxSourcePivot, KPqxVector4(3, 2, 1, 1)); }},
        {"scaling pivot", [&] { mChild->SetScalingPivot(ePqxSourcePivot, KPqxVector4(-1, 2, 0, 1)); }},
        {"rotation offset", [&] { mChild->SetRotationOffset(ePqxSourcePivot, KPqxVector4(0, 0, 5, 1)); }},
        {"scaling offset", [&] { mChild->SetScalingOffset(ePqxSourcePivot, KPqxVector4(0, 4, 0, 1)); }},
        {"pre-rotation", [&] { mChild->SetPreRotation(ePqxSourcePivot, KPqxVector4(0, 30, 0, 1)); }},
        {"post-rotation", [&] { mChild->SetPostRotation(ePqxSourcePivot, KPqxVector4(0, 0, 25, 1)); }},
        {"rotation order", [&] { mChild->SetRotationOrder(ePqxSourcePivot, ePqxEulerZYX); }},
        {"the rotation limit's active bit alone", [&] { mChild->GetLimits().SetRotationLimitActive(false); }},
        {"rotation off", [&] { mChild->SetRotationActive(false); }},
        {"rotation limits",
         [&] {
             KPqxLimits &lLimits = mChild->GetLimits().GetRotationLimits();
             lLimits.SetMax(KPqxVector4(0, 0, 0, 0));
             lLimits.SetMaxActive(true, true, true);
         }},
        {"translation limits",
         [&] {
             mChild->TranslationActive.Set(true);
             KPqxLimits &lLimits = mChild->GetLimits().GetTranslationLimits();
             lLimits.SetMin(KPqxVector4(0.9, 0, 0, 0));
             lLimits.SetMinActive(true, false, false);
         }},
        {"inherit type", [&] {
             mParent->LclScaling.Set(pqxDouble3{{2.0, 1.0, 1.0}});
             Main(At(5));
             Main(At(6));
             mChild->SetTransformationInheritType(ePqxInheritRrs);
         }},
        {"the class's value of a property the node never wrote", [&] {
             KPqxProperty lClassScaling = mParent->GetClassRootProperty().Find("Lcl Scaling");
             ASSERT_TRUE(lClassScaling.IsValid());
             const pqxDouble3 lValue{{1.0, 0.5, 1.0}};
             lClassScaling.Set(&lValue, ePqxDouble3);
         }},
        {"reparented", [&] { mOther->AddChild(mChild); }},
        {"parent removed", [&] { mParent->RemoveChild(mChild); }},
        {"a curve for the channel Y", [&] {
             KPqxAnimCurve *lCurve = mChildCurveNode->CreateCurve(1);
             ASSERT_NE(lCurve, nullptr);
             lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 5.0f));
             lCurve->AddKey(KTime::kTicksPerSecond, KPqxAnimCurveKey(KTime(KTime::kTicksPerSecond), -5.0f));
         }},
        {"the curve of X disconnected", [&] {
             lChildCurve = mChildCurveNode->GetCurve(0);
             ASSERT_NE(lChildCurve, nullptr);
             mChildCurveNode->DisconnectFromChannel(lChildCurve, 0);
         }},
        {"a key moved", [&] { mChildCurveNode->GetCurve(0)->SetKeyValue(1, 9.0f); }},
        {"the curve node disconnected", [&] { mChildCurveNode->DisconnectAllDstObject(); }},
        {"a rotation curve node", [&] { Animate(mFirst, mChild->LclRotation, KPqxVector4(1, 2, 3)); }},
        {"a rotation curve", [&] {
             KPqxAnimCurve *lCurve = Animate(mFirst, mChild->LclRotation, KPqxVector4(1, 2, 3))->CreateCurve(2);
             ASSERT_NE(lCurve, nullptr);
             lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
             lCurve->AddKey(KTime::kTicksPerSecond, KPqxAnimCurveKey(KTime(KTime::kTicksPerSecond), 90.0f));
         }},
        {"quaternion interpolation", [&] {
             KPqxAnimCurveNode *lRotation = Animate(mFirst, mChild->LclRotation, KPqxVector4(10, 20, 30));
             Main(At(5));
             Main(At(6));
             lRotation->SetQuaternionInterpolation(1);
         }},
        {"the second layer reaches the node", [&] { Animate(mSecond, mChild->LclTranslation, KPqxVector4(1, 1, 1)); }},
        {"the second layer's weight", [&] {
             Animate(mSecond, mChild->LclTranslation, KPqxVector4(1, 1, 1));
             Main(At(5));
             Main(At(6));
             mSecond->Weight.Set(50.0);
         }},
        {"the second layer's blend mode", [&] {
             Animate(mSecond, mChild->LclTranslation, KPqxVector4(1, 1, 1));
             Main(At(5));
             Main(At(6));
             mSecond->BlendMode.Set(int(KPqxAnimLayerBlendMode::Override));
         }},
        {"the first layer muted", [&] { mFirst->Mute.Set(true); }},
        {"the first layer removed", [&] { mStack->RemoveMember(mFirst); }},
        {"a layer added in front", [&] {
             KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "front");
             ASSERT_TRUE(lLayer && mStack->RemoveMember(mFirst) && mStack->AddMember(lLayer) &&
                         mStack->AddMember(mFirst));
         }},
        {"another stack", [&] {
             ASSERT_TRUE(mScene->CreateAnimStack("other"));
             mEvaluator->SetContext(mScene->RootProperty.GetSrcObject<KPqxAnimStack>(1));
         }},
        {"the parent destroyed", [&] { mParent->Destroy(); mParent = mOther; }},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        Build();
        // The first computation of each state makes its record, the next ones use it. Another
        // evaluator made moves the change signal: the one asked before comes first.
        const std::vector<KPqxAffineMatrix> lBefore = Fresh(At(4));
        Main(At(1));
        const int lSteady = mClassic->GetSteadyComputationCount();
        Main(At(2));
        Main(At(3));
        EXPECT_EQ(mClassic->GetSteadyComputationCount(), lSteady + 6);
        lCase.mChange();
        // And at the times after, once the records were made again.
        std::vector<std::vector<KPqxAffineMatrix>> lMain;
        for (int lStep = 4; lStep <= 7; ++lStep)
            lMain.push_back(Main(At(lStep)));
        const std::vector<KPqxAffineMatrix> lFresh = Fresh(At(4));
        EXPECT_FALSE(Same(lBefore, lFresh)) << "the change changes the answer";
        for (int lStep = 4; lStep <= 7; ++lStep)
            EXPECT_TRUE(Same(lMain[size_t(lStep - 4)], lStep == 4 ? lFresh : Fresh(At(lStep)))) << "step " << lStep;
    }
}

// The parent's parent stands still until half a second, then turns: the parent is then computed
// the whole way at each time, and its child, asked after it as in a pass in order, must not take
// the parent's part as the one it knew from before the turn.
TEST_F(PqxAnimEvaluatorSteady, AParentComputedAnewUnderATurningParentIsSeenByItsChild)
{
    mOther->AddChild(mParent);
    KPqxAnimCurveNode *lTurn = Animate(mFirst, mOther->LclRotation, KPqxVector4(0, 0, 0));
    KPqxAnimCurve *lCurve = lTurn ? lTurn->CreateCurve(2) : nullptr;
    ASSERT_NE(lCurve, nullptr);
    lCurve->AddKey(At(8), KPqxAnimCurveKey(At(8), 0.0f));
    lCurve->AddKey(At(16), KPqxAnimCurveKey(At(16), 90.0f));
    std::vector<std::vector<KPqxAffineMatrix>> lMain;
    int lSteadyBeforeTurn = 0;
    for (int lStep = 1; lStep <= 12; ++lStep) {
        const KPqxAffineMatrix lOther = mEvaluator->GetNodeGlobalTransform(mOther, At(lStep));
        const KPqxAffineMatrix lParent = mEvaluator->GetNodeGlobalTransform(mParent, At(lStep));
        lMain.push_back({lParent, mEvaluator->GetNodeGlobalTransform(mChild, At(lStep)), lOther});
        if (lStep == 8)
            lSteadyBeforeTurn = mClassic->GetSteadyComputationCount();
    }
    EXPECT_GE(lSteadyBeforeTurn, 2 * 5) << "the parent and the child from their records before the turn";
    for (int lStep = 1; lStep <= 12; ++lStep)
        EXPECT_TRUE(Same(lMain[size_t(lStep - 1)], Fresh(At(lStep)))) << "step " << lStep;
}

} // namespace pqx_anim_evaluator_test
