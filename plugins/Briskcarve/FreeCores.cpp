/*
 * Estimates how many cores are left for this process from the difference between two readings of
 * cumulative CPU time. The constructor takes the first reading; `Sample` takes another and makes
 * it the new base once the window is long enough. `Poll` limits how often that happens, and until
 * a window has been measured the answer is 0.
 */
#include "FreeCores.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace kalvex {

namespace {

/// Windows shorter than this (summed over the cores, in seconds) say too little.
constexpr double s_fShortestWindow = 0.05;

} // namespace

FreeCores::FreeCores(Reader pRead, Clock pClock) : m_pRead(pRead), m_pClock(pClock)
{
    m_fLookedAt = m_pClock();
    m_bStarted = m_pRead(m_cLast);
}

double FreeCores::SteadySeconds()
{
    timespec cNow{};
    clock_gettime(CLOCK_MONOTONIC, &cNow);
    return double(cNow.tv_sec) + 1e-9 * double(cNow.tv_nsec);
}

bool FreeCores::ReadSystem(Counters &outCounters)
{
    std::FILE *pFile = std::fopen("/proc/stat", "r");
    if (!pFile)
        return false;
    // The first line sums all cores: user, nice, system, idle, iowait, irq, softirq, steal.
    unsigned long long a[8] = {};
    const int iRead = std::fscanf(pFile, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &a[0], &a[1], &a[2], &a[3], &a[4],
                                  &a[5], &a[6], &a[7]);
    std::fclose(pFile);
    const long iTicks = sysconf(_SC_CLK_TCK);
    timespec cOwn{};
    if (iRead != 8 || iTicks <= 0 || clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cOwn) != 0)
        return false;
    unsigned long long iTotal = 0;
    for (const unsigned long long i : a)
        iTotal += i;
    outCounters.m_fTotal = double(iTotal) / double(iTicks);
    // Waiting for I/O (a[4]) counts as idle.
    outCounters.m_fBusy = outCounters.m_fTotal - double(a[3] + a[4]) / double(iTicks);
    outCounters.m_fOwn = double(cOwn.tv_sec) + 1e-9 * double(cOwn.tv_nsec);
    outCounters.m_iCores = sysconf(_SC_NPROCESSORS_ONLN);
    return true;
}

int FreeCores::Sample()
{
    // Set before the read, so that a failed or too short look also makes `Poll` wait.
    m_fLookedAt = m_pClock();
    Counters c;
    if (!m_pRead(c))
        return m_iFree = 0;
    if (!m_bStarted || c.m_iCores <= 0)
    {
        m_bStarted = true;
        m_cLast = c;
        return m_iFree;
    }
    const double fWindow = c.m_fTotal - m_cLast.m_fTotal;
    // The base stays, so the window grows from call to call until it suffices.
    if (fWindow < s_fShortestWindow)
        return m_iFree;
    // The others' busy time over the window, in cores.
    const double fElapsed = fWindow / double(c.m_iCores);
    // With 8 cores, 0.4 s of total time is 0.05 s elapsed; 0.25 s busy less 0.1 s own leaves 0.15
    // s, so 3 cores are taken and 5 are free.
    const double fOthers = std::max(0.0, (c.m_fBusy - m_cLast.m_fBusy) - (c.m_fOwn - m_cLast.m_fOwn)) / fElapsed;
    m_cLast = c;
    m_iFree = std::max(1, int(std::lround(double(c.m_iCores) - fOthers)));
    return m_iFree;
}

int FreeCores::Poll()
{
    if (m_pClock() - m_fLookedAt < s_fPollSeconds)
        return m_iFree;
    return Sample();
}

} // namespace kalvex
