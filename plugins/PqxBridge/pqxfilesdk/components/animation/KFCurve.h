#pragma once
/// \file KFCurve.h
/// The curve library's curve: a scalar function of time given by a default value and an ordered
/// list of keys.
///
/// Keys live in blocks of 42 slots {time, attribute, value}; a block is one 1024-byte unit of
/// the library's block pool, zero where no key is stored. Key i is slot i mod 42 of block i / 42,
/// so any key is reached in constant time and appending never moves earlier keys. The block
/// table holds one pointer per block and grows in steps of 32 pointers (1344 keys). Blocks up to
/// the last block are allocated; the table is null until keys are added or reserved.
///
/// Each slot refers to a shared `KFCurveKeyAttribute`; consecutive equal attributes are merged
/// so that a long uniform curve holds one record. Changes are recorded in the pending event and
/// delivered to the callbacks at once, or, inside a modification bracket, once at its outermost
/// end. A curve belongs to one thread at a time; the library's pools are shared without locks.

#include "animation/KFCurveBezier.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveSegmentMemo.h"
#include "animation/KFCurveLibrary.h"
#include "core/memory/KPqxArray.h"
#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxFile;

/// One key slot of a block.
struct KFCurveKeySlot
{
    KTime mTime;
    KFCurveKeyAttribute *mAttribute;
    float mValue;
};

static_assert(sizeof(KFCurveKeySlot) == 24, "time, attribute, value");

/// The changes recorded since the last delivery.
struct KFCurveEvent
{
    /// The OR of the change flags below.
    uint32_t mFlags = 0;
    /// Kept for the callers; the library never reads or changes it.
    uint8_t mUserByte = 0;
    /// The smallest and largest key index notified, −1 for none.
    int32_t mFirstKey = -1;
    int32_t mLastKey = -1;
    /// The number of notifications recorded.
    int32_t mCount = 0;

    enum : uint32_t
    {
        eDefaultValue = 0x1,
        eKeys = 0x10,
        eSelection = 0x100,
        eDestroyed = 0x200,
        eKeyAdded = 0x800,
        eKeyRemoved = 0x1000,
        eKeyValue = 0x2000,
        eKeyTime = 0x4000,
        eKeyAttribute = 0x8000,
        eAdded = 0x810,
        eRemoved = 0x1010,
        eValueChanged = 0x2010,
        eTimeChanged = 0x4010,
        eAttributeChanged = 0x8010,
        eReplaced = 0xE010
    };

    void Clear() { *this = KFCurveEvent(); }
};

/// One side of a key: derivative, weight, velocity, auto value and the two flags.
struct KFCurveTangentInfo
{
    float mDerivative = 0.0f;
    float mWeight = KFCurveKeyAttribute::cUnsetWeight;
    float mVelocity = 0.0f;
    float mAuto = 0.0f;
    bool mWeighted = false;
    bool mVelocityActive = false;
};

/// Receives the curve, the pending event and the user pointer given with the callback.
using KFCurveCallback = void (*)(KFCurve *pCurve, KFCurveEvent *pEvent, void *pUserData);

class KFCurve
{
public:
    static constexpr int kKeysPerBlock = 42;
    /// Block pointers the table grows by, and the keys they address.
    static constexpr int kTableStep = 32;
    static constexpr int kKeysPerTableStep = kTableStep * kKeysPerBlock;

    enum : uint32_t
    {
        eNotifyAtOnce = 0x1,
        eMergingEnabled = 0x2,
        eLockA = 0x4,
        eLockB = 0x8
    };

    /// A curve with the defaults; null without memory.
    static KFCurve *Create();
    /// Destroys and frees a curve; null is accepted.
    static void Destroy(KFCurve *pCurve);

    KFCurve();
    KFCurve(const KFCurve &) = delete;
    KFCurve &operator=(const KFCurve &) = delete;
    /// Clears the keys, delivers "curve destroyed" (0x200) and frees the callback arrays.
    virtual ~KFCurve();

    // Keys. Out-of-range indices read 0 (or false) and change nothing.
    int GetKeyCount() const { return mKeyCount; }
    KTime GetKeyTime(int pIndex) const;
    float GetKeyValue(int pIndex) const { return IsValidIndex(pIndex) ? Slot(pIndex).mValue : 0.0f; }
    uint32_t GetKeyInterpolation(int pIndex) const;
    uint32_t GetKeyTangentMode(int pIndex, bool pFull = false) const;
    uint32_t GetKeyWeightedMode(int pIndex) const;
    uint32_t GetKeyVelocityMode(int pIndex) const;
    /// n 0, 1: data 0, 1; 2, 3: right, next-left weight; 4, 5: right, next-left velocity.
    float GetKeyDataFloat(int pIndex, int pData) const;
    /// Data word n as stored.
    float GetKeyRawData(int pIndex, int pData) const;
    bool IsKeySelected(int pIndex) const;
    int GetSelectedKeyCount() const;
    /// The key's attribute record (null out of range).
    const KFCurveKeyAttribute *GetKeyAttribute(int pIndex) const;

    /// The fractional key index of the time: −1 without keys, −0.5 before the first key, count −
    /// 0.5 after the last, the whole index on a key, else the lower index plus the fraction of the
    /// segment in seconds. Starts at *pSearchIndex (the curve's own search index when null) and
    /// leaves there the lower key after a downward search and the upper after an upward one.
    double FindKey(KTime pTime, int *pSearchIndex = nullptr);

    /// Adds a key, or replaces the key at that time (same index); the index, −1 without memory.
    int AddKey(KTime pTime, const KFCurveKeyRecord &pKey, int *pOutIndex = nullptr)
    {
        // After the last key, in blocks there already are: nothing is searched, reserved or moved.
        const int lIndex = mKeyCount;
        if (lIndex == 0 || pTime.Get() <= Slot(lIndex - 1).mTime.Get() || !HasRoomFor(lIndex + 1))
            return AddKeySearched(pTime, pKey, pOutIndex);
        InvalidateCache();
        mSearchIndex = lIndex;
        KFCurveKeyAttribute *lAttribute = KFCurveAllocAttribute(pKey);
        if (!lAttribute)
            return -1;
        mKeyCount = lIndex + 1;
        Slot(lIndex) = KFCurveKeySlot{pTime, lAttribute, pKey.GetValue()};
        Notify(KFCurveEvent::eAdded, lIndex);
        if (pOutIndex)
            *pOutIndex = lIndex;
        return lIndex;
    }
    /// As `AddKey` with the source key's value and its attribute shared.
    int AddKeyFromCurve(KTime pTime, const KFCurve &pSource, int pSourceIndex, int *pOutIndex = nullptr);
    /// Appends with the source key's value and attribute; −1 before the last key.
    int AppendKeyFromCurve(KTime pTime, const KFCurve &pSource, int pSourceIndex);
    /// Appends with the default attribute, raising the update counter without an event; −1
    /// before the last key.
    int AppendKeyFast(KTime pTime, float pValue)
    {
        KFCurveKeyAttribute *lDefault = KFCurveGetDefaultAttribute();
        const int lIndex = mKeyCount;
        if (!lDefault || (lIndex > 0 && pTime.Get() < Slot(lIndex - 1).mTime.Get()))
            return -1;
        // Within a block the slot is there already; the table grows only at block boundaries,
        // as its capacity is a whole number of blocks.
        if (lIndex % kKeysPerBlock == 0 && !HasRoomFor(lIndex + 1) && !ReserveKeys(lIndex + 1))
            return -1;
        InvalidateCache();
        mKeyCount = lIndex + 1;
        ++lDefault->mReferenceCount;
        Slot(lIndex) = KFCurveKeySlot{pTime, lDefault, pValue};
        ++mUpdateCounter;
        return lIndex;
    }
    /// False when the time would not stay strictly between the neighbours.
    bool SetKey(int pIndex, const KFCurveKeyRecord &pKey);
    bool SetKeyFromCurve(int pIndex, const KFCurve &pSource, int pSourceIndex);
    /// Gives the key the description, unless its record already equals it (notifies 0xE010).
    void SetKeyAttribute(int pIndex, const KFCurveKeyAttribute &pAttribute);
    /// Gives the key a record of its own (a copy when shared); null out of range or without memory.
    KFCurveKeyAttribute *MakeKeyAttributeUnique(int pIndex);

    bool RemoveKey(int pIndex);
    /// Removes the keys of [first, last] ∩ [0, count − 1]; false when that is empty.
    bool RemoveKeys(int pFirst, int pLast);
    bool RemoveKeysInTimeRange(KTime pStart, KTime pStop, bool pInclusive);
    void ClearKeys();

    /// Room for n keys; with clear set every key is dropped. False without memory.
    bool ReserveKeys(int pCount, bool pClear = false);
    bool ReserveKeysIfUnlocked(int pCount, bool pClear = false);
    /// Frees blocks past the keys, narrows the table and merges equal neighbours.
    void ShrinkKeyBuffer();
    bool IsKeyBufferConsistent() const;
    /// The keys of n slots in caller blocks of the same layout; their attributes are rebuilt
    /// into records of this curve (the callers keep theirs).
    void SetKeysFromBlocks(const KFCurveKeySlot *const *pBlocks, int pCount);
    int GetKeyCapacity() const { return mKeyCapacity; }
    int GetLastBlock() const { return mLastBlock; }
    const KFCurveKeySlot *const *GetBlockTable() const { return mBlocks; }

    void SelectAllKeys();
    void UnselectAllKeys();
    void SetKeySelected(int pIndex, bool pSelected);
    /// The 2-bit mark (0 to 3), stored in 0x300000.
    void SetKeyMark(int pIndex, int pMark);
    int GetKeyMark(int pIndex) const;
    void ClearAllKeyMarks();

    // Curve settings.
    void SetDefaultValue(float pValue);
    float GetDefaultValue() const { return mDefaultValue; }
    void GetColor(float *pColor) const;
    void SetColor(const float *pColor);
    int GetUserTag() const { return mUserTag; }
    void SetUserTag(int pTag) { mUserTag = pTag; }
    int GetUpdateCounter() const { return mUpdateCounter; }
    /// Where the counts a segment memo is checked against lie, for a read-ahead.
    const void *GetUpdateCounterAddress() const { return &mUpdateCounter; }
    const void *GetSegmentDropsAddress() const { return &mSegmentDrops; }
    void AddToUpdateCounter(int pAmount) { mUpdateCounter += pAmount; }
    void SetMergingEnabled(bool pEnabled) { SetCurveFlag(eMergingEnabled, pEnabled); }
    bool IsMergingEnabled() const { return (mCurveFlags & eMergingEnabled) != 0; }
    /// Stores the larger of n and 2.
    void SetMergeThreshold(int pCount) { mMergeThreshold = pCount > 2 ? pCount : 2; }
    int GetMergeThreshold() const { return mMergeThreshold; }
    bool IsLocked() const { return (mCurveFlags & (eLockA | eLockB)) != 0; }
    bool GetLockA() const { return (mCurveFlags & eLockA) != 0; }
    bool GetLockB() const { return (mCurveFlags & eLockB) != 0; }
    void SetLockA(bool pLocked) { SetCurveFlag(eLockA, pLocked); }
    void SetLockB(bool pLocked) { SetCurveFlag(eLockB, pLocked); }
    uint32_t GetCurveFlags() const { return mCurveFlags; }

    // Extrapolation: type and repetition before the first key and after the last.
    int GetPreExtrapolation() const { return mPreExtrapolation; }
    int GetPreExtrapolationCount() const { return mPreExtrapolationCount; }
    int GetPostExtrapolation() const { return mPostExtrapolation; }
    int GetPostExtrapolationCount() const { return mPostExtrapolationCount; }
    void SetPreExtrapolation(int pType);
    void SetPreExtrapolationCount(int pCount);
    void SetPostExtrapolation(int pType);
    void SetPostExtrapolationCount(int pCount);

    /// The cached evaluation (time infinite: none); it doubles as the candidate key.
    KTime GetCacheTime() const { return mCacheTime; }
    float GetCacheValue() const { return mCacheValue; }
    void SetCache(KTime pTime, float pValue)
    {
        mCacheTime = pTime;
        mCacheValue = pValue;
    }
    void InvalidateCache() { mCacheTime = KTime(KTime::kInfinite); }

    // Evaluation. Derivatives are in value units a second.
    /// The value at the time, extrapolated outside the keys; the default value without keys.
    float Evaluate(KTime pTime, int *pSearchIndex = nullptr);
    /// The same, with the search index, for a time inside the segment the memo holds answered
    /// from it (the same value and search index); the memo then holds the segment of the time.
    float Evaluate(KTime pTime, int *pSearchIndex, KFCurveSegmentMemo &pMemo);
    /// The answer of that evaluation when the memo holds the time's segment, in line: the
    /// value and the search index the whole evaluation gives. False, with nothing written,
    /// when the memo does not answer.
    /// pShared, when given, keeps the last key index computed (see `KFCurveSegmentIndex`).
    bool EvaluateFromMemo(int64_t pTime, int *pSearchIndex, const KFCurveSegmentMemo &pMemo, float &pValue,
                          KFCurveSegmentIndex *pShared = nullptr) const
    {
        if (pMemo.mCurve != this || pMemo.mLow < 0 || pMemo.mUpdateCounter != mUpdateCounter ||
            pMemo.mKeyCount != mKeyCount || pMemo.mSegmentDrops != mSegmentDrops || pTime <= pMemo.mLowTime ||
            pTime >= pMemo.mHighTime)
            return false;
        // Inside the segment, with the search starting at one of its keys, the search moves to
        // the other key and finds the fraction below; the index then reads the segment's keys
        // alone.
        const int lLow = pMemo.mLow;
        const int lStart = *pSearchIndex < 0 ? 0 : (*pSearchIndex > mKeyCount - 1 ? mKeyCount - 1 : *pSearchIndex);
        if (lStart != lLow && lStart != lLow + 1)
            return false;
        double lIndex;
        if (pShared && pShared->mLow == lLow && pShared->mTime == pTime && pShared->mLowTime == pMemo.mLowTime &&
            pShared->mHighTime == pMemo.mHighTime) {
            lIndex = pShared->mIndex;
        } else {
            lIndex = lLow + SegmentSeconds(pTime, pMemo.mLowTime) / pMemo.mSeconds;
            if (pShared)
                *pShared = KFCurveSegmentIndex{pTime, pMemo.mLowTime, pMemo.mHighTime, lLow, lIndex};
        }
        // As `EvaluateIndex` takes it: the index within the keys, its whole part the lower key.
        const int i = int(lIndex);
        if (!(lIndex > 0.0 && lIndex <= mKeyCount - 1 && i == lLow && lIndex > double(i)))
            return false;
        *pSearchIndex = lStart == lLow ? lLow + 1 : lLow;
        const float lFraction = float(lIndex - i);
        const float *c = pMemo.mControls;
        switch (pMemo.mKind) {
        case 0:
            pValue = c[0];
            break;
        case 1:
            pValue = (c[1] - c[0]) * lFraction + c[0];
            break;
        case 2:
            pValue = KFCurveBezierAt(c, lFraction);
            break;
        default:
            pValue = KFCurveBezierAt(c, SolveWeightedParameter(lFraction, pMemo.mWeights[0], pMemo.mWeights[1]));
            break;
        }
        return true;
    }
    /// Seconds from b to a as the key search takes them; through doubles where the tick
    /// difference does not fit.
    static double SegmentSeconds(int64_t pA, int64_t pB)
    {
        int64_t lDifference;
        if (__builtin_sub_overflow(pA, pB, &lDifference))
            return (double(pA) - double(pB)) / double(KTime::kTicksPerSecond);
        return KTime(lDifference).ToSeconds();
    }
    /// Through the cache: re-evaluates only at a time other than the cache time.
    float EvaluateCached(KTime pTime, int *pSearchIndex = nullptr)
    {
        if (pTime != mCacheTime) {
            mCacheValue = Evaluate(pTime, pSearchIndex);
            mCacheTime = pTime;
        }
        return mCacheValue;
    }
    /// The value at a fractional key index (held to the keys).
    float EvaluateIndex(double pIndex);
    /// `FindKey` of the time mapped into the key range by the extrapolation settings.
    double FindKeyWithExtrapolation(KTime pTime, int *pSearchIndex = nullptr);
    /// The keys with every repetition of the extrapolations unrolled.
    int GetCycleKeyCount() const;
    /// The key behind a virtual index of the unrolled keys; the region is 0 before, 1 in the
    /// pre-extrapolation, 2 in the keys, 3 in the post-extrapolation, 4 after.
    int GetCycleKeyIndex(int pVirtualIndex, int *pOutRegion = nullptr) const;

    float GetKeyRightDerivative(int pIndex) const;
    float GetKeyLeftDerivative(int pIndex) const;
    float GetKeyRightAuto(int pIndex, bool pClampAware = false) const;
    float GetKeyLeftAuto(int pIndex, bool pClampAware = false) const;
    /// 1/3 where the side is not weighted; velocities 0 where not active.
    float GetKeyRightWeight(int pIndex) const;
    float GetKeyLeftWeight(int pIndex) const;
    float GetKeyRightVelocity(int pIndex) const;
    float GetKeyLeftVelocity(int pIndex) const;
    bool IsKeyRightWeighted(int pIndex) const;
    bool IsKeyLeftWeighted(int pIndex) const;
    bool IsKeyRightVelocityActive(int pIndex) const;
    bool IsKeyLeftVelocityActive(int pIndex) const;
    /// The inner control values of the segments on either side of the key.
    float GetKeyRightBezierValue(int pIndex) const;
    float GetKeyLeftBezierValue(int pIndex) const;
    KFCurveTangentInfo GetKeyRightTangentInfo(int pIndex) const;
    KFCurveTangentInfo GetKeyLeftTangentInfo(int pIndex) const;
    /// Which sides of a clamped auto key are flat because a neighbour has its value.
    void IsKeyClamped(int pIndex, bool &pOutLeftFlat, bool &pOutRightFlat) const;

    float EvaluateLeftDerivative(KTime pTime, int *pSearchIndex = nullptr);
    float EvaluateRightDerivative(KTime pTime, int *pSearchIndex = nullptr);
    /// Times of the cubic segment's extrema strictly inside it, in increasing order; the count.
    int FindSegmentExtremumTimes(int pSegment, KTime &pOutTime1, KTime &pOutTime2) const;
    int FindSegmentExtremumValues(int pSegment, float &pOutValue1, float &pOutValue2);
    int FindSegmentExtrema(int pSegment, KTime &pOutTime1, float &pOutValue1, KTime &pOutTime2, float &pOutValue2);
    /// The mean interval between keys, with the smallest and largest; infinite, infinite and 0
    /// with fewer than two keys.
    KTime GetKeyIntervalStatistics(KTime &pOutMinimum, KTime &pOutMaximum) const;
    /// 2 when the keys are uniform in time (within a tick) and of kinds a resampling keeps, 1
    /// when not uniform (or without keys), 0 when a key's kind needs more than samples.
    int GetUniformSampling(KTime &pOutFirstTime, KTime &pOutInterval) const;
    bool HasDefaultAutoKey() const;
    bool IsKeyAutoZero(int pIndex) const;

    // Brackets and notification.
    void BeginKeyModify();
    /// At the outermost end: merges the attributes around the changed keys (when enabled,
    /// unlocked, above the threshold, after additions or attribute changes) and delivers the
    /// pending event once. An end without a begin does nothing.
    void EndKeyModify();
    int GetModificationDepth() const { return mModificationDepth; }
    /// Records a change and delivers it at once outside brackets.
    void Notify(uint32_t pFlags, int pKeyIndex)
    {
        DropSegmentCache();
        mUpdateCounter += (pFlags & KFCurveEvent::eSelection) ? 0x10000 : 1;
        if (!(mCurveFlags & eNotifyAtOnce)) {
            RecordChange(pFlags, pKeyIndex);
        } else if (mCallbacks.GetCount() == 0) {
            // Nobody listens: what is pending goes unrecorded.
            mPendingEvent.Clear();
        } else {
            RecordChange(pFlags, pKeyIndex);
            Deliver();
        }
    }
    /// Turning delivery on delivers what is pending first.
    void SetNotificationsEnabled(bool pEnabled);
    const KFCurveEvent &GetPendingEvent() const { return mPendingEvent; }
    void ClearPendingEvent() { mPendingEvent.Clear(); }
    void AddCallback(KFCurveCallback pCallback, void *pUserData);
    /// Removes the most recent registration of the pair.
    void RemoveCallback(KFCurveCallback pCallback, void *pUserData);

    // Copying.
    /// Takes the source's default value, colour, user tag, cache pair and extrapolation, and
    /// with keys its keys, sharing their attributes. Copying onto itself keeps the keys.
    void CopyFrom(const KFCurve &pSource, bool pWithKeys = true);
    /// A new curve with the keys whose times lie in [start, stop] (all of them and every setting
    /// for the infinite interval); null without memory.
    KFCurve *CopyInterval(KTime pStart, KTime pStop);

    // Key editing. Setters ignore out-of-range indices and keys of another interpolation or
    // mode; the single-field setters notify at once and leave the cache, the tangent setters
    // and the whole-curve operations invalidate it.
    /// The full tangent mode; an auto mode on a cubic key gains the chord bit unless no chord.
    void SetKeyTangentMode(int pIndex, uint32_t pMode, bool pNoChord = false);
    void SetKeyWeightedMode(int pIndex, uint32_t pBits, uint32_t pMask = KFCurveKeyAttribute::eWeightedMask);
    void SetKeyVelocityMode(int pIndex, uint32_t pBits, uint32_t pMask = KFCurveKeyAttribute::eVelocityMask);
    /// n as for `GetKeyDataFloat`; weights are clamped to [0.00010001, 0.99].
    void SetKeyDataFloat(int pIndex, int pData, float pValue);
    /// Data word n as a float.
    void SetKeyDataRaw(int pIndex, int pData, float pValue);
    void SetKeyValue(int pIndex, float pValue);
    /// Marks the key as modified: the change flags are recorded for it (and delivered as any
    /// change is); nothing for an index outside the keys.
    void KeyModified(uint32_t pFlags, int pIndex)
    {
        if (pIndex >= 0 && pIndex < GetKeyCount())
            Notify(pFlags, pIndex);
    }
    void AddToKeyValue(int pIndex, float pValue);
    void MultiplyKeyValue(int pIndex, float pFactor);
    /// The time is stored as given: keeping the keys in order is the caller's part.
    void SetKeyTimeRaw(int pIndex, KTime pTime);
    void AddToKeyTime(int pIndex, KTime pTime);
    /// Time, value and the whole description at once.
    void SetKeyFull(int pIndex, KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode,
                    float pData0, float pData1, uint32_t pWeightedMode, float pRightWeight, float pNextLeftWeight,
                    float pRightVelocity, float pNextLeftVelocity);
    /// Cubic TCB with the three parameters, velocities 0.
    void SetKeyTcb(int pIndex, KTime pTime, float pValue, float pTension, float pContinuity, float pBias);

    // Tangents, stored in the form the key's mode reads: a derivative for user keys, the auto
    // value that gives it for auto keys.
    void SetKeyRightDerivative(int pIndex, float pDerivative);
    /// A cubic user key (0x400, no break) takes the derivative on its right side as well.
    void SetKeyLeftDerivative(int pIndex, float pDerivative);
    void SetKeyRightAuto(int pIndex, float pAuto);
    void SetKeyLeftAuto(int pIndex, float pAuto);
    /// Add to the stored derivative of a cubic user or user-break key.
    void OffsetKeyRightDerivative(int pIndex, float pOffset);
    void OffsetKeyLeftDerivative(int pIndex, float pOffset);
    /// The inner control value of the segment after (before) the key.
    void SetKeyRightBezierValue(int pIndex, float pValue);
    void SetKeyLeftBezierValue(int pIndex, float pValue);
    /// Both derivatives of a key with the user or break bit × x.
    void ScaleKeyUserTangents(int pIndex, float pFactor);
    /// The stored derivatives of a cubic key × x where they are derivatives (user sides).
    bool ScaleKeyTangents(int pIndex, float pFactor);
    void SetKeyRightWeighted(int pIndex, bool pOn);
    void SetKeyLeftWeighted(int pIndex, bool pOn);
    /// With adjust the weight is held to [1 / 9999, 0.99] and, below 0.010001, the side's
    /// derivative is scaled so that derivative × stored weight stays derivative × w. TCB keys,
    /// whose data 2 is the bias, are refused on both sides.
    void SetKeyRightWeight(int pIndex, float pWeight, bool pAdjustSlope = false);
    void SetKeyLeftWeight(int pIndex, float pWeight, bool pAdjustSlope = false);
    void SetKeyRightVelocityActive(int pIndex, bool pOn);
    void SetKeyLeftVelocityActive(int pIndex, bool pOn);
    void SetKeyRightVelocity(int pIndex, float pVelocity);
    void SetKeyLeftVelocity(int pIndex, float pVelocity);
    void SetKeyRightTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pUseDerivative = false);
    void SetKeyLeftTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pUseDerivative = false);

    // Whole-curve operations; each keeps the curve's slopes across the change where the new
    // interpolation or mode can express them.
    bool SetAllKeysInterpolation(bool pOnlySelected, uint32_t pInterpolation);
    bool SetAllKeysTangentMode(bool pOnlySelected, uint32_t pMode);
    bool SetAllKeysValue(bool pOnlySelected, float pValue);
    /// Without only selected the default value is scaled too.
    bool ScaleAllKeysValue(bool pOnlySelected, float pFactor);
    bool ScaleAllKeysValueAndTangents(bool pOnlySelected, float pFactor);
    bool ScaleAllKeysTangents(bool pOnlySelected, float pFactor);
    /// Times + Δt and values + Δv; a selected key that would reach a neighbour is removed and
    /// added again at its new time.
    bool OffsetKeys(bool pOnlySelected, KTime pTimeOffset, float pValueOffset);
    /// Moves the key; one that would reach or pass a neighbour is removed and added again (a
    /// time tolerance past any key already there) with its tangents kept. The new index.
    int SetKeyTime(int pIndex, KTime pTime);
    /// The seconds two keys must stay apart when keys are moved.
    static constexpr double kTimeToleranceSeconds = 1e-5;

    // The candidate key: a time and value held in the evaluation cache until a key is added
    // there or the cache is invalidated.
    enum : uint32_t
    {
        eShapeKeep = 0,
        eShapeFlat = 0x100000,
        eShapeFlatStep = 0x200000,
        eShapeSplit = 0x400000
    };
    void ClearCandidate();
    bool SetCandidate(KTime pTime, float pValue);
    bool IsCandidate() const { return mCacheTime.Get() != KTime::kInfinite; }
    KTime GetCandidateTime() const { return mCacheTime; }
    float GetCandidateValue() const { return mCacheValue; }
    /// Adds (or sets) a key at the candidate with the interpolation and tangent mode. Shape 0
    /// and 0x400000 give a new key the curve's slope there (0x400000 also splits the weights of
    /// a weighted segment so that its shape stays); 0x100000 and 0x200000 flatten the key. The
    /// neighbours keep their slopes. False without a candidate, and for 0x400000 on a key; a
    /// time other than infinite replaces the candidate time.
    bool AddKeyAtCandidate(int *pOutIndex, uint32_t pInterpolation, uint32_t pTangentMode, uint32_t pShape,
                           bool pUpdateTangents = true, KTime pTime = KTime(KTime::kInfinite),
                           double pIndexTolerance = 0.0);
    /// A key at the time that keeps the curve's value and slope there; the index of the key
    /// after the time (or at it).
    int InsertKey(KTime pTime, int *pSearchIndex = nullptr);
    /// A key of the default description (cubic auto, weights 3333) at the evaluated value.
    int AddKeyAtEvaluatedValue(KTime pTime, int *pSearchIndex = nullptr);
    /// Appends to the array the indices of first to last whose values lie in [minimum, maximum].
    void FindKeysInValueRange(KPqxArray<int> &pOutIndices, int pFirst, int pLast, float pMinimum, float pMaximum) const;

    // Range replacement. The source interval [start, stop] (the source's first and last key for
    // minus infinite and infinite; without exact interval shrunk to the source keys inside it)
    // replaces this curve's keys over [start + offset, stop + offset]; the border keys keep this
    // curve's slopes there. A source without keys in the interval, with fill, holds its default
    // value over the interval.
    void ReplaceKeys(const KFCurve &pSource, KTime pStart, KTime pStop, bool pExactInterval, bool pFill,
                     KTime pTimeOffset);
    /// As `ReplaceKeys`, the copied values offset (or reflected about the offset, user
    /// derivatives negated), and the keys after the range likewise with their own offset.
    void ReplaceKeysOffsetValues(const KFCurve &pSource, KTime pStart, KTime pStop, float pInsideOffset,
                                 float pAfterOffset, bool pReflectInside, bool pReflectAfter, bool pExactInterval,
                                 bool pFill, KTime pTimeOffset);
    /// As `ReplaceKeys`, each copied value scaled by the blend of the two scales at its time
    /// (the start scale where start and stop coincide).
    void ReplaceKeysScaled(const KFCurve &pSource, KTime pStart, KTime pStop, float pScaleAtStart, float pScaleAtStop,
                           bool pExactInterval, bool pFill, KTime pTimeOffset);
    /// Merges the source's keys in, shifted so that its first key falls at the time; the first
    /// inserted key takes the given left side.
    void InsertCurveAt(const KFCurve &pSource, KTime pTime, const KFCurveTangentInfo &pLeft);

    // Fields of the native file. Key versions below 4007 write one "Key" field of all keys,
    // 4007 on parallel arrays with one attribute record per run of keys sharing one.
    /// "Default", then with keys "KeyVer", the keys and the extrapolation blocks; "Color" when
    /// asked. True.
    bool WriteToFile(KPqxFile *pFile, bool pOnlyDefault = false, bool pColor = false, int pKeyVersion = 4008);
    void WriteKeyArrays(KPqxFile *pFile, int pKeyVersion);
    /// Replaces the curve by the fields of the current block; false without "Default". Damaged
    /// keys are dropped and the file's error is set; every key read holds an attribute.
    bool ReadFromFile(KPqxFile *pFile, bool pOnlyDefault = false, bool pColor = false);
    /// The same with "Default" current.
    bool ReadFieldsFromDefault(KPqxFile *pFile, bool pOnlyDefault = false, bool pColor = false);
    void ReadKeyArrays(KPqxFile *pFile, int pKeyVersion);
    void ReadExtrapolation(KPqxFile *pFile);

    // Attribute setters that give the key a record of its own and notify 0x8010.
    /// Becoming cubic from another interpolation resets weights and velocities.
    void SetKeyInterpolation(int pIndex, uint32_t pInterpolation);
    /// 0 or 0x100 (constant next).
    void SetKeyConstantMode(int pIndex, uint32_t pMode);
    void SetKeyBreak(int pIndex, bool pBreak);

private:
    // Fields of the native file (see above).
    void WriteKeysPerKey(KPqxFile *pFile, int pKeyVersion);
    void ReadKeysPerKey(KPqxFile *pFile, int pKeyVersion);
    void ConvertTangentsBelow4000();
    /// Appends a key read from a file (room reserved, time after the last key's) holding the
    /// record; one reference is taken.
    void AppendReadKey(KTime pTime, float pValue, KFCurveKeyAttribute *pAttribute);
    /// Reserves room for up to n keys read from a file (a locked curve keeps its buffer); the
    /// keys there is room for.
    int ReserveReadRoom(int pCount);

    KFCurveKeySlot &Slot(int pIndex) const { return mBlocks[pIndex / kKeysPerBlock][pIndex % kKeysPerBlock]; }
    bool IsValidIndex(int pIndex) const { return pIndex >= 0 && pIndex < mKeyCount; }
    /// Whether the table and blocks hold n keys already (so reserving would change nothing).
    bool HasRoomFor(int pCount) const
    {
        return pCount <= mKeyCapacity && (pCount - 1) / kKeysPerBlock <= mLastBlock;
    }
    void DropSegmentCache() const
    {
        mSegmentCacheIndex = -1;
        ++mSegmentDrops;
    }
    /// Fills the memo with the segment the time lies strictly inside, starting from the key
    /// index the search left; empties it when there is none.
    void NoteSegment(KTime pTime, int pSearchIndex, KFCurveSegmentMemo &pMemo);
    void SetCurveFlag(uint32_t pFlag, bool pOn) { mCurveFlags = pOn ? mCurveFlags | pFlag : mCurveFlags & ~pFlag; }
    void Deliver();
    /// Adds the change to the pending event.
    void RecordChange(uint32_t pFlags, int pKeyIndex)
    {
        KFCurveEvent &lEvent = mPendingEvent;
        lEvent.mFlags |= pFlags;
        ++lEvent.mCount;
        if (lEvent.mFirstKey == -1 || pKeyIndex < lEvent.mFirstKey)
            lEvent.mFirstKey = pKeyIndex;
        if (pKeyIndex > lEvent.mLastKey)
            lEvent.mLastKey = pKeyIndex;
    }
    /// Stores an extrapolation setting and notifies 0x8010.
    void SetExtrapolationField(int32_t &pField, int pValue);
    /// Attaches a description to a slot without notifying: an equal record stays, a record held
    /// alone is reused, a shared one is released for a fresh one. False without memory.
    bool AttachAttribute(KFCurveKeySlot &pSlot, const KFCurveKeyAttribute &pAttribute);
    /// `AddKey` anywhere: reserves room, finds the key's place and inserts or replaces there.
    int AddKeySearched(KTime pTime, const KFCurveKeyRecord &pKey, int *pOutIndex);
    /// Where a key at the time goes: 0 without keys, else ceil of `FindKey`; exists when a key
    /// is at that time.
    int FindInsertionIndex(KTime pTime, bool &pOutExists)
    {
        pOutExists = false;
        if (mKeyCount == 0)
            return 0;
        // After the last key (keys added in order): where the search would end.
        if (pTime.Get() > Slot(mKeyCount - 1).mTime.Get())
            return mSearchIndex = mKeyCount;
        return FindExistingOrInsertionIndex(pTime, pOutExists);
    }
    /// The same through `FindKey`, for a time at or before the last key.
    int FindExistingOrInsertionIndex(KTime pTime, bool &pOutExists);
    /// Inserts a slot at the index (room reserved); the slot's fields are the caller's to fill.
    void InsertSlot(int pIndex);
    /// Moves the slots after [first, last] down over them; the tail slots become zero.
    void CloseGap(int pFirst, int pLast);
    /// Merges equal neighbours over keys first + 1 .. last + 1 (within the keys): a key whose
    /// record equals the previous key's shares it, else one equal to the default attribute shares
    /// that.
    void MergeAttributes(int pFirst, int pLast);
    /// Releases the records of keys first to last, a run of keys on one record at once.
    void ReleaseKeyAttributes(int pFirst, int pLast);
    /// Count − 1; at 0 back to the pool. Null does nothing.
    static void ReleaseAttribute(KFCurveKeyAttribute *pAttribute);
    /// The slot refers to the record (one more reference) and lets go of its own.
    static void ShareAttribute(KFCurveKeySlot &pSlot, KFCurveKeyAttribute *pAttribute);
    /// Gives every key of a run that shares one record and lacks the bits a record of the run's
    /// own with the bits set and cleared; keys outside this curve keep theirs.
    void ChangeFlagsPerRun(uint32_t pSet, uint32_t pClear);
    void FreeBlocksFrom(int pBlock);
    /// Seconds from key a to key b.
    double KeySeconds(int pFrom, int pTo) const;
    /// (value(b) − value(a)) / seconds from a to b.
    double KeySlope(int pFrom, int pTo) const;
    /// The segment's control values (value, inner right, inner left, value) and weights (1/3
    /// each when unweighted).
    void SegmentControls(int pSegment, float *pOutValues, float &pOutRightWeight, float &pOutLeftWeight) const;
    /// The value-curve parameter where the weighted segment's time curve reaches s.
    static float SolveWeightedParameter(float pFraction, float pRightWeight, float pLeftWeight);
    /// The key's derivative on a key, the segment's inside one; 0 outside the keys.
    float EvaluateDerivative(KTime pTime, int *pSearchIndex, bool pLeft);
    KFCurveTangentInfo KeyTangentInfo(int pIndex, bool pLeft) const;
    /// The derivative inside segment i at fraction s.
    float SegmentDerivative(int pSegment, double pFraction) const;
    bool IsKeyCubicAuto(int pIndex) const;
    /// The bytes of the table's allocation (see mTableAllocation).
    size_t TableBytes() const { return mTableAllocation; }
    // Key editing.
    /// Changes the key's flags (or whole description) when they differ: a record of its own,
    /// then 0x8010.
    void StoreKeyFlags(int pIndex, uint32_t pFlags);
    void StoreKeyDescription(int pIndex, const KFCurveKeyAttribute &pWanted);
    /// The key whose record holds the side (the key for the right side, the previous key for
    /// the left), when that side exists and is cubic (and, when asked, not TCB); else −1.
    int SideOwner(int pIndex, bool pLeft, bool pRefuseTcb) const;
    void SetSideBit(int pIndex, bool pLeft, uint32_t pRightBit, uint32_t pLeftBit, bool pOn);
    /// Stores the side's weight with its weighted bit, with the slope kept when asked.
    void StoreSideWeight(int pIndex, bool pLeft, float pWeight, bool pAdjustSlope);
    /// Gives key j the interpolation (or the tangent mode) with its slopes on both sides kept.
    void ChangeKeyKeepingSlopes(int pIndex, uint32_t pInterpolation, uint32_t pMode, bool pModeChange);
    /// Flattens a key for the flat shapes: its sides' derivatives 0 and auto values 100, its
    /// mode one that holds them.
    void FlattenKey(int pIndex, uint32_t pShape, KFCurveTangentInfo &pLeft, KFCurveTangentInfo &pRight);
    /// Splits the weighted segment before..after at the new key, keeping its shape.
    void SplitSegmentWeights(int pBefore, int pNew, int pAfter, float pRightWeight, float pLeftWeight);
    /// A cubic TCB key's tension, continuity and bias solved for the two derivatives.
    void RefitTcbKey(int pIndex, float pLeftDerivative, float pRightDerivative);
    /// How the copied and following values of a range replacement change.
    struct KFCurveRangeValues
    {
        float mInsideOffset = 0.0f, mAfterOffset = 0.0f;
        bool mReflectInside = false, mReflectAfter = false;
        bool mScaled = false;
        float mScaleAtStart = 1.0f, mScaleAtStop = 1.0f;
    };
    void ReplaceRange(const KFCurve &pSource, KTime pStart, KTime pStop, bool pExactInterval, bool pFill,
                      KTime pTimeOffset, const KFCurveRangeValues &pValues);
    /// The value offset (or reflected about it) with the key's stored user derivatives negated
    /// for a reflection, and its predecessor's next-left one when asked.
    void OffsetKeyForRange(int pIndex, float pOffset, bool pReflect, bool pWithPrevious);


    float mColor[3] = {1.0f, 1.0f, 1.0f};
    float mDefaultValue = 0.0f;
    // What a caller's check of its segment memo reads, side by side.
    int32_t mUpdateCounter = 0;
    int32_t mKeyCount = 0;
    /// The segment cache's drops without a raise of the update counter, counted from a start
    /// of the curve's own in the high half: a curve made later at the address of this one
    /// matches no memo of it.
    mutable uint64_t mSegmentDrops = NewSegmentStart();
    uint32_t mCurveFlags = eNotifyAtOnce | eMergingEnabled;
    int32_t mMergeThreshold = 16;
    int32_t mModificationDepth = 0;
    KFCurveKeySlot **mBlocks = nullptr;
    int32_t mKeyCapacity = 0;
    int32_t mLastBlock = -1;
    int32_t mPreExtrapolation = 1;
    int32_t mPreExtrapolationCount = 0;
    int32_t mPostExtrapolation = 1;
    int32_t mPostExtrapolationCount = 0;
    int32_t mUserTag = 0;
    int32_t mSearchIndex = 0;
    KTime mCacheTime = KTime(KTime::kInfinite);
    float mCacheValue = 0.0f;
    KFCurveEvent mPendingEvent;
    KPqxArray<KFCurveCallback> mCallbacks;
    KPqxArray<void *> mCallbackData;

    // The table addresses capacity / 42 blocks (32 more for every 1344 keys); its allocation
    // grows by doubling beyond that, so that appending a million keys does not copy the table
    // hundreds of times. Entries past the capacity are always null.
    size_t mTableAllocation = 0;

    // The control values of the segment evaluated last: sampling at increasing times reads one
    // segment many times over. Valid while the segment, the update counter and the key count
    // are those it was made with; every change of keys notifies (raising the counter) or drops
    // it explicitly.
    mutable int32_t mSegmentCacheIndex = -1;
    mutable int32_t mSegmentCacheCounter = 0;
    mutable int32_t mSegmentCacheKeys = 0;
    mutable float mSegmentCacheControls[4] = {};
    mutable float mSegmentCacheWeights[2] = {};
    static uint64_t NewSegmentStart();
};

/// Builds the left side (derivative, weight, weighted flag) and calls `KFCurve::InsertCurveAt`.
void KFCurveInsertCurveAt(KFCurve &pCurve, const KFCurve &pSource, KTime pTime, float pLeftDerivative,
                          float pLeftWeight, bool pLeftWeighted);

} // namespace pqxsdk_2012_0
