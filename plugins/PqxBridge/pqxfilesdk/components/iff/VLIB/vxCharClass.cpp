// Character classes of the cache library over the C library's narrow and wide classification.
#include "iff/VLIB/vxCharClass.h"

#include <cctype>
#include <cwctype>

namespace pqxsdk_2012_0 {

namespace {

/// Ascending; the search stops at the first entry larger than the character.
constexpr char16_t kExtraWordChars[] = {u'\u2103', u'\u3005', u'\u309B', u'\u309C', u'\u309D',
                                        u'\u309E', u'\u30FC', u'\u30FD', u'\u30FE'};

/// The byte as the unsigned value the C library's classes expect.
int VxByte(int pChar)
{
    return static_cast<unsigned char>(pChar);
}

wint_t VxWide(char16_t pChar)
{
    return static_cast<wint_t>(pChar);
}

} // namespace

bool vxIsExtraWordChar(char16_t pChar)
{
    for (char16_t lEntry : kExtraWordChars) {
        if (lEntry == pChar)
            return true;
        if (lEntry > pChar)
            return false;
    }
    return false;
}

bool vxIsAscii(int pChar) { return static_cast<signed char>(pChar) >= 0; }
bool vxIsUpper(int pChar) { return std::isupper(VxByte(pChar)) != 0; }
bool vxIsLower(int pChar) { return std::islower(VxByte(pChar)) != 0; }
bool vxIsDigit(int pChar) { return std::isdigit(VxByte(pChar)) != 0; }
bool vxIsHexDigit(int pChar) { return std::isxdigit(VxByte(pChar)) != 0; }
bool vxIsSpace(int pChar) { return std::isspace(VxByte(pChar)) != 0; }
bool vxIsControl(int pChar) { return std::iscntrl(VxByte(pChar)) != 0; }
bool vxIsLineBreak(int pChar)
{
    return (VxByte(pChar) == '\n' || VxByte(pChar) == '\r') && vxIsControl(pChar);
}
bool vxIsTab(int pChar) { return VxByte(pChar) == '\t' && vxIsControl(pChar); }
bool vxIsAlnum(int pChar) { return std::isalnum(VxByte(pChar)) != 0; }
bool vxIsAlpha(int pChar) { return vxIsAlnum(pChar) && !vxIsDigit(pChar); }
bool vxIsPunct(int pChar) { return std::ispunct(VxByte(pChar)) != 0; }
bool vxIsPrint(int pChar) { return std::isprint(VxByte(pChar)) != 0; }
bool vxIsGraph(int pChar) { return std::isgraph(VxByte(pChar)) != 0; }
int vxToUpper(int pChar) { return std::toupper(VxByte(pChar)); }
int vxToLower(int pChar) { return std::tolower(VxByte(pChar)); }

bool vxIsAscii(char16_t pChar) { return pChar < 128; }
bool vxIsUpper(char16_t pChar) { return std::iswupper(VxWide(pChar)) != 0; }
bool vxIsLower(char16_t pChar) { return std::iswlower(VxWide(pChar)) != 0; }
bool vxIsDigit(char16_t pChar) { return std::iswdigit(VxWide(pChar)) != 0; }
bool vxIsHexDigit(char16_t pChar) { return std::iswxdigit(VxWide(pChar)) != 0; }
bool vxIsSpace(char16_t pChar) { return std::iswspace(VxWide(pChar)) != 0; }
bool vxIsControl(char16_t pChar) { return std::iswcntrl(VxWide(pChar)) != 0; }
bool vxIsLineBreak(char16_t pChar)
{
    return (pChar == u'\n' || pChar == u'\r') && vxIsControl(pChar);
}
bool vxIsTab(char16_t pChar) { return pChar == u'\t' && vxIsControl(pChar); }
bool vxIsAlnum(char16_t pChar) { return std::iswalnum(VxWide(pChar)) != 0 || vxIsExtraWordChar(pChar); }
bool vxIsAlpha(char16_t pChar) { return vxIsAlnum(pChar) && !vxIsDigit(pChar); }
bool vxIsPunct(char16_t pChar) { return std::iswpunct(VxWide(pChar)) != 0 && !vxIsExtraWordChar(pChar); }
bool vxIsPrint(char16_t pChar)
{
    return pChar != u'\t' && (std::iswprint(VxWide(pChar)) != 0 || vxIsExtraWordChar(pChar));
}
bool vxIsGraph(char16_t pChar) { return std::iswgraph(VxWide(pChar)) != 0 || vxIsExtraWordChar(pChar); }
char16_t vxToUpper(char16_t pChar)
{
    // A mapping outside the 16-bit range (none exists today) keeps the character.
    const wint_t lUpper = std::towupper(VxWide(pChar));
    return lUpper <= 0xFFFF ? static_cast<char16_t>(lUpper) : pChar;
}
char16_t vxToLower(char16_t pChar)
{
    const wint_t lLower = std::towlower(VxWide(pChar));
    return lLower <= 0xFFFF ? static_cast<char16_t>(lLower) : pChar;
}

} // namespace pqxsdk_2012_0
