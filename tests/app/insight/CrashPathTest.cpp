// The crash path, in child processes: each way of failing ends the probe by its signal, with
// "System exception" last in its log and one private report in the crash folder; the next
// start counts the crash and tells the user once; `-donthandleexceptions` writes nothing; no
// network call is made on the way.
#include "InsightFolders.h"

#include "app/BuildIdentifier.h"
#include "app/CrashHandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <sys/stat.h>

#include <csignal>

namespace {

// The defaults describe a run that never ended: they match neither a crash by signal nor a clean
// exit with code 0.
struct ProbeRun
{
    QProcess::ExitStatus m_eStatus = QProcess::NormalExit;
    // After a crash this holds the signal number, as QProcess reports it on Unix, and otherwise
    // the exit code.
    int m_iCode = -1;
    QString m_sLog;
    QString m_sOutput;
};

QString ProbeLogFile()
{
    return kalvex::test::InsightTestRoot() + QStringLiteral("/probe.log");
}

// The program can be replaced so that a tracer starts the probe; the probe's path and arguments
// then go into `aArguments`.
ProbeRun RunProbe(const QStringList &aArguments, const QString &sProgram = QStringLiteral(KALVEX_CRASH_PROBE))
{
    // Without this, a probe that dies before opening its log would be judged by the log of the run
    // before.
    QFile::remove(ProbeLogFile());
    QProcess cProcess;
    cProcess.start(sProgram, aArguments);
    ProbeRun cRun;
    if (!cProcess.waitForFinished(120'000))
    {
        // The killed process is waited for, so it is gone before the next run uses the same log
        // and folders.
        cProcess.kill();
        cProcess.waitForFinished();
        ADD_FAILURE() << "the probe did not end";
        return cRun;
    }
    cRun.m_eStatus = cProcess.exitStatus();
    cRun.m_iCode = cProcess.exitCode();
    cRun.m_sOutput = QString::fromLocal8Bit(cProcess.readAllStandardOutput());
    QFile cLog(ProbeLogFile());
    if (cLog.open(QIODevice::ReadOnly))
        cRun.m_sLog = QString::fromUtf8(cLog.readAll());
    return cRun;
}

// Gives an empty list when the folder does not exist, which the test without exception handling
// relies on.
QStringList Reports()
{
    return QDir(kalvex::detail::CrashReportFolder()).entryList(QDir::Files, QDir::Name);
}

class CrashPath : public testing::Test
{
protected:
    void SetUp() override
    {
#ifdef KALVEX_CRASH_PATH_SKIPPED
        GTEST_SKIP() << "the sanitizers own the fatal signals";
#endif
        // Reports and counts left by an earlier test would change the numbers expected here.
        kalvex::test::ClearInsightState();
    }
};

} // namespace

// Runs the probe once for each way of failing, then once more as a clean start that finds the
// report of the last failure.
TEST_F(CrashPath, EachFailureLeavesOnePrivateReportAndTheNextStartCountsIt)
{
    struct Case
    {
        const char *m_pMode;
        int m_iSignal;
        const char *m_pSignalLine;
        const char *m_pCause;
    };
    // An escaped exception ends in `std::terminate` and so in SIGABRT as well; the cause line is
    // what tells "throw" from "abort". The address is zero because the probe writes through a null
    // pointer.
    for (const Case &cCase : {Case{"segv", SIGSEGV, "Signal: 11 SIGSEGV\nAddress: 0x0000000000000000\n", nullptr},
                              Case{"abort", SIGABRT, "Signal: 6 SIGABRT\n", nullptr},
                              Case{"throw", SIGABRT, "Signal: 6 SIGABRT\n", "Cause: uncaught C++ exception std::runtime_error\n"}})
    {
        SCOPED_TRACE(cCase.m_pMode);
        // Cleared for each case, so exactly one report is expected each time and the start at the
        // end counts 1, not 3.
        kalvex::test::ClearInsightState();
        const ProbeRun cRun = RunProbe({ProbeLogFile(), QLatin1String(cCase.m_pMode)});
        EXPECT_EQ(cRun.m_eStatus, QProcess::CrashExit);
        EXPECT_EQ(cRun.m_iCode, cCase.m_iSignal);
        EXPECT_TRUE(cRun.m_sLog.endsWith(QStringLiteral("Probe started\nSystem exception\n"))) << qPrintable(cRun.m_sLog);

        const QStringList aReports = Reports();
        ASSERT_EQ(aReports.size(), 1);
        EXPECT_TRUE(aReports[0].startsWith(QStringLiteral("kalvex-crash-")));
        const QString sFolder = kalvex::detail::CrashReportFolder();
        struct stat cFolder{}, cFile{};
        // `lstat` does not follow links, so a symbolic link in place of the folder or the report
        // is seen as a link; `S_ISREG` below then fails.
        ASSERT_EQ(lstat(QFile::encodeName(sFolder).constData(), &cFolder), 0);
        ASSERT_EQ(lstat(QFile::encodeName(sFolder + u'/' + aReports[0]).constData(), &cFile), 0);
        // The mask drops the file type bits and leaves the permissions: the owner alone may enter
        // the folder and read or write the report.
        EXPECT_EQ(cFolder.st_mode & 0777, 0700u);
        EXPECT_EQ(cFile.st_mode & 0777, 0600u);
        EXPECT_TRUE(S_ISREG(cFile.st_mode));

        QFile cReport(sFolder + u'/' + aReports[0]);
        ASSERT_TRUE(cReport.open(QIODevice::ReadOnly));
        const QString sReport = QString::fromLatin1(cReport.readAll());
        EXPECT_TRUE(sReport.startsWith(QStringLiteral("Kalvex crash report\n") + QLatin1String(cCase.m_pSignalLine)))
            << qPrintable(sReport);
        EXPECT_TRUE(sReport.contains(QStringLiteral("\nThread: ")));
        EXPECT_TRUE(sReport.contains(QStringLiteral("\nBuild: ") + kalvex::detail::BuildIdentifier() + u'\n'));
        EXPECT_TRUE(sReport.contains(QRegularExpression(QStringLiteral("\nTime: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC\n"))));
        if (cCase.m_pCause)
        {
            EXPECT_TRUE(sReport.contains(QLatin1String(cCase.m_pCause)));
        }
        // At least one frame below the heading.
        const qsizetype iBacktrace = sReport.indexOf(QStringLiteral("Backtrace:\n"));
        ASSERT_GE(iBacktrace, 0);
        // "Backtrace:\n" has 11 characters, so more than 12 means that at least two characters
        // follow the heading.
        EXPECT_GT(sReport.size(), iBacktrace + 12);
    }

    // The next start counts the last crash and tells of it once; the report is kept, counted.
    const ProbeRun cStart = RunProbe({ProbeLogFile(), QStringLiteral("start")});
    EXPECT_EQ(cStart.m_eStatus, QProcess::NormalExit);
    EXPECT_EQ(cStart.m_sOutput, QStringLiteral("CrashCount 1\n"));
    EXPECT_EQ(cStart.m_sLog.count(QStringLiteral("An unknown error has occurred while performing the operation.\nWe are sorry "
                                                 "for the inconvenience.")),
              1)
        << qPrintable(cStart.m_sLog);
    const QStringList aReports = Reports();
    // Still one file: the counted report is renamed, not copied.
    ASSERT_EQ(aReports.size(), 1);
    EXPECT_TRUE(aReports[0].endsWith(QStringLiteral(".counted.txt")));
}

TEST_F(CrashPath, WithoutExceptionHandlingNothingIsWritten)
{
    const ProbeRun cRun = RunProbe({ProbeLogFile(), QStringLiteral("segv"), QStringLiteral("-donthandleexceptions")});
    // With handling switched off the process must still die by the signal itself.
    EXPECT_EQ(cRun.m_eStatus, QProcess::CrashExit);
    EXPECT_EQ(cRun.m_iCode, SIGSEGV);
    EXPECT_FALSE(cRun.m_sLog.contains(QStringLiteral("System exception")));
    EXPECT_TRUE(Reports().isEmpty());
}

TEST_F(CrashPath, MakesNoNetworkCall)
{
#ifndef KALVEX_STRACE
    GTEST_SKIP() << "no strace";
#else
    const QString sTrace = kalvex::test::InsightTestRoot() + QStringLiteral("/network.trace");
    QFile::remove(sTrace);
    // `-f` also follows threads and child processes, so a call made by a helper process would show
    // up in the trace.
    const ProbeRun cRun = RunProbe({QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=network"),
                                    QStringLiteral("-o"), sTrace, QStringLiteral(KALVEX_CRASH_PROBE), ProbeLogFile(),
                                    QStringLiteral("segv")},
                                   QStringLiteral(KALVEX_STRACE));
    QFile cTrace(sTrace);
    // Where tracing is not permitted, the trace is missing or the probe never reaches its crash;
    // the test is skipped then, as it could prove nothing.
    if (!cTrace.open(QIODevice::ReadOnly) || !cRun.m_sLog.contains(QStringLiteral("System exception")))
        GTEST_SKIP() << "the probe cannot be traced here";
    const QString sCalls = QString::fromLatin1(cTrace.readAll());
    // Shows that the trace reaches the crash; an empty trace would pass the checks below without
    // meaning anything.
    EXPECT_TRUE(sCalls.contains(QStringLiteral("SIGSEGV"))) << qPrintable(sCalls);
    for (const char *pCall : {"socket(", "connect(", "sendto(", "sendmsg("})
        EXPECT_FALSE(sCalls.contains(QLatin1String(pCall))) << qPrintable(sCalls);
#endif
}
