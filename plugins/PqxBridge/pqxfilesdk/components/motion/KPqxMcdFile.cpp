/*
 * Reads and writes marker positions as plain text, one marker per line. The header must be read
 * first, since it finds the line that the frames follow. Each frame then takes as many lines as
 * the caller asks for markers, and the caller's time and number advance with it.
 */
#include "motion/KPqxMcdFile.h"

#include <string>
#include <strings.h>

namespace pqxsdk_2012_0 {

KPqxMcdFile::KPqxMcdFile()
    : KPqxMotionTextFile("AOA", " \t\r\n", "", true, false)
{
}

// The word is consumed even when it does not match, so a failed test cannot be retried on the same
// word.
bool KPqxMcdFile::ReadKeyword(const char *pKeyword)
{
    KString lWord;
    return ReadWord(lWord) && strcasecmp(lWord.BufferConst(), pKeyword) == 0;
}

bool KPqxMcdFile::ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                             double &outUnitScale)
{
    // The count stays 0 unless the whole header is accepted; the outputs are likewise written only
    // at the end.
    mMarkerCount = 0;
    if (!Rewind())
        return false;
    // The header is the first line whose first word is "frames".
    while (!ReadKeyword("frames"))
        if (!NextLine())
            return false;
    int lFrames = 0, lMarkers = 0;
    double lRate = 0.0;
    // Written as a negated comparison, the rate test turns away NaN as well as zero and negative
    // rates.
    if (!ReadKeyword("=") || !ReadInt(lFrames) || lFrames < 0 || !ReadKeyword("markers") || !ReadKeyword("=") ||
        !ReadInt(lMarkers) || lMarkers < 0 || !ReadKeyword("Hz") || !ReadKeyword("=") || !ReadDouble(lRate, 1.0) ||
        !(lRate > 0.0))
        return false;
    outStart = KTime(0);
    outFrameCount = lFrames;
    outMarkerCount = lMarkers;
    outFrameRate = lRate;
    outUnitScale = 1.0;
    mMarkerCount = lMarkers;
    return true;
}

bool KPqxMcdFile::ReadNames(std::vector<KString> &ioNames, bool)
{
    for (size_t i = 0; i < ioNames.size(); ++i)
        ioNames[i] = ("Marker" + std::to_string(i + 1)).c_str();
    return true;
}

bool KPqxMcdFile::ReadFrame(std::vector<KPqxVector4> &ioFrame, int pMarkerCount, KTime &ioTime, int &ioNumber,
                            KTime pPeriod, bool pExactZeroAsOccluded)
{
    ioFrame.assign(size_t(pMarkerCount > 0 ? pMarkerCount : 0), KPqxVector4(0.0, 0.0, 0.0, 0.0));
    for (KPqxVector4 &lSample : ioFrame) {
        double x = 0.0, y = 0.0, z = 0.0;
        // Moving on before each read is needed because the cursor still stands on the header line
        // or on the previous marker's line.
        if (!NextLine() || !ReadDouble(x, 1.0) || !ReadDouble(y, 1.0) || !ReadDouble(z, 1.0))
            return false;
        // All three must be exactly zero: 0 0 0 gives w 1.0 if the option is on, while 0 0 0.1
        // stays visible.
        const bool lOccluded = pExactZeroAsOccluded && x == 0.0 && y == 0.0 && z == 0.0;
        lSample = KPqxVector4(x, y, z, lOccluded ? 1.0 : 0.0);
    }
    // The counters move only after a complete frame.
    ++ioNumber;
    ioTime = ioTime + pPeriod;
    return true;
}

void KPqxMcdFile::WriteHeader(int pMarkerCount, KTime, int pFrameCount, double pFrameRate, double)
{
    Print(0, "frames = %d markers = %d Hz = %g\n", pFrameCount, pMarkerCount, pFrameRate);
}

void KPqxMcdFile::WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime, int)
{
    // Null samples write no lines. The w value is not written, so an occluded marker leaves just
    // its position.
    for (int i = 0; pSamples && i < pCount; ++i)
        Print(0, "%g %g %g\n", pSamples[i].GetAt(0), pSamples[i].GetAt(1), pSamples[i].GetAt(2));
}

} // namespace pqxsdk_2012_0
