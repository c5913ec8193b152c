// The values of parsed records: the binary index, the conversions of every type from either
// encoding, and the array decoders.
#include "fileio/KPqxFieldValues.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxArrayArena.h"
#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"
#include "fileio/KPqxBase64.h"
#include "fileio/KPqxByteSwap.h"
#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pqxsdk_2012_0 {

namespace {

// One limit for the whole process, atomic because it can be set and read from different threads.
// ReadBinaryArrayHeader compares the raw size of each compressed array with it before a buffer is
// allocated.
std::atomic<int64_t> s_PqxFieldMaxInflated{KPqxFieldValues::kDefaultMaxInflatedSize};

/// The shared empty element of every empty array result, aligned for any element type.
alignas(8) const unsigned char s_aPqxFieldEmptyElement[8] = {};

// Payloads follow a one-byte code and so start at any address; the copy through memcpy avoids an
// unaligned read, which a pointer cast would make.
uint32_t PqxFieldRead32(const unsigned char *pBytes, bool pSwap)
{
    uint32_t lValue;
    std::memcpy(&lValue, pBytes, sizeof lValue);
    return pSwap ? KPqxSwap32(lValue) : lValue;
}

template <typename T>
T PqxFieldReadValue(const unsigned char *pBytes, bool pSwap)
{
    T lValue;
    std::memcpy(&lValue, pBytes, sizeof lValue);
    return pSwap ? KPqxSwapBytes(lValue) : lValue;
}

/// For each value code, the size of its fixed header after the code (0 for an unknown code) and
/// where in it the payload length is (-1 when the header is the whole payload).
struct PqxFieldCodeLayout
{
    // A header of 0 marks an unknown code. It is the initial state of every table entry, so a code
    // that is not set below is rejected by the index.
    int8_t mHeader = 0;
    int8_t mLengthAt = -1;
};
// Built at compile time and looked up by the raw code byte. An 'S' has {4, 0}: four bytes of
// length, then that many bytes of text. A 'd' has {12, 8}: the count at 0, the encoding at 4 and
// the stored length at 8, the same offsets that ReadBinaryArrayHeader uses. A change here has to
// be made there too.
constexpr std::array<PqxFieldCodeLayout, 256> kPqxFieldCodeLayouts = [] {
    std::array<PqxFieldCodeLayout, 256> lLayouts{};
    for (const unsigned char c : {'C', 'Z'})
        lLayouts[c] = {1, -1};
    lLayouts['Y'] = {2, -1};
    for (const unsigned char c : {'I', 'F'})
        lLayouts[c] = {4, -1};
    for (const unsigned char c : {'D', 'L'})
        lLayouts[c] = {8, -1};
    for (const unsigned char c : {'S', 'R'})
        lLayouts[c] = {4, 0};
    for (const unsigned char c : {'b', 'c', 'd', 'f', 'h', 'i', 'l'})
        lLayouts[c] = {12, 8};
    return lLayouts;
}();


/// The payload size of a code whose values all have one size; 0 for the others.
int PqxFieldFixedSize(unsigned char pCode)
{
    // For example 'D' gives 8, while 'S' and 'd' give 0 because their size depends on a length in
    // the data. An unknown code also gives 0, through its empty header.
    const PqxFieldCodeLayout lLayout = kPqxFieldCodeLayouts[pCode];
    return lLayout.mLengthAt < 0 ? lLayout.mHeader : 0;
}

locale_t PqxFieldCLocale()
{
    // Made once, on the first call, and kept until the process ends; initialization of a function
    // static is thread-safe. newlocale can fail, so callers test the result for null.
    static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_Locale;
}

/// Copies count elements of the size with their bytes reversed, in one pass; the copy may be the
/// elements themselves. 16 bytes at a time where SSE2 is there (every x86-64): the 16-bit words
/// of each element are put in reverse order, then the two bytes of each word.
template <typename T>
void PqxFieldCopySwapped(unsigned char *outData, const unsigned char *pData, size_t pCount)
{
    // Shared by both loops: the scalar loop goes on where the vector loop stops. With five 4-byte
    // elements the vector loop handles four and the scalar loop the last one.
    size_t i = 0;
#if defined(__SSE2__)
    // The condition asks for 16 whole bytes of elements still to be read, so neither the load nor
    // the store goes past the count.
    for (; i + 16 / sizeof(T) <= pCount; i += 16 / sizeof(T)) {
        // Both addresses may be unaligned. All 16 bytes are in the register before any are stored,
        // which makes swapping in place work; source and target must be either the same or apart,
        // not partly overlapping.
        __m128i lBytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pData + i * sizeof(T)));
        if constexpr (sizeof(T) == 8) {
            // The four words of each half go from 0 1 2 3 to 3 2 1 0, one 8-byte element per half.
            lBytes = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lBytes, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
        } else if constexpr (sizeof(T) == 4) {
            // The two words of each 4-byte element change places, 0 1 2 3 becoming 1 0 3 2.
            // Two-byte elements need no word step and go straight to the byte swap.
            lBytes = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lBytes, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        }
        // Swaps the two bytes in every 16-bit word, which completes the reversal once the words
        // are in reverse order.
        lBytes = _mm_or_si128(_mm_slli_epi16(lBytes, 8), _mm_srli_epi16(lBytes, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(outData + i * sizeof(T)), lBytes);
    }
#endif
    for (; i < pCount; ++i) {
        T lValue;
        std::memcpy(&lValue, pData + i * sizeof(T), sizeof lValue);
        lValue = KPqxSwapBytes(lValue);
        std::memcpy(outData + i * sizeof(T), &lValue, sizeof lValue);
    }
}

void PqxFieldCopySwapped(unsigned char *outData, const unsigned char *pData, size_t pCount, int pSize)
{
    // Picks the typed loop from the element size known at run time. One-byte elements have no
    // order to reverse, so they are just copied, and not even that when the swap is in place.
    switch (pSize) {
    case 2:
        PqxFieldCopySwapped<uint16_t>(outData, pData, pCount);
        break;
    case 4:
        PqxFieldCopySwapped<uint32_t>(outData, pData, pCount);
        break;
    case 8:
        PqxFieldCopySwapped<uint64_t>(outData, pData, pCount);
        break;
    default:
        if (outData != pData)
            std::memmove(outData, pData, pCount * size_t(pSize));
        break;
    }
}

/// A plain decimal number that fills the text, read by `from_chars`, which rounds as `strtod`
/// does; false for any other text.
bool PqxFieldPlainDouble(const char *pText, size_t pSize, double &outValue)
{
    // from_chars would also take "inf" and "nan", so a digit is required first. Texts such as
    // "+1", ".5" or " 7" are refused here as well and left to strtod.
    const char *lDigit = pText + (pSize > 0 && pText[0] == '-' ? 1 : 0);
    if (lDigit >= pText + pSize || *lDigit < '0' || *lDigit > '9')
        return false;
    // The number has to fill the text. For "0x10" from_chars stops after the 0, so the result is
    // false and strtod gets to read the hexadecimal form. An out-of-range number is refused too.
    // The output may have been written when the answer is false, so callers must not use it then.
    const auto lResult = std::from_chars(pText, pText + pSize, outValue);
    return lResult.ec == std::errc() && lResult.ptr == pText + pSize;
}

/// `atof` of the "C" locale: plain numbers through `from_chars`, everything else `strtod`.
double PqxFieldTextDouble(const char *pText, size_t pSize)
{
    // The text must be zero-terminated even though its size is given, because the fallback reads
    // up to the terminator.
    double lValue = 0.0;
    if (PqxFieldPlainDouble(pText, pSize, lValue))
        return lValue;
    const locale_t lLocale = PqxFieldCLocale();
    // The explicit locale keeps the point as decimal separator whatever locale the process has
    // set. Plain strtod is used just when no "C" locale could be created.
    return lLocale ? strtod_l(pText, nullptr, lLocale) : std::strtod(pText, nullptr);
}

double PqxFieldTextDouble(const char *pText)
{
    return PqxFieldTextDouble(pText, std::strlen(pText));
}

/// The bits `strtol`, `strtoul`, `strtoll` and `strtoull` all answer for an optional minus and
/// up to 18 digits filling the text; false for any other text.
bool PqxFieldTextBits(const char *pText, size_t pSize, uint64_t &outBits)
{
    // An empty text and a lone "-" both come out with no digits and are refused below.
    const bool lNegative = pSize > 0 && pText[0] == '-';
    const size_t lDigits = pSize - (lNegative ? 1 : 0);
    // Eighteen digits stay below 10^18, well under 2^63, so the accumulation below cannot overflow
    // and needs no check. Longer numbers go to the C functions, which saturate.
    if (lDigits == 0 || lDigits > 18)
        return false;
    uint64_t lValue = 0;
    for (const char *p = pText + (lNegative ? 1 : 0); p < pText + pSize; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        lValue = lValue * 10 + uint64_t(*p - '0');
    }
    // Unsigned negation wraps to two's complement: "-1" gives 64 one bits, and the low 32 of them
    // read as an int are again -1. This lets one result serve signed and unsigned types of every
    // width.
    outBits = lNegative ? 0 - lValue : lValue;
    return true;
}

/// The double as a float, out-of-range values becoming infinities as IEEE conversion gives.
float PqxFieldNarrow(double pValue)
{
    // Converting a finite double beyond the float range is undefined in C++, so it is caught
    // before the cast. Infinities and NaN pass through the cast unchanged.
    if (std::isfinite(pValue) && std::fabs(pValue) > double(FLT_MAX))
        return pValue > 0 ? HUGE_VALF : -HUGE_VALF;
    return float(pValue);
}

// The smallest magnitude kept is 2^-125, twice FLT_MIN, so denormals and the lowest normal floats
// become zero. A small negative value becomes +0, an existing -0 stays as it is, and NaN passes
// because it compares false.
float PqxFieldFlushFloat(float pValue)
{
    // A binary exponent below -125.
    return pValue != 0.0f && std::fabs(pValue) < 0x1p-125f ? 0.0f : pValue;
}

double PqxFieldFlushDouble(double pValue)
{
    // Uses the class's own flush, so that array elements and values in this file follow one rule
    // for doubles.
    return KPqxFieldValues::FlushDouble(pValue);
}

/// A plain token (an integer of up to 18 digits, a decimal number) of the size as an element
/// of the type, as the value readers convert it; false, nothing stored, for any other token.
bool PqxFieldConvertPlainToken(KPqxArrayElement pElement, const char *pText, size_t pSize, unsigned char *outElement)
{
    // The number of bytes written is the size of the argument's type, so the casts below decide
    // it. Each must match KPqxArrayElementSize for the element, or neighbouring elements would be
    // overwritten or left unset.
    auto lStore = [outElement](auto pValue) { std::memcpy(outElement, &pValue, sizeof pValue); };
    if (pElement == KPqxArrayElement::eFloat || pElement == KPqxArrayElement::eDouble) {
        double lValue = 0.0;
        if (!PqxFieldPlainDouble(pText, pSize, lValue))
            return false;
        if (pElement == KPqxArrayElement::eFloat)
            lStore(PqxFieldFlushFloat(PqxFieldNarrow(lValue)));
        else
            lStore(PqxFieldFlushDouble(lValue));
        return true;
    }
    uint64_t lBits = 0;
    if (!PqxFieldTextBits(pText, pSize, lBits))
        return false;
    switch (pElement) {
    case KPqxArrayElement::eBool:
        // All 64 bits are tested, not the low byte, so "256" is true.
        lStore(uint8_t(lBits != 0 ? 1 : 0));
        break;
    case KPqxArrayElement::eUnsignedLong:
    case KPqxArrayElement::eLong:
        lStore(lBits);
        break;
    case KPqxArrayElement::eUnsignedInt:
    case KPqxArrayElement::eInt:
        lStore(uint32_t(lBits));
        break;
    case KPqxArrayElement::eShort:
    case KPqxArrayElement::eUnsignedShort:
        lStore(uint16_t(lBits));
        break;
    default:
        // The one-byte integer types keep the low byte: "300" is stored as 44, and "-1" as 255.
        lStore(uint8_t(lBits));
        break;
    }
    return true;
}

/// One zero-terminated text token of the size as an element of the type, as the value readers
/// convert it.
void PqxFieldConvertToken(KPqxArrayElement pElement, const char *pText, size_t pSize, unsigned char *outElement)
{
    // Most of the text work ends here. What goes on is text the fast path refuses: a leading plus
    // or space, trailing characters, more than 18 digits in an integer. The C functions skip
    // leading space and stop at the first character that does not fit, so "12abc" gives 12 and
    // "abc" gives 0.
    if (PqxFieldConvertPlainToken(pElement, pText, pSize, outElement))
        return;
    auto lStore = [outElement](auto pValue) { std::memcpy(outElement, &pValue, sizeof pValue); };
    switch (pElement) {
    case KPqxArrayElement::eUnsignedInt:
        lStore(uint32_t(std::strtoul(pText, nullptr, 10)));
        break;
    case KPqxArrayElement::eInt:
        // Read as unsigned and then reinterpreted, as GetInt does. A number too large for strtoul
        // saturates to all ones, so it is stored as -1 and not as the largest int.
        lStore(int32_t(uint32_t(std::strtoul(pText, nullptr, 10))));
        break;
    case KPqxArrayElement::eUnsignedLong:
        lStore(uint64_t(std::strtoull(pText, nullptr, 10)));
        break;
    case KPqxArrayElement::eLong:
        lStore(int64_t(std::strtoll(pText, nullptr, 10)));
        break;
    case KPqxArrayElement::eShort:
        lStore(int16_t(uint16_t(std::strtol(pText, nullptr, 10))));
        break;
    case KPqxArrayElement::eUnsignedShort:
        lStore(uint16_t(std::strtoul(pText, nullptr, 10)));
        break;
    case KPqxArrayElement::eBool:
        lStore(uint8_t(std::strtoul(pText, nullptr, 10) != 0 ? 1 : 0));
        break;
    case KPqxArrayElement::eByte:
    case KPqxArrayElement::eUnsignedByte:
        lStore(uint8_t(std::strtol(pText, nullptr, 10)));
        break;
    case KPqxArrayElement::eFloat:
        // Narrowing comes before flushing, since a double that is ordinary in its own range may be
        // tiny as a float.
        lStore(PqxFieldFlushFloat(PqxFieldNarrow(PqxFieldTextDouble(pText, pSize))));
        break;
    case KPqxArrayElement::eDouble:
        lStore(PqxFieldFlushDouble(PqxFieldTextDouble(pText, pSize)));
        break;
    }
}

} // namespace

// The single source of element sizes for raw sizes, buffer sizes and byte swapping. The default
// covers the one-byte types: both bytes and bool.
int KPqxArrayElementSize(KPqxArrayElement pElement)
{
    switch (pElement) {
    case KPqxArrayElement::eUnsignedLong:
    case KPqxArrayElement::eLong:
    case KPqxArrayElement::eDouble:
        return 8;
    case KPqxArrayElement::eUnsignedInt:
    case KPqxArrayElement::eInt:
    case KPqxArrayElement::eFloat:
        return 4;
    case KPqxArrayElement::eShort:
    case KPqxArrayElement::eUnsignedShort:
        return 2;
    default:
        return 1;
    }
}

// Frees just what this object owns. The inline table is part of the object, an unowned list
// belongs to its supplier, and arena buffers belong to the arena. A decoded array may point past a
// header kept for a later taker, so the header is subtracted to get back to the start of the
// block.
KPqxFieldValues::~KPqxFieldValues()
{
    if (mStarts != mInlineStarts)
        KPqxMemFree(mStarts);
    if (mOwnsList)
        KPqxMemFree(mList);
    KPqxMemFree(mScratch);
    if (!mPendingInArena)
        KPqxMemFree(mPendingArray);
    if (mExtra) {
        for (const DecodedArray &lArray : mExtra->mArrays)
            if (!lArray.mInArena)
                KPqxMemFree(lArray.mData - lArray.mHeader);
        FreeWidened();
    }
}

void KPqxFieldValues::FreeWidened()
{
    // A header of 0 means the items were written into room supplied by a caller, which this object
    // must not free. Otherwise the block begins a header's length before the items.
    for (const Extra::Widened &lArray : mExtra->mWidened)
        if (lArray.mHeader)
            KPqxMemFree(lArray.mItems - lArray.mHeader);
    mExtra->mWidened.clear();
}

// Brings the object back to holding no values so that it can be used for another record, keeping
// small buffers to save allocations. Pointers and strings handed out earlier must not be used
// after this, unless their block was taken out with TakeArrayBlock or TakeWidened.
void KPqxFieldValues::ResetHeld()
{
    if (mStarts && mStarts != mInlineStarts)
        KPqxMemFree(mStarts);
    mStarts = nullptr;
    if (mOwnsList)
        KPqxMemFree(mList);
    mList = nullptr;
    mOwnsList = false;
    // Large buffers are not kept past their block.
    constexpr size_t cKeptSize = kKeptScratchSize;
    if (mScratchSize > cKeptSize) {
        KPqxMemFree(mScratch);
        mScratch = nullptr;
        mScratchSize = 0;
    }
    if (mPendingArray && !mPendingInArena)
        KPqxMemFree(mPendingArray);
    mPendingArray = nullptr;
    mPendingInArena = false;
    if (mExtra) {
        // The entries hold bare pointers and free nothing themselves, so the blocks have to go
        // before the vector is cleared or destroyed.
        for (const DecodedArray &lArray : mExtra->mArrays)
            if (!lArray.mInArena)
                KPqxMemFree(lArray.mData - lArray.mHeader);
        FreeWidened();
        // Clearing keeps a vector's capacity. If one record made the token vectors large, the
        // whole Extra is dropped instead, and GetExtra makes a new one when it is needed.
        if (mExtra->mTokenText.capacity() > cKeptSize || mExtra->mTokenStarts.capacity() > cKeptSize) {
            mExtra.reset();
        } else {
            mExtra->mTokenText.clear();
            mExtra->mTokenStarts.clear();
            mExtra->mArrayBlocks.clear();
            mExtra->mArrays.clear();
        }
    }
    mValueCount = 0;
    mStride = 0;
    mListLength = 0;
    mNestedBlock = 0;
}

// Remembers the nested block, and for a text record also ties it to the last token when that token
// starts with '*'. GetTextArray later looks the position up by token index. An empty last token is
// fine to test: its first character is the terminator.
void KPqxFieldValues::SetNestedBlock(uint32_t pPosition, bool pAfterToken)
{
    mNestedBlock = pPosition;
    if (!pAfterToken || mList || !mExtra || mExtra->mTokenStarts.empty() ||
        mExtra->mTokenText[mExtra->mTokenStarts.back()] != '*')
        return;
    try {
        // The index is that of the token just added, so this has to be called before another token
        // follows.
        mExtra->mArrayBlocks.emplace_back(int(mExtra->mTokenStarts.size()) - 1, pPosition);
    } catch (...) {
        // Out of memory: the array reads as empty.
    }
}

// At most one buffer is pending at a time: asking for a new one drops the former. The buffer stays
// pending until GetArray records it among the decoded arrays or drops it, so a decoder that fails
// halfway can just return null.
unsigned char *KPqxFieldValues::NewArrayBuffer(size_t pSize, KPqxArrayArena *pArena)
{
    DropPendingArray(pArena);
    // Just the larger arrays go to the arena, and only if the caller has one. The flag is kept
    // with the pointer because it decides how the buffer is released.
    mPendingInArena = pArena && pSize >= KPqxArrayArena::kMinArraySize;
    mPendingArray = mPendingInArena ? pArena->Take(pSize)
                                    : static_cast<unsigned char *>(KPqxMemAlloc(pSize ? pSize : 1));
    return mPendingArray;
}

// A heap buffer is freed and an arena buffer given back. Without an arena at hand, arena memory is
// merely forgotten here and stays with the arena; it must not go to KPqxMemFree.
void KPqxFieldValues::DropPendingArray(KPqxArrayArena *pArena)
{
    if (!mPendingInArena)
        KPqxMemFree(mPendingArray);
    else if (pArena)
        pArena->GiveBack(mPendingArray);
    mPendingArray = nullptr;
    mPendingInArena = false;
}

// Takes effect for headers read from now on, in every object. Arrays already decoded are kept.
void KPqxFieldValues::SetMaxInflatedSize(int64_t pBytes)
{
    s_PqxFieldMaxInflated = pBytes;
}

int64_t KPqxFieldValues::GetMaxInflatedSize()
{
    return s_PqxFieldMaxInflated;
}

namespace {

/// The starts of count values of a list of the length into the table, from value first at p on,
/// each checked to lie in the list: a fixed-size value fits when its header does, a sized one
/// when its payload does too.
template <typename Start>
bool PqxFieldIndexChecked(const unsigned char *pList, int64_t pLength, bool pBigEndian, int pFirst, int pCount,
                          int64_t p, Start *outStarts)
{
    // Walks from code to code. With the list 'I' + 4 bytes, 'S' + length 3 + "abc", the first
    // start is 1 and p moves to 5; the second start is 6, its size 4 + 3 = 7, and p ends at 13,
    // the length of the list.
    for (int i = pFirst; i < pCount; ++i) {
        if (p >= pLength)
            return false;
        const PqxFieldCodeLayout lLayout = kPqxFieldCodeLayouts[pList[p]];
        const int64_t lStart = p + 1;
        const int64_t lLeft = pLength - lStart;
        int64_t lSize = lLayout.mHeader;
        // An unknown code has no known size, so nothing after it can be found and the whole index
        // fails.
        if (lSize == 0 || lSize > lLeft)
            return false;
        if (lLayout.mLengthAt >= 0) {
            // The length is added as an unsigned number in 64 bits. A length of 0xFFFFFFFF thus
            // becomes a huge size that fails the check below instead of a negative one that would
            // move p backwards.
            lSize += int64_t(PqxFieldRead32(pList + lStart + lLayout.mLengthAt, pBigEndian));
            if (lSize > lLeft)
                return false;
        }
        // Stored is the offset of the payload, one past the code, so the code of a value is at its
        // start minus 1. The cast may narrow; the caller picks a start type wide enough for the
        // length of the list.
        outStarts[i] = Start(lStart);
        p = lStart + lSize;
    }
    return true;
}

} // namespace

// The same layouts as separate arrays by code, so that an indexer can combine header and masked
// length without asking which kind a code is. The mask is set to all ones for the codes that carry
// a length; the others keep their defaults.
constexpr KPqxFieldValues::IndexLayouts KPqxFieldValues::cIndexLayouts = [] {
    IndexLayouts lLayouts;
    for (size_t c = 0; c < 256; ++c) {
        const PqxFieldCodeLayout lLayout = kPqxFieldCodeLayouts[c];
        // Unknown codes get a size of 2^40, more than a 32-bit list length can hold, so an
        // ordinary bounds check rejects them without a test of its own.
        lLayouts.mHeader[c] = lLayout.mHeader ? lLayout.mHeader : int64_t(1) << 40;
        if (lLayout.mLengthAt >= 0) {
            lLayouts.mLengthAt[c] = uint8_t(lLayout.mLengthAt);
            lLayouts.mLengthMask[c] = ~uint32_t(0);
        }
    }
    return lLayouts;
}();

// Goes on from value pFirst, whose code is at offset p, and leaves the earlier entries of the
// short table as they are. The list must be short enough for its offsets to fit that table.
bool KPqxFieldValues::IndexShortChecked(const unsigned char *pList, int64_t pLength, bool pBigEndian, int pFirst,
                                        int pCount, int64_t p)
{
    return PqxFieldIndexChecked(pList, pLength, pBigEndian, pFirst, pCount, p, mShortStarts);
}

// Takes over the list, and with pOwnsList the duty to free it, even when the answer is false.
// After a failure the list is held with a value count of 0, so the readers find no value in it.
// The list passed in must not be the one this object already owns, as that one is freed first.
bool KPqxFieldValues::IndexBinaryValuesFully(int pCount, int pLength, unsigned char *pList, bool pBigEndian,
                                             bool pOwnsList)
{
    if (mOwnsList)
        KPqxMemFree(mList);
    if (mStarts && mStarts != mInlineStarts)
        KPqxMemFree(mStarts);
    mStarts = nullptr;
    mStride = 0;
    mValueCount = 0;
    mList = pList;
    mOwnsList = pOwnsList && pList;
    mListLength = pList ? pLength : 0;
    // Every value takes at least two bytes, so the count is bounded by the list.
    if (!pList || pCount <= 0 || pLength <= 0 || pCount > pLength / 2)
        return false;
    // A long list of one fixed-size code is checked at its stride and keeps no table of starts.
    if (const int lFixed = pCount > kInlineStarts ? PqxFieldFixedSize(pList[0]) : 0) {
        // With 100 values of code 'D' the stride is 9 and the list needs 900 bytes; value i has
        // its code at 9 * i and its payload one byte later.
        const int64_t lStride = lFixed + 1;
        int i = 1;
        // The size is checked before the codes are compared, which keeps each code read inside the
        // list. If the list is too short or a code differs, i stops early and the general index
        // below decides.
        if (int64_t(pCount) * lStride <= pLength)
            while (i < pCount && pList[int64_t(i) * lStride] == pList[0])
                ++i;
        if (i == pCount) {
            mStride = int32_t(lStride);
            mValueCount = pCount;
            return true;
        }
    }
    // Three places for the starts: the inline table for few values, the short table for a medium
    // count in a short list, and a heap table for the rest. With the short table mStarts stays
    // null, and that is how the call below tells them apart.
    const bool lShort = pCount > kInlineStarts && pCount <= kShortStarts && pLength <= kShortListLength;
    if (pCount <= kInlineStarts) {
        mStarts = mInlineStarts;
    } else if (!lShort) {
        // If indexing fails later, this table stays in mStarts and is freed by the next index, a
        // reset or the destructor.
        mStarts = static_cast<int32_t *>(KPqxMemAlloc(size_t(pCount) * sizeof(int32_t)));
        if (!mStarts)
            return false;
    }
    // Generic in the pointer type, because the short table and the other two may have different
    // entry types.
    const auto lIndex = [pList, pCount, pLength, pBigEndian](auto *outStarts) {
        return PqxFieldIndexChecked(pList, pLength, pBigEndian, 0, pCount, 0, outStarts);
    };
    if (!(mStarts ? lIndex(mStarts) : lIndex(mShortStarts)))
        return false;
    mValueCount = pCount;
    return true;
}

bool KPqxFieldValues::AddToken(const char *pText)
{
    // A null text counts as an empty token, so the indexes of the tokens after it stay right.
    return AddToken(pText, pText ? std::strlen(pText) : 0);
}

// Appends the text and a terminator to one shared buffer and records where it begins: "12" and
// "ab" give the bytes 12, 0, ab, 0 with starts 0 and 3. Offsets are kept and not pointers, because
// the buffer moves as it grows.
bool KPqxFieldValues::AddToken(const char *pText, size_t pSize)
{
    // A binary list takes precedence over tokens, so the token is ignored, which counts as
    // success.
    if (mList)
        return true;
    // Text behind an embedded zero is cut off, since the readers take each token as a
    // zero-terminated string.
    if (const void *lZero = pSize ? std::memchr(pText, 0, pSize) : nullptr)
        pSize = size_t(static_cast<const char *>(lZero) - pText);
    Extra *lExtra = GetExtra();
    if (!lExtra)
        return false;
    std::vector<char> &lText = lExtra->mTokenText;
    std::vector<size_t> &lStarts = lExtra->mTokenStarts;
    try {
        // The start is recorded first and withdrawn if the text cannot be added. Either both
        // vectors gain the token or neither does, so a start cannot point at missing text.
        lStarts.push_back(lText.size());
        try {
            lText.insert(lText.end(), pText, pText + pSize);
            lText.push_back(0);
        } catch (...) {
            lText.resize(lStarts.back());
            lStarts.pop_back();
            throw;
        }
    } catch (...) {
        return false;
    }
    return true;
}

// The bounds test is against the end of the list, not the end of the value, and the code is not
// looked at. Callers that depend on the type must check the byte before the payload, lPayload[-1],
// as GetFloat does. Null is returned for text records and for an index out of range.
const unsigned char *KPqxFieldValues::Payload(int pIndex, size_t pSize) const
{
    if (!mList || pIndex < 0 || pIndex >= mValueCount)
        return nullptr;
    const int64_t lStart = Start(pIndex);
    return lStart + int64_t(pSize) <= mListLength ? mList + lStart : nullptr;
}

// Null for a binary record or an index out of range; the numeric readers use this to choose
// between the two encodings. The pointer holds until another token is added or the object is
// reset.
const char *KPqxFieldValues::Token(int pIndex) const
{
    if (mList || !mExtra || pIndex < 0 || pIndex >= int(mExtra->mTokenStarts.size()))
        return nullptr;
    return mExtra->mTokenText.data() + mExtra->mTokenStarts[size_t(pIndex)];
}

// Most records need none of this state, so it is created on first use. Null means out of memory,
// which callers must handle.
KPqxFieldValues::Extra *KPqxFieldValues::GetExtra()
{
    if (!mExtra)
        mExtra.reset(new (std::nothrow) Extra);
    return mExtra.get();
}

unsigned char *KPqxFieldValues::NewScratch(size_t pSize)
{
    // A record's strings are read one after the other, each replacing the one before: one
    // buffer of a few dozen bytes serves them all instead of a fresh block per string.
    constexpr size_t cSmallest = 64;
    // The old contents are overwritten or freed, never carried over. A result that lies in this
    // buffer is valid just until the next call that needs scratch space.
    if (mScratch && pSize <= mScratchSize)
        return mScratch;
    KPqxMemFree(mScratch);
    const size_t lSize = pSize > cSmallest ? pSize : cSmallest;
    mScratch = static_cast<unsigned char *>(KPqxMemAlloc(lSize));
    // A size that does not fit 32 bits is recorded as 0, so the next request does not take the
    // buffer for a small one and allocates again.
    mScratchSize = mScratch && lSize <= UINT32_MAX ? uint32_t(lSize) : 0;
    return mScratch;
}

// Binary values carry their code in the byte before the payload. Text has no codes, so a token
// starting with '*' is reported as 'a', an array, and anything else as 'S', which is also the
// answer for an index out of range.
char KPqxFieldValues::GetValueType(int pIndex) const
{
    if (!InRange(pIndex))
        return 'S';
    if (mList)
        return char(mList[Start(pIndex) - 1]);
    return Token(pIndex)[0] == '*' ? 'a' : 'S';
}

// In a binary record just a value of code 'C' is accepted; other codes give 0.
char KPqxFieldValues::GetChar(int pIndex) const
{
    if (const char *lToken = Token(pIndex))
        return lToken[0];
    const unsigned char *lPayload = Payload(pIndex, 1);
    return lPayload && lPayload[-1] == 'C' ? char(lPayload[0]) : 0;
}

// Text keeps the low byte of the number, "300" giving 44. From a binary record it is the first
// payload byte, whatever the code.
uint8_t KPqxFieldValues::GetByte(int pIndex) const
{
    if (const char *lToken = Token(pIndex))
        return uint8_t(std::strtol(lToken, nullptr, 10));
    const unsigned char *lPayload = Payload(pIndex, 1);
    return lPayload ? lPayload[0] : 0;
}

// Out-of-range text wraps to 16 bits and does not saturate: "70000" becomes 4464. Going through
// the unsigned type keeps exactly the low bits.
int16_t KPqxFieldValues::GetShort(int pIndex, bool pSwap) const
{
    if (const char *lToken = Token(pIndex))
        return int16_t(uint16_t(std::strtol(lToken, nullptr, 10)));
    const unsigned char *lPayload = Payload(pIndex, 2);
    return lPayload ? PqxFieldReadValue<int16_t>(lPayload, pSwap) : 0;
}

uint16_t KPqxFieldValues::GetUnsignedShort(int pIndex, bool pSwap) const
{
    if (const char *lToken = Token(pIndex))
        return uint16_t(std::strtoul(lToken, nullptr, 10));
    const unsigned char *lPayload = Payload(pIndex, 2);
    return lPayload ? PqxFieldReadValue<uint16_t>(lPayload, pSwap) : 0;
}

// Signed and unsigned reads take the same 32 bits, so this only reinterprets them.
int32_t KPqxFieldValues::GetInt(int pIndex, bool pSwap) const
{
    return int32_t(GetUnsignedInt(pIndex, pSwap));
}

uint32_t KPqxFieldValues::GetUnsignedInt(int pIndex, bool pSwap) const
{
    if (const char *lToken = Token(pIndex))
        return uint32_t(std::strtoul(lToken, nullptr, 10));
    const unsigned char *lPayload = Payload(pIndex, 4);
    return lPayload ? PqxFieldReadValue<uint32_t>(lPayload, pSwap) : 0;
}

// Needs eight bytes after the start of the payload within the list; with fewer the value is 0. It
// does not test the code.
int64_t KPqxFieldValues::GetLong(int pIndex, bool pSwap) const
{
    if (const char *lToken = Token(pIndex))
        return int64_t(std::strtoll(lToken, nullptr, 10));
    const unsigned char *lPayload = Payload(pIndex, 8);
    return lPayload ? PqxFieldReadValue<int64_t>(lPayload, pSwap) : 0;
}

uint64_t KPqxFieldValues::GetUnsignedLong(int pIndex, bool pSwap) const
{
    if (const char *lToken = Token(pIndex))
        return uint64_t(std::strtoull(lToken, nullptr, 10));
    const unsigned char *lPayload = Payload(pIndex, 8);
    return lPayload ? PqxFieldReadValue<uint64_t>(lPayload, pSwap) : 0;
}

// Accepts both floating codes: a 'D' is narrowed, with large values becoming infinities. Other
// codes give 0, since their bits would make no sensible number. Whatever the source, very small
// results are flushed to zero last.
float KPqxFieldValues::GetFloat(int pIndex, bool pSwap) const
{
    float lValue = 0.0f;
    if (const char *lToken = Token(pIndex)) {
        lValue = PqxFieldNarrow(PqxFieldTextDouble(lToken));
    } else if (const unsigned char *lPayload = Payload(pIndex, 4)) {
        if (lPayload[-1] == 'F')
            lValue = PqxFieldReadValue<float>(lPayload, pSwap);
        else if (lPayload[-1] == 'D' && Payload(pIndex, 8))
            lValue = PqxFieldNarrow(PqxFieldReadValue<double>(lPayload, pSwap));
    }
    return PqxFieldFlushFloat(lValue);
}

// Asks for four bytes first because an 'F' at the end of the list has no more; eight are required
// just for a 'D'. The flush uses the limit for doubles even when the source was a float.
double KPqxFieldValues::GetDouble(int pIndex, bool pSwap) const
{
    double lValue = 0.0;
    if (const char *lToken = Token(pIndex)) {
        lValue = PqxFieldTextDouble(lToken);
    } else if (const unsigned char *lPayload = Payload(pIndex, 4)) {
        if (lPayload[-1] == 'D' && Payload(pIndex, 8))
            lValue = PqxFieldReadValue<double>(lPayload, pSwap);
        else if (lPayload[-1] == 'F')
            lValue = double(PqxFieldReadValue<float>(lPayload, pSwap));
    }
    return PqxFieldFlushDouble(lValue);
}

namespace {

/// Values first to first + count - 1 into out: of a binary list, a value whose code is the
/// wanted one (any, for a zero code) and whose payload of the item's size lies in the list is
/// decoded in place; the others, and text values, by the single reader.
template <char Code, typename T, typename StartOf, typename Decode, typename Single>
void PqxFieldReadRun(const unsigned char *pList, int64_t pLength, int pFirst, int pCount, T *outValues,
                     StartOf &&pStart, Decode &&pDecode, Single &&pSingle)
{
    // Without a binary list there are no starts to step through, so each value goes through the
    // single reader, which finds the token itself.
    if (!pList) {
        for (int i = 0; i < pCount; ++i)
            outValues[i] = pSingle(pFirst + i);
        return;
    }
    // After a value of the code, of the item's size, the next one starts past its bytes and
    // code; after any other it is looked up.
    int64_t lStart = pCount > 0 ? pStart(pFirst) : 0;
    // The starts are asked for without a range check here, so for a binary list the caller has to
    // keep all of pFirst to pFirst + pCount - 1 among the indexed values. After a 'D' at 1 the
    // next start is 1 + 8 + 1 = 10, with no lookup; with code 0 the payload sizes may differ, so
    // each start is looked up.
    for (int i = 0; i < pCount; ++i) {
        // The code is compared before the bytes are decoded in place. A value of another code,
        // such as a 'D' among floats, falls to the single reader, which converts it.
        const bool lInPlace = (Code == 0 || pList[lStart - 1] == Code) && lStart + int64_t(sizeof(T)) <= pLength;
        if (lInPlace)
            outValues[i] = pDecode(pList + lStart);
        else
            outValues[i] = pSingle(pFirst + i);
        if (i + 1 < pCount)
            lStart = Code != 0 && lInPlace ? lStart + int64_t(sizeof(T)) + 1 : pStart(pFirst + i + 1);
    }
}

} // namespace

void KPqxFieldValues::GetInts(int pFirst, int pCount, bool pSwap, int32_t *outValues) const
{
    // Any value with four bytes of payload reads as its first four bytes.
    PqxFieldReadRun<0>(
        mList, mListLength, pFirst, pCount, outValues, [this](int pIndex) { return Start(pIndex); },
        [pSwap](const unsigned char *p) { return int32_t(PqxFieldReadValue<uint32_t>(p, pSwap)); },
        [&](int pIndex) { return GetInt(pIndex, pSwap); });
}

void KPqxFieldValues::GetFloats(int pFirst, int pCount, bool pSwap, float *outValues) const
{
    // Gives the same results as GetFloat for each index, flush included; just values of code 'F'
    // take the short way.
    PqxFieldReadRun<'F'>(
        mList, mListLength, pFirst, pCount, outValues, [this](int pIndex) { return Start(pIndex); },
        [pSwap](const unsigned char *p) { return PqxFieldFlushFloat(PqxFieldReadValue<float>(p, pSwap)); },
        [&](int pIndex) { return GetFloat(pIndex, pSwap); });
}

void KPqxFieldValues::GetDoubles(int pFirst, int pCount, bool pSwap, double *outValues) const
{
    // Gives the same results as GetDouble for each index; values of code 'F' are widened by the
    // single reader.
    PqxFieldReadRun<'D'>(
        mList, mListLength, pFirst, pCount, outValues, [this](int pIndex) { return Start(pIndex); },
        [pSwap](const unsigned char *p) { return PqxFieldFlushDouble(PqxFieldReadValue<double>(p, pSwap)); },
        [&](int pIndex) { return GetDouble(pIndex, pSwap); });
}

// Never returns null. Text records return the token itself, binary ones a terminated copy in the
// scratch buffer, so a result must be copied if it is to outlive the next string read.
const char *KPqxFieldValues::GetString(int pIndex, bool pSwap)
{
    if (!mList)
        return InRange(pIndex) ? Token(pIndex) : "";
    const unsigned char *lPayload = Payload(pIndex, 4);
    if (!lPayload || lPayload[-1] != 'S')
        return "";
    // The length is read as signed, so values from 0x80000000 up count as negative and give an
    // empty string.
    int64_t lLength = int32_t(PqxFieldRead32(lPayload, pSwap));
    if (lLength <= 0)
        return "";
    const unsigned char *lText = lPayload + 4;
    // Limits the length to what is left in the list before any byte of the text is searched.
    lLength = std::min<int64_t>(lLength, mList + mListLength - lText);
    const auto *lZero = static_cast<const unsigned char *>(std::memchr(lText, 0, size_t(lLength)));
    size_t lFirst = lZero ? size_t(lZero - lText) : size_t(lLength);
    size_t lSecondAt = 0;
    size_t lSecond = 0;
    // A zero byte followed by 0x01 separates two parts, which are returned in the opposite order
    // with "::" between. "Cube", 0, 1, "Model" becomes "Model::Cube": lFirst is 4, lSecondAt 6,
    // lSecond 5 and the size 5 + 2 + 4 = 11. A zero followed by anything else ends the text.
    if (lZero && lFirst + 1 < size_t(lLength) && lText[lFirst + 1] == 0x01) {
        lSecondAt = lFirst + 2;
        const auto *lEnd =
            static_cast<const unsigned char *>(std::memchr(lText + lSecondAt, 0, size_t(lLength) - lSecondAt));
        lSecond = (lEnd ? size_t(lEnd - lText) : size_t(lLength)) - lSecondAt;
    }
    const bool lJoined = lSecondAt != 0;
    const size_t lSize = lJoined ? lSecond + 2 + lFirst : lFirst;
    // One byte more than the text, for the terminator that the stored form lacks.
    char *lOut = reinterpret_cast<char *>(NewScratch(lSize + 1));
    if (!lOut)
        return "";
    if (lJoined) {
        std::memcpy(lOut, lText + lSecondAt, lSecond);
        std::memcpy(lOut + lSecond, "::", 2);
        std::memcpy(lOut + lSecond + 2, lText, lFirst);
    } else {
        std::memcpy(lOut, lText, lFirst);
    }
    lOut[lSize] = 0;
    return lOut;
}

// Avoids the copy where it can: text without a zero byte is returned as a view straight into the
// list. Text with one needs cutting or joining and goes through GetString, and the view then
// refers to the scratch buffer. Views into the list are not zero-terminated.
std::string_view KPqxFieldValues::GetStringViewSlow(int pIndex, bool pSwap)
{
    if (mList) {
        const unsigned char *lPayload = Payload(pIndex, 4);
        if (!lPayload || lPayload[-1] != 'S')
            return {};
        const int64_t lLength = std::min<int64_t>(int32_t(PqxFieldRead32(lPayload, pSwap)), mList + mListLength - (lPayload + 4));
        if (lLength <= 0)
            return {};
        const char *lText = reinterpret_cast<const char *>(lPayload + 4);
        if (!std::memchr(lText, 0, size_t(lLength)))
            return std::string_view(lText, size_t(lLength));
    }
    return std::string_view(GetString(pIndex, pSwap));
}

// Binary data is returned in place, inside the list; text is decoded from base64 into the scratch
// buffer. Null and a size of 0 mean no data. For binary values the code is not tested, and the
// first four payload bytes are taken as the length.
const void *KPqxFieldValues::GetRaw(int pIndex, bool pSwap, int &outSize)
{
    outSize = 0;
    if (!mList) {
        const char *lToken = Token(pIndex);
        if (!lToken || !lToken[0])
            return nullptr;
        const size_t lLength = std::strlen(lToken);
        // The decoder takes the capacity as an int, so longer tokens are refused rather than cut.
        if (lLength > size_t(INT32_MAX))
            return nullptr;
        // Base64 text is longer than the bytes it stands for, so the length of the token is always
        // enough room. This buffer is temporary, so that the scratch buffer grows just to the
        // decoded size.
        auto *lDecoded = static_cast<unsigned char *>(KPqxMemAlloc(lLength));
        if (!lDecoded)
            return nullptr;
        const int lSize = KPqxBase64::DecodeText(lToken, lDecoded, int(lLength));
        unsigned char *lOut = lSize > 0 ? NewScratch(size_t(lSize)) : nullptr;
        if (lOut) {
            std::memcpy(lOut, lDecoded, size_t(lSize));
            outSize = lSize;
        }
        KPqxMemFree(lDecoded);
        return lOut;
    }
    const unsigned char *lPayload = Payload(pIndex, 4);
    if (!lPayload)
        return nullptr;
    int64_t lLength = int32_t(PqxFieldRead32(lPayload, pSwap));
    // A length that goes past the end of the list is cut to what is there, so outSize may be less
    // than the stored length.
    lLength = std::min<int64_t>(lLength, mList + mListLength - (lPayload + 4));
    if (lLength <= 0)
        return nullptr;
    outSize = int(lLength);
    return lPayload + 4;
}

// Never returns null: a missing or damaged array gives the shared empty element with a count of 0.
// Decoded arrays are kept by index and element type, so asking again returns the same pointer
// without decoding. The result stays valid until the reset or until its block is taken away.
const void *KPqxFieldValues::GetArray(KPqxArrayElement pElement, int pIndex, bool pSwap,
                                      const KPqxFieldBlock *pContext, int &outCount)
{
    outCount = 0;
    static const std::vector<DecodedArray> kNoArrays;
    // The empty static vector stands in when there is no Extra yet, so that the loop can be
    // written once.
    for (const DecodedArray &lArray : mExtra ? mExtra->mArrays : kNoArrays) {
        if (lArray.mIndex == pIndex && lArray.mElement == pElement) {
            outCount = lArray.mCount;
            return lArray.mData;
        }
    }
    KPqxArrayArena *lArena = pContext ? &pContext->GetArrayArena() : nullptr;
    const void *lResult = mList ? GetBinaryArray(pElement, pIndex, pSwap, lArena, outCount)
                                : GetTextArray(pElement, pIndex, pContext, outCount);
    if (lResult && outCount > 0 && pElement == KPqxArrayElement::eBool) {
        // Stored bools are bytes a file may set to anything: any but 0 reads as 1.
        const auto *lBytes = static_cast<const unsigned char *>(lResult);
        // A pending buffer is our own and is normalized in place. Bytes that still lie in the list
        // are left untouched: they are returned directly when all are 0 or 1 and copied to a new
        // buffer otherwise.
        if (lResult == mPendingArray || std::any_of(lBytes, lBytes + outCount, [](unsigned char b) { return b > 1; })) {
            unsigned char *lCopy =
                lResult == mPendingArray ? mPendingArray : NewArrayBuffer(size_t(outCount), lArena);
            for (int i = 0; lCopy && i < outCount; ++i)
                lCopy[i] = lBytes[i] ? 1 : 0;
            lResult = lCopy;
        }
    }
    // A decoder may have failed after it took a buffer, so the pending one is released here for
    // all of them.
    if (!lResult || outCount <= 0) {
        DropPendingArray(lArena);
        outCount = 0;
        return s_aPqxFieldEmptyElement;
    }
    // Just buffers made by the decoders are recorded. A result that points into the list needs no
    // entry, since nothing has to be freed and finding it again is cheap.
    if (lResult == mPendingArray) {
        try {
            Extra *lExtra = GetExtra();
            if (!lExtra)
                throw std::bad_alloc();
            // From here on the entry owns the buffer, and the pending pointer is cleared below so
            // that it is not released twice. If the entry cannot be added, the buffer is dropped
            // and the array reads as empty.
            lExtra->mArrays.push_back({pIndex, pElement, mPendingArray, outCount, mPendingInArena, 0});
        } catch (...) {
            DropPendingArray(lArena);
            outCount = 0;
            return s_aPqxFieldEmptyElement;
        }
        mPendingArray = nullptr;
        mPendingInArena = false;
    }
    return lResult;
}

// First of three steps: this reserves the output and notes where the compressed bytes are,
// InflateArrayAhead fills it, possibly on another thread, and AdoptArrayAhead or FinishArrayAhead
// stores it for GetArray. Nothing in this object changes here. False means that the array is to be
// read the ordinary way.
bool KPqxFieldValues::PrepareArrayAhead(KPqxArrayElement pElement, int pIndex, bool pSwap, KPqxArrayArena &pArena,
                                        ArrayAhead &outAhead, const KPqxArrayBlockLayout *pBlockLayout) const
{
    // Just doubles and ints are handled, and only when the stored code is the same type, so no
    // conversion is ever needed.
    const char lCode = pElement == KPqxArrayElement::eDouble ? 'd' : pElement == KPqxArrayElement::eInt ? 'i' : 0;
    if (!mList || lCode == 0 || GetValueType(pIndex) != lCode)
        return false;
    if (HoldsDecoded(pIndex, pElement))
        return false;
    // Compressed arrays that go to the arena only.
    BinaryArrayHeader lHeader;
    if (!ReadBinaryArrayHeader(pElement, pIndex, pSwap, lHeader) || lHeader.mEncoding != 1 ||
        lHeader.mRawSize < int64_t(KPqxArrayArena::kMinArraySize))
        return false;
    const size_t lRawSize = size_t(lHeader.mRawSize);
    // With a layout the array gets a heap block of its own, with space for a header in front, so
    // that TakeArrayBlock can later hand the block over whole.
    if (pBlockLayout && pBlockLayout->mGroup > 0 && lHeader.mCount > 0 &&
        lRawSize == size_t(lHeader.mCount) * size_t(KPqxArrayElementSize(pElement))) {
        // Room for whole groups, the slots past the count zero: the inflating writes the rest.
        const size_t lGroup = size_t(pBlockLayout->mGroup);
        // Rounds up to full groups: 100001 elements in groups of 4 give 100004 slots, and the last
        // three are zeroed.
        const size_t lSlots = (size_t(lHeader.mCount) + lGroup - 1) / lGroup * lGroup;
        const size_t lBytes = pBlockLayout->mHeader + lSlots * size_t(KPqxArrayElementSize(pElement));
        auto *lBlock = static_cast<unsigned char *>(KPqxMemAlloc(lBytes));
        if (!lBlock)
            return false;
        KPqxAdviseLargeBlock(lBlock, lBytes);
        std::memset(lBlock + pBlockLayout->mHeader + lRawSize, 0, lBytes - pBlockLayout->mHeader - lRawSize);
        // The block belongs to outAhead until it is stored. If that does not happen,
        // FreeArrayAhead has to release it.
        outAhead = ArrayAhead{pElement, pIndex, pSwap, lHeader.mData, size_t(lHeader.mStored), lBlock + pBlockLayout->mHeader,
                              lRawSize, int(lHeader.mCount), false, pBlockLayout->mHeader};
        return true;
    }
    // Without a layout the output comes from the arena and mHeader is 0, which later marks it as
    // arena memory.
    unsigned char *lOut = pArena.Take(lRawSize);
    if (!lOut)
        return false;
    outAhead = ArrayAhead{pElement, pIndex, pSwap, lHeader.mData, size_t(lHeader.mStored), lOut, lRawSize,
                          int(lHeader.mCount), false, 0};
    return true;
}

// Applies the same conditions as PrepareArrayAhead without reserving anything, so that a caller
// can learn how much room to provide. 0 means that the array cannot be prepared.
int KPqxFieldValues::AheadCount(KPqxArrayElement pElement, int pIndex, bool pSwap) const
{
    const char lCode = pElement == KPqxArrayElement::eDouble ? 'd' : pElement == KPqxArrayElement::eInt ? 'i' : 0;
    if (!mList || lCode == 0 || GetValueType(pIndex) != lCode)
        return 0;
    if (HoldsDecoded(pIndex, pElement))
        return 0;
    BinaryArrayHeader lHeader;
    if (!ReadBinaryArrayHeader(pElement, pIndex, pSwap, lHeader) || lHeader.mEncoding != 1 ||
        lHeader.mRawSize < int64_t(KPqxArrayArena::kMinArraySize))
        return 0;
    return int(lHeader.mCount);
}

// Prepares to inflate into memory of the caller. The room must hold the count from AheadCount
// times the element size, which is not checked here, and stay alive until the inflating is done.
bool KPqxFieldValues::PrepareRoomAhead(KPqxArrayElement pElement, int pIndex, bool pSwap, void *pRoom,
                                       ArrayAhead &outAhead) const
{
    const int lCount = pRoom ? AheadCount(pElement, pIndex, pSwap) : 0;
    if (lCount <= 0)
        return false;
    BinaryArrayHeader lHeader;
    // The result needs no test, as AheadCount has just read the same header successfully.
    ReadBinaryArrayHeader(pElement, pIndex, pSwap, lHeader);
    outAhead = ArrayAhead{pElement, pIndex, pSwap, lHeader.mData, size_t(lHeader.mStored),
                          static_cast<unsigned char *>(pRoom), size_t(lHeader.mRawSize), lCount, false, 0, false, true};
    return true;
}

// Answers the number of doubles, not of items. A count that is not a multiple of 3 gives 0, since
// its last item would be incomplete.
int KPqxFieldValues::WidenableCount(int pIndex, bool pSwap) const
{
    if (!mList || GetValueType(pIndex) != 'd')
        return 0;
    if (HoldsDecoded(pIndex, KPqxArrayElement::eDouble))
        return 0;
    BinaryArrayHeader lHeader;
    if (!ReadBinaryArrayHeader(KPqxArrayElement::eDouble, pIndex, pSwap, lHeader) || lHeader.mEncoding != 1 ||
        lHeader.mRawSize < int64_t(KPqxArrayArena::kMinArraySize) || lHeader.mCount % 3 != 0)
        return 0;
    return int(lHeader.mCount);
}

// Items of three doubles are to become items of four. 30000 doubles make 10000 items of 32 bytes,
// so a room given by the caller must have 320000 bytes, more than the raw size of 240000. With no
// room given, a block with the layout's header is allocated.
bool KPqxFieldValues::PrepareWidenedAhead(int pIndex, bool pSwap, void *pRoom, const KPqxArrayBlockLayout &pLayout,
                                          ArrayAhead &outAhead) const
{
    const int lCount = WidenableCount(pIndex, pSwap);
    if (lCount <= 0)
        return false;
    BinaryArrayHeader lHeader;
    ReadBinaryArrayHeader(KPqxArrayElement::eDouble, pIndex, pSwap, lHeader);
    const size_t lItems = size_t(lCount / 3);
    constexpr size_t cItemSize = 4 * sizeof(double);
    auto *lOut = static_cast<unsigned char *>(pRoom);
    size_t lHeaderSize = 0;
    if (!lOut) {
        // Room for whole groups, the slots past the count zero: the inflating writes the rest.
        const size_t lGroup = size_t(std::max(1, pLayout.mGroup));
        const size_t lSlots = (lItems + lGroup - 1) / lGroup * lGroup;
        const size_t lBytes = pLayout.mHeader + lSlots * cItemSize;
        auto *lBlock = static_cast<unsigned char *>(KPqxMemAlloc(lBytes));
        if (!lBlock)
            return false;
        KPqxAdviseLargeBlock(lBlock, lBytes);
        // Set just for a block allocated here. It stays 0 for the caller's room, so that neither
        // FreeArrayAhead nor FreeWidened frees that.
        lHeaderSize = pLayout.mHeader;
        lOut = lBlock + lHeaderSize;
        std::memset(lOut + lItems * cItemSize, 0, (lSlots - lItems) * cItemSize);
    }
    outAhead = ArrayAhead{KPqxArrayElement::eDouble, pIndex, pSwap, lHeader.mData, size_t(lHeader.mStored), lOut,
                          size_t(lHeader.mRawSize), lCount, false, lHeaderSize, true};
    return true;
}

bool KPqxFieldValues::HoldsDecoded(int pIndex, KPqxArrayElement pElement) const
{
    if (!mExtra)
        return false;
    for (const DecodedArray &lArray : mExtra->mArrays)
        if (lArray.mIndex == pIndex && lArray.mElement == pElement)
            return true;
    // Widened entries do not record an element type, so any one for the index counts as held.
    for (const Extra::Widened &lArray : mExtra->mWidened)
        if (lArray.mIndex == pIndex)
            return true;
    return false;
}

// Checks that a prepared array still describes this record before its result is used. The bytes
// may lie at another address, for example after the block was read again, so they are compared
// unless the pointers are equal. The stored sizes are compared first, which keeps memcmp inside
// both buffers.
bool KPqxFieldValues::MatchesAhead(const ArrayAhead &pAhead) const
{
    const char lCode = pAhead.mElement == KPqxArrayElement::eDouble ? 'd' : pAhead.mElement == KPqxArrayElement::eInt ? 'i' : 0;
    if (!mList || lCode == 0 || GetValueType(pAhead.mIndex) != lCode)
        return false;
    if (HoldsDecoded(pAhead.mIndex, pAhead.mElement))
        return false;
    BinaryArrayHeader lHeader;
    return ReadBinaryArrayHeader(pAhead.mElement, pAhead.mIndex, pAhead.mSwap, lHeader) && lHeader.mEncoding == 1 &&
           lHeader.mCount == pAhead.mCount && uint64_t(lHeader.mStored) == pAhead.mStored &&
           (lHeader.mData == pAhead.mData || std::memcmp(lHeader.mData, pAhead.mData, pAhead.mStored) == 0);
}

// Stores a widened array or one inflated into the caller's room, to be fetched with TakeWidened.
// If it answers false, the memory is still the caller's to release.
bool KPqxFieldValues::AdoptWidenedAhead(const ArrayAhead &pAhead)
{
    if (!(pAhead.mWiden || pAhead.mIntoRoom) || !pAhead.mInflated || !pAhead.mOut || !MatchesAhead(pAhead))
        return false;
    try {
        if (Extra *lExtra = GetExtra()) {
            // The count is in items: for a widened array a third of the doubles, otherwise the
            // number of elements.
            lExtra->mWidened.push_back(
                {pAhead.mIndex, pAhead.mOut, pAhead.mWiden ? pAhead.mCount / 3 : pAhead.mCount, pAhead.mHeader});
            return true;
        }
    } catch (...) {
    }
    return false;
}

// Hands the memory over and forgets it. The pointer is to the start of the block, so for a block
// allocated here the items begin after the header; for the caller's room it is the room itself.
void *KPqxFieldValues::TakeWidened(int pIndex, int &outItems)
{
    outItems = 0;
    if (!mExtra)
        return nullptr;
    auto &lArrays = mExtra->mWidened;
    for (auto it = lArrays.begin(); it != lArrays.end(); ++it) {
        if (it->mIndex != pIndex)
            continue;
        void *lRoom = it->mItems - it->mHeader;
        outItems = it->mCount;
        lArrays.erase(it);
        return lRoom;
    }
    return nullptr;
}

// Frees just blocks with a header; arena memory and the caller's room have other owners. The
// pointer is cleared, so a second call does nothing. It must not be called once the array has been
// stored, because the record owns the block then.
void KPqxFieldValues::FreeArrayAhead(ArrayAhead &pAhead)
{
    if (pAhead.mHeader && pAhead.mOut)
        KPqxMemFree(pAhead.mOut - pAhead.mHeader);
    pAhead.mOut = nullptr;
}

// Gives the block to the caller, who must free it. It succeeds only if the block was allocated
// with exactly this header size. Afterwards the record no longer holds the array, and GetArray
// would decode it again.
void *KPqxFieldValues::TakeArrayBlock(KPqxArrayElement pElement, int pIndex, size_t pHeader)
{
    if (!mExtra || pHeader == 0)
        return nullptr;
    auto &lArrays = mExtra->mArrays;
    for (auto it = lArrays.begin(); it != lArrays.end(); ++it) {
        if (it->mIndex != pIndex || it->mElement != pElement)
            continue;
        if (it->mInArena || it->mHeader != pHeader)
            return nullptr;
        void *lBlock = it->mData - it->mHeader;
        lArrays.erase(it);
        return lBlock;
    }
    return nullptr;
}

namespace {

/// Where the inflated doubles of items of three go: items of four, w zero, each double's bytes
/// reversed when asked.
struct PqxWidenTarget
{
    unsigned char *mItems;
    bool mSwap;
};

/// The doubles from the offset on into their places among the items; each double is written
/// by exactly one call, so calls for stretches of the output may run at once.
void PqxWidenDoubles(void *pContext, size_t pOffset, const unsigned char *pBytes, size_t pSize)
{
    const auto &lTarget = *static_cast<const PqxWidenTarget *>(pContext);
    // Offset and size are in bytes of the raw output and have to be multiples of 8, so that each
    // call begins and ends between two doubles.
    size_t lElement = pOffset / sizeof(double);
    const size_t lEnd = lElement + pSize / sizeof(double);
    const auto lPut = [&](size_t e, const unsigned char *pFrom) {
        uint64_t lWord;
        std::memcpy(&lWord, pFrom, sizeof lWord);
        if (lTarget.mSwap)
            lWord = __builtin_bswap64(lWord);
        // Double e goes to item e / 3, component e % 3. Double 4 is component 1 of item 1, at byte
        // 32 + 8 = 40.
        unsigned char *lItem = lTarget.mItems + e / 3 * 4 * sizeof(double);
        std::memcpy(lItem + e % 3 * sizeof(double), &lWord, sizeof lWord);
        // The fourth component is written along with the third, so it too is written by just one
        // call even when an item is split between two stretches.
        if (e % 3 == 2) {
            const uint64_t lZero = 0;
            std::memcpy(lItem + 3 * sizeof(double), &lZero, sizeof lZero);
        }
    };
    const unsigned char *lFrom = pBytes;
    // A stretch may begin inside an item; single doubles are placed until the next item starts.
    for (; lElement < lEnd && lElement % 3 != 0; ++lElement, lFrom += sizeof(double))
        lPut(lElement, lFrom);
    // Whole items: three doubles in, four out.
    if (!lTarget.mSwap) {
        // Copies 24 bytes and writes 32, the last 8 being zero. It is used without swapping, where
        // no double has to be touched on its own.
        for (; lElement + 3 <= lEnd; lElement += 3, lFrom += 3 * sizeof(double)) {
            uint64_t lItem[4] = {0, 0, 0, 0};
            std::memcpy(lItem, lFrom, 3 * sizeof(double));
            std::memcpy(lTarget.mItems + lElement / 3 * sizeof lItem, lItem, sizeof lItem);
        }
    }
    // Places what is left after the whole items, or everything when the bytes have to be reversed.
    for (; lElement < lEnd; ++lElement, lFrom += sizeof(double))
        lPut(lElement, lFrom);
}

/// Inflates a prepared array of items of three into its room of items of four: in pieces
/// through a small buffer of each thread when the stream allows, else whole into a buffer of
/// its own, with the checks of an inflate into the room.
bool PqxInflateWidened(const KPqxFieldValues::ArrayAhead &pAhead)
{
    PqxWidenTarget lTarget{pAhead.mOut, pAhead.mSwap};
    // Our writer deflates items of three doubles in chunks of whole items.
    constexpr size_t cItemBytes = 3 * sizeof(double);
    // Rounds the chunk size down to a multiple of 24 bytes, so that chunks end between items.
    constexpr size_t cChunkGuess = KPqxArrayCompressor::kChunkSize / cItemBytes * cItemBytes;
    // Success means that all stored bytes were consumed. If not, the second way below starts over
    // and writes every item again, so pieces already placed do no harm.
    if (KPqxArrayCompressor::InflatePiecesTo(pAhead.mData, pAhead.mStored, pAhead.mRawSize, sizeof(double),
                                             cChunkGuess, &PqxWidenDoubles, &lTarget) == int64_t(pAhead.mStored))
        return true;
    const std::unique_ptr<void, void (*)(void *)> lRaw(KPqxMemAlloc(pAhead.mRawSize), &KPqxMemFree);
    if (!lRaw)
        return false;
    KPqxBufferArraySink lSink(lRaw.get(), pAhead.mRawSize);
    KPqxArrayCompressor lCompressor;
    // Both ends have to agree: every stored byte used and exactly the expected number of bytes
    // produced. Only then are the items written.
    if (lCompressor.Decompress(lSink, pAhead.mData, pAhead.mStored) != int64_t(pAhead.mStored) ||
        lSink.GetSize() != pAhead.mRawSize)
        return false;
    PqxWidenDoubles(&lTarget, 0, static_cast<const unsigned char *>(lRaw.get()), pAhead.mRawSize);
    return true;
}

} // namespace

void KPqxFieldValues::InflateArrayAhead(ArrayAhead &pAhead)
{
    // It may run on a thread of its own: nothing leaves it, memory running out included.
    pAhead.mInflated = false;
    // Widening reverses the bytes as it places them, so the swap at the end is not for this case.
    if (pAhead.mWiden) {
        try {
            pAhead.mInflated = PqxInflateWidened(pAhead);
        } catch (...) {
        }
        return;
    }
    try {
        KPqxBufferArraySink lSink(pAhead.mOut, pAhead.mRawSize);
        KPqxArrayCompressor lCompressor;
        // mInflated is what the storing methods rely on: it becomes true only if all input was
        // consumed and the output is exactly full.
        pAhead.mInflated = lCompressor.Decompress(lSink, pAhead.mData, pAhead.mStored) == int64_t(pAhead.mStored) &&
                           lSink.GetSize() == pAhead.mRawSize;
    } catch (...) {
        return;
    }
    // Swaps in place, after the whole array has been inflated.
    if (pAhead.mInflated && pAhead.mSwap)
        PqxFieldCopySwapped(pAhead.mOut, pAhead.mOut, size_t(pAhead.mCount), KPqxArrayElementSize(pAhead.mElement));
}

// Stores the result without comparing it with the record; AdoptArrayAhead does that first. A
// header of 0 is recorded as arena memory, so arrays in a caller's room or widened ones have to go
// through AdoptWidenedAhead. On false the caller keeps the memory.
bool KPqxFieldValues::FinishArrayAhead(const ArrayAhead &pAhead)
{
    if (!pAhead.mInflated || !pAhead.mOut)
        return false;
    try {
        if (Extra *lExtra = GetExtra()) {
            lExtra->mArrays.push_back(
                {pAhead.mIndex, pAhead.mElement, pAhead.mOut, pAhead.mCount, pAhead.mHeader == 0, pAhead.mHeader});
            return true;
        }
    } catch (...) {
    }
    return false;
}

bool KPqxFieldValues::AdoptArrayAhead(const ArrayAhead &pAhead)
{
    const char lCode = pAhead.mElement == KPqxArrayElement::eDouble ? 'd' : pAhead.mElement == KPqxArrayElement::eInt ? 'i' : 0;
    if (!pAhead.mInflated || !mList || lCode == 0 || GetValueType(pAhead.mIndex) != lCode)
        return false;
    // An array decoded in the meantime stays, since pointers to it may have been handed out; a
    // second entry for the same key would never be found.
    if (mExtra)
        for (const DecodedArray &lArray : mExtra->mArrays)
            if (lArray.mIndex == pAhead.mIndex && lArray.mElement == pAhead.mElement)
                return false;
    BinaryArrayHeader lHeader;
    // The record may have been read anew since the preparation, so header and stored bytes have to
    // be the same, either by address or by content.
    if (!ReadBinaryArrayHeader(pAhead.mElement, pAhead.mIndex, pAhead.mSwap, lHeader) || lHeader.mEncoding != 1 ||
        lHeader.mCount != pAhead.mCount || uint64_t(lHeader.mStored) != pAhead.mStored ||
        (lHeader.mData != pAhead.mData && std::memcmp(lHeader.mData, pAhead.mData, pAhead.mStored) != 0))
        return false;
    return FinishArrayAhead(pAhead);
}

bool KPqxFieldValues::ReadBinaryArrayHeader(KPqxArrayElement pElement, int pIndex, bool pSwap,
                                            BinaryArrayHeader &outHeader) const
{
    // Twelve bytes: the element count at 0, the encoding at 4 and the stored size at 8. The
    // encoding is taken from one byte and so needs no swap.
    const unsigned char *lPayload = Payload(pIndex, 12);
    if (!lPayload)
        return false;
    outHeader.mCount = PqxFieldRead32(lPayload, pSwap);
    outHeader.mEncoding = lPayload[4];
    outHeader.mStored = PqxFieldRead32(lPayload + 8, pSwap);
    outHeader.mRawSize = outHeader.mCount * KPqxArrayElementSize(pElement);
    outHeader.mData = lPayload + 12;
    // Encodings from 2 up are not known here. The stored bytes have to end within the list, so
    // later steps can read them without another check. For compressed arrays the last test lets
    // 100 stored bytes stand for at most 1032 * 100 + 64 = 103264 raw ones.
    if (outHeader.mEncoding >= 2 || outHeader.mCount <= 0 || outHeader.mCount > kMaxArrayEntries ||
        outHeader.mStored > mList + mListLength - outHeader.mData)
        return false;
    // Deflate expands at most about 1032 to 1, so a few stored bytes cannot ask for much.
    return !(outHeader.mEncoding & 1) || (outHeader.mStored > 0 && outHeader.mRawSize <= GetMaxInflatedSize() &&
                                          outHeader.mRawSize <= 1032 * outHeader.mStored + 64);
}

// Returns a pointer into the list when the bytes can be used as they are, otherwise the pending
// buffer. outCount is set only on success. A buffer left behind by a failure is dropped by
// GetArray.
const void *KPqxFieldValues::GetBinaryArray(KPqxArrayElement pElement, int pIndex, bool pSwap,
                                            KPqxArrayArena *pArena, int &outCount)
{
    BinaryArrayHeader lHeader;
    if (!ReadBinaryArrayHeader(pElement, pIndex, pSwap, lHeader))
        return nullptr;
    const int64_t lCount = lHeader.mCount, lStored = lHeader.mStored, lRawSize = lHeader.mRawSize;
    const int lSize = KPqxArrayElementSize(pElement);
    const unsigned char *lData = lHeader.mData;
    unsigned char *lOut = nullptr;
    if (lHeader.mEncoding & 1) {
        lOut = NewArrayBuffer(size_t(lRawSize), pArena);
        if (!lOut)
            return nullptr;
        KPqxBufferArraySink lSink(lOut, size_t(lRawSize));
        KPqxArrayCompressor lCompressor;
        // A stream that ends early, leaves bytes over or gives another size than the count asks
        // for is refused as a whole; no partial array is returned.
        if (lCompressor.Decompress(lSink, lData, size_t(lStored)) != lStored ||
            lSink.GetSize() != size_t(lRawSize))
            return nullptr;
    } else {
        if (lStored != lRawSize)
            return nullptr;
        // No copy is made, so the elements may be unaligned and live just as long as the list.
        if (!pSwap) {
            outCount = int(lCount);
            return lData;
        }
        lOut = NewArrayBuffer(size_t(lRawSize), pArena);
        if (!lOut)
            return nullptr;
        PqxFieldCopySwapped(lOut, lData, size_t(lCount), lSize);
        outCount = int(lCount);
        return lOut;
    }
    if (pSwap)
        PqxFieldCopySwapped(lOut, lOut, size_t(lCount), lSize);
    outCount = int(lCount);
    return lOut;
}

const void *KPqxFieldValues::GetTextArray(KPqxArrayElement pElement, int pIndex, const KPqxFieldBlock *pContext,
                                          int &outCount)
{
    const char *lToken = Token(pIndex);
    if (!lToken)
        return nullptr;
    // A token was found, so mExtra exists.
    const std::vector<std::pair<int, uint32_t>> &lBlocks = mExtra->mArrayBlocks;
    const auto lBlock = std::find_if(lBlocks.begin(), lBlocks.end(),
                                     [pIndex](const std::pair<int, uint32_t> &b) { return b.first == pIndex; });
    if (lToken[0] != '*' || !pContext || lBlock == lBlocks.end() || lBlock->second == 0)
        return nullptr;
    // strtol sets errno when the number overflows but does not clear it, so an older error would
    // otherwise be taken for one of this call.
    errno = 0;
    char *lEnd = nullptr;
    const long lCount = std::strtol(lToken + 1, &lEnd, 10);
    // The token "*300" announces 300 elements. A '*' without digits leaves lEnd where it began and
    // is refused, as are zero, negative and too large counts.
    if (errno != 0 || lEnd == lToken + 1 || lCount < 1 || lCount > kMaxArrayEntries)
        return nullptr;
    KPqxStream *lStream = pContext->GetStream();
    if (!lStream)
        return nullptr;
    // The stream is shared with the rest of the reader. Its position is saved here and put back
    // below, also after an exception, so that reading an array does not disturb a parse in
    // progress.
    const int64_t lPosition = lStream->Tell();
    // The elements are converted as the nested block is read; the buffer grows with them, so
    // that a large count in front of a small block takes no memory.
    class ElementSink : public KPqxTextValueSink
    {
    public:
        ElementSink(KPqxArrayElement pElement, int64_t pCount)
            : mElement(pElement)
            , mSize(size_t(KPqxArrayElementSize(pElement)))
            , mCount(pCount)
        {
        }
        ~ElementSink() override { KPqxMemFree(mData); }
        bool Value(std::string_view pText) override
        {
            // Surplus values are counted but not stored, so that the comparison of mSeen with the
            // count afterwards shows the mismatch.
            if (mSeen++ >= mCount)
                return true;
            if (size_t(mSeen) > mCapacity) {
                // Doubles from 4096 elements up to the announced count: for 10000 elements the
                // capacities are 4096, 8192 and 10000.
                const size_t lCapacity = std::min<size_t>(std::max<size_t>(mCapacity * 2, 4096), size_t(mCount));
                auto *lData = static_cast<unsigned char *>(KPqxMemRealloc(mData, lCapacity * mSize));
                // If growing fails, the old buffer is still in mData and is freed by the
                // destructor.
                if (!lData)
                    return false;
                mData = lData;
                mCapacity = lCapacity;
            }
            unsigned char *lElement = mData + size_t(mSeen - 1) * mSize;
            // The fast conversion works on the text by its length, so most values need no copy for
            // a terminator.
            if (PqxFieldConvertPlainToken(mElement, pText.data(), pText.size(), lElement))
                return true;
            // The other converters read a zero-terminated text.
            mText.assign(pText.data(), pText.size());
            PqxFieldConvertToken(mElement, mText.c_str(), mText.size(), lElement);
            return true;
        }
        KPqxArrayElement mElement;
        size_t mSize;
        int64_t mCount;
        int64_t mSeen = 0;
        size_t mCapacity = 0;
        unsigned char *mData = nullptr;
        std::string mText;
    };
    unsigned char *lOut = nullptr;
    try {
        ElementSink lSink(pElement, lCount);
        KPqxFieldBlock lElements(lStream, lBlock->second, false, pContext->IsBigEndian());
        lElements.SetValueSink(&lSink);
        const bool lParsed = lElements.Parse();
        // The nested block must hold exactly one field with one instance, and the number of values
        // must equal the announced count. Anything else makes the array read as empty.
        KPqxFieldInstances *lField = lParsed && lElements.GetFieldCount() == 1 ? lElements.GetFieldByIndex(0) : nullptr;
        KPqxFieldInstance *lInstance = lField && lField->GetCount() == 1 ? lField->GetInstance(0) : nullptr;
        if (lInstance && lSink.mSeen == lCount) {
            // The sink's buffer comes from the heap. Dropping the old pending array also clears
            // its arena flag, so the new one is later freed as a heap block. The sink's pointer is
            // then cleared to keep its destructor from freeing what was handed over.
            DropPendingArray(nullptr);
            mPendingArray = lOut = lSink.mData;
            lSink.mData = nullptr;
        }
    } catch (...) {
        lOut = nullptr;
    }
    lStream->SetPosition(lPosition);
    if (lOut)
        outCount = int(lCount);
    return lOut;
}

KPqxFieldInstances::~KPqxFieldInstances()
{
    for (KPqxFieldInstance *lChunk : mChunks)
        delete[] lChunk;
}

// Resets the instances in use but keeps all chunks for later records. With five instances it
// visits 1 in the first chunk, 2 in the second and 2 of the 4 in the third; the remaining ones
// were not used and need nothing.
void KPqxFieldInstances::Reset()
{
    // Chunk by chunk, in the order of the instances.
    int lLeft = mCount;
    for (size_t k = 0; k < mChunks.size() && lLeft > 0; ++k) {
        const int lInChunk = std::min(lLeft, 1 << k);
        for (KPqxFieldInstance *lInstance = mChunks[k], *lEnd = lInstance + lInChunk; lInstance != lEnd; ++lInstance) {
            lInstance->mValueCursor = 0;
            lInstance->mValues.Reset();
        }
        lLeft -= lInChunk;
    }
    mCount = 0;
    mLastAdded = -1;
    mCurrent = 0;
}

// Adding a chunk does not move the existing ones, so pointers to instances stay valid as the field
// grows. Thirty-one chunks hold 2^31 - 1 instances, the most an int can count, which is why no
// more are allowed.
bool KPqxFieldInstances::AddChunk()
{
    // Chunk k holds 2^k instances, the first one and each later one as many as all before.
    if (mChunks.size() >= 31)
        return false;
    try {
        // Space for the pointer is reserved before the chunk is allocated. The push_back below
        // then cannot throw, and the new chunk cannot be lost.
        mChunks.reserve(mChunks.size() + 1);
    } catch (...) {
        return false;
    }
    auto *lChunk = new (std::nothrow) KPqxFieldInstance[size_t(1) << mChunks.size()];
    if (!lChunk)
        return false;
    mChunks.push_back(lChunk);
    // The sum of all chunks: three of them hold 1 + 2 + 4 = 7, which is 2^3 - 1.
    mCapacity = int((int64_t(1) << mChunks.size()) - 1);
    return true;
}

} // namespace pqxsdk_2012_0
