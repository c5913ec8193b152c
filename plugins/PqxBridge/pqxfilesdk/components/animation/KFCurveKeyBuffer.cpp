// The block table and blocks of a curve: reserving, shrinking, checking and bulk filling.
#include "animation/KFCurve.h"

#include "animation/KFCurveLibrary.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The table grows and shrinks in whole steps of this many bytes, one pointer per block.
constexpr size_t kCurveTableStepBytes = KFCurve::kTableStep * sizeof(void *);

/// The table bytes for n keys: ceil(n / 1344) steps of 256 bytes.
size_t KFCurveTableBytesFor(int pCount)
{
    // Rounds up: 1344 keys need (1344 + 1343) / 1344 = 1 step, 1345 need 2, and 0 need none.
    return size_t((pCount + KFCurve::kKeysPerTableStep - 1) / KFCurve::kKeysPerTableStep) * kCurveTableStepBytes;
}

} // namespace

void KFCurve::FreeBlocksFrom(int pBlock)
{
    const int lEntries = mKeyCapacity / kKeysPerBlock;
    // Stops at the first null entry, so it relies on the blocks filling the table from the front
    // without holes.
    for (int b = pBlock < 0 ? 0 : pBlock; b < lEntries && mBlocks[b]; ++b) {
        KFCurveFreeBlock(mBlocks[b], KFCurveGetBlockLength());
        mBlocks[b] = nullptr;
    }
    // The mark is only ever lowered; freeing from block 0 brings it to -1, which means no blocks.
    if (mLastBlock >= pBlock)
        mLastBlock = pBlock - 1;
}

bool KFCurve::ReserveKeys(int pCount, bool pClear)
{
    // The table must grow before any block is added, as it holds their pointers. If that fails,
    // the old table and capacity stay in use.
    if (pCount > mKeyCapacity) {
        const size_t lBytes = KFCurveTableBytesFor(pCount);
        auto **lTable = static_cast<KFCurveKeySlot **>(KFCurveReallocBlock(mBlocks, TableBytes(), lBytes));
        if (!lTable)
            return false;
        mBlocks = lTable;
        mKeyCapacity = int(lBytes / sizeof(void *)) * kKeysPerBlock;
    }
    bool lAll = true;
    // The test for a positive count matters because (0 - 1) / kKeysPerBlock truncates to 0, which
    // would allocate a block for no keys. mLastBlock advances with each block, so after a failure
    // the blocks already made are kept and a later call carries on from there.
    for (int b = mLastBlock + 1; b <= (pCount - 1) / kKeysPerBlock && pCount > 0; ++b) {
        void *lBlock = KFCurveAllocBlock(KFCurveGetBlockLength());
        if (!lBlock) {
            lAll = false;
            break;
        }
        mBlocks[b] = static_cast<KFCurveKeySlot *>(lBlock);
        mLastBlock = b;
    }
    // The slots hold the only pointers to the keys' records here, so the records are released
    // before the slots are zeroed. The blocks and the capacity stay.
    if (pClear && mKeyCount > 0) {
        DropSegmentCache();
        ReleaseKeyAttributes(0, mKeyCount - 1);
        for (int b = 0; b <= (mKeyCount - 1) / kKeysPerBlock; ++b)
            std::memset(static_cast<void *>(mBlocks[b]), 0, KFCurveGetBlockLength());
        mKeyCount = 0;
    }
    InvalidateCache();
    return lAll;
}

bool KFCurve::ReserveKeysIfUnlocked(int pCount, bool pClear)
{
    // On a locked curve this returns true without reserving anything, so true does not prove there
    // is room.
    return IsLocked() || ReserveKeys(pCount, pClear);
}

void KFCurve::ShrinkKeyBuffer()
{
    if (mKeyCount > 0) {
        // Surplus blocks go first, since cutting the table would lose the pointers to them.
        FreeBlocksFrom((mKeyCount - 1) / kKeysPerBlock + 1);
        // The table is cut only when clearly too large: 100 keys in 2 steps give 0 + 1 < 2 and
        // shrink, while 1344 keys in 2 steps give 1 + 1 < 2, which is false, and stay. If the
        // reallocation fails, the larger table is kept.
        if (mKeyCount / kKeysPerTableStep + 1 < mKeyCapacity / kKeysPerTableStep) {
            const size_t lBytes = KFCurveTableBytesFor(mKeyCount);
            if (auto **lTable = static_cast<KFCurveKeySlot **>(KFCurveReallocBlock(mBlocks, TableBytes(), lBytes))) {
                mBlocks = lTable;
                mKeyCapacity = int(lBytes / sizeof(void *)) * kKeysPerBlock;
            }
        }
    } else if (mBlocks) {
        FreeBlocksFrom(0);
        KFCurveFreeBlock(mBlocks, TableBytes());
        mBlocks = nullptr;
        mKeyCapacity = 0;
        mLastBlock = -1;
    }
    if (mKeyCount > 1)
        MergeAttributes(0, mKeyCount - 2);
}

bool KFCurve::IsKeyBufferConsistent() const
{
    if (!mBlocks)
        return mLastBlock == -1 && mKeyCount == 0;
    if (mLastBlock < 0 || mKeyCount > mKeyCapacity)
        return false;
    const int lNeeded = mKeyCount > 0 ? (mKeyCount - 1) / kKeysPerBlock : 0;
    // Entries 0 to the higher of the two marks must be set and all later ones null, the same
    // hole-free layout that FreeBlocksFrom depends on.
    const int lHighest = lNeeded > mLastBlock ? lNeeded : mLastBlock;
    const int lEntries = mKeyCapacity / kKeysPerBlock;
    if (lHighest >= lEntries)
        return false;
    for (int b = 0; b < lEntries; ++b)
        if ((mBlocks[b] != nullptr) != (b <= lHighest))
            return false;
    return true;
}

void KFCurve::CloseGap(int pFirst, int pLast)
{
    // The removed slots are overwritten without releasing their records, so the caller must have
    // done that already. Blocks left empty are not freed.
    const int lRemoved = pLast - pFirst + 1;
    int lTo = pFirst;
    int lFrom = pLast + 1;
    // Runs that stay inside one source and one destination block move at once.
    while (lFrom < mKeyCount) {
        // A run ends at the nearest of source block end, destination block end and last key. If a
        // block held 10 keys, removing keys 3 to 5 of 25 would move runs of 4, 3, 7, 3 and 2.
        int lRun = kKeysPerBlock - lFrom % kKeysPerBlock;
        const int lRoom = kKeysPerBlock - lTo % kKeysPerBlock;
        lRun = lRun < lRoom ? lRun : lRoom;
        lRun = lRun < mKeyCount - lFrom ? lRun : mKeyCount - lFrom;
        // Source and destination can overlap within one block, hence memmove.
        std::memmove(&Slot(lTo), &Slot(lFrom), size_t(lRun) * sizeof(KFCurveKeySlot));
        lTo += lRun;
        lFrom += lRun;
    }
    // The vacated slots at the end are zeroed while mKeyCount still has the old count, which
    // bounds this loop.
    for (int i = mKeyCount - lRemoved; i < mKeyCount;) {
        const int lRun = kKeysPerBlock - i % kKeysPerBlock < mKeyCount - i ? kKeysPerBlock - i % kKeysPerBlock
                                                                             : mKeyCount - i;
        std::memset(static_cast<void *>(&Slot(i)), 0, size_t(lRun) * sizeof(KFCurveKeySlot));
        i += lRun;
    }
    mKeyCount -= lRemoved;
}

void KFCurve::SetKeysFromBlocks(const KFCurveKeySlot *const *pBlocks, int pCount)
{
    // Clearing comes before the checks, so an empty or null source leaves an empty curve.
    ClearKeys();
    if (pCount <= 0 || !pBlocks)
        return;
    // Room is made even on a locked curve: clearing has left it without a buffer.
    if (!ReserveKeys(pCount))
        return;
    BeginKeyModify();
    const int lBlocks = (pCount - 1) / kKeysPerBlock + 1;
    // Whole blocks are copied, so the caller's last block must also be full length, however few
    // keys it holds.
    for (int b = 0; b < lBlocks; ++b)
        std::memcpy(static_cast<void *>(mBlocks[b]), pBlocks[b], KFCurveGetBlockLength());
    // Slots past the keys stay zero whatever the caller's last block holds there.
    const int lTail = lBlocks * kKeysPerBlock - pCount;
    // When the keys fill the last block exactly, the address is one past its end and the length is
    // 0, so nothing is written.
    std::memset(static_cast<void *>(&mBlocks[lBlocks - 1][pCount % kKeysPerBlock == 0 ? kKeysPerBlock : pCount % kKeysPerBlock]),
                0, size_t(lTail) * sizeof(KFCurveKeySlot));
    mKeyCount = pCount;
    // The slots still point at the caller's records: each run of equal ones gets one record of
    // this curve (the default attribute where it equals that).
    KFCurveKeyAttribute *lDefault = KFCurveGetDefaultAttribute();
    for (int i = 0; i < pCount;) {
        // The run search looks only at slots ahead, which still hold the caller's pointers. A slot
        // with no record counts as an all-zero description.
        const KFCurveKeyAttribute *lSource = Slot(i).mAttribute;
        KFCurveKeyAttribute lDescription{};
        if (lSource)
            lDescription.CopyDescription(*lSource);
        int lEnd = i + 1;
        while (lEnd < pCount && (Slot(lEnd).mAttribute == lSource ||
                                 (Slot(lEnd).mAttribute && Slot(lEnd).mAttribute->IsEqual(lDescription))))
            ++lEnd;
        KFCurveKeyAttribute *lTarget = lDefault;
        // If no record can be allocated, the run falls back to the default attribute, which may
        // itself be null; hence the check before counting.
        if (!lDefault || !lDescription.IsEqual(*lDefault)) {
            if (KFCurveKeyAttribute *lFresh = KFCurveAllocAttribute()) {
                lFresh->CopyDescription(lDescription);
                lTarget = lFresh;
            }
        }
        // Each key counts as one holder, so a run of three adds 3 to the record's count.
        for (int k = i; k < lEnd; ++k) {
            Slot(k).mAttribute = lTarget;
            if (lTarget)
                ++lTarget->mReferenceCount;
        }
        i = lEnd;
    }
    // Only the first and last index are announced, not each key between them.
    Notify(KFCurveEvent::eAdded, 0);
    Notify(KFCurveEvent::eAdded, pCount - 1);
    EndKeyModify();
}

} // namespace pqxsdk_2012_0
