#pragma once
/// \file vlibListEdit.h
/// Building and taking apart the VLIB file layer's doubly linked lists (see vlibList.h for the
/// layout). Nodes and names come from the SDK's memory entries.

#include "iff/VLIB/vlibList.h"

namespace pqxsdk_2012_0 {

/// Makes the header empty, with the given flags (bit 0: not owned by its holder).
void vlibListInit(VlibList *pList, uint32_t pFlags);
/// A new empty header from the heap; null when out of memory (`vlibLastError` 33).
VlibList *vlibListCreate(uint32_t pFlags);
bool vlibListIsEmpty(const VlibList *pList);
/// Links the node at the front of the list, or after pAfter.
void vlibListInsertFront(VlibList *pList, VlibListNode *pNode);
void vlibListInsertAfter(VlibListNode *pAfter, VlibListNode *pNode);
/// Links the node at the end of the list.
void vlibListAppend(VlibList *pList, VlibListNode *pNode);
/// Takes the node out of its list; its links are then null.
void vlibListUnlink(VlibListNode *pNode);
/// A new unlinked node with a copy of the name (may be null) and the number.
VlibListNode *vlibListNewNode(const char *pName, int32_t pValue);
/// Unlinks the node and frees it with its name.
void vlibListFreeNode(VlibListNode *pNode);
/// Gives the node a copy of the new name; false (old name kept) when out of memory.
bool vlibListRename(VlibListNode *pNode, const char *pName);
/// Moves every node of pFrom to the end of pTo; pFrom is then empty.
void vlibListSplice(VlibList *pTo, VlibList *pFrom);
/// Frees every node with its name; the list is then empty.
void vlibListFreeAll(VlibList *pList);
/// Frees the list's nodes and the header itself (one made by `vlibListCreate`).
void vlibListDestroy(VlibList *pList);

} // namespace pqxsdk_2012_0
