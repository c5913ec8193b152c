// Meshes as SDK polygon meshes: control points and their order, the renumbering of a partial
// selection, n-sided faces, the UV set, the material assignment per mesh or per UV tile, the
// tile warning, the progress run and failures; and the two material exporters on their own.
#include "../PqxFaceTCs.h"
#include "PqxExportFixture.h"

#include "PqxBridge/Exporters/ExportedPolygons.h"
#include "PqxBridge/Exporters/MaterialExporter.h"
#include "PqxBridge/Exporters/MeshExporter.h"
#include "PqxBridge/Exporters/PtexMaterialExporter.h"

#include "Material.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "TC.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "foundation/XTransformation.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ProgressBar.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test::pqxmeshes {

namespace {

/// A standard material with a chosen number of texture tiles.
class TiledPqxMaterial : public KVStandardMaterial
{
public:
    // Every instance is named "paint", and the names the tests expect are built from it:
    // "paint_u1_v1" for a tile, "head_paint" for a material made per mesh.
    explicit TiledPqxMaterial(unsigned iTiles) : m_iTiles(iTiles) { SetName(QStringLiteral("paint")); }
    unsigned TextureTileCount() const override { return m_iTiles; }

private:
    unsigned m_iTiles;
};

/// A mesh exporter whose material lookup throws.
class ThrowingPqxMeshExporter : public kalvex::MeshExporter
{
public:
    // What is thrown is a plain int, so a handler for std::exception alone would not stop it; the
    // failure test relies on the export catching it and returning null.
    Material *MeshMaterial(const Mesh &) override { throw 1; }
};

/// The scene assembly reduced to the meshes it was given.
class PqxMeshSceneExporter : public PqxExporter
{
public:
    // The list holds const pointers while Export takes a mutable mesh, hence the cast. The
    // exported mesh is not looked at here, so a test using this class judges the run by its log
    // and messages.
    void ExportScene(PqxExportOptions &cContext) override
    {
        for (uint32_t i = 0; i < m_aMeshes.ItemCount(); ++i)
            cContext.MeshExporterFor(m_aMeshes[i])->Export(const_cast<Mesh *>(m_aMeshes[i]), &cContext);
    }
};

/// The corners of a unit square inside the tile (u, v), as a quad's four coordinates.
std::vector<TC> PqxTileSquare(float u, float v)
{
    // The margin of 0.1 keeps the corners off the tile borders, so the tile is never ambiguous:
    // (1, 0) gives u 1.1 to 1.9 and v 0.1 to 0.9. The corners run around the square in order,
    // starting at the low one.
    return {TC(u + 0.1f, v + 0.1f), TC(u + 0.9f, v + 0.1f), TC(u + 0.9f, v + 0.9f), TC(u + 0.1f, v + 0.9f)};
}

// Only the selected bit is touched; the other state bits of a face keep their values. Each number
// in aFaces must be below the face count.
void SelectOnlyPqxFaces(Mesh &cMesh, const std::vector<unsigned> &aFaces)
{
    // AddPqxGeometry selects every face, so the selection has to be emptied before the wanted
    // faces are marked.
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        cMesh.FaceState(f) &= static_cast<unsigned char>(~Topology::stateSelected);
    for (unsigned f : aFaces)
        cMesh.FaceState(f) |= Topology::stateSelected;
}

// Reads the material element of layer 0, which must exist. The result has a single entry when one
// material covers the mesh, and one entry per polygon when materials go by polygon.
std::vector<int> PqxMaterialIndices(const pqxsdk_2012_0::KPqxMesh &cMesh)
{
    std::vector<int> aIndices;
    const pqxsdk_2012_0::KPqxLayerElementMaterial *pElement = cMesh.GetLayer(0)->GetMaterials();
    for (int i = 0; i < pElement->GetIndexArray().GetCount(); ++i)
        aIndices.push_back(pElement->GetIndexArray().GetAt(i));
    return aIndices;
}

// The order is the node's own, because the numbers from PqxMaterialIndices are positions in this
// list.
QStringList PqxNodeMaterialNames(const pqxsdk_2012_0::KPqxNode &cNode)
{
    QStringList aNames;
    for (int i = 0; i < cNode.GetMaterialCount(); ++i)
        aNames << QString::fromUtf8(cNode.GetMaterial(i)->GetName());
    return aNames;
}

// Builds geometries in the application scene, exports their levels through the context and keeps
// the materials alive. Tests reach the latest geometry with m_aGeometries.back(), so the order of
// the Add calls matters to them.
class PqxMeshExportFixture : public PqxNodeExportFixture
{
protected:
    void TearDown() override
    {
        for (XGeometry *pGeometry : m_aGeometries)
            pGeometry->SetMaterial(nullptr);
        PqxNodeExportFixture::TearDown();
    }

    /// A geometry named sName below its own transformation in the scene (or below the one
    /// given), with level 0 from the mesh and every face selected.
    XSubdivisionLevel *AddPqxGeometry(const PlainMesh &cPlain, const QString &sName, XTransformation *pPlacement = nullptr)
    {
        if (!pPlacement)
        {
            // A transformation of its own gives the geometry an SDK node of its own. Tests that
            // need two geometries on one node pass the same placement twice.
            pPlacement = new XTransformation();
            m_cApplicationScene.AddChild(pPlacement);
        }
        auto *pGeometry = new XGeometry();
        pPlacement->AddChild(pGeometry);
        pGeometry->SetName(sName);
        // Starts without a material, so a test that assigns none gets the default grey one.
        pGeometry->SetMaterial(nullptr);
        // The level leaves its unique_ptr because the geometry takes a raw pointer; the fixture
        // keeps no owner for it.
        XSubdivisionLevel *pLevel = MakeLevel(cPlain).release();
        pGeometry->AddLevel(pLevel, false);
        // Fake triangles of n-sided faces are faces here too, so they are selected along with the
        // real ones.
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= Topology::stateSelected;
        m_aGeometries.push_back(pGeometry);
        return pLevel;
    }

    // A failed export comes back as null, which the failure test checks. The exporter is looked up
    // by mesh, and a later lookup for the same mesh reaches the one that did the export, so tests
    // can ask it for vertex indices afterwards.
    pqxsdk_2012_0::KPqxMesh *ExportPqxMesh(Mesh *pMesh)
    {
        return pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxMesh>(
            m_pContext->MeshExporterFor(pMesh)->Export(pMesh, m_pContext.get()));
    }

    // Null for a mesh that is not its node's attribute, as for the first of two levels of one
    // geometry.
    static pqxsdk_2012_0::KPqxNode *PqxNodeOf(const pqxsdk_2012_0::KPqxMesh &cMesh) { return cMesh.GetNode(); }

    /// A material that lives as long as the fixture.
    TiledPqxMaterial &AddPqxMaterial(unsigned iTiles)
    {
        // Each material sits in its own allocation, so the references handed out earlier stay
        // valid when the vector grows.
        m_aMaterials.push_back(std::make_unique<TiledPqxMaterial>(iTiles));
        return *m_aMaterials.back();
    }

    // Owns the materials; the geometries only point at them.
    std::vector<std::unique_ptr<TiledPqxMaterial>> m_aMaterials;
    std::vector<XGeometry *> m_aGeometries;
};

// Serves for positions and normals alike. The first three values come from floats and get a
// tolerance, while the fourth must be exactly 1 in both uses.
void ExpectPqxPoint(const pqxsdk_2012_0::KPqxVector4 &cPoint, const Vector &cExpected)
{
    EXPECT_NEAR(cPoint.GetAt(0), cExpected.x, 1e-6);
    EXPECT_NEAR(cPoint.GetAt(1), cExpected.y, 1e-6);
    EXPECT_NEAR(cPoint.GetAt(2), cExpected.z, 1e-6);
    EXPECT_EQ(cPoint.GetAt(3), 1.0);
}

} // namespace

using MeshExporter = PqxMeshExportFixture;

TEST_F(MeshExporter, AllFacesSelectedOrderThePointsByAValidExternalIndexTable)
{
    struct ExternalRow
    {
        const char *m_pCase;
        std::vector<unsigned> m_aExternal; ///< empty: no table
        // Entry v is the control point at which vertex v must end up.
        std::vector<unsigned> m_aPointOfVertex;
    };
    // A table counts only if it is a permutation of all vertices. {2, 0, 1} puts vertex 0 at
    // control point 2, vertex 1 at 0 and vertex 2 at 1. {0, 1, 7} fails because 7 is not below 3,
    // and {1, 1, 0} because 1 comes twice and 2 is missing; both then keep the mesh's own order as
    // a whole, not just for the bad entries.
    const ExternalRow aRows[] = {
        {"no table", {}, {0, 1, 2}},
        {"a permutation", {2, 0, 1}, {2, 0, 1}},
        {"an index past the count", {0, 1, 7}, {0, 1, 2}},
        {"an index twice", {1, 1, 0}, {0, 1, 2}},
    };
    for (const ExternalRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        const PlainMesh cPlain{{Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 2)}, {{0, 1, 2}}};
        XSubdivisionLevel *pLevel = AddPqxGeometry(cPlain, QStringLiteral("tri"));
        // Three different normals, so a normal stored at the wrong control point shows up.
        const Vector aNormals[] = {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)};
        for (unsigned v = 0; v < 3; ++v)
        {
            pLevel->SetVertexNormal(v, aNormals[v]);
            if (!cRow.m_aExternal.empty())
                pLevel->SetVertexExternalIndex(v, cRow.m_aExternal[v]);
        }
        pqxsdk_2012_0::KPqxMesh *pMesh = ExportPqxMesh(pLevel);
        ASSERT_NE(pMesh, nullptr);
        // Compared with the geometry's present name and not with "tri", since each row adds
        // another geometry of that name to the same scene and names there are kept unique.
        EXPECT_EQ(QString::fromUtf8(pMesh->GetName()), pLevel->Geometry()->Name());
        ASSERT_NE(PqxNodeOf(*pMesh), nullptr);
        EXPECT_EQ(PqxNodeOf(*pMesh)->GetNodeAttribute(), pMesh);
        ASSERT_EQ(pMesh->GetControlPointsCount(), 3);
        const pqxsdk_2012_0::KPqxLayerElementNormal *pNormals = pMesh->GetLayer(0)->GetNormals();
        ASSERT_NE(pNormals, nullptr);
        ASSERT_EQ(pNormals->GetDirectArray().GetCount(), 3);
        for (unsigned v = 0; v < 3; ++v)
        {
            const int c = int(cRow.m_aPointOfVertex[v]);
            ExpectPqxPoint(pMesh->GetControlPointAt(c), cPlain.m_aPositions[v]);
            ExpectPqxPoint(pNormals->GetDirectArray().GetAt(c), pLevel->VertexNormal(v));
            // The polygon corners must go through the same renumbering as the points; otherwise
            // the points would be right and the face wound through the wrong ones.
            EXPECT_EQ(pMesh->GetPolygonVertex(0, int(v)), c);
            EXPECT_EQ(m_pContext->MeshExporterFor(pLevel)->ExportedVertexIndex(v), uint32_t(c));
        }
    }
}

TEST_F(MeshExporter, ALevelWhoseNormalsWereNeverComputedExportsItsSurfaceNormals)
{
    // A cube of quads and a bent grid of triangles, made without computing their normals: the
    // file holds the normals the level computes, not the zeros of its new records.
    PlainMesh cBent = TriangleGrid(3, 2);
    // Bends the flat grid along x, so its normals differ from vertex to vertex: at x 2, y 1 the
    // height is 1 - 0.5 = 0.5.
    for (Vector &p : cBent.m_aPositions)
        p.z = 0.25f * p.x * p.x - 0.5f * p.y;
    const struct
    {
        const char *m_pCase;
        PlainMesh m_cPlain;
    } aRows[] = {{"quads", Cube()}, {"triangles", cBent}};
    for (const auto &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        XSubdivisionLevel *pLevel = AddPqxGeometry(cRow.m_cPlain, QStringLiteral("fresh"));
        // A second level from the same data serves as the reference. Computing the normals on
        // pLevel itself would defeat the test, which needs them untouched before the export.
        std::unique_ptr<XSubdivisionLevel> pComputed = MakeLevel(cRow.m_cPlain);
        pComputed->RecalculateNormals(false);
        pqxsdk_2012_0::KPqxMesh *pMesh = ExportPqxMesh(pLevel);
        ASSERT_NE(pMesh, nullptr);
        const pqxsdk_2012_0::KPqxLayerElementNormal *pNormals = pMesh->GetLayer(0)->GetNormals();
        ASSERT_NE(pNormals, nullptr);
        ASSERT_EQ(pNormals->GetDirectArray().GetCount(), int(pComputed->VertexCount()));
        for (unsigned v = 0; v < pComputed->VertexCount(); ++v)
        {
            const Vector cExpected = pComputed->VertexNormal(v);
            // Guards the comparison below: if the reference normals were zero as well, an export
            // of zeros would pass.
            ASSERT_GT(cExpected.LengthSquare(), 0.9f);
            const pqxsdk_2012_0::KPqxVector4 cNormal = pNormals->GetDirectArray().GetAt(int(v));
            // Exact equality is possible because a float widened to double and narrowed again
            // keeps its value. Control point v is vertex v here, as all faces are selected and
            // there is no external table.
            EXPECT_EQ(float(cNormal.GetAt(0)), cExpected.x);
            EXPECT_EQ(float(cNormal.GetAt(1)), cExpected.y);
            EXPECT_EQ(float(cNormal.GetAt(2)), cExpected.z);
            // The export also leaves the computed normals in the source level, not only in the SDK
            // mesh.
            EXPECT_EQ(pLevel->VertexNormalValue(v), pComputed->VertexNormalValue(v));
        }
    }
}

TEST_F(MeshExporter, APartialSelectionKeepsTheUsedVerticesAndCoordinatesInOrderOfFirstUse)
{
    // Faces 0 and 3 of a 2 × 2 grid: corners 0, 1, 4, 3 and 4, 5, 8, 7; coordinate t of
    // vertex t.
    XSubdivisionLevel *pLevel = AddPqxGeometry(Grid(2, 2), QStringLiteral("grid"));
    pLevel->SetTCCount(9);
    // Each coordinate gets its own u, from 0 to 0.4, so an exported value tells which coordinate
    // it came from while all stay in one tile.
    for (unsigned v = 0; v < 9; ++v)
        pLevel->VertexTC(v) = TC(0.05f * float(v), 0.5f);
    // With coordinate index equal to vertex index, both renumberings must give the same numbers,
    // and one table of expected polygons serves for both.
    for (unsigned f = 0; f < 4; ++f)
        for (unsigned k = 0; k < 4; ++k)
            pLevel->SetQuadTCI(f, k, pLevel->QuadIndex(f, k));
    SelectOnlyPqxFaces(*pLevel, {0, 3});
    // In this namespace MeshExporter is the alias of the fixture that names the test suite, so the
    // exporter class needs its qualified name.
    kalvex::MeshExporter *pExporter = m_pContext->MeshExporterFor(pLevel);
    // BuildMesh is called directly and needs a node to hang the mesh on, so the transformation has
    // to be exported first.
    pqxsdk_2012_0::KPqxNode *pNode = ExportTransformation(pLevel->Geometry()->Transformation());
    ASSERT_NE(pNode, nullptr);
    pqxsdk_2012_0::KPqxMesh *pMesh = pExporter->BuildMesh(*pLevel, *m_pContext, *pNode);
    ASSERT_NE(pMesh, nullptr);
    // Vertex 2 belongs to face 1 alone and gets the marker for vertices left out. Face 0 uses up
    // the numbers 0 to 3 for vertices 0, 1, 4 and 3, so vertex 5, the first new one of face 3,
    // becomes 4.
    EXPECT_EQ(pExporter->ExportedVertexIndex(2), kalvex::MeshExporter::s_iNotExported);
    EXPECT_EQ(pExporter->ExportedVertexIndex(5), 4u);

    // The inverse of the renumbering. Vertex 4 is a corner of both faces but is listed once, at
    // its first use, which leaves 7 points for 8 corners.
    const unsigned aVertexOfPoint[] = {0, 1, 4, 3, 5, 8, 7};
    ASSERT_EQ(pMesh->GetControlPointsCount(), 7);
    for (int c = 0; c < 7; ++c)
        ExpectPqxPoint(pMesh->GetControlPointAt(c), pLevel->VertexPosition(aVertexOfPoint[c]));
    ASSERT_EQ(pMesh->GetPolygonCount(), 2);
    // The second polygon starts with 2 because its first corner, vertex 4, already became point 2
    // in the first polygon.
    const std::vector<std::vector<int>> aPolygons = {{0, 1, 2, 3}, {2, 4, 5, 6}};
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(pMesh->GetPolygonVertex(p, k), aPolygons[size_t(p)][size_t(k)]);
            EXPECT_EQ(pMesh->GetTextureUVIndex(p, k), aPolygons[size_t(p)][size_t(k)]);
        }

    const pqxsdk_2012_0::KPqxLayerElementUV *pUVs = pMesh->GetLayer(0)->GetUVs(pqxsdk_2012_0::KPqxLayerElement::eDIFFUSE_TEXTURES);
    ASSERT_NE(pUVs, nullptr);
    EXPECT_STREQ(static_cast<const char *>(pUVs->GetName()), "uvSet1");
    EXPECT_EQ(pUVs->GetMappingMode(), pqxsdk_2012_0::KPqxLayerElement::eBY_POLYGON_VERTEX);
    EXPECT_EQ(pUVs->GetReferenceMode(), pqxsdk_2012_0::KPqxLayerElement::eINDEX_TO_DIRECT);
    // One index per polygon corner, 2 × 4 = 8, while the direct array holds only 7 values since
    // coordinate 4 is shared.
    EXPECT_EQ(pUVs->GetIndexArray().GetCount(), 8);
    ASSERT_EQ(pUVs->GetDirectArray().GetCount(), 7);
    for (int c = 0; c < 7; ++c)
        EXPECT_NEAR(pUVs->GetDirectArray().GetAt(c).GetAt(0), 0.05 * aVertexOfPoint[c], 1e-6);
}

TEST_F(MeshExporter, AFanOfFakeTrianglesIsOnePolygonAndFakesAfterAnUnselectedTriangleAreLeftOut)
{
    // Two pentagons as fans: the first selected, the second with only its fakes selected.
    PlainMesh cPlain;
    for (int i = 0; i < 10; ++i)
        cPlain.m_aPositions.push_back(Vector(float(i), float(i % 3), 0.0f));
    cPlain.m_aFaces = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}};
    XSubdivisionLevel *pLevel = AddPqxGeometry(cPlain, QStringLiteral("fans"));
    // A pentagon becomes one real triangle followed by two fakes, so the fans are faces 0 to 2 and
    // 3 to 5.
    ASSERT_EQ(pLevel->FaceCount(), 6u);
    // Leaves out face 3, the real triangle of the second fan. Its fakes 4 and 5 have no polygon to
    // extend and must neither start one nor be added to the first pentagon.
    SelectOnlyPqxFaces(*pLevel, {0, 1, 2, 4, 5});
    // The count made from the level alone has to agree with the mesh built later: 1 polygon and 5
    // polygon corners.
    const ExportedPolygonCounts cCounts = CountExportedPolygons(*pLevel);

    pqxsdk_2012_0::KPqxMesh *pMesh = ExportPqxMesh(pLevel);
    ASSERT_NE(pMesh, nullptr);
    ASSERT_EQ(pMesh->GetPolygonCount(), 1);
    // Three corners from the real triangle and one more from each of the two fakes.
    ASSERT_EQ(pMesh->GetPolygonSize(0), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pMesh->GetPolygonVertex(0, k), k);
    // The five vertices of the second pentagon are not exported either, although two of its
    // triangles are selected.
    EXPECT_EQ(pMesh->GetControlPointsCount(), 5);
    EXPECT_EQ(cCounts.m_iPolygons, unsigned(pMesh->GetPolygonCount()));
    EXPECT_EQ(cCounts.m_iPolygonVertices, unsigned(pMesh->GetPolygonVertexCount()));
}

TEST_F(MeshExporter, AMeshWithoutCoordinatesHasNoUVSetAndTheDefaultMaterial)
{
    XSubdivisionLevel *pLevel = AddPqxGeometry(Grid(2, 1), QStringLiteral("bare"));
    pqxsdk_2012_0::KPqxMesh *pMesh = ExportPqxMesh(pLevel);
    ASSERT_NE(pMesh, nullptr);
    // No empty UV element is made; the SDK mesh then reports -1 for each corner, which is checked
    // next.
    EXPECT_EQ(pMesh->GetLayer(0)->GetUVs(pqxsdk_2012_0::KPqxLayerElement::eDIFFUSE_TEXTURES), nullptr);
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(pMesh->GetTextureUVIndex(p, k), -1);
    const pqxsdk_2012_0::KPqxLayerElementMaterial *pMaterials = pMesh->GetLayer(0)->GetMaterials();
    ASSERT_NE(pMaterials, nullptr);
    EXPECT_STREQ(static_cast<const char *>(pMaterials->GetName()), "Materials");
    EXPECT_EQ(pMaterials->GetMappingMode(), pqxsdk_2012_0::KPqxLayerElement::eALL_SAME);
    EXPECT_EQ(PqxMaterialIndices(*pMesh), std::vector<int>{0});
    EXPECT_EQ(PqxNodeMaterialNames(*PqxNodeOf(*pMesh)), QStringList{QStringLiteral("DefaultGreyMaterial")});
}

TEST_F(MeshExporter, MaterialsAreAssignedPerMeshOrPerUVTile)
{
    struct MaterialRow
    {
        const char *m_pCase;
        bool m_bTwoTiles;
        bool m_bMaterial;
        unsigned m_iStatus;
        int m_iMapping;
        std::vector<int> m_aIndices;
        // The expected materials in the node's order, which is the order the faces first need
        // them.
        QStringList m_aNodeMaterials;
    };
    // In "two tiles" the first face lies in u 1..2, so "paint_u2_v1" takes slot 0, the middle face
    // adds "paint_u1_v1" as slot 1 and the last face reuses slot 0: {0, 1, 0}. A status other than
    // 0 wins over the tiles and gives one material named after the geometry. Without a material,
    // two tiles still end in the single grey one.
    const MaterialRow aRows[] = {
        {"one tile", false, true, 0, pqxsdk_2012_0::KPqxLayerElement::eALL_SAME, {0}, {"paint"}},
        {"two tiles", true, true, 0, pqxsdk_2012_0::KPqxLayerElement::eBY_POLYGON, {0, 1, 0},
         {"paint_u2_v1", "paint_u1_v1"}},
        {"two tiles painted per face", true, true, 2, pqxsdk_2012_0::KPqxLayerElement::eALL_SAME, {0},
         {"<geometry>_paint"}},
        {"two tiles without material", true, false, 0, pqxsdk_2012_0::KPqxLayerElement::eALL_SAME, {0},
         {"DefaultGreyMaterial"}},
        {"one tile, per-face status 1", false, true, 1, pqxsdk_2012_0::KPqxLayerElement::eALL_SAME, {0},
         {"<geometry>_paint"}},
    };
    for (const MaterialRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        TearDown();
        SetUp();
        // Three quads in a row; with two tiles the first and last lie in u 1..2.
        XSubdivisionLevel *pLevel = AddPqxGeometry(Grid(3, 1), QStringLiteral("tiles"));
        std::vector<TC> aCorners;
        for (float u : cRow.m_bTwoTiles ? std::vector<float>{1, 0, 1} : std::vector<float>{0, 0, 0})
            for (const TC &cTC : PqxTileSquare(u, 0))
                aCorners.push_back(cTC);
        // Takes four corners for each of the three quads, face after face, 12 in all.
        SetPqxFaceTCs(*pLevel, aCorners);
        pLevel->SetPtexcanvasStatus(cRow.m_iStatus);
        TiledPqxMaterial &cMaterial = AddPqxMaterial(cRow.m_bTwoTiles ? 2 : 1);
        if (cRow.m_bMaterial)
            m_aGeometries.back()->SetMaterial(&cMaterial);

        pqxsdk_2012_0::KPqxMesh *pMesh = ExportPqxMesh(pLevel);
        ASSERT_NE(pMesh, nullptr);
        EXPECT_EQ(pMesh->GetLayer(0)->GetMaterials()->GetMappingMode(), cRow.m_iMapping);
        EXPECT_EQ(pMesh->GetLayer(0)->GetMaterials()->GetReferenceMode(), pqxsdk_2012_0::KPqxLayerElement::eINDEX_TO_DIRECT);
        EXPECT_EQ(PqxMaterialIndices(*pMesh), cRow.m_aIndices);
        // "<geometry>" stands for the geometry's name, which the scene keeps unique.
        QStringList aExpected = cRow.m_aNodeMaterials;
        aExpected.replaceInStrings(QStringLiteral("<geometry>"), pLevel->Geometry()->Name());
        EXPECT_EQ(PqxNodeMaterialNames(*PqxNodeOf(*pMesh)), aExpected);
        EXPECT_FALSE(m_pContext->m_bProblems);
    }
}

TEST_F(MeshExporter, TileIndicesNameTheNodesMaterialsWhenTheNodeHoldsOthersAlready)
{
    // Two geometries below one transformation hang on one SDK node: the grey material of the
    // first comes before the tile materials of the second.
    auto *pPlacement = new XTransformation();
    m_cApplicationScene.AddChild(pPlacement);
    XSubdivisionLevel *pPlain = AddPqxGeometry(Grid(1, 1), QStringLiteral("plain"), pPlacement);
    XSubdivisionLevel *pTiled = AddPqxGeometry(Grid(2, 1), QStringLiteral("tiled"), pPlacement);
    std::vector<TC> aCorners = PqxTileSquare(0, 0);
    for (const TC &cTC : PqxTileSquare(1, 0))
        aCorners.push_back(cTC);
    SetPqxFaceTCs(*pTiled, aCorners);
    TiledPqxMaterial &cMaterial = AddPqxMaterial(2);
    m_aGeometries.back()->SetMaterial(&cMaterial);

    // The plain geometry has to go first: its grey material then holds slot 0 of the shared node.
    ASSERT_NE(ExportPqxMesh(pPlain), nullptr);
    pqxsdk_2012_0::KPqxMesh *pMesh = ExportPqxMesh(pTiled);
    ASSERT_NE(pMesh, nullptr);
    const QStringList aExpected = {QStringLiteral("DefaultGreyMaterial"), QStringLiteral("paint_u1_v1"),
                                   QStringLiteral("paint_u2_v1")};
    EXPECT_EQ(PqxNodeMaterialNames(*PqxNodeOf(*pMesh)), aExpected);
    // Counted from the tile materials alone, the indices would be {0, 1}; the slot already taken
    // shifts them by one.
    EXPECT_EQ(PqxMaterialIndices(*pMesh), (std::vector<int>{1, 2}));
}

TEST_F(MeshExporter, TheLastLevelOfAGeometryIsTheNodesMeshTheOthersStayUnattached)
{
    XSubdivisionLevel *pFirst = AddPqxGeometry(Grid(1, 1), QStringLiteral("levels"));
    XSubdivisionLevel *pSecond = MakeLevel(Grid(2, 1)).release();
    m_aGeometries.back()->AddLevel(pSecond, false);
    // AddPqxGeometry selected only the faces of the first level, so those of the added level are
    // selected here.
    for (unsigned f = 0; f < pSecond->FaceCount(); ++f)
        pSecond->FaceState(f) |= Topology::stateSelected;
    pqxsdk_2012_0::KPqxMesh *pFirstMesh = ExportPqxMesh(pFirst);
    pqxsdk_2012_0::KPqxMesh *pSecondMesh = ExportPqxMesh(pSecond);
    ASSERT_NE(pFirstMesh, nullptr);
    ASSERT_NE(pSecondMesh, nullptr);
    ASSERT_NE(PqxNodeOf(*pSecondMesh), nullptr);
    EXPECT_EQ(PqxNodeOf(*pSecondMesh)->GetNodeAttribute(), pSecondMesh);
    EXPECT_EQ(PqxNodeOf(*pFirstMesh), nullptr);
    // The first mesh has no node but still exists in the SDK scene beside the second.
    EXPECT_EQ(m_pScene->GetGeometryCount(), 2);
}

TEST_F(MeshExporter, AFaceAcrossATileBorderWarnsAndAQuadMeshEndsWithTheHeadsUp)
{
    struct BorderRow
    {
        const char *m_pCase;
        bool m_bQuads;
        bool m_bHeadsUp;
    };
    for (const BorderRow &cRow : {BorderRow{"quads", true, true}, BorderRow{"triangles", false, false}})
    {
        SCOPED_TRACE(cRow.m_pCase);
        TearDown();
        SetUp();
        // The message count below must cover this row alone.
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        // The first face runs from u 0.9 to 1.1; the second lies in u 2..3.
        XSubdivisionLevel *pLevel = AddPqxGeometry(cRow.m_bQuads ? Grid(2, 1) : TriangleGrid(1, 1), QStringLiteral("edge"));
        std::vector<TC> aCorners;
        if (cRow.m_bQuads)
            aCorners = {TC(0.9f, 0.1f), TC(1.1f, 0.1f), TC(1.1f, 0.9f), TC(0.9f, 0.9f)};
        else
            aCorners = {TC(0.9f, 0.1f), TC(1.1f, 0.1f), TC(1.1f, 0.9f)};
        for (const TC &cTC : PqxTileSquare(2, 0))
            aCorners.push_back(cTC);
        // Trims the list to one coordinate per face corner. Two triangles need 6 of the 7
        // gathered, so the last corner of the square is dropped; two quads need all 8.
        aCorners.resize(pLevel->FaceCount() * pLevel->SideCount());
        SetPqxFaceTCs(*pLevel, aCorners);
        TiledPqxMaterial &cMaterial = AddPqxMaterial(2);
        m_aGeometries.back()->SetMaterial(&cMaterial);
        // Text logged while the scene was put together must not count as the export's warning.
        m_cLog.Clear();

        PqxMeshSceneExporter cExporter;
        // The list needs its slot before SetMesh can fill it.
        cExporter.SetMeshCount(1);
        cExporter.SetMesh(0, pLevel);
        Manager();
        cExporter.Export(m_cTemp.path() + QStringLiteral("/edge.pqx"), QString());
        // The border warning is due for both kinds of mesh; only the on-screen message depends on
        // the faces being quads.
        EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Warning: uv values cross tile boundary.\n")));
        EXPECT_EQ(m_cServices.m_cInterface.m_aHUDMessages.size(), cRow.m_bHeadsUp ? 1u : 0u);
    }
}

TEST_F(MeshExporter, ProgressEndsOnEveryWayOutAndAFailedMaterialLeavesNoMesh)
{
    XSubdivisionLevel *pBuilt = AddPqxGeometry(Grid(1, 1), QStringLiteral("built"));
    XSubdivisionLevel *pFailed = AddPqxGeometry(Grid(2, 1), QStringLiteral("failed"));
    XSubdivisionLevel *pThrown = AddPqxGeometry(Grid(1, 1), QStringLiteral("thrown"));
    // The kernel's progress run on a bar of the test's own.
    GuiApplication();
    GUI::ProgressBar cBar(nullptr);
    detail::CurrentMainWindowParts().m_pProgressBar = &cBar;
    // Clears the global pointer on every way out, including the early return of a failed ASSERT.
    // It is declared after cBar and so destroyed before it, which means the pointer never outlives
    // the bar.
    struct PqxBarEnd
    {
        ~PqxBarEnd() { detail::CurrentMainWindowParts().m_pProgressBar = nullptr; }
    } cBarEnd;
    // The bar must be finished in each case, while the step count tells how far the run came: 5
    // for a whole export, 4 when a material cannot be had, 3 when the material lookup throws.
    const auto ExpectRunOver = [&](int64_t iSteps) {
        EXPECT_EQ(cBar.maximum(), 5);
        EXPECT_TRUE(cBar.IsFinished());
        EXPECT_EQ(detail::s_cProgressState.m_iCount, iSteps);
    };

    ASSERT_NE(ExportPqxMesh(pBuilt), nullptr);
    ExpectRunOver(5);

    // A tile material that cannot be had: the material is kept for faces painted per face.
    std::vector<TC> aCorners = PqxTileSquare(0, 0);
    for (const TC &cTC : PqxTileSquare(1, 0))
        aCorners.push_back(cTC);
    SetPqxFaceTCs(*pFailed, aCorners);
    TiledPqxMaterial &cMaterial = AddPqxMaterial(2);
    pFailed->Geometry()->SetMaterial(&cMaterial);
    // Asking for the per-face exporter ties the material to it. This must come before the export,
    // which needs tile materials for this mesh because its faces lie in two tiles and its status
    // is not set.
    ASSERT_NE(m_pContext->PtexMaterialExporterFor(&cMaterial), nullptr);
    // Taken before the failures, so a half-built mesh left behind by either of them would raise
    // the count.
    const int iGeometries = m_pScene->GetGeometryCount();
    EXPECT_EQ(ExportPqxMesh(pFailed), nullptr);
    ExpectRunOver(4);
    EXPECT_EQ(m_pScene->GetGeometryCount(), iGeometries) << "the half-built mesh is gone";

    // An exception in the build, raised where the material is looked up.
    ASSERT_NE(m_pContext->ExporterFor<ThrowingPqxMeshExporter>(pThrown), nullptr);
    EXPECT_EQ(ExportPqxMesh(pThrown), nullptr);
    ExpectRunOver(3);
    EXPECT_EQ(m_pScene->GetGeometryCount(), iGeometries);
    EXPECT_TRUE(m_pContext->m_bProblems);
}

using MaterialExporter = PqxMeshExportFixture;

TEST_F(MaterialExporter, FacesShareTheFirstRecordedTileThatHoldsThem)
{
    TiledPqxMaterial &cMaterial = AddPqxMaterial(2);
    kalvex::MaterialExporter *pExporter = m_pContext->MaterialExporterFor(&cMaterial);
    struct TileRow
    {
        const char *m_pCase;
        TC m_cLow, m_cHigh;
        // The position of the tile in the exporter's records, not a number worked out from u and
        // v.
        unsigned m_iTile;
        const char *m_pName;
    };
    // The rows share one exporter and depend on their order. An area at u 1.0 fits tiles 1 and 2
    // alike and goes to the earlier record, 0. Names count from 1 upwards, so u 3.2 gives u4,
    // while u -0.8 gives u-1 with no u0 between. The last row finds the record made by the row
    // before it.
    const TileRow aRows[] = {
        {"first tile", TC(0.2f, 0.2f), TC(0.8f, 0.8f), 0, "paint_u1_v1"},
        {"second tile", TC(1.2f, 0.2f), TC(1.8f, 0.8f), 1, "paint_u2_v1"},
        {"on the shared edge", TC(1.0f, 0.5f), TC(1.0f, 0.6f), 0, "paint_u1_v1"},
        {"below zero", TC(-0.8f, 0.2f), TC(-0.2f, 0.8f), 2, "paint_u-1_v1"},
        {"along the bottom border", TC(3.2f, 0.0f), TC(3.8f, 0.0f), 3, "paint_u4_v1"},
        {"above the bottom border", TC(3.2f, 0.5f), TC(3.8f, 0.5f), 3, "paint_u4_v1"},
    };
    for (const TileRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        MaterialPlacement cPlacement;
        // u and v become x and y of the box; z is not a texture direction and just spans 0 to 1.
        cPlacement.m_cArea = AxisAlignedBoundingBox(Vector(cRow.m_cLow.u, cRow.m_cLow.v, 0.0f),
                                                    Vector(cRow.m_cHigh.u, cRow.m_cHigh.v, 1.0f));
        // A value no row expects, so an index that is never written is noticed.
        unsigned iTile = 99;
        pqxsdk_2012_0::KPqxObject *pSdkMaterial = pExporter->ExportMaterial(&cMaterial, m_pContext.get(), cPlacement, &iTile);
        ASSERT_NE(pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(pSdkMaterial), nullptr);
        EXPECT_EQ(iTile, cRow.m_iTile);
        EXPECT_STREQ(pSdkMaterial->GetName(), cRow.m_pName);
    }
    // Six areas but four records: the shared edge and the last row each reuse one.
    EXPECT_EQ(pExporter->Records().ItemCount(), 4u);

    // Not a material: null and no record.
    Node cPlain;
    EXPECT_EQ(pExporter->ExportMaterial(&cPlain, m_pContext.get(), MaterialPlacement{}, nullptr), nullptr);
    EXPECT_EQ(pExporter->Records().ItemCount(), 4u);
}

TEST_F(MaterialExporter, APerFaceMaterialIsMadeOncePerMesh)
{
    XSubdivisionLevel *pFirst = AddPqxGeometry(Grid(1, 1), QStringLiteral("head"));
    XSubdivisionLevel *pSecond = AddPqxGeometry(Grid(1, 1), QStringLiteral("body"));
    TiledPqxMaterial &cMaterial = AddPqxMaterial(1);
    PtexMaterialExporter *pExporter = m_pContext->PtexMaterialExporterFor(&cMaterial);
    MaterialPlacement cFirst, cSecond;
    // The mesh in the placement decides which material is returned: the same mesh gives the same
    // object, another mesh a new one.
    cFirst.m_pMesh = pFirst;
    cSecond.m_pMesh = pSecond;
    pqxsdk_2012_0::KPqxObject *pMade = pExporter->ExportMaterial(&cMaterial, m_pContext.get(), cFirst, nullptr);
    ASSERT_NE(pMade, nullptr);
    // The geometry's name comes first, then the material's, which keeps the two meshes' materials
    // apart by name.
    EXPECT_STREQ(pMade->GetName(), "head_paint");
    EXPECT_EQ(pExporter->ExportMaterial(&cMaterial, m_pContext.get(), cFirst, nullptr), pMade);
    pqxsdk_2012_0::KPqxObject *pOther = pExporter->ExportMaterial(&cMaterial, m_pContext.get(), cSecond, nullptr);
    ASSERT_NE(pOther, nullptr);
    EXPECT_STREQ(pOther->GetName(), "body_paint");
    // The exporter remembers the mesh of its latest call, not of its first.
    EXPECT_EQ(pExporter->CurrentMesh(), pSecond);
    Node cPlain;
    // An exporter can be had even for a node that is no material; the refusal comes from
    // ExportMaterial, as null.
    EXPECT_EQ(m_pContext->PtexMaterialExporterFor(&cPlain)->ExportMaterial(&cPlain, m_pContext.get(), cFirst, nullptr),
              nullptr);
}

} // namespace kalvex::test::pqxmeshes
