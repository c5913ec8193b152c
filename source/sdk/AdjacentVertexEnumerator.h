#pragma once
/// \file AdjacentVertexEnumerator.h
/// The callback through which `Mesh::EnumerateAdjacentVertices` reports the ring of a vertex.

namespace kalvex {

/// Receives the vertices joined to one vertex by an edge, each with the face that holds the
/// edge. `Mesh::EnumerateAdjacentVertices` sets the border flag to false when it starts and
/// to true when its walk meets an open edge.
/// Thread-safety: a value; one walk at a time per object.
class AdjacentVertexEnumerator
{
public:
    /// Leaves the border flag unset; the walk sets it.
    AdjacentVertexEnumerator() {}
    AdjacentVertexEnumerator(const AdjacentVertexEnumerator &) = default;
    AdjacentVertexEnumerator &operator=(const AdjacentVertexEnumerator &) = default;
    virtual ~AdjacentVertexEnumerator();

    /// Handles one neighbour; the default does nothing.
    virtual void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace); // slot 0

    /// True when the last walk met an open edge, i.e. the vertex lies on a border.
    bool m_bBorder;
};

} // namespace kalvex
