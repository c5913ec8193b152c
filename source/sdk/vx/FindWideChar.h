#pragma once
/// \file FindWideChar.h

namespace vx {

/// The first occurrence of the character in the zero-terminated 16-bit text, or null; the
/// character 0 finds the terminator.
const char16_t *FindWideChar(const char16_t *pText, char16_t cCharacter);
char16_t *FindWideChar(char16_t *pText, char16_t cCharacter);

} // namespace vx
