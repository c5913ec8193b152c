// Polygon meshes into triangle meshes, through the polygon triangulation and by the zig-zag
// table: triangles, the layer elements that follow them, the materials switched for the run and
// given back, the edges, and polygons that cannot be cut.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include "../../ManagedObjects.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_triangulation_test {

using Element = KPqxLayerElement;
using Polygons = std::vector<std::vector<int>>;

// The helpers turn meshes and index arrays into plain vectors, which gtest can compare and print
// whole, and attach elements to small hand-made meshes. Most sources are cut from the L-shape
// below, so a control point number in a result can be used directly as an index into cLShape.
class PqxMeshTriangulation : public ManagedObjects
{
protected:
    static Polygons PolygonsOf(const KPqxMesh &pMesh)
    {
        Polygons lPolygons;
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
            lPolygons.emplace_back();
            for (int k = 0; k < pMesh.GetPolygonSize(p); ++k)
                lPolygons.back().push_back(pMesh.GetPolygonVertex(p, k));
        }
        return lPolygons;
    }
    static std::vector<int> Indices(const KPqxLayerElementArrayTemplate<int> &pArray)
    {
        std::vector<int> lItems;
        for (int i = 0; i < pArray.GetCount(); ++i)
            lItems.push_back(pArray.GetAt(i));
        return lItems;
    }
    // Layers are added until the wanted one exists, so tests can fill layers in whichever order
    // they like and ask for the same layer again without making a second one.
    KPqxLayer *LayerOf(KPqxMesh &pMesh, int pLayer)
    {
        while (pMesh.GetLayerCount() <= pLayer)
            pMesh.CreateLayer();
        return pMesh.GetLayer(pLayer);
    }
    /// A direct material element of the mapping on the layer, one material per item, with the
    /// given (unused) index array.
    KPqxLayerElementMaterial *AddMaterials(KPqxMesh &pMesh, int pLayer, int pMapping, int pReference, int pItems,
                                           const std::vector<int> &pIndices)
    {
        KPqxLayerElementMaterial *lElement = KPqxLayerElementMaterial::Create(&pMesh, "");
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(pReference);
        for (int i = 0; i < pItems; ++i)
            lElement->GetDirectArray().Add(KPqxSurfaceMaterial::Create(mManager, "material"));
        // With eINDEX_TO_DIRECT these numbers do choose materials. With eDIRECT they are spare
        // content, there so that a test can see whether a conversion puts the array back.
        for (const int lIndex : pIndices)
            lElement->GetIndexArray().Add(lIndex);
        LayerOf(pMesh, pLayer)->SetMaterials(lElement);
        return lElement;
    }

    // The initialiser runs while the fixture is being constructed, before gtest calls SetUp, so
    // mManager has to be ready by then.
    KPqxGeometryConverter mConverter{mManager};
};

/// The L-shaped hexagon in the plane z = 0, counter-clockwise from the origin.
const std::vector<KPqxVector4> cLShape{KPqxVector4(0, 0, 0), KPqxVector4(2, 0, 0), KPqxVector4(2, 1, 0),
                                       KPqxVector4(1, 1, 0), KPqxVector4(1, 2, 0), KPqxVector4(0, 2, 0)};

// The result is positive when a, b, c run counter-clockwise seen from +z. For (0,0), (2,0), (2,1)
// it is 0.5 * (2 * 1 - 0 * 2) = 1.
double SignedAreaZ(const KPqxVector4 &a, const KPqxVector4 &b, const KPqxVector4 &c)
{
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

TEST_F(PqxMeshTriangulation, ZigZagTablesForThreeToSevenVertices)
{
    // Each triangle cuts one corner off the outline that is left. For seven vertices the corners
    // 1, 2, 0 and 3 go in turn and 4, 5, 6 remain; for five, 1 and 2 go and 0, 3, 4 remain. The
    // order of the three indices matters too, since the edge test below counts on it.
    const std::vector<std::vector<int>> lExpected = {
        {0, 1, 2},
        {0, 1, 2, 2, 3, 0},
        {0, 1, 2, 2, 3, 0, 0, 3, 4},
        {0, 1, 2, 2, 3, 0, 0, 3, 5, 3, 4, 5},
        {0, 1, 2, 2, 3, 0, 0, 3, 6, 3, 4, 6, 6, 4, 5},
    };
    for (int n = 3; n <= 7; ++n) {
        // The buffer has exactly the room needed, and -1 is no valid vertex, so an entry left
        // unwritten shows up in the comparison.
        std::vector<int> lTable(size_t(3 * (n - 2)), -1);
        EXPECT_EQ(FillZigZagTriangleTable(lTable.data(), n), 3 * (n - 2));
        EXPECT_EQ(lTable, lExpected[size_t(n - 3)]) << n;
    }
    int lUnused[3] = {};
    // Fewer than three vertices, or no buffer, must give a count of zero.
    EXPECT_EQ(FillZigZagTriangleTable(lUnused, 2), 0);
    EXPECT_EQ(FillZigZagTriangleTable(nullptr, 5), 0);
}

TEST_F(PqxMeshTriangulation, ATriangleMeshKeepsItsTrianglesAndElements)
{
    KPqxMesh *lSource = PqxMeshFromPolygons(mManager, cLShape, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
    // The edges have to be built before the smoothing element, whose array is sized by the edge
    // count.
    lSource->BuildEdges();
    auto *lNormals = KPqxLayerElementNormal::Create(lSource, "");
    lNormals->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    // Three triangles have nine polygon vertices. The fourth component numbers the normals, which
    // otherwise are alike.
    for (int i = 0; i < 9; ++i)
        lNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1, double(i)));
    LayerOf(*lSource, 0)->SetNormals(lNormals);
    auto *lSmoothing = KPqxLayerElementSmoothing::Create(lSource, "");
    lSmoothing->SetMappingMode(Element::eBY_EDGE);
    lSmoothing->GetDirectArray().Resize(lSource->GetEdgeCount());
    for (int e = 0; e < lSource->GetEdgeCount(); ++e)
        lSmoothing->GetDirectArray().SetAt(e, 1);
    LayerOf(*lSource, 0)->SetSmoothing(lSmoothing);
    AddMaterials(*lSource, 0, Element::eBY_POLYGON, Element::eDIRECT, 3, {});

    // Both passes convert the same source, so the second also depends on the first having given
    // the direct materials back.
    for (int lByTable = 0; lByTable < 2; ++lByTable) {
        SCOPED_TRACE(lByTable ? "by table" : "through the triangulator");
        bool lStatus = false;
        const KPqxMesh *lResult = lByTable ? mConverter.BuildTriangulatedMeshByTable(*lSource)
                                           : mConverter.BuildTriangulatedMesh(*lSource, lStatus);
        ASSERT_NE(lResult, nullptr);
        // The conversion by table reports no status, so lStatus is checked in the first pass
        // alone.
        EXPECT_TRUE(lByTable || lStatus);
        EXPECT_EQ(PolygonsOf(*lResult), PolygonsOf(*lSource));
        const KPqxLayer *lLayer = lResult->GetLayer(0);
        EXPECT_TRUE(lLayer->GetNormals()->GetDirectArray() == lNormals->GetDirectArray());
        // Smoothing by edge cannot simply be copied, so it comes out by polygon. All seven edges
        // are smooth here, which makes the three triangles smooth.
        EXPECT_EQ(lLayer->GetSmoothing()->GetMappingMode(), Element::eBY_POLYGON);
        EXPECT_EQ(Indices(lLayer->GetSmoothing()->GetDirectArray()), (std::vector{1, 1, 1}));
        EXPECT_EQ(lLayer->GetMaterials()->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
        // Direct materials become indexed ones: polygon p used item p, so the triangles get the
        // indices 0, 1 and 2.
        EXPECT_EQ(Indices(lLayer->GetMaterials()->GetIndexArray()), (std::vector{0, 1, 2}));
        // A triangle keeps its three edges, on its own new polygon vertices.
        EXPECT_EQ(lResult->GetEdgeCount(), lSource->GetEdgeCount());
        // The raw entries can be compared because the triangles, and with them the numbers of the
        // polygon vertices, are the same in both meshes.
        for (int e = 0; e < lSource->GetEdgeCount(); ++e)
            EXPECT_EQ(lResult->GetEdgeArray()[e], lSource->GetEdgeArray()[e]) << e;
    }
    EXPECT_EQ(lSource->GetLayer(0)->GetMaterials()->GetReferenceMode(), Element::eDIRECT);
    EXPECT_EQ(lSmoothing->GetMappingMode(), Element::eBY_EDGE) << "the source's smoothing stays";
}

TEST_F(PqxMeshTriangulation, SwitchedMaterialsAreGivenBackExactly)
{
    KPqxMesh *lSource = PqxMeshFromPolygons(mManager, cLShape, {{0, 1, 2, 3}});
    // Two cases side by side: layer 0 is already indexed and needs no switch, while layer 1 is
    // direct and has to be switched for the run. Its spare indices 7 and 8 name no item of its
    // single material, so they would stand out if they were used.
    KPqxLayerElementMaterial *lIndexed = AddMaterials(*lSource, 0, Element::eBY_POLYGON, Element::eINDEX_TO_DIRECT, 3, {2});
    KPqxLayerElementMaterial *lDirect = AddMaterials(*lSource, 1, Element::eBY_POLYGON, Element::eDIRECT, 1, {7, 8});
    KPqxSurfaceMaterial *lMaterial = lDirect->GetDirectArray().GetAt(0);

    bool lStatus = false;
    const KPqxMesh *lResult = mConverter.BuildTriangulatedMesh(*lSource, lStatus);
    ASSERT_EQ(lResult->GetPolygonCount(), 2);
    const KPqxLayerElementMaterial *lResultDirect = lResult->GetLayer(1)->GetMaterials();
    EXPECT_EQ(lResultDirect->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    // The quad is polygon 0 and so used direct item 0. Its two triangles both take that index, in
    // place of the spare 7 and 8.
    EXPECT_EQ(Indices(lResultDirect->GetIndexArray()), (std::vector{0, 0}));
    EXPECT_EQ(lResultDirect->GetDirectArray().GetAt(0), lMaterial) << "both triangles carry the quad's material";
    EXPECT_EQ(Indices(lResult->GetLayer(0)->GetMaterials()->GetIndexArray()), (std::vector{2, 2}));

    // From here on the source is checked: the mode, and the index array that the switch had to
    // fill with other values, must be as they were before the call.
    EXPECT_EQ(lDirect->GetReferenceMode(), Element::eDIRECT);
    EXPECT_EQ(Indices(lDirect->GetIndexArray()), (std::vector{7, 8})) << "its own index array back";
    EXPECT_EQ(lIndexed->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(Indices(lIndexed->GetIndexArray()), (std::vector{2}));
}

TEST_F(PqxMeshTriangulation, ConcaveCollinearAndDownwardPolygons)
{
    // The L-shape: four triangles covering it, through the triangulator; the zig-zag by table.
    KPqxMesh *lL = PqxMeshFromPolygons(mManager, cLShape, {{0, 1, 2, 3, 4, 5}});
    bool lStatus = false;
    const KPqxMesh *lCut = mConverter.BuildTriangulatedMesh(*lL, lStatus);
    // Six vertices give 6 - 2 = 4 triangles.
    ASSERT_EQ(lCut->GetPolygonCount(), 4);
    double lArea = 0.0;
    for (const std::vector<int> &t : PolygonsOf(*lCut)) {
        const double lPart = SignedAreaZ(cLShape[size_t(t[0])], cLShape[size_t(t[1])], cLShape[size_t(t[2])]);
        EXPECT_GT(lPart, 0.0) << "inside, counter-clockwise";
        lArea += lPart;
        // No triangle covers the notch at (1.5, 1.5).
        double lX = 0.0, lY = 0.0;
        // The centroid stands for the triangle. The notch is the part with both x and y above 1;
        // the triangle on points 2, 3, 4 would have its centroid at (4/3, 4/3) and be caught.
        for (const int c : t) {
            lX += cLShape[size_t(c)][0] / 3.0;
            lY += cLShape[size_t(c)][1] / 3.0;
        }
        EXPECT_FALSE(lX > 1.0 && lY > 1.0);
    }
    // The L is a 2 by 1 rectangle with a unit square on top, so its area is 3.
    EXPECT_NEAR(lArea, 3.0, 1e-12);
    // These are the triangles of the six-vertex row of the table test, as the hexagon's vertices
    // and its control points have the same numbers.
    EXPECT_EQ(PolygonsOf(*mConverter.BuildTriangulatedMeshByTable(*lL)),
              (Polygons{{0, 1, 2}, {2, 3, 0}, {0, 3, 5}, {3, 4, 5}}));

    KPqxMesh *lLine = PqxMeshFromPolygons(
        mManager, {KPqxVector4(0, 0, 0), KPqxVector4(1, 1, 1), KPqxVector4(2, 2, 2), KPqxVector4(3, 3, 3)},
        {{0, 1, 2, 3}});
    // Points on one line enclose no area, so there is nothing to cut. That counts as an empty
    // result and not as a failure.
    EXPECT_EQ(mConverter.BuildTriangulatedMesh(*lLine, lStatus)->GetPolygonCount(), 0);
    EXPECT_TRUE(lStatus);

    // Clockwise seen from +z: the polygon faces -z, and so do its triangles.
    KPqxMesh *lDown = PqxMeshFromPolygons(mManager, cLShape, {{5, 4, 3, 2, 1, 0}});
    const KPqxMesh *lDownCut = mConverter.BuildTriangulatedMesh(*lDown, lStatus);
    ASSERT_EQ(lDownCut->GetPolygonCount(), 4);
    // The outline is the same L in reverse order, so the sign of each area turns round.
    for (const std::vector<int> &t : PolygonsOf(*lDownCut))
        EXPECT_LT(SignedAreaZ(cLShape[size_t(t[0])], cLShape[size_t(t[1])], cLShape[size_t(t[2])]), 0.0);
}

TEST_F(PqxMeshTriangulation, EdgesAreRebuiltOrRemappedWithTheDiagonalsBehind)
{
    KPqxMesh *lSource = PqxMeshFromPolygons(mManager, cLShape, {{0, 1, 2, 3, 4, 5}, {1, 0, 5}});
    lSource->BuildEdges();
    // The hexagon has six edges. The triangle 1, 0, 5 shares 0-1 and 5-0 with it and adds only
    // 1-5, which makes seven.
    ASSERT_EQ(lSource->GetEdgeCount(), 7);
    bool lStatus = false;
    KPqxMesh *lCut = mConverter.BuildTriangulatedMesh(*lSource, lStatus);
    // The edges are copied first because BuildEdges works on this same mesh and would replace the
    // array to compare with.
    const std::vector<int> lCutEdges(lCut->GetEdgeArray(), lCut->GetEdgeArray() + lCut->GetEdgeCount());
    lCut->BuildEdges();
    EXPECT_EQ(std::vector<int>(lCut->GetEdgeArray(), lCut->GetEdgeArray() + lCut->GetEdgeCount()), lCutEdges)
        << "built anew from the triangles";

    KPqxMesh *lTable = mConverter.BuildTriangulatedMeshByTable(*lSource);
    // The hexagon gets 6 - 3 = 3 diagonals and the triangle none. An edge is stored as the polygon
    // vertex it starts from and runs to the next one in its triangle: vertex 7 is the second of
    // the third triangle (0, 3, 5), which gives the edge 3-5.
    ASSERT_EQ(lTable->GetEdgeCount(), 7 + 3);
    for (int e = 0; e < 7; ++e) {
        int s0, t0, s1, t1;
        lSource->GetEdgeVertices(e, s0, t0);
        lTable->GetEdgeVertices(e, s1, t1);
        EXPECT_EQ((std::array{s1, t1}), (std::array{s0, t0})) << e;
    }
    // The hexagon's diagonals start at new polygon vertices 2, 4 and 7 (0-2, 3-0 and 3-5).
    EXPECT_EQ(std::vector<int>(lTable->GetEdgeArray() + 7, lTable->GetEdgeArray() + 10), (std::vector{2, 4, 7}));
}

TEST_F(PqxMeshTriangulation, PolygonsThatCannotBeCutAreDropped)
{
    // A two-vertex polygon and one naming a point outside the control points, between quads.
    KPqxMesh *lSource = PqxMeshFromPolygons(mManager, cLShape, {{0, 1, 2, 3}, {0, 1}, {0, 1, 40}, {0, 3, 4, 5}});
    auto *lNormals = KPqxLayerElementNormal::Create(lSource, "");
    lNormals->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    // The polygons have 4 + 2 + 3 + 4 = 13 polygon vertices, and x holds the number of each. The
    // last quad owns 9 to 12, so a result that forgot to skip the dropped corners would show
    // smaller numbers.
    for (int i = 0; i < lSource->GetPolygonVertexCount(); ++i)
        lNormals->GetDirectArray().Add(KPqxVector4(double(i), 0, 0));
    LayerOf(*lSource, 0)->SetNormals(lNormals);
    auto *lGroups = KPqxLayerElementPolygonGroup::Create(lSource, "");
    lGroups->SetMappingMode(Element::eBY_POLYGON);
    // The groups are 10 to 13, so a triangle's group tells which polygon it came from; 11 and 12
    // belong to the dropped ones.
    for (int p = 0; p < 4; ++p)
        lGroups->GetDirectArray().Add(10 + p);
    LayerOf(*lSource, 0)->SetPolygonGroups(lGroups);
    lSource->BuildEdges();

    bool lStatus = false;
    for (KPqxMesh *lResult : {mConverter.BuildTriangulatedMesh(*lSource, lStatus),
                              mConverter.BuildTriangulatedMeshByTable(*lSource)}) {
        // Two triangles come from each quad and none from the polygons between them, so twelve
        // normals are expected below.
        ASSERT_EQ(lResult->GetPolygonCount(), 4);
        const KPqxLayer *lLayer = lResult->GetLayer(0);
        EXPECT_EQ(lLayer->GetNormals()->GetDirectArray().GetCount(), 12);
        EXPECT_EQ(Indices(lLayer->GetPolygonGroups()->GetDirectArray()), (std::vector{10, 10, 13, 13}));
        // The second quad's values come from its own polygon vertices 9 .. 12.
        for (int i = 6; i < 12; ++i)
            EXPECT_GE(lLayer->GetNormals()->GetDirectArray().GetAt(i)[0], 9.0) << i;
        // An edge kept from a dropped polygon could lead to point 40. The six control points allow
        // 0 to 5 alone.
        for (int e = 0; e < lResult->GetEdgeCount(); ++e) {
            int s, t;
            lResult->GetEdgeVertices(e, s, t);
            EXPECT_TRUE(s >= 0 && s < 6 && t >= 0 && t < 6) << e;
        }
    }
}

} // namespace pqx_mesh_triangulation_test
