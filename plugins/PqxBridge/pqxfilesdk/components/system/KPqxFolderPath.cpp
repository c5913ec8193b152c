#include "system/KPqxFolderPath.h"

#include "core/string/KString.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFolders.h"

#include <string>

namespace pqxsdk_2012_0 {

bool KPqxCreateFolderPath(const char *pFilePath)
{
    const KString lFolder = KPqxGetFolderName(pFilePath);
    const std::string lText = lFolder.BufferConst();
    if (lText.empty())
        return true;
    // Each prefix that ends before a separator is one level; the root ("/", "C:") and empty
    // components of doubled separators are skipped.
    for (size_t lEnd = 0; lEnd <= lText.size(); ++lEnd) {
        if (lEnd < lText.size() && lText[lEnd] != '/' && lText[lEnd] != '\\')
            continue;
        const std::string lLevel = lText.substr(0, lEnd);
        if (lLevel.empty() || lLevel.back() == '/' || lLevel.back() == '\\' || lLevel.back() == ':')
            continue;
        if (!KPqxFolderExist(lLevel.c_str()) && !KPqxCreateFolder(lLevel.c_str()))
            return false;
    }
    return true;
}

bool KPqxMakeFolderOfFile(const char *pFilePath)
{
    return KPqxCreateFolderPath(pFilePath);
}

} // namespace pqxsdk_2012_0
