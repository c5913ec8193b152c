// The curve's lifecycle, settings, modification brackets and change delivery.
#include "animation/KFCurve.h"

#include "animation/KFCurveLibrary.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KFCurve *KFCurve::Create()
{
    return KPqxNew<KFCurve>();
}

void KFCurve::Destroy(KFCurve *pCurve)
{
    KPqxDelete(pCurve);
}

KFCurve::KFCurve()
{
    KFCurveResetTimeTolerance();
}

KFCurve::~KFCurve()
{
    ClearKeys();
    // An open bracket leaves this bit off, and the destroyed event would then only be recorded.
    // Setting it makes the next line reach the callbacks, so the callback arrays are emptied only
    // afterwards.
    mCurveFlags |= eNotifyAtOnce;
    Notify(KFCurveEvent::eDestroyed, -1);
    mCallbacks.Clear();
    mCallbackData.Clear();
}

void KFCurve::SetDefaultValue(float pValue)
{
    mDefaultValue = pValue;
    Notify(KFCurveEvent::eDefaultValue, -1);
}

void KFCurve::GetColor(float *pColor) const
{
    if (!pColor)
        return;
    for (int i = 0; i < 3; ++i)
        pColor[i] = mColor[i];
}

void KFCurve::SetColor(const float *pColor)
{
    if (!pColor)
        return;
    // Unlike the default value and extrapolation setters, this raises neither an event nor the
    // update counter.
    for (int i = 0; i < 3; ++i)
        mColor[i] = pColor[i];
}

void KFCurve::SetExtrapolationField(int32_t &pField, int pValue)
{
    // Stored without a range check, and notified even when the value is unchanged.
    pField = pValue;
    Notify(KFCurveEvent::eAttributeChanged, -1);
}

void KFCurve::SetPreExtrapolation(int pType)
{
    SetExtrapolationField(mPreExtrapolation, pType);
}

void KFCurve::SetPreExtrapolationCount(int pCount)
{
    SetExtrapolationField(mPreExtrapolationCount, pCount);
}

void KFCurve::SetPostExtrapolation(int pType)
{
    SetExtrapolationField(mPostExtrapolation, pType);
}

void KFCurve::SetPostExtrapolationCount(int pCount)
{
    SetExtrapolationField(mPostExtrapolationCount, pCount);
}

void KFCurve::BeginKeyModify()
{
    ++mModificationDepth;
    // With the bit off, `Notify` only records into the pending event.
    mCurveFlags &= ~eNotifyAtOnce;
}

void KFCurve::EndKeyModify()
{
    if (mModificationDepth <= 0)
        return;
    if (--mModificationDepth != 0)
        return;
    const KFCurveEvent &lEvent = mPendingEvent;
    // The single-bit flags are tested because `eAdded` also contains `eKeys`, which removals set
    // too. Changed keys 3 to 5 give the call (2, 5), which covers keys 3 to 6, so the following
    // key is compared as well.
    if (IsMergingEnabled() && !IsLocked() && lEvent.mCount > 0 && mKeyCount > mMergeThreshold &&
        (lEvent.mFlags & (KFCurveEvent::eKeyAdded | KFCurveEvent::eKeyAttribute)) != 0)
        MergeAttributes(lEvent.mFirstKey - 1, lEvent.mLastKey);
    InvalidateCache();
    // The bit can be on again if `SetNotificationsEnabled` was called inside the bracket; it has
    // then delivered the pending changes itself.
    if (mCurveFlags & eNotifyAtOnce)
        return;
    if (mPendingEvent.mCount > 0)
        Deliver();
    mCurveFlags |= eNotifyAtOnce;
}

void KFCurve::Deliver()
{
    // A callback may add or remove callbacks; the count is read again for every call.
    for (int i = 0; i < mCallbacks.GetCount(); ++i)
        mCallbacks[i](this, &mPendingEvent, mCallbackData[i]);
    mPendingEvent.Clear();
}

void KFCurve::SetNotificationsEnabled(bool pEnabled)
{
    if (pEnabled && mPendingEvent.mCount > 0)
        Deliver();
    SetCurveFlag(eNotifyAtOnce, pEnabled);
}

void KFCurve::AddCallback(KFCurveCallback pCallback, void *pUserData)
{
    if (mCallbacks.Add(pCallback) < 0)
        return;
    // The two arrays are paired by index, so a failed second add takes back the first to keep them
    // aligned.
    if (mCallbackData.Add(pUserData) < 0)
        mCallbacks.RemoveLast();
}

void KFCurve::RemoveCallback(KFCurveCallback pCallback, void *pUserData)
{
    for (int i = mCallbacks.GetCount() - 1; i >= 0; --i)
        if (mCallbacks[i] == pCallback && mCallbackData[i] == pUserData) {
            mCallbacks.RemoveAt(i);
            mCallbackData.RemoveAt(i);
            return;
        }
}

} // namespace pqxsdk_2012_0
