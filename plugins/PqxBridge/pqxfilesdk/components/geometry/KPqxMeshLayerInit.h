#pragma once
/// \file KPqxMeshLayerInit.h
/// Initialising a geometry's normal, tangent or binormal element for the mesh's derived data.

#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"

namespace pqxsdk_2012_0 {

/// The element of the type in the layer (appended when the mesh has no such layer), made with
/// the name when missing, mapped by control point or (count above 0 and not the control-point
/// count) by polygon vertex, direct, with count zero items; null when it cannot be had.
template <typename Element>
inline Element *MeshInitLayerElement(KPqxGeometryBase &pMesh, int pLayer, int pType, int pCount, const char *pName)
{
    KPqxLayer *lLayer = pMesh.GetLayer(pLayer);
    if (!lLayer) {
        const int lNew = pMesh.CreateLayer();
        lLayer = lNew >= 0 ? pMesh.GetLayer(lNew) : nullptr;
    }
    if (!lLayer)
        return nullptr;
    auto *lElement = dynamic_cast<Element *>(lLayer->GetElement(pType));
    if (!lElement) {
        Element *lMade = Element::Create(&pMesh, pName);
        if (!lMade)
            return nullptr;
        lLayer->SetLayerElementOfType(lMade, pType);
        lElement = dynamic_cast<Element *>(lLayer->GetElement(pType));
        if (lElement != lMade) {
            lMade->Destroy();
            return nullptr;
        }
    }
    int n = pMesh.GetControlPointsCount();
    lElement->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    if (pCount > 0) {
        if (pCount != n)
            lElement->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        n = pCount;
    }
    if (lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT)
        lElement->GetIndexArray().Clear();
    lElement->SetReferenceMode(KPqxLayerElement::eDIRECT);
    // Lowering the count to 0 keeps the block, so a repeated computation reuses its memory.
    lElement->GetDirectArray().SetCount(0);
    lElement->GetDirectArray().SetCount(n);
    return lElement;
}

} // namespace pqxsdk_2012_0
