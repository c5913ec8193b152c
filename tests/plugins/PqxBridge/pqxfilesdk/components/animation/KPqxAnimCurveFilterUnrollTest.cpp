// The unroll filter over the animation curves of a rotation curve node: continuity through
// temporaries that do not outlive it, flipped tangents, and every refusal.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

#include "FilterRefusalTable.h"
#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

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
        KPqxAnimCurveNode *lNode = mLayer->CreateCurveNode(mNode->LclRotation);
        for (int c = 0; lNode && c < 3; ++c) {
            KFCurve *lCurve = lNode->CreateCurve(c)->GetKFCurve();
            for (size_t k = 0; k < pKeys.size(); ++k) {
                KTime lTime;
                lTime.SetSeconds(double(k));
                KFCurveKeyRecord lKey;
                lKey.Set(lTime, pKeys[k][size_t(c)],
                         pTangentMode ? KFCurveKeyAttribute::eInterpolationCubic : KFCurveKeyAttribute::eInterpolationLinear,
                         pTangentMode, 5.0f, 5.0f, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
                lCurve->AddKey(lTime, lKey);
            }
        }
        return lNode;
    }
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
    KPqxAnimCurveNode *lRotation = Rotation({{170, 0, 0}, {-170, 0, 0}, {-160, 0, 0}});
    KPqxAnimCurveFilterUnroll lUnroll;
    EXPECT_STREQ(lUnroll.GetName(), "Unroll Filter");
    EXPECT_TRUE(lUnroll.NeedsApplyToCurveNode(*lRotation));
    EXPECT_EQ(lUnroll.GetRotationKind(), 2);
    const int lObjects = mScene->GetSrcObjectCount();
    EXPECT_TRUE(lUnroll.ApplyToCurveNode(*lRotation));
    EXPECT_EQ(Channel(lRotation, 0), (std::vector<float>{170, 190, 200}));
    EXPECT_EQ(mScene->GetSrcObjectCount(), lObjects) << "the temporaries are gone";
    EXPECT_FALSE(lUnroll.ApplyToCurve(*lRotation->GetCurve(0)));
    EXPECT_FALSE(lUnroll.ApplyToAnimStack(nullptr));
}

TEST_F(PqxAnimUnrollFilter, FlippedUserKeysGetFlatAutoTangentsWhenAsked)
{
    for (bool lReset : {false, true}) {
        SCOPED_TRACE(lReset);
        KPqxAnimCurveNode *lRotation = Rotation({{0, 0, 0}, {190, 170, 190}}, KFCurveKeyAttribute::eTangentUser);
        KPqxAnimCurveFilterUnroll lUnroll;
        lUnroll.SetResetFlippedTangents(lReset);
        EXPECT_TRUE(lUnroll.ApplyToCurveNode(*lRotation));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(Channel(lRotation, c), (std::vector<float>{0, 10})) << c;
            KFCurve *lCurve = lRotation->GetCurve(c)->GetKFCurve();
            EXPECT_EQ(lCurve->GetKeyTangentMode(1, true), lReset ? 0x6100u : KFCurveKeyAttribute::eTangentUser);
        }
        mLayer->DisconnectAllSrcObject();
    }
}

TEST_F(PqxAnimUnrollFilter, RefusalsLeaveTheCurvesAlone)
{
    KPqxAnimCurveNode *lRotation = Rotation({{170, 0, 0}, {-170, 0, 0}});
    KPqxAnimCurveNode *lTranslation = mLayer->CreateCurveNode(mNode->LclTranslation);
    for (int c = 0; c < 3; ++c)
        lTranslation->CreateCurve(c)->GetKFCurve()->AddKey(KTime(0), KFCurveKeyRecord());
    KPqxAnimCurveNode *lBare = mLayer->CreateCurveNode(mNode->LclScaling);
    KPqxAnimCurve *lEmpty[3] = {KPqxScene::CreateAnimCurve(mScene, "a"), KPqxScene::CreateAnimCurve(mScene, "b"),
                                KPqxScene::CreateAnimCurve(mScene, "c")};
    KPqxAnimCurve *lPair[2] = {lRotation->GetCurve(0), lRotation->GetCurve(1)};
    KPqxAnimCurveFilterUnroll lUnroll;
    ExpectFilterRefusals(lUnroll, {
        {"not animated", [&] { return lUnroll.ApplyToCurveNode(*lBare); }, 0,
         "Unroll Filter. Not all channels are animated"},
        {"translation", [&] { return lUnroll.ApplyToCurveNode(*lTranslation); }, 2, "Unroll Filter. Not a Rotation node!"},
        {"two curves", [&] { return lUnroll.ApplyToCurveArray(lPair, 2); }, 3, "Unroll Filter. Not enough animation curves."},
        {"no key", [&] { return lUnroll.ApplyToCurveArray(lEmpty, 3); }, 0, "No key"}}, [&] { EXPECT_EQ(Channel(lRotation, 0), (std::vector<float>{170, -170})); });
    for (KPqxAnimCurve *lCurve : lEmpty)
        lCurve->Destroy();
}

} // namespace
} // namespace pqxsdk_2012_0::test
