#include "system/KPqxLocalization.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxStringTable.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr const char *cTableExtension = ".xlf";

} // namespace

KPqxLocalization::~KPqxLocalization()
{
    KPqxDelete(mCurrent);
}

void KPqxLocalization::SetFolder(const char *pFolder)
{
    KPqxScopedLock lGuard(&mLock);
    if (pFolder && *pFolder)
        mFolder = pFolder;
}

KString KPqxLocalization::GetFolder() const
{
    KPqxScopedLock lGuard(&mLock);
    return mFolder;
}

void KPqxLocalization::SetName(const char *pName)
{
    KPqxScopedLock lGuard(&mLock);
    if (pName && *pName)
        mName = pName;
}

KString KPqxLocalization::GetName() const
{
    KPqxScopedLock lGuard(&mLock);
    return mName;
}

KString KPqxLocalization::FolderOrCurrent() const
{
    return mFolder.IsEmpty() ? KString("./") : mFolder;
}

KString KPqxLocalization::FindTableFile(const char *pLocale, KString &pFoundLocale) const
{
    if (mName.IsEmpty())
        return KString();
    const std::string lPrefix = std::string(mName.BufferConst()) + "-";
    const std::string lSuffix = cTableExtension;
    std::vector<std::string> lNames;
    std::error_code lError;
    for (std::filesystem::directory_iterator lEntry(FolderOrCurrent().BufferConst(), lError), lEnd;
         !lError && lEntry != lEnd; lEntry.increment(lError)) {
        const std::string lName = lEntry->path().filename().string();
        if (lName.size() > lPrefix.size() + lSuffix.size() && lName.compare(0, lPrefix.size(), lPrefix) == 0 &&
            lName.compare(lName.size() - lSuffix.size(), lSuffix.size(), lSuffix) == 0 &&
            lEntry->is_regular_file(lError))
            lNames.push_back(lName);
    }
    std::sort(lNames.begin(), lNames.end());
    for (const std::string &lName : lNames) {
        const std::string lLocale = lName.substr(lPrefix.size(), lName.size() - lPrefix.size() - lSuffix.size());
        if (!pLocale || strcasecmp(lLocale.c_str(), pLocale) == 0) {
            pFoundLocale = lLocale.c_str();
            return KString((std::filesystem::path(FolderOrCurrent().BufferConst()) / lName).c_str());
        }
    }
    return KString();
}

bool KPqxLocalization::Load()
{
    KPqxScopedLock lGuard(&mLock);
    if (mLoaded)
        return mCurrent != nullptr;
    mLoaded = true;
    KString lLocale;
    const KString lFile = FindTableFile(nullptr, lLocale);
    if (!lFile.IsEmpty())
        mCurrent = KPqxStringTable::ReadFile(lFile.BufferConst(), lLocale.BufferConst());
    return mCurrent != nullptr;
}

const KPqxStringTable *KPqxLocalization::GetCurrentTable() const
{
    KPqxScopedLock lGuard(&mLock);
    return mCurrent;
}

bool KPqxLocalization::SetLocale(const char *pLocale)
{
    if (!pLocale || !*pLocale)
        return false;
    KPqxScopedLock lGuard(&mLock);
    if (mCurrent && strcasecmp(mCurrent->GetLocale(), pLocale) == 0)
        return true;
    KString lLocale;
    const KString lFile = FindTableFile(pLocale, lLocale);
    KPqxStringTable *lTable =
        lFile.IsEmpty() ? nullptr : KPqxStringTable::ReadFile(lFile.BufferConst(), lLocale.BufferConst());
    if (!lTable)
        return false;
    KPqxDelete(mCurrent);
    mCurrent = lTable;
    return true;
}

} // namespace pqxsdk_2012_0
