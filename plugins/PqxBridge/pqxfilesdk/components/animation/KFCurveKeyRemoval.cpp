// Removing keys from a curve.
#include "animation/KFCurve.h"

#include "animation/KFCurveLibrary.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

// Removes one key and keeps the curve's shape at the key that follows it. Removing the only key
// leaves its value behind as the curve's default value, which must be read before the slot goes.
bool KFCurve::RemoveKey(int pIndex)
{
    if (!IsValidIndex(pIndex))
        return false;
    BeginKeyModify();
    InvalidateCache();
    if (mKeyCount == 1) {
        mDefaultValue = Slot(0).mValue;
        Notify(KFCurveEvent::eDefaultValue, -1);
    }
    // The pointer is saved because CloseGap overwrites the slot that holds it.
    KFCurveKeyAttribute *lRemoved = Slot(pIndex).mAttribute;
    // The follower keeps its left side: described before the gap closes, written back after.
    const bool lCarry = pIndex > 0 && pIndex + 1 < mKeyCount;
    // Only an inner key has a follower whose left side depends on it. After CloseGap that follower
    // sits at pIndex itself.
    const KFCurveTangentInfo lFollowerLeft = lCarry ? GetKeyLeftTangentInfo(pIndex + 1) : KFCurveTangentInfo();
    CloseGap(pIndex, pIndex);
    ReleaseAttribute(lRemoved);
    if (lCarry)
        SetKeyLeftTangentInfo(pIndex, lFollowerLeft, true);
    Notify(KFCurveEvent::eRemoved, pIndex);
    EndKeyModify();
    return true;
}

bool KFCurve::RemoveKeys(int pFirst, int pLast)
{
    if (mKeyCount == 0)
        return false;
    // The range is cut to the existing keys: with 5 keys, -3 to 100 becomes 0 to 4.
    const int lFirst = pFirst > 0 ? pFirst : 0;
    const int lLast = pLast < mKeyCount - 1 ? pLast : mKeyCount - 1;
    if (lFirst > lLast)
        return false;
    InvalidateCache();
    // Saved now, as slot 0 may be gone when the emptied curve needs its default value.
    const float lFirstValue = Slot(0).mValue;
    BeginKeyModify();
    if (lFirst == lLast) {
        RemoveKey(lFirst);
    } else if (lFirst == 0 && lLast == mKeyCount - 1) {
        ClearKeys();
    } else {
        const bool lCarry = lFirst > 0 && lLast + 1 < mKeyCount;
        const KFCurveTangentInfo lFollowerLeft = lCarry ? GetKeyLeftTangentInfo(lLast + 1) : KFCurveTangentInfo();
        ReleaseKeyAttributes(lFirst, lLast);
        // Blocks wholly inside the range are as many as the blocks left empty at the end.
        const int lWholeBlocks = (lLast + 1) / kKeysPerBlock - (lFirst + kKeysPerBlock - 1) / kKeysPerBlock;
        CloseGap(lFirst, lLast);
        // With 4 keys per block, say, removing keys 3 to 12 gives 13 / 4 - 6 / 4 = 3 - 1 = 2, the
        // blocks of keys 4 to 7 and 8 to 11.
        if (lWholeBlocks > 0) {
            // The block of the last remaining key is the lower limit for what is kept.
            const int lNeeded = (mKeyCount - 1) / kKeysPerBlock;
            const int lKeep = mLastBlock - lWholeBlocks > lNeeded ? mLastBlock - lWholeBlocks : lNeeded;
            FreeBlocksFrom(lKeep + 1);
        }
        if (lCarry)
            SetKeyLeftTangentInfo(lFirst, lFollowerLeft, true);
        Notify(KFCurveEvent::eRemoved, lFirst);
        Notify(KFCurveEvent::eRemoved, lLast);
    }
    if (mKeyCount == 0) {
        mDefaultValue = lFirstValue;
        Notify(KFCurveEvent::eDefaultValue, -1);
    }
    EndKeyModify();
    return true;
}

bool KFCurve::RemoveKeysInTimeRange(KTime pStart, KTime pStop, bool pInclusive)
{
    if (mKeyCount == 0)
        return false;
    const double lStart = FindKey(pStart);
    const double lStop = FindKey(pStop);
    // FindKey gives whole numbers for exact hits and fractions between keys, so rounding inwards
    // selects the keys inside. With keys at 0, 1 and 2 seconds, 0.5 to 2 gives indices 1 to 2, or
    // 1 to 1 when the ends are excluded.
    int lFirst = int(std::ceil(lStart));
    if (!pInclusive && lStart == std::floor(lStart))
        ++lFirst;
    int lLast = int(std::floor(lStop));
    if (!pInclusive && lStop == std::floor(lStop))
        --lLast;
    return RemoveKeys(lFirst, lLast);
}

// The records are released while the slots still point to them, then the blocks go, then the
// table. The default value is left to the caller.
void KFCurve::ClearKeys()
{
    InvalidateCache();
    const int lFormerCount = mKeyCount;
    if (mKeyCount > 0)
        ReleaseKeyAttributes(0, mKeyCount - 1);
    if (mBlocks) {
        FreeBlocksFrom(0);
        KFCurveFreeBlock(mBlocks, TableBytes());
        mBlocks = nullptr;
        mTableAllocation = 0;
    }
    mKeyCount = 0;
    mKeyCapacity = 0;
    mLastBlock = -1;
    BeginKeyModify();
    Notify(KFCurveEvent::eRemoved, 0);
    Notify(KFCurveEvent::eRemoved, lFormerCount);
    EndKeyModify();
}

} // namespace pqxsdk_2012_0
