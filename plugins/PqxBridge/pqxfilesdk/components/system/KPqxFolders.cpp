#include "system/KPqxFolders.h"

#include "core/string/KString.h"
#include "system/KPqxFilePaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Removes the entries of the open folder: files and links always, sub-folders (opened without
/// following links) when recursive. Works on descriptors, so a folder replaced by a link while
/// the tree is removed is not followed either.
void RemoveFolderEntriesAt(int pFolder, bool pRecursive)
{
    const int lListing = dup(pFolder);
    if (lListing < 0)
        return;
    DIR *lDir = fdopendir(lListing);
    if (!lDir) {
        close(lListing);
        return;
    }
    std::vector<std::string> lNames;
    while (const dirent *lEntry = readdir(lDir)) {
        const std::string lName = lEntry->d_name;
        if (lName != "." && lName != "..")
            lNames.push_back(lName);
    }
    closedir(lDir);
    for (const std::string &lName : lNames) {
        struct stat lStat;
        if (fstatat(pFolder, lName.c_str(), &lStat, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(lStat.st_mode)) {
            unlinkat(pFolder, lName.c_str(), 0);
            continue;
        }
        if (!pRecursive)
            continue;
        const int lSub = openat(pFolder, lName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lSub >= 0) {
            RemoveFolderEntriesAt(lSub, true);
            close(lSub);
        }
        unlinkat(pFolder, lName.c_str(), AT_REMOVEDIR);
    }
}

bool IsExistingFolder(const char *pPath)
{
    struct stat lStat;
    return pPath && *pPath && stat(pPath, &lStat) == 0 && S_ISDIR(lStat.st_mode);
}

} // namespace

bool KPqxFolderExist(const char *pFolder)
{
    return IsExistingFolder(pFolder);
}

bool KPqxDirectoryExist(const char *pPath)
{
    return (pPath && !*pPath) || IsExistingFolder(pPath);
}

bool KPqxCreateFolder(const char *pFolder)
{
    const KString lFolder = KPqxGetFullPath(pFolder);
    if (lFolder.IsEmpty())
        return false;
    mkdir(lFolder.BufferConst(), 0700);
    return KPqxFolderExist(lFolder);
}

bool KPqxRemoveDirectory(const char *pPath, bool pRecursive)
{
    if (!pPath || !*pPath)
        return false;
    struct stat lStat;
    if (lstat(pPath, &lStat) != 0)
        return false;
    if (S_ISLNK(lStat.st_mode))
        return unlink(pPath) == 0;
    if (!S_ISDIR(lStat.st_mode))
        return false;
    const int lFolder = open(pPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lFolder < 0)
        return false;
    RemoveFolderEntriesAt(lFolder, pRecursive);
    close(lFolder);
    return rmdir(pPath) == 0;
}

bool KPqxRemoveFolderTree(const char *pFolder)
{
    return KPqxRemoveDirectory(pFolder, true);
}

} // namespace pqxsdk_2012_0
