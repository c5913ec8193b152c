/*
 * Converts between the string's 16-bit text and narrow text in both directions. Narrow input
 * passes through `assignNarrowText`, which converts into a local string and swaps it in; narrow
 * output passes through `toNarrow`, which keeps its result in the string's record, where the size,
 * malloc and String variants pick it up. Narrow formats are widened first and then handed to the
 * wide formatter. The conversions are called twice, once with no buffer to get the length and once
 * to fill it.
 */
#include "iff/VLIB/vxWString.h"

#include "iff/VLIB/vxTextConversion.h"

#include "core/string/KPqxUtfDecode.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace pqxsdk_2012_0 {
namespace vxUtil {

// The single instantiation behind the header's `extern template`; other units that include the
// header link to it.
template class StringTemplate<WString, char16_t, WStringData>;

namespace {

// Counts over all strings used on a thread; being per thread, it needs no lock.
thread_local uint64_t tNarrowConversions = 0;

/// The code points of 16-bit text as the platform's wide characters; a lone surrogate stays
/// as it is, which still orders it.
std::wstring VxCodePoints(const std::u16string &pText)
{
    std::wstring lWide;
    lWide.reserve(pText.size());
    // The decoder moves lIndex past what it read, so lAt keeps the start for the case where the
    // unit is copied unchanged.
    for (size_t lIndex = 0; lIndex < pText.size();) {
        const size_t lAt = lIndex;
        const char32_t lValue = KPqxDecodeUtf16(pText.data(), pText.size(), lIndex);
        lWide += static_cast<wchar_t>(lValue == KPqxUtfInvalid ? pText[lAt] : lValue);
    }
    return lWide;
}

/// The 16-bit form of a narrow format, converted from the locale encoding.
std::u16string VxWideFormat(const char *pFormat)
{
    if (!pFormat)
        return {};
    const int lUnits = vxMultiByteToWide(pFormat, -1, nullptr, 0);
    std::u16string lWide(static_cast<size_t>(lUnits), u'\0');
    vxMultiByteToWide(pFormat, -1, lWide.data(), lUnits);
    return lWide;
}

} // namespace

int collateTexts(const std::u16string &pLeft, const std::u16string &pRight)
{
    // Ordering follows the C library's current locale, and the comparison stops at the first zero
    // character because it works on C strings.
    return std::wcscoll(VxCodePoints(pLeft).c_str(), VxCodePoints(pRight).c_str());
}

WString::WString(const char *pText, uint32_t pEncoding)
{
    assignNarrow(pText, pEncoding);
}

WString::WString(const String &pText, uint32_t pEncoding)
{
    assignNarrow(pText, pEncoding);
}

WString::WString(char pChar, uint32_t pEncoding)
{
    // The length is passed as 1 because a single char has no terminator to measure by.
    assignNarrowText(&pChar, 1, pEncoding);
}

WString::WString(uint32_t pCount, char pChar, uint32_t pEncoding)
{
    const std::string lText(pCount, pChar);
    assignNarrowText(lText.data(), lText.size(), pEncoding);
}

WString &WString::assignNarrow(const char *pText, uint32_t pEncoding)
{
    assignNarrowText(pText, pText ? std::strlen(pText) : 0, pEncoding);
    return *this;
}

WString &WString::assignNarrow(const String &pText, uint32_t pEncoding)
{
    assignNarrowText(pText.cStr(), pText.length(), pEncoding);
    return *this;
}

// The source is read completely before `change()` is called, so pText may point into this string's
// own narrow copy.
void WString::assignNarrowText(const char *pText, size_t pLength, uint32_t pEncoding)
{
    if (!pText || pLength == 0) {
        change().clear();
        return;
    }
    // Text the conversions cannot count leaves the string as it was.
    if (pLength > static_cast<size_t>(INT_MAX))
        return;
    const int lBytes = static_cast<int>(pLength);
    std::u16string lWide;
    if (pEncoding == EncodingUtf8) {
        // The result serves as the number of bytes to skip: for EF BB BF 41 the mark takes 3 bytes
        // and only the last byte is converted.
        const int lMark = vxHasUtf8Mark(pText, lBytes);
        const int lUnits = vxUtf8ToWide(pText + lMark, lBytes - lMark, nullptr, 0, true);
        lWide.resize(static_cast<size_t>(lUnits));
        vxUtf8ToWide(pText + lMark, lBytes - lMark, lWide.data(), lUnits, true);
    } else {
        const int lUnits = vxMultiByteToWide(pText, lBytes, nullptr, 0);
        lWide.resize(static_cast<size_t>(lUnits));
        vxMultiByteToWide(pText, lBytes, lWide.data(), lUnits);
    }
    // A text that converts to nothing (a byte-order mark alone, a leading zero byte) is the
    // empty string.
    change().swap(lWide);
}

const char *WString::toNarrow(uint32_t pEncoding) const
{
    WStringData &lData = storage();
    // One copy is cached, not one per encoding: on a changed string, `toUtf8`, `toLocal` and
    // `toUtf8` again build three copies, while a second `toUtf8` right after the first builds
    // none.
    if (!lData.dirty && lData.encoding == pEncoding)
        return lData.narrow.c_str();
    ++tNarrowConversions;
    lData.narrow.clear();
    // Text too long for the int lengths of the conversions gives an empty narrow copy, just as
    // empty text does.
    if (!lData.text.empty() && lData.text.size() <= static_cast<size_t>(INT_MAX)) {
        const auto lUnits = static_cast<int>(lData.text.size());
        const char16_t *lText = lData.text.data();
        const int lBytes = pEncoding == EncodingUtf8 ? vxWideToUtf8(lText, lUnits, nullptr, 0)
                                                     : vxWideToMultiByte(lText, lUnits, nullptr, 0);
        // One byte more than measured keeps the buffer non-empty; only lWritten characters are
        // taken from it.
        std::vector<char> lBuffer(static_cast<size_t>(lBytes) + 1);
        const int lWritten = pEncoding == EncodingUtf8
                                 ? vxWideToUtf8(lText, lUnits, lBuffer.data(), lBytes + 1)
                                 : vxWideToMultiByte(lText, lUnits, lBuffer.data(), lBytes + 1);
        lData.narrow.assign(lBuffer.data(), static_cast<size_t>(lWritten));
    }
    lData.encoding = pEncoding;
    lData.dirty = false;
    return lData.narrow.c_str();
}

uint32_t WString::narrowByteSize(uint32_t pEncoding) const
{
    // Called for its effect of bringing the cached copy up to date, which the next line then
    // measures; the empty string gives 1.
    toNarrow(pEncoding);
    return toPosition(storage().narrow.size() + 1);
}

char *WString::copyNarrowToMalloc(uint32_t pEncoding) const
{
    toNarrow(pEncoding);
    const std::string &lNarrow = storage().narrow;
    // The size comes from the cached string rather than strlen, so zero bytes inside the text are
    // copied too.
    auto *lCopy = static_cast<char *>(std::malloc(lNarrow.size() + 1));
    if (lCopy)
        std::memcpy(lCopy, lNarrow.c_str(), lNarrow.size() + 1);
    return lCopy;
}

String WString::toNarrowString() const
{
    toNarrow(EncodingUtf8);
    const std::string &lNarrow = storage().narrow;
    return String(lNarrow.data(), toPosition(lNarrow.size()));
}

uint32_t WString::formatNarrow(uint32_t pBufferSize, const char *pFormat, va_list pArguments)
{
    // A null format returns before anything is formatted and leaves the string as it was.
    if (!pFormat)
        return npos;
    const std::u16string lFormat = VxWideFormat(pFormat);
    return formatGrowing(pBufferSize, lFormat.c_str(), pArguments);
}

uint32_t WString::format(const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    const uint32_t lLength = formatNarrow(256, pFormat, lArguments);
    va_end(lArguments);
    return lLength;
}

uint32_t WString::formatV(const char *pFormat, va_list pArguments)
{
    // The argument list stays the caller's to end; the variadic overloads end their own.
    return formatNarrow(256, pFormat, pArguments);
}

uint32_t WString::format(uint32_t pBufferSize, const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    const uint32_t lLength = formatNarrow(pBufferSize, pFormat, lArguments);
    va_end(lArguments);
    return lLength;
}

WString &WString::replaceAll(const WString &pFind, const WString &pWith)
{
    uint32_t lAt = find(pFind, 0);
    while (lAt != npos) {
        replace(lAt, pFind.length(), pWith);
        // Computed in 64 bits so that position plus length cannot wrap. Example: replacing "X" by
        // "YY" in "aXbX" hits at 1, continues at 3, hits at 4 and stops at 6, the new length.
        const uint64_t lNext = uint64_t(lAt) + pWith.length();
        // An empty pFind ends the loop after one replacement, as it could otherwise match again at
        // each position.
        if (lNext >= length() || isEmpty() || pFind.isEmpty())
            break;
        lAt = find(pFind, static_cast<uint32_t>(lNext));
    }
    return *this;
}

uint64_t WString::narrowConversionCount()
{
    return tNarrowConversions;
}

bool operator==(const WString &pLeft, const char *pRight)
{
    return pLeft == WString(pRight, EncodingLocale);
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
