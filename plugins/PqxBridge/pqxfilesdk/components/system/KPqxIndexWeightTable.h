#pragma once
/// \file KPqxIndexWeightTable.h
/// A correspondence between the elements of two sets: side 0 the source, side 1 the
/// destination; each element lists (index into the other side, weight) pairs in the order they
/// were added.
///
/// Each side keeps its pairs in runs, one an element, packed into shared chunks of 64 KiB
/// (small blocks the heap recycles) or, for a long run, in a block of its own; the destination
/// side also keeps, for each pair, the position of its counterpart in the source element,
/// which ties the two sides together for `Normalize`. A run that fills up at the newest
/// chunk's free room grows in place, what it does not fill given back once another run
/// follows; elsewhere it moves with room to double, and the chunks are packed anew once runs
/// left behind hold as much as the live ones. A filler that adds in destination order can open
/// a bulk addition: the destination side then grows in place and the source side is laid out
/// once, exactly, when it closes.

#include <climits>
#include <cstddef>

namespace pqxsdk_2012_0 {

class KPqxIndexWeightTable
{
public:
    enum ESide
    {
        eSource = 0,
        eDestination = 1
    };

#pragma pack(push, 4)
    /// Packed to 12 bytes: each side holds one of these per pair.
    struct Pair
    {
        int mIndex;
        double mWeight;
    };
#pragma pack(pop)

    /// That many empty elements per side; none for a negative count (or without memory).
    KPqxIndexWeightTable(int pSourceCount, int pDestinationCount);
    KPqxIndexWeightTable(const KPqxIndexWeightTable &) = delete;
    KPqxIndexWeightTable &operator=(const KPqxIndexWeightTable &) = delete;
    ~KPqxIndexWeightTable();

    /// Appends (d, w) to source element s and (s, w) to destination element d; false for an
    /// element outside its side or without memory (then neither side changes). During a bulk
    /// addition the source side receives its pair when the addition ends.
    bool Add(int pSource, int pDestination, double pWeight);

    /// Opens a bulk addition: until `EndBulkAdd`, `Add` fills the destination side and counts
    /// what each source element receives, and the source side shows none of these pairs. True
    /// when one is open already; false without memory (then `Add` fills both sides at once).
    bool BeginBulkAdd();
    /// Lays the source side out anew with exactly the room its elements need and fills it
    /// from the destination side, each element's pairs in the order they were
    /// added. False without an open bulk addition, or without memory: then the pairs added
    /// since it opened are taken back from the destination side too.
    bool EndBulkAdd();

    /// 0 for a side that is neither.
    int GetElementCount(ESide pSide) const;
    /// -1 for an element outside the side.
    int GetPairCount(ESide pSide, int pElement) const;
    /// Null outside the side or the element. Valid until the next change of the table.
    const Pair *GetPair(ESide pSide, int pElement, int pPosition) const;
    /// The position of the element's pair that points to the index, -1 when none.
    int FindPair(ESide pSide, int pElement, int pIndex) const;
    /// The sum of the element's weights (of their absolute values when asked); 0 outside.
    double GetWeightSum(ESide pSide, int pElement, bool pAbsolute = false) const;
    /// Divides each weight of each element of the side by the element's sum (of absolute values
    /// when asked; 0 when the sum is 0) and writes the quotient into the pair and into its
    /// counterpart on the other side (its own one also when a pair was added several times).
    void Normalize(ESide pSide, bool pAbsolute = false);

    /// The other's sides, elements and pairs in place of the own ones, as a separate copy;
    /// false without memory or while the other has a bulk addition open (then the table is
    /// left empty). Normalizing or copying into a table ends its own bulk addition first.
    bool CopyFrom(const KPqxIndexWeightTable &pOther);

private:
    /// An element's slots: in a shared chunk of its side, or in a block of its own once it
    /// outgrows a sixteenth of a chunk.
    struct Run
    {
        unsigned char *mData;
        int mCount;
        unsigned mCapacity : 31;
        unsigned mOwnBlock : 1;
    };

    struct Side
    {
        Run *mRuns = nullptr;
        int mElementCount = 0;
        /// A slot is a pair; on the destination side it is followed by the position of its
        /// counterpart in the source element.
        size_t mStride = sizeof(Pair);
        unsigned char **mChunks = nullptr;
        /// Chunks, room in the chunk list, slots a chunk holds.
        int mChunkCount = 0, mChunkRoom = 0, mChunkSlots = 0;
        /// The free room of the newest chunk.
        unsigned char *mCursor = nullptr, *mChunkEnd = nullptr;
        /// Chunk slots held by runs, and those no run holds any more.
        size_t mHeld = 0, mAbandoned = 0;
        /// The element whose run grew in place at the cursor, and its capacity before it did;
        /// -1 when none.
        int mTail = -1;
        unsigned mTailBase = 0;
        /// During a bulk addition: on the source side the pairs each element received, on the
        /// destination side each element's pair count when it opened.
        int *mBulk = nullptr;
    };

    const Side *SideAt(ESide pSide) const;
    const Run *RunAt(ESide pSide, int pElement) const;
    static bool MakeElements(Side &pSide, int pCount, bool pMirrored);
    static void FreeSide(Side &pSide);
    void FreeAll();
    static Pair &PairAt(const Side &pSide, const Run &pRun, int pPosition)
    {
        return *reinterpret_cast<Pair *>(pRun.mData + size_t(pPosition) * pSide.mStride);
    }
    static int &MirrorAt(const Side &pSide, const Run &pRun, int pPosition)
    {
        return *reinterpret_cast<int *>(pRun.mData + size_t(pPosition) * pSide.mStride + sizeof(Pair));
    }
    /// Room for one more pair in the element's run, moving or growing it as needed.
    static bool MakeRoom(Side &pSide, int pElement);
    /// Gives the run new room for that many slots and moves its pairs there; false without
    /// memory (the run unchanged).
    static bool MoveRun(Side &pSide, Run &pRun, size_t pCapacity);
    /// Takes that many slots from the newest chunk, or from a new one.
    static unsigned char *TakeChunkSlots(Side &pSide, size_t pSlots);
    /// Gives back the room the tail run took while growing at the cursor and did not fill.
    static void TrimTail(Side &pSide);
    /// Packs the side's chunk runs into new chunks in element order, each with its capacity
    /// or, when asked, with room for exactly its pairs and those received in a bulk addition;
    /// false without memory (the side still whole).
    static bool Relayout(Side &pSide, bool pForBulk);
    static void FreeBulk(Side &pSide);

    Side mSides[2];
};

// Inline: fillers call it once a pair, millions of times.
inline bool KPqxIndexWeightTable::Add(int pSource, int pDestination, double pWeight)
{
    Side &lSource = mSides[eSource], &lDestination = mSides[eDestination];
    if (pSource < 0 || pSource >= lSource.mElementCount || pDestination < 0 ||
        pDestination >= lDestination.mElementCount)
        return false;
    Run &lSourceRun = lSource.mRuns[pSource], &lDestinationRun = lDestination.mRuns[pDestination];
    // During a bulk addition the source pair's position is its element's count plus what the
    // element received so far; the pair itself is written when the addition ends.
    const int lReceived = lSource.mBulk ? lSource.mBulk[pSource] : 0;
    if (lSourceRun.mCount > INT_MAX - 1 - lReceived)
        return false;
    // Making room only moves runs, which no query sees; the pair is written once both sides
    // have it.
    if ((!lSource.mBulk && lSourceRun.mCount == int(lSourceRun.mCapacity) && !MakeRoom(lSource, pSource)) ||
        (lDestinationRun.mCount == int(lDestinationRun.mCapacity) && !MakeRoom(lDestination, pDestination)))
        return false;
    PairAt(lDestination, lDestinationRun, lDestinationRun.mCount) = Pair{pSource, pWeight};
    MirrorAt(lDestination, lDestinationRun, lDestinationRun.mCount) = lSourceRun.mCount + lReceived;
    ++lDestinationRun.mCount;
    if (lSource.mBulk) {
        ++lSource.mBulk[pSource];
        return true;
    }
    PairAt(lSource, lSourceRun, lSourceRun.mCount) = Pair{pDestination, pWeight};
    ++lSourceRun.mCount;
    return true;
}

} // namespace pqxsdk_2012_0
