/*
 * Exercises the node base class: ids and the global node list, the attribute list and its text
 * access, lookup by class and name, events sent to referrers, teardown, and the queue of deferred
 * events. Recording nodes write what they hear into one shared journal, and tests compare it
 * whole, so both the events and their order are fixed. The journal, the node list and the deferred
 * queue are global, so a test that uses the journal starts from the fixture that empties it, and
 * some empty it again once their setup has made events.
 */
#include "AttributeWatch.h"
#include "Node.h"
#include "objectmodel/DeferredEvents.h"

#include "RecordingNode.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace kalvex;
using kalvex::test::ExpectError;
using kalvex::test::Heard;
using kalvex::test::Journal;
using kalvex::test::RecordingNode;

namespace {

// Node is a virtual base, so a further derived class holds a single Node and has to construct it
// itself.
class Shape : public virtual Node
{
    KALVEX_DECLARE_CLASS(Shape)

public:
    explicit Shape(const QString &sName = QString()) : Node(sName, sName) {}
};

class Circle : public Shape
{
    KALVEX_DECLARE_CLASS(Circle)

public:
    // The most derived class initialises the virtual base, so the Node initialiser inside Shape is
    // skipped when a Circle is built. Without Node(sName, sName) here the circle would get a
    // default-constructed Node and lookup by name would miss it.
    explicit Circle(const QString &sName = QString()) : Node(sName, sName), Shape(sName) {}
};

struct JournalFixture : testing::Test
{
    // The journal outlives a test, so entries left by an earlier one would break the whole-list
    // comparisons.
    JournalFixture() { Journal().clear(); }
};

} // namespace

// "TestShape" is the name that Node::ByName is given below; the C++ class name does not take part
// in that lookup.
ClassDesc Shape::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "TestShape", "Shape", &Shape::CreateInstances, 0, 0);
ClassDesc Circle::s_cMyClass(Shape::StaticClass(), Shape::StaticClass(), "TestCircle", "Circle", &Circle::CreateInstances, 0, 0);

TEST(Node, IdsRiseAndAreNeverReused)
{
    auto pFirst = std::make_unique<Node>();
    const int iFirst = pFirst->ID();
    // The id is copied before this, because the node is gone afterwards and its id must no longer
    // resolve.
    pFirst.reset();
    Node cSecond, cThird;
    EXPECT_GT(cSecond.ID(), iFirst);
    // Holds because no other node is created between the two declarations.
    EXPECT_EQ(cThird.ID(), cSecond.ID() + 1);
    EXPECT_EQ(Node::ByID(cSecond.ID()), &cSecond);
    EXPECT_EQ(Node::ByID(iFirst), nullptr);
    // New nodes go to the front of the global list, so First() is the newest and Next() leads to
    // older ones.
    EXPECT_EQ(Node::First(), &cThird);
    EXPECT_EQ(cThird.Next(), &cSecond);
}

TEST(Node, FreshNodeHoldsOnlyItsSelfReference)
{
    Node cNode("id", "Display");
    ASSERT_EQ(cNode.AttributeCount(), 1u);
    Attribute *pThis = cNode.AttributeByIndex(0);
    EXPECT_EQ(pThis, &cNode.ThisAttribute());
    EXPECT_EQ(pThis->Name(), "THIS");
    EXPECT_TRUE(pThis->ID().isEmpty());
    EXPECT_TRUE(pThis->Const());
    EXPECT_EQ(pThis->Type(), Attribute::atPointer);
    EXPECT_EQ(pThis->PointerValue(), &cNode);
    // The self reference has an empty id and only a name, so lookup by id misses it while lookup
    // by name finds it.
    EXPECT_EQ(cNode.AttributeByID("THIS"), nullptr);
    EXPECT_EQ(cNode.AttributeByName("THIS"), pThis);
    EXPECT_EQ(cNode.Name(), "id");
    EXPECT_EQ(cNode.DisplayName(), "Display");
    EXPECT_TRUE(cNode.HelpID().isEmpty());
    EXPECT_EQ(cNode.Version(), 0u);
}

TEST(Node, AttributesByIndexAndTextAccess)
{
    Node cNode;
    AttributeInstance<int> cFirst(&cNode, "first");
    AttributeInstance<float> cSecond(&cNode, "second");
    // Attributes are put at the front as they are constructed, which gives second, first, THIS.
    // Index 3 is past the end and yields null.
    EXPECT_EQ(cNode.AttributeByIndex(0), &cSecond);
    EXPECT_EQ(cNode.AttributeByIndex(1), &cFirst);
    EXPECT_EQ(cNode.AttributeByIndex(2), &cNode.ThisAttribute());
    EXPECT_EQ(cNode.AttributeByIndex(3), nullptr);
    cNode.SetAttributeValue("first", "42");
    EXPECT_EQ(cFirst.Value(), 42);
    EXPECT_EQ(cNode.AttributeValue("second"), "0.000000");
    // Writing to an unknown id is ignored without an error, and reading it gives empty text.
    cNode.SetAttributeValue("missing", "1");
    EXPECT_EQ(cNode.AttributeValue("missing"), "");
}

TEST(Node, AddAttributeCreatesInvisibleOwnedAttributes)
{
    Node cNode;
    // One row holds the requested type, whether an attribute is made, and the type it then
    // reports. The last two differ from the request for pointers, which are refused, and for
    // enumerations, which come back as atInteger.
    struct Case { Attribute::AttributeType eCode; bool bMade; Attribute::AttributeType eReported; };
    const Case aCases[] = {{Attribute::atNone, false, Attribute::atNone},        {Attribute::atInteger, true, Attribute::atInteger},
                           {Attribute::atFloat, true, Attribute::atFloat},       {Attribute::atBool, true, Attribute::atBool},
                           {Attribute::atString, true, Attribute::atString},     {Attribute::atPointer, false, Attribute::atNone},
                           {Attribute::atColor, true, Attribute::atColor},       {Attribute::atVector, true, Attribute::atVector},
                           {Attribute::atEnumeration, true, Attribute::atInteger},
                           {Attribute::atWatch, true, Attribute::atWatch},       {Attribute::AttributeType(10), false, Attribute::atNone}};
    for (const Case &c : aCases)
    {
        Attribute *pAttribute = cNode.AddAttribute(c.eCode, QStringLiteral("added%1").arg(int(c.eCode)));
        // The streamed code names the failing row, since the loop gives no other hint.
        ASSERT_EQ(pAttribute != nullptr, c.bMade) << int(c.eCode);
        if (!pAttribute)
            continue;
        EXPECT_EQ(pAttribute->Type(), c.eReported);
        EXPECT_FALSE(pAttribute->Visible());
        EXPECT_EQ(pAttribute->Owner(), &cNode);
        EXPECT_EQ(pAttribute->ID(), pAttribute->Name());
    }
}

TEST(Node, ByNameFindsDerivedClassesNewestFirst)
{
    Shape cOld("round");
    Circle cNew("round");
    Node cPlain("round", "round");
    // The circle was created after the shape and counts as a TestShape, so it wins. The plain node
    // is newer still but belongs to neither class.
    EXPECT_EQ(Node::ByName("TestShape", "round"), &cNew);
    EXPECT_EQ(Node::ByName("TestCircle", "round"), &cNew);
    EXPECT_EQ(Node::ByName("TestShape", "square"), nullptr);
    EXPECT_EQ(Node::ByName("NoSuchClass", "round"), nullptr);
    EXPECT_TRUE(cNew.IsKindOf(Shape::StaticClass()));
    EXPECT_FALSE(cOld.IsKindOf(Circle::StaticClass()));
}

TEST(Node, AnnexMovesAttributesInReverseOrder)
{
    Node cHost, cDonor;
    AttributeInstance<int> cA(&cDonor, "a"), cB(&cDonor, "b");
    // Gives the attribute a category and a separator, so that the checks below can tell that Annex
    // replaces the first and clears the second.
    cA.SetCategory("old", true);
    cHost.Annex(cDonor, "Moved");
    // Even the donor's self reference moves, so its list ends up empty rather than holding THIS.
    EXPECT_EQ(cDonor.AttributeCount(), 0u);
    // The donor's list was b, a, THIS: each taken from the front goes to the host's front.
    EXPECT_EQ(cHost.AttributeByIndex(0), &cDonor.ThisAttribute());
    EXPECT_EQ(cHost.AttributeByIndex(1), &cA);
    EXPECT_EQ(cHost.AttributeByIndex(2), &cB);
    EXPECT_EQ(cA.Category(), "Moved");
    EXPECT_FALSE(cA.Separator());
    EXPECT_EQ(cA.Owner(), &cHost);
}

TEST_F(JournalFixture, ContentChangedReachesReferrersButNotTheNode)
{
    RecordingNode cTarget("target"), cHolder("holder");
    AttributePointer<Node> cRef(&cHolder, "ref");
    cRef.SetValue(&cTarget, 0);
    // Drops whatever the connection above has journalled, leaving just the events of
    // ContentChanged.
    Journal().clear();
    cTarget.ContentChanged();
    cTarget.ContentChanged();
    EXPECT_EQ(cTarget.Version(), 2u);
    // The target is a recording node too, so an event sent to it would show up here as an extra
    // entry.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&cHolder, &cRef, etContentChanged}, {&cHolder, &cRef, etContentChanged}}));
}

TEST_F(JournalFixture, DestructionClearsEveryReferenceInOrder)
{
    RecordingNode cFirst("first"), cSecond("second");
    AttributePointer<Node> cRefA(&cFirst, "a"), cRefB(&cSecond, "b");
    // Lives on the heap so that it can be destroyed while both references still point to it.
    auto *pDoomed = new Node("doomed", "doomed");
    cRefA.SetValue(pDoomed, 0);
    cRefB.SetValue(pDoomed, 0);
    Journal().clear();
    delete pDoomed;
    EXPECT_EQ(cRefA.Value(), nullptr);
    EXPECT_EQ(cRefB.Value(), nullptr);
    EXPECT_EQ(cRefA.Source(), nullptr);
    // Teardown runs in phases: both holders hear of the destruction first, then both values are
    // cleared, then both sources. Within a phase the reference that was set first comes first.
    // Clearing one reference completely before turning to the next would give a different list.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&cFirst, &cRefA, etNodeDestroyed},
                                             {&cSecond, &cRefB, etNodeDestroyed},
                                             {&cFirst, &cRefA, etValueChanged},
                                             {&cSecond, &cRefB, etValueChanged},
                                             {&cFirst, &cRefA, etSourceChanged},
                                             {&cSecond, &cRefB, etSourceChanged}}));
}

TEST_F(JournalFixture, DestructionDetachesForeignAttributesAndDeletesAddedOnesInOrder)
{
    RecordingNode cSources("sources");
    AttributeInstance<int> cFirstSource(&cSources, "s1"), cSecondSource(&cSources, "s2");
    Node cOther;
    kalvex::test::LogCapture cLog;
    auto *pNode = new Node();
    // The watches come from AddAttribute, so the node owns them and the test keeps no pointer to
    // delete.
    pNode->AddAttribute(Attribute::atWatch, "w1")->Connect(cFirstSource);
    pNode->AddAttribute(Attribute::atWatch, "w2")->Connect(cSecondSource);
    // Hand-break the ownership: the stray sits on the node's list but names another owner.
    AttributeInstance<int> cStray(pNode, "stray");
    cStray.m_pOwner = &cOther;
    Journal().clear();
    delete pNode;
    EXPECT_TRUE(cLog.Text().contains("Error deleting attribute stray"));
    // The stray is a local variable, so the node may detach it but must not delete it; its owner
    // is set to null instead.
    EXPECT_EQ(cStray.Owner(), nullptr);
    EXPECT_EQ(cFirstSource.TargetCount(), 0u);
    // The source of w1 hears of its lost target before that of w2, which is the order in which the
    // watches were added.
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&cSources, &cFirstSource, etTargetsChanged},
                                             {&cSources, &cSecondSource, etTargetsChanged}}));
}

TEST(Node, CheckValidityReportsTheFirstBrokenLink)
{
    Node cNode, cOther;
    AttributeInstance<int> cA(&cNode, "a"), cB(&cOther, "b");
    EXPECT_NO_THROW(cNode.CheckValidity());

    cA.m_pOwner = &cOther;
    ExpectError([&] { cNode.CheckValidity(); }, "Bad attribute ownership");
    // Each break is undone before the next one, otherwise the earlier fault would be the one
    // reported.
    cA.m_pOwner = &cNode;

    // A one-sided link: cA names cB as its source, but cB does not list cA among its targets.
    cA.m_pSource = &cB;
    ExpectError([&] { cNode.CheckValidity(); }, "Bad attribute source connection");
    cA.m_pSource = nullptr;

    // The reverse case: cA lists cB as a target, but cB has no source.
    cA.m_aTargets.Add(&cB);
    ExpectError([&] { cNode.CheckValidity(); }, "Bad attribute target connection");
    cA.m_aTargets.Clear();
    EXPECT_NO_THROW(cNode.CheckValidity());
}

TEST_F(JournalFixture, DeferredEventsAreDeliveredOnceTheDispatchEnds)
{
    struct Requester : RecordingNode
    {
        using RecordingNode::RecordingNode;
        AttributeInstance<int> m_cValue{this, "value"};
        bool m_bRequestAgain = true;
        void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
        {
            RecordingNode::OnNodeEvent(cAttribute, eType);
            if (eType == etDeferred && m_bRequestAgain)
            {
                // Cleared before the new request, so the handler asks again once and the delivery
                // pass can come to an end.
                m_bRequestAgain = false;
                RequestDeferredEvent(m_cValue);
            }
        }
    };
    Requester cLive("live");
    auto *pDead = new Requester("dead");
    // Holds delivery back, so the requests below stay queued until the matching leave.
    detail::EnterEventDispatch();
    cLive.RequestDeferredEvent(cLive.m_cValue);
    cLive.RequestDeferredEvent(cLive.m_cValue);
    pDead->RequestDeferredEvent(pDead->m_cValue);
    // A dying node takes its queued entries with it; one left behind would refer to a deleted node
    // and attribute.
    delete pDead;
    EXPECT_TRUE(Journal().empty());
    detail::LeaveEventDispatch();
    const Heard cEvent{&cLive, &cLive.m_cValue, etDeferred};
    // Two requests, plus the one made during delivery, which comes in the same pass.
    EXPECT_EQ(Journal(), (std::vector<Heard>{cEvent, cEvent, cEvent}));
    EXPECT_EQ(detail::s_aDeferredEvents.ItemCount(), 0u);
}

// A node whose deferred handler fails once, on its first call.
struct FailingOnce : RecordingNode
{
    using RecordingNode::RecordingNode;
    AttributeInstance<int> m_cValue{this, "value"};
    bool m_bFail = true;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Journalled before the throw, so the failed call also counts as heard.
        RecordingNode::OnNodeEvent(cAttribute, eType);
        // std::exchange returns the old flag and stores false, so the first call throws and later
        // ones pass.
        if (std::exchange(m_bFail, false))
            throw new Error(QStringLiteral("handler failed"), Error::ecGeneral, nullptr, nullptr, 0);
    }
};

TEST_F(JournalFixture, DeferredEventsRunOnlyWhenTheOutermostDispatchEnds)
{
    RecordingNode cNode;
    AttributeInstance<int> cValue(&cNode, "value");
    detail::EnterEventDispatch(); // a level held as start-up holds one
    detail::EnterEventDispatch();
    cNode.RequestDeferredEvent(cValue);
    // Does nothing at depth 2. The same call at depth 1 further down delivers, because then no
    // outer dispatch is running.
    detail::ProcessDeferredEvents(); // depth 2: nested loop or start-up
    detail::LeaveEventDispatchWithoutDelivery();
    EXPECT_TRUE(Journal().empty());
    detail::LeaveEventDispatchWithoutDelivery(); // the hold ends without delivering
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(detail::EventDispatchDepth(), 0);

    detail::EnterEventDispatch();
    detail::ProcessDeferredEvents();
    detail::LeaveEventDispatchWithoutDelivery();
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&cNode, &cValue, etDeferred}}));
}

TEST_F(JournalFixture, DeferredEntriesThatRanAreNotRepeatedAfterAFailure)
{
    FailingOnce cFailing("failing");
    RecordingNode cOther;
    AttributeInstance<int> cValue(&cOther, "value");
    cFailing.RequestDeferredEvent(cFailing.m_cValue);
    cOther.RequestDeferredEvent(cValue);
    // The pass stops at the error. The entry that threw has already left the queue, so one of two
    // remains, and the second pass delivers that one without repeating the first.
    ExpectError([] { detail::DeliverDeferredEvents(); }, "handler failed");
    ASSERT_EQ(detail::s_aDeferredEvents.ItemCount(), 1u);
    detail::DeliverDeferredEvents();
    const Heard cFailed{&cFailing, &cFailing.m_cValue, etDeferred};
    const Heard cRest{&cOther, &cValue, etDeferred};
    EXPECT_EQ(Journal(), (std::vector<Heard>{cFailed, cRest}));
}

TEST_F(JournalFixture, DeferredQueueGrowsByDoublingAndIsReleasedAfterEachPass)
{
    RecordingNode cNode;
    AttributeInstance<int> cValue(&cNode, "value");
    Store<detail::DeferredEvent> &aQueue = detail::s_aDeferredEvents;
    EXPECT_STREQ(aQueue.Name(), "deferredevents");
    // Starts at capacity 0, which relies on earlier tests having left the queue released.
    std::vector<uint32_t> aCapacities{aQueue.Capacity()};
    for (int i = 0; i < 8; ++i)
    {
        cNode.RequestDeferredEvent(cValue);
        if (aQueue.Capacity() != aCapacities.back())
            aCapacities.push_back(aQueue.Capacity());
    }
    // A full queue grows from n to 2n + 1. Eight requests reallocate at the first, second, fourth
    // and eighth, giving 1, 3, 7 and 15.
    EXPECT_EQ(aCapacities, (std::vector<uint32_t>{0, 1, 3, 7, 15}));
    detail::DeliverDeferredEvents();
    EXPECT_EQ(Journal().size(), 8u);
    EXPECT_EQ(aQueue.Capacity(), 0u);
    EXPECT_EQ(aQueue.Size(), 0);
}

TEST(Node, LogAttributesWritesNameAndValue)
{
    Node cNode;
    AttributeInstance<int> cCount(&cNode, "count", 3);
    kalvex::test::LogCapture cLog;
    cNode.LogAttributes();
    // The listing follows the attribute list, newest first, and the self reference is written as
    // the node's name.
    EXPECT_EQ(cLog.Text(), QStringLiteral("count: 3\nTHIS: %1\n").arg(cNode.Name()));
}
