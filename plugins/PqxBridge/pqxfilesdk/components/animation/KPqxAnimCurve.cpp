#include "animation/KPqxAnimCurves.h"

#include "core/objects/KPqxAnimCurveKey.h"
#include "core/objects/KPqxCurveKeyObject.h"

namespace pqxsdk_2012_0 {

bool KPqxAnimCurveKFCurve::ResizeKeyBuffer(int pCount)
{
    // Never below the keys held: the array would drop them.
    if (pCount <= mKeys.GetCount())
        return pCount >= 0;
    return mKeys.SetCapacity(pCount) >= pCount;
}

int KPqxAnimCurveKFCurve::KeyAdd(KTime pTime, const KPqxAnimCurveKeyBase &pKey)
{
    // The key's own record when it holds one of the SDK's key objects, else a plain key.
    KPqxKeyRecord lRecord;
    const auto *lKey = dynamic_cast<const KPqxAnimCurveKey *>(&pKey);
    if (const auto *lObject = lKey ? dynamic_cast<const KPqxCurveKeyObject *>(lKey->GetImpl()) : nullptr)
        lRecord = lObject->GetRecord();
    else
        lRecord.Set(pTime, 0.0f);
    lRecord.SetTime(pTime);

    // The first key at or after the time, by halving.
    int lLow = 0;
    int lHigh = mKeys.GetCount();
    while (lLow < lHigh) {
        const int lMiddle = lLow + (lHigh - lLow) / 2;
        if (mKeys[lMiddle].GetTime().Get() < pTime.Get())
            lLow = lMiddle + 1;
        else
            lHigh = lMiddle;
    }
    if (lLow < mKeys.GetCount() && mKeys[lLow].GetTime() == pTime) {
        mKeys.SetAt(lLow, lRecord);
        return lLow;
    }
    return mKeys.InsertAt(lLow, lRecord);
}

KTime KPqxAnimCurveKFCurve::KeyGetTime(int pIndex) const
{
    return pIndex >= 0 && pIndex < mKeys.GetCount() ? mKeys[pIndex].GetTime() : KTime();
}

float KPqxAnimCurveKFCurve::KeyGetValue(int pIndex) const
{
    return pIndex >= 0 && pIndex < mKeys.GetCount() ? mKeys[pIndex].GetValue() : 0.0f;
}

bool KPqxAnimCurveKFCurve::KeyIncValue(int pIndex, float pAmount)
{
    if (pIndex < 0 || pIndex >= mKeys.GetCount())
        return false;
    mKeys[pIndex].SetValue(mKeys[pIndex].GetValue() + pAmount);
    IncrementChangeCount();
    return true;
}

bool KPqxAnimCurveKFCurve::GetTimeInterval(KTimeSpan &pSpan) const
{
    if (mKeys.GetCount() == 0)
        return false;
    pSpan.mStart = mKeys.GetFirst().GetTime();
    pSpan.mStop = mKeys.GetLast().GetTime();
    return true;
}

void KPqxAnimCurveKFCurve::Destruct(bool pRecursive, bool pDependents)
{
    mKeys.Clear();
    KPqxAnimCurve::Destruct(pRecursive, pDependents);
}

} // namespace pqxsdk_2012_0
