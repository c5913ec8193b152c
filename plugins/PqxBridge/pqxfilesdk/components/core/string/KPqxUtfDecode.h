#pragma once
/// \file KPqxUtfDecode.h
/// Decoding one scalar value of UTF-8 or UTF-16 at a position, shared by the SDK's text
/// conversions and the cache library's: each maps what does not decode to its own replacement.

#include <cstddef>

namespace pqxsdk_2012_0 {

/// What the decoders answer for an ill-formed sequence; never a scalar value.
inline constexpr char32_t KPqxUtfInvalid = 0xFFFFFFFF;

/// The scalar value of UTF-8 at the position, which moves past it. An ill-formed sequence gives
/// `KPqxUtfInvalid` and moves past its maximal ill-formed piece (at least one byte): a lone
/// continuation byte, a truncated sequence, an overlong form, an encoded surrogate, a value
/// above U+10FFFF, a byte that never begins a character.
inline char32_t KPqxDecodeUtf8(const unsigned char *pText, size_t pLength, size_t &pPosition)
{
    const unsigned char lLead = pText[pPosition++];
    if (lLead < 0x80)
        return lLead;
    int lFollowers;
    // The first follower's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char lLow = 0x80, lHigh = 0xBF;
    char32_t lValue;
    if (lLead >= 0xC2 && lLead <= 0xDF) {
        lFollowers = 1;
        lValue = lLead & 0x1Fu;
    } else if (lLead >= 0xE0 && lLead <= 0xEF) {
        lFollowers = 2;
        lValue = lLead & 0x0Fu;
        lLow = lLead == 0xE0 ? 0xA0 : 0x80;
        lHigh = lLead == 0xED ? 0x9F : 0xBF;
    } else if (lLead >= 0xF0 && lLead <= 0xF4) {
        lFollowers = 3;
        lValue = lLead & 0x07u;
        lLow = lLead == 0xF0 ? 0x90 : 0x80;
        lHigh = lLead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return KPqxUtfInvalid;
    }
    for (int lIndex = 0; lIndex < lFollowers; ++lIndex) {
        if (pPosition >= pLength || pText[pPosition] < lLow || pText[pPosition] > lHigh)
            return KPqxUtfInvalid;
        lValue = (lValue << 6) | (pText[pPosition++] & 0x3Fu);
        lLow = 0x80;
        lHigh = 0xBF;
    }
    return lValue;
}

/// The scalar value of UTF-16 at the position, which moves past it; a lone surrogate gives
/// `KPqxUtfInvalid`.
inline char32_t KPqxDecodeUtf16(const char16_t *pText, size_t pLength, size_t &pPosition)
{
    const char16_t lUnit = pText[pPosition++];
    if (lUnit < 0xD800 || lUnit > 0xDFFF)
        return lUnit;
    if (lUnit <= 0xDBFF && pPosition < pLength && pText[pPosition] >= 0xDC00 && pText[pPosition] <= 0xDFFF)
        return 0x10000 + ((char32_t(lUnit - 0xD800) << 10) | char32_t(pText[pPosition++] - 0xDC00));
    return KPqxUtfInvalid;
}

} // namespace pqxsdk_2012_0
