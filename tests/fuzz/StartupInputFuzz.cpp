// libFuzzer target of what start-up reads from outside: the bytes before the first zero byte
// are a command line (one argument a line), scanned into start-up options; the bytes after it
// are the "maps" listing of a process in a process folder of the target's own, read into a
// process list. A crash, a sanitizer report or any exception is a finding.
#include "FuzzHarness.h"
#include "app/CModuleInstance.h"
#include "app/CTaskManager.h"
#include "app/CommandLineScan.h"
#include "app/MemoryLimitSwitch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

QString &ProcFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-startup-fuzz-%2/1/maps"));
    // One process "1" running this very program, whose maps listing is the input.
    ProcFolder() = QFileInfo(fuzz::InputFile()).dir().absolutePath() + QStringLiteral("/..");
    QDir().mkpath(ProcFolder() + QStringLiteral("/1"));
    QFile::link(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), ProcFolder() + QStringLiteral("/1/exe"));
    std::atexit([] { QDir(ProcFolder()).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const QByteArray aBytes(reinterpret_cast<const char *>(pData), qsizetype(iSize));
    const qsizetype iZero = aBytes.indexOf('\0');
    const QByteArray aCommandLine = iZero < 0 ? aBytes : aBytes.left(iZero);
    const QStringList aArguments = QString::fromLocal8Bit(aCommandLine).split(QLatin1Char('\n'));
    const kalvex::detail::CommandLineScan cScan = kalvex::detail::ScanCommandLine(aArguments, 0);
    for (const kalvex::detail::StartupAction &cAction : cScan.m_aActions)
        kalvex::detail::ParseMemoryLimit(cAction.m_sValue);

    if (iZero >= 0 && fuzz::WriteInputFile(pData + iZero + 1, iSize - size_t(iZero) - 1))
    {
        kalvex::detail::CTaskManager cTasks(ProcFolder());
        cTasks.Populate();
        for (unsigned i = 0; i < cTasks.GetProcessCount(); ++i)
        {
            const kalvex::detail::CExeModuleInstance *pProcess = cTasks.GetProcessByIndex(i);
            for (unsigned m = 0; m < pProcess->GetModuleCount(); ++m)
                pProcess->GetModuleByIndex(m)->GetBaseName();
        }
    }
    return 0;
}
