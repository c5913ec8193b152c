#include "system/KPqxFileName.h"

#include <cstring>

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

} // namespace pqxsdk_2012_0
