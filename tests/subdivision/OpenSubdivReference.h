#pragma once
// The independent reference for Catmull-Clark positions: one uniform refinement of a plain
// polygon mesh by OpenSubdiv (scheme Catmark, boundary interpolation "edge and corner"),
// with the new vertices found by what they come from. Only built when OpenSubdiv is found;
// `Available()` tells the tests whether to run or skip.

#include "support/TestMeshes.h"

#include <memory>

namespace kalvex::test {

class OpenSubdivReference
{
public:
    /// Refines the mesh once and interpolates its positions.
    explicit OpenSubdivReference(const PlainMesh &cMesh);
    ~OpenSubdivReference();

    static bool Available();

    Vector VertexPoint(uint32_t v) const;
    Vector FacePoint(uint32_t f) const;
    /// The edge point of the edge between the two vertices.
    Vector EdgePoint(uint32_t a, uint32_t b) const;
    unsigned VertexCount() const;
    /// Whether OpenSubdiv takes the vertex, or the edge between the two vertices, as
    /// manifold: there it applies the plain rules (smooth, or the border rule on a border);
    /// elsewhere it makes its own choice (sharp corners and creases). An edge that does not
    /// exist is not manifold.
    bool IsVertexManifold(uint32_t v) const;
    bool IsEdgeManifold(uint32_t a, uint32_t b) const;

private:
    struct Data;
    std::unique_ptr<Data> m_pData;
};

} // namespace kalvex::test
