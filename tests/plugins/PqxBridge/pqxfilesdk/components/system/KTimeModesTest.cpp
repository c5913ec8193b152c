// Time modes, time from parts, time texts in both protocols and saturating arithmetic.
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using namespace pqxsdk_2012_0;

namespace k_time_modes_test {

// Ticks in one second. A frame at 30 fps is a thirtieth of that, 46186158000 / 30 = 1539538600,
// with no remainder.
constexpr int64_t kSecond = 46186158000ll;
constexpr int64_t kFrame30 = 1539538600ll;

// The global mode, the global protocol and the custom rate are static in KTime and would carry
// over into later tests. The destructor puts them back, and it also runs when an ASSERT has left a
// test early.
class PqxTime : public ::testing::Test
{
protected:
    ~PqxTime() override
    {
        KTime::SetGlobalTimeMode(6);
        KTime::SetGlobalTimeProtocol(KTime::eFrameCount);
        KTime::SetCustomFrameRate(0.0);
    }
};

TEST_F(PqxTime, ModeTableRatesTextsAndLabels)
{
    struct Row
    {
        int mCode;
        double mRate;
        const char *mText, *mLabel;
    };
    // Code 0 stands for the global mode and takes its rate, 30 while mode 6 is set, but has no
    // text or label. Code 15 is past the last mode and gives 30 with empty texts. Code 14 has the
    // rate 12.5 until a custom rate is set.
    const Row lRows[] = {
        {0, 30.0, "", ""},
        {1, 120.0, "120", "120 fps"},
        {2, 100.0, "100", "100 fps"},
        {3, 60.0, "60", "60 fps"},
        {4, 50.0, "50", "50 fps"},
        {5, 48.0, "48", "48 fps"},
        {6, 30.0, "30", "30 fps"},
        {7, 30.0, "30 Drop", "30 Drop"},
        {8, 29.97002617, "29.97 drop", "NTSC Drop"},
        {9, 29.97002617, "29.97 full", "NTSC Full"},
        {10, 25.0, "25", "PAL"},
        {11, 24.0, "24", "24 fps"},
        {12, 1000.0, "1000", "1000 fps"},
        {13, 23.976020936, "23.976", "23.976 fps"},
        {14, 12.5, "", "Custom"},
        {15, 30.0, "", ""},
    };
    EXPECT_EQ(KTime::GetGlobalTimeMode(), 6);
    for (const Row &r : lRows) {
        EXPECT_EQ(KTime::GetFrameRate(r.mCode), r.mRate) << r.mCode;
        EXPECT_EQ(KTime::GetTimeModeText(r.mCode), r.mText) << r.mCode;
        EXPECT_STREQ(KTime::GetTimeModeLabel(r.mCode), r.mLabel) << r.mCode;
    }
    ASSERT_TRUE(KTime::SetCustomFrameRate(15.5));
    // A negative rate is refused and leaves the 15.5 set before it.
    EXPECT_FALSE(KTime::SetCustomFrameRate(-1.0));
    EXPECT_EQ(KTime::GetFrameRate(14), 15.5);
    EXPECT_EQ(KTime::GetTimeModeText(14), "15.5");
    // Shows that code 0 is looked up at each call: its rate moves from 30 to 24 with the global
    // mode.
    KTime::SetGlobalTimeMode(11);
    EXPECT_EQ(KTime::GetFrameRate(0), 24.0);
    // Code 0 would refer to itself as the global mode, so setting it gives mode 6.
    KTime::SetGlobalTimeMode(0);
    EXPECT_EQ(KTime::GetGlobalTimeMode(), 6) << "the global mode cannot be the global mode";
}

TEST_F(PqxTime, ConvertFrameRateToTimeMode)
{
    struct Row
    {
        double mRate, mTolerance;
        int mMode;
    };
    // Several modes can match one rate: 30.0 fits modes 6 and 7 and gives 6, and 29.97 with
    // tolerance 0.01 fits modes 8 and 9 and gives 8. The rate 7.0 fits none and gives 0. For
    // 23.976 the tolerance is needed, as the table has 23.976020936.
    for (const Row &r : {Row{24.0, 0.001, 11}, Row{30.0, 0.0, 6}, Row{29.97, 0.01, 8}, Row{12.5, 0.0, 14},
                         Row{7.0, 0.001, 0}, Row{23.976, 0.001, 13}, Row{1000.0, 0.0, 12}})
        EXPECT_EQ(KTime::ConvertFrameRateToTimeMode(r.mRate, r.mTolerance), r.mMode) << r.mRate;
}

TEST_F(PqxTime, SetTimeFromParts)
{
    KTime lTime;
    // Mode 0 again means the global mode, so one frame is a 30 fps frame here.
    ASSERT_TRUE(lTime.SetTime(0, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(lTime.Get(), kFrame30);
    struct Row
    {
        int mMode;
        int64_t mFrame;
    };
    // Each expected value is kSecond divided by the rate, for example 46186158000 / 24 =
    // 1924423250 for mode 11.
    for (const Row &r : {Row{1, 384884650}, Row{2, 461861580}, Row{3, 769769300}, Row{4, 923723160},
                         Row{5, 962211625}, Row{11, 1924423250}, Row{12, 46186158}, Row{10, 1847446320}}) {
        ASSERT_TRUE(lTime.SetTime(0, 0, 0, 1, 0, r.mMode));
        EXPECT_EQ(lTime.Get(), r.mFrame) << r.mMode;
        ASSERT_TRUE(lTime.SetTime(0, 0, 2, 3, 0, r.mMode));
        EXPECT_EQ(lTime.Get(), 2 * kSecond + 3 * r.mFrame) << r.mMode;
    }
    ASSERT_TRUE(lTime.SetTime(0, 0, 1, 0, 0, 11));
    EXPECT_EQ(lTime.Get(), kSecond);
    // 1 hour, 2 minutes and 3 seconds are 3600 + 120 + 3 = 3723 seconds.
    ASSERT_TRUE(lTime.SetTime(1, 2, 3, 0, 0, 11));
    EXPECT_EQ(lTime.Get(), 3723 * kSecond);
    // A frame at 25 fps has 1847446320 ticks, and half of that is 923723160.
    ASSERT_TRUE(lTime.SetTime(0, 0, 0, 0, 1, 10));
    EXPECT_EQ(lTime.Get(), 923723160) << "one field is half a frame";
    ASSERT_TRUE(lTime.SetTime(0, 0, 0, 0, 1, 11));
    EXPECT_EQ(lTime.Get(), 0) << "24 fps counts no fields";
    ASSERT_TRUE(lTime.SetTime(0, 0, 0, 1, 0, 14, 10.0));
    EXPECT_EQ(lTime.Get(), kSecond / 10) << "the custom rate of the call";

    // A value that none of the calls below would produce, so the last check shows that a refused
    // SetTime leaves the time alone.
    lTime = KTime(77);
    EXPECT_FALSE(lTime.SetTime(0, 0, 1, 0, 0, 15));
    EXPECT_FALSE(lTime.SetTime(0, 0, 1, 0, 0, -3));
    // Two billion hours are about 3.3e23 ticks, while an int64_t ends near 9.2e18.
    EXPECT_FALSE(lTime.SetTime(2000000000, 0, 0, 0, 0, 6)) << "beyond the range";
    EXPECT_EQ(lTime.Get(), 77);
}

TEST_F(PqxTime, GetTimeStringTable)
{
    const int64_t lHmsf = 3723 * kSecond + 4 * kFrame30;
    struct Row
    {
        int64_t mTicks;
        int mProtocol;
        const char *mText;
    };
    // A star marks a time between two frames, so two and a half frames read "2*". In the hours
    // form the minus replaces the first of three digits, "-01", but -100 hours keep all three
    // after the sign. INT64_MAX and its negative are written as dashes. Protocol 2 follows the
    // global protocol.
    const Row lRows[] = {
        {2 * kFrame30, 1, "2"},
        {2 * kFrame30 + kFrame30 / 2, 1, "2*"},
        {-2 * kFrame30, 1, "- 2"},
        {0, 1, "0"},
        {INT64_MAX, 1, "  ---"},
        {-INT64_MAX, 1, "- ---"},
        {lHmsf, 0, "001:02:03.04"},
        {lHmsf + kFrame30 / 2, 0, "001:02:03.04*"},
        {-lHmsf, 0, "-01:02:03.04"},
        {-(100 * 3600 * kSecond), 0, "-100:00:00.00"},
        {INT64_MAX, 0, "---:--:--.--"},
        {-INT64_MAX, 0, "- ---:--:--.--"},
        {2 * kFrame30, 2, "2"},
    };
    for (const Row &r : lRows) {
        char lText[32];
        EXPECT_STREQ(KTime(r.mTicks).GetTimeString(lText, sizeof(lText), 5, 0, r.mProtocol), r.mText) << r.mText;
        EXPECT_EQ(KTime(r.mTicks).GetTimeString(5, 0, r.mProtocol), r.mText);
    }
    // Protocol 2 now gives the hours form, while an explicit protocol 1 still gives a frame count:
    // one second in mode 11 reads "24".
    KTime::SetGlobalTimeProtocol(KTime::eHMSF);
    EXPECT_EQ(KTime(lHmsf).GetTimeString(5, 0, 2), "001:02:03.04");
    EXPECT_EQ(KTime(kSecond).GetTimeString(5, 11, 1), "24");

    // The call is told of 3 bytes, which hold "00" and the terminator. The fourth byte is there to
    // show that the limit is kept.
    char lSmall[4] = {'x', 'x', 'x', 'x'};
    EXPECT_STREQ(KTime(lHmsf).GetTimeString(lSmall, 3, 5, 0, 0), "00");
    EXPECT_EQ(lSmall[3], 'x') << "nothing written past the buffer";
}

TEST_F(PqxTime, SetTimeStringTable)
{
    const int64_t lHmsf = 3723 * kSecond + 4 * kFrame30;
    struct Row
    {
        const char *mText;
        int mProtocol;
        int64_t mTicks;
    };
    // "2.50", "2.5" and "2(50)" all mean two and a half frames, 3079077200 + 769769300 ticks, so a
    // single digit after the point counts tenths. Semicolons separate like colons, and the dashes
    // read back as the two sentinels.
    const Row lRows[] = {
        {"2", 1, 2 * kFrame30},
        {"2.50", 1, 2 * kFrame30 + kFrame30 / 2},
        {"2(50)", 1, 2 * kFrame30 + kFrame30 / 2},
        {"2.5", 1, 2 * kFrame30 + kFrame30 / 2},
        {"- 2", 1, -2 * kFrame30},
        {"  ---", 1, INT64_MAX},
        {"- ---", 1, -INT64_MAX},
        {"001:02:03.04", 0, lHmsf},
        {"001;02;03.04", 0, lHmsf},
        {"001:02:03.04(50)", 0, lHmsf + kFrame30 / 2},
        {"-01:02:03.04", 0, -lHmsf},
        {"- ---:--:--.--", 0, -INT64_MAX},
        {"7", 2, 7 * kFrame30},
    };
    for (const Row &r : lRows) {
        // Starts at 5, which no row expects, so a call that returned true without storing anything
        // would fail.
        KTime lTime(5);
        EXPECT_TRUE(lTime.SetTimeString(r.mText, 0, r.mProtocol)) << r.mText;
        EXPECT_EQ(lTime.Get(), r.mTicks) << r.mText;
    }
    // Refused texts leave the time as it was.
    for (const char *lText : {"", "1234567890123456789", "x", "2.", "2(5", "2)", "12:30", "01:02:03.04.05",
                              "99999999999999999999", "9999999999999999", "- ", "2.50(50)"}) {
        KTime lTime(5);
        // Each text is refused under both protocols. "2.50(50)" gives the fraction in both
        // notations at once, and "2(5" and "2)" have just one of the brackets.
        EXPECT_FALSE(lTime.SetTimeString(lText, 0, 1)) << lText;
        EXPECT_FALSE(lTime.SetTimeString(lText, 0, 0)) << lText;
        EXPECT_EQ(lTime.Get(), 5) << lText;
    }
    KTime lTime(5);
    EXPECT_FALSE(lTime.SetTimeString(nullptr));
    // Each part is readable alone, but 9999999 hours make about 1.7e21 ticks, more than an int64_t
    // holds.
    EXPECT_FALSE(lTime.SetTimeString("9999999:00:00.00", 0, 0)) << "a product beyond the range";
    EXPECT_EQ(lTime.Get(), 5);
}

TEST_F(PqxTime, TextsReadBackToTheSameFrame)
{
    // A fixed seed, so a failure can be repeated with the same times.
    std::mt19937_64 lRandom(230);
    std::uniform_int_distribution<int64_t> lFrames(-4000000000ll, 4000000000ll);
    // In each of these modes a frame is a whole number of ticks, so a count times lTicks is exact.
    for (const int lMode : {1, 2, 3, 4, 5, 6, 10, 11, 12}) {
        KTime lFrame;
        ASSERT_TRUE(lFrame.SetTime(0, 0, 0, 1, 0, lMode));
        const int64_t lTicks = lFrame.Get();
        for (int i = 0; i < 1000; ++i) {
            // The divisor keeps the spans alike: 200 million frames at 24 fps are about 2315
            // hours, and 4 billion frames at 1000 fps are about 1111 hours.
            const int64_t lCount = lFrames(lRandom) / (lMode == 12 ? 1 : 20);
            const int64_t lBetween = i % 3 == 0 ? lTicks / 3 : 0;
            // The extra third of a frame points away from zero on both sides. Dropping the part of
            // a frame therefore gives lCount back for negative times too.
            const KTime lTime(lCount * lTicks + (lCount < 0 ? -lBetween : lBetween));
            for (const int lProtocol : {0, 1}) {
                const KString lText = lTime.GetTimeString(5, lMode, lProtocol);
                KTime lRead(1);
                ASSERT_TRUE(lRead.SetTimeString(lText, lMode, lProtocol)) << lText.BufferConst();
                EXPECT_EQ(lRead.Get(), lCount * lTicks) << lText.BufferConst() << " mode " << lMode;
            }
        }
        for (const int64_t lSentinel : {INT64_MAX, -INT64_MAX})
            for (const int lProtocol : {0, 1}) {
                KTime lRead(1);
                ASSERT_TRUE(lRead.SetTimeString(KTime(lSentinel).GetTimeString(5, lMode, lProtocol), lMode, lProtocol));
                EXPECT_EQ(lRead.Get(), lSentinel);
            }
    }
}

TEST_F(PqxTime, ArithmeticSaturatesAtTheSentinels)
{
    // The sentinels are symmetric: the lower one is -INT64_MAX and not INT64_MIN, so negating one
    // gives the other.
    const KTime lInfinite(INT64_MAX), lMinusInfinite(-INT64_MAX);
    EXPECT_EQ((lInfinite + KTime(1)).Get(), INT64_MAX);
    EXPECT_EQ((lMinusInfinite + KTime(-5)).Get(), -INT64_MAX);
    EXPECT_EQ((lMinusInfinite - KTime(2)).Get(), -INT64_MAX);
    EXPECT_EQ((lInfinite - KTime(-1)).Get(), INT64_MAX);
    // INT64_MAX / 2 + 1 is 2^62. Twice that is 2^63, one more than INT64_MAX, so this is the
    // smallest overflow.
    EXPECT_EQ((KTime(INT64_MAX / 2 + 1) * 2).Get(), INT64_MAX);
    EXPECT_EQ((KTime(INT64_MAX / 2 + 1) * -3).Get(), -INT64_MAX);
    // Results that fit are exact.
    EXPECT_EQ((lInfinite + KTime(-1)).Get(), INT64_MAX - 1);
    EXPECT_EQ((KTime(7) - KTime(10)).Get(), -3);
    EXPECT_EQ((KTime(-7) * 3).Get(), -21);
    // The quotient is cut toward zero: five seconds and three ticks hold 5 seconds, and the same
    // time negated gives -5, not -6.
    EXPECT_EQ(KTime(kSecond * 5 + 3) / KTime(kSecond), 5);
    EXPECT_EQ(KTime(-kSecond * 5 - 3) / KTime(kSecond), -5);
    EXPECT_TRUE(KTime(1) < KTime(2));
    EXPECT_TRUE(KTime(2) >= KTime(2));
    EXPECT_FALSE(KTime(3) <= KTime(2));

    KTime lTime;
    lTime.SetSeconds(1.5);
    // 1.5 times 46186158000; both halves used here are whole tick counts, so the comparison is
    // exact.
    EXPECT_EQ(lTime.Get(), 69279237000ll);
    lTime.SetSeconds(-0.5);
    EXPECT_EQ(lTime.Get(), -23093079000ll);
    EXPECT_EQ(KTime(kSecond).ToSeconds(), 1.0);
    lTime.SetSeconds(-1e300);
    EXPECT_EQ(lTime.Get(), -INT64_MAX);
}

} // namespace k_time_modes_test
