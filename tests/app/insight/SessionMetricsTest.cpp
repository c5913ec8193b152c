// The session counters: stored per build as decimal texts, started again by another build,
// and accounted by the time since the previous accounting only.
#include "InsightFolders.h"

#include "app/BuildIdentifier.h"
#include "app/ProcessTimes.h"
#include "app/SessionMetrics.h"

#include <QtCore/QSettings>

using namespace kalvex;

namespace {

detail::ProcessTimes s_cFakeTimes;
bool s_bFakeTimesReadable = true;

bool FakeTimes(detail::ProcessTimes &outTimes)
{
    if (s_bFakeTimesReadable)
        outTimes = s_cFakeTimes;
    return s_bFakeTimesReadable;
}

constexpr int64_t s_iMetricsSecond = 10'000'000; // 100-ns units

class SessionMetricsFixture : public testing::Test
{
protected:
    void SetUp() override { test::ClearInsightState(); }
    void TearDown() override { SessionMetrics::SetTimesSource(m_pPrevious); }

    SessionMetrics::TimesSource m_pPrevious = SessionMetrics::SetTimesSource(&FakeTimes);
};

using SessionMetricsStorage = SessionMetricsFixture;
using SessionMetricsAccounting = SessionMetricsFixture;

void StoreGroup(const QString &sBuild, const char *pUptime)
{
    QSettings cSettings;
    cSettings.beginGroup(QStringLiteral("FaultrepMetrics"));
    cSettings.setValue(QStringLiteral("BuildId"), sBuild);
    for (const char *pKey : {"Uptime", "CalendarUptime", "CrashCount", "SessionStartCount", "SessionCleanCloseCount"})
        cSettings.setValue(QLatin1String(pKey), QLatin1String(pUptime));
    cSettings.sync();
}

} // namespace

TEST_F(SessionMetricsStorage, CountersGrowAcrossRunsOfOneBuildAsDecimalTexts)
{
    s_cFakeTimes = {100 * s_iMetricsSecond, 90 * s_iMetricsSecond, 2 * s_iMetricsSecond};
    {
        SessionMetrics cFirst;
        cFirst.Load();
        cFirst.CountSessionStart();
        cFirst.CountCleanClose();
        ASSERT_TRUE(cFirst.Save());
    }
    SessionMetrics cSecond;
    cSecond.Load();
    cSecond.CountSessionStart();
    cSecond.CountCrash();
    ASSERT_TRUE(cSecond.Save());

    QSettings cSettings;
    cSettings.beginGroup(QStringLiteral("FaultrepMetrics"));
    EXPECT_EQ(cSettings.value(QStringLiteral("BuildId")).toString(), detail::BuildIdentifier());
    // Each run accounted 2 s of processor and 10 s of elapsed time once.
    EXPECT_EQ(cSettings.value(QStringLiteral("Uptime")).toString(), QString::number(4 * s_iMetricsSecond));
    EXPECT_EQ(cSettings.value(QStringLiteral("CalendarUptime")).toString(), QString::number(20 * s_iMetricsSecond));
    EXPECT_EQ(cSettings.value(QStringLiteral("CrashCount")).toString(), QStringLiteral("1"));
    EXPECT_EQ(cSettings.value(QStringLiteral("SessionStartCount")).toString(), QStringLiteral("2"));
    EXPECT_EQ(cSettings.value(QStringLiteral("SessionCleanCloseCount")).toString(), QStringLiteral("1"));
}

TEST_F(SessionMetricsStorage, AnotherBuildsCountersStartAtZeroAndOursReplaceThem)
{
    StoreGroup(QStringLiteral("201101010000-000001"), "77");
    SessionMetrics cMetrics;
    cMetrics.Load();
    EXPECT_EQ(cMetrics.Uptime(), 0);
    EXPECT_EQ(cMetrics.CalendarUptime(), 0);
    EXPECT_EQ(cMetrics.CrashCount(), 0u);
    EXPECT_EQ(cMetrics.SessionStartCount(), 0u);
    EXPECT_EQ(cMetrics.CleanCloseCount(), 0u);
    cMetrics.CountSessionStart();
    ASSERT_TRUE(cMetrics.Save());

    QSettings cSettings;
    EXPECT_EQ(cSettings.value(QStringLiteral("FaultrepMetrics/BuildId")).toString(), detail::BuildIdentifier());
    EXPECT_EQ(cSettings.value(QStringLiteral("FaultrepMetrics/SessionStartCount")).toString(), QStringLiteral("1"));
    EXPECT_EQ(cSettings.value(QStringLiteral("FaultrepMetrics/CrashCount")).toString(), QStringLiteral("0"));

    // Our own build's values are read back, also when stored by another writer.
    StoreGroup(detail::BuildIdentifier(), "77");
    cMetrics.Load();
    EXPECT_EQ(cMetrics.Uptime(), 77);
    EXPECT_EQ(cMetrics.CleanCloseCount(), 77u);
}

TEST_F(SessionMetricsAccounting, AddsOnlyTheTimeSinceThePreviousAccounting)
{
    SessionMetrics cMetrics;
    // Started at 1000 s; 5 s later, 2 s of processor time.
    s_cFakeTimes = {1005 * s_iMetricsSecond, 1000 * s_iMetricsSecond, 2 * s_iMetricsSecond};
    cMetrics.Account();
    EXPECT_EQ(cMetrics.Uptime(), 2 * s_iMetricsSecond);
    EXPECT_EQ(cMetrics.CalendarUptime(), 5 * s_iMetricsSecond);
    EXPECT_EQ(cMetrics.CurrentSessionLength(), 5);
    // 3 s and 1 s of processor time later: 3 s and 8 s in all, not the first part again.
    s_cFakeTimes = {1008 * s_iMetricsSecond + s_iMetricsSecond / 2, 1000 * s_iMetricsSecond, 3 * s_iMetricsSecond};
    cMetrics.Account();
    EXPECT_EQ(cMetrics.Uptime(), 3 * s_iMetricsSecond);
    EXPECT_EQ(cMetrics.CalendarUptime(), 8 * s_iMetricsSecond + s_iMetricsSecond / 2);
    EXPECT_EQ(cMetrics.CurrentSessionLength(), 8);

    // Unreadable times change nothing, the counts still change.
    s_bFakeTimesReadable = false;
    cMetrics.CountCleanClose();
    s_bFakeTimesReadable = true;
    EXPECT_EQ(cMetrics.Uptime(), 3 * s_iMetricsSecond);
    EXPECT_EQ(cMetrics.CleanCloseCount(), 1u);
}

TEST(ProcessTimes, StartIsFieldTwentyTwoCountedAfterTheProgramName)
{
    struct Case
    {
        const char *m_pLine;
        int64_t m_iStart;
    };
    const Case aCases[] = {
        {"42 (kalvex) S 1 42 42 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 4 0 123456 1000 200", 123456},
        // A program name with blanks and parentheses of its own.
        {"42 (a) b (c) R 1 42 42 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 4 0 987 1000 200", 987},
        {"42 (kalvex) S 1 42 42", -1},
        {"no parentheses at all", -1},
    };
    for (const Case &cCase : aCases)
        EXPECT_EQ(detail::StartTicksFromStatLine(cCase.m_pLine), cCase.m_iStart) << cCase.m_pLine;

    detail::ProcessTimes cTimes;
    ASSERT_TRUE(detail::ReadProcessTimes(cTimes));
    EXPECT_LE(cTimes.m_iCreation, cTimes.m_iNow);
    EXPECT_GT(cTimes.m_iCreation, cTimes.m_iNow - 3600 * s_iMetricsSecond); // this test program started within the hour
}
