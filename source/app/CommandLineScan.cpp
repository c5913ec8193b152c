#include "app/CommandLineScan.h"

#include "app/MemoryLimitSwitch.h"

namespace kalvex::detail {
namespace {

using Kind = StartupAction::Kind;

// One switch of the switch part: its name, its value and where the next one begins (-1: none).
struct SwitchText
{
    QString m_sName;
    QString m_sValue;
    qsizetype m_iNext;
};

// The switch whose " -" is at iAt. The value starts after the blanks behind the name, unless
// such a blank is followed by "-" (then the value is empty), and ends before the next " -";
// blanks inside it are kept, blanks at its end are not.
SwitchText ReadSwitch(const QString &sPart, qsizetype iAt)
{
    const qsizetype iLength = sPart.size();
    const qsizetype iNameStart = iAt + 2;
    qsizetype iNameEnd = sPart.indexOf(QLatin1Char(' '), iNameStart);
    if (iNameEnd < 0)
        iNameEnd = iLength;
    qsizetype iValue = iNameEnd;
    while (iValue < iLength && sPart[iValue] == QLatin1Char(' ') &&
           !(iValue + 1 < iLength && sPart[iValue + 1] == QLatin1Char('-')))
        ++iValue;
    const qsizetype iNext = sPart.indexOf(QStringLiteral(" -"), iValue);
    QString sValue = sPart.mid(iValue, (iNext < 0 ? iLength : iNext) - iValue);
    while (sValue.endsWith(QLatin1Char(' ')))
        sValue.chop(1);
    return {sPart.mid(iNameStart, iNameEnd - iNameStart), sValue, iNext};
}

// The switches the program knows, in the order the help lists them; an empty value text
// marks a switch that takes no value.
struct SwitchHelp
{
    const char *m_pName;
    const char *m_pValue;
    const char *m_pEffect;
};

constexpr SwitchHelp s_aSwitches[] = {
    {"donthandleexceptions", "", "leave crashes to the system instead of the program's crash handler"},
    {"limitmemory", "<number>[k|m|g]", "limit the memory the program may use"},
    {"editgui", "", "start with the interface layout editable"},
    {"benchmark", "[script]", "play a script (asks for one when none is named)"},
    {"savebenchmark", "[script]", "record a script (asks for one when none is named)"},
    {"appversion", "", "print the application version and exit"},
    {"cutid", "", "print the build identifier and exit"},
    {"quiet", "", "start without the welcome dialog"},
    {"savetest", "", "record a new test (asks for its name and category)"},
    {"benchmarkfolder", "<folder>", "write benchmark results into the folder ([DATE] and [TIME] are replaced)"},
    {"capture3dview", "", "keep the window on top for captures of the 3D view"},
    {"test", "", "test mode: messages go to the log, nothing waits for a user"},
    {"testing", "", "the same as -test"},
    {"workdir", "<folder>", "make the folder the working folder"},
    {"mapextraction", "", "start for map extraction: no 3D view tab, no settings file"},
    {"softbrush", "", "add the \"Soft\" sculpting brush to the default brushes"},
    {"locale", "<name>", "use the locale, such as de_DE"},
    {"pt", "<length>", "pseudo-translate the interface texts to the length"},
    {"import", "<file>", "open the file, in the running instance when there is one"},
    {"help", "", "print these switches and exit (also -h and --help)"},
};

// The switches that take no value: text behind one of them is not its value but the start-up
// files written after the switches, as in "kalvex -test -quiet cube.obj".
bool TakesNoValue(const QString &sName)
{
    for (const SwitchHelp &cSwitch : s_aSwitches)
        if (sName == QLatin1String(cSwitch.m_pName))
            return *cSwitch.m_pValue == '\0';
    return false;
}

bool IsHelpSwitch(const QString &sName)
{
    // "--help" reads as the switch "-help".
    return sName == QLatin1String("help") || sName == QLatin1String("-help") || sName == QLatin1String("h");
}

// Applies one switch; false when the program ends with it.
bool ApplySwitch(CommandLineScan &cScan, const QString &sName, const QString &sValue)
{
    StartupOptions &cOptions = cScan.m_cOptions;
    auto Act = [&cScan](Kind eKind, const QString &sText = QString()) { cScan.m_aActions.push_back({eKind, sText}); };
    if (sName == QLatin1String("donthandleexceptions"))
        cOptions.handleExceptions = false;
    else if (sName == QLatin1String("limitmemory"))
    {
        // A value that names no limit leaves the limit alone.
        if (const std::optional<uint64_t> iLimit = ParseMemoryLimit(sValue))
            cOptions.memoryLimit = *iLimit;
    }
    else if (sName == QLatin1String("editgui"))
        cOptions.editGui = true;
    else if (sName == QLatin1String("benchmark"))
    {
        cOptions.benchmark = true;
        if (sValue.isEmpty())
            Act(Kind::ChooseScriptToPlay);
        else
            cOptions.scriptFile = ScriptFileName(sValue);
    }
    else if (sName == QLatin1String("savebenchmark"))
    {
        cOptions.recordBenchmark = true;
        if (sValue.isEmpty())
            Act(Kind::ChooseScriptToRecord);
        else
            cOptions.scriptFile = ScriptFileName(sValue);
    }
    else if (sName == QLatin1String("appversion"))
    {
        Act(Kind::PrintAppVersion);
        return false;
    }
    else if (sName == QLatin1String("cutid"))
    {
        Act(Kind::PrintCutID);
        return false;
    }
    else if (sName == QLatin1String("quiet"))
        cOptions.quiet = true;
    else if (sName == QLatin1String("savetest"))
    {
        cOptions.recordBenchmark = true;
        Act(Kind::CreateTest);
    }
    else if (sName == QLatin1String("benchmarkfolder"))
        Act(Kind::MakeBenchmarkFolder, sValue);
    else if (sName == QLatin1String("capture3dview"))
        cOptions.capture3DView = true;
    else if (sName == QLatin1String("test") || sName == QLatin1String("testing"))
        cOptions.testMode = true;
    else if (sName == QLatin1String("workdir"))
        Act(Kind::ChangeWorkingFolder, sValue);
    else if (sName == QLatin1String("mapextraction"))
        cOptions.mapExtraction = true;
    else if (sName == QLatin1String("softbrush"))
        cOptions.softBrush = true;
    else if (sName == QLatin1String("locale"))
        Act(Kind::SetLocale, sValue);
    else if (sName == QLatin1String("pt") && cScan.m_iPseudoLength == 0)
    {
        // A length the environment gave wins; 0 (or no number) still switches it on.
        const int iLength = sValue.toInt();
        cScan.m_iPseudoLength = iLength == 0 ? 1 : iLength;
    }
    else if (sName == QLatin1String("import"))
        Act(Kind::Import, sValue);
    else if (IsHelpSwitch(sName))
    {
        Act(Kind::PrintHelp);
        return false;
    }
    else
        Act(Kind::Log, QStringLiteral("Warning: Unknown command line switch\n"));
    return true;
}

} // namespace

QStringList CommandLineScan::LogLines() const
{
    QStringList aLines;
    for (const StartupAction &cAction : m_aActions)
        if (cAction.m_eKind == Kind::Log)
            aLines << cAction.m_sValue;
    return aLines;
}

QString CommandLineHelp()
{
    QString sHelp = QStringLiteral("Usage: kalvex [file ...] [-switch [value] ...]\n\nSwitches:\n");
    for (const SwitchHelp &cSwitch : s_aSwitches)
    {
        QString sLeft = QStringLiteral("  -%1 %2").arg(QLatin1String(cSwitch.m_pName), QLatin1String(cSwitch.m_pValue));
        sHelp += sLeft.leftJustified(34) + QLatin1String(cSwitch.m_pEffect) + QLatin1Char('\n');
    }
    return sHelp;
}

QString ScriptFileName(const QString &sName)
{
    if (sName.isEmpty() || sName.contains(QLatin1Char('.')))
        return sName;
    return sName + QStringLiteral(".kalvexscript");
}

CommandLineScan ScanCommandLine(const QStringList &aArguments, int iPseudoLength, const StartupOptions &cOptions)
{
    CommandLineScan cScan;
    cScan.m_cOptions = cOptions;
    cScan.m_iPseudoLength = iPseudoLength;

    qsizetype i = 1;
    QStringList aFiles;
    for (; i < aArguments.size() && !aArguments[i].startsWith(QLatin1Char('-')); ++i)
        aFiles << aArguments[i];
    if (!aFiles.isEmpty())
    {
        cScan.m_sStartupFiles = aFiles.join(QLatin1Char(' '));
        cScan.m_cOptions.quiet = true;
    }

    const QString sPart = QLatin1Char(' ') + aArguments.mid(i).join(QLatin1Char(' '));
    for (qsizetype iAt = sPart.indexOf(QStringLiteral(" -")); iAt >= 0;)
    {
        SwitchText cSwitch = ReadSwitch(sPart, iAt);
        if (TakesNoValue(cSwitch.m_sName) && !cSwitch.m_sValue.isEmpty())
        {
            // Files named after the switches join those named before them, as one name.
            cScan.m_sStartupFiles = cScan.m_sStartupFiles.isEmpty()
                                        ? cSwitch.m_sValue
                                        : cScan.m_sStartupFiles + QLatin1Char(' ') + cSwitch.m_sValue;
            cScan.m_cOptions.quiet = true;
            cSwitch.m_sValue.clear();
        }
        cScan.m_aActions.push_back(
            {Kind::Log, QStringLiteral("\tCommand line switch: %1(%2)\n").arg(cSwitch.m_sName, cSwitch.m_sValue)});
        if (!ApplySwitch(cScan, cSwitch.m_sName, cSwitch.m_sValue))
            break;
        iAt = cSwitch.m_iNext;
    }
    return cScan;
}

} // namespace kalvex::detail
