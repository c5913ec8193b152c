#include "system/KPqxNameHandler.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxNameHandler::KPqxNameHandler(const char *pName)
    : mInitialName(pName ? pName : "")
    , mCurrentName(pName ? pName : "")
{
}

void KPqxNameHandler::SetInitialName(const char *pName)
{
    mInitialName = pName ? pName : "";
    mCurrentName = mInitialName;
}

void KPqxNameHandler::CopyNames(const KPqxNameHandler &pOther)
{
    mInitialName = pOther.mInitialName;
    mCurrentName = pOther.mCurrentName;
}

KPqxArray<KString *> KPqxNameHandler::GetNameSpaceArray(char pSeparator) const
{
    KPqxArray<KString *> lParts;
    if (mNameSpace.IsEmpty())
        return lParts;
    KString lRest = mNameSpace;
    for (size_t lAt = lRest.ReverseFind(pSeparator); lAt != size_t(-1); lAt = lRest.ReverseFind(pSeparator)) {
        if (KString *lPart = KPqxNew<KString>(lRest.Mid(lAt + 1)))
            lParts.Add(lPart);
        lRest = lRest.Left(lAt);
    }
    if (KString *lPart = KPqxNew<KString>(lRest))
        lParts.Add(lPart);
    return lParts;
}

} // namespace pqxsdk_2012_0
