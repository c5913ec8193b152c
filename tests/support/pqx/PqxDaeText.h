#pragma once
// COLLADA documents for tests, parsed from a string in memory with the SDK's own XML parsing
// (nothing fetched, no entity substituted, no DTD loaded) into a libxml2 tree.
#include "system/KPqxXmlParsing.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace pqxsdk_2012_0::test {

struct DaeDocumentFree
{
    void operator()(xmlDoc *pDocument) const { xmlFreeDoc(pDocument); }
};
using DaeDocument = std::unique_ptr<xmlDoc, DaeDocumentFree>;

/// The tree of the text; null when it is not well-formed.
inline DaeDocument ParseDaeText(const std::string &pText)
{
    return DaeDocument(KPqxXmlReadMemory(pText.data(), pText.size()));
}

/// The root element of a parsed document, or null.
inline xmlNode *DaeRootOf(const DaeDocument &pDocument)
{
    return pDocument ? xmlDocGetRootElement(pDocument.get()) : nullptr;
}

} // namespace pqxsdk_2012_0::test
