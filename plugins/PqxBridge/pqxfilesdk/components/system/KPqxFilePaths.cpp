#include "system/KPqxFilePaths.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace pqxsdk_2012_0 {

namespace {

bool IsAbsolute(const std::string &pPath)
{
    if (pPath.empty())
        return false;
    if (pPath[0] == '/' || pPath[0] == '\\')
        return true;
    return pPath.size() >= 2 && pPath[1] == ':';
}

} // namespace

bool KPqxFileExist(const char *pPath)
{
    if (!pPath || !*pPath)
        return false;
    std::error_code lError;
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

KString KPqxGetFullPath(const char *pFolder, const char *pPath)
{
    const std::string lPath = pPath ? pPath : "";
    if (IsAbsolute(lPath))
        return KString(lPath.c_str());
    std::filesystem::path lFull = std::filesystem::path(pFolder ? pFolder : "") / lPath;
    return KString(lFull.lexically_normal().generic_string().c_str());
}

KString KPqxMakeAbsolutePath(const char *pPath)
{
    std::error_code lError;
    const std::filesystem::path lCurrent = std::filesystem::current_path(lError);
    return KPqxGetFullPath(lError ? "" : lCurrent.generic_string().c_str(), pPath);
}

} // namespace pqxsdk_2012_0
