/*
 * Cuts path texts at their separators and dots without asking the disk, and lists a folder's files
 * by name. The cutting rests on two position helpers that answer -1 for "none", which the callers
 * turn into the whole text or an empty one.
 */
#include "system/KPqxFileName.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The position of the last separator, or -1.
long LastSeparator(const char *pPath)
{
    for (long i = long(std::strlen(pPath)) - 1; i >= 0; --i)
        if (pPath[i] == '/' || pPath[i] == '\\')
            return i;
    return -1;
}

} // namespace

KString KPqxGetFileName(const char *pFilePath, bool pWithExtension)
{
    if (!pFilePath)
        return KString();
    // With no separator, -1 + 1 starts the copy at 0; for "a/b.txt" the separator is at 1 and the
    // copy starts at "b".
    KString lName(pFilePath + LastSeparator(pFilePath) + 1);
    if (!pWithExtension) {
        const size_t lDot = lName.ReverseFind('.');
        if (lDot != size_t(-1))
            lName = lName.Left(lDot);
    }
    return lName;
}

KString KPqxGetFolderName(const char *pFilePath)
{
    if (!pFilePath)
        return KString();
    const long lSeparator = LastSeparator(pFilePath);
    // The separator is dropped, so "/a" gives an empty text just as "a" does; a caller that must
    // tell them apart has to look at the path itself.
    return lSeparator < 0 ? KString() : KString(pFilePath, size_t(lSeparator));
}

KString KPqxExtractDirectory(const char *pFilePath)
{
    return KPqxGetFolderName(pFilePath);
}

namespace {

/// The position of the last component's last ".", or -1.
long FileNameExtensionDot(const char *pPath)
{
    const long lDot = pPath ? long(KString(pPath).ReverseFind('.')) : -1;
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and its
    // separator at 3, so there is no extension. A null path stops at the first test.
    return lDot >= 0 && lDot > LastSeparator(pPath) ? lDot : -1;
}

} // namespace

KString KPqxExtractFileExtension(const char *pFilePath)
{
    const long lDot = FileNameExtensionDot(pFilePath);
    return lDot < 0 ? KString() : KString(pFilePath + lDot + 1);
}

bool KPqxHasExtension(const char *pFilePath, const char *pExtension)
{
    return KPqxExtractFileExtension(pFilePath).CompareNoCase(pExtension ? pExtension : "") == 0;
}

KString KPqxChangeFileExtension(const char *pFilePath, const char *pExtension)
{
    if (!pFilePath)
        return KString(pExtension ? pExtension : "");
    const long lDot = FileNameExtensionDot(pFilePath);
    KString lPath = lDot < 0 ? KString(pFilePath) : KString(pFilePath, size_t(lDot));
    lPath += pExtension ? pExtension : "";
    return lPath;
}

void KPqxListFolderFiles(const char *pFolder, const char *pPrefix, const char *pSuffix, KStringList &pNames)
{
    const std::string lPrefix = pPrefix ? pPrefix : "";
    const std::string lSuffix = pSuffix ? pSuffix : "";
    std::vector<std::string> lNames;
    std::error_code lError;
    // The error code makes an unreadable folder end the loop instead of throwing.
    for (std::filesystem::directory_iterator lEntry(pFolder && *pFolder ? pFolder : ".", lError), lEnd;
         !lError && lEntry != lEnd; lEntry.increment(lError)) {
        const std::string lName = lEntry->path().filename().string();
        // The size test comes first, as it keeps the subtraction below from wrapping and the
        // prefix from overlapping the suffix.
        if (lName.size() > lPrefix.size() + lSuffix.size() && lName.compare(0, lPrefix.size(), lPrefix) == 0 &&
            lName.compare(lName.size() - lSuffix.size(), lSuffix.size(), lSuffix) == 0 &&
            lEntry->is_regular_file(lError))
            lNames.push_back(lName);
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(lNames.begin(), lNames.end());
    for (const std::string &lName : lNames)
        pNames.Add(lName.c_str());
}

} // namespace pqxsdk_2012_0
