// Members of the level whose work comes with sculpt layers in geometries.
#include "subdivision/XSubdivisionLevel.h"

#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"

using namespace kalvex;

void XSubdivisionLevel::RemoveLayer(LayerMeshData *pData)
{
    auto *pEntry = dynamic_cast<LayerLevel *>(pData);
    if (!pEntry)
        return;
    if (auto *pGeometry = dynamic_cast<XGeometry *>(Geometry()))
        pGeometry->DeleteSculptLayer(pEntry->m_pLayer);
    detail::NotifyEveryCorner(*this);
}
