#pragma once
/// \file Tk3dsDatabase.h
/// A database: the chunk tree of one 3DS file under its top chunk, with three name indexes
/// (named objects, materials, keyframer nodes) rebuilt when marked dirty. Loading reads the
/// chunk headers only; every chunk reads its data from the still open file when first needed.

#include <cstdint>
#include <initializer_list>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;
struct Tk3dsFile;
struct Tk3dsNameList;

struct Tk3dsDatabase
{
    Tk3dsChunk *mTop;
    bool mObjectListDirty;
    bool mMaterialListDirty;
    bool mNodeListDirty;
    Tk3dsNameList *mObjectList;
    Tk3dsNameList *mMaterialList;
    Tk3dsNameList *mNodeList;
};

/// Kinds told by the top chunk's tag.
enum Tk3dsDatabaseKind : int
{
    kTk3dsNoDatabase = 0,
    kTk3dsMeshFile = 1,    // M3DMAGIC
    kTk3dsProjectFile = 2, // CMAGIC
    kTk3dsMaterialFile = 3 // MLIBMAGIC
};

/// The deepest nesting of chunks a file may have below its top chunk.
inline constexpr int kTk3dsDeepestNesting = 64;

Tk3dsDatabase *Tk3dsInitDatabase(Tk3dsDatabase **ioDatabase);
void Tk3dsReleaseDatabase(Tk3dsDatabase **ioDatabase);
/// Reads the chunk headers of a file open for reading into the database; a file open for
/// writing loads nothing. A chunk smaller than its header, reaching past its parent or nested
/// too deeply gives ERR_INVALID_CHUNK and ends its parent's children.
void Tk3dsLoadDatabase(Tk3dsFile *pFile, Tk3dsDatabase *pDatabase);
void Tk3dsReadSubChunks(Tk3dsChunk *pChunk, int pDepth);
void Tk3dsReadXDataSubChunks(Tk3dsChunk *pChunk, int pDepth);
/// Stores release 2's values, then writes the tree to a file open for writing.
void Tk3dsSaveDatabase(Tk3dsFile *pFile, Tk3dsDatabase *pDatabase);
/// Writes the chunk and its subtree, deleted chunks and parent names left out, with the sizes
/// of what was actually written.
void Tk3dsWriteChunkTree(Tk3dsChunk *pChunk, uint8_t pOutputSlot);
void Tk3dsNewDatabase(Tk3dsDatabase *pDatabase, int pKind);
int Tk3dsGetDatabaseKind(const Tk3dsDatabase *pDatabase);
void Tk3dsCopyDatabase(const Tk3dsDatabase *pSource, Tk3dsDatabase *pDestination);
/// Reads every chunk's data and unbinds the tree from its file.
void Tk3dsDetachDatabase(Tk3dsDatabase *pDatabase);
/// The test of the object and node operations: ERR_INVALID_ARG, ERR_INVALID_DATABASE or
/// ERR_WRONG_DATABASE (a top other than M3DMAGIC or CMAGIC); true when the database passes.
bool Tk3dsCheckDatabase(const Tk3dsDatabase *pDatabase);
/// The same test with the top tags allowed; any top when none is given.
bool Tk3dsCheckDatabaseTop(const Tk3dsDatabase *pDatabase, std::initializer_list<int32_t> pTops);

void Tk3dsUpdateObjectList(Tk3dsDatabase *pDatabase);
void Tk3dsMarkObjectListDirty(Tk3dsDatabase *pDatabase);
void Tk3dsFindNamedObject(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsChunk **outChunk);
Tk3dsChunk *Tk3dsGetNamedObjectByIndex(Tk3dsDatabase *pDatabase, int32_t pTag, uint32_t pIndex);
void Tk3dsDeleteNamedObjectByIndex(Tk3dsDatabase *pDatabase, int32_t pTag, uint32_t pIndex);
void Tk3dsDeleteNamedObject(Tk3dsDatabase *pDatabase, const char *pName);
void Tk3dsCopyNamedObjectByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, int32_t pTag, uint32_t pIndex);
void Tk3dsCopyNamedObject(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName);
/// Copies one named object of the source, replacing the destination's object of its name.
void Tk3dsCopyNamedObjectChunk(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, Tk3dsChunk *pObject);

void Tk3dsUpdateMaterialList(Tk3dsDatabase *pDatabase);
void Tk3dsMarkMaterialListDirty(Tk3dsDatabase *pDatabase);
void Tk3dsFindMaterialChunk(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsChunk **outChunk);
Tk3dsChunk *Tk3dsGetMaterialChunkByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex);

void Tk3dsUpdateNodeList(Tk3dsDatabase *pDatabase);
void Tk3dsMarkNodeListDirty(Tk3dsDatabase *pDatabase);
Tk3dsChunk *Tk3dsFindNode(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag);
Tk3dsChunk *Tk3dsGetNodeByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, int32_t pTag);
/// Deleting a camera or spotlight node deletes its target node too.
void Tk3dsDeleteNodeByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, int32_t pTag);
void Tk3dsDeleteNode(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag);
/// Copies a node (with a camera's or spotlight's target) into the destination's KFDATA,
/// replacing the destination's node of that name.
void Tk3dsCopyNode(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName, int32_t pTag);
void Tk3dsCopyNodeByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex, int32_t pTag);

/// Called on every rebuild of an index, for tests that check a clean index is not rebuilt.
using Tk3dsIndexRebuildHook = void (*)(const Tk3dsDatabase *pDatabase, const Tk3dsNameList *pList);
void Tk3dsSetIndexRebuildHook(Tk3dsIndexRebuildHook pHook);

} // namespace pqxsdk_2012_0
