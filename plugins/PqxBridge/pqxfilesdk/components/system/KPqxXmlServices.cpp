/*
 * Parses XML through the shared reading functions and reads nodes and texts from the tree. Keep
 * holds the one document an object owns: a new read, even a failing one, frees the previous tree,
 * so nodes taken from it must not be used afterwards. The lookups are static and work on any node
 * passed in.
 */
#include "system/KPqxXmlServices.h"

#include "system/KPqxXmlParsing.h"

#include <cstdio>
#include <cstring>

namespace pqxsdk_2012_0 {

KPqxXmlServices::~KPqxXmlServices()
{
    Keep(nullptr);
}

xmlNodePtr KPqxXmlServices::Keep(xmlDocPtr pDocument)
{
    // A null document, from a failed read or the destructor, still frees the old tree and leaves
    // none behind.
    if (mDocument)
        xmlFreeDoc(mDocument);
    mDocument = pDocument;
    return mDocument ? xmlDocGetRootElement(mDocument) : nullptr;
}

xmlNodePtr KPqxXmlServices::ReadFile(const char *pPath)
{
    xmlNodePtr lRoot = Keep(KPqxXmlReadFile(pPath));
    if (!lRoot) {
        std::fputs("Error: ", stdout);
        std::printf("Cannot read file %s", pPath ? pPath : "");
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    return lRoot;
}

xmlNodePtr KPqxXmlServices::ReadMemory(const char *pBytes, size_t pSize)
{
    return Keep(KPqxXmlReadMemory(pBytes, pSize));
}

KString KPqxXmlServices::GetAttributeText(const xmlAttr *pAttribute)
{
    KString lText;
    // An unsubstituted entity splits the value into several nodes: text "a", reference "x" and
    // text "b" are joined back to "a&x;b".
    for (const xmlNode *lPart = pAttribute ? pAttribute->children : nullptr; lPart; lPart = lPart->next) {
        if (lPart->type == XML_TEXT_NODE && lPart->content) {
            lText += reinterpret_cast<const char *>(lPart->content);
        } else if (lPart->type == XML_ENTITY_REF_NODE) {
            lText += '&';
            lText += GetName(lPart);
            lText += ';';
        }
    }
    return lText;
}

KString KPqxXmlServices::GetAttributeValue(const xmlNode *pElement, const char *pName, const char *pDefault)
{
    if (pElement && pElement->type == XML_ELEMENT_NODE && pName)
        for (const xmlAttr *lAttribute = pElement->properties; lAttribute; lAttribute = lAttribute->next)
            if (lAttribute->name && std::strcmp(reinterpret_cast<const char *>(lAttribute->name), pName) == 0)
                return GetAttributeText(lAttribute);
    return KString(pDefault ? pDefault : "");
}

xmlNodePtr KPqxXmlServices::GetChildElement(const xmlNode *pElement, const char *pName)
{
    return pName ? KPqxXmlChildElement(pElement, pName) : nullptr;
}

xmlNodePtr KPqxXmlServices::GetElement(xmlNode *pElement, const char *pName)
{
    if (!pName)
        return nullptr;
    // The element's own name is tested first, so a caller may pass either the wanted element or
    // its parent.
    return KPqxXmlIsElement(pElement, pName) ? pElement : GetChildElement(pElement, pName);
}

KString KPqxXmlServices::GetText(const xmlNode *pNode)
{
    if (pNode && (pNode->type == XML_TEXT_NODE || pNode->type == XML_CDATA_SECTION_NODE) && pNode->content)
        return KString(reinterpret_cast<const char *>(pNode->content));
    return KString();
}

} // namespace pqxsdk_2012_0
