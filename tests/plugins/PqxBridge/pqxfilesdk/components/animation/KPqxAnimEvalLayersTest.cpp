// The evaluator's layers: replacing and blending by mode and weight, rotations by channel and
// by layer against Eigen's quaternions, property values, and the quaternion power and slerp.
#include "KPqxAnimEvaluatorFixture.h"

#include "core/math/KPqxQuaternion.h"
#include "core/math/KPqxRotationOrder.h"

#include <cmath>
#include <functional>
#include <random>

namespace pqx_anim_evaluator_test {

namespace {

/// A scene of its own with a stack of two layers and a node at (1, 2, 3).
struct LayerScene
{
    KPqxScene *mScene;
    KPqxAnimEvaluator *mEvaluator;
    KPqxAnimLayer *mFirst, *mSecond;
    KPqxNode *mNode;
};

class PqxAnimEvalLayers : public EvaluatorScene
{
protected:
    PqxAnimEvalLayers()
    {
        AddStack();
        mNode = AddNode("node");
        mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    }

    LayerScene Fresh()
    {
        LayerScene f{KPqxScene::Create(mManager, "layers"), nullptr, nullptr, nullptr, nullptr};
        EXPECT_TRUE(f.mScene->CreateAnimStack("take"));
        KPqxAnimStack *lStack = f.mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        f.mEvaluator = f.mScene->GetEvaluator();
        f.mFirst = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
        f.mSecond = KPqxAnimLayer::Create(f.mScene, "Layer1");
        EXPECT_TRUE(lStack->AddMember(f.mSecond));
        f.mNode = KPqxNode::Create(f.mScene, "node");
        f.mNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
        return f;
    }

    KPqxNode *mNode = nullptr;
};

Eigen::Quaterniond ToEigen(const KPqxQuaternion &q)
{
    return Eigen::Quaterniond(q[3], q[0], q[1], q[2]);
}

KPqxQuaternion FromEigen(const Eigen::Quaterniond &q)
{
    return KPqxQuaternion(q.x(), q.y(), q.z(), q.w());
}

double Distance(const KPqxQuaternion &a, const Eigen::Quaterniond &b)
{
    return (ToEigen(a).coeffs() - b.coeffs()).cwiseAbs().maxCoeff();
}

/// The unit quaternion q^t, as the turn by t times q's angle about q's axis.
Eigen::Quaterniond PowerOf(const Eigen::Quaterniond &q, double t)
{
    const double lAngle = 2.0 * std::acos(q.w());
    return Eigen::Quaterniond(Eigen::AngleAxisd(lAngle * t, q.vec().normalized()));
}

/// The quaternion of the rotation of the angles in the order, the matrix's transpose being the
/// column-vector form Eigen takes.
Eigen::Quaterniond QuaternionOf(const KPqxVector4 &a, int pOrder)
{
    return Eigen::Quaterniond(Eigen::Matrix3d(OrderedTurn(a, pOrder).transpose()));
}

} // namespace

TEST_F(PqxAnimEvalLayers, TheFirstLayerReplacesAndTheOthersBlendByModeAndWeight)
{
    using Mode = KPqxAnimLayerBlendMode;
    struct Case
    {
        const char *mWhat;
        std::function<void(LayerScene &)> mSetUp;
        int mKind; // 0 translation, 1 rotation, 2 scaling
        double mExpected;
    };
    auto Translate = [](KPqxAnimLayer *pLayer, KPqxNode *pNode, double x) {
        Animate(pLayer, pNode->LclTranslation, KPqxVector4(x, 0, 0, 0));
    };
    auto SecondLayer = [](Mode pMode, double pWeight, LayerScene &f) {
        f.mSecond->BlendMode.Set(int(pMode));
        f.mSecond->Weight.Set(pWeight);
    };
    const Case lCases[] = {
        {"no layer animates: the static value", [](LayerScene &) {}, 0, 1.0},
        {"the first layer replaces even at weight 0",
         [&](LayerScene &f) {
             f.mFirst->Weight.Set(0.0);
             Translate(f.mFirst, f.mNode, 7.0);
         },
         0, 7.0},
        {"a muted layer contributes nothing",
         [&](LayerScene &f) {
             Translate(f.mSecond, f.mNode, 10.0);
             f.mSecond->Mute.Set(true);
         },
         0, 1.0},
        {"additive at 50 adds half",
         [&](LayerScene &f) {
             Translate(f.mSecond, f.mNode, 10.0);
             SecondLayer(Mode::Additive, 50.0, f);
         },
         0, 6.0},
        {"override at 50",
         [&](LayerScene &f) {
             Translate(f.mSecond, f.mNode, 10.0);
             SecondLayer(Mode::Override, 50.0, f);
         },
         0, 5.0},
        {"override passthrough at 50",
         [&](LayerScene &f) {
             Translate(f.mSecond, f.mNode, 10.0);
             SecondLayer(Mode::OverridePassthrough, 50.0, f);
         },
         0, 5.5},
        {"the bypass of vectors makes additive an override",
         [&](LayerScene &f) {
             Translate(f.mSecond, f.mNode, 10.0);
             SecondLayer(Mode::Additive, 50.0, f);
             f.mSecond->SetBlendModeBypass(ePqxDouble3, true);
         },
         0, 5.0},
        {"an animated weight is taken at the time",
         [&](LayerScene &f) {
             Translate(f.mSecond, f.mNode, 10.0);
             KPqxAnimCurveNode *lWeight = f.mSecond->CreateCurveNode(f.mSecond->Weight);
             ASSERT_NE(lWeight, nullptr);
             KPqxAnimCurve *lCurve = lWeight->CreateCurve(0);
             ASSERT_NE(lCurve, nullptr);
             lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
             lCurve->AddKey(KTime(100), KPqxAnimCurveKey(KTime(100), 100.0f));
         },
         0, 1.0 + 0.5 * 10.0},
        {"scaling multiplies absolute values",
         [&](LayerScene &f) {
             Animate(f.mFirst, f.mNode->LclScaling, KPqxVector4(3, 1, 1, 0));
             Animate(f.mSecond, f.mNode->LclScaling, KPqxVector4(-2, 1, 1, 0));
         },
         2, 6.0},
        {"additive scaling accumulation adds",
         [&](LayerScene &f) {
             Animate(f.mFirst, f.mNode->LclScaling, KPqxVector4(3, 1, 1, 0));
             Animate(f.mSecond, f.mNode->LclScaling, KPqxVector4(-2, 1, 1, 0));
             f.mSecond->ScaleAccumulationMode.Set(int(KPqxAnimLayerScaleAccumulationMode::Additive));
         },
         2, 1.0},
        {"rotation by channel blends angles as numbers",
         [&](LayerScene &f) {
             Animate(f.mFirst, f.mNode->LclRotation, KPqxVector4(100, 20, 30, 0));
             Animate(f.mSecond, f.mNode->LclRotation, KPqxVector4(100, 10, 10, 0));
             f.mSecond->RotationAccumulationMode.Set(int(KPqxAnimLayerRotationAccumulationMode::ByChannel));
             SecondLayer(Mode::Additive, 50.0, f);
         },
         1, 150.0},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        LayerScene lScene = Fresh();
        c.mSetUp(lScene);
        KPqxAnimEvaluator &e = *lScene.mEvaluator;
        const KTime lTime(50);
        const KPqxVector4 &v = c.mKind == 0   ? e.GetNodeLocalTranslation(lScene.mNode, lTime)
                               : c.mKind == 1 ? e.GetNodeLocalRotation(lScene.mNode, lTime)
                                              : e.GetNodeLocalScaling(lScene.mNode, lTime);
        EXPECT_NEAR(v[0], c.mExpected, 1e-5) << "curves of keys hold floats";
    }
}

TEST_F(PqxAnimEvalLayers, NothingOfTheLayersIsTakenAtTheNoTimeValueOrWithoutAStack)
{
    Animate(mFirst, mNode->LclTranslation, KPqxVector4(7, 0, 0, 0));
    EXPECT_EQ(mEvaluator->GetNodeLocalTranslation(mNode, KTime(KTime::kInfinite))[0], 1.0);
    EXPECT_EQ(mEvaluator->GetNodeLocalTranslation(mNode, KTime(0))[0], 7.0);
    // The stack the evaluator took from the scene ends: the static values answer again.
    mStack->Destroy();
    EXPECT_EQ(mEvaluator->GetContext(), nullptr);
    EXPECT_EQ(mEvaluator->GetNodeLocalTranslation(mNode, KTime(1))[0], 1.0);
}

TEST_F(PqxAnimEvalLayers, RotationsByLayerTurnAsEigensQuaternions)
{
    std::mt19937 lRandom(113);
    std::uniform_real_distribution<double> lAngle(-170.0, 170.0), lWeight(0.0, 1.0);
    for (int i = 0; i < 300; ++i) {
        const KPqxVector4 v(lAngle(lRandom), lAngle(lRandom), lAngle(lRandom), 0);
        const KPqxVector4 x(lAngle(lRandom), lAngle(lRandom), lAngle(lRandom), 0);
        const int lMode = i % 3, lOrder = int(lRandom() % 6);
        const double w = lWeight(lRandom);
        double lValues[3] = {v[0], v[1], v[2]};
        const double lLayer[3] = {x[0], x[1], x[2]};
        KPqxAnimEvalClassic::BlendRotation(lValues, 3, lLayer, lMode, 0, w, 2 * lOrder);

        const Eigen::Quaterniond q1 = QuaternionOf(v, lOrder), q2 = QuaternionOf(x, lOrder);
        // The quaternions the SDK makes of the angles, whichever of ±q they are.
        const Eigen::Quaterniond p1 = ToEigen(KPqxEulerToQuaternion(v, 2 * lOrder));
        const Eigen::Quaterniond p2 = ToEigen(KPqxEulerToQuaternion(x, 2 * lOrder));
        ASSERT_NEAR(std::fabs(p1.dot(q1)), 1.0, 1e-12);
        ASSERT_NEAR(std::fabs(p2.dot(q2)), 1.0, 1e-12);
        Eigen::Quaterniond q;
        if (lMode == 0)
            q = p1 * PowerOf(p2, w);
        else if (lMode == 1)
            q = PowerOf(p2, w);
        else
            q = p1.slerp(w, p2);
        const Eigen::Matrix3d lExpected = q.toRotationMatrix().transpose();
        const Eigen::Matrix3d lGot = OrderedTurn(KPqxVector4(lValues[0], lValues[1], lValues[2], 0), lOrder);
        ASSERT_LE((lGot - lExpected).cwiseAbs().maxCoeff(), 1e-9) << "mode " << lMode << " order " << lOrder;
    }
}

TEST_F(PqxAnimEvalLayers, PropertyValuesBlendEveryUnmutedLayer)
{
    KPqxProperty lNumber = KPqxProperty::CreateOnObject(mNode, DTNumber, "Amount");
    lNumber.ModifyFlag(KPqxProperty::eAnimatable, true);
    const double lOne = 1.0;
    lNumber.Set(&lOne, ePqxDouble);
    Animate(mFirst, lNumber, KPqxVector4(2, 0, 0, 0));
    Animate(mSecond, lNumber, KPqxVector4(3, 0, 0, 0));
    KPqxAnimCurveNode *lValue = mEvaluator->GetPropertyValue(lNumber, KTime(0));
    ASSERT_NE(lValue, nullptr);
    EXPECT_EQ(lValue->GetChannelValue(0, 0.0f), 6.0f) << "the first layer adds too";
    // The same time answers from the cache; an invalidation computes again.
    mSecond->Mute.Set(true);
    EXPECT_EQ(mEvaluator->GetPropertyValue(lNumber, KTime(0))->GetChannelValue(0, 0.0f), 6.0f);
    mEvaluator->InvalidateProperty(&lNumber);
    EXPECT_EQ(mEvaluator->GetPropertyValue(lNumber, KTime(0))->GetChannelValue(0, 0.0f), 3.0f);
    EXPECT_EQ(mEvaluator->GetPropertyValue(lNumber, KTime(KTime::kInfinite))->GetChannelValue(0, 0.0f), 1.0f);
}

TEST(PqxAnimEvalQuaternion, PowerAndSlerpMatchEigen)
{
    std::mt19937 lRandom(31113);
    std::uniform_real_distribution<double> lUnit(0.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        const Eigen::Quaterniond a = Eigen::Quaterniond::UnitRandom(), b = Eigen::Quaterniond::UnitRandom();
        const double t = lUnit(lRandom);
        ASSERT_LE(Distance(KPqxQuaternion::Power(FromEigen(a), t), PowerOf(a, t)), 1e-9);
        ASSERT_LE(Distance(KPqxQuaternion::Slerp(FromEigen(a), FromEigen(b), t), a.slerp(t, b)), 1e-9);
    }
    // A w rounded just past 1 is no rotation, not a NaN.
    const KPqxQuaternion lPast = KPqxQuaternion::Power(KPqxQuaternion(0, 0, 0, std::nextafter(1.0, 2.0)), 0.5);
    EXPECT_FALSE(std::isnan(lPast[3]));
    EXPECT_FALSE(std::isnan(KPqxQuaternion::Power(KPqxQuaternion(0, 0, 0, -std::nextafter(1.0, 2.0)), 0.5)[0]));
}

TEST(PqxAnimEvalQuaternion, NearlyOppositeEndsTurnThroughANormalQuaternion)
{
    std::mt19937 lRandom(7);
    for (int i = 0; i < 100; ++i) {
        const Eigen::Quaterniond a = Eigen::Quaterniond::UnitRandom();
        const Eigen::Quaterniond b(-a.w(), -a.x() + 1e-9, -a.y(), -a.z());
        const double t = (i % 11) / 10.0;
        const Eigen::Quaterniond s = ToEigen(KPqxQuaternion::Slerp(FromEigen(a), FromEigen(b), t));
        ASSERT_NEAR(s.norm(), 1.0, 1e-9) << t;
        ASSERT_NEAR(s.dot(a), std::cos(t * M_PI), 1e-9) << t;
    }
    // From the identity to its negation the result is the far end itself.
    const KPqxQuaternion lEnd = KPqxQuaternion::Slerp(KPqxQuaternion(0, 0, 0, 1), KPqxQuaternion(0, 0, 0, -1), 0.3);
    EXPECT_EQ(lEnd[3], -1.0);
}

} // namespace pqx_anim_evaluator_test
