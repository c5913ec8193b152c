#pragma once
// The file half of a sculpt-layer change on a level: the layer's offsets, scaled by a weight,
// are added to the level's vertex records in its vertex file.
//
// The vertex index file holds 8-byte pairs (vertex index, record index), little-endian, in any
// order; a remainder of 1 to 7 bytes is ignored. The vertex file holds one record per pair:
// x, y, z (floats) and a stroke id (32 bits), followed on every level above the lowest by 12
// bytes that are carried unchanged (records of 16 or 28 bytes).
// Thread-safety: GUI thread only; the files belong to one level of one running instance.

#include "LayerVertexData.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

/// Bytes of a vertex record on the lowest level and on every finer level.
inline constexpr uint32_t s_iLowestVertexRecordSize = 16;
inline constexpr uint32_t s_iVertexRecordSize = 28;

/// Adds (weight × mask) × delta of each layer record (ascending by vertex index) to the
/// record that each pair of the vertex index file names for that vertex, and gives every
/// record a pair names the stroke mark as its stroke id. A pair whose record index is negative
/// or not below the pair count is skipped. A missing or empty index file leaves the files
/// alone; a missing or short vertex file reads as zero records. The new vertex file is
/// written beside the old one and renamed into place, so a failed write (logged) keeps the
/// old file. False only when the memory for the pairs or the records cannot be had: the
/// files are then unchanged and the caller stops.
bool ApplyLayerChangeToFiles(const QString &sVertexFile, const QString &sIndexFile, uint32_t iRecordSize,
                             const LayerVertexData *pRecords, uint32_t iRecordCount, float fWeight,
                             int32_t iStrokeMark);

} // namespace kalvex::detail
