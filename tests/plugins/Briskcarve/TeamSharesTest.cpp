#include "Briskcarve/TeamShares.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <memory>
#include <tuple>
#include <vector>

using namespace kalvex;

namespace {

/// Runs one pass of the shares on the threads listed (the others of the team never come) and
/// returns how often each item ran.
std::vector<int> TeamSharesRuns(TeamShares &cShares, size_t iCount, int iTeam, size_t iStep, const std::vector<int> &aThreads)
{
    cShares.Prepare(iCount, iTeam, iStep);
    auto pRuns = std::make_unique<std::atomic<int>[]>(iCount);
    const int iPresent = int(aThreads.size());
#pragma omp parallel num_threads(iPresent)
    {
        const int t = omp_get_thread_num();
        if (t < iPresent)
            cShares.Work(aThreads[size_t(t)], [&](size_t i) { pRuns[i].fetch_add(1, std::memory_order_relaxed); });
    }
    std::vector<int> aRuns(iCount);
    for (size_t i = 0; i < iCount; ++i)
        aRuns[i] = pRuns[i].load();
    return aRuns;
}

} // namespace

// Every item runs exactly once, whether the whole team works, fewer threads than shares come
// (the others' shares are taken by those that do), or the shares are fewer items than the
// team; one object serves passes of different sizes and teams one after the other.
TEST(TeamShares, EveryItemRunsOnceWhicheverThreadsCome)
{
    TeamShares cShares;
    const std::vector<std::tuple<size_t, int, size_t, std::vector<int>>> aCases = {
        {10000, 8, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {10007, 8, 16, {0, 1, 2, 3, 4, 5, 6, 7}},
        {10007, 8, 16, {3}},
        {5000, 8, 7, {0, 5, 6}},
        {3, 8, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 4, 1, {0, 1, 2, 3}},
        {777, 2, 1000, {1}},
    };
    for (const auto &[iCount, iTeam, iStep, aThreads] : aCases)
    {
        const std::vector<int> aRuns = TeamSharesRuns(cShares, iCount, iTeam, iStep, aThreads);
        size_t iWrong = 0;
        for (const int n : aRuns)
            iWrong += n != 1 ? 1u : 0u;
        EXPECT_EQ(iWrong, 0u) << iCount << " items, team " << iTeam << ", step " << iStep << ", "
                              << aThreads.size() << " threads";
    }
}

// A thread alone takes its own share first, from its start, then the others' shares, each
// in ascending order and announced before its first item: where the order starts again lower
// down, the caller learns it.
TEST(TeamShares, AThreadTakesItsOwnShareFirstAndAnnouncesEachOther)
{
    TeamShares cShares;
    cShares.Prepare(100, 4, 5);
    std::vector<std::vector<size_t>> aSegments(1);
    cShares.Work(2, [&](size_t i) { aSegments.back().push_back(i); }, [&] { aSegments.emplace_back(); });
    ASSERT_EQ(aSegments.size(), 4u);
    const size_t aFirst[4] = {50, 75, 0, 25};
    for (size_t s = 0; s < 4; ++s)
    {
        ASSERT_EQ(aSegments[s].size(), 25u) << "share " << s;
        for (size_t k = 0; k < 25; ++k)
            EXPECT_EQ(aSegments[s][k], aFirst[s] + k) << "share " << s;
    }
}
