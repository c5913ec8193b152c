// A property's curve nodes in the layers of a scene's stacks and the curves of their channels,
// found and made on demand, and the class-tested casts to layers and curve nodes.
#include "core/properties/KPqxProperty.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_animation_binding_test {

/// A scene with the stack "Take" (layers "Layer0" and "Layer1") and a node with an animatable
/// vector property "Offset", a scalar "Weight" and a property "Fixed" that is not animatable.
class KPqxAnimationBinding : public ManagedObjects
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the stack, the
    // layers and the properties without checking them again.
    void SetUp() override
    {
        mScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(mScene->CreateAnimStack("Take"));
        mStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>();
        ASSERT_NE(mStack, nullptr);
        // CreateAnimStack has already put a layer into the stack, so member 0 exists before
        // anything is added by hand. Layer1 is added after it, which keeps mLayer0 the first
        // layer; the look-ups that go through the stack rely on this order.
        mLayer0 = KPqxCast<KPqxAnimLayer>(mStack->GetMember(0));
        ASSERT_NE(mLayer0, nullptr);
        mLayer1 = KPqxAnimLayer::Create(mScene, "Layer1");
        ASSERT_TRUE(mStack->AddMember(mLayer1));
        mNode = KPqxNode::Create(mScene, "node");
        mOffset = Animatable(mNode, DTVector, "Offset");
        mWeight = Animatable(mNode, DTNumber, "Weight");
        // Made without the Animatable helper, so eAnimatable stays unset and requests to create a
        // curve node or a curve for it give null.
        mFixed = KPqxProperty::CreateOnObject(mNode, DTVector, "Fixed");
    }
    // Creates the property on the object and sets eAnimatable afterwards. Without that flag
    // GetCurveNode returns null even when it is asked to create.
    static KPqxProperty Animatable(KPqxObject *pObject, const KPqxDataType &pType, const char *pName)
    {
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(pObject, pType, pName);
        lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
        return lProperty;
    }
    // Collects the names in channel index order, so one comparison checks the count, the order and
    // the spelling together.
    static std::vector<std::string> ChannelNames(const KPqxAnimCurveNode *pNode)
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pNode->GetChannelsCount(); ++i)
            lNames.push_back(pNode->GetChannel(i).GetName().BufferConst());
        return lNames;
    }

    // The fixture holds plain pointers and destroys none of them itself; the objects are made
    // through mManager or through mScene.
    KPqxScene *mScene = nullptr;
    KPqxAnimStack *mStack = nullptr;
    KPqxAnimLayer *mLayer0 = nullptr;
    KPqxAnimLayer *mLayer1 = nullptr;
    KPqxNode *mNode = nullptr;
    KPqxProperty mOffset;
    KPqxProperty mWeight;
    KPqxProperty mFixed;
};

TEST_F(KPqxAnimationBinding, FindsTheCurveNodeOfTheLayerAndMakesItOnRequest)
{
    // Layer1's curve node is made first, so the property already has one when Layer0 is asked. A
    // look-up that ignored the layer would return lOther instead of null.
    KPqxAnimCurveNode *lOther = mOffset.GetCurveNode(mLayer1, true);
    ASSERT_NE(lOther, nullptr);
    EXPECT_EQ(mOffset.GetCurveNode(mLayer0, false), nullptr) << "the only curve node is another layer's";

    KPqxAnimCurveNode *lNode = mOffset.GetCurveNode(mLayer0, true);
    ASSERT_NE(lNode, nullptr);
    EXPECT_NE(lNode, lOther);
    EXPECT_EQ(mOffset.GetCurveNode(mLayer0, false), lNode);
    EXPECT_EQ(mOffset.GetCurveNode(mLayer1, false), lOther);
    // The new curve node is linked twice: as a member of its layer and as a source of the
    // property. Both curve nodes are made for the same property, so membership is what differs
    // between them.
    EXPECT_TRUE(mLayer0->IsMember(lNode));
    EXPECT_FALSE(mLayer1->IsMember(lNode));
    EXPECT_TRUE(mOffset.IsConnectedSrcObject(lNode));
    EXPECT_TRUE(mOffset.GetFlag(KPqxProperty::eAnimated));
    EXPECT_EQ(lNode->GetScene(), mScene);
    EXPECT_STREQ(lNode->GetName(), "Offset");
    EXPECT_EQ(ChannelNames(lNode), (std::vector<std::string>{"X", "Y", "Z"}));

    // CreateCurveNode makes a node without looking for one first in this test. A scalar gets a
    // single channel that carries the property's own name, while vectors of three and four
    // components get X, Y, Z and X, Y, Z, W.
    KPqxAnimCurveNode *lScalar = mWeight.CreateCurveNode(mLayer0);
    ASSERT_NE(lScalar, nullptr);
    EXPECT_EQ(ChannelNames(lScalar), (std::vector<std::string>{"Weight"}));
    KPqxAnimCurveNode *lFour = Animatable(mNode, DTVector4, "Tint").GetCurveNode(mLayer0, true);
    ASSERT_NE(lFour, nullptr);
    EXPECT_EQ(ChannelNames(lFour), (std::vector<std::string>{"X", "Y", "Z", "W"}));
}

TEST_F(KPqxAnimationBinding, MakesNothingWhereSomethingIsMissing)
{
    // Counted before the failing calls, so an object that one of them made and left behind would
    // show up in the comparison at the end.
    const int lObjects = mManager->GetObjectCount();
    EXPECT_EQ(mFixed.GetCurveNode(mLayer0, true), nullptr) << "not animatable";
    EXPECT_EQ(mFixed.CreateCurveNode(mLayer0), nullptr);
    EXPECT_EQ(mFixed.GetCurve(mLayer0, "Fixed", "X", true), nullptr);
    EXPECT_FALSE(mFixed.GetFlag(KPqxProperty::eAnimated));
    EXPECT_EQ(mOffset.GetCurveNode(nullptr, true), nullptr);
    EXPECT_EQ(mOffset.CreateCurveNode(nullptr), nullptr);
    EXPECT_EQ(KPqxProperty().GetCurveNode(mLayer0, true), nullptr);
    EXPECT_EQ(mOffset.GetCurve(mLayer0, "", "X", true), nullptr) << "an empty curve node name";
    EXPECT_EQ(mOffset.GetCurve(mLayer0, "Offset", "X", false), nullptr) << "nothing made without create";

    // Created on the manager instead of a scene, so the layer itself is valid but has no scene in
    // which a curve node could be made. It accounts for the one extra object in the count below.
    KPqxAnimLayer *lLoose = KPqxAnimLayer::Create(mManager, "loose");
    EXPECT_EQ(mOffset.GetCurveNode(lLoose, true), nullptr) << "a layer in no scene";
    EXPECT_EQ(mManager->GetObjectCount(), lObjects + 1) << "only the loose layer was made";
    EXPECT_FALSE(mOffset.GetFlag(KPqxProperty::eAnimated));
}

TEST_F(KPqxAnimationBinding, FindsAndMakesTheCurveOfAChannel)
{
    // One call makes both the missing curve node and the curve. Y is channel 1 of X, Y, Z, so the
    // curve lands at index 1 and channel 0 stays without one.
    KPqxAnimCurve *lY = mOffset.GetCurve(mLayer0, "Offset", "Y", true);
    ASSERT_NE(lY, nullptr);
    KPqxAnimCurveNode *lNode = mOffset.GetCurveNode(mLayer0);
    ASSERT_NE(lNode, nullptr);
    EXPECT_EQ(lNode->GetChannelCurve(1), lY);
    EXPECT_EQ(lNode->GetChannelCurve(0), nullptr);
    EXPECT_EQ(mOffset.GetCurve(mLayer0, "Offset", "Y", false), lY);
    EXPECT_EQ(mOffset.GetCurve(mLayer0, "Offset", "Y", true), lY) << "no second curve";
    // Creating covers curves, not channels: a name the curve node does not have gives null even
    // with create set.
    EXPECT_EQ(mOffset.GetCurve(mLayer0, "Offset", "Q", true), nullptr) << "an unknown channel";
    EXPECT_EQ(mOffset.GetCurve(mLayer1, "Offset", "Y", false), nullptr) << "another layer's";

    // Channel 0 had no curve until now, so this call makes one next to Y's.
    KPqxAnimCurve *lFirst = mOffset.GetCurve(mLayer0, "Offset", "", true);
    ASSERT_NE(lFirst, nullptr);
    EXPECT_EQ(lNode->GetChannelCurve(0), lFirst) << "an empty channel name is channel 0";

    // Channel names are compared with case: "Z" is index 2, but "z" is not found and gives -1. A
    // null name means channel 0, as an empty one does for GetCurve.
    EXPECT_EQ(lNode->GetChannelIndex("Z"), 2);
    EXPECT_EQ(lNode->GetChannelIndex(nullptr), 0);
    EXPECT_EQ(lNode->GetChannelIndex("z"), -1);
}

TEST_F(KPqxAnimationBinding, FindsTheCurveOfAChildCurveNodeByItsName)
{
    KPqxAnimCurveNode *lNode = mOffset.GetCurveNode(mLayer0, true);
    ASSERT_NE(lNode, nullptr);
    // The child is neither connected to the property nor added to a layer here, so the look-up has
    // to reach it through the sources of lNode.
    KPqxAnimCurveNode *lChild = KPqxAnimCurveNode::Create(mScene, "Inner");
    lChild->AddChannel("X", 0.0);
    ASSERT_TRUE(lNode->RootProperty.ConnectSrcObject(lChild));
    // Each curve node is now a source of the other. A search for "Absent" matches neither, so it
    // would go round for ever if it did not notice the loop.
    ASSERT_TRUE(lChild->RootProperty.ConnectSrcObject(lNode)) << "a loop the look-up must survive";

    // The search begins with the curve node itself, so its own name returns it. An empty name
    // matches nothing.
    EXPECT_EQ(lNode->FindChildCurveNode("Offset"), lNode);
    EXPECT_EQ(lNode->FindChildCurveNode("Inner"), lChild);
    EXPECT_EQ(lNode->FindChildCurveNode("Absent"), nullptr);
    EXPECT_EQ(lNode->FindChildCurveNode(""), nullptr);

    // The name picks the child, so the curve is made in the child's channel 0 and the outer
    // channel 0 stays empty.
    KPqxAnimCurve *lCurve = mOffset.GetCurve(mLayer0, "Inner", "X", true);
    ASSERT_NE(lCurve, nullptr);
    EXPECT_EQ(lChild->GetChannelCurve(0), lCurve);
    EXPECT_EQ(lNode->GetChannelCurve(0), nullptr);
    EXPECT_EQ(lNode->GetCurve(0, 0, "Inner"), lCurve);
    // The result is null because lNode's own channel 0 has no curve; with a curve there, the
    // unknown name would give that one.
    EXPECT_EQ(lNode->GetCurve(0, 0, "Absent"), nullptr) << "falls back to the curve node itself";
}

TEST_F(KPqxAnimationBinding, FindsTheLayerThroughTheStack)
{
    // With neither a layer nor a stack name, the search goes from the property's object to its
    // scene, then to the first stack and its first layer. Naming "Take" leads to the same curve
    // node.
    KPqxAnimCurveNode *lFirst = mOffset.GetCurveNode(true);
    ASSERT_NE(lFirst, nullptr);
    EXPECT_TRUE(mLayer0->IsMember(lFirst)) << "the first stack's first layer";
    EXPECT_EQ(mOffset.GetCurveNode(false, "Take"), lFirst);

    ASSERT_TRUE(mScene->CreateAnimStack("Second"));
    KPqxAnimStack *lSecond = KPqxCast<KPqxAnimStack>(mScene->RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, "Second"));
    ASSERT_NE(lSecond, nullptr);
    KPqxAnimCurveNode *lInSecond = mOffset.GetCurveNode(true, "Second");
    ASSERT_NE(lInSecond, nullptr);
    // The cast is unchecked and relies on CreateAnimStack having put a layer at member 0, as the
    // checked cast in SetUp confirms for "Take".
    EXPECT_TRUE(static_cast<KPqxAnimLayer *>(lSecond->GetMember(0))->IsMember(lInSecond));
    EXPECT_EQ(mOffset.GetCurveNode(true, "Absent"), nullptr) << "no stack of the name";

    // A property of a layer is animated in that layer itself.
    KPqxProperty lLayerWeight = Animatable(mLayer1, DTNumber, "Weight");
    // Layer1 is the second layer of its stack, so the route through the stack would have chosen
    // Layer0. The result shows that the owning layer takes precedence.
    KPqxAnimCurveNode *lOwn = lLayerWeight.GetCurveNode(true);
    ASSERT_NE(lOwn, nullptr);
    EXPECT_TRUE(mLayer1->IsMember(lOwn));
    EXPECT_FALSE(mLayer0->IsMember(lOwn));
}

TEST_F(KPqxAnimationBinding, NeedsASceneAStackAndALayer)
{
    // The steps supply one missing link at a time: an object without a scene, a scene without a
    // stack, then a stack without a layer. Each alone is enough to give null, although creating is
    // requested.
    KPqxNode *lLoose = KPqxNode::Create(mManager, "loose");
    EXPECT_EQ(Animatable(lLoose, DTNumber, "Weight").GetCurveNode(true), nullptr) << "no scene";

    KPqxScene *lBare = KPqxScene::Create(mManager, "bare");
    KPqxNode *lNode = KPqxNode::Create(lBare, "node");
    KPqxProperty lWeight = Animatable(lNode, DTNumber, "Weight");
    EXPECT_EQ(lWeight.GetCurveNode(true), nullptr) << "no stack";
    // Create makes a bare stack, unlike the scene's CreateAnimStack, which also supplies the first
    // layer.
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lBare, "empty");
    ASSERT_NE(lStack, nullptr);
    EXPECT_EQ(lWeight.GetCurveNode(true), nullptr) << "a stack without layer";
    EXPECT_EQ(KPqxProperty().GetCurveNode(true), nullptr);
}

TEST_F(KPqxAnimationBinding, CastsByClass)
{
    const KPqxAnimCurveNode *lNode = mOffset.GetCurveNode(mLayer0, true);
    // The pointers are first widened to KPqxObject, so the cast has to test the class of the
    // object at run time. Const and non-const pointers are both covered, a wrong class gives null,
    // and null stays null.
    EXPECT_EQ(KPqxCast<KPqxAnimLayer>(static_cast<KPqxObject *>(mLayer0)), mLayer0);
    EXPECT_EQ(KPqxCast<KPqxAnimCurveNode>(static_cast<const KPqxObject *>(lNode)), lNode);
    EXPECT_EQ(KPqxCast<KPqxAnimLayer>(static_cast<const KPqxObject *>(lNode)), nullptr);
    EXPECT_EQ(KPqxCast<KPqxAnimCurveNode>(static_cast<KPqxObject *>(mStack)), nullptr);
    EXPECT_EQ(KPqxCast<KPqxAnimLayer>(static_cast<KPqxObject *>(nullptr)), nullptr);
}

} // namespace pqx_animation_binding_test
