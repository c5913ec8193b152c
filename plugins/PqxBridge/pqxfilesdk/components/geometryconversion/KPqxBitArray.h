#pragma once
/// \file KPqxBitArray.h
/// A set of non-negative integers stored as bits, sparse and copy-on-write: bit b lives in word
/// b >> 5 at position b mod 32, and only runs of words around the bits in use are stored. The
/// handle holds a reference-counted table of slots, each empty or a reference-counted segment
/// (a run of words); occupied slots ascend by first word, no two segments share a word, and
/// uncovered words are zero. Copies of a handle share its table and segments, and whatever is
/// held more than once is copied before it is written, so a copy never sees another's change.
/// Without memory an operation throws std::bad_alloc and the set holds the bits it held before.
/// Not thread-safe: a bit array and whatever it shares belong to one thread at a time.

#include "core/string/KString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxBitArraySegment;

/// A range of words {first, count}: words first .. first + count - 1.
struct KPqxBitRange
{
    int mFirst = 0;
    int mCount = 0;

    int Last() const { return mFirst + mCount - 1; }
    bool operator==(const KPqxBitRange &pOther) const { return mFirst == pOther.mFirst && mCount == pOther.mCount; }
    /// By first word, then by count.
    bool operator<(const KPqxBitRange &pOther) const
    {
        return mFirst != pOther.mFirst ? mFirst < pOther.mFirst : mCount < pOther.mCount;
    }
    bool Contains(const KPqxBitRange &pOther) const { return pOther.mFirst >= mFirst && pOther.Last() <= Last(); }
    bool Overlaps(const KPqxBitRange &pOther) const { return pOther.mFirst <= Last() && mFirst <= pOther.Last(); }
    /// The words both cover (count 0 when none).
    KPqxBitRange Intersect(const KPqxBitRange &pOther) const;
    /// From the smaller first word to the larger last word.
    KPqxBitRange Union(const KPqxBitRange &pOther) const;
};

class KPqxBitArray
{
public:
    /// Called per visited bit with its index and value; false stops the walk.
    using Callback = bool (*)(int pIndex, bool pValue, void *pContext);

    KPqxBitArray() = default;
    /// Shares the other's table until either writes.
    KPqxBitArray(const KPqxBitArray &pOther);
    KPqxBitArray &operator=(const KPqxBitArray &pOther);
    ~KPqxBitArray() { Release(); }

    /// Nothing for a negative index.
    void SetBit(int pIndex);
    /// False when no segment covers the bit's word.
    bool GetBit(int pIndex) const;
    /// -1 when none is set.
    int GetFirstSetBit() const;
    /// The next set bit after the index, -1 when none.
    int GetNextSetBit(int pIndex) const;

    // Bounds are optional (null: none); the end bound reaches to the end of its word. A filter
    // is optional too: null visits every bit, one pointing to 0 clear bits only, one pointing
    // to another value set bits only. Gaps between segments count as clear bits; bits after the
    // last segment are not visited.
    /// The first index from the start that passes the filter, or -1, in the out index; false
    /// when one was found.
    bool FindBit(int &outIndex, const int *pStart, const int *pEnd, const char *pFilter) const;
    /// The first clear bit among those visited in the out index (left as it was when none);
    /// false when one was found.
    bool FindFirstClearBit(int &outIndex, const int *pStart, const int *pEnd, const char *pFilter) const;
    /// The callback for every visited bit in ascending order; true when it never said stop.
    bool ForEachBit(Callback pCallback, void *pContext, const int *pStart, const int *pEnd, const char *pFilter) const;

    /// Counted once and kept until the next change.
    int GetBitCount() const;
    /// The empty set; the table is let go.
    void Clear();
    /// Lets go of the table (freed, with the segments only it held, by its last holder).
    void Release();

    // ----- set algebra with another bit array -----
    void And(const KPqxBitArray &pOther);
    /// This and not other.
    void Difference(const KPqxBitArray &pOther);
    void Or(const KPqxBitArray &pOther);
    void Xor(const KPqxBitArray &pOther);
    /// 0 And, 1 Difference, 2 Or, 3 Xor; any other code does nothing.
    void Combine(int pOperation, const KPqxBitArray &pOther);

    /// Appends "this:%p, SegmentsCount:%d, BitsCount:%d, MemUsage:%d bytes" with the handle's
    /// address, the table's slot count, the bit count and `MemoryUsage`.
    void GetDebugInfo(KString &pText) const;
    /// Appends "1" or "0" per visited bit (see `ForEachBit`).
    void AppendBits(KString &pText, const int *pStart, const int *pEnd, const char *pFilter) const;
    /// The debug line, " {", a line feed, every bit, a line feed and "}".
    void Dump(KString &pText) const;
    /// 16 for the handle, 8 × slots + 16 for the table, 4 × words + 12 for each segment.
    int MemoryUsage() const;

    /// The slot of a segment covering the words, made or widened as needed: a segment within 9
    /// words of the range (or of what it has grown to) is merged into it rather than a new one
    /// being added. -1 for an empty or negative range, or one past the word of the largest index.
    int ReserveRange(const KPqxBitRange &pRange);

    // ----- the storage, for inspection -----
    int GetSlotCount() const;
    /// Null for an empty slot or one out of range.
    const KPqxBitArraySegment *GetSegment(int pSlot) const;
    /// Whether both hold the same table.
    bool SharesTableWith(const KPqxBitArray &pOther) const { return mTable && mTable == pOther.mTable; }

private:
    struct Table;

    KPqxBitArraySegment *Slot(int pSlot) const;
    /// Makes the table this handle's own (a copy when it is shared); false without a table.
    bool UnshareTable();
    /// Stores the word of the slot's segment (word index relative to the segment), copying a
    /// shared table or segment first; nothing when the word already has the value.
    bool StoreWord(int pSlot, int pWord, uint32_t pValue);
    /// A new zeroed segment of the range at its place; its slot or -1.
    int InsertSegment(const KPqxBitRange &pRange);
    void RemoveSlot(int pSlot);
    /// The slot's segment resized to the range (zero fill, words kept).
    bool ResizeSlot(int pSlot, const KPqxBitRange &pRange);
    /// Walks the segments of both arrays in word order, handing each range that lies only in
    /// this one, only in the other or in both to the handler (slot of this, slot of the other,
    /// range); false as soon as one answers false.
    template <typename OnlyThis, typename OnlyOther, typename Both>
    bool WalkSegments(const KPqxBitArray &pOther, OnlyThis pOnlyThis, OnlyOther pOnlyOther, Both pBoth);
    /// Walks both arrays' segments: words in both become operation(this word, other word);
    /// words only in this one become 0 when asked.
    template <typename Operation>
    void CombineWords(const KPqxBitArray &pOther, bool pZeroOnlyThis, Operation pOperation);
    /// Reserves the range of every segment of the other in this one.
    bool ReserveRangesOf(const KPqxBitArray &pOther);

    Table *mTable = nullptr;
    mutable int mBitCount = -1;
};

} // namespace pqxsdk_2012_0
