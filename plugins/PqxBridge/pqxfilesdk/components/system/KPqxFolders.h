#pragma once
/// \file KPqxFolders.h
/// Folders on disk: whether one exists, creating one level, and removing a folder with what it
/// holds. Removal never follows a symbolic link: a link is removed as a link, so what it points
/// to is never touched.

namespace pqxsdk_2012_0 {

/// True when the path names an existing folder (a link to one counts); false for null or "".
bool KPqxFolderExist(const char *pFolder);
/// The same test, except that the empty path counts as existing (the current folder).
bool KPqxDirectoryExist(const char *pPath);
/// Normalises the folder (`KPqxGetFullPath`), creates that one folder with mode 0700 (its
/// parent must exist) and answers whether it exists then. Folders the SDK writes into are
/// opened with `KPqxWriteFolder`, which also checks them.
bool KPqxCreateFolder(const char *pFolder);
/// Deletes every file and link in the folder and, when recursive, every sub-folder with what
/// it holds; then the folder itself. True when the folder was removed (false when a sub-folder
/// stays). A path that is itself a link is removed as a link.
bool KPqxRemoveDirectory(const char *pPath, bool pRecursive);
/// Deletes the folder and everything in it; nothing when it does not exist. True when removed.
bool KPqxRemoveFolderTree(const char *pFolder);

} // namespace pqxsdk_2012_0
