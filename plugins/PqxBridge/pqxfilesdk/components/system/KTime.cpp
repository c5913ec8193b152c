// Time texts, the time-mode table and the process-wide clock.
#include "system/KTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Codes run from 1 to 14 without a gap, which the scan in ConvertFrameRateToTimeMode counts on.
// Modes 6 and 7 share one rate, and so do 8 and 9, so a rate alone does not name a mode. Row 14
// holds just the default rate of the custom mode; its short text is empty because GetTimeModeText
// writes that from the rate in force.
constexpr KPqxTimeModeEntry kTimeModes[] = {
    {1, 120.0, "120", "120 fps"},          {2, 100.0, "100", "100 fps"},
    {3, 60.0, "60", "60 fps"},             {4, 50.0, "50", "50 fps"},
    {5, 48.0, "48", "48 fps"},             {6, 30.0, "30", "30 fps"},
    {7, 30.0, "30 Drop", "30 Drop"},       {8, 29.97002617, "29.97 drop", "NTSC Drop"},
    {9, 29.97002617, "29.97 full", "NTSC Full"}, {10, 25.0, "25", "PAL"},
    {11, 24.0, "24", "24 fps"},            {12, 1000.0, "1000", "1000 fps"},
    {13, 23.976020936, "23.976", "23.976 fps"}, {14, 12.5, "", "Custom"},
};
constexpr int kDefaultTimeMode = 6;
constexpr int kCustomTimeMode = 14;

constinit const KPqxTimeModeEntry *s_pDefaultMode = nullptr;
constinit int s_iGlobalTimeMode = kDefaultTimeMode;
constinit int s_iGlobalTimeProtocol = KTime::eFrameCount;
// 0.0 means that no custom rate is set; GetFrameRate then falls back to the 12.5 of the table.
constinit double s_dCustomFrameRate = 0.0;
constinit int s_iClockCount = 0;
std::chrono::steady_clock::time_point s_cClockOrigin;

const KPqxTimeModeEntry *FindTimeModeEntry(int pTimeMode)
{
    for (const KPqxTimeModeEntry &lEntry : kTimeModes)
        if (lEntry.mMode == pTimeMode)
            return &lEntry;
    return nullptr;
}

int ResolveTimeMode(int pTimeMode)
{
    // One step is enough because SetGlobalTimeMode never stores 0. Codes that are no mode pass
    // through unchanged, so callers that must refuse them look them up afterwards.
    return pTimeMode == 0 ? s_iGlobalTimeMode : pTimeMode;
}

int ResolveTimeProtocol(int pProtocol)
{
    return pProtocol == KTime::eDefaultProtocol ? s_iGlobalTimeProtocol : pProtocol;
}

/// The frame rate a call works with: the custom mode takes the call's rate when above 0.
double CallFrameRate(int pResolvedMode, double pFrameRate)
{
    // A NaN, infinite, zero or negative rate counts as not given, and a rate passed with any other
    // mode is ignored.
    if (pResolvedMode == kCustomTimeMode && std::isfinite(pFrameRate) && pFrameRate > 0.0)
        return pFrameRate;
    return KTime::GetFrameRate(pResolvedMode);
}

/// Ticks of one frame at the rate, at least 1.
int64_t TicksPerFrame(double pRate)
{
    // At 30 frames a second this gives 46186158000 / 30 = 1539538600; at 29.97002617 the quotient
    // is rounded to 1541078334.
    const double lTicks = std::round(double(KTime::kTicksPerSecond) / pRate);
    // The negated test also catches NaN. The result is a divisor in GetFrame and GetTimeString, so
    // it must not become 0 for very high custom rates.
    if (!(lTicks >= 1.0))
        return 1;
    // A tiny custom rate can push the quotient past the 64-bit range, even to infinity, where the
    // conversion to an integer would be undefined.
    return lTicks >= 9.2e18 ? int64_t(9.2e18) : int64_t(lTicks);
}

bool IsFieldMode(int pResolvedMode)
{
    // Expects a resolved mode: the code 0 would answer false even when the global mode counts
    // fields.
    return pResolvedMode == 6 || pResolvedMode == 9 || pResolvedMode == 10;
}

/// Whole seconds per frame-count grid when the rate is whole: time code then splits the frame
/// count exactly; other rates split the ticks into seconds first.
int64_t WholeRate(double pRate)
{
    const double lRounded = std::round(pRate);
    // 0 doubles as the answer for rates that are not whole: 25.0 gives 25, 23.976020936 gives 0.
    return lRounded == pRate && lRounded >= 1.0 ? int64_t(lRounded) : 0;
}

/// Reads decimal digits at the position into the value with overflow checks; false when there
/// are none or the number does not fit.
bool ReadTimeDigits(const char *&pText, int64_t &pValue)
{
    // The cast matters: isdigit is undefined for negative values, which a plain char above 127 can
    // have.
    if (!std::isdigit(static_cast<unsigned char>(*pText)))
        return false;
    int64_t lValue = 0;
    while (std::isdigit(static_cast<unsigned char>(*pText))) {
        // On overflow the text position has already moved while pValue is untouched, so a caller
        // has to give up on the text rather than go on reading.
        if (__builtin_mul_overflow(lValue, int64_t(10), &lValue) ||
            __builtin_add_overflow(lValue, int64_t(*pText - '0'), &lValue))
            return false;
        ++pText;
    }
    pValue = lValue;
    return true;
}

/// Hundredths of a frame: one or two digits, a single digit counting as tens.
bool ReadHundredths(const char *&pText, int64_t &pHundredths)
{
    if (!std::isdigit(static_cast<unsigned char>(*pText)))
        return false;
    // "5" gives 50, "05" gives 5 and "25" gives 25. A third digit is left in the text and makes
    // the caller's next check fail.
    pHundredths = (*pText++ - '0') * 10;
    if (std::isdigit(static_cast<unsigned char>(*pText)))
        pHundredths += *pText++ - '0';
    return true;
}

/// An optional part of a frame, "(hh)", or with the dot form allowed ".hh".
bool ReadFramePart(const char *&pText, bool pDotForm, int64_t &pHundredths)
{
    // Having no part is a success with 0 hundredths; false is kept for a part that is begun but
    // malformed, such as "(5" or "." without a digit.
    pHundredths = 0;
    if (*pText == '(') {
        ++pText;
        if (!ReadHundredths(pText, pHundredths) || *pText != ')')
            return false;
        ++pText;
    } else if (pDotForm && *pText == '.') {
        ++pText;
        if (!ReadHundredths(pText, pHundredths))
            return false;
    }
    return true;
}

/// The ticks of the frames plus the part of a frame, negated for a negative text; false when
/// it does not fit.
bool FramesToTicks(int64_t pFrames, int64_t pHundredths, int64_t pTicksPerFrame, bool pNegative, int64_t &pTicks)
{
    int64_t lTicks;
    // For "10.5" at 30 frames a second: 10 * 1539538600 + 1539538600 * 50 / 100 = 16165155300
    // ticks. INT64_MIN is refused because it has no positive counterpart.
    if (__builtin_mul_overflow(pFrames, pTicksPerFrame, &lTicks) ||
        __builtin_add_overflow(lTicks, pTicksPerFrame * pHundredths / 100, &lTicks) || lTicks == INT64_MIN)
        return false;
    pTicks = pNegative ? -lTicks : lTicks;
    return true;
}

} // namespace

int64_t KTimeSaturatedSum(int64_t pLeft, int64_t pRight)
{
    int64_t lResult;
    // A sum can only overflow when both sides have the same sign, so the sign of one side tells
    // which end was passed. The infinite times get no special treatment as operands: infinite plus
    // -5 is an ordinary count just below infinite.
    if (__builtin_add_overflow(pLeft, pRight, &lResult))
        return pRight > 0 ? kKTimeInfinite : kKTimeMinusInfinite;
    return lResult;
}

void KTime::SetSeconds(double pSeconds)
{
    const double lTicks = pSeconds * double(kTicksPerSecond);
    // 2^63 as a double; every double below it converts.
    constexpr double cLimit = 9223372036854775808.0;
    // NaN has to be tested first, since it fails both comparisons and would reach llround, whose
    // result is then unspecified. The range ends at about 199.7 million seconds either way.
    if (std::isnan(lTicks))
        mTime = 0;
    else if (lTicks >= cLimit)
        mTime = kKTimeInfinite;
    else if (lTicks <= -cLimit)
        mTime = kKTimeMinusInfinite;
    else
        mTime = std::llround(lTicks);
}

const KPqxTimeModeEntry *KPqxSelectDefaultTimeMode()
{
    // The row is looked up on the first call and kept. It stays the row of mode 6 whatever
    // SetGlobalTimeMode chooses.
    if (!s_pDefaultMode)
        s_pDefaultMode = FindTimeModeEntry(kDefaultTimeMode);
    return s_pDefaultMode;
}

double KTime::GetFrameRate(int pTimeMode)
{
    const int lMode = ResolveTimeMode(pTimeMode);
    if (lMode == kCustomTimeMode && s_dCustomFrameRate > 0.0)
        return s_dCustomFrameRate;
    const KPqxTimeModeEntry *lEntry = FindTimeModeEntry(lMode);
    // The fallback keeps the rate above 0 for unknown codes, so TicksPerFrame has a usable
    // divisor. Callers that must reject such codes, as SetTime does, check the table themselves.
    return lEntry ? lEntry->mFramesPerSecond : 30.0;
}

int64_t KTime::GetFrame(int pTimeMode) const
{
    // The 0.0 means no rate for this call, so mode 14 uses the stored custom rate. Truncation
    // makes frame 0 cover both sides of zero: at 30 frames a second, -1 tick and 1539538599 ticks
    // are both in frame 0.
    return mTime / TicksPerFrame(CallFrameRate(ResolveTimeMode(pTimeMode), 0.0));
}

int KTime::ConvertFrameRateToTimeMode(double pFrameRate, double pTolerance)
{
    // The lowest code wins among equal rates: 30.0 gives 6 and not 7. With the default tolerance
    // 29.97 does not match mode 8, as it is 0.00002617 away from the table's rate. Mode 14 comes
    // last, with whatever custom rate is set at the time.
    for (int lMode = 1; lMode <= kCustomTimeMode; ++lMode) {
        const double lRate = GetFrameRate(lMode);
        if (lRate - pTolerance <= pFrameRate && pFrameRate <= lRate + pTolerance)
            return lMode;
    }
    return 0;
}

bool KTime::SetCustomFrameRate(double pFrameRate)
{
    // Zero is tested before the range check because it is the request to forget the rate, not a
    // rate.
    if (pFrameRate == 0.0) {
        s_dCustomFrameRate = 0.0;
        return true;
    }
    if (!std::isfinite(pFrameRate) || pFrameRate < 0.0)
        return false;
    s_dCustomFrameRate = pFrameRate;
    return true;
}

KString KTime::GetTimeModeText(int pTimeMode)
{
    // The mode is not resolved here, so 0 finds no row and gives an empty text, unlike in
    // GetFrameRate.
    if (pTimeMode == kCustomTimeMode) {
        if (s_dCustomFrameRate <= 0.0)
            return KString();
        char lText[32];
        // "%g" keeps six significant digits: a custom rate of 23.976020936 is written as "23.976",
        // so the text need not carry the exact rate.
        std::snprintf(lText, sizeof(lText), "%g", s_dCustomFrameRate);
        return KString(lText);
    }
    const KPqxTimeModeEntry *lEntry = FindTimeModeEntry(pTimeMode);
    return KString(lEntry ? lEntry->mText : "");
}

const char *KTime::GetTimeModeLabel(int pTimeMode)
{
    const KPqxTimeModeEntry *lEntry = FindTimeModeEntry(pTimeMode);
    // The pointer leads to a string literal, so it stays valid for the whole run and must not be
    // freed.
    return lEntry ? lEntry->mLabel : "";
}

void KTime::SetGlobalTimeMode(int pTimeMode)
{
    s_iGlobalTimeMode = FindTimeModeEntry(pTimeMode) ? pTimeMode : kDefaultTimeMode;
}

int KTime::GetGlobalTimeMode()
{
    return s_iGlobalTimeMode;
}

void KTime::SetGlobalTimeProtocol(int pProtocol)
{
    // eDefaultProtocol must not be stored, since it would resolve to itself in
    // ResolveTimeProtocol.
    s_iGlobalTimeProtocol = pProtocol == eHMSF ? eHMSF : eFrameCount;
}

int KTime::GetGlobalTimeProtocol()
{
    return s_iGlobalTimeProtocol;
}

bool KTime::SetTime(int pHours, int pMinutes, int pSeconds, int pFrames, int pFields, int pTimeMode,
                    double pFrameRate)
{
    const int lMode = ResolveTimeMode(pTimeMode);
    // This check has to come before the rate is taken, because CallFrameRate would quietly work
    // with 30 for an unknown code.
    if (!FindTimeModeEntry(lMode))
        return false;
    const int64_t lFrameTicks = TicksPerFrame(CallFrameRate(lMode, pFrameRate));
    // Widening before the products keeps them from overflowing an int. The parts are simply
    // summed, so they may be negative or exceed their usual range: 90 minutes are 5400 seconds.
    const int64_t lSeconds = int64_t(pHours) * 3600 + int64_t(pMinutes) * 60 + pSeconds;
    int64_t lTicks, lFrames;
    if (__builtin_mul_overflow(lSeconds, kTicksPerSecond, &lTicks) ||
        __builtin_mul_overflow(int64_t(pFrames), lFrameTicks, &lFrames) ||
        __builtin_add_overflow(lTicks, lFrames, &lTicks))
        return false;
    // A field is half a frame, 769769300 ticks in mode 6. Modes without fields ignore pFields
    // without failing.
    if (IsFieldMode(lMode) && __builtin_add_overflow(lTicks, int64_t(pFields) * (lFrameTicks / 2), &lTicks))
        return false;
    mTime = lTicks;
    return true;
}

KString KTime::GetTimeString(int /*pElement*/, int pTimeMode, int pTimeProtocol, double pFrameRate) const
{
    const bool lFrameCount = ResolveTimeProtocol(pTimeProtocol) != eHMSF;
    // The sentinels are handled before the sign is removed below. As INT64_MIN also counts as
    // minus infinite, the negation for lAll cannot overflow.
    if (mTime >= kKTimeInfinite)
        return KString(lFrameCount ? "  ---" : "---:--:--.--");
    if (mTime <= kKTimeMinusInfinite)
        return KString(lFrameCount ? "- ---" : "- ---:--:--.--");
    const int lMode = ResolveTimeMode(pTimeMode);
    const double lRate = CallFrameRate(lMode, pFrameRate);
    const int64_t lFrameTicks = TicksPerFrame(lRate);
    const int64_t lAll = mTime < 0 ? -mTime : mTime;
    const bool lBetween = lAll % lFrameTicks != 0;
    char lText[96];
    if (lFrameCount) {
        // At 30 frames a second a time of minus 45 and a half frames becomes "- 45*": the part of
        // the frame is dropped and marked by the asterisk.
        std::snprintf(lText, sizeof(lText), "%s%" PRId64 "%s", mTime < 0 ? "- " : "", lAll / lFrameTicks,
                      lBetween ? "*" : "");
        return KString(lText);
    }
    int64_t lSeconds, lFrame;
    // Splitting the frame count hides the rounding of the frame length. At a custom 7 frames a
    // second a frame is 6598022571 ticks, so seven frames fall 3 ticks short of a second; dividing
    // the ticks would show second 0, frame 7, whereas this gives second 1, frame 0.
    if (const int64_t lWholeRate = WholeRate(lRate)) {
        const int64_t lFrames = lAll / lFrameTicks;
        lSeconds = lFrames / lWholeRate;
        lFrame = lFrames % lWholeRate;
    } else {
        // In mode 9, frame 30 begins at 46232350020 ticks, which is one second and 46192020 ticks
        // and is written as second 1, frame 0.
        lSeconds = lAll / kTicksPerSecond;
        lFrame = lAll % kTicksPerSecond / lFrameTicks;
    }
    std::snprintf(lText, sizeof(lText), "%03" PRId64 ":%02" PRId64 ":%02" PRId64 ".%02" PRId64 "%s", lSeconds / 3600,
                  lSeconds / 60 % 60, lSeconds % 60, lFrame, lBetween ? "*" : "");
    KString lResult(lText);
    // Minus one hour turns "001:00:00.00" into "-01:00:00.00", while minus 100 hours becomes
    // "-100:00:00.00". SetTimeString reads both forms back.
    if (mTime < 0)
        lResult = lText[0] == '0' ? KString("-") + KString(lText + 1) : KString("-") + lResult;
    return lResult;
}

char *KTime::GetTimeString(char *pTimeString, size_t pBufferSize, int pElement, int pTimeMode, int pTimeProtocol,
                           double pFrameRate) const
{
    // A size of 0 must leave here, because pBufferSize - 1 would wrap to a huge length.
    if (!pTimeString || pBufferSize == 0)
        return pTimeString;
    const KString lText = GetTimeString(pElement, pTimeMode, pTimeProtocol, pFrameRate);
    const size_t lLength = std::min(lText.GetLen(), pBufferSize - 1);
    std::memcpy(pTimeString, lText.BufferConst(), lLength);
    pTimeString[lLength] = '\0';
    return pTimeString;
}

bool KTime::SetTimeString(const char *pTime, int pTimeMode, int pTimeProtocol, double pFrameRate)
{
    const size_t lLength = pTime ? std::strlen(pTime) : 0;
    // The cap also bounds the digits of one time code field to 12, so the unchecked lFields[1] *
    // 60 further down cannot overflow.
    if (lLength < 1 || lLength > 18)
        return false;
    const bool lFrameCount = ResolveTimeProtocol(pTimeProtocol) != eHMSF;
    const char *lText = pTime;
    bool lNegative = false;
    // The first round takes leading spaces and one minus sign, the second the spaces after that
    // sign. The sentinel is compared before the sign because it begins with "-" itself: "  ---"
    // matches in round one, "- ---" in round two as minus infinite.
    for (int lSign = 0; lSign < 2; ++lSign) {
        while (*lText == ' ')
            ++lText;
        if (std::strcmp(lText, lFrameCount ? "---" : "---:--:--.--") == 0) {
            mTime = lNegative ? kKTimeMinusInfinite : kKTimeInfinite;
            return true;
        }
        if (lSign > 0 || *lText != '-')
            break;
        lNegative = true;
        ++lText;
    }
    const int lMode = ResolveTimeMode(pTimeMode);
    const double lRate = CallFrameRate(lMode, pFrameRate);
    const int64_t lFrameTicks = TicksPerFrame(lRate);
    int64_t lTicks = 0, lHundredths = 0;
    if (lFrameCount) {
        int64_t lFrames = 0;
        if (!ReadTimeDigits(lText, lFrames) || !ReadFramePart(lText, true, lHundredths) ||
            !FramesToTicks(lFrames, lHundredths, lFrameTicks, lNegative, lTicks))
            return false;
    } else {
        int64_t lFields[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                // If the text ends early this reads its terminating zero, which is no separator,
                // so the function returns before looking beyond it.
                const char lSeparator = *lText++;
                if (i < 3 ? lSeparator != ':' && lSeparator != ';' : lSeparator != '.' && lSeparator != ':' && lSeparator != ';')
                    return false;
            }
            if (!ReadTimeDigits(lText, lFields[i]))
                return false;
        }
        if (!ReadFramePart(lText, false, lHundredths))
            return false;
        // Minutes and seconds are not held below 60: "0:90:0.0" is read as 5400 seconds. The sign
        // is applied to the whole sum afterwards, which is why FramesToTicks gets false for it.
        int64_t lSeconds, lFrameTicksAll;
        if (__builtin_mul_overflow(lFields[0], int64_t(3600), &lSeconds) ||
            __builtin_add_overflow(lSeconds, lFields[1] * 60 + lFields[2], &lSeconds) ||
            __builtin_mul_overflow(lSeconds, kTicksPerSecond, &lTicks) ||
            !FramesToTicks(lFields[3], lHundredths, lFrameTicks, false, lFrameTicksAll) ||
            __builtin_add_overflow(lTicks, lFrameTicksAll, &lTicks) || lTicks == INT64_MIN)
            return false;
        if (lNegative)
            lTicks = -lTicks;
    }
    // The asterisk adds no ticks, so a time between frames that is written and read back lands on
    // the frame boundary nearer to zero.
    if (*lText == '*')
        ++lText;
    if (*lText != '\0')
        return false;
    // The time is stored only after the whole text has been accepted, so a failure leaves the old
    // value in place.
    mTime = lTicks;
    return true;
}

void KTimeSpan::Extend(const KTimeSpan &pOther)
{
    // The two ends are treated separately, so a default span of 0 to 0 extended by 5 to 9 becomes
    // 0 to 9. To gather spans without that zero, begin with an infinite start and a minus-infinite
    // stop.
    if (pOther.mStart.Get() < mStart.Get())
        mStart = pOther.mStart;
    if (pOther.mStop.Get() > mStop.Get())
        mStop = pOther.mStop;
}

void KPqxSystemClockStart()
{
    // Nested starts keep the origin of the first one; a start after the count has returned to 0
    // sets a new origin.
    if (s_iClockCount++ == 0)
        s_cClockOrigin = std::chrono::steady_clock::now();
}

void KPqxSystemClockStop()
{
    // A stop without a matching start is ignored, so the count does not go negative and the next
    // start still sets the origin.
    if (s_iClockCount > 0 && --s_iClockCount == 0)
        s_cClockOrigin = {};
}

int KPqxSystemClockCount()
{
    return s_iClockCount;
}

} // namespace pqxsdk_2012_0
