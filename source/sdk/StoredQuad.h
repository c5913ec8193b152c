#pragma once
/// \file StoredQuad.h
/// The raw 64-byte record of one quad face.

#include "StoredCorner.h"

#include <cstdint>
#include <type_traits>

namespace kalvex {

class Topology;

/// A self-contained copy of one face of a quad topology, written to and read from files and
/// undo records byte for byte (little-endian):
///
/// | bytes | field |
/// |---|---|
/// | 0–3 | reserved |
/// | 4–7 | face identifier |
/// | 8–15 | reserved |
/// | 16–31 | corner words 0–3; bit 31: corner 0 visible, 1 selected, 2 active, 3 mapped |
/// | 32–47 | adjacency of sides 0–3 |
/// | 48–63 | texture-coordinate indices of corners 0–3 |
///
/// The fake-triangle bit and the temporary state are not part of a record. A new record has
/// its corner words at 0xC0000000 and its reserved bytes zero, so files never carry stray
/// memory; identifier, adjacency and TC indices are left for `LoadFrom`.
/// Thread-safety: a value.
struct StoredQuad
{
    StoredQuad() : m_iReserved0(0), m_aReserved1{0, 0} {}

    /// Copies face iFace (of a quad topology, below its face count) into the record; the
    /// flags stay as they are. A vertex index that needs more than 30 bits raises an error
    /// (code 4) and leaves the record unchanged.
    void LoadFrom(const Topology &cTopology, unsigned iFace);
    /// Writes the record into face iFace: corners, TC indices, this face's own adjacency,
    /// identifier and the four state bits; the other state bits stay.
    void StoreTo(Topology &cTopology, unsigned iFace) const;

    uint32_t m_iReserved0;
    uint32_t m_iFaceID;
    uint32_t m_aReserved1[2];
    StoredCorner m_aCorners[4];
    uint32_t m_aAdjacency[4];
    uint32_t m_aTCI[4];
};

static_assert(sizeof(StoredQuad) == 64, "a stored quad is 64 bytes");
static_assert(std::is_trivially_copyable_v<StoredQuad>, "stored quads are copied as raw bytes");

} // namespace kalvex
