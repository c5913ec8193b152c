#pragma once
/// \file vxSystemErrorText.h
/// Readable texts for the system's error numbers (`errno` values on this platform), as the
/// cache library puts them into its errors.

#include "iff/VLIB/vxWString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// The C library's text for the error number; for a number it has no text of its own for, "An
/// unknown WIN32 error occurred: " and the number as a signed 32-bit decimal (at most 63
/// characters).
WString Win32ErrorText(uint32_t pCode);
/// `Win32ErrorText` of the calling thread's `errno`.
WString LastWin32ErrorText();

} // namespace vxUtil
} // namespace pqxsdk_2012_0
