#pragma once
// The error a failed validity check of a loaded object throws.

#include <cstdint>

namespace kalvex::detail {

/// Throws a general Error with the message, naming the checking function, the file tag and the
/// line of the failed check.
[[noreturn]] void ThrowInvalid(const char *pFunction, const char *pFile, const char *pMessage, uint32_t iLine);

} // namespace kalvex::detail
