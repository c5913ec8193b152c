#pragma once
/// \file Tk3dsChunkData.h
/// The data record of a chunk: made, read, written, copied and freed by the chunk's tag.

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;

/// A new record for the chunk's tag, stored as its data.
void *Tk3dsAllocChunkData(Tk3dsChunk *pChunk);
/// The chunk's record, read from its file at position + 6 when it is not in memory yet. A chunk
/// whose file is not open and that has no data reads nothing and gives ERR_INVALID_DATA.
void *Tk3dsReadChunkData(Tk3dsChunk *pChunk);
/// Writes the record at the current position of the chunk's output file.
void Tk3dsWriteChunkData(Tk3dsChunk *pChunk);
/// Gives a destination without data a deep copy of the source's record.
void Tk3dsCopyChunkData(const Tk3dsChunk *pSource, Tk3dsChunk *pDestination);
/// Frees the record and everything it owns; the data pointer becomes null.
void Tk3dsFreeChunkData(Tk3dsChunk *pChunk);

} // namespace pqxsdk_2012_0
