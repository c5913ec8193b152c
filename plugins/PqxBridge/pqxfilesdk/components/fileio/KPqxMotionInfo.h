#pragma once
/// \file KPqxMotionInfo.h
/// The state the motion-capture readers (or writers) of one settings object share between
/// calls: a chosen time mode and an object the skeleton format keeps for later. The record reads
/// and writes two options of its direction in its owner's tree, the frame rate and whether the
/// kept object is owned; a missing option is skipped (a write then answers false). The record
/// never destroys its object on its own destruction, only in `Reset`.

#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAsfSkeleton;
class KPqxIOSettings;
class KPqxObject;

class KPqxMotionInfo
{
public:
    /// A record of no settings: every field zero.
    KPqxMotionInfo() = default;
    explicit KPqxMotionInfo(KPqxIOSettings *pOwner)
        : mOwner(pOwner)
    {
    }

    /// Takes the direction (0 import, 1 export) and the global time mode, writes that mode's
    /// frame rate to the frame-rate option, and destroys the kept object and skeleton unless the
    /// ownership option reads false.
    void Reset(int pDirection);
    /// Mode 0 stands for the mode of the custom rate (the global mode when the rate is 0.0);
    /// the frame rate, or the custom rate, goes to the frame-rate option. The result of that
    /// write.
    bool SetTimeMode(int pTimeMode, double pCustomFrameRate);
    /// One frame of the stored mode; without one, one frame of the frame-rate option's rate,
    /// and one frame of the global mode when that rate is missing, not above 0 or not finite.
    KTime GetFramePeriod() const;
    /// Keeps the object (a previous one is replaced, not destroyed) and writes the ownership
    /// option; the result of that write.
    bool SetASFScene(KPqxObject *pObject, bool pOwned);

    /// Keeps the skeleton and writes the ownership option; the result of that write. A different
    /// skeleton held before is destroyed first unless the ownership option reads false.
    bool SetASFSkeleton(KPqxAsfSkeleton *pSkeleton, bool pOwned);
    KPqxAsfSkeleton *GetASFSkeleton() const { return mASFSkeleton; }

    int GetTimeMode() const { return mTimeMode; }
    KPqxObject *GetASFScene() const { return mASFObject; }
    int GetDirection() const { return mDirection; }

private:
    const char *FrameRatePath() const;
    const char *ObjectOwnedPath() const;
    bool HoldsOwned() const;

    int mTimeMode = 0;
    KPqxObject *mASFObject = nullptr;
    KPqxAsfSkeleton *mASFSkeleton = nullptr;
    int mDirection = 0;
    KPqxIOSettings *mOwner = nullptr;
};

} // namespace pqxsdk_2012_0
