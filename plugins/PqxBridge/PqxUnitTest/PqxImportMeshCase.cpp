// The case that converts three hand-built SDK meshes (a triangle, a quad with an incomplete UV
// set and a six-sided polygon) into framework meshes through the mesh importer.
#include "PqxTestAssert.h"
#include "PqxTestCases.h"
#include "PqxTestHolders.h"

#include "Importers/MeshImporter.h"
#include "Importers/PqxImportData.h"

#include "Mesh.h"
#include "Vector.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <initializer_list>
#include <vector>

namespace kalvex::pqxselftest {

namespace {

using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::KPqxMesh;
using pqxsdk_2012_0::KPqxScene;
using pqxsdk_2012_0::KPqxSdkManager;
using pqxsdk_2012_0::KPqxVector2;
using pqxsdk_2012_0::KPqxVector4;

/// A control point in single precision, as the importer stores it.
Vector V3(const KPqxVector4 &cPoint)
{
    return Vector(float(cPoint.GetAt(0)), float(cPoint.GetAt(1)), float(cPoint.GetAt(2)));
}

/// What a sub-case gives the SDK mesh. An empty index list means no UV element.
struct ImportMeshSource
{
    std::vector<KPqxVector4> m_aPoints;
    std::vector<KPqxVector4> m_aNormals;
    std::vector<int> m_aUVIndices;
};

/// "TestMesh" in the scene: the points, one polygon over all of them in order, one normal per
/// point and, when indices are given, the diffuse UVs (0,0), (1,0), (1,1) by polygon vertex
/// through those indices.
KPqxMesh *CreateImportTestMesh(KPqxScene *pScene, const ImportMeshSource &cSource)
{
    KPqxMesh *pM = KPqxMesh::Create(pScene, "TestMesh");
    if (!pM)
        return nullptr;
    const int iPoints = int(cSource.m_aPoints.size());
    pM->InitControlPoints(iPoints);
    for (int i = 0; i < iPoints; ++i)
        pM->SetControlPointAt(cSource.m_aPoints[size_t(i)], i);
    pM->BeginPolygon(-1, -1, -1, true);
    for (int i = 0; i < iPoints; ++i)
        pM->AddPolygon(i, -1);
    pM->EndPolygon();
    pM->InitNormals(0);
    for (int i = 0; i < iPoints; ++i)
        pM->GetLayer(0)->GetNormals()->GetDirectArray().SetAt(i, cSource.m_aNormals[size_t(i)]);
    if (cSource.m_aUVIndices.empty())
        return pM;
    pM->InitTextureUV(3, KPqxLayerElement::eDIFFUSE_TEXTURES);
    pqxsdk_2012_0::KPqxLayerElementUV *pUVs = pM->GetLayer(0)->GetUVs();
    pUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    pUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    pUVs->SetName("TestUV Set");
    const KPqxVector2 aUVs[] = {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)};
    for (int i = 0; i < 3; ++i)
        pUVs->GetDirectArray().SetAt(i, aUVs[i]);
    pUVs->GetIndexArray().SetCount(int(cSource.m_aUVIndices.size()));
    for (size_t i = 0; i < cSource.m_aUVIndices.size(); ++i)
        pUVs->GetIndexArray().SetAt(int(i), cSource.m_aUVIndices[i]);
    return pM;
}

/// Framework vertex i sits at control point i, for the first iCount vertices.
void AssertImportedPositions(const Mesh &cKVM, const KPqxMesh &cM, int iCount)
{
    static const char *const s_aTexts[] = {
        "pKVM->VertexData(0).m_vPos == V3( pM->GetControlPoints()[0] )",
        "pKVM->VertexData(1).m_vPos == V3( pM->GetControlPoints()[1] )",
        "pKVM->VertexData(2).m_vPos == V3( pM->GetControlPoints()[2] )",
        "pKVM->VertexData(3).m_vPos == V3( pM->GetControlPoints()[3] )",
        "pKVM->VertexData(4).m_vPos == V3( pM->GetControlPoints()[4] )",
        "pKVM->VertexData(5).m_vPos == V3( pM->GetControlPoints()[5] )",
    };
    for (int i = 0; i < iCount; ++i)
        PQX_TEST_ASSERT(cKVM.VertexData(unsigned(i)).Position() == V3(cM.GetControlPoints()[i]), s_aTexts[i]);
}

void AssertTriangleCorners(const Mesh &cKVM, std::initializer_list<PqxCornerCheck> aCorners)
{
    AssertCorners(aCorners, [&](int iFace, int iCorner) { return int(cKVM.TriangleIndex(unsigned(iFace), unsigned(iCorner))); });
}

/// Imports the sub-case's mesh and hands the framework mesh to the checks; everything the
/// sub-case made is destroyed on the way out: the framework mesh, the importer and the import
/// data, then the SDK mesh.
template <class Checks>
void RunImportSubCase(KPqxScene *pScene, const ImportMeshSource &cSource, Checks fChecks)
{
    PqxHeldSdkObject<KPqxMesh> pM(CreateImportTestMesh(pScene, cSource));
    PqxImportData cData;
    cData.m_pPqxScene = pScene;
    MeshImporter cImporter;
    PqxHeldNode<Node> pResult(cImporter.Get(pM.get(), cData));
    const Mesh *pKVM = dynamic_cast<Mesh *>(pResult.get());
    PQX_TEST_ASSERT(pKVM, "pKVM");
    fChecks(*pKVM, *pM.get());
}

} // namespace

void ImportMeshCase()
{
    PqxHeldSdkManager pManager(KPqxSdkManager::Create());
    PqxHeldSdkObject<KPqxScene> pS(KPqxScene::Create(pManager.get(), ""));

    // A triangle with three UVs.
    RunImportSubCase(pS.get(),
                     {{KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0)},
                      {KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0), KPqxVector4(0, 0, 1)},
                      {0, 1, 2}},
                     [](const Mesh &cKVM, const KPqxMesh &cM) {
                         PQX_TEST_ASSERT(cKVM.Type() == Topology::typeTriangle,
                                         "pKVM->Type() == Topology::typeTriangular");
                         PQX_TEST_ASSERT(cKVM.FaceCount() == 1, "pKVM->FaceCount() == 1");
                         PQX_TEST_ASSERT(cKVM.VertexCount() == 3, "pKVM->VertexCount() == 3");
                         AssertImportedPositions(cKVM, cM, 3);
                         AssertTriangleCorners(cKVM, {{0, 0, 0, "pKVM->TriangleIndex(0,0) == 0"},
                                                      {0, 1, 1, "pKVM->TriangleIndex(0,1) == 1"},
                                                      {0, 2, 2, "pKVM->TriangleIndex(0,2) == 2"}});
                         PQX_TEST_ASSERT(cKVM.TCCount() == 3, "pKVM->TCCount() == 3");
                     });

    // A quad whose UV set has a negative index: no texture coordinates at all.
    RunImportSubCase(pS.get(),
                     {{KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0), KPqxVector4(0, 1, 0)},
                      {KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0), KPqxVector4(0, 0, 1), KPqxVector4(0, 1, 1)},
                      {0, -1, 2, 2}},
                     [](const Mesh &cKVM, const KPqxMesh &cM) {
                         PQX_TEST_ASSERT(cKVM.Type() == Topology::typeQuad, "pKVM->Type() == Topology::typeQuadric");
                         PQX_TEST_ASSERT(cKVM.FaceCount() == 1, "pKVM->FaceCount() == 1");
                         PQX_TEST_ASSERT(cKVM.VertexCount() == 4, "pKVM->VertexCount() == 4");
                         AssertImportedPositions(cKVM, cM, 4);
                         PQX_TEST_ASSERT(cKVM.QuadIndex(0, 0) == 0, "pKVM->QuadIndex(0,0) == 0");
                         PQX_TEST_ASSERT(cKVM.QuadIndex(0, 1) == 1, "pKVM->QuadIndex(0,1) == 1");
                         PQX_TEST_ASSERT(cKVM.QuadIndex(0, 2) == 2, "pKVM->QuadIndex(0,2) == 2");
                         PQX_TEST_ASSERT(cKVM.QuadIndex(0, 3) == 3, "pKVM->QuadIndex(0,3) == 3");
                         PQX_TEST_ASSERT(cKVM.TCCount() == 0, "pKVM->TCCount() == 0");
                     });

    // A six-sided polygon: a fan of four triangles around its first vertex, the later ones fake.
    RunImportSubCase(pS.get(),
                     {{KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(2, 0, 0), KPqxVector4(3, 1, 0),
                       KPqxVector4(2, 1, 0), KPqxVector4(1, 1, 0)},
                      {KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0), KPqxVector4(0, 0, 1), KPqxVector4(0, 1, 1),
                       KPqxVector4(1, 0, 1), KPqxVector4(1, 0, 1)},
                      {}},
                     [](const Mesh &cKVM, const KPqxMesh &cM) {
                         PQX_TEST_ASSERT(cKVM.Type() == Topology::typeTriangle,
                                         "pKVM->Type() == Topology::typeTriangular");
                         PQX_TEST_ASSERT(cKVM.FaceCount() == 4, "pKVM->FaceCount() == 4");
                         PQX_TEST_ASSERT(cKVM.VertexCount() == 6, "pKVM->VertexCount() == 6");
                         AssertImportedPositions(cKVM, cM, 6);
                         AssertTriangleCorners(cKVM, {{0, 0, 0, "pKVM->TriangleIndex(0,0) == 0"},
                                                      {0, 1, 1, "pKVM->TriangleIndex(0,1) == 1"},
                                                      {0, 2, 2, "pKVM->TriangleIndex(0,2) == 2"}});
                         PQX_TEST_ASSERT(!cKVM.IsFakeTriangle(0), "!pKVM->IsFakeTriangle(0)");
                         AssertTriangleCorners(cKVM, {{1, 0, 0, "pKVM->TriangleIndex(1,0) == 0"},
                                                      {1, 1, 2, "pKVM->TriangleIndex(1,1) == 2"},
                                                      {1, 2, 3, "pKVM->TriangleIndex(1,2) == 3"}});
                         PQX_TEST_ASSERT(cKVM.IsFakeTriangle(1), "pKVM->IsFakeTriangle(1)");
                         AssertTriangleCorners(cKVM, {{2, 0, 0, "pKVM->TriangleIndex(2,0) == 0"},
                                                      {2, 1, 3, "pKVM->TriangleIndex(2,1) == 3"},
                                                      {2, 2, 4, "pKVM->TriangleIndex(2,2) == 4"}});
                         PQX_TEST_ASSERT(cKVM.IsFakeTriangle(2), "pKVM->IsFakeTriangle(2)");
                     });
}

} // namespace kalvex::pqxselftest
