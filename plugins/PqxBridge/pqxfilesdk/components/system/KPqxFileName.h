#pragma once
/// \file KPqxFileName.h
/// The last component of a path and the path without it; both "/" and "\" separate components.
/// And the files of a folder.

#include "core/string/KString.h"
#include "core/string/KStringList.h"

namespace pqxsdk_2012_0 {

/// The text after the last separator (the whole path when there is none); without the
/// extension, the text from the last "." of that component on is dropped too.
KString KPqxGetFileName(const char *pFilePath, bool pWithExtension = true);
/// The path before its last separator; empty when there is none.
KString KPqxGetFolderName(const char *pFilePath);
/// The same folder part, under the name the file layer uses.
KString KPqxExtractDirectory(const char *pFilePath);
/// The text after the last "." of the last component; empty when that component has none.
KString KPqxExtractFileExtension(const char *pFilePath);
/// Whether that text equals the extension (given without "."), ASCII case-blind.
bool KPqxHasExtension(const char *pFilePath, const char *pExtension);
/// The path without the last component's extension (from its last "."), then the extension,
/// which carries its own ".".
KString KPqxChangeFileExtension(const char *pFilePath, const char *pExtension);
/// The names of the regular files in the folder that begin with the prefix and end with the
/// suffix (each longer than both together), in byte order; none when the folder cannot be read.
void KPqxListFolderFiles(const char *pFolder, const char *pPrefix, const char *pSuffix, KStringList &pNames);

} // namespace pqxsdk_2012_0
