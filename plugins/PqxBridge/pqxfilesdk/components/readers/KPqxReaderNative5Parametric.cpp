// Version-5 NURBS objects and patches of model records, with what older files keep beside
// them: materials, textures and geometry layers in the layout before version 6.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "readers/KPqxParametricReading.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"

namespace pqxsdk_2012_0 {
namespace {

/// Layer 0's element, when there is one, mapped all same and read directly.
void MakeAllSameDirect(KPqxLayerElement *pElement)
{
    if (!pElement)
        return;
    pElement->SetMappingMode(KPqxLayerElement::eALL_SAME);
    pElement->SetReferenceMode(KPqxLayerElement::eDIRECT);
}

} // namespace

bool KPqxReaderNative5::ReadNurb(KPqxNurb *pNurb)
{
    if (!pNurb || !mFile)
        return true;
    const int lVersion = mFile->FieldReadIntField("NurbVersion", 0);
    KPqxParametricRecords lRecords(*mFile, GetError(), 5);
    lRecords.ReadNurb(*pNurb, lVersion > 100);
    ReadParametricTail(pNurb);
    return lRecords.IsSound();
}

bool KPqxReaderNative5::ReadPatch(KPqxPatch *pPatch)
{
    if (!pPatch || !mFile)
        return true;
    mFile->FieldReadIntField("PatchVersion", 100);
    KPqxParametricRecords lRecords(*mFile, GetError(), 5);
    lRecords.ReadPatch(*pPatch);
    ReadParametricTail(pPatch);
    return lRecords.IsSound();
}

void KPqxReaderNative5::ReadParametricTail(KPqxGeometry *pGeometry)
{
    if (!mFile->IsBeforeVersion6()) {
        ReadLayers(pGeometry);
        ReadGeometryLinks(pGeometry);
        ReadShapes(pGeometry);
        return;
    }
    ReadGeometryMaterials(pGeometry);
    ReadGeometryTextures(pGeometry);
    ReadGeometryLinks(pGeometry);
    ReadShapes(pGeometry);
    ReadGeometryLayers(pGeometry);
    pGeometry->CreateLayer();
    if (KPqxLayer *lLayer = pGeometry->GetLayer(0)) {
        MakeAllSameDirect(lLayer->GetMaterials());
        MakeAllSameDirect(lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES));
    }
}

int KPqxReaderNative5::PatchTypeFromName(const char *pName)
{
    return KPqxParametricRecords::PatchTypeFromName(pName);
}

} // namespace pqxsdk_2012_0
