/*
 * Checks event gates, attributes that hold a counter and fire by changing it. Trigger() raises the
 * counter and passes the new value to connected gates, whose owners get OnEvent and then the usual
 * value event. Subscribers finish before the publisher's owner is told. Both kinds of call go into
 * one shared journal, so their relative order can be compared.
 */
#include "EventGate.h"
#include "Node.h"

#include "RecordingNode.h"

#include <gtest/gtest.h>

using namespace kalvex;
using kalvex::test::Heard;
using kalvex::test::Journal;

namespace {

// Records OnEvent calls in the shared journal as (node, gate, etDeferred + 100), and
// OnNodeEvent calls as usual, so the order of both can be compared in one table.
constexpr int etOnEvent = 100;

class Subscriber : public kalvex::test::RecordingNode
{
public:
    // Node is a virtual base, so the most derived class constructs it; the arguments RecordingNode
    // passes to Node are not used here.
    explicit Subscriber(const QString &sName) : Node(sName, sName), RecordingNode(sName) {}
    void OnEvent(const EventGate &cGate) override { Journal().push_back(Heard{this, &cGate, etOnEvent}); }
    EventGate m_cGate{this, "gate"};
};

struct GateFixture : testing::Test
{
    GateFixture() { Journal().clear(); }
};

} // namespace

TEST_F(GateFixture, GateWithoutOwnerOrTargetsJustCounts)
{
    EventGate cGate(nullptr, "lonely");
    cGate.Trigger();
    cGate.Trigger();
    EXPECT_EQ(cGate.Value(), 2);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GateFixture, SubscribersHearBeforeThePublisherAndNeverBackwards)
{
    Subscriber cA("a"), cB("b");
    cB.m_cGate.Connect(cA.m_cGate);
    EXPECT_TRUE(Journal().size() == 2u) << "two fresh gates connect without firing";
    Journal().clear();
    cA.m_cGate.Trigger();
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&cB, &cB.m_cGate, etOnEvent},
                                             {&cB, &cB.m_cGate, etValueChanged},
                                             {&cA, &cA.m_cGate, etOnEvent},
                                             {&cA, &cA.m_cGate, etValueChanged}}));
    Journal().clear();
    cB.m_cGate.Trigger();
    for (const Heard &cHeard : Journal())
        EXPECT_NE(cHeard.m_pNode, &cA);
    // After its first trigger a stood at 1, and b's own trigger took b to 2. Eight more take a to
    // 9, and b ends at 9 too because it receives the value; counting each arrival would give 10.
    for (int i = 0; i < 8; ++i)
        cA.m_cGate.Trigger();
    EXPECT_EQ(cA.m_cGate.Value(), 9);
    EXPECT_EQ(cB.m_cGate.Value(), 9);
}

TEST_F(GateFixture, ConnectingToADifferentCounterFiresOnce)
{
    Subscriber cPublisher("publisher"), cLate("late");
    cPublisher.m_cGate.Trigger();
    Journal().clear();
    // The late gate holds 0 and the publisher 1, so connecting pushes a different value, and that
    // push is what fires it.
    cLate.m_cGate.Connect(cPublisher.m_cGate);
    EXPECT_EQ(Journal().front(), (Heard{&cLate, &cLate.m_cGate, etOnEvent}));
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), Heard{&cLate, &cLate.m_cGate, etOnEvent}), 1);
    // The connection events themselves call no OnEvent.
    EXPECT_EQ(Journal().back(), (Heard{&cLate, &cLate.m_cGate, etSourceChanged}));
}

TEST_F(GateFixture, CopyAssignmentIsSilentForTheOwnerOnly)
{
    Subscriber cSource("source"), cAssigned("assigned"), cListener("listener");
    cSource.m_cGate.Trigger();
    cSource.m_cGate.Trigger();
    cListener.m_cGate.Connect(cAssigned.m_cGate);
    Journal().clear();
    // Copies the counter value 2 and passes it on to the listener. The assigned gate's owner hears
    // neither OnEvent nor a value event.
    cAssigned.m_cGate = cSource.m_cGate;
    EXPECT_EQ(cAssigned.m_cGate.Value(), 2);
    EXPECT_EQ(cListener.m_cGate.Value(), 2);
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&cListener, &cListener.m_cGate, etOnEvent},
                                             {&cListener, &cListener.m_cGate, etValueChanged}}));
}
