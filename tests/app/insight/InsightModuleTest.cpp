// The usage-data module over a recording facade session: what it hands the usage library and
// when, the session counters it keeps, the crash reports it counts at the next start, and the
// crash-report sender's arguments. Settings and folders live in the test's temporary folder;
// the crash handler is never installed in this process.
#include "InsightFolders.h"

#include "InsightModule.h"
#include "ApplicationResources.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/BuildIdentifier.h"
#include "app/CrashHandler.h"
#include "app/ProductInformationArgument.h"
#include "app/QuotePathWithBlanks.h"
#include "app/ReadRegistryText.h"
#include "app/SessionMetrics.h"
#include "app/usage/UlgClient.h"
#include "app/usage/UlgRegistry.h"
#include "foundation/StartupOptions.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <memory>

using namespace kalvex;
using namespace orvt::Usagelog;

namespace {

constexpr int64_t s_iSecond = 10'000'000; // 100-ns units

detail::ProcessTimes s_cInsightTimes;

bool InsightTimes(detail::ProcessTimes &outTimes)
{
    outTimes = s_cInsightTimes;
    return true;
}

QCoreApplication &InsightApplication()
{
    static int s_iArgc = 1;
    static char s_aName[] = "test_insight";
    static char *s_aArgv[] = {s_aName, nullptr};
    static QCoreApplication *s_pApplication =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(s_iArgc, s_aArgv);
    return *s_pApplication;
}

const QString s_sStartupWaypoint = QStringLiteral(
    "COMMON.STARTUP[COMMON.OS_INFO{COMMON.OS_NAME=TODO,COMMON.OS_VERSION=TODO,COMMON.OS_SYSTEM_NAME=TODO,"
    "COMMON.OS_SYSTEM_MANU=TODO,COMMON.OS_SYSTEM_TYPE=TODO,COMMON.OS_WINDOWS_DIR=TODO,COMMON.OS_SYSTEM_DIR=TODO,"
    "COMMON.OS_LOCALE=TODO,COMMON.OS_TOTAL_MEMORY=TODO,COMMON.OS_TOTAL_V_MEM=TODO}]");

// A fresh module over cleared settings, a recording session, fake process times (started
// 10 s ago, 1 s of processor time), preferences, and no crash handler.
class Insight : public testing::Test
{
protected:
    void SetUp() override
    {
        test::ClearInsightState();
        SessionMetrics::Instance().Load();
        detail::StartupOptions cOptions;
        cOptions.handleExceptions = false;
        detail::SetStartupOptions(cOptions);
        // The process's accounting marks stay from test to test: 10 s and 1 s after them.
        const SessionMetrics &cMetrics = SessionMetrics::Instance();
        s_cInsightTimes = {1010 * s_iSecond + cMetrics.AccountedElapsedTime(), 1000 * s_iSecond,
                           s_iSecond + cMetrics.AccountedProcessorTime()};
    }
    void TearDown() override
    {
        SessionMetrics::SetTimesSource(m_pPreviousTimes);
        detail::SetStartupOptions(detail::StartupOptions());
        detail::UlgSetInitialized(false);
    }

    static QString Stored(const char *pKey)
    {
        QSettings cSettings;
        return cSettings.value(QStringLiteral("FaultrepMetrics/") + QLatin1String(pKey)).toString();
    }
    static QString ApplicationFolder() { return QCoreApplication::applicationDirPath(); }

    // First: the module takes the application's folder when it is made.
    QCoreApplication &m_cApplication = InsightApplication();
    SessionMetrics::TimesSource m_pPreviousTimes = SessionMetrics::SetTimesSource(&InsightTimes);
    test::ServiceFixture m_cServices;
    test::LogCapture m_cLog;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    test::RecordingSession m_cSession;
    InsightModule m_cModule;
};

using InsightReports = Insight;
using InsightCrashes = Insight;

void WriteReport(const QString &sName, const QString &sBuild, int64_t iUptime, int64_t iCalendarUptime)
{
    const QString sFolder = detail::CrashReportFolder();
    ASSERT_TRUE(QDir().mkpath(sFolder));
    QFile cFile(sFolder + u'/' + sName);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(QStringLiteral("Kalvex crash report\nSignal: 11 SIGSEGV\nBuild: %1\nUptime: %2\nCalendarUptime: %3\n"
                               "Backtrace:\nUptime: 999999\n")
                    .arg(sBuild)
                    .arg(iUptime)
                    .arg(iCalendarUptime)
                    .toLatin1());
}

} // namespace

TEST(QuotePathWithBlanks, QuotesOnlyPathsWithBlanksAndOnlyOnce)
{
    struct Case
    {
        const char *m_pPath;
        const char *m_pQuoted;
    };
    for (const Case &cCase : {Case{"/a b/c", "\"/a b/c\""}, Case{"\"/a b/c\"", "\"/a b/c\""}, Case{"/a/c", "/a/c"},
                              Case{"\"/a b/c", "\"/a b/c\""}, Case{"", ""}})
    {
        QString sPath = QString::fromLatin1(cCase.m_pPath);
        QuotePathWithBlanks(sPath);
        EXPECT_EQ(sPath, QString::fromLatin1(cCase.m_pQuoted)) << cCase.m_pPath;
    }
}

TEST(ProductInformationArgument, AQuoteInAValueStaysInsideItsAttribute)
{
    EXPECT_EQ(detail::ProductInformationArgument({{QStringLiteral("name"), QStringLiteral("Kal\"vex <x>")},
                                                  {QStringLiteral("uptime"), QStringLiteral("5")}}),
              QStringLiteral("\"<ProductInformation name=\"\"\"Kal&quot;vex &lt;x&gt;\"\"\" uptime=\"\"\"5\"\"\"/>\""));
}

TEST_F(Insight, InitializeCountsStartsTheLibraryAndSetsTheFlagLast)
{
    test::SetUsageOptIn(true);
    ASSERT_TRUE(detail::UlgWriteString(QStringLiteral("HKEY_CURRENT_USER"),
                                       QStringLiteral("Software\\Orvantis\\PostMiniDump\\Settings"),
                                       QStringLiteral("SubscriptionMacID"), QStringLiteral("MAC-0042")));
    struct Case
    {
        const char *m_pLocale;
        int m_iLanguage;
        bool m_bUpdate;
    };
    // One process keeps the language it matched: the unmatched locales come first.
    for (const Case &cCase : {Case{"<detect>", 1033, false}, Case{"en_US", 1033, false}, Case{"de_DE", 1031, true}})
    {
        SCOPED_TRACE(cCase.m_pLocale);
        m_cSession.m_aCalls.clear();
        detail::UlgSetInitialized(false);
        m_pPreferences->locale.SetValue(QString::fromLatin1(cCase.m_pLocale), Attribute::tfSilent);
        InsightModule cModule;
        cModule.Initialize();

        const uint32_t iStarts = SessionMetrics::Instance().SessionStartCount();
        QStringList aExpected{QStringLiteral("Initialize %1|%2/Ucfg/ucfgconfig.xml|%2/Usagelog/mapfile.mlm|MAC-0042|%3|0|%4|%5|0|")
                                  .arg(s_sStartupWaypoint, ApplicationFolder())
                                  .arg(cCase.m_iLanguage)
                                  .arg(SessionMetrics::Instance().Uptime())
                                  .arg(SessionMetrics::Instance().CalendarUptime())};
        if (cCase.m_bUpdate)
            aExpected << QStringLiteral("UpdateLanguage 1031 %1/Usagelog/de_DE/UsagelogRes.dll").arg(Kernel()->ApplicationDirectory());
        EXPECT_EQ(m_cSession.m_aCalls, aExpected);
        EXPECT_TRUE(detail::UlgIsInitialized());
        EXPECT_FALSE(detail::IsCrashHandlerInstalled());
        EXPECT_EQ(Stored("SessionStartCount"), QString::number(iStarts));
        EXPECT_EQ(cModule.ProductId(), QStringLiteral("MAC-0042"));
    }
    // The first accounting added the 1 s of processor and 10 s of elapsed time; the later
    // ones, at the same fake time, nothing.
    EXPECT_EQ(SessionMetrics::Instance().SessionStartCount(), 3u);
    EXPECT_EQ(Stored("Uptime"), QString::number(s_iSecond));
    EXPECT_EQ(Stored("CalendarUptime"), QString::number(10 * s_iSecond));
    // The opted-in user's start waypoints are kept.
    ASSERT_FALSE(m_cSession.KeptWaypoints().empty());
    EXPECT_EQ(test::DescribeWaypoint(*m_cSession.KeptWaypoints().back()), s_sStartupWaypoint);
}

TEST_F(Insight, ProductIdentifierOfTheBuildWithoutAReadableSubscription)
{
    const QString sBuilt = m_cModule.ProductId();
    EXPECT_TRUE(sBuilt.startsWith(u'{') && sBuilt.endsWith(u'}')) << qPrintable(sBuilt);
    // A text that does not fit the 260-byte read is unreadable.
    ASSERT_TRUE(detail::UlgWriteString(QStringLiteral("HKEY_CURRENT_USER"),
                                       QStringLiteral("Software\\Orvantis\\PostMiniDump\\Settings"),
                                       QStringLiteral("SubscriptionMacID"), QString(s_iRegistryTextLength + 1, u'x')));
    m_cModule.Initialize();
    EXPECT_EQ(m_cModule.ProductId(), sBuilt);
    // A number reads as decimal text.
    ASSERT_TRUE(detail::UlgWriteDword(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Software\\Orvantis\\PostMiniDump\\Settings"),
                                      QStringLiteral("SubscriptionMacID"), 4242));
    QString sText;
    ASSERT_TRUE(ReadRegistryText(detail::RegistryRoot::CurrentUser, QStringLiteral("Software\\Orvantis\\PostMiniDump\\Settings"),
                                 QStringLiteral("SubscriptionMacID"), sText));
    EXPECT_EQ(sText, QStringLiteral("4242"));
}

TEST_F(InsightReports, ActionsAndClicksOnlyBetweenInitializeAndShutdown)
{
    m_cModule.ReportAction(QStringLiteral("Undo"));
    m_cModule.ReportMouseClick();
    EXPECT_TRUE(m_cSession.m_aCalls.isEmpty());

    m_cModule.Initialize();
    m_cSession.m_aCalls.clear();
    m_cModule.ReportAction(QString());
    m_cModule.ReportAction(QStringLiteral("Undo"));
    m_cModule.ReportMouseClick();
    m_cModule.Shutdown();
    m_cModule.ReportAction(QStringLiteral("Redo"));
    m_cModule.ReportMouseClick();
    EXPECT_EQ(m_cSession.m_aCalls,
              QStringList({QStringLiteral("WaypointReached Kalvex.Action[Kalvex.Action.Info{Kalvex.Action.Name=Undo}] (flag set)"),
                           QStringLiteral("WaypointReached Kalvex.MouseClick[Kalvex.MouseClick.State{Kalvex.MouseClick.Release=int:1}] (flag set)"),
                           QStringLiteral("Uninitialize COMMON.SHUTDOWN (flag set)")}));
    EXPECT_FALSE(detail::UlgIsInitialized());
    EXPECT_EQ(Stored("SessionCleanCloseCount"), QStringLiteral("1"));
}

TEST_F(InsightReports, HelpLocationOnlineByHelpTypeAndAddress)
{
    m_cModule.ReportHelpLocation();
    EXPECT_TRUE(m_cSession.m_aCalls.isEmpty()); // before Initialize
    m_cModule.Initialize();
    struct Case
    {
        int m_iType;
        const char *m_pLocation;
        bool m_bOnline;
    };
    for (const Case &cCase : {Case{0, "", true}, Case{2, "https://help.test/", true}, Case{2, "http://help.test/", true},
                              Case{2, "HTTP://help.test/", false}, Case{2, "/opt/help", false},
                              Case{1, "https://help.test/", false}})
    {
        m_cSession.m_aCalls.clear();
        m_pPreferences->helptype.SetValue(cCase.m_iType, Attribute::tfSilent);
        m_pPreferences->helplocation.SetValue(QString::fromLatin1(cCase.m_pLocation), Attribute::tfSilent);
        m_cModule.ReportHelpLocation();
        EXPECT_EQ(m_cSession.m_aCalls,
                  QStringList(QStringLiteral("WaypointReached ME.HELP[ME.HELP_LOCATION{ME.HELP_LOCATION_ONLINE=%1}] (flag set)")
                                  .arg(cCase.m_bOnline ? "true" : "false")))
            << cCase.m_iType << ' ' << cCase.m_pLocation;
    }
}

TEST_F(InsightReports, ShutdownWithoutInitializeCountsTheCloseAndCallsNoLibrary)
{
    m_cModule.Shutdown();
    EXPECT_TRUE(m_cSession.m_aCalls.isEmpty());
    EXPECT_EQ(Stored("SessionCleanCloseCount"), QStringLiteral("1"));
    EXPECT_EQ(Stored("BuildId"), detail::BuildIdentifier());
}

TEST_F(InsightReports, OptInDialogAndPreviousCloseReachTheLibrary)
{
    for (bool bOptedIn : {false, true})
    {
        test::SetUsageOptIn(bOptedIn);
        m_cSession.m_aCalls.clear();
        m_cModule.ShowOptInDialog(true); // the answer is read again after the dialog
        m_cModule.CheckPreviousClose();
        QStringList aExpected{QStringLiteral("DisplayOptInDialog null 1"), QStringLiteral("IsUsagelogActive")};
        if (bOptedIn)
            aExpected << QStringLiteral("CheckPrevCloseStatus null Kalvex");
        EXPECT_EQ(m_cSession.m_aCalls, aExpected);
    }
    m_cSession.m_aCalls.clear();
    m_cModule.ShowOptInDialog(false);
    EXPECT_EQ(m_cSession.m_aCalls, QStringList(QStringLiteral("DisplayOptInDialog null 0")));
    EXPECT_FALSE(m_cLog.Text().contains(QStringLiteral("An unknown error"))); // no crash to tell of
}

TEST_F(InsightReports, FacadeKeepsOnlyAnOptedInUsersRecordsBoundedAndFreesEveryOne)
{
    const int64_t iBefore = UlgLiveRecords();
    m_cModule.Initialize();
    m_cSession.Reset();
    for (int i = 0; i < 10'000; ++i)
        m_cModule.ReportMouseClick();
    EXPECT_TRUE(m_cSession.KeptWaypoints().empty());
    EXPECT_EQ(UlgLiveRecords(), iBefore);

    test::SetUsageOptIn(true);
    m_cSession.Reset();
    for (int i = 0; i < 10'000; ++i)
        m_cModule.ReportAction(QStringLiteral("Action %1").arg(i));
    ASSERT_EQ(m_cSession.KeptWaypoints().size(), UlgSession::s_iKeptWaypoints);
    EXPECT_EQ(test::DescribeWaypoint(*m_cSession.KeptWaypoints().back()),
              QStringLiteral("Kalvex.Action[Kalvex.Action.Info{Kalvex.Action.Name=Action 9999}]"));
    // A waypoint, its state and its attribute: three records per kept report.
    EXPECT_EQ(UlgLiveRecords(), iBefore + 3 * int64_t(UlgSession::s_iKeptWaypoints));
    m_cSession.Reset();
    EXPECT_EQ(UlgLiveRecords(), iBefore);
}

TEST(InsightLanguages, ThirteenLocalesAndNoEnglish)
{
    InsightApplication();
    InsightModule cModule;
    cModule.FillLanguageTable();
    const QMap<QString, int> &aTable = cModule.LanguageTable();
    EXPECT_EQ(aTable.size(), 13);
    EXPECT_EQ(aTable.value(QStringLiteral("cs_CZ")), 1029);
    EXPECT_EQ(aTable.value(QStringLiteral("de_DE")), 1031);
    EXPECT_EQ(aTable.value(QStringLiteral("zh_CN")), 2052);
    EXPECT_EQ(aTable.value(QStringLiteral("zh_TW")), 1028);
    EXPECT_FALSE(aTable.contains(QStringLiteral("en_US")));
}

TEST_F(InsightCrashes, NextStartCountsEachReportOnceAndTellsTheUserOnce)
{
    test::SetUsageOptIn(true);
    WriteReport(QStringLiteral("kalvex-crash-100-1.txt"), detail::BuildIdentifier(), 3 * s_iSecond, 7 * s_iSecond);
    WriteReport(QStringLiteral("kalvex-crash-90-2.txt"), QStringLiteral("201101010000-000001"), 50, 50);
    m_cModule.Initialize();

    // Started 10 s ago with 1 s of processor time, plus the report's 3 s and 7 s.
    const SessionMetrics &cMetrics = SessionMetrics::Instance();
    EXPECT_EQ(cMetrics.CrashCount(), 1u);
    EXPECT_EQ(cMetrics.Uptime(), 4 * s_iSecond);
    EXPECT_EQ(cMetrics.CalendarUptime(), 17 * s_iSecond);
    EXPECT_EQ(Stored("CrashCount"), QStringLiteral("1"));
    const QString sFolder = detail::CrashReportFolder();
    EXPECT_EQ(QDir(sFolder).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("kalvex-crash-100-1.counted.txt"), QStringLiteral("kalvex-crash-90-2.counted.txt")}));
    EXPECT_EQ(m_cModule.DumpPath(), sFolder + QStringLiteral("/kalvex-crash-100-1.counted.txt"));
    // The previous session's crash notice, for an opted-in user, before this session starts.
    ASSERT_GE(m_cSession.m_aCalls.size(), 3);
    EXPECT_EQ(m_cSession.m_aCalls[0], QStringLiteral("OnCrash COMMON.CRASH|1|%1|%2").arg(4 * s_iSecond).arg(17 * s_iSecond));
    EXPECT_EQ(m_cSession.m_aCalls[1], QStringLiteral("Uninitialize COMMON.SHUTDOWN"));
    EXPECT_TRUE(m_cSession.m_aCalls[2].startsWith(QStringLiteral("Initialize ")));

    // Tests show boxes as log lines.
    const QString sBox = QStringLiteral(
        "Error: An unknown error has occurred while performing the operation.\nWe are sorry for the inconvenience.");
    m_cModule.CheckPreviousClose();
    m_cModule.CheckPreviousClose();
    EXPECT_EQ(m_cLog.Text().count(sBox), 1) << qPrintable(m_cLog.Text());

    // The sender's arguments, with the counted report's path quoted (its folder holds a blank).
    QStringList aArguments{QStringLiteral("left over")};
    m_cModule.CrashSenderArguments(aArguments);
    QString sUcfg = ApplicationFolder() + QStringLiteral("/Ucfg/ucfgconfig.xml");
    QuotePathWithBlanks(sUcfg);
    EXPECT_EQ(aArguments,
              QStringList({QStringLiteral("/UcfgTOKEN ") + sUcfg,
                           QStringLiteral("/CADSETTINGSPATH SOFTWARE\\Orvantis\\Kalvex\\%1\\Faultrep\\Settings").arg(VersionText()),
                           QStringLiteral("/DMP \"%1\"").arg(m_cModule.DumpPath()), QStringLiteral("/APPICON Kalvex.exe"),
                           QStringLiteral("/APPICONID 101"),
                           QStringLiteral("/APPXML \"<ProductInformation name=\"\"\"Kalvex\"\"\" build_version=\"\"\"%1\"\"\" "
                                          "registry_version=\"\"\"2011\"\"\" registry_localeID=\"\"\"0\"\"\" uptime=\"\"\"%2\"\"\" "
                                          "session_start_count=\"\"\"1\"\"\" session_clean_close_count=\"\"\"0\"\"\" "
                                          "current_session_length=\"\"\"%3\"\"\"/>\"")
                               .arg(detail::BuildIdentifier())
                               .arg(4 * s_iSecond)
                               .arg(cMetrics.CurrentSessionLength())}));
    EXPECT_FALSE(m_cModule.StartCrashSender());

    // A later start finds nothing new to count and tells nothing.
    InsightModule cNext;
    cNext.Initialize();
    cNext.CheckPreviousClose();
    EXPECT_EQ(SessionMetrics::Instance().CrashCount(), 1u);
    EXPECT_EQ(m_cLog.Text().count(sBox), 1);
}
