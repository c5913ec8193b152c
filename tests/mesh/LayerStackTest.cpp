/*
 * Exercises the layer tree of a mesh stack: linking, enumeration, moving, merging, deleting,
 * validity checks and storage. Tests build small trees by writing the link fields directly, call
 * one stack operation, then compare names gathered through two separate routes: the stack's own
 * enumeration and a raw walk along the sibling links. Spy layers append events to a string list
 * held by the fixture, which shows the order in which the stack hides, unlinks and deletes. Heap
 * layers are left to a sweep that deletes every node created since it was constructed, so it has
 * to be declared before the code whose nodes it collects. The storage tests count bytes and node
 * references on a fake stream, write and reread a real file, and finally load randomly damaged
 * copies of one.
 */
#include "Error.h"
#include "Stream.h"
#include "mesh/XLayer.h"
#include "mesh/XLayerContainer.h"
#include "objectmodel/XStream.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>

using kalvex::test::ExpectNotOverridden;

namespace {

/// Deletes, when it goes, every node made after it that is still alive: a stack owns none of
/// its plain layers, and a stream load hands its nodes to the caller.
class NodeSweep
{
public:
    // Takes the ID the next node will get, so nodes that already exist when the sweep is built
    // fall below the limit and are left alone.
    NodeSweep() : m_iFirstID(kalvex::Node::s_iNextID) {}
    ~NodeSweep()
    {
        // The search starts again from the head after each delete, because a pointer kept across
        // the delete could refer to a node that is gone.
        for (kalvex::Node *pNode = Newest(); pNode; pNode = Newest())
            delete pNode;
    }
    NodeSweep(const NodeSweep &) = delete;
    NodeSweep &operator=(const NodeSweep &) = delete;

private:
    // Returns the first node in list order whose ID reaches the limit, or null when none is left,
    // which ends the sweep. IDs are not compared with each other.
    kalvex::Node *Newest() const
    {
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
            if (pNode->ID() >= m_iFirstID)
                return pNode;
        return nullptr;
    }
    int m_iFirstID;
};

/// A layer that reports what is done to it.
class SpyLayer : public XLayer
{
public:
    SpyLayer(const QString &sName, QStringList &aEvents) : m_aEvents(aEvents) { SetName(sName); }
    // Looks at its own links at the moment of destruction, so a plain "deleted" proves that the
    // stack cleared next, previous and parent beforehand. The child link is not part of the test.
    ~SpyLayer() override { m_aEvents << (m_pNext || m_pPrevious || m_pParent ? "deleted while linked" : "deleted"); }
    void SetVisible(bool bVisible) override
    {
        m_aEvents << (bVisible ? "shown" : "hidden");
        XLayer::SetVisible(bVisible);
    }
    // Records the call and returns a preset answer without calling the base, so a test can play
    // both an accepting and a refusing target.
    bool MergeFrom(XLayer *pSource, float fFactor) override
    {
        m_aEvents << QStringLiteral("merge %1 x %2").arg(pSource->Name()).arg(fFactor);
        return m_bMergeAnswer;
    }

    bool m_bMergeAnswer = true;

private:
    QStringList &m_aEvents;
};

// The layer belongs to no stack yet, and nothing here frees it; the fixture's sweep does.
XLayer *Named(const QString &sName)
{
    auto *pLayer = new XLayer();
    pLayer->SetName(sName);
    return pLayer;
}

/// Links the layers, in order, as one sibling list under the parent (null: the top level).
void LinkList(XLayerContainer &cStack, XLayer *pParent, std::initializer_list<XLayer *> aLayers)
{
    // Writes the link fields itself instead of calling the stack, so the operations under test
    // start from a state they did not produce. The stack's name counter is not touched. A layer
    // that already sits in another list is not taken out of it, and an empty list leaves the old
    // head in place.
    XLayer *pPrevious = nullptr;
    for (XLayer *pLayer : aLayers)
    {
        pLayer->m_pParent = pParent;
        pLayer->m_pPrevious = pPrevious;
        // Cleared here and filled in when the following layer is linked, so the last layer keeps
        // null.
        pLayer->m_pNext = nullptr;
        if (pPrevious)
            pPrevious->m_pNext = pLayer;
        else if (pParent)
            pParent->m_pFirstChild = pLayer;
        else
            cStack.m_pFirstLayer = pLayer;
        pPrevious = pLayer;
    }
}

/// The names in enumeration order.
QStringList Order(const XLayerContainer &cStack)
{
    QStringList aNames;
    for (unsigned i = 0; i < cStack.LayerCount(); ++i)
        aNames << cStack.Layer(i)->Name();
    return aNames;
}

/// The names of one sibling list, walked forwards, and checked backwards on the way.
QStringList Siblings(const XLayer *pFirst)
{
    QStringList aNames;
    // Starting from the first layer's own back link makes the first comparison pass whatever it
    // holds; a null back link at the top level is checked by ExpectSound instead.
    const XLayer *pPrevious = pFirst ? pFirst->m_pPrevious : nullptr;
    // There is no guard against circles, so call this only on lists that end in null.
    for (const XLayer *pLayer = pFirst; pLayer; pLayer = pLayer->m_pNext)
    {
        EXPECT_EQ(pLayer->m_pPrevious, pPrevious) << pLayer->Name().toStdString();
        EXPECT_EQ(pLayer->m_pParent, pFirst->m_pParent) << pLayer->Name().toStdString();
        aNames << pLayer->Name();
        pPrevious = pLayer;
    }
    return aNames;
}

/// Every layer of the stack passes its validity check, and the top level has no parent.
void ExpectSound(const XLayerContainer &cStack)
{
    // Only layers that the enumeration reaches are checked. A layer that has dropped out of the
    // tree goes unnoticed here, which is why callers also compare names or counts.
    if (cStack.m_pFirstLayer)
    {
        EXPECT_EQ(cStack.m_pFirstLayer->m_pPrevious, nullptr);
        EXPECT_EQ(cStack.m_pFirstLayer->m_pParent, nullptr);
    }
    for (unsigned i = 0; i < cStack.LayerCount(); ++i)
    {
        try
        {
            cStack.Layer(i)->CheckValidity();
        }
        catch (kalvex::Error *pError)
        {
            ADD_FAILURE() << cStack.Layer(i)->Name().toStdString() << ": " << pError->Message().toStdString();
            pError->Discard();
        }
    }
}

/// A, B, C at the top; A holds A1, A2 and B holds B1.
struct TreeStack
{
    // The body runs after the member initialisers, so all six layers exist although they are
    // declared below. The destructor frees none of them.
    TreeStack()
    {
        LinkList(m_cStack, nullptr, {A, B, C});
        LinkList(m_cStack, A, {A1, A2});
        LinkList(m_cStack, B, {B1});
    }

    XLayerContainer m_cStack;
    XLayer *A = Named("A"), *B = Named("B"), *C = Named("C"), *A1 = Named("A1"), *A2 = Named("A2"), *B1 = Named("B1");
};

// Locals of a test body are destroyed before the fixture's members, so stacks and streams declared
// in a test are gone when the sweep starts looking for leftover nodes.
class LayerStackTest : public ::testing::Test
{
protected:
    QStringList m_aEvents; // what spy layers report; outlives the sweep that deletes them
    NodeSweep m_cSweep;    // goes after every later member
};

using XLayerContainerTest = LayerStackTest;

TEST_F(XLayerContainerTest, InsertNamesLayersFromACounterThatNeverGoesDown)
{
    {
        XLayerContainer cStack;
        XLayer *pOther = new XLayer();
        // The layer to insert after is in no list and the stack is empty, so the new layer simply
        // becomes the head and the other one is not pulled in.
        XLayer *pFirst = cStack.InsertLayer(new XLayer(), pOther);
        EXPECT_EQ(cStack.LayerCount(), 1u) << "into an empty stack, even after another layer";
        EXPECT_EQ(pFirst->Name(), "Layer 1");
        EXPECT_EQ(pFirst->m_pPrevious, nullptr) << "its own links stay as they were";
    }
    // A second stack starts numbering at "Layer 1" again: the counter belongs to the stack and is
    // not shared.
    XLayerContainer cStack;
    // With no layer to insert after, each new layer goes to the front.
    for (int i = 0; i < 3; ++i)
        cStack.InsertLayer(new XLayer(), nullptr);
    EXPECT_EQ(Order(cStack), QStringList({"Layer 3", "Layer 2", "Layer 1"})) << "newest first";
    EXPECT_EQ(Siblings(cStack.m_pFirstLayer), Order(cStack));

    // Position 1 holds "Layer 2". Two layers remain, so a name derived from the count would be
    // "Layer 3" and clash; the counter stands at 3 and gives "Layer 4".
    cStack.DeleteLayer(cStack.Layer(1));
    EXPECT_EQ(Order(cStack), QStringList({"Layer 3", "Layer 1"}));
    XLayer *pAfter = cStack.InsertLayer(new XLayer(), cStack.Layer(0));
    EXPECT_EQ(pAfter->Name(), "Layer 4") << "numbers are not reused";
    EXPECT_EQ(Order(cStack), QStringList({"Layer 3", "Layer 4", "Layer 1"}));
    EXPECT_EQ(cStack.m_iNameCounter, 4);
    ExpectSound(cStack);
}

TEST_F(XLayerContainerTest, InsertAfterAChildJoinsTheChildList)
{
    TreeStack t;
    // The tree was linked by hand with its own names, so the counter is still 0 and the new layer
    // is "Layer 1".
    XLayer *pNew = t.m_cStack.InsertLayer(new XLayer(), t.A1);
    EXPECT_EQ(pNew->m_pParent, t.A);
    EXPECT_EQ(Siblings(t.A->m_pFirstChild), QStringList({"A1", "Layer 1", "A2"}));
    ExpectSound(t.m_cStack);
}

TEST_F(XLayerContainerTest, EnumerationVisitsFollowingSiblingsBeforeChildren)
{
    TreeStack t;
    // The order is that of listing a layer, then everything from its next sibling on, then its
    // children. A leads to B and C; on the way back B's child B1 comes first, then A's children A1
    // and A2.
    EXPECT_EQ(Order(t.m_cStack), QStringList({"A", "B", "C", "B1", "A1", "A2"}));
    EXPECT_EQ(t.m_cStack.LayerCount(), 6u);
    EXPECT_EQ(t.m_cStack.LayerIndex(t.A1), 4u);
    // The value ~0u is what LayerIndex returns for "not found", so handing it straight back to
    // Layer must give null and not wrap round to a valid position.
    EXPECT_EQ(t.m_cStack.Layer(~0u), nullptr);
    EXPECT_EQ(t.m_cStack.Layer(6), nullptr);
    TreeStack cOther;
    // The other tree's A has the same name as this one's, so the search must compare pointers and
    // not names.
    EXPECT_EQ(t.m_cStack.LayerIndex(cOther.A), ~0u);
    EXPECT_EQ(t.m_cStack.LayerIndex(nullptr), ~0u);

    XLayerContainer cEmpty;
    EXPECT_EQ(cEmpty.LayerCount(), 0u);
    EXPECT_EQ(cEmpty.Layer(0), nullptr);
    EXPECT_EQ(cEmpty.LayerIndex(t.A), ~0u);
    EXPECT_EQ(cEmpty.BaseLayer(), nullptr);
}

TEST_F(XLayerContainerTest, EnumerationEndsOnLinksThatRunInACircle)
{
    TreeStack t;
    // One circle runs along the sibling list and the other goes from a child back up to its
    // parent. Each layer must still be listed exactly once, in the same order as in the undamaged
    // tree.
    t.C->m_pNext = t.A; // as a damaged file could leave them
    t.B1->m_pFirstChild = t.B;
    EXPECT_EQ(Order(t.m_cStack), QStringList({"A", "B", "C", "B1", "A1", "A2"}));
}

TEST_F(XLayerContainerTest, MoveLayerWithinAndBetweenLists)
{
    struct Case
    {
        const char *pLayer;
        const char *pTarget; // null: no target
        bool bBefore;
        QStringList aTop;    // the top-level list afterwards
        QStringList aOfA;    // A's children afterwards
    };
    // A null target stands for whichever layer is first once the moved one has been taken out.
    // Moving A "after null" first leaves B, C and then places A behind B, giving B, A, C. Moving C
    // "before null" puts it at the front.
    const Case aCases[] = {
        {"C", nullptr, true, {"C", "A", "B"}, {"A1", "A2"}},
        {"A", "C", false, {"B", "C", "A"}, {"A1", "A2"}},
        {"A", nullptr, false, {"B", "A", "C"}, {"A1", "A2"}},
        {"C", "A", false, {"A", "C", "B"}, {"A1", "A2"}},
        {"B", "A", true, {"B", "A", "C"}, {"A1", "A2"}},
        // Out of a child list: the parent's first child moves on, the layer takes the new parent.
        {"A1", "A2", false, {"A", "B", "C"}, {"A2", "A1"}},
        {"A2", "A1", true, {"A", "B", "C"}, {"A2", "A1"}},
        {"A1", "C", true, {"A", "B", "A1", "C"}, {"A2"}},
        {"C", "A2", false, {"A", "B"}, {"A1", "A2", "C"}},
        // Next to itself or below itself: nothing changes.
        {"B", "B", true, {"A", "B", "C"}, {"A1", "A2"}},
        {"A", "A2", false, {"A", "B", "C"}, {"A1", "A2"}},
    };
    for (const Case &c : aCases)
    {
        TreeStack t;
        auto ByName = [&](const char *pName) -> XLayer * {
            // A null name ends the loop at once, which turns "no target" in the table into a null
            // layer.
            for (unsigned i = 0; pName && i < t.m_cStack.LayerCount(); ++i)
                if (t.m_cStack.Layer(i)->Name() == pName)
                    return t.m_cStack.Layer(i);
            return nullptr;
        };
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.pLayer, c.bBefore ? "before" : "after", c.pTarget ? c.pTarget : "null").toStdString());
        t.m_cStack.MoveLayer(ByName(c.pLayer), ByName(c.pTarget), c.bBefore);
        EXPECT_EQ(Siblings(t.m_cStack.m_pFirstLayer), c.aTop);
        EXPECT_EQ(Siblings(t.A->m_pFirstChild), c.aOfA);
        // The total stays at six for moves between lists as well, so no layer is lost or listed
        // twice.
        EXPECT_EQ(t.m_cStack.LayerCount(), 6u);
        ExpectSound(t.m_cStack);
    }
}

TEST_F(XLayerContainerTest, MoveLayerIntoAnOtherwiseEmptyStack)
{
    for (bool bBefore : {true, false})
    {
        XLayerContainer cStack;
        cStack.InsertLayer(new XLayer(), nullptr);
        XLayer *pOnly = cStack.m_pFirstLayer;
        // Taking out the only layer empties the list, so no first layer remains to stand in for
        // the null target. The layer must become the head again for both values of bBefore.
        cStack.MoveLayer(pOnly, nullptr, bBefore);
        EXPECT_EQ(cStack.m_pFirstLayer, pOnly);
        EXPECT_EQ(pOnly->m_pNext, nullptr);
        EXPECT_EQ(pOnly->m_pPrevious, nullptr);
    }
}

TEST_F(XLayerContainerTest, ReparentLayerMakesTheLayerTheFirstChild)
{
    {
        TreeStack t;
        t.m_cStack.ReparentLayer(t.B, t.A);
        EXPECT_EQ(Siblings(t.m_cStack.m_pFirstLayer), QStringList({"A", "C"}));
        EXPECT_EQ(Siblings(t.A->m_pFirstChild), QStringList({"B", "A1", "A2"}));
        EXPECT_EQ(t.B->m_pFirstChild, t.B1) << "the layer keeps its children";
        // A is followed by its sibling C, then A's children B, A1 and A2, and last B1, which is
        // reached through B.
        EXPECT_EQ(Order(t.m_cStack), QStringList({"A", "C", "B", "A1", "A2", "B1"}));
        ExpectSound(t.m_cStack);
    }
    {
        TreeStack t;
        t.m_cStack.ReparentLayer(t.A, t.C);
        EXPECT_EQ(t.m_cStack.m_pFirstLayer, t.B) << "the first layer moves on";
        EXPECT_EQ(Siblings(t.C->m_pFirstChild), QStringList({"A"}));
        ExpectSound(t.m_cStack);
    }
    {
        TreeStack t;
        t.m_cStack.ReparentLayer(t.A1, t.C);
        EXPECT_EQ(Siblings(t.A->m_pFirstChild), QStringList({"A2"})) << "the old parent's first child moves on";
        EXPECT_EQ(Siblings(t.C->m_pFirstChild), QStringList({"A1"}));
        ExpectSound(t.m_cStack);
    }
    for (bool bUnderItself : {true, false})
    {
        TreeStack t;
        // Placing A under itself or under its own child would close a circle, so the call has to
        // leave the whole tree as it was.
        t.m_cStack.ReparentLayer(t.A, bUnderItself ? t.A : t.A2);
        EXPECT_EQ(Order(t.m_cStack), QStringList({"A", "B", "C", "B1", "A1", "A2"})) << "no cycle, no change";
        ExpectSound(t.m_cStack);
    }
    {
        TreeStack t;
        // A null parent does not mean the top level: the layer ends up in no list at all. B1 still
        // hangs under B, so it vanishes from the enumeration too and four names remain.
        t.m_cStack.ReparentLayer(t.B, nullptr);
        EXPECT_EQ(Order(t.m_cStack), QStringList({"A", "C", "A1", "A2"})) << "out of every list";
        EXPECT_EQ(t.B->m_pNext, nullptr);
        EXPECT_EQ(t.B->m_pPrevious, nullptr);
        t.m_cStack.MoveLayer(t.B, t.C, false);
        EXPECT_EQ(Siblings(t.m_cStack.m_pFirstLayer), QStringList({"A", "C", "B"})) << "and back by a move";
        ExpectSound(t.m_cStack);
    }
}

TEST_F(XLayerContainerTest, UnlinkLayerTakesTheLayerOutAndKeepsItsChildren)
{
    TreeStack t;
    t.m_cStack.UnlinkLayer(t.B);
    EXPECT_EQ(Siblings(t.m_cStack.m_pFirstLayer), QStringList({"A", "C"}));
    EXPECT_EQ(t.B->m_pNext, nullptr);
    EXPECT_EQ(t.B->m_pPrevious, nullptr);
    EXPECT_EQ(t.B->m_pParent, nullptr);
    EXPECT_EQ(t.B->m_pFirstChild, t.B1);

    t.m_cStack.UnlinkLayer(t.A);
    EXPECT_EQ(t.m_cStack.m_pFirstLayer, t.C) << "the first layer moves to the next sibling";
    // A is already out of the stack, yet its child list is still intact, and a layer can be
    // unlinked from it in the same way.
    t.m_cStack.UnlinkLayer(t.A1);
    EXPECT_EQ(t.A->m_pFirstChild, t.A2) << "the parent's first child moves to the next sibling";
    EXPECT_EQ(t.A2->m_pPrevious, nullptr);
    EXPECT_EQ(t.A1->m_pParent, nullptr);
    // B1 and A2 still hang under layers that were taken out, so only C can be reached from the
    // head.
    EXPECT_EQ(Order(t.m_cStack), QStringList({"C"}));
}

TEST_F(XLayerContainerTest, MergeLayersAddsTheSourceAndDeletesItOnlyWhenAccepted)
{
    QStringList &aEvents = m_aEvents;
    XLayerContainer cStack;
    auto *pTarget = new SpyLayer("target", aEvents);
    auto *pSource = new SpyLayer("source", aEvents);
    LinkList(cStack, nullptr, {pTarget, pSource});
    // This value comes back as the factor in the recorded merge: the stack passes the source's
    // transparency to the target.
    pSource->ChangeTransparency(0.25f, true, false);

    // A call with nothing to merge answers true, so the return value alone does not tell that a
    // source was merged away.
    EXPECT_TRUE(cStack.MergeLayers(pTarget, pTarget));
    EXPECT_TRUE(cStack.MergeLayers(nullptr, pTarget));
    EXPECT_TRUE(cStack.MergeLayers(pSource, nullptr));
    EXPECT_TRUE(aEvents.isEmpty()) << "null or equal layers: nothing happens";

    pTarget->m_bMergeAnswer = false;
    EXPECT_FALSE(cStack.MergeLayers(pSource, pTarget));
    EXPECT_EQ(aEvents, QStringList({"merge source x 0.25"}));
    EXPECT_EQ(cStack.LayerCount(), 2u) << "a refused merge keeps the source";

    aEvents.clear();
    pTarget->m_bMergeAnswer = true;
    // Making the source active lets the test see that the stack drops its pointer before the layer
    // is gone.
    cStack.SetActiveLayer(pSource);
    EXPECT_TRUE(cStack.MergeLayers(pSource, pTarget));
    // No "hidden" event appears, unlike with DeleteLayer. From here on pSource points to a deleted
    // object and must not be used.
    EXPECT_EQ(aEvents, QStringList({"merge source x 0.25", "deleted"})) << "unlinked, then deleted";
    EXPECT_EQ(Order(cStack), QStringList({"target"}));
    EXPECT_EQ(cStack.ActiveLayer(), nullptr) << "the merged-away layer is no longer active";
    EXPECT_EQ(pTarget->m_pNext, nullptr);
}

TEST_F(XLayerContainerTest, DeleteLayerHidesUnlinksAndDeletes)
{
    QStringList &aEvents = m_aEvents;
    XLayerContainer cStack;
    auto *pKept = new SpyLayer("kept", aEvents);
    auto *pGone = new SpyLayer("gone", aEvents);
    LinkList(cStack, nullptr, {pKept, pGone});

    cStack.SetActiveLayer(pKept);
    cStack.DeleteLayer(pGone);
    // Hiding comes first, while the object is still alive, and the plain "deleted" shows that the
    // links were cleared in between.
    EXPECT_EQ(aEvents, QStringList({"hidden", "deleted"}));
    EXPECT_EQ(cStack.ActiveLayer(), pKept) << "another layer stays active";

    aEvents.clear();
    cStack.DeleteLayer(pKept);
    EXPECT_EQ(aEvents, QStringList({"hidden", "deleted"}));
    EXPECT_EQ(cStack.ActiveLayer(), nullptr);
    EXPECT_EQ(cStack.LayerCount(), 0u);
}

TEST_F(XLayerContainerTest, DiscardLayerDeletesWithoutHidingAndForgetsTheActiveLayer)
{
    QStringList &aEvents = m_aEvents;
    TreeStack t;
    auto *pChild = new SpyLayer("child", aEvents);
    // The spy is the only child of C, so removing it must also reset the parent's first-child
    // pointer to null.
    LinkList(t.m_cStack, t.C, {pChild});

    t.m_cStack.SetActiveLayer(pChild);
    t.m_cStack.DiscardLayer(pChild);
    EXPECT_EQ(aEvents, QStringList({"deleted"})) << "not hidden first";
    EXPECT_EQ(t.C->m_pFirstChild, nullptr);
    EXPECT_EQ(t.m_cStack.ActiveLayer(), nullptr) << "the active layer does not point at a deleted layer";

    t.m_cStack.SetActiveLayer(t.A);
    // B1 leaves the enumeration together with its parent B, while A stays active because it is not
    // the discarded layer.
    t.m_cStack.DiscardLayer(t.B);
    EXPECT_EQ(t.m_cStack.ActiveLayer(), t.A);
    t.m_cStack.DiscardLayer(nullptr);
    EXPECT_EQ(Order(t.m_cStack), QStringList({"A", "C", "A1", "A2"}));
}

TEST_F(XLayerContainerTest, ActiveLayerIsAPlainField)
{
    TreeStack t;
    EXPECT_EQ(t.m_cStack.ActiveLayer(), nullptr);
    t.m_cStack.SetActiveLayer(t.B1);
    EXPECT_EQ(t.m_cStack.ActiveLayer(), t.B1);
    // This layer is in no list of the stack, yet it is accepted: callers must not take the active
    // layer for a member of the stack.
    XLayer cStranger;
    t.m_cStack.SetActiveLayer(&cStranger);
    EXPECT_EQ(t.m_cStack.ActiveLayer(), &cStranger) << "no check";
}

TEST_F(LayerStackTest, UnsuppliedOperationsRaiseTheNotOverriddenError)
{
    XLayer cLayer;
    XLayerContainer cStack;
    kalvex::Layer cBaseLayer;
    kalvex::LayerContainer cBaseStack;
    // The operation names the base class whose fallback raised the error, while the class is that
    // of the object it was called on. For example, SetTransparency on an XLayer reports
    // "kalvex::Layer::SetTransparency" and "XLayer". LayerIndex on the base stack reports
    // LayerCount, because the search asks for the count first.
    const struct
    {
        std::function<void()> fCall;
        const char *pOperation;
        const char *pClass;
    } aCases[] = {
        {[&] { cLayer.SetTransparency(0.5f); }, "kalvex::Layer::SetTransparency", "XLayer"},
        {[&] { cLayer.Container(); }, "kalvex::Layer::Container", "XLayer"},
        {[&] { cStack.AddLayer(&cLayer); }, "kalvex::LayerContainer::AddLayer", "XLayerContainer"},
        {[&] { cStack.CreateLayer(); }, "kalvex::LayerContainer::CreateLayer", "XLayerContainer"},
        {[&] { cBaseLayer.Transparency(); }, "kalvex::Layer::Transparency", "Layer"},
        {[&] { cBaseLayer.Next(); }, "kalvex::Layer::Next", "Layer"},
        {[&] { cBaseStack.MoveLayer(nullptr, nullptr, true); }, "kalvex::LayerContainer::MoveLayer", "LayerContainer"},
        {[&] { cBaseStack.LayerIndex(&cLayer); }, "kalvex::LayerContainer::LayerCount", "LayerContainer"},
    };
    for (const auto &c : aCases)
        ExpectNotOverridden(c.fCall, c.pOperation, c.pClass);
    // BaseLayer is an exception among the base operations used here: it answers null instead of
    // raising the error.
    EXPECT_EQ(cBaseStack.BaseLayer(), nullptr);
}

TEST_F(LayerStackTest, LayerIndexOfTheBaseSearchesThroughLayer)
{
    // A stack of its own kind that supplies only the count and the positions.
    class TwoLayers : public kalvex::LayerContainer
    {
    public:
        // The base search relies on these two overrides alone, so a subclass gets a working
        // LayerIndex by supplying a count and a lookup that agree with each other.
        unsigned LayerCount() const override { return 2; }
        kalvex::Layer *Layer(unsigned iIndex) const override { return iIndex < 2 ? m_aLayers[iIndex] : nullptr; }
        kalvex::Layer *m_aLayers[2] = {};
    };
    XLayer cFirst, cSecond, cStranger;
    TwoLayers cStack;
    cStack.m_aLayers[0] = &cFirst;
    cStack.m_aLayers[1] = &cSecond;
    EXPECT_EQ(cStack.LayerIndex(&cSecond), 1u);
    EXPECT_EQ(cStack.LayerIndex(&cStranger), ~0u);
}

TEST_F(LayerStackTest, XLayerKeepsItsTransparencyAndMergesNothing)
{
    XLayer cLayer, cOther;
    EXPECT_EQ(cLayer.Transparency(), 1.0f);
    cLayer.ChangeTransparency(0.3f, true, true);
    // The value is stored unchanged, so an exact float comparison is sound.
    EXPECT_EQ(cLayer.Transparency(), 0.3f);
    // A plain layer accepts the merge. MergeLayers deletes an accepted source, so merging into a
    // plain layer removes that source.
    EXPECT_TRUE(cLayer.MergeFrom(&cOther, 0.5f));
    EXPECT_EQ(cLayer.RuntimeClass()->Name(), "XLayer");
    EXPECT_EQ(cLayer.Children(), nullptr);
}

TEST_F(LayerStackTest, XLayerCheckValidityReportsTheFirstBrokenLink)
{
    struct Case
    {
        const char *pBreak;
        // Breaks a link and answers the layer to check.
        std::function<const XLayer *(TreeStack &)> fBreak;
        const char *pMessage;
    };
    // The checks run in a fixed order: next link, previous link, the parent's list, then the
    // children. In the "twice" case A1 and A2 agree about each other, so the first two checks
    // pass; the walk over A's children then goes A1, A2, A1 and fails on meeting A1 again, which
    // also keeps it from circling.
    const Case aCases[] = {
        {"next links back to another layer", [](TreeStack &t) { t.A2->m_pPrevious = t.B; return t.A1; }, "Next pointer invalid"},
        {"next has no back link", [](TreeStack &t) { t.A2->m_pPrevious = nullptr; return t.A1; }, "Next pointer invalid"},
        {"previous has no forward link", [](TreeStack &t) { t.A1->m_pNext = nullptr; return t.A2; }, "Prev pointer invalid"},
        {"twice in the parent's list", [](TreeStack &t) { t.A2->m_pNext = t.A1; return t.A1; },
         "Found layer more than once in child list"},
        {"missing from the parent's list",
         [](TreeStack &t) {
             t.A->m_pFirstChild = t.A2;
             t.A2->m_pPrevious = nullptr;
             // A2 no longer links back, so a forward link left on A1 would be reported first as
             // "Next pointer invalid" and the parent's list would not be reached.
             t.A1->m_pNext = nullptr;
             return t.A1;
         },
         "Could not find self in parent's child list"},
        {"parent without children",
         [](TreeStack &t) {
             t.A->m_pFirstChild = nullptr;
             t.A2->m_pPrevious = nullptr;
             // With both of its sibling links null, A1 passes the link checks, and the empty child
             // list gives the same message as a list that lacks it.
             t.A1->m_pNext = nullptr;
             return t.A1;
         },
         "Could not find self in parent's child list"},
        {"a child names another parent", [](TreeStack &t) { t.A1->m_pFirstChild = t.B1; return t.A1; }, "Child's parent not this"},
        {"a child names no parent", [](TreeStack &t) { t.B1->m_pParent = nullptr; return t.B; }, "Child's parent not this"},
    };
    for (const Case &c : aCases)
    {
        TreeStack t;
        const XLayer *pChecked = c.fBreak(t);
        try
        {
            pChecked->CheckValidity();
            ADD_FAILURE() << "no error for: " << c.pBreak;
        }
        catch (kalvex::Error *pError)
        {
            EXPECT_EQ(pError->Message(), c.pMessage) << c.pBreak;
            EXPECT_EQ(pError->Code(), kalvex::Error::ecGeneral);
            EXPECT_STREQ(pError->Function(), "XLayer::CheckValidity");
            EXPECT_STREQ(pError->File(), "Layer");
            pError->Discard();
        }
    }
    // An untouched tree passes, which shows that the errors above come from the breaks and not
    // from the tree itself.
    TreeStack t;
    ExpectSound(t.m_cStack);
}

// A stream over memory that claims a given file version and class version, so that the
// version gates can be seen without a container file.
class VersionedMemoryStream : public kalvex::Stream
{
public:
    VersionedMemoryStream(int iVersion, int iClassVersion) : m_iVersion(iVersion), m_iClassVersion(iClassVersion) {}
    bool IsStoring() const override { return true; }
    // Both comparisons are strict: a stream of version 503 is neither older nor newer than 503.
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    // Gives the same answer for every class, so one number sets the class version of the whole
    // object being written.
    int ClassVersion(const kalvex::ClassDesc *) const override { return m_iClassVersion; }
    int Version() const override { return m_iVersion; }
    // Counts the bytes, drops the data and reports a complete write, so callers carry on as if it
    // had been stored.
    uint64_t Write(const void *, uint64_t iSize) override
    {
        m_iBytes += iSize;
        return iSize;
    }
    // Counts the reference without following it, so the totals cover the serialized object alone.
    void WritePointer(kalvex::Node *) override { ++m_iPointers; }

    int m_iVersion;
    int m_iClassVersion;
    uint64_t m_iBytes = 0;
    int m_iPointers = 0;
};

TEST_F(LayerStackTest, StoredLinksFollowTheStreamVersion)
{
    struct Case
    {
        int iVersion;
        int iClassVersion;
        int iLayerLinks;      // node references beyond the tree-node part
        int iStackLinks;
        uint64_t iStackBytes; // bytes beyond the tree-node part
    };
    // The two gates are nested. File version 502 stores nothing extra even with class version 1;
    // 503 adds the links; and the stack's 4 further bytes need class version 1 as well.
    const Case aCases[] = {{502, 1, 0, 0, 0}, {503, 0, 4, 2, 0}, {503, 1, 4, 2, 4}, {505, 1, 4, 2, 4}};
    for (const Case &c : aCases)
    {
        // A bare tree node written with the same versions is the baseline, so the expected numbers
        // stay valid if the tree-node part changes size. The layer and the stack are empty here,
        // which shows that null links are written as references too.
        kalvex::TreeNode cPlain;
        XLayer cLayer;
        XLayerContainer cStack;
        VersionedMemoryStream cTree(c.iVersion, c.iClassVersion), cLayerOut(c.iVersion, c.iClassVersion),
            cStackOut(c.iVersion, c.iClassVersion);
        cPlain.Serialize(cTree);
        cLayer.Serialize(cLayerOut);
        cStack.Serialize(cStackOut);
        EXPECT_EQ(cLayerOut.m_iPointers, cTree.m_iPointers + c.iLayerLinks) << c.iVersion;
        EXPECT_EQ(cLayerOut.m_iBytes, cTree.m_iBytes) << "the transparency is not stored here";
        EXPECT_EQ(cStackOut.m_iPointers, cTree.m_iPointers + c.iStackLinks) << c.iVersion;
        EXPECT_EQ(cStackOut.m_iBytes, cTree.m_iBytes + c.iStackBytes) << c.iVersion << " class version " << c.iClassVersion;
    }
}

TEST_F(LayerStackTest, LayerContainerStoresTheTreeNodePartFromVersion347)
{
    // These are the two versions on either side of the gate: at 346 no node reference is written,
    // at 347 the output matches that of a plain tree node.
    for (int iVersion : {346, 347})
    {
        kalvex::LayerContainer cStack;
        kalvex::TreeNode cPlain;
        VersionedMemoryStream cOut(iVersion, -1), cTree(iVersion, -1);
        cStack.Serialize(cOut);
        cPlain.Serialize(cTree);
        EXPECT_EQ(cOut.m_iPointers, iVersion < 347 ? 0 : cTree.m_iPointers) << iVersion;
        EXPECT_EQ(cOut.m_iBytes, iVersion < 347 ? 4u : cTree.m_iBytes) << "the node part alone is the string ID text";
    }
}

TEST_F(XLayerContainerTest, StackRoundTripsThroughAFileAndKeepsNumbering)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath("layers.kvx");
    {
        XLayerContainer cStack;
        for (int i = 0; i < 3; ++i)
            cStack.InsertLayer(new XLayer(), nullptr);
        cStack.DeleteLayer(cStack.Layer(1));                     // Layer 3, Layer 1
        XLayer *pChild = cStack.InsertLayer(new XLayer(), nullptr); // Layer 4 first
        // Before this call the order is Layer 4, Layer 3, Layer 1, so position 2 is "Layer 1".
        // Moving the new layer there gives the file a parent link, a child link and an active
        // layer that is not at the top level.
        cStack.ReparentLayer(pChild, cStack.Layer(2));           // under Layer 1
        cStack.SetActiveLayer(pChild);
        ASSERT_EQ(Order(cStack), QStringList({"Layer 3", "Layer 1", "Layer 4"}));
        kalvex::XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cStack);
        ASSERT_TRUE(cStream.Close());
    }
    kalvex::XStream cStream;
    cStream.Open(sFile, false);
    // ReadPointer returns a general node, so the cast also checks that the file produced the right
    // class.
    auto *pStack = dynamic_cast<XLayerContainer *>(cStream.ReadPointer());
    ASSERT_NE(pStack, nullptr);
    EXPECT_EQ(Order(*pStack), QStringList({"Layer 3", "Layer 1", "Layer 4"}));
    ASSERT_NE(pStack->ActiveLayer(), nullptr);
    EXPECT_EQ(pStack->ActiveLayer()->Name(), "Layer 4");
    EXPECT_EQ(pStack->ActiveLayer()->m_pParent, pStack->Layer(1));
    ExpectSound(*pStack);
    // Three layers were loaded, so numbering by count would give "Layer 4" a second time; "Layer
    // 5" is possible only if the counter was stored.
    EXPECT_EQ(pStack->InsertLayer(new XLayer(), nullptr)->Name(), "Layer 5") << "the counter came back";
}

// Bounded mutation run of a stored layer stack: damaged links, counts or class names end in
// an Error or load a stack whose walks and checks still end; nothing reads or writes outside
// its memory (run this suite under the sanitizer build).
TEST_F(LayerStackTest, MutatedStacksFailCleanly)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath("stack.kvx");
    {
        XLayerContainer cStack;
        for (int i = 0; i < 3; ++i)
            cStack.InsertLayer(new XLayer(), nullptr);
        // Layer 3 goes under Layer 1, which leaves the order Layer 2, Layer 1, Layer 3. Position
        // 1, made active next, is therefore the parent, and the seed file contains sibling, child
        // and active links to damage.
        cStack.ReparentLayer(cStack.Layer(0), cStack.Layer(2));
        cStack.SetActiveLayer(cStack.Layer(1));
        kalvex::XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cStack);
        ASSERT_TRUE(cStream.Close());
    }
    QFile cSeedFile(sFile);
    ASSERT_TRUE(cSeedFile.open(QIODevice::ReadOnly));
    const QByteArray aSeed = cSeedFile.readAll();
    cSeedFile.close();
    constexpr int s_iHeader = 268; // the container's header: version, positions, reserved bytes
    // Also keeps the range used for the random positions above zero, since it is the divisor of a
    // remainder.
    ASSERT_GT(aSeed.size(), s_iHeader);

    // A fixed seed repeats the same sequence of positions and values, so a failing run can be
    // reproduced for the same stored bytes.
    std::mt19937 cRandom(1715);
    int iLoaded = 0;
    for (int iRun = 0; iRun < 300; ++iRun)
    {
        QByteArray aBytes = aSeed;
        // Gives one to four changes. A new byte may equal the old one or hit the same position
        // twice, so some runs differ from the seed in fewer places, or in none.
        const int iFlips = 1 + int(cRandom() % 4);
        for (int i = 0; i < iFlips; ++i)
            aBytes[s_iHeader + qsizetype(cRandom() % uint32_t(aBytes.size() - s_iHeader))] = char(cRandom());
        const QString sDamaged = cDir.filePath(QStringLiteral("damaged%1.kvx").arg(iRun));
        QFile cOut(sDamaged);
        ASSERT_TRUE(cOut.open(QIODevice::WriteOnly));
        cOut.write(aBytes);
        cOut.close();

        // Declared before the stream so that it is destroyed after it. Nodes from a load that
        // stopped halfway are deleted in each run and do not pile up over 300 runs.
        NodeSweep cSweep;
        kalvex::test::LogCapture cLog; // contents listings and corruption reports
        kalvex::XStream cStream;
        try
        {
            cStream.Open(sDamaged, false);
            // Damage can turn the root into another class or into null; such a run is not counted
            // as loaded, but it is not a failure either.
            if (auto *pStack = dynamic_cast<XLayerContainer *>(cStream.ReadPointer()))
            {
                ++iLoaded;
                for (unsigned i = 0; i < pStack->LayerCount(); ++i)
                {
                    // The inner handler keeps a broken link on one layer from ending the loop, so
                    // the remaining layers are checked too.
                    try
                    {
                        pStack->Layer(i)->CheckValidity();
                    }
                    catch (kalvex::Error *pError)
                    {
                        pError->Discard();
                    }
                }
            }
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
        }
    }
    // Without this, the test would also pass if every damaged file were rejected early and no
    // loaded stack were ever walked.
    EXPECT_GT(iLoaded, 0);
}

} // namespace
