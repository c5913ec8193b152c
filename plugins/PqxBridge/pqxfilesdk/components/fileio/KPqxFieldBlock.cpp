// The block reader: binary records in two passes, text blocks gathered with markers for their
// nested blocks and split into names, values and markers.
#include "fileio/KPqxFieldBlock.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"
#include "fileio/KPqxArraysAhead.h"
#include "fileio/KPqxByteSwap.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

namespace pqxsdk_2012_0 {

namespace {

/// Introduces the markers of nested text blocks; never left in text read from the file.
constexpr char kPqxMarkerIntroducer = '\x01';
constexpr int kPqxRecordHeaderSize = 13;

bool PqxBlockIsSpace(char pChar)
{
    return pChar == ' ' || pChar == '\t' || pChar == '\n' || pChar == '\r' || pChar == '\v' || pChar == '\f';
}

/// For each byte, whether the tokenizer must look at it rather than take it as part of a bare
/// token: quotes, separators, colons, blanks, the marker introducer, zero and bytes from 0x80,
/// and '&', which may start an escape.
constexpr std::array<bool, 256> kPqxTokenStops = [] {
    std::array<bool, 256> lStops{};
    for (const unsigned char c : {'"', ',', '\n', '\r', ':', ' ', '\t', '\v', '\f', '&', '\0'})
        lStops[c] = true;
    lStops[static_cast<unsigned char>(kPqxMarkerIntroducer)] = true;
    for (int c = 0x80; c < 0x100; ++c)
        lStops[size_t(c)] = true;
    return lStops;
}();

/// The bytes that end the look-ahead for the colon of a name holding blanks: line breaks,
/// quotes, separators, colons, the marker introducer and zero.
constexpr std::array<bool, 256> kPqxNameRunStops = [] {
    std::array<bool, 256> lStops{};
    for (const unsigned char c : {'\n', '\r', '"', ',', '@', ':', '\0'})
        lStops[c] = true;
    lStops[static_cast<unsigned char>(kPqxMarkerIntroducer)] = true;
    return lStops;
}();

/// Whether the field name is the text byte for byte.
inline bool PqxBlockSameName(const std::string &pName, std::string_view pText)
{
    const size_t lSize = pText.size();
    return pName.size() == lSize &&
           (lSize == 0 || (pName[0] == pText[0] && (lSize == 1 || std::memcmp(pName.data() + 1, pText.data() + 1, lSize - 1) == 0)));
}

/// Orders two names as `KPqxCompareNoCase` orders them as texts: ASCII letters ignoring case.
int PqxBlockCompareNames(std::string_view pLeft, std::string_view pRight)
{
    const size_t lShorter = std::min(pLeft.size(), pRight.size());
    for (size_t i = 0; i < lShorter; ++i) {
        const unsigned char a = static_cast<unsigned char>(pLeft[i]);
        const unsigned char b = static_cast<unsigned char>(pRight[i]);
        if (a == b)
            continue;
        const int lDifference = int(a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) - int(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
        if (lDifference)
            return lDifference;
    }
    return pLeft.size() < pRight.size() ? -1 : pLeft.size() > pRight.size() ? 1 : 0;
}

void PqxBlockReplaceAll(std::string &pText, const char *pFrom, char pTo)
{
    const size_t lFromSize = std::strlen(pFrom);
    size_t lAt = pText.find(pFrom);
    if (lAt == std::string::npos)
        return;
    std::string lOut;
    size_t lDone = 0;
    for (; lAt != std::string::npos; lAt = pText.find(pFrom, lDone)) {
        lOut.append(pText, lDone, lAt - lDone);
        lOut += pTo;
        lDone = lAt + lFromSize;
    }
    lOut.append(pText, lDone, std::string::npos);
    pText.swap(lOut);
}

/// Undoes the escapes the text writer puts in values.
void PqxBlockUnescape(std::string &pText)
{
    if (pText.find('&') == std::string::npos)
        return;
    PqxBlockReplaceAll(pText, "&quot;", '"');
    PqxBlockReplaceAll(pText, "&lf;", '\n');
    PqxBlockReplaceAll(pText, "&cr;", '\r');
}

} // namespace

KPqxFieldBlock::KPqxFieldBlock(KPqxStream *pStream, uint32_t pBlockStart, bool pBinary, bool pBigEndian,
                               unsigned char *pSharedBuffer, uint64_t pSharedCapacity, uint64_t pLimit)
{
    Init(pStream, pBlockStart, pBinary, pBigEndian, pSharedBuffer, pSharedCapacity, pLimit);
}

void KPqxFieldBlock::Init(KPqxStream *pStream, uint32_t pBlockStart, bool pBinary, bool pBigEndian,
                          unsigned char *pSharedBuffer, uint64_t pSharedCapacity, uint64_t pLimit)
{
    mStream = pStream;
    mBlockStart = pBlockStart;
    mBinary = pBinary;
    mBigEndian = pBigEndian;
    mLimit = pLimit;
    if (pBinary) {
        if (mOwnsBuffer && mBuffer) {
            // A text buffer kept by a recycled block.
            KPqxMemFree(mBuffer);
            mBuffer = nullptr;
            mCapacity = 0;
        }
        if (pSharedBuffer) {
            mBuffer = pSharedBuffer;
            mCapacity = pSharedCapacity;
            mOwnsBuffer = false;
        }
        return;
    }
    if (!mBuffer) {
        mBuffer = static_cast<unsigned char *>(KPqxMemAlloc(kInitialTextSize));
        mCapacity = mBuffer ? kInitialTextSize : 0;
    }
    if (mBuffer)
        mBuffer[0] = 0;
}

KPqxFieldBlock::~KPqxFieldBlock()
{
    mArraysAhead.reset();
    DestroyChildBlock();
    delete mSpare;
    if (mOwnsBuffer)
        KPqxMemFree(mBuffer);
    for (unsigned char *lChunk : mListChunks)
        KPqxMemFree(lChunk);
    for (const FieldSlot &lSlot : mFields)
        delete lSlot.mField;
}

void KPqxFieldBlock::Recycle()
{
    mArraysAhead.reset();
    // The child first: it is kept as this block's spare.
    DestroyChildBlock();
    for (int i = 0; i < mFieldCount; ++i)
        mFields[size_t(i)].mField->Reset();
    mFieldCount = 0;
    mLastField = -1;
    mCurrentField = 0;
    // The values no longer point into the arena: it ends as with the block.
    mArrayArena.~KPqxArrayArena();
    new (&mArrayArena) KPqxArrayArena;
    // A text buffer of the initial size is kept; any other buffer is the block's own size.
    if (!mOwnsBuffer || mBinary || mCapacity != uint64_t(kInitialTextSize)) {
        if (mOwnsBuffer)
            KPqxMemFree(mBuffer);
        mBuffer = nullptr;
        mCapacity = 0;
    }
    mOwnsBuffer = true;
    for (unsigned char *lChunk : mListChunks)
        KPqxMemFree(lChunk);
    mListChunks.clear();
    mChunkSize = 0;
    mChunkUsed = 0;
    mNested.clear();
    mPosition = 0;
    mTextLength = 0;
    mComplete = false;
    mEnclosed = false;
    mBroken = false;
    mFileEnd = 0;
    mStreamEnd = 0;
    mBlockEnd = 0;
    mParent = nullptr;
    mValueSink = nullptr;
}

KPqxFieldBlock *KPqxFieldBlock::Create(KPqxStream *pStream, uint32_t pBlockStart, bool pBinary, bool pBigEndian,
                                       unsigned char *pSharedBuffer, uint64_t pSharedCapacity, uint64_t pLimit)
{
    return new (std::nothrow)
        KPqxFieldBlock(pStream, pBlockStart, pBinary, pBigEndian, pSharedBuffer, pSharedCapacity, pLimit);
}

bool KPqxFieldBlock::Parse()
{
    mArraysAhead.reset();
    return mBinary ? ParseBinary() : ParseAscii();
}

uint64_t KPqxFieldBlock::StreamEnd() const
{
    const int64_t lHere = mStream->Tell();
    uint64_t lEnd = 0;
    if (mStream->Seek(eKPqxSeekEnd, 0) == 0) {
        const int64_t lTell = mStream->Tell();
        lEnd = lTell > 0 ? uint64_t(lTell) : 0;
    }
    mStream->ClearError();
    mStream->SetPosition(lHere);
    return lEnd;
}

uint64_t KPqxFieldBlock::StreamLimit() const
{
    const uint64_t lEnd = StreamEnd();
    return mLimit ? std::min(mLimit, lEnd) : lEnd;
}

bool KPqxFieldBlock::ReadRecordHeader(uint32_t &outEnd, uint32_t &outCount, uint32_t &outLength,
                                      uint8_t &outNameLength)
{
    unsigned char lHeader[kPqxRecordHeaderSize];
    if (mStream->Read(lHeader, sizeof lHeader) != sizeof lHeader)
        return false;
    ReadRecordHeader(lHeader, outEnd, outCount, outLength, outNameLength);
    return true;
}

void KPqxFieldBlock::ReadRecordHeader(const unsigned char *pHeader, uint32_t &outEnd, uint32_t &outCount,
                                      uint32_t &outLength, uint8_t &outNameLength) const
{
    uint32_t lWords[3];
    std::memcpy(lWords, pHeader, sizeof lWords);
    outEnd = KPqxToFileOrder(lWords[0], mBigEndian);
    outCount = KPqxToFileOrder(lWords[1], mBigEndian);
    outLength = KPqxToFileOrder(lWords[2], mBigEndian);
    outNameLength = pHeader[12];
}

bool KPqxFieldBlock::NoteNestedBlock(KPqxFieldValues &pInstance, uint64_t pNestedStart, uint32_t pEnd)
{
    if (pNestedStart >= pEnd)
        return true;
    pInstance.SetNestedBlock(uint32_t(pNestedStart));
    try {
        mNested.push_back({uint32_t(pNestedStart), pEnd});
    } catch (...) {
        return false;
    }
    return true;
}

bool KPqxFieldBlock::ParseBinary()
{
    if (!mStream || !mStream->IsOpen())
        return true;
    // The nested block of a block seen in memory is in the same memory, whose size does not
    // change while it is read: the stream's end is the one the parent found. Finding it again
    // would leave the stream's position as it was and its error cleared.
    uint64_t lStreamEnd = mStreamEnd;
    if (lStreamEnd)
        mStream->ClearError();
    else
        lStreamEnd = StreamEnd();
    const uint64_t lLimit = mLimit ? std::min(mLimit, lStreamEnd) : lStreamEnd;
    // A block of a memory file, or of a disk file read whole, is read from the file's bytes,
    // without going through the stream; one given the rest of its parent's buffer (a parent
    // read through the stream before the file was read whole) then leaves it unused.
    if ((!mBuffer || !mOwnsBuffer) && lLimit > mBlockStart)
        if (const unsigned char *lBytes = mStream->View(int64_t(mBlockStart), size_t(lLimit - mBlockStart))) {
            if (!mOwnsBuffer) {
                mBuffer = nullptr;
                mCapacity = 0;
            }
            mStreamEnd = lStreamEnd;
            return ParseBinaryInPlace(lBytes, lLimit);
        }
    mStreamEnd = 0;
    uint32_t lEnd = 0;
    uint32_t lCount = 0;
    uint32_t lLength = 0;
    uint8_t lNameLength = 0;
    // First pass: the end offsets must lead forward, record by record, to the null record.
    uint64_t lAt = mBlockStart;
    for (;;) {
        if (mStream->SetPosition(int64_t(lAt)) != 0 || !ReadRecordHeader(lEnd, lCount, lLength, lNameLength))
            return false;
        if (lEnd == 0)
            break;
        const uint64_t lValues = lAt + kPqxRecordHeaderSize + lNameLength;
        if (lEnd < lValues || lEnd > lLimit || lLength > lEnd - lValues)
            return false;
        lAt = lEnd;
    }
    const uint64_t lNullRecord = lAt;
    if (lNullRecord + kPqxRecordHeaderSize > lLimit)
        return false;
    mBlockEnd = lNullRecord + kPqxRecordHeaderSize;
    const uint64_t lSize = lNullRecord - mBlockStart + 1;
    if (mOwnsBuffer && !mBuffer && lSize <= uint64_t(kMaxBlockBuffer)) {
        mBuffer = static_cast<unsigned char *>(KPqxMemAlloc(size_t(lSize)));
        mCapacity = mBuffer ? lSize : 0;
        KPqxAdviseLargePages(mBuffer, size_t(mCapacity));
    }
    mPosition = 0;
    // Second pass: the names and value lists.
    lAt = mBlockStart;
    char lName[256];
    while (lAt < lNullRecord) {
        if (mStream->SetPosition(int64_t(lAt)) != 0 || !ReadRecordHeader(lEnd, lCount, lLength, lNameLength) ||
            lEnd <= lAt || lEnd > lLimit)
            return false;
        if (mStream->Read(lName, lNameLength) != lNameLength)
            return false;
        lName[lNameLength] = 0;
        const uint64_t lValues = lAt + kPqxRecordHeaderSize + lNameLength;
        if (lLength > lEnd - lValues || lLength > uint32_t(INT32_MAX))
            return false;
        KPqxFieldInstances *lField = GetField(lName);
        if (!lField)
            return false;
        KPqxFieldValues &lInstance = lField->GetLastAdded()->mValues;
        if (lCount != 0) {
            unsigned char *lList = nullptr;
            if (mBuffer) {
                if (uint64_t(mPosition) + lLength > mCapacity)
                    return false;
                lList = mBuffer + mPosition;
                mPosition += lLength;
            } else {
                lList = TakeListSpace(lLength, lNullRecord - lAt);
            }
            if (!lList)
                return false;
            const bool lRead = mStream->Read(lList, lLength) == lLength;
            if (!lInstance.IndexBinaryValues(int(std::min<uint32_t>(lCount, INT32_MAX)), int(lLength), lList,
                                             mBigEndian, false) ||
                !lRead)
                return false;
        }
        if (!NoteNestedBlock(lInstance, lValues + lLength, lEnd))
            return false;
        lAt = lEnd;
    }
    return true;
}

bool KPqxFieldBlock::ParseBinaryInPlace(const unsigned char *pBytes, uint64_t pLimit)
{
    // The checks of reading through the stream, on the bytes from the block's start to the
    // limit, in one pass: a record is taken as soon as its header passed the checks that the
    // stream's first pass makes. A block that fails is dropped by every caller, so what the
    // records before the failure added does not matter. A header that does not fit before the
    // limit fails as it does there.
    const uint64_t lStart = mBlockStart;
    uint32_t lWords[3];
    uint64_t lAt = lStart;
    // Where reading through the stream leaves it: after the last name, or the null record.
    uint64_t lLeftAt = 0;
    bool lRecords = false;
    for (;;) {
        if (lAt + kPqxRecordHeaderSize > pLimit)
            return false;
        const unsigned char *lRecord = pBytes + (lAt - lStart);
        std::memcpy(lWords, lRecord, sizeof lWords);
        const uint32_t lEnd = KPqxToFileOrder(lWords[0], mBigEndian);
        if (lEnd == 0)
            break;
        const uint32_t lCount = KPqxToFileOrder(lWords[1], mBigEndian);
        const uint32_t lLength = KPqxToFileOrder(lWords[2], mBigEndian);
        const uint8_t lNameLength = lRecord[12];
        const uint64_t lValues = lAt + kPqxRecordHeaderSize + lNameLength;
        // The end leads forward and the values lie inside the record (so before the null
        // record, which follows every record's end).
        if (lEnd < lValues || lEnd > pLimit || lLength > lEnd - lValues || lLength > uint32_t(INT32_MAX))
            return false;
        // The name ends at its first zero byte, as a text does. A field's name holds no zero
        // byte: name bytes equal to the name of the record before's field are that field.
        const char *lNameBytes = reinterpret_cast<const char *>(lRecord + kPqxRecordHeaderSize);
        KPqxFieldInstance *lAdded = nullptr;
        if (mLastField >= 0 && PqxBlockSameName(mFields[size_t(mLastField)].mName,
                                                std::string_view(lNameBytes, lNameLength))) {
            lAdded = mFields[size_t(mLastField)].mField->AddInstanceEntry();
        } else {
            const void *lZero = KPqxFieldValues::FindZero(lNameBytes, lNameLength);
            const std::string_view lName(lNameBytes, lZero ? size_t(static_cast<const char *>(lZero) - lNameBytes)
                                                           : size_t(lNameLength));
            KPqxFieldInstances *lField = GetField(lName);
            lAdded = lField ? lField->GetLastAdded() : nullptr;
        }
        if (!lAdded)
            return false;
        KPqxFieldValues &lInstance = lAdded->mValues;
        if (lCount != 0) {
            // The bytes up to the limit can be read past the list.
            auto *lList = const_cast<unsigned char *>(pBytes) + (lValues - lStart);
            if (!lInstance.IndexBinaryValues(int(std::min<uint32_t>(lCount, INT32_MAX)), int(lLength), lList,
                                             mBigEndian, false, int64_t(pLimit - lValues)))
                return false;
        }
        if (lValues + lLength < lEnd && !NoteNestedBlock(lInstance, lValues + lLength, lEnd))
            return false;
        lLeftAt = lValues;
        lRecords = true;
        lAt = lEnd;
    }
    mBlockEnd = lAt + kPqxRecordHeaderSize;
    mPosition = 0;
    mStream->SetPosition(int64_t(lRecords ? lLeftAt : mBlockEnd));
    return true;
}

unsigned char *KPqxFieldBlock::TakeListSpace(uint32_t pLength, uint64_t pBlockLeft)
{
    if (mListChunks.empty() || uint64_t(mChunkUsed) + pLength > mChunkSize) {
        // A chunk for the rest of the block as far as the block buffer's size allows.
        const uint64_t lSize = std::max<uint64_t>(std::max<uint64_t>(pLength, 1),
                                                  std::min<uint64_t>(pBlockLeft, uint64_t(kMaxBlockBuffer)));
        try {
            mListChunks.reserve(mListChunks.size() + 1);
        } catch (...) {
            return nullptr;
        }
        auto *lChunk = static_cast<unsigned char *>(KPqxMemAlloc(size_t(lSize)));
        if (!lChunk)
            return nullptr;
        KPqxAdviseLargePages(lChunk, size_t(lSize));
        mListChunks.push_back(lChunk);
        mChunkSize = lSize;
        mChunkUsed = 0;
    }
    unsigned char *lList = mListChunks.back() + mChunkUsed;
    mChunkUsed += pLength;
    return lList;
}

void KPqxFieldBlock::ClearText()
{
    mSeparatorAt = kNoSeparator;
    mTextLength = 0;
    mPosition = 0;
    if (mBuffer)
        mBuffer[0] = 0;
}

bool KPqxFieldBlock::AppendText(const char *pText, size_t pSize)
{
    const uint64_t lNeeded = uint64_t(mTextLength) + pSize + 1;
    if (lNeeded > mCapacity) {
        if (lNeeded > uint64_t(INT32_MAX))
            return false;
        uint64_t lCapacity = std::max<uint64_t>(mCapacity, kInitialTextSize);
        while (lCapacity < lNeeded)
            lCapacity *= 2;
        auto *lBuffer = static_cast<unsigned char *>(KPqxMemRealloc(mBuffer, size_t(lCapacity)));
        if (!lBuffer)
            return false;
        mBuffer = lBuffer;
        mCapacity = lCapacity;
    }
    std::memcpy(mBuffer + mTextLength, pText, pSize);
    mTextLength += uint32_t(pSize);
    mBuffer[mTextLength] = 0;
    return true;
}

bool KPqxFieldBlock::AppendPiece(const char *pText, size_t pSize, bool pIndented)
{
    return (!pIndented || AppendText(" ", 1)) && AppendText(pText, pSize);
}

bool KPqxFieldBlock::OpensWithBrace() const
{
    char lBefore = 0;
    return mBlockStart > 0 && mStream->SetPosition(int64_t(mBlockStart) - 1) == 0 && mStream->Read(&lBefore, 1) == 1 &&
           lBefore == '{';
}

void KPqxFieldBlock::StartText()
{
    mFileEnd = StreamLimit();
    mEnclosed = OpensWithBrace();
    mBroken = !mBuffer;
    mStream->SetPosition(mBlockStart);
    mComplete = false;
    ClearText();
}

bool KPqxFieldBlock::FillAsciiText()
{
    if (mComplete || !mBuffer)
        return !mBroken;
    while (mPosition < mTextLength && PqxBlockIsSpace(char(mBuffer[mPosition])))
        ++mPosition;
    if (mPosition < mTextLength)
        return true;
    ClearText();
    char lLine[kLineSize];
    int lDepth = 0;
    for (;;) {
        int64_t s = mStream->Tell();
        if (!mStream->ReadString(lLine, sizeof lLine)) {
            // The stream ends inside a nested block, or before the closing brace of a block
            // that has one: the file was cut.
            if (lDepth > 0 || mEnclosed) {
                mBroken = true;
                mComplete = true;
                return false;
            }
            return true;
        }
        // Most lines hold no quote, brace or marker introducer: found in one scan, which also
        // gives the length.
        const size_t lPlain = std::strcspn(lLine, "\x01\"{}");
        const bool lSpecial = lLine[lPlain] != 0;
        size_t lLength = lSpecial ? lPlain + std::strlen(lLine + lPlain) : lPlain;
        // Markers are introduced by a byte the file itself can never supply.
        if (lSpecial)
            std::replace(lLine + lPlain, lLine + lLength, kPqxMarkerIntroducer, ' ');
        size_t lFirst = 0;
        while (lFirst < lLength && PqxBlockIsSpace(lLine[lFirst]))
            ++lFirst;
        s += int64_t(lFirst);
        const bool lIndented = lFirst > 0;
        const char *lText = lLine + lFirst;
        lLength -= lFirst;
        if (lLength == 0 || lText[0] == ';')
            continue;
        if (!lSpecial) {
            if (lDepth == 0 && !AppendPiece(lText, lLength, lIndented)) {
                mBroken = true;
                mComplete = true;
                return false;
            }
            continue;
        }
        // The braces outside quoted text, in text order; quotes pair up in order, and a last
        // quote without a partner quotes nothing.
        const size_t lQuotes = size_t(std::count(lText, lText + lLength, '"'));
        const size_t lUnpaired = lQuotes % 2 ? size_t(std::strrchr(lText, '"') - lText) : lLength;
        bool lQuoted = false;
        size_t lPiece = 0;
        bool lOk = true;
        for (size_t i = 0; i < lLength && lOk; ++i) {
            const char c = lText[i];
            if (c == '"') {
                if (i != lUnpaired)
                    lQuoted = !lQuoted;
                continue;
            }
            if (lQuoted || (c != '{' && c != '}'))
                continue;
            const size_t lPieceSize = i - lPiece;
            if (c == '{') {
                if (lDepth == 0) {
                    char lMarker[32];
                    const int64_t lPosition = s + int64_t(lPieceSize) + 1;
                    const int lMarkerSize = std::snprintf(lMarker, sizeof lMarker, " %c%lld@", kPqxMarkerIntroducer,
                                                          static_cast<long long>(lPosition));
                    lOk = AppendPiece(lText + lPiece, lPieceSize, lIndented) &&
                          AppendText(lMarker, size_t(lMarkerSize));
                }
                ++lDepth;
            } else {
                if (lDepth == 0)
                    lOk = AppendPiece(lText + lPiece, lPieceSize, lIndented);
                if (--lDepth < 0) {
                    // A section's top level has no closing brace of its own: one there does
                    // not balance.
                    mBroken = mBroken || !lOk || !mEnclosed;
                    mComplete = true;
                    return !mBroken;
                }
            }
            s += int64_t(lPieceSize) + 1;
            lPiece = i + 1;
        }
        if (lOk && lDepth == 0)
            lOk = AppendPiece(lText + lPiece, lLength - lPiece, lIndented);
        if (!lOk) {
            // Out of memory: the block cannot be read whole.
            mBroken = true;
            mComplete = true;
            return false;
        }
    }
}

bool KPqxFieldBlock::NextToken(Token &outToken, TokenKind &pPrevious)
{
    if (!FillAsciiText())
        return false;
    while (mPosition < mTextLength && PqxBlockIsSpace(char(mBuffer[mPosition])))
        ++mPosition;
    if (mPosition >= mTextLength)
        return false;
    const char *lText = reinterpret_cast<const char *>(mBuffer);
    const size_t lLength = mTextLength;
    size_t p = mPosition;
    outToken.mQuoted = false;
    outToken.mEscaped = false;
    if (lText[p] == kPqxMarkerIntroducer) {
        const size_t lStart = ++p;
        while (p < lLength && lText[p] != '@')
            ++p;
        outToken.mKind = TokenKind::eMarker;
        outToken.mText = std::string_view(lText + lStart, p - lStart);
        mPosition = uint32_t(std::min(p + 1, lLength));
        pPrevious = outToken.mKind;
        return true;
    }
    size_t lStart = p;
    size_t lCut = std::string::npos;
    bool lBare = false;
    TokenKind lKind = TokenKind::eValue;
    while (p < lLength) {
        // The ordinary bytes of a bare token in one run.
        const size_t lFrom = p;
        while (p < lLength && !kPqxTokenStops[static_cast<unsigned char>(lText[p])])
            ++p;
        if (p > lFrom)
            lBare = true;
        if (p >= lLength)
            break;
        const char c = lText[p];
        if (c == '&') {
            outToken.mEscaped = true;
            lBare = true;
            ++p;
            continue;
        }
        if (c == '"') {
            const char *lClose = static_cast<const char *>(std::memchr(lText + p + 1, '"', lLength - p - 1));
            const size_t lCloseAt = lClose ? size_t(lClose - lText) : lLength;
            if (!lBare && !outToken.mQuoted)
                lStart = p + 1;
            lCut = lCloseAt;
            outToken.mQuoted = true;
            p = lClose ? lCloseAt + 1 : lLength;
            continue;
        }
        if (c == ',' || c == '\n' || c == '\r' || c == kPqxMarkerIntroducer)
            break;
        if (c == ':') {
            lKind = TokenKind::eName;
            break;
        }
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
            if (lBare && !outToken.mQuoted) {
                // "Name with blanks:" is a name when a colon comes before the next separator.
                // The separator found is kept: the blanks after the following words of the
                // same run find it again without a scan, so a long line is looked at once.
                if (mSeparatorAt == kNoSeparator || mSeparatorAt <= p) {
                    size_t q = p + 1;
                    while (q < lLength && !kPqxNameRunStops[static_cast<unsigned char>(lText[q])])
                        ++q;
                    mSeparatorAt = uint32_t(q);
                }
                const size_t q = mSeparatorAt;
                if (q < lLength && lText[q] == ':') {
                    p = q;
                    lKind = TokenKind::eName;
                }
            }
            break;
        }
        if (c == 0 || static_cast<unsigned char>(c) >= 0x80) {
            lKind = pPrevious;
            break;
        }
        lBare = true;
        ++p;
    }
    const size_t lEnd = lCut != std::string::npos ? lCut : p;
    outToken.mKind = lKind;
    outToken.mText = std::string_view(lText + lStart, lEnd > lStart ? lEnd - lStart : 0);
    // Past the ending character; an introducer starts the next token instead.
    mPosition = uint32_t(p < lLength && lText[p] != kPqxMarkerIntroducer ? p + 1 : std::max(p, size_t(mPosition) + 1));
    pPrevious = lKind;
    return true;
}

uint32_t KPqxFieldBlock::MarkerPosition(std::string_view pView) const
{
    const std::string pText(pView);
    char *lEnd = nullptr;
    const long long lPosition = std::strtoll(pText.c_str(), &lEnd, 10);
    const bool lValid = lEnd && *lEnd == 0 && lPosition > int64_t(mBlockStart) && uint64_t(lPosition) <= mFileEnd &&
                        lPosition <= int64_t(UINT32_MAX);
    return lValid ? uint32_t(lPosition) : 0;
}

bool KPqxFieldBlock::ParseAscii()
{
    if (!mStream || !mStream->IsOpen())
        return true;
    StartText();
    std::string lName;
    std::string lUnescaped;
    KPqxFieldInstances *lField = nullptr;
    TokenKind lPrevious = TokenKind::eValue;
    try {
        Token lToken;
        while (NextToken(lToken, lPrevious)) {
            switch (lToken.mKind) {
            case TokenKind::eValue:
                if (lToken.mText.empty() && !lToken.mQuoted)
                    break;
                if (!lField)
                    lField = GetField(lName.c_str());
                if (!lField)
                    return false;
                if ((lToken.mEscaped || lToken.mQuoted) && lToken.mText.find('&') != std::string_view::npos) {
                    lUnescaped.assign(lToken.mText);
                    PqxBlockUnescape(lUnescaped);
                    lToken.mText = lUnescaped;
                }
                if (mValueSink && mFieldCount == 1 && lField->GetCount() == 1) {
                    if (!mValueSink->Value(lToken.mText))
                        return false;
                } else if (!lField->GetLastAdded()->mValues.AddToken(lToken.mText.data(), lToken.mText.size())) {
                    return false;
                }
                break;
            case TokenKind::eName:
                lName.assign(lToken.mText);
                lField = GetField(lName.c_str());
                if (!lField)
                    return false;
                break;
            case TokenKind::eMarker: {
                if (!lField)
                    lField = GetField(lName.c_str());
                if (!lField)
                    break;
                lField->GetLastAdded()->mValues.SetNestedBlock(MarkerPosition(lToken.mText), true);
                break;
            }
            }
        }
    } catch (...) {
        return false;
    }
    return !mBroken;
}

bool KPqxFieldBlock::FindSection(const char *pName, uint32_t &outAfter)
{
    if (!mStream || !mStream->IsOpen() || !pName)
        return false;
    if (mBinary) {
        const uint64_t lLimit = StreamLimit();
        uint32_t lEnd = 0;
        uint32_t lCount = 0;
        uint32_t lLength = 0;
        uint8_t lNameLength = 0;
        char lName[256];
        if (mStream->SetPosition(mBlockStart) != 0 || !ReadRecordHeader(lEnd, lCount, lLength, lNameLength) ||
            lEnd == 0 || mStream->Read(lName, lNameLength) != lNameLength)
            return false;
        lName[lNameLength] = 0;
        const uint64_t lValues = uint64_t(mBlockStart) + kPqxRecordHeaderSize + lNameLength;
        if (strcasecmp(lName, pName) != 0 || lEnd > lLimit || lValues + lLength >= lEnd)
            return false;
        mBlockStart = uint32_t(lValues + lLength);
        mLimit = lEnd;
        outAfter = lEnd;
        if (mStream->SetPosition(lEnd) == 0 && ReadRecordHeader(lEnd, lCount, lLength, lNameLength) && lEnd == 0)
            outAfter += kPqxRecordHeaderSize;
        return true;
    }
    StartText();
    bool lFound = false;
    try {
        std::string lFirst;
        bool lNamed = false;
        Token lToken;
        TokenKind lPrevious = TokenKind::eValue;
        while (NextToken(lToken, lPrevious)) {
            if (lToken.mKind == TokenKind::eName) {
                if (lNamed)
                    break;
                lFirst.assign(lToken.mText);
                lNamed = true;
            } else if (lToken.mKind == TokenKind::eMarker) {
                const uint32_t lPosition = MarkerPosition(lToken.mText);
                lFound = lPosition != 0 && strcasecmp(lFirst.c_str(), pName) == 0;
                if (lFound)
                    mBlockStart = lPosition;
                break;
            }
        }
    } catch (...) {
        lFound = false;
    }
    ClearText();
    mComplete = false;
    // Nothing is found in a block that cannot be read whole.
    return lFound && !mBroken;
}

uint64_t KPqxFieldBlock::NestedLimit(uint32_t pStart) const
{
    const auto lRange = std::lower_bound(mNested.begin(), mNested.end(), pStart,
                                         [](const NestedRange &r, uint32_t s) { return r.mStart < s; });
    return lRange != mNested.end() && lRange->mStart == pStart ? lRange->mEnd : mLimit;
}

KPqxArraysAhead *KPqxFieldBlock::MakeArraysAhead()
{
    if (!mArraysAhead)
        mArraysAhead.reset(new (std::nothrow) KPqxArraysAhead);
    return mArraysAhead.get();
}

KPqxFieldBlock *KPqxFieldBlock::CreateChildBlock(uint32_t pStart)
{
    DestroyChildBlock();
    uint64_t lLimit = mLimit;
    unsigned char *lShared = nullptr;
    uint64_t lSharedCapacity = 0;
    if (mBinary) {
        lLimit = NestedLimit(pStart);
        if (mBuffer && mPosition <= mCapacity) {
            lShared = mBuffer + mPosition;
            lSharedCapacity = mCapacity - mPosition;
        }
    }
    if (mSpare) {
        mChild = mSpare;
        mSpare = nullptr;
        mChild->Init(mStream, pStart, mBinary, mBigEndian, lShared, lSharedCapacity, lLimit);
    } else {
        mChild = Create(mStream, pStart, mBinary, mBigEndian, lShared, lSharedCapacity, lLimit);
    }
    if (mChild) {
        mChild->SetParent(this);
        mChild->mStreamEnd = mBinary ? mStreamEnd : 0;
    }
    return mChild;
}

void KPqxFieldBlock::DestroyChildBlock()
{
    if (!mChild)
        return;
    if (mSpare) {
        delete mChild;
    } else {
        mChild->Recycle();
        mSpare = mChild;
    }
    mChild = nullptr;
}

void KPqxFieldBlock::Rewind()
{
    DestroyChildBlock();
    mCurrentField = 0;
    for (int i = 0; i < mFieldCount; ++i)
        mFields[size_t(i)].mField->SetCurrent(0);
}

int KPqxFieldBlock::FindFieldIndex(std::string_view pName)
{
    if (mLastField >= 0 && PqxBlockCompareNames(mFields[size_t(mLastField)].mName, pName) == 0)
        return mLastField;
    const int lAt = FieldLowerBound(pName);
    if (lAt == mFieldCount || PqxBlockCompareNames(mFields[size_t(lAt)].mName, pName) != 0)
        return -1;
    mLastField = lAt;
    return lAt;
}

int KPqxFieldBlock::FieldLowerBound(std::string_view pName) const
{
    int lLow = 0, lHigh = mFieldCount;
    while (lLow < lHigh) {
        const int lMiddle = lLow + (lHigh - lLow) / 2;
        if (PqxBlockCompareNames(mFields[size_t(lMiddle)].mName, pName) < 0)
            lLow = lMiddle + 1;
        else
            lHigh = lMiddle;
    }
    return lLow;
}

KPqxFieldInstances *KPqxFieldBlock::GetField(const char *pName)
{
    return pName ? GetField(std::string_view(pName)) : nullptr;
}

KPqxFieldInstances *KPqxFieldBlock::GetField(std::string_view pName)
{
    // Records of one name usually follow each other: the same bytes are the same field.
    if (mLastField >= 0) {
        const FieldSlot &lLast = mFields[size_t(mLastField)];
        if (PqxBlockSameName(lLast.mName, pName))
            return lLast.mField->AddInstance() >= 0 ? lLast.mField : nullptr;
    }
    int lIndex = FindFieldIndex(pName);
    if (lIndex < 0) {
        try {
            if (size_t(mFieldCount) == mFields.size())
                mFields.emplace_back();
            FieldSlot &lSpare = mFields[size_t(mFieldCount)];
            if (!lSpare.mField) {
                lSpare.mField = new (std::nothrow) KPqxFieldInstances;
                if (!lSpare.mField)
                    return nullptr;
            }
            lSpare.mName.assign(pName);
        } catch (...) {
            return nullptr;
        }
        // Into its place by name, after the names that order before it.
        const int lAt = FieldLowerBound(pName);
        std::rotate(mFields.begin() + lAt, mFields.begin() + mFieldCount, mFields.begin() + mFieldCount + 1);
        ++mFieldCount;
        lIndex = lAt;
        mLastField = lAt;
    }
    KPqxFieldInstances *lField = mFields[size_t(lIndex)].mField;
    return lField->AddInstance() >= 0 ? lField : nullptr;
}

KPqxFieldInstances *KPqxFieldBlock::FindField(const char *pName, int *outIndex)
{
    const int lIndex = pName ? FindFieldIndex(pName) : -1;
    if (outIndex)
        *outIndex = lIndex;
    return lIndex >= 0 ? mFields[size_t(lIndex)].mField : nullptr;
}

int KPqxFieldBlock::GetFieldCount() const
{
    return mFieldCount;
}

const char *KPqxFieldBlock::GetFieldNameByIndex(int pIndex) const
{
    return pIndex >= 0 && pIndex < mFieldCount ? mFields[size_t(pIndex)].mName.c_str() : nullptr;
}

} // namespace pqxsdk_2012_0
