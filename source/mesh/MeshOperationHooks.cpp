/*
 * Forwards mesh operations to function pointers held in one shared table, and each forwarder
 * quietly does nothing while its pointer is null.
 */
#include "mesh/MeshOperationHooks.h"

namespace kalvex::detail {

// constinit sets the null pointers before any dynamic initializer runs, so hooks installed during
// start-up are not reset later.
constinit MeshOperationHooks s_cMeshOperationHooks;

void StoreMeshChange(MeshChange &cChange, bool bChained)
{
    if (s_cMeshOperationHooks.m_pStoreMeshChange)
        s_cMeshOperationHooks.m_pStoreMeshChange(cChange, bChained);
}

void StoreSculptLayerChange(XGeometry *pGeometry, SculptLayerChange eChange, Layer3D *pLayer, bool bChained)
{
    if (s_cMeshOperationHooks.m_pStoreSculptLayerChange)
        s_cMeshOperationHooks.m_pStoreSculptLayerChange(pGeometry, eChange, pLayer, bChained);
}

void EnumerateMeshVertices(XMesh *pMesh, unsigned iStartFace, VertexEnumerator *pEnumerator)
{
    if (s_cMeshOperationHooks.m_pEnumerateVertices)
        s_cMeshOperationHooks.m_pEnumerateVertices(pMesh, iStartFace, pEnumerator);
}

} // namespace kalvex::detail
