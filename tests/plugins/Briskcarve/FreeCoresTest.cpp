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
