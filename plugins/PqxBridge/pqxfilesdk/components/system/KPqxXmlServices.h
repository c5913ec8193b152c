#pragma once
/// \file KPqxXmlServices.h
/// Reading XML documents for the SDK: a file or a block of bytes is parsed with the SDK's
/// parsing options (nothing fetched, no entity substituted, no DTD loaded, libxml2's default
/// limits), and elements, attributes and texts are read from the tree. Entity references are
/// never expanded while reading: they come back as their literal "&name;" text.

#include "core/string/KString.h"

#include <libxml/tree.h>

#include <cstddef>

namespace pqxsdk_2012_0 {

class KPqxXmlServices
{
public:
    /// The node kinds callers tell apart.
    enum ENodeKind { eElement = XML_ELEMENT_NODE, eAttribute = XML_ATTRIBUTE_NODE };

    KPqxXmlServices() = default;
    ~KPqxXmlServices();
    KPqxXmlServices(const KPqxXmlServices &) = delete;
    KPqxXmlServices &operator=(const KPqxXmlServices &) = delete;

    /// The root element of the file, kept until the next read or the end of the services;
    /// null when the file cannot be read or parsed, after printing "Error: ", "Cannot read
    /// file <path>" and a line end to the standard output.
    xmlNodePtr ReadFile(const char *pPath);
    /// The same for bytes in memory, without printing.
    xmlNodePtr ReadMemory(const char *pBytes, size_t pSize);

    /// The attribute's value, or the default when the element has no attribute of that name.
    static KString GetAttributeValue(const xmlNode *pElement, const char *pName, const char *pDefault = "");
    /// The text of an attribute node.
    static KString GetAttributeText(const xmlAttr *pAttribute);
    /// The first child element of that name, or null.
    static xmlNodePtr GetChildElement(const xmlNode *pElement, const char *pName);
    /// The element itself when it has the name, else its first child element of that name.
    static xmlNodePtr GetElement(xmlNode *pElement, const char *pName);
    /// The text of a text or CDATA node; empty for any other node.
    static KString GetText(const xmlNode *pNode);
    static const char *GetName(const xmlNode *pNode)
    {
        return pNode && pNode->name ? reinterpret_cast<const char *>(pNode->name) : "";
    }

private:
    xmlNodePtr Keep(xmlDocPtr pDocument);
    xmlDocPtr mDocument = nullptr;
};

} // namespace pqxsdk_2012_0
