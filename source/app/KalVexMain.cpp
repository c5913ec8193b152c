// The start-up entry: the application object, the resources, the working and temporary
// folders, the command line's switches, the main window and the event loop.
#include "KalVexMain.h"

#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Template.h"
#include "app/AppResources.h"
#include "app/ApplicationEventFilter.h"
#include "app/ApplicationVersion.h"
#include "app/BenchmarkFolder.h"
#include "app/DocumentsFolder.h"
#include "app/Kalvex.h"
#include "app/MemoryLimitSwitch.h"
#include "app/StartupSwitches.h"
#include "app/ImportHandOver.h"
#include "app/TemporaryFolder.h"
#include "foundation/Interactivity.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

#include <memory>

namespace {

struct CommandLine
{
    kalvex::detail::StartupSwitches m_cSwitches;
    bool m_bTest = false;
    QString m_sWorkDir;
    QString m_sLimitMemory;
    QString m_sBenchmarkFolder;
};

// Reads the minus switches; other arguments (file names to open) are left to the window.
CommandLine ReadCommandLine(const QStringList &aArguments)
{
    CommandLine cLine;
    for (qsizetype i = 1; i < aArguments.size(); ++i)
    {
        const QString &sArgument = aArguments[i];
        auto Next = [&]() { return i + 1 < aArguments.size() ? aArguments[++i] : QString(); };
        if (sArgument == QLatin1String("-test") || sArgument == QLatin1String("-testing"))
            cLine.m_bTest = true;
        else if (sArgument == QLatin1String("-quiet"))
            cLine.m_cSwitches.m_bQuiet = true;
        else if (sArgument == QLatin1String("-benchmark"))
            cLine.m_cSwitches.m_bBenchmark = true;
        else if (sArgument == QLatin1String("-savebenchmark"))
            cLine.m_cSwitches.m_bSaveBenchmark = true;
        else if (sArgument == QLatin1String("-savetest"))
            cLine.m_cSwitches.m_bSaveTest = true;
        else if (sArgument == QLatin1String("-mapextraction"))
            cLine.m_cSwitches.m_bMapExtraction = true;
        else if (sArgument == QLatin1String("-softbrush"))
            cLine.m_cSwitches.m_bSoftBrush = true;
        else if (sArgument == QLatin1String("-capture3dview"))
            cLine.m_cSwitches.m_bCapture3DView = true;
        else if (sArgument == QLatin1String("-workdir"))
            cLine.m_sWorkDir = Next();
        else if (sArgument == QLatin1String("-limitmemory"))
            cLine.m_sLimitMemory = Next();
        else if (sArgument == QLatin1String("-benchmarkfolder"))
            cLine.m_sBenchmarkFolder = Next();
    }
    return cLine;
}

// The data folder the preferences will choose unless their paths file names another one.
QString DefaultDataFolder()
{
    const QString sVariable = qEnvironmentVariable("KALVEX_DATA_PATH");
    if (!sVariable.isEmpty())
        return sVariable;
    return kalvex::detail::DocumentsFolder() + QStringLiteral("/Kalvex/") + kalvex::detail::ApplicationVersionFolder() + QStringLiteral("/data");
}

} // namespace

int KalVexMain(int argc, char **argv)
{
    using namespace kalvex;
    QApplication cApplication(argc, argv);
    const QStringList aArguments = QCoreApplication::arguments();
    const CommandLine cLine = ReadCommandLine(aArguments);
    try
    {
        detail::LoadAppResources(QCoreApplication::applicationDirPath());
        QCoreApplication::setOrganizationName(QStringLiteral("Kalvex"));
        QCoreApplication::setApplicationName(ApplicationName());

        const QString sWorkDir = cLine.m_sWorkDir.isEmpty() ? QCoreApplication::applicationDirPath() : cLine.m_sWorkDir;
        if (!QDir::setCurrent(sWorkDir))
            Kernel()->Log(QStringLiteral("Cannot change to the working folder %1\n").arg(sWorkDir));
        detail::SetBenchmarkFolder(cLine.m_sBenchmarkFolder);
        Template::SetFolderSettled(true);

        const QString sTemporary = detail::SettleTemporaryFolder(DefaultDataFolder());
        if (sTemporary.isEmpty())
            throw new Error(QStringLiteral("Cannot create the temporary folder"), Error::ecGeneral, nullptr, nullptr, 0);
        detail::SetApplicationTemporaryFolder(sTemporary);
        // A start that only brings a file hands it to the instance that runs already.
        if (detail::HandOverImport(aArguments, sTemporary))
            return 0;

        if (!cLine.m_sLimitMemory.isEmpty())
            detail::SetMemoryLimitFromText(cLine.m_sLimitMemory.toLatin1().constData());
        detail::SetTestMode(cLine.m_bTest);
        detail::SetCommandRecording(cLine.m_cSwitches.m_bSaveBenchmark || cLine.m_cSwitches.m_bSaveTest);
        detail::SetStartupSwitches(cLine.m_cSwitches);
        detail::SetNonInteractive(cLine.m_bTest || cLine.m_cSwitches.m_bBenchmark || cLine.m_cSwitches.m_bSaveBenchmark ||
                                  cLine.m_cSwitches.m_bSaveTest);
        detail::InstallApplicationEventFilter();

        int iResult = 0;
        {
            auto pWindow = std::make_unique<Kalvex>(nullptr, "Kalvex");
            pWindow->UpdateWindowTitle();
            iResult = QApplication::exec();
        }
        QFile::remove(detail::ApplicationTemporaryFolder() + QStringLiteral("/fakeCommandPort"));
        return iResult;
    }
    catch (Error *pError)
    {
        pError->Report(QString());
        return 1;
    }
}
