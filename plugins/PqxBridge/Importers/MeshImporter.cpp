#include "MeshImporter.h"

#include "Mesh.h"
#include "TC.h"

#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxMesh.h"

#include <cmath>

namespace kalvex {

int MeshImporter::UVIndex(const pqxsdk_2012_0::KPqxMesh *pMesh, const pqxsdk_2012_0::KPqxLayerElement *pUVs,
                          int iPolygon, int iCorner)
{
    using pqxsdk_2012_0::KPqxLayerElement;
    if (!pMesh || !pUVs)
        return -1;
    // A corner past its polygon would address a UV of the next polygon; the size is -1 for a
    // polygon outside the mesh.
    if (iCorner < 0 || iCorner >= pMesh->GetPolygonSize(iPolygon))
        return -1;
    int iItem = -1;
    switch (pUVs->GetMappingMode())
    {
    case KPqxLayerElement::eBY_VERTICE:
        iItem = pMesh->GetPolygonVertex(iPolygon, iCorner);
        break;
    case KPqxLayerElement::eBY_POLYGON_VERTEX:
        iItem = pMesh->GetPolygonVertexStart(iPolygon) + iCorner;
        break;
    default:
        return -1;
    }
    if (iItem < 0)
        return -1;
    if (pUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
    {
        const auto &aIndices = pUVs->GetIndexArray();
        if (iItem >= aIndices.GetCount())
            return -1;
        iItem = aIndices.GetAt(iItem);
    }
    return iItem >= 0 && iItem < pUVs->GetDirectArray().GetCount() ? iItem : -1;
}

bool MeshImporter::UVsWithinTiles(const Mesh *pMesh)
{
    if (!pMesh || !pMesh->HasTC())
        return true;
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    const unsigned iSides = pMesh->SideCount();
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        const TC &cFirst = bQuads ? pMesh->QuadVertexTC(f, 0) : pMesh->TriangleVertexTC(f, 0);
        const float a = std::floor(cFirst.u), b = std::floor(cFirst.v);
        for (unsigned k = 1; k < iSides; ++k)
        {
            const TC &c = bQuads ? pMesh->QuadVertexTC(f, k) : pMesh->TriangleVertexTC(f, k);
            if (c.u < a || c.u > a + 1.0f || c.v < b || c.v > b + 1.0f)
                return false;
        }
    }
    return true;
}

} // namespace kalvex
