// The layer chain of curve nodes and the copying of nodes with and without keys and layers.
#include "KFCurveNodeFixture.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using PqxCurveNodeLayers = KFCurveNodes;

/// Counts the layer events delivered to the node.
int NodeLayerEvents(const KFCurveNode *pNode)
{
    // A delivery counts when it names this node and its mask contains the layer bit, so one that
    // combines several events still adds just 1.
    int lCount = 0;
    for (const NodeDelivery &lDelivery : NodeDeliveries())
        lCount += lDelivery.mNode == pNode && (lDelivery.mEvents & KFCurveNode::eEventLayers);
    return lCount;
}

/// The key values of a curve.
std::vector<float> NodeCurveKeyValues(const KFCurve *pCurve)
{
    // A null curve yields an empty list, so a check for no keys cannot tell a missing curve from
    // one without keys.
    std::vector<float> lValues;
    for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
        lValues.push_back(pCurve->GetKeyValue(i));
    return lValues;
}

// While a node is unlayered, an id of any sign resolves to the node itself, and the calls that
// would make a layer leave the chain empty. Id 4 therefore has the effective id 0.
TEST_F(PqxCurveNodeLayers, UnlayeredNodeHasOnlyTheObjectLayer)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation);
    lNode->SetLayered(false);
    // Switching the parent off reaches its channels as well; child 1 got no call of its own.
    EXPECT_FALSE(lNode->GetChild(1)->IsLayered());
    EXPECT_EQ(lNode->CreateLayer(1, true), nullptr);
    lNode->InsertLayer(2);
    EXPECT_EQ(lNode->GetNextLayer(), nullptr);
    for (int lId : {0, 1, 7, -3})
        EXPECT_EQ(lNode->GetLayer(lId), lNode) << lId;
    EXPECT_EQ(lNode->GetLayer(4, true), lNode);
    EXPECT_EQ(lNode->EffectiveLayerId(4), 0);
    // Switching back shows that nothing was made in the meantime: id 4 counts as 4 again, yet no
    // layer is found under it, although it was asked for with the creating flag two steps earlier.
    lNode->SetLayered(true);
    EXPECT_EQ(lNode->EffectiveLayerId(4), 4);
    EXPECT_EQ(lNode->GetLayer(4), nullptr);
}

TEST_F(PqxCurveNodeLayers, InsertKeepsIdsInOrderAndLinksRaiseEvents)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation);
    lNode->CreateCurves();
    lNode->AddCallback(RecordNodeDelivery, nullptr);
    struct Step
    {
        int mId;
        std::vector<int> mChain;
        int mEvents;
    };
    // Each row inserts one id into the chain left by the row before it, then gives the resulting
    // ids and the number of layer events on the object layer. Appending 1 or 3 adds one link and
    // raises one event. Putting 2 between 1 and 3 makes two new links, 1 to 2 and 2 to 3, and
    // raises two. Repeating 2 or asking for 0 changes nothing and raises none. The order of the
    // rows matters.
    const Step lSteps[] = {
        {1, {0, 1}, 1}, {3, {0, 1, 3}, 1}, {2, {0, 1, 2, 3}, 2}, {2, {0, 1, 2, 3}, 0}, {0, {0, 1, 2, 3}, 0}};
    for (const Step &lStep : lSteps) {
        SCOPED_TRACE(lStep.mId);
        // The record of deliveries keeps growing across steps, so it is emptied here to make the
        // count belong to this insertion alone.
        NodeDeliveries().clear();
        lNode->InsertLayer(lStep.mId);
        EXPECT_EQ(LayerIds(lNode), lStep.mChain);
        EXPECT_EQ(NodeLayerEvents(lNode), lStep.mEvents);
    }
    KFCurveNode *lTwo = lNode->GetLayer(2);
    ASSERT_NE(lTwo, nullptr);
    EXPECT_EQ(lTwo->GetObjectLayer(), lNode);
    EXPECT_EQ(ChildNames(lTwo), "X|Y|Z");
    EXPECT_EQ(lTwo->GetType(), KFCurveNodeTypeLclTranslation);
    // A layer has a name record of its own, in contrast to the sharing clones further down.
    EXPECT_NE(lTwo->GetNameRecord(), lNode->GetNameRecord());
    EXPECT_EQ(lTwo->GetChild(0)->GetCurve()->GetKeyCount(), 0);
    // The answer is the last layer whose id lies below the one given, whether or not that id
    // exists: 1 for 2, 3 for the absent 9, and null for 0, which nothing precedes.
    EXPECT_EQ(lNode->FindLayerBefore(2), lNode->GetLayer(1));
    EXPECT_EQ(lNode->FindLayerBefore(9), lNode->GetLayer(3));
    EXPECT_EQ(lNode->FindLayerBefore(0), nullptr);
    EXPECT_EQ(lNode->FindLayer(4), nullptr);
    // FindLayer only looks, while GetLayer with true makes the missing layer and links it at its
    // place, so the plain lookup afterwards gets the same node.
    KFCurveNode *lFive = lNode->GetLayer(5, true);
    ASSERT_NE(lFive, nullptr);
    EXPECT_EQ(lFive, lNode->GetLayer(5));
    EXPECT_EQ(LayerIds(lNode), (std::vector<int>{0, 1, 2, 3, 5}));

    // Removing: 0 never, a kept layer comes back unlinked, a destroyed one is gone.
    NodeDeliveries().clear();
    EXPECT_EQ(lNode->RemoveLayer(0, true), nullptr);
    KFCurveNode *lRemoved = lNode->RemoveLayer(2, false);
    ASSERT_EQ(lRemoved, lTwo);
    // Removing with false leaves the layer alive and in the caller's hands, so the test has to
    // take it over.
    Own(lRemoved);
    EXPECT_EQ(lRemoved->GetNextLayer(), nullptr);
    // A removal that destroys answers null even when it succeeds, just as for the absent id 4.
    // Only the chain compared afterwards tells the two apart.
    EXPECT_EQ(lNode->RemoveLayer(3, true), nullptr);
    EXPECT_EQ(lNode->RemoveLayer(4, true), nullptr);
    EXPECT_EQ(LayerIds(lNode), (std::vector<int>{0, 1, 5}));
    // Taking out 2 and 3 accounts for the two events; the refused 0 and the absent 4 add none.
    EXPECT_EQ(NodeLayerEvents(lNode), 2);
}

// The starting value follows the layer type, so that a layer without keys has no effect: 1 for
// factors, 0 for offsets and angles, and 0, 0, 0, 1 for the identity quaternion.
TEST_F(PqxCurveNodeLayers, NewLayersHoldTheNeutralValues)
{
    struct Row
    {
        KFCurveNodeType *mType;
        int mLayerType;
        std::vector<float> mDefaults;
    };
    const std::vector<float> lSixteenOnes(16, 1.0f);
    const Row lRows[] = {
        {KFCurveNodeTypeLclScaling, 3, {1, 1, 1}},
        {KFCurveNodeTypeLclTranslation, 1, {0, 0, 0}},
        {KFCurveNodeTypeLclRotation, 4, {0, 0, 0, 1}},
        {KFCurveNodeTypeLclRotation, 2, {0, 0, 0}},
        {KFCurveNodeTypeMatrixScaling, 3, lSixteenOnes},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(std::string(lRow.mType->GetName()) + " " + std::to_string(lRow.mLayerType));
        KFCurveNode *lNode = Channels(lRow.mType);
        // Set before the children are walked, because type 4 gives a rotation its fourth channel;
        // that row therefore lists four defaults and the one with type 2 only three.
        lNode->SetLayerType(lRow.mLayerType);
        lNode->CreateCurves();
        for (int i = 0; i < lNode->GetChildCount(); ++i) {
            // No row expects 7, so a layer that took over the source's default instead of the
            // neutral value would fail.
            lNode->GetChild(i)->GetCurve()->SetDefaultValue(7.0f);
            // The first component differs by channel, 0, 0.1, 0.2 and so on, so a colour taken
            // from the wrong channel is noticed.
            const float lColor[3] = {0.1f * float(i), 0.5f, 0.25f};
            lNode->GetChild(i)->SetCurveColor(lColor);
        }
        KFCurveNode *lLayer = lNode->CreateLayer(1, true);
        ASSERT_EQ(lLayer, lNode->GetNextLayer());
        // Stops the test on a mismatch, since the loop indexes mDefaults by child number and could
        // run past its end.
        ASSERT_EQ(lLayer->GetChildCount(), int(lRow.mDefaults.size()));
        EXPECT_EQ(lLayer->GetLayerType(), lRow.mLayerType);
        for (int i = 0; i < lLayer->GetChildCount(); ++i) {
            const KFCurve *lCurve = lLayer->GetChild(i)->GetCurve();
            ASSERT_NE(lCurve, nullptr);
            EXPECT_EQ(lCurve->GetDefaultValue(), lRow.mDefaults[size_t(i)]) << i;
            float lColor[3];
            lCurve->GetColor(lColor);
            EXPECT_EQ(lColor[0], 0.1f * float(i));
            EXPECT_EQ(lColor[1], 0.5f);
        }
    }
    // A leaf with a curve: its own curve is the first value.
    KFCurveNode *lLeaf = Own(KFCurveNodeCreate("Scale", KFCurveNodeTypeNumber, 3, 0));
    lLeaf->SetCurve(Keyed({4, 5}));
    const float lBlue[3] = {0, 0, 1};
    lLeaf->SetCurveColor(lBlue);
    KFCurveNode *lLayer = lLeaf->CreateLayer(2, true);
    ASSERT_NE(lLayer->GetCurve(), nullptr);
    // The keys 4 and 5 stay behind. The leaf was created with layer type 3, so the layer's default
    // is 1.
    EXPECT_EQ(lLayer->GetCurve()->GetKeyCount(), 0);
    EXPECT_EQ(lLayer->GetCurve()->GetDefaultValue(), 1.0f);
    float lColor[3];
    ASSERT_TRUE(lLayer->GetCurveColor(lColor));
    EXPECT_EQ(lColor[2], 1.0f);
    EXPECT_EQ(lLayer->GetLayerId(), 2);
}

// The target's chain is made to match the source's. Starting from 0, 1, 5 with a source of 0, 2,
// 5, layer 1 is destroyed, layer 2 is made, and layer 5 stays the same node with new contents.
TEST_F(PqxCurveNodeLayers, CopyLayersTakesTheSourceIdsAndContents)
{
    KFCurveNode *lSource = Channels(KFCurveNodeTypeLclTranslation);
    lSource->CreateCurves();
    lSource->InsertLayer(2);
    lSource->InsertLayer(5);
    lSource->GetLayer(2)->GetChild(0)->GetCurve()->AddKey(CurveTime(1), LinearKey(CurveTime(1), 20));
    lSource->GetLayer(5)->GetChild(2)->GetCurve()->AddKey(CurveTime(3), LinearKey(CurveTime(3), 50));
    KFCurveNode *lTarget = Channels(KFCurveNodeTypeLclTranslation);
    lTarget->CreateCurves();
    lTarget->InsertLayer(1);
    lTarget->InsertLayer(5);
    KFCurveNode *lTargetOne = lTarget->GetLayer(1);
    lTargetOne->AddCallback(RecordNodeDelivery, nullptr);
    KFCurveNode *lTargetFive = lTarget->GetLayer(5);
    // A key in a channel that the source leaves empty. It has to vanish, which shows that the
    // contents of a kept layer are replaced and not merged.
    lTargetFive->GetChild(1)->GetCurve()->AddKey(CurveTime(2), LinearKey(CurveTime(2), -1));

    lTarget->CopyLayers(lSource, false);
    EXPECT_EQ(LayerIds(lTarget), (std::vector<int>{0, 2, 5}));
    // Layer 1 is gone by now, so only the recorded mask is read; lTargetOne must not be followed
    // any more.
    EXPECT_EQ(NodeDeliveries().size(), 1u);
    EXPECT_EQ(NodeDeliveries()[0].mEvents, KFCurveNode::eEventDestroyed);
    EXPECT_EQ(lTarget->GetLayer(5), lTargetFive);
    EXPECT_EQ(NodeCurveKeyValues(lTarget->GetLayer(2)->GetChild(0)->GetCurve()), std::vector<float>{20});
    EXPECT_EQ(NodeCurveKeyValues(lTargetFive->GetChild(2)->GetCurve()), std::vector<float>{50});
    EXPECT_TRUE(NodeCurveKeyValues(lTargetFive->GetChild(1)->GetCurve()).empty());
    EXPECT_EQ(lTarget->GetLayer(2)->GetObjectLayer(), lTarget);
    // The source keeps its own.
    EXPECT_EQ(NodeCurveKeyValues(lSource->GetLayer(2)->GetChild(0)->GetCurve()), std::vector<float>{20});

    // A source without layers leaves none.
    KFCurveNode *lPlain = Channels(KFCurveNodeTypeLclTranslation);
    lTarget->CopyLayers(lPlain, false);
    EXPECT_EQ(LayerIds(lTarget), std::vector<int>{0});
}

TEST_F(PqxCurveNodeLayers, CopyFromMovesOrCopiesTheCurves)
{
    KFCurveNode *lSource = Own(KFCurveNodeCreate("S", KFCurveNodeTypeNumber));
    lSource->SetCurve(Keyed({1, 2, 3}));
    // Both values differ from those of a new node, an infinite cache time and candidate state 1,
    // so finding them on the target proves that they were copied.
    lSource->SetCacheTime(KTime(5));
    lSource->SetCandidateState(2);
    lSource->AddCallback(RecordNodeDelivery, nullptr);
    KFCurveNode *lTarget = Own(KFCurveNodeCreate("T", KFCurveNodeTypeNumber));
    lTarget->AddCallback(RecordNodeDelivery, nullptr);

    // Without a curve the node receives a copy of the whole curve.
    lTarget->CopyFrom(lSource, false);
    ASSERT_NE(lTarget->GetCurve(), nullptr);
    EXPECT_NE(lTarget->GetCurve(), lSource->GetCurve());
    EXPECT_EQ(NodeCurveKeyValues(lTarget->GetCurve()), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(lTarget->GetCacheTime().Get(), 5);
    EXPECT_EQ(lTarget->GetCandidateState(), 2);
    // With a curve the curve copies the keys in.
    KFCurve *lOwn = lTarget->GetCurve();
    // Changes the source only. The second copy must bring the 9 into the curve object the target
    // already has, so a pointer to that curve such as lOwn keeps working.
    lSource->GetCurve()->SetKeyValue(0, 9);
    lTarget->CopyFrom(lSource, false);
    EXPECT_EQ(lTarget->GetCurve(), lOwn);
    EXPECT_EQ(NodeCurveKeyValues(lOwn), (std::vector<float>{9, 2, 3}));

    // Moving takes the curve away from the source, event 4 on both.
    KFCurve *lMoved = lSource->GetCurve();
    // Both nodes have been recorded since the start, so deliveries of the earlier copies are
    // dropped before counting.
    NodeDeliveries().clear();
    lTarget->CopyFrom(lSource, true);
    EXPECT_EQ(lTarget->GetCurve(), lMoved);
    EXPECT_EQ(lSource->GetCurve(), nullptr);
    ASSERT_EQ(NodeDeliveries().size(), 2u);
    for (const NodeDelivery &lDelivery : NodeDeliveries())
        EXPECT_EQ(lDelivery.mEvents, KFCurveNode::eEventCurve);

    // Children are copied pairwise, the layer type first (a quaternion gains its "W").
    KFCurveNode *lQuaternion = Channels(KFCurveNodeTypeLclRotation);
    lQuaternion->SetLayerType(4);
    lQuaternion->CreateCurves();
    // The key sits in the channel the target lacks at first. Were the children paired before the
    // layer type was taken over, there would be no fourth child to receive it.
    lQuaternion->GetChild(3)->GetCurve()->AddKey(CurveTime(0), LinearKey(CurveTime(0), 1));
    KFCurveNode *lEuler = Channels(KFCurveNodeTypeLclRotation);
    lEuler->CopyFromWithLayers(lQuaternion, false);
    ASSERT_EQ(ChildNames(lEuler), "X|Y|Z|W");
    EXPECT_EQ(NodeCurveKeyValues(lEuler->GetChild(3)->GetCurve()), std::vector<float>{1});
    EXPECT_TRUE(lEuler->HasCurves());
}

// The first argument of Clone decides about the name records: true shares those of the node and
// its channels, false makes separate ones with the same name. The keys come along in both cases.
TEST_F(PqxCurveNodeLayers, ClonesShareOrCopy)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation, "R");
    lNode->GetChild(0)->SetCurve(Keyed({1, 2}));
    lNode->SetQuaternionInterpolation(2);
    lNode->SetRotationOrder(4);
    lNode->SetAnimated(true);
    lNode->Lock();

    KFCurveNode *lShared = Own(lNode->Clone(true));
    EXPECT_EQ(lShared->GetNameRecord(), lNode->GetNameRecord());
    EXPECT_EQ(lShared->GetChild(0)->GetNameRecord(), lNode->GetChild(0)->GetNameRecord());
    // The user name lives in the record, so a change made through one node is seen through the
    // other.
    lShared->SetUserName("Shared");
    EXPECT_STREQ(lNode->GetUserName(), "Shared");
    EXPECT_EQ(NodeCurveKeyValues(lShared->GetChild(0)->GetCurve()), (std::vector<float>{1, 2}));
    EXPECT_NE(lShared->GetChild(0)->GetCurve(), lNode->GetChild(0)->GetCurve());

    KFCurveNode *lCopy = Own(lNode->Clone(false));
    EXPECT_NE(lCopy->GetNameRecord(), lNode->GetNameRecord());
    EXPECT_STREQ(lCopy->GetName(), "R");
    // The lock is part of the copied state: a clone of a locked node starts out locked and needs
    // its own Unlock.
    EXPECT_EQ(lCopy->GetLockCount(), 1);
    EXPECT_EQ(lCopy->GetQuaternionInterpolation(), 2);
    EXPECT_EQ(lCopy->GetRotationOrder(), 4);
    EXPECT_TRUE(lCopy->GetFlag(KFCurveNode::eAnimated));
    EXPECT_EQ(lCopy->GetObjectLayer(), lCopy);
    EXPECT_EQ(lCopy->GetChild(1)->GetCurve(), nullptr);
    EXPECT_EQ(NodeCurveKeyValues(lCopy->GetChild(0)->GetCurve()), (std::vector<float>{1, 2}));

    // This form gives what a layer needs: id 3 on the node and its channels, and the source as
    // object layer, where the plain copy above is its own. Curves are made empty, and only where
    // the source has one, so channel 0 gets a curve and channel 1 none.
    KFCurveNode *lEmpty = Own(lNode->Clone(false, false, true, 3));
    EXPECT_EQ(lEmpty->GetLayerId(), 3);
    EXPECT_EQ(lEmpty->GetChild(2)->GetLayerId(), 3);
    EXPECT_EQ(lEmpty->GetObjectLayer(), lNode);
    ASSERT_NE(lEmpty->GetChild(0)->GetCurve(), nullptr);
    EXPECT_EQ(lEmpty->GetChild(0)->GetCurve()->GetKeyCount(), 0);
    EXPECT_EQ(lEmpty->GetChild(1)->GetCurve(), nullptr);
}

// The range cuts the keys of the object layer, both ends included, while the further layers are
// copied whole. Keys 1 to 3 of X remain, but layer 4 keeps all five from 10 to 14.
TEST_F(PqxCurveNodeLayers, CopyRangeCutsTheObjectLayerOnly)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclTranslation);
    lNode->GetChild(0)->SetCurve(Keyed({0, 1, 2, 3, 4}));
    // The only key of Y lies at time 0, before the range, so its copy ends up without keys.
    lNode->GetChild(1)->SetCurve(Keyed({5}));
    // Only Z still lacks a curve; the two set above stay as they are.
    lNode->CreateCurves();
    lNode->InsertLayer(1);
    lNode->InsertLayer(4);
    KFCurve *lLayerCurve = lNode->GetLayer(4)->GetChild(0)->GetCurve();
    for (int i = 0; i < 5; ++i)
        lLayerCurve->AddKey(CurveTime(i), LinearKey(CurveTime(i), float(10 + i)));
    // The first layer of the copy takes the first layer's flags.
    lNode->GetLayer(1)->SetFlag(KFCurveNode::eFlag10, true);

    KFCurveNode *lCopy = Own(lNode->CopyRangeWithLayers(CurveTime(1), CurveTime(3)));
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(ChildNames(lCopy), "X|Y|Z");
    EXPECT_EQ(NodeCurveKeyValues(lCopy->GetChild(0)->GetCurve()), (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(NodeCurveKeyValues(lCopy->GetChild(1)->GetCurve()).empty());
    EXPECT_EQ(LayerIds(lCopy), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(NodeCurveKeyValues(lCopy->GetLayer(4)->GetChild(0)->GetCurve()), (std::vector<float>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(lCopy->GetLayer(1)->GetFlag(KFCurveNode::eFlag10));
    EXPECT_EQ(lCopy->GetLayer(4)->GetObjectLayer(), lCopy);

    // An end beyond the last key is accepted and leaves just the key at time 4. CopyRange takes no
    // layers along, although the source has 1 and 4.
    KFCurveNode *lPlain = Own(lNode->CopyRange(CurveTime(4), CurveTime(9)));
    EXPECT_EQ(NodeCurveKeyValues(lPlain->GetChild(0)->GetCurve()), std::vector<float>{4});
    EXPECT_EQ(lPlain->GetNextLayer(), nullptr);
}

TEST_F(PqxCurveNodeLayers, CopyToLayerInsertsAndCopies)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclScaling);
    lNode->CreateCurves();
    KFCurveNode *lSource = Channels(KFCurveNodeTypeLclScaling);
    lSource->CreateCurves();
    lSource->GetChild(2)->GetCurve()->AddKey(CurveTime(1), LinearKey(CurveTime(1), 2));
    // Layer 3 does not exist yet, so the call first makes it and then fills it; the source keeps
    // its key.
    KFCurveNode *lLayer = lNode->CopyToLayer(3, lSource);
    ASSERT_EQ(lLayer, lNode->GetLayer(3));
    EXPECT_EQ(NodeCurveKeyValues(lLayer->GetChild(2)->GetCurve()), std::vector<float>{2});
    EXPECT_EQ(NodeCurveKeyValues(lSource->GetChild(2)->GetCurve()), std::vector<float>{2});
}

} // namespace
} // namespace pqxsdk_2012_0::test
