#pragma once
/// \file KPqxFilePaths.h
/// Path texts: whether a file exists, normalised paths, joined paths, relative paths, and the
/// current and temporary folders.
///
/// Paths are UTF-8 texts; "/" and "\" both separate components and "/" is written. A path is
/// absolute when it starts with a separator; a first component that ends with ":" (a drive,
/// "C:") and a start of two separators (a network server, "//srv") keep their roots too, as
/// names read from files written on other systems hold them.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// True when the path names an existing regular file (false for null, empty or a folder).
bool KPqxFileExist(const char *pPath);
/// The path normalised without consulting the current directory: "." components dropped,
/// each ".." removing the component before it, the root ("/", "C:/" or "//") kept, no
/// separator at the end. A ".." that climbs above the root of an absolute path gives the empty
/// text; a relative path keeps its leading ".." components.
KString KPqxGetFullPath(const char *pPath);
/// The path made absolute against the given folder (`KPqxJoinPath`).
KString KPqxGetFullPath(const char *pFolder, const char *pPath);
/// The name alone when it is absolute, else the folder, "/" (unless the folder ends with a
/// separator or is empty) and the name; normalised by `KPqxGetFullPath`.
KString KPqxJoinPath(const char *pFolder, const char *pName);
/// The absolute path of the name resolved against the folder: `KPqxJoinPath` under the name
/// the writers use when they resolve a file name against the working directory.
KString KPqxMakeFullPath(const char *pFolder, const char *pName);
/// The file name made absolute against the working directory (`KPqxMakeAbsolutePath`).
KString KPqxMakeFullPath(const char *pFileName);
/// The path unchanged in meaning when it is absolute; otherwise joined to the working
/// directory; normalised.
KString KPqxMakeAbsolutePath(const char *pPath);
/// The path with every backslash replaced by a slash.
KString KPqxNormalizeSlashes(const char *pPath);
/// The path relative to the folder of the base (the base without its last component, or the
/// base itself when it ends with a separator), both made absolute first: a "../" for each folder of the base below the folders they share, then
/// the path's other folders and its file name. Folders compare case-sensitively. A path under
/// another root (drive or network server and share) is given as its absolute path.
KString KPqxGetRelativePath(const char *pBase, const char *pPath);
/// The folder of the path (the current directory for a bare name) made relative to the base,
/// joined with the path's file name.
KString KPqxGetRelativeFilePath(const char *pBase, const char *pPath);
/// The folder of the path (a relative path taken against the folder, both made full) relative
/// to the folder: the folder itself when the two are one, the path's full folder when they
/// share no root.
KString KPqxRelatePaths(const char *pPath, const char *pFolder);
/// The absolute current directory; empty when the system gives none.
KString KPqxGetCurrentDirectory();
/// `TMPDIR` when set, else the system's temporary folder; empty when there is none.
KString KPqxGetTempFolder();

} // namespace pqxsdk_2012_0
