// The layer element kinds the element fuzz target and its seed maker share: kind i of the
// thirteen, made for a container.
#pragma once

#include "geometry/KPqxLayerElements.h"

namespace fuzz {

// Both the modulo below and the seed maker's loop run on this number, so it must grow together
// with the cases: a kind added here alone would fall into the default and make a texture element.
constexpr int kPqxLayerElementKinds = 13;

inline pqxsdk_2012_0::KPqxLayerElement *CreatePqxLayerElement(int pKind, pqxsdk_2012_0::KPqxLayerContainer *pOwner)
{
    using namespace pqxsdk_2012_0;
    // Folds any byte onto a kind, so 200 gives 200 % 13 = 5, a UV element. Renumbering the cases
    // changes what the first byte of existing inputs means.
    switch (pKind % kPqxLayerElementKinds) {
    case 0:
        return KPqxLayerElementNormal::Create(pOwner, "");
    case 1:
        return KPqxLayerElementBinormal::Create(pOwner, "");
    case 2:
        return KPqxLayerElementTangent::Create(pOwner, "");
    case 3:
        return KPqxLayerElementMaterial::Create(pOwner, "");
    case 4:
        return KPqxLayerElementPolygonGroup::Create(pOwner, "");
    case 5:
        return KPqxLayerElementUV::Create(pOwner, "");
    case 6:
        return KPqxLayerElementVertexColor::Create(pOwner, "");
    case 7:
        return KPqxLayerElementSmoothing::Create(pOwner, "");
    case 8:
        return KPqxLayerElementCrease::Create(pOwner, "");
    case 9:
        return KPqxLayerElementHole::Create(pOwner, "");
    // User data also needs its channels described, type and name paired by position. The braces
    // confine the arrays, since later labels may not jump past their initialisation.
    case 10: {
        KPqxArray<KPqxDataType> lTypes;
        lTypes.Add(DTFloat);
        lTypes.Add(DTInteger);
        KPqxArray<const char *> lNames;
        lNames.Add("weight");
        lNames.Add("group");
        return KPqxLayerElementUserData::Create(pOwner, "", 1, lTypes, lNames);
    }
    case 11:
        return KPqxLayerElementVisibility::Create(pOwner, "");
    // Remainder 12 for the bytes passed in.
    default:
        return KPqxLayerElementTexture::Create(pOwner, "");
    }
}

} // namespace fuzz
