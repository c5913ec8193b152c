#include "app/CommandLineScan.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex::detail;
using Kind = StartupAction::Kind;

namespace {

QStringList Arguments(const QString &sLine)
{
    return QStringList{QStringLiteral("kalvex")} + sLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString SwitchLine(const QString &sName, const QString &sValue)
{
    return QStringLiteral("\tCommand line switch: %1(%2)\n").arg(sName, sValue);
}

const QString s_sUnknown = QStringLiteral("Warning: Unknown command line switch\n");

} // namespace

// Each case: a command line, the pseudo-translation length of the environment, and a check of
// what the scan gives.
TEST(CommandLineScan, SwitchesGiveOptionsActionsAndLogLines)
{
    struct Case
    {
        const char *pLine;
        int iEnvironmentPseudo;
        std::function<void(const CommandLineScan &)> fCheck;
    };
    const Case aCases[] = {
        {"a b -quiet", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_sStartupFiles, QStringLiteral("a b"));
             EXPECT_TRUE(c.m_cOptions.quiet);
             EXPECT_EQ(c.LogLines(), QStringList{SwitchLine(QStringLiteral("quiet"), QString())});
         }},
        {"a.kvx b.kvx", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_sStartupFiles, QStringLiteral("a.kvx b.kvx"));
             EXPECT_TRUE(c.m_cOptions.quiet);
             EXPECT_TRUE(c.m_aActions.empty());
         }},
        {"", 0,
         [](const CommandLineScan &c) {
             EXPECT_TRUE(c.m_sStartupFiles.isEmpty());
             EXPECT_FALSE(c.m_cOptions.quiet);
             EXPECT_TRUE(c.m_aActions.empty());
         }},
        {"-benchmarkfolder my out -test", 0,
         [](const CommandLineScan &c) {
             EXPECT_TRUE(c.m_cOptions.testMode);
             const std::vector<StartupAction> aExpected{
                 {Kind::Log, SwitchLine(QStringLiteral("benchmarkfolder"), QStringLiteral("my out"))},
                 {Kind::MakeBenchmarkFolder, QStringLiteral("my out")},
                 {Kind::Log, SwitchLine(QStringLiteral("test"), QString())}};
             EXPECT_EQ(c.m_aActions, aExpected);
         }},
        {"-limitmemory 2G", 0, [](const CommandLineScan &c) { EXPECT_EQ(c.m_cOptions.memoryLimit, 2147483648ull); }},
        {"-limitmemory 512m", 0, [](const CommandLineScan &c) { EXPECT_EQ(c.m_cOptions.memoryLimit, 536870912ull); }},
        // Digits alone are bytes in full.
        {"-limitmemory 500", 0, [](const CommandLineScan &c) { EXPECT_EQ(c.m_cOptions.memoryLimit, 500ull); }},
        {"-limitmemory abc", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_cOptions.memoryLimit, ~uint64_t(0));
             EXPECT_EQ(c.LogLines(), QStringList{SwitchLine(QStringLiteral("limitmemory"), QStringLiteral("abc"))});
         }},
        {"-limitmemory", 0, [](const CommandLineScan &c) { EXPECT_EQ(c.m_cOptions.memoryLimit, ~uint64_t(0)); }},
        {"-benchmark run", 0,
         [](const CommandLineScan &c) {
             EXPECT_TRUE(c.m_cOptions.benchmark);
             EXPECT_EQ(c.m_cOptions.scriptFile, QStringLiteral("run.kalvexscript"));
         }},
        {"-benchmark run.txt", 0,
         [](const CommandLineScan &c) { EXPECT_EQ(c.m_cOptions.scriptFile, QStringLiteral("run.txt")); }},
        {"-benchmark -quiet", 0,
         [](const CommandLineScan &c) {
             EXPECT_TRUE(c.m_cOptions.benchmark);
             EXPECT_TRUE(c.m_cOptions.quiet);
             EXPECT_EQ(c.m_aActions.at(1), (StartupAction{Kind::ChooseScriptToPlay, QString()}));
         }},
        {"-savebenchmark rec", 0,
         [](const CommandLineScan &c) {
             EXPECT_TRUE(c.m_cOptions.recordBenchmark);
             EXPECT_EQ(c.m_cOptions.scriptFile, QStringLiteral("rec.kalvexscript"));
         }},
        {"-savetest", 0,
         [](const CommandLineScan &c) {
             EXPECT_TRUE(c.m_cOptions.recordBenchmark);
             EXPECT_FALSE(c.m_cOptions.testRecording); // only once the test file exists
             EXPECT_EQ(c.m_aActions.back(), (StartupAction{Kind::CreateTest, QString()}));
         }},
        {"-pt 0", 0, [](const CommandLineScan &c) { EXPECT_EQ(c.m_iPseudoLength, 1); }},
        {"-pt 7", 0, [](const CommandLineScan &c) { EXPECT_EQ(c.m_iPseudoLength, 7); }},
        {"-pt 5", 3,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_iPseudoLength, 3);
             EXPECT_EQ(c.LogLines().last(), s_sUnknown);
         }},
        {"-donthandleexceptions -editgui -capture3dview -mapextraction -softbrush -testing", 0,
         [](const CommandLineScan &c) {
             EXPECT_FALSE(c.m_cOptions.handleExceptions);
             EXPECT_TRUE(c.m_cOptions.editGui);
             EXPECT_TRUE(c.m_cOptions.capture3DView);
             EXPECT_TRUE(c.m_cOptions.mapExtraction);
             EXPECT_TRUE(c.m_cOptions.softBrush);
             EXPECT_TRUE(c.m_cOptions.testMode);
             EXPECT_FALSE(c.LogLines().contains(s_sUnknown));
         }},
        // Names are compared exactly; an unknown one is logged and the scan goes on.
        {"-Quiet -frobnicate x -quiet", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.LogLines(), (QStringList{SwitchLine(QStringLiteral("Quiet"), QString()), s_sUnknown,
                                                  SwitchLine(QStringLiteral("frobnicate"), QStringLiteral("x")),
                                                  s_sUnknown, SwitchLine(QStringLiteral("quiet"), QString())}));
             EXPECT_TRUE(c.m_cOptions.quiet);
         }},
        {"-workdir /w -locale de_DE -import x.pqx", 0,
         [](const CommandLineScan &c) {
             const std::vector<Kind> aKinds{Kind::Log, Kind::ChangeWorkingFolder, Kind::Log, Kind::SetLocale,
                                            Kind::Log, Kind::Import};
             ASSERT_EQ(c.m_aActions.size(), aKinds.size());
             for (size_t i = 0; i < aKinds.size(); ++i)
                 EXPECT_EQ(c.m_aActions[i].m_eKind, aKinds[i]) << i;
             EXPECT_EQ(c.m_aActions[1].m_sValue, QStringLiteral("/w"));
             EXPECT_EQ(c.m_aActions[3].m_sValue, QStringLiteral("de_DE"));
             EXPECT_EQ(c.m_aActions[5].m_sValue, QStringLiteral("x.pqx"));
         }},
        // The program ends with these: nothing after them is read.
        {"-test -appversion -quiet", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_aActions.back(), (StartupAction{Kind::PrintAppVersion, QString()}));
             EXPECT_FALSE(c.m_cOptions.quiet);
             EXPECT_TRUE(c.m_cOptions.testMode);
         }},
        {"-cutid -test", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_aActions.back(), (StartupAction{Kind::PrintCutID, QString()}));
             EXPECT_FALSE(c.m_cOptions.testMode);
         }},
        {"--help -test", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_aActions.back(), (StartupAction{Kind::PrintHelp, QString()}));
             EXPECT_FALSE(c.m_cOptions.testMode);
             EXPECT_FALSE(c.LogLines().contains(s_sUnknown));
         }},
        {"-quiet -h", 0,
         [](const CommandLineScan &c) {
             EXPECT_EQ(c.m_aActions.back(), (StartupAction{Kind::PrintHelp, QString()}));
             EXPECT_FALSE(c.LogLines().contains(s_sUnknown));
         }},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pLine);
        c.fCheck(ScanCommandLine(Arguments(QString::fromLatin1(c.pLine)), c.iEnvironmentPseudo));
    }
}

TEST(CommandLineScan, ValueKeepsInnerBlanksAndDropsTrailingOnes)
{
    // Separate arguments, as a shell hands over a quoted value with blanks at its end.
    const CommandLineScan c =
        ScanCommandLine({QStringLiteral("kalvex"), QStringLiteral("-benchmark"), QStringLiteral("a  b "),
                         QStringLiteral("-quiet")},
                        0);
    EXPECT_EQ(c.m_cOptions.scriptFile, QStringLiteral("a  b.kalvexscript"));
    EXPECT_TRUE(c.m_cOptions.quiet);
}

// A switch without a value leaves the text behind it to the start-up files; a switch that
// takes a value keeps it, and an unknown one keeps its text as a value too.
TEST(CommandLineScan, FilesAfterSwitchesWithoutValueAreStartupFiles)
{
    struct Case
    {
        const char *pLine;
        const char *pFiles;
        bool bTestMode;
        const char *pLastLogLine;
    };
    const Case aCases[] = {
        {"-test -quiet cube.obj", "cube.obj", true, "\tCommand line switch: quiet()\n"},
        {"-quiet cube.obj -test", "cube.obj", true, "\tCommand line switch: test()\n"},
        {"-test my cube.obj", "my cube.obj", true, "\tCommand line switch: test()\n"},
        {"a.obj -test b.obj", "a.obj b.obj", true, "\tCommand line switch: test()\n"},
        {"-benchmarkfolder out -test", "", true, "\tCommand line switch: test()\n"},
        {"-workdir /w cube.obj", "", false, "\tCommand line switch: workdir(/w cube.obj)\n"},
        {"-frobnicate cube.obj", "", false, "Warning: Unknown command line switch\n"},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pLine);
        const CommandLineScan cScan = ScanCommandLine(Arguments(QString::fromLatin1(c.pLine)), 0);
        EXPECT_EQ(cScan.m_sStartupFiles, QString::fromLatin1(c.pFiles));
        EXPECT_EQ(cScan.m_cOptions.quiet, *c.pFiles != 0 || QByteArray(c.pLine).contains("-quiet"));
        EXPECT_EQ(cScan.m_cOptions.testMode, c.bTestMode);
        ASSERT_FALSE(cScan.LogLines().isEmpty());
        EXPECT_EQ(cScan.LogLines().last(), QString::fromLatin1(c.pLastLogLine));
    }
}
