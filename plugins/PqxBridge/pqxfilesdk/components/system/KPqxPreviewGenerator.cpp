#include "system/KPqxPreviewGenerator.h"

#include "core/memory/KPqxMemory.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

char *CopyText(const char *pText)
{
    return pText ? KPqxStrDup(pText) : nullptr;
}

} // namespace

KPqxPreviewKind::KPqxPreviewKind(const char *pCategory, const char *pName)
    : mCategory(CopyText(pCategory))
    , mName(CopyText(pName))
{
}

KPqxPreviewKind::KPqxPreviewKind(const KPqxPreviewKind &pOther)
    : KPqxPreviewKind(pOther.mCategory, pOther.mName)
{
}

KPqxPreviewKind &KPqxPreviewKind::operator=(const KPqxPreviewKind &pOther)
{
    if (this != &pOther) {
        char *lCategory = CopyText(pOther.mCategory);
        char *lName = CopyText(pOther.mName);
        Release();
        mCategory = lCategory;
        mName = lName;
    }
    return *this;
}

bool KPqxPreviewKind::operator==(const KPqxPreviewKind &pOther) const
{
    return mCategory && mName && pOther.mCategory && pOther.mName && std::strcmp(mCategory, pOther.mCategory) == 0 &&
           std::strcmp(mName, pOther.mName) == 0;
}

void KPqxPreviewKind::Release()
{
    KPqxMemFree(mCategory);
    KPqxMemFree(mName);
    mCategory = mName = nullptr;
}

const KPqxPreviewKind &KPqxThumbnailPreviewKind()
{
    static const KPqxPreviewKind sKind(cThumbnailPreviewCategory, cThumbnailPreviewName);
    return sKind;
}

} // namespace pqxsdk_2012_0
