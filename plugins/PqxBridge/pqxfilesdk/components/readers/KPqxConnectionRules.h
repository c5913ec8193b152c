#pragma once
/// \file KPqxConnectionRules.h
/// What the three native readers share when they read the "Connections" section: the record
/// kinds and the connections themselves, each made only when it is not there yet.

#include "core/properties/KPqxProperty.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxFile;
class KPqxNameMap;
class KPqxObject;

/// The kind of a connection record: source and destination, each an object or a property.
enum class EPqxConnectionKind
{
    eNone,
    eObjectObject,   // "OO"
    eObjectDocument, // "OD"
    ePropertyObject, // "PO"
    eObjectProperty, // "OP"
    ePropertyProperty, // "PP"
    eDocumentProperty, // "EP"
};

namespace KPqxConnectionRules {

/// The kind named by at most the first 31 characters of the value, which must be exactly one
/// of the six two-letter names; eNone otherwise (and for null).
EPqxConnectionKind KindOf(const char *pValue);

/// Whether connecting the source object below the destination object would make a node its own
/// ancestor: the source is a node and is the destination or one of the destination's node
/// ancestors (through any of its parents).
bool WouldLoopNodeTree(const KPqxObject *pSource, const KPqxObject *pDestination);

/// Connects the object to the property unless the property already holds it; with
/// `pAllowRepeat` it connects once more all the same.
void ConnectObject(KPqxProperty &pDestination, KPqxObject *pSource, bool pAllowRepeat = false);
/// Connects the source property to the destination property unless it already holds it.
void ConnectProperty(KPqxProperty &pDestination, const KPqxProperty &pSource);

/// How the readers that name objects by their full name read the section.
struct NamedConnectionRules
{
    /// Version 6: the kinds "OD", "PP" and "EP", "|" property paths and the texture rule;
    /// version 5 knows "OO", "PO" and "OP" with single property names only.
    bool mVersion6 = true;
    /// The destination rule for "OO", "OD" and the two texture properties; null keeps it.
    std::function<KPqxObject *(KPqxObject *pSource, KPqxObject *pDestination)> mRetarget;
};

/// Reads the "Connections" field of the current block: each "Connect" record finds its
/// endpoints by full name in the map and connects them once; records that do not resolve are
/// skipped.
void ReadNamedConnections(KPqxFile &pFile, const KPqxNameMap &pNames, KPqxDocument *pDocument,
                          const NamedConnectionRules &pRules);

} // namespace KPqxConnectionRules

} // namespace pqxsdk_2012_0
