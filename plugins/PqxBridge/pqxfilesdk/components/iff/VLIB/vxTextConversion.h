#pragma once
/// \file vxTextConversion.h
/// Conversions of the cache library between 16-bit text (UTF-16 code units) and 8-bit text,
/// either in the current locale's multibyte encoding or in UTF-8.
///
/// Common rules: a count of -1 means "up to the terminating zero"; counts and results are in
/// characters of their own text (bytes for 8-bit text, code units for 16-bit text) and never
/// include a terminating zero. A null destination makes a function answer the size the whole
/// result needs. Otherwise the result is written only when all of it fits the capacity, and a
/// zero follows it when there is room for one; a result that does not fit gives 0 and leaves
/// the destination unspecified (never written past the capacity). A result too large for an int
/// gives 0 as well. "?" stands for every character that cannot be converted: nothing invalid
/// ever stops a conversion.

namespace pqxsdk_2012_0 {

/// Locale multibyte text to 16-bit text. A byte sequence that does not decode becomes "?" for
/// its first byte, and decoding goes on after that byte; a zero byte ends the text. Characters
/// beyond the 16-bit range become surrogate pairs.
int vxMultiByteToWide(const char *pText, int pByteCount, char16_t *pDestination, int pCapacity);

/// 16-bit text to locale multibyte text: every character the locale cannot encode (and every
/// lone surrogate) becomes "?", and then `*pLossless` (when given) is false; it is true when
/// every character converted.
int vxWideToMultiByte(const char16_t *pText, int pCount, char *pDestination, int pCapacity,
                      bool *pLossless = nullptr);

/// UTF-8 to 16-bit text. A leading byte-order mark (EF BB BF) is skipped unless pKeepMark is
/// set. Each maximal ill-formed piece (a lone continuation byte, a truncated sequence, an
/// overlong form, an encoded surrogate, a value above U+10FFFF, the bytes F5 to FF) becomes
/// one "?".
int vxUtf8ToWide(const char *pText, int pByteCount, char16_t *pDestination, int pCapacity,
                 bool pKeepMark = false);

/// 16-bit text to UTF-8; a lone surrogate becomes "?".
int vxWideToUtf8(const char16_t *pText, int pCount, char *pDestination, int pCapacity);

/// 3 when the bytes begin with the UTF-8 byte-order mark EF BB BF, else 0. A count of -1 means
/// the length is unknown (the text is zero-terminated); otherwise at least 3 bytes are needed.
int vxHasUtf8Mark(const char *pBytes, int pCount);

} // namespace pqxsdk_2012_0
