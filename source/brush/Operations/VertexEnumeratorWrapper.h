#pragma once
// The vertex operation through which `Mesh::EnumerateVertices` runs a caller's vertex
// enumerator on the vertex collection.

#include "brush/Operations/VertexOperation.h"

namespace kalvex {
class Mesh;
class VertexEnumerator;
} // namespace kalvex

namespace kalvex::detail {

/// Weighs a vertex 1 when the enumerator's Tester accepts it and -1 otherwise, and processes
/// it with the enumerator's Operator (the weight is not passed on). Note the argument orders:
/// the vertex operation takes (face, vertex), the enumerator (vertex, face). Lives on the
/// stack for one call.
class VertexEnumeratorWrapper : public Operations::VertexOperation
{
public:
    VertexEnumeratorWrapper(VertexEnumerator *pEnumerator, Mesh *pMesh);
    ~VertexEnumeratorWrapper() override;

    float VertexWeight(Mesh *pMesh, unsigned iFace, unsigned iVertex) override;
    void ProcessVertex(Mesh *pMesh, unsigned iFace, unsigned iVertex, float fWeight) override;

private:
    VertexEnumerator *m_pEnumerator;
    Mesh *m_pMesh;
};

} // namespace kalvex::detail
