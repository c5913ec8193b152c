// Arbitrary bytes as one SDK mesh (see PqxMeshConvertBytes.h) run through both triangulations
// and the three smoothing conversions, on the source and on the triangulated result. Every
// answer is allowed; nothing may crash, read outside an array or leak.
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include "PqxMeshConvertBytes.h"

#include <cstdint>

using namespace pqxsdk_2012_0;

namespace {

void PqxFuzzSmoothing(KPqxGeometryConverter &pConverter, KPqxMesh &pMesh)
{
    for (int n = 0; n < 3; ++n) {
        pConverter.PolygonSmoothingFromEdges(pMesh, n);
        pConverter.EdgeSmoothingFromPolygonGroups(pMesh, n);
    }
    pConverter.EdgeSmoothingFromNormals(pMesh);
    pConverter.PolygonSmoothingFromEdges(pMesh, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    fuzz::PqxMeshConvertReader lIn(pData, pSize);
    KPqxMesh *lMesh = fuzz::PqxMeshConvertRead(lManager, lIn);
    KPqxGeometryConverter lConverter(lManager);
    bool lStatus = false;
    KPqxMesh *lCut = lConverter.BuildTriangulatedMesh(*lMesh, lStatus);
    KPqxMesh *lTable = lConverter.BuildTriangulatedMeshByTable(*lMesh);
    PqxFuzzSmoothing(lConverter, *lMesh);
    for (KPqxMesh *lResult : {lCut, lTable})
        if (lResult)
            PqxFuzzSmoothing(lConverter, *lResult);
    lManager->Destroy();
    return 0;
}
