/*
 * Runs the same picks on one BTPicker first from one thread and then from eight at once, and
 * expects identical answers. The picks of the single thread supply both the expected answers and
 * the number of searches that every later run must add to the shared statistics.
 */
#include "plugins/Rayforest/PickMeshes.h"

#include "Rayforest/BTPicker.h"
#include "Rayforest/Tree.h"

#include "SurfacePoint.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kalvex;

namespace {

struct ThreadPickAnswer
{
    bool m_bHit = false;
    uint32_t m_iFace = 0;
    float m_fT = 0.0f;
    // Compares floats exactly. Misses keep the default fields, so two misses are equal.
    bool operator==(const ThreadPickAnswer &) const = default;
};

} // namespace

TEST(BTPickerThreads, ConcurrentPicksGetTheAnswersOfOneThread)
{
    // A mesh with small faces, so that misses are retried too; both-sides settings and
    // references differ from pick to pick.
    auto pMesh = test::MakePickMesh(test::NoisySphere(80, 40, 5.0f, 0.05f, false, 31));
    BTPicker cPicker;
    cPicker.SetMesh(pMesh.get());
    const std::vector<test::PickSegment> aSegments = test::RandomSegments(1500, Vector(-7, -7, -7), Vector(7, 7, 7), 32);
    auto fPick = [&](size_t i) {
        SurfacePoint cPoint;
        ThreadPickAnswer a;
        // Sides and reference repeat every 15 picks; pick 7 takes both sides and reference 0.5.
        a.m_bHit = cPicker.Pick(aSegments[i].m_cFrom, aSegments[i].m_cTo, i % 3 != 0, cPoint, float(i % 5) * 0.25f);
        if (a.m_bHit)
        {
            a.m_iFace = cPoint.m_iFace;
            a.m_fT = cPoint.m_fSegmentFraction;
        }
        return a;
    };
    std::vector<ThreadPickAnswer> aExpected;
    for (size_t i = 0; i < aSegments.size(); ++i)
        aExpected.push_back(fPick(i));
    const uint32_t iOneThread = cPicker.CurrentTree()->CurrentStatistics().m_iPickCount;
    ASSERT_GT(iOneThread, aSegments.size()) << "some picks should be retried";

    const unsigned iThreads = 8;
    // Sized in advance, with one row for each thread, so the threads write without a lock.
    std::vector<std::vector<ThreadPickAnswer>> aAnswers(iThreads, std::vector<ThreadPickAnswer>(aSegments.size()));
    std::vector<std::thread> aWorkers;
    for (unsigned t = 0; t < iThreads; ++t)
        aWorkers.emplace_back([&, t] {
            // Each thread starts elsewhere, so that different settings run at the same time.
            for (size_t k = 0; k < aSegments.size(); ++k)
            {
                // Thread 2 starts at 194 and wraps round at 1500, so each thread still covers
                // every segment.
                const size_t i = (k + t * 97) % aSegments.size();
                aAnswers[t][i] = fPick(i);
            }
        });
    for (std::thread &cWorker : aWorkers)
        cWorker.join();
    for (unsigned t = 0; t < iThreads; ++t)
        for (size_t i = 0; i < aSegments.size(); ++i)
            ASSERT_EQ(aAnswers[t][i], aExpected[i]) << "thread " << t << " segment " << i;
    // Every search of every thread was counted.
    const rayforest::Tree::Statistics s = cPicker.CurrentTree()->CurrentStatistics();
    // One run alone and eight together make nine; a lost increment would show here.
    EXPECT_EQ(s.m_iPickCount, (iThreads + 1) * iOneThread);
}
