// The crash handler's hand-made number formatting, which no library call may replace.
#include "app/CrashText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using kalvex::detail::CrashText;

namespace {

std::string TextOf(const CrashText &cText)
{
    return std::string(cText.Data(), cText.Size());
}

} // namespace

TEST(CrashText, NumbersAndTimes)
{
    struct DecimalCase
    {
        int64_t m_iValue;
        const char *m_pText;
    };
    for (const DecimalCase &cCase : {DecimalCase{0, "0"}, DecimalCase{-1, "-1"}, DecimalCase{1234567890123, "1234567890123"},
                                     DecimalCase{INT64_MIN, "-9223372036854775808"}})
    {
        CrashText cText;
        cText.AppendDecimal(cCase.m_iValue);
        EXPECT_EQ(TextOf(cText), cCase.m_pText);
    }

    CrashText cHex;
    cHex.AppendHex(0xdeadbeefULL);
    EXPECT_EQ(TextOf(cHex), "0x00000000deadbeef");

    struct TimeCase
    {
        int64_t m_iSeconds;
        const char *m_pText;
    };
    for (const TimeCase &cCase : {TimeCase{0, "1970-01-01 00:00:00 UTC"}, TimeCase{951'782'400, "2000-02-29 00:00:00 UTC"},
                                  TimeCase{1'797'539'069, "2026-12-17 20:24:29 UTC"},
                                  TimeCase{-1, "1969-12-31 23:59:59 UTC"}})
    {
        CrashText cText;
        cText.AppendUtcTime(cCase.m_iSeconds);
        EXPECT_EQ(TextOf(cText), cCase.m_pText);
    }
}

TEST(CrashText, DropsWhatDoesNotFit)
{
    CrashText cText;
    const std::string sLong(CrashText::s_iCapacity + 10, 'x');
    cText.Append(sLong.c_str());
    cText.AppendDecimal(7);
    EXPECT_EQ(cText.Size(), CrashText::s_iCapacity);
    EXPECT_EQ(cText.Data()[CrashText::s_iCapacity - 1], 'x');
}
