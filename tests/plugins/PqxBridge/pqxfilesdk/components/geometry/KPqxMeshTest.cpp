// The mesh: building polygons with their material, texture and UV indices, reading them back,
// polygon-vertex values through every mapping and reference, removing polygons with their layer
// items, bad polygons, the test box, copy and reset.
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_test {

using Element = KPqxLayerElement;

// Copies the items out through GetAt into a plain vector, so that a whole layer array can be
// compared with a literal in one expectation. A failed comparison then prints both lists. An empty
// array gives an empty vector.
template <typename T>
std::vector<T> Items(const KPqxLayerElementArrayTemplate<T> &pArray)
{
    std::vector<T> lItems;
    for (int i = 0; i < pArray.GetCount(); ++i)
        lItems.push_back(pArray.GetAt(i));
    return lItems;
}

// The fixture of most tests here: one empty mesh owned by the manager of the base class.
// GoogleTest makes a new fixture object for each test, so polygons and layers built in one test
// never reach the next.
class PqxMesh : public ManagedObjects
{
protected:
    // The base class is constructed before the member initialisers run, so mManager is there when
    // the mesh is created.
    PqxMesh()
        : mMesh(KPqxMesh::Create(mManager, "mesh"))
    {
    }
    /// Each polygon begun with (-1, -1, group) and its control points added without UVs.
    static void Build(KPqxMesh &pMesh, std::initializer_list<std::initializer_list<int>> pPolygons)
    {
        // Groups count up from 0 within one call, so on a fresh mesh a polygon's group equals its
        // index. After a removal the group still tells which polygon it was: of three polygons,
        // the last keeps group 2 when it moves to index 1.
        int lGroup = 0;
        for (const auto &lPolygon : pPolygons) {
            // The material and texture arguments are -1, so no material or texture element comes
            // into being through these polygons. Layer 0 does, and several tests rely on finding
            // it after a call of Build.
            pMesh.BeginPolygon(-1, -1, lGroup++, true);
            for (int lPoint : lPolygon)
                pMesh.AddPolygon(lPoint);
            pMesh.EndPolygon();
        }
    }
    // Reads one polygon corner by corner. For a polygon index out of range GetPolygonSize answers
    // -1, the loop does not run and the result is empty.
    static std::vector<int> Polygon(const KPqxMesh &pMesh, int pPolygon)
    {
        std::vector<int> lPoints;
        for (int i = 0; i < pMesh.GetPolygonSize(pPolygon); ++i)
            lPoints.push_back(pMesh.GetPolygonVertex(pPolygon, i));
        return lPoints;
    }
    // The whole mesh as nested lists of control points, in polygon order. Groups, starts and layer
    // items are not part of it, so tests check those on their own.
    static std::vector<std::vector<int>> Polygons(const KPqxMesh &pMesh)
    {
        std::vector<std::vector<int>> lPolygons;
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p)
            lPolygons.push_back(Polygon(pMesh, p));
        return lPolygons;
    }

    // Created through the manager and never deleted by the fixture.
    KPqxMesh *mMesh;
};

TEST_F(PqxMesh, RebuildsPolygonsInPlaceAsTriangles)
{
    // Reset and appended triangles give the mesh that clearing and appending each triangle as
    // a polygon gives; both the mesh growing and shrinking.
    const int lCorners[] = {0, 1, 2, 2, 3, 0, 4, 2, 1};
    // Build leaves 2 polygons with 7 polygon vertices. Three triangles need 3 and 9, so the mesh
    // grows; one triangle needs 1 and 3, so it shrinks.
    for (const int lTriangles : {3, 1}) {
        // The mesh to compare with: it gets the same starting polygons, then goes the longer way
        // of clearing and appending one triangle at a time.
        KPqxMesh *lPlain = KPqxMesh::Create(mManager, "plain");
        for (KPqxMesh *lMesh : {mMesh, lPlain})
            Build(*lMesh, {{0, 1, 2, 3}, {3, 2, 4}});
        // The reset takes the polygon count and the polygon-vertex count to come, yet the mesh
        // reports no polygons until AppendTriangles fills them in.
        ASSERT_TRUE(mMesh->ResetPolygons(lTriangles, 3 * lTriangles));
        EXPECT_EQ(mMesh->GetPolygonCount(), 0);
        mMesh->AppendTriangles(lCorners, lTriangles);
        lPlain->ClearPolygons();
        // Triangle t takes the corners 3t to 3t + 2, so the second one is (2, 3, 0).
        for (int t = 0; t < lTriangles; ++t)
            lPlain->AppendPolygonVertices(lCorners + 3 * t, 3);
        EXPECT_EQ(Polygons(*mMesh), Polygons(*lPlain));
        // Every start must be a multiple of 3, and the groups 0 and 1 given by Build must be gone:
        // appended triangles have group -1, even where they take the place of an old polygon.
        for (int p = 0; p < lTriangles; ++p) {
            EXPECT_EQ(mMesh->GetPolygonVertexStart(p), 3 * p);
            EXPECT_EQ(mMesh->GetPolygonGroup(p), -1);
        }
        // A null corner array or a negative count appends nothing and leaves the triangles already
        // there alone.
        mMesh->AppendTriangles(nullptr, 2);
        mMesh->AppendTriangles(lCorners, -1);
        EXPECT_EQ(mMesh->GetPolygonCount(), lTriangles);
        // The next pass calls Build on this mesh again and expects to begin with just those two
        // polygons, so the triangles have to go first.
        mMesh->ClearPolygons();
        lPlain->Destroy();
    }
}

TEST_F(PqxMesh, BuildsAndReadsPolygons)
{
    struct Case
    {
        const char *mWhat;
        std::vector<int> mPoints;
        bool mTriangles;
    };
    // A mesh without polygons counts as a triangle mesh, as no polygon contradicts it.
    for (const Case &c : {Case{"triangle", {0, 1, 2}, true}, Case{"quadrilateral", {0, 1, 2, 3}, false},
                          Case{"empty", {}, true}}) {
        SCOPED_TRACE(c.mWhat);
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, c.mWhat);
        // The empty case must not even begin a polygon, since it expects a polygon count of 0.
        if (!c.mPoints.empty()) {
            lMesh->BeginPolygon(-1, -1, -1, true);
            for (int lPoint : c.mPoints)
                lMesh->AddPolygon(lPoint, -1);
            lMesh->EndPolygon();
        }
        const int lSize = int(c.mPoints.size());
        EXPECT_EQ(lMesh->GetPolygonCount(), lSize ? 1 : 0);
        EXPECT_EQ(lMesh->GetPolygonVertexCount(), lSize);
        EXPECT_EQ(lMesh->IsTriangleMesh(), c.mTriangles);
        // Reads out of range answer -1. The index equal to the count is the first one outside: 1
        // for the meshes with one polygon, 0 for the empty one.
        EXPECT_EQ(lMesh->GetPolygonSize(-1), -1);
        EXPECT_EQ(lMesh->GetPolygonSize(lMesh->GetPolygonCount()), -1);
        // For the empty case this asks for corner 0 of a polygon 0 that does not exist; for the
        // others it asks one past the last corner.
        EXPECT_EQ(lMesh->GetPolygonVertex(0, lSize), -1);
        EXPECT_EQ(lMesh->GetPolygonVertex(0, -1), -1);
        EXPECT_EQ(lMesh->GetPolygonGroup(-1), -1);
        // The vertex array is null exactly when there are no polygon vertices, so a caller has to
        // check before reading through it.
        EXPECT_EQ(lMesh->GetPolygonVertices() == nullptr, lSize == 0);
        if (lSize) {
            EXPECT_EQ(lMesh->GetPolygonSize(0), lSize);
            EXPECT_EQ(Polygon(*lMesh, 0), c.mPoints);
        }
    }

    // Sizes 3, 4 and 3 put the starts at 0, 3 and 7. The start of polygon 3 is -1 and not the
    // total of 10, so it can't serve as an end marker.
    Build(*mMesh, {{0, 1, 2}, {2, 1, 3, 4}, {4, 3, 5}});
    EXPECT_EQ(mMesh->GetPolygonVertexStart(0), 0);
    EXPECT_EQ(mMesh->GetPolygonVertexStart(1), 3);
    EXPECT_EQ(mMesh->GetPolygonVertexStart(2), 7);
    EXPECT_EQ(mMesh->GetPolygonVertexStart(3), -1);
    EXPECT_EQ(mMesh->GetPolygonGroup(2), 2);
    // The vertices lie one after the other as 0 1 2 | 2 1 3 4 | 4 3 5. Item 8 is the second corner
    // of polygon 2, control point 3.
    EXPECT_EQ(mMesh->GetPolygonVertices()[8], 3);
    EXPECT_EQ(mMesh->GetLayerCount(), 1) << "beginning a polygon makes layer 0";
}

// An index array as files store it (each polygon's last vertex as ~v) builds what beginning a
// polygon before the first index and after each last vertex, and adding every vertex, builds:
// from an empty mesh or after polygons built before, with or without layer 0's elements that
// record an item per polygon. Written into the room an empty mesh prepares for them and read
// there, the indices build the same.
TEST_F(PqxMesh, AddingAnIndexArrayBuildsWhatPolygonByPolygonBuilds)
{
    // The reference way of building. A new polygon begins only if another index follows, so an
    // array ending on a closed polygon leaves no empty one behind. {0, 1, ~2, 2, 3} gives (0, 1,
    // 2) and the polygon (2, 3), which simply stays as far as it got.
    const auto lOneByOne = [](KPqxMesh &pMesh, const std::vector<int32_t> &pIndices) {
        if (!pIndices.empty())
            pMesh.BeginPolygon(-1, -1, -1, true);
        for (size_t i = 0; i < pIndices.size(); ++i) {
            // A negative index is the complement of the vertex: ~2 is stored as -3, and ~(-3)
            // gives 2 again. Complement rather than negation lets vertex 0 end a polygon too, as
            // -1.
            pMesh.AddPolygon(pIndices[i] < 0 ? ~pIndices[i] : pIndices[i], -1);
            if (pIndices[i] < 0 && i + 1 < pIndices.size())
                pMesh.BeginPolygon(-1, -1, -1, true);
        }
    };
    // Flattens what the meshes must agree on into one list: layer and polygon counts, start, size
    // and group per polygon, the vertices and the recorded indices. Two meshes are then compared
    // by a single expectation.
    const auto lState = [](const KPqxMesh &pMesh) {
        std::vector<int> lState{pMesh.GetLayerCount(), pMesh.GetPolygonCount()};
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p)
            lState.insert(lState.end(), {pMesh.GetPolygonVertexStart(p), pMesh.GetPolygonSize(p),
                                         pMesh.GetPolygonGroup(p)});
        // For a mesh without polygon vertices the pointer is null and the count 0, which makes an
        // empty range and inserts nothing.
        lState.insert(lState.end(), pMesh.GetPolygonVertices(),
                      pMesh.GetPolygonVertices() + pMesh.GetPolygonVertexCount());
        KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
        for (const bool lFound : {pMesh.GetMaterialIndices(&lIndices),
                                  pMesh.GetTextureIndices(&lIndices, Element::eDIFFUSE_TEXTURES)}) {
            // An element that isn't there is written as -2, so it can't be mistaken for one whose
            // index array is empty, which writes 0.
            lState.push_back(lFound ? lIndices->GetCount() : -2);
            if (lFound)
                for (const int lIndex : Items(*lIndices))
                    lState.push_back(lIndex);
        }
        return lState;
    };
    // What the mesh holds before the indices arrive. The last state sets up a texture element but
    // builds no polygon, so the mesh still counts as empty while it must record an item per
    // polygon.
    enum class Before
    {
        eNothing,
        ePolygons,
        eMaterialsByPolygon,
        eTexturesByPolygon
    };
    // The small arrays cover no index at all, closed polygons only, polygons of a single vertex,
    // an array ending in an open polygon, and the largest possible vertex: ~2147483647 is the
    // lowest 32-bit value.
    std::vector<std::vector<int32_t>> lArrays = {
        {}, {0, 1, ~2}, {0, 1, 2, ~3, 3, 2, ~4}, {~0, ~1, 5, ~6}, {0, 1, ~2, 2, 3}, {7}, {~0}, {0, ~2147483647}};
    // Arrays long enough to be split over threads: polygons of random sizes ending on the last
    // index or left open, one polygon running over several ranges, and every index a polygon.
    std::mt19937 lRandom(272);
    // The generator has a fixed seed and its raw output is reduced with %, not through a
    // distribution. The standard fixes that output, so the arrays are the same on every platform.
    for (const bool lEndsLast : {true, false}) {
        std::vector<int32_t> lIndices;
        // Whole polygons of 1 to 7 vertices are added until the length reaches 300000, so the
        // array may run over it by up to 6.
        while (lIndices.size() < 300000) {
            const int lSize = 1 + int(lRandom() % 7);
            for (int k = 0; k < lSize; ++k)
                lIndices.push_back(int32_t(lRandom() % 1000));
            lIndices.back() = ~lIndices.back();
        }
        // Complementing the last index a second time restores the plain vertex, which leaves the
        // last polygon open.
        if (!lEndsLast)
            lIndices.back() = ~lIndices.back();
        lArrays.push_back(lIndices);
    }
    // The first polygon has 200002 vertices, the 200000 threes and then 4 and 5. After it come (6,
    // 7) and the open polygon (8).
    std::vector<int32_t> lLongFirst(200000, 3);
    lLongFirst.insert(lLongFirst.end(), {4, ~5, 6, ~7, 8});
    lArrays.push_back(lLongFirst);
    // Index i is stored as ~i, so each of the 100000 polygons has one vertex, and polygon i starts
    // at i.
    std::vector<int32_t> lSingles(100000);
    for (size_t i = 0; i < lSingles.size(); ++i)
        lSingles[i] = ~int32_t(i);
    lArrays.push_back(lSingles);
    for (const Before lBefore : {Before::eNothing, Before::ePolygons, Before::eMaterialsByPolygon,
                                 Before::eTexturesByPolygon})
        for (const std::vector<int32_t> &lIndices : lArrays) {
            SCOPED_TRACE(testing::Message() << "state " << int(lBefore) << ", " << lIndices.size() << " indices");
            // The same indices go in three ways: as one array, vertex by vertex, and through the
            // prepared room. The second mesh is the measure for the other two.
            KPqxMesh *lMeshes[3] = {KPqxMesh::Create(mManager, "bulk"), KPqxMesh::Create(mManager, "one by one"),
                                    KPqxMesh::Create(mManager, "in place")};
            for (KPqxMesh *lMesh : lMeshes) {
                // With three polygon vertices already in the mesh, the starts of all the new
                // polygons shift by 3, and the vertices have to be appended behind the old ones.
                if (lBefore == Before::ePolygons)
                    Build(*lMesh, {{4, 5, 6}});
                // The element is set up before the triangle is built, so it holds that polygon's
                // item before the array adds its own.
                if (lBefore == Before::eMaterialsByPolygon) {
                    lMesh->InitMaterialIndices(Element::eBY_POLYGON);
                    Build(*lMesh, {{4, 5, 6}});
                }
                if (lBefore == Before::eTexturesByPolygon)
                    lMesh->InitTextureIndices(Element::eBY_POLYGON, Element::eDIFFUSE_TEXTURES);
            }
            lMeshes[0]->AddPolygons(lIndices.data(), int(lIndices.size()));
            lOneByOne(*lMeshes[1], lIndices);
            EXPECT_EQ(lState(*lMeshes[0]), lState(*lMeshes[1]));
            // Only a mesh without polygons or polygon vertices prepares a room, and none for
            // no indices.
            const int lCount = int(lIndices.size());
            // The room is memory of the mesh itself. The caller writes the stored indices there,
            // complements included, and AddPolygonsInPlace then turns them into polygons where
            // they lie.
            int *lRoom = lMeshes[2]->PreparePolygonVertexRoom(lCount);
            // The texture state counts as empty here, as layers and elements don't stand in the
            // way of a room; only polygons and their vertices do.
            const bool lEmpty = lBefore == Before::eNothing || lBefore == Before::eTexturesByPolygon;
            ASSERT_EQ(lRoom != nullptr, lEmpty && lCount > 0);
            if (lRoom) {
                EXPECT_EQ(lMeshes[2]->GetPolygonVertexRoom(), lCount);
                std::memcpy(lRoom, lIndices.data(), lIndices.size() * sizeof(int32_t));
                lMeshes[2]->AddPolygonsInPlace(lCount);
                EXPECT_EQ(lState(*lMeshes[2]), lState(*lMeshes[1]));
                // Reading uses the room up, so a second read would need a new one.
                EXPECT_EQ(lMeshes[2]->GetPolygonVertexRoom(), 0);
            }
        }
    // A room dropped, or read for another count, leaves the mesh without polygon vertices.
    for (const int lRead : {-1, 2, 4}) {
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "dropped");
        int *lRoom = lMesh->PreparePolygonVertexRoom(3);
        ASSERT_NE(lRoom, nullptr);
        EXPECT_EQ(lMesh->PreparePolygonVertexRoom(3), nullptr) << "one room at a time";
        std::memcpy(lRoom, std::vector<int32_t>{0, 1, ~2}.data(), 3 * sizeof(int32_t));
        if (lRead < 0)
            lMesh->DropPolygonVertexRoom();
        else
            lMesh->AddPolygonsInPlace(lRead);
        EXPECT_EQ(lMesh->GetPolygonVertexCount(), 0);
        EXPECT_EQ(lMesh->GetPolygonCount(), 0);
        EXPECT_EQ(lMesh->GetPolygonVertexRoom(), 0);
    }
    // The indices need no alignment of their own.
    const unsigned char lBytes[] = {0, 1, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF};
    // The count is in indices and not in bytes: 2 covers the eight bytes after the one skipped.
    mMesh->AddPolygons(lBytes + 1, 2);
    EXPECT_EQ(Polygons(*mMesh), (std::vector<std::vector<int>>{{1, 2}}));
}

TEST_F(PqxMesh, VerticesBeforeAnyPolygonAreIgnored)
{
    // With no polygon begun there is nothing to append to, so the vertex is dropped and its UV
    // index with it.
    mMesh->AddPolygon(3, 7);
    EXPECT_EQ(mMesh->GetPolygonVertexCount(), 0);
    EXPECT_EQ(mMesh->GetPolygonVertices(), nullptr);
    EXPECT_EQ(mMesh->GetLayerCount(), 0) << "nor does the UV index make a layer";
    Build(*mMesh, {{0, 1, 2}});
    EXPECT_EQ(Polygon(*mMesh, 0), (std::vector<int>{0, 1, 2}));
    // A UV index while the mesh has no layer drops the whole call; one without goes in.
    mMesh->RemoveAllLayers();
    mMesh->AddPolygon(5, 1);
    EXPECT_EQ(Polygon(*mMesh, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mMesh->GetLayerCount(), 0);
    // EndPolygon was called in Build, and still the vertex goes to polygon 0: a vertex is appended
    // to the last polygon until the next one begins. Removing the layers has not touched the
    // polygons either.
    mMesh->AddPolygon(5);
    EXPECT_EQ(Polygon(*mMesh, 0), (std::vector<int>{0, 1, 2, 5}));
}

TEST_F(PqxMesh, MaterialAndTextureIndicesFollowTheirModes)
{
    // Set up by polygon before the first one begins, the element then takes each polygon's
    // material index as it comes, 0 and 1.
    mMesh->InitMaterialIndices(Element::eBY_POLYGON);
    mMesh->BeginPolygon(0);
    mMesh->BeginPolygon(1);
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    ASSERT_TRUE(mMesh->GetMaterialIndices(&lIndices));
    EXPECT_EQ(Items(*lIndices), (std::vector<int>{0, 1}));

    // Without the set-up the first polygon's material makes an element that records nothing.
    KPqxMesh *lBare = KPqxMesh::Create(mManager, "bare");
    lBare->BeginPolygon(5);
    lBare->BeginPolygon(6);
    KPqxLayerElement *lMaterials = lBare->GetLayer(0)->GetMaterials();
    ASSERT_NE(lMaterials, nullptr);
    // The element exists but is mapped by nothing, which is why neither 5 nor 6 was recorded. To
    // keep material indices, a caller has to call InitMaterialIndices.
    EXPECT_EQ(lMaterials->GetMappingMode(), Element::eNO_MAPPING);
    EXPECT_EQ(lMaterials->GetIndexArray().GetCount(), 0);
    KPqxMesh *lLate = KPqxMesh::Create(mManager, "late");
    lLate->BeginPolygon(-1);
    lLate->BeginPolygon(2);
    EXPECT_EQ(lLate->GetLayer(0)->GetMaterials(), nullptr) << "only the first polygon makes the element";

    // Mapping by control point needs control points; otherwise all same.
    KPqxMesh *lPoints = KPqxMesh::Create(mManager, "points");
    lPoints->InitMaterialIndices(Element::eBY_VERTICE);
    // Without control points the request for eBY_VERTICE is not granted and the mapping is
    // eNO_MAPPING. Callers have to size the control points first.
    EXPECT_EQ(lPoints->GetLayer(0)->GetMaterials()->GetMappingMode(), Element::eNO_MAPPING);
    lPoints->InitControlPoints(3);
    lPoints->InitMaterialIndices(Element::eBY_VERTICE);
    ASSERT_TRUE(lPoints->GetMaterialIndices(&lIndices));
    // One item per control point, each starting at 0.
    EXPECT_EQ(Items(*lIndices), (std::vector<int>{0, 0, 0}));
    // Going over to eALL_SAME cuts the three items down to a single 0.
    lPoints->InitMaterialIndices(Element::eALL_SAME);
    EXPECT_EQ(lPoints->GetLayer(0)->GetMaterials()->GetMappingMode(), Element::eALL_SAME);
    EXPECT_EQ(Items(*lIndices), (std::vector<int>{0}));

    // Extended textures: entries 14 .. 30 make their elements for the first polygon only, and
    // record into those mapped by polygon.
    KPqxMesh *lTextured = KPqxMesh::Create(mManager, "textured");
    // The array is indexed by texture type. Entries below eTEXTURE_FIRST are -1, the others t +
    // 100, so a recorded value tells its type: 116 came from entry 16.
    int lTextures[31] = {};
    for (int t = 0; t < 31; ++t)
        lTextures[t] = t < Element::eTEXTURE_FIRST ? -1 : t + 100;
    lTextured->BeginPolygonExt(-1, lTextures);
    for (int t = Element::eTEXTURE_FIRST; t <= Element::eTEXTURE_LAST; ++t)
        ASSERT_NE(lTextured->GetLayer(0)->GetTextures(t), nullptr) << t;
    // One polygon exists already, and the set-up gives it the item 0. The next polygon adds its
    // entry, which makes {0, 116}.
    lTextured->InitTextureIndices(Element::eBY_POLYGON, 16);
    lTextured->BeginPolygonExt(-1, lTextures);
    ASSERT_TRUE(lTextured->GetTextureIndices(&lIndices, 16));
    EXPECT_EQ(Items(*lIndices), (std::vector<int>{0, 116}));
    // The first polygon begins without textures, so the textures of the second come too late to
    // make any element. Type 20 stands for them.
    KPqxMesh *lLateTexture = KPqxMesh::Create(mManager, "late texture");
    lLateTexture->BeginPolygon(-1, -1, -1, true);
    lLateTexture->BeginPolygonExt(-1, lTextures);
    EXPECT_EQ(lLateTexture->GetLayer(0)->GetTextures(20), nullptr);
    // The legacy texture index goes to the diffuse type.
    lLateTexture->InitTextureIndices(Element::eBY_POLYGON, Element::eDIFFUSE_TEXTURES);
    lLateTexture->BeginPolygon(-1, 9, -1, true);
    lLateTexture->BeginPolygon(-1, 8, -1, false);
    ASSERT_TRUE(lLateTexture->GetTextureIndices(&lIndices, Element::eDIFFUSE_TEXTURES));
    EXPECT_EQ(Items(*lIndices), (std::vector<int>{0, 0, 9})) << "without the legacy flag nothing is recorded";
}

TEST_F(PqxMesh, UVIndicesAndLayers)
{
    mMesh->InitTextureUVIndices(Element::eBY_POLYGON_VERTEX, Element::eDIFFUSE_TEXTURES);
    // Two coordinates are made here and a third is appended, so (0.5, 0.25) has index 2, the one
    // the first corner uses below.
    mMesh->InitTextureUV(2, Element::eDIFFUSE_TEXTURES);
    mMesh->AddTextureUV(KPqxVector2(0.5, 0.25));
    EXPECT_EQ(mMesh->GetTextureUVCount(), 3);
    mMesh->BeginPolygon();
    mMesh->AddPolygon(0, 2);
    mMesh->AddPolygon(1, 0);
    mMesh->AddPolygon(2, 1);
    KPqxLayerElementUV *lUVs = mMesh->GetLayer(0)->GetUVs();
    ASSERT_NE(lUVs, nullptr);
    EXPECT_EQ(Items(lUVs->GetIndexArray()), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(mMesh->GetTextureUVIndex(0, 0), 2);
    // Corner 3 is past the end of the triangle, and polygon 1 doesn't exist yet.
    EXPECT_EQ(mMesh->GetTextureUVIndex(0, 3), -1);
    EXPECT_EQ(mMesh->GetTextureUVIndex(1, 0), -1);
    EXPECT_EQ(mMesh->GetTextureUVIndex(0, 0, 16), -1) << "no element of that type";
    KPqxVector2 lUV;
    EXPECT_TRUE(mMesh->GetPolygonVertexUV(0, 0, "", lUV));
    // Corner 0 reads 2 from the index array, and item 2 of the direct array is the coordinate
    // appended above. The empty name matches the element made by the set-up.
    EXPECT_EQ(lUV, KPqxVector2(0.5, 0.25));

    // A polygon vertex added without its UV index leaves the index array short; setting an
    // index grows it to the polygon-vertex count.
    mMesh->BeginPolygon();
    mMesh->AddPolygon(2);
    mMesh->AddPolygon(1);
    mMesh->AddPolygon(3);
    EXPECT_EQ(mMesh->GetTextureUVIndex(1, 0), -1);
    // Polygon 1 starts at 3, so its corner 1 is item 4. The array grows from 3 items to 6 with
    // zeros, then item 4 becomes 2. From then on the corners 0 and 2 read as 0, no longer as -1.
    mMesh->SetTextureUVIndex(1, 1, 2);
    EXPECT_EQ(Items(lUVs->GetIndexArray()), (std::vector<int>{2, 0, 1, 0, 2, 0}));
    // A corner past the polygon's size or a negative polygon is ignored, and the array must not
    // grow for it.
    mMesh->SetTextureUVIndex(1, 3, 2);
    mMesh->SetTextureUVIndex(-1, 0, 2);
    EXPECT_EQ(lUVs->GetIndexArray().GetCount(), 6);
    lUVs->SetReferenceMode(Element::eDIRECT);
    EXPECT_EQ(mMesh->GetTextureUVIndex(0, 0), -1) << "only through index-to-direct";
    // Setting is bound to index-to-direct just as reading is: item 0 keeps its 2.
    mMesh->SetTextureUVIndex(0, 0, 1);
    EXPECT_EQ(lUVs->GetIndexArray().GetAt(0), 2);

    // A UV index makes the diffuse UV element at any polygon, mapped none, recording nothing.
    KPqxMesh *lLate = KPqxMesh::Create(mManager, "late");
    Build(*lLate, {{0, 1, 2}});
    lLate->BeginPolygon();
    lLate->AddPolygon(0, 4);
    ASSERT_NE(lLate->GetLayer(0)->GetUVs(Element::eDIFFUSE_TEXTURES), nullptr);
    EXPECT_EQ(lLate->GetLayer(0)->GetUVs()->GetMappingMode(), Element::eNO_MAPPING);
    EXPECT_EQ(lLate->GetLayer(0)->GetUVs()->GetIndexArray().GetCount(), 0);
    EXPECT_EQ(lLate->GetLayer(0)->GetLayerElementOfType(Element::eUV), lLate->GetLayer(0)->GetUVs());

    // Layers with UV elements, and their texture types in ascending order.
    lLate->CreateLayer();
    lLate->CreateLayer();
    // The types are set in the order 16, 24, 14, so an ascending answer can't come from the order
    // of insertion.
    lLate->GetLayer(2)->SetUVs(KPqxLayerElementUV::Create(lLate, "emissive"), 16);
    lLate->GetLayer(2)->SetUVs(KPqxLayerElementUV::Create(lLate, "bump"), 24);
    lLate->GetLayer(2)->SetUVs(KPqxLayerElementUV::Create(lLate, "diffuse"), 14);
    // Layer 0 counts through the element made by the UV index above, layer 2 through its three;
    // layer 1 has none.
    EXPECT_EQ(lLate->GetUVLayerCount(), 2);
    const KPqxArray<int> lTypes = lLate->GetUVTextureTypes(2);
    ASSERT_EQ(lTypes.GetCount(), 3);
    EXPECT_EQ(lTypes[0], 14);
    EXPECT_EQ(lTypes[1], 16);
    EXPECT_EQ(lTypes[2], 24);
    EXPECT_EQ(lLate->GetUVTextureTypes(1).GetCount(), 0);
    EXPECT_EQ(lLate->GetUVTextureTypes(7).GetCount(), 0) << "a layer the mesh lacks";
    EXPECT_EQ(lLate->GetUVTextureTypes(-1).GetCount(), 0);
    KPqxLayerElementArrayTemplate<KPqxVector2> *lDirect = nullptr;
    EXPECT_FALSE(lLate->GetTextureUV(&lDirect, 16)) << "only layer 0 is asked";
    EXPECT_FALSE(lLate->GetTextureUV(nullptr));
}

/// A triangle (0, 1, 2) and a quadrilateral (2, 1, 3, 4) with a normal element of 8 direct
/// items, item i = (i, 0, 0, 0).
class PqxMeshValues : public PqxMesh
{
protected:
    // The polygons come first because they make layer 0, which the normals are set on. Eight items
    // are more than the 7 polygon vertices, the 5 control points or the 2 polygons, so each of
    // these mappings finds its item unless a case leads elsewhere.
    PqxMeshValues()
    {
        Build(*mMesh, {{0, 1, 2}, {2, 1, 3, 4}});
        mNormals = KPqxLayerElementNormal::Create(mMesh, "");
        mMesh->GetLayer(0)->SetNormals(mNormals);
        for (int i = 0; i < 8; ++i)
            mNormals->GetDirectArray().Add(KPqxVector4(i, 0, 0, 0));
    }
    // Belongs to mMesh. Tests change its modes and indices directly, and the mesh reads it through
    // layer 0.
    KPqxLayerElementNormal *mNormals;
};

TEST_F(PqxMeshValues, PolygonVertexValueThroughMappingAndReference)
{
    // One read: the element's modes and index array, the polygon and corner asked for, and the x
    // of the item expected.
    struct Case
    {
        const char *mWhat;
        int mMapping;
        int mReference;
        std::vector<int> mIndices;
        int mPolygon;
        int mPosition;
        int mValue; // -1: no value
    };
    // Sends place i to item 7 - i, so a read that skips the index array gives a different value
    // from one that uses it.
    const std::vector<int> lReversed{7, 6, 5, 4, 3, 2, 1, 0};
    // Corner 2 of polygon 1 is control point 3 and polygon vertex 3 + 2 = 5, which gives the two
    // direct answers. Indexed, control point 4 leads to 7 - 4 = 3, polygon vertex 3 to 4 and
    // polygon vertex 2 to 5. By polygon, every corner of polygon 1 gives item 1, or item 2 through
    // {6, 2}. The modes eALL_SAME, eNO_MAPPING and eBY_EDGE give no value.
    const Case lCases[] = {
        {"by control point", Element::eBY_VERTICE, Element::eDIRECT, {}, 1, 2, 3},
        {"by control point, indexed", Element::eBY_VERTICE, Element::eINDEX_TO_DIRECT, lReversed, 1, 3, 3},
        {"by polygon vertex", Element::eBY_POLYGON_VERTEX, Element::eDIRECT, {}, 1, 2, 5},
        {"by polygon vertex, indexed", Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, lReversed, 1, 0, 4},
        {"by polygon vertex, index mode", Element::eBY_POLYGON_VERTEX, Element::eINDEX, lReversed, 0, 2, 5},
        {"by polygon", Element::eBY_POLYGON, Element::eDIRECT, {}, 1, 3, 1},
        {"by polygon, indexed", Element::eBY_POLYGON, Element::eINDEX_TO_DIRECT, {6, 2}, 1, 0, 2},
        {"all same", Element::eALL_SAME, Element::eDIRECT, {}, 0, 0, -1},
        {"no mapping", Element::eNO_MAPPING, Element::eDIRECT, {}, 0, 0, -1},
        {"by edge", Element::eBY_EDGE, Element::eDIRECT, {}, 0, 0, -1},
        {"polygon below", Element::eBY_POLYGON_VERTEX, Element::eDIRECT, {}, -1, 0, -1},
        {"polygon above", Element::eBY_POLYGON_VERTEX, Element::eDIRECT, {}, 2, 0, -1},
        {"position below", Element::eBY_POLYGON_VERTEX, Element::eDIRECT, {}, 0, -1, -1},
        {"position at the size", Element::eBY_POLYGON_VERTEX, Element::eDIRECT, {}, 0, 3, -1},
        {"index array short", Element::eBY_POLYGON_VERTEX, Element::eINDEX_TO_DIRECT, {0, 1, 2}, 1, 0, -1},
        {"index outside the items", Element::eBY_POLYGON, Element::eINDEX_TO_DIRECT, {0, 8}, 1, 0, -1},
        {"negative index", Element::eBY_POLYGON, Element::eINDEX_TO_DIRECT, {0, -1}, 1, 0, -1},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        mNormals->SetMappingMode(c.mMapping);
        mNormals->SetReferenceMode(c.mReference);
        // All cases share one element, so the indices of the case before have to go.
        mNormals->GetIndexArray().Clear();
        for (int lIndex : c.mIndices)
            mNormals->GetIndexArray().Add(lIndex);
        // No item holds -9, so a read that claims success without writing the value is noticed.
        KPqxVector4 lValue(-9, -9, -9, -9);
        EXPECT_EQ(mMesh->GetPolygonVertexValue(*mNormals, c.mPolygon, c.mPosition, lValue), c.mValue >= 0);
        if (c.mValue >= 0) {
            EXPECT_EQ(lValue, KPqxVector4(c.mValue, 0, 0, 0));
        }
        KPqxVector4 lNormal;
        // The same read, with the element looked up in the mesh's layers instead of handed over.
        // Both ways must agree in every case.
        EXPECT_EQ(mMesh->GetPolygonVertexNormal(c.mPolygon, c.mPosition, lNormal), c.mValue >= 0);
    }

    // Items outside the direct array.
    mNormals->SetMappingMode(Element::eBY_VERTICE);
    mNormals->SetReferenceMode(Element::eDIRECT);
    // A third polygon with the single corner 9. Mapped by control point it asks for item 9, and
    // the direct array ends at 7.
    mMesh->BeginPolygon();
    mMesh->AddPolygon(9);
    KPqxVector4 lValue;
    EXPECT_FALSE(mMesh->GetPolygonVertexNormal(2, 0, lValue)) << "control point 9 has no item";
}

TEST_F(PqxMeshValues, AllPolygonVertexNormalsOrNone)
{
    mNormals->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    KPqxArray<KPqxVector4> lNormals;
    // A leftover that the read has to replace: the count must be 7, not 8.
    lNormals.Add(KPqxVector4(1, 1, 1, 1));
    ASSERT_TRUE(mMesh->GetPolygonVertexNormals(lNormals));
    ASSERT_EQ(lNormals.GetCount(), 7);
    for (int v = 0; v < 7; ++v)
        EXPECT_EQ(lNormals[v], KPqxVector4(v, 0, 0, 0));

    // The same corners now read by control point: polygon vertex 5 is control point 3, hence the 3
    // below.
    mNormals->SetMappingMode(Element::eBY_VERTICE);
    ASSERT_TRUE(mMesh->GetPolygonVertexNormals(lNormals));
    EXPECT_EQ(lNormals.GetCount(), 7);
    EXPECT_EQ(lNormals[5], KPqxVector4(3, 0, 0, 0));

    // One polygon vertex without a value spoils the whole read.
    mMesh->BeginPolygon();
    // Control point 1 has an item and 12 has none. The read fails, and the array comes back empty
    // instead of holding the values found so far.
    mMesh->AddPolygon(1);
    mMesh->AddPolygon(12);
    EXPECT_FALSE(mMesh->GetPolygonVertexNormals(lNormals));
    EXPECT_EQ(lNormals.GetCount(), 0);
    KPqxMesh *lWithout = KPqxMesh::Create(mManager, "without");
    Build(*lWithout, {{0, 1, 2}});
    // Puts an item back in, so that the mesh without normals is seen to empty the array as well.
    lNormals.Add(KPqxVector4());
    EXPECT_FALSE(lWithout->GetPolygonVertexNormals(lNormals));
    EXPECT_EQ(lNormals.GetCount(), 0);
}

TEST_F(PqxMeshValues, UVSetsAreFoundByNameLayerByLayer)
{
    // Puts a named UV element on a layer, making the layers up to it as needed. Coordinate v is
    // (pBase + v, 0), so a value read back tells both the element and the polygon vertex.
    auto lAddUVs = [&](int pLayer, int pType, const char *pName, double pBase) {
        while (mMesh->GetLayerCount() <= pLayer)
            mMesh->CreateLayer();
        KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(mMesh, pName);
        lUVs->SetMappingMode(Element::eBY_POLYGON_VERTEX);
        for (int v = 0; v < 7; ++v)
            lUVs->GetDirectArray().Add(KPqxVector2(pBase + v, 0));
        mMesh->GetLayer(pLayer)->SetUVs(lUVs, pType);
    };
    // Type 20 is added before type 16, so the order of adding and the order of the types would
    // give different winners. Polygon 1, corner 1 is polygon vertex 4: 204 comes from type 16, and
    // 104 would come from type 20.
    lAddUVs(0, 20, "shared", 100);
    lAddUVs(0, 16, "shared", 200);
    lAddUVs(1, 14, "second", 300);
    KPqxVector2 lUV;
    ASSERT_TRUE(mMesh->GetPolygonVertexUV(1, 1, "shared", lUV));
    EXPECT_EQ(lUV, KPqxVector2(204, 0)) << "the lower texture type of the layer wins";
    // Layer 0 has no element of this name, so the search goes on to layer 1.
    ASSERT_TRUE(mMesh->GetPolygonVertexUV(0, 2, "second", lUV));
    EXPECT_EQ(lUV, KPqxVector2(302, 0));
    EXPECT_FALSE(mMesh->GetPolygonVertexUV(0, 0, "missing", lUV));
    EXPECT_FALSE(mMesh->GetPolygonVertexUV(0, 0, nullptr, lUV));
    KPqxArray<KPqxVector2> lUVs;
    ASSERT_TRUE(mMesh->GetPolygonVertexUVs("second", lUVs));
    ASSERT_EQ(lUVs.GetCount(), 7);
    EXPECT_EQ(lUVs[6], KPqxVector2(306, 0));
    EXPECT_FALSE(mMesh->GetPolygonVertexUVs("missing", lUVs));
    EXPECT_EQ(lUVs.GetCount(), 0);
}

TEST_F(PqxMesh, RemovingAPolygonTakesItsLayerItems)
{
    // A triangle, a quadrilateral and a triangle: polygon 1 owns polygon vertices 3 .. 6.
    mMesh->InitControlPoints(6);
    Build(*mMesh, {{0, 1, 2}, {2, 1, 3, 4}, {4, 3, 5}});
    KPqxLayer *lLayer = mMesh->GetLayer(0);

    // No reference mode is set and there are no indices: the materials are read directly, one per
    // polygon. Removing a polygon changes that, as checked below.
    auto *lMaterials = KPqxLayerElementMaterial::Create(mMesh, "");
    lMaterials->SetMappingMode(Element::eBY_POLYGON);
    for (const char *lName : {"a", "b", "c"}) {
        void *lMaterial = KPqxSurfaceMaterial::Create(mManager, lName);
        lMaterials->GetDirectArray().Add(&lMaterial, ePqxReference);
    }
    lLayer->SetMaterials(lMaterials);

    auto *lNormals = KPqxLayerElementNormal::Create(mMesh, "");
    lNormals->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    for (int v = 0; v < 10; ++v)
        lNormals->GetDirectArray().Add(KPqxVector4(v, 0, 0, 0));
    lLayer->SetNormals(lNormals);

    auto *lUVs = KPqxLayerElementUV::Create(mMesh, "");
    lUVs->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    // One coordinate is enough although the indices run from 10 to 19: the removal only takes out
    // indices and has no need to look up what they point to.
    lUVs->GetDirectArray().Add(KPqxVector2(0, 0));
    for (int v = 0; v < 10; ++v)
        lUVs->GetIndexArray().Add(v + 10);
    lLayer->SetUVs(lUVs, 23);

    // Maps an element by polygon, puts it in the layer's slot for the type and checks that the
    // slot gives it back. The element is returned with its own type, so the tests can fill its
    // direct array.
    auto lByPolygon = [&](auto *pElement, int pType) {
        pElement->SetMappingMode(Element::eBY_POLYGON);
        lLayer->SetLayerElementOfType(pElement, pType);
        EXPECT_EQ(lLayer->GetLayerElementOfType(pType), pElement) << pType;
        return pElement;
    };
    auto *lGroups = lByPolygon(KPqxLayerElementPolygonGroup::Create(mMesh, ""), Element::ePOLYGON_GROUP);
    auto *lSmoothing = lByPolygon(KPqxLayerElementSmoothing::Create(mMesh, ""), Element::eSMOOTHING);
    for (int p = 0; p < 3; ++p) {
        lGroups->GetDirectArray().Add(p + 20);
        lSmoothing->GetDirectArray().Add(p + 30);
    }
    auto *lHoles = lByPolygon(KPqxLayerElementHole::Create(mMesh, ""), Element::eHOLE);
    for (bool lHole : {false, true, false})
        lHoles->GetDirectArray().Add(lHole);
    // Mapped by control point with one item for each of the six. Removing a polygon removes no
    // control point, so this element has to stay whole.
    auto *lCreases = KPqxLayerElementCrease::Create(mMesh, "");
    lCreases->SetMappingMode(Element::eBY_VERTICE);
    for (int c = 0; c < 6; ++c)
        lCreases->GetDirectArray().Add(c * 0.5);
    lLayer->SetLayerElementOfType(lCreases, Element::eVERTEX_CREASE);

    KPqxArray<KPqxDataType> lTypes;
    KPqxArray<const char *> lNames;
    for (const KPqxDataType *lType : {&DTBool, &DTInteger, &DTFloat, &DTNumber, &DTKString}) {
        lTypes.Add(*lType);
        lNames.Add("column");
    }
    // One element with five typed columns, each with an array of its own, so a removal has to go
    // through the columns one by one.
    auto *lData = KPqxLayerElementUserData::Create(mMesh, "data", 1, lTypes, lNames);
    lByPolygon(lData, Element::eUSER_DATA);
    // GetDirectArrayVoid gives an untyped pointer, so each cast must match the type at the same
    // place in lTypes. The string column at index 4 gets no items.
    auto *lBools = static_cast<KPqxLayerElementArrayTemplate<bool> *>(lData->GetDirectArrayVoid(0));
    auto *lInts = static_cast<KPqxLayerElementArrayTemplate<int> *>(lData->GetDirectArrayVoid(1));
    auto *lFloats = static_cast<KPqxLayerElementArrayTemplate<float> *>(lData->GetDirectArrayVoid(2));
    auto *lDoubles = static_cast<KPqxLayerElementArrayTemplate<double> *>(lData->GetDirectArrayVoid(3));
    for (int p = 0; p < 3; ++p) {
        // Only polygon 1 has true, so its item is the one that must be missing afterwards.
        lBools->Add(p == 1);
        lInts->Add(p);
        lFloats->Add(float(p) + 0.5f);
        lDoubles->Add(p + 0.25);
    }

    // An index out of range answers -1 and removes nothing; a removal answers the index it was
    // given.
    EXPECT_EQ(mMesh->RemovePolygon(3), -1);
    EXPECT_EQ(mMesh->RemovePolygon(-1), -1);
    ASSERT_EQ(mMesh->RemovePolygon(1), 1);

    EXPECT_EQ(Polygons(*mMesh), (std::vector<std::vector<int>>{{0, 1, 2}, {4, 3, 5}}));
    // The four corners of the quadrilateral are gone, so the last triangle starts at 7 - 4 = 3,
    // and its group 2 moves along with it.
    EXPECT_EQ(mMesh->GetPolygonVertexStart(1), 3);
    EXPECT_EQ(mMesh->GetPolygonGroup(1), 2);
    EXPECT_EQ(mMesh->GetPolygonVertexCount(), 6);
    EXPECT_EQ(lMaterials->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(Items(lMaterials->GetIndexArray()), (std::vector<int>{0, 2})) << "identity indices, then item 1 goes";
    // The materials themselves stay, since only the index array shrinks. Polygon 1 now reads
    // material "c" through index 2.
    EXPECT_EQ(lMaterials->GetDirectArray().GetCount(), 3);
    std::vector<double> lNormalsLeft;
    for (const KPqxVector4 &lNormal : Items(lNormals->GetDirectArray()))
        lNormalsLeft.push_back(lNormal[0]);
    // Mapped by polygon vertex and read directly, the items 3 to 6 go. The UV element loses the
    // same places of its index array and keeps its coordinate.
    EXPECT_EQ(lNormalsLeft, (std::vector<double>{0, 1, 2, 7, 8, 9}));
    EXPECT_EQ(Items(lUVs->GetIndexArray()), (std::vector<int>{10, 11, 12, 17, 18, 19}));
    EXPECT_EQ(lUVs->GetDirectArray().GetCount(), 1);
    EXPECT_EQ(Items(lGroups->GetDirectArray()), (std::vector<int>{20, 22}));
    EXPECT_EQ(Items(lSmoothing->GetDirectArray()), (std::vector<int>{30, 32}));
    EXPECT_EQ(Items(lHoles->GetDirectArray()), (std::vector<bool>{false, false}));
    EXPECT_EQ(lCreases->GetDirectArray().GetCount(), 6) << "control points stay";
    EXPECT_EQ(Items(*lBools), (std::vector<bool>{false, false}));
    EXPECT_EQ(Items(*lInts), (std::vector<int>{0, 2}));
    EXPECT_EQ(Items(*lFloats), (std::vector<float>{0.5f, 2.5f}));
    EXPECT_EQ(Items(*lDoubles), (std::vector<double>{0.25, 2.25}));
}

TEST_F(PqxMesh, RemovingAPolygonMovesOrDropsItsEdges)
{
    // Both edges on polygon vertex 0 of the box (side 0-1 of polygon 0) stay: polygon 3
    // (6, 7, 1, 0) holds the same side.
    KPqxMesh *lBox = KPqxMesh::CreateTestMesh(mManager);
    lBox->SetEdgeCount(2);
    ASSERT_EQ(lBox->RemovePolygon(0), 0);
    EXPECT_EQ(lBox->GetEdgeCount(), 2);
    EXPECT_EQ(lBox->GetPolygonCount(), 5);
    // Five quadrilaterals are left, so polygon p starts at 4p.
    EXPECT_EQ(lBox->GetPolygonVertexStart(2), 8);
    EXPECT_EQ(lBox->GetPolygonVertexStart(4), 16);
    EXPECT_EQ(lBox->GetPolygonVertexCount(), 20);

    // A side no other polygon holds goes, with its items of the elements mapped by edge.
    Build(*mMesh, {{0, 1, 2}, {3, 4, 5}});
    // Again all edges lie on polygon vertex 0, the side 0-1. The triangles share no control point,
    // so once polygon 0 is gone no polygon holds that side and all three edges go.
    mMesh->SetEdgeCount(3);
    auto *lCreases = KPqxLayerElementCrease::Create(mMesh, "");
    lCreases->SetMappingMode(Element::eBY_EDGE);
    for (double lCrease : {0.25, 0.5, 0.75})
        lCreases->GetDirectArray().Add(lCrease);
    mMesh->GetLayer(0)->SetLayerElementOfType(lCreases, Element::eEDGE_CREASE);
    // Mapped by edge like the creases, but with eINDEX as its reference mode. The crease items go
    // with their edges while these indices stay, so their number no longer matches the edge count.
    auto *lIndexed = KPqxLayerElementVisibility::Create(mMesh, "");
    lIndexed->SetMappingMode(Element::eBY_EDGE);
    lIndexed->SetReferenceMode(Element::eINDEX);
    for (int e = 0; e < 3; ++e)
        lIndexed->GetIndexArray().Add(e);
    mMesh->GetLayer(0)->SetLayerElementOfType(lIndexed, Element::eVISIBILITY);
    ASSERT_EQ(mMesh->RemovePolygon(0), 0);
    EXPECT_EQ(mMesh->GetEdgeCount(), 0);
    EXPECT_EQ(lCreases->GetDirectArray().GetCount(), 0);
    EXPECT_EQ(lIndexed->GetIndexArray().GetCount(), 3) << "edge items read through eINDEX stay";
    EXPECT_EQ(Polygons(*mMesh), (std::vector<std::vector<int>>{{3, 4, 5}}));
}

TEST_F(PqxMesh, BadPolygonsAreFoundAndRemovedFromTheLast)
{
    mMesh->InitControlPoints(100);
    // Polygons 1 and 3 repeat a control point; in polygon 1 the two corners aren't next to each
    // other, in polygon 3 they are.
    Build(*mMesh, {{0, 1, 2}, {3, 4, 3}, {5, 6, 7, 8}, {9, 9, 10}, {11, 12, 13}});
    KPqxArray<int> lFound;
    lFound.Add(99);
    EXPECT_TRUE(mMesh->FindBadPolygons(lFound, false));
    ASSERT_EQ(lFound.GetCount(), 3) << "appended after what was there";
    EXPECT_EQ(lFound[1], 1);
    EXPECT_EQ(lFound[2], 3);
    KPqxArray<int> lFirst;
    // With the flag set, the answer is whether there is a bad polygon at all, and the array is
    // left as it was.
    EXPECT_TRUE(mMesh->FindBadPolygons(lFirst, true));
    EXPECT_EQ(lFirst.GetCount(), 0) << "the first one only answers";
    EXPECT_TRUE(mMesh->HasBadPolygons());
    EXPECT_TRUE(mMesh->PolygonRepeatsControlPoint(1));
    EXPECT_FALSE(mMesh->PolygonRepeatsControlPoint(2));
    // A polygon that doesn't exist repeats nothing.
    EXPECT_FALSE(mMesh->PolygonRepeatsControlPoint(5));

    // Answers how many were removed. Going from the last one down keeps the lower indices valid:
    // taking out polygon 3 leaves polygon 1 in its place, while the other order would have moved 3
    // to 2.
    EXPECT_EQ(mMesh->RemoveBadPolygons(), 2);
    EXPECT_EQ(Polygons(*mMesh), (std::vector<std::vector<int>>{{0, 1, 2}, {5, 6, 7, 8}, {11, 12, 13}}))
        << "polygon 3 went before polygon 1";
    EXPECT_FALSE(mMesh->HasBadPolygons());
    EXPECT_EQ(mMesh->RemoveBadPolygons(), 0);
}

TEST_F(PqxMesh, RepeatedControlPointsInSmallLargeAndStrangePolygons)
{
    // Two searches are compared. The map has a place per control point of the mesh and passes over
    // corners outside that range; the pairwise search compares the corner values whatever they
    // are. They differ only on corners that are no control points.
    struct Case
    {
        const char *mWhat;
        int mControlPoints;
        std::vector<int> mPoints;
        bool mRepeats; // by the byte map
        bool mBad;     // by the pairwise search
    };
    std::vector<int> lLong;
    for (int i = 0; i < 90; ++i)
        lLong.push_back(i);
    // The last corner, 89, becomes 17, so the repeat lies far apart in the polygon.
    std::vector<int> lLongRepeat = lLong;
    lLongRepeat.back() = 17;
    const Case lCases[] = {
        {"distinct, map on the stack", 10, {0, 1, 2, 3}, false, false},
        {"repeat, map on the stack", 10, {0, 1, 0}, true, true},
        {"repeat, map on the heap", 200, {150, 3, 150}, true, true},
        {"long distinct polygon", 100, lLong, false, false},
        {"long polygon with a repeat", 100, lLongRepeat, true, true},
        {"negative control points", 10, {-1, -1, 2}, false, true},
        {"control points past the count", 10, {12, 12, 2}, false, true},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, c.mWhat);
        // The number of control points sets the range the map covers: with 10, the corners 12 and
        // -1 fall outside it, and their repeats are seen by the pairwise search alone.
        lMesh->InitControlPoints(c.mControlPoints);
        lMesh->BeginPolygon();
        for (int lPoint : c.mPoints)
            lMesh->AddPolygon(lPoint);
        EXPECT_EQ(lMesh->PolygonRepeatsControlPoint(0), c.mRepeats);
        EXPECT_EQ(lMesh->HasBadPolygons(), c.mBad);
    }
}

TEST_F(PqxMesh, TestBoxAndIndexRemapping)
{
    KPqxMesh *lBox = KPqxMesh::CreateTestMesh(mManager);
    ASSERT_NE(lBox, nullptr);
    EXPECT_STREQ(lBox->GetName(), "TestMesh");
    EXPECT_EQ(lBox->GetControlPointsCount(), 8);
    // Six sides over eight control points, each point lying on three sides.
    const std::vector<std::vector<int>> lSides{{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6},
                                               {6, 7, 1, 0}, {1, 7, 5, 3}, {6, 0, 2, 4}};
    EXPECT_EQ(Polygons(*lBox), lSides);
    EXPECT_FALSE(lBox->HasBadPolygons());

    Build(*mMesh, {{0, 1, 2}, {2, 1, 3, 4}});
    // This element is never put on a layer. The polygon sizes needed for the remapping come from
    // the mesh it was created for.
    auto *lGroups = KPqxLayerElementPolygonGroup::Create(mMesh, "");
    lGroups->SetMappingMode(Element::eBY_POLYGON);
    lGroups->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    lGroups->GetIndexArray().Add(0);
    lGroups->GetIndexArray().Add(1);
    EXPECT_EQ(lGroups->RemapIndexArray(Element::eBY_POLYGON_VERTEX), 1);
    EXPECT_EQ(lGroups->GetMappingMode(), Element::eBY_POLYGON_VERTEX);
    // Each polygon's index is repeated for its corners, three times 0 and four times 1, so every
    // corner still reads the group its polygon had.
    EXPECT_EQ(Items(lGroups->GetIndexArray()), (std::vector<int>{0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(PqxMesh, CopyTakesPolygonsEdgesAndSettingsAndResetEmptiesAll)
{
    mMesh->InitControlPoints(5);
    Build(*mMesh, {{0, 1, 2}, {2, 1, 3, 4}});
    // Set up after the polygons, the element gets one item for each of the two at once; the copy
    // is checked for them.
    mMesh->InitMaterialIndices(Element::eBY_POLYGON);
    mMesh->SetEdgeCount(6);
    mMesh->SetSmoothness(2);
    mMesh->SetPreviewDivisionLevels(-3);
    mMesh->SetRenderDivisionLevels(4);
    mMesh->SetDisplaySubdivisions(true);
    mMesh->SetBoundaryRule(1);
    mMesh->SetPreserveBorders(true);
    mMesh->SetPreserveHardEdges(true);
    mMesh->SetPropagateEdgeHardness(true);
    EXPECT_EQ(mMesh->GetPreviewDivisionLevels(), 0) << "negative levels store 0";

    auto *lCopy = KPqxCast<KPqxMesh>(mMesh->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(Polygons(*lCopy), Polygons(*mMesh));
    EXPECT_EQ(lCopy->GetPolygonGroup(1), 1);
    // The copy has vertices of its own, so a change to one mesh can't reach the other.
    EXPECT_NE(lCopy->GetPolygonVertices(), mMesh->GetPolygonVertices());
    EXPECT_EQ(lCopy->GetEdgeCount(), 6);
    EXPECT_EQ(lCopy->GetControlPointsCount(), 5);
    EXPECT_EQ(lCopy->GetSmoothness(), 2);
    EXPECT_EQ(lCopy->GetRenderDivisionLevels(), 4);
    EXPECT_TRUE(lCopy->GetDisplaySubdivisions());
    EXPECT_EQ(lCopy->GetBoundaryRule(), 1);
    EXPECT_TRUE(lCopy->GetPreserveBorders() && lCopy->GetPreserveHardEdges() && lCopy->GetPropagateEdgeHardness());
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    ASSERT_TRUE(lCopy->GetMaterialIndices(&lIndices));
    EXPECT_EQ(lIndices->GetCount(), 2);
    // Copying clears or overwrites the target, so a copy onto itself must be recognised before
    // anything is lost.
    lCopy->Copy(*lCopy);
    EXPECT_EQ(lCopy->GetPolygonCount(), 2) << "a copy onto itself changes nothing";
    lCopy->Copy(*KPqxShape::Create(mManager, "shape"));
    EXPECT_EQ(lCopy->GetPolygonCount(), 2) << "nor does one from another class";

    // The polygons, edges, control points, layers and subdivision settings all go back to those of
    // an empty mesh, and the vertex pointer is null again.
    mMesh->Reset();
    EXPECT_EQ(mMesh->GetPolygonCount(), 0);
    EXPECT_EQ(mMesh->GetPolygonVertexCount(), 0);
    EXPECT_EQ(mMesh->GetPolygonVertices(), nullptr);
    EXPECT_EQ(mMesh->GetEdgeCount(), 0);
    EXPECT_EQ(mMesh->GetControlPointsCount(), 0);
    EXPECT_EQ(mMesh->GetLayerCount(), 0);
    EXPECT_EQ(mMesh->GetSmoothness(), 0);
    EXPECT_EQ(mMesh->GetRenderDivisionLevels(), 0);
    EXPECT_FALSE(mMesh->GetDisplaySubdivisions() || mMesh->GetPreserveBorders() || mMesh->GetPreserveHardEdges() ||
                 mMesh->GetPropagateEdgeHardness());
    EXPECT_EQ(mMesh->GetAttributeType(), KPqxNodeAttribute::eMesh);
    EXPECT_EQ(KPqxMesh::ClassId.GetPqxFileSubTypeName(), "Mesh");
}

} // namespace pqx_mesh_test
