// Time texts, the time-mode table and the process-wide clock.
#include "system/KTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pqxsdk_2012_0 {

namespace {

// The least table: 30 frames a second as the default mode.
constexpr KPqxTimeModeEntry kTimeModes[] = {{6, 30.0}};

constinit const KPqxTimeModeEntry *s_pDefaultMode = nullptr;
constinit KTime::ETimeFormat s_eGlobalFormat = KTime::eFrameCount;
constinit int s_iGlobalTimeMode = 0;
constinit int s_iGlobalTimeProtocol = 2;
constinit int s_iClockCount = 0;
std::chrono::steady_clock::time_point s_cClockOrigin;

} // namespace

void KTime::SetSeconds(double pSeconds)
{
    const double lTicks = pSeconds * double(kTicksPerSecond);
    // 2^63 as a double; every double below it converts.
    constexpr double cLimit = 9223372036854775808.0;
    if (std::isnan(lTicks))
        mTime = 0;
    else if (lTicks >= cLimit)
        mTime = INT64_MAX;
    else if (lTicks <= -cLimit)
        mTime = INT64_MIN;
    else
        mTime = std::llround(lTicks);
}

const KPqxTimeModeEntry *KPqxSelectDefaultTimeMode()
{
    if (!s_pDefaultMode)
        for (const KPqxTimeModeEntry &lEntry : kTimeModes)
            if (lEntry.mMode == 6)
                s_pDefaultMode = &lEntry;
    return s_pDefaultMode;
}

void KTime::SetGlobalTimeFormat(ETimeFormat pFormat)
{
    s_eGlobalFormat = pFormat;
}

KTime::ETimeFormat KTime::GetGlobalTimeFormat()
{
    return s_eGlobalFormat;
}

void KTime::SetGlobalTimeMode(int pTimeMode)
{
    s_iGlobalTimeMode = pTimeMode;
}

int KTime::GetGlobalTimeMode()
{
    return s_iGlobalTimeMode;
}

void KTime::SetGlobalTimeProtocol(int pProtocol)
{
    s_iGlobalTimeProtocol = pProtocol;
}

int KTime::GetGlobalTimeProtocol()
{
    return s_iGlobalTimeProtocol;
}

char *KTime::GetTimeString(char *pTimeString, size_t pBufferSize, int /*pElement*/, int pTimeMode, int pTimeFormat,
                           double pFrameRate) const
{
    if (!pTimeString || pBufferSize == 0)
        return pTimeString;
    double lRate = 30.0;
    for (const KPqxTimeModeEntry &lEntry : kTimeModes)
        if (lEntry.mMode == pTimeMode)
            lRate = lEntry.mFramesPerSecond;
    if (pTimeMode == 0)
        if (const KPqxTimeModeEntry *lDefault = KPqxSelectDefaultTimeMode())
            lRate = lDefault->mFramesPerSecond;
    if (pFrameRate > 0.0)
        lRate = pFrameRate;
    const int64_t lTicksPerFrame = int64_t(double(kTicksPerSecond) / lRate);
    const int64_t lFrames = lTicksPerFrame > 0 ? mTime / lTicksPerFrame : 0;
    const ETimeFormat lFormat = pTimeFormat == 2 ? s_eGlobalFormat : ETimeFormat(pTimeFormat);
    if (lFormat == eTimeCode) {
        const long long lAll = std::llabs(lFrames);
        const long long lPerSecond = (long long)(lRate + 0.5) > 0 ? (long long)(lRate + 0.5) : 1;
        const long long lSeconds = lAll / lPerSecond;
        std::snprintf(pTimeString, pBufferSize, "%s%03lld:%02lld:%02lld.%02lld", lFrames < 0 ? "-" : "",
                      lSeconds / 3600, lSeconds / 60 % 60, lSeconds % 60, lAll % lPerSecond);
    } else {
        std::snprintf(pTimeString, pBufferSize, "%lld", (long long)lFrames);
    }
    return pTimeString;
}

void KTimeSpan::Extend(const KTimeSpan &pOther)
{
    if (pOther.mStart.Get() < mStart.Get())
        mStart = pOther.mStart;
    if (pOther.mStop.Get() > mStop.Get())
        mStop = pOther.mStop;
}

void KPqxSystemClockStart()
{
    if (s_iClockCount++ == 0)
        s_cClockOrigin = std::chrono::steady_clock::now();
}

void KPqxSystemClockStop()
{
    if (s_iClockCount > 0 && --s_iClockCount == 0)
        s_cClockOrigin = {};
}

int KPqxSystemClockCount()
{
    return s_iClockCount;
}

} // namespace pqxsdk_2012_0
