// The scene list's choice of menu by node kind, and its tree opening that menu for the first
// selected item on a context-menu request.
#include "Camera.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "interaction/SceneListMenus.h"
#include "mesh/Layer3D.h"
#include "objectmodel/InterfaceServices.h"
#include "render/DirectionalLight.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

namespace kalvex::test::scene_info_dialog {

using GUI::SceneListMenu;

// Checks which menu the scene list opens for a node, first through the free functions and then
// through the dialog's tree. The base fixture builds a small scene and catches both outlets:
// pop-up menus end in m_aShown through a replaced menu runner, and geometry menus end in the
// recording controller. A check therefore looks at both, one for the expected call and the other
// for staying empty. The tree tests send a context-menu event straight to the dialog's event
// filter, after Refresh() has filled the tree.
class PlainMaterial : public Material
{
};

/// The controller's object menu of a geometry, recorded instead of shown.
class ContextMenuRecorder : public detail::InterfaceServices
{
public:
    struct Call
    {
        Geometry *m_pGeometry;
        QPoint m_cPosition;
        bool m_bRadial;
    };
    void ShowContextMenu(Geometry *pGeometry, const QPoint &cGlobalPosition, bool bRadial) override
    {
        m_aCalls.push_back({pGeometry, cGlobalPosition, bRadial});
    }
    std::vector<Call> m_aCalls;
};

// Shared scene with one node of several kinds, plus the two recorders. The runner and the
// interface services are global hooks, so both are replaced on construction and put back on
// destruction.
class SceneInfoDialogTest : public testing::Test
{
protected:
    // m_cController is declared before m_pPreviousInterface, so it is already constructed when
    // this initialiser installs its address. Moving the private members up would install an object
    // that does not exist yet.
    SceneInfoDialogTest() : m_pPreviousInterface(detail::InterfaceServices::Install(&m_cController))
    {
        // The lambda keeps this, so it must not stay installed beyond the fixture; the destructor
        // hands the old runner back.
        m_fPreviousRunner = GUI::SetEntryMenuRunner([this](const GUI::MenuEntries &aEntries, const QPoint &cPosition) {
            QStringList aTexts;
            // Just the texts are kept, not whether an entry is enabled. The scene's single light
            // thus shows a plain "Delete Light" in the expected lists.
            for (const GUI::MenuEntry &cEntry : aEntries)
                aTexts << (cEntry.IsSeparator() ? QStringLiteral("-") : cEntry.m_sText);
            m_aShown.emplace_back(aTexts, cPosition);
            // Answers as if the menu had been closed without a choice, so showing a menu never
            // goes on to rename or delete a node of the fixture.
            return int(GUI::omNone);
        });
        XScene &cScene = *m_cScene.m_pScene;
        cScene.CreateDefaultCameras();
        cScene.SetActiveCamera(cScene.Camera(0));
        cScene.AddLight(new DirectionalLight(), nullptr);
        m_pMaterial = new PlainMaterial();
        m_pMaterial->SetName(QStringLiteral("Skin"));
        cScene.AddChild(m_pMaterial, true);
        m_pGeometry = m_cScene.AddGeometry(Grid(1, 1));
        m_pGeometry->SetName(QStringLiteral("Head"));
        m_pCurve = cScene.AddCurve(new NURBSCurve(), nullptr);
        m_pSet = cScene.FindOrCreateSelectionSet(QStringLiteral("Left Set"), false);
    }
    ~SceneInfoDialogTest() override
    {
        // Both hooks point into this object and are restored before its members are destroyed.
        GUI::SetEntryMenuRunner(m_fPreviousRunner);
        detail::InterfaceServices::Install(m_pPreviousInterface);
    }

    SceneFixture m_cScene;
    ContextMenuRecorder m_cController;
    std::vector<std::pair<QStringList, QPoint>> m_aShown;
    Material *m_pMaterial = nullptr;
    XGeometry *m_pGeometry = nullptr;
    NURBSCurve *m_pCurve = nullptr;
    SelectionSet *m_pSet = nullptr;

private:
    detail::InterfaceServices *m_pPreviousInterface;
    GUI::EntryMenuRunner m_fPreviousRunner;
};

TEST_F(SceneInfoDialogTest, EachKindOfNodeOpensItsOwnMenu)
{
    XScene &cScene = *m_cScene.m_pScene;
    // These three are never added to the scene, so the menu has to be chosen from the node itself
    // and not from its place in the scene. They live on the stack and stay owned by the test.
    Stencil cStencil;
    ImagePlane cImagePlane;
    Layer3D cLayer;
    const QStringList aProperties{"Properties"};
    // The three kinds whose menu holds "Properties" alone are told apart by the kind.
    const std::tuple<Node *, SceneListMenu, QStringList> aCases[] = {
        {cScene.Camera(1), SceneListMenu::Camera, {"Look Through", "Rename Camera", "Delete Camera", "-", "Properties"}},
        {cScene.Light(0), SceneListMenu::Light, {"Rename Light", "Delete Light", "-", "Properties"}},
        {m_pMaterial, SceneListMenu::Material, {"Rename Material", "Delete Material", "-", "Properties"}},
        {&cStencil, SceneListMenu::Stencil, aProperties},
        {&cImagePlane, SceneListMenu::ImagePlane, aProperties},
        {m_pSet, SceneListMenu::SelectionSet, {"Rename", "Delete"}},
        {&cLayer, SceneListMenu::SculptLayer, aProperties},
        {m_pCurve, SceneListMenu::Curve, {"Duplicate", "Rename", "Delete"}},
    };
    for (const auto &[pNode, eKind, aEntries] : aCases)
    {
        // Each round starts empty, so the size of 1 below counts this node's menu alone.
        m_aShown.clear();
        EXPECT_EQ(GUI::SceneListMenuOf(pNode), eKind) << aEntries.join('|').toStdString();
        // True means that a menu was opened, not that something was chosen: the runner answers
        // omNone here.
        EXPECT_TRUE(GUI::ShowSceneListMenu(pNode, QPoint(30, 40)));
        ASSERT_EQ(m_aShown.size(), 1u) << int(eKind);
        EXPECT_EQ(m_aShown[0].first, aEntries) << int(eKind);
        EXPECT_EQ(m_aShown[0].second, QPoint(30, 40));
    }
    // None of the eight kinds above may reach the controller, whose object menu belongs to
    // geometries.
    EXPECT_TRUE(m_cController.m_aCalls.empty());

    // A geometry gets the controller's object menu; no pop-up of this list runs.
    m_aShown.clear();
    EXPECT_EQ(GUI::SceneListMenuOf(m_pGeometry), SceneListMenu::Geometry);
    EXPECT_TRUE(GUI::ShowSceneListMenu(m_pGeometry, QPoint(5, 6)));
    EXPECT_TRUE(m_aShown.empty());
    ASSERT_EQ(m_cController.m_aCalls.size(), 1u);
    EXPECT_EQ(m_cController.m_aCalls[0].m_pGeometry, m_pGeometry);
    EXPECT_EQ(m_cController.m_aCalls[0].m_cPosition, QPoint(5, 6));
    EXPECT_FALSE(m_cController.m_aCalls[0].m_bRadial);

    // Nodes of no listed kind, and no node, open nothing.
    for (Node *pNode : {static_cast<Node *>(nullptr), static_cast<Node *>(m_cScene.m_pScene)})
    {
        // The scene is itself a Node, so it can be passed in like the others, yet it has no menu
        // in this list.
        EXPECT_EQ(GUI::SceneListMenuOf(pNode), SceneListMenu::None);
        EXPECT_FALSE(GUI::ShowSceneListMenu(pNode, QPoint()));
    }
    EXPECT_TRUE(m_aShown.empty());
    // The one call is still the geometry's from above.
    EXPECT_EQ(m_cController.m_aCalls.size(), 1u);
}

class SceneInfoDialogTree : public SceneInfoDialogTest
{
protected:
    // Searches at all depths for the exact text and gives the first match, or null if there is
    // none. The item belongs to the tree, so look it up again after a Refresh().
    QTreeWidgetItem *Item(const QString &sName) const
    {
        const QList<QTreeWidgetItem *> aFound = m_cDialog.Tree()->findItems(sName, Qt::MatchExactly | Qt::MatchRecursive);
        return aFound.isEmpty() ? nullptr : aFound.first();
    }
    /// A mouse request on the tree's viewport; true when the list consumed it.
    bool RequestMenu()
    {
        // The local and the global position differ on purpose: a menu shown at (120, 80) proves
        // that the global one was passed on.
        QContextMenuEvent cEvent(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(120, 80));
        // Calls the filter directly, without an event loop, so the result is the filter's own
        // verdict.
        return m_cDialog.eventFilter(m_cDialog.Tree()->viewport(), &cEvent);
    }

    // Declared before the dialog because Qt needs its application object before a widget is
    // created. Members are initialised in this order.
    QApplication &m_cApplication = GuiApplication();
    GUI::SceneInfoDialog m_cDialog;
};

TEST_F(SceneInfoDialogTree, TheFirstSelectedItemsNodeGetsItsMenuAtTheRequest)
{
    m_cDialog.Refresh();
    // Asserts, since the pointers returned by Item() are dereferenced below without another check.
    ASSERT_NE(Item("Skin"), nullptr);
    ASSERT_NE(Item("Head"), nullptr);
    ASSERT_NE(Item("Left Set"), nullptr);

    // Nothing selected: the request is consumed and opens nothing.
    EXPECT_TRUE(RequestMenu());
    EXPECT_TRUE(m_aShown.empty());

    // The material lies before the geometry in the tree; selected last, it still wins.
    Item("Head")->setSelected(true);
    Item("Skin")->setSelected(true);
    EXPECT_TRUE(RequestMenu());
    ASSERT_EQ(m_aShown.size(), 1u);
    // value(0) gives an empty string for an empty list, so a menu without entries fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(m_aShown[0].first.value(0), "Rename Material");
    EXPECT_EQ(m_aShown[0].second, QPoint(120, 80));
    EXPECT_TRUE(m_cController.m_aCalls.empty());

    // The geometry alone gets the controller's object menu.
    Item("Skin")->setSelected(false);
    EXPECT_TRUE(RequestMenu());
    ASSERT_EQ(m_cController.m_aCalls.size(), 1u);
    EXPECT_EQ(m_cController.m_aCalls[0].m_pGeometry, m_pGeometry);
    EXPECT_EQ(m_cController.m_aCalls[0].m_cPosition, QPoint(120, 80));
    EXPECT_FALSE(m_cController.m_aCalls[0].m_bRadial);

    // Other events pass the filter.
    QEvent cOther(QEvent::Enter);
    // False lets Qt go on with its normal handling of the event.
    EXPECT_FALSE(m_cDialog.eventFilter(m_cDialog.Tree()->viewport(), &cOther));
}

TEST_F(SceneInfoDialogTree, AnItemWhoseNodeIsGoneOpensNothing)
{
    m_cDialog.Refresh();
    QTreeWidgetItem *pSet = Item("Left Set");
    ASSERT_NE(pSet, nullptr);
    pSet->setSelected(true);
    // The node goes without a Refresh() in between, so the request below meets a selection made
    // before the deletion. m_pSet is not used again after this.
    m_cScene.m_pScene->DeleteNode(m_pSet);
    // Still consumed, as with an empty selection: the filter claims the request whether or not a
    // menu opens.
    EXPECT_TRUE(RequestMenu());
    EXPECT_TRUE(m_aShown.empty());
    EXPECT_TRUE(m_cController.m_aCalls.empty());

    // A rebuild no longer lists it.
    m_cDialog.Refresh();
    EXPECT_EQ(Item("Left Set"), nullptr);
    EXPECT_NE(Item("Skin"), nullptr);
}

} // namespace kalvex::test::scene_info_dialog
