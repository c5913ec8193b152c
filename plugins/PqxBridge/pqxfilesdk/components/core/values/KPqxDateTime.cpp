#include "core/values/KPqxDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pqxsdk_2012_0 {

KPqxDateTime::KPqxDateTime(int pDay, int pMonth, int pYear, int pHour, int pMinute, int pSecond, int pMillisecond)
{
    SetDate(pDay, pMonth, pYear);
    SetTime(pHour, pMinute, pSecond, pMillisecond);
}

void KPqxDateTime::SetDate(int pDay, int pMonth, int pYear)
{
    mDay = int8_t(pDay);
    mMonth = int8_t(pMonth);
    mYear = int16_t(pYear);
}

void KPqxDateTime::SetTime(int pHour, int pMinute, int pSecond, int pMillisecond)
{
    mHour = int8_t(pHour);
    mMinute = int8_t(pMinute);
    mSecond = int8_t(pSecond);
    mMillisecond = int16_t(pMillisecond);
}

bool KPqxDateTime::IsValid() const
{
    return mMonth >= 1 && mMonth <= 12 && mDay >= 1 && mDay <= 31 && mHour >= 0 && mHour <= 23 && mMinute >= 0 &&
           mMinute <= 59 && mSecond >= 0 && mSecond <= 59 && mMillisecond >= 0 && mMillisecond <= 999;
}

bool KPqxDateTime::FromString(const char *pString)
{
    if (!pString)
        return false;
    int d, mo, y, h, mi, s, ms;
    if (std::sscanf(pString, "%02d/%02d/%04d %02d:%02d:%02d.%03d", &d, &mo, &y, &h, &mi, &s, &ms) != 7)
        return false;
    // Checked before the fields are narrowed, so that no number wraps into range.
    const KPqxDateTime lRead(d, mo, y, h, mi, s, ms);
    if (y < INT16_MIN || y > INT16_MAX || !(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 &&
                                            mi >= 0 && mi <= 59 && s >= 0 && s <= 59 && ms >= 0 && ms <= 999))
        return false;
    *this = lRead;
    return true;
}

KString KPqxDateTime::ToString() const
{
    if (!IsValid())
        return KString();
    char lText[64];
    std::snprintf(lText, sizeof(lText), "%02d/%02d/%04d %02d:%02d:%02d.%03d", mDay, mMonth, mYear, mHour, mMinute,
                  mSecond, mMillisecond);
    return KString(lText);
}

KPqxDateTime KPqxDateTime::Now()
{
    const auto lNow = std::chrono::system_clock::now();
    const std::time_t lSeconds = std::chrono::system_clock::to_time_t(lNow);
    const auto lMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(lNow.time_since_epoch()).count() % 1000;
    std::tm lUtc{};
    gmtime_r(&lSeconds, &lUtc);
    return KPqxDateTime(lUtc.tm_mday, lUtc.tm_mon + 1, lUtc.tm_year + 1900, lUtc.tm_hour, lUtc.tm_min,
                        lUtc.tm_sec > 59 ? 59 : lUtc.tm_sec, int(lMilliseconds < 0 ? 0 : lMilliseconds));
}

bool KPqxDateTime::operator==(const KPqxDateTime &pOther) const
{
    return mMillisecond == pOther.mMillisecond && mYear == pOther.mYear && mMonth == pOther.mMonth &&
           mDay == pOther.mDay && mHour == pOther.mHour && mMinute == pOther.mMinute && mSecond == pOther.mSecond;
}

} // namespace pqxsdk_2012_0
