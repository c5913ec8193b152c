/*
 * Reads and writes marker tracks as tab-separated text. Reading must go through ReadHeader,
 * ReadNames and then one ReadFrame per line, because each call carries on from the line where the
 * one before stopped; only ReadHeader rewinds. Writing follows the same order. Positions are read
 * in the file's own unit, with ReadHeader handing out the factor to centimetres, while WriteFrame
 * itself turns centimetres into millimetres. The fourth component of a sample carries occlusion in
 * both directions: 1 for occluded, 0 for seen.
 */
#include "motion/KPqxTrcFile.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace pqxsdk_2012_0 {

namespace {

bool IsTrcBlank(char pChar)
{
    // The cast keeps a byte above 127 from reaching isspace as a negative value, for which its
    // behaviour is undefined.
    return std::isspace(static_cast<unsigned char>(pChar)) != 0;
}

} // namespace

KPqxTrcFile::KPqxTrcFile()
    : KPqxMotionTextFile("TRC", "\t\r\n", "", true, false)
{
}

bool KPqxTrcFile::ReadKeyword(const char *pKeyword)
{
    // The word is consumed even when it does not match, so a failed check cannot be repeated with
    // another keyword.
    KString lWord;
    return ReadWord(lWord) && strcasecmp(lWord.BufferConst(), pKeyword) == 0;
}

bool KPqxTrcFile::ReadWordOverLines(KString &outWord)
{
    while (!ReadWord(outWord))
        if (!NextLine())
            return false;
    return true;
}

// The outputs are assigned only after the last check, so a failed read leaves them unchanged. For
// type 3 outStart keeps the caller's value even on success, so the caller must initialise it.
bool KPqxTrcFile::ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                             double &outUnitScale)
{
    if (!Rewind())
        return false;
    int lType = 0;
    KString lCreator;
    if (!ReadKeyword("PathFileType") || !ReadInt(lType) || (lType != 3 && lType != 4) ||
        !ReadKeyword("(X/Y/Z)") || !ReadWord(lCreator) || !NextLine())
        return false;
    for (const char *lKeyword : {"DataRate", "CameraRate", "NumFrames", "NumMarkers", "Units"})
        if (!ReadKeyword(lKeyword))
            return false;
    // Type 4 adds three columns to the label line and to the value line; the second test on lType
    // below must match this one to keep the two in step.
    if (lType == 4)
        for (const char *lKeyword : {"OrigDataRate", "OrigDataStartFrame", "OrigNumFrames"})
            if (!ReadKeyword(lKeyword))
                return false;
    if (!NextLine())
        return false;
    double lRate = 0.0, lCameraRate = 0.0;
    int lFrames = 0, lMarkers = 0;
    KString lUnits;
    // The rate divides the start frame below, so zero, negative, infinite and NaN rates are
    // refused. The camera rate is read only to step past its column.
    if (!ReadDouble(lRate, 1.0) || !(lRate > 0.0) || !std::isfinite(lRate) || !ReadDouble(lCameraRate, 1.0) ||
        !ReadInt(lFrames) || lFrames < 0 || !ReadInt(lMarkers) || lMarkers < 0 || !ReadWord(lUnits))
        return false;
    double lScale = 0.0;
    if (strcasecmp(lUnits.BufferConst(), "m") == 0)
        lScale = 100.0;
    else if (strcasecmp(lUnits.BufferConst(), "cm") == 0)
        lScale = 1.0;
    else if (strcasecmp(lUnits.BufferConst(), "mm") == 0)
        lScale = 0.1;
    else
        return false;
    if (lType == 4) {
        double lOrigRate = 0.0;
        int lStartFrame = 0, lOrigFrames = 0;
        if (!ReadDouble(lOrigRate, 1.0) || !ReadInt(lStartFrame) || !ReadInt(lOrigFrames))
            return false;
        // Frames count from 1: start frame 121 at 120 frames per second gives 120 / 120 = 1
        // second, and start frame 1 gives 0.
        outStart.SetSeconds((double(lStartFrame) - 1.0) / lRate);
    }
    outMarkerCount = lMarkers;
    outFrameCount = lFrames;
    outFrameRate = lRate;
    outUnitScale = lScale;
    return true;
}

bool KPqxTrcFile::ReadNames(std::vector<KString> &ioNames, bool)
{
    if (!NextLine() || !ReadKeyword("Frame#") || !ReadKeyword("Time"))
        return false;
    // The caller sizes ioNames to the marker count beforehand; that size decides how many names,
    // and then three times as many labels, are consumed.
    for (size_t i = 0; i < ioNames.size(); ++i) {
        KString lWord;
        if (!ReadWordOverLines(lWord))
            return false;
        std::string lName(lWord.BufferConst());
        for (char &c : lName)
            if (c == ' ')
                c = '_';
        // The position makes these placeholders distinct: the third marker becomes "*Unnamed_3".
        if (lName.find("Unnamed") != std::string::npos)
            lName = "*Unnamed_" + std::to_string(i + 1);
        ioNames[i] = lName.c_str();
    }
    if (!NextLine())
        return false;
    static const char cAxes[] = "xyz";
    for (size_t j = 0; j < 3 * ioNames.size(); ++j) {
        KString lLabel;
        if (!ReadWordOverLines(lLabel))
            return false;
        // Only the first letter counts, in either case: the label at j = 4 must begin with y, as
        // "Y2" does, since 4 % 3 is 1.
        if (std::tolower(static_cast<unsigned char>(lLabel.BufferConst()[0])) != cAxes[j % 3])
            return false;
    }
    return true;
}

bool KPqxTrcFile::ReadFrame(std::vector<KPqxVector4> &ioFrame, int, KTime &ioTime, int &ioNumber, KTime, bool)
{
    if (!NextLine())
        return false;
    // The loop below steps over each tab itself, since two in a row mark an empty field. lRestore
    // puts the former separators back on every return path.
    const char *lSeparators = SetSeparators("");
    struct Restore
    {
        KPqxTrcFile &mFile;
        const char *mSeparators;
        ~Restore() { mFile.SetSeparators(mSeparators); }
    } lRestore{*this, lSeparators};

    int lNumber = 0;
    double lSeconds = 0.0;
    char lChar = 0;
    if (!ReadInt(lNumber) || !ReadChar(lChar) || !IsTrcBlank(lChar) || !ReadDouble(lSeconds, 1.0) ||
        !ReadChar(lChar) || !IsTrcBlank(lChar))
        return false;
    while (PeekChar(lChar)) {
        double lValues[3] = {0.0, 0.0, 0.0};
        bool lOccluded = false, lComplete = true;
        for (int f = 0; f < 3; ++f) {
            if (!PeekChar(lChar)) {
                // A line may end on the empty last field of an occluded triple; a triple cut
                // earlier (the carriage return of a CR-LF end) is no sample.
                lComplete = f == 2;
                lOccluded = true;
                break;
            }
            if (IsTrcBlank(lChar)) {
                lOccluded = true;
            } else if (!ReadDouble(lValues[f], 1.0)) {
                // An unreadable number makes the sample occluded; its marker keeps its place.
                lOccluded = true;
                while (PeekChar(lChar) && !IsTrcBlank(lChar))
                    ReadChar(lChar);
            }
            // The separator after X and Y is consumed here and the one after Z at the end of the
            // outer loop; a number and an empty field both leave the position on that separator.
            if (f < 2 && !ReadChar(lChar)) {
                lComplete = false;
                break;
            }
        }
        if (!lComplete)
            break;
        // One missing coordinate discards the whole triple, even when the other two were read.
        if (lOccluded)
            ioFrame.push_back(KPqxVector4(0.0, 0.0, 0.0, 1.0));
        else
            ioFrame.push_back(KPqxVector4(lValues[0], lValues[1], lValues[2], 0.0));
        ReadChar(lChar);
    }
    ioNumber = lNumber;
    ioTime.SetSeconds(lSeconds);
    return true;
}

void KPqxTrcFile::WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double)
{
    // Inverse of the start computed in ReadHeader, rounded to the nearest frame: 1 second at 120
    // frames per second gives floor(121.5) = 121.
    const int lStartFrame = int(std::floor(pStart.ToSeconds() * pFrameRate + 1.0 + 0.5));
    Print(0, "PathFileType\t4\t(X/Y/Z)\tVelmora\t\n");
    Print(0, "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\tOrigDataStartFrame\tOrigNumFrames\t\n");
    Print(0, "%.2f\t%.2f\t%d\t%d\tmm\t%.2f\t%d\t%d\t\n", pFrameRate, pFrameRate, pFrameCount, pMarkerCount,
          pFrameRate, lStartFrame, pFrameCount);
}

void KPqxTrcFile::WriteNames(const std::vector<KString> &pNames)
{
    Print(0, "Frame#\tTime\t");
    // Three tabs make a name span its X, Y and Z columns; the two tabs that open the next line
    // skip the frame and time columns.
    for (const KString &lName : pNames)
        Print(0, "%s\t\t\t", lName.BufferConst());
    Print(0, "\n\t\t");
    for (size_t i = 1; i <= pNames.size(); ++i)
        Print(0, "X%d\tY%d\tZ%d\t", int(i), int(i), int(i));
    Print(0, "\n\n");
}

void KPqxTrcFile::WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime pTime, int pNumber)
{
    Print(0, "%d\t%.3f", pNumber, pTime.ToSeconds());
    // Without samples the line holds just the number and the time.
    for (int i = 0; pSamples && i < pCount; ++i) {
        const KPqxVector4 &lSample = pSamples[i];
        if (lSample.GetAt(3) <= 0.5)
            Print(0, "\t%.5f\t%.5f\t%.5f", lSample.GetAt(0) * 10.0, lSample.GetAt(1) * 10.0, lSample.GetAt(2) * 10.0);
        else
            Print(0, "\t\t\t");
    }
    Print(0, " \n");
}

} // namespace pqxsdk_2012_0
