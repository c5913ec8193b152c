#pragma once
/// \file KPqxTextConversion.h
/// Conversions between the SDK's byte text and the 16-bit text (UTF-16 code units) of the
/// system's wide-character functions.
///
/// Each function first sets the output to null; for a null source it stays null and nothing is
/// allocated. Otherwise the output receives a new zero-terminated buffer from `KPqxMemAlloc`,
/// which the caller gives back with `KPqxMemFree`; a buffer size that cannot be represented
/// gives a null output, as a failed allocation does. The whole zero-terminated source is
/// converted. Ill-formed UTF-8 becomes one U+FFFD per maximal ill-formed subpart, an unpaired
/// surrogate becomes U+FFFD. A result always ends with a zero inside its buffer, cut at a
/// character boundary when the buffer is too small for it.
///
/// The "ANSI" code page of this platform is UTF-8: the ANSI forms convert as the UTF-8 ones.

namespace pqxsdk_2012_0 {

/// Buffer: 2 x (bytes + 1) bytes.
void KPqxUtf8ToWide(const char *pInUTF8, char16_t **pOutWideChar);
/// Buffer: 8 x (units + 1) bytes.
void KPqxWideToUtf8(const char16_t *pInWideChar, char **pOutUTF8);
/// Buffer: 2 x (units + 1) bytes, or 3 x units + 1 where that is more: UTF-8 takes up to three
/// bytes for one unit.
void KPqxWideToAnsi(const char16_t *pInWideChar, char **pOutANSI);
/// Buffer: 2 x (bytes + 1) bytes.
void KPqxAnsiToWide(const char *pInANSI, char16_t **pOutWideChar);
/// Through UTF-16: each step's buffer has exactly the size its result needs.
void KPqxAnsiToUtf8(const char *pInANSI, char **pOutUTF8);
/// Through UTF-16 of bytes + 1 units; the result buffer has bytes + 1 bytes.
void KPqxUtf8ToAnsi(const char *pInUTF8, char **pOutANSI);

} // namespace pqxsdk_2012_0
