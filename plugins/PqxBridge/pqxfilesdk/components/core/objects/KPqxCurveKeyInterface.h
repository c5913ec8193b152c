#pragma once
/// \file KPqxCurveKeyInterface.h
/// The abstract interface of animation key implementations, through which the key handles of
/// animation curves read and write one key without naming its implementation.
///
/// The operations, in slot order after the virtual destructor: 1 `CopyFrom`, 2 `Set`,
/// 3 `SetTCB`, 4 `GetValue`, 5 `SetValue`, 6 `GetInterpolation`, 7 `SetInterpolation`,
/// 8 `GetTangentMode`, 9 `SetTangentMode`, 10 `GetTangentWeightMode`, 11 `SetTangentWeightMode`,
/// 12 `GetTangentVelocityMode`, 13 `SetTangentVelocityMode`, 14 `GetModeBit`, 15 `SetModeBit`,
/// 16 `GetTangentData`, 17 `SetTangentData`, 18 `SetAuxTangentBits`, 19 `GetAuxTangentBits`,
/// 20 `SetTangentFlag`, 21 `GetTangentFlag`. The flag masks and the tangent data indices are
/// those of `KPqxKeyRecord`.

#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCurveKeyInterface
{
public:
    virtual ~KPqxCurveKeyInterface() = default;

    /// Takes the other key's time, value, flags and tangent data; nothing for null or for a
    /// key of another implementation.
    virtual void CopyFrom(const KPqxCurveKeyInterface *pOther) = 0;
    virtual void Set(KTime pTime, float pValue) = 0;
    virtual void SetTCB(KTime pTime, float pValue, float pTension, float pContinuity, float pBias) = 0;
    virtual float GetValue() const = 0;
    virtual void SetValue(float pValue) = 0;
    virtual uint32_t GetInterpolation() const = 0;
    virtual void SetInterpolation(uint32_t pMode) = 0;
    virtual uint32_t GetTangentMode(bool pWithExtraFlags) const = 0;
    virtual void SetTangentMode(uint32_t pMode) = 0;
    virtual uint32_t GetTangentWeightMode() const = 0;
    virtual void SetTangentWeightMode(uint32_t pMode, uint32_t pMask) = 0;
    virtual uint32_t GetTangentVelocityMode() const = 0;
    virtual void SetTangentVelocityMode(uint32_t pMode, uint32_t pMask) = 0;
    virtual uint32_t GetModeBit() const = 0;
    virtual void SetModeBit(uint32_t pBit) = 0;
    virtual float GetTangentData(int pIndex) const = 0;
    virtual void SetTangentData(int pIndex, float pValue) = 0;
    virtual void SetAuxTangentBits(uint32_t pBits) = 0;
    virtual uint32_t GetAuxTangentBits() const = 0;
    virtual void SetTangentFlag(bool pOn) = 0;
    virtual bool GetTangentFlag() const = 0;
};

} // namespace pqxsdk_2012_0
