#pragma once
/// \file KPqxShortFileNames3ds.h
/// The short file names of 3DS files: texture maps hold names of at most 12 characters.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// Shortens a file name (a last path component with its extension) in place: a name of at most
/// 12 characters stays; a longer one keeps the part before its first "." when that part is
/// shorter than 8 characters, else its first 8, followed by everything from the first "." on.
/// True when the name was left as it was.
bool KPqxShorten3dsFileName(KString &ioName);

} // namespace pqxsdk_2012_0
