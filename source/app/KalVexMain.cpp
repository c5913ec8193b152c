// The start-up entry: the whole life of the application, from the style and the application
// object through the command line, the folders and the main window to the event loop (or a
// benchmark run) and the ordered shut-down. What it needs of parts it does not own goes
// through `StartupServices`, so that each step is tested in-process.
#include "KalVexMain.h"

#include "ApplicationResources.h"
#include "Error.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Template.h"
#include "app/ApplicationStyle.h"
#include "app/Kalvex.h"
#include "app/KalvexApplication.h"
#include "app/CommandLineScan.h"
#include "app/EnvironmentFile.h"
#include "app/InformationalSwitches.h"
#include "app/KalvexSplash.h"
#include "objectmodel/LoadTimeObjects.h"
#include "app/OutOfMemoryHandler.h"
#include "app/SecondInstance.h"
#include "app/StartupActions.h"
#include "app/StartupFolders.h"
#include "app/StartupServices.h"
#include "app/WindowLayoutFile.h"
#include "foundation/Interactivity.h"
#include "foundation/StartupOptions.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace kalvex::detail {
namespace {

// The event that has the application object show the usage-data opt-in dialog once the
// event loop runs.
constexpr QEvent::Type s_eInsightDlgShowEvent = QEvent::Type(2101);

// Deletes the main window; whatever its deletion throws is said on standard output, and
// shut-down goes on.
void DeleteMainWindow(std::unique_ptr<QMainWindow> &pWindow)
{
    try
    {
        StartupServices::Current().DeleteMainWindow(pWindow.release());
    }
    catch (Error *pError)
    {
        pError->Discard();
        std::puts("Error occured on shutdown. Failed to properly delete Kalvex application.");
    }
    catch (...)
    {
        // Any other exception: the same line, since nothing more is known about it.
        std::puts("Error occured on shutdown. Failed to properly delete Kalvex application.");
    }
    std::fflush(stdout);
}

// Everything of a start up to the event loop. Returns the exit code when start-up ends
// here, else sets outWindow.
std::optional<int> StartUp(int argc, char **argv, std::unique_ptr<QMainWindow> &outWindow)
{
    StartupServices &cServices = StartupServices::Current();
    const QString sApplicationFolder = QCoreApplication::applicationDirPath();
    try
    {
        Kalvex::LoadAppResources();
    }
    catch (Error *pError)
    {
        // Everything after this needs the version text: a start without it cannot go on.
        pError->Report(QString());
        return -1;
    }
    QApplication::setPalette(QApplication::style()->standardPalette());
    QCoreApplication::setOrganizationName(QStringLiteral("Orvantis"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvex-") + VersionText());
    ReadEnvironmentFile(sApplicationFolder);

    const QString sStartupFolder = QDir::currentPath();
    SettleWorkingFolder(sApplicationFolder);
    Template::SetFolderSettled(true);

    if (!cServices.HasOpenGL())
    {
        qCritical("This system has no OpenGL support. Exiting.");
        return -1;
    }

    StartupOptions cOptions;
    cOptions.documentsFolder = ProductDocumentsFolder();
    cOptions.tempFolder = StartupTemporaryFolder(cOptions.documentsFolder, VersionText());
    MakeTemporaryFolder(cOptions.tempFolder);
    const int iPseudoMode = qEnvironmentVariable("KALVEX_PSEUDOTRANS_MODE").toInt();
    const QString sPseudoValue = qEnvironmentVariable("KALVEX_PSEUDOTRANS_VALUE");

    QStringList aArguments;
    for (int i = 0; i < argc; ++i)
        aArguments << QString::fromLocal8Bit(argv[i]);
    CommandLineScan cScan = ScanCommandLine(aArguments, iPseudoMode, cOptions);
    // Boxes of a test or a playback run become log lines, so nothing waits for a user.
    if (cScan.m_cOptions.testMode || cScan.m_cOptions.benchmark)
        SetNonInteractive(true);
    SetStartupOptions(cScan.m_cOptions);
    static QString s_sStartupFiles;
    s_sStartupFiles = FromStartupFolder(cScan.m_sStartupFiles, sStartupFolder);
    StartupActionResult cActions = RunStartupActions(cScan, sStartupFolder);
    if (cActions.m_iExitCode)
        return cActions.m_iExitCode;
    StartupOptions cRun = CurrentStartupOptions();
    cRun.pendingFiles = &s_sStartupFiles;
    SetStartupOptions(cRun);
    SetCommandRecording(cRun.recordBenchmark);
    // The script is recorded into the file the switch named (or the dialog chose).
    if (cRun.recordBenchmark && !cRun.scriptFile.isEmpty())
        s_sBenchmarkScriptName = cRun.scriptFile;

    // A negative length installs no pseudo-translation.
    const int iPseudoLength = std::min(cScan.m_iPseudoLength, 64);
    cServices.LoadTranslators(iPseudoLength, sPseudoValue.left(1));
    if (!cServices.RunStartupChecks())
        return -1;
    CreateSplash(cRun.documentsFolder + QStringLiteral("/KalvexCommunity/splash/") + VersionText() +
                 QStringLiteral("/splashScreen.png"));
    if (KalvexSplash *pSplash = Splash())
        pSplash->show();
    InstallOutOfMemoryHandler();

    cServices.ClearHeldButtons();
    utils::LogFile::Log(QStringLiteral("Loading Kalvex\n"));
    ShowSplashMessage("Loading application...");
    try
    {
        outWindow.reset(cServices.CreateMainWindow());
    }
    catch (Error *pError)
    {
        CloseSplash();
        if (pError == &Error::s_cBadAlloc)
        {
            pError->Discard();
            qCritical("Cannot create application main window.");
        }
        else
            pError->Report(QString());
        return -1;
    }
    ShowSplashMessage("Loading application...");

    if (!cActions.m_sImportFile.isEmpty())
    {
        try
        {
            cServices.OpenFile(cActions.m_sImportFile);
        }
        catch (Error *pError)
        {
            pError->Report(QString());
        }
    }
    if (!cRun.benchmark && !cRun.recordBenchmark)
    {
        utils::LogFile::Log(QStringLiteral("Loading preferences\n"));
        ShowSplashMessage("Loading preferences...");
        RestoreWindowLayout(*outWindow, cServices.SettingsFolder());
    }
    cServices.UpdateWindowTitle(outWindow.get());
    DialogServices::Current().RefreshSceneInfo();
    // Files the system asked to open meanwhile made the start quiet.
    cRun = CurrentStartupOptions();
    cRun.pendingFiles = nullptr;
    SetStartupOptions(cRun);
    const QString sStartupFiles = s_sStartupFiles;
    if (!sStartupFiles.isEmpty())
    {
        try
        {
            cServices.OpenFile(sStartupFiles);
        }
        catch (Error *pError)
        {
            pError->Report(QString());
        }
    }
    CloseSplash();
    InsightModule::Instance().Initialize();
    if (!cRun.benchmark)
        QCoreApplication::postEvent(qApp, new QEvent(s_eInsightDlgShowEvent));
    return std::nullopt;
}

// Holds one level of event dispatch from the first step of start-up to the event loop, so
// that the events start-up delivers (progress passes, dialogs) run no deferred node event;
// the requests made meanwhile run after the first event of the loop.
class StartupDispatchHold
{
public:
    StartupDispatchHold() { EnterEventDispatch(); }
    ~StartupDispatchHold() { Release(); }
    StartupDispatchHold(const StartupDispatchHold &) = delete;
    StartupDispatchHold &operator=(const StartupDispatchHold &) = delete;
    void Release()
    {
        if (std::exchange(m_bHeld, false))
            LeaveEventDispatchWithoutDelivery();
    }

private:
    bool m_bHeld = true;
};

// A benchmark run: plays the script in a view of fixed size and reports, without the event loop.
int RunBenchmark(QMainWindow &cWindow)
{
    StartupServices &cServices = StartupServices::Current();
    const StartupOptions &cOptions = CurrentStartupOptions();
    if (QWidget *pView = cServices.View3D(&cWindow))
        pView->setFixedSize(1000, 800);
    QString sResult;
    try
    {
        sResult = cServices.PlayScript(cOptions.scriptFile);
    }
    catch (Error *pError)
    {
        pError->Report(QString());
    }
    const bool bPrint = !cOptions.benchmarkFolder.isEmpty();
    const QString sReport = cServices.BenchmarkReport(&cWindow, sResult, !bPrint);
    if (bPrint)
    {
        std::printf("\n\n**** Start Benchmark output ****\n\n%s\n\n**** End Benchmark output ****\n\n",
                    sReport.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace
} // namespace kalvex::detail

int KalVexMain(int argc, char **argv)
{
    using namespace kalvex;
    using namespace kalvex::detail;
    if (const std::optional<int> iAnswered = AnswerInformationalSwitches(argc, argv))
        return *iAnswered;
    StartupDispatchHold cHold;
    InstallApplicationStyle();
    // Every OpenGL view shares its textures and buffers with the others, also across windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Declared before the window, so that the window always goes first.
    auto pApplication = std::make_unique<KalvexApplication>(argc, argv);
    std::unique_ptr<QMainWindow> pWindow;
    if (const std::optional<int> iEnd = StartUp(argc, argv, pWindow))
        return *iEnd;

    StartupServices &cServices = StartupServices::Current();
    int iResult = 0;
    if (CurrentStartupOptions().benchmark)
        iResult = RunBenchmark(*pWindow);
    else
    {
        cHold.Release();
        InsightModule::Instance().ReportHelpLocation();
        try
        {
            iResult = cServices.RunEventLoop();
        }
        catch (Error *pError)
        {
            Kernel()->MessageBox(Kernel::mtCritical, kalvex::ApplicationTitle(),
                                 StartupText("Unhandled exception: %1").arg(pError->Message()));
            pError->Discard();
            cServices.ClearHeldButtons();
            DeleteMainWindow(pWindow);
            return -1;
        }
        if (!CurrentStartupOptions().recordBenchmark)
            SaveWindowLayout(*pWindow, cServices.SettingsFolder());
    }
    DeleteMainWindow(pWindow);
    if (IsOnlyInstance(nullptr))
        QFile::remove(CurrentStartupOptions().tempFolder + QStringLiteral("/fakeCommandPort"));
    InsightModule::Instance().Shutdown();
    return iResult;
}
