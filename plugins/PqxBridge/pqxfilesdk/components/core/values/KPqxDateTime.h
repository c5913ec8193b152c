#pragma once
/// \file KPqxDateTime.h
/// A date and time to the millisecond, with its text form "%02d/%02d/%04d %02d:%02d:%02d.%03d"
/// (day, month, year, hour, minute, second, millisecond).

#include "core/string/KString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxDateTime
{
public:
    /// All fields 0: not a valid date.
    KPqxDateTime() = default;
    KPqxDateTime(int pDay, int pMonth, int pYear, int pHour, int pMinute, int pSecond, int pMillisecond);

    void SetDate(int pDay, int pMonth, int pYear);
    void SetTime(int pHour, int pMinute, int pSecond, int pMillisecond);

    /// Month 1-12, day 1-31, hour 0-23, minute and second 0-59, millisecond 0-999; any year.
    bool IsValid() const;
    /// Reads the text form; on any number missing or out of range (the year must fit 16 bits)
    /// the value stays as it was and the answer is false.
    bool FromString(const char *pString);
    /// The text form; empty for an invalid value.
    KString ToString() const;
    /// The current time of the system clock in UTC.
    static KPqxDateTime Now();

    int GetDay() const { return mDay; }
    int GetMonth() const { return mMonth; }
    int GetYear() const { return mYear; }
    int GetHour() const { return mHour; }
    int GetMinute() const { return mMinute; }
    int GetSecond() const { return mSecond; }
    int GetMillisecond() const { return mMillisecond; }

    bool operator==(const KPqxDateTime &pOther) const;
    bool operator!=(const KPqxDateTime &pOther) const { return !(*this == pOther); }

private:
    int16_t mMillisecond = 0;
    int16_t mYear = 0;
    int8_t mMonth = 0;
    int8_t mDay = 0;
    int8_t mHour = 0;
    int8_t mMinute = 0;
    int8_t mSecond = 0;
};

} // namespace pqxsdk_2012_0
