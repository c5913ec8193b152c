// A small program of the crash-path tests: starts the usage-data module as the application
// does (settings and folders from the environment the test gives it, the log in the file named
// first), then fails in the way named second: "segv" writes through a null pointer, "abort"
// aborts, "throw" lets a C++ exception escape; "start" is a clean next start that prints the
// crash count after the module has told of an earlier crash. Further arguments: the
// switch "-donthandleexceptions".
#include "InsightModule.h"
#include "LogFile.h"
#include "app/SessionMetrics.h"
#include "foundation/Interactivity.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QCoreApplication>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    // No core files from the intended crashes.
    const rlimit cNoCore{0, 0};
    setrlimit(RLIMIT_CORE, &cNoCore);

    QCoreApplication cApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvantis"));
    QCoreApplication::setApplicationName(QStringLiteral("KalvexInsightTest"));
    kalvex::detail::SetNonInteractive(true);
    kalvex::utils::LogFile cLog(QString::fromLocal8Bit(argv[1]), true);
    kalvex::detail::StartupOptions cOptions;
    cOptions.testMode = true;
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], "-donthandleexceptions") == 0)
            cOptions.handleExceptions = false;
    kalvex::detail::SetStartupOptions(cOptions);

    kalvex::InsightModule &cModule = kalvex::InsightModule::Instance();
    cModule.Initialize();
    kalvex::utils::LogFile::Log(QStringLiteral("Probe started\n"));
    const char *pMode = argv[2];
    if (std::strcmp(pMode, "segv") == 0)
    {
        static int *volatile s_pNull = nullptr;
        *s_pNull = 1;
    }
    else if (std::strcmp(pMode, "abort") == 0)
        std::abort();
    else if (std::strcmp(pMode, "throw") == 0)
        throw std::runtime_error("nobody catches this");
    else if (std::strcmp(pMode, "start") == 0)
    {
        cModule.CheckPreviousClose();
        std::printf("CrashCount %u\n", kalvex::SessionMetrics::Instance().CrashCount());
        cModule.Shutdown();
        return 0;
    }
    return 3;
}
