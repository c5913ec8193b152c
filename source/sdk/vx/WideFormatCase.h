#pragma once
/// \file WideFormatCase.h
/// The format conversion for wide formatters that give %s/%S and %c/%C the opposite meaning.

#include <string>

namespace vx {

/// A copy of the format with the case of the conversion letters s, S, c and C swapped: after
/// each "%" an optional "-" flag, width digits and "." with precision digits are skipped and the
/// letter that follows is swapped when it is one of these four. "%%" stays as it is, and any
/// other letter (a length modifier such as l or h) is left alone, so "%ls" stays "%ls".
std::u16string SwapWideFormatCase(const char16_t *pFormat);

} // namespace vx
