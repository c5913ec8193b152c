#pragma once
/// \file Tk3dsChunkIo.h
/// Chunk headers, size patching, skipping a chunk's own data and the chunk checksum, at the
/// current toolkit file. On disk a chunk is a 2-byte tag, a 4-byte size counting the whole
/// chunk (header, own data, sub-chunks), its own data, then its sub-chunks back to back.

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;

inline constexpr uint32_t kTk3dsChunkHeaderSize = 6;

/// Reads the tag into the chunk and the size into the given place (tag 0 when the tag cannot
/// be read, size 0 when the size cannot).
void Tk3dsReadChunkHeader(Tk3dsChunk *pChunk, uint32_t *outSize);
void Tk3dsWriteChunkHeader(int32_t pTag, uint32_t pSize);
/// Writes end - start as the size of the chunk whose header is at start, then returns to end.
void Tk3dsPatchChunkSize(uint32_t pStart, uint32_t pEnd);
/// Moves from the chunk's own data (the file stands at position + 6) to its first sub-chunk.
/// A chunk whose own data cannot lie within its size gives ERR_INVALID_CHUNK and leaves the
/// file at the chunk's end, so a walk never leaves its parent.
void Tk3dsSkipChunkData(Tk3dsChunk *pChunk);
/// The sum of the chunk's bytes in its file, as little-endian 16-bit words (an odd last byte
/// alone), header and sub-chunks included.
uint32_t Tk3dsChunkChecksum(Tk3dsChunk *pChunk);

} // namespace pqxsdk_2012_0
