#include "system/KPqxLocalization.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxFileName.h"
#include "system/KPqxStringTable.h"

#include <strings.h>

#include <cstring>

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
    const KString lPrefix = mName + "-";
    const size_t lSuffix = std::strlen(cTableExtension);
    KStringList lNames;
    KPqxListFolderFiles(FolderOrCurrent().BufferConst(), lPrefix.BufferConst(), cTableExtension, lNames);
    for (int i = 0; i < lNames.GetCount(); ++i) {
        const KString lName(lNames.GetStringAt(i));
        const KString lLocale = lName.Mid(lPrefix.GetLen(), lName.GetLen() - lPrefix.GetLen() - lSuffix);
        if (!pLocale || strcasecmp(lLocale.BufferConst(), pLocale) == 0) {
            pFoundLocale = lLocale;
            return FolderOrCurrent() + "/" + lName;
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
