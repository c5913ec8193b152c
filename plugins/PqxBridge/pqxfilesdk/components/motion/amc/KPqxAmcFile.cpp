/*
 * Parses and prints the text of AMC motion files. A read takes two passes: Prescan counts the
 * frames and stores rate, start and count in the I/O settings, and ReadMotion rewinds, takes
 * start, period and count from there and keys the bones through ReadFrame. Both passes leave the
 * cursor on a frame line after handling the previous frame, which is how their loops find the next
 * one. A write is one PrintHeader followed by a PrintFrame per frame.
 */
#include "motion/amc/KPqxAmcFile.h"

#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/amc/KPqxAmcBones.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace pqxsdk_2012_0 {

namespace {

/// A layout of the channel lines that this reader does not read.
constexpr const char *cAmcFrameIndexedFormat = "FIRSTFRAME-INDEXED";

} // namespace

// The keyword entries have to stay in the order of EKeyword, because the results of MatchKeyword
// are compared with its enumerators and the print functions index the table with them. The closing
// empty entry has no enumerator.
KPqxAmcFile::KPqxAmcFile(bool pMessagesOn)
    : KPqxMotionTextFile("AMC", " \t, ()\r\n", "#", true, pMessagesOn)
    , mKeywords{{":FORMAT", 0},        {":FULLY-SPECIFIED", 0}, {":DEGREES", 0},
                {":ASF-FILE", 0},      {":ASF-PATH", 0},        {":SAMPLES-PER-SECOND", 0},
                {":FRAME-RANGE", 0},   {":KEYFRAME-LIST", 0},   {":SMPTE", 0},
                {":", 0},              {"", 0}}
{
}

bool KPqxAmcFile::ReadFormat()
{
    KString lWord;
    if (!ReadWord(lWord))
        return false;
    // The comparison ignores case. Any other format word is accepted and has no further effect.
    if (strcasecmp(lWord.BufferConst(), cAmcFrameIndexedFormat) == 0) {
        Error("Unsupported DOF line format\n");
        return false;
    }
    return true;
}

// The number is read as a double and truncated, so 12.7 counts as frame 12, and a huge value can
// be refused before the cast to int.
bool KPqxAmcFile::ReadFrameNumber(int &outFrame)
{
    double lNumber = 0.0;
    if (!ReadDouble(lNumber, 1.0)) {
        Error("Unknown keyword\n");
        return false;
    }
    // A key at a saturated time would stand for no frame of the file.
    const double lWhole = std::trunc(lNumber);
    // INT_MIN itself is refused too, because ReadMotion subtracts 1 from the frame number.
    if (!std::isfinite(lWhole) || lWhole <= double(INT_MIN) || lWhole > double(INT_MAX)) {
        Error("Frame number out of range\n");
        return false;
    }
    outFrame = int(lWhole);
    return true;
}

// Checks the file even without I/O settings, but then stores nothing.
bool KPqxAmcFile::Prescan()
{
    // A file of no meaningful line holds no frame.
    Rewind();
    ResetKeywordCounts(mKeywords);
    int lFrames = 0, lFirst = 0, lLast = 0;
    bool lRateFound = false, lRangeFound = false;
    double lRate = 0.0;
    while (!IsAtEnd()) {
        switch (MatchKeyword(mKeywords)) {
        case -1: {
            int lNumber = 0;
            if (!ReadInt(lNumber))
                return false;
            ++lFrames;
            // Skips the bone lines unread; their names and values are first checked by ReadFrame.
            while (NextLine() && !AtNumber()) {
            }
            // The cursor is already on the next frame line or at the end, so the NextLine below
            // the switch would lose a frame.
            continue;
        }
        case eFormat:
            if (!ReadFormat())
                return false;
            break;
        case eSamplesPerSecond:
            lRateFound = ReadDouble(lRate, 1.0);
            break;
        case eFrameRange: {
            char lDash = 0;
            lRangeFound = ReadInt(lFirst) && ReadChar(lDash) && lDash == '-' && ReadInt(lLast) && lLast >= lFirst;
            break;
        }
        default:
            break;
        }
        NextLine();
    }
    KPqxIOSettings *lSettings = mIOSettings;
    if (!lSettings)
        return true;
    // The rate has to be set before GetFramePeriod is asked for the start time below.
    if (lRateFound)
        lSettings->GetImportMotionInfo().SetTimeMode(0, lRate);
    // The smaller number wins: 50 frame lines under a range of 11-20 give 10, and 80 under 1-100
    // give 80. The span is computed in long long because the difference of two ints can overflow.
    if (lRangeFound)
        lFrames = int(std::min<long long>(lFrames, (long long)lLast - lFirst + 1));
    lSettings->SetTimeProp(cMotionImportStart, lSettings->GetImportMotionInfo().GetFramePeriod() * lFirst);
    lSettings->SetIntProp(cMotionImportFrameCount, lFrames);
    return true;
}

bool KPqxAmcFile::ReadMotion(KPqxScene *pScene, KPqxAsfSkeleton *pSkeleton, bool pTranslationInOffset,
                             bool pRotationInPreRotation)
{
    if (!pSkeleton)
        return false;
    KPqxIOSettings *lSettings = mIOSettings;
    const KTime lStart = lSettings ? lSettings->GetTimeProp(cMotionImportStart, KTime(0)) : KTime(0);
    const KTime lPeriod = lSettings ? lSettings->GetImportMotionInfo().GetFramePeriod() : KTime(0);
    const int lCount = lSettings ? lSettings->GetIntProp(cMotionImportFrameCount, 0) : 0;

    Rewind();
    ResetKeywordCounts(mKeywords);
    // ApplyFrame skips null curves, so the curves have to exist before the first frame is read.
    CreateBoneCurves(pSkeleton->mRoot, pScene);
    bool lOk = true;
    for (int n = 0; lOk && !IsAtEnd();) {
        const int lKeyword = MatchKeyword(mKeywords);
        if (lKeyword == -1) {
            int lFrame = 0;
            if (!ReadFrameNumber(lFrame)) {
                lOk = false;
            } else if (lCount > 0 && n >= lCount) {
                // Reaching the count is a regular end: lOk stays true and the rest of the file is
                // not read.
                break;
            } else {
                // Frame 1 falls on the import start, frame 5 four periods later. The time follows
                // the number in the file, not the count of frames read, so gaps in the numbering
                // stay gaps in time.
                lOk = ReadFrame(pSkeleton, lStart + lPeriod * (lFrame - 1), pTranslationInOffset,
                                pRotationInPreRotation);
                ++n;
            }
            continue;
        }
        if (lKeyword == eFormat && !ReadFormat()) {
            lOk = false;
            continue;
        }
        if (lKeyword == eOtherKeyword)
            Warning("Ignoring unknown keyword (:%s)\n", GetCursor());
        // A header line has to be followed by another line; a file that ends on one fails.
        if (!NextLine()) {
            Error("Unexpected end of file\n");
            lOk = false;
        }
    }
    FilterBoneCurves(pSkeleton->mRoot);
    return lOk;
}

bool KPqxAmcFile::ReadFrame(KPqxAsfSkeleton *pSkeleton, KTime pTime, bool pTranslationInOffset,
                            bool pRotationInPreRotation)
{
    const double lLengthScale = cAmcCentimetresPerInch / pSkeleton->mLengthUnit;
    bool lRootSeen = false;
    while (NextLine()) {
        // Leaves the frame line unconsumed for ReadMotion to match.
        if (AtNumber())
            return true;
        char lName[cBoneNameSize];
        if (!ReadWord(lName, cBoneNameSize))
            continue;
        KPqxAsfBone *lBone = nullptr;
        if (std::strcmp(lName, "root") == 0) {
            // A second root line in the frame gets no bone and so fails like an unknown name.
            lBone = lRootSeen ? nullptr : pSkeleton->mRoot;
            lRootSeen = true;
        } else if (pSkeleton->mRoot) {
            lBone = pSkeleton->mRoot->FindBone(lName);
        }
        if (!lBone) {
            Error("Unknown bone name (%s)\n", lName);
            return false;
        }
        double lValues[KPqxAsfBone::cMaxChannels] = {};
        double lValue = 0.0;
        // Surplus values are read but dropped, which keeps the array within its bounds; missing
        // ones stay 0.
        for (int i = 0; ReadDouble(lValue, 1.0); ++i)
            if (i < KPqxAsfBone::cMaxChannels)
                lValues[i] = lValue;
        ApplyFrame(lBone, lValues, pTime, lLengthScale, pSkeleton->mAngleUnit, pTranslationInOffset,
                   pRotationInPreRotation);
    }
    return true;
}

void KPqxAmcFile::PrintHeader(KPqxAsfSkeleton *, bool pRateUsed, double pRate, bool pRangeUsed, int pFirst,
                              int pLast)
{
    // The keywords come from the table the reader matches against, so both sides agree on the
    // spelling.
    if (pRateUsed)
        Print(0, "%s %g\n", mKeywords[eSamplesPerSecond].mKeyword, pRate);
    if (pRangeUsed)
        Print(0, "%s %d-%d\n", mKeywords[eFrameRange].mKeyword, pFirst, pLast);
    Print(0, "%s\n", mKeywords[eFullySpecified].mKeyword);
    Print(0, "%s\n", mKeywords[eDegrees].mKeyword);
}

void KPqxAmcFile::PrintFrame(KPqxAsfSkeleton *pSkeleton, KTime pTime, int pFrame, const KPqxMatrix *pGlobal)
{
    // The number stands alone on its line, since the reader takes a line that starts with a number
    // as the start of a frame.
    Print(0, "%d\n", pFrame);
    if (pSkeleton && pSkeleton->mRoot)
        PrintBoneValues(*this, *pSkeleton, pSkeleton->mRoot, pTime, pGlobal);
}

} // namespace pqxsdk_2012_0
