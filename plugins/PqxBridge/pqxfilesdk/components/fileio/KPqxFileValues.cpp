// The value writers of the native file: scalars, characters, strings, raw bytes and arrays in
// the binary and the text encoding, with array deflating.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"
#include "fileio/KPqxBase64.h"
#include "fileio/KPqxByteSwap.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxTextNumbers.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

/// The longest text of a scalar with its comma; the formatters write at most one less.
constexpr size_t kScalarTextSize = 80;

/// The text of one array element: doubles "%.15g", floats with the digits asked for, integers
/// in decimal, booleans 0 or 1.
template <typename T>
std::string PqxValueElementText(T pValue, int pDigits)
{
    // pDigits matters for floats alone. One-byte integers are widened to int, so that they come
    // out as numbers and not as characters.
    if constexpr (std::is_same_v<T, double>)
        return KPqxGeneralText(pValue, 15);
    else if constexpr (std::is_same_v<T, float>)
        return KPqxFloatElementText(pValue, pDigits);
    else if constexpr (std::is_same_v<T, bool>)
        return pValue ? "1" : "0";
    else if constexpr (sizeof(T) == 1)
        return KPqxIntegerText(int(pValue));
    else
        return KPqxIntegerText(pValue);
}

/// The escape text of a character of the escape set; null for any other.
const char *PqxValueEscape(char pChar)
{
    switch (pChar) {
    case '"':
        return "&quot;";
    case '\n':
        return "&lf;";
    case '\r':
        return "&cr;";
    default:
        return nullptr;
    }
}

std::string PqxValueEscaped(const char *pText, size_t pLength)
{
    std::string lText;
    lText.reserve(pLength);
    for (size_t i = 0; i < pLength; ++i) {
        const char *lEscape = PqxValueEscape(pText[i]);
        if (lEscape)
            lText += lEscape;
        else
            lText += pText[i];
    }
    return lText;
}

} // namespace

// Common steps of every value.

namespace {

/// Whether the field is open, and whether writing goes ahead.
inline bool PqxBeginEncodedValue(const KPqxFilePrivate &p, bool &outFieldOpen)
{
    // mWriteValueCount is 0 with no open field, 1 in an open field without values, and more once
    // values were written. That is why later code tests for more than 1 before it puts a comma,
    // and why the count goes up after the value.
    outFieldOpen = p.mWriteValueCount > 0;
    return KPqxFileCanWrite(p);
}

inline void PqxEndEncodedValue(KPqxFilePrivate &p, bool pFieldOpen, bool pStreamChecked)
{
    ++p.mWriteValueCount;
    // The value is written all the same; the error stops every later write.
    if (!pFieldOpen && p.mError.GetLastErrorID() == -1)
        p.mError.SetLastErrorWithText(KPqxFile::eInvalidData, "Write field error : Field not opened");
    // Text reaches the stream in pieces, which report their own errors; a binary scalar's one
    // write has just been checked.
    if (p.mBinary && !pStreamChecked)
        KPqxFileCheckStreamError(p);
}

inline void PqxAccountBinaryValue(KPqxFilePrivate &p, int64_t pLength)
{
    // Totals are kept for the record at the current depth. The length covers the whole stored
    // value with its type code and header: an int adds 5 bytes, a three-character string 8.
    KPqxFileRecordSlot &lSlot = p.mSlots[p.mWriteDepth];
    ++lSlot.mValueCount;
    lSlot.mValueListLength += uint32_t(pLength);
}

} // namespace

// The member forms of the inline helpers above, which the scalar and string writers call directly.
bool KPqxFile::BeginEncodedValue(bool &outFieldOpen)
{
    return PqxBeginEncodedValue(*mPrivate, outFieldOpen);
}

void KPqxFile::EndEncodedValue(bool pFieldOpen, bool pStreamChecked)
{
    PqxEndEncodedValue(*mPrivate, pFieldOpen, pStreamChecked);
}

void KPqxFile::AccountBinaryValue(int64_t pLength)
{
    PqxAccountBinaryValue(*mPrivate, pLength);
}

bool KPqxFile::PutText(const std::string &pText)
{
    KPqxFilePrivate &p = *mPrivate;
    if (p.mBinary)
        return PutBytes(pText.data(), pText.size());
    // Text goes out in pieces of some kilobytes rather than value by value: the text encoding
    // never moves back, so the order stays.
    if (!CanWrite())
        return false;
    // Makes room first, so between calls the pending length stays below kPendingTextSize. The
    // slack behind that limit is left for the writers that place text in the buffer themselves.
    if (p.mPendingLength + pText.size() > KPqxFilePrivate::kPendingTextSize && !FlushText())
        return false;
    // By now nothing is pending: with a text this large, any earlier text would have passed the
    // limit above and been flushed. Writing directly therefore keeps the order.
    if (pText.size() >= KPqxFilePrivate::kPendingTextSize)
        return PutBytes(pText.data(), pText.size());
    std::memcpy(p.mPendingText + p.mPendingLength, pText.data(), pText.size());
    p.mPendingLength += pText.size();
    return p.mPendingLength < KPqxFilePrivate::kPendingTextSize || FlushText();
}

bool KPqxFile::FlushText()
{
    KPqxFilePrivate &p = *mPrivate;
    if (p.mPendingLength == 0)
        return true;
    const size_t lLength = p.mPendingLength;
    // Reset before the write, so a failed write drops this text instead of sending it again with
    // the next flush.
    p.mPendingLength = 0;
    return PutBytes(p.mPendingText, lLength);
}

void KPqxFile::WrapTextLine()
{
    KPqxFilePrivate &p = *mPrivate;
    // Runs after a value is written, so a line may pass the limit by that value; the comma of the
    // next value then starts the new line. A line of exactly the maximum length is not broken.
    if (p.mLineLength <= p.mMaxLineLength)
        return;
    // Guards the conversion to size_t, where a negative indent would turn into a huge one.
    const size_t lIndent = size_t(std::max(0, p.mContinuationIndent));
    // The line break and its indent go straight into the pending text when they fit there.
    const bool lFits = p.mPendingLength + 1 + lIndent <= KPqxFilePrivate::kPendingTextSize + KPqxFilePrivate::kPendingTextSlack;
    // If the break does not fit behind the pending text, flushing empties the buffer, and an
    // indent below the slack size then fits. Anything else goes through PutText, which takes a
    // text of any length.
    if (!p.mBinary && lIndent < KPqxFilePrivate::kPendingTextSlack && KPqxFileCanWrite(p) && (lFits || FlushText())) {
        char *lAt = p.mPendingText + p.mPendingLength;
        *lAt = '\n';
        std::memset(lAt + 1, ' ', lIndent);
        p.mPendingLength += 1 + lIndent;
        // Restores the rule that less than kPendingTextSize is pending, on which the direct
        // writers rely for their room.
        if (p.mPendingLength >= KPqxFilePrivate::kPendingTextSize)
            FlushText();
    } else {
        std::string lBreak(1, '\n');
        lBreak.append(lIndent, ' ');
        PutText(lBreak);
    }
    p.mLineLength = p.mContinuationIndent;
}

// The caller has already placed pLength characters just behind the pending text; this makes them
// part of it. Wrapping comes before the flush test because the break may add to the pending text
// as well.
void KPqxFile::WriteTextValue(size_t pLength)
{
    KPqxFilePrivate &p = *mPrivate;
    p.mPendingLength += pLength;
    p.mLineLength += int(pLength);
    if (p.mLineLength > p.mMaxLineLength)
        WrapTextLine();
    if (p.mPendingLength >= KPqxFilePrivate::kPendingTextSize)
        FlushText();
}

// pFormat writes the text at the address it is given and returns its length, without a terminator.
// It is called in text mode alone, so binary files do not pay for formatting.
template <typename T, typename F>
void KPqxFile::WriteEncodedScalar(char pCode, T pValue, F pFormat)
{
    bool lFieldOpen = false;
    if (!PqxBeginEncodedValue(*mPrivate, lFieldOpen))
        return;
    if (mPrivate->mBinary) {
        unsigned char lBytes[1 + sizeof(T)];
        // The type code and the value in file byte order leave as one piece, so a 32-bit integer
        // takes 5 bytes. The record's totals grow only if that write succeeds.
        lBytes[0] = static_cast<unsigned char>(pCode);
        const T lStored = KPqxToFileOrder(pValue, mPrivate->mBigEndian);
        std::memcpy(lBytes + 1, &lStored, sizeof(T));
        // A plain disk file or memory block takes the few bytes inline.
        KPqxFilePrivate &p = *mPrivate;
        if (KPqxFilePut(p, lBytes, sizeof lBytes))
            PqxAccountBinaryValue(p, sizeof lBytes);
        PqxEndEncodedValue(p, lFieldOpen, true);
        return;
    }
    // Formatted only for text, straight into the pending text after its comma: a scalar's text
    // is at most kScalarTextSize characters, which the pending buffer's slack always holds,
    // since the buffer is handed on once it reaches kPendingTextSize.
    static_assert(kScalarTextSize + 1 <= KPqxFilePrivate::kPendingTextSlack);
    KPqxFilePrivate &p = *mPrivate;
    char *lAt = p.mPendingText + p.mPendingLength;
    // The comma is stored in any case. For a first value the offset is 0 and the text overwrites
    // it; for a later one the text follows, so 42 becomes ",42" with length 3.
    const size_t lComma = p.mWriteValueCount > 1 ? 1 : 0;
    *lAt = ',';
    WriteTextValue(pFormat(lAt + lComma) + lComma);
    EndEncodedValue(lFieldOpen);
}

namespace {

/// Decimal digits of an integer into a buffer of at least 32 characters: their count.
template <typename T>
size_t PqxValueDigits(char *outText, T pValue)
{
    // to_chars ignores the locale and adds no terminator. The longest 64-bit integer needs 20
    // characters, well within 32.
    return size_t(std::to_chars(outText, outText + 32, pValue).ptr - outText);
}

size_t PqxValueCopy(char *outText, const std::string &pText)
{
    // Cut to 79 characters, so that with its comma a scalar stays within kScalarTextSize.
    const size_t lLength = std::min(pText.size(), kScalarTextSize - 1);
    std::memcpy(outText, pText.data(), lLength);
    return lLength;
}

} // namespace

// Scalars.

void KPqxFile::FieldWriteValueInt(int32_t pValue, char pCode)
{
    // pCode reaches binary files alone; the text encoding writes just the digits. The other
    // integer widths below work the same way, each storing as many bytes as its C++ type has.
    WriteEncodedScalar(pCode, pValue, [pValue](char *outText) { return PqxValueDigits(outText, pValue); });
}

void KPqxFile::FieldWriteValueLong(int64_t pValue, char pCode)
{
    WriteEncodedScalar(pCode, pValue, [pValue](char *outText) { return PqxValueDigits(outText, pValue); });
}

void KPqxFile::FieldWriteValueShort(int16_t pValue, char pCode)
{
    WriteEncodedScalar(pCode, pValue, [pValue](char *outText) { return PqxValueDigits(outText, pValue); });
}

void KPqxFile::FieldWriteValueUnsignedShort(uint16_t pValue, char pCode)
{
    WriteEncodedScalar(pCode, pValue, [pValue](char *outText) { return PqxValueDigits(outText, pValue); });
}

void KPqxFile::FieldWriteValueUnsignedInt(uint32_t pValue, char pCode)
{
    WriteEncodedScalar(pCode, pValue, [pValue](char *outText) { return PqxValueDigits(outText, pValue); });
}

void KPqxFile::FieldWriteValueUnsignedLong(uint64_t pValue, char pCode)
{
    WriteEncodedScalar(pCode, pValue, [pValue](char *outText) { return PqxValueDigits(outText, pValue); });
}

void KPqxFile::FieldWriteCharacter(char pValue)
{
    // Binary files store the plain byte; text files get the character without quotes, or its
    // escape, so a line feed comes out as &lf; and cannot break the line.
    const char *lEscape = PqxValueEscape(pValue);
    WriteEncodedScalar('C', pValue, [&](char *outText) { return PqxValueCopy(outText, lEscape ? std::string(lEscape) : std::string(1, pValue)); });
}

void KPqxFile::FieldWriteByte(int8_t pValue)
{
    // Shares the code 'Z' with the unsigned byte below, so the stored code does not say which sign
    // was meant. The same holds for 'Y', 'I' and 'L'.
    WriteEncodedScalar('Z', pValue, [pValue](char *outText) { return PqxValueDigits(outText, int(pValue)); });
}

void KPqxFile::FieldWriteUnsignedByte(uint8_t pValue)
{
    WriteEncodedScalar('Z', pValue, [pValue](char *outText) { return PqxValueDigits(outText, unsigned(pValue)); });
}

void KPqxFile::FieldWriteShort(int16_t pValue)
{
    FieldWriteValueShort(pValue, 'Y');
}

void KPqxFile::FieldWriteUnsignedShort(uint16_t pValue)
{
    FieldWriteValueUnsignedShort(pValue, 'Y');
}

void KPqxFile::FieldWriteInt(int pValue)
{
    FieldWriteValueInt(pValue, 'I');
}

void KPqxFile::FieldWriteUnsignedInt(uint32_t pValue)
{
    FieldWriteValueUnsignedInt(pValue, 'I');
}

void KPqxFile::FieldWriteBool(bool pValue)
{
    // Stored as a full 32-bit integer, 5 bytes with its code, not as a single byte.
    FieldWriteValueInt(pValue ? 1 : 0, 'I');
}

void KPqxFile::FieldWriteLong(int64_t pValue)
{
    FieldWriteValueLong(pValue, 'L');
}

void KPqxFile::FieldWriteUnsignedLong(uint64_t pValue)
{
    FieldWriteValueUnsignedLong(pValue, 'L');
}

void KPqxFile::FieldWriteFloat(float pValue)
{
    WriteEncodedScalar('F', pValue, [pValue](char *outText) { return PqxValueCopy(outText, KPqxFloatText(pValue)); });
}

void KPqxFile::FieldWriteDouble(double pValue)
{
    WriteEncodedScalar('D', pValue, [pValue](char *outText) {
        // Fifteen significant digits without trailing zeros: 0.5 stays "0.5" and one third becomes
        // "0.333333333333333". A double that needs 17 digits does not come back bit for bit.
        const auto lResult = std::to_chars(outText, outText + 64, pValue, std::chars_format::general, 15);
        return lResult.ec == std::errc() ? size_t(lResult.ptr - outText) : PqxValueCopy(outText, "0");
    });
}

// Strings and raw bytes.

void KPqxFile::FieldWriteString(const KString &pValue)
{
    // The length is measured again by strlen in the overload below, so a zero character inside the
    // string ends it.
    FieldWriteString(pValue.BufferConst());
}

void KPqxFile::FieldWriteString(const char *pValue)
{
    KPqxFilePrivate &p = *mPrivate;
    bool lFieldOpen = false;
    if (!PqxBeginEncodedValue(p, lFieldOpen))
        return;
    // Refused before anything is written or counted, so the field's value count stays as it was.
    if (!pValue) {
        p.mError.SetLastErrorWithText(eInvalidData, "Write field error : NULL value");
        return;
    }
    const size_t lLength = std::strlen(pValue);
    if (p.mBinary) {
        // "A::B", an object's class and name, is stored as the name first: "B", 0, 1, "A".
        const size_t lSplit = std::string_view(pValue, lLength).find("::");
        // The stored form is as long as the value: the separator's two bytes replace "::".
        const size_t lStoredSize = lLength;
        // A memory block takes the value and its header in place; for any other file a short
        // value leaves with its header in one write, a long one from its own buffer.
        unsigned char *const lRoom = p.mPlainMemory ? p.mPlainMemory->Claim(5 + lStoredSize) : nullptr;
        unsigned char lShort[5 + 256];
        std::unique_ptr<unsigned char[]> lLong;
        unsigned char *lBytes = lRoom ? lRoom : lShort;
        if (!lRoom && 5 + lStoredSize > sizeof lShort) {
            // Needed for values above 256 characters; shorter ones use the stack buffer. In both
            // cases 5 bytes come first for the code and the size.
            lLong = std::make_unique<unsigned char[]>(5 + lStoredSize);
            lBytes = lLong.get();
        }
        lBytes[0] = 'S';
        const uint32_t lSize = KPqxToFileOrder(uint32_t(lStoredSize), p.mBigEndian);
        std::memcpy(lBytes + 1, &lSize, 4);
        // "Model::Cube" has lFirst 5 and lSecond 4: "Cube" goes to bytes 5 to 8, then 0 and 1,
        // then "Model" at 11 to 15, which is 11 bytes as before. The split is at the first "::",
        // so "A::B::C" is stored with "B::C" in front.
        if (lSplit != std::string_view::npos) {
            const size_t lFirst = lSplit;
            const size_t lSecond = lLength - lFirst - 2;
            std::memcpy(lBytes + 5, pValue + lFirst + 2, lSecond);
            lBytes[5 + lSecond] = 0;
            lBytes[6 + lSecond] = 1;
            std::memcpy(lBytes + 7 + lSecond, pValue, lFirst);
        } else {
            std::memcpy(lBytes + 5, pValue, lLength);
        }
        // Claimed room already lies in the memory block, so filling it was the write. Otherwise
        // the bytes are counted only once KPqxFilePut has succeeded.
        if (lRoom || KPqxFilePut(p, lBytes, 5 + lStoredSize))
            PqxAccountBinaryValue(p, 5 + int64_t(lStoredSize));
        // That one write has been checked for a stream error already.
        PqxEndEncodedValue(p, lFieldOpen, true);
        return;
    } else {
        const bool lLater = p.mWriteValueCount > 1;
        // Goes through PutText because a string can be longer than the slack that scalars are
        // written into. Here "A::B" keeps its order; the swap belongs to the binary form.
        PutText((lLater ? ", \"" : "\"") + PqxValueEscaped(pValue, lLength) + "\"");
        // Two quotes for a first value, or a comma, a blank and two quotes for a later one: a
        // length of 5 adds 7 or 9.
        p.mLineLength += int(lLength + 1 + (lLater ? 3 : 1));
        WrapTextLine();
    }
    EndEncodedValue(lFieldOpen);
}

void KPqxFile::FieldWriteRaw(const void *pData, int64_t pSize)
{
    KPqxFilePrivate &p = *mPrivate;
    bool lFieldOpen = false;
    if (!BeginEncodedValue(lFieldOpen))
        return;
    if (!pData) {
        p.mError.SetLastErrorWithText(eInvalidData, "Write field error : NULL value");
        return;
    }
    // The text limits apply to the bytes before encoding. Base64 turns three bytes into four
    // characters, so 762 bytes become 1,016 characters and 2,688 become 3,584.
    const int64_t lLimit = p.mBinary ? KPqxFileConstants::kMaxRawSize : (p.mVersion7 ? 2688 : 762);
    if (pSize < 0 || pSize > lLimit) {
        p.mError.SetLastErrorWithText(eInvalidData, "Raw data size too large for current file mode");
        return;
    }
    // Stricter than the scalars, which are still written when no field is open: here nothing goes
    // out.
    if (!lFieldOpen) {
        p.mError.SetLastErrorWithText(eInvalidData, "Write field error : Field not opened");
        return;
    }
    if (p.mBinary) {
        unsigned char lHeader[5] = {'R'};
        const uint32_t lSize = KPqxToFileOrder(uint32_t(pSize), p.mBigEndian);
        std::memcpy(lHeader + 1, &lSize, 4);
        // Header and data are two writes, and the value is counted only if both succeed. The size
        // in the header leaves out the 5 header bytes.
        if (PutBytes(lHeader, sizeof lHeader) && PutBytes(pData, size_t(pSize)))
            AccountBinaryValue(5 + pSize);
    } else {
        KString lText;
        KPqxBase64::EncodeToString(pData, int(pSize), lText);
        PutText(std::string(p.mWriteValueCount > 1 ? ",\n " : "") + "\"" + lText.BufferConst() + "\"");
    }
    EndEncodedValue(lFieldOpen);
}

// Arrays.

bool KPqxFile::CheckArrayWrite(int pCount, const void *pItems, int pTupleSize)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!CanWrite())
        return false;
    // All checks run before the first byte goes out, so a refused array leaves no trace in the
    // file. The first one that applies gives the message; a null pointer is allowed when the count
    // is 0.
    const char *lRefusal = nullptr;
    if (p.mWriteValueCount == 0)
        lRefusal = "Write field error : Field not opened";
    else if (pCount < 0)
        lRefusal = "Write Array Count : negative count";
    else if (pCount != 0 && !pItems)
        lRefusal = "Write Field Error : NULL pointer received";
    else if (!p.mVersion7)
        lRefusal = "Write field error : Arrays are not supported in PQX files versions prior to 7.0";
    else if (pTupleSize < 1)
        lRefusal = "Write Array Error : Size must be at least one.";
    else if (int64_t(pCount) * int64_t(pTupleSize) > KPqxFileConstants::kMaxArrayEntries)
        lRefusal = "Write Array Error : Attempt to write too many entries in the array.";
    if (!lRefusal)
        return true;
    p.mError.SetLastErrorWithText(eInvalidData, lRefusal);
    return false;
}

template <typename T>
void KPqxFile::WriteAsciiArray(int pCount, const T *pItems, int pTupleSize, int pStride, int pDigits)
{
    KPqxFilePrivate &p = *mPrivate;
    const int64_t lEntries = int64_t(pCount) * pTupleSize;
    // The number after the star counts items, not tuples: two tuples of three give "*6". The items
    // follow on a new line after "a: ".
    const std::string lHeader = std::string(p.mWriteValueCount > 1 ? "," : "") + "*" + KPqxIntegerText(lEntries) + " {\na: ";
    std::string lText = lHeader;
    // lRun is the length used to decide on breaks. It starts with the line so far and the array's
    // header, so a long line before the array can cause a break ahead of the first item.
    int64_t lRun = p.mLineLength + int64_t(lHeader.size());
    if (lRun > 2048) {
        lText += "\n";
        lRun = 0;
    }
    const auto *lBytes = reinterpret_cast<const unsigned char *>(pItems);
    for (int t = 0; t < pCount; ++t) {
        for (int e = 0; e < pTupleSize; ++e) {
            T lItem;
            std::memcpy(&lItem, lBytes + size_t(t) * size_t(pStride) + size_t(e) * sizeof(T), sizeof lItem);
            const std::string lElement = PqxValueElementText(lItem, pDigits);
            lText += lElement;
            lRun += int64_t(lElement.size());
            // No comma after the last item. As the break is added below, a broken line ends with
            // its comma.
            if (e + 1 < pTupleSize || t + 1 < pCount) {
                lText += ",";
                ++lRun;
            }
        }
        // Tested once per tuple, so a tuple is not split across lines and a line can pass 2,048 by
        // the rest of its last tuple.
        if (lRun > 2048) {
            lText += "\n";
            lRun = 0;
        }
        // Large arrays go out in pieces, never as one text of the whole.
        if (lText.size() >= 65536) {
            PutText(lText);
            lText.clear();
        }
    }
    // Skipped when a break was just written, so the closing brace starts a line of its own without
    // a blank line before it.
    if (lRun > 0)
        lText += "\n";
    lText += "} ";
    PutText(lText);
    // The "} " just written is all that stands on the current line.
    p.mLineLength = 2;
}

int64_t KPqxFile::WriteArrayItems(int64_t pCount, const void *pItems, int pTupleSize, int64_t pStride, bool pCompress,
                                  int pElementSize)
{
    KPqxFilePrivate &p = *mPrivate;
    const int64_t lTupleBytes = int64_t(pTupleSize) * pElementSize;
    // Packed items are handed on as one block; what follows is for tuples with gaps between them.
    // Either way the result is the number of bytes that reached the file, which WriteEncodedArray
    // stores in the header.
    if (pStride == lTupleBytes)
        return WriteArrayData(pItems, size_t(pCount * lTupleBytes), pCompress);
    const auto *lBytes = static_cast<const unsigned char *>(pItems);
    if (pCompress) {
        // Made for the first compressed array and kept for later ones, which is why the level is
        // set anew each time.
        if (!p.mCompressor)
            p.mCompressor = std::make_unique<KPqxArrayCompressor>();
        p.mCompressor->SetLevel(p.mCompressionLevel);
        KPqxStreamArraySink lSink(p.mCurrentStream);
        const int64_t lWritten = p.mCompressor->CompressArray(lSink, pItems, pCount, pTupleSize, pStride, pElementSize);
        // A negative result carries the bytes already written before the failure. They are
        // returned as a positive count, so that the header can still describe what follows it.
        if (lWritten <= 0) {
            p.mError.SetLastErrorWithText(eNoSpaceLeftOnDevice, "Error writing compressed array data");
            return -lWritten;
        }
        return lWritten;
    }
    int64_t lWritten = 0;
    // Stops at the first tuple that cannot be written, and counts the complete ones alone.
    for (int64_t t = 0; t < pCount && PutBytes(lBytes + t * pStride, size_t(lTupleBytes)); ++t)
        lWritten += lTupleBytes;
    return lWritten;
}

int64_t KPqxFile::WriteArrayItemsSwapped(int64_t pCount, const void *pItems, int pTupleSize, int64_t pStride,
                                         bool pCompress, int pElementSize)
{
    KPqxFilePrivate &p = *mPrivate;
    const auto *lBytes = static_cast<const unsigned char *>(pItems);
    const size_t lSize = size_t(pElementSize);
    // Reversed elements are staged 1,024 at a time.
    constexpr size_t kStagedElements = 1024;
    // Room for the widest element, 8 bytes. The caller sends one-byte types elsewhere, so the
    // sizes here are 2, 4 and 8.
    unsigned char lStaging[kStagedElements * 8];
    size_t lStaged = 0;
    int64_t lWritten = 0;
    KPqxArrayCompressorStream *lStream = nullptr;
    KPqxStreamArraySink lSink(p.mCurrentStream);
    if (pCompress) {
        if (!p.mCompressor)
            p.mCompressor = std::make_unique<KPqxArrayCompressor>();
        p.mCompressor->SetLevel(p.mCompressionLevel);
        // Large arrays are reversed and deflated in chunks on several threads.
        const int64_t lChunked =
            p.mCompressor->CompressArraySwapped(lSink, pItems, pCount, pTupleSize, pStride, pElementSize);
        if (lChunked < 0)
            p.mError.SetLastErrorWithText(eNoSpaceLeftOnDevice, "Error writing compressed array data");
        // Zero means the array was not handled there, and the staged loop below does the work. Any
        // other result is final: compressed bytes, or on failure the negated count of those
        // already out.
        if (lChunked != 0)
            return lChunked < 0 ? -lChunked : lChunked;
        lStream = p.mCompressor->BeginCompress();
        if (!lStream) {
            p.mError.SetLastErrorWithText(eNoSpaceLeftOnDevice, "Unable to initialize array compressor");
            return 0;
        }
    }
    bool lFailed = false;
    const auto lFlush = [&]() {
        // Avoids handing an empty block to the compressor or the stream when the item count is a
        // multiple of 1,024.
        if (lStaged == 0)
            return;
        if (lStream) {
            // The staged elements are already packed, so they are passed as one tuple of lStaged
            // elements.
            const int64_t lPart = p.mCompressor->Compress(lStream, lSink, lStaging, 1, int(lStaged), 0, pElementSize);
            // Deflate may hold back all it was given so far: only a negative result is a failure.
            lWritten += lPart < 0 ? -lPart : lPart;
            lFailed = lPart < 0;
        } else {
            lFailed = !PutBytes(lStaging, lStaged * lSize);
            if (!lFailed)
                lWritten += int64_t(lStaged * lSize);
        }
        lStaged = 0;
    };
    // Deflate's output does not depend on where its input is cut: full stagings go out as they come.
    for (int64_t t = 0; t < pCount && !lFailed; ++t) {
        const unsigned char *lTuple = lBytes + t * pStride;
        for (int e = 0; e < pTupleSize && !lFailed; ++e) {
            unsigned char *lTo = lStaging + lStaged * lSize;
            const unsigned char *lFrom = lTuple + size_t(e) * lSize;
            // Copied in and out because neither the caller's items nor the staging bytes need to
            // be aligned. 0x01020304 leaves a little-endian machine as the bytes 01 02 03 04.
            if (lSize == 2) {
                uint16_t lValue;
                std::memcpy(&lValue, lFrom, 2);
                lValue = __builtin_bswap16(lValue);
                std::memcpy(lTo, &lValue, 2);
            } else if (lSize == 4) {
                uint32_t lValue;
                std::memcpy(&lValue, lFrom, 4);
                lValue = __builtin_bswap32(lValue);
                std::memcpy(lTo, &lValue, 4);
            } else {
                uint64_t lValue;
                std::memcpy(&lValue, lFrom, 8);
                lValue = __builtin_bswap64(lValue);
                std::memcpy(lTo, &lValue, 8);
            }
            if (++lStaged == kStagedElements)
                lFlush();
        }
    }
    // Sends the rest: 2,500 elements leave as two full stagings and one of 452.
    if (!lFailed)
        lFlush();
    if (!lStream)
        return lWritten;
    // After a failure the stream is ended without being finished, so no closing data follows the
    // broken part.
    if (lFailed) {
        p.mCompressor->EndCompress(lStream);
        p.mError.SetLastErrorWithText(eNoSpaceLeftOnDevice, "Error writing compressed array data");
        return lWritten;
    }
    // Writes out what deflate still held back. Zero counts as a failure too, since a deflate
    // stream has an ending to emit.
    const int64_t lFinished = p.mCompressor->FinishCompress(lStream, lSink);
    lWritten += lFinished < 0 ? -lFinished : lFinished;
    if (lFinished <= 0)
        p.mError.SetLastErrorWithText(eNoSpaceLeftOnDevice, "Error writing compressed array data");
    return lWritten;
}

template <typename T>
void KPqxFile::WriteEncodedArray(char pCode, int pCount, const T *pItems, int pTupleSize, int pStride, int pDigits)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!CheckArrayWrite(pCount, pItems, pTupleSize))
        return;
    // The stride is in bytes, and 0 stands for packed tuples: three floats give 12.
    const int lStride = pStride == 0 ? pTupleSize * int(sizeof(T)) : pStride;
    if (!p.mBinary) {
        WriteAsciiArray(pCount, pItems, pTupleSize, lStride, pDigits);
        EndEncodedValue(true);
        return;
    }
    const int64_t lEntries = int64_t(pCount) * pTupleSize;
    const int64_t lRawSize = lEntries * int64_t(sizeof(T));
    // Arrays below 1,024 bytes stay uncompressed even if the configured minimum is lower, so 255
    // floats (1,020 bytes) are written raw and 256 may be deflated.
    const bool lCompress = p.mCompression && lRawSize >= p.mCompressionMinimumSize && lRawSize >= 1024;
    // Tested before the code byte is written, so an array that is too large leaves nothing half
    // written.
    if (lRawSize > KPqxFileConstants::kMaxRawSize) {
        p.mError.SetLastErrorWithText(eInvalidData, "Write Array Error : Attempt to write too many entries in the array.");
        return;
    }
    const unsigned char lCode = static_cast<unsigned char>(pCode);
    if (!PutBytes(&lCode, 1))
        return;
    // Taken after the code byte: the header starts here, and its length word at offset 8 may have
    // to be filled in again later.
    const int64_t lHeaderAt = p.mCurrentStream->Tell();
    unsigned char lHeader[12] = {};
    const uint32_t lCount = KPqxToFileOrder(uint32_t(lEntries), p.mBigEndian);
    // The raw size is right for an uncompressed array and stands in for the deflated one, which is
    // unknown until the items are out.
    const uint32_t lLength = KPqxToFileOrder(uint32_t(lRawSize), p.mBigEndian);
    std::memcpy(lHeader, &lCount, 4);
    lHeader[4] = lCompress ? 1 : 0; // the encoding word is never swapped
    std::memcpy(lHeader + 8, &lLength, 4);
    if (!PutBytes(lHeader, sizeof lHeader))
        return;
    // Single bytes have no order, so byte and bool arrays take the unswapped path in big-endian
    // files too.
    const bool lSwapped = p.mBigEndian && sizeof(T) > 1;
    const int64_t lWritten = lSwapped ? WriteArrayItemsSwapped(pCount, pItems, pTupleSize, lStride, lCompress, sizeof(T))
                                      : WriteArrayItems(pCount, pItems, pTupleSize, lStride, lCompress, sizeof(T));
    if (lWritten != lRawSize) {
        // The header holds the bytes that follow it: the deflated size, or what a failure left.
        const int64_t lHere = p.mCurrentStream->Tell();
        const uint32_t lStored = KPqxToFileOrder(uint32_t(lWritten), p.mBigEndian);
        // For 4,000 bytes deflated to 900, the length word becomes 900. The stream must be able to
        // move back, and the position is restored so that the next value follows the data.
        p.mCurrentStream->SetPosition(lHeaderAt + 8);
        p.mCurrentStream->Write(&lStored, 4);
        p.mCurrentStream->SetPosition(lHere);
    }
    // One code byte, three header words of 4 bytes, and the bytes written, not the raw size.
    AccountBinaryValue(1 + 12 + lWritten);
    EndEncodedValue(true);
}

void KPqxFile::FieldWriteByteArray(int pCount, const int8_t *pItems, int pTupleSize, int pStride)
{
    // Signed and unsigned items share a code, here and in the wider integer arrays below, so the
    // file does not record the sign.
    WriteEncodedArray('c', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteUnsignedByteArray(int pCount, const uint8_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('c', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteBoolArray(int pCount, const bool *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('b', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteShortArray(int pCount, const int16_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('h', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteUnsignedShortArray(int pCount, const uint16_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('h', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteIntArray(int pCount, const int32_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('i', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteUnsignedIntArray(int pCount, const uint32_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('i', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteFloatArray(int pCount, const float *pItems, int pTupleSize, int pDigits, int pStride)
{
    // The argument order changes here: callers give the digits before the stride, while
    // WriteEncodedArray takes the stride first. Both are int, so the compiler would not notice a
    // swap.
    WriteEncodedArray('f', pCount, pItems, pTupleSize, pStride, pDigits);
}

void KPqxFile::FieldWriteLongArray(int pCount, const int64_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('l', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteUnsignedLongArray(int pCount, const uint64_t *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('l', pCount, pItems, pTupleSize, pStride, 0);
}

void KPqxFile::FieldWriteDoubleArray(int pCount, const double *pItems, int pTupleSize, int pStride)
{
    WriteEncodedArray('d', pCount, pItems, pTupleSize, pStride, 17);
}

void KPqxFile::WriteComment(const char *pText)
{
    KPqxFilePrivate &p = *mPrivate;
    // Silent after an earlier error, so callers can write several comments and test once at the
    // end. In text mode the current stream must be set, as it is used without a null test.
    if (p.mBinary || p.mError.GetLastErrorID() != -1)
        return;
    if (!p.mCurrentStream->IsOpen()) {
        p.mError.SetLastErrorID(eFileNotOpened);
        return;
    }
    WriteIndent();
    const std::string lText = pText ? pText : "";
    // An empty or null text gives a blank line without the ";".
    PutText(lText.empty() ? "\n" : ";" + lText + "\n");
}

} // namespace pqxsdk_2012_0
