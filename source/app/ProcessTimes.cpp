#include "app/ProcessTimes.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kalvex::detail {
namespace {

constexpr int64_t s_iNanosecondsPerUnit = 100;

int64_t ClockIn100ns(clockid_t eClock)
{
    timespec cTime{};
    clock_gettime(eClock, &cTime);
    return int64_t(cTime.tv_sec) * 10'000'000 + cTime.tv_nsec / s_iNanosecondsPerUnit;
}

int64_t TimevalIn100ns(const timeval &cTime)
{
    return int64_t(cTime.tv_sec) * 10'000'000 + int64_t(cTime.tv_usec) * 10;
}

} // namespace

int64_t StartTicksFromStatLine(const char *pLine)
{
    // The program name (field 2) stands in parentheses and may itself hold blanks and
    // parentheses: the fields are counted from the last closing one. The start is field 22.
    const char *pEnd = std::strrchr(pLine, ')');
    if (!pEnd)
        return -1;
    const char *p = pEnd + 1;
    for (int iField = 3; iField < 22; ++iField)
    {
        while (*p == ' ')
            ++p;
        if (!*p)
            return -1;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
        return -1;
    return std::strtoll(p, nullptr, 10);
}

bool ReadProcessTimes(ProcessTimes &outTimes)
{
    rusage cUsage{};
    if (getrusage(RUSAGE_SELF, &cUsage) != 0)
        return false;
    FILE *pFile = std::fopen("/proc/self/stat", "re");
    if (!pFile)
        return false;
    char aLine[1024] = {};
    const bool bRead = std::fgets(aLine, sizeof aLine, pFile) != nullptr;
    std::fclose(pFile);
    const int64_t iStartTicks = bRead ? StartTicksFromStatLine(aLine) : -1;
    const long iTicksPerSecond = sysconf(_SC_CLK_TCK);
    if (iStartTicks < 0 || iTicksPerSecond <= 0)
        return false;
    // The start is counted from the machine's boot: taken back from the current time by
    // how long ago it was on the boot clock.
    const int64_t iNow = ClockIn100ns(CLOCK_REALTIME);
    const int64_t iSinceBoot = ClockIn100ns(CLOCK_BOOTTIME);
    const int64_t iStartSinceBoot = iStartTicks * 10'000'000 / iTicksPerSecond;
    outTimes.m_iNow = iNow;
    outTimes.m_iCreation = iNow - (iSinceBoot - iStartSinceBoot);
    outTimes.m_iProcessor = TimevalIn100ns(cUsage.ru_utime) + TimevalIn100ns(cUsage.ru_stime);
    return true;
}

} // namespace kalvex::detail
