/*
 * Turns bytes that a name may not hold into letter-and-digit escapes and turns such escapes back
 * into text. Encoding works byte by byte through AppendEscape, while decoding searches for an
 * escape text and lets DecodeDigits judge the digits behind it. Both directions read the settable
 * escape globals at each call, so a name must be decoded under the same texts it was encoded with.
 * The remaining functions search a wide string and end strings according to how their memory was
 * obtained.
 */
#include "motion/KPqxNameEscapes.h"

#include "core/memory/KPqxMemory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

const char *gKPqxAsciiEscape = "PQXASC";
const char *gKPqxWideEscape = "PQXCHR";
const char *gKPqxAsciiEscapeFormat = "%.3u";

namespace {

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(unsigned char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsAllowed(char c, const KString &pAllowed)
{
    // strchr also finds the terminating zero, so without the first test a zero byte would count as
    // allowed.
    return c != '\0' && std::strchr(pAllowed.BufferConst(), c) != nullptr;
}

void AppendEscape(std::string &ioText, unsigned char c)
{
    char lCode[16];
    // The format must take one unsigned value and give exactly three decimal digits, since
    // DecodeDigits accepts nothing else. Code 7 becomes "007".
    std::snprintf(lCode, sizeof lCode, gKPqxAsciiEscapeFormat, unsigned(c));
    ioText += gKPqxAsciiEscape;
    ioText += lCode;
}

/// The UTF-8 bytes of a character of the basic plane.
std::string Utf8Of(unsigned pCode)
{
    std::string lBytes;
    if (pCode < 0x80) {
        lBytes += char(pCode);
    } else if (pCode < 0x800) {
        // 0xE9 gives the bytes 0xC3 and 0xA9: its upper bits 3 go into the lead byte, its lower
        // six bits 0x29 into the next.
        lBytes += char(0xC0 | (pCode >> 6));
        lBytes += char(0x80 | (pCode & 0x3F));
    } else {
        lBytes += char(0xE0 | (pCode >> 12));
        lBytes += char(0x80 | ((pCode >> 6) & 0x3F));
        lBytes += char(0x80 | (pCode & 0x3F));
    }
    return lBytes;
}

/// The decoded text of an escape whose digits start at the text, and their count; 0 when the
/// digits do not make a character.
size_t DecodeDigits(const char *pDigits, bool pWide, std::string &outText)
{
    if (!pWide) {
        unsigned lValue = 0;
        for (int i = 0; i < 3; ++i) {
            // The terminating zero is no digit, so a name that ends inside an escape stops the
            // loop before anything past its end is read.
            if (!IsAsciiDigit(static_cast<unsigned char>(pDigits[i])))
                return 0;
            lValue = lValue * 10 + unsigned(pDigits[i] - '0');
        }
        if (lValue < 1 || lValue > 255)
            return 0;
        outText.assign(1, char(lValue));
        return 3;
    }
    unsigned lValue = 0;
    for (int i = 0; i < 5; ++i) {
        const int lDigit = HexValue(static_cast<unsigned char>(pDigits[i]));
        if (lDigit < 0)
            return 0;
        lValue = lValue * 16 + unsigned(lDigit);
    }
    // Five hexadecimal digits reach 0xFFFFF, more than the three-byte form of Utf8Of can hold,
    // hence the upper bound.
    if (lValue < 1 || lValue > 0xFFFF || (lValue >= 0xD800 && lValue <= 0xDFFF))
        return 0;
    outText = Utf8Of(lValue);
    return 5;
}

} // namespace

// A character of several UTF-8 bytes gets one escape per byte: 0xC3 0xA9 becomes
// "PQXASC195PQXASC169". Under the first-character rule "1a" becomes "PQXASC049a", while "a1" stays
// as it is.
bool KPqxEncodeNameChars(KString &ioName, bool pFirstCharacterRule, const KString &pAllowed)
{
    const std::string lName(ioName.BufferConst(), size_t(ioName.GetLen()));
    std::string lResult;
    bool lChanged = false;
    for (size_t i = 0; i < lName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(lName[i]);
        const bool lKept = i == 0 && pFirstCharacterRule ? IsAsciiLetter(c) || IsAllowed(char(c), pAllowed)
                                                         : IsAllowed(char(c), pAllowed) || IsAsciiLetter(c) ||
                                                               IsAsciiDigit(c);
        if (lKept) {
            lResult += char(c);
        } else {
            AppendEscape(lResult, c);
            lChanged = true;
        }
    }
    if (lChanged)
        ioName = KString(lResult.c_str(), lResult.size());
    return lChanged;
}

bool KPqxDecodeNameChars(KString &ioName)
{
    std::string lName(ioName.BufferConst(), size_t(ioName.GetLen()));
    const bool lWide = lName.find(gKPqxAsciiEscape) == std::string::npos;
    const std::string lPrefix = lWide ? gKPqxWideEscape : gKPqxAsciiEscape;
    // An empty prefix would be found at every position, and plain digits would be taken for
    // escapes.
    if (lPrefix.empty())
        return false;
    bool lDecoded = false;
    // Each decoded escape shortens the name; the search starts again from its start, passing
    // over escapes that do not decode.
    for (size_t lFrom = 0;;) {
        const size_t lAt = lName.find(lPrefix, lFrom);
        if (lAt == std::string::npos)
            break;
        std::string lText;
        const size_t lDigits = DecodeDigits(lName.c_str() + lAt + lPrefix.size(), lWide, lText);
        if (lDigits == 0) {
            lFrom = lAt + 1;
            continue;
        }
        lName.replace(lAt, lPrefix.size() + lDigits, lText);
        lDecoded = true;
        // A decoded character can complete a new escape with the text around it:
        // "PQXASC080QXASC065" first becomes "PQXASC065" and then "A".
        lFrom = 0;
    }
    if (lDecoded)
        ioName = KString(lName.c_str(), lName.size());
    return lDecoded;
}

// The scan stops ahead of the terminating zero, so searching for the zero character gives -1.
int KPqxWideReverseFind(wchar_t pCharacter, const wchar_t *pString)
{
    if (!pString)
        return -1;
    int lFound = -1;
    for (int i = 0; pString[i]; ++i)
        if (pString[i] == pCharacter)
            lFound = i;
    return lFound;
}

void KPqxDestroyString(KString *pString)
{
    if (pString)
        pString->~KString();
}

void KPqxDeleteString(KString *pString)
{
    KPqxDelete(pString);
}

void KPqxFreeString(KString *pString)
{
    if (!pString)
        return;
    pString->~KString();
    KPqxMemFree(pString);
}

} // namespace pqxsdk_2012_0
