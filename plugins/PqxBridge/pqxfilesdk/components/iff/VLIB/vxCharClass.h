#pragma once
/// \file vxCharClass.h
/// Character classes of the cache library for 8-bit and 16-bit characters.
///
/// The 8-bit forms take the byte as an int (a char argument promotes to it) and ask the C
/// library's classification of the current locale; the byte is handed on as an unsigned value,
/// so a negative char never reaches the C library. The 16-bit forms ask the C library's wide
/// classification; beside it, nine wide characters count as word characters (letters) whatever
/// the locale says: U+2103, U+3005, U+309B, U+309C, U+309D, U+309E, U+30FC, U+30FD, U+30FE.

namespace pqxsdk_2012_0 {

/// True when the 16-bit character is one of the nine extra word characters.
bool vxIsExtraWordChar(char16_t pChar);

/// True when the byte, read as a signed byte, is not negative.
bool vxIsAscii(int pChar);
bool vxIsUpper(int pChar);
bool vxIsLower(int pChar);
bool vxIsDigit(int pChar);
bool vxIsHexDigit(int pChar);
bool vxIsSpace(int pChar);
bool vxIsControl(int pChar);
/// A line feed or carriage return that the C library also classes as control.
bool vxIsLineBreak(int pChar);
/// A tab that the C library also classes as control.
bool vxIsTab(int pChar);
bool vxIsAlnum(int pChar);
/// Alphanumeric and not a digit.
bool vxIsAlpha(int pChar);
bool vxIsPunct(int pChar);
bool vxIsPrint(int pChar);
bool vxIsGraph(int pChar);
int vxToUpper(int pChar);
int vxToLower(int pChar);

/// Below 128.
bool vxIsAscii(char16_t pChar);
bool vxIsUpper(char16_t pChar);
bool vxIsLower(char16_t pChar);
bool vxIsDigit(char16_t pChar);
bool vxIsHexDigit(char16_t pChar);
bool vxIsSpace(char16_t pChar);
bool vxIsControl(char16_t pChar);
bool vxIsLineBreak(char16_t pChar);
bool vxIsTab(char16_t pChar);
/// The C library's alphanumeric class or an extra word character.
bool vxIsAlnum(char16_t pChar);
/// `vxIsAlnum` and not a digit.
bool vxIsAlpha(char16_t pChar);
/// The C library's punctuation class, extra word characters excepted.
bool vxIsPunct(char16_t pChar);
/// Not a tab, and the C library's printable class or an extra word character.
bool vxIsPrint(char16_t pChar);
/// The C library's graphic class or an extra word character.
bool vxIsGraph(char16_t pChar);
char16_t vxToUpper(char16_t pChar);
char16_t vxToLower(char16_t pChar);

} // namespace pqxsdk_2012_0
