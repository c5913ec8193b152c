#pragma once
// A geometry base filled the way the content tests and the fuzz seeds need it: five points,
// layer 0 with normals, UVs of types 14 and 23 and a diffuse texture element holding the
// texture, layer 1 with smoothing and, when asked, a user-data element.
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"

namespace pqxsdk_2012_0::test {

inline void FillGeometryContentSample(KPqxGeometryBase &pGeometry, KPqxTexture *pTexture, bool pUserData = false)
{
    using Element = KPqxLayerElement;
    for (int i = 0; i < 5; ++i)
        pGeometry.SetControlPointAt(KPqxVector4(i, -i, 0.5 * i, 1), i);
    pGeometry.InitNormals();
    KPqxLayer &lFirst = *pGeometry.GetLayer(0);
    lFirst.GetNormals()->GetDirectArray().SetAt(3, KPqxVector4(0, 0, 1, 0));
    auto *lMain = static_cast<KPqxLayerElementUV *>(lFirst.CreateLayerElementOfType(14, true));
    lMain->SetName("main");
    lMain->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    lMain->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    lMain->GetDirectArray().Add(KPqxVector2(0.5, 0.25));
    for (int i : {0, 0, 0})
        lMain->GetIndexArray().Add(i);
    auto *lBumps = static_cast<KPqxLayerElementUV *>(lFirst.CreateLayerElementOfType(23, true));
    lBumps->GetDirectArray().Add(KPqxVector2(1, 2));
    auto *lDiffuse = static_cast<KPqxLayerElementTexture *>(lFirst.CreateLayerElementOfType(14));
    lDiffuse->SetName("paint");
    lDiffuse->GetDirectArray().Add(pTexture);
    lDiffuse->GetIndexArray().Add(0);
    KPqxLayer &lSecond = *pGeometry.GetLayer(pGeometry.CreateLayer());
    auto *lSmoothing = static_cast<KPqxLayerElementSmoothing *>(lSecond.CreateLayerElementOfType(8));
    lSmoothing->SetMappingMode(Element::eBY_POLYGON);
    for (int i : {1, 0, 1, 1})
        lSmoothing->GetDirectArray().Add(i);
    if (!pUserData)
        return;
    KPqxArray<KPqxDataType> lTypes;
    lTypes.Add(DTNumber);
    KPqxArray<const char *> lNames;
    lNames.Add("weight");
    auto *lUserData = KPqxLayerElementUserData::Create(&pGeometry, "extra", 3, lTypes, lNames);
    lUserData->GetIndexArray().Add(0);
    lUserData->GetIndexArray().Add(0);
    lSecond.SetUserData(lUserData);
}

} // namespace pqxsdk_2012_0::test
