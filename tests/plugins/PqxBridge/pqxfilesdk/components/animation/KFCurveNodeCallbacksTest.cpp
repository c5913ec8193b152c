// Change events of curve nodes and the delivery of their callbacks.
#include "KFCurveNodeFixture.h"

#include <functional>
#include <string>

namespace pqxsdk_2012_0::test {
namespace {

using PqxCurveNodeCallbacks = KFCurveNodes;

// The tests compare the addresses of these three, passed as user data, to tell registrations of
// one callback apart. Their values play no part in the checks.
int s_iNodeUserOne = 1, s_iNodeUserTwo = 2, s_iNodeUserThree = 3;

// Each row works on a fresh node whose one callback is the recorder, so the single delivery found
// can come from that row's change alone. The recorder's list outlives a row, hence the clearing at
// the top of the loop.
TEST_F(PqxCurveNodeCallbacks, EachChangeRaisesItsEvent)
{
    struct Row
    {
        const char *mName;
        std::function<void(KFCurveNode *)> mChange;
        // A bit mask. The rows expect 1 for the animated flag, 4 for curves, 8 for the time warp
        // and 16 for layer and interpolation settings; 2 arrives on destruction. Events that are
        // held back are combined bit by bit, so these values have to stay distinct bits.
        uint32_t mEvents;
    };
    const Row lRows[] = {
        {"animated on", [](KFCurveNode *n) { n->SetAnimated(true); }, 1},
        {"animated off", [](KFCurveNode *n) { n->SetAnimated(false); }, 1},
        {"curve", [](KFCurveNode *n) { n->SetCurve(KFCurve::Create()); }, 4},
        {"curve replaced", [](KFCurveNode *n) { n->ReplaceCurve(KFCurve::Create()); }, 4},
        {"curves created", [](KFCurveNode *n) { n->CreateCurves(); }, 4},
        {"time warp", [](KFCurveNode *n) { n->SetTimeWarp(KFCurveNodeCreate("W", KFCurveNodeTypeTimeWarp)); }, 8},
        {"next layer",
         [](KFCurveNode *n) { n->SetNextLayer(KFCurveNodeCreate("L", KFCurveNodeTypeNumber, 1, 1)); }, 16},
        {"quaternion mode", [](KFCurveNode *n) { n->SetQuaternionInterpolation(1); }, 16},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(lRow.mName);
        NodeDeliveries().clear();
        KFCurveNode *lNode = KFCurveNodeCreate("N", KFCurveNodeTypeNumber);
        // The callback has to be in place before the change, since a node without callbacks does
        // not count its changes.
        lNode->AddCallback(RecordNodeDelivery, &s_iNodeUserOne);
        lRow.mChange(lNode);
        ASSERT_EQ(NodeDeliveries().size(), 1u);
        EXPECT_EQ(NodeDeliveries()[0].mEvents, lRow.mEvents);
        // The count is the one seen during the delivery, so it still includes the event being
        // delivered.
        EXPECT_EQ(NodeDeliveries()[0].mPendingCount, 1);
        EXPECT_EQ(lNode->GetChangeCount(), 1);
        // Destruction is heard too, with the callbacks still in place.
        KFCurveNodeDestroy(lNode);
        // Destruction may raise further events, so only a lower bound is set on the number, while
        // the destruction event has to be the last one.
        ASSERT_GE(NodeDeliveries().size(), 2u);
        EXPECT_EQ(NodeDeliveries().back().mEvents, 2u);
        // The node is already destroyed here: its pointer is compared as a value and must not be
        // dereferenced.
        EXPECT_EQ(NodeDeliveries().back().mNode, lNode);
    }
}

// The recorder sits on the object layer alone. Whatever it hears of a change made on the second
// layer has therefore passed through the object layer link.
TEST_F(PqxCurveNodeCallbacks, LayerEventsReachTheObjectLayer)
{
    KFCurveNode *lObject = Channels(KFCurveNodeTypeLclRotation);
    lObject->AddCallback(RecordNodeDelivery, &s_iNodeUserOne);
    KFCurveNode *lLayer = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, "node");
    lLayer->SetLayerId(1);
    // This link leads from the layer back to the object layer and carries the events up; the
    // next-layer link set below leads the other way and carries settings down.
    lLayer->SetObjectLayer(lObject);
    lObject->SetNextLayer(lLayer);
    lLayer->SetQuaternionInterpolation(3);
    EXPECT_EQ(lObject->GetQuaternionInterpolation(), 0);
    EXPECT_EQ(lLayer->GetQuaternionInterpolation(), 3);
    // The first delivery comes from linking the next layer, the second from the quaternion mode
    // set on that layer, which is reported with the object layer as its node.
    ASSERT_EQ(NodeDeliveries().size(), 2u);
    EXPECT_EQ(NodeDeliveries()[1].mNode, lObject);
    EXPECT_EQ(NodeDeliveries()[1].mEvents, 16u);
    // The setting runs down the chain from the node it is set on.
    lObject->SetQuaternionInterpolation(1);
    lObject->SetRotationOrder(5);
    EXPECT_EQ(lLayer->GetQuaternionInterpolation(), 1);
    EXPECT_EQ(lLayer->GetRotationOrder(), 5);
    // The animated bit, on the layers and children when asked, one event per node.
    NodeDeliveries().clear();
    lObject->SetAnimated(true, true, true);
    EXPECT_TRUE(lLayer->GetChild(2)->GetFlag(KFCurveNode::eAnimated));
    EXPECT_TRUE(lObject->GetFlag(KFCurveNode::eAnimated));
    // The flag alone does not make a node animated: it has no curve of its own yet. Once one is
    // set at the end of the test, the same flag yields true.
    EXPECT_FALSE(lObject->IsAnimated());
    ASSERT_EQ(NodeDeliveries().size(), 1u);
    // The last argument picks one child. Child 1 loses its bit, while child 0 and the node itself
    // keep theirs.
    lObject->SetAnimated(false, false, false, 1);
    EXPECT_FALSE(lObject->GetChild(1)->GetFlag(KFCurveNode::eAnimated));
    EXPECT_TRUE(lObject->GetChild(0)->GetFlag(KFCurveNode::eAnimated));
    EXPECT_TRUE(lObject->GetFlag(KFCurveNode::eAnimated));
    lObject->SetCurve(KFCurve::Create());
    EXPECT_TRUE(lObject->IsAnimated());
}

// Both callbacks append their number and the pending event mask here, so one string comparison
// checks order and mask together. It has to be emptied before each step that is checked.
std::string s_aNodeCallbackOrder;
void FirstNodeCallback(KFCurveNode *, KFCurveNodeCallbackRecord *pRecord, void *)
{
    s_aNodeCallbackOrder += "1:" + std::to_string(pRecord->mPendingEvents) + " ";
}
void SecondNodeCallback(KFCurveNode *, KFCurveNodeCallbackRecord *pRecord, void *)
{
    s_aNodeCallbackOrder += "2:" + std::to_string(pRecord->mPendingEvents) + " ";
}

TEST_F(PqxCurveNodeCallbacks, DeliveryOrderPendingAndRemoval)
{
    KFCurveNode *lNode = Own(KFCurveNodeCreate("N", KFCurveNodeTypeNumber));
    EXPECT_TRUE(lNode->IsCallbackEnabled());
    // With no callback registered the notification leaves no trace, not even in the change count.
    lNode->NotifyChange(4);
    EXPECT_EQ(lNode->GetChangeCount(), 0);
    lNode->AddCallback(FirstNodeCallback, nullptr);
    lNode->AddCallback(SecondNodeCallback, nullptr);
    s_aNodeCallbackOrder.clear();
    lNode->NotifyChange(4);
    // A direct notification walks the callbacks from the last added to the first, the reverse of
    // the order used on enabling.
    EXPECT_EQ(s_aNodeCallbackOrder, "2:4 1:4 ");

    // While disabled the events gather; enabling delivers them once, first to last.
    lNode->SetCallbackEnabled(false);
    EXPECT_FALSE(lNode->IsCallbackEnabled());
    s_aNodeCallbackOrder.clear();
    lNode->NotifyChange(1);
    lNode->NotifyChange(8);
    EXPECT_EQ(s_aNodeCallbackOrder, "");
    // Two notifications are waiting, but their masks share one field: 1 and 8 combine to 9, which
    // is what each callback receives on enabling.
    EXPECT_EQ(lNode->GetCallbackRecord()->mPendingCount, 2);
    // Held events count as changes at once: one from the delivered notification and two from those
    // still waiting.
    EXPECT_EQ(lNode->GetChangeCount(), 3);
    lNode->SetCallbackEnabled(true);
    EXPECT_EQ(s_aNodeCallbackOrder, "1:9 2:9 ");
    EXPECT_EQ(lNode->GetCallbackRecord()->mPendingCount, 0);
    EXPECT_EQ(lNode->GetCallbackRecord()->mPendingEvents, 0u);

    // Cleared events are not delivered on enabling.
    lNode->SetCallbackEnabled(false);
    lNode->NotifyChange(16);
    // Clearing has to come before enabling, because enabling is what delivers the gathered events.
    lNode->ClearPendingEvents();
    s_aNodeCallbackOrder.clear();
    lNode->SetCallbackEnabled(true);
    EXPECT_EQ(s_aNodeCallbackOrder, "");

    // The last matching pair goes; the record goes with the last callback.
    KFCurveNode *lOther = Own(KFCurveNodeCreate("O", KFCurveNodeTypeNumber));
    lOther->AddCallback(RecordNodeDelivery, &s_iNodeUserOne);
    lOther->AddCallback(RecordNodeDelivery, &s_iNodeUserTwo);
    lOther->AddCallback(RecordNodeDelivery, &s_iNodeUserOne);
    lOther->AddCallback(RecordNodeDelivery, &s_iNodeUserThree);
    // Each call takes away one registration, not all that match. From One, Two, One, Three the two
    // removals leave One, Three, and the notification then reaches Three before One.
    lOther->RemoveCallback(RecordNodeDelivery, &s_iNodeUserOne);
    lOther->RemoveCallback(RecordNodeDelivery, &s_iNodeUserTwo);
    NodeDeliveries().clear();
    lOther->NotifyChange(2);
    ASSERT_EQ(NodeDeliveries().size(), 2u);
    EXPECT_EQ(NodeDeliveries()[0].mUserData, &s_iNodeUserThree);
    EXPECT_EQ(NodeDeliveries()[1].mUserData, &s_iNodeUserOne);
    // This pair is no longer registered, so the call changes nothing and the record stays for the
    // two remaining callbacks.
    lOther->RemoveCallback(RecordNodeDelivery, &s_iNodeUserTwo);
    EXPECT_NE(lOther->GetCallbackRecord(), nullptr);
    lOther->RemoveCallback(RecordNodeDelivery, &s_iNodeUserOne);
    lOther->RemoveCallback(RecordNodeDelivery, &s_iNodeUserThree);
    EXPECT_EQ(lOther->GetCallbackRecord(), nullptr);
    // A node without a record counts as enabled, just as a new node does.
    EXPECT_TRUE(lOther->IsCallbackEnabled());
}

/// A callback that removes itself, and with it the node's last callback.
void RemoveSelfOnDelivery(KFCurveNode *pNode, KFCurveNodeCallbackRecord *, void *pUserData)
{
    ++*static_cast<int *>(pUserData);
    // Removal matches function and user data together, so each registration takes out itself and
    // leaves the one with the other counter.
    pNode->RemoveCallback(RemoveSelfOnDelivery, pUserData);
}

TEST_F(PqxCurveNodeCallbacks, CallbacksMayRemoveCallbacksWhileTheyAreCalled)
{
    // Both deliveries walk a record whose callbacks leave during the walk: the record stays
    // until the walk ends (ASan saw it freed under the loop), then goes with the last one.
    for (const bool lEnabling : {false, true}) {
        SCOPED_TRACE(lEnabling ? "on enabling" : "on notifying");
        KFCurveNode *lNode = Own(KFCurveNodeCreate("N", KFCurveNodeTypeNumber));
        int lFirst = 0, lSecond = 0;
        lNode->AddCallback(RemoveSelfOnDelivery, &lFirst);
        // Two callbacks are needed: the first removal happens while another call is still due, the
        // second empties the list in the middle of the walk.
        lNode->AddCallback(RemoveSelfOnDelivery, &lSecond);
        // The two branches reach the two delivery loops, which run through the list in opposite
        // directions.
        if (lEnabling) {
            lNode->SetCallbackEnabled(false);
            lNode->NotifyChange(4);
            lNode->SetCallbackEnabled(true);
        } else {
            lNode->NotifyChange(4);
        }
        // A count of 0 would mean that a removal made the walk skip a callback, a count of 2 that
        // one was called again.
        EXPECT_EQ(lFirst, 1);
        EXPECT_EQ(lSecond, 1);
        EXPECT_EQ(lNode->GetCallbackRecord(), nullptr);
        // With both callbacks gone, another notification must leave the sum at 2.
        lNode->NotifyChange(4);
        EXPECT_EQ(lFirst + lSecond, 2);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
