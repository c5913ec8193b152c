#pragma once
/// \file KPqxBitArraySegment.h
/// One run of 32-bit words of a sparse bit set, in one memory block of the SDK's allocator: a
/// 12-byte header (first word, word count, reference count) followed by the words. Tables of
/// several bit sets may hold the same segment; the reference count says how many do, and a
/// segment held more than once is never written in place.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxBitArraySegment
{
    int32_t mFirstWord;
    int32_t mWordCount;
    int32_t mReferenceCount;

    uint32_t *Words() { return reinterpret_cast<uint32_t *>(this + 1); }
    const uint32_t *Words() const { return reinterpret_cast<const uint32_t *>(this + 1); }
    /// 4 × word count + 12.
    static int ByteSize(int pWordCount) { return 4 * pWordCount + 12; }
    /// The block a segment of the word count lives in: its byte size rounded up to a power of
    /// two, so that a segment lengthened word by word moves to a new block only when its size
    /// doubles.
    static size_t BlockSize(int pWordCount);

    /// A segment of the words first .. first + count - 1, every byte of its words set to the fill
    /// byte, held once; null for a negative first word or count or without memory.
    static KPqxBitArraySegment *Create(int pFirstWord, int pWordCount, uint8_t pFill);
    /// A new segment of the range filled with the fill byte, holding the old one's words that
    /// fall inside it at their word index; one reference to the old segment (null allowed) is
    /// dropped. Null, with the old segment kept and held as before, when the new block cannot
    /// be had.
    static KPqxBitArraySegment *Resize(KPqxBitArraySegment *pOld, int pFirstWord, int pWordCount, uint8_t pFill);
    /// A segment held once, lengthened to the word count (new words zero, first word kept) in
    /// its own block while that is large enough; null, with the segment as it was, without
    /// memory.
    static KPqxBitArraySegment *Lengthen(KPqxBitArraySegment *pSegment, int pWordCount);
    /// A whole copy, held once; null without memory.
    static KPqxBitArraySegment *Duplicate(const KPqxBitArraySegment &pSource);
    /// Drops one reference and frees the block at 0; null is ignored.
    static void Release(KPqxBitArraySegment *pSegment);
};

static_assert(sizeof(KPqxBitArraySegment) == 12, "the words follow a 12-byte header");

} // namespace pqxsdk_2012_0
