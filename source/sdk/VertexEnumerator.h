#pragma once
/// \file VertexEnumerator.h
/// The callback through which `Mesh::EnumerateVertices` visits the vertices of a region.

namespace kalvex {

class Mesh;

/// Visits the vertices of a face region: `Tester` is asked at every corner of every face the
/// walk examines (a vertex shared by several faces is asked several times, each time with the
/// face it was met through); `Operator` runs once per vertex, for the first face through which
/// the vertex was met, and only when `Tester` accepted it there. It holds no data.
/// Thread-safety: called on the thread that runs the enumeration, synchronously.
class VertexEnumerator
{
public:
    VertexEnumerator() = default;
    VertexEnumerator(const VertexEnumerator &) = default;
    VertexEnumerator &operator=(const VertexEnumerator &) = default;
    virtual ~VertexEnumerator();

    /// Handles one vertex; the default does nothing.
    virtual void Operator(Mesh *pMesh, unsigned iVertex, unsigned iFace); // slot 0
    /// True when the vertex, met through the face, belongs to the region; the default refuses.
    virtual bool Tester(Mesh *pMesh, unsigned iVertex, unsigned iFace); // slot 1
};

} // namespace kalvex
