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
    return lSeparator < 0 ? KString() : KString(pFilePath, size_t(lSeparator));
}

void KPqxListFolderFiles(const char *pFolder, const char *pPrefix, const char *pSuffix, KStringList &pNames)
{
    const std::string lPrefix = pPrefix ? pPrefix : "";
    const std::string lSuffix = pSuffix ? pSuffix : "";
    std::vector<std::string> lNames;
    std::error_code lError;
    for (std::filesystem::directory_iterator lEntry(pFolder && *pFolder ? pFolder : ".", lError), lEnd;
         !lError && lEntry != lEnd; lEntry.increment(lError)) {
        const std::string lName = lEntry->path().filename().string();
        if (lName.size() > lPrefix.size() + lSuffix.size() && lName.compare(0, lPrefix.size(), lPrefix) == 0 &&
            lName.compare(lName.size() - lSuffix.size(), lSuffix.size(), lSuffix) == 0 &&
            lEntry->is_regular_file(lError))
            lNames.push_back(lName);
    }
    std::sort(lNames.begin(), lNames.end());
    for (const std::string &lName : lNames)
        pNames.Add(lName.c_str());
}

} // namespace pqxsdk_2012_0
