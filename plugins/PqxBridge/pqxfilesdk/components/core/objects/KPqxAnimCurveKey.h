#pragma once
/// \file KPqxAnimCurveKey.h
/// The key handle of animation curves: a time and one key object, which the handle makes,
/// copies and ends only through the process-wide key hooks, so it never names the key
/// implementation. Before the hooks are installed (by the first SDK manager), or when SDK
/// memory is exhausted, a handle holds no key object: its key operations then do nothing and
/// its reads answer 0.

#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCurveKeyInterface;

class KPqxAnimCurveKeyBase
{
public:
    explicit KPqxAnimCurveKeyBase(KTime pTime = KTime())
        : mTime(pTime)
    {
    }
    virtual ~KPqxAnimCurveKeyBase() = default;

    virtual KTime GetTime() const { return mTime; }
    virtual void SetTime(KTime pTime) { mTime = pTime; }

protected:
    KPqxAnimCurveKeyBase(const KPqxAnimCurveKeyBase &) = default;
    KPqxAnimCurveKeyBase &operator=(const KPqxAnimCurveKeyBase &) = default;

    KTime mTime;
};

class KPqxAnimCurveKey : public KPqxAnimCurveKeyBase
{
public:
    /// A key object from the create hook, set to the time and the value.
    explicit KPqxAnimCurveKey(KTime pTime = KTime(), float pValue = 0.0f);
    /// A clone of the other's key object from the clone hook.
    KPqxAnimCurveKey(const KPqxAnimCurveKey &pOther);
    /// The other's time and a clone of its key object in place of this one's.
    KPqxAnimCurveKey &operator=(const KPqxAnimCurveKey &pOther);
    /// Ends the key object through the destroy hook.
    ~KPqxAnimCurveKey() override;

    KTime GetTime() const override { return mTime; }
    void SetTime(KTime pTime) override { mTime = pTime; }

    /// Stores the time and sets the key object to a plain cubic key of the value.
    void Set(KTime pTime, float pValue);
    /// Stores the time and sets the key object to a cubic TCB key.
    void SetTCB(KTime pTime, float pValue, float pTension, float pContinuity, float pBias);
    float GetValue() const;
    void SetValue(float pValue);
    uint32_t GetInterpolation() const;
    uint32_t GetTangentMode(bool pWithExtraFlags = false) const;
    float GetTangentData(int pIndex) const;

    /// The key object, null when the handle holds none.
    KPqxCurveKeyInterface *GetImpl() const { return mImpl; }

private:
    KPqxCurveKeyInterface *mImpl = nullptr;
};

} // namespace pqxsdk_2012_0
