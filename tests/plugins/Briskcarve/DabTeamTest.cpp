#include "Briskcarve/DabTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

using namespace kalvex;

namespace {

/// Runs one job of iTeam threads with iBarriers barriers: in each phase every thread writes
/// its slot, and after the barrier reads everyone's. Returns the faults seen: a thread index
/// run other than once, or a slot read before its thread had written it in that phase.
int DabTeamFaults(DabTeam &cTeam, int iTeam, int iBarriers)
{
    std::vector<int> aPhase(size_t(iTeam), -1);
    auto pRuns = std::make_unique<std::atomic<int>[]>(size_t(iTeam));
    std::atomic<int> iFaults{0};
    cTeam.Run(iTeam, [&](int t) {
        pRuns[size_t(t)].fetch_add(1, std::memory_order_relaxed);
        for (int b = 0; b < iBarriers; ++b)
        {
            aPhase[size_t(t)] = b;
            cTeam.Barrier(t);
            for (int u = 0; u < iTeam; ++u)
                if (aPhase[size_t(u)] != b)
                    iFaults.fetch_add(1, std::memory_order_relaxed);
            // No thread writes the next phase before every thread has read this one.
            cTeam.Barrier(t);
        }
    });
    for (int t = 0; t < iTeam; ++t)
        iFaults += pRuns[size_t(t)].load() != 1 ? 1 : 0;
    return iFaults.load();
}

} // namespace

// Teams that grow (workers made just before the job they must take), shrink, repeat and
// wait at barriers: every thread index runs once per job and no thread passes a barrier
// early; jobs after the workers fell asleep and after a wake-up without a job run too.
TEST(DabTeam, EveryThreadRunsOnceAndWaitsAtEachBarrier)
{
    DabTeam cTeam;
    struct DabTeamCase
    {
        int m_iTeam;
        int m_iBarriers;
        bool m_bSleepFirst; ///< the workers have fallen asleep before the job
        bool m_bWakeFirst;  ///< a wake-up without a job comes first
    };
    const DabTeamCase aCases[] = {{1, 3, false, false}, {2, 0, false, false}, {3, 2, false, false}, {5, 1, false, false},
                                  {8, 20, false, false}, {2, 4, false, false}, {8, 1, true, false}, {6, 3, false, true},
                                  {8, 2, true, true},    {12, 5, false, false}, {1, 0, true, false}};
    for (int iRound = 0; iRound < 6; ++iRound)
        for (const DabTeamCase &c : aCases)
        {
            if (c.m_bSleepFirst && iRound % 3 == 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(4.0 * DabTeam::s_fWatchSeconds));
            if (c.m_bWakeFirst)
                cTeam.Wake(c.m_iTeam);
            ASSERT_EQ(DabTeamFaults(cTeam, c.m_iTeam, c.m_iBarriers), 0)
                << "team " << c.m_iTeam << ", " << c.m_iBarriers << " barriers, round " << iRound;
        }
    EXPECT_EQ(cTeam.WorkerCount(), 11);
}

// Fresh teams, each made and ended at once, get their first job right away: a worker that
// starts after the job was handed out still takes it.
TEST(DabTeam, WorkersMadeForAJobTakeIt)
{
    for (int i = 0; i < 200; ++i)
    {
        DabTeam cTeam;
        EXPECT_EQ(DabTeamFaults(cTeam, 2 + i % 7, i % 2), 0) << "team " << 2 + i % 7;
    }
}

namespace {

/// The CPU time of the whole process so far, in seconds.
double DabTeamProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

} // namespace

// After a wake-up for a team of two, jobs of two keep the workers a team of eight made
// asleep: over a stream of jobs of a dab pass's length the process uses about two cores, not
// eight (six idle workers watching the job word). A larger job afterwards still finds every
// worker.
TEST(DabTeam, WorkersOutsideTheDabsTeamSleep)
{
    DabTeam cTeam;
    ASSERT_EQ(DabTeamFaults(cTeam, 8, 1), 0);
    cTeam.Wake(2);
    std::atomic<int> iRuns{0};
    const auto tStart = std::chrono::steady_clock::now();
    const double fCpuStart = DabTeamProcessSeconds();
    double fWall = 0.0;
    while (fWall < 0.2)
    {
        // Jobs of some tens of microseconds, as a dab's passes take.
        cTeam.Run(2, [&](int) {
            const auto tJob = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - tJob < std::chrono::microseconds(20))
                ;
            iRuns.fetch_add(1, std::memory_order_relaxed);
        });
        fWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    }
    const double fCores = (DabTeamProcessSeconds() - fCpuStart) / fWall;
    EXPECT_LT(fCores, 4.0) << iRuns.load() << " jobs";
    EXPECT_EQ(DabTeamFaults(cTeam, 8, 2), 0);
}
