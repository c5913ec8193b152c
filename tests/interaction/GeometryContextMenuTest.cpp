// The object menu of a geometry on a real scene and controller: the shipped marking-menu
// templates, the form chosen by the widget under the cursor, the marking menu's preparation
// and every choice, the level export, the transfer of per-face paint and the upload, with the
// menus, dialogs, boxes and the community window answered by the test.
#include "InterfaceFixture.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Layer.h"
#include "Material.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "render/CameraView.h"
#include "gui/dialogs/ExportOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/widgets/Hotbox.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "interaction/GeometryContextMenu.h"
#include "interaction/SceneListMenus.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/KernelFileDialogs.h"
#include "objectmodel/KernelState.h"
#include "support/MarkingMenuScript.h"
#include "scene/SceneTestSupport.h"
#include "support/StubBrowser.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kalvex::test::geometry_context_menu {

/// The per-face painting controller as the menu reaches it: a node of class and name
/// "Ptexcanvas" with the two attributes the menu sets.
class Ptexcanvas : public Node
{
public:
    // The class description gives the node its runtime class; RuntimeClass() has to return this
    // object and not the base class's.
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<Ptexcanvas>(iCount); }
    // The constructor sets the name itself, so a test only has to create the object for the menu
    // code to find it.
    Ptexcanvas() : Node(QString(), QString()) { SetName(QStringLiteral("Ptexcanvas")); }

    // The attribute names are part of the contract with the menu code. This one receives "0" to
    // "3" for the four preview choices, the other "true" for a transfer.
    AttributeInstance<QString> m_sMap{this, QStringLiteral("RadialcmdMap")};
    AttributeInstance<QString> m_sTransfer{this, QStringLiteral("TransferUVlessToUVs")};
};
ClassDesc Ptexcanvas::s_cMyClass(Node::StaticClass(), nullptr, "Ptexcanvas", "Ptexcanvas", &Ptexcanvas::CreateInstances, 1000, 0);

/// A material class of its own, so that the new-material items have something to offer.
class MenuMaterial : public Material
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<MenuMaterial>(iCount); }
    // Reports success without setting anything up, as no test here draws with this material.
    bool Activate(const Mesh *, const AxisAlignedBoundingBox &, const Color &) override { return true; }
    void Deactivate() override {}
};
// The fourth argument is the text shown to the user: the tests look for "Menu material" as the
// label of a new-material item.
ClassDesc MenuMaterial::s_cMyClass(Material::StaticClass(), nullptr, "MenuMaterial", "Menu material", &MenuMaterial::CreateInstances,
                                   1000, 0);

/// The community window: available while the test says so, recording the uploads and whether
/// the files were there when they were handed over.
class RecordingBrowser : public StubBrowser
{
public:
    bool UploadFiles(const QStringList &aFiles, FileType eKind) override
    {
        // Kind and files go into one text such as "2:thumb,mesh", so a single comparison covers
        // the type, the files and their order.
        m_aUploads << QStringLiteral("%1:%2").arg(int(eKind)).arg(aFiles.join(QLatin1Char(',')));
        // Has to be looked up during the call, because the files are deleted once the upload
        // returns. The mesh is the last of the list; an empty list counts as not there.
        m_bMeshThere = !aFiles.isEmpty() && QFile::exists(aFiles.back());
        return true;
    }

    bool m_bMeshThere = false;
    QStringList m_aUploads;
};

// One plug-in serves all tests and is never deleted. Its recorded state therefore lasts from test
// to test, and the fixture's constructor resets availability and uploads.
RecordingBrowser &Browser()
{
    // Registered plug-ins must outlive the registry.
    static RecordingBrowser *s_pBrowser = [] {
        // Window plug-ins register while a main window is recorded.
        auto *pBrowser = new RecordingBrowser();
        QWidget cWindow;
        // The window is recorded only for the registration and cleared before the lambda ends,
        // because cWindow is a local and its address would otherwise dangle.
        detail::SetMainWindow(&cWindow);
        Kernel()->RegisterWindowPlugin(pBrowser);
        detail::SetMainWindow(nullptr);
        return pBrowser;
    }();
    return *s_pBrowser;
}

/// Keeps title and text of every box and answers Ok.
class RecordingBoxes : public detail::MessageBoxPresenter
{
public:
    // Installs itself for its own lifetime and puts the presenter before it back, so it must be
    // destroyed in reverse order of any other presenter.
    RecordingBoxes() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~RecordingBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    int Present(QMessageBox &cBox) override
    {
        // The box is never shown, so no test waits for a click. A box without a title gives a text
        // that begins with the bar, as in "|Head has no paint layers."
        m_aBoxes << cBox.windowTitle() + QLatin1Char('|') + cBox.text();
        return QMessageBox::Ok;
    }
    QStringList m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

/// Answers the rename dialog with a set text.
class AnsweringDialogs : public detail::DialogServices
{
public:
    bool AskText(const QString &, const QString &, const QString &, const QString &, const QString &, QString &outText) override
    {
        // Serves both the material's and the object's rename, which is why both end up as
        // "Renamed". There is no cancel here.
        outText = m_sAnswer;
        return true;
    }
    QString m_sAnswer = QStringLiteral("Renamed");
};

/// A controller whose active paint layer the test sets.
class PaintingController : public GUI::Interface
{
public:
    // The layer is borrowed. A test that sets it has to clear it before the layer is destroyed.
    Layer *ActivePaintLayer() const override { return m_pLayer; }
    Layer *m_pLayer = nullptr;
};

class GeometryContextMenu : public ControllerEnvironment
{
protected:
    // Members are initialised in the order of their declaration, so m_cDialogs already exists when
    // it is installed. The file dialog hooks are copied here, before the body replaces one of
    // them.
    GeometryContextMenu() : m_pPreviousDialogs(detail::DialogServices::Install(&m_cDialogs)), m_cSaved(detail::s_cFileDialogShows)
    {
        Make();
        // The browser outlives the fixture, so what an earlier test left in it is cleared. Tests
        // that upload switch it on themselves.
        Browser().m_bAvailable = false;
        Browser().m_aUploads.clear();
        // The upload writes its mesh and thumbnail into this folder, and the tests expect them
        // below m_cFolder.
        m_pPreferences->temppath = m_cFolder.path();
        // With recording on and the stream set, each recorded choice arrives as a "menucommand"
        // line in m_sScript, which Lines() reads.
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
        // Stands in for running a dialog, so nothing blocks. What it returns is what the code
        // under test sees as the user's decision.
        m_fPreviousModal = GUI::SetModalDialogRunner([this](QDialog &cDialog) {
            auto *pOptions = dynamic_cast<GUI::ExportOptions *>(&cDialog);
            if (pOptions)
            {
                const auto *pSeparate = pOptions->findChild<QCheckBox *>(QStringLiteral("separate"));
                const auto *pUVs = pOptions->findChild<QCheckBox *>(QStringLiteral("uvs"));
                // The state is noted before the dialog is answered, so it shows what the menu code
                // offered and not what the answer changed. Example: "separate off, uvs on ticked".
                m_aOptions << QStringLiteral("separate %1, uvs %2 %3")
                                  .arg(pSeparate->isEnabled() ? "on" : "off")
                                  .arg(pUVs->isEnabled() ? "on" : "off")
                                  .arg(pUVs->isChecked() ? "ticked" : "clear");
            }
            // The export options are confirmed through their own OK handler, other dialogs through
            // the plain accept(). With m_bAcceptDialogs false neither is called and only the
            // rejected result is returned.
            if (m_bAcceptDialogs && pOptions)
                pOptions->OnOK();
            else if (m_bAcceptDialogs)
                cDialog.accept();
            return m_bAcceptDialogs ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        // The lambda below captures nothing and reaches the fixture through this static pointer.
        // That works for one live fixture at a time.
        s_pActive = this;
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *, QFileDialog::Options) {
            s_pActive->m_aFileDialogs << QStringList{sCaption, sFolder, sFilter};
            // An empty path, the default, is what a cancelled file dialog returns.
            return s_pActive->m_sSaveAnswer;
        };
        // The templates the program reads beside it.
        LoadShippedMarkingMenus();
    }
    ~GeometryContextMenu() override
    {
        // The controller is destroyed while the hooks it may use are still installed; only then
        // are they taken down.
        m_pInterface.reset();
        detail::s_cFileDialogShows = m_cSaved;
        GUI::SetModalDialogRunner(m_fPreviousModal);
        // A test's runner captures that test's locals by reference, and they are gone by now, so
        // it must not stay installed.
        GUI::SetEntryMenuRunner(nullptr);
        // The stream is a member and is destroyed after this body, so the recorder must let go of
        // it here.
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
        Browser().m_bAvailable = false;
        detail::DialogServices::Install(m_pPreviousDialogs);
    }

    GUI::Interface &I() { return *m_pInterface; }
    XScene &Scene() { return *m_cScene.m_pScene; }
    XGeometry *AddGeometry(const char *pName, unsigned iLevels = 1)
    {
        // More than one level is needed only where a test steps away from the base level.
        XGeometry *pGeometry = m_cScene.AddGeometry(Grid(1, 1), iLevels);
        pGeometry->SetName(QString::fromUtf8(pName));
        return pGeometry;
    }
    /// Gives the level one texture coordinate per vertex, used by every face corner.
    static void AddTCs(XSubdivisionLevel &cLevel)
    {
        // The count comes first, since the loops below write into and refer to that many entries.
        cLevel.SetTCCount(cLevel.VertexCount());
        for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
            cLevel.VertexTC(v) = TC(0.1f * float(v), 0.5f);
        // The coordinate's index equals the vertex's index, so faces that share a vertex share its
        // coordinate. Vertex 3, for example, has (0.3, 0.5) in each face that uses it.
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                cLevel.SetQuadTCI(f, k, cLevel.QuadIndex(f, k));
    }
    QStringList Lines()
    {
        // Flushed before the text is split, so that no line is left behind in the stream.
        m_cStream.flush();
        const QStringList aLines = m_sScript.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Emptied on every call, so each result holds just the lines recorded since the one
        // before. A check that skips Lines() leaves its lines to the next caller.
        m_sScript.clear();
        return aLines;
    }
    /// The named functions run since the last call.
    QStringList Executed()
    {
        QStringList aNames;
        // Building a marking menu sends queries for the check marks; those and the registrations
        // are no executed functions and would drown the names a test looks for.
        for (const DispatchCall &cCall : DispatchCalls())
            if (cCall.m_iKind != GUI::Interface::feQuery && cCall.m_iKind != GUI::Interface::feRegister)
                aNames << cCall.m_sName;
        // The whole log is dropped, with the calls filtered out above, so the next result starts
        // from nothing.
        DispatchCalls().clear();
        return aNames;
    }

    SceneFixture m_cScene;
    // Declared before m_pPreviousDialogs, whose initialiser installs this object.
    AnsweringDialogs m_cDialogs;
    detail::DialogServices *m_pPreviousDialogs;
    RecordingBoxes m_cBoxes;
    // Declared before the stream, which is constructed on its address.
    QString m_sScript;
    QTextStream m_cStream{&m_sScript};
    // Empty means that the user leaves the marking menu without choosing.
    QString m_sChoice;
    ShownMenu m_cShown;
    int m_iShown = 0;
    // Plays the user at the marking menu: it keeps what was shown for later checks, counts the
    // showing and returns m_sChoice. The members it uses are declared above it.
    MenuScript m_cMenuScript{[this](const Radialcmd::MarkingMenu &cMenu, int, int) {
        m_cShown = ShownMenu(cMenu);
        ++m_iShown;
        return m_sChoice;
    }};
    bool m_bAcceptDialogs = true;
    QStringList m_aOptions;
    QList<QStringList> m_aFileDialogs;
    QString m_sSaveAnswer;

private:
    static inline GeometryContextMenu *s_pActive = nullptr;
    detail::FileDialogShows m_cSaved;
    GUI::ModalDialogRunner m_fPreviousModal;
};

// A plain test without the fixture: it looks at the templates alone and needs no scene or
// controller.
TEST(MarkingMenuTemplates, ShippedTemplatesHoldTheItemsTheMenusHandle)
{
    GUI::MarkingMenuManager &cManager = GUI::MarkingMenuManager::Instance();
    LoadShippedMarkingMenus();
    // The flag separates two groups: false gives the tool menus, true the menus the program opens
    // itself.
    EXPECT_EQ(cManager.TemplateNames(false),
              (QStringList{"Paint Tools", "Pose Tools", "Sculpt Tools", "Select/Move Tools"}));
    EXPECT_EQ(cManager.TemplateNames(true), (QStringList{"Display", "Geometry", "PtexPreview"}));
    // Names and their order are compared exactly, letter for letter, because the choice later
    // reaches CarryOutRadialChoice as such a string. A renamed template item would no longer match
    // its handler.
    const std::pair<const char *, QStringList> aCases[] = {
        {"Geometry",
         {"Geometry:Assign New Materials", "Geometry:Assign Existing Materials", "Geometry:Edit Material",
          "Geometry:Rename Material", "Geometry:Delete Object", "Geometry:Rename Object", "Geometry:Select All Faces",
          "Geometry:Deselect Object", "Geometry:Properties", "Geometry:Export Level", "Geometry:Transfer UVless to UVs",
          "Geometry:Upload to Kalvex Community"}},
        {"PtexPreview",
         {"PTEX Preivew:Increase Resolution", "PTEX Preview:Decrease Resolution", "PTEX Preview:Done",
          "PTEX Preview:Cancel", "PTEX Preview:Deselect All", "PTEX Preview:Select Faces Tool"}},
        {"Display",
         {"Switch View", "Toggle Camera:Perspective", "Toggle Camera:Top", "Toggle Camera:Side", "Toggle Camera:Front"}},
    };
    for (const auto &[pName, aItems] : aCases)
    {
        std::unique_ptr<GUI::MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(QLatin1String(pName));
        // Fatal, since the next check dereferences the menu.
        ASSERT_NE(pMenu, nullptr) << pName;
        EXPECT_EQ(pMenu->ItemNames(), aItems) << pName;
    }
    // Every tool menu names tool functions only.
    for (const QString &sTools : cManager.TemplateNames(false))
    {
        std::unique_ptr<GUI::MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(sTools);
        ASSERT_NE(pMenu, nullptr);
        // Needed beside the loop below, which would pass without a single check if the menu had no
        // items.
        EXPECT_FALSE(pMenu->ItemNames().isEmpty());
        for (const QString &sItem : pMenu->ItemNames())
            EXPECT_TRUE(sItem.startsWith(QLatin1String("Tools - "))) << sItem.toStdString();
    }
    // The parents the code fills open radial submenus, so items can be added below them.
    std::unique_ptr<GUI::MarkingMenuInstance> pGeometry = cManager.CreateMarkingMenu(QStringLiteral("Geometry"));
    // AddItem's result tells whether the named parent could take a child. The material entries
    // depend on these two parents, and the cameras on "Switch View".
    EXPECT_TRUE(pGeometry->AddItem("Geometry:Assign New Materials", "a", "A", "dontCare"));
    EXPECT_TRUE(pGeometry->AddItem("Geometry:Assign Existing Materials", "b", "B", "dontCare"));
    std::unique_ptr<GUI::MarkingMenuInstance> pDisplay = cManager.CreateMarkingMenu(QStringLiteral("Display"));
    EXPECT_TRUE(pDisplay->AddItem("Switch View", "Toggle Camera:Closeup", "Closeup", "overflow"));
}

TEST_F(GeometryContextMenu, TheViewUnderTheCursorOrTheRequestGivesTheMarkingMenu)
{
    // Without a main window there is no widget to find under the point, so only the request can
    // make the answer true.
    EXPECT_FALSE(GUI::UsesRadialMenu(QPoint(10, 10), false)) << "no main window";
    EXPECT_TRUE(GUI::UsesRadialMenu(QPoint(10, 10), true));
    QWidget cWindow;
    // The 200 by 100 window is split in two: the 3D view covers x from 0 to 100 and a plain widget
    // the rest. The points at x 50 and x 150 therefore fall on one each.
    cWindow.setGeometry(0, 0, 200, 100);
    auto *pView = new GUI::CameraView(nullptr, &cWindow);
    pView->setGeometry(0, 0, 100, 100);
    auto *pList = new QWidget(&cWindow);
    pList->setGeometry(100, 0, 100, 100);
    // Set after both children are placed. It has to be cleared at the end of the test, because
    // cWindow is a local.
    detail::SetMainWindow(&cWindow);
    const QPoint cOverView = cWindow.mapToGlobal(QPoint(50, 50));
    const QPoint cOverList = cWindow.mapToGlobal(QPoint(150, 50));
    EXPECT_TRUE(GUI::UsesRadialMenu(cOverView, false));
    EXPECT_FALSE(GUI::UsesRadialMenu(cOverList, false));
    // The request wins over the widget, even where no view lies under the cursor.
    EXPECT_TRUE(GUI::UsesRadialMenu(cOverList, true));

    // The plain form over the list: no marking menu, nothing recorded or run.
    XGeometry *pHead = AddGeometry("Head");
    int iPlainMenus = 0;
    // Plays the user at the plain menu and picks the properties, so that a floating window shows
    // the choice was carried out.
    GUI::SetEntryMenuRunner([&](const GUI::MenuEntries &, const QPoint &) {
        ++iPlainMenus;
        return int(GUI::gmProperties);
    });
    I().ShowContextMenu(pHead, cOverList, false);
    EXPECT_EQ(iPlainMenus, 1);
    // The marking menu's counter stays at zero, which proves the other form was not opened as
    // well.
    EXPECT_EQ(m_iShown, 0);
    EXPECT_EQ(m_cWidgets.m_aCalls.count(QStringLiteral("floating")), 1);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(Executed().isEmpty());
    EXPECT_EQ(I().ActiveGeometry(), nullptr) << "the plain form leaves the active geometry";

    // The same geometry and the same choice, this time over the view. The plain counter must stay
    // at 1, and the choice is now both recorded and run.
    m_sChoice = QStringLiteral("Geometry:Properties");
    I().ShowContextMenu(pHead, cOverView, false);
    EXPECT_EQ(iPlainMenus, 1);
    EXPECT_EQ(m_iShown, 1);
    EXPECT_EQ(Lines(), QStringList{"menucommand \"Geometry:Properties\""});
    EXPECT_EQ(Executed(), QStringList{"Geometry:Properties"});
    detail::SetMainWindow(nullptr);
}

TEST_F(GeometryContextMenu, TheHotBoxWithoutAPickOpensTheActiveGeometrysMarkingMenu)
{
    QWidget cWindow;
    detail::SetMainWindow(&cWindow);
    XGeometry *pHead = AddGeometry("Head");
    // Nothing lies under the cursor, so the active geometry is the one the menu has to fall back
    // on.
    I().SetActiveGeometry(pHead);
    m_sChoice = QStringLiteral("Geometry:Properties");
    // Starts from a new hotbox, so no state of an earlier use takes part; the same is done at the
    // end for the tests that follow.
    GUI::Hotbox::Reset();
    GUI::Hotbox &cHotbox = GUI::Hotbox::Instance();
    const QPoint cCentre(300, 300);
    // The button is looked up by name, so its place in the list may change. A value still at -1
    // means it is missing, and the assertion stops before it is used as an index.
    int iButton = -1;
    for (int i = 0; i < cHotbox.Items().size(); ++i)
        if (cHotbox.Items()[i].name == QLatin1String("Geometry"))
            iButton = i;
    ASSERT_GE(iButton, 0);
    // The offsets count from the centre the hotbox is opened at, so this point is only right if
    // Exec gets the same centre.
    const QPoint cAt = cCentre + QPoint(cHotbox.Items()[iButton].offsetX, cHotbox.Items()[iButton].offsetY);
    // Exec does not return until the hotbox closes, so the input is queued beforehand and
    // delivered from its event loop. Capturing by reference works because the locals outlive that
    // call.
    QTimer::singleShot(0, [&] {
        // Over no 3D view: only the request makes it a marking menu.
        QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(cHotbox.mapFromGlobal(cAt)), QPointF(cAt), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&cHotbox, &cPress);
        // Exec was given the space bar as the key held down; letting go of it ends the hotbox.
        QKeyEvent cRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(&cHotbox, &cRelease);
    });
    EXPECT_TRUE(cHotbox.Exec(cCentre.x(), cCentre.y(), Qt::Key_Space));
    EXPECT_EQ(m_iShown, 1);
    EXPECT_EQ(Lines(), QStringList{"menucommand \"Geometry:Properties\""});
    EXPECT_EQ(m_cWidgets.m_aCalls.count(QStringLiteral("floating")), 1);
    GUI::Hotbox::Reset();
    detail::SetMainWindow(nullptr);
}

TEST_F(GeometryContextMenu, TheMarkingMenuFollowsThePerFaceStatusAndTheQueriedStates)
{
    XGeometry *pHead = AddGeometry("Head");
    XGeometry *pBody = AddGeometry("Body");
    // It plays two parts: its class is offered under the new materials and the object itself, as
    // "Skin", under the existing ones.
    auto *pSkin = new MenuMaterial();
    pSkin->SetName(QStringLiteral("Skin"));
    Scene().AddChild(pSkin, false);
    // Another geometry is active at first, so the change to pHead below is visible.
    I().SetActiveGeometry(pBody);

    // Nothing chosen: the geometry still became the active one.
    I().ShowContextMenu(pHead, QPoint(), true);
    EXPECT_EQ(I().ActiveGeometry(), pHead);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(Executed().isEmpty());
    // The item is still found at status 0: it is hidden, not removed from the menu.
    const ShownItem *pTransfer = m_cShown.Find(QStringLiteral("Geometry:Transfer UVless to UVs"));
    ASSERT_NE(pTransfer, nullptr);
    EXPECT_FALSE(pTransfer->m_bVisible) << "status 0";
    QStringList aMaterials;
    // Cuts "Geometry:Assign ", 16 characters, off the parent and adds the label, so
    // "Geometry:Assign New Materials" with "Menu material" becomes "New Materials Menu material".
    for (const ShownItem &cItem : m_cShown.Items())
        if (cItem.m_sParent.startsWith(QLatin1String("Geometry:Assign")))
            aMaterials << cItem.m_sParent.mid(16) + QLatin1Char(' ') + cItem.m_sLabel;
    EXPECT_TRUE(aMaterials.contains(QStringLiteral("New Materials Menu material"))) << aMaterials.join(", ").toStdString();
    EXPECT_TRUE(aMaterials.contains(QStringLiteral("Existing Materials Skin"))) << aMaterials.join(", ").toStdString();

    // The status is read anew for each menu, so setting it on the lowest level is enough. Status 2
    // brings the transfer item up.
    pHead->GetLowestLevel()->SetPtexcanvasStatus(2);
    I().ShowContextMenu(pHead, QPoint(), true);
    EXPECT_TRUE(m_cShown.Find(QStringLiteral("Geometry:Transfer UVless to UVs"))->m_bVisible);

    // The preview gets its own menu, without material items.
    pHead->GetLowestLevel()->SetPtexcanvasStatus(1);
    I().ShowContextMenu(pHead, QPoint(), true);
    // Six is the number of items in the preview's template, so the count also shows that no
    // material entry was added.
    EXPECT_EQ(m_cShown.Values().size(), 6);
    EXPECT_TRUE(m_cShown.Values().contains(QStringLiteral("PTEX Preview:Done")));

    // Check marks take the state the named function answers for its own name.
    TemplateFolder cChecked;
    // A template with the usual menu name but with two checkable items, as the check needs one
    // item with an answer and one without.
    cChecked.WriteTemplate(QStringLiteral("Geometry.xml"), QStringLiteral("Geometry"),
                           "<markingMenuItem name=\"Toggle wireframe\" checkable=\"true\"/>"
                           "<markingMenuItem name=\"Other check\" checkable=\"true\"/>",
                           true);
    cChecked.Load();
    // Only the first item's query is answered. The second leaves that answer standing, so a menu
    // that read the state without comparing the name would tick both.
    DispatchAction() = [](GUI::Interface &cInterface, int iKind, const QString &sName) {
        if (iKind == GUI::Interface::feQuery && sName == QLatin1String("Toggle wireframe"))
            cInterface.SetQueriedFunction(sName, true);
    };
    // Back to 0, as status 1 would open the preview's menu and not the template written above.
    pHead->GetLowestLevel()->SetPtexcanvasStatus(0);
    I().ShowContextMenu(pHead, QPoint(), true);
    EXPECT_TRUE(m_cShown.Find(QStringLiteral("Toggle wireframe"))->m_bChecked);
    EXPECT_FALSE(m_cShown.Find(QStringLiteral("Other check"))->m_bChecked) << "its query answered another name";

    // Without a template only the active geometry changes.
    LoadMarkingMenusBelow(QDir::tempPath());
    // The counter has grown with each menu so far, so the check compares it with its value from
    // before.
    const int iShown = m_iShown;
    // A choice with a visible effect: had a menu been run after all, one of the two geometries
    // would be gone.
    m_sChoice = QStringLiteral("Geometry:Delete Object");
    I().ShowContextMenu(pBody, QPoint(), true);
    EXPECT_EQ(I().ActiveGeometry(), pBody);
    EXPECT_EQ(m_iShown, iShown);
    EXPECT_EQ(Scene().GeometryCount(), 2u);
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(GeometryContextMenu, EachChoiceHasItsEffectAndIsRecordedAndRun)
{
    // It only has to exist: the preview choices find it and write their values into its
    // attributes.
    Ptexcanvas cCanvas;
    XGeometry *pHead = AddGeometry("Head");
    auto *pSkin = new MenuMaterial();
    pSkin->SetName(QStringLiteral("Skin"));
    Scene().AddChild(pSkin, false);
    pHead->SetMaterial(pSkin);
    XSubdivisionLevel *pLevel = pHead->GetLowestLevel();
    // The coordinates are there from the start, so no choice below meets a level without them.
    AddTCs(*pLevel);
    // The item's name ends in the class's place in MaterialClasses(): place 3 would give
    // "Geometry:Assign New Material3". The plural names further down are the parent items, which
    // change nothing.
    const QString sNew = QStringLiteral("Geometry:Assign New Material%1").arg(GUI::MaterialClasses().indexOf(&MenuMaterial::s_cMyClass));
    // The existing-material item names the material's index at the time of the choice.
    const QString sExisting = QStringLiteral("Geometry:Assign Existing Material");

    // Each row: the choice and what it leaves behind; all are recorded and run.
    const std::pair<QString, std::function<QString()>> aCases[] = {
        {sNew,
         [&] {
             // Skin is of the same class, so the class alone would not prove a change; the
             // material must also be another object.
             return pHead->Material()->RuntimeClass() == &MenuMaterial::s_cMyClass && pHead->Material() != pSkin ? "new" : "-";
         }},
        {sExisting, [&] { return pHead->Material() == pSkin ? "existing" : "-"; }},
        {"Geometry:Assign New Materials", [&] { return pHead->Material() == pSkin ? "nothing" : "-"; }},
        {"Geometry:Assign Existing Materials", [&] { return pHead->Material() == pSkin ? "nothing" : "-"; }},
        {"Geometry:Edit Material", [&] { return m_cWidgets.m_aCalls.join(','); }},
        {"Geometry:Select All Faces", [&] { return pLevel->IsSelected() ? "selected" : "-"; }},
        {"Geometry:Rename Material", [&] { return pSkin->Name(); }},
        {"Geometry:Deselect Object", [&] { return pLevel->SelectedFaceCount() == 0 ? "deselected" : "-"; }},
        {"Geometry:Rename Object", [&] { return pHead->Name().left(7); }},
        {"Geometry:Properties", [&] { return m_cWidgets.m_aCalls.join(','); }},
        {"Geometry:Upload to Kalvex Community", [&] { return m_cBoxes.m_aBoxes.isEmpty() ? "passed on" : "-"; }},
        {"PTEX Preivew:Increase Resolution", [&] { return cCanvas.m_sMap.Value(); }},
        {"PTEX Preview:Decrease Resolution", [&] { return cCanvas.m_sMap.Value(); }},
        {"PTEX Preview:Done", [&] { return cCanvas.m_sMap.Value(); }},
        {"PTEX Preview:Cancel", [&] { return cCanvas.m_sMap.Value(); }},
        {"PTEX Preview:Select All", [&] { return QStringLiteral("unknown"); }},
        {"Geometry:Select All Faces", [&] { return pLevel->IsSelected() ? "selected" : "-"; }},
        {"PTEX Preview:Deselect All", [&] { return pLevel->SelectedFaceCount() == 0 ? "deselected" : "-"; }},
        {"PTEX Preview:Select Faces Tool", [&] { return QStringLiteral("tool"); }},
    };
    // Matched with aCases by position, so a row added there needs its entry here. The rows share
    // one scene and build on each other: the second makes Skin current again for the rename, and
    // each deselection follows a selection.
    const QStringList aExpected = {"new",      "existing", "nothing",  "nothing",   "floating", "selected", "Renamed",
                                   "deselected", "Renamed",  "floating", "passed on", "0",        "1",        "2",
                                   "3",        "unknown",  "selected", "deselected", "tool"};
    int i = 0;
    for (const auto &[sName, fEffect] : aCases)
    {
        // Cleared for each row, so "floating" can only come from the choice just made.
        m_cWidgets.m_aCalls.clear();
        QString sChoice = sName;
        // The index is looked up now and not ahead of the loop, because the row before added a
        // material to the scene. The search ends at the first index without a material.
        if (sName == sExisting)
            for (int j = 0; Scene().Material(j); ++j)
                if (Scene().Material(j) == pSkin)
                    sChoice += QString::number(j);
        GUI::CarryOutRadialChoice(I(), pHead, GUI::NewMaterialEntries(true, QString()), sChoice);
        EXPECT_EQ(fEffect(), aExpected[i++]) << sChoice.toStdString();
        // Holds for every row, the name that no handler knows included: recording and running do
        // not depend on an effect.
        EXPECT_EQ(Lines(), QStringList{QStringLiteral("menucommand \"%1\"").arg(sChoice)}) << sChoice.toStdString();
        EXPECT_EQ(Executed(), QStringList{sChoice});
    }
    EXPECT_TRUE(m_cBoxes.m_aBoxes.isEmpty());

    // Delete goes through the undo history and clears the cursor hits.
    I().CursorHits().AddHit(pLevel, 0, Vector(), Vector(0, 0, 1), 0.5f, 0);
    GUI::CarryOutRadialChoice(I(), pHead, {}, QStringLiteral("Geometry:Delete Object"));
    EXPECT_EQ(Scene().GeometryCount(), 0u);
    EXPECT_EQ(I().CursorHits().HitCount(), 0u);
    EXPECT_EQ(Lines(), QStringList{"menucommand \"Geometry:Delete Object\""});
    EXPECT_EQ(Executed(), QStringList{"Geometry:Delete Object"});
    // Replays the undo buffer, with both buffers handed over together. The geometry comes back,
    // which shows the deletion was stored as an undoable step and not done directly.
    detail::UndoBuffers cBuffers{I().UndoBuffer(), I().RedoBuffer()};
    detail::ReplayOperations(cBuffers, *I().UndoBuffer());
    EXPECT_EQ(Scene().GeometryCount(), 1u);

    // Without a geometry the name is only recorded and run; an empty one does nothing.
    GUI::CarryOutRadialChoice(I(), nullptr, {}, QStringLiteral("Geometry:Delete Object"));
    EXPECT_EQ(Scene().GeometryCount(), 1u);
    EXPECT_EQ(Executed(), QStringList{"Geometry:Delete Object"});
    // Undo brought back a geometry read from the undo file.
    GUI::CarryOutRadialChoice(I(), Scene().Geometry(0), {}, QString());
    // Drops what the choice without a geometry recorded; that choice was checked by its executed
    // name.
    Lines();
    EXPECT_TRUE(Executed().isEmpty());
}

TEST_F(GeometryContextMenu, ExportLevelAsksForAFileAndTheOptions)
{
    XGeometry *pHead = AddGeometry("Head");
    // The file dialog must open in this folder, and a finished export replaces the value.
    m_pPreferences->defaultobjdir = m_cFolder.path();
    const QString sFile = m_cFolder.filePath(QStringLiteral("level.obj"));

    // Cancelled file dialog: nothing more, nothing recorded.
    GUI::CarryOutRadialChoice(I(), pHead, {}, QStringLiteral("Geometry:Export Level"));
    ASSERT_EQ(m_aFileDialogs.size(), 1);
    EXPECT_EQ(m_aFileDialogs[0], (QStringList{"Choose a file", m_cFolder.path(),
                                               "Binary Objects (*.bio);;Object files (*.obj);;Kalvex files (*.kvx)"}));
    // The file is asked for first and the options second, so a cancel keeps the second dialog from
    // appearing at all.
    EXPECT_TRUE(m_aOptions.isEmpty());
    EXPECT_TRUE(Lines().isEmpty());

    // Options not accepted: no file, the folder kept.
    m_sSaveAnswer = sFile;
    m_bAcceptDialogs = false;
    GUI::CarryOutRadialChoice(I(), pHead, {}, QStringLiteral("Geometry:Export Level"));
    // The level has no coordinates yet, so the box for them is neither enabled nor ticked.
    EXPECT_EQ(m_aOptions, QStringList{"separate off, uvs off clear"});
    EXPECT_FALSE(QFile::exists(sFile));
    // The preference may change only once the export is done; a chosen file alone must leave it.
    EXPECT_EQ(m_pPreferences->defaultobjdir.Value(), m_cFolder.path());
    EXPECT_TRUE(Lines().isEmpty());

    m_bAcceptDialogs = true;
    // With coordinates present the same box is enabled and ticked from the start, which the next
    // record shows.
    AddTCs(*pHead->GetLowestLevel());
    GUI::CarryOutRadialChoice(I(), pHead, {}, QStringLiteral("Geometry:Export Level"));
    EXPECT_EQ(m_aOptions.back(), "separate off, uvs on ticked");
    EXPECT_TRUE(QFile::exists(sFile));
    // The preference now holds the path of the file itself, not of its folder.
    EXPECT_EQ(m_pPreferences->defaultobjdir.Value(), sFile);
    EXPECT_EQ(Lines(), QStringList{"menucommand \"Geometry:Export Level\""});

    // A file that cannot be written is no export: nothing recorded.
    m_sSaveAnswer = m_cFolder.filePath(QStringLiteral("missing/level.obj"));
    GUI::CarryOutRadialChoice(I(), pHead, {}, QStringLiteral("Geometry:Export Level"));
    EXPECT_FALSE(QFile::exists(m_sSaveAnswer));
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(GeometryContextMenu, TransferNeedsUVsAndAPaintLayer)
{
    Ptexcanvas cCanvas;
    XGeometry *pHead = AddGeometry("Head");
    const QString sItem = QStringLiteral("Geometry:Transfer UVless to UVs");
    // Both conditions fail at this point, and the box speaks of the coordinates: they are checked
    // first. The next call has them and gets as far as the paint layers.
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0],
              "|Head has no texture coordinates(UVs).\nUse Transfer Paint Layers in the Mesh menu to transfer the paint "
              "layers to a different object that has UVs.");
    AddTCs(*pHead->GetLowestLevel());
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 2);
    EXPECT_EQ(m_cBoxes.m_aBoxes[1], "|Head has no paint layers.");
    // A refused transfer leaves no trace, neither in the script nor in the attribute.
    EXPECT_TRUE(Lines().isEmpty()) << "cut short";
    EXPECT_TRUE(cCanvas.m_sTransfer.Value().isEmpty());

    // The first controller is gone before the second is constructed, so two never exist side by
    // side.
    m_pInterface.reset();
    auto pController = std::make_unique<PaintingController>();
    PaintingController &cController = *pController;
    Layer cPaint;
    cController.m_pLayer = &cPaint;
    // The fixture takes over the ownership and destroys the controller in its destructor.
    // cController stays valid, as only the pointer moves and not the object.
    m_pInterface = std::move(pController);
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    EXPECT_EQ(cCanvas.m_sTransfer.Value(), "true");
    // Still the two boxes from before: the transfer that worked shows none.
    EXPECT_EQ(m_cBoxes.m_aBoxes.size(), 2);
    EXPECT_EQ(Lines(), QStringList{"menucommand \"Geometry:Transfer UVless to UVs\""});
    // The controller lives until the fixture is destroyed, but cPaint ends with this test, so the
    // pointer is cleared while both exist.
    cController.m_pLayer = nullptr;
}

TEST_F(GeometryContextMenu, UploadChecksTheSelectionAndHandsOverBothFiles)
{
    // Two levels, so that its active level can be one above the base.
    XGeometry *pStepped = AddGeometry("Stepped", 2);
    XGeometry *pHead = AddGeometry("Head");
    XGeometry *pBody = AddGeometry("Body");
    XSubdivisionLevel *pBase = pHead->GetLowestLevel();
    // While the window is unavailable the choice is just passed on without a box, so the checks
    // below need it switched on.
    Browser().m_bAvailable = true;
    // Starts as false so that any change made for the upload shows. It must read false again after
    // a refusal, a success and a failure.
    m_pPreferences->objthumbnail = false;
    const QString sItem = QStringLiteral("Geometry:Upload to Kalvex Community");

    // Each refusal shows its box, records nothing and leaves the preference.
    pStepped->SetActiveLevel(pStepped->GetLowestLevel()->NextLevel(false));
    GUI::CarryOutRadialChoice(I(), pStepped, {}, sItem);
    // Head is on its base level but not selected, which brings the second message and not the
    // first.
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    // Head's mesh is selected now, but together with Body, so the third condition is the one that
    // fails.
    pBase->SetSelected(true);
    I().SelectGeometry(pHead, true, false);
    I().SelectGeometry(pBody, true, false);
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    // One box for each call, in the order of the calls: a refusal stops at the first condition
    // that fails.
    EXPECT_EQ(m_cBoxes.m_aBoxes, (QStringList{"Kalvex|Step down to the base level mesh and select it first",
                                              "Kalvex|Select the mesh first", "Kalvex|Select only one mesh at a time"}));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_FALSE(m_pPreferences->objthumbnail.Value());
    EXPECT_TRUE(Browser().m_aUploads.isEmpty());

    // One selected base mesh: written, handed over as (thumbnail, mesh) of type 2, deleted.
    I().SelectGeometry(pBody, false, false);
    m_cBoxes.m_aBoxes.clear();
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    const QString sMesh = m_cFolder.path() + QStringLiteral("/KalvexCommunityMeshData.obj");
    const QString sThumbnail = m_cFolder.path() + QStringLiteral("/KalvexCommunityMeshData_thumb.jpg");
    EXPECT_EQ(Browser().m_aUploads, QStringList{QStringLiteral("2:%1,%2").arg(sThumbnail, sMesh)});
    // The browser looked for the mesh during the hand-over and the next checks look afterwards, so
    // together they show that the files were written, passed on and then deleted.
    EXPECT_TRUE(Browser().m_bMeshThere);
    EXPECT_FALSE(QFile::exists(sMesh));
    EXPECT_FALSE(QFile::exists(sThumbnail));
    EXPECT_FALSE(m_pPreferences->objthumbnail.Value());
    EXPECT_TRUE(m_cBoxes.m_aBoxes.isEmpty());
    EXPECT_EQ(Lines(), QStringList{"menucommand \"Geometry:Upload to Kalvex Community\""});

    // An export that cannot write its file is a failed upload.
    m_pPreferences->temppath = m_cFolder.filePath(QStringLiteral("missing/folder"));
    Browser().m_aUploads.clear();
    GUI::CarryOutRadialChoice(I(), pHead, {}, sItem);
    // Looks for the one message and allows further boxes beside it.
    EXPECT_TRUE(m_cBoxes.m_aBoxes.contains(QStringLiteral("Kalvex|Error uploading file.")));
    EXPECT_TRUE(Browser().m_aUploads.isEmpty());
    EXPECT_FALSE(m_pPreferences->objthumbnail.Value());
    EXPECT_TRUE(Lines().isEmpty());

    // The plain menu offers the upload only while the community window is there.
    auto UploadOffered = [&] {
        // Filled by GeometryMenuEntries along with the entries; the check has no use for it. The
        // result is false if there is no upload entry or its text differs.
        GUI::NewMaterialList cNew;
        for (const GUI::MenuEntry &cEntry : GUI::GeometryMenuEntries(pHead, cNew))
            if (cEntry.m_iChoice == GUI::gmUpload)
                return cEntry.m_sText == QLatin1String("Upload base mesh to Kalvex Community");
        return false;
    };
    EXPECT_TRUE(UploadOffered());
    // Points back to a folder that can be written to, so the plain menu's upload succeeds. The
    // list was emptied before the failed upload, hence a size of 1.
    m_pPreferences->temppath = m_cFolder.path();
    GUI::CarryOutGeometryMenu(pHead, {}, GUI::gmUpload);
    EXPECT_EQ(Browser().m_aUploads.size(), 1);
    EXPECT_TRUE(Lines().isEmpty()) << "the plain menu records nothing";
    Browser().m_bAvailable = false;
    // The entries are built anew on each call, so the item disappears as soon as the window is
    // unavailable.
    EXPECT_FALSE(UploadOffered());
}

} // namespace kalvex::test::geometry_context_menu
