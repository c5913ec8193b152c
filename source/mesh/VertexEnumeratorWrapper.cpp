/*
 * Lets a VertexEnumerator drive the vertex collector. EnumerateVertices puts a wrapper on the
 * stack and hands it to Collect, which reaches the enumerator through it: VertexWeight turns the
 * answer of Tester into a weight, and ProcessVertex passes the vertex on to Operator.
 */
#include "mesh/VertexEnumeratorWrapper.h"

#include "VertexEnumerator.h"
#include "mesh/VertexCollector.h"
#include "mesh/XMesh.h"

namespace kalvex::detail {

VertexEnumeratorWrapper::VertexEnumeratorWrapper(VertexEnumerator *pEnumerator, Mesh *pMesh)
    : m_pEnumerator(pEnumerator), m_pMesh(pMesh)
{
}

VertexEnumeratorWrapper::~VertexEnumeratorWrapper() = default;

float VertexEnumeratorWrapper::VertexWeight(Mesh *, unsigned iFace, unsigned iVertex)
{
    // The enumerator takes the vertex before the face, the reverse of this signature; yes becomes
    // 1, no becomes -1.
    return m_pEnumerator->Tester(m_pMesh, iVertex, iFace) ? 1.0f : -1.0f;
}

void VertexEnumeratorWrapper::ProcessVertex(Mesh *, unsigned iFace, unsigned iVertex, float)
{
    m_pEnumerator->Operator(m_pMesh, iVertex, iFace);
}

} // namespace kalvex::detail

namespace kalvex {

void Mesh::EnumerateVertices(unsigned iStartFace, VertexEnumerator *pEnumerator)
{
    // The walk runs on the concrete mesh's face enumeration and vertex marks.
    XMesh *pMesh = dynamic_cast<XMesh *>(this);
    if (!pMesh)
        ThrowNotOverridden("kalvex::Mesh::EnumerateVertices");
    detail::VertexEnumeratorWrapper cWrapper(pEnumerator, this);
    Operations::VertexCollector::Collect(pMesh, iStartFace, &cWrapper);
}

} // namespace kalvex
