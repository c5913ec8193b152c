#pragma once
/// \file KPqxAmcFile.h
/// An AMC motion file: frame by frame, one line per bone of an ASF skeleton with the values of
/// the bone's channels. A frame starts with a line holding its number; header lines start with
/// ':'. Blanks, tabs, commas and parentheses separate tokens; '#' starts a comment.

#include "motion/KPqxMotionTextFile.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAsfSkeleton;
class KPqxIOSettings;
class KPqxMatrix;
class KPqxScene;

class KPqxAmcFile : public KPqxMotionTextFile
{
public:
    /// Room for a bone name of 50 characters.
    static constexpr int cBoneNameSize = 51;
    enum EKeyword
    {
        eFormat,
        eFullySpecified,
        eDegrees,
        eAsfFile,
        eAsfPath,
        eSamplesPerSecond,
        eFrameRange,
        eKeyframeList,
        eSmpte,
        eOtherKeyword
    };

    explicit KPqxAmcFile(bool pMessagesOn = false);

    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }

    /// Reads the header and counts the frames: the rate goes to the import frame rate, the
    /// frame count (at most the ":FRAME-RANGE" span) and the time of the range's first frame
    /// to the import options. False for a frame line without a number or a refused format.
    bool Prescan();
    /// Keys the bones' curves, made anew in the scene, at every frame up to the import frame
    /// count (0: all) from the import start on; the curves are filtered whatever the answer.
    bool ReadMotion(KPqxScene *pScene, KPqxAsfSkeleton *pSkeleton, bool pTranslationInOffset,
                    bool pRotationInPreRotation);
    /// Keys the bone lines after the current frame line at the time; stops at the next frame
    /// line or the end. False for a bone the skeleton does not have or a second root line.
    bool ReadFrame(KPqxAsfSkeleton *pSkeleton, KTime pTime, bool pTranslationInOffset, bool pRotationInPreRotation);

    /// The rate and range lines when asked for, then ":FULLY-SPECIFIED" and ":DEGREES".
    void PrintHeader(KPqxAsfSkeleton *pSkeleton, bool pRateUsed, double pRate, bool pRangeUsed, int pFirst, int pLast);
    /// The frame number, then one line per bone with channels, sampled at the time. With a
    /// global matrix the root's values are given in its frame. `Flush` tells whether the output
    /// reached the file.
    void PrintFrame(KPqxAsfSkeleton *pSkeleton, KTime pTime, int pFrame, const KPqxMatrix *pGlobal);
    using KPqxMotionTextFile::Print;

private:
    /// Reads the word after ":FORMAT"; false when there is none or it names the refused layout.
    bool ReadFormat();
    /// Frame numbers whose whole part and that part less one fit an int.
    bool ReadFrameNumber(int &outFrame);

    KPqxIOSettings *mIOSettings = nullptr;
    KPqxMotionKeyword mKeywords[11];
};

} // namespace pqxsdk_2012_0
