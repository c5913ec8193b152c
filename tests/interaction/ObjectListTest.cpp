// The object list over a small scene: what it lists, its class filter, what selecting and
// clicking rows does, its context menus and the chain of open lists.
#include "Camera.h"
#include "EventGate.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "interaction/GUIInterface.h"
#include "interaction/ScriptHost.h"
#include "objectmodel/DialogServices.h"
#include "render/DirectionalLight.h"
#include "render/SceneViewLink.h"
#include "scene/SceneLoadSupport.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>


#include <memory>

namespace kalvex::test::object_list {

namespace {

/// Nodes of a class the test names: "Latticer" (hidden with everything below it) and
/// "Skeleton" (the list's own delete menu).
class NamedClassNode : public TreeNode
{
public:
    // Keeps the bare pointer, so the descriptor has to outlive the node. The function-local
    // statics behind LatticerClass() and SkeletonClass() meet that.
    explicit NamedClassNode(const ClassDesc *pClass) : m_pClass(pClass) {}
    // Answers with whatever descriptor the constructor got, which lets one C++ class appear in the
    // list as two different scene classes.
    const ClassDesc *RuntimeClass() const override { return m_pClass; }
    // The context menu test reads this gate's value before and after choosing "Delete Object" and
    // expects it to grow by exactly one.
    EventGate m_eDelete{this, QStringLiteral("deletethis")};

private:
    const ClassDesc *m_pClass;
};

const ClassDesc &LatticerClass()
{
    // Built on the first call and kept until the program ends, so nodes may hold its address.
    // "Latticer" is the second of the two strings here, while SkeletonClass() has "Skeleton" as
    // the first; keep those positions when editing.
    static const ClassDesc s_cClass(TreeNode::StaticClass(), nullptr, "TestLatticer", "Latticer", nullptr, 0, 0);
    return s_cClass;
}

const ClassDesc &SkeletonClass()
{
    static const ClassDesc s_cClass(TreeNode::StaticClass(), nullptr, "Skeleton", "Test Skeleton", nullptr, 0, 0);
    return s_cClass;
}

/// A 3D view for the kernel's view services, so that curve editors have a view to draw in.
class ViewDouble : public detail::SceneViewLink
{
public:
    // Creating the object installs it as the scene view, and the view it replaces is kept for the
    // destructor. Several of these must therefore end in reverse order of creation, which local
    // variables do by themselves.
    ViewDouble() : m_pPrevious(detail::SetSceneView(this)) {}
    ~ViewDouble() override { detail::SetSceneView(m_pPrevious); }
    // Users of this view get a size of 640 by 480 but a null viewport.
    kalvex::ViewPort *ViewPort() override { return nullptr; }
    int Width() const override { return 640; }
    int Height() const override { return 480; }
    void Redraw() override { ++m_iRedraws; }
    void SetMessageOpen(bool) override {}
    int m_iRedraws = 0;

private:
    detail::SceneViewLink *m_pPrevious;
};

/// Asks for a refresh of the object lists whenever the kernel's selected node changes.
class SelectionWatcher : public virtual Node
{
public:
    // Holds a reference only: the services must live longer than the watcher. In
    // OpenListsRefreshAsAChain they are declared before it and so are destroyed after it.
    explicit SelectionWatcher(detail::DialogServices &cDialogs) : m_cDialogs(cDialogs) {}
    // Receives the kernel's selected node once a test has connected it with AddTarget(); until
    // then nothing reaches the watcher from the kernel.
    AttributePointer<Node> m_pSeen{this, QStringLiteral("seen")};
    int m_iRefreshes = 0;

protected:
    // Compares the attribute by address and ignores every other attribute and event type. The
    // refresh is requested from inside the notification, that is, while the list that caused the
    // change is still applying its selection.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (&cAttribute == &m_pSeen && eType == etValueChanged)
        {
            ++m_iRefreshes;
            m_cDialogs.RefreshSceneInfo();
        }
    }

private:
    detail::DialogServices &m_cDialogs;
};

} // namespace

// GoogleTest builds a new fixture for each test, so every test starts with its own scene and its
// own dialog. The constructor fills the scene, then opens the list on it; the tests drive the list
// through Select() and Filter() and read the effects from the scene, the kernel and the recording
// controller. Menus go to a substitute runner, which notes their entries in m_aMenus and picks the
// one named by m_sChoice.
class ObjectList : public testing::Test
{
protected:
    ObjectList()
    {
        // Has to come before the dialog is made, since Qt permits no widget without an application
        // object.
        GuiApplication();
        // Stands in for a user at a menu, so that no test waits for input. Each menu adds one list
        // to m_aMenus, with "-" for a separator and a star after a ticked entry, noted before the
        // choice toggles anything. Without a matching entry it returns null, like a menu that was
        // dismissed.
        m_fPreviousRunner = GUI::SetMenuRunner([this](QMenu &cMenu, const QPoint &) -> QAction * {
            m_aMenus.append(QStringList());
            QAction *pChosen = nullptr;
            for (QAction *pAction : cMenu.actions())
            {
                m_aMenus.last() << (pAction->isSeparator() ? QStringLiteral("-")
                                                           : pAction->text() + (pAction->isChecked() ? "*" : ""));
                // Compares the bare text, so m_sChoice is given without the star. Should two
                // entries share a text, the later one is taken.
                if (!pAction->isSeparator() && pAction->text() == m_sChoice)
                    pChosen = pAction;
            }
            // As the menu does: a checkable entry chosen changes its state.
            if (pChosen && pChosen->isCheckable())
                pChosen->toggle();
            return pChosen;
        });
        XScene &cScene = *m_cScene.m_pScene;
        cScene.CreateDefaultCameras();
        cScene.SetActiveCamera(cScene.Camera(0));
        m_pLight = new DirectionalLight();
        cScene.AddLight(m_pLight, nullptr);
        // Two levels are needed: the selection set below refers to level 1, and the listing test
        // counts two child rows.
        m_pGeometry = m_cScene.AddGeometry(Grid(2, 2), 2);
        m_pGeometry->SetName(QStringLiteral("Head"));
        m_pOther = m_cScene.AddGeometry(Grid(1, 1));
        m_pOther->SetName(QStringLiteral("Hat"));
        m_pCurve = cScene.AddCurve(new NURBSCurve(), nullptr);
        m_pCurve->SetName(QStringLiteral("Path"));
        m_pSet = cScene.FindOrCreateSelectionSet(QStringLiteral("Set 1"), false);
        // Puts face 0 of Head's level 1 into the set. The tests that select the set look at this
        // very face to see whether the selection arrived.
        m_pSet->AddMesh(m_cScene.Level(*m_pGeometry, 1))->m_aFaces.Add(0);
        m_pLatticer = new NamedClassNode(&LatticerClass());
        m_pLatticer->SetName(QStringLiteral("Deformer"));
        auto *pBelow = new TreeNode();
        pBelow->SetName(QStringLiteral("Below Deformer"));
        // Gives the hidden class a child of an ordinary class, so the listing test can tell hiding
        // a whole branch from hiding a single row.
        m_pLatticer->AddChild(pBelow);
        cScene.AddChild(m_pLatticer);
        m_pSkeleton = new NamedClassNode(&SkeletonClass());
        m_pSkeleton->SetName(QStringLiteral("Bones"));
        cScene.AddChild(m_pSkeleton);
        // Comes last so that the list's first fill finds all the nodes above. Nodes added later
        // show up only after a refresh.
        m_pDialog = std::make_unique<GUI::SceneInfoDialog>();
    }
    ~ObjectList() override
    {
        // Destroyed by hand, before the scene whose nodes it lists and while the substitute runner
        // is still in place. That runner captures this fixture, so it must be taken out before the
        // fixture is gone.
        m_pDialog.reset();
        GUI::SetMenuRunner(m_fPreviousRunner);
    }

    GUI::Outliner &Tree() const { return *m_pDialog->Tree(); }
    /// The last row of the name: an object's transformation row, shown, bears its name too.
    QTreeWidgetItem *Row(const QString &sName) const
    {
        // With the transformation class shown, "Head" matches two rows, and the parent comes
        // before the child, so the last match is the geometry. Look a row up again after Filter()
        // or a refresh instead of keeping the pointer.
        const QList<QTreeWidgetItem *> aFound = Tree().findItems(sName, Qt::MatchExactly | Qt::MatchRecursive);
        return aFound.isEmpty() ? nullptr : aFound.last();
    }
    /// Opens the filter menu with a press on the menu button and chooses the entry.
    QStringList Filter(const QString &sChoice)
    {
        // The result is the menu as it stood before the choice took effect. To see the ticks a
        // choice leaves behind, call again with an empty name, which matches no entry and changes
        // nothing.
        m_sChoice = sChoice;
        QTest::mousePress(m_pDialog->MenuButton(), Qt::LeftButton);
        return m_aMenus.isEmpty() ? QStringList() : m_aMenus.last();
    }
    void Select(const QStringList &aNames)
    {
        // Clearing first makes the given names the whole selection, but it is a selection change
        // of its own if rows were selected. Every name must have a row, as Row() gives null for an
        // unknown one.
        Tree().clearSelection();
        for (const QString &sName : aNames)
            Row(sName)->setSelected(true);
    }
    RecordingInterface &Controller() { return m_cScene.m_cServices.m_cInterface; }

    SceneFixture m_cScene;
    DirectionalLight *m_pLight = nullptr;
    XGeometry *m_pGeometry = nullptr;
    XGeometry *m_pOther = nullptr;
    NURBSCurve *m_pCurve = nullptr;
    SelectionSet *m_pSet = nullptr;
    NamedClassNode *m_pLatticer = nullptr;
    NamedClassNode *m_pSkeleton = nullptr;
    std::unique_ptr<GUI::SceneInfoDialog> m_pDialog;
    QList<QStringList> m_aMenus;
    QString m_sChoice;

private:
    GUI::MenuRunner m_fPreviousRunner;
};

// The steps build on each other: the initial filter, then all classes, none, all again, and one
// class switched off and on. Moving a step changes what the next one starts from.
TEST_F(ObjectList, ListsTheSceneTreeBelowTheSceneRowAndFiltersClasses)
{
    EXPECT_EQ(m_pDialog->size(), QSize(300, 400));
    EXPECT_EQ(m_pDialog->layout()->contentsMargins(), QMargins(5, 5, 5, 5));
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem *pScene = Tree().topLevelItem(0);
    EXPECT_TRUE(pScene->isExpanded());
    ASSERT_NE(Row("Head"), nullptr);
    // A collapsed class loses its own row but not its children: they move up to the next ancestor
    // shown, here the scene row.
    EXPECT_EQ(Row("Head")->parent(), pScene) << "Transformation is collapsed";
    EXPECT_EQ(Row("Head")->childCount(), 2) << "its two levels";
    EXPECT_EQ(Tree().headerItem()->text(3), "Information");
    EXPECT_EQ(Row("Head")->text(3), m_pGeometry->Info());
    for (const char *pName : {"Path", "Set 1", "Bones", "Top"})
        EXPECT_NE(Row(pName), nullptr) << pName;
    EXPECT_EQ(Row("Deformer"), nullptr);
    EXPECT_EQ(Row("Below Deformer"), nullptr) << "nothing below a hidden class";
    const QStringList aSeen = m_pDialog->SeenClasses();
    EXPECT_FALSE(aSeen.contains("Latticer"));
    ASSERT_TRUE(aSeen.contains("Transformation"));

    // The filter menu: "All", "None", then the seen classes but "Scene", ticked unless collapsed.
    QStringList aExpected{"All", "None", "-"};
    // Follows the order of the seen classes. If these were Scene, Transformation and X, the menu
    // expected would be All, None, -, Transformation, X*.
    for (const QString &sClass : aSeen)
        if (sClass != "Scene")
            aExpected << sClass + (sClass == "Transformation" ? "" : "*");
    EXPECT_EQ(Filter(QString()), aExpected);
    EXPECT_EQ(Row("Head")->parent(), pScene) << "no choice changes nothing";

    Filter("All");
    QTreeWidgetItem *pHead = Row("Head");
    ASSERT_NE(pHead, nullptr);
    ASSERT_NE(pHead->parent(), nullptr);
    EXPECT_NE(pHead->parent(), Tree().topLevelItem(0)) << "under its transformation row now";
    EXPECT_TRUE(m_pDialog->CollapsedClasses().isEmpty());

    // The comma operator runs both calls and keeps the second result. The first chooses "None" and
    // its menu is dropped, because it still shows the old ticks; the second shows the ticks after
    // that choice.
    const QStringList aNone = (Filter("None"), Filter(QString()));
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Tree().topLevelItem(0)->childCount(), 0) << "the scene row alone";
    EXPECT_TRUE(std::none_of(aNone.begin(), aNone.end(), [](const QString &s) { return s.endsWith('*'); }));

    // Ticking a class on and off changes it once.
    Filter("All");
    const QString sGeometryClass = m_pGeometry->RuntimeClass()->DisplayName();
    // The runner toggles the entry and also returns it. A list that acted on both would flip the
    // class twice, and the collapsed classes would stay empty here.
    Filter(sGeometryClass);
    EXPECT_EQ(m_pDialog->CollapsedClasses(), QStringList{sGeometryClass});
    Filter(sGeometryClass);
    EXPECT_TRUE(m_pDialog->CollapsedClasses().isEmpty());
    EXPECT_NE(Row("Head"), nullptr);
}

TEST_F(ObjectList, SelectingRowsSelectsTheirObjects)
{
    // Must live through the whole test: the curve row further down gets an editor only while there
    // is a view, as ACurveGetsNoEditorWithoutAView shows.
    ViewDouble cView;
    XScene &cScene = *m_cScene.m_pScene;
    // A geometry row selects its active level (which selects the geometry in the controller)
    // and becomes the kernel's selected node.
    Select({"Head"});
    ASSERT_FALSE(Controller().m_aSelects.empty());
    EXPECT_EQ(Controller().m_aSelects.back().m_pGeometry, m_pGeometry);
    EXPECT_TRUE(Controller().m_aSelects.back().m_bSelect);
    EXPECT_EQ(Kernel()->m_pSelectedNode.Value(), m_pGeometry);
    // Counted before the camera row "Top" is selected, so the equal count afterwards covers both
    // the camera and the light row.
    const size_t iCameraChanges = Controller().m_aCameraChanges.size();

    // A light becomes the active light; a camera changes no active camera.
    Select({"Top"});
    Select({m_pLight->Name()});
    EXPECT_EQ(cScene.ActiveLight(), m_pLight);
    EXPECT_EQ(Kernel()->m_pSelectedNode.Value(), m_pLight);
    EXPECT_EQ(Controller().m_aCameraChanges.size(), iCameraChanges);
    EXPECT_EQ(cScene.ActiveCamera(), cScene.Camera(0));

    // A curve gets the active curve and an editor; another row ends the editor.
    Select({"Path"});
    EXPECT_EQ(detail::SceneServices::Current().ActiveCurve(), m_pCurve);
    ASSERT_NE(Controller().CurveEditor(), nullptr);
    EXPECT_EQ(Controller().CurveEditor()->Curve(), m_pCurve);
    Select({"Head"});
    EXPECT_EQ(Controller().CurveEditor(), nullptr);

    // A selection set is recorded, quoted, and its faces selected.
    {
        // Select() clears the "Head" row while the recorder is already listening. The exact
        // comparison thus also shows that giving up the old row records nothing.
        ScriptRecorder cScript;
        Select({"Set 1"});
        EXPECT_EQ(cScript.m_sText, "selectscenenode \"Set 1\"\n");
    }
    EXPECT_TRUE(m_cScene.Level(*m_pGeometry, 1)->IsFaceSelected(0));

    // No row: every face deselected through one undoable step.
    const size_t iStores = Controller().m_aStores.size();
    Tree().clearSelection();
    EXPECT_EQ(Controller().m_aStores.size(), iStores + 1);
    EXPECT_FALSE(XScene::HasSelectedFaces());
}

TEST_F(ObjectList, ARecordedSetSelectionPlaysBack)
{
    // The quotes in the name test the escaping. No refresh follows, yet Select() finds the row by
    // the new name, so the row's text has to follow the rename.
    m_pSet->SetName(QStringLiteral("Left \"ear\" set"));
    QString sLine;
    {
        ScriptRecorder cScript;
        Select({m_pSet->Name()});
        sLine = cScript.m_sText;
    }
    EXPECT_EQ(sLine, "selectscenenode \"Left \\\"ear\\\" set\"\n");
    // Takes the selection back, so that a selected face further down can come only from the script
    // host.
    Tree().clearSelection();
    ASSERT_FALSE(m_cScene.Level(*m_pGeometry, 1)->IsFaceSelected(0));
    GUI::ScriptHost cHost;
    // Gets the plain name, without the backslashes that the recorded line puts before its inner
    // quotes.
    cHost.SelectSelectionSets(m_pSet->Name());
    EXPECT_TRUE(m_cScene.Level(*m_pGeometry, 1)->IsFaceSelected(0));
    cHost.SelectSelectionSets(QStringLiteral("No such set"));
    EXPECT_TRUE(m_cScene.Level(*m_pGeometry, 1)->IsFaceSelected(0)) << "an unknown name changes nothing";
}

// No ViewDouble is created here. The curve must still become the active one; just the editor is
// left out.
TEST_F(ObjectList, ACurveGetsNoEditorWithoutAView)
{
    Select({"Path"});
    EXPECT_EQ(detail::SceneServices::Current().ActiveCurve(), m_pCurve);
    EXPECT_EQ(Controller().CurveEditor(), nullptr);
}

TEST_F(ObjectList, TheEyeOfAGeometryHidesItsFacesAsOneStep)
{
    QTreeWidgetItem *pHead = Row("Head");
    // Column 1 of a row holds its eye, a checkable button that is ticked while the geometry is
    // visible.
    auto *pEye = qobject_cast<QToolButton *>(Tree().itemWidget(pHead, 1));
    ASSERT_NE(pEye, nullptr);
    ASSERT_TRUE(pEye->isChecked());
    const size_t iStores = Controller().m_aStores.size();
    pEye->click();
    EXPECT_FALSE(m_pGeometry->Visible());
    EXPECT_EQ(Controller().m_aStores.size(), iStores + 1) << "one hide face operation";
    // Both levels must have lost all their faces, though just one step was stored above. Comparing
    // with a vector of FaceCount() false values checks every face.
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(VisibleFaces(*m_cScene.Level(*m_pGeometry, i)), std::vector<bool>(m_cScene.Level(*m_pGeometry, i)->FaceCount(), false));

    // The row follows its active level's selection when the geometry announces a change.
    XSubdivisionLevel *pActive = m_pGeometry->GetActiveLevel();
    for (unsigned f = 0; f < pActive->FaceCount(); ++f)
        pActive->SetFaceSelected(f, true, false, false);
    m_pGeometry->ContentChanged();
    EXPECT_TRUE(Row("Head")->isSelected());
}

TEST_F(ObjectList, ClicksAndContextMenusReachTheNodes)
{
    GUI::PropertiesDialog cProperties(nullptr, QString());
    // The click needs real coordinates, so the window must be on screen and the row scrolled into
    // view before its rectangle is taken.
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    QTreeWidgetItem *pHat = Row("Hat");
    Tree().scrollToItem(pHat);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(pHat).center());
    EXPECT_EQ(cProperties.Target(), m_pOther);

    // A skeleton gets the list's own menu, whose entry fires its delete gate.
    const int iBefore = m_pSkeleton->m_eDelete.Value();
    Select({"Bones"});
    m_sChoice = "Delete Object";
    QContextMenuEvent cRequest(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(50, 60));
    // The filter is called directly, and true means the request was consumed. The point (2, 2) is
    // fixed, so the row concerned is set through Select() beforehand.
    EXPECT_TRUE(m_pDialog->eventFilter(Tree().viewport(), &cRequest));
    ASSERT_FALSE(m_aMenus.isEmpty());
    EXPECT_EQ(m_aMenus.last(), QStringList{"Delete Object"});
    EXPECT_EQ(m_pSkeleton->m_eDelete.Value(), iBefore + 1);

    // A node of no menu kind gets none, and the request is still consumed.
    m_aMenus.clear();
    Select({"Top"});
    Select({Tree().topLevelItem(0)->text(0)});
    EXPECT_TRUE(m_pDialog->eventFilter(Tree().viewport(), &cRequest));
    EXPECT_TRUE(m_aMenus.isEmpty());
}

TEST_F(ObjectList, KeysOnTheListReachTheControllerAndTheList)
{
    GUI::Interface cController;
    // Set before the recorder exists, so that making the top row current leaves nothing in the
    // recorded text.
    Tree().setCurrentItem(Tree().topLevelItem(0));
    ScriptRecorder cScript;
    QKeyEvent cPress(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&Tree(), &cPress);
    QKeyEvent cRelease(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&Tree(), &cRelease);
    // Counts the word instead of comparing the whole text, so other lines recorded while the list
    // moves do no harm.
    EXPECT_EQ(cScript.m_sText.count(QStringLiteral("keypress")), 1) << cScript.m_sText.toStdString();
    EXPECT_EQ(cScript.m_sText.count(QStringLiteral("keyrelease")), 1) << cScript.m_sText.toStdString();
    EXPECT_NE(Tree().currentItem(), Tree().topLevelItem(0)) << "the list moved down too";
}

TEST_F(ObjectList, OpenListsRefreshAsAChain)
{
    auto pSecond = std::make_unique<GUI::SceneInfoDialog>();
    // A new list goes to the front of the chain: s_pFirst is the second dialog, followed by the
    // fixture's own.
    EXPECT_EQ(GUI::SceneInfoDialog::s_pFirst, pSecond.get());
    m_pOther->SetName(QStringLiteral("Cap"));
    auto *pNewNode = new TreeNode();
    pNewNode->SetName(QStringLiteral("Added"));
    m_cScene.m_pScene->AddChild(pNewNode);
    detail::DialogServices cBuiltIn;
    cBuiltIn.RefreshSceneInfo();
    EXPECT_NE(Row("Added"), nullptr) << "the older list refreshed through the chain";
    // Still an exact match, since Qt::MatchExactly is zero and adds nothing to the flags.
    EXPECT_FALSE(pSecond->Tree()->findItems("Added", Qt::MatchRecursive).isEmpty());

    // A refresh asked while a selection is applied (here by a watcher of the kernel's selected
    // node) refills once the selection has been handled.
    auto *pLater = new TreeNode();
    pLater->SetName(QStringLiteral("Later"));
    m_cScene.m_pScene->AddChild(pLater);
    SelectionWatcher cWatcher(cBuiltIn);
    Kernel()->m_pSelectedNode.AddTarget(cWatcher.m_pSeen);
    const QList<QTreeWidgetItem *> aCap = pSecond->Tree()->findItems("Cap", Qt::MatchRecursive);
    ASSERT_FALSE(aCap.isEmpty());
    // Sets off a nested run: the second list changes the kernel's selected node, the watcher hears
    // it and asks for a refresh before the second list is done. The fixture's list can refill at
    // once; the second has to wait, or it would replace the rows it is working on.
    aCap.last()->setSelected(true);
    EXPECT_GE(cWatcher.m_iRefreshes, 1);
    EXPECT_NE(Row("Later"), nullptr) << "the other list at once";
    EXPECT_TRUE(pSecond->Tree()->findItems("Later", Qt::MatchRecursive).isEmpty());
    // Delivers the postponed refill. The check before this call must find no "Later" row, the one
    // after it must find one.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(pSecond->Tree()->findItems("Later", Qt::MatchRecursive).isEmpty()) << "then the selecting one";

    // Closing one list leaves the other in the chain.
    pSecond.reset();
    EXPECT_EQ(GUI::SceneInfoDialog::s_pFirst, m_pDialog.get());
    EXPECT_EQ(m_pDialog->NextDialog(), nullptr);
}

TEST_F(ObjectList, ShowAsWindowPlacesAFreeWindow)
{
    auto *pDialog = new GUI::SceneInfoDialog();
    pDialog->ShowAsWindow();
    EXPECT_TRUE(pDialog->isWindow());
    EXPECT_TRUE(pDialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(pDialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(pDialog->parentWidget(), Kernel()->MainWindow());
    EXPECT_EQ(pDialog->pos(), QPoint(100, 100));
    // The window has the main window as its parent but is free-standing; deleting it here keeps it
    // out of the chain of open lists.
    delete pDialog;
}

TEST_F(ObjectList, RowsOfADeletedNodeTouchNothing)
{
    QTreeWidgetItem *pSet = Row("Set 1");
    ASSERT_NE(pSet, nullptr);
    auto *pEye = qobject_cast<QToolButton *>(Tree().itemWidget(pSet, 1));
    ASSERT_NE(pEye, nullptr);
    // No refresh follows, so the row outlives its node. Selecting it, clicking its eye, renaming
    // it and asking for a menu must each cope with the missing node.
    m_cScene.m_pScene->DeleteNode(m_pSet);
    m_pSet = nullptr;
    pSet->setSelected(true);
    pEye->click();
    pSet->setData(0, Qt::EditRole, QStringLiteral("Renamed"));
    EXPECT_EQ(pSet->text(0), QStringLiteral("Renamed")) << "an inert row keeps what it is given";
    QContextMenuEvent cRequest(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(50, 60));
    EXPECT_TRUE(m_pDialog->eventFilter(Tree().viewport(), &cRequest));
    // Rebuilds the rows from the scene. The set's row disappears under both names, as the new text
    // was held by the row alone; pSet is not to be used from here on.
    m_pDialog->Refresh();
    EXPECT_EQ(Row("Set 1"), nullptr);
    EXPECT_EQ(Row("Renamed"), nullptr);
}

} // namespace kalvex::test::object_list
