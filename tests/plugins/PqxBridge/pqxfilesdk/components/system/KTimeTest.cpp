// Time values, spans, time texts and the reference-counted clock.
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace pqxsdk_2012_0;

namespace k_time_test {

// Formats with the default format 2, which follows the global protocol. The text is copied into
// the string before the local buffer goes away.
std::string Text(const KTime &pTime, int pFormat = 2)
{
    char lText[64];
    return pTime.GetTimeString(lText, sizeof(lText), 5, 0, pFormat);
}

TEST(KTime, TicksSpansTextsAndTheClock)
{
    const KTime lSecond(46186158000ll);
    EXPECT_EQ(lSecond.ToSeconds(), 1.0);
    EXPECT_EQ((lSecond + lSecond).Get(), 2 * 46186158000ll);
    EXPECT_EQ((lSecond - KTime(1)).Get(), 46186158000ll - 1);
    EXPECT_EQ((lSecond * 3).Get(), 3 * 46186158000ll);
    EXPECT_EQ((lSecond * 7 + KTime(5)) / lSecond, 7);
    // Dividing by a zero time is defined and gives 0. In the next line the true quotient is 2^63,
    // which does not fit, so INT64_MAX is returned.
    EXPECT_EQ(lSecond / KTime(0), 0);
    EXPECT_EQ(KTime(INT64_MIN) / KTime(-1), INT64_MAX);
    KTime lSet;
    lSet.SetSeconds(3.0);
    EXPECT_EQ(lSet.Get(), 3 * 46186158000ll);
    // Periods of a frame come out as the nearest whole tick count.
    for (const double lRate : {24.0, 25.0, 30.0, 60.0, 29.97, 1000.0}) {
        KTime lPeriod;
        lPeriod.SetSeconds(1.0 / lRate);
        EXPECT_EQ(lPeriod.Get(), std::llround(46186158000.0 / lRate)) << lRate;
    }
    lSet.SetSeconds(-0.5);
    EXPECT_EQ(lSet.Get(), -23093079000ll);
    // Out of range and NaN stay defined.
    lSet.SetSeconds(1e300);
    EXPECT_EQ(lSet.Get(), INT64_MAX);
    lSet.SetSeconds(-1e300);
    EXPECT_EQ(lSet.Get(), -INT64_MAX);
    lSet.SetSeconds(std::nan(""));
    EXPECT_EQ(lSet.Get(), 0);
    // Back to three seconds after the extreme values, because the texts below are made from lSet:
    // 3 * 30 = 90 frames.
    lSet.SetSeconds(3.0);

    // Each end moves outward alone: 10 to 20 joined with 5 to 15 gives 5 to 20, and joined with 7
    // to 30 it gives 5 to 30.
    KTimeSpan lSpan{KTime(10), KTime(20)};
    lSpan.Extend({KTime(5), KTime(15)});
    EXPECT_EQ(lSpan.mStart.Get(), 5);
    EXPECT_EQ(lSpan.mStop.Get(), 20);
    lSpan.Extend({KTime(7), KTime(30)});
    EXPECT_EQ(lSpan.mStart.Get(), 5);
    EXPECT_EQ(lSpan.mStop.Get(), 30);

    ASSERT_NE(KPqxSelectDefaultTimeMode(), nullptr);
    EXPECT_EQ(KPqxSelectDefaultTimeMode()->mMode, 6);
    EXPECT_EQ(Text(lSecond), "30");
    EXPECT_EQ(Text(lSet), "90");
    // The protocol is global, so it is set back to frame counts below; this test has no fixture
    // that would do it.
    KTime::SetGlobalTimeProtocol(KTime::eHMSF);
    EXPECT_EQ(Text(lSet), "000:00:03.00");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and seven thirtieths of a second are 7
    // frames.
    EXPECT_EQ(Text(KTime(46186158000ll * 3725 + 46186158000ll / 30 * 7)), "001:02:05.07");
    KTime::SetGlobalTimeProtocol(KTime::eFrameCount);
    EXPECT_EQ(Text(lSet, 0), "000:00:03.00");
    EXPECT_EQ(Text(lSet), "90");
    // One hundred seconds are 3000 frames, and three bytes hold "30" and the terminator.
    char lSmall[3];
    EXPECT_STREQ(KTime(46186158000ll * 100).GetTimeString(lSmall, sizeof(lSmall)), "30") << "cut to the buffer";

    // Counts are compared with the value found here, as the clock may already be running. Each
    // start is matched by a stop, which brings the count back.
    const int lBefore = KPqxSystemClockCount();
    KPqxSystemClockStart();
    KPqxSystemClockStart();
    EXPECT_EQ(KPqxSystemClockCount(), lBefore + 2);
    KPqxSystemClockStop();
    KPqxSystemClockStop();
    EXPECT_EQ(KPqxSystemClockCount(), lBefore);
}

} // namespace k_time_test
