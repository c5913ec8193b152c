#pragma once
/// \file KPqxFieldBlock.h
/// The reader of one block of a container file: a table of fields (names compared ignoring
/// case, kept sorted), each with its instances, their values and the file position of each
/// instance's nested block. Binary blocks are read from their records in two passes over the
/// end offsets, their value lists in place when the stream shows the block's bytes (a memory
/// file); text blocks are gathered line by line, each nested block replaced by a
/// marker, and split into names, values and markers.
///
/// Everything read from the file is checked before it is used: end offsets must increase and
/// stay inside the block's limit (the end of the enclosing record, or of the file), value
/// lists inside their records, markers of nested text blocks cannot be written by the file.
/// A text block that the stream ends in before its closing brace (or inside one of its nested
/// blocks), and a top level holding a closing brace of no block, are damaged: the file was
/// cut or its braces do not balance. Failures answer false and leave no exception.
///
/// Block readers form a chain: a block owns the child entered last and knows its parent. A
/// child left is kept, emptied, for the next child entered: its field table, its fields'
/// instances and its text buffer are reused from block to block instead of made again.

#include "fileio/KPqxArrayArena.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxArraysAhead;
class KPqxFieldInstances;
class KPqxFieldValues;
class KPqxStream;

/// Takes the values of a text block's first instance while that is the block's only one, in
/// place of the instance: an array's elements are converted as they are read.
class KPqxTextValueSink
{
public:
    virtual ~KPqxTextValueSink() = default;
    /// One value, escapes undone; false when memory runs out.
    virtual bool Value(std::string_view pText) = 0;
};

class KPqxFieldBlock
{
public:
    /// Binary blocks larger than this read their value lists into chunks of at most this size
    /// instead of one buffer for all, which their nested blocks do not share.
    static constexpr int64_t kMaxBlockBuffer = 0xFA00000;
    static constexpr int kLineSize = 6144;
    static constexpr int kInitialTextSize = 10240;

    /// A block starting at the stream position. A binary block given a buffer (a part of its
    /// parent's) reads its value lists into it and does not own it. A limit of 0 means the
    /// end of the stream.
    KPqxFieldBlock(KPqxStream *pStream, uint32_t pBlockStart, bool pBinary, bool pBigEndian,
                   unsigned char *pSharedBuffer = nullptr, uint64_t pSharedCapacity = 0, uint64_t pLimit = 0);
    ~KPqxFieldBlock();
    KPqxFieldBlock(const KPqxFieldBlock &) = delete;
    KPqxFieldBlock &operator=(const KPqxFieldBlock &) = delete;

    /// A new block, null when memory runs out.
    static KPqxFieldBlock *Create(KPqxStream *pStream, uint32_t pBlockStart, bool pBinary, bool pBigEndian,
                                  unsigned char *pSharedBuffer = nullptr, uint64_t pSharedCapacity = 0,
                                  uint64_t pLimit = 0);

    /// Reads the block; true when it could be read whole (a closed stream reads as empty).
    bool Parse();
    bool ParseBinary();
    bool ParseAscii();
    /// Makes the nested block of the first field the block read next when that field is
    /// called the name. Binary: after receives the position that follows the first record
    /// (past the null record when it follows directly).
    bool FindSection(const char *pName, uint32_t &outAfter);

    /// The reader of the nested block at start, owned by this one (a previous child is
    /// destroyed first); null when memory runs out. A binary child may not pass the end of the
    /// record whose nested block starts there.
    KPqxFieldBlock *CreateChildBlock(uint32_t pStart);
    void DestroyChildBlock();
    KPqxFieldBlock *GetChild() const { return mChild; }
    /// Binary: the end of the record whose nested block starts there (the block's limit when
    /// no record's does), which a reader of that block may not pass.
    uint64_t NestedLimit(uint32_t pStart) const;

    /// The arrays of this block and its nested blocks inflating ahead, started while this block
    /// was read; null when none were. They are waited for before the block is emptied.
    KPqxArraysAhead *GetArraysAhead() const { return mArraysAhead.get(); }
    /// The same, made when absent; null when memory runs out.
    KPqxArraysAhead *MakeArraysAhead();
    /// Destroys the child, and moves the field index and every field's instance to the first.
    void Rewind();

    /// The field of the name, created when absent, with a new instance added; null when memory
    /// runs out.
    KPqxFieldInstances *GetField(const char *pName);
    /// The field of the name, writing its index in the table; null and -1 when absent.
    KPqxFieldInstances *FindField(const char *pName, int *outIndex = nullptr);
    int GetFieldCount() const;
    KPqxFieldInstances *GetFieldByIndex(int pIndex) const
    {
        return pIndex >= 0 && pIndex < mFieldCount ? mFields[size_t(pIndex)].mField : nullptr;
    }
    const char *GetFieldNameByIndex(int pIndex) const;
    void SetCurrentFieldIndex(int pIndex) { mCurrentField = pIndex; }
    int GetCurrentFieldIndex() const { return mCurrentField; }
    KPqxFieldInstances *GetCurrentField() const { return GetFieldByIndex(mCurrentField); }
    KPqxFieldBlock *GetParent() const { return mParent; }
    void SetParent(KPqxFieldBlock *pParent) { mParent = pParent; }

    /// Text: the sink that takes the values of the first instance (see `KPqxTextValueSink`);
    /// null, the default, keeps them in the instance.
    void SetValueSink(KPqxTextValueSink *pSink) { mValueSink = pSink; }

    KPqxStream *GetStream() const { return mStream; }
    /// Where the values read with this block as context keep their large decoded arrays; they
    /// stay valid as long as the block.
    KPqxArrayArena &GetArrayArena() const { return mArrayArena; }
    uint32_t GetBlockStart() const { return mBlockStart; }
    /// Binary: the position after the block's null record once it was read; 0 before.
    uint64_t GetBlockEnd() const { return mBlockEnd; }
    bool IsBinary() const { return mBinary; }
    bool IsBigEndian() const { return mBigEndian; }

private:
    enum class TokenKind
    {
        eValue,
        eName,
        eMarker
    };
    struct Token
    {
        TokenKind mKind = TokenKind::eValue;
        /// The token's text in the block text, valid until the next token is read.
        std::string_view mText;
        bool mQuoted = false;
        /// A bare part of the text may hold an escape ('&'); quoted parts are not scanned.
        bool mEscaped = false;
    };
    /// A nested binary block and the end of its record.
    struct NestedRange
    {
        uint32_t mStart;
        uint32_t mEnd;
    };

    /// One field of the table: its name and its instances (kept for reuse past the count).
    struct FieldSlot
    {
        std::string mName;
        KPqxFieldInstances *mField = nullptr;
    };

    /// Sets the block up as the constructor does; the block must be empty (new or recycled).
    void Init(KPqxStream *pStream, uint32_t pBlockStart, bool pBinary, bool pBigEndian, unsigned char *pSharedBuffer,
              uint64_t pSharedCapacity, uint64_t pLimit);
    /// Empties the block as a new one is, keeping what can serve the next block: the field
    /// table and its instances, a small text buffer.
    void Recycle();
    /// The index of the field of the name in the table, or -1.
    int FindFieldIndex(std::string_view pName);
    /// The first place in the table whose name does not order before the name.
    int FieldLowerBound(std::string_view pName) const;
    /// `GetField` for a name of no zero byte.
    KPqxFieldInstances *GetField(std::string_view pName);
    /// The stream's end, the stream's position left as it was and its error cleared.
    uint64_t StreamEnd() const;
    /// The stream's end, or the block's limit before it.
    uint64_t StreamLimit() const;
    bool ReadRecordHeader(uint32_t &outEnd, uint32_t &outCount, uint32_t &outLength, uint8_t &outNameLength);
    /// The header at the bytes.
    void ReadRecordHeader(const unsigned char *pHeader, uint32_t &outEnd, uint32_t &outCount, uint32_t &outLength,
                          uint8_t &outNameLength) const;
    /// Notes the nested block of a record whose values end before the record does.
    bool NoteNestedBlock(KPqxFieldValues &pInstance, uint64_t pNestedStart, uint32_t pEnd);
    /// `ParseBinary` on the bytes of a memory file from the block's start to the limit.
    bool ParseBinaryInPlace(const unsigned char *pBytes, uint64_t pLimit);
    /// Room for a value list of the length in the block's list chunks; null when memory runs
    /// out. The block left is the size of the block from the list's record on.
    unsigned char *TakeListSpace(uint32_t pLength, uint64_t pBlockLeft);
    /// Text: whether the byte before the block's start is an opening brace, which a nested
    /// block has and a section's top level has not.
    bool OpensWithBrace() const;
    /// Text: the stream at the block's start, the text empty, the block's kind noted.
    void StartText();
    /// Gathers the block's text when all of it was read; false when the block cannot be read
    /// whole (see `mBroken`).
    bool FillAsciiText();
    bool AppendText(const char *pText, size_t pSize);
    bool AppendPiece(const char *pText, size_t pSize, bool pIndented);
    /// The next token of the block text; false when no text is left.
    bool NextToken(Token &outToken, TokenKind &pPrevious);
    void ClearText();
    /// The position a marker's text gives: 0 unless it is a decimal position after the block's
    /// start and inside the file.
    uint32_t MarkerPosition(std::string_view pText) const;

    int mCurrentField = 0;
    /// The fields ordered by name ignoring ASCII case; the slots from the count on are spare.
    std::vector<FieldSlot> mFields;
    int mFieldCount = 0;
    /// The field found or added last: records of one name usually follow each other.
    int mLastField = -1;
    KPqxStream *mStream;
    uint32_t mBlockStart;
    bool mBinary;
    bool mBigEndian;
    uint64_t mLimit;
    unsigned char *mBuffer = nullptr;
    uint64_t mCapacity = 0;
    uint32_t mPosition = 0;
    uint32_t mTextLength = 0;
    static constexpr uint32_t kNoSeparator = UINT32_MAX;
    /// Text: where the look-ahead for a name's colon stopped last (kNoSeparator: none yet).
    uint32_t mSeparatorAt = kNoSeparator;
    bool mOwnsBuffer = true;
    bool mComplete = false;
    /// Text: the block starts after an opening brace and must end with its closing brace.
    bool mEnclosed = false;
    /// Text: the block cannot be read whole: the stream ends before its closing brace or inside
    /// a nested block, a top level holds a closing brace of no block, or memory ran out.
    bool mBroken = false;
    uint64_t mFileEnd = 0;
    /// Binary: the stream's end once the block was seen in the stream's memory, handed to the
    /// children; 0 otherwise.
    uint64_t mStreamEnd = 0;
    uint64_t mBlockEnd = 0;
    std::vector<NestedRange> mNested;
    std::vector<unsigned char *> mListChunks;
    uint64_t mChunkSize = 0;
    uint64_t mChunkUsed = 0;
    KPqxFieldBlock *mChild = nullptr;
    /// The child left last, emptied, for the next child entered.
    KPqxFieldBlock *mSpare = nullptr;
    KPqxFieldBlock *mParent = nullptr;
    KPqxTextValueSink *mValueSink = nullptr;
    /// Ends after the fields, whose values may point into it.
    mutable KPqxArrayArena mArrayArena;
    /// Ended first, in `Recycle` and the destructor: its threads read the block's lists and
    /// write into its arena.
    std::unique_ptr<KPqxArraysAhead> mArraysAhead;
};

} // namespace pqxsdk_2012_0
