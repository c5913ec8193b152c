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

FreeCores::FreeCores()
{
    m_bStarted = Read(m_fBusy, m_fTotal, m_fOwn);
}

bool FreeCores::Read(double &outBusy, double &outTotal, double &outOwn)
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
    outTotal = double(iTotal) / double(iTicks);
    outBusy = outTotal - double(a[3] + a[4]) / double(iTicks);
    outOwn = double(cOwn.tv_sec) + 1e-9 * double(cOwn.tv_nsec);
    return true;
}

int FreeCores::Sample()
{
    double fBusy = 0.0, fTotal = 0.0, fOwn = 0.0;
    if (!Read(fBusy, fTotal, fOwn))
        return m_iFree = 0;
    const long iCores = sysconf(_SC_NPROCESSORS_ONLN);
    if (!m_bStarted || iCores <= 0)
    {
        m_bStarted = true;
        m_fBusy = fBusy, m_fTotal = fTotal, m_fOwn = fOwn;
        return m_iFree;
    }
    const double fWindow = fTotal - m_fTotal;
    if (fWindow < s_fShortestWindow)
        return m_iFree;
    // The others' busy time over the window, in cores.
    const double fElapsed = fWindow / double(iCores);
    const double fOthers = std::max(0.0, (fBusy - m_fBusy) - (fOwn - m_fOwn)) / fElapsed;
    m_fBusy = fBusy, m_fTotal = fTotal, m_fOwn = fOwn;
    m_iFree = std::max(1, int(std::lround(double(iCores) - fOthers)));
    return m_iFree;
}

} // namespace kalvex
