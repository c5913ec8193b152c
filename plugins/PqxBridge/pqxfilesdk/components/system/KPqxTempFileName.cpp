#include "system/KPqxTempFileName.h"

#include "system/KPqxFilePaths.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pqxsdk_2012_0 {

KString KPqxGetPrivateTempFolder()
{
    const KString lTemp = KPqxGetTempFolder();
    if (lTemp.IsEmpty())
        return KString();
    std::string lFolder = lTemp.BufferConst();
    if (lFolder.back() != '/')
        lFolder += '/';
    lFolder += "kpqx-";
    lFolder += std::to_string(getuid());
    if (mkdir(lFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return KString();
    // lstat: a link planted under the name is refused, not followed.
    struct stat lInfo = {};
    if (lstat(lFolder.c_str(), &lInfo) != 0 || !S_ISDIR(lInfo.st_mode) || lInfo.st_uid != getuid() ||
        (lInfo.st_mode & 077) != 0)
        return KString();
    return KString(lFolder.c_str());
}

KString KPqxTempFileName(const char *pFolder, const char *pPrefix)
{
    std::string lFolder = pFolder && *pFolder ? pFolder : KPqxGetPrivateTempFolder().BufferConst();
    if (lFolder.empty())
        return KString();
    if (lFolder.back() != '/')
        lFolder += '/';
    lFolder += pPrefix ? pPrefix : "";
    lFolder += "XXXXXX";
    std::vector<char> lName(lFolder.begin(), lFolder.end());
    lName.push_back('\0');
    const int lDescriptor = mkstemp(lName.data());
    if (lDescriptor < 0)
        return KString();
    close(lDescriptor);
    return KString(lName.data());
}

} // namespace pqxsdk_2012_0
