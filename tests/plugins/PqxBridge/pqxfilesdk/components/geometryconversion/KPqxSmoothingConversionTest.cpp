// Smoothing conversions: edge smoothing into group masks by region growing, masks back into
// edge smoothing, and edge smoothing from normals.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include "../../ManagedObjects.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_smoothing_conversion_test {

using SmoothingElement = KPqxLayerElement;

// Checks the converter's three smoothing conversions on small meshes whose right answers can be
// worked out by hand. The helpers write a smoothing element on layer 0 and read it back as a plain
// list, so a test sets values, converts and compares. The converter changes the mesh it is given:
// the values read afterwards are its answer, and after a refusal they have to be the ones written
// before. The mesh numbers its own edges, so an expectation about one edge finds it by its two
// points. The last test chains two conversions and wants its input back.
class PqxSmoothingConversion : public ManagedObjects
{
protected:
    /// Layer 0's smoothing element, made when missing, with the values in the mapping.
    static KPqxLayerElementSmoothing *SetSmoothing(KPqxMesh &pMesh, int pMapping, const std::vector<int> &pValues)
    {
        if (pMesh.GetLayerCount() == 0)
            pMesh.CreateLayer();
        KPqxLayer *lLayer = pMesh.GetLayer(0);
        // An element already there is refilled, not replaced, so a pointer returned by an earlier
        // call still names the layer's element.
        if (!lLayer->GetSmoothing())
            lLayer->SetSmoothing(KPqxLayerElementSmoothing::Create(&pMesh, ""));
        KPqxLayerElementSmoothing *lElement = lLayer->GetSmoothing();
        lElement->SetMappingMode(pMapping);
        // Set on every call, which also undoes an indexed mode that a test left on the element.
        lElement->SetReferenceMode(SmoothingElement::eDIRECT);
        // Add appends, so without the clear the old values would stay in front and the count would
        // no longer fit the mapping.
        lElement->GetDirectArray().Clear();
        for (const int v : pValues)
            lElement->GetDirectArray().Add(v);
        return lElement;
    }
    /// Edge smoothing from the end points of each edge (edges built first).
    static KPqxLayerElementSmoothing *SetEdgeSmoothing(KPqxMesh &pMesh, const std::function<bool(int, int)> &pSmooth)
    {
        if (pMesh.GetEdgeCount() == 0)
            pMesh.BuildEdges();
        std::vector<int> lValues;
        for (int e = 0; e < pMesh.GetEdgeCount(); ++e) {
            int s, t;
            pMesh.GetEdgeVertices(e, s, t);
            // A value belongs to its edge by position alone, so the list follows the edge numbers.
            // The two points arrive in the order the edge gives them, so pSmooth has to answer the
            // same for (s, t) and (t, s).
            lValues.push_back(pSmooth(s, t) ? 1 : 0);
        }
        return SetSmoothing(pMesh, SmoothingElement::eBY_EDGE, lValues);
    }
    // Reads layer 0's values in stored order. The layer and its smoothing element have to exist
    // before the call.
    static std::vector<int> Values(const KPqxMesh &pMesh)
    {
        std::vector<int> lValues;
        const KPqxLayerElementSmoothing *lElement = pMesh.GetLayer(0)->GetSmoothing();
        for (int i = 0; i < lElement->GetDirectArray().GetCount(); ++i)
            lValues.push_back(lElement->GetDirectArray().GetAt(i));
        return lValues;
    }
    // Drops the direction, since smoothing is the same from both ends. Callers use the result as
    // an index, so the two points must be joined by an edge.
    static int EdgeBetween(const KPqxMesh &pMesh, int s, int t)
    {
        bool lReversed = false;
        return pMesh.GetEdgeIndex(s, t, lReversed);
    }
    /// The fan of triangles (centre, rim k, rim k + 1) around point 0 with rim points 1 .. n;
    /// closed when asked.
    KPqxMesh *Fan(int pTriangles, bool pClosed)
    {
        std::vector<KPqxVector4> lPoints{KPqxVector4(0, 0, 0)};
        // A closed fan of n triangles needs n rim points; an open one needs n + 1, so that the
        // last triangle has an end point of its own.
        const int lRim = pClosed ? pTriangles : pTriangles + 1;
        for (int k = 0; k < lRim; ++k)
            lPoints.emplace_back(std::cos(6.28318 * k / lRim), std::sin(6.28318 * k / lRim), 0.0);
        std::vector<std::vector<int>> lPolygons;
        for (int k = 0; k < pTriangles; ++k)
            lPolygons.push_back({0, 1 + k, 1 + (k + 1) % lRim});
        return PqxMeshFromPolygons(mManager, lPoints, lPolygons);
    }

    // Built from the inherited mManager; base classes are constructed before members, so it exists
    // by then.
    KPqxGeometryConverter mConverter{mManager};
};

// Two polygons are smooth across an edge when their masks share a bit. A polygon without any
// smooth edge gets mask 0, as on the all-hard cube, while polygons joined through smooth edges
// share a bit.
TEST_F(PqxSmoothingConversion, EdgeSmoothingBecomesGroupMasks)
{
    struct Case
    {
        const char *mName;
        // A function, so that a mesh is made only when its case runs. It captures the fixture for
        // the manager and for Fan.
        std::function<KPqxMesh *()> mMesh;
        std::function<bool(int, int)> mSmooth;
        std::vector<int> mMasks;
    };
    const std::vector<Case> lCases = {
        {"cube all hard", [this] { return PqxCubeMesh(mManager); }, [](int, int) { return false; }, {0, 0, 0, 0, 0, 0}},
        {"cube all smooth", [this] { return PqxCubeMesh(mManager); }, [](int, int) { return true; }, {1, 1, 1, 1, 1, 1}},
        // A strip of four quads, hard between the second and the third.
        {"two regions",
         [this] {
             // Position (x, y) becomes point 2x + y, so the side between the second and third
             // quads, at x = 2, joins points 4 and 5.
             std::vector<KPqxVector4> lPoints;
             for (int x = 0; x <= 4; ++x)
                 for (int y = 0; y <= 1; ++y)
                     lPoints.emplace_back(x, y, 0.0);
             return PqxMeshFromPolygons(mManager, lPoints,
                                        {{0, 2, 3, 1}, {2, 4, 5, 3}, {4, 6, 7, 5}, {6, 8, 9, 7}});
         },
         [](int s, int t) { return !((s == 4 && t == 5) || (s == 5 && t == 4)); },
         {1, 1, 2, 2}},
        // Four triangles round a point, all smooth but the spoke between the last and the first:
        // the last one meets its region across that spoke and forms its own, sharing a second
        // bit with its smooth neighbour.
        {"conflicting polygon", [this] { return Fan(4, true); },
         [](int s, int t) { return !((s == 0 && t == 1) || (s == 1 && t == 0)); }, {1, 1, 3, 2}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxMesh *lMesh = lCase.mMesh();
        SetEdgeSmoothing(*lMesh, lCase.mSmooth);
        ASSERT_TRUE(mConverter.PolygonSmoothingFromEdges(*lMesh, 0));
        EXPECT_EQ(lMesh->GetLayer(0)->GetSmoothing()->GetMappingMode(), SmoothingElement::eBY_POLYGON);
        // In the conflicting fan the last triangle gets bit 2 and its smooth neighbour 1 | 2 = 3.
        // Then 3 & 2 keeps their spoke smooth, and 2 & 1 = 0 keeps the spoke to the first triangle
        // hard.
        EXPECT_EQ(Values(*lMesh), lCase.mMasks);
    }
}

TEST_F(PqxSmoothingConversion, GroupConversionRefusesWhatItCannotConvertAndChangesNothing)
{
    // 33 two-triangle regions whose first triangles all stand on the hard edge 0-1: each region
    // needs a bit none of the others holds.
    std::vector<KPqxVector4> lPoints{KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0)};
    std::vector<std::vector<int>> lPolygons;
    for (int k = 0; k < 33; ++k) {
        // Each round adds two points, so a is 2, 4, 6 and so on: always even, with a + 1 odd. The
        // smoothing rule below tells the edges apart by this.
        const int a = int(lPoints.size());
        lPoints.emplace_back(0.5, std::cos(0.1 * k), std::sin(0.1 * k));
        lPoints.emplace_back(1.5, std::cos(0.1 * k), std::sin(0.1 * k));
        lPolygons.push_back({0, 1, a});
        lPolygons.push_back({a, 1, a + 1});
    }
    KPqxMesh *lFan = PqxMeshFromPolygons(mManager, lPoints, lPolygons);
    // Only the side each region's two triangles share (its first new point to point 1) is smooth.
    SetEdgeSmoothing(*lFan, [](int s, int t) {
        // The far end of an edge at point 1, or -1 for an edge that misses point 1. Edge 1-2 gives
        // 2 and is smooth, 1-3 gives 3 and is hard, and 0-1 gives 0, which the lower bound keeps
        // hard.
        const int lOther = s == 1 ? t : t == 1 ? s : -1;
        return lOther >= 2 && lOther % 2 == 0;
    });
    const std::vector<int> lBefore = Values(*lFan);
    // An int mask has 32 bits and 33 regions meet at edge 0-1, so one is left without a bit. Each
    // region has two triangles because a lone one, with no smooth edge, would get mask 0 and use
    // up no bit.
    EXPECT_FALSE(mConverter.PolygonSmoothingFromEdges(*lFan, 0));
    // Mapping and values are both compared, because either one changed alone would leave a list
    // that does not fit its mapping.
    EXPECT_EQ(lFan->GetLayer(0)->GetSmoothing()->GetMappingMode(), SmoothingElement::eBY_EDGE);
    EXPECT_EQ(Values(*lFan), lBefore);

    KPqxMesh *lCube = PqxCubeMesh(mManager);
    EXPECT_FALSE(mConverter.PolygonSmoothingFromEdges(*lCube, 0)) << "no smoothing element";
    EXPECT_FALSE(mConverter.EdgeSmoothingFromPolygonGroups(*lCube, 0));
    // From here the cube has a valid element by edge, so each refusal below has a cause of its
    // own.
    SetEdgeSmoothing(*lCube, [](int, int) { return true; });
    EXPECT_FALSE(mConverter.PolygonSmoothingFromEdges(*lCube, 1)) << "no second smoothing layer";
    EXPECT_FALSE(mConverter.EdgeSmoothingFromPolygonGroups(*lCube, 0)) << "mapped by edge";
    lCube->GetLayer(0)->GetSmoothing()->SetReferenceMode(SmoothingElement::eINDEX_TO_DIRECT);
    EXPECT_FALSE(mConverter.PolygonSmoothingFromEdges(*lCube, 0));
    // Values that do not match the edges or the polygons are not read.
    SetSmoothing(*lCube, SmoothingElement::eBY_EDGE, {1, 1, 1});
    // SetSmoothing has put the reference mode back to direct, so only the count is wrong: 3 values
    // for the cube's 12 edges.
    EXPECT_FALSE(mConverter.PolygonSmoothingFromEdges(*lCube, 0));
    SetSmoothing(*lCube, SmoothingElement::eBY_POLYGON, {1, 1});
    // Here 2 values stand against 6 polygons.
    EXPECT_FALSE(mConverter.EdgeSmoothingFromPolygonGroups(*lCube, 0));
    EXPECT_EQ(Values(*lCube), (std::vector<int>{1, 1}));
}

TEST_F(PqxSmoothingConversion, GroupMasksBecomeEdgeSmoothing)
{
    // Masks 1, 3 and 2 round point 0, and an apart triangle of mask 0.
    KPqxMesh *lMesh = PqxMeshFromPolygons(mManager,
                                          {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0),
                                           KPqxVector4(-1, -1, 0), KPqxVector4(5, 0, 0), KPqxVector4(6, 0, 0),
                                           KPqxVector4(5, 1, 0)},
                                          {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {4, 5, 6}});
    lMesh->BuildEdges();
    const int lUnused = lMesh->GetEdgeCount();
    // Adds one edge by hand after the built ones. Its vertex, 1000, lies far beyond the mesh's 12
    // polygon vertices, so no polygon can claim it.
    lMesh->SetEdgeCount(lUnused + 1);
    lMesh->SetEdgeVertex(lUnused, 1000);
    SetSmoothing(*lMesh, SmoothingElement::eBY_POLYGON, {1, 3, 2, 0});
    ASSERT_TRUE(mConverter.EdgeSmoothingFromPolygonGroups(*lMesh, 0));
    EXPECT_EQ(lMesh->GetLayer(0)->GetSmoothing()->GetMappingMode(), SmoothingElement::eBY_EDGE);
    const std::vector<int> lEdges = Values(*lMesh);
    ASSERT_EQ(int(lEdges.size()), lMesh->GetEdgeCount());
    // The shared bits decide: 1 & 3 = 1 is smooth, while 1 & 2 = 0 in the next check is hard.
    EXPECT_EQ(lEdges[size_t(EdgeBetween(*lMesh, 0, 2))], 1) << "masks 1 and 3";
    EXPECT_EQ(lEdges[size_t(EdgeBetween(*lMesh, 0, 1))], 0) << "masks 1 and 2";
    // With a single polygon its own mask decides, so any bit set makes the border smooth and mask
    // 0 makes it hard.
    EXPECT_EQ(lEdges[size_t(EdgeBetween(*lMesh, 1, 2))], 1) << "border of mask 1";
    EXPECT_EQ(lEdges[size_t(EdgeBetween(*lMesh, 4, 5))], 0) << "border of mask 0";
    EXPECT_EQ(lEdges[size_t(lUnused)], 1) << "an edge of no polygon";
}

/// Two quads sharing the seam 1-4 (points 0 1 2 / 3 4 5), with one normal per polygon vertex.
class PqxSmoothingFromNormals : public PqxSmoothingConversion
{
protected:
    void SetUp() override
    {
        mMesh = PqxMeshFromPolygons(mManager,
                                    {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(2, 0, 0),
                                     KPqxVector4(0, 1, 0), KPqxVector4(1, 1, 0), KPqxVector4(2, 1, 0)},
                                    {{0, 1, 4, 3}, {1, 2, 5, 4}});
        mMesh->CreateLayer();
        mNormals = KPqxLayerElementNormal::Create(mMesh, "");
        mNormals->SetMappingMode(SmoothingElement::eBY_POLYGON_VERTEX);
        // Two quads with four corners each give 8 normals, the first quad's at 0 to 3 and the
        // second's at 4 to 7.
        for (int i = 0; i < 8; ++i)
            mNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1));
        mMesh->GetLayer(0)->SetNormals(mNormals);
    }
    // Reads the values afresh on each call, so it shows the latest conversion. A smoothing element
    // has to be there already.
    int Seam() const { return Values(*mMesh)[size_t(EdgeBetween(*mMesh, 1, 4))]; }

    KPqxMesh *mMesh = nullptr;
    KPqxLayerElementNormal *mNormals = nullptr;
};

TEST_F(PqxSmoothingFromNormals, EqualNormalsOnBothSidesMakeTheSeamSmooth)
{
    ASSERT_TRUE(mConverter.EdgeSmoothingFromNormals(*mMesh));
    const KPqxLayerElementSmoothing *lSmoothing = mMesh->GetLayer(0)->GetSmoothing();
    ASSERT_NE(lSmoothing, nullptr);
    EXPECT_EQ(lSmoothing->GetMappingMode(), SmoothingElement::eBY_EDGE);
    // Two quads with one common side have 7 edges, and only the seam has a polygon on both sides
    // to compare.
    std::vector<int> lExpected(size_t(mMesh->GetEdgeCount()), 0);
    lExpected[size_t(EdgeBetween(*mMesh, 1, 4))] = 1;
    EXPECT_EQ(Values(*mMesh), lExpected) << "the border edges have one side and are hard";

    // The seam's end at point 4 is vertex 2 of the first quad, vertex 3 of the second.
    struct Case
    {
        double mDelta;
        int mSeam;
    };
    // The two deltas bracket the tolerance: a difference of 5e-7 still counts as equal and 2e-6
    // does not.
    for (const Case &lCase : {Case{5e-7, 1}, Case{2e-6, 0}}) {
        // Normal 7 is compared with normal 2, which stays (0, 0, 1). The other end of the seam,
        // normals 1 and 4, stays equal, so one differing end is enough to make the edge hard.
        mNormals->GetDirectArray().SetAt(7, KPqxVector4(lCase.mDelta, 0, 1));
        ASSERT_TRUE(mConverter.EdgeSmoothingFromNormals(*mMesh));
        EXPECT_EQ(Seam(), lCase.mSeam) << lCase.mDelta;
    }
    // Through indices: both sides of the seam read normal 0.
    mNormals->SetReferenceMode(SmoothingElement::eINDEX_TO_DIRECT);
    // Normal 7 still holds the 2e-6 delta that made the seam hard, so a smooth seam now shows that
    // the indices are followed.
    for (int i = 0; i < 8; ++i)
        mNormals->GetIndexArray().Add(0);
    ASSERT_TRUE(mConverter.EdgeSmoothingFromNormals(*mMesh));
    EXPECT_EQ(Seam(), 1);
}

TEST_F(PqxSmoothingFromNormals, ByControlPointAllSmoothAndAnEdgeOfThreePolygonsHard)
{
    mNormals->SetMappingMode(SmoothingElement::eBY_VERTICE);
    ASSERT_TRUE(mConverter.EdgeSmoothingFromNormals(*mMesh));
    // One normal per point cannot differ between two sides, so every edge is smooth, the border
    // edges too, unlike with normals by polygon vertex.
    EXPECT_EQ(Values(*mMesh), std::vector<int>(size_t(mMesh->GetEdgeCount()), 1));

    KPqxMesh *lThree = PqxMeshFromPolygons(mManager,
                                           {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0),
                                            KPqxVector4(0, -1, 0), KPqxVector4(0, 0, 1)},
                                           {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    lThree->CreateLayer();
    KPqxLayerElementNormal *lNormals = KPqxLayerElementNormal::Create(lThree, "");
    lNormals->SetMappingMode(SmoothingElement::eBY_POLYGON_VERTEX);
    // All 9 normals are equal, so a comparison alone would call edge 0-1 smooth. Its three
    // polygons are what make it hard.
    for (int i = 0; i < 9; ++i)
        lNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1));
    lThree->GetLayer(0)->SetNormals(lNormals);
    ASSERT_TRUE(mConverter.EdgeSmoothingFromNormals(*lThree));
    EXPECT_EQ(Values(*lThree)[size_t(EdgeBetween(*lThree, 0, 1))], 0);
}

TEST_F(PqxSmoothingFromNormals, RefusalsKeepTheOldSmoothing)
{
    KPqxLayerElementSmoothing *lOld = SetSmoothing(*mMesh, SmoothingElement::eBY_POLYGON, {1, 2});
    mNormals->SetReferenceMode(SmoothingElement::eINDEX);
    EXPECT_FALSE(mConverter.EdgeSmoothingFromNormals(*mMesh));
    // Restored before the array is cut, so that the next refusal comes from the count of 5 against
    // 8 polygon vertices.
    mNormals->SetReferenceMode(SmoothingElement::eDIRECT);
    mNormals->GetDirectArray().Resize(5);
    EXPECT_FALSE(mConverter.EdgeSmoothingFromNormals(*mMesh)) << "fewer normals than polygon vertices";
    // Five normals would be enough for two polygons, so here the mapping itself is refused.
    mNormals->SetMappingMode(SmoothingElement::eBY_POLYGON);
    EXPECT_FALSE(mConverter.EdgeSmoothingFromNormals(*mMesh));
    // The same pointer shows that the element was neither replaced nor rebuilt with equal values.
    EXPECT_EQ(mMesh->GetLayer(0)->GetSmoothing(), lOld);
    EXPECT_EQ(Values(*mMesh), (std::vector<int>{1, 2}));
    EXPECT_EQ(mMesh->GetLayerCountOfType(SmoothingElement::eSMOOTHING), 1);
}

TEST_F(PqxSmoothingConversion, ConflictFreeEdgeSmoothingSurvivesGroupsAndBack)
{
    // Quads on a torus (a closed grid, so no border), labelled at random; an edge is smooth
    // between equal labels, so no hard edge runs inside a smooth region.
    std::mt19937 lRandom(275);
    // The fixed seed makes every run repeat the same 200 meshes, and the run number in the trace
    // tells which one failed.
    for (int lRun = 0; lRun < 200; ++lRun) {
        SCOPED_TRACE(lRun);
        // Each side is 3 to 8 quads long. With only 2, going right and wrapping back would join
        // the same two points, and one edge would get more than two polygons.
        const int lWidth = 3 + int(lRandom() % 6), lHeight = 3 + int(lRandom() % 6);
        std::vector<KPqxVector4> lPoints;
        for (int j = 0; j < lHeight; ++j)
            for (int i = 0; i < lWidth; ++i)
                lPoints.emplace_back(i, j, 0.0);
        // Wraps both ways: on a 3 by 3 grid, (3, 2) becomes column 0 of row 2, which is point 6.
        const auto lAt = [&](int i, int j) { return (j % lHeight) * lWidth + (i % lWidth); };
        std::vector<std::vector<int>> lQuads;
        std::vector<int> lLabels;
        const int lLabelCount = 2 + int(lRandom() % 3);
        for (int j = 0; j < lHeight; ++j)
            for (int i = 0; i < lWidth; ++i) {
                lQuads.push_back({lAt(i, j), lAt(i + 1, j), lAt(i + 1, j + 1), lAt(i, j + 1)});
                // Labels are pushed in step with the quads, so a polygon's number is also the
                // index of its label.
                lLabels.push_back(int(lRandom() % unsigned(lLabelCount)));
            }
        KPqxMesh *lMesh = PqxMeshFromPolygons(mManager, lPoints, lQuads);
        lMesh->BuildEdges();
        KPqxMeshIndexTable lPolygonsOfEdges, lEdgesOfPolygons;
        lMesh->ComputeEdgeConnectivity(lPolygonsOfEdges, lEdgesOfPolygons);
        std::vector<int> lInput;
        for (int e = 0; e < lMesh->GetEdgeCount(); ++e) {
            // The polygons of edge e are the items from mOffsets[e] up to, but not including,
            // mOffsets[e + 1].
            const int lFirst = lPolygonsOfEdges.mOffsets[e];
            ASSERT_EQ(lPolygonsOfEdges.mOffsets[e + 1] - lFirst, 2);
            lInput.push_back(lLabels[size_t(lPolygonsOfEdges.mItems[lFirst])] ==
                                     lLabels[size_t(lPolygonsOfEdges.mItems[lFirst + 1])]
                                 ? 1
                                 : 0);
        }
        SetSmoothing(*lMesh, SmoothingElement::eBY_EDGE, lInput);
        ASSERT_TRUE(mConverter.PolygonSmoothingFromEdges(*lMesh, 0));
        ASSERT_TRUE(mConverter.EdgeSmoothingFromPolygonGroups(*lMesh, 0));
        // The masks in between may be numbered in any way; only the edge values have to return. A
        // quad unlike all its neighbours gets mask 0, which makes its four edges hard again.
        EXPECT_EQ(Values(*lMesh), lInput);
        // Frees each mesh at the end of its run, so that 200 of them do not pile up in the
        // manager.
        lMesh->Destroy();
    }
}

} // namespace pqx_smoothing_conversion_test
