#pragma once
/// \file DaeAttributes.h
/// Attributes, names and references of COLLADA elements. A reference is "#" followed by an
/// id; a missing attribute is never an error: it reads as empty. Every string libxml2 hands
/// out is released as soon as it has been copied or parsed.

#include "core/string/KString.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// Whether the element has the attribute; when it has, its value is copied out. False for a
/// null element or name.
bool DaeFindAttribute(const xmlNode *pElement, const char *pName, KString &outValue);
/// The attribute's value; empty for a null element or name or an absent attribute.
KString DaeGetAttribute(const xmlNode *pElement, const char *pName);
/// The attribute exists and equals the text exactly.
bool DaeAttributeEquals(const xmlNode *pElement, const char *pName, const char *pText);
/// False, the output untouched, without the attribute; otherwise the output is the number of
/// its value (0 when it holds none) and the answer true.
bool DaeGetDoubleAttribute(const xmlNode *pElement, const char *pName, double &outValue);
bool DaeGetIntAttribute(const xmlNode *pElement, const char *pName, int &outValue);
/// The element's name; the output is untouched for a null element.
void DaeGetElementName(const xmlNode *pElement, KString &outName);

/// The "url", "source" or "target" attribute after its first "#": empty when the attribute is
/// absent or empty, and for "url" and "source" also when it has no "#"; a "target" without "#"
/// is a path ("node/translate.X") and is answered whole.
KString DaeGetUrlId(const xmlNode *pElement);
KString DaeGetSourceId(const xmlNode *pElement);
KString DaeGetTargetId(const xmlNode *pElement);

/// The text with every escape ("%" and two hexadecimal digits) replaced by its byte. A
/// malformed escape, and the escape of a zero byte (which would cut the text short wherever it
/// is used), empty the whole result.
KString DaeUrlDecode(const KString &pText);
/// "#" followed by the id.
KString DaeMakeUrl(const KString &pId);

} // namespace pqxsdk_2012_0
