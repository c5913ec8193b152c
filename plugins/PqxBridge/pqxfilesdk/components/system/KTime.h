#pragma once
/// \file KTime.h
/// The SDK's time: a signed 64-bit count of ticks, 46186158000 a second; a span of two times;
/// the time modes (frame rates), the process-wide choice between frame counts and time code in
/// time texts, and the process-wide clock that SDK managers start and stop.
///
/// Time modes (`KTimeMode`) are codes 1 to 14; code 0 stands for the global mode (6, 30 frames
/// a second, unless the host sets another). Every mode's frame lasts the tick count of a second
/// divided by its rate, rounded to the nearest tick: whole for the plain modes, 1541078334 ticks
/// for the two 29.97 modes (8 and 9), 1926347917 for 23.976 (13) and the rounded quotient for the
/// custom mode (14). The drop-frame modes (7 and 8) number their frames like the full modes: no
/// frame numbers are skipped in time texts. Modes 6, 9 and 10 count two fields a frame. Time
/// code splits a frame count into seconds and frames where the rate is whole, and otherwise the
/// ticks into whole seconds first and the rest into frames.

#include "core/string/KString.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

/// A time mode: a code of the mode table.
using KTimeMode = int32_t;

/// The sum of two tick counts; a sum beyond the range stops at the infinite or minus-infinite
/// time.
int64_t KTimeSaturatedSum(int64_t pLeft, int64_t pRight);

class KTime
{
public:
    /// The time protocol of time texts: "hhh:mm:ss.ff", a frame count, or the global choice.
    enum ETimeProtocol : int
    {
        eHMSF = 0,
        eFrameCount = 1,
        eDefaultProtocol = 2
    };

    static constexpr int64_t kTicksPerSecond = 46186158000ll;
    /// Infinite, and no time; minus infinite.
    static constexpr int64_t kInfinite = INT64_MAX;
    static constexpr int64_t kMinusInfinite = -INT64_MAX;

    constexpr KTime(int64_t pTicks = 0)
        : mTime(pTicks)
    {
    }

    int64_t Get() const { return mTime; }
    void Set(int64_t pTicks) { mTime = pTicks; }
    double ToSeconds() const { return double(mTime) / double(kTicksPerSecond); }
    /// The nearest tick count, so that periods such as 1 / 30 second come out whole; times
    /// beyond the range stop at its ends, and NaN gives 0.
    void SetSeconds(double pSeconds);

    bool operator==(const KTime &pOther) const { return mTime == pOther.mTime; }
    bool operator!=(const KTime &pOther) const { return mTime != pOther.mTime; }

    /// Writes the time as zero-terminated text into the buffer of the given size (cut to fit,
    /// never written past) and answers the buffer. Every element count writes the full form;
    /// time mode 0 is the global mode; protocol 2 is the global protocol. The frame count is the
    /// frame number, "- " in front for a negative time, "*" after it between frames; "  ---"
    /// and "- ---" are the infinite and minus-infinite times. Time code is
    /// "%03d:%02d:%02d.%02d" with "*" between frames; a negative time has its first digit
    /// replaced by "-" (or "-" in front when that digit is not 0, so that no digit is lost);
    /// "---:--:--.--" and "- ---:--:--.--" are the sentinels. The custom frame rate, above 0,
    /// is the rate of mode 14 for this call.
    char *GetTimeString(char *pTimeString, size_t pBufferSize, int pElement = 5, int pTimeMode = 0,
                        int pTimeProtocol = 2, double pFrameRate = 0.0) const;
    /// The whole text.
    KString GetTimeString(int pElement = 5, int pTimeMode = 0, int pTimeProtocol = 2,
                          double pFrameRate = 0.0) const;
    /// Reads a text of 1 to 18 characters as `GetTimeString` writes it; a frame number or the
    /// frames field may be followed by hundredths of a frame, ".hh" (frame count only) or
    /// "(hh)", a single digit counting as tens. Time code fields are separated by ":" or ";"
    /// and "." before the frames. False, and the time unchanged, for any other text or one
    /// whose numbers do not fit.
    bool SetTimeString(const char *pTime, int pTimeMode = 0, int pTimeProtocol = 2, double pFrameRate = 0.0);

    /// Sets the time from those parts under the mode (0: the global mode): the seconds in total,
    /// then the frames and (modes 6, 9, 10) fields of the mode. An unknown mode, or a sum beyond
    /// the range, leaves the time unchanged (false).
    bool SetTime(int pHours, int pMinutes, int pSeconds, int pFrames = 0, int pFields = 0, int pTimeMode = 0,
                 double pFrameRate = 0.0);

    /// Frames a second of the mode (0: the global mode, 14: the custom rate); 30 for a code
    /// that is no mode.
    static double GetFrameRate(int pTimeMode);
    /// The frame number of the time in the mode (0: the global mode): its ticks divided by the
    /// mode's ticks a frame, truncated toward zero.
    int64_t GetFrame(int pTimeMode = 0) const;
    /// The first mode from 1 to 14 whose rate lies within the tolerance of the rate; 0 for none.
    static int ConvertFrameRateToTimeMode(double pFrameRate, double pTolerance = 0.00001);
    /// The rate of the custom mode 14 (12.5 until set); 0 forgets the rate set, other rates
    /// that are not finite and above 0 are refused.
    static bool SetCustomFrameRate(double pFrameRate);
    /// The mode a time-mode code of a settings block stands for (the codes of an older
    /// numbering: 1 gives 11, 2 gives 10, 3 gives 6 ...); 6 for a code that stands for none.
    static int GetTimeModeFromFileCode(int pFileCode);
    /// The reverse: the code a settings block stores for the mode, 3 for a mode without one.
    static int GetFileCodeFromTimeMode(int pTimeMode);
    /// The mode whose short text or label is exactly the text ("PAL" gives 10, "24" gives 11),
    /// looked up in the order of the table beginning with "1000"; the custom mode matches
    /// "Custom" and the text of its current rate. Any other text gives the custom mode 14, and
    /// when the text's number is at least 1 and a frame of it lasts a whole number of ticks,
    /// that number becomes the custom frame rate. A null text is the empty one.
    static int GetTimeModeFromFrameRate(const char *pText);
    /// The mode's short text and label ("" for a code that is no mode); the custom mode's text
    /// is its rate written with "%g" once a rate is set.
    static KString GetTimeModeText(int pTimeMode);
    static const char *GetTimeModeLabel(int pTimeMode);

    /// The global time mode: 6 until the host sets another; a code that is no mode (0 among
    /// them) sets 6 again.
    static void SetGlobalTimeMode(int pTimeMode);
    static int GetGlobalTimeMode();
    /// The global time protocol: the frame count until the host sets time code; 2 and unknown
    /// values set the frame count.
    static void SetGlobalTimeProtocol(int pProtocol);
    static int GetGlobalTimeProtocol();

private:
    int64_t mTime;
};

inline KTime operator+(const KTime &pLeft, const KTime &pRight)
{
    return KTime(KTimeSaturatedSum(pLeft.Get(), pRight.Get()));
}

/// A time span: start and stop.
struct KTimeSpan
{
    KTime mStart;
    KTime mStop;

    /// The smaller start and the larger stop of the two spans.
    void Extend(const KTimeSpan &pOther);
};

/// One row of the time-mode table: the mode's code, its frames per second (the custom mode's
/// default), its short text and its label.
struct KPqxTimeModeEntry
{
    int mMode;
    double mFramesPerSecond;
    const char *mText;
    const char *mLabel;
};

/// Loads the time-mode table once and remembers the row of mode 6 as the default; answers it
/// (null when the table has none).
const KPqxTimeModeEntry *KPqxSelectDefaultTimeMode();

/// Reference-counted: the first start sets the clock's origin, the stop that brings the count
/// to 0 shuts it down.
void KPqxSystemClockStart();
void KPqxSystemClockStop();
/// How many starts are not yet stopped.
int KPqxSystemClockCount();

// ---- Time arithmetic: differences, products, quotients and order. Results beyond the 64-bit
// range stop at the infinite or minus-infinite time; every result that fits is exact.

/// Infinite, and no time; minus infinite.
inline constexpr int64_t kKTimeInfinite = KTime::kInfinite;
inline constexpr int64_t kKTimeMinusInfinite = KTime::kMinusInfinite;

inline KTime operator-(const KTime &pLeft, const KTime &pRight)
{
    int64_t lResult;
    if (__builtin_sub_overflow(pLeft.Get(), pRight.Get(), &lResult))
        return KTime(pRight.Get() < 0 ? kKTimeInfinite : kKTimeMinusInfinite);
    return KTime(lResult);
}

/// The tick product.
inline KTime operator*(const KTime &pTime, int32_t pFactor)
{
    int64_t lResult;
    if (__builtin_mul_overflow(pTime.Get(), int64_t(pFactor), &lResult))
        return KTime((pTime.Get() < 0) != (pFactor < 0) ? kKTimeMinusInfinite : kKTimeInfinite);
    return KTime(lResult);
}

/// The integer quotient of the tick counts, truncated; 0 for a zero divisor, and the largest
/// time for the one quotient that does not fit (the smallest time by -1).
inline int64_t operator/(const KTime &pLeft, const KTime &pRight)
{
    if (pRight.Get() == 0)
        return 0;
    if (pRight.Get() == -1 && pLeft.Get() == INT64_MIN)
        return INT64_MAX;
    return pLeft.Get() / pRight.Get();
}

inline bool operator<(const KTime &pLeft, const KTime &pRight) { return pLeft.Get() < pRight.Get(); }
inline bool operator>(const KTime &pLeft, const KTime &pRight) { return pLeft.Get() > pRight.Get(); }
inline bool operator<=(const KTime &pLeft, const KTime &pRight) { return pLeft.Get() <= pRight.Get(); }
inline bool operator>=(const KTime &pLeft, const KTime &pRight) { return pLeft.Get() >= pRight.Get(); }

// ---- End of time arithmetic.

} // namespace pqxsdk_2012_0
