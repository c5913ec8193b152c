#pragma once
// Helpers shared by the benchmarks: a log kept out of the figures' output, the time per call of
// a short operation, and the peak resident growth of an operation.

#include "LogFile.h"

#include <QtCore/QBuffer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

namespace kalvex::bench {

/// Keeps the log lines out of the figures' output.
struct QuietLog
{
    QuietLog() : m_cLog(&m_cBuffer, true) {}
    QBuffer m_cBuffer;
    utils::LogFile m_cLog;
};

/// The seconds since the time point, on the steady clock.
inline double SecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// Microseconds per call of the function, over enough calls to last 20 ms and at least 5; what
/// it returns is kept from the optimiser.
template <class Function>
double MicrosecondsPerCall(Function fCall)
{
    using Clock = std::chrono::steady_clock;
    int iCalls = 0;
    const Clock::time_point tStart = Clock::now();
    Clock::time_point tNow = tStart;
    while (tNow - tStart < std::chrono::milliseconds(20) || iCalls < 5)
    {
        benchmark::DoNotOptimize(fCall());
        ++iCalls;
        tNow = Clock::now();
    }
    return std::chrono::duration<double, std::micro>(tNow - tStart).count() / iCalls;
}

/// A line "<key> <n> kB" of /proc/self/status in MB, or -1.
inline double StatusMegabytes(const char *pKey)
{
    std::ifstream cStatus("/proc/self/status");
    std::string sKey;
    double fKB = 0;
    while (cStatus >> sKey)
    {
        if (sKey == pKey && cStatus >> fKB)
            return fKB / 1024.0;
        cStatus.ignore(1 << 10, '\n');
    }
    return -1.0;
}

/// Peak resident growth over an operation: Start resets the kernel's peak to the current
/// resident size, Growth reads the peak minus that size (-1 where the peak cannot be reset).
class PeakGrowth
{
public:
    void Start()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_fStart = StatusMegabytes("VmRSS:");
        m_bReset = std::abs(StatusMegabytes("VmHWM:") - m_fStart) < 1.0;
    }
    double Growth() const { return m_bReset ? StatusMegabytes("VmHWM:") - m_fStart : -1.0; }

private:
    double m_fStart = 0;
    bool m_bReset = false;
};

} // namespace kalvex::bench
