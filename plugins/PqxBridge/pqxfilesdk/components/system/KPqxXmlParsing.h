#pragma once
/// \file KPqxXmlParsing.h
/// How the SDK parses every XML it reads: never over the network, no entity substitution, no
/// DTD loaded, and libxml2's default limits on sizes and depth; parser errors stay quiet (the
/// caller sees a null document).

#include <libxml/parser.h>

#include <cstddef>

namespace pqxsdk_2012_0 {

inline constexpr int cPqxXmlParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

/// The parsed file, or null when it cannot be read or is not well-formed; the caller frees it
/// with `xmlFreeDoc`.
xmlDocPtr KPqxXmlReadFile(const char *pPath);
xmlDocPtr KPqxXmlReadMemory(const char *pBytes, size_t pSize);

/// The element's name without its namespace prefix equals the text.
bool KPqxXmlIsElement(const xmlNode *pNode, const char *pName);
/// The first child element of that name, or null.
xmlNodePtr KPqxXmlChildElement(const xmlNode *pNode, const char *pName);

} // namespace pqxsdk_2012_0
