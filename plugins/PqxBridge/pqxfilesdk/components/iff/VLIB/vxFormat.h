#pragma once
/// \file vxFormat.h
/// Bounded printf-style formatting of the cache library into 8-bit and 16-bit buffers.
///
/// Both formatters walk the format one conversion at a time and take each argument with its
/// type, so that one convention holds for 8-bit and 16-bit formats alike: in the format as
/// written by a caller, "%s" and "%c" take 8-bit text and characters, "%S" and "%C" 16-bit
/// (`char16_t`) ones. 8-bit text is taken as UTF-8 where it meets 16-bit output, and 16-bit text
/// becomes UTF-8 in 8-bit output. Widths and precisions of text count units of the output; a
/// precision cuts 8-bit text by bytes (as snprintf does) but never splits a surrogate pair or a
/// UTF-8 character made from 16-bit text, and it bounds how much of a text argument is read.
///
/// Understood: the flags "-+ #0'", a width and a precision (digits or "*"), the length
/// modifiers hh, h, l, ll, z, j, t (and L for floating point), and the conversions d i u o x X
/// f F e E g G a A p c C s S and "%%". Numbers are formatted by the C library's snprintf.
/// "%n", an unknown conversion or a length modifier that does not fit its conversion makes the
/// whole format fail: nothing is read past such a point.

#include <cstdarg>
#include <cstddef>

namespace pqxsdk_2012_0 {

/// The formatted text into the buffer of pSize characters, always zero-terminated when pSize is
/// not 0 and never written past it. Answers the length of the text, or -1 when formatting fails
/// or the text has pSize - 1 characters or more: a text that is returned always has at least two
/// characters to spare.
int vxFormat(char *pBuffer, size_t pSize, const char *pFormat, ...);
int vxFormatV(char *pBuffer, size_t pSize, const char *pFormat, va_list pArguments);

/// The same for a 16-bit format and buffer. The format is first copied, and in the copy the
/// conversion letters s/S and c/C swap case in every conversion written as "%", an optional
/// "-", digits, and optionally "." and digits (other flags and modifiers leave a conversion as
/// it is); the copy is then read as a 16-bit printf reads it, where "%s" and "%c" take 16-bit
/// text and "%S" and "%C" 8-bit text. Written with the plain form, the convention above holds.
int vxFormatW(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, ...);
int vxFormatWV(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, va_list pArguments);

/// What the formatters answer when they refuse a format.
inline constexpr size_t vxFormatRefused = static_cast<size_t>(-1);

/// The formatters' common step for callers that grow their buffer: writes as `vxFormatV` does
/// (what fits, zero-terminated) and answers the length of the whole text, whether it fitted or
/// not, or `vxFormatRefused`.
size_t vxFormatLength(char *pBuffer, size_t pSize, const char *pFormat, va_list pArguments);
/// The same after the swap of `vxFormatW`; `vxFormatRefused` also when the copy of the format
/// cannot be made.
size_t vxFormatLengthW(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, va_list pArguments);

/// The swap of `vxFormatW`, in place on a zero-terminated 16-bit format.
void vxSwapTextConversions(char16_t *pFormat);

} // namespace pqxsdk_2012_0
