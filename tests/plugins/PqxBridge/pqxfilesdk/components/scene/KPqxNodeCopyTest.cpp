// A node copied from another, its construction, type flags, animation interval and character
// links.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_node_copy_test {

// Gives the tests a scene and a shortcut for nodes in it. The copy tests fill a source, copy it
// onto a second node and read the result back through getters, properties and the transform cache;
// object counts taken from the manager show which attributes were created or ended on the way.
class PqxNodeCopy : public ManagedObjects
{
protected:
    PqxNodeCopy()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }
    ~PqxNodeCopy() override
    {
        // The manager is destroyed here, before the base destructor runs, and the pointer is
        // cleared so that the base is not left with a dangling one.
        mManager->Destroy();
        mManager = nullptr;
    }

    KPqxNode *Node(const char *pName) { return KPqxNode::Create(mScene, pName); }

    KPqxScene *mScene;
};

/// A node with every value a copy takes set apart from the defaults.
KPqxNode *FilledSource(KPqxScene *pScene, KPqxNode *pTarget)
{
    KPqxNode *lSource = KPqxNode::Create(pScene, "source");
    lSource->SetTarget(pTarget);
    lSource->SetPostTargetRotation({1, 2, 3});
    lSource->SetUpTargetRotation({4, 5, 6});
    // The camera goes in first and the null second; the copy test expects its clones at indices 0
    // and 1 in that order.
    lSource->AddNodeAttribute(KPqxCamera::Create(pScene, "camera"));
    lSource->AddNodeAttribute(KPqxNull::Create(pScene, "null"));
    lSource->SetShadingMode(5);
    lSource->SetMultiLayer(true);
    lSource->SetMultiTake(0);
    // In the source set, the rotation pivot and the scaling offset are the two values that show as
    // bits in the cache's mFlags. The destination set gets a pre-rotation further down, to prove
    // that its values stay out of the cache.
    lSource->SetRotationPivot(ePqxSourcePivot, {1, 0, 0});
    lSource->SetScalingOffset(ePqxSourcePivot, {0, 2, 0});
    lSource->SetGeometricRotation(ePqxSourcePivot, {0, 0, 30});
    lSource->SetRotationOrder(ePqxSourcePivot, ePqxEulerYXZ);
    lSource->SetRotationSpaceForLimitOnly(ePqxSourcePivot, true);
    lSource->SetQuaternionInterpolation(ePqxSourcePivot, ePqxQuatInterpAuto);
    lSource->SetPreRotation(ePqxDestinationPivot, {0, 90, 0});
    lSource->SetGeometricScaling(ePqxDestinationPivot, {2, 2, 2});
    lSource->SetPivotState(ePqxSourcePivot, ePqxPivotActive);
    lSource->GetLimits().SetScalingLimitActive(true);
    lSource->GetLimits().GetScalingLimits().SetMin({0.5, 0.5, 0.5});
    lSource->SetCullingMode(eCullingOnCW);
    lSource->LclTranslation.Set(pqxDouble3{{7, 8, 9}});
    // The property is a separate store from the pivot set, so the same offset is written to both
    // and the copy test checks both.
    lSource->ScalingOffset.Set(pqxDouble3{{0, 2, 0}});
    return lSource;
}

TEST_F(PqxNodeCopy, WhatReachesTheCopy)
{
    KPqxNode *lTarget = Node("target");
    KPqxNode *lSource = FilledSource(mScene, lTarget);
    KPqxNode *lCopy = Node("copy");
    // Held by the copy alone, so replacing the copy's attributes must end it. The test
    // AnAttributeHeldElsewhereOutlivesTheCopy covers the opposite case.
    KPqxNull *lOldDefault = KPqxNull::Create(mScene, "old");
    lCopy->AddNodeAttribute(lOldDefault);
    const int lObjectsBefore = mManager->GetObjectCount();
    lCopy->Copy(*lSource);

    EXPECT_EQ(lCopy->GetTarget(), lTarget);
    EXPECT_EQ(lCopy->GetPostTargetRotation()[2], 3.0);
    EXPECT_EQ(lCopy->GetUpTargetRotation()[0], 4.0);
    ASSERT_EQ(lCopy->GetNodeAttributeCount(), 2);
    EXPECT_NE(lCopy->GetNodeAttributeByIndex(0), lSource->GetNodeAttributeByIndex(0)) << "clones";
    EXPECT_EQ(lCopy->GetNodeAttributeByIndex(0)->GetClassId(), KPqxCamera::ClassId);
    EXPECT_EQ(lCopy->GetNodeAttributeByIndex(1)->GetClassId(), KPqxNull::ClassId);
    EXPECT_EQ(mManager->GetObjectCount(), lObjectsBefore + 2 - 1) << "two clones, the old default ended";
    EXPECT_EQ(lCopy->GetShadingMode(), 5);
    EXPECT_TRUE(lCopy->GetMultiLayer());
    EXPECT_EQ(lCopy->GetMultiTake(), 0);
    EXPECT_EQ(lCopy->GetRotationPivot(ePqxSourcePivot)[0], 1.0);
    EXPECT_EQ(lCopy->GetScalingOffset(ePqxSourcePivot)[1], 2.0) << "the whole set, so the copy evaluates alike";
    // Compared for equality, so any further bit fails too; the geometric rotation of the same set
    // adds none here.
    EXPECT_EQ(lCopy->GetTransformCache().mFlags,
              KPqxNodeTransformCache::eRotationPivotBit | KPqxNodeTransformCache::eScalingOffsetBit);
    EXPECT_EQ(lCopy->GetGeometricRotation(ePqxSourcePivot)[2], 30.0);
    EPqxRotationOrder lOrder;
    lCopy->GetRotationOrder(ePqxSourcePivot, lOrder);
    EXPECT_EQ(lOrder, ePqxEulerYXZ);
    // The cache keeps twice the order's number: YXZ is 3, which gives 6.
    EXPECT_EQ(lCopy->GetTransformCache().mRotationOrderCode, 6);
    EXPECT_TRUE(lCopy->GetRotationSpaceForLimitOnly(ePqxSourcePivot));
    EXPECT_EQ(lCopy->GetQuaternionInterpolation(ePqxSourcePivot), ePqxQuatInterpAuto);
    EXPECT_EQ(lCopy->GetPreRotation(ePqxDestinationPivot)[1], 90.0);
    EXPECT_EQ(lCopy->GetGeometricScaling(ePqxDestinationPivot)[0], 2.0);
    EXPECT_EQ(lCopy->GetTransformCache().mRotationFlags, 0u) << "set 1 stays out of the cache";
    EXPECT_EQ(lCopy->GetPivotState(ePqxSourcePivot), ePqxPivotReference) << "states are not copied";
    EXPECT_TRUE(lCopy->GetLimits().GetScalingLimitActive());
    EXPECT_EQ(lCopy->GetLimits().GetScalingLimits().GetMin()[1], 0.5);
    // The limit values are taken over, but the link back to the limited node must go on naming the
    // copy and not the source.
    EXPECT_EQ(lCopy->GetLimits().GetLimitedNode(), lCopy);
    EXPECT_EQ(lCopy->GetCullingMode(), eCullingOnCW);
    EXPECT_STREQ(lCopy->GetName(), "source");
    EXPECT_EQ(lCopy->LclTranslation.Get()[2], 9.0);
    EXPECT_EQ(lCopy->ScalingOffset.Get()[1], 2.0);
    // The source did not set this property directly: SetQuaternionInterpolation on the source set
    // writes it as well.
    EXPECT_EQ(lCopy->QuaternionInterpolate.Get(), int(ePqxQuatInterpAuto));
    // Both matrices are compared exactly, without a tolerance. With rotation and scaling left
    // alone the pivot cancels out and the scaling offset adds to the translation, so (7, 8, 9)
    // becomes (7, 10, 9).
    const KPqxAffineMatrix lSourceLocal = lSource->EvaluateLocalTransform();
    EXPECT_TRUE(lCopy->EvaluateLocalTransform() == lSourceLocal) << "the copy evaluates like its source";

    // Copy replaces the attributes of its target, which in this case are also those to be cloned,
    // so the call has to leave the node untouched.
    lCopy->Copy(*lCopy);
    EXPECT_EQ(lCopy->GetNodeAttributeCount(), 2) << "a node is not copied from itself";
}

TEST_F(PqxNodeCopy, AnAttributeHeldElsewhereOutlivesTheCopy)
{
    KPqxNode *lSource = Node("source");
    KPqxNode *lCopy = Node("copy");
    KPqxNode *lHolder = Node("holder");
    KPqxNull *lShared = KPqxNull::Create(mScene, "shared");
    lCopy->AddNodeAttribute(lShared);
    lHolder->AddNodeAttribute(lShared);
    // The source has no attributes, so the copy ends with none and lets go of the shared one.
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetNodeAttributeCount(), 0);
    EXPECT_EQ(lHolder->GetNodeAttribute(), lShared);
    // The equal pointer above does not prove that the object still exists, so the list of live
    // objects is asked as well.
    EXPECT_TRUE(IsListed(lShared));
}

TEST_F(PqxNodeCopy, VisibilityIsCopiedAsOnOrOff)
{
    // The rule is "not equal to zero", neither a threshold nor rounding: 0.25 and -2 become 1. A
    // NaN compares unequal to zero and so also counts as on.
    const struct
    {
        double mValue;
        double mCopied;
    } lCases[] = {{0.0, 0.0}, {0.25, 1.0}, {1.0, 1.0}, {-2.0, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}};
    for (const auto &c : lCases) {
        KPqxNode *lSource = Node("source");
        KPqxNode *lCopy = Node("copy");
        lSource->Visibility.Set(c.mValue);
        lCopy->Copy(*lSource);
        EXPECT_EQ(lCopy->Visibility.Get(), c.mCopied) << c.mValue;
    }
}

TEST_F(PqxNodeCopy, ConstructionResetsOnlyANodeWithoutSource)
{
    KPqxNode *lNode = Node("node");
    EXPECT_EQ(lNode->GetShadingMode(), 3);
    EXPECT_EQ(lNode->Visibility.Get(), 1.0);
    EXPECT_EQ(lNode->GetPivotState(ePqxSourcePivot), ePqxPivotReference);

    // Both values are moved away from what construction gives, 1.0 and 3, so the instance shows
    // which of them comes from its source. The shading mode starts again at 3, while the
    // visibility stays at 0.
    lNode->Visibility.Set(0.0);
    lNode->SetShadingMode(1);
    KPqxNode *lInstance =
        static_cast<KPqxNode *>(mManager->CreateObject(KPqxNode::ClassId, "instance", nullptr, lNode));
    ASSERT_NE(lInstance, nullptr);
    EXPECT_EQ(lInstance->GetShadingMode(), 3);
    EXPECT_EQ(lInstance->Visibility.Get(), 0.0) << "a node made from a source keeps its values";

    lNode->SetRotationPivot(ePqxSourcePivot, {1, 2, 3});
    lNode->SetPivotState(ePqxDestinationPivot, ePqxPivotActive);
    // The reset covers both sets, their states included, and brings the cache back in step.
    // Setting the state to reference would not do, since an active set ignores that.
    lNode->ResetTransformData();
    EXPECT_EQ(lNode->GetRotationPivot(ePqxSourcePivot)[0], 0.0);
    EXPECT_EQ(lNode->GetTransformCache().mFlags, 0u);
    EXPECT_EQ(lNode->GetPivotState(ePqxDestinationPivot), ePqxPivotReference);
}

TEST_F(PqxNodeCopy, TypeFlagsComeFromTheDefaultAttribute)
{
    KPqxNode *lNode = Node("node");
    KStringList lFlags = lNode->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "Null");
    lNode->SetNodeAttribute(KPqxCamera::Create(mScene, "camera"));
    lFlags = lNode->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "Camera");
}

TEST_F(PqxNodeCopy, AnimationIntervalOfTheFirstStack)
{
    KPqxNode *lNode = Node("node");
    const KTime lSecond(KTime::kTicksPerSecond);
    // Start and stop both lie at two seconds, a value the keys at one and three seconds cannot
    // produce, so a span left alone can be told from one that was written.
    KTimeSpan lSpan{KTime(2 * lSecond.Get()), KTime(2 * lSecond.Get())};
    EXPECT_FALSE(lNode->GetAnimationInterval(lSpan));
    EXPECT_EQ(lSpan.mStart.Get(), 2 * lSecond.Get()) << "the span is left without stacks";

    ASSERT_TRUE(mScene->CreateAnimStack("take"));
    EXPECT_FALSE(lNode->GetAnimationInterval(lSpan)) << "no keys";
    EXPECT_FALSE(lNode->GetAnimationInterval(lSpan, nullptr, 1)) << "no such layer";
    KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>();
    // No layer is created in this test: CreateAnimStack brings the first one along. That is why
    // layer index 1 is missing above, while index 0 exists and merely has no keys.
    KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>();
    KPqxAnimCurveNode *lCurveNode = lLayer->CreateCurveNode(lNode->LclTranslation);
    ASSERT_NE(lCurveNode, nullptr);
    KPqxAnimCurve *lCurve = lCurveNode->CreateCurve(0);
    ASSERT_NE(lCurve, nullptr);
    for (int64_t lSeconds : {1, 3})
        lCurve->AddKey(KTime(lSeconds * lSecond.Get()), KPqxAnimCurveKey(KTime(lSeconds * lSecond.Get()), 1.0f));
    EXPECT_TRUE(lNode->GetAnimationInterval(lSpan));
    EXPECT_EQ(lSpan.mStart.Get(), lSecond.Get());
    EXPECT_EQ(lSpan.mStop.Get(), 3 * lSecond.Get());

    // Start holds the largest time and stop the most negative one, so the result is one to three
    // seconds whether the call overwrites the values or widens the interval they describe.
    KTime lStart(std::numeric_limits<int64_t>::max()), lStop(-std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(lNode->GetAnimationInterval(lStart, lStop, lStack, 0));
    EXPECT_EQ(lStart.Get(), lSecond.Get());
    EXPECT_EQ(lStop.Get(), 3 * lSecond.Get());
}

TEST_F(PqxNodeCopy, CharacterLinksKeepTheirOrder)
{
    KPqxNode *lNode = Node("node");
    KPqxObject *a = Node("a"), *b = Node("b");
    // The return value is the index of the new link. The same object may be linked more than once
    // as long as the other values differ, as the third call shows.
    EXPECT_EQ(lNode->AddCharacterLink(a, 0, 5, 0), 0);
    EXPECT_EQ(lNode->AddCharacterLink(b, 1, 6, 0), 1);
    EXPECT_EQ(lNode->AddCharacterLink(a, 3, 7, 2), 2);
    EXPECT_EQ(lNode->RemoveCharacterLink(b, 1, 6, 1), -1) << "all four must match";
    EXPECT_EQ(lNode->RemoveCharacterLink(b, 1, 6, 0), 1);
    ASSERT_EQ(lNode->GetCharacterLinkCount(), 2);
    KPqxObject *lObject = nullptr;
    int lKind = -1, lId = -1, lSub = -1;
    // Removing index 1 closed the gap, so the link added third is now found there.
    ASSERT_TRUE(lNode->GetCharacterLink(1, &lObject, &lKind, &lId, &lSub));
    EXPECT_TRUE(lObject == a && lKind == 3 && lId == 7 && lSub == 2);
    EXPECT_EQ(lNode->FindCharacterLink(a, 0, 5, 0), 0);
    EXPECT_EQ(lNode->FindCharacterLink(nullptr, 0, 5, 0), -1);
    EXPECT_EQ(lNode->RemoveCharacterLink(nullptr, 0, 5, 0), -1);
    // With two links left, index 2 is just past the end. That index, a negative one and a null
    // output pointer are each refused with false.
    EXPECT_FALSE(lNode->GetCharacterLink(2, &lObject, &lKind, &lId, &lSub));
    EXPECT_FALSE(lNode->GetCharacterLink(-1, &lObject, &lKind, &lId, &lSub));
    EXPECT_FALSE(lNode->GetCharacterLink(0, &lObject, nullptr, &lId, &lSub));
}

} // namespace pqx_node_copy_test
