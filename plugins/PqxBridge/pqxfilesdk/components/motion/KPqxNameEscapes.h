#pragma once
/// \file KPqxNameEscapes.h
/// Escaping the characters a name may not hold into a number form and back: one byte as the
/// ASCII escape text and its code in three decimal digits ("PQXASC032" for a blank), one 16-bit
/// character as the wide escape text and five hexadecimal digits ("PQXCHR000e9"), decoded to
/// UTF-8. Letters and digits are those of the "C" locale, whatever the process locale is.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// The escape texts and the format of the byte code; settable, "PQXASC", "PQXCHR" and "%.3u"
/// at start.
extern const char *gKPqxAsciiEscape;
extern const char *gKPqxWideEscape;
extern const char *gKPqxAsciiEscapeFormat;

/// Escapes every byte that is neither allowed nor an ASCII letter or digit; with the
/// first-character rule the first byte is kept only as a letter or an allowed one. True when
/// the name changed.
bool KPqxEncodeNameChars(KString &ioName, bool pFirstCharacterRule, const KString &pAllowed);
/// Decodes the ASCII escapes of the name, or its wide escapes when it holds no ASCII escape
/// text; true when one was decoded. An escape is decoded only when exactly three digits of a
/// value from 1 to 255 (five hexadecimal digits of a character from 1 to 0xFFFF outside the
/// surrogates) follow its text; any other stays as it is.
bool KPqxDecodeNameChars(KString &ioName);
/// The index of the last occurrence of the character; -1 for none or a null string.
int KPqxWideReverseFind(wchar_t pCharacter, const wchar_t *pString);

/// Ends a string the caller placed in memory of its own, leaving the memory to the caller.
void KPqxDestroyString(KString *pString);
/// Ends a string made with `KPqxNew` and gives its memory back.
void KPqxDeleteString(KString *pString);
/// Ends a string placed in a block of `KPqxMemAlloc` and frees the block, as a name table's
/// owned strings are given back. Null is ignored by all three.
void KPqxFreeString(KString *pString);

} // namespace pqxsdk_2012_0
