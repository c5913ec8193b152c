#include "iff/VLIB/vlibSearchPath.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibEnvironment.h"
#include "iff/VLIB/vlibFile.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vlibListEdit.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pqxsdk_2012_0 {

namespace {

VlibList *gVlibCurrentSearchPath = nullptr;

constexpr size_t kVlibSearchTextLimit = 4095;
constexpr size_t kVlibSearchEntryLimit = 261;

/// Splits the text at any of the separators and appends each entry as a folder ending in "/".
void VlibAddEntries(VlibList *pList, const char *pText, const char *pSeparators)
{
    const std::string lText = std::string(pText).substr(0, kVlibSearchTextLimit);
    size_t lAt = 0;
    while (lAt <= lText.size()) {
        size_t lEnd = lText.find_first_of(pSeparators, lAt);
        if (lEnd == std::string::npos)
            lEnd = lText.size();
        std::string lEntry = lText.substr(lAt, lEnd - lAt);
        lAt = lEnd + 1;
        if (lEntry.empty())
            continue;
        if (lEntry.size() >= kVlibSearchEntryLimit) {
            vlibSetSystemError(38);
            continue;
        }
        while (lEntry.size() > 1 && lEntry.back() == '/')
            lEntry.pop_back();
        if (lEntry != "/")
            lEntry += '/';
        if (VlibListNode *lNode = vlibListNewNode(lEntry.c_str(), 0))
            vlibListAppend(pList, lNode);
    }
}

/// Whether the path can be accessed with the mode and is no folder; errno tells why not.
bool VlibAccessible(const std::string &pPath, int pAccess)
{
    std::string lTested = pPath;
    while (lTested.size() > 1 && (lTested.back() == '/' || lTested.back() == '\\'))
        lTested.pop_back();
    if (access(lTested.c_str(), pAccess) != 0)
        return false;
    struct stat lInfo;
    if (stat(lTested.c_str(), &lInfo) != 0)
        return false;
    if (S_ISDIR(lInfo.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return true;
}

char *VlibFindAlong(VlibList *pList, const char *pName, const char *pMode)
{
    if (!pName || !pMode || pMode[0] != 'r') {
        vlibLastError = 24;
        return nullptr;
    }
    if (!*pName) {
        vlibLastError = 21;
        return nullptr;
    }
    const int lAccess = std::strncmp(pMode, "r+", 2) == 0 ? R_OK | W_OK : R_OK;
    const bool lAsItIs = !pList || pName[0] == '/' || pName[0] == '\\' || pName[0] == '0' || pName[1] == ':';
    if (lAsItIs)
        return VlibAccessible(pName, lAccess) ? KPqxStrDup("") : nullptr;
    bool lDenied = false;
    int lLast = ENOENT;
    for (VlibListNode *lNode = pList->first; lNode && lNode->next; lNode = lNode->next) {
        if (VlibAccessible(std::string(lNode->name) + pName, lAccess)) {
            errno = 0;
            return KPqxStrDup(lNode->name);
        }
        lLast = errno;
        lDenied = lDenied || errno == EPERM;
    }
    errno = lDenied ? EPERM : lLast;
    return nullptr;
}

} // namespace

void vlibAddSearchPath(VlibList *pList, const char *pText)
{
    if (pList && pText)
        VlibAddEntries(pList, pText, "\t;");
}

VlibList *vlibNewSearchPath(const char *pText)
{
    VlibList *lList = vlibListCreate(1);
    vlibAddSearchPath(lList, pText);
    return lList;
}

char *vlibFindFile(const char *pName, const char *pMode)
{
    return VlibFindAlong(gVlibCurrentSearchPath, pName, pMode);
}

char *vlibFindDriver(const char *pDriver)
{
    char lText[512];
    vlibSearchList(lText, "drivers");
    VlibList *lFolders = vlibListCreate(1);
    if (!lFolders)
        return nullptr;
    // The driver folder text separates its folders with blanks.
    VlibAddEntries(lFolders, lText, " ");
    char *lFound = pDriver && std::strchr(pDriver, '/') == nullptr ? VlibFindAlong(lFolders, pDriver, "r") : nullptr;
    vlibListDestroy(lFolders);
    return lFound;
}

void vlibSetCurrentSearchPath(VlibList *pList)
{
    gVlibCurrentSearchPath = pList;
}

VlibList *vlibCurrentSearchPath()
{
    return gVlibCurrentSearchPath;
}

} // namespace pqxsdk_2012_0
