#pragma once
/// \file KPqxCurveKeyObject.h
/// The SDK's key implementation: one key record behind the key interface, and the three hooks
/// through which key handles make, copy and end key objects. The built-in class registration
/// installs the hooks; key objects live in SDK memory and belong to the handle that made them.

#include "core/objects/KPqxCurveKeyInterface.h"
#include "core/objects/KPqxKeyRecord.h"

namespace pqxsdk_2012_0 {

class KPqxCurveKeyObject : public KPqxCurveKeyInterface
{
public:
    /// Time 0, value 0, then as after `Set`(0, 0): cubic, tangent mode 0x2100 (flags 0x2108),
    /// data 0, default weights, zero velocities.
    KPqxCurveKeyObject() { mRecord.Set(KTime(), 0.0f); }
    KPqxCurveKeyObject(const KPqxCurveKeyObject &) = default;
    KPqxCurveKeyObject &operator=(const KPqxCurveKeyObject &) = default;

    /// Passes the other's time (read through its `GetTime`) to `SetTime`, then copies its record.
    void CopyFrom(const KPqxCurveKeyInterface *pOther) override;
    void Set(KTime pTime, float pValue) override { mRecord.Set(pTime, pValue); }
    void SetTCB(KTime pTime, float pValue, float pTension, float pContinuity, float pBias) override
    {
        mRecord.SetTCB(pTime, pValue, pTension, pContinuity, pBias);
    }
    float GetValue() const override { return mRecord.GetValue(); }
    void SetValue(float pValue) override { mRecord.SetValue(pValue); }
    uint32_t GetInterpolation() const override { return mRecord.GetInterpolation(); }
    void SetInterpolation(uint32_t pMode) override { mRecord.SetInterpolation(pMode); }
    uint32_t GetTangentMode(bool pWithExtraFlags) const override { return mRecord.GetTangentMode(pWithExtraFlags); }
    void SetTangentMode(uint32_t pMode) override { mRecord.SetTangentMode(pMode); }
    uint32_t GetTangentWeightMode() const override { return mRecord.GetTangentWeightMode(); }
    void SetTangentWeightMode(uint32_t pMode, uint32_t pMask) override { mRecord.SetTangentWeightMode(pMode, pMask); }
    uint32_t GetTangentVelocityMode() const override { return mRecord.GetTangentVelocityMode(); }
    void SetTangentVelocityMode(uint32_t pMode, uint32_t pMask) override
    {
        mRecord.SetTangentVelocityMode(pMode, pMask);
    }
    uint32_t GetModeBit() const override { return mRecord.GetModeBit(); }
    void SetModeBit(uint32_t pBit) override { mRecord.SetModeBit(pBit); }
    float GetTangentData(int pIndex) const override { return mRecord.GetTangentData(pIndex); }
    void SetTangentData(int pIndex, float pValue) override { mRecord.SetTangentData(pIndex, pValue); }
    void SetAuxTangentBits(uint32_t pBits) override { mRecord.SetAuxTangentBits(pBits); }
    uint32_t GetAuxTangentBits() const override { return mRecord.GetAuxTangentBits(); }
    void SetTangentFlag(bool pOn) override { mRecord.SetTangentFlag(pOn); }
    bool GetTangentFlag() const override { return mRecord.GetTangentFlag(); }

    virtual KTime GetTime() const { return mRecord.GetTime(); }
    virtual void SetTime(KTime pTime) { mRecord.SetTime(pTime); }

    const KPqxKeyRecord &GetRecord() const { return mRecord; }
    void SetRecord(const KPqxKeyRecord &pRecord) { mRecord = pRecord; }

private:
    KPqxKeyRecord mRecord;
};

/// The hooks of key handles. Create ignores its arguments and answers a key object in the
/// default state; clone answers a copy of the key's time and record (null for null); both
/// answer null when SDK memory is exhausted. Destroy ends the key object and accepts null.
KPqxCurveKeyInterface *KPqxAnimKeyCreate(void *pKeyHandle, const void *pArguments);
KPqxCurveKeyInterface *KPqxAnimKeyClone(const KPqxCurveKeyInterface *pKey);
void KPqxAnimKeyDestroy(KPqxCurveKeyInterface *pKey);

} // namespace pqxsdk_2012_0
