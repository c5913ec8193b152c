// The ring-by-ring growth of covered texels: one ring per pass in the neighbour order, the
// pass count of a full bleed, and the same result on one thread and on several.
#include "RingBleed.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace kalvex;

TEST(RingBleed, OnePassCoversTheRingAroundASquareInNeighbourOrder)
{
    RingBleed cBleed(12, 12);
    for (int y = 4; y < 7; ++y)
        cBleed.CoverRun(y, 4, 7);
    struct Visit
    {
        int x, y;
        std::vector<int> neighbours;
    };
    std::vector<Visit> aVisits;
    std::vector<size_t> aStarts;
    EXPECT_EQ(cBleed.Run(1, false, [&](int, size_t n) { aStarts.push_back(n); },
                         [&](int x, int y, const uint8_t *a, int n) { aVisits.push_back({x, y, std::vector<int>(a, a + n)}); }),
              1);
    EXPECT_EQ(aStarts, std::vector<size_t>({16}));
    ASSERT_EQ(aVisits.size(), 16u);
    for (size_t i = 1; i < aVisits.size(); ++i)
        EXPECT_LT(aVisits[i - 1].y * 12 + aVisits[i - 1].x, aVisits[i].y * 12 + aVisits[i].x) << "row order";
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(cBleed.IsCovered(x, y), x >= 3 && x <= 7 && y >= 3 && y <= 7) << x << "," << y;
    // The corner (3, 3) sees only (+1, +1); the left middle (3, 5) sees (+1, 0), (+1, −1), (+1, +1).
    const auto fAt = [&](int x, int y) {
        return std::find_if(aVisits.begin(), aVisits.end(), [&](const Visit &v) { return v.x == x && v.y == y; });
    };
    EXPECT_EQ(fAt(3, 3)->neighbours, std::vector<int>({5}));
    EXPECT_EQ(fAt(3, 5)->neighbours, std::vector<int>({3, 4, 5}));
    EXPECT_EQ(fAt(5, 7)->neighbours, std::vector<int>({2, 4, 6}));
    const RingBleed::Offset o = RingBleed::s_aNeighbours[4];
    EXPECT_EQ(o.dx, 1);
    EXPECT_EQ(o.dy, -1);

    // Zero passes hand nothing; a tile without coverage runs none.
    int iCalls = 0;
    EXPECT_EQ(cBleed.Run(0, false, nullptr, [&](int, int, const uint8_t *, int) { ++iCalls; }), 0);
    RingBleed cEmpty(8, 8);
    EXPECT_EQ(cEmpty.Run(-1, false, nullptr, [&](int, int, const uint8_t *, int) { ++iCalls; }), 0);
    EXPECT_EQ(iCalls, 0);
    EXPECT_FALSE(cEmpty.IsCovered(3, 3));
}

TEST(RingBleed, FullBleedTakesTheLargestChessboardDistanceAndIsTheSameOnAnyThreadCount)
{
    // Four seeds far apart: the pass count is the largest chessboard distance to a seed.
    constexpr int n = 600;
    std::mt19937 cRandom(5);
    std::vector<std::pair<int, int>> aSeeds;
    for (int i = 0; i < 4; ++i)
        aSeeds.push_back({int(cRandom() % n), int(cRandom() % n)});
    int iFarthest = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            int d = n;
            for (const auto &[sx, sy] : aSeeds)
                d = std::min(d, std::max(std::abs(x - sx), std::abs(y - sy)));
            iFarthest = std::max(iFarthest, d);
        }

    // Each run copies a seed's number outwards through the first neighbour.
    const auto fBleed = [&](bool bThreaded, int iThreads) {
        omp_set_num_threads(iThreads);
        RingBleed cBleed(n, n);
        std::vector<int> aValue(size_t(n) * n, -1);
        for (size_t i = 0; i < aSeeds.size(); ++i)
        {
            cBleed.Cover(aSeeds[i].first, aSeeds[i].second);
            aValue[size_t(aSeeds[i].second) * n + size_t(aSeeds[i].first)] = int(i);
        }
        const int iPasses = cBleed.Run(-1, bThreaded, nullptr, [&](int x, int y, const uint8_t *a, int) {
            const RingBleed::Offset o = RingBleed::s_aNeighbours[a[0]];
            aValue[size_t(y) * n + size_t(x)] = aValue[size_t(y + o.dy) * n + size_t(x + o.dx)];
        });
        EXPECT_EQ(iPasses, iFarthest);
        int iEmpty = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                iEmpty += cBleed.IsCovered(x, y) ? 0 : 1;
        EXPECT_EQ(iEmpty, 0);
        return aValue;
    };
    const int iDefault = omp_get_max_threads();
    const std::vector<int> aSingle = fBleed(false, 1);
    EXPECT_EQ(fBleed(true, 1), aSingle);
    EXPECT_EQ(fBleed(true, 8), aSingle);
    omp_set_num_threads(iDefault);
    EXPECT_EQ(std::count(aSingle.begin(), aSingle.end(), -1), 0);
}

TEST(RingBleed, RingsLargeEnoughForSeveralThreadsGiveTheSameResultAsOne)
{
    // A lattice of covered texels every 4th row and column of the left half: the first two
    // rings hold tens of thousands of texels each, so they are handed to the team.
    constexpr int n = 600;
    constexpr int iStep = 4;
    constexpr int iLast = n / 2 - iStep;
    const auto fBleed = [&](bool bThreaded, int iThreads) {
        omp_set_num_threads(iThreads);
        RingBleed cBleed(n, n);
        std::vector<int> aValue(size_t(n) * n, -1);
        for (int y = 0; y < n; y += iStep)
            for (int x = 0; x <= iLast; x += iStep)
            {
                cBleed.Cover(x, y);
                aValue[size_t(y) * n + size_t(x)] = y * n + x;
            }
        const int iPasses = cBleed.Run(-1, bThreaded, nullptr, [&](int x, int y, const uint8_t *a, int) {
            const RingBleed::Offset o = RingBleed::s_aNeighbours[a[0]];
            aValue[size_t(y) * n + size_t(x)] = aValue[size_t(y + o.dy) * n + size_t(x + o.dx)];
        });
        // The farthest texel is the right-hand column, beside the lattice's last column.
        EXPECT_EQ(iPasses, n - 1 - iLast);
        return aValue;
    };
    const int iDefault = omp_get_max_threads();
    const std::vector<int> aSingle = fBleed(false, 1);
    EXPECT_EQ(fBleed(true, 8), aSingle);
    omp_set_num_threads(iDefault);
    EXPECT_EQ(std::count(aSingle.begin(), aSingle.end(), -1), 0);
}
