/*
 * Checks the section timers against a clock that the tests move by hand, so durations, percentages
 * and whole report texts can be compared exactly. A FakeClock installs that clock and resets the
 * statistics; Section then sets the tick, lets a Timer live around the inner work and moves the
 * tick on before the Timer is destroyed. Results are read from the shared table Timer::s_aStats or
 * from the captured log. Slots start at -1 and receive a record index on first use; they are
 * static, so lambdas without captures can reach them.
 */
#include "Timer.h"

#include "foundation/MemoryAccount.h"
#include "foundation/TimerClock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <thread>

using kalvex::Timer;
namespace detail = kalvex::detail;

namespace {

int64_t s_iTicks = 0;
int64_t s_iWallMilliseconds = 0;

// Drives the timers by hand: 1000 ticks per second, so one tick is one millisecond.
// Starts every test with a reset at tick 0 and restores the system clock afterwards.
struct FakeClock
{
    FakeClock()
    {
        s_iTicks = 0;
        m_cSaved = detail::SetTimerClock({[] { return s_iTicks; }, 1000, [] { return s_iWallMilliseconds; }});
        // The reset follows the clock change so that the measured period begins at fake tick 0;
        // percentages in the reports are shares of the ticks since then.
        Timer::ResetAll();
    }
    ~FakeClock()
    {
        Timer::ResetAll();
        detail::SetTimerClock(m_cSaved);
    }
    detail::TimerClock m_cSaved;
};

// Runs a timed section from tick iStart to tick iStop with the inner work in between.
template <class Inner>
void Section(const char *pName, int &iSlot, int64_t iStart, int64_t iStop, Inner &&fInner)
{
    // The start tick must be set before the Timer is constructed. The stop tick is set after the
    // inner work, which may move the clock itself, and just before the Timer's destructor ends the
    // section at the closing brace.
    s_iTicks = iStart;
    Timer cTimer(pName, iSlot);
    fInner();
    s_iTicks = iStop;
}

void Section(const char *pName, int &iSlot, int64_t iStart, int64_t iStop)
{
    Section(pName, iSlot, iStart, iStop, [] {});
}

// A slot still at -1 would turn into a huge unsigned index, so a section must have got its record
// before this is called.
const Timer::Stat &Record(int iSlot)
{
    return Timer::s_aStats[uint32_t(iSlot)];
}

} // namespace

TEST(Timer, SitesWithOneNameShareARecord)
{
    FakeClock cClock;
    // Two slots stand for two places in the code. The shared record adds their runs, 10 + 5 = 15
    // ticks, and keeps the longer one, 10.
    static int s_iFirst = -1, s_iSecond = -1;
    Section("shared section", s_iFirst, 0, 10);
    Section("shared section", s_iSecond, 20, 25);
    ASSERT_GE(s_iFirst, 0);
    EXPECT_EQ(s_iSecond, s_iFirst);
    EXPECT_EQ(Record(s_iFirst).m_iCount, 2);
    EXPECT_EQ(Record(s_iFirst).m_iTotal, 15);
    EXPECT_EQ(Record(s_iFirst).m_iLongest, 10);
    EXPECT_STREQ(Record(s_iFirst).m_pName, "shared section");
}

TEST(Timer, ReportShowsStartedSectionsAsAnIndentedTree)
{
    static int s_iIdle = -1;
    // Runs before FakeClock exists, so the ticks given here do not drive it. It only has to leave
    // a record behind, which the reset then clears.
    Section("report idle", s_iIdle, 0, 5); // started before the reset: not reported
    FakeClock cClock;
    static int s_iA = -1, s_iB = -1, s_aD[6] = {-1, -1, -1, -1, -1, -1};
    // B runs twice inside A, for 200 and 50 ticks: 250 in total with 200 as the longest. A's own
    // 1000 ticks include them.
    Section("report A", s_iA, 0, 1000, [] {
        for (int i = 0; i < 2; ++i)
            Section("report B", s_iB, i == 0 ? 100 : 400, i == 0 ? 300 : 450);
    });
    // Six levels deep: every fourth level of indentation draws a rule.
    Section("report D0", s_aD[0], 1000, 1600, [] {
        Section("report D1", s_aD[1], 1000, 1500, [] {
            Section("report D2", s_aD[2], 1000, 1400, [] {
                Section("report D3", s_aD[3], 1000, 1300, [] {
                    Section("report D4", s_aD[4], 1000, 1200,
                            [] { Section("report D5", s_aD[5], 1000, 1100); });
                });
            });
        });
    });
    s_iTicks = 2000;
    kalvex::test::LogCapture cLog;
    Timer::LogAll();
    // Percentages of the 2000 ticks since the reset: 250 × 100 / 2000 = 12.5, truncated to 12.
    EXPECT_EQ(cLog.Text().toStdString(),
              "===========================\n"
              "Performance\n"
              "report A: 50% - 1 sec (1000 msec max) - 1 times\n"
              "| report B: 12% - 0.25 sec (200 msec max) - 2 times\n"
              "report D0: 30% - 0.6 sec (600 msec max) - 1 times\n"
              "| report D1: 25% - 0.5 sec (500 msec max) - 1 times\n"
              "|   report D2: 20% - 0.4 sec (400 msec max) - 1 times\n"
              "|     report D3: 15% - 0.3 sec (300 msec max) - 1 times\n"
              "|       report D4: 10% - 0.2 sec (200 msec max) - 1 times\n"
              "|       | report D5: 5% - 0.1 sec (100 msec max) - 1 times\n"
              "===========================\n");
}

TEST(Timer, ReportRightAfterAResetHoldsOnlyItsFrame)
{
    FakeClock cClock;
    static int s_iSlot = -1;
    Section("before the reset", s_iSlot, 0, 10);
    Timer::ResetAll();
    kalvex::test::LogCapture cLog;
    Timer::LogAll();
    EXPECT_EQ(cLog.Text().toStdString(), "===========================\nPerformance\n===========================\n");
}

TEST(Timer, LevelReportShowsOneSubtreeAndRunningSectionsOnlyWithFinishedTime)
{
    FakeClock cClock;
    static int s_iOuter = -1, s_iInner = -1, s_iOther = -1;
    // Stands beside the outer section as a root of its own, so the exact text expected from
    // LogLevel shows that it stays out of that subtree.
    Section("level other", s_iOther, 0, 100);
    Section("level outer", s_iOuter, 100, 300, [] {
        Section("level inner", s_iInner, 100, 150);
        // The full report divides by the 200 ticks elapsed here, which gives the inner section 50
        // / 200 = 25%. LogLevel below divides by the 500 passed to it, and the same 50 ticks
        // become 10%.
        s_iTicks = 200;
        kalvex::test::LogCapture cLog;
        // The outer section still runs: its run is counted, its time is not yet.
        Timer::LogAll();
        EXPECT_TRUE(cLog.Text().contains("level outer: 0% - 0 sec (0 msec max) - 1 times\n| level inner: 25% - 0.05 sec (50 msec max) - 1 times\n"))
            << cLog.Text().toStdString();
        cLog.Clear();
        // Only the outer section's subtree, two steps deep, with shares of 500 ticks.
        Timer::LogLevel(s_iOuter, 2, 500);
        EXPECT_EQ(cLog.Text().toStdString(), "|   level inner: 10% - 0.05 sec (50 msec max) - 1 times\n");
    });
}

TEST(Timer, SectionWithoutANameIsReportedWithAnEmptyOne)
{
    FakeClock cClock;
    static int s_iFirst = -1, s_iSecond = -1;
    Section(nullptr, s_iFirst, 0, 10);
    Section("", s_iSecond, 10, 30);
    ASSERT_GE(s_iFirst, 0);
    EXPECT_EQ(s_iSecond, s_iFirst) << "a null name is the empty name";
    kalvex::test::LogCapture cLog;
    Timer::LogAll();
    // The two runs fill the whole period, 10 + 20 = 30 ticks. The newline in front of the colon
    // proves that the name is empty and not merely the end of a longer one.
    EXPECT_TRUE(cLog.Text().contains("\n: 100% - 0.03 sec (20 msec max) - 2 times\n")) << cLog.Text().toStdString();
}

TEST(Timer, ResetWhileRunningDiscardsTheInterval)
{
    FakeClock cClock;
    static int s_iSlot = -1;
    // The timer is still alive at the reset and ends at tick 100. Neither the 50 ticks before the
    // reset nor the 50 after it may reach the record.
    Section("reset while running", s_iSlot, 0, 100, [] {
        s_iTicks = 50;
        Timer::ResetAll();
    });
    const Timer::Stat &cStat = Record(s_iSlot);
    EXPECT_EQ(cStat.m_iTotal, 0);
    EXPECT_EQ(cStat.m_iCount, 0);
    EXPECT_FALSE(cStat.m_bRunning);
    // The reset left no section current: a new one is a root.
    static int s_iAfter = -1;
    Section("after the reset", s_iAfter, 100, 110);
    EXPECT_EQ(Record(s_iAfter).m_iParent, -1);
}

TEST(Timer, SectionStartedAgainWhileRunningMeasuresNothing)
{
    FakeClock cClock;
    static int s_iOuter = -1, s_iInner = -1;
    // Both slots lead to one record, which is already running when the inner timer starts.
    // Counting the inner run as well would give 2 runs and 110 ticks.
    Section("recursive section", s_iOuter, 0, 100, [] { Section("recursive section", s_iInner, 10, 20); });
    const Timer::Stat &cStat = Record(s_iOuter);
    EXPECT_EQ(cStat.m_iCount, 1);
    EXPECT_EQ(cStat.m_iTotal, 100);
    EXPECT_EQ(cStat.m_iParent, -1); // never its own parent
    EXPECT_FALSE(cStat.m_bRunning);
    kalvex::test::LogCapture cLog;
    Timer::LogAll();
    EXPECT_TRUE(cLog.Text().contains("recursive section: 100% - 0.1 sec (100 msec max) - 1 times\n"))
        << cLog.Text().toStdString();
}

TEST(Timer, SiteMeasuresNothingWhenTheTableCannotGrow)
{
    FakeClock cClock;
    // A deque keeps its elements in place when it grows at the end, so the c_str() pointers handed
    // to the table stay valid.
    static std::deque<std::string> s_aNames; // names must outlive the table
    static int s_aSlots[4096];
    const uint32_t iFree = Timer::s_aStats.Capacity() - Timer::s_aStats.ItemCount();
    // The loop below uses the slots 0 to iFree, so iFree itself must be a valid index.
    ASSERT_LT(iFree, 4096u);
    const uint32_t iRecords = Timer::s_aStats.ItemCount();
    {
        kalvex::test::LogCapture cLog; // the refusal logs the block list
        // With the limit at what is already registered, further memory is refused. The first iFree
        // names fit the existing capacity; the one after them would need a larger table.
        detail::SetMemoryLimit(detail::RegisteredMemoryTotal());
        for (uint32_t i = 0; i <= iFree; ++i)
        {
            s_aNames.push_back("full table " + std::to_string(i));
            // The static array starts out as zeros, and 0 is a valid record index, so the slot has
            // to be marked as unassigned first.
            s_aSlots[i] = -1;
            Section(s_aNames.back().c_str(), s_aSlots[i], 0, 1);
        }
        // The limit applies beyond this test, so it is lifted again before the retry below and for
        // the tests that follow.
        detail::SetMemoryLimit(~uint64_t(0));
    }
    EXPECT_EQ(s_aSlots[iFree], -1);
    EXPECT_EQ(Timer::s_aStats.ItemCount(), iRecords + iFree);
    // The site tries again once the table can grow.
    Section(s_aNames.back().c_str(), s_aSlots[iFree], 0, 1);
    EXPECT_GE(s_aSlots[iFree], 0);
}

TEST(Timer, WorkerThreadMeasuresNothing)
{
    FakeClock cClock;
    static int s_iSlot = -1;
    const uint32_t iRecords = Timer::s_aStats.ItemCount();
    std::thread cWorker([] { Section("worker section", s_iSlot, 0, 10); });
    // Joining first makes the worker's writes visible here, so the slot and the record count can
    // be read without a race.
    cWorker.join();
    EXPECT_EQ(s_iSlot, -1);
    EXPECT_EQ(Timer::s_aStats.ItemCount(), iRecords);
}

TEST(Timer, CurrentIsLocalMillisecondsSinceMidnight)
{
    FakeClock cClock;
    const char *pOld = std::getenv("TZ");
    // Copied because setenv may invalidate the string that getenv returned.
    const std::string sOld = pOld ? pOld : "";
    struct Case
    {
        const char *pZone;
        int64_t iWallMilliseconds;
        uint32_t iExpected;
    };
    // The time of day must wrap upwards for times before the epoch: -500 gives 86,400,000 - 500 =
    // 86,399,500. In TZ notation EST5 lies five hours behind UTC, so one millisecond before 05:00
    // UTC is still the last one of the local day.
    const Case aCases[] = {
        {"UTC0", 1500, 1500},                                  // 00:00:01.500
        {"UTC0", -500, 86'399'500},                            // 23:59:59.500 the day before
        {"EST5", 5 * 3'600'000 + 1500, 1500},                  // local midnight is 05:00 UTC
        {"EST5", 5 * 3'600'000 - 1, 86'399'999},
        {"UTC0", 19'000 * 86'400'000LL + 45'296'789, 45'296'789}, // 12:34:56.789
    };
    for (const Case &cCase : aCases)
    {
        setenv("TZ", cCase.pZone, 1);
        tzset();
        s_iWallMilliseconds = cCase.iWallMilliseconds;
        EXPECT_EQ(Timer::Current(), cCase.iExpected) << cCase.pZone << " " << cCase.iWallMilliseconds;
    }
    // An unset TZ and an empty one can mean different zones, so a variable that did not exist is
    // removed instead of being set to "".
    if (pOld)
        setenv("TZ", sOld.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
