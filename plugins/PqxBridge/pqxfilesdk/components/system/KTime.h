#pragma once
/// \file KTime.h
/// The SDK's time: a signed 64-bit count of ticks, 46186158000 a second; a span of two times;
/// the time modes (frame rates), the process-wide choice between frame counts and time code in
/// time texts, and the process-wide clock that SDK managers start and stop.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KTime
{
public:
    /// How times are shown in texts: as a frame count or as "hhh:mm:ss.ff".
    enum ETimeFormat : int
    {
        eFrameCount = 0,
        eTimeCode = 1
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

    /// Writes the time as zero-terminated text into the buffer of the given size (cut to fit)
    /// and answers the buffer. Element 5 is the fullest form; time mode 0 is the default mode;
    /// format choice 2 takes the process-wide choice (`SetGlobalTimeFormat`), 0 a frame count,
    /// 1 time code; a frame rate above 0 replaces the mode's rate.
    char *GetTimeString(char *pTimeString, size_t pBufferSize, int pElement = 5, int pTimeMode = 0,
                        int pTimeFormat = 2, double pFrameRate = 0.0) const;

    /// The process-wide choice that format choice 2 takes (a frame count at first).
    static void SetGlobalTimeFormat(ETimeFormat pFormat);
    static ETimeFormat GetGlobalTimeFormat();
    /// The time mode of the SDK's global time settings: 0 until one is set.
    static void SetGlobalTimeMode(int pTimeMode);
    static int GetGlobalTimeMode();
    /// The global time protocol: 2 (the default protocol) until one is set.
    static void SetGlobalTimeProtocol(int pProtocol);
    static int GetGlobalTimeProtocol();

private:
    int64_t mTime;
};

inline KTime operator+(const KTime &pLeft, const KTime &pRight)
{
    return KTime(pLeft.Get() + pRight.Get());
}

inline KTime operator-(const KTime &pLeft, const KTime &pRight)
{
    return KTime(pLeft.Get() - pRight.Get());
}

/// The tick product.
inline KTime operator*(const KTime &pTime, int32_t pFactor)
{
    return KTime(pTime.Get() * pFactor);
}

/// The integer quotient of the tick counts; 0 for a zero divisor, and the largest time for the
/// one quotient that does not fit (the smallest time by -1).
inline int64_t operator/(const KTime &pLeft, const KTime &pRight)
{
    if (pRight.Get() == 0)
        return 0;
    if (pRight.Get() == -1 && pLeft.Get() == INT64_MIN)
        return INT64_MAX;
    return pLeft.Get() / pRight.Get();
}

/// A time span: start and stop.
struct KTimeSpan
{
    KTime mStart;
    KTime mStop;

    /// The smaller start and the larger stop of the two spans.
    void Extend(const KTimeSpan &pOther);
};

/// One row of the time-mode table: the mode's code and its frames per second.
struct KPqxTimeModeEntry
{
    int mMode;
    double mFramesPerSecond;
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

} // namespace pqxsdk_2012_0
