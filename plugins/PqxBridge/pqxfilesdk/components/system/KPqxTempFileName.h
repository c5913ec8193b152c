#pragma once
/// \file KPqxTempFileName.h
/// Unique temporary files. Without a folder they go to this user's private folder inside the
/// system's temporary folder, which no other user can list or plant links in.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// "<temporary folder>/kpqx-<user id>", created with mode 0700; empty when it cannot be made
/// or when what stands there is not a folder of this user with no access for others.
KString KPqxGetPrivateTempFolder();

/// Creates an empty file "<folder>/<prefix>XXXXXX" with a unique ending (mode 0600) and answers
/// its name; the private temporary folder when the folder is null or empty. Empty when no file
/// could be made. The caller removes the file.
KString KPqxTempFileName(const char *pFolder, const char *pPrefix);

} // namespace pqxsdk_2012_0
