#include "system/KPqxProgress.h"

#include <cmath>
#include <utility>

namespace pqxsdk_2012_0 {

void KPqxProgress::SetTotal(float pTotal)
{
    const std::lock_guard lGuard(mLock);
    mTotal = pTotal;
    mCurrent = 0.0f;
    mLastReported = 0.0f;
    mReportStep = pTotal * 0.5f / 100.0f;
    mStatus.Clear();
}

void KPqxProgress::Restart()
{
    const std::lock_guard lGuard(mLock);
    mCurrent = 0.0f;
    mStatus.Clear();
}

void KPqxProgress::Update(float pDelta, const char *pStatus)
{
    KString lStatus;
    bool lReport = false;
    {
        const std::lock_guard lGuard(mLock);
        mCurrent += pDelta;
        if (pStatus)
            mStatus = pStatus;
        if (mCallback && mCurrent - mLastReported >= mReportStep) {
            mLastReported = mCurrent;
            lReport = true;
            lStatus = mStatus;
        }
    }
    if (lReport)
        Report(GetProgress(), lStatus);
}

void KPqxProgress::Complete(const char *pStatus)
{
    KString lStatus;
    {
        const std::lock_guard lGuard(mLock);
        mCurrent = mTotal;
        mStatus = pStatus ? pStatus : "";
        lStatus = mStatus;
    }
    Report(100.0f, lStatus);
}

float KPqxProgress::GetProgress(KString *pStatus) const
{
    const std::lock_guard lGuard(mLock);
    if (pStatus)
        *pStatus = mStatus;
    const float lPercent = mCurrent * 100.0f / mTotal;
    if (!std::isfinite(lPercent))
        return 0.0f;
    return lPercent > 100.0f ? 100.0f : lPercent;
}

void KPqxProgress::SetCallback(Callback pCallback)
{
    const std::lock_guard lGuard(mLock);
    mCallback = std::move(pCallback);
}

bool KPqxProgress::IsCancelled() const
{
    const std::lock_guard lGuard(mLock);
    return mCancelled;
}

float KPqxProgress::GetReportStep() const
{
    const std::lock_guard lGuard(mLock);
    return mReportStep;
}

void KPqxProgress::Report(float pPercentage, const KString &pStatus)
{
    Callback lCallback;
    {
        const std::lock_guard lGuard(mLock);
        lCallback = mCallback;
    }
    if (lCallback && !lCallback(pPercentage, pStatus)) {
        const std::lock_guard lGuard(mLock);
        mCancelled = true;
    }
}

} // namespace pqxsdk_2012_0
