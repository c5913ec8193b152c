#include "app/InformationalSwitches.h"

#include "Error.h"
#include "app/CommandLineScan.h"
#include "app/Kalvex.h"
#include "app/StartupActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <algorithm>

namespace kalvex::detail {
namespace {

using Kind = StartupAction::Kind;

bool Prints(Kind eKind)
{
    return eKind == Kind::PrintAppVersion || eKind == Kind::PrintCutID || eKind == Kind::PrintHelp;
}

/// Actions that may run before the answer without a window system.
bool Harmless(Kind eKind)
{
    return eKind == Kind::Log || eKind == Kind::SetLocale;
}

/// A quick look at the raw arguments, so that an ordinary start builds no extra application.
bool NamesInformationalSwitch(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const QString sArgument = QString::fromLocal8Bit(argv[i]);
        for (const char *pName : {"-help", "--help", "-h", "-appversion", "-cutid"})
            if (sArgument == QLatin1String(pName))
                return true;
    }
    return false;
}

} // namespace

std::optional<int> AnswerInformationalSwitches(int argc, char **argv)
{
    if (!NamesInformationalSwitch(argc, argv))
        return std::nullopt;
    QStringList aArguments;
    for (int i = 0; i < argc; ++i)
        aArguments << QString::fromLocal8Bit(argv[i]);
    CommandLineScan cScan = ScanCommandLine(aArguments, 0);
    std::vector<StartupAction> &aActions = cScan.m_aActions;
    if (aActions.empty() || !Prints(aActions.back().m_eKind) ||
        !std::all_of(aActions.begin(), aActions.end() - 1, [](const StartupAction &cAction) { return Harmless(cAction.m_eKind); }))
        return std::nullopt;

    // No log is open for an answer: its switch lines would only reach the standard error.
    std::erase_if(aActions, [](const StartupAction &cAction) { return cAction.m_eKind == Kind::Log; });

    // A core application gives the program's folder, where the version text is read from.
    QCoreApplication cApplication(argc, argv);
    try
    {
        Kalvex::LoadAppResources();
    }
    catch (Error *pError)
    {
        pError->Report(QString());
        return -1;
    }
    return RunStartupActions(cScan, QDir::currentPath()).m_iExitCode;
}

} // namespace kalvex::detail
