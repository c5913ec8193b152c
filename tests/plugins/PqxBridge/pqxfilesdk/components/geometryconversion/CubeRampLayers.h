#pragma once
// Layer values on the cube that name where they came from: a normal per polygon vertex whose x
// is the polygon vertex, and a colour per control point whose red is the point / 10.
#include "support/pqx/PqxTestScenes.h"

#include <vector>

namespace pqxsdk_2012_0::test {

inline void AddCubeRampLayers(KPqxMesh *pCube)
{
    std::vector<KPqxVector4> lNormals;
    for (int i = 0; i < pCube->GetPolygonVertexCount(); ++i)
        lNormals.emplace_back(i, 0, 0, 0);
    PqxAddNormals(pCube, 0, KPqxLayerElement::eBY_POLYGON_VERTEX, KPqxLayerElement::eDIRECT, lNormals);
    auto *lColors = KPqxLayerElementVertexColor::Create(pCube, "colours");
    PqxMeshLayer(pCube, 0)->SetVertexColors(lColors);
    std::vector<KPqxColor> lColorValues;
    for (int i = 0; i < pCube->GetControlPointsCount(); ++i)
        lColorValues.emplace_back(i / 10.0, 0, 0, 1);
    PqxFillElement(lColors, KPqxLayerElement::eBY_VERTICE, KPqxLayerElement::eDIRECT, lColorValues, {});
}

} // namespace pqxsdk_2012_0::test
