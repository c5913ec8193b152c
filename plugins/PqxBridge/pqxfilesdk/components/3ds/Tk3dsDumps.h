#pragma once
/// \file Tk3dsDumps.h
/// Text dumps of chunk headers, key headers and the keyframer hierarchy list.

#include <cstdio>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsHierarchyEntry;
struct Tk3dsKeyHeader;

/// "|  " once per level; levels past 14 are indented as level 14.
const char *Tk3dsIndent(int pLevel);
void Tk3dsPrintChunkHeader(FILE *pStream, const Tk3dsChunk *pChunk, int pLevel);
void Tk3dsPrintKeyHeader(FILE *pStream, const Tk3dsKeyHeader *pKey, int pLevel);
void Tk3dsPrintHierarchy(FILE *pStream);
/// Every root with its descendants below it, one "-" a level; a cycle of parent ids ends at
/// the first entry that is already on the path.
void Tk3dsPrintHierarchyTree(FILE *pStream);
void Tk3dsPrintHierarchyBranch(FILE *pStream, const Tk3dsHierarchyEntry *pEntry, int pDepth);

} // namespace pqxsdk_2012_0
