#pragma once
// What the interchange SDK's benchmarks share: a stopwatch and the figures of an SDK operation
// beside the plain operation it is compared with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pqxbench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

/// Prints both times in milliseconds per iteration, or nanoseconds per operation when the
/// iteration does `fOperations` of them, and the ratio SDK / plain.
inline void Report(benchmark::State &cState, const char *pSdk, double fSdk, const char *pPlain, double fPlain,
                   double fOperations = 0.0)
{
    const double n = double(cState.iterations());
    const double fScale = fOperations > 0.0 ? 1e9 / (n * fOperations) : 1000.0 / n;
    cState.counters[pSdk] = fSdk * fScale;
    cState.counters[pPlain] = fPlain * fScale;
    cState.counters["sdk/plain"] = fSdk / fPlain;
}

/// The middle value (the mean of the two middle ones for an even count); 0 for none. Fresh
/// memory makes single runs of large operations swing by a factor of two, so ratios are taken
/// between medians.
inline double Median(std::vector<double> pValues)
{
    if (pValues.empty())
        return 0.0;
    std::sort(pValues.begin(), pValues.end());
    const size_t lMiddle = pValues.size() / 2;
    return pValues.size() % 2 ? pValues[lMiddle] : 0.5 * (pValues[lMiddle - 1] + pValues[lMiddle]);
}

/// Smooth values with some noise, as vertex positions are: deflate finds some repetition.
inline std::vector<double> SmoothDoubles(size_t pCount)
{
    std::vector<double> lValues(pCount);
    uint32_t lState = 12345;
    for (size_t i = 0; i < pCount; ++i) {
        lState = lState * 1664525u + 1013904223u;
        lValues[i] = std::round(std::sin(double(i) * 0.001) * 1000.0) / 8.0 + double(lState >> 28);
    }
    return lValues;
}

/// The seconds the work took and the peak resident memory (MiB) of a child process that did
/// only that; a negative time when the work failed.
struct ChildFigures
{
    double mSeconds = -1.0;
    double mPeakMiB = 0.0;
};

inline ChildFigures MeasureInChild(const std::function<bool()> &pWork)
{
    int lPipe[2];
    if (::pipe(lPipe) != 0)
        return {};
    const pid_t lChild = ::fork();
    if (lChild == 0) {
        ::close(lPipe[0]);
        const Clock::time_point t0 = Clock::now();
        const double lSeconds = pWork() ? Since(t0) : -1.0;
        const ssize_t lWritten = ::write(lPipe[1], &lSeconds, sizeof lSeconds);
        ::_exit(lWritten == sizeof lSeconds ? 0 : 1);
    }
    ::close(lPipe[1]);
    ChildFigures lFigures;
    if (lChild > 0) {
        double lSeconds = -1.0;
        if (::read(lPipe[0], &lSeconds, sizeof lSeconds) == sizeof lSeconds)
            lFigures.mSeconds = lSeconds;
        int lStatus = 0;
        struct rusage lUsage = {};
        if (::wait4(lChild, &lStatus, 0, &lUsage) == lChild)
            lFigures.mPeakMiB = double(lUsage.ru_maxrss) / 1024.0;
    }
    ::close(lPipe[0]);
    return lFigures;
}

/// The fastest successful time of the runs and the largest peak memory.
inline void KeepBest(ChildFigures &ioBest, const ChildFigures &pRun)
{
    if (pRun.mSeconds >= 0.0 && (ioBest.mSeconds < 0.0 || pRun.mSeconds < ioBest.mSeconds))
        ioBest.mSeconds = pRun.mSeconds;
    ioBest.mPeakMiB = std::max(ioBest.mPeakMiB, pRun.mPeakMiB);
}

} // namespace pqxbench
