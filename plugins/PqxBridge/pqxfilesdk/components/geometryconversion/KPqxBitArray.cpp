/*
 * Implements a sparse bit set as a table of word segments that several handles may share. Setting
 * a bit, Or and Xor first make sure the words exist through ReserveRange, which grows, merges or
 * inserts segments, and then write through StoreWord, which copies a shared table or segment
 * before changing it. SetBit has a shortcut for words that one array holds alone. Searches and
 * text output run on ForEachBit or loop over the slots, and they rely on occupied slots ascending
 * by first word. The set operations step through two arrays side by side in WalkSegments. Changing
 * a word resets mBitCount to -1, and GetBitCount fills it again on demand.
 */
#include "geometryconversion/KPqxBitArray.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxBitArraySegment.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

// A segment within this many words of a reserved range is merged with it (256 bits over 32,
// plus one), and the widened range around a result is at least this long (64 over 32, plus 1).
constexpr int cBitMergeMargin = 9;
constexpr int cBitMinimumWidened = 3;
// One past the word of the largest bit index.
constexpr int cBitWordLimit = (INT_MAX >> 5) + 1;

KPqxBitRange RangeOf(const KPqxBitArraySegment &pSegment) { return {pSegment.mFirstWord, pSegment.mWordCount}; }
// Bit positions are 64-bit here because the position one past the largest word is 2^31, which an
// int cannot hold.
int64_t FirstBitOf(const KPqxBitArraySegment &pSegment) { return int64_t(pSegment.mFirstWord) * 32; }
int64_t LastBitOf(const KPqxBitArraySegment &pSegment)
{
    // Inclusive: a segment of 3 words starting at word 2 ends at bit (2 + 3) * 32 - 1 = 159.
    return (int64_t(pSegment.mFirstWord) + pSegment.mWordCount) * 32 - 1;
}

/// The range a merge looks at around the current result: 9 words before it (not below word 0)
/// and as long as the larger of 3 and its count + 18.
KPqxBitRange WidenedRange(const KPqxBitRange &pRange)
{
    // The 18 extra words make up 9 on each side: {20, 1} becomes {11, 19}, words 11 to 29. Where
    // the start is cut off at word 0 the length stays, so the range reaches further up: {2, 1}
    // becomes words 0 to 18.
    return {std::max(0, pRange.mFirst - cBitMergeMargin), std::max(cBitMinimumWidened, pRange.mCount + 2 * cBitMergeMargin)};
}

/// The last bit a walk with the end bound may visit: the end of the bound's word.
int64_t WalkLimit(const int *pEnd) { return pEnd ? (int64_t(*pEnd >> 5) << 5) + 31 : INT64_MAX; }

bool PassesFilter(bool pValue, const char *pFilter) { return !pFilter || (*pFilter != 0) == pValue; }

bool BitOf(const KPqxBitArraySegment &pSegment, int64_t pBit)
{
    // The bit's word must lie in the segment, as nothing is checked here. With a segment starting
    // at word 1, bit 70 is in word 2, so Words()[1] is shifted right by 6.
    return (pSegment.Words()[(pBit >> 5) - pSegment.mFirstWord] >> (pBit & 31)) & 1u;
}

} // namespace

KPqxBitRange KPqxBitRange::Intersect(const KPqxBitRange &pOther) const
{
    if (*this == pOther)
        return *this;
    // Both ends are inclusive: {2, 4} and {4, 5} cover words 2 to 5 and 4 to 8, which gives {4,
    // 2}.
    const int lFirst = std::max(mFirst, pOther.mFirst), lLast = std::min(Last(), pOther.Last());
    return lFirst <= lLast ? KPqxBitRange{lFirst, lLast - lFirst + 1} : KPqxBitRange{lFirst, 0};
}

KPqxBitRange KPqxBitRange::Union(const KPqxBitRange &pOther) const
{
    // The gap between two separate ranges is included: {2, 2} and {8, 1} give {2, 7}. ReserveRange
    // uses this to grow one segment across the words in between.
    const int lFirst = std::min(mFirst, pOther.mFirst);
    return {lFirst, std::max(Last(), pOther.Last()) - lFirst + 1};
}

/// One block: a reserved word (0), the slot count, the reference count, padding, then the slots.
struct KPqxBitArray::Table
{
    int32_t mReserved;
    int32_t mSlotCount;
    int32_t mReferenceCount;
    int32_t mPadding;

    // The slots start right behind the 16 bytes of header, in the same allocation, so freeing or
    // reallocating the block takes them along.
    KPqxBitArraySegment **Slots() { return reinterpret_cast<KPqxBitArraySegment **>(this + 1); }
    static size_t ByteSize(int pSlots) { return sizeof(Table) + sizeof(KPqxBitArraySegment *) * size_t(pSlots); }

    /// Throws std::bad_alloc without memory.
    static Table *Create(int pSlots)
    {
        auto *lTable = static_cast<Table *>(KPqxMemAlloc(ByteSize(pSlots)));
        if (!lTable)
            throw std::bad_alloc();
        *lTable = Table{0, pSlots, 1, 0};
        // A null slot is how the walks recognise an empty place, so new slots must start as null.
        // The reference count of 1 set above belongs to the caller.
        std::fill_n(lTable->Slots(), pSlots, nullptr);
        return lTable;
    }
    /// Drops one reference; the last one lets go of the segments and frees the block.
    static void Release(Table *pTable)
    {
        if (!pTable || --pTable->mReferenceCount > 0)
            return;
        // The segments may still be held by other tables, so each is handed to its own reference
        // count and not freed directly.
        for (int i = 0; i < pTable->mSlotCount; ++i)
            KPqxBitArraySegment::Release(pTable->Slots()[i]);
        KPqxMemFree(pTable);
    }
};

static_assert(sizeof(KPqxBitArraySegment *) == 8, "a table counts 8 bytes a slot");

KPqxBitArray::KPqxBitArray(const KPqxBitArray &pOther)
    : mTable(pOther.mTable)
    , mBitCount(pOther.mBitCount)
{
    if (mTable)
        ++mTable->mReferenceCount;
}

KPqxBitArray &KPqxBitArray::operator=(const KPqxBitArray &pOther)
{
    // The new table gains its reference before the old one loses its own. On self-assignment a
    // count of 1 goes to 2 and back to 1; in the reverse order the table would be freed while
    // still needed.
    if (pOther.mTable)
        ++pOther.mTable->mReferenceCount;
    Table::Release(mTable);
    mTable = pOther.mTable;
    mBitCount = pOther.mBitCount;
    return *this;
}

void KPqxBitArray::Release()
{
    Table::Release(mTable);
    mTable = nullptr;
}

void KPqxBitArray::Clear()
{
    // -1 marks the count as unknown. The next GetBitCount then finds no slots and stores 0.
    mBitCount = -1;
    Release();
}

int KPqxBitArray::GetSlotCount() const { return mTable ? mTable->mSlotCount : 0; }

KPqxBitArraySegment *KPqxBitArray::Slot(int pSlot) const
{
    // The missing table, the index out of range and the empty slot share one answer, so callers
    // need a single null test.
    return mTable && pSlot >= 0 && pSlot < mTable->mSlotCount ? mTable->Slots()[pSlot] : nullptr;
}

const KPqxBitArraySegment *KPqxBitArray::GetSegment(int pSlot) const { return Slot(pSlot); }

// ----- copy-on-write -----

bool KPqxBitArray::UnshareTable()
{
    // Without a table there is nothing to copy and the answer is false; a table with one holder is
    // used as it is.
    if (!mTable || mTable->mReferenceCount < 2)
        return mTable != nullptr;
    Table *lCopy = Table::Create(mTable->mSlotCount);
    if (!lCopy)
        return false;
    // The copy points at the same segments, so each gains a holder. StoreWord and ResizeSlot later
    // see the raised count and copy the one segment they change, not the whole set.
    for (int i = 0; i < mTable->mSlotCount; ++i)
        if ((lCopy->Slots()[i] = mTable->Slots()[i]))
            ++lCopy->Slots()[i]->mReferenceCount;
    // At least two handles held the table, so this cannot reach zero and the old table needs no
    // release.
    --mTable->mReferenceCount;
    mTable = lCopy;
    return true;
}

bool KPqxBitArray::StoreWord(int pSlot, int pWord, uint32_t pValue)
{
    KPqxBitArraySegment *lSegment = Slot(pSlot);
    // Comparing before unsharing lets a store that changes nothing keep table and segment shared.
    // pWord is not checked and must be below the segment's word count.
    if (!lSegment || lSegment->Words()[pWord] == pValue)
        return lSegment != nullptr;
    if (!UnshareTable())
        return false;
    lSegment = mTable->Slots()[pSlot];
    // Tested after UnshareTable on purpose: copying the table has just raised this count, and a
    // test made earlier could miss the other holder.
    if (lSegment->mReferenceCount > 1) {
        KPqxBitArraySegment *lCopy = KPqxBitArraySegment::Duplicate(*lSegment);
        if (!lCopy)
            throw std::bad_alloc();
        // Another table still holds the old segment, so its count stays above zero. It drops only
        // once the duplicate exists, so a failed allocation leaves the bits as they were.
        --lSegment->mReferenceCount;
        mTable->Slots()[pSlot] = lSegment = lCopy;
    }
    lSegment->Words()[pWord] = pValue;
    mBitCount = -1;
    return true;
}

bool KPqxBitArray::ResizeSlot(int pSlot, const KPqxBitRange &pRange)
{
    if (!UnshareTable())
        return false;
    // The reference points into the table, so it must be taken after UnshareTable, which may have
    // put another table in place. The slot must hold a segment.
    KPqxBitArraySegment *&lSlot = mTable->Slots()[pSlot];
    // A segment of this table alone that grows at its end keeps its block, which the allocator
    // can often extend where it lies: words set in ascending order then cost no copies.
    if (lSlot->mReferenceCount == 1 && pRange.mFirst == lSlot->mFirstWord && pRange.mCount >= lSlot->mWordCount) {
        KPqxBitArraySegment *lLonger = KPqxBitArraySegment::Lengthen(lSlot, pRange.mCount);
        if (!lLonger)
            throw std::bad_alloc();
        // The returned pointer has to be stored, since lengthening may have moved the block.
        lSlot = lLonger;
        return true;
    }
    // The old segment stays held (by this table too) when the new block cannot be had.
    ++lSlot->mReferenceCount;
    KPqxBitArraySegment *lResized = KPqxBitArraySegment::Resize(lSlot, pRange.mFirst, pRange.mCount, 0);
    if (!lResized) {
        --lSlot->mReferenceCount;
        throw std::bad_alloc();
    }
    // Drops the extra reference taken above. The callers pass a union with the segment's old
    // range, so no word is lost, and as added words are zero the cached bit count still holds.
    KPqxBitArraySegment::Release(lSlot);
    lSlot = lResized;
    return true;
}

// ----- slots -----

int KPqxBitArray::InsertSegment(const KPqxBitRange &pRange)
{
    // The table must belong to this handle alone before it is reallocated below: a moved block
    // would leave other handles with a stale pointer.
    if (mTable)
        UnshareTable();
    else
        mTable = Table::Create(0);
    const int lCount = mTable->mSlotCount;
    int p = 0;
    // Empty slots are passed over, and p stops at the first segment starting at or after the
    // range. Inserting there keeps the occupied slots ascending.
    while (p < lCount && !(mTable->Slots()[p] && mTable->Slots()[p]->mFirstWord >= pRange.mFirst))
        ++p;
    // The segment is made before the table is touched, so running out of memory here leaves the
    // slots unchanged.
    KPqxBitArraySegment *lSegment = KPqxBitArraySegment::Create(pRange.mFirst, pRange.mCount, 0);
    if (!lSegment)
        throw std::bad_alloc();
    // Shifting by one place needs an empty last slot; without one, or when the position lies past
    // the end, the table doubles: 0, 1, 2, 4 slots and so on.
    if (p == lCount || mTable->Slots()[lCount - 1]) {
        const int lGrown = lCount == 0 ? 1 : 2 * lCount;
        // The limit on lCount keeps the doubled count within an int; beyond it the null pointer
        // leads to the same failure path as a refused allocation.
        auto *lTable = lCount < INT32_MAX / 2 ? static_cast<Table *>(KPqxMemRealloc(mTable, Table::ByteSize(lGrown))) : nullptr;
        if (!lTable) {
            KPqxBitArraySegment::Release(lSegment);
            throw std::bad_alloc();
        }
        mTable = lTable;
        mTable->mSlotCount = lGrown;
        std::fill(mTable->Slots() + lCount, mTable->Slots() + lGrown, nullptr);
        // The ranges overlap and move right, so they are copied from the back. With 2 slots and p
        // = 1, slot 1 moves to slot 2 and slot 1 is free for the new segment.
        std::move_backward(mTable->Slots() + p, mTable->Slots() + lCount, mTable->Slots() + lCount + 1);
    } else {
        std::move_backward(mTable->Slots() + p, mTable->Slots() + lCount - 1, mTable->Slots() + lCount);
    }
    mTable->Slots()[p] = lSegment;
    return p;
}

void KPqxBitArray::RemoveSlot(int pSlot)
{
    if (!UnshareTable())
        return;
    KPqxBitArraySegment **lSlots = mTable->Slots();
    KPqxBitArraySegment::Release(lSlots[pSlot]);
    // Closes the gap to the left and keeps the order. The slot count stays the same and the last
    // slot becomes empty, so the next segment now sits at pSlot.
    std::move(lSlots + pSlot + 1, lSlots + mTable->mSlotCount, lSlots + pSlot);
    lSlots[mTable->mSlotCount - 1] = nullptr;
}

int KPqxBitArray::ReserveRange(const KPqxBitRange &pRange)
{
    // Comparing with a difference avoids overflow in first + count. The limit is 67108864 words,
    // so word 67108863 with count 1 passes and with count 2 is refused.
    if (pRange.mFirst < 0 || pRange.mCount <= 0 || pRange.mCount > cBitWordLimit - pRange.mFirst)
        return -1;
    int lResult = -1;
    // Grows with the result, so a merge can bring further segments into reach. With segments {0,
    // 2} and {20, 1}, reserving {10, 1} looks at words 1 to 19 and turns the first into {0, 11};
    // the view is then words 0 to 28, the second joins, and {0, 21} is left.
    KPqxBitRange lCurrent = pRange;
    for (int s = 0; s < GetSlotCount();) {
        const KPqxBitArraySegment *lSegment = Slot(s);
        if (!lSegment) {
            ++s;
            continue;
        }
        const KPqxBitRange lRange = RangeOf(*lSegment);
        // Returning here changes nothing, so reserving words that exist keeps the table shared.
        if (lRange.Contains(pRange))
            return s;
        const KPqxBitRange lWidened = WidenedRange(lCurrent);
        if (!lRange.Overlaps(lWidened)) {
            ++s;
            continue;
        }
        if (lResult < 0) {
            // The first segment near the range becomes the result, grown to cover it.
            lResult = s;
            if (!lRange.Contains(pRange) && !ResizeSlot(s, lRange.Union(pRange)))
                return -1;
            // Read through Slot again because resizing may have replaced both the table and the
            // segment.
            lCurrent = RangeOf(*Slot(s));
            ++s;
        } else {
            // A later one joins the result, which grows over it; its slot goes and the walk
            // looks at the same slot index again.
            const KPqxBitArraySegment lJoined = *lSegment;
            if (!ResizeSlot(lResult, lCurrent.Union(lRange)))
                return -1;
            const KPqxBitRange lGrown = RangeOf(*Slot(lResult));
            const KPqxBitArraySegment *lFrom = Slot(s);
            // Words that growing added are zero, so OR carries over the joined segment's bits and
            // leaves those already in the result alone.
            for (int w = 0; w < lJoined.mWordCount; ++w) {
                const int lAt = lJoined.mFirstWord + w - lGrown.mFirst;
                StoreWord(lResult, lAt, Slot(lResult)->Words()[lAt] | lFrom->Words()[w]);
                lFrom = Slot(s);
            }
            // The slot goes only after its words were copied. The result lies at a lower index, so
            // the shift to the left does not move it.
            RemoveSlot(s);
            lCurrent = lGrown;
        }
    }
    return lResult >= 0 ? lResult : InsertSegment(pRange);
}

// ----- single bits -----

void KPqxBitArray::SetBit(int pIndex)
{
    if (pIndex < 0)
        return;
    // A word of a segment held by this array alone is written at once. Segments lie more than
    // 9 words apart, so the reservation below would find this segment and merge nothing.
    const int lWordIndex = pIndex >> 5;
    if (mTable && mTable->mReferenceCount == 1)
        for (int s = 0; s < mTable->mSlotCount; ++s) {
            KPqxBitArraySegment *lSegment = mTable->Slots()[s];
            if (!lSegment)
                continue;
            // Slots ascend by first word, so no later segment can hold the word; the reservation
            // below has to create it.
            if (lWordIndex < lSegment->mFirstWord)
                break;
            if (lWordIndex - lSegment->mFirstWord < lSegment->mWordCount) {
                // Another table also holds this segment, so the write must go through StoreWord,
                // which copies it first.
                if (lSegment->mReferenceCount > 1)
                    break;
                lSegment->Words()[lWordIndex - lSegment->mFirstWord] |= 1u << (pIndex & 31);
                mBitCount = -1;
                return;
            }
        }
    const int lSlot = ReserveRange({pIndex >> 5, 1});
    if (lSlot < 0)
        return;
    mBitCount = -1;
    const KPqxBitArraySegment *lSegment = Slot(lSlot);
    const int lWord = (pIndex >> 5) - lSegment->mFirstWord;
    // Bit 70, for example, lies in word 2 and gets the mask 1 << 6. StoreWord writes nothing if
    // the bit is already set.
    StoreWord(lSlot, lWord, lSegment->Words()[lWord] | (1u << (pIndex & 31)));
}

bool KPqxBitArray::GetBit(int pIndex) const
{
    if (pIndex < 0)
        return false;
    for (int s = 0; s < GetSlotCount(); ++s)
        if (const KPqxBitArraySegment *lSegment = Slot(s); lSegment && RangeOf(*lSegment).Contains({pIndex >> 5, 1}))
            return BitOf(*lSegment, pIndex);
    return false;
}

int KPqxBitArray::GetFirstSetBit() const
{
    // The ascending order makes the first non-zero word decide. Zero words are skipped since
    // clearing bits leaves their segments in place. If word 3 holds 8, the answer is 3 * 32 + 3 =
    // 99.
    for (int s = 0; s < GetSlotCount(); ++s)
        if (const KPqxBitArraySegment *lSegment = Slot(s))
            for (int w = 0; w < lSegment->mWordCount; ++w)
                if (const uint32_t lWord = lSegment->Words()[w])
                    return (lSegment->mFirstWord + w) * 32 + std::countr_zero(lWord);
    return -1;
}

int KPqxBitArray::GetNextSetBit(int pIndex) const
{
    int lFound = -1;
    // Adding 1 to the largest index would overflow, and no bit can follow it. An index of -1
    // starts the search at bit 0.
    if (pIndex == INT_MAX)
        return lFound;
    const int lStart = pIndex + 1;
    const char lSetOnly = 1;
    FindBit(lFound, &lStart, nullptr, &lSetOnly);
    return lFound;
}

int KPqxBitArray::GetBitCount() const
{
    if (mBitCount >= 0)
        return mBitCount;
    int lCount = 0;
    for (int s = 0; s < GetSlotCount(); ++s)
        if (const KPqxBitArraySegment *lSegment = Slot(s))
            for (int w = 0; w < lSegment->mWordCount; ++w)
                lCount += std::popcount(lSegment->Words()[w]);
    // Stores into a mutable member, so even this const call writes to the object.
    return mBitCount = lCount;
}

// ----- walks -----

bool KPqxBitArray::ForEachBit(Callback pCallback, void *pContext, const int *pStart, const int *pEnd,
                              const char *pFilter) const
{
    // The first bit not yet handled. It is 64 bits wide because it ends up at 2^31 after a segment
    // that holds the largest word.
    int64_t a = pStart ? std::max(0, *pStart) : 0;
    const int64_t lLimit = WalkLimit(pEnd);
    const bool lGaps = !pFilter || *pFilter == 0;
    for (int s = 0; s < GetSlotCount(); ++s) {
        const KPqxBitArraySegment *lSegment = Slot(s);
        if (!lSegment || LastBitOf(*lSegment) < a)
            continue;
        // Bits between the previous segment and this one are reported as clear. With segments at
        // words 0 and 12 and no bounds or filter, the walk gives bits 0 to 31, the gap 32 to 383,
        // then 384 to 415, and ends there.
        for (int64_t b = a; lGaps && b < FirstBitOf(*lSegment) && b <= lLimit; ++b)
            if (!pCallback(int(b), false, pContext))
                return false;
        const int64_t lLast = std::min(LastBitOf(*lSegment), lLimit);
        for (int64_t b = std::max(a, FirstBitOf(*lSegment)); b <= lLast; ++b) {
            const bool lValue = BitOf(*lSegment, b);
            if (PassesFilter(lValue, pFilter) && !pCallback(int(b), lValue, pContext))
                return false;
        }
        a = LastBitOf(*lSegment) + 1;
        if (pEnd && a >= *pEnd)
            break;
    }
    return true;
}

bool KPqxBitArray::FindBit(int &outIndex, const int *pStart, const int *pEnd, const char *pFilter) const
{
    // The walk visits only bits that pass the filter (gaps among them when clear bits count):
    // the first one visited is the answer.
    outIndex = -1;
    auto lStopAtFirst = [](int pIndex, bool, void *pContext) {
        *static_cast<int *>(pContext) = pIndex;
        return false;
    };
    // The walk answers false when the callback stopped it, so false here means that an index was
    // found.
    return ForEachBit(lStopAtFirst, &outIndex, pStart, pEnd, pFilter);
}

bool KPqxBitArray::FindFirstClearBit(int &outIndex, const int *pStart, const int *pEnd, const char *pFilter) const
{
    auto lStopAtClear = [](int pIndex, bool pValue, void *pContext) {
        if (pValue)
            return true;
        *static_cast<int *>(pContext) = pIndex;
        return false;
    };
    // A filter for set bits leaves this callback nothing to stop at, so the answer is then true
    // and the index untouched.
    return ForEachBit(lStopAtClear, &outIndex, pStart, pEnd, pFilter);
}

// ----- set algebra -----

template <typename OnlyThis, typename OnlyOther, typename Both>
bool KPqxBitArray::WalkSegments(const KPqxBitArray &pOther, OnlyThis pOnlyThis, OnlyOther pOnlyOther, Both pBoth)
{
    // Each cursor is a slot and the first word of its segment not handed out yet.
    auto lNext = [](const KPqxBitArray &pArray, int pSlot) {
        while (pSlot < pArray.GetSlotCount() && !pArray.Slot(pSlot))
            ++pSlot;
        return pSlot;
    };
    // Slots are looked up afresh at each use, so a handler may cause the table or a segment to be
    // copied. It must not add or remove slots, as a and b are plain slot indices.
    int a = lNext(*this, 0), b = lNext(pOther, 0);
    int lPendingA = Slot(a) ? Slot(a)->mFirstWord : 0, lPendingB = pOther.Slot(b) ? pOther.Slot(b)->mFirstWord : 0;
    auto lAdvanceA = [&] {
        a = lNext(*this, a + 1);
        lPendingA = Slot(a) ? Slot(a)->mFirstWord : 0;
    };
    auto lAdvanceB = [&] {
        b = lNext(pOther, b + 1);
        lPendingB = pOther.Slot(b) ? pOther.Slot(b)->mFirstWord : 0;
    };
    while (Slot(a) && pOther.Slot(b)) {
        const KPqxBitRange lA{lPendingA, Slot(a)->mFirstWord + Slot(a)->mWordCount - lPendingA};
        const KPqxBitRange lB{lPendingB, pOther.Slot(b)->mFirstWord + pOther.Slot(b)->mWordCount - lPendingB};
        if (lA.Last() < lB.mFirst) {
            if (!pOnlyThis(a, lA))
                return false;
            lAdvanceA();
        } else if (lB.Last() < lA.mFirst) {
            if (!pOnlyOther(b, lB))
                return false;
            lAdvanceB();
        } else {
            // The earlier start gives a lead that one side has alone. For words 0 to 9 here and 4
            // to 20 there, this hands out 0 to 3, the shared part is 4 to 9, and the other side
            // goes on from word 10.
            if (lA.mFirst < lB.mFirst && !pOnlyThis(a, KPqxBitRange{lA.mFirst, lB.mFirst - lA.mFirst}))
                return false;
            if (lB.mFirst < lA.mFirst && !pOnlyOther(b, KPqxBitRange{lB.mFirst, lA.mFirst - lB.mFirst}))
                return false;
            const KPqxBitRange lCommon = lA.Intersect(lB);
            if (!pBoth(a, b, lCommon))
                return false;
            const bool lEndA = lA.Last() <= lB.Last(), lEndB = lB.Last() <= lA.Last();
            // These values count for the segment that reaches further; for one that ends here,
            // advancing overwrites its value. When both end at the same word, both advance.
            lPendingA = lB.Last() + 1;
            lPendingB = lA.Last() + 1;
            if (lEndA)
                lAdvanceA();
            if (lEndB)
                lAdvanceB();
        }
    }
    // One array has run out, so what is left belongs to the other alone, starting with the
    // unhandled rest of its current segment.
    for (; Slot(a); lAdvanceA())
        if (!pOnlyThis(a, KPqxBitRange{lPendingA, Slot(a)->mFirstWord + Slot(a)->mWordCount - lPendingA}))
            return false;
    for (; pOther.Slot(b); lAdvanceB())
        if (!pOnlyOther(b, KPqxBitRange{lPendingB, pOther.Slot(b)->mFirstWord + pOther.Slot(b)->mWordCount - lPendingB}))
            return false;
    return true;
}

bool KPqxBitArray::ReserveRangesOf(const KPqxBitArray &pOther)
{
    // Afterwards this array covers each word range of the other, so the walk in CombineWords finds
    // no words that only the other has.
    for (int s = 0; s < pOther.GetSlotCount(); ++s)
        if (const KPqxBitArraySegment *lSegment = pOther.Slot(s); lSegment && ReserveRange(RangeOf(*lSegment)) < 0)
            return false;
    return true;
}

template <typename Operation>
void KPqxBitArray::CombineWords(const KPqxBitArray &pOther, bool pZeroOnlyThis, Operation pOperation)
{
    mBitCount = -1;
    // Words change through the copy-on-write store, and only where their value changes.
    WalkSegments(
        pOther,
        [this, pZeroOnlyThis](int pSlot, const KPqxBitRange &pRange) {
            // Needed for And, where a word missing from the other counts as 0 and must clear this
            // one. Words only the other has are ignored: they give 0 for And and Difference, and
            // Or and Xor have reserved them beforehand.
            for (int w = pRange.mFirst; pZeroOnlyThis && w <= pRange.Last(); ++w)
                StoreWord(pSlot, w - Slot(pSlot)->mFirstWord, 0);
            return true;
        },
        [](int, const KPqxBitRange &) { return true; },
        [this, &pOther, pOperation](int pSlot, int pOtherSlot, const KPqxBitRange &pRange) {
            for (int w = pRange.mFirst; w <= pRange.Last(); ++w) {
                // Bound again for each word, because StoreWord may have replaced the segment with
                // a copy.
                const KPqxBitArraySegment &lThis = *Slot(pSlot), &lOther = *pOther.Slot(pOtherSlot);
                const uint32_t lNew = pOperation(lThis.Words()[w - lThis.mFirstWord], lOther.Words()[w - lOther.mFirstWord]);
                StoreWord(pSlot, w - lThis.mFirstWord, lNew);
            }
            return true;
        });
}

void KPqxBitArray::And(const KPqxBitArray &pOther)
{
    // x & x is x, so the same bits need no work and a shared table stays shared.
    if (&pOther == this || SharesTableWith(pOther))
        return;
    // Drops the table instead of storing zeros word by word.
    if (pOther.GetBitCount() == 0) {
        Clear();
        return;
    }
    if (GetBitCount() > 0)
        CombineWords(pOther, true, [](uint32_t x, uint32_t y) { return x & y; });
}

void KPqxBitArray::Difference(const KPqxBitArray &pOther)
{
    if (&pOther == this || SharesTableWith(pOther)) {
        Clear();
        return;
    }
    // With this word 1011 and the other 0110 in binary, x & ~y leaves 1001. If either side is
    // empty nothing can change.
    if (pOther.GetBitCount() > 0 && GetBitCount() > 0)
        CombineWords(pOther, false, [](uint32_t x, uint32_t y) { return x & ~y; });
}

void KPqxBitArray::Or(const KPqxBitArray &pOther)
{
    if (&pOther == this || SharesTableWith(pOther) || pOther.GetBitCount() == 0)
        return;
    mBitCount = -1;
    // The reservation must come first, as CombineWords does not create words. It adds zeros only,
    // so the set is still the same if memory runs out halfway.
    if (ReserveRangesOf(pOther))
        CombineWords(pOther, false, [](uint32_t x, uint32_t y) { return x | y; });
}

void KPqxBitArray::Xor(const KPqxBitArray &pOther)
{
    // x ^ x is 0 for each word, so the result is the empty set.
    if (&pOther == this || SharesTableWith(pOther)) {
        Clear();
        return;
    }
    if (pOther.GetBitCount() == 0)
        return;
    mBitCount = -1;
    if (ReserveRangesOf(pOther))
        CombineWords(pOther, false, [](uint32_t x, uint32_t y) { return x ^ y; });
}

void KPqxBitArray::Combine(int pOperation, const KPqxBitArray &pOther)
{
    switch (pOperation) {
    case 0:
        And(pOther);
        break;
    case 1:
        Difference(pOther);
        break;
    case 2:
        Or(pOther);
        break;
    case 3:
        Xor(pOther);
        break;
    default:
        break;
    }
}

// ----- text -----

int KPqxBitArray::MemoryUsage() const
{
    int lBytes = 16;
    if (!mTable)
        return lBytes;
    // Two slots with one segment of 3 words give 16 + 32 + 24 = 72. Shared tables and segments
    // count in full for each handle, so sums over several handles can exceed the memory in use.
    lBytes += 8 * mTable->mSlotCount + 16;
    for (int s = 0; s < mTable->mSlotCount; ++s)
        if (const KPqxBitArraySegment *lSegment = Slot(s))
            lBytes += KPqxBitArraySegment::ByteSize(lSegment->mWordCount);
    return lBytes;
}

void KPqxBitArray::GetDebugInfo(KString &pText) const
{
    char lLine[128];
    std::snprintf(lLine, sizeof lLine, "this:%p, SegmentsCount:%d, BitsCount:%d, MemUsage:%d bytes",
                  static_cast<const void *>(this), GetSlotCount(), GetBitCount(), MemoryUsage());
    pText += lLine;
}

void KPqxBitArray::AppendBits(KString &pText, const int *pStart, const int *pEnd, const char *pFilter) const
{
    auto lAppend = [](int, bool pValue, void *pContext) {
        *static_cast<KString *>(pContext) += pValue ? '1' : '0';
        return true;
    };
    ForEachBit(lAppend, &pText, pStart, pEnd, pFilter);
}

void KPqxBitArray::Dump(KString &pText) const
{
    GetDebugInfo(pText);
    pText += " {\n";
    // Starts at bit 0, so zeros stand for the words before the first segment, and ends with the
    // last segment's final bit. An empty set adds no digits.
    AppendBits(pText, nullptr, nullptr, nullptr);
    pText += "\n}";
}

} // namespace pqxsdk_2012_0
