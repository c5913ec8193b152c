// Time modes as settings blocks of native files store them: by an older numbering of the modes
// or by the text of the frame rate.
#include "system/KTime.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// (stored code, mode) of the modes a code can stand for; 48 fps, 23.976 fps and the custom
/// mode have none.
struct TimeModeCodeEntry
{
    int mCode;
    int mMode;
};
constexpr TimeModeCodeEntry cTimeModeCodes[] = {
    {11, 12}, {8, 1}, {7, 2}, {6, 3}, {5, 4}, {3, 6}, {4, 8}, {9, 9}, {2, 10}, {1, 11}, {10, 7},
};
constexpr int cUncodedTimeMode = 6;
/// The code stored for a mode the table has none for (the code of 30 fps).
constexpr int cCodeOfUncodedModes = 3;
constexpr int cCustomTimeModeCode = 14;

/// The modes in the order their texts are looked up.
constexpr int cTimeModeTextOrder[] = {12, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 7, 13};

/// The number at the start of the text, locale-free; 0 when there is none.
double LeadingRateNumber(const char *pText)
{
    double lValue = 0.0;
    const char *lEnd = pText + std::strlen(pText);
    if (std::from_chars(pText, lEnd, lValue).ec != std::errc())
        return 0.0;
    return lValue;
}

/// A rate of at least 1 frame a second whose frame lasts a whole number of ticks.
bool IsWholeTickRate(double pRate)
{
    if (!std::isfinite(pRate) || pRate < 1.0)
        return false;
    const double lTicks = double(KTime::kTicksPerSecond) / pRate;
    return lTicks == std::floor(lTicks);
}

} // namespace

int KTime::GetTimeModeFromFileCode(int pFileCode)
{
    for (const TimeModeCodeEntry &lEntry : cTimeModeCodes)
        if (lEntry.mCode == pFileCode)
            return lEntry.mMode;
    return cUncodedTimeMode;
}

int KTime::GetFileCodeFromTimeMode(int pTimeMode)
{
    for (const TimeModeCodeEntry &lEntry : cTimeModeCodes)
        if (lEntry.mMode == pTimeMode)
            return lEntry.mCode;
    return cCodeOfUncodedModes;
}

int KTime::GetTimeModeFromFrameRate(const char *pText)
{
    const char *lText = pText ? pText : "";
    for (const int lMode : cTimeModeTextOrder)
        if (GetTimeModeText(lMode) == lText || std::strcmp(GetTimeModeLabel(lMode), lText) == 0)
            return lMode;
    if (std::strcmp(GetTimeModeLabel(cCustomTimeModeCode), lText) == 0 || GetTimeModeText(cCustomTimeModeCode) == lText)
        return cCustomTimeModeCode;
    const double lRate = LeadingRateNumber(lText);
    if (IsWholeTickRate(lRate))
        SetCustomFrameRate(lRate);
    return cCustomTimeModeCode;
}

} // namespace pqxsdk_2012_0
