// The cache library's text conversions: a UTF-8 / UTF-16 codec of its own, and the locale's
// multibyte encoding through the C library's restartable conversions, one character at a time
// so that one bad character costs only itself.
#include "iff/VLIB/vxTextConversion.h"

#include "core/string/KPqxUtfDecode.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace pqxsdk_2012_0 {

namespace {

/// Writes what fits and counts everything, so that one walk answers both the size needed and
/// the converted text.
template <typename Char>
struct vxTextSink
{
    // Null means measuring: units are counted, none is stored, and the capacity is ignored.
    Char *mDestination;
    size_t mCapacity;
    // Units produced so far, including those that did not fit, so it may exceed mCapacity.
    size_t mCount = 0;

    void Put(Char pUnit)
    {
        if (mDestination && mCount < mCapacity)
            mDestination[mCount] = pUnit;
        ++mCount;
    }

    void PutCodePoint(char32_t pValue);

    /// The count, or 0 when the result does not fit the destination or an int; the zero after
    /// the text when there is room.
    int Finish()
    {
        // Comes before the measuring return, so that a size too large for an int answers 0 there
        // too instead of a wrapped number.
        if (mCount > static_cast<size_t>(INT_MAX))
            return 0;
        if (!mDestination)
            return static_cast<int>(mCount);
        if (mCount > mCapacity)
            return 0;
        // An exact fit succeeds without a terminator: 5 units in a capacity of 5 return 5 and no
        // zero is written.
        if (mCount < mCapacity)
            mDestination[mCount] = 0;
        return static_cast<int>(mCount);
    }
};

template <>
void vxTextSink<char16_t>::PutCodePoint(char32_t pValue)
{
    if (pValue >= 0x10000) {
        // The value less 0x10000 has 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, which
        // gives D83D and DE00.
        Put(static_cast<char16_t>(0xD800 + ((pValue - 0x10000) >> 10)));
        Put(static_cast<char16_t>(0xDC00 + ((pValue - 0x10000) & 0x3FF)));
    } else {
        Put(static_cast<char16_t>(pValue));
    }
}

template <>
void vxTextSink<char>::PutCodePoint(char32_t pValue)
{
    if (pValue < 0x80) {
        Put(static_cast<char>(pValue));
    } else if (pValue < 0x800) {
        Put(static_cast<char>(0xC0 | (pValue >> 6)));
        Put(static_cast<char>(0x80 | (pValue & 0x3F)));
    } else if (pValue < 0x10000) {
        // The lead byte takes the top four bits and each following byte six: U+20AC becomes E2 82
        // AC.
        Put(static_cast<char>(0xE0 | (pValue >> 12)));
        Put(static_cast<char>(0x80 | ((pValue >> 6) & 0x3F)));
        Put(static_cast<char>(0x80 | (pValue & 0x3F)));
    } else {
        Put(static_cast<char>(0xF0 | (pValue >> 18)));
        Put(static_cast<char>(0x80 | ((pValue >> 12) & 0x3F)));
        Put(static_cast<char>(0x80 | ((pValue >> 6) & 0x3F)));
        Put(static_cast<char>(0x80 | (pValue & 0x3F)));
    }
}

template <typename Char>
vxTextSink<Char> VxMakeSink(Char *pDestination, int pCapacity)
{
    // A negative capacity becomes 0, since the cast alone would make it huge and let Put write out
    // of bounds.
    return vxTextSink<Char>{pDestination, pCapacity > 0 ? static_cast<size_t>(pCapacity) : 0};
}

template <typename Char>
size_t VxTextLength(const Char *pText, int pCount)
{
    if (!pText)
        return 0;
    // A given count is trusted as it stands, without looking for a zero; any negative count, not
    // just -1, searches for the terminator.
    if (pCount >= 0)
        return static_cast<size_t>(pCount);
    size_t lLength = 0;
    while (pText[lLength])
        ++lLength;
    return lLength;
}

} // namespace

int vxMultiByteToWide(const char *pText, int pByteCount, char16_t *pDestination, int pCapacity)
{
    const size_t lLength = VxTextLength(pText, pByteCount);
    auto lSink = VxMakeSink(pDestination, pCapacity);
    // Kept across characters because a multibyte encoding may have shift states.
    std::mbstate_t lState{};
    for (size_t lPosition = 0; lPosition < lLength;) {
        wchar_t lChar = 0;
        const size_t lUsed = std::mbrtowc(&lChar, pText + lPosition, lLength - lPosition, &lState);
        // A decoded zero ends the text even when the given count reaches further.
        if (lUsed == 0)
            break;
        // -1 is an invalid sequence and -2 one cut off by the end of the text. Both must be caught
        // before lUsed is added to the position. The state is reset because the failed bytes may
        // have left it unusable, and only one byte is skipped: in a UTF-8 locale, a text ending in
        // E2 82 gives two question marks.
        if (lUsed == static_cast<size_t>(-1) || lUsed == static_cast<size_t>(-2)) {
            lSink.Put(u'?');
            lState = std::mbstate_t{};
            ++lPosition;
            continue;
        }
        const auto lValue = static_cast<char32_t>(lChar);
        lSink.PutCodePoint(lValue <= 0x10FFFF ? lValue : U'?');
        lPosition += lUsed;
    }
    return lSink.Finish();
}

int vxWideToMultiByte(const char16_t *pText, int pCount, char *pDestination, int pCapacity, bool *pLossless)
{
    const size_t lLength = VxTextLength(pText, pCount);
    auto lSink = VxMakeSink(pDestination, pCapacity);
    bool lLossless = true;
    char lBytes[MB_LEN_MAX];
    for (size_t lPosition = 0; lPosition < lLength;) {
        // The loop has no step of its own and relies on the decoder to move lPosition forward,
        // also for an invalid unit.
        const char32_t lValue = KPqxDecodeUtf16(pText, lLength, lPosition);
        // Starts as the failure value, so an invalid surrogate and a character the locale lacks
        // take the same path below.
        size_t lCount = static_cast<size_t>(-1);
        if (lValue != KPqxUtfInvalid) {
            // A fresh state for each character keeps a failed conversion from affecting the next
            // one.
            std::mbstate_t lState{};
            lCount = std::wcrtomb(lBytes, static_cast<wchar_t>(lValue), &lState);
        }
        if (lCount == static_cast<size_t>(-1)) {
            lSink.Put('?');
            lLossless = false;
            continue;
        }
        for (size_t lIndex = 0; lIndex < lCount; ++lIndex)
            lSink.Put(lBytes[lIndex]);
    }
    // Set on measuring calls too, and even when the result does not fit and 0 is returned.
    if (pLossless)
        *pLossless = lLossless;
    return lSink.Finish();
}

int vxUtf8ToWide(const char *pText, int pByteCount, char16_t *pDestination, int pCapacity, bool pKeepMark)
{
    const size_t lLength = VxTextLength(pText, pByteCount);
    const auto *lText = reinterpret_cast<const unsigned char *>(pText);
    auto lSink = VxMakeSink(pDestination, pCapacity);
    size_t lPosition = 0;
    // Passing 3 is allowed only because the length was tested first; that test also keeps a null
    // text, whose length is 0, from being read.
    if (!pKeepMark && lLength >= 3 && vxHasUtf8Mark(pText, 3) == 3)
        lPosition = 3;
    while (lPosition < lLength) {
        const char32_t lValue = KPqxDecodeUtf8(lText, lLength, lPosition);
        lSink.PutCodePoint(lValue == KPqxUtfInvalid ? U'?' : lValue);
    }
    return lSink.Finish();
}

int vxWideToUtf8(const char16_t *pText, int pCount, char *pDestination, int pCapacity)
{
    const size_t lLength = VxTextLength(pText, pCount);
    auto lSink = VxMakeSink(pDestination, pCapacity);
    for (size_t lPosition = 0; lPosition < lLength;) {
        const char32_t lValue = KPqxDecodeUtf16(pText, lLength, lPosition);
        // Decoding yields whole code points, so a surrogate pair is written as one four-byte
        // sequence and not as two of three bytes.
        lSink.PutCodePoint(lValue == KPqxUtfInvalid ? U'?' : lValue);
    }
    return lSink.Finish();
}

int vxHasUtf8Mark(const char *pBytes, int pCount)
{
    // A negative count passes this test as an unknown length, while 0 to 2 bytes cannot hold the
    // mark.
    if (!pBytes || (pCount >= 0 && pCount < 3))
        return 0;
    // With an unknown length the comparison stops at a zero before reading past it.
    return std::strncmp(pBytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

} // namespace pqxsdk_2012_0
