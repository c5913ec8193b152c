#pragma once
/// \file KPqxFieldValues.h
/// The values of one record of a parsed block, kept as they were in the file and converted
/// only when read: in the binary encoding the record's value list with the start of every
/// value, in the text encoding one copy of every value token. `KPqxFieldInstance` is one record
/// of a name, `KPqxFieldInstances` all records of one name in a block.
///
/// Every query answers a neutral result (0, 'S', the empty text, null with size 0, an empty
/// array) for an index out of range or a value that cannot be decoded. Strings, raw text
/// values, deflated, swapped and text arrays are built in the one scratch buffer of the
/// instance, valid until its next such read; other pointers point into the value list.

#include "fileio/KPqxFieldBlock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxArrayArena;
class KPqxFieldBlock;
class KPqxFile;

/// The element types of the array readers.
enum class KPqxArrayElement : int
{
    eUnsignedInt,
    eInt,
    eUnsignedLong,
    eLong,
    eShort,
    eUnsignedShort,
    eBool,
    eByte,
    eUnsignedByte,
    eFloat,
    eDouble
};

/// The byte size of one element of the type.
int KPqxArrayElementSize(KPqxArrayElement pElement);

/// The layout of a block an array is decoded into so that an element array can take it as it
/// is: the elements follow a header of this many bytes, in room for a multiple of the group,
/// the slots past the count zero, in a block of the SDK's allocate entries.
struct KPqxArrayBlockLayout
{
    size_t mHeader = 0;
    int mGroup = 1;
    /// Only the arrays of fields of this name take the layout (every field's when null).
    const char *mField = nullptr;
};

class KPqxFieldValues
{
public:
    /// Arrays above this many elements are refused, as the writers refuse them.
    static constexpr int64_t kMaxArrayEntries = 0x40000000;
    /// The largest inflated array read by default.
    static constexpr int64_t kDefaultMaxInflatedSize = int64_t(1) << 30;

    KPqxFieldValues() = default;
    ~KPqxFieldValues();
    KPqxFieldValues(const KPqxFieldValues &) = delete;
    KPqxFieldValues &operator=(const KPqxFieldValues &) = delete;
    /// Back to the state of new values, keeping a small scratch buffer and token store.
    void Reset()
    {
        // Most binary values hold nothing of their own: only their fields go back.
        if ((mStarts && mStarts != mInlineStarts) || mOwnsList || mScratchSize > kKeptScratchSize || mPendingArray ||
            mExtra) {
            ResetHeld();
            return;
        }
        mStarts = nullptr;
        mList = nullptr;
        mPendingInArena = false;
        mValueCount = 0;
        mStride = 0;
        mListLength = 0;
        mNestedBlock = 0;
    }

    /// Indexes a binary value list of length bytes holding count values. False when a value
    /// code is unknown, a value's header or payload runs past the list, or memory runs out;
    /// the block is then unreadable. An owned list is freed with the values, even on failure.
    /// Readable is how many bytes from the list's start may be looked at (the list's length when
    /// it is smaller): bytes after the list that can be read let fewer values take the checked
    /// steps, with the same answer.
    bool IndexBinaryValues(int pCount, int pLength, unsigned char *pList, bool pBigEndian, bool pOwnsList,
                           int64_t pReadable = 0)
    {
        // Values that hold nothing of their own (a record's, just added) given a short list: its
        // starts in 16 bits each, kept in the values.
        if (!mOwnsList && !mStarts && pList && pCount > 0 && pCount <= kShortStarts && pLength <= kShortListLength &&
            pCount <= pLength / 2) {
            mStride = 0;
            mValueCount = 0;
            mList = pList;
            mOwnsList = pOwnsList;
            mListLength = pLength;
            const int64_t lReadable = std::max<int64_t>(pReadable, pLength);
            if (!(pBigEndian ? IndexShort<true>(pList, pLength, lReadable, pCount)
                             : IndexShort<false>(pList, pLength, lReadable, pCount)))
                return false;
            mValueCount = pCount;
            return true;
        }
        return IndexBinaryValuesFully(pCount, pLength, pList, pBigEndian, pOwnsList);
    }
    /// Text encoding: appends a copy of the token; ignored once a value list is set. False when
    /// memory runs out.
    bool AddToken(const char *pText);
    /// The same for a token of the size (read up to its first zero byte).
    bool AddToken(const char *pText, size_t pSize);
    /// The instance's nested block. Text: a block that follows an array's count token is that
    /// array's elements, kept for the array (a field may hold several arrays).
    void SetNestedBlock(uint32_t pPosition, bool pAfterToken = false);
    uint32_t GetNestedBlock() const { return mNestedBlock; }
    bool IsBinary() const { return mList != nullptr; }

    int GetValueCount() const { return mList ? mValueCount : mExtra ? int(mExtra->mTokenStarts.size()) : 0; }
    /// Binary: the type code; text: 'a' for a token starting with "*", else 'S'.
    char GetValueType(int pIndex) const;
    char GetChar(int pIndex) const;
    uint8_t GetByte(int pIndex) const;
    int16_t GetShort(int pIndex, bool pSwap) const;
    uint16_t GetUnsignedShort(int pIndex, bool pSwap) const;
    int32_t GetInt(int pIndex, bool pSwap) const;
    uint32_t GetUnsignedInt(int pIndex, bool pSwap) const;
    int64_t GetLong(int pIndex, bool pSwap) const;
    uint64_t GetUnsignedLong(int pIndex, bool pSwap) const;
    /// Tiny numbers (binary exponent below -125) read as 0; NaN passes.
    float GetFloat(int pIndex, bool pSwap) const;
    /// Tiny numbers (binary exponent below -1021) read as 0; NaN passes.
    double GetDouble(int pIndex, bool pSwap) const;
    /// Values first to first + count - 1, each as `GetInt`, `GetFloat` or `GetDouble` reads it;
    /// the caller keeps the run inside the values. Binary values of the run's own size and
    /// type are decoded straight from the list, every other one through the single reader.
    void GetInts(int pFirst, int pCount, bool pSwap, int32_t *outValues) const;
    void GetFloats(int pFirst, int pCount, bool pSwap, float *outValues) const;
    void GetDoubles(int pFirst, int pCount, bool pSwap, double *outValues) const;
    /// Never null; "B" 0x00 0x01 "A" reads as "A::B".
    const char *GetString(int pIndex, bool pSwap);
    /// The same text without its closing zero: a binary text that holds no zero byte is seen in
    /// place (valid as long as the values), any other is the one `GetString` builds.
    std::string_view GetStringView(int pIndex, bool pSwap)
    {
        std::string_view lText;
        return FindStringInPlace(pIndex, pSwap, lText) ? lText : GetStringViewSlow(pIndex, pSwap);
    }
    /// The common cases of `GetStringView`, inline: an empty binary text, or one of no zero
    /// byte inside the list, seen in place. False for every other case, which the full reader
    /// takes.
    bool FindStringInPlace(int pIndex, bool pSwap, std::string_view &outText) const
    {
        if (!mList || pIndex < 0 || pIndex >= mValueCount)
            return false;
        const int64_t lStart = Start(pIndex);
        if (lStart + 4 > mListLength || mList[lStart - 1] != 'S')
            return false;
        uint32_t lWord;
        std::memcpy(&lWord, mList + lStart, sizeof lWord);
        const int64_t lLength = int32_t(pSwap ? __builtin_bswap32(lWord) : lWord);
        const unsigned char *lText = mList + lStart + 4;
        if (lLength <= 0) {
            outText = {};
            return true;
        }
        if (lLength > mListLength - (lStart + 4) || HoldsZero(lText, size_t(lLength)))
            return false;
        outText = std::string_view(reinterpret_cast<const char *>(lText), size_t(lLength));
        return true;
    }
    /// The first zero byte of the size bytes, null when they hold none: a few bytes are looked
    /// at here, more by the library's search.
    static const void *FindZero(const void *pBytes, size_t pSize)
    {
        if (pSize > 4)
            return std::memchr(pBytes, 0, pSize);
        const auto *lBytes = static_cast<const unsigned char *>(pBytes);
        for (size_t i = 0; i < pSize; ++i)
            if (lBytes[i] == 0)
                return lBytes + i;
        return nullptr;
    }
    /// Whether the size bytes hold a zero byte: up to sixteen (most texts) through at most two
    /// loads of each size, which may overlap, each tested for a zero byte as a whole word;
    /// more by the library's search.
    static bool HoldsZero(const void *pBytes, size_t pSize)
    {
        const auto *lBytes = static_cast<const unsigned char *>(pBytes);
        constexpr uint64_t cOnes = 0x0101010101010101ull;
        // Nonzero exactly when a byte of the word is zero.
        const auto lZeroIn = [](uint64_t pWord) { return (pWord - cOnes) & ~pWord & (cOnes << 7); };
        if (pSize >= 8) {
            if (pSize > 16)
                return std::memchr(lBytes, 0, pSize) != nullptr;
            uint64_t lFirst, lLast;
            std::memcpy(&lFirst, lBytes, 8);
            std::memcpy(&lLast, lBytes + pSize - 8, 8);
            return (lZeroIn(lFirst) | lZeroIn(lLast)) != 0;
        }
        if (pSize >= 4) {
            uint32_t lFirst, lLast;
            std::memcpy(&lFirst, lBytes, 4);
            std::memcpy(&lLast, lBytes + pSize - 4, 4);
            return lZeroIn(uint64_t(lFirst) | (uint64_t(lLast) << 32)) != 0;
        }
        if (pSize >= 2) {
            // The upper bytes of the word hold no zero.
            uint16_t lFirst, lLast;
            std::memcpy(&lFirst, lBytes, 2);
            std::memcpy(&lLast, lBytes + pSize - 2, 2);
            return lZeroIn(uint64_t(lFirst) | (uint64_t(lLast) << 16) | ~uint64_t(0xFFFFFFFFu)) != 0;
        }
        return pSize == 1 && lBytes[0] == 0;
    }
    /// From value first on, up to count texts as `GetStringView` reads them, as long as each is
    /// seen in place; stops before the first that is not. Answers how many were read.
    int GetStringViewsInPlace(int pFirst, int pCount, bool pSwap, std::string_view *outTexts) const
    {
        if (!mList || pFirst < 0 || pFirst >= mValueCount)
            return 0;
        // The values of a list follow each other: a text's successor starts after its bytes and
        // the code that follows them, where the table of starts has it too.
        const int lCount = std::min(pCount, mValueCount - pFirst);
        int64_t lStart = Start(pFirst);
        int i = 0;
        for (; i < lCount; ++i) {
            if (lStart + 4 > mListLength || mList[lStart - 1] != 'S')
                break;
            uint32_t lWord;
            std::memcpy(&lWord, mList + lStart, sizeof lWord);
            const int64_t lLength = int32_t(pSwap ? __builtin_bswap32(lWord) : lWord);
            const unsigned char *lText = mList + lStart + 4;
            if (lLength < 0 || lLength > mListLength - (lStart + 4) || HoldsZero(lText, size_t(lLength)))
                break;
            outTexts[i] = std::string_view(reinterpret_cast<const char *>(lText), size_t(lLength));
            lStart += 4 + lLength + 1;
        }
        return i;
    }
    /// The bytes of an 'S' or 'R' value (binary) or the decoded base64 token (text).
    const void *GetRaw(int pIndex, bool pSwap, int &outSize);
    /// The elements of an array value; the count is 0 and the pointer a shared empty element
    /// when it cannot be decoded. A text array is read from its nested block through the
    /// context block's stream; without a context it is empty. Elements stay valid as long as
    /// the values (each value and element type is decoded once) and the context, whose arena
    /// keeps large decoded arrays: the context is the block holding the values or one that
    /// outlives them. Bools read as 0 or 1.
    const void *GetArray(KPqxArrayElement pElement, int pIndex, bool pSwap, const KPqxFieldBlock *pContext,
                         int &outCount);

    /// A large compressed binary array inflated ahead of its reading: prepared and finished on
    /// the reading thread, inflated on any thread between the two, so that several arrays of
    /// one block inflate at once. `GetArray` then answers the inflated elements as it would
    /// have decoded them.
    struct ArrayAhead
    {
        KPqxArrayElement mElement = KPqxArrayElement::eDouble;
        int mIndex = 0;
        bool mSwap = false;
        const unsigned char *mData = nullptr;
        size_t mStored = 0;
        unsigned char *mOut = nullptr;
        size_t mRawSize = 0;
        int mCount = 0;
        bool mInflated = false;
        /// Nonzero: the room is a block of its own, of the allocate entries, starting this many
        /// bytes before the elements (a block layout's header).
        size_t mHeader = 0;
        /// Doubles of items of three (x, y, z) that go to the room as items of four, w zero:
        /// the room holds count / 3 such items and never the doubles as they are stored.
        bool mWiden = false;
        /// The elements go to a room the caller gave, which stays the caller's: kept for
        /// `TakeWidened` as widened items are.
        bool mIntoRoom = false;
    };
    /// Checks value pIndex as `GetArray` would and takes its room from the arena, or, with a
    /// block layout, allocates a block of that layout for it: false, with nothing taken, unless
    /// it is a compressed binary array of the element's type code large enough for the arena
    /// and not decoded yet. A block of its own goes with the values that keep the array, or
    /// back through `FreeArrayAhead`.
    bool PrepareArrayAhead(KPqxArrayElement pElement, int pIndex, bool pSwap, KPqxArrayArena &pArena,
                           ArrayAhead &outAhead, const KPqxArrayBlockLayout *pBlockLayout = nullptr) const;
    /// Frees the room of a prepared array that no values kept, when it is a block of its own.
    static void FreeArrayAhead(ArrayAhead &pAhead);
    /// Inflates a prepared array into its room; touches nothing else.
    static void InflateArrayAhead(ArrayAhead &pAhead);
    /// Keeps an inflated array for `GetArray`, and answers whether it did. One that failed is
    /// left for `GetArray` to decode (and refuse) again; its room stays with the arena, or with
    /// the caller when it is a block of its own.
    bool FinishArrayAhead(const ArrayAhead &pAhead);
    /// Keeps an array inflated from a copy of these values' list (a block read twice) when
    /// value pIndex is that array: the same count and stored bytes, not decoded yet. False, with
    /// nothing kept, otherwise or when it failed to inflate.
    bool AdoptArrayAhead(const ArrayAhead &pAhead);
    /// The element count of value pIndex when `PrepareArrayAhead` would take it as a double
    /// array of whole items of three; 0 otherwise.
    int WidenableCount(int pIndex, bool pSwap) const;
    /// As `PrepareArrayAhead` for such a double array, inflating into items of four doubles
    /// (w zero): into the room given, of count / 3 items, which stays the caller's, or without
    /// one into a block of its own of the layout (its header, room for a multiple of the group
    /// of items, the slots past the count zero).
    bool PrepareWidenedAhead(int pIndex, bool pSwap, void *pRoom, const KPqxArrayBlockLayout &pLayout,
                             ArrayAhead &outAhead) const;
    /// The element count of value pIndex when `PrepareArrayAhead` would take it as the element;
    /// 0 otherwise.
    int AheadCount(KPqxArrayElement pElement, int pIndex, bool pSwap) const;
    /// As `PrepareArrayAhead`, the elements inflating as they are into the room given, of
    /// `AheadCount` elements, which stays the caller's.
    bool PrepareRoomAhead(KPqxArrayElement pElement, int pIndex, bool pSwap, void *pRoom, ArrayAhead &outAhead) const;
    /// Keeps an array inflated into items of four (or into a room given) for `TakeWidened` when value pIndex is that
    /// array (the checks of `AdoptArrayAhead`): false, with nothing kept, otherwise.
    bool AdoptWidenedAhead(const ArrayAhead &pAhead);
    /// The items of four doubles value pIndex was inflated into ahead (or the elements inflated
    /// into a room given, outItems their count), given to the caller, who
    /// frees a block of its own with `KPqxMemFree`: that block (its header included) or the
    /// room given for them, outItems their count; null (0) without.
    void *TakeWidened(int pIndex, int &outItems);
    /// The block of value pIndex decoded as the element into a block of its own whose header
    /// has this size, given to the caller, who frees it with `KPqxMemFree`; the values forget
    /// it (a later `GetArray` decodes it again). Null when the value was decoded otherwise.
    void *TakeArrayBlock(KPqxArrayElement pElement, int pIndex, size_t pHeader);

    /// A double as the readers give it: tiny numbers (binary exponent below -1021) as 0.
    static double FlushDouble(double pValue) { return pValue != 0.0 && std::fabs(pValue) < 0x1p-1021 ? 0.0 : pValue; }

    /// The largest inflated size of one array, for all instances.
    static void SetMaxInflatedSize(int64_t pBytes);
    static int64_t GetMaxInflatedSize();

private:
    friend class KPqxFieldValueReader;
    /// Scratch buffers up to this size are kept past their block.
    static constexpr uint32_t kKeptScratchSize = 4096;
    /// `Reset` of values that hold memory of their own.
    void ResetHeld();
    /// `IndexBinaryValues` for values in any state and lists of any length.
    bool IndexBinaryValuesFully(int pCount, int pLength, unsigned char *pList, bool pBigEndian, bool pOwnsList);
    /// The layouts of the value codes for indexing a list where every header can be read, one
    /// table per part: the header size (for an unknown code a size past any list, so that the
    /// list is refused as one whose value runs past its end), where the payload length is read
    /// (0 when the header is the whole payload) and the mask that keeps that length (0 then).
    struct IndexLayouts
    {
        int64_t mHeader[256] = {};
        uint8_t mLengthAt[256] = {};
        uint32_t mLengthMask[256] = {};
    };
    static const IndexLayouts cIndexLayouts;
    /// The most a value's header reaches past its code, length included.
    static constexpr int64_t cLongestHeader = 1 + 12;
    /// The starts of the count values of a short list into the values' 16-bit starts, each
    /// checked to lie in the list, from value first at p on.
    bool IndexShortChecked(const unsigned char *pList, int64_t pLength, bool pBigEndian, int pFirst, int pCount,
                           int64_t p);
    /// The same from the first value on, in fewer steps while the longest header fits before the
    /// end of the bytes that can be read (the list's end, or further when the bytes after the
    /// list can be read too): then only the end of each value is compared with the list's, as
    /// the next value starts (the checked form refuses a value past the end, or of an unknown
    /// code, at once, and so does this one one value later, or at the last: the ends only grow,
    /// so a value past the list's end leaves every later end past it too).
    template <bool Swap>
    bool IndexShort(const unsigned char *pList, int64_t pLength, int64_t pReadable, int pCount)
    {
        int64_t p = 0;
        for (int i = 0; i < pCount; ++i) {
            if (p + cLongestHeader > pReadable)
                return IndexShortChecked(pList, pLength, Swap, i, pCount, p);
            const unsigned char lCode = pList[p];
            const int64_t lStart = p + 1;
            uint32_t lLength;
            std::memcpy(&lLength, pList + lStart + cIndexLayouts.mLengthAt[lCode], sizeof lLength);
            if constexpr (Swap)
                lLength = __builtin_bswap32(lLength);
            mShortStarts[i] = uint16_t(lStart);
            p = lStart + cIndexLayouts.mHeader[lCode] + int64_t(lLength & cIndexLayouts.mLengthMask[lCode]);
        }
        return p <= pLength;
    }
    std::string_view GetStringViewSlow(int pIndex, bool pSwap);
    bool InRange(int pIndex) const { return pIndex >= 0 && pIndex < GetValueCount(); }
    /// Where binary value i's payload starts (after its code); i below the count.
    int64_t Start(int pIndex) const
    {
        if (mStride)
            return 1 + int64_t(pIndex) * mStride;
        return mStarts ? mStarts[pIndex] : mShortStarts[pIndex];
    }
    /// The payload of binary value i when it holds at least size bytes; null otherwise.
    const unsigned char *Payload(int pIndex, size_t pSize) const;
    const char *Token(int pIndex) const;
    /// A scratch buffer of at least the size, replacing what the previous one held (kept when
    /// it is large enough, else freed); null when memory runs out.
    unsigned char *NewScratch(size_t pSize);
    /// A binary array value's count, encoding (0 plain, 1 deflated), stored size, size once
    /// decoded and data.
    struct BinaryArrayHeader
    {
        int64_t mCount = 0;
        unsigned char mEncoding = 0;
        int64_t mStored = 0;
        int64_t mRawSize = 0;
        const unsigned char *mData = nullptr;
    };
    /// The header of value pIndex read as an array of the element: false when the value cannot
    /// hold one (no payload, an unknown encoding, no items or too many, stored bytes past the
    /// list, or a compressed size that cannot inflate to the items).
    bool ReadBinaryArrayHeader(KPqxArrayElement pElement, int pIndex, bool pSwap, BinaryArrayHeader &outHeader) const;
    const void *GetBinaryArray(KPqxArrayElement pElement, int pIndex, bool pSwap, KPqxArrayArena *pArena,
                               int &outCount);
    const void *GetTextArray(KPqxArrayElement pElement, int pIndex, const KPqxFieldBlock *pContext,
                             int &outCount);

    /// A decoded array kept for the values' lifetime.
    struct DecodedArray
    {
        int mIndex;
        KPqxArrayElement mElement;
        unsigned char *mData;
        int mCount;
        /// In the context's arena rather than a block of its own.
        bool mInArena;
        /// A block of its own starts this many bytes before the data.
        size_t mHeader;
    };
    /// A buffer for the array being decoded (a previous one dropped), from the arena when there
    /// is one and the array is large; null when memory runs out.
    unsigned char *NewArrayBuffer(size_t pSize, KPqxArrayArena *pArena);
    /// Frees the array being decoded, or gives its room back to the arena it came from.
    void DropPendingArray(KPqxArrayArena *pArena);

    /// What only text values and decoded arrays need, made on first use: most binary records
    /// need none of it, and the values of a large block stay small.
    struct Extra
    {
        /// Text: every token followed by a zero byte, one after the other, and where each starts.
        std::vector<char> mTokenText;
        std::vector<size_t> mTokenStarts;
        /// Text: the token index of each array and the position of its element block.
        std::vector<std::pair<int, uint32_t>> mArrayBlocks;
        std::vector<DecodedArray> mArrays;
        /// Arrays inflated ahead into items of four doubles, not taken yet.
        struct Widened
        {
            int mIndex;
            unsigned char *mItems;
            int mCount;
            /// A block of its own starts this many bytes before the items; 0: the room is not
            /// the values'.
            size_t mHeader;
        };
        std::vector<Widened> mWidened;
    };
    /// Whether value pIndex is held decoded as an array of the element, or inflated ahead into
    /// items of four doubles not taken yet: another decode of it would be wasted.
    bool HoldsDecoded(int pIndex, KPqxArrayElement pElement) const;
    /// Whether the prepared array is value pIndex's: the same count and stored bytes, none
    /// decoded from it yet.
    bool MatchesAhead(const ArrayAhead &pAhead) const;
    /// Frees the blocks of their own of the widened arrays not taken.
    void FreeWidened();
    /// The extra part, made when absent; null when memory runs out.
    Extra *GetExtra();

    std::unique_ptr<Extra> mExtra;
    unsigned char *mPendingArray = nullptr;
    unsigned char *mList = nullptr;
    int mValueCount = 0;
    /// The table of starts; null while they are kept in 16 bits.
    int32_t *mStarts = nullptr;
    /// The starts of a short list, kept in the values rather than allocated: up to 4 as they
    /// are, or up to 8 of a list shorter than 64 KiB in 16 bits each (a property record's).
    static constexpr int kInlineStarts = 4;
    static constexpr int kShortStarts = 8;
    static constexpr int kShortListLength = 0xFFFF;
    union {
        int32_t mInlineStarts[kInlineStarts];
        uint16_t mShortStarts[kShortStarts];
    };
    /// A list of values all of one fixed-size code (value-by-value arrays): the bytes of each,
    /// code included, from which the starts follow without a table; 0 otherwise.
    int32_t mStride = 0;
    bool mOwnsList = false;
    /// The pending array lies in the arena of the read that decodes it.
    bool mPendingInArena = false;
    int mListLength = 0;
    uint32_t mNestedBlock = 0;
    /// The bytes the scratch buffer holds.
    uint32_t mScratchSize = 0;
    unsigned char *mScratch = nullptr;
};

/// One record: its values and the read cursor of the field readers.
struct KPqxFieldInstance
{
    int mValueCursor = 0;
    KPqxFieldValues mValues;
};

/// Reads the values of the file's current record one after the other, each as the file's value
/// reader of its kind reads it (the same result, the record's cursor moved the same way). The
/// common values of a binary record are decoded straight from its bytes: when its block was
/// read, every value was checked to lie inside the record and the next one to follow it, so a
/// value's code is all that is looked at before its bytes. Every other value, and every value
/// of a text record, goes through the file's reader. The record's cursor is held by the reader
/// and handed back when it ends; no other read of the file may come in between.
class KPqxFieldValueReader
{
public:
    explicit KPqxFieldValueReader(KPqxFile &pFile);
    /// The same for the record a walk (`KPqxFieldRecordWalk`) began last, which is the file's
    /// current record, without asking the file for it.
    KPqxFieldValueReader(KPqxFile &pFile, KPqxFieldInstance *pInstance, bool pSwap)
        : mFile(pFile),
          mInstance(pInstance),
          mList(pInstance ? pInstance->mValues.mList : nullptr),
          mCount(mList ? pInstance->mValues.mValueCount : 0),
          mIndex(pInstance ? pInstance->mValueCursor : 0),
          mStart(mIndex >= 0 && mIndex < mCount ? pInstance->mValues.Start(mIndex) : 0),
          mSwap(pSwap)
    {
    }
    ~KPqxFieldValueReader()
    {
        if (mInstance)
            mInstance->mValueCursor = mIndex;
    }
    KPqxFieldValueReader(const KPqxFieldValueReader &) = delete;
    KPqxFieldValueReader &operator=(const KPqxFieldValueReader &) = delete;

    /// As `KPqxFile::FieldReadStringView`; the flag tells whether the text is seen where the
    /// container holds it (valid until the block ends) rather than in the record's scratch room.
    std::string_view StringView(bool &outHeld)
    {
        if (mIndex < mCount && mList[mStart - 1] == 'S') {
            const int64_t lLength = int32_t(Read<uint32_t>(mList + mStart));
            const unsigned char *lText = mList + mStart + 4;
            if (lLength == 0 || !KPqxFieldValues::HoldsZero(lText, size_t(lLength))) {
                Next(4 + lLength);
                outHeld = true;
                return std::string_view(reinterpret_cast<const char *>(lText), size_t(lLength));
            }
        }
        return StringViewSlow(outHeld);
    }
    /// Up to count texts as `StringView` reads them, as long as each is seen where the container
    /// holds it; stops before the first that is not. Answers how many were read.
    int StringViewsHeld(std::string_view *outTexts, int pCount)
    {
        // The cursor is kept here while the texts are read.
        const int lLast = std::min(mIndex + pCount, mCount);
        int lIndex = mIndex;
        int64_t lStart = mStart;
        for (; lIndex < lLast && mList[lStart - 1] == 'S'; ++lIndex) {
            const int64_t lLength = int32_t(Read<uint32_t>(mList + lStart));
            const unsigned char *lText = mList + lStart + 4;
            if (lLength != 0 && KPqxFieldValues::HoldsZero(lText, size_t(lLength)))
                break;
            *outTexts++ = std::string_view(reinterpret_cast<const char *>(lText), size_t(lLength));
            lStart += 4 + lLength + 1;
        }
        const int lRead = lIndex - mIndex;
        mIndex = lIndex;
        mStart = lStart;
        return lRead;
    }
    /// In a binary record, the code of the value at the cursor, with the count of the list's
    /// bytes from there on; null (and 0) for a text record or past the last value.
    const unsigned char *Here(size_t &outAvailable) const
    {
        if (mIndex >= mCount) {
            outAvailable = 0;
            return nullptr;
        }
        outAvailable = size_t(mInstance->mValues.mListLength - (mStart - 1));
        return mList + mStart - 1;
    }
    /// The values after the cursor.
    int Left() const { return mCount - mIndex; }
    bool Swapped() const { return mSwap; }
    /// On past the count of values at the cursor that fill the size bytes from `Here`, as reading
    /// them would move it; the caller knows they do.
    void Pass(int pCount, size_t pSize)
    {
        mIndex += pCount;
        mStart += int64_t(pSize);
    }
    /// As `KPqxFile::FieldReadInt`.
    int Int()
    {
        if (mIndex < mCount && mList[mStart - 1] == 'I') {
            const int lValue = int32_t(Read<uint32_t>(mList + mStart));
            Next(4);
            return lValue;
        }
        return IntSlow();
    }
    /// As `KPqxFile::FieldReadDouble`.
    double Double()
    {
        if (mIndex < mCount && mList[mStart - 1] == 'D') {
            const double lValue = KPqxFieldValues::FlushDouble(std::bit_cast<double>(Read<uint64_t>(mList + mStart)));
            Next(8);
            return lValue;
        }
        return DoubleSlow();
    }
    /// As `KPqxFile::FieldReadDoubles`.
    void Doubles(double *outValues, int pCount)
    {
        // The cursor is kept here while the values are 'D' ones.
        int i = 0;
        if (pCount > 0 && mIndex < mCount) {
            const int lLast = std::min(mIndex + pCount, mCount);
            int lIndex = mIndex;
            int64_t lStart = mStart;
            for (; lIndex < lLast && mList[lStart - 1] == 'D'; ++lIndex, lStart += 9)
                outValues[i++] = KPqxFieldValues::FlushDouble(std::bit_cast<double>(Read<uint64_t>(mList + lStart)));
            mIndex = lIndex;
            mStart = lStart;
        }
        for (; i < pCount; ++i)
            outValues[i] = Double();
    }

private:
    template <typename T>
    T Read(const unsigned char *pBytes) const
    {
        T lValue;
        std::memcpy(&lValue, pBytes, sizeof lValue);
        if constexpr (sizeof(T) == 4)
            return mSwap ? __builtin_bswap32(lValue) : lValue;
        else
            return mSwap ? __builtin_bswap64(lValue) : lValue;
    }
    /// On to the value after the current one, whose payload has the size.
    void Next(int64_t pSize)
    {
        mStart += pSize + 1;
        ++mIndex;
    }
    /// The value at the cursor through the file's reader.
    std::string_view StringViewSlow(bool &outHeld);
    int IntSlow();
    double DoubleSlow();
    /// The record's cursor given to the file, and taken back after its read.
    void Hand();
    void TakeBack();

    // Each set once by the constructor.
    KPqxFile &mFile;
    KPqxFieldInstance *mInstance;
    const unsigned char *mList;
    /// The values decoded here: a binary record's count, 0 otherwise.
    int mCount;
    int mIndex;
    /// Where the payload of the value at the cursor starts, below the count.
    int64_t mStart;
    bool mSwap;
};

/// All records of one name in a block, in file order.
class KPqxFieldInstances
{
public:
    KPqxFieldInstances() = default;
    ~KPqxFieldInstances();
    KPqxFieldInstances(const KPqxFieldInstances &) = delete;
    KPqxFieldInstances &operator=(const KPqxFieldInstances &) = delete;
    /// Empties the field as a new one is, keeping its instances' room for the next block.
    void Reset();

    /// Appends an empty instance: its index, or -1 (nothing added) when memory runs out.
    int AddInstance()
    {
        if (mCount == mCapacity)
            return AddChunk() ? AddInstance() : -1;
        mLastAdded = mCount++;
        return mLastAdded;
    }
    /// The same answering the instance added; null when memory runs out.
    KPqxFieldInstance *AddInstanceEntry()
    {
        if (mCount == mCapacity && !AddChunk())
            return nullptr;
        mLastAdded = mCount++;
        return InstanceAt(mLastAdded);
    }
    int GetCount() const { return mCount; }
    KPqxFieldInstance *GetInstance(int pIndex) const
    {
        return pIndex < 0 || pIndex >= mCount ? nullptr : InstanceAt(pIndex);
    }
    /// The instance of an index known to be below the count.
    KPqxFieldInstance *InstanceAt(int pIndex) const
    {
        const unsigned lPlace = unsigned(pIndex) + 1;
        const int lChunk = std::bit_width(lPlace) - 1;
        return &mChunks[size_t(lChunk)][lPlace - (1u << lChunk)];
    }
    /// The instance added last; null while empty.
    KPqxFieldInstance *GetLastAdded() const { return GetInstance(mLastAdded); }
    int GetCurrent() const { return mCurrent; }
    void SetCurrent(int pIndex) { mCurrent = pIndex; }
    KPqxFieldInstance *GetCurrentInstance() const { return GetInstance(mCurrent); }

private:
    /// Adds the next chunk; false when memory runs out or the chunks are all there.
    bool AddChunk();

    /// The instances in chunks that double in size (1, 2, 4, ...); an instance never moves.
    std::vector<KPqxFieldInstance *> mChunks;
    /// The instances the chunks hold.
    int mCapacity = 0;
    int mCount = 0;
    int mLastAdded = -1;
    int mCurrent = 0;
};

/// Begins the records of one field of the file's current block one after the other: `Begin`
/// does what `KPqxFile::FieldReadBeginAt` with the field's index does, `End` what
/// `KPqxFile::FieldReadEnd` does, leaving the file in the same state, without going through the
/// file while its current block is the one the walk started in (through the file otherwise).
/// Value readers made from the walk's record (`MakeValueReader`) need not ask the file for it.
class KPqxFieldRecordWalk
{
public:
    KPqxFieldRecordWalk(KPqxFile &pFile, int pFieldIndex);
    /// The walk of the field of the name in the file's current block, found once: its index is
    /// `KPqxFile::FieldGetIndex`'s and its count `KPqxFile::FieldGetInstanceCount`'s.
    KPqxFieldRecordWalk(KPqxFile &pFile, const char *pName);
    KPqxFieldRecordWalk(const KPqxFieldRecordWalk &) = delete;
    KPqxFieldRecordWalk &operator=(const KPqxFieldRecordWalk &) = delete;

    bool Begin(int pInstance)
    {
        if (*mCurrentBlock != mBlock || !mField)
            return BeginThroughFile(pInstance);
        mBlock->SetCurrentFieldIndex(mFieldIndex);
        const int lCount = mField->GetCount();
        if (pInstance < 0 || pInstance >= lCount) {
            *mReadInstance = mField->GetCurrentInstance();
            return false;
        }
        mField->SetCurrent(pInstance);
        KPqxFieldInstance *lInstance = mField->InstanceAt(pInstance);
        lInstance->mValueCursor = 0;
        *mReadInstance = lInstance;
        return true;
    }
    void End()
    {
        // The block's current field is still the walk's, as a record's reads leave it.
        if (*mCurrentBlock != mBlock || !mField || mBlock->GetCurrentFieldIndex() != mFieldIndex)
            return EndThroughFile();
        const int lCount = mField->GetCount();
        const int lNext = mField->GetCurrent() + 1;
        if (lNext <= lCount)
            mField->SetCurrent(lNext);
        *mReadInstance = mField->GetCurrentInstance();
    }
    /// The records of the field when the walk started; 0 without the field.
    int Count() const { return mStartCount; }
    /// The place of the record begun last among the field's records; -1 without the field.
    int Place() const { return mField ? mField->GetCurrent() : -1; }
    /// The file's current record (null without one) and a value reader over it.
    KPqxFieldInstance *Current() const { return *mReadInstance; }
    KPqxFieldValueReader MakeValueReader() const { return KPqxFieldValueReader(mFile, *mReadInstance, mSwap); }

private:
    bool BeginThroughFile(int pInstance);
    void EndThroughFile();

    KPqxFile &mFile;
    /// The file's innermost block and current record, where the file keeps them.
    KPqxFieldBlock *const *mCurrentBlock;
    KPqxFieldInstance **mReadInstance;
    /// The block the walk started in and the field there (null when it has none of the index).
    KPqxFieldBlock *mBlock;
    int mFieldIndex;
    KPqxFieldInstances *mField;
    int mStartCount;
    bool mSwap;
};

} // namespace pqxsdk_2012_0
