// The walk around one vertex of a mesh, used by smoothing, selection and the brushes.

#include "AdjacentVertexEnumerator.h"
#include "Mesh.h"
#include "mesh/VertexRing.h"

namespace kalvex {

unsigned Mesh::EnumerateAdjacentVertices(AdjacentVertexEnumerator *pEnumerator, unsigned iVertex, unsigned iFace) const
{
    pEnumerator->m_bBorder = false;
    return detail::WalkVertexRing(*this, iVertex, iFace, pEnumerator->m_bBorder, [pEnumerator](unsigned iNeighbour, unsigned iHolder) {
        pEnumerator->ProcessAdjacentVertex(iNeighbour, iHolder);
        return true;
    });
}

} // namespace kalvex
