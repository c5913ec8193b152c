#pragma once
/// \file Tk3dsStrings.h
/// The 3DS toolkit's string helpers, in SDK memory.

#include <cstdint>

namespace pqxsdk_2012_0 {

/// A copy in SDK memory; null for null.
char *Tk3dsStrDup(const char *pString);
/// The length of a string of at most maximum + 1 characters; the scan looks at no more than
/// that. Null gives ERR_INVALID_ARG, a longer string ERR_STRING_TOO_LONG, each with 0.
uint32_t Tk3dsBoundedStrLen(const char *pString, uint32_t pMaximum);

} // namespace pqxsdk_2012_0
