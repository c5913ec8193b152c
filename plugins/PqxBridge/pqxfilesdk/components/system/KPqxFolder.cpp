#include "system/KPqxFolder.h"

#include "system/KPqxFilePaths.h"

#include <system_error>

namespace pqxsdk_2012_0 {

bool KPqxFolder::Create(const char *pPath)
{
    mListing = std::filesystem::directory_iterator();
    mOpen = false;
    mPath = KString();
    if (!pPath || !*pPath)
        return false;
    mPath = KPqxMakeAbsolutePath(pPath);
    std::error_code lError;
    const std::filesystem::path lFolder(mPath.BufferConst());
    std::filesystem::create_directories(lFolder, lError);
    mListing = std::filesystem::directory_iterator(lFolder, lError);
    mOpen = !lError;
    return mOpen;
}

} // namespace pqxsdk_2012_0
