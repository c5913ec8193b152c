// Copying curves, whole or over a time interval; copied keys share their attribute records.
#include "animation/KFCurve.h"

#include "animation/KFCurveLibrary.h"

#include <cstring>

namespace pqxsdk_2012_0 {

void KFCurve::CopyFrom(const KFCurve &pSource, bool pWithKeys)
{
    const bool lSelf = &pSource == this;
    BeginKeyModify();
    if (!lSelf)
        ClearKeys();
    mDefaultValue = pSource.mDefaultValue;
    if (!pWithKeys || pSource.mKeyCount == 0)
        Notify(KFCurveEvent::eDefaultValue, -1);
    // Clearing has left this curve without a buffer, so room is made even when it is locked.
    if (pWithKeys && !lSelf && pSource.mKeyCount > 0 && ReserveKeys(pSource.mKeyCount)) {
        Notify(KFCurveEvent::eRemoved, 0);
        Notify(KFCurveEvent::eRemoved, mKeyCount - 1);
        mKeyCount = pSource.mKeyCount;
        const int lBlocks = (mKeyCount - 1) / kKeysPerBlock + 1;
        for (int b = 0; b < lBlocks; ++b)
            std::memcpy(static_cast<void *>(mBlocks[b]), pSource.mBlocks[b], KFCurveGetBlockLength());
        for (int i = 0; i < mKeyCount; ++i)
            if (KFCurveKeyAttribute *lAttribute = Slot(i).mAttribute)
                ++lAttribute->mReferenceCount;
        Notify(KFCurveEvent::eAdded, 0);
        Notify(KFCurveEvent::eAdded, mKeyCount - 1);
    }
    std::memcpy(mColor, pSource.mColor, sizeof mColor);
    mUserTag = pSource.mUserTag;
    mPreExtrapolation = pSource.mPreExtrapolation;
    mPreExtrapolationCount = pSource.mPreExtrapolationCount;
    mPostExtrapolation = pSource.mPostExtrapolation;
    mPostExtrapolationCount = pSource.mPostExtrapolationCount;
    Notify(KFCurveEvent::eAttributeChanged, -1);
    // The outermost end of a bracket invalidates the cache, so the source's pair is taken after.
    const KTime lCacheTime = pSource.mCacheTime;
    const float lCacheValue = pSource.mCacheValue;
    EndKeyModify();
    mCacheTime = lCacheTime;
    mCacheValue = lCacheValue;
}

KFCurve *KFCurve::CopyInterval(KTime pStart, KTime pStop)
{
    KFCurve *lCopy = Create();
    if (!lCopy)
        return nullptr;
    if (pStart.Get() == KTime::kMinusInfinite && pStop.Get() == KTime::kInfinite) {
        lCopy->CopyFrom(*this, true);
        return lCopy;
    }
    lCopy->mDefaultValue = mDefaultValue;
    lCopy->mUserTag = mUserTag;
    // The keys of [start, stop]: from the first at or after the start to the last at or
    // before the stop.
    int lSearch = 0;
    const double lFrom = FindKey(pStart, &lSearch);
    int lFirst = lFrom < 0 ? 0 : int(lFrom);
    if (lFirst < mKeyCount && Slot(lFirst).mTime.Get() < pStart.Get())
        ++lFirst;
    const double lTo = FindKey(pStop, &lSearch);
    const int lLast = lTo < 0 ? -1 : (lTo >= mKeyCount ? mKeyCount - 1 : int(lTo));
    const int lCount = lLast - lFirst + 1;
    if (lCount > 0 && lCopy->ReserveKeys(lCount)) {
        for (int i = 0; i < lCount; ++i) {
            KFCurveKeySlot lSlot = Slot(lFirst + i);
            if (lSlot.mAttribute)
                ++lSlot.mAttribute->mReferenceCount;
            lCopy->Slot(i) = lSlot;
        }
        lCopy->mKeyCount = lCount;
    }
    lCopy->mCacheTime = mCacheTime;
    lCopy->mCacheValue = mCacheValue;
    lCopy->mUpdateCounter = mUpdateCounter;
    return lCopy;
}

} // namespace pqxsdk_2012_0
