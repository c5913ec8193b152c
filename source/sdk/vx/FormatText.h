#pragma once
/// \file FormatText.h
/// Bounded printf-style formatting of narrow and 16-bit wide text, in the C locale.

#include <cstdarg>
#include <cstddef>

namespace vx {

/// Formats into at most iSize characters (the terminating zero included) and answers the number
/// of characters written. Answers -1 when the format fails or the text needs iSize - 1
/// characters or more; the buffer then holds as much as fits and is terminated at its last
/// position (for iSize of at least 1).
int FormatText(char *pBuffer, size_t iSize, const char *pFormat, ...) __attribute__((format(printf, 3, 4)));
int FormatText(char *pBuffer, size_t iSize, const char *pFormat, va_list pArguments)
    __attribute__((format(printf, 3, 0)));

/// The same for 16-bit text into at most iCount characters. The conversions keep their POSIX
/// meaning: %s and %c take narrow (UTF-8) strings and characters, %S and %C (or %ls and %lc)
/// 16-bit ones; numbers are formatted as FormatText does. %n is refused (answers -1).
int FormatWideText(char16_t *pBuffer, size_t iCount, const char16_t *pFormat, ...);
int FormatWideText(char16_t *pBuffer, size_t iCount, const char16_t *pFormat, va_list pArguments);

} // namespace vx
