#include "iff/VLIB/vlibTempName.h"

#include "iff/VLIB/vlibFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace pqxsdk_2012_0 {

namespace {

std::mutex gVlibTempFolderMutex;
std::string gVlibTempFolder;
bool gVlibTempFolderKnown = false;

std::string VlibTempFolder()
{
    std::lock_guard lLock(gVlibTempFolderMutex);
    if (!gVlibTempFolderKnown) {
        const char *lFolder = std::getenv("VLTMPDIR");
        if (!lFolder || !*lFolder)
            lFolder = std::getenv("TMPDIR");
        gVlibTempFolder = lFolder && *lFolder ? lFolder : P_tmpdir;
        gVlibTempFolderKnown = true;
    }
    return gVlibTempFolder;
}

/// Creates the file exclusively: its descriptor, and its name in pName.
int VlibMakeTemp(const char *pPrefix, std::string &pName)
{
    pName = VlibTempFolder() + "/" + (pPrefix ? pPrefix : "") + "XXXXXX";
    const int lDescriptor = mkstemp(pName.data());
    if (lDescriptor < 0)
        vlibSetSystemError(errno);
    return lDescriptor;
}

} // namespace

bool vlibTempName(char *pBuffer, size_t pCapacity, const char *pPrefix)
{
    if (!pBuffer)
        return false;
    std::string lName;
    const int lDescriptor = VlibMakeTemp(pPrefix, lName);
    if (lDescriptor < 0)
        return false;
    close(lDescriptor);
    if (lName.size() >= pCapacity) {
        unlink(lName.c_str());
        vlibSetSystemError(ENAMETOOLONG);
        return false;
    }
    lName.copy(pBuffer, lName.size());
    pBuffer[lName.size()] = '\0';
    return true;
}

int vlibOpenTempFile()
{
    std::string lName;
    const int lDescriptor = VlibMakeTemp("vlib", lName);
    if (lDescriptor >= 0)
        unlink(lName.c_str());
    return lDescriptor;
}

void vlibForgetTempFolder()
{
    std::lock_guard lLock(gVlibTempFolderMutex);
    gVlibTempFolderKnown = false;
}

} // namespace pqxsdk_2012_0
