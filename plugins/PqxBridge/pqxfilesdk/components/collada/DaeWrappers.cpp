#include "collada/DaeWrappers.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeUnits.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxSystemUnit.h"

namespace pqxsdk_2012_0 {

DaeText::DaeText(const xmlNode *pElement)
    : mText(pElement ? xmlNodeGetContent(pElement) : nullptr)
    , mCursor(reinterpret_cast<const char *>(mText))
{
}

DaeText::~DaeText()
{
    KPqxMemFree(mText);
}

DaeElement::~DaeElement()
{
    KPqxDelete(mId);
    KPqxDelete(mUnit);
}

const KString &DaeElement::GetId()
{
    static const KString s_sNoId;
    if (!mId) {
        mId = KPqxNew<KString>(DaeGetAttribute(mElement, "id"));
        if (!mId)
            return s_sNoId;
    }
    return *mId;
}

const KPqxSystemUnit *DaeElement::GetUnit()
{
    if (mUnit)
        return mUnit;
    const xmlNode *lUnit = DaeFindChild(DaeFindChild(mElement, "asset"), "unit");
    if (!lUnit)
        return nullptr;
    KPqxSystemUnit lRead;
    DaeReadUnit(lRead, lUnit);
    mUnit = KPqxNew<KPqxSystemUnit>(lRead);
    return mUnit;
}

} // namespace pqxsdk_2012_0
