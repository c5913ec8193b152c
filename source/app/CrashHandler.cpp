#include "app/CrashHandler.h"

#include "InsightModule.h"
#include "app/CrashText.h"
#include "app/SessionMetrics.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace kalvex::detail {
namespace {

// The state the handler reads, filled once at installation and never freed.
struct CrashState
{
    int m_iFolder = -1;
    int m_iLog = -1;
    char m_aBuild[64] = {};
    int64_t m_iCreation = 0; ///< process start, 100 ns since the epoch
    const SessionMetrics *m_pMetrics = nullptr;
    char m_aCause[256] = {}; ///< set by the terminate handler before it aborts
};

CrashState s_cCrashState;
bool s_bCrashHandlerInstalled = false;
std::atomic<long> s_iCrashingThread{0};

constexpr int s_aCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t s_iCrashStackSize = 64 * 1024;
alignas(16) char s_aCrashStack[s_iCrashStackSize];

void WriteAll(int iDescriptor, const char *pData, std::size_t iSize)
{
    while (iSize > 0)
    {
        const ssize_t iWritten = write(iDescriptor, pData, iSize);
        if (iWritten < 0 && errno == EINTR)
            continue;
        if (iWritten <= 0)
            return;
        pData += iWritten;
        iSize -= std::size_t(iWritten);
    }
}

void WriteText(int iDescriptor, const CrashText &cText)
{
    WriteAll(iDescriptor, cText.Data(), cText.Size());
}

int64_t CrashClock(clockid_t eClock)
{
    timespec cTime{};
    clock_gettime(eClock, &cTime);
    return int64_t(cTime.tv_sec) * 10'000'000 + cTime.tv_nsec / 100;
}

const char *CrashSignalName(int iSignal)
{
    switch (iSignal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Creates the report file under a name no other file has: the prefix, the UTC time, the
// process id, and a number when that name is taken. Never follows a link.
int CreateCrashReportFile(int64_t iSeconds)
{
    for (int iAttempt = 0; iAttempt < 100; ++iAttempt)
    {
        CrashText cName;
        cName.Append(s_pCrashReportPrefix);
        cName.Append("-");
        cName.AppendDecimal(iSeconds);
        cName.Append("-");
        cName.AppendDecimal(getpid());
        if (iAttempt)
        {
            cName.Append("-");
            cName.AppendDecimal(iAttempt);
        }
        cName.Append(".txt");
        char aName[CrashText::s_iCapacity + 1] = {};
        std::memcpy(aName, cName.Data(), cName.Size());
        const int iFile = openat(s_cCrashState.m_iFolder, aName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 0600);
        if (iFile >= 0 || errno != EEXIST)
            return iFile;
    }
    return -1;
}

void CrashSignalHandler(int iSignal, siginfo_t *pInfo, void *)
{
    const long iThread = long(syscall(SYS_gettid));
    long iFirst = 0;
    if (s_iCrashingThread.compare_exchange_strong(iFirst, iThread))
        InsightModule::UnhandledExceptionFilter(iSignal, pInfo ? pInfo->si_addr : nullptr);
    else if (iFirst != iThread)
    {
        // Another thread is writing its report: give it time to end the process.
        const timespec cWait{10, 0};
        nanosleep(&cWait, nullptr);
    }
    // The action is the default one again (SA_RESETHAND): the signal, raised again, ends the
    // process as soon as this handler returns.
    raise(iSignal);
}

void CrashTerminateHandler()
{
    // Not a signal handler: the exception's type may be named here, then abort reports.
    std::strncpy(s_cCrashState.m_aCause, "uncaught C++ exception", sizeof s_cCrashState.m_aCause - 1);
    if (const std::type_info *pType = abi::__cxa_current_exception_type())
    {
        int iStatus = 0;
        char *pName = abi::__cxa_demangle(pType->name(), nullptr, nullptr, &iStatus);
        const std::size_t iUsed = std::strlen(s_cCrashState.m_aCause);
        std::strncat(s_cCrashState.m_aCause, " ", sizeof s_cCrashState.m_aCause - iUsed - 1);
        std::strncat(s_cCrashState.m_aCause, iStatus == 0 && pName ? pName : pType->name(),
                     sizeof s_cCrashState.m_aCause - iUsed - 2);
        std::free(pName);
    }
    std::abort();
}

// Makes the folder (mode 0700) and opens it; -1 unless it is a real folder of this user.
// A folder that other users could read or enter is made private.
int OpenPrivateFolder(const QString &sFolder)
{
    QDir().mkpath(QFileInfo(sFolder).path());
    const QByteArray aPath = QFile::encodeName(sFolder);
    if (mkdir(aPath.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int iFolder = open(aPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (iFolder < 0)
        return -1;
    struct stat cStat{};
    if (fstat(iFolder, &cStat) != 0 || !S_ISDIR(cStat.st_mode) || cStat.st_uid != geteuid() ||
        ((cStat.st_mode & 077) && fchmod(iFolder, 0700) != 0))
    {
        close(iFolder);
        return -1;
    }
    return iFolder;
}

} // namespace

QString CrashReportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/crash");
}

bool IsCrashHandlerInstalled()
{
    return s_bCrashHandlerInstalled;
}

bool InstallCrashHandler(const CrashHandlerSetup &cSetup)
{
    if (s_bCrashHandlerInstalled)
        return true;
    const int iFolder = OpenPrivateFolder(cSetup.m_sFolder);
    if (iFolder < 0)
        return false;
    s_cCrashState.m_iFolder = iFolder;
    s_cCrashState.m_iLog = cSetup.m_iLogDescriptor;
    const QByteArray aBuild = cSetup.m_sBuild.toLatin1().left(sizeof s_cCrashState.m_aBuild - 1);
    std::memcpy(s_cCrashState.m_aBuild, aBuild.constData(), std::size_t(aBuild.size()));
    s_cCrashState.m_pMetrics = cSetup.m_pMetrics;
    ProcessTimes cTimes;
    s_cCrashState.m_iCreation = ReadProcessTimes(cTimes) ? cTimes.m_iCreation : CrashClock(CLOCK_REALTIME);

    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void *aFrames[4];
    backtrace(aFrames, 4);

    stack_t cStack{};
    cStack.ss_sp = s_aCrashStack;
    cStack.ss_size = s_iCrashStackSize;
    sigaltstack(&cStack, nullptr);
    struct sigaction cAction{};
    cAction.sa_sigaction = &CrashSignalHandler;
    sigemptyset(&cAction.sa_mask);
    cAction.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int iSignal : s_aCrashSignals)
        sigaction(iSignal, &cAction, nullptr);
    std::set_terminate(&CrashTerminateHandler);
    s_bCrashHandlerInstalled = true;
    return true;
}

void WriteCrashLogLine()
{
    static const char s_aLine[] = "System exception\n";
    WriteAll(s_cCrashState.m_iLog >= 0 ? s_cCrashState.m_iLog : STDERR_FILENO, s_aLine, sizeof s_aLine - 1);
}

bool WriteCrashReport(int iSignal, const void *pFaultAddress)
{
    if (s_cCrashState.m_iFolder < 0)
        return false;
    const int64_t iNow = CrashClock(CLOCK_REALTIME);
    const int iFile = CreateCrashReportFile(iNow / 10'000'000);
    if (iFile < 0)
        return false;
    // Only the times since the last accounting: the earlier part of the session is counted.
    const int64_t iElapsed = iNow - s_cCrashState.m_iCreation;
    const int64_t iProcessor = CrashClock(CLOCK_PROCESS_CPUTIME_ID);
    const SessionMetrics *pMetrics = s_cCrashState.m_pMetrics;
    const int64_t iUptime = iProcessor - (pMetrics ? pMetrics->AccountedProcessorTime() : 0);
    const int64_t iCalendarUptime = iElapsed - (pMetrics ? pMetrics->AccountedElapsedTime() : 0);

    CrashText cText;
    cText.Append("Kalvex crash report\nSignal: ");
    cText.AppendDecimal(iSignal);
    cText.Append(" ");
    cText.Append(CrashSignalName(iSignal));
    cText.Append("\nAddress: ");
    cText.AppendHex(uint64_t(reinterpret_cast<uintptr_t>(pFaultAddress)));
    cText.Append("\nThread: ");
    cText.AppendDecimal(long(syscall(SYS_gettid)));
    cText.Append("\nBuild: ");
    cText.Append(s_cCrashState.m_aBuild);
    cText.Append("\nTime: ");
    cText.AppendUtcTime(iNow / 10'000'000);
    cText.Append("\n");
    WriteText(iFile, cText);
    cText.Clear();
    cText.Append("Uptime: ");
    cText.AppendDecimal(iUptime > 0 ? iUptime : 0);
    cText.Append("\nCalendarUptime: ");
    cText.AppendDecimal(iCalendarUptime > 0 ? iCalendarUptime : 0);
    cText.Append("\nSessionLength: ");
    cText.AppendDecimal(iElapsed / 10'000'000);
    cText.Append("\n");
    if (s_cCrashState.m_aCause[0])
    {
        cText.Append("Cause: ");
        cText.Append(s_cCrashState.m_aCause);
        cText.Append("\n");
    }
    cText.Append("Backtrace:\n");
    WriteText(iFile, cText);
    void *aFrames[64];
    const int iFrames = backtrace(aFrames, 64);
    backtrace_symbols_fd(aFrames, iFrames, iFile);
    close(iFile);
    return true;
}

} // namespace kalvex::detail
