/*
 * Holds the time mode, object and skeleton that motion readers or writers share, and mirrors the
 * frame rate and the ownership into the owner's options. The fields change even when there is no
 * owner or the write fails; the bool results speak only of the write. Reset sets the direction
 * that picks the option paths, so it belongs before the other calls. Object and skeleton share one
 * ownership option, so the last setter's pOwned decides for both.
 */
#include "fileio/KPqxMotionInfo.h"

#include "core/objects/KPqxObject.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAsfSkeleton.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

KTime MotionFrameOfMode(int pTimeMode)
{
    KTime lFrame;
    // The 1 is the frame count; in a mode of 25 frames a second this gives 40 ms.
    lFrame.SetTime(0, 0, 0, 1, 0, pTimeMode, 0.0);
    return lFrame;
}

} // namespace

const char *KPqxMotionInfo::FrameRatePath() const
{
    return mDirection == 1 ? "Export|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate"
                           : "Import|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate";
}

const char *KPqxMotionInfo::ObjectOwnedPath() const
{
    return mDirection == 1 ? "Export|AdvOptGrp|FileFormat|Motion_Base|MotionASFSceneOwned"
                           : "Import|AdvOptGrp|FileFormat|Motion_Base|MotionASFSceneOwned";
}

void KPqxMotionInfo::Reset(int pDirection)
{
    // The direction must be set first, because both option paths used below depend on it.
    mDirection = pDirection;
    mTimeMode = KTime::GetGlobalTimeMode();
    if (mOwner)
        mOwner->SetDoubleProp(FrameRatePath(), KTime::GetFrameRate(mTimeMode));
    // When the option reads false, both pointers also stay held, not merely undestroyed.
    if (!HoldsOwned())
        return;
    if (mASFObject) {
        mASFObject->Destroy(false, false);
        mASFObject = nullptr;
    }
    if (mASFSkeleton) {
        mASFSkeleton->Destroy();
        mASFSkeleton = nullptr;
    }
}

bool KPqxMotionInfo::HoldsOwned() const
{
    // An ownership option that is missing or unreadable counts as owned.
    return !mOwner || mOwner->GetBoolProp(ObjectOwnedPath(), true);
}

bool KPqxMotionInfo::SetASFSkeleton(KPqxAsfSkeleton *pSkeleton, bool pOwned)
{
    // A second read into the same settings would otherwise leak the first skeleton.
    if (mASFSkeleton && mASFSkeleton != pSkeleton && HoldsOwned())
        mASFSkeleton->Destroy();
    mASFSkeleton = pSkeleton;
    // Written last, because HoldsOwned above must still read the ownership given for the previous
    // skeleton.
    return mOwner && mOwner->SetBoolProp(ObjectOwnedPath(), pOwned);
}

bool KPqxMotionInfo::SetTimeMode(int pTimeMode, double pCustomFrameRate)
{
    double lFrameRate = pCustomFrameRate;
    // A non-zero mode wins and the custom rate is ignored.
    if (pTimeMode != 0) {
        mTimeMode = pTimeMode;
        lFrameRate = KTime::GetFrameRate(pTimeMode);
    } else if (pCustomFrameRate == 0.0) {
        mTimeMode = KTime::GetGlobalTimeMode();
        lFrameRate = KTime::GetFrameRate(mTimeMode);
    } else {
        // The option receives the exact custom rate. Should the conversion yield mode 0,
        // GetFramePeriod works from that stored rate: 12.5 gives 0.08 seconds.
        mTimeMode = KTime::ConvertFrameRateToTimeMode(pCustomFrameRate, 0.001);
    }
    return mOwner && mOwner->SetDoubleProp(FrameRatePath(), lFrameRate);
}

KTime KPqxMotionInfo::GetFramePeriod() const
{
    if (mTimeMode != 0)
        return MotionFrameOfMode(mTimeMode);
    // A missing owner gives 0.0. The negated comparison below also catches NaN, which "<= 0.0"
    // would let through.
    const double lFrameRate = mOwner ? mOwner->GetDoubleProp(FrameRatePath(), 0.0) : 0.0;
    // One over such a rate has no time in ticks.
    if (!(lFrameRate > 0.0) || !std::isfinite(lFrameRate))
        return MotionFrameOfMode(0);
    KTime lPeriod;
    lPeriod.SetSeconds(1.0 / lFrameRate);
    return lPeriod;
}

bool KPqxMotionInfo::SetASFScene(KPqxObject *pObject, bool pOwned)
{
    mASFObject = pObject;
    return mOwner && mOwner->SetBoolProp(ObjectOwnedPath(), pOwned);
}

} // namespace pqxsdk_2012_0
