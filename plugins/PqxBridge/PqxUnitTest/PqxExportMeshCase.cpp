// The case that converts four hand-built framework meshes into SDK meshes: a triangle with
// UVs, a triangle and a fake triangle that join into one quad, a face left out because it is
// not selected, and two quads in two UV tiles that get one material each.
#include "PqxTestAssert.h"
#include "PqxTestCases.h"
#include "PqxTestHolders.h"
#include "PqxTestMaterials.h"
#include "TestMeshExporter.h"

#include "Exporters/PqxExportOptions.h"

#include "Kernel.h"
#include "Material.h"
#include "Mesh.h"
#include "TC.h"
#include "Vector.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace kalvex::pqxselftest {

namespace {

using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::KPqxMesh;
using pqxsdk_2012_0::KPqxScene;
using pqxsdk_2012_0::KPqxSdkManager;

/// A framework mesh as a sub-case describes it. Faces list their corners; texture-coordinate
/// corners, when given, run parallel to them.
struct ExportMeshSource
{
    Topology::FaceType m_eType;
    std::vector<bool> m_aSelected;
    std::vector<Vector> m_aVertices;
    std::vector<std::vector<unsigned>> m_aFaces;
    std::vector<TC> m_aTCs;
    std::vector<std::vector<unsigned>> m_aFaceTCs;
    int m_iFakeTriangle = -1;
};

Mesh *CreateExportTestMesh(const ExportMeshSource &cSource)
{
    PqxHeldNode<Mesh> pMesh(Kernel()->CreateMesh(cSource.m_eType));
    if (!pMesh)
        return nullptr;
    const bool bQuads = cSource.m_eType == Topology::typeQuad;
    pMesh->SetFaceCount(unsigned(cSource.m_aFaces.size()));
    for (size_t f = 0; f < cSource.m_aSelected.size(); ++f)
        pMesh->SetFaceSelected(unsigned(f), cSource.m_aSelected[f], false, false);
    pMesh->SetVertexCount(unsigned(cSource.m_aVertices.size()));
    for (size_t i = 0; i < cSource.m_aVertices.size(); ++i)
        pMesh->SetVertexPosition(unsigned(i), cSource.m_aVertices[i]);
    for (unsigned f = 0; f < cSource.m_aFaces.size(); ++f)
        for (unsigned k = 0; k < cSource.m_aFaces[f].size(); ++k)
        {
            if (bQuads)
                pMesh->SetQuadIndex(f, k, cSource.m_aFaces[f][k]);
            else
                pMesh->SetTriangleIndex(f, k, cSource.m_aFaces[f][k]);
        }
    if (cSource.m_iFakeTriangle >= 0)
        pMesh->SetFakeTriangle(unsigned(cSource.m_iFakeTriangle), true);
    if (!cSource.m_aTCs.empty())
    {
        pMesh->SetTCCount(unsigned(cSource.m_aTCs.size()));
        for (unsigned t = 0; t < cSource.m_aTCs.size(); ++t)
            pMesh->VertexTC(t) = cSource.m_aTCs[t];
        for (unsigned f = 0; f < cSource.m_aFaceTCs.size(); ++f)
            for (unsigned k = 0; k < cSource.m_aFaceTCs[f].size(); ++k)
            {
                if (bQuads)
                    pMesh->SetQuadTCI(f, k, cSource.m_aFaceTCs[f][k]);
                else
                    pMesh->SetTriangleTCI(f, k, cSource.m_aFaceTCs[f][k]);
            }
    }
    return pMesh.release();
}

void AssertExportedCorners(const KPqxMesh &cMesh, std::initializer_list<PqxCornerCheck> aCorners)
{
    AssertCorners(aCorners, [&](int iPolygon, int iPosition) { return cMesh.GetPolygonVertex(iPolygon, iPosition); });
}

/// Polygon 0 is the four-sided (0, 1, 2, 3).
void AssertFirstPolygonIsTheSquare(const KPqxMesh &cPqxM)
{
    PQX_TEST_ASSERT(cPqxM.GetPolygonSize(0) == 4, "pPqxM->GetPolygonSize(0) == 4");
    AssertExportedCorners(cPqxM, {{0, 0, 0, "pPqxM->GetPolygonVertex(0,0) == 0"},
                                  {0, 1, 1, "pPqxM->GetPolygonVertex(0,1) == 1"},
                                  {0, 2, 2, "pPqxM->GetPolygonVertex(0,2) == 2"},
                                  {0, 3, 3, "pPqxM->GetPolygonVertex(0,3) == 3"}});
}

/// The mesh is the one triangle (0, 1, 2).
void AssertOneTriangle(const KPqxMesh &cPqxM)
{
    PQX_TEST_ASSERT(cPqxM.GetPolygonCount() == 1, "pPqxM->GetPolygonCount() == 1");
    PQX_TEST_ASSERT(cPqxM.GetPolygonVertexCount() == 3, "pPqxM->GetPolygonVertexCount() == 3");
    PQX_TEST_ASSERT(cPqxM.IsTriangleMesh(), "pPqxM->IsTriangleMesh()");
    PQX_TEST_ASSERT(cPqxM.GetPolygonSize(0) == 3, "pPqxM->GetPolygonSize(0) == 3");
    AssertExportedCorners(cPqxM, {{0, 0, 0, "pPqxM->GetPolygonVertex(0,0) == 0"},
                                  {0, 1, 1, "pPqxM->GetPolygonVertex(0,1) == 1"},
                                  {0, 2, 2, "pPqxM->GetPolygonVertex(0,2) == 2"}});
}

const pqxsdk_2012_0::KPqxLayerElementUV *ExportedUVs(const KPqxMesh &cMesh)
{
    const pqxsdk_2012_0::KPqxLayer *pLayer = cMesh.GetLayer(0);
    return pLayer ? pLayer->GetUVs() : nullptr;
}

const pqxsdk_2012_0::KPqxLayerElementMaterial *ExportedMaterials(const KPqxMesh &cMesh)
{
    const pqxsdk_2012_0::KPqxLayer *pLayer = cMesh.GetLayer(0);
    return pLayer ? pLayer->GetMaterials() : nullptr;
}

/// Converts the sub-case's mesh with the test material below the scene's root node and hands
/// the SDK mesh to the checks; the framework mesh and the exporter end with the sub-case.
template <class Checks>
void RunExportSubCase(const ExportMeshSource &cSource, PqxExportOptions &cOptions, KPqxScene &cScene,
                      Material *pMaterial, Checks fChecks)
{
    PqxHeldNode<Mesh> pMesh(CreateExportTestMesh(cSource));
    TestMeshExporter cExporter;
    cExporter.m_pMaterial = pMaterial;
    const KPqxMesh *pPqxM = pMesh ? cExporter.ConvertMesh(*pMesh.get(), cOptions, *cScene.GetRootNode()) : nullptr;
    PQX_TEST_ASSERT(pPqxM, "pPqxM");
    fChecks(*pPqxM);
}

const std::vector<Vector> s_aSquareCorners = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};

} // namespace

void ExportMeshCase()
{
    // Declared so that they end in the order second options, test material, first options,
    // scene, manager.
    PqxHeldSdkManager pManager(KPqxSdkManager::Create());
    PqxHeldSdkObject<KPqxScene> pS(KPqxScene::Create(pManager.get(), ""));
    PqxExportOptions cOptions;
    cOptions.m_pScene = pS.get();
    PqxHeldNode<Material> pMaterial(CreateStandardMaterial());
    std::optional<PqxExportOptions> cTileOptions;

    // Each sub-case after the first exports into a new scene of the same manager.
    const auto fNextScene = [&] {
        pS.reset(KPqxScene::Create(pManager.get(), ""));
        cOptions.m_pScene = pS.get();
    };

    // One selected triangle with three texture coordinates.
    RunExportSubCase(
        {Topology::typeTriangle,
         {true},
         {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
         {{0, 1, 2}},
         {TC(0, 0), TC(1, 0), TC(1, 1)},
         {{0, 1, 2}}},
        cOptions, *pS.get(), pMaterial.get(), [](const KPqxMesh &cPqxM) {
            AssertOneTriangle(cPqxM);
            const pqxsdk_2012_0::KPqxLayerElementUV *pUVs = ExportedUVs(cPqxM);
            PQX_TEST_ASSERT(pUVs && pUVs->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX,
                            "pPqxM->GetLayer(0)->GetUVs()->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX");
            PQX_TEST_ASSERT(pUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT,
                            "pPqxM->GetLayer(0)->GetUVs()->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT");
            PQX_TEST_ASSERT(pUVs->GetDirectArray().GetCount() == 3,
                            "pPqxM->GetLayer(0)->GetUVs()->GetDirectArray().GetCount() == 3");
            PQX_TEST_ASSERT(pUVs->GetIndexArray().GetCount() == 3,
                            "pPqxM->GetLayer(0)->GetUVs()->GetIndexArray().GetCount() == 3");
        });

    // A triangle followed by a fake triangle: one four-sided polygon.
    fNextScene();
    RunExportSubCase({Topology::typeTriangle, {true, true}, s_aSquareCorners, {{0, 1, 2}, {0, 2, 3}}, {}, {}, 1},
                     cOptions, *pS.get(), pMaterial.get(), [](const KPqxMesh &cPqxM) {
                         PQX_TEST_ASSERT(cPqxM.GetPolygonCount() == 1, "pPqxM->GetPolygonCount() == 1");
                         PQX_TEST_ASSERT(cPqxM.GetPolygonVertexCount() == 4, "pPqxM->GetPolygonVertexCount() == 4");
                         PQX_TEST_ASSERT(!cPqxM.IsTriangleMesh(), "!pPqxM->IsTriangleMesh()");
                         AssertFirstPolygonIsTheSquare(cPqxM);
                     });

    // Two triangles of which only the first is selected: the other is left out.
    fNextScene();
    RunExportSubCase({Topology::typeTriangle, {true, false}, s_aSquareCorners, {{0, 1, 2}, {0, 2, 3}}, {}, {}},
                     cOptions, *pS.get(), pMaterial.get(), [](const KPqxMesh &cPqxM) {
                         AssertOneTriangle(cPqxM);
                     });

    // Two quads in the UV tiles (0,0) and (1,1), through options of their own: one material
    // per tile on the parent node, and a material index per polygon.
    fNextScene();
    cTileOptions.emplace();
    cTileOptions->m_pScene = pS.get();
    KPqxScene *pTileScene = pS.get();
    RunExportSubCase(
        {Topology::typeQuad,
         {true, true},
         {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(2, 1, 0), Vector(2, 0, 0)},
         {{0, 1, 2, 3}, {1, 5, 4, 2}},
         {TC(0.2f, 0.2f), TC(0.8f, 0.2f), TC(0.8f, 0.8f), TC(0.2f, 0.8f), TC(1.2f, 1.2f), TC(1.8f, 1.2f),
          TC(1.8f, 1.8f), TC(1.2f, 1.8f)},
         {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        *cTileOptions, *pS.get(), pMaterial.get(), [pTileScene](const KPqxMesh &cPqxM) {
            PQX_TEST_ASSERT(cPqxM.GetPolygonCount() == 2, "pPqxM->GetPolygonCount() == 2");
            PQX_TEST_ASSERT(cPqxM.GetPolygonVertexCount() == 8, "pPqxM->GetPolygonVertexCount() == 8");
            PQX_TEST_ASSERT(!cPqxM.IsTriangleMesh(), "!pPqxM->IsTriangleMesh()");
            AssertFirstPolygonIsTheSquare(cPqxM);
            PQX_TEST_ASSERT(cPqxM.GetPolygonSize(1) == 4, "pPqxM->GetPolygonSize(1) == 4");
            AssertExportedCorners(cPqxM, {{1, 0, 1, "pPqxM->GetPolygonVertex(1,0) == 1"},
                                          {1, 1, 5, "pPqxM->GetPolygonVertex(1,1) == 5"},
                                          {1, 2, 4, "pPqxM->GetPolygonVertex(1,2) == 4"},
                                          {1, 3, 2, "pPqxM->GetPolygonVertex(1,3) == 2"}});
            const pqxsdk_2012_0::KPqxLayerElementMaterial *pMaterials = ExportedMaterials(cPqxM);
            PQX_TEST_ASSERT(pMaterials && pMaterials->GetMappingMode() == KPqxLayerElement::eBY_POLYGON,
                            "pPqxM->GetLayer(0)->GetMaterials()->GetMappingMode() == KPqxLayerElement::eBY_POLYGON");
            PQX_TEST_ASSERT(pMaterials->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT,
                            "pPqxM->GetLayer(0)->GetMaterials()->GetReferenceMode() == "
                            "KPqxLayerElement::eINDEX_TO_DIRECT");
            PQX_TEST_ASSERT(pMaterials->GetIndexArray().GetCount() == 2,
                            "pPqxM->GetLayer(0)->GetMaterials()->GetIndexArray().GetCount() == 2");
            PQX_TEST_ASSERT(pTileScene->GetRootNode()->GetMaterialCount() == 2,
                            "pS->GetRootNode()->GetMaterialCount() == 2");
        });
}

} // namespace kalvex::pqxselftest
