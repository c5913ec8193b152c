/*
 * Runs libxml2's file and memory parsers with one shared set of options, and finds elements by
 * name in the resulting tree.
 */
#include "system/KPqxXmlParsing.h"

#include <climits>
#include <cstring>

namespace pqxsdk_2012_0 {

xmlDocPtr KPqxXmlReadFile(const char *pPath)
{
    return pPath ? xmlReadFile(pPath, nullptr, cPqxXmlParseOptions) : nullptr;
}

xmlDocPtr KPqxXmlReadMemory(const char *pBytes, size_t pSize)
{
    // xmlReadMemory takes the size as an int, so a larger block is refused before the cast could
    // change its size.
    if (!pBytes || pSize > size_t(INT_MAX))
        return nullptr;
    return xmlReadMemory(pBytes, int(pSize), nullptr, nullptr, cPqxXmlParseOptions);
}

bool KPqxXmlIsElement(const xmlNode *pNode, const char *pName)
{
    return pNode && pNode->type == XML_ELEMENT_NODE && pNode->name &&
           std::strcmp(reinterpret_cast<const char *>(pNode->name), pName) == 0;
}

xmlNodePtr KPqxXmlChildElement(const xmlNode *pNode, const char *pName)
{
    for (xmlNodePtr lChild = pNode ? pNode->children : nullptr; lChild; lChild = lChild->next)
        if (KPqxXmlIsElement(lChild, pName))
            return lChild;
    return nullptr;
}

} // namespace pqxsdk_2012_0
