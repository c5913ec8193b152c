#pragma once
/// \file KPqxKeyRecord.h
/// The record of one animation key: its time, value, flag word and tangent data.
///
/// The tangent data are two floats (data 0 and 1), then either two weights and two velocities
/// in 16-bit fixed point (the value times 9999, truncated towards zero), or, for a key in TCB
/// tangent mode, a third float (data 2: the bias) that shares its storage with the two weights.
/// Weights and velocities apply only to cubic keys.
///
/// The flag word, by mask: 0xe interpolation (2, 4, or 8 = cubic); 0x100 the mode bit (the
/// automatic tangent mode); 0xf00 the tangent mode (0x100 automatic, 0x200 TCB); 0x800 the
/// tangent flag; 0x7000 the extra tangent flags; 0x300000 the auxiliary tangent bits; 0x3000000
/// the tangent weight mode; 0x30000000 the tangent velocity mode. No other bit is used.
///
/// Tangent data indices are 0 to 5, and 0 to 2 in TCB mode; an index outside them reads 0 and
/// writes nothing.

#include "system/KTime.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

class KPqxKeyRecord
{
public:
    enum : uint32_t
    {
        eInterpolationMask = 0xe,
        eInterpolationCubic = 0x8,
        eModeBit = 0x100,
        eTangentModeMask = 0xf00,
        eTangentAuto = 0x100,
        eTangentTCB = 0x200,
        eTangentFlag = 0x800,
        eExtraTangentFlagsMask = 0x7000,
        eTangentAutoExtra = 0x2000,
        eTangentModeAndExtraMask = 0x7f00,
        eAuxTangentMask = 0x300000,
        eWeightModeMask = 0x3000000,
        eVelocityModeMask = 0x30000000
    };
    /// The fixed-point scale of weights and velocities, the weight bounds and the default weight.
    static constexpr float cFixedScale = 9999.0f;
    static constexpr float cWeightMax = 0.99f;
    static constexpr float cWeightMin = 0.00010001f;
    static constexpr int16_t cDefaultWeight = 3333;

    /// Everything 0: no interpolation, no tangent data.
    KPqxKeyRecord() = default;

    KTime GetTime() const { return mTime; }
    void SetTime(KTime pTime) { mTime = pTime; }
    float GetValue() const { return mValue; }
    void SetValue(float pValue) { mValue = pValue; }
    uint32_t GetFlags() const { return mFlags; }
    /// The whole flag word, as stored.
    void SetFlags(uint32_t pFlags) { mFlags = pFlags; }
    /// Tangent data word 0 to 3 as stored (2: the two weights or data 2, 3: the two
    /// velocities, the first of each pair in the low half); 0 outside.
    uint32_t GetDataWord(int pIndex) const
    {
        uint32_t lWord = 0;
        if (pIndex == 0 || pIndex == 1)
            std::memcpy(&lWord, &mData[pIndex], sizeof lWord);
        else if (pIndex == 2 || pIndex == 3)
            std::memcpy(&lWord, &mFixed[2 * (pIndex - 2)], sizeof lWord);
        return lWord;
    }
    void SetDataWord(int pIndex, uint32_t pWord)
    {
        if (pIndex == 0 || pIndex == 1)
            std::memcpy(&mData[pIndex], &pWord, sizeof pWord);
        else if (pIndex == 2 || pIndex == 3)
            std::memcpy(&mFixed[2 * (pIndex - 2)], &pWord, sizeof pWord);
    }

    uint32_t GetInterpolation() const { return mFlags & eInterpolationMask; }
    bool IsCubic() const { return GetInterpolation() == eInterpolationCubic; }
    /// A key that becomes cubic gets the default weights, zero velocities and no weight or
    /// velocity mode; then the interpolation bits take the mode's, the others stay.
    void SetInterpolation(uint32_t pMode);

    /// The tangent mode (0xf00), or with the extra flags (0x7f00).
    uint32_t GetTangentMode(bool pWithExtraFlags = false) const
    {
        return mFlags & (pWithExtraFlags ? eTangentModeAndExtraMask : eTangentModeMask);
    }
    void SetTangentMode(uint32_t pMode) { SetBits(eTangentModeAndExtraMask, pMode); }
    bool IsTCB() const { return GetTangentMode() == eTangentTCB; }

    uint32_t GetTangentWeightMode() const { return mFlags & eWeightModeMask; }
    /// Only the masked bits of the weight mode field change.
    void SetTangentWeightMode(uint32_t pMode, uint32_t pMask = eWeightModeMask)
    {
        SetBits(pMask & eWeightModeMask, pMode);
    }
    uint32_t GetTangentVelocityMode() const { return mFlags & eVelocityModeMask; }
    void SetTangentVelocityMode(uint32_t pMode, uint32_t pMask = eVelocityModeMask)
    {
        SetBits(pMask & eVelocityModeMask, pMode);
    }

    uint32_t GetModeBit() const { return mFlags & eModeBit; }
    void SetModeBit(uint32_t pBit) { SetBits(eModeBit, pBit); }
    uint32_t GetAuxTangentBits() const { return mFlags & eAuxTangentMask; }
    void SetAuxTangentBits(uint32_t pBits) { SetBits(eAuxTangentMask, pBits); }
    bool GetTangentFlag() const { return (mFlags & eTangentFlag) != 0; }
    void SetTangentFlag(bool pOn) { SetBits(eTangentFlag, pOn ? uint32_t(eTangentFlag) : 0u); }

    /// A plain cubic key: automatic tangent with its extra flag (0x2100), data 0, default
    /// weights, zero velocities, no weight mode, no auxiliary bits. The velocity mode of a key
    /// that was already cubic stays. Inline: keys are made this way by the million.
    void Set(KTime pTime, float pValue)
    {
        mTime = pTime;
        mValue = pValue;
        // Becoming cubic drops the velocity mode as well.
        const uint32_t lDropped = eInterpolationMask | eTangentModeAndExtraMask | eWeightModeMask | eAuxTangentMask |
                                  (IsCubic() ? 0u : uint32_t(eVelocityModeMask));
        mFlags = (mFlags & ~lDropped) | eInterpolationCubic | eTangentAuto | eTangentAutoExtra;
        mData[0] = mData[1] = 0.0f;
        mFixed[0] = mFixed[1] = cDefaultWeight;
        mFixed[2] = mFixed[3] = 0;
    }
    /// The full setter: the interpolation as `SetInterpolation` applies it; an automatic
    /// tangent mode on a cubic key gains its extra flag 0x2000; the weights clamped and both
    /// weights and velocities stored in fixed point; the auxiliary bits cleared.
    void Set(KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode, float pData0, float pData1,
             uint32_t pWeightMode, float pWeight0, float pWeight1, float pVelocity0, float pVelocity1);
    /// A cubic key in TCB mode with tension, continuity and bias as data 0 to 2; a key that was
    /// not cubic gets the default weights first (which the bias then overwrites).
    void SetTCB(KTime pTime, float pValue, float pTension, float pContinuity, float pBias);

    /// The tangent data by the key's mode: data 0 to 2 in TCB mode; otherwise data 0 and 1,
    /// then the weights and the velocities as values (stored / 9999).
    float GetTangentData(int pIndex) const;
    /// Stores by the key's mode: in TCB mode data 0 to 2; otherwise data 0 and 1, the weights
    /// clamped to [0.00010001, 0.99] and the velocities unclamped, both in fixed point.
    void SetTangentData(int pIndex, float pValue);
    /// Data 0 and 1, then the weights and velocities as values, whatever the tangent mode.
    float GetData(int pIndex) const;
    /// Data 0 to 2 as plain floats (data 2 shares the weights' storage).
    float GetDataFloat(int pIndex) const;
    void SetDataFloat(int pIndex, float pValue);
    /// The stored fixed-point weight or velocity (0 or 1).
    int16_t GetFixedWeight(int pIndex) const;
    int16_t GetFixedVelocity(int pIndex) const;

    /// The value times 9999 in single precision, truncated towards zero and held to the 16-bit
    /// range (0 for not-a-number).
    static int16_t ToFixed(float pValue);
    /// The weight held to its bounds, then in fixed point.
    static int16_t WeightToFixed(float pWeight);

private:
    void SetBits(uint32_t pMask, uint32_t pValue) { mFlags = (mFlags & ~pMask) | (pValue & pMask); }
    void ResetWeightsAndVelocities();
    void SetWeight(int pIndex, int16_t pWeight);
    void SetVelocity(int pIndex, int16_t pVelocity);

    KTime mTime;
    float mValue = 0.0f;
    uint32_t mFlags = 0;
    float mData[2] = {0.0f, 0.0f};
    /// Two weights, then two velocities; in TCB mode the first four bytes hold data 2.
    int16_t mFixed[4] = {0, 0, 0, 0};
};

static_assert(sizeof(KPqxKeyRecord) == 32, "time, value, flags, two data floats, four fixed-point words");

} // namespace pqxsdk_2012_0
