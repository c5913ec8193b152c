#pragma once
// A scratch description of one polygon held as a fan of triangles, and the operations the
// subdivision code runs on it: filling it from a fan, finding the fan of a triangle, rotating
// it, and writing it back as a fan.
//
// A fan of a polygon with corners c0 … c(n−1) is the run of n − 2 consecutive triangles
// (c0, c(k+1), c(k+2)), k = 0 … n − 3; the first is an ordinary triangle, the others carry the
// fake-triangle bit. Side k of a triangle lies opposite its corner k, so side 2 of a fan
// triangle starts at c0, side 0 is the polygon side (c(k+1), c(k+2)) and side 1 closes the
// triangle back to c0.

#include "Store.h"

#include <cstdint>

namespace kalvex {
class Topology;
}

namespace kalvex::detail {

/// One polygon of a fan: its corners in order and, per polygon side k (from corner k to
/// corner (k + 1) mod n), the triangle adjacency value (3 × triangle + side) of the triangle
/// side that lies outside the fan across it.
/// Thread-safety: a value owned by its caller; the operations touch only the record and the
/// faces of the fan they are given.
class PolygonRecord
{
public:
    PolygonRecord();

    /// Fills the record from the fan that starts at triangle iFirst: corners 0 and 1 of the
    /// first triangle and corner 2 of every triangle; side links: side 2 of the first
    /// triangle, side 0 of every triangle, side 1 of the last. A start on a fake triangle or
    /// beyond the faces raises "Invalid call to Polygon Fill" (code 4). When a store cannot
    /// grow the record is left empty and the shared out-of-memory error is raised.
    void Fill(const Topology &cMesh, unsigned iFirst);

    /// Finds the fan that triangle iTriangle belongs to, fills the record from it and puts
    /// its first triangle into outFirst. The result depends on the mode: 0 the position of
    /// the triangle in the fan counting from 1; 1 n − 1 when it is the last triangle of the
    /// fan; 2 0 when it is the first; −1 otherwise, and −1 without touching the record on a
    /// quad mesh or for a triangle that is a polygon of its own.
    static int FanOfTriangle(const Topology &cMesh, unsigned iTriangle, unsigned iMode, PolygonRecord &cRecord,
                             unsigned &outFirst);

    /// Rotates corners and side links together: the item at position i moves to position
    /// (i + iAmount) mod n. A record without corners is left as it is.
    void Rotate(unsigned iAmount);

    /// Writes the record back as the fan starting at triangle iFirst: triangle iFirst + k
    /// becomes (corner 0, corner k + 1, corner k + 2) and its sides are linked both ways, to
    /// the side links at the polygon sides and to the neighbouring fan triangles inside. The
    /// fake-triangle bits are left as they are. A record of fewer than 3 corners writes nothing.
    void WriteFan(Topology &cMesh, unsigned iFirst) const;

    unsigned CornerCount() const { return m_iCornerCount; }

    Store<unsigned int> m_aCorners;   ///< one per corner
    Store<unsigned int> m_aSideLinks; ///< one per polygon side
    uint32_t m_iCornerCount = 0;

private:
    void Append(Store<unsigned int> &aStore, unsigned iValue);
};

} // namespace kalvex::detail
