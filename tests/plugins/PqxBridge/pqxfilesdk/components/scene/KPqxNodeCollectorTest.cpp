// The node collector: the three gathering modes in depth-first order, excluded attribute types
// with their subtrees, and the transform curve nodes of the first layer of every stack.
#include "scene/KPqxNodeCollector.h"

#include "../geometry/SceneConversionFixture.h"

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_node_collector_test {

// Adds one helper to the SceneConversion fixture, whose AddNode, AddCamera, Animate and mScene
// build the scenes. The tests make a small tree, run Collect on a root and compare what the
// collector then holds, either as joined names or as pointers and counts.
class PqxNodeCollector : public SceneConversion
{
protected:
    // Joins the names with single spaces in collection order, so one string comparison checks both
    // which nodes were taken and their order. The separator is chosen by testing whether the
    // string is still empty; a collector without nodes gives "".
    static std::string Names(const KPqxNodeCollector &pCollector)
    {
        std::string lNames;
        for (int i = 0; i < pCollector.GetNodes().GetCount(); ++i)
            lNames += std::string(lNames.empty() ? "" : " ") + pCollector.GetNodes()[i]->GetName();
        return lNames;
    }
};

TEST_F(PqxNodeCollector, ModesOrderAndExclusions)
{
    // a (b (c, d rrs), e rrs (f)), g camera (h), i rrs
    KPqxNode *a = AddNode("a");
    KPqxNode *b = AddNode("b", a);
    AddNode("c", b);
    AddNode("d", b)->SetTransformationInheritType(2);
    KPqxNode *e = AddNode("e", a);
    e->SetTransformationInheritType(2);
    AddNode("f", e);
    KPqxNode *g = AddCamera("g")->GetNode();
    AddNode("h", g);
    AddNode("i")->SetTransformationInheritType(2);
    KPqxArray<int> lCameras;
    lCameras.Add(KPqxNodeAttribute::eCamera);

    struct Row
    {
        int mMode;
        bool mExcludeCameras;
        const char *mExpected;
    };
    // Mode 0 takes the root's direct children and mode 1 the whole tree below it. Mode 2 gives d
    // and e but not i, which has the same inherit type yet hangs directly from the root. Excluding
    // cameras removes g and, in mode 1, also its child h.
    const Row lRows[] = {
        {0, false, "a g i"},
        {1, false, "a b c d e f g h i"},
        {2, false, "d e"},
        {0, true, "a i"},
        {1, true, "a b c d e f i"},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mMode);
        KPqxNodeCollector lCollector;
        lCollector.Collect(mScene->GetRootNode(), r.mMode, r.mExcludeCameras ? lCameras : KPqxArray<int>());
        EXPECT_EQ(Names(lCollector), r.mExpected);
        EXPECT_EQ(lCollector.GetRoot(), mScene->GetRootNode());
    }
    // A node of no scene counts as "Rrs".
    KPqxNode *lLoose = KPqxNode::Create(mManager, "loose");
    KPqxNode *lChild = KPqxNode::Create(mManager, "child");
    KPqxNode *lGrandchild = KPqxNode::Create(mManager, "grandchild");
    lLoose->AddChild(lChild);
    lChild->AddChild(lGrandchild);
    KPqxNodeCollector lCollector;
    lCollector.Collect(lLoose, KPqxNodeCollector::eRrsBelowChildren);
    EXPECT_EQ(Names(lCollector), "grandchild");
    lCollector.Clear();
    EXPECT_EQ(lCollector.GetNodes().GetCount(), 0);
    EXPECT_EQ(lCollector.GetRoot(), nullptr);
}

TEST_F(PqxNodeCollector, CurveNodesOfTheFirstLayerOfEveryStack)
{
    KPqxNode *a = AddNode("a");
    KPqxNode *b = AddNode("b", a);
    KPqxAnimCurveNode *lFirst = Animate(a->LclTranslation, "one", {1, 2, 3});
    KPqxAnimCurveNode *lSecond = Animate(a->LclTranslation, "two", {1, 2, 3});
    KPqxAnimCurveNode *lRotation = Animate(b->LclRotation, "two", {1, 2, 3});
    KPqxAnimCurveNode *lScaling = Animate(b->LclScaling, "one", {1, 2, 3});
    // A second layer of stack "one" is not looked at.
    KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>("one");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "second layer");
    lStack->AddMember(lLayer);
    lLayer->CreateCurveNode(b->LclTranslation);
    // Counted after the last object of the setup, so a curve node created by Collect itself would
    // show up as a difference.
    const int lObjects = mManager->GetObjectCount();

    KPqxNodeCollector lCollector;
    lCollector.Collect(mScene->GetRootNode(), KPqxNodeCollector::eDescendants);
    // Stack "one" comes before "two", which fixes the order of the two entries. If the second
    // layer were read too, the curve node it holds for b would make this 3.
    ASSERT_EQ(lCollector.GetTranslationCurveNodes().GetCount(), 2);
    EXPECT_EQ(lCollector.GetTranslationCurveNodes()[0], lFirst);
    EXPECT_EQ(lCollector.GetTranslationCurveNodes()[1], lSecond);
    ASSERT_EQ(lCollector.GetRotationCurveNodes().GetCount(), 1);
    EXPECT_EQ(lCollector.GetRotationCurveNodes()[0], lRotation);
    ASSERT_EQ(lCollector.GetScalingCurveNodes().GetCount(), 1);
    EXPECT_EQ(lCollector.GetScalingCurveNodes()[0], lScaling);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "nothing is made";
}

} // namespace pqx_node_collector_test
