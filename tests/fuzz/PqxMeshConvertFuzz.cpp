// Arbitrary bytes as one SDK mesh on a node (see PqxMeshConvertBytes.h) run through both
// triangulations and the three smoothing conversions, on the source and on the triangulated
// result, then split by material, its polygons clipped into ears and its polygon vertices
// unshared. Every answer is allowed; nothing may crash, read outside an array or leak.
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"

#include "PqxMeshConvertBytes.h"

#include <cstdint>
#include <vector>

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

/// Every polygon whose corners all name control points, clipped along each axis in turn.
void PqxFuzzEarClipping(KPqxSdkManager *pManager, KPqxGeometryConverter &pConverter, const KPqxMesh &pMesh)
{
    KPqxMesh *lTriangles = KPqxMesh::Create(pManager, "ears");
    const int *lVertices = pMesh.GetPolygonVertices();
    std::vector<int> lTriples;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lStart = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
        bool lNamed = true;
        for (int k = 0; k < lSize && lNamed; ++k)
            lNamed = lVertices[lStart + k] >= 0 && lVertices[lStart + k] < pMesh.GetControlPointsCount();
        if (!lNamed)
            continue;
        lTriples.assign(size_t(3 * (lSize > 2 ? lSize - 2 : 1)), 0);
        const KPqxVector4 lNormal(p % 3 == 0 ? 1.0 : 0.0, p % 3 == 1 ? 1.0 : 0.0, p % 3 == 2 ? 1.0 : 0.0);
        pConverter.EarClipPolygon(pMesh.GetControlPoints(), lVertices, lStart, lSize, p % 2 ? lNormal : -lNormal, p,
                                  *lTriangles, lTriples.data());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    fuzz::PqxMeshConvertReader lIn(pData, pSize);
    KPqxMesh *lMesh = fuzz::PqxMeshConvertRead(lManager, lIn);
    KPqxNode *lNode = KPqxNode::Create(lManager, "node");
    lNode->SetNodeAttribute(lMesh);
    const int lMaterials = lIn.Byte() % 4;
    for (int m = 0; m < lMaterials; ++m)
        lNode->AddMaterial(KPqxSurfaceLambert::Create(lManager, "material"));
    KPqxGeometryConverter lConverter(lManager);
    bool lStatus = false;
    KPqxMesh *lCut = lConverter.BuildTriangulatedMesh(*lMesh, lStatus);
    KPqxMesh *lTable = lConverter.BuildTriangulatedMeshByTable(*lMesh);
    PqxFuzzSmoothing(lConverter, *lMesh);
    for (KPqxMesh *lResult : {lCut, lTable})
        if (lResult)
            PqxFuzzSmoothing(lConverter, *lResult);
    lConverter.SplitMeshByMaterial(lMesh);
    PqxFuzzEarClipping(lManager, lConverter, *lMesh);
    lConverter.UnsharePolygonVertices(*lMesh);
    lManager->Destroy();
    return 0;
}
