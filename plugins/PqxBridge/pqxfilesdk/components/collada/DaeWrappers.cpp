#include "collada/DaeWrappers.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeUnits.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxSystemUnit.h"

namespace pqxsdk_2012_0 {

namespace {

// The text of an element holding one text node and nothing else, as the document keeps it: a
// value array of millions of numbers is read where it lies instead of copied first. Null for
// any other node, whose text is gathered into a copy.
const xmlChar *DaeSoleTextOf(const xmlNode *pElement)
{
    const xmlNode *lChild = pElement && pElement->type == XML_ELEMENT_NODE ? pElement->children : nullptr;
    if (!lChild || lChild->next || (lChild->type != XML_TEXT_NODE && lChild->type != XML_CDATA_SECTION_NODE))
        return nullptr;
    return lChild->content;
}

} // namespace

DaeText::DaeText(const xmlNode *pElement)
{
    if (const xmlChar *lSole = DaeSoleTextOf(pElement)) {
        mText = lSole;
    } else if (pElement) {
        mText = xmlNodeGetContent(pElement);
        mOwned = true;
    }
    mCursor = reinterpret_cast<const char *>(mText);
}

DaeText::~DaeText()
{
    if (mOwned)
        KPqxMemFree(const_cast<xmlChar *>(mText));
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
