#include "system/KPqxRegistryKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

std::mutex s_cRegistryLock;
std::string s_sMachineStore;
std::string s_sUserStore;

const char *RegistryRootName(int pRootKey)
{
    switch (pRootKey) {
    case KPqxRegistryKey::eClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case KPqxRegistryKey::eCurrentUser:
        return "HKEY_CURRENT_USER";
    case KPqxRegistryKey::eLocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case KPqxRegistryKey::eUsers:
        return "HKEY_USERS";
    case KPqxRegistryKey::eCurrentConfig:
        return "HKEY_CURRENT_CONFIG";
    default:
        return nullptr;
    }
}

std::string RegistryLower(std::string pText)
{
    for (char &lChar : pText)
        if (lChar >= 'A' && lChar <= 'Z')
            lChar = char(lChar - 'A' + 'a');
    return pText;
}

/// The key path with "/" read as "\" and no empty components.
std::string RegistryKeyPath(const std::string &pRoot, const char *pSubKey)
{
    std::string lPath = pRoot;
    std::string lComponent;
    for (const char *lChar = pSubKey ? pSubKey : "";; ++lChar) {
        if (*lChar == '\\' || *lChar == '/' || *lChar == '\0') {
            if (!lComponent.empty())
                lPath += "\\" + lComponent;
            lComponent.clear();
            if (*lChar == '\0')
                break;
        } else {
            lComponent += *lChar;
        }
    }
    return lPath;
}

/// The store's non-empty lines; none when it is missing or not a regular file (a folder, a
/// device or a pipe named in its place is not read, so a read can neither block nor run on).
std::vector<std::string> ReadRegistryStore(const std::string &pFile)
{
    std::vector<std::string> lLines;
    const int lFile = open(pFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (lFile < 0)
        return lLines;
    std::string lText;
    struct stat lStat;
    if (fstat(lFile, &lStat) == 0 && S_ISREG(lStat.st_mode)) {
        char lChunk[16384];
        for (ssize_t lRead; (lRead = read(lFile, lChunk, sizeof lChunk)) > 0;)
            lText.append(lChunk, size_t(lRead));
    }
    close(lFile);
    for (size_t lStart = 0; lStart < lText.size();) {
        const size_t lEnd = std::min(lText.find('\n', lStart), lText.size());
        if (lEnd > lStart)
            lLines.emplace_back(lText, lStart, lEnd - lStart);
        lStart = lEnd + 1;
    }
    return lLines;
}

bool WriteRegistryStore(const std::string &pFile, const std::vector<std::string> &pLines)
{
    const std::string lTemporary = pFile + ".new";
    {
        std::ofstream lStream(lTemporary, std::ios::trunc);
        for (const std::string &lLine : pLines)
            lStream << lLine << '\n';
        if (!lStream.flush())
            return false;
    }
    return std::rename(lTemporary.c_str(), pFile.c_str()) == 0;
}

/// Whether a line holds a value of the key or of a key below it.
bool RegistryLineUnder(const std::string &pLine, const std::string &pLowerKey)
{
    const std::string lName = RegistryLower(pLine.substr(0, pLine.find('=')));
    return lName.size() > pLowerKey.size() && lName.compare(0, pLowerKey.size(), pLowerKey) == 0 &&
           lName[pLowerKey.size()] == '\\';
}

/// The index of the line of the value, or -1.
long FindRegistryValue(const std::vector<std::string> &pLines, const std::string &pKey, const char *pValueName)
{
    const std::string lName = RegistryLower(pKey + "\\" + (pValueName ? pValueName : ""));
    for (size_t i = 0; i < pLines.size(); ++i) {
        const size_t lEquals = pLines[i].find('=');
        if (lEquals != std::string::npos && RegistryLower(pLines[i].substr(0, lEquals)) == lName)
            return long(i);
    }
    return -1;
}

bool RegistryTextStorable(const char *pText, bool pName)
{
    for (const char *lChar = pText ? pText : ""; *lChar; ++lChar)
        if (*lChar == '\n' || *lChar == '\r' || (pName && (*lChar == '=' || *lChar == '\\')))
            return false;
    return true;
}

} // namespace

void KPqxRegistryKey::SetStoreFiles(const char *pMachineFile, const char *pUserFile)
{
    const std::lock_guard lGuard(s_cRegistryLock);
    s_sMachineStore = pMachineFile ? pMachineFile : "";
    s_sUserStore = pUserFile ? pUserFile : "";
}

bool KPqxRegistryKey::Connect(int pRootKey, const char *pComputerName)
{
    Close();
    mConnected = false;
    const char *lRoot = RegistryRootName(pRootKey);
    if (!lRoot || (pComputerName && *pComputerName))
        return false;
    {
        const std::lock_guard lGuard(s_cRegistryLock);
        mStoreFile = (pRootKey == eCurrentUser ? s_sUserStore : s_sMachineStore).c_str();
    }
    mRootName = lRoot;
    mConnected = !mStoreFile.IsEmpty();
    return mConnected;
}

bool KPqxRegistryKey::OpenKey(const char *pSubKey, int pAccess, bool pCreate)
{
    Close();
    // A key path holding "=" or a line break could not be told from its values in the store.
    if (!mConnected || !RegistryTextStorable(pSubKey, false) || (pSubKey && std::strchr(pSubKey, '=')))
        return false;
    const std::string lKey = RegistryKeyPath(mRootName.BufferConst(), pSubKey);
    const std::lock_guard lGuard(s_cRegistryLock);
    std::vector<std::string> lLines = ReadRegistryStore(mStoreFile.BufferConst());
    bool lExists = false;
    const std::string lLowerKey = RegistryLower(lKey);
    for (const std::string &lLine : lLines)
        lExists = lExists || RegistryLineUnder(lLine, lLowerKey);
    if (!lExists && pCreate && lKey != mRootName.BufferConst()) {
        // The key's default value, empty, makes the key exist.
        lLines.push_back(lKey + "\\=");
        lExists = WriteRegistryStore(mStoreFile.BufferConst(), lLines);
    }
    if (!lExists)
        return false;
    mKeyPath = lKey.c_str();
    mAccess = pAccess;
    mOpen = true;
    return true;
}

void KPqxRegistryKey::Close()
{
    mOpen = false;
    mKeyPath.Clear();
    mAccess = 0;
}

bool KPqxRegistryKey::GetString(const char *pValueName, KString &pText) const
{
    if (!mOpen || !(mAccess & eRead))
        return false;
    const std::lock_guard lGuard(s_cRegistryLock);
    const std::vector<std::string> lLines = ReadRegistryStore(mStoreFile.BufferConst());
    const long lIndex = FindRegistryValue(lLines, mKeyPath.BufferConst(), pValueName);
    if (lIndex < 0)
        return false;
    pText = lLines[size_t(lIndex)].substr(lLines[size_t(lIndex)].find('=') + 1).c_str();
    return true;
}

bool KPqxRegistryKey::SetString(const char *pValueName, const char *pText)
{
    if (!mOpen || !(mAccess & eWrite) || !RegistryTextStorable(pValueName, true) ||
        !RegistryTextStorable(pText, false))
        return false;
    const std::lock_guard lGuard(s_cRegistryLock);
    std::vector<std::string> lLines = ReadRegistryStore(mStoreFile.BufferConst());
    const std::string lLine =
        std::string(mKeyPath.BufferConst()) + "\\" + (pValueName ? pValueName : "") + "=" + (pText ? pText : "");
    const long lIndex = FindRegistryValue(lLines, mKeyPath.BufferConst(), pValueName);
    if (lIndex < 0)
        lLines.push_back(lLine);
    else
        lLines[size_t(lIndex)] = lLine;
    return WriteRegistryStore(mStoreFile.BufferConst(), lLines);
}

bool KPqxUserRegistry::Open(const char *pKeyPath)
{
    KPqxRegistryKey lKey;
    mOpen = lKey.Connect(KPqxRegistryKey::eCurrentUser) &&
            lKey.OpenKey(pKeyPath, KPqxRegistryKey::eAllAccess, true);
    mKeyPath = mOpen ? pKeyPath : "";
    return mOpen;
}

void KPqxUserRegistry::GetString(const char *pSubKey, const char *pValueName, const char *pDefault,
                                 KString &pText) const
{
    KPqxRegistryKey lKey;
    const std::string lPath = std::string(mKeyPath.BufferConst()) + "\\" + (pSubKey ? pSubKey : "");
    if (!mOpen || !lKey.Connect(KPqxRegistryKey::eCurrentUser) || !lKey.OpenKey(lPath.c_str()) ||
        !lKey.GetString(pValueName, pText))
        pText = pDefault ? pDefault : "";
}

void KPqxUserRegistry::Close()
{
    mOpen = false;
    mKeyPath.Clear();
}

} // namespace pqxsdk_2012_0
