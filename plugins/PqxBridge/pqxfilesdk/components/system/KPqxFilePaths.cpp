/*
 * Path texts are split into a root and a folded list of components, then joined again;
 * normalising, joining and relating paths all go through that pair. Relative paths come from
 * comparing two component lists after both paths are made absolute. A path that climbs above its
 * root is marked invalid by the split and becomes an empty text in the join.
 */
#include "system/KPqxFilePaths.h"

#include "system/KPqxFileName.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// A path split into its root ("", "/", "C:/" or "//") and its components, "." dropped and
/// ".." folded; `mValid` is false when ".." climbs above a root.
struct KPqxSplitPath
{
    std::string mRoot;
    std::vector<std::string> mComponents;
    bool mValid = true;
};

bool IsPathDriveComponent(const std::string &pComponent)
{
    // The length test keeps a lone ":" from counting as a drive; longer names such as "abc:" do
    // count.
    return pComponent.size() >= 2 && pComponent.back() == ':';
}

KPqxSplitPath SplitPathComponents(const char *pPath)
{
    KPqxSplitPath lSplit;
    std::string lPath = pPath ? pPath : "";
    for (char &lChar : lPath)
        if (lChar == '\\')
            lChar = '/';
    size_t lStart = 0;
    // Two slashes must be tested before one, or "//srv" would get the root "/" and lose its
    // meaning as a network path.
    if (lPath.compare(0, 2, "//") == 0) {
        lSplit.mRoot.assign(2, '/');
        lStart = 2;
    } else if (!lPath.empty() && lPath[0] == '/') {
        lSplit.mRoot.assign(1, '/');
        lStart = 1;
    } else {
        const size_t lEnd = lPath.find('/');
        const std::string lFirst = lPath.substr(0, lEnd);
        if (IsPathDriveComponent(lFirst)) {
            lSplit.mRoot = lFirst + "/";
            // A bare "C:" has no slash after it; npos + 1 would wrap to 0 and read the drive again
            // as a component.
            lStart = lEnd == std::string::npos ? lPath.size() : lEnd + 1;
        }
    }
    // Empty pieces are skipped, so "a//b/./c/" gives a, b, c. The step past the last piece sets
    // the start to size + 1, which ends the loop.
    while (lStart <= lPath.size()) {
        size_t lEnd = lPath.find('/', lStart);
        if (lEnd == std::string::npos)
            lEnd = lPath.size();
        const std::string lComponent = lPath.substr(lStart, lEnd - lStart);
        lStart = lEnd + 1;
        if (lComponent.empty() || lComponent == ".")
            continue;
        if (lComponent != "..") {
            lSplit.mComponents.push_back(lComponent);
        } else if (!lSplit.mComponents.empty() && lSplit.mComponents.back() != "..") {
            // Without a root, "a/../../b" removes "a", keeps the second ".." and gives "../b";
            // with one, "/a/../../b" is invalid.
            lSplit.mComponents.pop_back();
        } else if (!lSplit.mRoot.empty()) {
            lSplit.mValid = false;
            return lSplit;
        } else {
            lSplit.mComponents.push_back(lComponent);
        }
    }
    return lSplit;
}

std::string JoinPathComponents(const KPqxSplitPath &pSplit)
{
    if (!pSplit.mValid)
        return std::string();
    std::string lPath = pSplit.mRoot;
    // A relative path whose first component looks like a drive keeps a "./" so that it stays
    // relative when normalised again.
    if (lPath.empty() && !pSplit.mComponents.empty() && IsPathDriveComponent(pSplit.mComponents[0]))
        lPath = "./";
    // A root ends with its own slash, so slashes are added between components only.
    for (size_t i = 0; i < pSplit.mComponents.size(); ++i) {
        if (i > 0)
            lPath += '/';
        lPath += pSplit.mComponents[i];
    }
    return lPath;
}

bool IsRootedPath(const char *pPath)
{
    return pPath && !SplitPathComponents(pPath).mRoot.empty();
}

} // namespace

bool KPqxFileExist(const char *pPath)
{
    if (!pPath || !*pPath)
        return false;
    std::error_code lError;
    // The overload with an error code answers false on failure instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(pPath), lError);
}

KString KPqxNormalizeSlashes(const char *pPath)
{
    std::string lPath = pPath ? pPath : "";
    for (char &lChar : lPath)
        if (lChar == '\\')
            lChar = '/';
    return KString(lPath.c_str());
}

KString KPqxGetFullPath(const char *pPath)
{
    return KString(JoinPathComponents(SplitPathComponents(pPath)).c_str());
}

KString KPqxJoinPath(const char *pFolder, const char *pName)
{
    const std::string lName = pName ? pName : "";
    std::string lFolder = pFolder ? pFolder : "";
    // A rooted name replaces the folder altogether. The empty folder has to leave here too,
    // because `back()` below needs at least one character.
    if (IsRootedPath(lName.c_str()) || lFolder.empty())
        return KPqxGetFullPath(lName.c_str());
    if (lFolder.back() != '/' && lFolder.back() != '\\')
        lFolder += '/';
    return KPqxGetFullPath((lFolder + lName).c_str());
}

KString KPqxMakeFullPath(const char *pFolder, const char *pName)
{
    return KPqxJoinPath(pFolder, pName);
}

KString KPqxMakeFullPath(const char *pFileName)
{
    return KPqxMakeAbsolutePath(pFileName);
}

KString KPqxGetFullPath(const char *pFolder, const char *pPath)
{
    return KPqxJoinPath(pFolder, pPath);
}

KString KPqxGetCurrentDirectory()
{
    std::error_code lError;
    const std::filesystem::path lCurrent = std::filesystem::current_path(lError);
    return lError ? KString() : KString(lCurrent.generic_string().c_str());
}

KString KPqxGetTempFolder()
{
    // The variable's text is returned as it stands, neither normalised nor checked to exist.
    if (const char *lTemp = std::getenv("TMPDIR"); lTemp && *lTemp)
        return KString(lTemp);
    std::error_code lError;
    const std::filesystem::path lTemp = std::filesystem::temp_directory_path(lError);
    return lError ? KString() : KString(lTemp.generic_string().c_str());
}

KString KPqxMakeAbsolutePath(const char *pPath)
{
    // If the system gives no current directory, the folder is empty and a relative path stays
    // relative.
    return KPqxJoinPath(KPqxGetCurrentDirectory(), pPath);
}

namespace {

/// The root of an absolute split path for comparing: a network path's root takes its server
/// and share along.
size_t SharedRootLength(const KPqxSplitPath &pSplit)
{
    // "//srv/share/x" answers 2 and "//srv" alone 1. Other roots answer 0, as comparing the root
    // text is enough for them.
    return pSplit.mRoot == "//" ? std::min<size_t>(2, pSplit.mComponents.size()) : 0;
}

} // namespace

KString KPqxGetRelativePath(const char *pBase, const char *pPath)
{
    const KString lPathText = KPqxMakeAbsolutePath(pPath);
    KPqxSplitPath lBase = SplitPathComponents(KPqxMakeAbsolutePath(pBase));
    KPqxSplitPath lPath = SplitPathComponents(lPathText);
    // Both lists must hold a component here, since the code below removes the last one of each.
    if (lPath.mComponents.empty() || lBase.mComponents.empty() || !lBase.mValid || !lPath.mValid)
        return lPathText;
    // A base that ends with a separator names the folder itself.
    const std::string lBaseText = pBase ? pBase : "";
    // "/a/b" leaves the folder a, while "/a/b/" keeps a and b. An empty base stands for the
    // current directory and loses its last component as well.
    if (lBaseText.empty() || (lBaseText.back() != '/' && lBaseText.back() != '\\'))
        lBase.mComponents.pop_back();
    // The last name is set aside so that it never counts as a shared folder: "/a/b" against the
    // base "/a/b/" gives "../b".
    const std::string lFile = lPath.mComponents.back();
    lPath.mComponents.pop_back();
    const size_t lRootLength = SharedRootLength(lBase);
    // Equal root lengths are checked before the components are compared, which guarantees that the
    // path has enough of them to read.
    if (lBase.mRoot != lPath.mRoot || lRootLength != SharedRootLength(lPath) ||
        !std::equal(lBase.mComponents.begin(), lBase.mComponents.begin() + long(lRootLength),
                    lPath.mComponents.begin()))
        return lPathText;
    // For the base "/a/b/x" and the path "/a/c/f", the folders are a, b and a, c. One is shared,
    // so one "../" is followed by "c/" and "f", giving "../c/f".
    size_t lShared = lRootLength;
    while (lShared < lBase.mComponents.size() && lShared < lPath.mComponents.size() &&
           lBase.mComponents[lShared] == lPath.mComponents[lShared])
        ++lShared;
    std::string lRelative;
    for (size_t i = lShared; i < lBase.mComponents.size(); ++i)
        lRelative += "../";
    for (size_t i = lShared; i < lPath.mComponents.size(); ++i)
        lRelative += lPath.mComponents[i] + "/";
    lRelative += lFile;
    return KString(lRelative.c_str());
}

KString KPqxGetRelativeFilePath(const char *pBase, const char *pPath)
{
    KString lFolder = KPqxGetFolderName(pPath);
    // An empty folder part means either a file directly under the root, as in "/f", or a bare
    // name.
    if (lFolder.IsEmpty())
        lFolder = pPath && (*pPath == '/' || *pPath == '\\') ? KString("/") : KPqxGetCurrentDirectory();
    // The folder's own last name passes through as the file part: the base "/a/b/" and the path
    // "/a/c/f" give "../c", then "../c/f".
    return KPqxJoinPath(KPqxGetRelativePath(pBase, lFolder), KPqxGetFileName(pPath, true));
}

KString KPqxRelatePaths(const char *pPath, const char *pFolder)
{
    // Normalising both sides lets the texts be compared directly, as "/a/b/" and "/a/b" become the
    // same.
    const KString lFolder = KPqxGetFullPath(pFolder);
    const KString lPathFolder = KPqxGetFolderName(KPqxGetFullPath(pFolder, pPath).BufferConst());
    if (lPathFolder == lFolder)
        return lFolder;
    // The relative path is taken from the folder itself, which a separator at its end marks.
    const bool lEndsWithSeparator = !lFolder.IsEmpty() && lFolder[int(lFolder.GetLen() - 1)] == '/';
    // After normalising, only a bare root still ends with a slash; other folders get one here,
    // without which their last component would be dropped as a file name.
    return KPqxGetRelativePath((lEndsWithSeparator ? lFolder : lFolder + "/").BufferConst(), lPathFolder.BufferConst());
}

} // namespace pqxsdk_2012_0
