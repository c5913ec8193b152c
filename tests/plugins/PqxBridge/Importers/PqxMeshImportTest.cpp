// The conversion of SDK meshes into application meshes: face kinds and fans, vertices, normals,
// texture coordinates, the UV set chosen, and the meshes refused.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/MeshImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"

#include "Mesh.h"
#include "Scene.h"
#include "TC.h"
#include "mesh/XMesh.h"

#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kalvex::test::pqxmeshimport {

namespace {

using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::KPqxMesh;
using pqxsdk_2012_0::KPqxScene;
using pqxsdk_2012_0::KPqxVector2;
using pqxsdk_2012_0::KPqxVector4;

// The SDK's enumerators are held as plain ints so that rows and loops can carry a mapping or
// reference mode next to other numbers.
constexpr int s_eByPoint = KPqxLayerElement::eBY_VERTICE, s_eByCorner = KPqxLayerElement::eBY_POLYGON_VERTEX;
constexpr int s_eDirect = KPqxLayerElement::eDIRECT, s_eIndexed = KPqxLayerElement::eINDEX_TO_DIRECT;
constexpr int s_eDiffuse = KPqxLayerElement::eDIFFUSE_TEXTURES;

/// Six points of a flat hexagon in the z = 0 plane, counter-clockwise seen from +z; the first
/// ones carry values that single precision cannot hold exactly.
std::vector<KPqxVector4> ImportTestPoints(int iCount)
{
    const std::vector<KPqxVector4> aAll = {KPqxVector4(0.1, 0.0, 0.0),  KPqxVector4(1.0, 0.3, 0.0),
                                           KPqxVector4(1.0, 1.0, 0.0),  KPqxVector4(0.0, 1.7, 0.0),
                                           KPqxVector4(-1.0, 1.0, 0.0), KPqxVector4(-1.0, 0.0, 0.0)};
    // The first iCount points are copied, so iCount must lie between 0 and 6; a larger count would
    // run past the end of the list.
    return std::vector<KPqxVector4>(aAll.begin(), aAll.begin() + iCount);
}

// The mesh carries the name TestMesh, which the expected messages below repeat. Polygon indices
// are handed on unchecked, so a row can name point 9 of 6 on purpose.
KPqxMesh *ImportTestMesh(KPqxScene *pScene, int iPoints, const std::vector<std::vector<int>> &aPolygons)
{
    return pqxsdk_2012_0::test::PqxMeshFromPolygons(pScene, ImportTestPoints(iPoints), aPolygons, "TestMesh");
}

/// The vertex indices of every face, in face order.
std::vector<std::vector<unsigned>> ImportedFaces(const Mesh &cMesh)
{
    std::vector<std::vector<unsigned>> aFaces;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        std::vector<unsigned> aCorners;
        // SideCount gives four corners for quads and three for triangles, and the accessor has to
        // match the mesh type, so both are taken from the mesh and not from the test row.
        for (unsigned k = 0; k < cMesh.SideCount(); ++k)
            aCorners.push_back(cMesh.Type() == Topology::typeQuad ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k));
        aFaces.push_back(aCorners);
    }
    return aFaces;
}

// One flag per face, in face order. A polygon split into a fan leaves its first triangle unmarked
// and marks the rest, so a hexagon reads 0, 1, 1, 1.
std::vector<int> ImportedFakeFlags(const Mesh &cMesh)
{
    std::vector<int> aFlags;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        aFlags.push_back(cMesh.IsFakeTriangle(f) ? 1 : 0);
    return aFlags;
}

// This report has no line break at its end while the fatal one below has; the tests compare whole
// strings, so the difference matters.
const QString s_sIncompleteUVs =
    QStringLiteral("Mesh TestMesh has an incomplete UV set, UVs will not be imported for this mesh.");
const QString s_sFatal = QStringLiteral("Fatal error importing: KPqxMesh - TestMesh\n");

// The name is a parameter because the report names the first node holding the mesh, or the mesh
// itself when no node holds it.
QString TileMessage(const QString &sName)
{
    return QStringLiteral("Mesh %1 has a UV set that crosses UV tile boundaries. The UV set is incompatible with "
                          "Kalvex and may cause instability or poor performance. For best results remove or fix the "
                          "UV set and import the mesh again.")
        .arg(sName);
}

/// A square quad's UVs by polygon vertex, direct, from lo to hi.
void AddSquareUVs(KPqxMesh *pMesh, double fLow, double fHigh)
{
    // The four values go round the square in corner order and are mapped directly, so corner k
    // takes value k. This fits a mesh of one quad only, as a second polygon would find no values
    // left.
    pqxsdk_2012_0::test::PqxAddUVs(pMesh, 0, s_eDiffuse, s_eByCorner, s_eDirect,
                                   {KPqxVector2(fLow, fLow), KPqxVector2(fHigh, fLow), KPqxVector2(fHigh, fHigh),
                                    KPqxVector2(fLow, fHigh)});
}

} // namespace

using PqxMeshImport = PqxImportFixture;

// Each row builds one SDK mesh, imports it through the importer itself and compares the messages,
// the face kind and, if a mesh was made, its faces, fake marks, coordinate count and vertices.
TEST_F(PqxMeshImport, MeshesBecomeOneFaceKindWithFansVerticesAndTextureCoordinates)
{
    struct MeshRow
    {
        const char *m_pCase;
        std::function<KPqxMesh *(KPqxScene *)> m_fBuild;
        bool m_bMade;
        // What FaceKind returns after the import: 0 for triangles only, 1 for quads only, 2 for
        // fans, and 3 when the polygons themselves are refused. A mesh refused for its normals
        // still reports the kind of its polygons.
        int m_iKind;
        std::vector<std::vector<unsigned>> m_aFaces;
        std::vector<int> m_aFake;
        // The number of triangles beyond the first of their polygon; it is compared only for kind
        // 2.
        unsigned m_iFakeCount;
        // The number of coordinate values kept, not of corners: two values shared by four corners
        // count as 2.
        unsigned m_iTCs;
        // The messages in the order they are reported; for a refused mesh the fatal line comes
        // last.
        QStringList m_aMessages;
    };
    const QStringList aNone;
    const MeshRow aRows[] = {
        {"triangle with three direct UVs",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 3, {{0, 1, 2}});
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByCorner, s_eDirect,
                                            {KPqxVector2(0.1, 0.2), KPqxVector2(0.9, 0.2), KPqxVector2(0.5, 0.7)});
             return m;
         },
         true, 0, {{0, 1, 2}}, {0}, 0, 3, aNone},
        {"quad whose UV indices hold -1",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 4, {{0, 1, 2, 3}});
             // Only the second corner lacks a coordinate, yet the whole set is dropped and the
             // quad is imported without any.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByCorner, s_eIndexed,
                                            {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)}, {0, -1, 2, 2});
             return m;
         },
         true, 1, {{0, 1, 2, 3}}, {0}, 0, 0, {s_sIncompleteUVs}},
        {"quad whose UV index array holds a -1 past its corners",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 4, {{0, 1, 2, 3}});
             // The four corners have valid indices here. The fifth entry belongs to no corner, but
             // its -1 still makes the set count as incomplete.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByCorner, s_eIndexed,
                                            {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)}, {0, 1, 2, 2, -1});
             return m;
         },
         true, 1, {{0, 1, 2, 3}}, {0}, 0, 0, {s_sIncompleteUVs}},
        {"quad whose UV index passes the values",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 4, {{0, 1, 2, 3}});
             // Three values allow the indices 0 to 2, so the last corner's index 3 is the first
             // one out of range.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByCorner, s_eIndexed,
                                            {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)}, {0, 1, 2, 3});
             return m;
         },
         true, 1, {{0, 1, 2, 3}}, {0}, 0, 0, {s_sIncompleteUVs}},
        {"UVs by control point with fewer values than points",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 4, {{0, 1, 2, 3}});
             // Direct mapping by control point needs one value for each of the four points, and
             // point 3 has none.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByPoint, s_eDirect,
                                            {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)});
             return m;
         },
         true, 1, {{0, 1, 2, 3}}, {0}, 0, 0, {s_sIncompleteUVs}},
        {"UVs by control point through indices",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 4, {{0, 1, 2, 3}});
             // The mesh keeps the two values as they are and lets the points share them, hence a
             // count of 2 for four corners.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByPoint, s_eIndexed,
                                            {KPqxVector2(0, 0), KPqxVector2(1, 1)}, {0, 1, 1, 0});
             return m;
         },
         true, 1, {{0, 1, 2, 3}}, {0}, 0, 2, aNone},
        {"UVs in reference mode 1",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 3, {{0, 1, 2}});
             // This reference mode is passed over without a message, unlike an incomplete set: the
             // mesh comes out with no coordinates and an empty report.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, s_eByCorner, KPqxLayerElement::eINDEX,
                                            {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1)}, {0, 1, 2});
             return m;
         },
         true, 0, {{0, 1, 2}}, {0}, 0, 0, aNone},
        {"UVs by polygon",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 3, {{0, 1, 2}});
             // A mapping by polygon gives no coordinate per corner and is likewise passed over in
             // silence.
             pqxsdk_2012_0::test::PqxAddUVs(m, 0, s_eDiffuse, KPqxLayerElement::eBY_POLYGON, s_eDirect,
                                            {KPqxVector2(0, 0)});
             return m;
         },
         true, 0, {{0, 1, 2}}, {0}, 0, 0, aNone},
        {"hexagon", [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1, 2, 3, 4, 5}}); }, true, 2,
         {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}, {0, 1, 1, 1}, 3, 0, aNone},
        {"triangle then quad", [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1, 2}, {2, 3, 4, 5}}); }, true, 2,
         {{0, 1, 2}, {2, 3, 4}, {2, 4, 5}}, {0, 0, 1}, 1, 0, aNone},
        {"quad then triangle", [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1, 2, 3}, {3, 4, 5}}); }, true, 2,
         {{0, 1, 2}, {0, 2, 3}, {3, 4, 5}}, {0, 1, 0}, 1, 0, aNone},
        {"triangle, hexagon and a two-vertex polygon",
         [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1, 2}, {0, 1, 2, 3, 4, 5}, {0, 1}}); }, false, 3, {}, {},
         0, 0,
         {QStringLiteral("Mesh contains degenerate polygons with fewer than 3 edges.\nIt cannot be imported into "
                         "Kalvex.\n"),
          s_sFatal}},
        {"polygon vertex outside the control points",
         [](KPqxScene *s) {
             // A valid triangle comes first and the bad polygon is appended to it. With three
             // control points the valid indices are 0 to 2, so 7 lies outside.
             KPqxMesh *m = ImportTestMesh(s, 3, {{0, 1, 2}});
             const int aCorners[] = {0, 2, 7};
             m->AppendPolygonVertices(aCorners, 3);
             return m;
         },
         false, 3, {}, {}, 0, 0,
         {QStringLiteral("Mesh TestMesh has polygon vertices outside its control points. It cannot be imported into "
                         "Kalvex.\n"),
          s_sFatal}},
        // Four or three corners a polygon on average, but not every polygon of that size.
        {"pentagon and triangle", [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1, 2, 3, 4}, {5, 0, 2}}); },
         true, 2, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {5, 0, 2}}, {0, 1, 1, 0}, 2, 0, aNone},
        {"quad naming a point outside after a quad",
         [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1, 2, 3}, {2, 3, 9, 4}}); }, false, 3, {}, {}, 0, 0,
         {QStringLiteral("Mesh TestMesh has polygon vertices outside its control points. It cannot be imported into "
                         "Kalvex.\n"),
          s_sFatal}},
        {"two-vertex polygon naming a point outside, then a hexagon",
         [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 9}, {0, 1, 2, 3, 4, 5}}); }, false, 3, {}, {}, 0, 0,
         {QStringLiteral("Mesh contains degenerate polygons with fewer than 3 edges.\nIt cannot be imported into "
                         "Kalvex.\n"),
          s_sFatal}},
        {"two-vertex polygon, then a quad naming a point outside",
         [](KPqxScene *s) { return ImportTestMesh(s, 6, {{0, 1}, {0, 1, 2, 9}}); }, false, 3, {}, {}, 0, 0,
         {QStringLiteral("Mesh contains degenerate polygons with fewer than 3 edges.\nIt cannot be imported into "
                         "Kalvex.\n"),
          s_sFatal}},
        {"no polygons", [](KPqxScene *s) { return ImportTestMesh(s, 3, {}); }, false, 3, {}, {}, 0, 0, {s_sFatal}},
        {"normals by control point that are too few",
         [](KPqxScene *s) {
             KPqxMesh *m = ImportTestMesh(s, 3, {{0, 1, 2}});
             // One normal for three control points. The polygons are sound, so the kind stays 0
             // and the fatal line is the only message.
             pqxsdk_2012_0::test::PqxAddNormals(m, 0, s_eByPoint, s_eDirect, {KPqxVector4(0, 0, 1)});
             return m;
         },
         false, 0, {}, {}, 0, 0, {s_sFatal}},
    };
    for (const MeshRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        // Import data and load data are new for every row, so messages and importer state of one
        // case cannot reach the next. The import data holds only a pointer to the load data.
        PqxImportData cData;
        Scene::LoadData cLoad;
        cData.m_pLoadData = &cLoad;
        KPqxMesh *pPqxMesh = cRow.m_fBuild(m_pPqxScene);
        // The importer is fetched by hand because FaceKind is read from it after the import; tests
        // that need only the mesh call ImportedMesh.
        MeshImporter *pImporter = cData.Importer<MeshImporter>(pPqxMesh);
        // The caller owns what Get returns. For a refused mesh the result is null, which the cast
        // passes on.
        std::unique_ptr<Mesh> pMesh(dynamic_cast<Mesh *>(pImporter->Get(pPqxMesh, cData)));
        // Messages and kind are compared before the null check below, so they are tested for
        // refused meshes too.
        EXPECT_EQ(cLoad.DiagnosticMessages(), cRow.m_aMessages);
        EXPECT_EQ(pImporter->FaceKind(), cRow.m_iKind);
        ASSERT_EQ(pMesh != nullptr, cRow.m_bMade);
        if (!pMesh)
            continue;
        // The plain name, without the level's count of faces.
        EXPECT_EQ(pMesh->Name(Mesh::StaticClass()), QStringLiteral("TestMesh"));
        // Only a mesh made of quads throughout becomes a quad mesh. As soon as sizes differ, its
        // quads are split too and everything is a triangle.
        EXPECT_EQ(pMesh->Type(), cRow.m_iKind == 1 ? Topology::typeQuad : Topology::typeTriangle);
        EXPECT_EQ(ImportedFaces(*pMesh), cRow.m_aFaces);
        EXPECT_EQ(ImportedFakeFlags(*pMesh), cRow.m_aFake);
        auto *pConcrete = dynamic_cast<XMesh *>(pMesh.get());
        ASSERT_NE(pConcrete, nullptr);
        if (cRow.m_iKind == 2)
        {
            // The generic count leaves out the fake triangles, so the difference is their number.
            // For the hexagon, four faces less one generic face gives 3.
            EXPECT_EQ(pMesh->FaceCount() - pConcrete->m_iGenericFaceCount, cRow.m_iFakeCount);
        }
        EXPECT_EQ(pMesh->TCCount(), cRow.m_iTCs);
        EXPECT_EQ(pMesh->HasTC(), cRow.m_iTCs > 0);
        // The row's mesh was built from the same list, so its control point count is enough to get
        // the expected positions back.
        const std::vector<KPqxVector4> aPoints = ImportTestPoints(pPqxMesh->GetControlPointsCount());
        ASSERT_EQ(pMesh->VertexCount(), aPoints.size());
        // Positions are compared exactly: the import has to narrow each double to float as the
        // cast does, so 0.1 must come out as float(0.1), and in the order of the control points.
        for (unsigned k = 0; k < pMesh->VertexCount(); ++k)
            EXPECT_EQ(pMesh->VertexPosition(k), Vector(float(aPoints[k][0]), float(aPoints[k][1]), float(aPoints[k][2])))
                << k;
    }
}

TEST_F(PqxMeshImport, AnIncompleteUVSetLeavesTheFacesOfAMeshWithoutUVsAndNoUVIndices)
{
    // The corners' UV indices are written as the faces are; when some corner has none they
    // must go again (to 0, not the -1 of the corner without one), the faces as a mesh imported
    // without any UV element has them.
    const std::vector<std::vector<std::vector<int>>> aShapes = {
        {{0, 1, 2, 3}, {2, 3, 4, 5}}, {{0, 1, 2}, {3, 4, 5}}, {{0, 1, 2, 3, 4}, {5, 0, 2}}};
    // The three shapes give the three kinds of faces in turn: two quads, two triangles, and a
    // pentagon with a triangle, which becomes fans.
    for (const std::vector<std::vector<int>> &aPolygons : aShapes)
    {
        SCOPED_TRACE(testing::PrintToString(aPolygons));
        KPqxMesh *pPlain = ImportTestMesh(m_pPqxScene, 6, aPolygons);
        KPqxMesh *pWithUVs = ImportTestMesh(m_pPqxScene, 6, aPolygons);
        // Index 1 is valid for the two values and differs from 0, so an index left behind by
        // mistake would show in the count below.
        std::vector<int> aIndices(size_t(pWithUVs->GetPolygonVertexCount()), 1);
        // Only the very last corner is bad, with 7 where 0 and 1 are allowed, so the indices of
        // the other corners may already be written when it is met.
        aIndices.back() = 7;
        pqxsdk_2012_0::test::PqxAddUVs(pWithUVs, 0, s_eDiffuse, s_eByCorner, s_eIndexed,
                                       {KPqxVector2(0, 0), KPqxVector2(1, 0)}, aIndices);
        PqxImportData cData;
        Scene::LoadData cLoad;
        cData.m_pLoadData = &cLoad;
        std::unique_ptr<Mesh> pPlainMesh(cData.ImportedMesh(pPlain));
        std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pWithUVs));
        ASSERT_NE(pPlainMesh, nullptr);
        ASSERT_NE(pMesh, nullptr);
        // Both meshes report to the same load data. A single message therefore also shows that the
        // mesh without a UV element reports nothing.
        EXPECT_EQ(cLoad.DiagnosticMessages(), QStringList{s_sIncompleteUVs});
        EXPECT_FALSE(pMesh->HasTC());
        EXPECT_EQ(ImportedFaces(*pMesh), ImportedFaces(*pPlainMesh));
        EXPECT_EQ(ImportedFakeFlags(*pMesh), ImportedFakeFlags(*pPlainMesh));
        const bool bQuads = pMesh->Type() == Topology::typeQuad;
        unsigned iSet = 0;
        // Every corner of every face is read, through the accessor that fits the mesh type, and
        // any index other than 0 is counted.
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < pMesh->SideCount(); ++k)
                iSet += (bQuads ? pMesh->QuadTCI(f, k) : pMesh->TriangleTCI(f, k)) != 0;
        EXPECT_EQ(iSet, 0u);
    }
}

TEST_F(PqxMeshImport, TextureCoordinatesFollowTheCornersAndTheirValues)
{
    KPqxMesh *pPqxMesh = ImportTestMesh(m_pPqxScene, 4, {{0, 1, 2, 3}});
    // The values are named out of order and twice each, so a mesh that numbered its corners 0 to
    // 3, or built one coordinate per corner, would fail.
    pqxsdk_2012_0::test::PqxAddUVs(pPqxMesh, 0, s_eDiffuse, s_eByCorner, s_eIndexed,
                                   {KPqxVector2(0.1, 0.2), KPqxVector2(0.9, 0.3)}, {1, 0, 0, 1});
    std::unique_ptr<Mesh> pMesh(m_cData.ImportedMesh(pPqxMesh));
    ASSERT_NE(pMesh, nullptr);
    ASSERT_EQ(pMesh->TCCount(), 2u);
    // The SDK's doubles are narrowed to float, and the expected values go through the same cast so
    // that they can be compared exactly.
    EXPECT_EQ(pMesh->VertexTC(0).u, float(0.1));
    EXPECT_EQ(pMesh->VertexTC(1).v, float(0.3));
    const unsigned aExpected[] = {1, 0, 0, 1};
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_EQ(pMesh->QuadTCI(0, k), aExpected[k]) << k;
}

TEST_F(PqxMeshImport, EveryFaceCornerTakesTheUVItsElementNamesForThatPolygonCorner)
{
    // Random quad meshes and mixed meshes (fans) under every mapping and reference mode with
    // valid indices: each face corner's coordinate is the one the element gives its polygon
    // corner on its own.
    std::mt19937 cRandom(365);
    for (const int iMapping : {s_eByPoint, s_eByCorner})
        for (const int iReference : {s_eDirect, s_eIndexed})
            for (const bool bQuads : {true, false})
            {
                SCOPED_TRACE(testing::Message() << iMapping << " " << iReference << (bQuads ? " quads" : " mixed"));
                constexpr int iPoints = 30;
                std::vector<KPqxVector4> aPoints;
                for (int i = 0; i < iPoints; ++i)
                    aPoints.emplace_back(double(i % 6), double(i / 6), 0.0);
                std::vector<std::vector<int>> aPolygons;
                int iCorners = 0;
                for (int p = 0; p < 40; ++p)
                {
                    // Mixed polygons have three to six corners, since the remainder lies between 0
                    // and 3. Corners are drawn independently, so a polygon may name a point twice.
                    const int iSize = bQuads ? 4 : 3 + int(cRandom() % 4);
                    std::vector<int> aPolygon;
                    for (int c = 0; c < iSize; ++c)
                        aPolygon.push_back(int(cRandom() % iPoints));
                    aPolygons.push_back(aPolygon);
                    iCorners += iSize;
                }
                KPqxMesh *pPqxMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, "TestMesh");
                // The number of items the element has to cover: one per point, or one per polygon
                // corner.
                const int iItems = iMapping == s_eByPoint ? iPoints : iCorners;
                // Direct mapping needs a value for each item, while indexed mapping lets all items
                // share 7 values.
                const int iValues = iReference == s_eIndexed ? 7 : iItems;
                std::vector<KPqxVector2> aValues;
                // With 40 quads mapped directly by corner there are 160 values and u runs up to
                // 1.59, past the tile. Such coordinates are kept, and only the indices are
                // compared here.
                for (int v = 0; v < iValues; ++v)
                    aValues.emplace_back(0.01 * v, 0.5);
                std::vector<int> aIndices;
                // The loop does not run at all for direct mapping, which leaves the index list
                // empty.
                for (int i = 0; iReference == s_eIndexed && i < iItems; ++i)
                    aIndices.push_back(int(cRandom() % unsigned(iValues)));
                const auto *pUVs =
                    pqxsdk_2012_0::test::PqxAddUVs(pPqxMesh, 0, s_eDiffuse, iMapping, iReference, aValues, aIndices);
                PqxImportData cData;
                std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pPqxMesh));
                ASSERT_NE(pMesh, nullptr);
                ASSERT_EQ(pMesh->TCCount(), unsigned(iValues));
                // Counts faces across polygons. A quad takes one face, a polygon of n corners
                // takes n - 2.
                unsigned f = 0;
                for (int p = 0; p < int(aPolygons.size()); ++p)
                {
                    // Compares the coordinate index stored at corner k of a face with the one
                    // UVIndex works out from the element for corner iCorner of polygon p. The two
                    // corner numbers differ inside a fan.
                    const auto fExpect = [&](unsigned iFace, unsigned k, int iCorner) {
                        const unsigned iTC = bQuads ? pMesh->QuadTCI(iFace, k) : pMesh->TriangleTCI(iFace, k);
                        EXPECT_EQ(int(iTC), MeshImporter::UVIndex(pPqxMesh, pUVs, p, iCorner)) << p << " " << iCorner;
                    };
                    if (bQuads)
                    {
                        for (unsigned k = 0; k < 4; ++k)
                            fExpect(f, k, int(k));
                        ++f;
                        continue;
                    }
                    // Triangle j of a fan joins corners 0, j - 1 and j. A pentagon gives (0, 1,
                    // 2), (0, 2, 3) and (0, 3, 4), which takes f three faces on.
                    for (int j = 2; j < int(aPolygons[size_t(p)].size()); ++j, ++f)
                    {
                        fExpect(f, 0, 0);
                        fExpect(f, 1, j - 1);
                        fExpect(f, 2, j);
                    }
                }
                // The faces expected from the polygons must use up the mesh's faces exactly, with
                // none left over.
                EXPECT_EQ(f, pMesh->FaceCount());
            }
}

TEST_F(PqxMeshImport, ALargeMeshGetsEveryFaceWithItsCornersCoordinatesAndFakeMarks)
{
    // Enough polygons and points for the faces to be written on several threads: every face
    // must take its polygon's corners, their coordinates and its fake mark in polygon order,
    // with UV indices and without (whose faces are copied by a loop of their own).
    std::mt19937 cRandom(272);
    constexpr int iPoints = 90000, iPolygons = 80000;
    std::vector<KPqxVector4> aPoints;
    for (int i = 0; i < iPoints; ++i)
        aPoints.emplace_back(double(i % 300), double(i / 300), 0.0);
    // Quads; polygons of three to six corners; pairs of a triangle and a pentagon, four corners
    // a polygon as quads have.
    for (const int iShape : {4, 0, 8})
        for (const bool bUVs : {true, false})
        {
            // The shape number is 4 for quads, 0 for random sizes and 8 for pairs whose sizes add
            // up to 8.
            const bool bQuads = iShape == 4;
            SCOPED_TRACE(std::string(iShape == 4 ? "quads" : iShape == 0 ? "mixed" : "triangles and pentagons") +
                         (bUVs ? " with UVs" : ""));
            std::vector<std::vector<int>> aPolygons;
            std::vector<int> aIndices;
            for (int p = 0; p < iPolygons; ++p)
            {
                // An even polygon draws 3 or 5 corners and the odd one after it takes the rest of
                // 8, so 3 is followed by 5 and 5 by 3. The total is 320000 corners, the same as
                // for 80000 quads, so the total alone cannot tell the two shapes apart. The last
                // polygon is read only for odd p, when the list is not empty.
                const int iPairedSize = p % 2 == 0 ? 3 + 2 * int(cRandom() % 2) : 8 - int(aPolygons.back().size());
                const int iSize = iShape == 4 ? 4 : iShape == 8 ? iPairedSize : 3 + int(cRandom() % 4);
                std::vector<int> aPolygon;
                for (int c = 0; c < iSize; ++c)
                {
                    aPolygon.push_back(int(cRandom() % iPoints));
                    // One UV index per corner, in corner order over the whole mesh. The list is
                    // filled in both cases but given to the mesh only when it has UVs.
                    aIndices.push_back(int(cRandom() % 1000));
                }
                aPolygons.push_back(aPolygon);
            }
            KPqxMesh *pPqxMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, "TestMesh");
            std::vector<KPqxVector2> aValues;
            for (int v = 0; v < 1000; ++v)
                aValues.emplace_back(0.001 * v, 0.5);
            if (bUVs)
                pqxsdk_2012_0::test::PqxAddUVs(pPqxMesh, 0, s_eDiffuse, s_eByCorner, s_eIndexed, aValues, aIndices);
            PqxImportData cData;
            std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pPqxMesh));
            ASSERT_NE(pMesh, nullptr);
            ASSERT_EQ(pMesh->VertexCount(), unsigned(iPoints));
            ASSERT_EQ(pMesh->TCCount(), bUVs ? 1000u : 0u);
            // Mismatches are added up and checked once after the loop, so a fault that touches
            // many faces gives one failure and not thousands.
            int iDiffering = 0;
            // iCorner is the place of the current polygon's first corner in the mesh-wide index
            // list.
            unsigned f = 0, iCorner = 0;
            for (const std::vector<int> &aPolygon : aPolygons)
            {
                const int iSize = int(aPolygon.size());
                // The bound on f keeps the accessors inside the mesh should it have fewer faces
                // than the polygons call for.
                for (int j = 2; j < iSize && f < pMesh->FaceCount(); ++j, ++f)
                {
                    // The polygon corners that the face's corners come from: 0, 1, 2, 3 for a
                    // quad, and 0, j - 1, j for a triangle of a fan, for j = 4 that is 0, 3, 4.
                    // The fourth entry is never read for triangles, as SideCount ends the loop at
                    // three.
                    const int aCorners[4] = {0, bQuads ? 1 : j - 1, bQuads ? 2 : j, 3};
                    for (unsigned k = 0; k < pMesh->SideCount(); ++k)
                    {
                        const int c = aCorners[k];
                        const unsigned iVertex = bQuads ? pMesh->QuadIndex(f, k) : pMesh->TriangleIndex(f, k);
                        const unsigned iTC = bQuads ? pMesh->QuadTCI(f, k) : pMesh->TriangleTCI(f, k);
                        // Adds one when the vertex or, with UVs, the coordinate index is wrong.
                        // For a polygon starting at corner 7, its corner 2 is looked up at 9.
                        iDiffering += iVertex != unsigned(aPolygon[size_t(c)]) ||
                                      (bUVs && iTC != unsigned(aIndices[iCorner + unsigned(c)]));
                    }
                    // A triangle is fake from the second of its fan on, that is from j = 3. Quads
                    // must have no mark.
                    iDiffering += pMesh->IsFakeTriangle(f) != (!bQuads && j > 2);
                    // A quad is one face, so one pass is enough. The break skips the loop's own
                    // step of f, which is made up for below.
                    if (bQuads)
                        break;
                }
                if (bQuads)
                    ++f;
                // Moves on by the polygon's own size, whatever number of faces it became.
                iCorner += unsigned(iSize);
            }
            EXPECT_EQ(f, pMesh->FaceCount());
            EXPECT_EQ(iDiffering, 0);
            // A sample of the points is enough here: every 997th is compared, with z given as 0
            // because the grid is flat.
            for (int k = 0; k < iPoints; k += 997)
                EXPECT_EQ(pMesh->VertexPosition(unsigned(k)),
                          Vector(float(aPoints[size_t(k)][0]), float(aPoints[size_t(k)][1]), 0.0f));
        }
}

TEST_F(PqxMeshImport, ALargeMeshWithOneBadPolygonIsRefusedWithItsReport)
{
    // Polygons of three to six corners, enough for the faces to be written on several threads,
    // one of them spoilt near the start or near the end: the mesh is refused with the report of
    // what is wrong, the missing corners reported before a corner outside the points.
    const QString sDegenerate =
        QStringLiteral("Mesh contains degenerate polygons with fewer than 3 edges.\nIt cannot be imported into Kalvex.\n");
    const QString sOutside = QStringLiteral(
        "Mesh TestMesh has polygon vertices outside its control points. It cannot be imported into Kalvex.\n");
    constexpr int iPoints = 90000, iPolygons = 80000;
    std::vector<KPqxVector4> aPoints;
    for (int i = 0; i < iPoints; ++i)
        aPoints.emplace_back(double(i % 300), double(i / 300), 0.0);
    struct BadRow
    {
        const char *m_pCase;
        // The place at which the bad polygon replaces a random one.
        int m_iPolygon;
        // The corners of the bad polygon. The valid points are 0 to 89999, so iPoints itself is
        // the first index outside them.
        std::vector<int> m_aBad;
        QString m_sReport;
    };
    for (const BadRow &cRow : {BadRow{"two corners near the start", 5, {0, 1}, sDegenerate},
                               BadRow{"two corners near the end", iPolygons - 10, {0, 1}, sDegenerate},
                               BadRow{"no corner near the end", iPolygons - 1, {}, sDegenerate},
                               BadRow{"a point outside near the end", iPolygons - 10, {0, 1, iPoints}, sOutside}})
    {
        SCOPED_TRACE(cRow.m_pCase);
        // The seed is set again for each row, so the rows share one mesh and differ only in the
        // bad polygon.
        std::mt19937 cRandom(273);
        std::vector<std::vector<int>> aPolygons;
        for (int p = 0; p < iPolygons; ++p)
        {
            std::vector<int> aPolygon(size_t(3 + cRandom() % 4));
            for (int &c : aPolygon)
                c = int(cRandom() % iPoints);
            // The random polygon is drawn even where it is replaced, which keeps the polygons
            // after it the same in every row.
            aPolygons.push_back(p == cRow.m_iPolygon ? cRow.m_aBad : aPolygon);
        }
        KPqxMesh *pPqxMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, "TestMesh");
        PqxImportData cData;
        Scene::LoadData cLoad;
        cData.m_pLoadData = &cLoad;
        MeshImporter *pImporter = cData.Importer<MeshImporter>(pPqxMesh);
        std::unique_ptr<Node> pMesh(pImporter->Get(pPqxMesh, cData));
        EXPECT_EQ(pMesh, nullptr);
        // The exact list shows that the cause is reported once, followed by the fatal line,
        // wherever the bad polygon lies.
        EXPECT_EQ(cLoad.DiagnosticMessages(), (QStringList{cRow.m_sReport, s_sFatal}));
    }
}

TEST_F(PqxMeshImport, NormalsByCornerOrAgainstTheWindingAreRebuiltPerControlPoint)
{
    struct NormalRow
    {
        const char *m_pCase;
        // Read only when there are normals to add; the row without any leaves it at 0.
        int m_iMapping;
        std::vector<KPqxVector4> m_aNormals;
        Vector m_cSecond; ///< the normal vertex 1 gets
    };
    // The triangle's points run counter-clockwise seen from +z, so a normal rebuilt from the
    // winding points along +z.
    const Vector cUp(0, 0, 1);
    for (const NormalRow &cRow : {
             NormalRow{"none", 0, {}, cUp},
             NormalRow{"by corner", s_eByCorner, {KPqxVector4(1, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 0, 0)}, cUp},
             NormalRow{"against the winding", s_eByPoint,
                       {KPqxVector4(0, 0, -1), KPqxVector4(0, 0, -1), KPqxVector4(0, 0, -1)}, cUp},
             // One normal agrees with the winding: the file's normals are kept as they are.
             NormalRow{"kept", s_eByPoint, {KPqxVector4(0, 0, 1), KPqxVector4(1, 0, 0), KPqxVector4(0, 0, 1)},
                       Vector(1, 0, 0)},
         })
    {
        SCOPED_TRACE(cRow.m_pCase);
        PqxImportData cData;
        KPqxMesh *pPqxMesh = ImportTestMesh(m_pPqxScene, 3, {{0, 1, 2}});
        // With an empty list the mesh gets no normal element at all, which is a different case
        // from an element with too few values.
        if (!cRow.m_aNormals.empty())
            pqxsdk_2012_0::test::PqxAddNormals(pPqxMesh, 0, cRow.m_iMapping, s_eDirect, cRow.m_aNormals);
        std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pPqxMesh));
        ASSERT_NE(pMesh, nullptr);
        for (unsigned k = 0; k < 3; ++k)
        {
            const Vector cNormal = pMesh->VertexNormal(k);
            // Only vertex 1 differs between the rows. In the last row its (1, 0, 0) can come only
            // from the file, while a rebuilt normal would point up.
            const Vector cExpected = k == 1 ? cRow.m_cSecond : cUp;
            EXPECT_NEAR(cNormal.x, cExpected.x, 1e-3) << k;
            EXPECT_NEAR(cNormal.y, cExpected.y, 1e-3) << k;
            EXPECT_NEAR(cNormal.z, cExpected.z, 1e-3) << k;
        }
    }
}

TEST_F(PqxMeshImport, TheWindingCheckOfALargeMeshAddsEveryPolygonOfItsFirstPoints)
{
    // A grid of quads, large enough for its faces to be written on several threads, whose
    // first point is named again by a raised polygon at the very end. The file's normals
    // disagree with the winding everywhere but at point 0, which holds either the mean of all
    // its corners or that of the grid's corner alone: only the first is kept, as the SDK's own
    // check over every polygon says, and only when the polygon at the end is added too.
    constexpr int iSide = 300, iRow = iSide + 1;
    std::vector<KPqxVector4> aPoints;
    for (int y = 0; y <= iSide; ++y)
        for (int x = 0; x <= iSide; ++x)
            aPoints.emplace_back(double(x), double(y), 0.0);
    // The index of the first raised point, 90601, taken before the four points are appended behind
    // the grid.
    const int iRaised = int(aPoints.size());
    for (const KPqxVector4 &cRaised : {KPqxVector4(0.0, -1.0, 1.0), KPqxVector4(-1.0, -1.0, 2.0), KPqxVector4(-1.0, 0.0, 1.0),
                                       KPqxVector4(-0.5, 0.5, 1.0)})
        aPoints.push_back(cRaised);
    std::vector<std::vector<int>> aGrid;
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x < iSide; ++x)
        {
            // The corners go counter-clockwise seen from +z, like the polygons of the other tests.
            // The first quad is 0, 1, 302, 301.
            const int v = y * iRow + x;
            aGrid.push_back({v, v + 1, v + 1 + iRow, v + iRow});
        }
    /// Point 0's normal rebuilt from the polygons.
    const auto fFirstNormal = [&](const std::vector<std::vector<int>> &aPolygons) {
        KPqxMesh *pMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, "Reference");
        pMesh->ComputeControlPointNormals(false);
        return pMesh->GetLayer(0)->GetNormals()->GetDirectArray().GetAt(0);
    };
    struct EndRow
    {
        const char *m_pCase;
        std::vector<int> m_aEnd; ///< the raised polygon naming point 0
        // Whether the mesh gets UVs as well, so that quads are tested both with and without them.
        bool m_bUVs;
    };
    for (const EndRow &cRow : {EndRow{"quads", {0, iRaised, iRaised + 1, iRaised + 2}, false},
                               EndRow{"quads with UVs", {0, iRaised, iRaised + 1, iRaised + 2}, true},
                               EndRow{"fans", {0, iRaised, iRaised + 1, iRaised + 2, iRaised + 3}, false}})
    {
        // The raised polygon comes last, so a check that stops early or loses its final share of
        // the polygons misses it.
        std::vector<std::vector<int>> aPolygons = aGrid;
        aPolygons.push_back(cRow.m_aEnd);
        const KPqxVector4 cWhole = fFirstNormal(aPolygons), cGridOnly = fFirstNormal(aGrid);
        // If the two normals were nearly the same, the cases below could not be told apart, so the
        // test insists on a clear distance first.
        ASSERT_GT((cWhole - cGridOnly).Length(), 0.1) << cRow.m_pCase;
        for (const bool bWhole : {true, false})
        {
            SCOPED_TRACE(std::string(cRow.m_pCase) + (bWhole ? ", all corners" : ", the grid's corner"));
            KPqxMesh *pPqxMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, "TestMesh");
            // A normal along x lies in the plane of the grid, at a right angle to the winding's
            // direction, and so does not count as agreeing with it.
            std::vector<KPqxVector4> aNormals(aPoints.size(), KPqxVector4(1, 0, 0));
            aNormals[0] = bWhole ? cWhole : cGridOnly;
            pqxsdk_2012_0::test::PqxAddNormals(pPqxMesh, 0, s_eByPoint, s_eDirect, aNormals);
            if (cRow.m_bUVs)
                pqxsdk_2012_0::test::PqxAddUVs(pPqxMesh, 0, s_eDiffuse, s_eByPoint, s_eDirect,
                                               std::vector<KPqxVector2>(aPoints.size(), KPqxVector2(0.5, 0.5)));
            // The SDK's own answer is checked before the import, to be sure that the mesh really
            // is the case the row is meant to be.
            ASSERT_EQ(pPqxMesh->CheckNormalsCounterClockwise(), bWhole);
            PqxImportData cData;
            std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pPqxMesh));
            ASSERT_NE(pMesh, nullptr);
            EXPECT_EQ(pMesh->HasTC(), cRow.m_bUVs);
            // A grid point inside: (1, 0, 0) from the file when kept, along z when rebuilt.
            const Vector cInside = pMesh->VertexNormal(unsigned(5 * iRow + 5));
            EXPECT_NEAR(cInside.x, bWhole ? 1.0f : 0.0f, 1e-3);
            // Only the size of z is compared, so a rebuilt normal may point either way along the
            // axis.
            EXPECT_NEAR(std::fabs(cInside.z), bWhole ? 0.0f : 1.0f, 1e-3);
        }
    }
}

TEST_F(PqxMeshImport, TheUVSetIsTheFirstWithValuesByLayerThenByTextureType)
{
    KPqxMesh *pMesh = ImportTestMesh(m_pPqxScene, 3, {{0, 1, 2}});
    // A mesh without any UV element and a null mesh both give null.
    EXPECT_EQ(MeshImporter::FindUVSet(pMesh), nullptr);
    EXPECT_EQ(MeshImporter::FindUVSet(nullptr), nullptr);
    // Layer 0 is made without UVs first, so the search has to pass over a layer that exists but
    // has none.
    pqxsdk_2012_0::test::PqxMeshLayer(pMesh, 0);
    pqxsdk_2012_0::test::PqxAddUVs(pMesh, 1, s_eDiffuse, s_eByCorner, s_eDirect, {KPqxVector2(0, 0)}, {}, "later layer");
    pqxsdk_2012_0::test::PqxAddUVs(pMesh, 2, 20, s_eByCorner, s_eDirect, {KPqxVector2(0, 0)}, {}, "last layer");
    // Layers 1 and 2 both hold values here, and the lower layer wins.
    EXPECT_STREQ(MeshImporter::FindUVSet(pMesh)->GetName(), "later layer");
    // This set lies in the first layer but has no values, so it is skipped. The next one, in the
    // same layer under another texture type, then comes before the sets of the later layers.
    pqxsdk_2012_0::test::PqxAddUVs(pMesh, 0, s_eDiffuse, s_eByCorner, s_eDirect, {}, {}, "empty");
    pqxsdk_2012_0::test::PqxAddUVs(pMesh, 0, 30, s_eByCorner, s_eDirect, {KPqxVector2(0, 0)}, {}, "type 30");
    EXPECT_STREQ(MeshImporter::FindUVSet(pMesh)->GetName(), "type 30");
    // Type 17 is added after type 30 and still wins, so the order is that of the types and not
    // that in which the sets were added.
    pqxsdk_2012_0::test::PqxAddUVs(pMesh, 0, 17, s_eByCorner, s_eDirect, {KPqxVector2(0, 0)}, {}, "type 17");
    EXPECT_STREQ(MeshImporter::FindUVSet(pMesh)->GetName(), "type 17");
}

TEST_F(PqxMeshImport, UVsCrossingATileAreKeptAndReportedUnderTheFirstNodeOrTheMeshName)
{
    struct TileRow
    {
        const char *m_pCase;
        double m_fLow, m_fHigh;
        const char *m_pNode; ///< the node holding the mesh, or null
        QStringList m_aMessages;
    };
    // The first square reaches from 0.2 to 1.0, and a coordinate of exactly 1.0 still counts as
    // inside. The others reach from 0.5 to 1.5 and so cross the border at 1.
    for (const TileRow &cRow : {TileRow{"inside, borders included", 0.2, 1.0, "Holder", {}},
                                TileRow{"crossing, held by a node", 0.5, 1.5, "Holder", {TileMessage("Holder")}},
                                TileRow{"crossing, held by none", 0.5, 1.5, nullptr, {TileMessage("TestMesh")}}})
    {
        SCOPED_TRACE(cRow.m_pCase);
        PqxImportData cData;
        Scene::LoadData cLoad;
        cData.m_pLoadData = &cLoad;
        KPqxMesh *pPqxMesh = ImportTestMesh(m_pPqxScene, 4, {{0, 1, 2, 3}});
        AddSquareUVs(pPqxMesh, cRow.m_fLow, cRow.m_fHigh);
        if (cRow.m_pNode)
        {
            pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, nullptr, cRow.m_pNode, pPqxMesh);
            // A second node shares the mesh. The report must name the first node, and must appear
            // once and not once per node.
            pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, nullptr, "Second", pPqxMesh);
        }
        std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pPqxMesh));
        ASSERT_NE(pMesh, nullptr);
        // Crossing a tile leads only to a message: all four coordinates are still there.
        EXPECT_EQ(pMesh->TCCount(), 4u);
        EXPECT_EQ(cLoad.DiagnosticMessages(), cRow.m_aMessages);
    }
}

TEST_F(PqxMeshImport, ALargeMeshIsReportedForATileCrossingWhereverItsFaceIs)
{
    // Enough polygons for the faces to be written on several threads. Every corner's UV lies in
    // the tile [0, 1] x [0, 1] but the crossing polygon's third; the report must follow the
    // tile check of the kept coordinates, wherever the polygon is and whatever the faces' kind.
    struct CrossRow
    {
        const char *m_pCase;
        int m_iSize; ///< corners of every polygon; 0 for polygons of three to five
        int m_iCrossing; ///< the polygon whose third corner leaves the tile, or -1
        double m_fCrossingU; ///< that corner's u
        bool m_bReported;
    };
    // Large enough to put the crossing polygon at the start, in the middle or at the very end of
    // the work.
    constexpr int iPolygons = 70000;
    // In the border row 1.0 + 1e-12 is above 1 as a double, but floats near 1 lie about 1e-7
    // apart, so it becomes exactly 1.0 and is not reported. The check therefore has to use the
    // narrowed values. The -0.25 crosses at the lower border, the other reported rows at the upper
    // one.
    const CrossRow aRows[] = {
        {"quads within their tiles", 4, -1, 0.0, false},
        {"quads, the first crossing", 4, 0, 1.5, true},
        {"quads, the last crossing", 4, iPolygons - 1, 1.5, true},
        {"quads, a corner on the border once made float", 4, 40000, 1.0 + 1e-12, false},
        {"triangles, one in the middle crossing", 3, 33333, -0.25, true},
        {"polygons of three to five, one crossing", 0, 65000, 2.0, true},
    };
    // The generator is not seeded again between rows, so adding or reordering rows changes the
    // meshes of those after them.
    std::mt19937 cRandom(365);
    for (const CrossRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        std::vector<KPqxVector4> aPoints;
        for (int i = 0; i < 1000; ++i)
            aPoints.emplace_back(double(i % 40), double(i / 40), 0.0);
        std::vector<std::vector<int>> aPolygons;
        std::vector<KPqxVector2> aValues;
        for (int p = 0; p < iPolygons; ++p)
        {
            // Sizes of 3 to 5 leave every polygon with a third corner, so the crossing always
            // finds its place.
            const int iSize = cRow.m_iSize != 0 ? cRow.m_iSize : 3 + int(cRandom() % 3);
            std::vector<int> aPolygon;
            for (int c = 0; c < iSize; ++c)
            {
                aPolygon.push_back(int(cRandom() % 1000));
                // The other coordinates run from 0 to 0.999, inside the tile, so the one chosen
                // corner alone decides the result. With a crossing polygon of -1 no corner is
                // chosen.
                const double u = p == cRow.m_iCrossing && c == 2 ? cRow.m_fCrossingU : 0.001 * double(cRandom() % 1000);
                aValues.emplace_back(u, 0.001 * double(cRandom() % 1000));
            }
            aPolygons.push_back(aPolygon);
        }
        KPqxMesh *pPqxMesh = pqxsdk_2012_0::test::PqxMeshFromPolygons(m_pPqxScene, aPoints, aPolygons, "TestMesh");
        // Direct mapping by corner takes the values in the order in which the loop above collected
        // them, one for each corner of the mesh.
        pqxsdk_2012_0::test::PqxAddUVs(pPqxMesh, 0, s_eDiffuse, s_eByCorner, s_eDirect, aValues);
        PqxImportData cData;
        Scene::LoadData cLoad;
        cData.m_pLoadData = &cLoad;
        std::unique_ptr<Mesh> pMesh(cData.ImportedMesh(pPqxMesh));
        ASSERT_NE(pMesh, nullptr);
        ASSERT_EQ(pMesh->TCCount(), unsigned(aValues.size()));
        // The check is run again on the finished mesh and has to agree with the report made during
        // the import.
        EXPECT_EQ(MeshImporter::UVsWithinTiles(pMesh.get()), !cRow.m_bReported);
        // No node holds this mesh, so the report carries the mesh's own name, and it appears only
        // once.
        EXPECT_EQ(cLoad.DiagnosticMessages(), cRow.m_bReported ? QStringList{TileMessage("TestMesh")} : QStringList{});
    }
}

} // namespace kalvex::test::pqxmeshimport
