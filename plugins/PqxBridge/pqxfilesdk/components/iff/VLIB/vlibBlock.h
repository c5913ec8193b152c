#pragma once
/// \file vlibBlock.h
/// Memory blocks of the VLIB file layer: one allocation from the SDK's memory entries, a 32-byte
/// header (a list node whose number is the block's capacity) and the data, whose address is what
/// callers hold. A block may sit in a list (a file's block list) so that a whole list of blocks
/// is freed at once. Out of memory (or a capacity past 2147483647 bytes) sets `vlibLastError` 33
/// and gives null.

#include "iff/VLIB/vlibList.h"

#include <cstddef>

namespace pqxsdk_2012_0 {

/// A block of pSize bytes, linked at the front of pList when it is given; plain or zeroed.
void *vlibBlockAlloc(VlibList *pList, size_t pSize);
void *vlibBlockAllocZeroed(VlibList *pList, size_t pSize);
/// The block resized (contents kept up to the smaller size), in the same place of its list.
/// Null keeps the old block.
void *vlibBlockResize(void *pBlock, size_t pSize);
/// Unlinks the block from its list and frees it; null does nothing.
void vlibBlockFree(void *pBlock);
/// Frees every block of the list; the list is then empty.
void vlibBlockFreeAll(VlibList *pList);
/// The block when it holds pSize bytes already, else a new block of the list (the old one is
/// freed, nothing is copied).
void *vlibBlockEnsure(VlibList *pList, void *pBlock, size_t pSize);
/// The capacity of a block.
size_t vlibBlockCapacity(const void *pBlock);
/// A list node with a copy of the name and the number, followed by pSize zeroed data bytes
/// (reachable through `vlibNodeData`); freed with `vlibListFreeNode`.
VlibListNode *vlibBlockAllocNode(size_t pSize, const char *pName, int32_t pValue);
void *vlibNodeData(VlibListNode *pNode);

} // namespace pqxsdk_2012_0
