#pragma once
/// \file KPqxProgress.h
/// The progress of an import or an export: a total, the amount done, a status text and an
/// optional callback that may cancel. A worker thread changes it while the caller polls it, so
/// every change and read takes the record's lock; the callback is always called without it.

#include "core/string/KString.h"

#include <functional>
#include <mutex>

namespace pqxsdk_2012_0 {

class KPqxProgress
{
public:
    /// Takes the percentage and the status text; answering false cancels.
    using Callback = std::function<bool(float pPercentage, const KString &pStatus)>;

    /// Total := the value; the amount done and the last reported amount := 0; the report step
    /// := total × 0.5 / 100; the status text is emptied.
    void SetTotal(float pTotal);
    /// The amount done := 0; the status text is emptied.
    void Restart();
    /// Adds to the amount done and sets the status text; the callback hears of it once the
    /// amount has moved by the report step since it last heard.
    void Update(float pDelta, const char *pStatus = nullptr);
    /// The amount done := total, the status text := the text; the callback is called with 100.
    void Complete(const char *pStatus);
    /// Copies the status text out; answers the amount done × 100 / total, 0 when that is not
    /// finite, at most 100.
    float GetProgress(KString *pStatus = nullptr) const;
    void SetCallback(Callback pCallback);
    /// Set when the callback answered false.
    bool IsCancelled() const;
    float GetReportStep() const;

private:
    void Report(float pPercentage, const KString &pStatus);

    mutable std::mutex mLock;
    float mTotal = 0.0f;
    float mCurrent = 0.0f;
    KString mStatus;
    float mReportStep = 0.0f;
    float mLastReported = 0.0f;
    Callback mCallback;
    bool mCancelled = false;
};

} // namespace pqxsdk_2012_0
