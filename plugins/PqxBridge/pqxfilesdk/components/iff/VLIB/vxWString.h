#pragma once
/// \file vxWString.h
/// `vxUtil::WString`: the cache library's wide string of 16-bit characters (UTF-16 code units),
/// with a cached narrow copy of itself for the narrow C library calls.
///
/// The narrow copy is made in one encoding at a time, chosen by a selector: `EncodingUtf8`
/// (1) is UTF-8, any other value the current locale's multibyte encoding (the library passes
/// `EncodingLocale`, 0). It is rebuilt only when the text changed since it was made or another
/// encoding is asked for; in the locale encoding every character without a form there becomes
/// "?". Narrow text given to the string is converted with the same selector; UTF-8 text loses a
/// leading byte-order mark. Slot 9 of the virtual table is `append` (const WString&). Reading
/// the narrow copy writes the cache: even readers on two threads need the caller's lock.

#include "iff/VLIB/vxString.h"
#include "iff/VLIB/vxStringTemplate.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace pqxsdk_2012_0 {
namespace vxUtil {

inline constexpr uint32_t EncodingLocale = 0;
inline constexpr uint32_t EncodingUtf8 = 1;

/// The record a `vxUtil::WString` owns, in this order: the value, whether the narrow copy may
/// be stale (true on creation and after every change), the encoding of the narrow copy, and
/// the narrow copy.
struct WStringData
{
    std::u16string text;
    bool dirty = true;
    uint32_t encoding = EncodingLocale;
    std::string narrow;

    void markChanged() { dirty = true; }
};

class WString : public StringTemplate<WString, char16_t, WStringData>
{
public:
    using StringTemplate::StringTemplate;
    using StringTemplate::format;
    using StringTemplate::formatV;

    /// From narrow text in an encoding; null or empty text gives the empty string.
    WString(const char *pText, uint32_t pEncoding);
    WString(const String &pText, uint32_t pEncoding);
    WString(char pChar, uint32_t pEncoding);
    WString(uint32_t pCount, char pChar, uint32_t pEncoding);

    /// Replaces the value with the converted narrow text; empty text empties the string.
    WString &assignNarrow(const char *pText, uint32_t pEncoding);
    WString &assignNarrow(const String &pText, uint32_t pEncoding);

    /// The zero-terminated narrow copy in the encoding, valid until the string changes or
    /// another encoding is asked for.
    const char *toNarrow(uint32_t pEncoding) const;
    const char *toUtf8() const { return toNarrow(EncodingUtf8); }
    const char *toLocal() const { return toNarrow(EncodingLocale); }
    /// Bytes of the narrow copy with its terminator.
    uint32_t narrowByteSize(uint32_t pEncoding) const;
    uint32_t utf8ByteSize() const { return narrowByteSize(EncodingUtf8); }
    /// The narrow copy from the C library's allocator (released with free), or null.
    char *copyNarrowToMalloc(uint32_t pEncoding) const;
    /// A narrow string holding the UTF-8 copy.
    String toNarrowString() const;

    /// As the wide `format`, with the narrow format first converted from the locale encoding.
    uint32_t format(const char *pFormat, ...);
    uint32_t formatV(const char *pFormat, va_list pArguments);
    uint32_t format(uint32_t pBufferSize, const char *pFormat, ...);

    /// Replaces every occurrence of pFind by pWith; the search goes on after the inserted text,
    /// so a pWith that holds pFind does not loop.
    WString &replaceAll(const WString &pFind, const WString &pWith);

    /// How many narrow copies this thread has built: lets tests see when the cache was used.
    static uint64_t narrowConversionCount();

private:
    void assignNarrowText(const char *pText, size_t pLength, uint32_t pEncoding);
    uint32_t formatNarrow(uint32_t pBufferSize, const char *pFormat, va_list pArguments);
};

/// The narrow C string converted from the locale encoding first; null compares as empty.
bool operator==(const WString &pLeft, const char *pRight);

extern template class StringTemplate<WString, char16_t, WStringData>;

} // namespace vxUtil
} // namespace pqxsdk_2012_0
