#include "brush/Operations/VertexCollector.h"

#include "brush/Operations/VertexOperation.h"
#include "mesh/XMesh.h"

namespace Operations {

VertexCollector::VertexCollector(XMesh *pMesh, VertexOperation *pOperation) : m_pMesh(pMesh), m_pOperation(pOperation)
{
}

VertexCollector::~VertexCollector() = default;

bool VertexCollector::Tester(kalvex::Mesh *, unsigned iFace)
{
    XMesh &cMesh = *m_pMesh;
    const unsigned iSides = cMesh.SideCount();
    const uint32_t iID = cMesh.CollectionID();
    bool bInside = false;
    for (unsigned k = 0; k < iSides; ++k)
    {
        const unsigned iVertex = iSides == 4 ? cMesh.QuadIndex(iFace, k) : cMesh.TriangleIndex(iFace, k);
        const bool bMet = cMesh.MarkSlot(iVertex) == iID;
        // Asked at every corner, also for vertices met before: a face counts as inside
        // through a vertex that weighs above 0 here, although it is processed only once.
        const float fWeight = m_pOperation->VertexWeight(m_pMesh, iFace, iVertex);
        if (bMet)
        {
            if (fWeight > 0.0f)
                bInside = true;
            continue;
        }
        if (fWeight > 0.0f)
        {
            m_pOperation->ProcessVertex(m_pMesh, iFace, iVertex, fWeight);
            bInside = true;
        }
        // The processing step may have opened a change record for the vertex, which moves
        // its mark slot into the record: look the slot up again.
        cMesh.MarkSlot(iVertex) = iID;
    }
    return bInside;
}

void VertexCollector::Collect(XMesh *pMesh, unsigned iStartFace, VertexOperation *pOperation)
{
    VertexCollector cCollector(pMesh, pOperation);
    pMesh->EnumerateFaces(iStartFace, &cCollector, false);
}

} // namespace Operations
