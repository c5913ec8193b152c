// The Windows menu, the window plug-ins' entries and opening the window an entry stands for.
#include "InsightModule.h"
#include "Kernel.h"
#include "Material.h"
#include "WindowPlugin.h"
#include "app/Interactivity.h"
#include "app/PluginMenuPlacement.h"
#include "app/WindowOpener.h"
#include "app/WindowsMenu.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/StandInPanel.h"
#include "gui/dialogs/NodeTitle.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "render/DirectionalLight.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "support/TestMeshes.h"

#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <QtGui/QScreen>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Makes a plain dialog for its class and records each request as "<class> <name>".
struct RecordingWindowFactory : GUI::DialogFactory
{
    explicit RecordingWindowFactory(const char *pClass) : m_sClass(QString::fromLatin1(pClass)) {}
    // A null answer stands for a kind that is not this factory's own, and such a request leaves no
    // record. The list therefore holds just the requests that led to a dialog: kind "MTray" with
    // name "Stamp" adds "MTray Stamp".
    QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override
    {
        if (sKind != m_sClass)
            return nullptr;
        s_aRequests << sKind + QLatin1Char(' ') + sName;
        s_pLastParent = pParent;
        // The parent owns the dialog, so the tests that drop the returned pointer leave its
        // deletion to the main window.
        return new QDialog(pParent);
    }
    QString m_sClass;
    // Static because Create is const and the tests hold no pointer to the factories in the table.
    // It outlives a test, which is why WindowFixture clears it.
    static inline QStringList s_aRequests;
    // Not cleared between tests, so it says something only after a Create in the same test.
    static inline QWidget *s_pLastParent = nullptr;
};

/// The window types as start-up registers them, with the test-mode style sheet editor.
void RegisterWindowTypes()
{
    GUI::DialogKinds &cTable = GUI::DialogKinds::Table();
    // The table is shared by the whole process and several tests come through here. A second pass
    // would append the types again and double the menu's entries.
    if (!cTable.m_aClassNames.isEmpty())
        return;
    // The table stores this object's address, so it has to outlive the function.
    static const GUI::PropertiesDialog::Factory s_cProperties;
    // The order matters: the menu test expects its plain entries in this order. PropertiesDialog
    // and MTray turn into sub-menus there, and NodeTableDialog is registered without getting an
    // entry.
    const std::pair<const char *, const char *> aTypes[] = {
        {"HotkeyEditor", "Hotkeys"},  {"ImageBrowserDialog", "Image Browser"}, {"CombinedLayerDialog", "Layers"},
        {"LayerFilterList", "Viewport Filters"}, {"LogWindow", "Log"},         {"SceneInfoDialog", "Object List"},
        {"PreferencesDialog", "Preferences"},    {"NodeTableDialog", "Node View"}, {"PropertiesDialog", "Properties"},
        {"MTray", "Tray"},                       {"StyleSheetEditor", "Style Sheet Editor"}};
    for (const auto &[pClass, pMenuName] : aTypes)
    {
        // The properties window keeps its real factory, since the opener tests cast the result to
        // GUI::PropertiesDialog and ask for its target.
        const bool bProperties = QLatin1String(pClass) == QLatin1String("PropertiesDialog");
        // The object list is an empty stand-in panel, a plain widget as start-up makes it.
        const bool bStandIn = QLatin1String(pClass) == QLatin1String("SceneInfoDialog");
        // The casts give the branches of the conditional one common pointer type. Factories made
        // with new are never deleted; they stay in the table until the process ends.
        cTable.m_aFactories.append(bProperties ? static_cast<const GUI::DialogFactory *>(&s_cProperties)
                                   : bStandIn  ? static_cast<const GUI::DialogFactory *>(new GUI::StandInPanel::Factory(pClass))
                                               : new RecordingWindowFactory(pClass));
        // The factories and the three lists run in parallel: index i must mean the same type in
        // all four, so a new type has to be appended to each of them.
        cTable.m_aClassNames << QString::fromLatin1(pClass);
        cTable.m_aLabels << QString::fromLatin1(pMenuName);
        // Label and translated label are the same text, so the expected menu texts do not depend
        // on which of the two is shown.
        cTable.m_aTranslatedLabels << QString::fromLatin1(pMenuName);
    }
}

/// A window plug-in that makes a plain widget, named after the name it was given.
class TestWindowPlugin : public WindowPlugin
{
public:
    // "Browser" gets the title "Browser window". The title becomes the menu entry's text and the
    // bare name its data, so a test can tell the two apart.
    TestWindowPlugin(const char *pName, bool bAvailable, bool bInMenu) : m_bAvailable(bAvailable)
    {
        m_sName = QString::fromLatin1(pName);
        m_sTitle = m_sName + QStringLiteral(" window");
        m_bAddToWindowMenu = bInMenu;
    }
    void OnStartup() override {}
    void OnShutdown() override {}
    // False has two effects the tests look at: the menu gets no entry for the plug-in, and opening
    // it by name yields null.
    bool IsAvailable() override { return m_bAvailable; }
    // Keeps the title it was handed as the object name, which lets a test see what the opener
    // passed. The widget is a plain child without window flags, so turning it into a window is
    // left to the caller.
    QWidget *CreateWidget(QWidget *pParent, const QString &sTitle) override
    {
        auto *pWidget = new QWidget(pParent);
        pWidget->setObjectName(sTitle);
        return pWidget;
    }
    void Reserved() override {}
    bool m_bAvailable;
};

/// Records the actions reported to the usage module while it is installed.
class WindowInsight : public InsightModule
{
public:
    // Install returns the module it replaces, and the destructor puts that one back. Nested
    // instances must therefore end in the reverse order of their creation, as local objects do.
    WindowInsight() : m_pPrevious(InsightModule::Install(this)) {}
    ~WindowInsight() override { InsightModule::Install(m_pPrevious); }
    void ReportAction(const QString &sAction) override { m_aReported << sAction; }
    QStringList m_aReported;
    InsightModule *m_pPrevious;
};

/// A scene, the registered window types, a main window and the usage module recorded.
struct WindowFixture : SceneFixture
{
    // By the time this body runs the members exist, among them the application object and the main
    // window. The request list is static and may still hold what an earlier test opened.
    WindowFixture()
    {
        RegisterWindowTypes();
        RecordingWindowFactory::s_aRequests.clear();
        detail::SetMainWindow(&m_cMainWindow);
    }
    // The body of a destructor runs before the members go, so the global pointer is cleared while
    // m_cMainWindow still exists.
    ~WindowFixture() { detail::SetMainWindow(nullptr); }

    /// Opens the entry of that text and data; the window is owned by the main window.
    QWidget *Open(const QString &sText, const QString &sData)
    {
        // The entry lives for this one call. It stands in for a menu entry, so a test can try data
        // that the menu would not produce.
        QAction cEntry(sText);
        cEntry.setData(sData);
        return detail::OpenWindow(&cEntry, &m_cMainWindow);
    }
    GUI::PropertiesDialog *OpenProperties(const char *pKind)
    {
        // "Camera" gives "PropertiesDialog/Camera", the same data the Properties sub-menu carries
        // for that kind.
        QWidget *pWindow = Open(QString::fromLatin1(pKind), QStringLiteral("PropertiesDialog/%1").arg(QLatin1String(pKind)));
        // Null means either that no window was made or that it is of another type; callers that go
        // on to use the window depend on it being neither.
        return dynamic_cast<GUI::PropertiesDialog *>(pWindow);
    }
    /// The texts of the heads-up messages shown so far.
    QStringList HUDTexts() const
    {
        // One text per message: further texts of the same call are left out, so the length of the
        // list is the number of messages.
        QStringList aTexts;
        for (const RecordingInterface::HUDCall &cCall : m_cServices.m_cInterface.m_aHUDMessages)
            aTexts << cCall.m_aTexts[0];
        return aTexts;
    }

    // The comma expression calls GuiApplication() for its effect and yields true. Members are
    // initialised in the order of their declaration, so this one must stay above m_cMainWindow: a
    // QWidget cannot be made without an application object.
    bool m_bApplication = (GuiApplication(), true); ///< before the first widget
    QWidget m_cMainWindow;
    // Declared last and so destroyed first: the previous usage module is back before the main
    // window is torn down.
    WindowInsight m_cInsight;
};

/// "<text> | <data>" of every entry, sub-menus as "<title> >" followed by their entries.
QStringList Entries(const QMenu &cMenu)
{
    QStringList aEntries;
    for (const QAction *pAction : cMenu.actions())
    {
        if (pAction->menu())
        {
            aEntries << pAction->text() + QStringLiteral(" >");
            // The recursion adds two spaces per level, so the Brush entry under "Properties >"
            // reads "  Brush | PropertiesDialog/Brush".
            for (const QString &sEntry : Entries(*pAction->menu()))
                aEntries << QStringLiteral("  ") + sEntry;
            continue;
        }
        // Listing a menu also checks it: a plain entry may carry neither a shortcut nor a What's
        // This text. These have to be EXPECT macros, as the ASSERT ones return without a value and
        // do not compile in a function that returns a list.
        EXPECT_TRUE(pAction->shortcut().isEmpty()) << qPrintable(pAction->text());
        EXPECT_TRUE(pAction->whatsThis().isEmpty()) << qPrintable(pAction->text());
        aEntries << pAction->text() + QStringLiteral(" | ") + pAction->data().toString();
    }
    return aEntries;
}

} // namespace

TEST(WindowsMenu, ListsTheWindowTypesThenThePropertiesKindsAndTheTrays)
{
    GuiApplication();
    RegisterWindowTypes();
    QMenuBar cBar;
    // The menu is a child of the bar and also held here. That works because pMenu is declared
    // after cBar and goes first, which takes it off the bar's list of children; the other way
    // round it would be deleted twice.
    std::unique_ptr<QMenu> pMenu(detail::CreateWindowsMenu(&cBar));
    EXPECT_EQ(pMenu->parent(), &cBar);
    EXPECT_EQ(pMenu->title(), QStringLiteral("Windows"));
    EXPECT_FALSE(pMenu->isTearOffEnabled());
    // Text and data may differ: "Camera Bookmarks" carries the singular "MTray/Camera Bookmark".
    // The registered "Node View" is left out on purpose of the comparison, which would fail if it
    // showed up.
    const QStringList aExpected = {
        "Hotkeys | HotkeyEditor/Hotkeys",
        "Image Browser | ImageBrowserDialog/Image Browser",
        "Layers | CombinedLayerDialog/Layers",
        "Viewport Filters | LayerFilterList/Viewport Filters",
        "Log | LogWindow/Log",
        "Object List | SceneInfoDialog/Object List",
        "Preferences | PreferencesDialog/Preferences",
        "Style Sheet Editor | StyleSheetEditor/Style Sheet Editor",
        "Properties >",
        "  Brush | PropertiesDialog/Brush",
        "  Camera | PropertiesDialog/Camera",
        "  Geometry | PropertiesDialog/Geometry",
        "  Light | PropertiesDialog/Light",
        "  Material | PropertiesDialog/Material",
        "  Stencil | PropertiesDialog/Stencil",
        "  ImagePlane | PropertiesDialog/ImagePlane",
        "Trays >",
        "  Camera Bookmarks | MTray/Camera Bookmark",
        "  Falloff | MTray/Falloff",
        "  Stamp | MTray/Stamp",
        "  Stencil | MTray/Stencil",
        "  Tool | MTray/Tool",
        "  Material Preset | MTray/Material Preset",
        "  Lighting Preset | MTray/Lighting Preset",
    };
    EXPECT_EQ(Entries(*pMenu), aExpected);
}

TEST(WindowsMenu, WindowPluginsThatAskGetAnEntryInTheFirstWindowMenu)
{
    GuiApplication();
    QWidget cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    // Static because the process-wide kernel is given their addresses and the test does not take
    // them back. Of the three, one is available and asks for an entry, one asks but is not
    // available, and one is available but does not ask; the first alone may show up.
    static TestWindowPlugin s_cBrowser("Browser", true, true);
    static TestWindowPlugin s_cHidden("Hidden", false, true);
    static TestWindowPlugin s_cQuiet("Quiet", true, false);
    for (WindowPlugin *pPlugin : {static_cast<WindowPlugin *>(&s_cBrowser), static_cast<WindowPlugin *>(&s_cHidden),
                                  static_cast<WindowPlugin *>(&s_cQuiet)})
        Kernel()->RegisterWindowPlugin(pPlugin);

    // "Windows" contains "window" when case is ignored, so the second menu is the first match.
    // "Fenster" does not, and the entries move on to "More windows".
    for (const char *pTitle : {"Windows", "Fenster"})
    {
        QMenu cFile(QStringLiteral("File"));
        QMenu cWindows(QString::fromLatin1(pTitle));
        QMenu cMoreWindows(QStringLiteral("More windows"));
        cWindows.addAction(QStringLiteral("Log"));
        detail::AddWindowPluginEntries({&cFile, &cWindows, &cMoreWindows});
        EXPECT_TRUE(cFile.actions().isEmpty());
        if (QLatin1String(pTitle) == QLatin1String("Windows"))
        {
            // "Log | " ends after the separator because that action was added without data. The
            // plug-in's entry comes behind what the menu already held.
            EXPECT_EQ(Entries(cWindows), QStringList({"Log | ", "Browser window | Browser"}));
            EXPECT_TRUE(cMoreWindows.actions().isEmpty()) << "only the first window menu";
        }
        else
            EXPECT_EQ(Entries(cMoreWindows), QStringList({"Browser window | Browser"}))
                << "a menu whose title lacks \"window\" gets none";
    }
    // cMainWindow is a local, so the global pointer has to be cleared before the test returns.
    detail::SetMainWindow(nullptr);
}

TEST(WindowOpener, EntryDataNamesTheTypeAndTheNameOrTheWindowPlugin)
{
    WindowFixture f;
    // This data opens nothing and is not reported either: the list of reported actions at the end
    // of the test starts with "NoSuchWindow".
    EXPECT_EQ(f.Open(QStringLiteral("Tool"), QStringLiteral("WindowOperation")), nullptr);
    EXPECT_EQ(f.Open(QStringLiteral("Nothing"), QStringLiteral("NoSuchWindow")), nullptr);

    // The data is split at the slashes into type and name, and a third part is ignored: the
    // factory is asked for "HotkeyEditor" with "Hotkeys". The usage report still gets the whole
    // string.
    QWidget *pHotkeys = f.Open(QStringLiteral("Hotkeys"), QStringLiteral("HotkeyEditor/Hotkeys/extra"));
    ASSERT_NE(pHotkeys, nullptr);
    EXPECT_EQ(pHotkeys->windowTitle(), QStringLiteral("Hotkeys"));
    EXPECT_TRUE(pHotkeys->isVisible());
    EXPECT_EQ(RecordingWindowFactory::s_pLastParent, &f.m_cMainWindow);
    QWidget *pTray = f.Open(QStringLiteral("Stamp"), QStringLiteral("MTray/Stamp"));
    ASSERT_NE(pTray, nullptr);
    EXPECT_EQ(RecordingWindowFactory::s_aRequests, QStringList({"HotkeyEditor Hotkeys", "MTray Stamp"}));

    static TestWindowPlugin s_cBrowser("Browser", true, true);
    static TestWindowPlugin s_cAway("Away", false, true);
    Kernel()->RegisterWindowPlugin(&s_cBrowser);
    Kernel()->RegisterWindowPlugin(&s_cAway);
    QWidget *pBrowser = f.Open(QStringLiteral("Browser window"), QStringLiteral("Browser"));
    ASSERT_NE(pBrowser, nullptr);
    EXPECT_EQ(pBrowser->objectName(), QStringLiteral("Browser window")) << "the entry's text is the name";
    // isHidden looks at the widget's own state and not at that of its parents; real visibility is
    // checked in the next test.
    EXPECT_FALSE(pBrowser->isHidden());
    EXPECT_EQ(f.Open(QStringLiteral("Away window"), QStringLiteral("Away")), nullptr);

    // Reporting does not depend on success: the unknown type and the plug-in that is not available
    // are in the list although both calls returned null.
    EXPECT_EQ(f.m_cInsight.m_aReported, QStringList({"NoSuchWindow", "HotkeyEditor/Hotkeys/extra", "MTray/Stamp",
                                                     "Browser", "Away"}));
}

TEST(WindowOpener, PanelsOpenAsVisibleWindowsOfTheMainWindow)
{
    WindowFixture f;
    static TestWindowPlugin s_cPanel("Panel", true, true);
    Kernel()->RegisterWindowPlugin(&s_cPanel);
    const std::pair<const char *, const char *> aEntries[] = {{"Object List", "SceneInfoDialog/Object List"},
                                                              {"Panel window", "Panel"}};
    for (const auto &[pText, pData] : aEntries)
    {
        // The window also belongs to the fixture's main window. Deleting it at the end of the
        // round takes it off that parent, so it is not deleted again with the fixture.
        std::unique_ptr<QWidget> pWindow(f.Open(QString::fromLatin1(pText), QString::fromLatin1(pData)));
        ASSERT_NE(pWindow, nullptr) << pText;
        // The plug-in returns a plain child widget, so this holds only if the opener makes a
        // window of it.
        EXPECT_TRUE(pWindow->isWindow()) << pText;
        // The main window is never shown here. A child embedded in it would stay invisible, while
        // a window of its own does not depend on that.
        EXPECT_TRUE(pWindow->isVisible()) << pText;
        EXPECT_EQ(pWindow->parentWidget(), &f.m_cMainWindow) << pText;
        const QRect cRoom = pWindow->screen()->availableGeometry();
        EXPECT_LE(pWindow->width(), cRoom.width()) << pText;
        EXPECT_LE(pWindow->height(), cRoom.height()) << pText;
    }
}

TEST(WindowOpener, PropertiesWindowsBindTheCurrentNodeOfTheirKind)
{
    WindowFixture f;
    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->SetActiveCamera(pCamera);
    auto *pLight = new DirectionalLight();
    f.m_pScene->AddLight(pLight, nullptr);
    f.m_pScene->SetActiveLight(pLight);
    XGeometry *pFirst = f.AddGeometry(Cube());
    XGeometry *pSecond = f.AddGeometry(Cube());
    std::unique_ptr<Node> pMaterialNode(Kernel()->CreateClassInstance(Material::StaticClass()));
    auto *pMaterial = dynamic_cast<Material *>(pMaterialNode.get());
    ASSERT_NE(pMaterial, nullptr);
    // Only the second geometry gets the material. The Material case below thus passes only if the
    // lookup goes through the selected geometry and not through the first one of the scene.
    pSecond->SetMaterial(pMaterial);

    struct Case
    {
        const char *m_pKind;
        Node *m_pTarget;
    };
    // Deliberately not in the order of creation: the Geometry case expects pSecond, the first of
    // the selection.
    f.m_cServices.m_cInterface.m_aSelectedGeometries = {pSecond, pFirst};
    for (const Case &c : {Case{"Camera", pCamera}, Case{"Light", pLight}, Case{"Geometry", pSecond},
                          Case{"Material", pMaterial}})
    {
        GUI::PropertiesDialog *pWindow = f.OpenProperties(c.m_pKind);
        ASSERT_NE(pWindow, nullptr) << c.m_pKind;
        EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("Properties: ") + GUI::NodeTitle(c.m_pTarget));
        EXPECT_EQ(pWindow->Target(), c.m_pTarget) << c.m_pKind;
        EXPECT_EQ(pWindow->LockType(), 2);
        EXPECT_TRUE(pWindow->isVisible()) << c.m_pKind;
    }
    f.m_cServices.m_cInterface.m_aSelectedGeometries.clear();
    f.m_cServices.m_cInterface.SetActiveGeometry(pFirst);
    EXPECT_EQ(f.OpenProperties("Geometry")->Target(), pFirst) << "without a selection, the active geometry";
    // The message belongs to a missing target, and up to here each window found one.
    EXPECT_TRUE(f.HUDTexts().isEmpty());
    pMaterialNode.reset();
    pSecond->SetMaterial(nullptr);

    // Nothing of the kind: the window is made, stays hidden, and the display says so.
    f.m_pScene->SetActiveCamera(nullptr);
    // With no active camera there is neither a stencil nor an image plane. The selection is empty
    // and the active geometry, pFirst, was never given a material; for the brush there is no tool.
    for (const char *pKind : {"Stencil", "ImagePlane", "Material", "Brush"})
    {
        GUI::PropertiesDialog *pWindow = f.OpenProperties(pKind);
        ASSERT_NE(pWindow, nullptr) << pKind;
        EXPECT_FALSE(pWindow->HasTarget()) << pKind;
        EXPECT_FALSE(pWindow->isVisible()) << pKind;
    }
    // One message per window, hence four equal texts.
    EXPECT_EQ(f.HUDTexts(), QStringList(4, QStringLiteral("Nothing selected")));

    // The stencil and the image plane of the active camera.
    f.m_pScene->SetActiveCamera(pCamera);
    // Without this check a window that has no target would compare equal to a missing stencil, and
    // the next line would pass for the wrong reason.
    ASSERT_NE(pCamera->Stencil(), nullptr);
    EXPECT_EQ(f.OpenProperties("Stencil")->Target(), static_cast<Node *>(pCamera->Stencil()));
    EXPECT_EQ(f.OpenProperties("ImagePlane")->Target(), static_cast<Node *>(pCamera->ImagePlane()));
    GUI::PropertiesDialog *pBrush = f.OpenProperties("Brush");
    // With this constraint Qt keeps the window at the size its layout asks for, so it follows its
    // content and cannot be resized by hand.
    EXPECT_EQ(pBrush->layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_FALSE(pBrush->HasTarget()) << "no tool and no operation to show";
}
