// A UTF-8 / UTF-16 codec of our own, writing into buffers from the SDK's memory entries.
#include "core/string/KPqxTextConversion.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KPqxUtfDecode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr size_t kNoSize = std::numeric_limits<size_t>::max();

/// a x (b + 1), or kNoSize when it does not fit.
size_t TimesOneMore(size_t pFactor, size_t pCount)
{
    if (pCount == kNoSize || pCount + 1 > kNoSize / pFactor)
        return kNoSize;
    return pFactor * (pCount + 1);
}

size_t UnitLength(const char16_t *pText)
{
    size_t lLength = 0;
    while (pText[lLength])
        ++lLength;
    return lLength;
}

/// One scalar value at the position, which moves past it; an ill-formed sequence gives U+FFFD
/// and moves past its maximal subpart (at least one byte).
char32_t DecodeUtf8(const unsigned char *pText, size_t pLength, size_t &pPosition)
{
    const char32_t lValue = KPqxDecodeUtf8(pText, pLength, pPosition);
    return lValue == KPqxUtfInvalid ? kReplacement : lValue;
}

/// One scalar value of UTF-16, which moves past it; an unpaired surrogate gives U+FFFD.
char32_t DecodeUtf16(const char16_t *pText, size_t pLength, size_t &pPosition)
{
    const char32_t lValue = KPqxDecodeUtf16(pText, pLength, pPosition);
    return lValue == KPqxUtfInvalid ? kReplacement : lValue;
}

/// UTF-16 units of the UTF-8 text, into at most the capacity (terminator included); answers
/// the units written before the terminator, or, with no output, the units the whole text needs.
size_t Utf8ToUtf16(const char *pText, char16_t *pOutput, size_t pCapacity)
{
    const auto *lText = reinterpret_cast<const unsigned char *>(pText);
    const size_t lLength = std::strlen(pText);
    size_t lWritten = 0;
    for (size_t lPosition = 0; lPosition < lLength;) {
        const char32_t lValue = DecodeUtf8(lText, lLength, lPosition);
        const size_t lUnits = lValue >= 0x10000 ? 2 : 1;
        if (pOutput) {
            if (lWritten + lUnits + 1 > pCapacity)
                break;
            if (lUnits == 2) {
                pOutput[lWritten] = char16_t(0xD800 + ((lValue - 0x10000) >> 10));
                pOutput[lWritten + 1] = char16_t(0xDC00 + ((lValue - 0x10000) & 0x3FF));
            } else {
                pOutput[lWritten] = char16_t(lValue);
            }
        }
        lWritten += lUnits;
    }
    if (pOutput && pCapacity)
        pOutput[lWritten] = 0;
    return lWritten;
}

/// UTF-8 bytes of the UTF-16 text, as `Utf8ToUtf16` does the other way.
size_t Utf16ToUtf8(const char16_t *pText, char *pOutput, size_t pCapacity)
{
    const size_t lLength = UnitLength(pText);
    size_t lWritten = 0;
    for (size_t lPosition = 0; lPosition < lLength;) {
        const char32_t lValue = DecodeUtf16(pText, lLength, lPosition);
        unsigned char lBytes[4];
        size_t lCount;
        if (lValue < 0x80) {
            lBytes[0] = static_cast<unsigned char>(lValue);
            lCount = 1;
        } else if (lValue < 0x800) {
            lBytes[0] = static_cast<unsigned char>(0xC0 | (lValue >> 6));
            lBytes[1] = static_cast<unsigned char>(0x80 | (lValue & 0x3F));
            lCount = 2;
        } else if (lValue < 0x10000) {
            lBytes[0] = static_cast<unsigned char>(0xE0 | (lValue >> 12));
            lBytes[1] = static_cast<unsigned char>(0x80 | ((lValue >> 6) & 0x3F));
            lBytes[2] = static_cast<unsigned char>(0x80 | (lValue & 0x3F));
            lCount = 3;
        } else {
            lBytes[0] = static_cast<unsigned char>(0xF0 | (lValue >> 18));
            lBytes[1] = static_cast<unsigned char>(0x80 | ((lValue >> 12) & 0x3F));
            lBytes[2] = static_cast<unsigned char>(0x80 | ((lValue >> 6) & 0x3F));
            lBytes[3] = static_cast<unsigned char>(0x80 | (lValue & 0x3F));
            lCount = 4;
        }
        if (pOutput) {
            if (lWritten + lCount + 1 > pCapacity)
                break;
            std::memcpy(pOutput + lWritten, lBytes, lCount);
        }
        lWritten += lCount;
    }
    if (pOutput && pCapacity)
        pOutput[lWritten] = 0;
    return lWritten;
}

/// A buffer of the byte size from the SDK's entries, or null when the size does not fit.
template <typename Char>
Char *Buffer(size_t pBytes)
{
    return pBytes == kNoSize ? nullptr : static_cast<Char *>(KPqxMemAlloc(pBytes));
}

template <typename Char>
bool Start(const void *pSource, Char **pOutput)
{
    if (!pOutput)
        return false;
    *pOutput = nullptr;
    return pSource != nullptr;
}

void ToWide(const char *pSource, char16_t **pOutput)
{
    if (!Start(pSource, pOutput))
        return;
    const size_t lBytes = std::strlen(pSource);
    const size_t lSize = TimesOneMore(sizeof(char16_t), lBytes);
    if (char16_t *lBuffer = Buffer<char16_t>(lSize)) {
        Utf8ToUtf16(pSource, lBuffer, lBytes + 1);
        *pOutput = lBuffer;
    }
}

void FromWide(const char16_t *pSource, char **pOutput, size_t pSize)
{
    if (char *lBuffer = Buffer<char>(pSize)) {
        Utf16ToUtf8(pSource, lBuffer, pSize);
        *pOutput = lBuffer;
    }
}

/// The UTF-16 form of the text in a buffer of exactly its size, or null.
char16_t *ExactWide(const char *pSource)
{
    const size_t lUnits = Utf8ToUtf16(pSource, nullptr, 0);
    char16_t *lBuffer = Buffer<char16_t>(TimesOneMore(sizeof(char16_t), lUnits));
    if (lBuffer)
        Utf8ToUtf16(pSource, lBuffer, lUnits + 1);
    return lBuffer;
}

} // namespace

void KPqxUtf8ToWide(const char *pInUTF8, char16_t **pOutWideChar)
{
    ToWide(pInUTF8, pOutWideChar);
}

void KPqxAnsiToWide(const char *pInANSI, char16_t **pOutWideChar)
{
    ToWide(pInANSI, pOutWideChar);
}

void KPqxWideToUtf8(const char16_t *pInWideChar, char **pOutUTF8)
{
    if (Start(pInWideChar, pOutUTF8))
        FromWide(pInWideChar, pOutUTF8, TimesOneMore(8, UnitLength(pInWideChar)));
}

void KPqxWideToAnsi(const char16_t *pInWideChar, char **pOutANSI)
{
    if (!Start(pInWideChar, pOutANSI))
        return;
    const size_t lUnits = UnitLength(pInWideChar);
    size_t lSize = TimesOneMore(2, lUnits);
    if (lSize != kNoSize && lUnits > 1 && lUnits <= (kNoSize - 1) / 3)
        lSize = std::max(lSize, 3 * lUnits + 1);
    FromWide(pInWideChar, pOutANSI, lSize);
}

void KPqxAnsiToUtf8(const char *pInANSI, char **pOutUTF8)
{
    if (!Start(pInANSI, pOutUTF8))
        return;
    char16_t *lWide = ExactWide(pInANSI);
    if (!lWide)
        return;
    const size_t lBytes = Utf16ToUtf8(lWide, nullptr, 0);
    FromWide(lWide, pOutUTF8, lBytes == kNoSize ? kNoSize : lBytes + 1);
    KPqxMemFree(lWide);
}

void KPqxUtf8ToAnsi(const char *pInUTF8, char **pOutANSI)
{
    if (!Start(pInUTF8, pOutANSI))
        return;
    const size_t lBytes = std::strlen(pInUTF8);
    char16_t *lWide = Buffer<char16_t>(TimesOneMore(sizeof(char16_t), lBytes));
    if (!lWide)
        return;
    Utf8ToUtf16(pInUTF8, lWide, lBytes + 1);
    FromWide(lWide, pOutANSI, lBytes == kNoSize ? kNoSize : lBytes + 1);
    KPqxMemFree(lWide);
}

} // namespace pqxsdk_2012_0
