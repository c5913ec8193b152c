#include "system/KPqxStringTable.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxXmlParsing.h"

namespace pqxsdk_2012_0 {

namespace {

/// The element's text, or null when it has none.
xmlChar *TextOf(const xmlNode *pElement)
{
    if (!pElement)
        return nullptr;
    xmlChar *lText = xmlNodeGetContent(pElement);
    if (lText && !*lText) {
        xmlFree(lText);
        return nullptr;
    }
    return lText;
}

/// Adds every trans-unit below the node; false without memory.
bool AddUnits(KPqxStringTable &pTable, const xmlNode *pNode)
{
    for (const xmlNode *lChild = pNode->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE)
            continue;
        if (!KPqxXmlIsElement(lChild, "trans-unit")) {
            if (!AddUnits(pTable, lChild))
                return false;
            continue;
        }
        xmlChar *lId = xmlGetProp(lChild, reinterpret_cast<const xmlChar *>("id"));
        xmlChar *lText = TextOf(KPqxXmlChildElement(lChild, "target"));
        if (!lText)
            lText = TextOf(KPqxXmlChildElement(lChild, "source"));
        bool lAdded = true;
        if (lId && *lId)
            lAdded = pTable.Add(reinterpret_cast<const char *>(lId), lText ? reinterpret_cast<const char *>(lText) : "");
        xmlFree(lId);
        xmlFree(lText);
        if (!lAdded)
            return false;
    }
    return true;
}

/// The table of a parsed document, which it frees.
KPqxStringTable *Read(xmlDocPtr pDocument, const char *pLocale)
{
    const xmlNode *lRoot = pDocument ? xmlDocGetRootElement(pDocument) : nullptr;
    KPqxStringTable *lTable = KPqxXmlIsElement(lRoot, "xliff") ? KPqxNew<KPqxStringTable>(pLocale) : nullptr;
    if (lTable && !AddUnits(*lTable, lRoot)) {
        KPqxDelete(lTable);
        lTable = nullptr;
    }
    if (pDocument)
        xmlFreeDoc(pDocument);
    return lTable;
}

} // namespace

KPqxStringTable::KPqxStringTable(const char *pLocale)
    : mLocale(pLocale)
{
}

KPqxStringTable::~KPqxStringTable()
{
    for (int i = 0; i < mTexts.GetCount(); ++i)
        KPqxMemFree(mTexts.GetFromIndex(i));
}

bool KPqxStringTable::Holds(const char *pId) const
{
    return pId && *pId && mTexts.Find(pId);
}

const char *KPqxStringTable::GetText(const char *pId, const char *pDefault) const
{
    const char *lText = pId && *pId ? static_cast<const char *>(mTexts.Find(pId)) : nullptr;
    return lText ? lText : pDefault;
}

bool KPqxStringTable::Add(const char *pId, const char *pText)
{
    if (!pId || !*pId || mTexts.Find(pId))
        return true;
    char *lCopy = KPqxStrDup(pText ? pText : "");
    if (!lCopy)
        return false;
    if (!mTexts.Add(pId, lCopy)) {
        KPqxMemFree(lCopy);
        return false;
    }
    return true;
}

KPqxStringTable *KPqxStringTable::ReadFile(const char *pPath, const char *pLocale)
{
    return Read(KPqxXmlReadFile(pPath), pLocale);
}

KPqxStringTable *KPqxStringTable::ReadMemory(const char *pBytes, size_t pSize, const char *pLocale)
{
    return Read(KPqxXmlReadMemory(pBytes, pSize), pLocale);
}

} // namespace pqxsdk_2012_0
