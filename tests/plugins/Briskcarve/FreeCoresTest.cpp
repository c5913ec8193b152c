#include "Briskcarve/FreeCores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

using namespace kalvex;

// The system's counters are read: after a window of this process's own work the answer is a
// count of cores between 1 and the machine's, and a window too short to tell repeats it.
TEST(FreeCores, CountsBetweenOneAndTheMachinesCores)
{
    FreeCores cCores;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    volatile unsigned iSpin = 0;
    while (std::chrono::steady_clock::now() < tEnd)
        iSpin = iSpin + 1;
    const int iFree = cCores.Sample();
    EXPECT_GE(iFree, 1);
    EXPECT_LE(iFree, int(sysconf(_SC_NPROCESSORS_ONLN)));
    // The system's counters move in clock ticks summed over every core, so a tick can fall
    // between two samples taken at once and make a window long enough to count; of a few such
    // pairs, one falls within a tick and repeats its count.
    bool bRepeated = false;
    for (int iPair = 0; iPair < 5 && !bRepeated; ++iPair)
    {
        const int iFirst = cCores.Sample();
        bRepeated = cCores.Sample() == iFirst;
    }
    EXPECT_TRUE(bRepeated);
}

namespace {

/// An eight-core machine whose counters move by what the test says at each read.
struct FreeCoresFakeMachine
{
    static inline FreeCores::Counters s_cNow{0.0, 0.0, 0.0, 8};
    static inline double s_fOthers = 0.0, s_fOwn = 0.0, s_fSeconds = 1.0, s_fClock = 0.0;
    static inline int s_iReads = 0;

    static bool Read(FreeCores::Counters &out)
    {
        ++s_iReads;
        s_cNow.m_fTotal += 8.0 * s_fSeconds;
        s_cNow.m_fBusy += (s_fOthers + s_fOwn) * s_fSeconds;
        s_cNow.m_fOwn += s_fOwn * s_fSeconds;
        out = s_cNow;
        return true;
    }
    static double Clock() { return s_fClock; }
};

} // namespace

// Each window counts the cores the others kept busy, not this process's own threads, rounds
// to whole cores and leaves at least one; a window too short to tell repeats the last count.
TEST(FreeCores, CountsTheCoresOthersLeftIdleInEachWindow)
{
    FreeCoresFakeMachine::s_fSeconds = 1.0;
    FreeCores cCores(&FreeCoresFakeMachine::Read, &FreeCoresFakeMachine::Clock);
    struct Case
    {
        double m_fOthers, m_fOwn, m_fSeconds;
        int m_iFree;
    };
    const Case aCases[] = {
        {0.0, 0.0, 1.0, 8},   {3.0, 0.0, 1.0, 5}, {3.0, 4.0, 1.0, 5}, {2.6, 5.0, 1.0, 5},
        {12.0, 0.0, 1.0, 1},  // more busy than cores: one core still runs the stroke
        {0.0, 0.0, 0.001, 1}, // 8 ms summed over the cores: too short, the count stays
        {6.0, 1.0, 0.5, 2},
    };
    for (const Case &c : aCases)
    {
        FreeCoresFakeMachine::s_fOthers = c.m_fOthers, FreeCoresFakeMachine::s_fOwn = c.m_fOwn, FreeCoresFakeMachine::s_fSeconds = c.m_fSeconds;
        EXPECT_EQ(cCores.Sample(), c.m_iFree) << "others " << c.m_fOthers << ", own " << c.m_fOwn;
    }
}

// Between looks closer than the poll interval the last count stands and the counters are not
// read; once the interval has passed, the next poll looks and follows the load.
TEST(FreeCores, PollLooksAtMostOncePerInterval)
{
    FreeCoresFakeMachine::s_fSeconds = 1.0, FreeCoresFakeMachine::s_fOthers = 2.0, FreeCoresFakeMachine::s_fOwn = 0.0, FreeCoresFakeMachine::s_fClock = 10.0;
    FreeCores cCores(&FreeCoresFakeMachine::Read, &FreeCoresFakeMachine::Clock);
    EXPECT_EQ(cCores.Sample(), 6);
    FreeCoresFakeMachine::s_fOthers = 7.0;
    const int iReads = FreeCoresFakeMachine::s_iReads;
    FreeCoresFakeMachine::s_fClock += 0.5 * FreeCores::s_fPollSeconds;
    EXPECT_EQ(cCores.Poll(), 6);
    EXPECT_EQ(FreeCoresFakeMachine::s_iReads, iReads);
    FreeCoresFakeMachine::s_fClock += 0.6 * FreeCores::s_fPollSeconds;
    EXPECT_EQ(cCores.Poll(), 1);
    EXPECT_EQ(FreeCoresFakeMachine::s_iReads, iReads + 1);
    EXPECT_EQ(cCores.Poll(), 1);
    EXPECT_EQ(FreeCoresFakeMachine::s_iReads, iReads + 1);
}
