/*
 * Turns a three-line time-code text into a start time. The lines are read first and the file
 * closed, then the time and rate are parsed, the standard decides which frame numbers and mode are
 * accepted, and only a time that KTime takes reaches the outputs and settings.
 */
#include "motion/KPqxTrcTimeCode.h"

#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMotionOptions.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace pqxsdk_2012_0 {

namespace {

// Expects the rate already cut to a whole number: 29.97 arrives as 29 and gives 8. An unlisted
// rate gives 0.
int TimeCodeMode(int pRate)
{
    switch (pRate) {
    case 24: return 11;
    case 25: return 10;
    case 29: return 8;
    case 30: return 6;
    case 50: return 4;
    case 60: return 3;
    case 100: return 2;
    case 120: return 1;
    default: return 0;
    }
}

bool ReadTimeCodeLine(FILE *pFile, char (&outLine)[256])
{
    return std::fgets(outLine, sizeof outLine, pFile) != nullptr;
}

} // namespace

bool KPqxTrcReadTimeCodeFile(const char *pPath, KPqxIOSettings *pSettings, KTime &outStart, int *outTimeMode)
{
    FILE *lFile = pPath ? std::fopen(pPath, "rt") : nullptr;
    if (!lFile)
        return false;
    char lTime[256], lStandard[256], lRateLine[256];
    const bool lRead =
        ReadTimeCodeLine(lFile, lTime) && ReadTimeCodeLine(lFile, lStandard) && ReadTimeCodeLine(lFile, lRateLine);
    std::fclose(lFile);
    if (!lRead)
        return false;
    int lHours = 0, lMinutes = 0, lSeconds = 0, lFrames = 0;
    if (std::sscanf(lTime, "%d:%d:%d:%d", &lHours, &lMinutes, &lSeconds, &lFrames) != 4)
        return false;
    // The rate is read in the C numeric convention whatever the process locale is.
    locale_t lC = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // The locale is switched for this thread only, and must be switched back before lC is freed,
    // as a locale in use may not be freed.
    locale_t lOld = uselocale(lC);
    float lRate = 0.0f;
    const bool lRateRead = std::sscanf(lRateLine, "%f", &lRate) == 1;
    uselocale(lOld);
    freelocale(lC);
    // The range test comes before the conversion to int, which is undefined for values that do not
    // fit; NaN fails it too.
    if (!lRateRead || !(lRate > -1.0f && lRate < 1.0e6f))
        return false;
    const int lWholeRate = int(lRate);
    int lMode = TimeCodeMode(lWholeRate);
    bool lValid = false;
    if (std::strncmp(lStandard, "SMPTE", 5) == 0) {
        lValid = lFrames >= 0 && lFrames <= lWholeRate;
    } else if (std::strncmp(lStandard, "EBU", 3) == 0) {
        lValid = lFrames < 25;
        // The mode is that of 25 frames per second, whatever the third line says.
        lMode = 10;
    } else if (strncasecmp(lStandard, "System Clock", 12) == 0) {
        // An unlisted rate is refused here. A standard matching none of the three branches leaves
        // lValid false and is refused as well.
        lValid = lFrames <= lWholeRate && lMode != 0;
    }
    KTime lStart;
    if (!lValid || !lStart.SetTime(lHours, lMinutes, lSeconds, lFrames, 0, lMode))
        return false;
    outStart = lStart;
    if (outTimeMode)
        *outTimeMode = lMode;
    if (pSettings)
        pSettings->SetTimeProp(cMotionImportStart, lStart);
    return true;
}

} // namespace pqxsdk_2012_0
