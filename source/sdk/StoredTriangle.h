#pragma once
/// \file StoredTriangle.h
/// The raw 56-byte record of one triangle face.

#include "StoredCorner.h"

#include <cstdint>
#include <type_traits>

namespace kalvex {

class Topology;

/// A self-contained copy of one face of a triangle topology, written to and read from files
/// and undo records byte for byte (little-endian):
///
/// | bytes | field |
/// |---|---|
/// | 0–3 | reserved |
/// | 4–7 | face identifier |
/// | 8–15 | reserved |
/// | 16–27 | corner words 0–2; corner 0: bit 31 visible, bit 30 active; corner 1: bit 31 selected, bit 30 mapped |
/// | 28–39 | adjacency of sides 0–2 |
/// | 40–51 | texture-coordinate indices of corners 0–2 |
/// | 52–55 | padding |
///
/// The fake-triangle bit and the temporary state are not part of a record. A new record has
/// its corner words at 0xC0000000 and its reserved and padding bytes zero; identifier,
/// adjacency and TC indices are left for `LoadFrom`.
/// Thread-safety: a value.
struct StoredTriangle
{
    StoredTriangle() : m_iReserved0(0), m_aReserved1{0, 0}, m_iPadding(0) {}

    /// Copies face iFace (of a triangle topology, below its face count) into the record; the
    /// flags stay as they are. A vertex index that needs more than 30 bits raises an error
    /// (code 4) and leaves the record unchanged.
    void LoadFrom(const Topology &cTopology, unsigned iFace);
    /// Writes the record into face iFace: corners, TC indices, this face's own adjacency,
    /// identifier and the four state bits; the other state bits stay.
    void StoreTo(Topology &cTopology, unsigned iFace) const;

    uint32_t m_iReserved0;
    uint32_t m_iFaceID;
    uint32_t m_aReserved1[2];
    StoredCorner m_aCorners[3];
    uint32_t m_aAdjacency[3];
    uint32_t m_aTCI[3];
    uint32_t m_iPadding;
};

static_assert(sizeof(StoredTriangle) == 56, "a stored triangle is 56 bytes");
static_assert(std::is_trivially_copyable_v<StoredTriangle>, "stored triangles are copied as raw bytes");

} // namespace kalvex
