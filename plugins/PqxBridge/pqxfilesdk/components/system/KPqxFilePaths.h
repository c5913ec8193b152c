#pragma once
/// \file KPqxFilePaths.h
/// Whether a file exists, and relative paths made absolute against the working directory.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// True when the path names an existing regular file (false for null, empty or a folder).
bool KPqxFileExist(const char *pPath);
/// The path unchanged when it is absolute ("/" first, a drive colon or "//"); otherwise the
/// working directory, "/" and the path, with "." and ".." components folded.
KString KPqxMakeAbsolutePath(const char *pPath);
/// The path made absolute against the given folder instead of the working directory.
KString KPqxGetFullPath(const char *pFolder, const char *pPath);
/// The path with every backslash replaced by a slash.
KString KPqxNormalizeSlashes(const char *pPath);

} // namespace pqxsdk_2012_0
