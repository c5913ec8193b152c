// The curve node: creation by type, layer types, the child tree and its searches, shared
// names, curves, the time warp, locking, statistics and evaluation of the channels.
#include "KFCurveNodeFixture.h"

#include <climits>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0::test {
namespace {

using PqxCurveNode = KFCurveNodes;

/// Counts the destructions of the nodes it is attached to.
int NodeDestroyedCount(const KFCurveNode *pNode)
{
    // The node pointer is compared and never followed, so the count can still be asked for after
    // the node has been destroyed.
    int lCount = 0;
    for (const NodeDelivery &lDelivery : NodeDeliveries())
        lCount += lDelivery.mNode == pNode && (lDelivery.mEvents & KFCurveNode::eEventDestroyed);
    return lCount;
}

// The type decides the number and names of the channels and the first layer type: 2 for the
// rotations, 3 for the scalings and 1 for the other rows. Neither the node nor its channels start
// with a curve, and the channels carry no type.
TEST_F(PqxCurveNode, CreationWithChannelsByType)
{
    struct Row
    {
        KFCurveNodeType *mType;
        const char *mChildren;
        int mLayerType;
    };
    // Matrices have sixteen channels: X, Y and Z, then thirteen named by a single space, joined
    // here in the form ChildNames gives.
    std::string lSixteen = "X|Y|Z";
    for (int i = 0; i < 13; ++i)
        lSixteen += "| ";
    // Some rows hold pointers into lSixteen, so the string must be complete before the table is
    // built and must not change while the table is in use.
    const Row lRows[] = {
        {KFCurveNodeTypeNumber, "", 1},
        {KFCurveNodeTypeLclTranslation, "X|Y|Z", 1},
        {KFCurveNodeTypeLclRotation, "X|Y|Z", 2},
        {KFCurveNodeTypeRotation, "X|Y|Z", 2},
        {KFCurveNodeTypeLclScaling, "X|Y|Z", 3},
        {KFCurveNodeTypeScaling, "X|Y|Z", 3},
        {KFCurveNodeTypeScalingUV, "X|Y|Z", 3},
        {KFCurveNodeTypeColorAndAlpha, "X|Y|Z| ", 1},
        {KFCurveNodeTypeMatrixRotation, lSixteen.c_str(), 2},
        {KFCurveNodeTypeMatrixScaling, lSixteen.c_str(), 3},
        {KFCurveNodeTypeMatrix, lSixteen.c_str(), 1},
        {KFCurveNodeTypeTime, "", 1},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(lRow.mType->GetName());
        KFCurveNode *lNode = Channels(lRow.mType, "Node");
        ASSERT_NE(lNode, nullptr);
        EXPECT_EQ(ChildNames(lNode), lRow.mChildren);
        EXPECT_EQ(lNode->GetLayerType(), lRow.mLayerType);
        EXPECT_EQ(lNode->GetType(), lRow.mType);
        EXPECT_STREQ(lNode->GetUserName(), "Node");
        EXPECT_EQ(lNode->GetCurve(), nullptr);
        for (int i = 0; i < lNode->GetChildCount(); ++i) {
            EXPECT_EQ(lNode->GetChild(i)->GetType(), nullptr);
            EXPECT_EQ(lNode->GetChild(i)->GetCurve(), nullptr);
            EXPECT_EQ(lNode->GetChild(i)->GetParent(), lNode);
        }
    }
    EXPECT_EQ(Channels(KFCurveNodeTypeMatrix)->GetChildCount(), 16);
}

TEST_F(PqxCurveNode, CreationWithoutMemoryAnswersNull)
{
    // Without the node or without its name record; a node made and destroyed leaves no block.
    Counts().mFail = true;
    EXPECT_EQ(KFCurveNodeCreate("N", KFCurveNodeTypeNumber), nullptr);
    Counts().mFail = false;
    // Failing by the size of the name record lets requests of other sizes pass, so creation gets
    // as far as the record and must still answer null. The form with channels is held to the same
    // answer.
    Counts().mFailSize = sizeof(KFCurveNodeNameRecord);
    EXPECT_EQ(KFCurveNodeCreate("N", "N", "Number"), nullptr);
    EXPECT_EQ(KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "T"), nullptr);
    // The failure is switched off before the balance is taken. The count of live blocks must be
    // back at its old value after a node with three channels has come and gone, which covers the
    // children and the name records too.
    Counts().mFailSize = 0;
    const long lLive = Counts().mLive;
    KFCurveNode *lNode = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "T");
    ASSERT_NE(lNode, nullptr);
    KFCurveNodeDestroy(lNode);
    EXPECT_EQ(Counts().mLive, lLive);
}

TEST_F(PqxCurveNode, NewNodeState)
{
    // The last two arguments are the layer type and the layer id, read back below as 1 and 7. This
    // form takes no user name and leaves it empty, unlike the one that creates by type name.
    KFCurveNode *lNode = Own(KFCurveNodeCreate("Warp", KFCurveNodeTypeTimeWarp, 1, 7));
    EXPECT_STREQ(lNode->GetName(), "Warp");
    EXPECT_STREQ(lNode->GetUserName(), "");
    EXPECT_STREQ(lNode->GetTypeName(), "TimeWarp");
    EXPECT_EQ(lNode->GetFlags(), 0x60u);
    EXPECT_TRUE(lNode->IsLayered());
    EXPECT_EQ(lNode->GetCandidateState(), 1);
    EXPECT_EQ(lNode->GetCacheState(), 1);
    EXPECT_EQ(lNode->GetCacheTime().Get(), KTime::kInfinite);
    // A new node is its own object layer even with a layer id other than 0.
    EXPECT_EQ(lNode->GetObjectLayer(), lNode);
    EXPECT_EQ(lNode->GetLayerType(), 1);
    EXPECT_EQ(lNode->GetLayerId(), 7);
    EXPECT_EQ(lNode->GetHolderCount(), 0);
    EXPECT_EQ(lNode->GetRotationOrder(), 0);
    EXPECT_EQ(lNode->GetQuaternionInterpolation(), 0);
    EXPECT_EQ(lNode->GetNextLayer(), nullptr);
    EXPECT_EQ(lNode->GetTimeWarp(), nullptr);
    EXPECT_TRUE(lNode->IsCallbackEnabled());
    for (int i = 0; i < KFCurveNode::kCacheSize; ++i)
        EXPECT_EQ(lNode->GetCacheValues()[i], 0.0);

    // By type name: unknown names give no type, "Trigger" the action type.
    KFCurveNode *lNamed = Own(KFCurveNodeCreate("T", "User", "Lcl Translation", 1, 0));
    EXPECT_EQ(lNamed->GetType(), KFCurveNodeTypeLclTranslation);
    EXPECT_STREQ(lNamed->GetUserName(), "User");
    EXPECT_EQ(Own(KFCurveNodeCreate("A", "A", "Trigger"))->GetType(), KFCurveNodeTypeAction);
    // An unknown type name does not make creation fail. The node exists with a null type, and its
    // type name reads as an empty string and not as null.
    KFCurveNode *lUntyped = Own(KFCurveNodeCreate("N", "N", "No such type"));
    EXPECT_EQ(lUntyped->GetType(), nullptr);
    EXPECT_STREQ(lUntyped->GetTypeName(), "");
    // Null is accepted, so a caller need not test before destroying.
    KFCurveNodeDestroy(nullptr);
}

TEST_F(PqxCurveNode, LayerTypeQuaternionAddsAndRemovesW)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation);
    // Taking type 4 appends the fourth channel to the three that are there; going back to rotation
    // drops it again, so lW is not to be used after that switch.
    lNode->SetLayerType(KFCurveNode::eLayerQuaternion);
    ASSERT_EQ(ChildNames(lNode), "X|Y|Z|W");
    KFCurveNode *lW = lNode->GetChild(3);
    // W differs from the channels made at creation, which have neither type nor curve: it arrives
    // typed as a number, with layer type 0 and an empty curve.
    EXPECT_EQ(lW->GetType(), KFCurveNodeTypeNumber);
    EXPECT_EQ(lW->GetLayerType(), 0);
    ASSERT_NE(lW->GetCurve(), nullptr);
    EXPECT_EQ(lW->GetCurve()->GetKeyCount(), 0);
    EXPECT_EQ(lNode->GetLayerType(), 4);
    lNode->SetLayerType(KFCurveNode::eLayerRotation);
    EXPECT_EQ(ChildNames(lNode), "X|Y|Z");
    EXPECT_EQ(lNode->GetLayerType(), 2);

    KFCurveNode *lLeaf = Own(KFCurveNodeCreate("Leaf", KFCurveNodeTypeNumber));
    // A node without children stores the type but gains no W, so type 4 alone does not promise a
    // fourth child.
    lLeaf->SetLayerType(KFCurveNode::eLayerQuaternion);
    EXPECT_EQ(lLeaf->GetChildCount(), 0);
    EXPECT_EQ(lLeaf->GetLayerType(), 4);
    // A quaternion node with four channels switched to additive keeps them.
    KFCurveNode *lQuaternion = Channels(KFCurveNodeTypeQuaternion);
    lQuaternion->SetLayerType(KFCurveNode::eLayerQuaternion);
    lQuaternion->SetLayerType(KFCurveNode::eLayerAdditive);
    EXPECT_EQ(lQuaternion->GetChildCount(), 4);
}

// AddChild appends and sets the parent; AddChildSorted picks the position by name and answers it.
// The array grows from b, D to b, c, D, then B, b, c, D and at last B, b, c, D, z, which the
// indices below rely on.
TEST_F(PqxCurveNode, ChildTreeOwnershipAndOrder)
{
    KFCurveNode *lParent = Own(KFCurveNodeCreate("P", nullptr));
    KFCurveNode *lB = KFCurveNodeCreate("b", nullptr);
    EXPECT_EQ(lParent->AddChild(lB), 0);
    EXPECT_EQ(lB->GetParent(), lParent);
    KFCurveNode *lD = KFCurveNodeCreate("D", nullptr);
    lParent->AddChild(lD);
    // Sorted insertion ignores case and leaves the parent unset.
    KFCurveNode *lC = KFCurveNodeCreate("c", nullptr);
    EXPECT_EQ(lParent->AddChildSorted(lC), 1);
    EXPECT_EQ(lC->GetParent(), nullptr);
    KFCurveNode *lSameAsB = KFCurveNodeCreate("B", nullptr);
    // A name equal to an existing one apart from case goes in front of it, so B lands at 0 and b
    // moves to 1.
    EXPECT_EQ(lParent->AddChildSorted(lSameAsB), 0);
    KFCurveNode *lLast = KFCurveNodeCreate("z", nullptr);
    EXPECT_EQ(lParent->AddChildSorted(lLast), 4);
    EXPECT_EQ(ChildNames(lParent), "B|b|c|D|z");

    // The lookup by name ignores case as well: "C" finds c at index 2.
    EXPECT_EQ(lParent->FindChildByName("C"), 2);
    EXPECT_EQ(lParent->FindChildByName("x"), -1);
    EXPECT_EQ(lParent->FindChildIndex(lD), 3);
    EXPECT_EQ(lParent->FindChildIndex(lParent), -1);
    EXPECT_EQ(lParent->GetChild(-1), nullptr);
    EXPECT_EQ(lParent->GetChild(5), nullptr);
    KFCurveNode *lGrandChild = KFCurveNodeCreate("g", KFCurveNodeTypeFog);
    lD->AddChild(lGrandChild);
    EXPECT_TRUE(lParent->IsChild(lGrandChild, true));
    EXPECT_FALSE(lParent->IsChild(lGrandChild, false));
    // The search by type looks at direct children only. D finds its fog child, while the node
    // above D does not, although IsChild with true reaches that far.
    EXPECT_EQ(lD->FindChildByType(KFCurveNodeTypeFog), lGrandChild);
    EXPECT_EQ(lParent->FindChildByType(KFCurveNodeTypeFog), nullptr);

    // A destroyed child leaves its parent's array; a removed one is the caller's.
    KFCurveNodeDestroy(lGrandChild);
    EXPECT_EQ(lD->GetChildCount(), 0);
    // Index 3 is D. Removing clears its parent and destroys nothing, so the test has to take the
    // node over.
    lParent->RemoveChild(3);
    EXPECT_EQ(lD->GetParent(), nullptr);
    Own(lD);
    // The array is now B, b, c, z. Index 0 takes out B and the node form takes out z, while the
    // index 9 further down is out of range and changes nothing.
    lParent->DeleteChild(0);
    lParent->DeleteChildNode(lLast);
    EXPECT_EQ(ChildNames(lParent), "b|c");
    lParent->DeleteChild(9);
    EXPECT_EQ(lParent->GetChildCount(), 2);
}

TEST_F(PqxCurveNode, ClearWithoutOwnedChildrenKeepsThem)
{
    KFCurveNode *lParent = Own(KFCurveNodeCreate("P", nullptr));
    // The flag has to be set before the child is added: AddChild then leaves the parent unset, and
    // the child stays with whoever made it, hence the call to Own below.
    lParent->SetFlag(KFCurveNode::eChildrenNotOwned, true);
    KFCurveNode *lChild = Own(KFCurveNodeCreate("C", nullptr));
    lChild->AddCallback(RecordNodeDelivery, nullptr);
    lParent->AddChild(lChild);
    EXPECT_EQ(lChild->GetParent(), nullptr);
    // The curve is not covered by the flag; Clear takes it off the node while the children
    // survive.
    lParent->SetCurve(KFCurve::Create());
    lParent->Clear();
    EXPECT_EQ(lParent->GetChildCount(), 0);
    EXPECT_EQ(lParent->GetCurve(), nullptr);
    EXPECT_EQ(NodeDestroyedCount(lChild), 0);
    // Deleting destroys whatever the flag says.
    KFCurveNode *lOther = KFCurveNodeCreate("O", nullptr);
    // This node is not handed to Own, because DeleteChild destroys it and a second destruction
    // would hit a dead node.
    lOther->AddCallback(RecordNodeDelivery, nullptr);
    lParent->AddChild(lOther);
    lParent->DeleteChild(0);
    EXPECT_EQ(NodeDestroyedCount(lOther), 1);
}

TEST_F(PqxCurveNode, FindRecursiveByNameAndTransformLetters)
{
    KFCurveNode *lRoot = Own(KFCurveNodeCreate("Root", nullptr));
    KFCurveNode *lGroup = KFCurveNodeCreate("Group", nullptr);
    lRoot->AddChild(lGroup);
    KFCurveNode *lTranslation = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "Lcl Translation");
    lGroup->AddChild(lTranslation);
    KFCurveNode *lLower = KFCurveNodeCreate("t", nullptr);
    lRoot->AddChild(lLower);

    // Depth first: the group's translation comes before the later sibling named "t".
    EXPECT_EQ(lRoot->FindRecursive("T"), lTranslation);
    // Only the capital is a transform letter. The small "t" is an ordinary name, so the search
    // passes over the translation and ends at the later sibling.
    EXPECT_EQ(lRoot->FindRecursive("t"), lLower);
    EXPECT_EQ(lRoot->FindRecursive("LCL TRANSLATION"), lTranslation);
    // Ordinary names ignore case, and the search goes down into the group to find channel Y.
    EXPECT_EQ(lRoot->FindRecursive("y"), lTranslation->GetChild(1));
    // There is no rotation in the tree, and the letter is not taken as the beginning of "Root".
    EXPECT_EQ(lRoot->FindRecursive("R"), nullptr);
    EXPECT_EQ(lRoot->FindRecursive(KFCurveNodeTypeLclTranslation), lTranslation);
    EXPECT_EQ(lRoot->FindRecursive(KFCurveNodeTypeLclRotation), nullptr);

    // With true a child that is found but has no curve receives one, so the call can change an
    // existing node. With false the node made for "New" stays without.
    KFCurveNode *lFound = lRoot->FindOrCreateChild("GROUP", true);
    EXPECT_EQ(lFound, lGroup);
    ASSERT_NE(lGroup->GetCurve(), nullptr);
    KFCurveNode *lNew = lRoot->FindOrCreateChild("New", false);
    // A created child is appended, here after Group at 0 and t at 1, and its parent is set.
    EXPECT_EQ(lRoot->GetChild(2), lNew);
    EXPECT_EQ(lNew->GetParent(), lRoot);
    EXPECT_EQ(lNew->GetCurve(), nullptr);
    EXPECT_STREQ(lNew->GetUserName(), "New");
}

TEST_F(PqxCurveNode, TRSCurvesOnlyWithAllNine)
{
    // A transform made without a type, its parts found by name and by type.
    KFCurveNode *lTransform = Own(KFCurveNodeCreate("Transform", nullptr));
    KFCurveNode *lParts[3] = {KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "T"),
                              KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, "Rotate"),
                              KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclScaling, "S")};
    // Each part gets three curves, which makes up the nine that success requires. "T" and "S"
    // match a transform letter; "Rotate" does not and is recognised by its type.
    for (KFCurveNode *lPart : lParts) {
        lTransform->AddChild(lPart);
        lPart->CreateCurves();
    }
    KFCurve *lT[3], *lR[3], *lS[3];
    ASSERT_TRUE(lTransform->GetTRSCurves(lT, lR, lS));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lT[i], lParts[0]->GetChild(i)->GetCurve());
        EXPECT_EQ(lR[i], lParts[1]->GetChild(i)->GetCurve());
        EXPECT_EQ(lS[i], lParts[2]->GetChild(i)->GetCurve());
    }
    // SetCurve hands back the curve it displaces, and the caller has to destroy it, as done below.
    KFCurve *lOld = lParts[2]->GetChild(2)->SetCurve(nullptr);
    // One missing curve is enough for false, but the arrays are written all the same: the gap
    // holds null and the other entries stay usable. A caller that reads them after a failure must
    // check each pointer.
    EXPECT_FALSE(lTransform->GetTRSCurves(lT, lR, lS));
    EXPECT_EQ(lS[2], nullptr);
    EXPECT_EQ(lT[0], lParts[0]->GetChild(0)->GetCurve());
    KFCurve::Destroy(lOld);
    EXPECT_FALSE(Own(KFCurveNodeCreate("Empty", nullptr))->GetTRSCurves(lT, lR, lS));
}

TEST_F(PqxCurveNode, SharedNamesSourcesAndReferences)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
    lNode->SetRotationOrder(3);
    lNode->SetQuaternionInterpolation(2);
    const double lCache[4] = {1, 2, 3, 4};
    lNode->SetCacheValues(lCache);
    lNode->SetCacheTime(KTime(99));
    lNode->SetCacheState(2);

    // Constructing from a node shares its name record and takes over the layer type, the rotation
    // settings and the cache, but not the channels. The record then has two holders.
    KFCurveNode *lShared = Own(KPqxNew<KFCurveNode>(lNode));
    EXPECT_EQ(lShared->GetNameRecord(), lNode->GetNameRecord());
    EXPECT_EQ(lNode->GetNameRecord()->mReferenceCount, 2);
    EXPECT_EQ(lShared->GetSourceNode(), lNode);
    EXPECT_EQ(lShared->GetChildCount(), 0);
    EXPECT_EQ(lShared->GetLayerType(), 2);
    EXPECT_EQ(lShared->GetRotationOrder(), 3);
    EXPECT_EQ(lShared->GetQuaternionInterpolation(), 2);
    EXPECT_EQ(lShared->GetCacheTime().Get(), 99);
    EXPECT_EQ(lShared->GetCacheState(), 2);
    EXPECT_EQ(lShared->GetCacheValues()[3], 4.0);
    // There is a single user name in the shared record, so setting it on one node renames both.
    lShared->SetUserName("Seen on both");
    EXPECT_STREQ(lNode->GetUserName(), "Seen on both");

    // Linking a node of the same structure shares the records pairwise.
    KFCurveNode *lLinked = Channels(KFCurveNodeTypeLclRotation, "Other");
    lLinked->SetSourceNode(lNode);
    EXPECT_STREQ(lLinked->GetName(), "R");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lLinked->GetChild(i)->GetNameRecord(), lNode->GetChild(i)->GetNameRecord());
    // The three holders are lNode, lShared and lLinked.
    EXPECT_EQ(lNode->GetNameRecord()->mReferenceCount, 3);
    // Linking again, or to another source, leaves no count behind.
    lLinked->SetSourceNode(lNode);
    EXPECT_EQ(lNode->GetNameRecord()->mReferenceCount, 3);
    // lShared uses the same record as lNode, so the switch releases one hold and takes another,
    // and the count stays at 3.
    lLinked->SetSourceNode(lShared);
    EXPECT_EQ(lNode->GetNameRecord()->mReferenceCount, 3);

    // A node cannot refer to itself: the link is stored as null, and the node is then its own
    // root.
    lNode->SetReferenceNode(lNode);
    EXPECT_EQ(lNode->GetReferenceNode(), nullptr);
    EXPECT_EQ(lNode->GetReferenceRoot(), lNode);
    KFCurveNode *lMiddle = Channels(KFCurveNodeTypeLclRotation);
    KFCurveNode *lEnd = Channels(KFCurveNodeTypeLclRotation);
    // With true the children are linked pairwise too. The next link is made without it, so the
    // children of lMiddle refer to nothing and end their chains.
    lNode->SetReferenceNode(lMiddle, true);
    lMiddle->SetReferenceNode(lEnd);
    EXPECT_EQ(lNode->GetReferenceRoot(), lEnd);
    EXPECT_EQ(lNode->GetChild(1)->GetReferenceNode(), lMiddle->GetChild(1));
    EXPECT_EQ(lMiddle->GetChild(1)->GetReferenceNode(), nullptr);
    // A link closing a chain is stored as null, so the root is still found; the children are
    // linked as before, each refused only where its own chain would close.
    lEnd->SetReferenceNode(lNode, true);
    EXPECT_EQ(lEnd->GetReferenceNode(), nullptr);
    EXPECT_EQ(lNode->GetReferenceRoot(), lEnd);
    EXPECT_EQ(lEnd->GetChild(1)->GetReferenceNode(), lNode->GetChild(1));
    // Channel 1 of lEnd already leads to that of lNode and on to that of lMiddle. This link would
    // close the circle, so it is stored as null and the root stays at lMiddle's channel.
    lMiddle->GetChild(1)->SetReferenceNode(lEnd->GetChild(1));
    EXPECT_EQ(lMiddle->GetChild(1)->GetReferenceNode(), nullptr);
    EXPECT_EQ(lEnd->GetChild(1)->GetReferenceRoot(), lMiddle->GetChild(1));
}

TEST_F(PqxCurveNode, CurvesExtrapolationAndLocks)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("N", KFCurveNodeTypeNumber));
    // Without a curve the extrapolation setter and the colour query answer false, while setting a
    // colour is simply accepted.
    EXPECT_FALSE(lNode->SetPreExtrapolation(2));
    float lColor[3] = {0, 0, 0};
    EXPECT_FALSE(lNode->GetCurveColor(lColor));
    lNode->SetCurveColor(lColor);

    KFCurve *lFirst = Keyed({1, 2});
    // The answer is the curve that was displaced: null for the first one, null again when the same
    // curve is set a second time, and lFirst when lSecond takes its place. What comes back belongs
    // to the caller. A null for the repeated call matters, since the caller would otherwise
    // destroy a curve still in use.
    EXPECT_EQ(lNode->SetCurve(lFirst), nullptr);
    EXPECT_EQ(lNode->SetCurve(lFirst), nullptr);
    KFCurve *lSecond = Keyed({3});
    EXPECT_EQ(lNode->SetCurve(lSecond), lFirst);
    KFCurve::Destroy(lFirst);
    // With true nothing is handed back, so the old curve is the node's to dispose of and lSecond
    // is not touched again.
    EXPECT_EQ(lNode->SetCurve(Keyed({4}), true), nullptr);
    lNode->ReplaceCurve(Keyed({5}));
    EXPECT_EQ(lNode->GetCurve()->GetKeyValue(0), 5.0f);

    EXPECT_TRUE(lNode->SetPreExtrapolation(2));
    EXPECT_TRUE(lNode->SetPostExtrapolationCount(3, true));
    EXPECT_EQ(lNode->GetCurve()->GetPreExtrapolation(), 2);
    EXPECT_EQ(lNode->GetCurve()->GetPostExtrapolationCount(), 3);
    const float lRed[3] = {1, 0, 0};
    lNode->SetCurveColor(lRed);
    ASSERT_TRUE(lNode->GetCurveColor(lColor));
    EXPECT_EQ(lColor[0], 1.0f);
    EXPECT_EQ(lColor[1], 0.0f);

    // The lock counts over descendants and the layer chain.
    KFCurveNode *lTree = Channels(KFCurveNodeTypeLclTranslation);
    KFCurveNode *lLayer = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "node");
    lLayer->SetLayerId(1);
    lTree->SetNextLayer(lLayer);
    // Each call adds 1 to the node, its channels, the next layer and that layer's channels. After
    // two locks and one unlock the count is 1, so everything is still locked.
    lTree->Lock();
    lTree->Lock();
    EXPECT_EQ(lTree->GetLockCount(), 2);
    EXPECT_EQ(lTree->GetChild(2)->GetLockCount(), 2);
    EXPECT_EQ(lLayer->GetLockCount(), 2);
    EXPECT_EQ(lLayer->GetChild(0)->GetLockCount(), 2);
    lTree->Unlock();
    EXPECT_TRUE(lLayer->GetChild(0)->IsLocked());
    lNode->Lock();
    // The second argument makes the setter respect the lock: with true a locked node refuses, with
    // false the value is set regardless.
    EXPECT_FALSE(lNode->SetPostExtrapolation(3, true));
    EXPECT_TRUE(lNode->SetPostExtrapolation(3, false));
    EXPECT_FALSE(lNode->SetPreExtrapolationCount(1, true));
    lNode->Unlock();
    EXPECT_FALSE(lNode->IsLocked());
    EXPECT_TRUE(lNode->SetPreExtrapolationCount(1, true));
}

// Curves belong to the leaves. A node with channels gets none of its own, an existing curve stays
// the same object, and the missing ones are made without keys. HasCurves judges in the same way
// and answers true although the node itself has no curve.
TEST_F(PqxCurveNode, CreateCurvesAndHasCurvesJudgeTheLeaves)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclScaling);
    EXPECT_FALSE(lNode->HasCurves());
    lNode->GetChild(0)->SetCurve(Keyed({7}));
    KFCurve *lKept = lNode->GetChild(0)->GetCurve();
    lNode->CreateCurves();
    EXPECT_TRUE(lNode->HasCurves());
    EXPECT_EQ(lNode->GetCurve(), nullptr);
    EXPECT_EQ(lNode->GetChild(0)->GetCurve(), lKept);
    EXPECT_EQ(lNode->GetChild(2)->GetCurve()->GetKeyCount(), 0);
}

TEST_F(PqxCurveNode, TimeWarpHoldersAndRefusedCycles)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("N", KFCurveNodeTypeNumber));
    // The warp is not handed to Own, because it is destroyed when its last holder lets go, and Own
    // would destroy it again.
    KFCurveNode *lWarp = KFCurveNodeCreate("W", KFCurveNodeTypeTimeWarp);
    lWarp->AddCallback(RecordNodeDelivery, nullptr);
    KFCurveNode *lOther = Own(KFCurveNodeCreate("O", KFCurveNodeTypeNumber));
    ASSERT_TRUE(lNode->SetTimeWarp(lWarp));
    ASSERT_TRUE(lOther->SetTimeWarp(lWarp));
    EXPECT_EQ(lWarp->GetHolderCount(), 2);
    // Setting the same warp again succeeds but is not counted twice; otherwise one release would
    // not be enough to free it.
    EXPECT_TRUE(lNode->SetTimeWarp(lWarp));
    EXPECT_EQ(lWarp->GetHolderCount(), 2);

    // A warp that is the node, or whose evaluation comes back to it, is refused.
    EXPECT_FALSE(lNode->SetTimeWarp(lNode));
    // lWarp already serves lNode. With lNode as its own warp, evaluating either of them would
    // never end.
    EXPECT_FALSE(lWarp->SetTimeWarp(lNode));
    KFCurveNode *lSecond = KFCurveNodeCreate("W2", KFCurveNodeTypeTimeWarp);
    ASSERT_TRUE(lWarp->SetTimeWarp(lSecond));
    // The circle is found across several links: lNode uses lWarp, which uses lSecond, which would
    // use lNode. The refused call leaves no warp behind.
    EXPECT_FALSE(lSecond->SetTimeWarp(lNode));
    EXPECT_EQ(lSecond->GetTimeWarp(), nullptr);
    KFCurveNode *lParent = Own(KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "P"));
    // Evaluating the parent evaluates its channels, so a channel warped by its own parent would
    // come back to itself as well.
    EXPECT_FALSE(lParent->GetChild(0)->SetTimeWarp(lParent));

    // The count goes from 2 to 1 and the warp lives on; the release by lOther brings it to 0 and
    // destroys it.
    lNode->SetTimeWarp(nullptr);
    EXPECT_EQ(lWarp->GetHolderCount(), 1);
    EXPECT_EQ(NodeDestroyedCount(lWarp), 0);
    lOther->SetTimeWarp(nullptr);
    EXPECT_EQ(NodeDestroyedCount(lWarp), 1);
}

TEST_F(PqxCurveNode, KeyStatisticsOverTheTree)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation);
    int lCurves, lKeys, lMin, lMax;
    // Without curves the minimum stays at INT_MAX and the maximum at INT_MIN, so that the first
    // curve found replaces both. A caller must look at the number of curves before using them.
    lNode->GetKeyStatistics(lCurves, lKeys, lMin, lMax);
    EXPECT_EQ(lCurves, 0);
    EXPECT_EQ(lKeys, 0);
    EXPECT_EQ(lMin, INT_MAX);
    EXPECT_EQ(lMax, INT_MIN);
    lNode->GetChild(0)->SetCurve(Keyed({1, 2, 3}));
    lNode->GetChild(2)->SetCurve(Keyed({1}));
    lNode->SetCurve(Keyed({1, 2}));
    // The node's own curve counts along with those of the channels: 3 + 1 + 2 = 6 keys on three
    // curves, with 1 as the smallest number and 3 as the largest.
    lNode->GetKeyStatistics(lCurves, lKeys, lMin, lMax);
    EXPECT_EQ(lCurves, 3);
    EXPECT_EQ(lKeys, 6);
    EXPECT_EQ(lMin, 1);
    EXPECT_EQ(lMax, 3);

    const int lCount = lNode->GetCurveChangeCount();
    lNode->GetChild(0)->GetCurve()->SetKeyValue(0, 9);
    // Editing a key in a channel raises the count read at the parent, so a change below can be
    // noticed by comparing two readings.
    EXPECT_GT(lNode->GetCurveChangeCount(), lCount);
    KFCurveNode *lLayer = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclTranslation, "node");
    lLayer->SetLayerId(1);
    lLayer->GetChild(1)->SetCurve(Keyed({1, 2, 3, 4}));
    lNode->SetNextLayer(lLayer);
    // The plain count leaves the layers out. Here the layer has a single curve, so its update
    // counter is the whole difference.
    EXPECT_EQ(lNode->GetCurveChangeCountWithLayers(),
              lNode->GetCurveChangeCount() + lLayer->GetChild(1)->GetCurve()->GetUpdateCounter());
}

TEST_F(PqxCurveNode, UniformAutoKeys)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation);
    KFCurve *lCurve = KFCurve::Create();
    // The keys lie at 0, 2, 4 and 6, so only the step 2 fits. X and Z have no curve at this point
    // and do not count against the node.
    for (int i = 0; i < 4; ++i)
        lCurve->AddKeyAtEvaluatedValue(CurveTime(2 * i));
    lNode->GetChild(1)->SetCurve(lCurve);
    EXPECT_TRUE(lNode->HasUniformAutoKeys(CurveTime(2)));
    EXPECT_FALSE(lNode->HasUniformAutoKeys(CurveTime(1)));
    // The new key lies just 1 after the one at 6, and a single uneven gap is enough to spoil the
    // result.
    lCurve->AddKeyAtEvaluatedValue(CurveTime(7));
    EXPECT_FALSE(lNode->HasUniformAutoKeys(CurveTime(2)));
    // Linear keys evenly spaced are not plain auto keys.
    lNode->GetChild(0)->SetCurve(Keyed({1, 2, 3}));
    EXPECT_FALSE(lNode->HasUniformAutoKeys(CurveTime(5)));
}

TEST_F(PqxCurveNode, EvaluateWritesEachChannelInOrder)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation);
    lNode->GetChild(0)->SetCurve(Keyed({0, 10}));
    lNode->GetChild(1)->SetCurve(Keyed({5}));
    lNode->GetChild(2)->SetCurve(Keyed({-2, 2}));
    // The fourth value is a guard: three channels must write exactly three values, so it has to
    // stay 7. The answer points just past the last value written, which is where a further node
    // could continue.
    double lValues[4] = {7, 7, 7, 7};
    // Halfway between the first two keys X goes from 0 to 10 and gives 5, Z goes from -2 to 2 and
    // gives 0, and Y with its single key gives 5 at any time.
    const KTime lHalf(CurveTime(1).Get() / 2);
    EXPECT_EQ(lNode->Evaluate(lValues, lHalf), lValues + 3);
    EXPECT_NEAR(lValues[0], 5.0, 1e-4);
    EXPECT_EQ(lValues[1], 5.0);
    EXPECT_NEAR(lValues[2], 0.0, 1e-4);
    EXPECT_EQ(lValues[3], 7.0);
    EXPECT_EQ(lNode->EvaluateCurves(lValues, CurveTime(1)), lValues + 3);
    EXPECT_EQ(lValues[0], 10.0);

    // A warp's value in seconds is the time the curves are read at.
    KFCurveNode *lWarp = KFCurveNodeCreate("W", KFCurveNodeTypeTimeWarp);
    KFCurve *lWarpCurve = KFCurve::Create();
    // The warp curve has no keys, so its default value makes the time constant. Evaluating at 0
    // reads the channels at CurveTime(1), where X is 10 and Z is 2. The seconds pass through a
    // float, hence the wider tolerance.
    lWarpCurve->SetDefaultValue(float(CurveTime(1).ToSeconds()));
    lWarp->SetCurve(lWarpCurve);
    ASSERT_TRUE(lNode->SetTimeWarp(lWarp));
    lNode->Evaluate(lValues, KTime(0));
    EXPECT_NEAR(lValues[0], 10.0, 1e-3);
    EXPECT_NEAR(lValues[2], 2.0, 1e-3);

    KFCurveNode *lLeaf = Own(KFCurveNodeCreate("L", KFCurveNodeTypeNumber));
    // A leaf without a curve writes nothing and returns the pointer it was given, so the number of
    // values is known only from the answer. With a curve it advances by one.
    EXPECT_EQ(lLeaf->Evaluate(lValues, KTime(0)), lValues);
    lLeaf->SetCurve(Keyed({3}));
    EXPECT_EQ(lLeaf->Evaluate(lValues, KTime(0), nullptr, true), lValues + 1);
    EXPECT_EQ(lValues[0], 3.0);
}

} // namespace
} // namespace pqxsdk_2012_0::test
