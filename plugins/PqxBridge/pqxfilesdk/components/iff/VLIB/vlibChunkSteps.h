#pragma once
/// \file vlibChunkSteps.h
/// Steps the chunk engine's reading and writing share: classifying identifiers, entering and
/// leaving levels, the room a level has left, padding, and raising an error.

#include "iff/VLIB/vlibChunk.h"

namespace pqxsdk_2012_0 {

/// Stores the error in `vlibLastError` and answers it.
int vlibChunkFail(int32_t pError);
/// Makes the identifier the level's current chunk: its class bits, size and padding unit. 0,
/// 12 (not allowed at the top level), 14 (PROP outside a LIST) or 34 (unknown group variant).
int vlibClassifyChunk(VlibChunkLevel *pLevel, vxIffTag pId, uint32_t pSize);
/// Whether the identifier names one of the group variants.
bool vlibIsGroupId(vxIffTag pId);
/// Enters the current group chunk of the current level: 0, 16 (too deep) or 33.
int vlibPushLevel(VlibFile *pFile);
/// Leaves the current level for its parent, which takes the position reached.
void vlibPopLevel(VlibFile *pFile);
/// File offset where the data of the level's enclosing group (or of the top level) ends.
int64_t vlibLevelLimit(const VlibChunkLevel *pLevel);
/// Forgets the level's current chunk.
void vlibClearChunk(VlibChunkLevel *pLevel);
/// The count rounded up to the padding unit (a mask).
inline int64_t vlibPadded(int64_t pCount, int32_t pMask)
{
    return (pCount + pMask) & ~int64_t(pMask);
}
/// The end marker of a chunk written with unknown size to a stream.
constexpr uint8_t kVlibEndMarker[8] = {'E', 'O', 'V', 'C', 0x80, 0, 0, 0};

} // namespace pqxsdk_2012_0
