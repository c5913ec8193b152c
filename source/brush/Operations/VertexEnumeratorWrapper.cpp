/*
 * Lets a yes/no vertex enumerator steer the vertex collection: its answer becomes a weight, and
 * accepted vertices come back to it for processing.
 */
#include "brush/Operations/VertexEnumeratorWrapper.h"

#include "VertexEnumerator.h"
#include "brush/Operations/VertexCollector.h"
#include "mesh/XMesh.h"

namespace kalvex::detail {

VertexEnumeratorWrapper::VertexEnumeratorWrapper(VertexEnumerator *pEnumerator, Mesh *pMesh)
    : m_pEnumerator(pEnumerator), m_pMesh(pMesh)
{
}

VertexEnumeratorWrapper::~VertexEnumeratorWrapper() = default;

float VertexEnumeratorWrapper::VertexWeight(Mesh *, unsigned iFace, unsigned iVertex)
{
    // VertexCollector compares with 0, so a rejected vertex neither gets processed nor extends the
    // region.
    return m_pEnumerator->Tester(m_pMesh, iVertex, iFace) ? 1.0f : -1.0f;
}

void VertexEnumeratorWrapper::ProcessVertex(Mesh *, unsigned iFace, unsigned iVertex, float)
{
    m_pEnumerator->Operator(m_pMesh, iVertex, iFace);
}

} // namespace kalvex::detail
