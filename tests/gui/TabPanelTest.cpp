// The tab panels: scrolled tabs found by name, middle-button tab drags between panels, the
// context menu, windows opened by kind, and the panel's own tab commands.
#include "ApplicationResources.h"
#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"
#include "WindowPlugin.h"
#include "app/Interactivity.h"
#include "app/MainWindowParts.h"
#include "app/RecordingBoxes.h"
#include "app/WindowPluginRegistry.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/UVView.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabBar.h"
#include "gui/widgets/TabDragPayload.h"
#include "gui/widgets/TabPanel.h"
#include "interaction/GUIInterface.h"
#include "render/XCamera.h"

#include "CurrentScene.h"
#include "GuiApplication.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A window plug-in whose window is a label with the sub-name; registered for the process.
class LabelPlugin : public WindowPlugin
{
public:
    // Name and title differ on purpose of the checks: the New Tab menu shows the title, "LabelView
    // Title", and carries the name as the entry's data.
    LabelPlugin(const char *pName, bool bAvailable) : m_bAvailable(bAvailable)
    {
        m_sName = QLatin1String(pName);
        m_sTitle = QStringLiteral("%1 Title").arg(m_sName);
    }
    void OnStartup() override {}
    void OnShutdown() override {}
    // False keeps a registered plug-in out of the New Tab menu and makes AddView() add nothing for
    // it.
    bool IsAvailable() override { return m_bAvailable; }
    // The label shows the string it is handed, which lets a test read back that the sub-name
    // arrived here and not the tab's title.
    QWidget *CreateWidget(QWidget *pParent, const QString &sTitle) override { return new QLabel(sTitle, pParent); }
    void Reserved() override {}

private:
    bool m_bAvailable;
};

// Can be called by any test in any order: the first call registers both plug-ins and later ones
// return early.
void RegisterPlugins()
{
    // Static, because registration hands over plain pointers that are looked up again by later
    // tests.
    static LabelPlugin s_cShown("LabelView", true);
    static LabelPlugin s_cHidden("HiddenView", false);
    // One name is enough to look for, since both plug-ins are registered together.
    if (detail::FindWindowPlugin(s_cShown.Name()))
        return;
    QWidget cMainWindow;
    // A main window is set just for the registration. It is a local, so the pointer is cleared
    // again before this function returns.
    detail::SetMainWindow(&cMainWindow);
    Kernel()->RegisterWindowPlugin(&s_cShown);
    Kernel()->RegisterWindowPlugin(&s_cHidden);
    detail::SetMainWindow(nullptr);
}

// A panel that opens its protected slots and events to the tests.
class OpenPanel : public GUI::TabPanel
{
public:
    using TabPanel::TabPanel;
    using TabPanel::ChipOffFrame;
    using TabPanel::ChipOffTab;
    using TabPanel::CloseFrame;
    using TabPanel::CloseTab;
    using TabPanel::NewTab;
    using TabPanel::RenameTab;
    // Calls the panel's handler directly with a press at the tab's centre. The point is mapped
    // from the bar to the panel, because the handler gets panel coordinates.
    void Press(int iTab, Qt::MouseButton eButton)
    {
        const QPoint cAt = tabBar()->mapTo(this, tabBar()->tabRect(iTab).center());
        QMouseEvent cEvent(QEvent::MouseButtonPress, QPointF(cAt), mapToGlobal(QPointF(cAt)), eButton, eButton, Qt::NoModifier);
        mousePressEvent(&cEvent);
    }
    // Acceptance is cleared first, so a true result can come from the handler alone.
    bool Enter(QDragEnterEvent &cEvent)
    {
        cEvent.setAccepted(false);
        dragEnterEvent(&cEvent);
        return cEvent.isAccepted();
    }
    // Works like Enter(): the result tells whether dropEvent() itself accepted the event.
    bool Drop(QDropEvent &cEvent)
    {
        cEvent.setAccepted(false);
        dropEvent(&cEvent);
        return cEvent.isAccepted();
    }
};

// A tab bar whose drop handling the tests call.
class OpenBar : public GUI::TabBar
{
public:
    using TabBar::dropEvent;
};

// The object name is what the tab functions search by. The widget has no parent yet; the scroll
// area or panel it is put into takes it over.
QWidget *Named(const QString &sName)
{
    auto *pWidget = new QWidget();
    pWidget->setObjectName(sName);
    return pWidget;
}

// Encodes the text as a real tab drag would. The caller owns the result.
QMimeData *TabData(const QString &sText)
{
    auto *pData = new QMimeData();
    pData->setData(QLatin1String(GUI::s_pTabDragMimeType), GUI::TabDragPayload(sText));
    return pData;
}

// Three scrolled tabs "a", "b", "c" titled "A", "B", "C", the first current.
struct ThreeTabs : testing::Test
{
    // The pages are scroll areas around the named widgets, so widget(i) is the page and
    // TabContent() gets at the widget inside.
    ThreeTabs()
    {
        for (const char *pName : {"a", "b", "c"})
            GUI::AddScrolledTab(&m_cPanel, Named(QLatin1String(pName)), QString(QLatin1String(pName)).toUpper());
        // Gives the tab bar a definite geometry, from which Press() takes the tab positions.
        m_cPanel.resize(400, 300);
    }
    // The runner is static and the tests' lambdas capture locals by reference, so it must not
    // outlive the test.
    ~ThreeTabs() override { GUI::TabPanel::SetDragRunner({}); }

    // The tab titles in order, as in "A,B,C", so one comparison covers count, order and names.
    QString Texts() const
    {
        QStringList aTexts;
        for (int i = 0; i < m_cPanel.count(); ++i)
            aTexts << m_cPanel.tabText(i);
        return aTexts.join(QLatin1Char(','));
    }

    // Members are initialised in the order of declaration. The comma expression creates the
    // application before m_cPanel, which is a widget.
    bool m_bApplication = (test::GuiApplication(), true);
    OpenPanel m_cPanel;
};

// A current scene whose active camera is a framework camera, and a controller.
struct SceneWithController
{
    // Runs after all members are built, so the scene is current and the camera exists.
    SceneWithController() { Kernel()->Scene()->SetActiveCamera(&m_cCamera); }
    // The scene is handed a pointer to a member that is destroyed right after this body, so the
    // pointer is cleared first.
    ~SceneWithController() { Kernel()->Scene()->SetActiveCamera(nullptr); }
    /// The press of a modifier key with the modifier held (Qt leaves a key's own modifier out
    /// of its press, so the key is another one).
    void HoldModifier(Qt::KeyboardModifier eModifier)
    {
        // For Shift the key pressed is Alt, for the other modifiers it is Shift, so key and
        // modifier differ in every case.
        QKeyEvent cEvent(QEvent::KeyPress, eModifier == Qt::ShiftModifier ? Qt::Key_Alt : Qt::Key_Shift, eModifier);
        m_cInterface.KeyPressed(&cEvent);
    }

    // First in the order of declaration, so that the application exists before the scene and the
    // controller.
    bool m_bApplication = (test::GuiApplication(), true);
    test::CurrentScene m_cScene;
    XCamera m_cCamera;
    GUI::Interface m_cInterface;
};

} // namespace

TEST(TabPanel, ScrolledTabsAreFoundAndChosenByTheirContentsName)
{
    test::GuiApplication();
    // No content is allowed and gives an area without a widget.
    std::unique_ptr<QScrollArea> pEmpty(GUI::WrapInScrollArea(nullptr));
    QWidget *pContent = Named(QStringLiteral("content"));
    std::unique_ptr<QScrollArea> pFull(GUI::WrapInScrollArea(pContent));
    for (QScrollArea *pArea : {pEmpty.get(), pFull.get()})
    {
        // Without a parent the caller owns the area, as the unique pointers here do.
        EXPECT_EQ(pArea->parent(), nullptr);
        EXPECT_EQ(pArea->minimumSize(), QSize(0, 0));
        EXPECT_EQ(pArea->frameShadow(), QFrame::Plain);
        EXPECT_EQ(pArea->frameShape(), QFrame::NoFrame);
        EXPECT_TRUE(pArea->widgetResizable());
        EXPECT_EQ(pArea->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(pArea->viewport()->autoFillBackground());
    }
    EXPECT_EQ(pEmpty->widget(), nullptr);
    EXPECT_EQ(pFull->widget(), pContent);
    EXPECT_FALSE(pFull->autoFillBackground());

    QWidget cOwner;
    // The panel sits two levels below cOwner, so the Panel functions called with cOwner have to
    // search deeper than direct children.
    auto *pPanel = new GUI::TabPanel(new QWidget(&cOwner));
    pPanel->addTab(new QWidget(), QStringLiteral("3D View"));
    GUI::AddScrolledTab(pPanel, Named(QStringLiteral("Stamp")), QStringLiteral("Stamps"));
    GUI::AddScrolledTab(pPanel, Named(QStringLiteral("Stencil")), QStringLiteral("Stencils"));
    // The name "Stencil" occurs twice, at index 2 and 3, to settle which one a search finds.
    GUI::AddScrolledTab(pPanel, Named(QStringLiteral("Stencil")), QStringLiteral("Second"));
    ASSERT_EQ(pPanel->count(), 4);
    EXPECT_EQ(pPanel->tabText(3), "Second") << "appended";
    EXPECT_EQ(GUI::CurrentTabName(pPanel), "") << "the 3D view's own page has no name";
    GUI::SelectTabByName(pPanel, QStringLiteral("Stencil"));
    EXPECT_EQ(pPanel->currentIndex(), 2) << "the first exact match";
    EXPECT_EQ(GUI::CurrentTabName(pPanel), "Stencil");
    // Different case, a mere beginning and an unknown name: none matches, and the current tab
    // stays as it was.
    for (const char *pMiss : {"stencil", "Sten", "Nothing"})
    {
        GUI::SelectTabByName(pPanel, QLatin1String(pMiss));
        EXPECT_EQ(pPanel->currentIndex(), 2) << pMiss;
    }
    // Through the owner, which holds the panel "tab" further down.
    GUI::PanelSelectTab(&cOwner, QStringLiteral("Stamp"));
    EXPECT_EQ(GUI::PanelCurrentTabName(&cOwner), "Stamp");
    QWidget cNoPanel;
    // Without a panel below the widget the call does nothing, and the name read back is empty.
    GUI::PanelSelectTab(&cNoPanel, QStringLiteral("Stamp"));
    EXPECT_EQ(GUI::PanelCurrentTabName(&cNoPanel), "");
    EXPECT_EQ(GUI::PanelCurrentTabName(nullptr), "");
}

TEST(TabPanel, KernelAddsViewsToTheCentralPanelOnly)
{
    test::GuiApplication();
    RegisterPlugins();
    // No central panel is set yet. The count of 1 further down shows that this view was not kept
    // for later.
    Kernel()->AddView(QStringLiteral("LabelView"), QStringLiteral("Nowhere"), true);
    GUI::TabPanel cCentre;
    detail::CurrentMainWindowParts().m_pViewTabs = &cCentre;
    Kernel()->AddView(QStringLiteral("LabelView"), QStringLiteral("Community"), true);
    // Cleared before the checks, because a failing ASSERT returns at once and would leave a
    // pointer to the local panel behind.
    detail::CurrentMainWindowParts().m_pViewTabs = nullptr;
    ASSERT_EQ(cCentre.count(), 1);
    EXPECT_EQ(cCentre.tabText(0), "Community") << "the sub-name titles it";
    // The page is a scroll area; TabContent() looks through it to the label.
    auto *pLabel = qobject_cast<QLabel *>(GUI::TabContent(cCentre.widget(0)));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), "Community");
}

TEST_F(ThreeTabs, PanelTakesTabDropsOnItselfAndOnItsBar)
{
    EXPECT_EQ(m_cPanel.tabBar()->shape(), QTabBar::RoundedNorth);
    EXPECT_NE(qobject_cast<GUI::TabBar *>(m_cPanel.tabBar()), nullptr);
    EXPECT_EQ(m_cPanel.minimumHeight(), 70);
    EXPECT_TRUE(m_cPanel.acceptDrops());
    EXPECT_TRUE(m_cPanel.tabBar()->acceptDrops());
    // Frames and the Panel functions find the panel under this object name.
    EXPECT_EQ(m_cPanel.objectName(), "tab");
}

TEST(TabBar, DragPayloadIsTheTextInQtsStreamForm)
{
    const QByteArray aUV = GUI::TabDragPayload(QStringLiteral("UV View"));
    // Four bytes of length, big-endian and counted in bytes (0x0e is 14), then 7 characters of two
    // bytes: 18 in all. The size is given because the data contains zeros, and the literal is
    // split before "e", which would otherwise be read as part of the hexadecimal escape.
    const QByteArray aExpected("\x00\x00\x00\x0e\x00U\x00V\x00 \x00V\x00i\x00""e\x00w", 18);
    EXPECT_EQ(aUV.toHex(), aExpected.toHex());
    // A null string is written as the length ffffffff with nothing after it.
    EXPECT_EQ(GUI::TabDragPayload(QString()).toHex(), QByteArray("ffffffff"));

    QMimeData cData;
    EXPECT_FALSE(GUI::ReadTabDragPayload(&cData).has_value());
    cData.setData(QLatin1String(GUI::s_pTabDragMimeType), aUV);
    EXPECT_EQ(GUI::ReadTabDragPayload(&cData).value_or(QString()), "UV View");
    // Seven bytes keep the length of 14 but just three bytes of text, so decoding fails.
    cData.setData(QLatin1String(GUI::s_pTabDragMimeType), aUV.left(7));
    EXPECT_FALSE(GUI::ReadTabDragPayload(&cData).has_value()) << "a payload that does not decode is refused";
}

TEST_F(ThreeTabs, MiddleButtonDragsTheTabAndPutsItBackWhenNothingTookIt)
{
    const struct
    {
        Qt::MouseButton m_eButton;
        // What the drag reports back. IgnoreAction means nobody took the tab, and the panel must
        // put it back.
        Qt::DropAction m_eResult;
        int m_iCurrentBefore;
        const char *m_pTexts;
        // Without B, a current index of 1 falls to A at 0, while a current A stays at 0.
        int m_iCurrentAfter;
    } aCases[] = {
        {Qt::LeftButton, Qt::MoveAction, 1, "A,B,C", 1},
        {Qt::RightButton, Qt::MoveAction, 1, "A,B,C", 1},
        {Qt::MiddleButton, Qt::IgnoreAction, 1, "A,B,C", 1},
        // The dragged tab was current: its left neighbour becomes current.
        {Qt::MiddleButton, Qt::MoveAction, 1, "A,C", 0},
        {Qt::MiddleButton, Qt::CopyAction, 1, "A,C", 0},
        {Qt::MiddleButton, Qt::MoveAction, 0, "A,C", 0},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << int(cCase.m_eButton) << " " << int(cCase.m_eResult) << " " << cCase.m_iCurrentBefore);
        m_cPanel.setCurrentIndex(cCase.m_iCurrentBefore);
        QWidget *pDragged = m_cPanel.widget(1);
        int iRuns = 0;
        // Takes the place of the blocking drag loop. It is set anew per case because it captures
        // that case's locals.
        GUI::TabPanel::SetDragRunner([&](QDrag &cDrag) {
            ++iRuns;
            EXPECT_EQ(cDrag.parent(), pDragged) << "the page is the source";
            EXPECT_EQ(GUI::ReadTabDragPayload(cDrag.mimeData()).value_or(QString()), "B");
            EXPECT_EQ(Texts(), "A,C") << "the tab is out while it is dragged";
            return cCase.m_eResult;
        });
        m_cPanel.Press(1, cCase.m_eButton);
        // Left and right presses must not start a drag at all, whatever the result would be.
        EXPECT_EQ(iRuns, cCase.m_eButton == Qt::MiddleButton ? 1 : 0);
        EXPECT_EQ(Texts(), QLatin1String(cCase.m_pTexts));
        EXPECT_EQ(m_cPanel.currentIndex(), cCase.m_iCurrentAfter);
        // Three tabs mean that no drag ran or that the tab was returned. Otherwise the page, which
        // removal does not delete, is inserted again so that the next case starts with A,B,C.
        if (m_cPanel.count() == 3)
        {
            EXPECT_EQ(m_cPanel.widget(1), pDragged) << "back at its index";
        }
        else
            // Where a receiving panel would have put it; back for the next case.
            m_cPanel.insertTab(1, pDragged, QStringLiteral("B"));
    }
}

TEST_F(ThreeTabs, NoDragWhileTheControllerRecordsAHeldModifier)
{
    // Creates the controller whose recorded modifiers the panel consults.
    SceneWithController cScene;
    int iRuns = 0;
    GUI::TabPanel::SetDragRunner([&](QDrag &) {
        ++iRuns;
        return Qt::IgnoreAction;
    });
    for (Qt::KeyboardModifier eModifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
    {
        cScene.HoldModifier(eModifier);
        // Makes sure that something was recorded; without it the press below would be an ordinary
        // one and would start the drag.
        ASSERT_NE(cScene.m_cInterface.RecordedModifiers(), 0);
        m_cPanel.Press(1, Qt::MiddleButton);
        EXPECT_EQ(iRuns, 0) << int(eModifier);
    }
    // The same press starts a drag once the record is cleared, which shows that the modifiers
    // alone had held it back. The ignored drag then puts B back.
    cScene.m_cInterface.ClearModifiers();
    m_cPanel.Press(1, Qt::MiddleButton);
    EXPECT_EQ(iRuns, 1);
    EXPECT_EQ(Texts(), "A,B,C");
}

TEST_F(ThreeTabs, DropsOfTabsFromThisApplicationAreTakenIn)
{
    // Drags from another application have no source widget; drags without the payload are
    // not tabs.
    std::unique_ptr<QMimeData> pTab(TabData(QStringLiteral("Moved")));
    QMimeData cText;
    cText.setText(QStringLiteral("Moved"));
    // Hand-made events have no source widget, so even the data with a proper payload is refused
    // here.
    for (QMimeData *pData : {pTab.get(), &cText})
    {
        QDragEnterEvent cEnter(QPoint(5, 5), Qt::MoveAction, pData, Qt::MiddleButton, Qt::NoModifier);
        EXPECT_FALSE(m_cPanel.Enter(cEnter));
        EXPECT_FALSE(GUI::AcceptsTabDrag(cEnter));
        QDropEvent cDrop(QPointF(5, 5), Qt::MoveAction, pData, Qt::MiddleButton, Qt::NoModifier);
        EXPECT_FALSE(m_cPanel.Drop(cDrop));
    }
    EXPECT_EQ(Texts(), "A,B,C");

    QWidget *pPage = GUI::WrapInScrollArea(Named(QStringLiteral("moved")));
    // Neither data without the payload nor a null page is taken. The later text "A,B,C,Moved"
    // confirms that these calls added nothing.
    EXPECT_FALSE(m_cPanel.InsertDroppedTab(-1, &cText, pPage));
    EXPECT_FALSE(m_cPanel.InsertDroppedTab(-1, pTab.get(), nullptr));
    // A drop on the panel appends; one on the bar over a tab inserts there, keeping the
    // current page current.
    ASSERT_TRUE(m_cPanel.InsertDroppedTab(-1, pTab.get(), pPage));
    EXPECT_EQ(Texts(), "A,B,C,Moved");
    EXPECT_EQ(m_cPanel.widget(3), pPage);
    // Inserting at 1 moves B and C one to the right, so a current index of 1 becomes 2 and 2
    // becomes 3. A at 0 is not moved.
    for (auto [iCurrent, iAfter] : {std::pair{1, 2}, {2, 3}, {0, 0}})
    {
        // The page is taken out first, so that the current index below counts in A,B,C.
        m_cPanel.removeTab(m_cPanel.indexOf(pPage));
        m_cPanel.setCurrentIndex(iCurrent);
        ASSERT_TRUE(m_cPanel.InsertDroppedTab(1, pTab.get(), pPage));
        EXPECT_EQ(Texts(), "A,Moved,B,C");
        EXPECT_EQ(m_cPanel.currentIndex(), iAfter) << iCurrent;
    }

    // The bar hands a drop over one of its tabs to the panel with that tab's index.
    OpenBar cBar;
    cBar.addTab(QStringLiteral("First"));
    cBar.addTab(QStringLiteral("Second"));
    // Tabs that do not expand leave free room at the right end of the 300 pixels, where the drop
    // beside them lands.
    cBar.setExpanding(false);
    cBar.resize(300, 30);
    // -2 is no tab index and differs from the -1 used for appending, so an unchanged value proves
    // that no signal came.
    int iIndex = -2;
    QObject::connect(&cBar, &GUI::TabBar::receivedDropEvent, [&](int i, QDropEvent *) { iIndex = i; });
    QDropEvent cOverSecond(QPointF(cBar.tabRect(1).center()), Qt::MoveAction, pTab.get(), Qt::MiddleButton, Qt::NoModifier);
    cBar.dropEvent(&cOverSecond);
    EXPECT_EQ(iIndex, 1);
    // Reset once for both drops below; neither may emit the signal.
    iIndex = -2;
    QDropEvent cBeside(QPointF(299, 5), Qt::MoveAction, pTab.get(), Qt::MiddleButton, Qt::NoModifier);
    cBar.dropEvent(&cBeside);
    QDropEvent cNoTab(QPointF(cBar.tabRect(1).center()), Qt::MoveAction, &cText, Qt::MiddleButton, Qt::NoModifier);
    cBar.dropEvent(&cNoTab);
    EXPECT_EQ(iIndex, -2) << "beside the tabs, or without the payload";
}

TEST_F(ThreeTabs, ContextMenuListsTabCommandsAndEveryKindToOpen)
{
    GUI::RegisterDialogKinds();
    RegisterPlugins();
    // Becomes the tab at index 3, the one whose content is a tray and can therefore be renamed.
    auto *pTray = new GUI::MTray(nullptr, QStringLiteral("Shelf"), QString());
    GUI::AddScrolledTab(&m_cPanel, pTray, QStringLiteral("Shelf"));

    // Writes a submenu as "text>" and a plain entry as "text=data", so that a whole menu compares
    // as one list.
    const auto Entries = [](const QMenu &cMenu) {
        QStringList aEntries;
        for (const QAction *pAction : cMenu.actions())
            aEntries << (pAction->menu() ? pAction->text() + QStringLiteral(">")
                                         : pAction->text() + QLatin1Char('=') + pAction->data().toString());
        return aEntries;
    };
    // Tab 0 has plain content and tab 3 the tray; the two menus differ in whether Rename Tab is
    // enabled.
    for (int iCurrent : {0, 3})
    {
        m_cPanel.setCurrentIndex(iCurrent);
        // The menu is a child of the panel, but the caller deletes it, here at the end of each
        // round.
        std::unique_ptr<QMenu> pMenu(m_cPanel.CreateContextMenu());
        EXPECT_EQ(pMenu->parent(), &m_cPanel);
        ASSERT_EQ(pMenu->actions().size(), 3);
        EXPECT_EQ(pMenu->actions()[0]->text(), "Close Tab");
        EXPECT_EQ(pMenu->actions()[1]->text(), "Rename Tab");
        EXPECT_EQ(pMenu->actions()[1]->isEnabled(), iCurrent == 3) << "only a tray is renamed";
        QMenu *pNew = pMenu->actions()[2]->menu();
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pMenu->actions()[2]->text(), "New Tab");

        // Built from the table of dialog kinds, so a newly registered kind is expected without a
        // change here. Three labels are left out: two of them come back as submenus, and the node
        // view is not offered.
        QStringList aExpected;
        const GUI::DialogKinds &cKinds = GUI::DialogKinds::Table();
        for (qsizetype i = 0; i < cKinds.m_aClassNames.size(); ++i)
            if (!QStringList({"Tray", "Properties", "Node View"}).contains(cKinds.m_aLabels[i]))
                aExpected << cKinds.m_aTranslatedLabels[i] + QLatin1Char('=') + cKinds.m_aClassNames[i];
        // Plug-ins follow the dialog kinds, and the submenus come last. HiddenView is registered
        // too but must not appear, as it is unavailable.
        aExpected << "LabelView Title=LabelView" << "Properties>" << "Trays>";
        EXPECT_EQ(Entries(*pNew), aExpected);
        EXPECT_TRUE(aExpected.startsWith("Hotkeys=HotkeyEditor"));
        EXPECT_FALSE(aExpected.join(QLatin1Char(' ')).contains(QLatin1String("NodeTableDialog")));

        // The Properties and Trays submenus are the last two entries, so they are found from the
        // end. Their data has the form kind/sub-name, which TabViewRequestOf() splits.
        const QList<QAction *> aNewEntries = pNew->actions();
        EXPECT_EQ(Entries(*aNewEntries[aNewEntries.size() - 2]->menu()).join(QLatin1Char(' ')),
                  "Brush=PropertiesDialog/Brush Camera=PropertiesDialog/Camera Geometry=PropertiesDialog/Geometry "
                  "Light=PropertiesDialog/Light Material=PropertiesDialog/Material Stencil=PropertiesDialog/Stencil "
                  "ImagePlane=PropertiesDialog/ImagePlane");
        EXPECT_EQ(Entries(*aNewEntries.back()->menu()).join(QLatin1Char(' ')),
                  "Camera Bookmark=MTray/Camera Bookmark Falloff=MTray/Falloff Stamp=MTray/Stamp Stencil=MTray/Stencil "
                  "Tool=MTray/Tool Material Preset=MTray/Material Preset Lighting Preset=MTray/Lighting Preset");
    }

    // A panel without tabs still offers New Tab, which is how it gets its first one.
    GUI::TabPanel cEmpty;
    std::unique_ptr<QMenu> pMenu(cEmpty.CreateContextMenu());
    ASSERT_EQ(pMenu->actions().size(), 1) << "no tab commands without a current tab";
    EXPECT_EQ(pMenu->actions()[0]->text(), "New Tab");
}

TEST(TabPanel, MenuDataNamesTheKindAndTheSubName)
{
    const struct
    {
        const char *m_pData;
        const char *m_pText;
        const char *m_pClass;
        const char *m_pSubName;
    } aCases[] = {{"PropertiesDialog/Camera", "Kamera", "PropertiesDialog", "Camera"},
                  {"A/B/C", "x", "A", "B"},
                  {"MTray/Material Preset", "x", "MTray", "Material Preset"},
                  {"LogWindow", "Log", "LogWindow", "Log"}};
    for (const auto &cCase : aCases)
    {
        // With a slash, the part before it is the class and the next part the sub-name, and the
        // entry's text is ignored: "Kamera" does not matter, and the C of A/B/C is dropped.
        // Without a slash the text becomes the sub-name, so "LogWindow" with the text "Log" gives
        // Log.
        const GUI::TabViewRequest cRequest = GUI::TabViewRequestOf(QLatin1String(cCase.m_pData), QLatin1String(cCase.m_pText));
        EXPECT_EQ(cRequest.m_sClassName, QLatin1String(cCase.m_pClass)) << cCase.m_pData;
        EXPECT_EQ(cRequest.m_sSubName, QLatin1String(cCase.m_pSubName)) << cCase.m_pData;
    }
}

TEST(TabPanel, AddViewOpensKindsAndPluginsAsScrolledTabs)
{
    test::GuiApplication();
    GUI::RegisterDialogKinds();
    RegisterPlugins();
    GUI::TabPanel cPanel;
    cPanel.addTab(new QWidget(), QStringLiteral("3D View"));

    // The third argument decides whether the new tab becomes current, and the fourth is its title.
    // Here the tab stays in the background and, lacking a title, is called Log.
    cPanel.AddView(QStringLiteral("LogWindow"), QStringLiteral("Log"), false, QString());
    ASSERT_EQ(cPanel.count(), 2);
    EXPECT_EQ(cPanel.tabText(1), "Log") << "the sub-name titles an untitled tab";
    EXPECT_EQ(cPanel.currentIndex(), 0);
    QWidget *pLog = GUI::TabContent(cPanel.widget(1));
    ASSERT_NE(pLog, nullptr);
    // The type is compared through its meta object by name, so this test needs no header of that
    // dialog.
    EXPECT_EQ(QLatin1String(pLog->metaObject()->className()), QLatin1String("GUI::LogWindow"));
    EXPECT_FALSE(pLog->isWindow()) << "the dialog became a child widget";

    // Sub-name and title are both given: the title goes on the tab, the sub-name to the plug-in's
    // label.
    cPanel.AddView(QStringLiteral("LabelView"), QStringLiteral("Sub"), true, QStringLiteral("Shown"));
    ASSERT_EQ(cPanel.count(), 3);
    EXPECT_EQ(cPanel.tabText(2), "Shown");
    EXPECT_EQ(cPanel.currentIndex(), 2);
    auto *pLabel = qobject_cast<QLabel *>(GUI::TabContent(cPanel.widget(2)));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), "Sub");

    // One registered but unavailable plug-in, one unknown name and one empty name.
    for (const char *pNothing : {"HiddenView", "NoSuchKind", ""})
        cPanel.AddView(QLatin1String(pNothing), QStringLiteral("x"), true, QStringLiteral("x"));
    EXPECT_EQ(cPanel.count(), 3) << "an unavailable plug-in or an unknown kind adds nothing";
}

TEST(TabPanel, PropertiesTabsAreBoundToTheTargetTheirKindNamesAndLocked)
{
    SceneWithController cScene;
    GUI::RegisterDialogKinds();
    // Declared after the scene, so the panel and its dialogs are destroyed before the camera they
    // refer to.
    GUI::TabPanel cPanel;
    const struct
    {
        const char *m_pKind;
        // Camera is bound to the scene's active camera; the other three are expected to open
        // without a target.
        Node *m_pTarget;
    } aCases[] = {{"Camera", &cScene.m_cCamera}, {"Material", nullptr}, {"Geometry", nullptr}, {"Other", nullptr}};
    for (const auto &cCase : aCases)
    {
        cPanel.AddView(QStringLiteral("PropertiesDialog"), QLatin1String(cCase.m_pKind), true, QStringLiteral("Title"));
        auto *pDialog = qobject_cast<GUI::PropertiesDialog *>(GUI::TabContent(cPanel.currentWidget()));
        ASSERT_NE(pDialog, nullptr) << cCase.m_pKind;
        EXPECT_EQ(pDialog->Target(), cCase.m_pTarget) << cCase.m_pKind;
        EXPECT_EQ(pDialog->LockType(), 2) << cCase.m_pKind;
        // The kind is compared just for the dialog that has a target.
        if (cCase.m_pTarget)
        {
            EXPECT_EQ(pDialog->Kind(), QLatin1String(cCase.m_pKind));
        }
    }
    // A locked dialog keeps its target.
    auto *pCamera = qobject_cast<GUI::PropertiesDialog *>(GUI::TabContent(cPanel.widget(0)));
    XCamera cOther;
    // Offers another camera of the same kind; the lock must make the dialog turn it down.
    pCamera->SetType(QStringLiteral("Camera"), &cOther);
    EXPECT_EQ(pCamera->Target(), &cScene.m_cCamera);
}

TEST_F(ThreeTabs, CloseTabRefusesTheViewsAndDeletesOtherTabs)
{
    SceneWithController cScene;
    // Catches message boxes and records them, so the refusal below does not wait for a user.
    test::RecordingBoxes cBoxes;
    // Added as a page of its own without a scroll area, unlike the tabs of the fixture.
    auto *pUV = new GUI::UVView(nullptr, QStringLiteral("UV View"));
    m_cPanel.addTab(pUV, QStringLiteral("UV View"));
    m_cPanel.setCurrentIndex(3);
    // Set so that the check below can see the refusal clear it: while a box is open, the release
    // of the key may not reach the controller.
    cScene.m_cInterface.SetFirstModifierHeld(true);
    m_cPanel.CloseTab();
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(cBoxes.m_aBoxes[0].m_eIcon, QMessageBox::Critical);
    EXPECT_EQ(cBoxes.m_aBoxes[0].m_sTitle, ApplicationTitle());
    EXPECT_EQ(cBoxes.m_aBoxes[0].m_sText, "Cannot close the active scene view or uv view!");
    EXPECT_FALSE(cScene.m_cInterface.IsFirstModifierHeld());
    EXPECT_EQ(Texts(), "A,B,C,UV View");

    m_cPanel.setCurrentIndex(1);
    // These pointers turn null when their widgets are deleted. They are checked straight after the
    // call with no events processed in between, so the deletion has to be immediate.
    const QPointer<QWidget> pPage = m_cPanel.widget(1);
    const QPointer<QWidget> pContent = GUI::TabContent(pPage);
    m_cPanel.CloseTab();
    EXPECT_EQ(Texts(), "A,C,UV View");
    EXPECT_TRUE(pPage.isNull());
    EXPECT_TRUE(pContent.isNull());
    EXPECT_EQ(cBoxes.m_aBoxes.size(), 1u);
}

TEST_F(ThreeTabs, RenameTabNamesTheTabAndItsContentOnANonEmptyAnswer)
{
    QString sAnswer;
    int iResult = QDialog::Accepted;
    QStringList aAsked;
    // Answers the input dialog in place of running it. The captured variables are changed before
    // each call, so one runner serves all three answers.
    GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        // A cast to a reference throws if another kind of dialog is opened, which fails the test.
        auto &cInput = dynamic_cast<QInputDialog &>(cDialog);
        aAsked << cInput.windowTitle() << cInput.labelText() << cInput.textValue();
        EXPECT_EQ(cDialog.parent(), &m_cPanel);
        cInput.setTextValue(sAnswer);
        return iResult;
    });
    m_cPanel.setCurrentIndex(1);
    // An empty answer that is accepted and a text that is rejected both leave the name alone; the
    // third answer takes effect.
    for (auto [pAnswer, iAnswer] : {std::pair{"", int(QDialog::Accepted)}, {"Ignored", int(QDialog::Rejected)}, {"Renamed", int(QDialog::Accepted)}})
    {
        sAnswer = QLatin1String(pAnswer);
        iResult = iAnswer;
        m_cPanel.RenameTab();
    }
    // The runner is global and refers to locals of this test, so it is removed before the checks.
    GUI::SetModalDialogRunner({});
    // The first three strings belong to the first call, when the field still offered the old title
    // B.
    EXPECT_EQ(aAsked.mid(0, 3), QStringList({ApplicationTitle(), "Enter new name:", "B"}));
    EXPECT_EQ(Texts(), "A,Renamed,C");
    // The content's object name changed along with the title, so later searches by name find the
    // tab as "Renamed".
    EXPECT_EQ(GUI::CurrentTabName(&m_cPanel), "Renamed");
}

TEST_F(ThreeTabs, NewTabChipOffAndTheFrameCommands)
{
    // The new tab goes to the end and becomes the current one.
    m_cPanel.NewTab();
    EXPECT_EQ(Texts(), "A,B,C,New");
    EXPECT_EQ(m_cPanel.currentIndex(), 3);
    ASSERT_NE(GUI::TabContent(m_cPanel.currentWidget()), nullptr);

    // Chipping off a plain content takes its page and content away.
    m_cPanel.setCurrentIndex(0);
    const QPointer<QWidget> pPage = m_cPanel.widget(0);
    const QPointer<QWidget> pContent = GUI::TabContent(pPage);
    // Acts on the current tab, which is why index 0 was selected before.
    m_cPanel.ChipOffTab();
    EXPECT_EQ(Texts(), "B,C,New");
    EXPECT_TRUE(pPage.isNull());
    EXPECT_TRUE(pContent.isNull());

    // The frame commands need a frame.
    m_cPanel.ChipOffFrame();
    // This panel sits in no frame, so both calls must return without doing anything.
    m_cPanel.CloseFrame();
    QMainWindow cWindow;
    auto *pFrame = new GUI::Frame(&cWindow, QStringLiteral("East"));
    cWindow.addDockWidget(Qt::RightDockWidgetArea, pFrame);
    // Shown, so that the frame is visible at first and the last check proves that it was hidden.
    cWindow.show();
    auto *pPanel = pFrame->findChild<GUI::TabPanel *>(QStringLiteral("tab"));
    ASSERT_EQ(pPanel->OwningFrame(), pFrame);
    // The slot is protected in TabPanel, and the frame's panel is not an OpenPanel. Calling by
    // name goes through the meta object, which ignores access, and within one thread the slot runs
    // before the next line.
    QMetaObject::invokeMethod(pPanel, "ChipOffFrame");
    EXPECT_TRUE(pFrame->isFloating());
    QMetaObject::invokeMethod(pPanel, "CloseFrame");
    EXPECT_FALSE(pFrame->isVisible());
}
