// Animation layers: their properties and defaults, the bypass mask and the curve nodes made
// through them.
#include "animation/KPqxAnimLayer.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pqxsdk_2012_0::test {
namespace {

// Every test starts from a fresh chain of scene, stack and layer, each made inside the one before.
// The tests hold plain pointers and never destroy the objects themselves.
class PqxAnimLayer : public ManagedObjects
{
protected:
    // The base class's SetUp is not called from here, so mManager has to be ready before this
    // runs. A failed ASSERT in SetUp also keeps the test body from running, so the tests may use
    // mStack and mLayer without checking them.
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        mStack = KPqxAnimStack::Create(mScene, "take");
        ASSERT_NE(mStack, nullptr);
        mLayer = KPqxAnimLayer::Create(mStack, "layer");
        ASSERT_NE(mLayer, nullptr);
    }
    // Shared by the tests for a new layer, a forced construction and a reset, so all three are
    // held to one set of values. EXPECT rather than ASSERT reports every property that is off, not
    // just the first.
    static void ExpectDefaults(const KPqxAnimLayer &pLayer)
    {
        EXPECT_EQ(pLayer.Weight.Get(), 100.0);
        EXPECT_FALSE(pLayer.Mute.Get());
        EXPECT_FALSE(pLayer.Solo.Get());
        EXPECT_FALSE(pLayer.Lock.Get());
        // The outer parentheses keep the commas in the braces from being read as separate macro
        // arguments.
        EXPECT_EQ(pLayer.Color.Get(), (pqxDouble3{{0.8, 0.8, 0.8}}));
        EXPECT_EQ(pLayer.BlendMode.Get(), 0);
        EXPECT_EQ(pLayer.RotationAccumulationMode.Get(), 0);
        EXPECT_EQ(pLayer.ScaleAccumulationMode.Get(), 0);
        EXPECT_EQ(pLayer.BlendModeBypass.Get(), 0u);
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimStack *mStack = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
};

TEST_F(PqxAnimLayer, ANewLayerHoldsTheDefaultsAndOnlyItsWeightIsAnimatable)
{
    ExpectDefaults(*mLayer);
    const KPqxClassId lClass = mLayer->GetClassId();
    EXPECT_EQ(lClass.GetName(), "KPqxAnimLayer");
    EXPECT_EQ(lClass.GetPqxFileTypeName(), "AnimationLayer");
    EXPECT_EQ(lClass.GetObjectNamePrefix(), "AnimLayer::");
    EXPECT_TRUE(lClass.Is(KPqxCollection::ClassId));
    EXPECT_TRUE(mStack->IsMember(mLayer)) << "made in the stack";
    EXPECT_EQ(mLayer->GetScene(), mScene) << "and through it in the scene";
    EXPECT_EQ(mLayer->GetSelf(), mLayer);

    struct Case
    {
        const KPqxProperty &mProperty;
        const char *mName;
        const KPqxDataType &mType;
    };
    const Case lCases[] = {
        {mLayer->Weight, "Weight", DTNumber},
        {mLayer->Mute, "Mute", DTBool},
        {mLayer->Solo, "Solo", DTBool},
        {mLayer->Lock, "Lock", DTBool},
        {mLayer->Color, "Color", DTColor},
        {mLayer->BlendMode, "BlendMode", DTEnum},
        {mLayer->RotationAccumulationMode, "RotationAccumulationMode", DTEnum},
        {mLayer->ScaleAccumulationMode, "ScaleAccumulationMode", DTEnum},
        {mLayer->BlendModeBypass, "BlendModeBypass", DTULongLong},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // The lookup by name must give the very property the member refers to, so a member bound
        // to the wrong name fails here.
        EXPECT_EQ(mLayer->FindProperty(lCase.mName), lCase.mProperty);
        EXPECT_TRUE(lCase.mProperty.GetPropertyDataType() == lCase.mType);
        // The right side is true for the Weight row alone, so the other eight rows demand a clear
        // flag. Wrapping the literal in std::string compares the text and not two pointers.
        EXPECT_EQ(lCase.mProperty.GetFlag(KPqxProperty::eAnimatable), lCase.mName == std::string("Weight"));
    }

    // Create takes either a manager or a containing object, and the cast picks the container form.
    // A null container yields no layer, while the manager form below makes one that is connected
    // to nothing.
    EXPECT_EQ(KPqxAnimLayer::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
    KPqxAnimLayer *lLoose = KPqxAnimLayer::Create(mManager, "loose");
    ASSERT_NE(lLoose, nullptr);
    EXPECT_EQ(lLoose->RootProperty.GetDstObjectCount(), 0) << "connected to nothing";
}

TEST_F(PqxAnimLayer, ConstructionKeepsTheClassValuesUnlessForced)
{
    // The class keeps its own root property, and new objects take their starting values from it.
    // The 40 has to be written there before the second layer is created.
    KPqxProperty lClassWeight = mLayer->GetClassRootProperty().Find("Weight");
    ASSERT_TRUE(lClassWeight.IsValid());
    const double lTemplateWeight = 40.0;
    ASSERT_TRUE(lClassWeight.Set(&lTemplateWeight, ePqxDouble));

    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mStack, "second");
    ASSERT_NE(lLayer, nullptr);
    EXPECT_EQ(lLayer->Weight.Get(), 40.0) << "the value the class holds";
    EXPECT_TRUE(lLayer->Weight.GetFlag(KPqxProperty::eAnimatable));

    // Two more values are moved off their defaults, so the forced construction has something to
    // overwrite besides the inherited weight.
    lLayer->Mute.Set(true);
    lLayer->BlendMode.Set(int(KPqxAnimLayerBlendMode::OverridePassthrough));
    // With true, the built-in defaults win over both sources: Mute and BlendMode set on the
    // object, and the 40 from the class, which becomes 100 again.
    ASSERT_TRUE(lLayer->ConstructProperties(true));
    ExpectDefaults(*lLayer);
}

TEST_F(PqxAnimLayer, ResetWritesTheDefaultsBack)
{
    mLayer->Weight.Set(25.0);
    mLayer->Solo.Set(true);
    mLayer->Color.Set(pqxDouble3{{1.0, 0.0, 0.5}});
    mLayer->ScaleAccumulationMode.Set(int(KPqxAnimLayerScaleAccumulationMode::Additive));
    mLayer->RotationAccumulationMode.Set(int(KPqxAnimLayerRotationAccumulationMode::ByChannel));
    // The value 6 sets bits 1 and 2, so Reset has a mask to clear.
    mLayer->BlendModeBypass.Set(6);
    mLayer->Reset();
    ExpectDefaults(*mLayer);
    EXPECT_TRUE(mLayer->Weight.GetFlag(KPqxProperty::eAnimatable)) << "flags stay";
}

TEST_F(PqxAnimLayer, TheBypassMaskTakesTypesOneToTwentyFour)
{
    // Each call changes one bit and keeps the others: after both calls bits 12 and 9 are set, and
    // switching bool off again leaves bit 12 alone.
    mLayer->SetBlendModeBypass(ePqxDouble, true);
    mLayer->SetBlendModeBypass(ePqxBool, true);
    EXPECT_EQ(mLayer->BlendModeBypass.Get(), (uint64_t(1) << 12) | (uint64_t(1) << 9));
    EXPECT_TRUE(mLayer->GetBlendModeBypass(ePqxDouble));
    EXPECT_FALSE(mLayer->GetBlendModeBypass(ePqxFloat));
    mLayer->SetBlendModeBypass(ePqxBool, false);
    EXPECT_EQ(mLayer->BlendModeBypass.Get(), uint64_t(1) << 12);

    // Types 0 and 25 are outside the mask.
    mLayer->SetBlendModeBypass(ePqxUndefined, true);
    mLayer->SetBlendModeBypass(EPqxType(25), true);
    EXPECT_EQ(mLayer->BlendModeBypass.Get(), uint64_t(1) << 12);

    // 24 stands for every type: bits 0 to 23, or none.
    mLayer->SetBlendModeBypass(EPqxType(24), true);
    // 16777215 is 2 to the power of 24, minus 1, which is exactly bits 0 to 23 set.
    EXPECT_EQ(mLayer->BlendModeBypass.Get(), 16777215u);
    EXPECT_FALSE(mLayer->GetBlendModeBypass(EPqxType(24))) << "not a readable type";
    EXPECT_TRUE(mLayer->GetBlendModeBypass(ePqxDateTime)) << "type 23, the last readable one";
    // Writing the property directly goes around the type check of SetBlendModeBypass and fills the
    // bits above 23 too. With every bit set, the two false answers below can only come from a
    // check of the type, not from a clear bit.
    mLayer->BlendModeBypass.Set(~uint64_t(0));
    EXPECT_EQ(mLayer->BlendModeBypass.Get(), ~uint64_t(0)) << "all 64 bits kept";
    EXPECT_FALSE(mLayer->GetBlendModeBypass(EPqxType(24)));
    EXPECT_FALSE(mLayer->GetBlendModeBypass(ePqxUndefined));
    // Switching all types off starts from 64 set bits and must end at 0, so it clears the whole
    // value and not only bits 0 to 23.
    mLayer->SetBlendModeBypass(EPqxType(24), false);
    EXPECT_EQ(mLayer->BlendModeBypass.Get(), 0u);
}

TEST_F(PqxAnimLayer, CreatesCurveNodesOnlyForAnimatablePropertiesInAScene)
{
    KPqxProperty lOffset = KPqxProperty::CreateOnObject(mScene, DTVector, "Offset");
    KPqxProperty lFixed = KPqxProperty::CreateOnObject(mScene, DTVector, "Fixed");
    lOffset.ModifyFlag(KPqxProperty::eAnimatable, true);
    // The count is taken after both properties exist, so any object left behind by a refused call
    // would show up in the comparison below.
    const int lObjects = mManager->GetObjectCount();

    EXPECT_EQ(mLayer->CreateCurveNode(lFixed), nullptr);
    KPqxProperty lInvalid;
    EXPECT_EQ(mLayer->CreateCurveNode(lInvalid), nullptr);
    KPqxAnimLayer *lLoose = KPqxAnimLayer::Create(mManager, "loose");
    EXPECT_EQ(lLoose->CreateCurveNode(lOffset), nullptr) << "a layer in no scene";
    EXPECT_EQ(mManager->GetObjectCount(), lObjects + 1) << "only the loose layer was made";
    // A refused call must leave the property as it was: no curve node connected and no animated
    // flag, even though lOffset itself is animatable.
    EXPECT_EQ(lOffset.GetSrcObjectCount(), 0);
    EXPECT_FALSE(lOffset.GetFlag(KPqxProperty::eAnimated));

    // The same property works with a layer that is in a scene. One call makes the node a member of
    // the layer, connects it as a source of the property, marks the property animated and gives it
    // a channel for each of the vector's three components.
    KPqxAnimCurveNode *lNode = mLayer->CreateCurveNode(lOffset);
    ASSERT_NE(lNode, nullptr);
    EXPECT_TRUE(mLayer->IsMember(lNode));
    EXPECT_TRUE(lOffset.IsConnectedSrcObject(lNode));
    EXPECT_TRUE(lOffset.GetFlag(KPqxProperty::eAnimated));
    EXPECT_EQ(lNode->GetScene(), mScene);
    EXPECT_EQ(lNode->GetChannelsCount(), 3);

    // The layer's weight can be animated in the layer itself.
    KPqxAnimCurveNode *lWeight = mLayer->CreateCurveNode(mLayer->Weight);
    ASSERT_NE(lWeight, nullptr);
    EXPECT_STREQ(lWeight->GetChannel(0).GetName().BufferConst(), "Weight");
    // The channel starts from the property's present value, the default weight of 100, held as a
    // float.
    EXPECT_EQ(lWeight->GetChannelValue(0, 0.0f), 100.0f);
}

} // namespace
} // namespace pqxsdk_2012_0::test
