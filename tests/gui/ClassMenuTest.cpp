// The class menu (the nodes of a class and a new one) and the properties window's target.
#include "ClassDesc.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "TreeNode.h"
#include "gui/dialogs/ClassMenu.h"
#include "gui/dialogs/FloatingPanel.h"
#include "gui/dialogs/NodeMenu.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/ClassMenu.h"
#include "objectmodel/DialogServices.h"
#include "scene/SceneTestSupport.h"

#include "FloatingPanels.h"
#include "GuiApplication.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using kalvex::test::TakeFloatingPanels;

namespace {

/// A tree node of a class of its own, so that the menu lists only the test's nodes.
class MenuProbe : public virtual TreeNode
{
public:
    const ClassDesc *RuntimeClass() const override { return Class(); }
    static Node *Create(unsigned) { return new MenuProbe(); }
    // The descriptor is built on the first call and never deleted, so one pointer identifies the
    // class through all tests of the program.
    static const ClassDesc *Class()
    {
        static const ClassDesc *s_pClass = new ClassDesc(TreeNode::StaticClass(), TreeNode::StaticClass(),
                                                         QStringLiteral("ClassMenuProbe"), QStringLiteral("Probe"), &Create, 0, 0);
        return s_pClass;
    }
};

/// Records the actions reported to the usage module while it is installed.
class MenuInsight : public InsightModule
{
public:
    // Install returns the module that was there before, and the destructor puts it back, so nested
    // instances have to end in reverse order. m_aReported is declared first and is therefore ready
    // before this object is installed.
    MenuInsight() : m_pPrevious(InsightModule::Install(this)) {}
    ~MenuInsight() override { InsightModule::Install(m_pPrevious); }
    void ReportAction(const QString &sAction) override { m_aReported << sAction; }
    QStringList m_aReported;
    InsightModule *m_pPrevious;
};

/// "<text> | <data>" of every entry, "-" for a separator.
QStringList MenuEntries(const QMenu &cMenu)
{
    QStringList aEntries;
    for (const QAction *pAction : cMenu.actions())
        aEntries << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text() + QStringLiteral(" | ") + pAction->data().toString());
    return aEntries;
}

/// The floating panels open as windows, taken over by the caller.
} // namespace

TEST(ClassMenu, ListsTheNamedNodesOfItsClassAndMakesNewOnes)
{
    test::GuiApplication();
    test::SceneFixture f;
    MenuInsight cInsight;
    GUI::ClassMenu cMenu(MenuProbe::Class(), QStringLiteral("Probes"), QStringLiteral("New Probe..."), true);
    EXPECT_EQ(cMenu.title(), QStringLiteral("Probes"));
    // The entries are made when the menu is about to show, so the signal has to be sent before
    // actions() is read.
    emit cMenu.aboutToShow();
    // The shown text and the data differ: the creation entry carries "New operation" as data
    // whatever its text says.
    EXPECT_EQ(MenuEntries(cMenu), QStringList({"New Probe... | New operation"})) << "no separator before the first node";

    std::unique_ptr<Node> pA(MenuProbe::Create(1));
    pA->SetName(QStringLiteral("Alpha"));
    // Has no name and must not turn up in the list below, where Alpha stands alone.
    std::unique_ptr<Node> pUnnamed(MenuProbe::Create(1));
    emit cMenu.aboutToShow();
    EXPECT_EQ(MenuEntries(cMenu), QStringList({"Alpha | Alpha", "-", "New Probe... | New operation"}));

    // A chosen node opens its properties in a floating panel of its own.
    emit cMenu.triggered(cMenu.actions()[0]);
    // The panels now belong to the test and stay open until the vector is cleared or replaced.
    std::vector<std::unique_ptr<GUI::FloatingPanel>> aPanels = TakeFloatingPanels();
    ASSERT_EQ(aPanels.size(), 1u);
    EXPECT_EQ(aPanels[0]->ShownNode(), pA.get());
    EXPECT_TRUE(aPanels[0]->isVisible());
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aShownProperties.empty()) << "the window answered";

    // Deletes the first panel, so that the next take can find only the one opened for the new
    // node.
    aPanels.clear();
    emit cMenu.aboutToShow();
    // Index 2 is the creation entry, after "Alpha" at 0 and the separator at 1.
    emit cMenu.triggered(cMenu.actions()[2]);
    aPanels = TakeFloatingPanels();
    ASSERT_EQ(aPanels.size(), 1u);
    Node *pNew = aPanels[0]->ShownNode();
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->IsKindOf(MenuProbe::Class()));
    auto *pNewTreeNode = dynamic_cast<TreeNode *>(pNew);
    ASSERT_NE(pNewTreeNode, nullptr);
    EXPECT_EQ(pNewTreeNode->Parent(), static_cast<TreeNode *>(f.m_pScene)) << "a new tree node joins the scene";
    // Choosing a node and creating one are reported alike, under the class name, so two choices
    // give the same line twice.
    EXPECT_EQ(cInsight.m_aReported, QStringList(2, QStringLiteral("Class Menu: ClassMenuProbe")));

    // Without the properties flag nothing opens, and a menu without new-node text offers none.
    GUI::ClassMenu cQuiet(MenuProbe::Class(), QStringLiteral("Probes"), QString(), false);
    emit cQuiet.aboutToShow();
    EXPECT_EQ(MenuEntries(cQuiet).first(), QStringLiteral("Alpha | Alpha"));
    // The separator only parts the nodes from the creation entry, so without that entry it is left
    // out too.
    EXPECT_FALSE(MenuEntries(cQuiet).contains(QStringLiteral("-")));
    aPanels.clear();
    emit cQuiet.triggered(cQuiet.actions()[0]);
    EXPECT_TRUE(TakeFloatingPanels().empty());
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aShownProperties.empty());
}

// Follows the hand-over of a choice: aboutToShow starts a showing, triggered stores the chosen
// node, and TakeChosenNode returns it and clears it.
TEST(ClassMenu, OneShowingActsOnOneChoiceAndHandsItsNodeOutOnce)
{
    test::GuiApplication();
    test::SceneFixture f;
    MenuInsight cInsight;
    GUI::ClassMenu cMenu(MenuProbe::Class(), QStringLiteral("Probes"), QString(), false);
    emit cMenu.aboutToShow();
    EXPECT_TRUE(cMenu.actions().isEmpty()) << "no named node and no creation text";

    // Two nodes of one name: either entry yields the first; a node named as the creation
    // data is chosen, not created.
    std::unique_ptr<Node> pFirst(MenuProbe::Create(1)), pSecond(MenuProbe::Create(1)), pOdd(MenuProbe::Create(1));
    pFirst->SetName(QStringLiteral("Twin"));
    pSecond->SetName(QStringLiteral("Twin"));
    pOdd->SetName(QStringLiteral("New operation"));
    // Counted before any choice and again after three of them; a node named like the creation data
    // would raise the count if it were taken for the creation entry.
    unsigned iNodes = 0;
    for (Node *p = Node::First(); p; p = p->Next())
        ++iNodes;
    GUI::ClassMenu cCreating(MenuProbe::Class(), QStringLiteral("Probes"), QStringLiteral("New operation"), false);
    emit cCreating.aboutToShow();
    // Three named nodes, the separator and the creation entry.
    ASSERT_EQ(cCreating.actions().size(), 5);
    // Each named entry yields the first node of its name in the node list.
    for (int iEntry = 0; iEntry < 3; ++iEntry)
    {
        // A showing accepts one choice, so each pass needs a new one. The entry is fetched after
        // the signal because showing may replace the actions.
        emit cCreating.aboutToShow();
        QAction *pEntry = cCreating.actions()[iEntry];
        // Searches the node list by name instead of assuming that pFirst comes before pSecond in
        // it; both "Twin" entries lead to the same node.
        Node *pExpected = nullptr;
        for (Node *p = Node::First(); p && !pExpected; p = p->Next())
            if (p->IsKindOf(MenuProbe::Class()) && p->Name() == pEntry->text())
                pExpected = p;
        // Holds for the node named "New operation" as well, although its text and data equal those
        // of the creation entry.
        EXPECT_FALSE(GUI::ClassMenu::IsNewNodeEntry(pEntry));
        emit cCreating.triggered(pEntry);
        EXPECT_EQ(GUI::ClassMenu::TakeChosenNode(), pExpected) << pEntry->text().toStdString();
        EXPECT_EQ(GUI::ClassMenu::TakeChosenNode(), nullptr) << "handed out once";
    }
    unsigned iNodesAfter = 0;
    for (Node *p = Node::First(); p; p = p->Next())
        ++iNodesAfter;
    EXPECT_EQ(iNodesAfter, iNodes) << "choosing made no node";

    // The creation entry reads "New operation" as text, yet is told apart by its kind; a
    // second choice of the same showing does nothing.
    emit cCreating.aboutToShow();
    // The creation entry comes last, below the separator.
    QAction *pCreate = cCreating.actions().last();
    EXPECT_TRUE(GUI::ClassMenu::IsNewNodeEntry(pCreate));
    EXPECT_EQ(pCreate->data().toString(), QStringLiteral("New operation"));
    emit cCreating.triggered(pCreate);
    Node *pMade = GUI::ClassMenu::TakeChosenNode(); // the scene's
    ASSERT_NE(pMade, nullptr);
    EXPECT_NE(pMade, pOdd.get());
    EXPECT_EQ(dynamic_cast<TreeNode *>(pMade)->Parent(), static_cast<TreeNode *>(f.m_pScene));
    // Sent without another aboutToShow, so the showing has already used up its choice.
    emit cCreating.triggered(pCreate);
    EXPECT_EQ(GUI::ClassMenu::TakeChosenNode(), nullptr) << "one showing, one choice";
    // Three named choices and one creation make four; the ignored second trigger is not reported.
    EXPECT_EQ(cInsight.m_aReported.size(), 4);
}

TEST(NodeMenu, HoldsOneClassMenuPerRegisteredClassInRegistryOrder)
{
    test::GuiApplication();
    // Makes sure the probe's descriptor exists before the menus are built, even when this test
    // runs alone.
    MenuProbe::Class();
    for (const bool bCreate : {true, false})
    {
        GUI::NodeMenu cMenu(bCreate, false);
        EXPECT_TRUE(cMenu.title().isEmpty());
        // The registry is walked in step with the actions. A surplus menu stops at the null check
        // inside the loop, and a missing one leaves pClass set after it.
        const ClassDesc *pClass = ClassDesc::First();
        for (QAction *pAction : cMenu.actions())
        {
            auto *pSub = qobject_cast<GUI::ClassMenu *>(pAction->menu());
            ASSERT_NE(pSub, nullptr);
            ASSERT_NE(pClass, nullptr);
            EXPECT_EQ(pSub->Class(), pClass);
            EXPECT_EQ(pSub->title(), pClass->Name());
            // Creation is switched off by an empty text, which makes a ClassMenu leave its
            // creation entry out.
            EXPECT_EQ(pSub->NewNodeText(), bCreate ? QStringLiteral("Create New Instance") : QString());
            EXPECT_FALSE(pSub->OpensProperties());
            pClass = pClass->Next();
        }
        EXPECT_EQ(pClass, nullptr) << "every class has its menu";
    }
}

// The dialogs are declared after the node and so are destroyed before it. None of them owns its
// target.
TEST(PropertiesDialog, LetsGoOfANodeThatGoesAwayAndPassesKindsToUnlockedWindows)
{
    test::GuiApplication();
    auto pNode = std::make_unique<MenuProbe>();
    pNode->SetName(QStringLiteral("Probe"));
    GUI::PropertiesDialog cOlder;
    GUI::PropertiesDialog cLocked;
    GUI::PropertiesDialog cNewest;
    cLocked.OnSetLock(2);
    // The list starts with the window opened last.
    EXPECT_EQ(GUI::PropertiesDialog::OpenDialogs().first(), &cNewest);

    // Called on one window, yet it reaches the others too, except the locked one.
    cNewest.ShowType(QStringLiteral("Curve"), pNode.get());
    EXPECT_EQ(cNewest.Kind(), QStringLiteral("Curve"));
    EXPECT_EQ(cLocked.Kind(), QString()) << "a locked window keeps what it shows";
    EXPECT_EQ(cOlder.Kind(), QStringLiteral("Curve"));
    EXPECT_EQ(cOlder.Target(), pNode.get());

    // The locked window skipped ShowType, so it is given the node directly; otherwise it would
    // have nothing to let go of.
    cLocked.SetTarget(pNode.get());
    // The node is still alive here. The call alone has to clear every window, the locked one
    // included.
    detail::DialogServices::Current().RemovePropertiesTarget(pNode.get());
    for (const GUI::PropertiesDialog *pDialog : {&cOlder, &cLocked, &cNewest})
        EXPECT_FALSE(pDialog->HasTarget());
}
