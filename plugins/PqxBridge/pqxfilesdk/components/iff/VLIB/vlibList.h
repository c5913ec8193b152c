#pragma once
/// \file vlibList.h
/// The doubly linked lists of the VLIB file layer and their searches.
///
/// The header closes the chain at both ends: its first two fields read as a node before the
/// first one (successor `first`, no predecessor: the end marker) and its last two as a node
/// after the last one (no successor: the end marker, predecessor `last`). An empty list so has
/// `first` pointing at the end marker and `last` at the header. Walks end at these two header
/// positions, which are never offered to a predicate.

#include <cstdint>

namespace pqxsdk_2012_0 {

/// A node: successor, predecessor, its number and its name.
struct VlibListNode
{
    VlibListNode *next;
    VlibListNode *previous;
    int32_t value;
    char *name;
};

/// The first node, the end marker (always null), the last node and the flags (bit 0: the list
/// is not owned by the slot that holds it).
struct VlibList
{
    VlibListNode *first;
    VlibListNode *end;
    VlibListNode *last;
    uint32_t flags;
};

/// A caller's test of one node. The walks read the next node first, so a predicate may free
/// the node it is given (and then must answer false).
using VlibListPredicate = bool (*)(VlibListNode *pNode, void *pData);

/// Each search gives null for a null predicate, an empty list or no node accepted.
/// Forward from the first node: the first node accepted.
VlibListNode *vlibListFindFirst(VlibList *pList, VlibListPredicate pPredicate, void *pData);
/// Backward from the last node: the first node accepted there, the last in list order.
VlibListNode *vlibListFindLastBackward(VlibList *pList, VlibListPredicate pPredicate, void *pData);
/// Forward over every node: the last node accepted.
VlibListNode *vlibListFindLast(VlibList *pList, VlibListPredicate pPredicate, void *pData);
/// Backward over every node: the last node accepted there, the first in list order.
VlibListNode *vlibListFindFirstBackward(VlibList *pList, VlibListPredicate pPredicate, void *pData);
/// The first (the last) node whose number is pNumber.
VlibListNode *vlibListFindNumber(VlibList *pList, int32_t pNumber);
VlibListNode *vlibListFindNumberBackward(VlibList *pList, int32_t pNumber);

} // namespace pqxsdk_2012_0
