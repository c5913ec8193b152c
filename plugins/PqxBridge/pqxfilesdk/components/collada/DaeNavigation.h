#pragma once
/// \file DaeNavigation.h
/// Finding elements in a COLLADA tree. Names are compared exactly and byte-wise, so a prefix
/// never matches ("technique" is not "technique_common"); text nodes, comments and other node
/// kinds are passed over wherever element children are meant. A null element finds nothing.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

#include <libxml/tree.h>

#include <set>

namespace pqxsdk_2012_0 {

/// Whether the node is an element of the name.
bool DaeIsElement(const xmlNode *pNode, const char *pName);
/// The first element child of the name; with a sibling given, the search starts at the node
/// after it. Null when none.
xmlNode *DaeFindChild(const xmlNode *pElement, const char *pName, const xmlNode *pAfter = nullptr);
/// The first element child whose attribute equals the value; a child without the attribute
/// matches when the default text equals the value.
xmlNode *DaeFindChildByAttribute(const xmlNode *pElement, const char *pAttribute, const char *pValue,
                                 const char *pDefault = "");
/// Appends every element child of the name, in document order.
void DaeCollectChildren(const xmlNode *pElement, const char *pName, KPqxArray<void *> &outNodes);
/// Appends every node below the given one whose name equals the name, of any node kind, in
/// pre-order (a match first, then what lies below it).
void DaeCollectDescendants(const xmlNode *pNode, const char *pName, KPqxArray<void *> &outNodes);
/// Appends every element child whose name is in the set, in document order.
void DaeCollectChildrenNamedIn(const xmlNode *pElement, const std::set<KString> &pNames,
                               KPqxArray<void *> &outNodes);
/// The first "accessor" of the source's "technique_common"; null when either is missing.
xmlNode *DaeFindCommonAccessor(const xmlNode *pSource);
/// The first "technique" child whose "profile" equals the profile (absent reads as empty).
xmlNode *DaeFindTechnique(const xmlNode *pElement, const char *pProfile);

} // namespace pqxsdk_2012_0
