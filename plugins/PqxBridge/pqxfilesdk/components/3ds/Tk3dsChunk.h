#pragma once
/// \file Tk3dsChunk.h
/// The node that stands for one chunk of a 3DS file, and the trees made of such nodes. A node
/// remembers the file slot and position it was read from, so a tree can be built from the
/// headers alone and a chunk's data read when first needed, dropped after use and read again.
/// A node owns its data, its children and its following siblings.

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk
{
    int32_t mTag;          // the 16-bit tag, zero-extended
    uint32_t mSize;        // header, own data and sub-chunks; 0 for a chunk made in memory
    uint32_t mPosition;    // offset of the header in the file it was read from
    void *mData;           // the tag's data record; null while not in memory
    Tk3dsChunk *mNext;     // next sibling
    Tk3dsChunk *mChildren; // first child
    uint8_t mFileSlot;     // file the data can be read again from; 255 in memory only
    uint8_t mOutputSlot;   // file last written to; 255 when none
};

void Tk3dsInitChunk(Tk3dsChunk **outChunk);
Tk3dsChunk *Tk3dsInitChunkAs(Tk3dsChunk **outChunk, int32_t pTag);
/// A new chunk of the tag with a new data record, which is answered.
void *Tk3dsInitChunkWithData(Tk3dsChunk **outChunk, int32_t pTag);
/// Appends after the last child: file order.
void Tk3dsAddChildChunk(Tk3dsChunk *pParent, Tk3dsChunk *pChild);
/// Inserts before the first child of a lower precedence, else after the last child.
void Tk3dsInsertChildChunk(Tk3dsChunk *pParent, Tk3dsChunk *pChild);
/// The first direct child with the tag, emptied; else a new one inserted by precedence.
Tk3dsChunk *Tk3dsReplaceChildChunk(Tk3dsChunk *pParent, int32_t pTag, Tk3dsChunk **outChunk);
/// Depth-first pre-order from start itself; start's siblings are not searched.
void Tk3dsFindChunk(Tk3dsChunk *pStart, int32_t pTag, Tk3dsChunk **outChunk);
/// The first of start and its following siblings with the tag, without descending.
Tk3dsChunk *Tk3dsFindNextChunk(Tk3dsChunk *pStart, int32_t pTag, Tk3dsChunk **outChunk);
/// Turns the chunk into a deleted NULL_CHUNK that stays linked where it is.
void Tk3dsClearChunk(Tk3dsChunk *pChunk);
/// Releases the node, its data, its children and its following siblings; stores null.
void Tk3dsReleaseChunk(Tk3dsChunk **ioChunk);
void Tk3dsReleaseChunkSiblings(Tk3dsChunk **ioChunk);
/// A deep copy of the chunk and its subtree. Data bound to an open file moves to the copy (the
/// source reads it again on demand); data held only in memory is copied.
void Tk3dsCopyChunk(const Tk3dsChunk *pSource, Tk3dsChunk **outCopy);
/// Reads the data of the chunk and of every chunk below it and frees them from their files.
void Tk3dsDetachChunk(Tk3dsChunk *pChunk);
/// Frees data that can be read again from the chunk's open file; nothing otherwise.
void Tk3dsDropChunkData(Tk3dsChunk *pChunk);

} // namespace pqxsdk_2012_0
