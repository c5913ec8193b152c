#pragma once
/// \file KFCurveKeyAttribute.h
/// The shared description of a curve key's segment and sides: interpolation, tangent mode,
/// tangent data, weights, velocities and selection. Consecutive keys, and keys of copied curves,
/// hold one record between them and count their holders in the reference count; a key changes
/// a record only once it holds it alone.
///
/// Data words: 0 and 1 are floats (right auto value or derivative, the next key's left one;
/// TCB: tension, continuity); word 2 is the TCB bias, or two int16 weights (right, then the next
/// key's left, each × 9999); word 3 two int16 velocities (× 9999). The first of each pair sits in
/// the low half. The left side of key i is described by key i − 1's record.

#include "core/objects/KPqxKeyRecord.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

/// The full description of one key that callers pass in and get out: time, value, flags and
/// the four data words.
using KFCurveKeyRecord = KPqxKeyRecord;

struct KFCurveKeyAttribute
{
    enum : uint32_t
    {
        eInterpolationMask = 0xE,
        eInterpolationConstant = 0x2,
        eInterpolationLinear = 0x4,
        eInterpolationCubic = 0x8,
        eTangentAuto = 0x100,
        eTangentTcb = 0x200,
        eTangentUser = 0x400,
        eTangentBreak = 0x800,
        eTangentClamp = 0x1000,
        eTangentChord = 0x2000,
        eTangentMonotone = 0x4000,
        eTangentModeMask = 0xF00,
        eTangentModeFullMask = 0x7F00,
        eSelected = 0x10000,
        eSelectionExtraMask = 0x60000,
        eMarkMask = 0x300000,
        eMarkShift = 20,
        eRightWeighted = 0x1000000,
        eNextLeftWeighted = 0x2000000,
        eWeightedMask = 0x3000000,
        eRightVelocity = 0x10000000,
        eNextLeftVelocity = 0x20000000,
        eVelocityMask = 0x30000000,
        /// Everything of the next key's left side in the flags.
        eNextLeftMask = eNextLeftWeighted | eNextLeftVelocity
    };
    static constexpr int16_t cDefaultWeight = 3333;
    /// An unset weight reads one third.
    static constexpr float cUnsetWeight = 1.0f / 3.0f;

    uint32_t mFlags;
    float mData[2];
    /// Data 2 and 3: the weight pair (or the TCB bias) and the velocity pair.
    uint32_t mWords[2];
    uint32_t mReferenceCount;

    uint32_t GetInterpolation() const { return mFlags & eInterpolationMask; }
    uint32_t GetTangentMode(bool pFull = false) const
    {
        return mFlags & (pFull ? eTangentModeFullMask : eTangentModeMask);
    }
    /// n 0, 1: data 0, 1; 2, 3: right and next-left weight; 4, 5: right and next-left velocity
    /// (int16 / 9999); 0 outside.
    float GetDataFloat(int pIndex) const;
    /// Data word n as stored, read as a float; 0 outside 0 to 3.
    float GetRawData(int pIndex) const;
    uint32_t GetDataWord(int pIndex) const
    {
        uint32_t lWord = 0;
        if (pIndex == 0 || pIndex == 1)
            std::memcpy(&lWord, &mData[pIndex], sizeof lWord);
        else if (pIndex == 2 || pIndex == 3)
            lWord = mWords[pIndex - 2];
        return lWord;
    }
    void SetDataWord(int pIndex, uint32_t pWord)
    {
        if (pIndex == 0 || pIndex == 1)
            std::memcpy(&mData[pIndex], &pWord, sizeof pWord);
        else if (pIndex == 2 || pIndex == 3)
            mWords[pIndex - 2] = pWord;
    }
    /// Weight or velocity n (2 to 5) as stored.
    int16_t GetFixed(int pIndex) const;
    void SetFixed(int pIndex, int16_t pValue);

    /// Becoming cubic from another interpolation resets the weights (3333, 3333), the velocities
    /// (0) and the weighted and velocity bits.
    void SetInterpolation(uint32_t pInterpolation);
    /// The full tangent mode; an auto mode on a cubic key gains the chord bit unless asked not to.
    void SetTangentMode(uint32_t pMode, bool pNoChord = false);
    /// Only the bits of the mask within 0x3000000 / 0x30000000 change.
    void SetWeightedMode(uint32_t pBits, uint32_t pMask = eWeightedMask);
    void SetVelocityMode(uint32_t pBits, uint32_t pMask = eVelocityMask);
    /// n 0, 1 store the float; n 2, 3 clamp to [0.00010001, 0.99]; n 2 to 5 store value × 9999.
    void SetDataFloat(int pIndex, float pValue);
    /// Weight n (2: right, 3: next left) with the slope kept: held to at most 0.99 and stored as
    /// s = trunc(w × 9999), at least 1; below 0.010001 the side's data word (0 or 1) is first
    /// scaled by (w × 9999) / s, so that data × stored weight stays data × w.
    void SetWeight(int pIndex, float pWeight);
    /// Sets or clears 0x10000 and clears 0x60000.
    void SetSelected(bool pSelected);
    bool IsSelected() const { return (mFlags & eSelected) != 0; }
    /// Flags equal and the four data words equal as floats.
    bool IsEqual(const KFCurveKeyAttribute &pOther) const;
    /// Every field but the reference count, as `KFCurveKeyRecord::Set` fills a record.
    void Set(uint32_t pInterpolation, uint32_t pTangentMode, float pData0, float pData1, uint32_t pWeightedMode,
             float pRightWeight, float pNextLeftWeight, float pRightVelocity, float pNextLeftVelocity);
    /// Cubic TCB with tension, continuity and bias as data 0 to 2.
    void SetTcb(float pTension, float pContinuity, float pBias);

    /// The flags and data words of a record, and back.
    void SetFromRecord(const KFCurveKeyRecord &pRecord)
    {
        mFlags = pRecord.GetFlags();
        for (int i = 0; i < 4; ++i)
            SetDataWord(i, pRecord.GetDataWord(i));
    }
    void CopyToRecord(KFCurveKeyRecord &pRecord) const;
    /// Flags and data words copied, the reference count left alone.
    void CopyDescription(const KFCurveKeyAttribute &pOther);
};

static_assert(sizeof(KFCurveKeyAttribute) == 24, "flags, four data words, reference count");

} // namespace pqxsdk_2012_0
