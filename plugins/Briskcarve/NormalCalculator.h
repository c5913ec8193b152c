#pragma once
// The average of the unit normals of the faces around a vertex.

#include "AdjacentVertexEnumerator.h"
#include "Vector.h"

namespace kalvex {

class Mesh;

/// Walks the ring of a vertex and averages the unit normals of the faces it meets, once per
/// report: at an open border the start face is reported twice and so weighs twice. The
/// average is not normalised again. Lives on the stack of one vertex pass.
/// Thread-safety: one walk at a time per object; the mesh is only read.
class NormalCalculator : public AdjacentVertexEnumerator
{
public:
    explicit NormalCalculator(Mesh *pMesh) : m_pMesh(pMesh) {}

    /// Adds the face's unit normal; the vertex is not used.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;
    /// The average normal around the vertex, starting the walk in the face. When the walk
    /// reports nothing (the vertex is no corner of the face) it answers the face's unit
    /// normal.
    Vector Compute(unsigned iVertex, unsigned iFace);

    unsigned m_iCount = 0;
    Vector m_vSum{0.0f, 0.0f, 0.0f};
    Mesh *m_pMesh; ///< not owned
};

} // namespace kalvex
