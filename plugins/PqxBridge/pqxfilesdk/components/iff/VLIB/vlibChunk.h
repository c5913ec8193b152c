#pragma once
/// \file vlibChunk.h
/// The IFF chunk engine on an open `VlibFile`: nested chunks, each a four-character identifier, a
/// 32-bit big-endian size and the data, padded to the alignment of the group they sit in. Groups
/// (FORM, CAT, LIST, PROP, each in a 2-, 4- and 8-byte variant) hold further chunks. Chunks of
/// unknown size are written with a marker: on a seekable file the size is patched when the chunk
/// ends, on a stream an ordinary chunk ends with "EOVC" 80 00 00 00 and a group with a GEND chunk.
///
/// Results are 0 or an error number, also stored in `vlibLastError`; 1 (end of a group or of the
/// file), 31 (a group header) and 32 (an ordinary chunk where a group was asked for) are not
/// errors. A failed operation leaves the levels where it failed: the caller closes the file.
/// Every size read is checked against the group and the file before anything is allocated.

#include "iff/VLIB/vlibFile.h"
#include "iff/VLIB/vxIffTag.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

enum VlibChunkResult : int {
    VlibChunkEnd = 1,
    VlibChunkGroupHeader = 31,
    VlibChunkNotAGroup = 32,
};

enum VlibChunkError : int32_t {
    VlibChunkErrorBadType = 3,
    VlibChunkErrorNoRoom = 5,
    VlibChunkErrorShortStream = 7,
    VlibChunkErrorEndOfFile = 8,
    VlibChunkErrorShortFile = 9,
    VlibChunkErrorPath = 10,
    VlibChunkErrorTopLevel = 12,
    VlibChunkErrorPastSize = 13,
    VlibChunkErrorPropOutsideList = 14,
    VlibChunkErrorNoEndMarker = 15,
    VlibChunkErrorBadSize = 16,
    VlibChunkErrorGroupEnd = 19,
    VlibChunkErrorWholeAtTop = 25,
    VlibChunkErrorSkipUnknown = 27,
    VlibChunkErrorNoMemory = 33,
    VlibChunkErrorBadVariant = 34,
};

/// The next chunk header of the current level, or the current chunk again when its header was
/// read and its data not yet consumed: 0 ordinary, 31 group (its type read too), 1 end.
int vlibReadChunkHeader(VlibFile *pFile, vxIffTag *pId, uint32_t *pSize);
/// Skips the rest of the current ordinary chunk with its padding (and end marker).
int vlibSkipChunk(VlibFile *pFile);
/// The next ordinary chunk whole: its data (valid until the next call or the close; for a memory
/// file inside the memory), or null at a group, at the end or on error.
const void *vlibReadChunk(VlibFile *pFile, vxIffTag *pId, uint32_t *pSize);
/// The next ordinary chunk into the buffer when it has the tag and exactly pBytes of data; false
/// otherwise (the chunk is consumed either way, as by vlibReadChunk).
bool vlibReadChunkInto(VlibFile *pFile, vxIffTag pId, void *pBuffer, uint64_t pBytes);
/// Reads the next chunk, which must be a group, and enters it: 0, 32 or 1.
int vlibReadGroupHeader(VlibFile *pFile, vxIffTag *pId, vxIffTag *pType);
/// Leaves the group the current level is inside, reading or writing.
int vlibEndGroup(VlibFile *pFile);
/// Reads a line (through its line feed or carriage return, up to a zero byte, or capacity - 1
/// bytes) into the buffer, bounded by the current chunk; null when nothing could be read.
char *vlibReadString(VlibFile *pFile, char *pBuffer, int32_t pCapacity);
/// Data read from the current chunk, never past its declared size.
int64_t vlibReadBounded(VlibFile *pFile, void *pBuffer, int64_t pCount);

/// Writes a chunk header (a negative size: unknown) and makes the chunk current.
int vlibBeginChunk(VlibFile *pFile, vxIffTag pId, int64_t pSize);
/// Data into the current chunk; nothing is written past its declared size (error 13).
int64_t vlibWriteChunkData(VlibFile *pFile, const void *pBytes, int64_t pCount);
/// The text with its terminating zero into the current chunk, or without it when none is current.
int vlibWriteString(VlibFile *pFile, const char *pText);
/// Finishes the current chunk (padding, size patch or end marker); a chunk being read is skipped.
int vlibEndChunk(VlibFile *pFile);
/// A whole chunk of known size.
int vlibWriteChunk(VlibFile *pFile, vxIffTag pId, int64_t pCount, const void *pBytes);
/// Begins a group of unknown size with its type and enters it.
int vlibBeginGroup(VlibFile *pFile, vxIffTag pId, vxIffTag pType);

/// Finishes the chunks and groups still being written, innermost first, up to the file level.
int vlibFinishChunks(VlibFile *pFile);
/// Pops every level above the file level.
void vlibPopAllLevels(VlibFile *pFile);

} // namespace pqxsdk_2012_0
