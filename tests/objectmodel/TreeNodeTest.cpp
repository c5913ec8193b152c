/*
 * Tests how tree nodes name, link, move, find, check and delete their children. Small subclasses
 * of TreeNode act as probes: one records its link callbacks and can throw from them, one gives
 * class lookups something to match, and one counts live instances. Nodes are made on the heap and
 * handed to a parent by AddChild, after which the parent deletes them, so a test deletes by hand
 * only what never got or no longer has a parent. ChildNames turns a sibling chain into a list that
 * a single comparison can check for order and completeness.
 */
#include "TreeNode.h"
#include "TreeNodeTestSupport.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace kalvex;
using kalvex::test::ExpectError;

namespace {

// A tree node that records every OnLinked call and can be told to refuse linking.
class LinkRecorder : public TreeNode
{
    KALVEX_DECLARE_CLASS(LinkRecorder)

public:
    explicit LinkRecorder(const QString &sName = QString()) { Node::SetName(sName); }
    void OnLinked(const TreeNode *pPrevious) override
    {
        // Recorded before the refusal below, so a refused call is in the list too.
        m_aPrevious.push_back(pPrevious);
        // Throws only while a parent is set, so a call made when the node has no parent goes
        // through even with m_bRefuse on.
        if (m_bRefuse && Parent())
            throw new Error("refused", Error::ecGeneral, nullptr, nullptr, 0);
    }
    std::vector<const TreeNode *> m_aPrevious;
    bool m_bRefuse = false;
};

// Adds nothing but a class description of its own, which lets lookups by class tell it from a
// plain TreeNode.
class Marker : public TreeNode
{
    KALVEX_DECLARE_CLASS(Marker)
};

// Counts destructions, to see that subtrees go with their root.
class Counted : public TreeNode
{
public:
    explicit Counted(int &iAlive) : m_iAlive(iAlive) { ++m_iAlive; }
    ~Counted() override { --m_iAlive; }
    // Belongs to the test and must outlive the node, because the destructor still writes to it.
    int &m_iAlive;
};

// Follows the next links from the first child. The result is empty without children, and the walk
// ends only if the siblings form no ring.
std::vector<QString> ChildNames(const TreeNode &cParent)
{
    std::vector<QString> aNames;
    for (TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
        aNames.push_back(pChild->Name());
    return aNames;
}

} // namespace

ClassDesc LinkRecorder::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), "TestLinkRecorder", "Link Recorder",
                                   &LinkRecorder::CreateInstances, 0, 0);
ClassDesc Marker::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), "TestMarker", "Marker", &Marker::CreateInstances,
                             0, 0);

TEST(TreeNode, ChildNamesStayUnique)
{
    struct Case { std::vector<const char *> aAdded; std::vector<const char *> aExpected; };
    // A taken name has its trailing number raised: "Layer 7" gives "Layer 8", and "Cube07" gives
    // "Cube8" without the zero. A name without a number gets 1, then 2. A child may share its
    // parent's name, since only siblings compete.
    const Case aCases[] = {
        {{"Mesh", "Mesh", "Mesh"}, {"Mesh", "Mesh1", "Mesh2"}},
        {{"Layer 7", "Layer 7"}, {"Layer 7", "Layer 8"}},
        {{"Cube07", "Cube07"}, {"Cube07", "Cube8"}},
        {{"Root"}, {"Root"}},
    };
    for (const Case &c : aCases)
    {
        TreeNode cParent;
        cParent.SetName("Root");
        for (const char *pName : c.aAdded)
            cParent.AddChild(test::NamedTreeNode(pName));
        std::vector<QString> aExpected(c.aExpected.begin(), c.aExpected.end());
        EXPECT_EQ(ChildNames(cParent), aExpected);
    }
    TreeNode cParent;
    TreeNode *pA = test::NamedTreeNode("A"), *pB = test::NamedTreeNode("B");
    cParent.AddChild(pA);
    cParent.AddChild(pB);
    // Renaming a linked node goes through the same check as adding one. The parentless node below
    // keeps "A", having no siblings.
    pB->SetName("A");
    EXPECT_EQ(pB->Name(), "A1");
    TreeNode cRoot;
    cRoot.SetName("A");
    EXPECT_EQ(cRoot.Name(), "A");
}

TEST(TreeNode, AddChildFirstOrLastAndMoveBetweenParents)
{
    TreeNode cA, cB;
    auto *pChild = new LinkRecorder("child");
    cA.AddChild(test::NamedTreeNode("x"));
    cA.AddChild(pChild, true);
    cA.AddChild(test::NamedTreeNode("y"));
    EXPECT_EQ(ChildNames(cA), (std::vector<QString>{"child", "x", "y"}));
    EXPECT_EQ(pChild->m_aPrevious, (std::vector<const TreeNode *>{nullptr}));
    cB.AddChild(pChild);
    // The move adds two calls to the one from the first AddChild, and both name cA as the previous
    // parent.
    EXPECT_EQ(pChild->m_aPrevious, (std::vector<const TreeNode *>{nullptr, &cA, &cA}));
    EXPECT_EQ(pChild->Parent(), &cB);
    EXPECT_EQ(ChildNames(cA), (std::vector<QString>{"x", "y"}));
    EXPECT_EQ(cA.FirstChild()->PrevSibling(), nullptr);
    EXPECT_NO_THROW(cA.CheckValidity());
    EXPECT_NO_THROW(cB.CheckValidity());
}

TEST(TreeNode, RefusedLinksLeaveTheTreesUntouched)
{
    TreeNode cParent, cStranger;
    auto *pRefuser = new LinkRecorder("refuser");
    pRefuser->m_bRefuse = true;
    // The throw comes after the link was made, so AddChild has to undo it. The caller still owns
    // the refused node, hence the delete below.
    ExpectError([&] { cParent.AddChild(pRefuser); }, "refused", nullptr);
    EXPECT_EQ(cParent.FirstChild(), nullptr);
    EXPECT_EQ(pRefuser->Parent(), nullptr);
    delete pRefuser;

    TreeNode *pChild = test::NamedTreeNode("child");
    cParent.AddChild(pChild);
    ExpectError([&] { cStranger.RemoveChild(pChild); }, "Wrong parent-child relation assumed", "kalvex::TreeNode::RemoveChild");
    // Taking in an ancestor, or the node itself, would close a ring that no walk up or down the
    // tree could leave.
    ExpectError([&] { pChild->AddChild(&cParent); }, "Wrong parent-child relation assumed", "kalvex::TreeNode::AddChild");
    ExpectError([&] { pChild->AddChild(pChild); }, "Wrong parent-child relation assumed", "kalvex::TreeNode::AddChild");
    EXPECT_EQ(cParent.FirstChild(), pChild);
    EXPECT_EQ(pChild->FirstChild(), nullptr);
}

TEST(TreeNode, VisibilityAndLockingFollowTheSubtree)
{
    TreeNode cRoot;
    TreeNode *pChild = test::NamedTreeNode("child"), *pGrandchild = test::NamedTreeNode("grandchild"), *pLeaf = test::NamedTreeNode("leaf");
    cRoot.AddChild(pChild);
    pChild->AddChild(pGrandchild);
    pGrandchild->AddChild(pLeaf);
    cRoot.SetVisible(false);
    EXPECT_FALSE(pLeaf->Visible());
    // A change spreads downwards only: the leaf follows its parent, while the child and the root
    // above stay hidden.
    pGrandchild->SetVisible(true);
    EXPECT_FALSE(cRoot.Visible());
    EXPECT_FALSE(pChild->Visible());
    EXPECT_TRUE(pGrandchild->Visible());
    EXPECT_TRUE(pLeaf->Visible());
    pChild->SetLocked(true);
    EXPECT_FALSE(cRoot.Locked());
    EXPECT_TRUE(pLeaf->Locked());
}

TEST(TreeNode, ChildByClassFindsCreatesAndDeletes)
{
    TreeNode cParent;
    Marker *aMarkers[3] = {new Marker, new Marker, new Marker};
    cParent.AddChild(aMarkers[0]);
    cParent.AddChild(test::NamedTreeNode("plain"));
    cParent.AddChild(aMarkers[1]);
    cParent.AddChild(aMarkers[2]);
    // The index counts matching children only. The order is Marker, plain, Marker, Marker, so
    // index 2 is the last child and index 3 finds nothing.
    EXPECT_EQ(cParent.ChildByClass(Marker::StaticClass(), 2u), aMarkers[2]);
    EXPECT_EQ(cParent.ChildByClass(Marker::StaticClass(), 3u), nullptr);
    EXPECT_EQ(cParent.ChildByClass(LinkRecorder::StaticClass(), false), nullptr);
    TreeNode *pCreated = cParent.ChildByClass(LinkRecorder::StaticClass(), true);
    ASSERT_NE(dynamic_cast<LinkRecorder *>(pCreated), nullptr);
    EXPECT_EQ(pCreated->Parent(), &cParent);
    // Removes all three markers, not just the first, and leaves the plain node and the created one
    // joined as siblings.
    cParent.DeleteChildByClass(Marker::StaticClass());
    ASSERT_EQ(ChildNames(cParent).size(), 2u);
    EXPECT_EQ(cParent.FirstChild()->Name(), "plain");
    EXPECT_EQ(cParent.FirstChild()->NextSibling(), pCreated);
}

TEST(TreeNode, DeletingANodeDeletesItsSubtree)
{
    // Declared before cRoot so that it is destroyed after it; counted nodes still in the tree
    // would otherwise write to a dead counter.
    int iAlive = 0;
    TreeNode cRoot;
    auto *pDoomed = new Counted(iAlive);
    cRoot.AddChild(test::NamedTreeNode("before"));
    cRoot.AddChild(pDoomed);
    cRoot.AddChild(test::NamedTreeNode("after"));
    TreeNode *pLevel = pDoomed;
    for (int i = 0; i < 3; ++i)
    {
        auto *pChild = new Counted(iAlive);
        pLevel->AddChild(pChild);
        pLevel->AddChild(new Counted(iAlive));
        pLevel = pChild;
    }
    // The doomed node plus two nodes on each of three levels: 1 + 3 * 2 = 7.
    EXPECT_EQ(iAlive, 7);
    delete pDoomed;
    EXPECT_EQ(iAlive, 0);
    EXPECT_EQ(ChildNames(cRoot), (std::vector<QString>{"before", "after"}));
    EXPECT_NO_THROW(cRoot.CheckValidity());
}

TEST(TreeNode, CheckValidityFindsBrokenLinks)
{
    TreeNode cRoot, cOther;
    TreeNode *pChild = test::NamedTreeNode("child");
    cRoot.AddChild(pChild);
    const char *pFunction = "kalvex::TreeNode::CheckValidity";

    // Setting one link attribute directly leaves the opposite link as it was, which is how the
    // test gets a half-broken pair that AddChild would never build.
    pChild->m_cParent.SetValue(nullptr, Attribute::tfSilent);
    ExpectError([&] { cRoot.CheckValidity(); }, "A child TreeNode has no parent", pFunction);
    pChild->m_cParent.SetValue(&cOther, Attribute::tfSilent);
    ExpectError([&] { cRoot.CheckValidity(); }, "A child TreeNode does not have this TreeNode as a parent", pFunction);
    // The same damage seen from the child: cOther has no children, so the search for pChild in its
    // list fails.
    ExpectError([&] { pChild->CheckValidity(); }, "Could not find this TreeNode in parent's child list", pFunction);
    pChild->m_cParent.SetValue(&cRoot, Attribute::tfSilent);
    pChild->m_cNext.SetValue(pChild, Attribute::tfSilent);
    TreeNode *pTwin = test::NamedTreeNode("twin");
    pTwin->m_cParent.SetValue(&cRoot, Attribute::tfSilent);
    pChild->m_cNext.SetValue(pTwin, Attribute::tfSilent);
    // Child and twin now point at each other, so a walk from the first child meets the twin a
    // second time.
    pTwin->m_cNext.SetValue(pChild, Attribute::tfSilent);
    ExpectError([&] { pTwin->CheckValidity(); }, "TreeNode appears more than once in parent's child list.", pFunction);
    // The ring is opened and the twin detached before the delete, so that its destruction touches
    // neither the child nor cRoot.
    pChild->m_cNext.SetValue(nullptr, Attribute::tfSilent);
    pTwin->m_cNext.SetValue(nullptr, Attribute::tfSilent);
    pTwin->m_cParent.SetValue(nullptr, Attribute::tfSilent);
    delete pTwin;
    EXPECT_NO_THROW(cRoot.CheckValidity());
}
