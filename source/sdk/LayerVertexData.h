#pragma once
/// \file LayerVertexData.h
/// One vertex's record in a sculpt layer's data on a level.

#include "Vector.h"

#include <cstdint>
#include <type_traits>

namespace kalvex {

/// The offset that a sculpt layer adds to one vertex of a level, with the vertex's mask.
/// A layer keeps these records in ascending order of vertex index, so that merges with the
/// level's vertex index file are one linear pass. 20 bytes, stored raw.
struct LayerVertexData
{
    Vector m_vDelta;        ///< the offset at full strength
    float m_fMask = 1.0f;   ///< scales the offset; 1 unless masked
    uint32_t m_iVertex = 0; ///< index of the vertex on the level
};
static_assert(sizeof(LayerVertexData) == 20, "layer records are stored as 20 raw bytes");
static_assert(std::is_trivially_copyable_v<LayerVertexData>, "layer records are copied as bytes");

} // namespace kalvex
