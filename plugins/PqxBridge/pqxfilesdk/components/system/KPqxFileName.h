#pragma once
/// \file KPqxFileName.h
/// The last component of a path and the path without it; both "/" and "\" separate components.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// The text after the last separator (the whole path when there is none); without the
/// extension, the text from the last "." of that component on is dropped too.
KString KPqxGetFileName(const char *pFilePath, bool pWithExtension = true);
/// The path before its last separator; empty when there is none.
KString KPqxGetFolderName(const char *pFilePath);

} // namespace pqxsdk_2012_0
