// The main window's construction and shut-down, its title, its close sequence and the log.
#include "app/Kalvex.h"

#include "ApplicationResources.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Material.h"
#include "Plugin.h"
#include "Preferences.h"
#include "Template.h"
#include "UnitTest.h"
#include "WindowPlugin.h"
#include "app/AppResources.h"
#include "app/CrashLogRotation.h"
#include "foundation/DataDirectory.h"
#include "foundation/ShippedDataFiles.h"
#include "app/HotkeysFile.h"
#include "app/Interactivity.h"
#include "app/MainWindowParts.h"
#include "app/MainWindowServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/MeshRendererChoice.h"
#include "app/PluginLoader.h"
#include "app/ProgressState.h"
#include "app/RecentFilesFile.h"
#include "app/SettingsFile.h"
#include "foundation/StartupSwitches.h"
#include "app/CommandPort.h"
#include "app/TemporaryFolder.h"
#include "app/UrlOpener.h"
#include "app/WindowPluginRegistry.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "foundation/MemoryAccount.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/ProgressBar.h"
#include "gui/dialogs/UVView.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "gui/widgets/TabPanel.h"
#include "gui/widgets/MTray.h"
#include "interaction/GUIInterface.h"
#include "render/SceneView.h"
#include "render/RenderCounters.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/XRef.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/InstanceSuffix.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <ctime>

namespace {

// Belongs to the first window built: the constructor sets it only while it is null, and
// ReleaseOwned clears it only when it names the window being taken down. A second window therefore
// neither replaces nor clears the first.
constinit Kalvex *s_pMainWindow = nullptr;
/// The least time between two values a progress run shows, and before its first.
constexpr int64_t s_iQuietProgressMilliseconds = 250;

// The timer is made on first use and stays invalid until the main window's constructor starts it,
// a state that ApplicationClock checks for.
QElapsedTimer &ApplicationClockTimer()
{
    static QElapsedTimer s_cClock;
    return s_cClock;
}

// With this switch on, the constructor leaves out the 3D view, the settings file, the trays and
// the menus, and CreateTabs adds only the log tab. Code that runs in both modes must expect
// m_p3DView and m_pUVView to be null.
bool IsMapExtraction()
{
    return kalvex::detail::CurrentStartupSwitches().m_bMapExtraction;
}

} // namespace

namespace kalvex {

int ApplicationClock()
{
    const QElapsedTimer &cClock = ApplicationClockTimer();
    // Before the timer is started its elapsed time is undefined, so callers that come that early
    // get 0.
    return cClock.isValid() ? int(cClock.elapsed()) : 0;
}

} // namespace kalvex

Kalvex *Kalvex::MainWindow()
{
    return s_pMainWindow;
}

void Kalvex::LoadAppResources()
{
    kalvex::detail::LoadAppResources(QCoreApplication::applicationDirPath());
}

Kalvex::Kalvex(QWidget *pParent, const char *pName, Qt::WindowFlags eFlags) : QMainWindow(pParent, eFlags)
{
    using namespace kalvex;
    const detail::StartupSwitches &cSwitches = detail::CurrentStartupSwitches();
    setObjectName(QString::fromLatin1(pName));
    // Taken before any later step can change the current folder; the data directory is set from
    // this value further down.
    m_sWorkingFolder = QDir::currentPath();
    if (!s_pMainWindow)
        s_pMainWindow = this;
    detail::SetMainWindow(this);
    // setWindowFlags replaces the whole flag set, eFlags included. It comes before the first
    // show() because Qt hides a visible window whose flags change.
    if (cSwitches.m_bCapture3DView)
        setWindowFlags(Qt::WindowStaysOnTopHint);

    std::srand(unsigned(std::clock()));
    // Must come before RotateCrashLogs and CreateLogFiles: the first tests the suffix for being
    // empty, the second builds the log's file name from it.
    detail::InitInstanceSuffix();
    setWindowIcon(QIcon(QStringLiteral("Icons/appIcon.png")));

    // The command port: emptied and watched; a second start appends its requests to it.
    m_pCommandPort =
        new detail::CommandPort(detail::ApplicationTemporaryFolder(), this, QCoreApplication::applicationPid(), this);

    detail::SetMainWindowBusy(false);
    resize(800, 600);
    // Zero point of ApplicationClock. m_iStartupTime, read near the end of the constructor, is
    // thus the time in milliseconds that the steps from here on took.
    ApplicationClockTimer().start();

    // Three inner blocks (recent files, plug-ins, settings) report an Error and let the start-up
    // go on. An Error from any other step reaches the outer handler and ends the construction.
    try
    {
        // The preferences make the data folder absolute from here.
        detail::SetDataDirectory(m_sWorkingFolder);
        m_pPreferences = new kalvex::Preferences();
        // The installation is the user's to read only: layouts the program writes go to the data folder.
        Template::SetUserFolder(QDir(m_pPreferences->datapath.Value()).absolutePath());
        // The renderers read their shader and effect files from the data folder: the ones the
        // program ships beside itself are brought there, so a fresh data folder draws as well.
        if (const int iFailed = detail::CopyShippedDataFiles(Kernel()->ApplicationDirectory(), Kernel()->DataDirectory()))
            Kernel()->Log(QStringLiteral("%1 shader files could not be copied into the data folder %2\n")
                              .arg(iFailed)
                              .arg(Kernel()->DataDirectory()));
        if (Kernel()->IsTestModeOn())
        {
            // A missing or unreadable style file is no error: the application then keeps the style
            // sheet it has.
            QFile cStyle(m_pPreferences->settingspath.Value() + QStringLiteral("/default.style"));
            if (cStyle.open(QIODevice::ReadOnly | QIODevice::Text))
                qApp->setStyleSheet(QString::fromUtf8(cStyle.readAll()));
        }
        m_pProgressBar = new GUI::ProgressBar(this);
        detail::CurrentMainWindowParts().m_pProgressBar = m_pProgressBar;
        // This publishes the address of a member, so it must not outlive the window; the
        // destructor takes it back.
        detail::CurrentMainWindowParts().m_pInputClock = &m_cInputClock;
        // Each repaint of the bar flushes the whole window, the 3D view's picture included:
        // a costly step when the view is drawn in software. The bar shows a value at most
        // once per this time, and runs shorter than it show none.
        detail::s_cProgressState.m_iQuietMilliseconds = s_iQuietProgressMilliseconds;
        // The falloff presets are shared by every window of the process; made once.
        if (detail::SharedFalloffCurves().empty())
            Brush::CreateFalloffPresets();
        GUI::RegisterDialogKinds();

        m_pInterface = new GUI::Interface(nullptr, nullptr);
        // Installed once the interface exists and removed in ReleaseOwned before the interface is
        // deleted.
        InstallServices();
        try
        {
            detail::RecentFilesFile::Load(m_pPreferences->settingspath.Value());
        }
        catch (Error *pError)
        {
            pError->Report(QString());
        }

        // Has to precede CreateLogFiles, which truncates the log: in the other order the crashed
        // run's log would be emptied before it could be moved.
        RotateCrashLogs();
        CreateLogFiles();
        Kernel()->LogMemoryStatus(true);
        Kernel()->Log(QStringLiteral("Qt version: %1 (compiled against: %2)\n").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)));

        try
        {
            detail::LoadPlugins();
        }
        catch (Error *pError)
        {
            pError->Report(QString());
        }
        // This and the next two choices look through the registered classes, so they have to
        // follow LoadPlugins, which can add to them. An Error thrown here is not caught locally
        // and ends the start-up.
        detail::ChooseMeshRendererClass();
        m_pScreenSpacePickerClass = detail::ChooseScreenSpacePickerClass();
        ChooseDefaultMaterial();
        InitializePlugins();
        m_pInterface->BuildHotkeyTable();

        if (Kernel()->IsTestModeOn())
        {
            // The walk starts at the registry's second entry.
            const ClassDesc *pFirst = ClassDesc::First();
            for (const ClassDesc *pClass = pFirst ? pFirst->Next() : nullptr; pClass; pClass = pClass->Next())
                if (pClass != UnitTest::StaticClass() && pClass->IsDerivedFrom(UnitTest::StaticClass()))
                    m_aSelfTests.append(pClass->CreateInstances(1));
        }

        if (XScene *pScene = XScene::CreateScene(false))
        {
            // Remembers that the scene came from this constructor; the default material is made
            // later, and only in that case.
            m_bSceneCreated = true;
            pScene->CreateDefaultCameras();
            pScene->CreateDefaultLight();
        }
        // Null when there is no scene, no active camera, or an active camera of another class.
        // Each later use of pCamera as an object is therefore guarded.
        auto *pCamera = Kernel()->Scene() ? dynamic_cast<XCamera *>(Kernel()->Scene()->ActiveCamera()) : nullptr;
        if (!IsMapExtraction())
        {
            m_p3DView = new SceneView(pCamera, this);
            m_p3DView->setObjectName(QStringLiteral("3D View"));
        }

        // The value used when the settings file says nothing else. It must be set before
        // LoadSettings, which may change it through SetShowMaximized.
        m_bShowMaximized = true;
        if (!IsMapExtraction())
        {
            try
            {
                LoadSettings();
            }
            catch (Error *pError)
            {
                pError->Report(QString());
            }
        }
        if (XRef *pReferences = Kernel()->XRef())
        {
            pReferences->AddAbsoluteUrl(QCoreApplication::applicationDirPath());
            pReferences->AddAbsoluteUrl(m_pPreferences->datapath.Value());
        }
        LoadHotkeys();
        Brush::CreateDefaults();
        CreateStatusBar();
        CreateTabs();
        if (Kernel()->IsTestModeOn())
        {
            // Showing the window once makes Qt create its native window and deliver the first show
            // events before trays and menus are built; hide() then keeps it off the screen until
            // the final show.
            show();
            hide();
        }
        if (!IsMapExtraction())
        {
            GUI::MTray::RegisterKinds();
            CreateTrays();
            CreateMenus();
            // Connected only after CreateMenus. CreateTabs has already changed the current tab by
            // then, and with an earlier connection UpdateMenu would have run before the menus
            // existed.
            connect(m_pTabPanel, &QTabWidget::currentChanged, this, &Kalvex::UpdateMenu);
        }
        if (pCamera && pCamera->Stencil())
            pCamera->Stencil()->SetVisible(false);
        // A filter on the application object sees events before the objects they are meant for,
        // not just those of this window. The members that eventFilter works with must therefore be
        // ready by now.
        qApp->installEventFilter(this);
        // A pending redraw of the 3D view is drawn on the next timer event the filter sees;
        // this timer makes sure one comes while no other timer of the program is running.
        startTimer(15);

        // The benchmark modes take precedence over m_bShowMaximized, so a saved window state has
        // no influence on the size used here.
        if (cSwitches.m_bBenchmark || cSwitches.m_bSaveBenchmark)
        {
            show();
            resize(1280, 1024);
            move(0, 0);
            if (m_p3DView)
            {
                // Equal minimum and maximum sizes pin the view to 1022 x 830 pixels, so the tab
                // panel's layout cannot stretch or shrink it.
                m_p3DView->setMinimumSize(1022, 830);
                m_p3DView->setMaximumSize(1022, 830);
                m_p3DView->resize(1022, 830);
                m_p3DView->m_bShowGrid = false;
            }
        }
        else if (m_bShowMaximized)
            showMaximized();
        else
            show();
        if (!cSwitches.m_bBenchmark && !cSwitches.m_bQuiet && m_pPreferences->showwelcomedialog.Value())
            GUI::ShowWelcomeDialog(true);

        // The scene is looked up again instead of being remembered from its creation, since the
        // settings, the plug-ins' windows and the welcome dialog have had their turn in between.
        if (m_bSceneCreated && XScene::Current())
            XScene::Current()->CreateDefaultMaterial();
        if (!IsMapExtraction())
        {
            if (m_p3DView)
                m_p3DView->CreateDefaultFilters();
            detail::LayerPanelServices::Current().RefreshLayerLists(false);
            // Writes the settings at once when the paths were changed, without waiting for
            // closeEvent to do it.
            if (m_pPreferences->pathschanged.Value())
                SaveSettings();
            m_pInterface->SelectFirstBrush();
            // Hands over the active camera whatever its class; pCamera would be null for one that
            // is not an XCamera.
            if (Kernel()->Scene())
                m_pInterface->SetCurrentCamera(Kernel()->Scene()->ActiveCamera());
        }
        // Triggered after the scene, the views and the menus are in place, but before the window
        // plug-ins get their OnStartup.
        Kernel()->m_eStartupComplete.Trigger();

        m_cInputClock.Start();
        SetStatusText(tr("program started."));
        if (!IsMapExtraction() && m_p3DView)
        {
            if (pCamera)
                pCamera->RequestRedraw();
            m_p3DView->update();
            m_pInterface->ActivateCurrentBrushOperation();
        }
        m_iStartupTime = ApplicationClock();
        // Runs last, so a plug-in finds the window shown and the interface, scene and menus built.
        // The destructor makes the matching OnShutdown calls and asks IsAvailable anew.
        for (WindowPlugin *pPlugin : detail::WindowPlugins())
            if (pPlugin->IsAvailable())
                pPlugin->OnStartup();
    }
    catch (Error *)
    {
        // The window is not built: take down what was made and pass the error on to the
        // start-up entry.
        ReleaseOwned();
        // C++ does not run the destructor of an object whose constructor throws, which is why
        // ReleaseOwned is called by hand above. The bare throw passes on the same Error pointer.
        throw;
    }
}

Kalvex::~Kalvex()
{
    using namespace kalvex;
    // Plug-ins are told first, while the interface, the scene and the preferences they may use
    // still exist.
    for (WindowPlugin *pPlugin : detail::WindowPlugins())
        if (pPlugin->IsAvailable())
            pPlugin->OnShutdown();
    // The loop variable is a reference to the list's own entry, so Frames() holds nulls afterwards
    // and no pointers to deleted widgets. The frames go while the preferences are still there.
    for (QWidget *&pFrame : m_aFrames)
    {
        delete pFrame;
        pFrame = nullptr;
    }
    // Stops eventFilter from being called for events that the deletions in ReleaseOwned send, when
    // members are already gone.
    qApp->removeEventFilter(this);
    // Cleared only if it still points to this window's clock, so another window's clock stays
    // registered.
    if (detail::CurrentMainWindowParts().m_pInputClock == &m_cInputClock)
        detail::CurrentMainWindowParts().m_pInputClock = nullptr;
    Kernel()->Log(QStringLiteral("Total number of polygons rendered during the session: %1\n").arg(detail::s_cRenderCounters.m_iRenderedPolygons));
    // Shifting right by 20 divides the bytes by 1048576 and rounds down: 3670016 bytes, which is
    // 3.5 megabytes, is logged as 3.
    Kernel()->Log(QStringLiteral("%1: %2 Megabytes\n").arg(QLatin1String(detail::s_pShutdownLine)).arg(detail::RegisteredMemoryTotal() >> 20));
    ReleaseOwned();
    DeleteMovieRecorder();
}

// Must cope with a window built only in part. The pointers start as null and are tested or passed
// to delete, which ignores null; RemoveServices is called even if InstallServices was never
// reached.
void Kalvex::ReleaseOwned()
{
    using namespace kalvex;
    for (Node *pTest : m_aSelfTests)
        delete pTest;
    m_aSelfTests.clear();
    if (Scene *pScene = Kernel()->Scene())
        pScene->SetActiveCamera(nullptr);
    if (m_pInterface)
    {
        // The interface outlives the scene by a few steps, so it has to let go of the current node
        // and the selection while those nodes still exist.
        m_pInterface->ClearCurrentNodeAndSelection();
        m_pInterface->SetCurveEditor(nullptr);
    }
    // The trays still open (those outside the dock frames) are destroyed after the
    // preferences: they save to the settings folder, where the next start finds them.
    if (m_pPreferences)
        GUI::MTray::SetTrayFolder(m_pPreferences->settingspath.Value());
    // Views draw the scene: they go before it.
    delete m_pTabPanel;
    m_pTabPanel = nullptr;
    // Not deleted here: addTab made both views children of the tab panel, so they went with it.
    // The pointers are only reset.
    m_p3DView = nullptr;
    m_pUVView = nullptr;
    if (Scene *pScene = Kernel()->Scene())
    {
        // The scene stops being the current one before it is deleted, so nothing that runs during
        // its destruction is handed a half-destroyed scene as current.
        detail::MakeSceneCurrent(nullptr);
        delete pScene;
    }
    RemoveServices();
    delete m_pInterface;
    m_pInterface = nullptr;
    delete m_pPreferences;
    m_pPreferences = nullptr;
    Template::SetUserFolder(QString());
    if (s_pMainWindow == this)
        s_pMainWindow = nullptr;
}

void Kalvex::RotateCrashLogs()
{
    // Only the instance with an empty suffix writes kalvex.log, so only that one moves it aside;
    // the others use log names of their own.
    if (!kalvex::detail::InstanceSuffix().isEmpty())
        return;
    kalvex::detail::RotateCrashLog(m_pPreferences->temppath.Value(), m_pPreferences->logpath.Value());
}

QString Kalvex::CreateLogFiles()
{
    const QString sName = m_pPreferences->logpath.Value() + QStringLiteral("/kalvex") + kalvex::detail::InstanceSuffix() + QStringLiteral(".log");
    // Owned by the application object when there is one, so the log outlives this window and still
    // takes the lines its destructor writes.
    QObject *pOwner = QCoreApplication::instance() ? static_cast<QObject *>(QCoreApplication::instance()) : static_cast<QObject *>(this);
    auto *pLog = new kalvex::utils::LogFile(sName, true, pOwner);
    if (kalvex::detail::CurrentStartupSwitches().m_bBenchmark)
    {
        // Ownership forms a chain: the echo belongs to the log and, once opened, the output file
        // to the echo. If stdout cannot be opened, the file stays a child of the log and there is
        // no echo.
        auto *pOut = new QFile(pLog);
        if (pOut->open(stdout, QIODevice::WriteOnly))
        {
            auto *pEcho = new kalvex::utils::LogFile(pOut, false, pLog);
            pOut->setParent(pEcho);
            // A direct connection appends the line within the logging call itself, so the output
            // keeps the log's order and needs no event loop.
            connect(pLog, &kalvex::utils::LogFile::logged, pEcho, &kalvex::utils::LogFile::append, Qt::DirectConnection);
        }
    }
    return sName;
}

void Kalvex::ChooseDefaultMaterial()
{
    using namespace kalvex;
    AttributeEnumeration &cDefault = m_pPreferences->defaultmaterial;
    // The list is rebuilt from the registered classes before LoadSettings runs, so its entries
    // exist when stored preferences are read.
    cDefault.Clear();
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == Material::StaticClass() || !pClass->IsDerivedFrom(Material::StaticClass()))
            continue;
        Kernel()->Log(QStringLiteral("Possible material: %1\n").arg(pClass->DisplayName()));
        const unsigned iItem = cDefault.AddItem(pClass->Name());
        // The index that AddItem returned serves as the attribute's value. If no class of this
        // name is registered, no entry is selected here.
        if (pClass->Name() == QLatin1String("KVStandardMaterial"))
            cDefault.SetValue(int(iItem), 0);
    }
}

void Kalvex::InitializePlugins()
{
    using namespace kalvex;
    Kernel()->Log(QStringLiteral("Plugins in memory:\n"));
    for (uint32_t i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
    {
        const Plugin &cPlugin = Plugin::s_aPlugins[i];
        // The initialiser is optional. It runs before the plug-in's line is logged, so whatever it
        // logs itself comes ahead of that line.
        if (cPlugin.m_pInitialize)
            cPlugin.m_pInitialize();
        // The five texts go into one arg() call, which fills %2 to %6 in a single pass; a "%3"
        // inside a description is thus left as it is. The line has no end yet: the next call adds
        // the version, if any, and the line break.
        Kernel()->Log(QStringLiteral("\t%1: %2 - %3, Author: %4, URL: %5, Build time: %6")
                          .arg(i)
                          .arg(cPlugin.m_sName, cPlugin.m_sDescription, cPlugin.m_sAuthor, cPlugin.m_sURL, cPlugin.m_sBuildTime));
        Kernel()->Log(cPlugin.m_sVersion.isEmpty() ? QStringLiteral("\n") : QStringLiteral(", Version: %1\n").arg(cPlugin.m_sVersion));
    }
}

void Kalvex::CreateTabs()
{
    using namespace kalvex;
    m_pTabPanel = new GUI::TabPanel(this);
    detail::CurrentMainWindowParts().m_pViewTabs = m_pTabPanel;
    if (IsMapExtraction())
        m_pTabPanel->AddView(QStringLiteral("LogWindow"), QString(), false, tr("Log"));
    else
    {
        if (m_p3DView)
            m_pTabPanel->addTab(m_p3DView, tr("3D View"));
        m_pUVView = new GUI::UVView(m_pTabPanel, QStringLiteral("UV View"));
        m_pTabPanel->addTab(m_pUVView, QCoreApplication::translate("GUI::UVView", "UV View"));
        m_pTabPanel->AddView(QStringLiteral("ImageBrowserDialog"), QString(), false, tr("Image Browser"));
    }
    // Selects the 3D view if there is one, otherwise the UV view; in map extraction, the log.
    m_pTabPanel->setCurrentIndex(0);
    setCentralWidget(m_pTabPanel);
}

void Kalvex::UpdateWindowTitle()
{
    QString sTitle = QStringLiteral("%1 x64").arg(kalvex::ApplicationName());
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (pScene && !pScene->FileName().isEmpty())
        sTitle += QStringLiteral(" - ") + pScene->FileName();
    setWindowTitle(sTitle);
    kalvex::Kernel()->Log(QStringLiteral("%1, 64 bit\n").arg(kalvex::ApplicationName()));
}

bool Kalvex::Quit()
{
    // Set before close(), so that code running during the close can tell a quit from a plain close
    // by IsQuitting(). It is taken back when the close is refused.
    m_bQuitting = true;
    const bool bClosed = close();
    if (!bClosed)
        m_bQuitting = false;
    return bClosed;
}

bool Kalvex::AddMemoryBlock(qint64 iBlockSize)
{
    return kalvex::detail::AddMemoryBlock(iBlockSize);
}

quint64 Kalvex::FreeMemory()
{
    return kalvex::detail::AvailableMemory();
}

bool Kalvex::IsBusy() const
{
    return kalvex::detail::IsMainWindowBusy();
}

bool Kalvex::IsKvxLifeAvailable()
{
    return kalvex::detail::IsKvxLifeAvailable();
}

void Kalvex::closeEvent(QCloseEvent *pEvent)
{
    // The question comes before everything else: if the user stays, the brush is still held and no
    // settings file has been written.
    if (m_pInterface && m_pInterface->RefuseAfterSavePrompt(tr("Exit")))
    {
        pEvent->ignore();
        return;
    }
    if (m_pInterface)
        m_pInterface->ReleaseCurrentBrush();
    // The destructor calls neither of these two functions, so a window destroyed without being
    // closed does not store its settings and hotkeys.
    SaveSettings();
    SaveHotkeys();
    QMainWindow::closeEvent(pEvent);
}

void Kalvex::LoadSettings()
{
    kalvex::detail::SettingsFile::Load(*m_pPreferences);
}

void Kalvex::SaveSettings()
{
    kalvex::detail::SettingsFile::Save(*m_pPreferences);
}

void Kalvex::LoadHotkeys()
{
    kalvex::detail::HotkeysFile::Load(m_pPreferences->settingspath.Value());
}

void Kalvex::SaveHotkeys()
{
    // The folder is read from the preferences at each call, so a settingspath changed during the
    // session decides where the hotkeys are written.
    kalvex::detail::HotkeysFile::Save(m_pPreferences->settingspath.Value());
}

void Kalvex::InstallServices()
{
    kalvex::detail::InstallMainWindowServices(this);
    kalvex::HelpButton::SetDocumentationHandler(&kalvex::detail::OpenDocumentation);
}

void Kalvex::RemoveServices()
{
    // The handler is set on the HelpButton class, not on single buttons, so clearing it affects
    // them all. The two steps undo InstallServices in reverse order.
    kalvex::HelpButton::SetDocumentationHandler(nullptr);
    kalvex::detail::RemoveMainWindowServices(this);
}
