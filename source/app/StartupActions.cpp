/*
 * Runs the scanned command-line actions in turn against a working copy of the start-up options.
 * Each round changes the copy or the result and then stores the copy, so an action's results are
 * in force before the next one runs. An action that sets an exit code ends the loop and the
 * remaining actions are dropped. Import and benchmark paths count from the start-up folder,
 * because the current folder may have changed by then.
 */
#include "app/StartupActions.h"

#include "ApplicationResources.h"
#include "Attribute.h"
#include "Kernel.h"
#include "LogFile.h"
#include "app/BuildIdentifier.h"
#include "app/CommandLineScan.h"
#include "app/SecondInstance.h"
#include "app/StartupFolders.h"
#include "app/TestDefinition.h"
#include "app/StartupServices.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QLocale>

#include <cstdio>

namespace kalvex::detail {
namespace {

using Kind = StartupAction::Kind;

// An answer for scripts and the build system: on standard output.
void Print(const char *pFormat, const QString &sText)
{
    // pFormat must hold exactly one %s. The text goes in as an argument, so a percent sign in it
    // is printed as it stands.
    std::printf(pFormat, sText.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

QString FromStartupFolder(const QString &sPath, const QString &sStartupFolder)
{
    // An empty path stays empty, since absoluteFilePath() would turn it into the folder itself.
    // With the folder /home/a, in/b.kvx gives /home/a/in/b.kvx, while an absolute path is kept.
    return sPath.isEmpty() ? sPath : QDir(sStartupFolder).absoluteFilePath(sPath);
}

StartupActionResult RunStartupActions(const CommandLineScan &cScan, const QString &sStartupFolder)
{
    StartupActionResult cResult;
    StartupOptions cOptions = CurrentStartupOptions();
    for (const StartupAction &cAction : cScan.m_aActions)
    {
        switch (cAction.m_eKind)
        {
        case Kind::Log:
            utils::LogFile::Log(cAction.m_sValue);
            break;
        case Kind::PrintAppVersion:
            Print("AppVersion:%s\n", VersionText());
            cResult.m_iExitCode = 0;
            break;
        case Kind::PrintCutID:
            Print("CutID:%s\n", BuildIdentifier());
            cResult.m_iExitCode = 0;
            break;
        case Kind::PrintHelp:
            Print("%s", CommandLineHelp());
            cResult.m_iExitCode = 0;
            break;
        case Kind::ChooseScriptToPlay:
            cOptions.scriptFile = ScriptFileName(
                Kernel()->LoadFileDialog(StartupText("Play kalvex script file"), QString(), QStringLiteral("*.kalvexscript")));
            break;
        case Kind::ChooseScriptToRecord:
            cOptions.scriptFile = ScriptFileName(Kernel()->SaveFileDialog(
                StartupText("Record kalvex script file"), QString(), QStringLiteral("*.kalvexscript"), true, nullptr));
            break;
        case Kind::CreateTest:
            // A false result ends start-up with code 0; a true one lets the next action run.
            if (!CreateTestDefinition(QCoreApplication::applicationDirPath(), cOptions))
                cResult.m_iExitCode = 0;
            break;
        case Kind::MakeBenchmarkFolder:
            cOptions.benchmarkFolder = MakeBenchmarkFolder(cAction.m_sValue, sStartupFolder, QDateTime::currentDateTime());
            // The cleaned path normally has no closing slash, so one is added for the attribute.
            if (Attribute *pFolder = Kernel()->AttributeByID(QStringLiteral("testfolder")))
                pFolder->SetFromString(cOptions.benchmarkFolder + QLatin1Char('/'));
            break;
        case Kind::ChangeWorkingFolder:
            // A relative value counts from the folder current at this point, not from
            // sStartupFolder.
            QDir::setCurrent(cAction.m_sValue);
            break;
        case Kind::SetLocale:
            // The default locale serves QLocale objects constructed without a name from here on.
            if (const QLocale cLocale(cAction.m_sValue); cLocale != QLocale())
                QLocale::setDefault(cLocale);
            break;
        case Kind::Import:
            switch (HandleImportSwitch(FromStartupFolder(cAction.m_sValue, sStartupFolder), cOptions.tempFolder,
                                       cResult.m_sImportFile))
            {
            case ImportOutcome::HandedOff:
                // Another outcome leaves the exit code unset, so start-up goes on: quietly for
                // ImportHere, with unchanged options for Refused.
                cResult.m_iExitCode = 0;
                break;
            case ImportOutcome::ImportHere:
                cOptions.quiet = true;
                break;
            case ImportOutcome::Refused:
                break;
            }
            break;
        }
        SetStartupOptions(cOptions);
        // Tests whether a code is set, not its value, so code 0 ends the loop too.
        if (cResult.m_iExitCode)
            break;
    }
    return cResult;
}

} // namespace kalvex::detail
