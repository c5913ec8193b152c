// The texture layer converter on a quad grid of 200,000 and of 2,000,000 polygons: eight Phong
// materials in runs of 37 polygons, each with textures on four channels (a stack of two on the
// diffuse one), and diffuse UV sets on two layers. Every iteration builds the scene afresh, copies
// the mesh (the reference, `KPqxObject::Copy`), converts the materials' textures to layer
// elements and converts those back. One thread; the times per polygon show the growth.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "scene/KPqxNode.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

/// A grid of quads with a material element by polygon and a UV set on layers 0 and 1.
KPqxNode *TextureLayersBenchNode(KPqxScene *pScene, int pPolygons)
{
    // The row count is rounded up, so a count that isn't a multiple of 1000 leaves the last row
    // partly without polygons though its control points exist. 200,000 polygons give 200 rows and
    // 1001 * 201 = 201,201 control points.
    const int lColumns = 1000;
    const int lRows = (pPolygons + lColumns - 1) / lColumns;
    KPqxMesh *lMesh = KPqxMesh::Create(pScene, "grid");
    lMesh->InitControlPoints((lColumns + 1) * (lRows + 1));
    for (int j = 0; j <= lRows; ++j)
        for (int i = 0; i <= lColumns; ++i)
            lMesh->SetControlPointAt(KPqxVector4(double(i), double(j), 0.0), j * (lColumns + 1) + i);
    for (int p = 0; p < pPolygons; ++p) {
        // A row has one more control point than polygons, so the row step is 1001. Polygon 1000,
        // the first of the second row, gets a = 1001 and the corners 1001, 1002, 2003, 2002, in
        // order around the quad.
        const int a = (p / lColumns) * (lColumns + 1) + p % lColumns;
        const int lQuad[4] = {a, a + 1, a + lColumns + 2, a + lColumns + 1};
        lMesh->AppendPolygonVertices(lQuad, 4);
    }
    KPqxNode *lNode = KPqxNode::Create(pScene, "node");
    // The converter is given the scene alone, so the mesh has to hang below its root node.
    pScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lMesh);

    std::vector<KPqxTexture *> lPool;
    for (int t = 0; t < 12; ++t)
        lPool.push_back(KPqxFileTexture::Create(pScene, ("texture" + std::to_string(t)).c_str()));
    static const char *const sChannels[] = {"DiffuseColor", "Bump", "SpecularColor", "NormalMap"};
    for (int m = 0; m < 8; ++m) {
        KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(pScene, ("phong" + std::to_string(m)).c_str());
        KPqxLayeredTexture *lStack = KPqxLayeredTexture::Create(pScene, "stack");
        // The materials share the twelve textures; for m = 7 the stack holds textures 7 and 0, as
        // (7 + 5) % 12 wraps round.
        lStack->RootProperty.ConnectSrcObject(lPool[size_t(m % 12)]);
        lStack->RootProperty.ConnectSrcObject(lPool[size_t((m + 5) % 12)]);
        lStack->SetTextureBlendMode(1, 12);
        lPhong->FindProperty(sChannels[0], true).ConnectSrcObject(lStack);
        // The picks repeat after four materials: m = 0 and m = 4 both use textures 1, 2 and 3.
        for (int c = 1; c < 4; ++c)
            lPhong->FindProperty(sChannels[c], true).ConnectSrcObject(lPool[size_t((m * 3 + c) % 12)]);
        lNode->AddMaterial(lPhong);
    }

    // Both layers must exist before GetLayer(0) and GetLayer(1) are used below.
    while (lMesh->GetLayerCount() < 2)
        lMesh->CreateLayer();
    auto *lMaterials = KPqxLayerElementMaterial::Create(lMesh, "");
    lMaterials->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    KPqxLayerElementArrayTemplate<int> &lIndices = lMaterials->GetIndexArray();
    lIndices.Resize(pPolygons);
    // The indices are written through the locked pointer, which is released afterwards; if the
    // lock gives null, the fill is skipped. Polygons 0 to 36 get material 0, 37 to 73 material 1,
    // and polygon 296 starts again at 0.
    if (int *lItems = lIndices.GetLocked(KPqxLayerElementArray::eLOCK_WRITE)) {
        for (int p = 0; p < pPolygons; ++p)
            lItems[p] = (p / 37) % 8;
        // Release takes the address of a void pointer, so the int pointer is first copied into
        // one.
        void *lBuffer = lItems;
        lIndices.Release(&lBuffer);
    }
    lMesh->GetLayer(0)->SetMaterials(lMaterials);
    for (int l = 0; l < 2; ++l) {
        auto *lUVs = KPqxLayerElementUV::Create(lMesh, ("uv" + std::to_string(l)).c_str());
        lUVs->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        // One UV per control point; the array is sized here but no values are written.
        lUVs->GetDirectArray().Resize(lMesh->GetControlPointsCount());
        lMesh->GetLayer(l)->SetUVs(lUVs);
    }
    return lNode;
}

// The scene is built anew in each iteration because the conversions change it. Building and
// destroying it stay outside the three sums, though the library's own time per iteration includes
// them.
void TextureLayersBenchRun(benchmark::State &cState, int pPolygons)
{
    double lCopy = 0.0, lToLayers = 0.0, lFromLayers = 0.0;
    bool lConverted = true;
    for (auto _ : cState) {
        KPqxSdkManager *lManager = KPqxSdkManager::Create();
        KPqxScene *lScene = KPqxScene::Create(lManager, "bench");
        KPqxNode *lNode = TextureLayersBenchNode(lScene, pPolygons);

        Clock::time_point t0 = Clock::now();
        // The copy is created in the manager, not in the scene, and destroyed before the
        // conversions start.
        KPqxMesh *lCopied = KPqxMesh::Create(lManager, "");
        lCopied->Copy(*lNode->GetMesh());
        lCopy += Since(t0);
        lCopied->Destroy();

        t0 = Clock::now();
        // This has to run first, as the way back works on the layer elements it makes. With &=
        // both conversions run in any case and one failure sticks for the whole benchmark.
        lConverted &= KPqxTextureLayerConverter(lManager).ConvertToLayerElements(lScene);
        lToLayers += Since(t0);
        t0 = Clock::now();
        lConverted &= KPqxTextureLayerConverter(lManager).ConvertFromLayerElements(lScene);
        lFromLayers += Since(t0);
        lManager->Destroy();
    }
    const double n = double(cState.iterations());
    cState.counters["copy_ms"] = 1000.0 * lCopy / n;
    cState.counters["to_layers_ms"] = 1000.0 * lToLayers / n;
    cState.counters["from_layers_ms"] = 1000.0 * lFromLayers / n;
    // Cost in units of one mesh copy, so here a higher figure means slower.
    cState.counters["to_layers/copy"] = lToLayers / lCopy;
    cState.counters["from_layers/copy"] = lFromLayers / lCopy;
    // 1 s in all over 5 iterations of 200,000 polygons gives 1000 ns.
    cState.counters["to_layers_ns_per_polygon"] = 1e9 * lToLayers / (n * pPolygons);
    cState.counters["from_layers_ns_per_polygon"] = 1e9 * lFromLayers / (n * pPolygons);
    if (!lConverted)
        cState.SkipWithError("a conversion failed");
}

void BM_TextureLayers200k(benchmark::State &cState)
{
    TextureLayersBenchRun(cState, 200000);
}
BENCHMARK(BM_TextureLayers200k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ten times the polygons of the run above; the conversion is linear if the times per polygon stay
// about the same.
void BM_TextureLayers2M(benchmark::State &cState)
{
    TextureLayersBenchRun(cState, 2000000);
}
BENCHMARK(BM_TextureLayers2M)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
