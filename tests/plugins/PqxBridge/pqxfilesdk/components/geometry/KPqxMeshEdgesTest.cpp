// The mesh's edges: building them on the test box and against OpenMesh on grids, closed boxes
// and random manifold meshes, look-ups with and without the edge-end cache and the lookup
// tables, edge writes, removal with the by-edge items of every layer, connectivity, the caches
// after polygon changes, the subdivision settings, and crease and hole access.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include "../../ManagedObjects.h"

#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_edges_test {

using Element = KPqxLayerElement;
using OracleMesh = OpenMesh::PolyMesh_ArrayKernelT<>;
using OracleVertex = OracleMesh::VertexHandle;

// Fixture of the edge tests. Meshes are created through mManager from the base class. Box gives
// the mesh that most tests start from, Edges turns its edges into plain numbers that can be
// compared, and ByEdge attaches a layer element whose items can be followed through edge changes.
class PqxMeshEdges : public ManagedObjects
{
protected:
    // A fresh test mesh with its edges built: 6 quadrilaterals, 24 polygon vertices, 8 control
    // points and 12 edges. Each call makes a new mesh, so one test step may change it without
    // touching the next. CreateTestMesh alone leaves the mesh without edges, which the tests of
    // single edge writes rely on.
    KPqxMesh *Box()
    {
        KPqxMesh *lMesh = KPqxMesh::CreateTestMesh(mManager);
        lMesh->BuildEdges();
        return lMesh;
    }
    // Packs the ends of each edge as start * 100 + end, so the box's edge 1, running from 1 to 3,
    // becomes 103. The direction is kept: 301 is the same side stored the other way round. The
    // packing is unambiguous only for control points 0 to 99, which the box's 8 points satisfy.
    static std::vector<int> Edges(const KPqxMesh &pMesh)
    {
        std::vector<int> lEdges;
        for (int e = 0; e < pMesh.GetEdgeCount(); ++e) {
            int s, t;
            pMesh.GetEdgeVertices(e, s, t);
            lEdges.push_back(s * 100 + t);
        }
        return lEdges;
    }
    /// An element of the kind mapped by edge in the layer, with one item per edge.
    template <typename Kind>
    Kind *ByEdge(KPqxMesh &pMesh, int pLayer, int pType)
    {
        // Layers are appended until index pLayer exists, so asking for layer 1 on a mesh without
        // layers creates two.
        while (pMesh.GetLayerCount() <= pLayer)
            pMesh.CreateLayer();
        Kind *lElement = Kind::Create(&pMesh, "");
        pMesh.GetLayer(pLayer)->SetLayerElementOfType(lElement, pType);
        lElement->SetMappingMode(Element::eBY_EDGE);
        // Each item gets the number of its own edge as its value, so after a removal the values
        // that are left tell which edges they belonged to. The loop runs to the current edge
        // count, hence the edges must be built before this call.
        for (int e = 0; e < pMesh.GetEdgeCount(); ++e)
            lElement->GetDirectArray().Add(e);
        return lElement;
    }
};

/// The polygon vertex where each edge of the box is stored.
std::vector<int> EdgeCorners(const KPqxMesh &pMesh)
{
    // For each edge, walks the corners of the polygon that stores it and keeps the one whose side
    // runs from s to t in the edge's own direction. An edge whose direction did not match its
    // polygon would add nothing and make the list too short.
    std::vector<int> lCorners;
    KPqxMeshIndexTable lPolygons, lEdges;
    for (int e = 0; e < pMesh.GetEdgeCount(); ++e) {
        const int p = pMesh.GetPolygonOfEdge(e);
        int s, t;
        pMesh.GetEdgeVertices(e, s, t);
        // The modulo closes the polygon: in polygon 0, with corners 0, 1, 3, 2, the side at
        // position 3 runs from 2 back to 0, which is edge 3.
        for (int k = 0; k < pMesh.GetPolygonSize(p); ++k)
            if (pMesh.GetPolygonVertex(p, k) == s && pMesh.GetPolygonVertex(p, (k + 1) % pMesh.GetPolygonSize(p)) == t)
                lCorners.push_back(pMesh.GetPolygonVertexStart(p) + k);
    }
    return lCorners;
}

// Checks the numbering of the box's edges, then the same look-ups by scan and through the lookup
// tables, then the edge ends with and without the cache. The mesh is the same throughout, so the
// order of building and clearing matters.
TEST_F(PqxMeshEdges, TheBoxHasTwelveEdgesFoundFromEveryCorner)
{
    KPqxMesh *lMesh = Box();
    // Edges are numbered by the first polygon vertex that shows their side. Polygon 0 brings four
    // new ones at 0 to 3; polygon vertex 4 is missing because its side was already stored by
    // polygon 0. The last two polygons, from 16 on, bring none.
    EXPECT_EQ(EdgeCorners(*lMesh), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 15}));
    struct Case
    {
        // The two control points to look up, the edge number expected for them or -1, and whether
        // the pair runs against the stored direction.
        int mStart, mEnd, mEdge;
        bool mReversed;
    };
    // The first pass searches the edges directly, the second goes through the tables; both must
    // give the same answers.
    for (bool lLookup : {false, true}) {
        if (lLookup)
            lMesh->BuildEdgeLookup();
        // Edge 1 is stored from 1 to 3, so asking for 3 and 1 finds it reversed. The pairs 3, 6
        // and 5, 0 are valid points that no side joins, and -1 and 8 lie just outside the points 0
        // to 7.
        for (const Case &c : {Case{3, 1, 1, true}, Case{1, 3, 1, false}, Case{3, 6, -1, false}, Case{5, 0, -1, false},
                              Case{-1, 0, -1, false}, Case{0, 8, -1, false}}) {
            // Starts as the opposite of the expected value, so a look-up that finds the edge but
            // does not write the flag fails.
            bool lReversed = !c.mReversed;
            EXPECT_EQ(lMesh->GetEdgeIndex(c.mStart, c.mEnd, lReversed), c.mEdge) << c.mStart << " " << c.mEnd;
            if (c.mEdge >= 0) {
                EXPECT_EQ(lReversed, c.mReversed);
            }
        }
        bool lReversed;
        // The last argument limits the search to that many edges from the start. With 1 only edge
        // 0 is looked at, so edge 1 is not found. A limit of 13 on 12 edges is refused rather than
        // cut down to the count.
        EXPECT_EQ(lMesh->GetEdgeIndex(1, 3, lReversed, 1), -1) << "edge 1 is outside the first one";
        EXPECT_EQ(lMesh->GetEdgeIndex(1, 3, lReversed, 13), -1) << "a limit above the count";
        for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
            for (int k = 0; k < 4; ++k) {
                // Each of the 24 sides must lead to an edge, although only 12 are stored.
                const int e = lMesh->GetEdgeIndexForPolygon(p, k);
                ASSERT_GE(e, 0) << p << " " << k;
                int s, t;
                lMesh->GetEdgeVertices(e, s, t);
                const int a = lMesh->GetPolygonVertex(p, k), b = lMesh->GetPolygonVertex(p, (k + 1) % 4);
                // Either direction is accepted, because an edge shared by two polygons is stored
                // once, with the direction it has on one of them.
                EXPECT_TRUE((s == a && t == b) || (s == b && t == a));
            }
        // Position 4 is one past the last corner of a quadrilateral and polygon 6 one past the
        // last polygon.
        EXPECT_EQ(lMesh->GetEdgeIndexForPolygon(0, 4), -1);
        EXPECT_EQ(lMesh->GetEdgeIndexForPolygon(6, 0), -1);
    }
    // The tables are dropped so that the following reads depend only on whether the edge-end cache
    // is there.
    lMesh->ClearEdgeLookup();
    for (bool lCache : {false, true}) {
        if (lCache)
            lMesh->BuildEdgeEndCache();
        int s, t;
        lMesh->GetEdgeVertices(1, s, t);
        EXPECT_EQ(std::make_pair(s, t), std::make_pair(1, 3));
        lMesh->GetEdgeVertices(3, s, t);
        EXPECT_EQ(std::make_pair(s, t), std::make_pair(2, 0));
        // Edge 12 is one past the last and must overwrite both ends with -1, even though they
        // still hold the ends of edge 3.
        lMesh->GetEdgeVertices(12, s, t);
        EXPECT_EQ(std::make_pair(s, t), std::make_pair(-1, -1));
    }
    EXPECT_EQ(ByEdge<KPqxLayerElementSmoothing>(*lMesh, 0, Element::eSMOOTHING)->GetDirectArray().GetCount(), 12);
    // With the check switched on, a pair that already has an edge is refused in either direction.
    // Without it the same call on the box appends a second edge as number 12, as the edge write
    // test shows.
    EXPECT_EQ(lMesh->AddEdge(3, 1, true), -1);
    EXPECT_EQ(lMesh->GetEdgeCount(), 12);
}

// Covers edge items that name no existing polygon vertex, and the contrasting case in which the
// same zero item does name one.
TEST_F(PqxMeshEdges, EdgeItemsOutsideThePolygonVerticesAnswerNone)
{
    // A count read from a file before any polygon: the zero items name no polygon vertex.
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "read");
    lMesh->InitControlPoints(4);
    // Sets the count without building edges: two items, both zero, on a mesh with no polygon
    // vertices for them to refer to.
    lMesh->SetEdgeCount(2);
    // The ends start at 7 so that the -1 values must have been written by the call.
    int s = 7, t = 7;
    lMesh->GetEdgeVertices(1, s, t);
    EXPECT_EQ(std::make_pair(s, t), std::make_pair(-1, -1));
    EXPECT_EQ(lMesh->GetPolygonOfEdge(0), -1);
    // The second pass repeats the reads after building the cache and then the tables, where a zero
    // item must not turn into an edge either.
    for (bool lTables : {false, true}) {
        if (lTables) {
            lMesh->BuildEdgeEndCache();
            lMesh->BuildEdgeLookup();
        }
        bool lReversed;
        EXPECT_EQ(lMesh->GetEdgeIndex(0, 1, lReversed), -1);
        lMesh->GetEdgeVertices(0, s, t);
        EXPECT_EQ(s, -1);
    }
    KPqxMeshIndexTable lPolygons, lEdges;
    lMesh->ComputeEdgeConnectivity(lPolygons, lEdges);
    // The offsets hold one entry per edge plus a closing one, so 2 edges give 3. The last is the
    // total number of listed polygons, which is 0 here.
    ASSERT_EQ(lPolygons.mOffsets.GetCount(), 3);
    EXPECT_EQ(lPolygons.mOffsets[2], 0);
    // A zero item on a mesh with polygons is polygon vertex 0.
    KPqxMesh *lBox = Box();
    // Growing the count from 12 to 13 adds a zero item, which now names polygon vertex 0 and so
    // polygon 0. Edge 13 lies past the new count.
    lBox->SetEdgeCount(13);
    EXPECT_EQ(lBox->GetPolygonOfEdge(12), 0);
    EXPECT_EQ(lBox->GetPolygonOfEdge(13), -1);
}

// When the polygon that stores an edge goes away, the edge must move to another polygon with the
// same side and keep its number, so that by-edge items still match.
TEST_F(PqxMeshEdges, RemovingAPolygonKeepsEveryEdgeOnTheOtherPolygons)
{
    KPqxMesh *lMesh = Box();
    auto *lSmoothing = ByEdge<KPqxLayerElementSmoothing>(*lMesh, 0, Element::eSMOOTHING);
    const std::vector<int> lBefore = Edges(*lMesh);
    std::vector<int> lOwners;
    ASSERT_EQ(lMesh->RemovePolygon(0), 0);
    EXPECT_EQ(lMesh->GetPolygonCount(), 5);
    EXPECT_EQ(lMesh->GetPolygonVertexCount(), 20);
    // The polygon starts close up after the removal: 0, 4, 8, 12 and 16 for the remaining 20
    // polygon vertices.
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(lMesh->GetPolygonVertexStart(p), 4 * p);
    ASSERT_EQ(lMesh->GetEdgeCount(), 12);
    // The polygon's four edges now lie on the first others holding them: 3, 4, 1 and 5 before.
    for (int e = 0; e < 4; ++e)
        lOwners.push_back(lMesh->GetPolygonOfEdge(e));
    // The new owners are the former polygons 3, 4, 1 and 5, each one lower because polygon 0 is
    // gone.
    EXPECT_EQ(lOwners, (std::vector<int>{2, 3, 0, 4}));
    std::vector<int> lAfter = Edges(*lMesh);
    for (size_t e = 0; e < lAfter.size(); ++e) {
        // Undoes the packing of Edges: 103 gives 1 and 3. The neighbour taking over an edge may
        // walk its side the other way, so the reversed pair counts as the same edge.
        const int s = lBefore[e] / 100, t = lBefore[e] % 100;
        EXPECT_TRUE(lAfter[e] == s * 100 + t || lAfter[e] == t * 100 + s) << e;
    }
    // No edge was lost, so no by-edge item may be dropped.
    EXPECT_EQ(lSmoothing->GetDirectArray().GetCount(), 12);
}

// The cache and the tables describe the polygons as they were when built. A change that left them
// in place would make later look-ups answer for the old polygons.
TEST_F(PqxMeshEdges, PolygonChangesDiscardTheCacheAndTheTables)
{
    // Each change runs on its own new box, so that one change cannot hide that another failed to
    // discard.
    for (int lChange = 0; lChange < 4; ++lChange) {
        KPqxMesh *lMesh = Box();
        lMesh->BuildEdgeEndCache();
        lMesh->BuildEdgeLookup();
        // BuildEdgeLookup throws the edge-end cache away, so the cache is built a second time to
        // have both present before the change. The assertion after it makes sure that the test
        // does not pass with nothing to discard.
        lMesh->BuildEdgeEndCache();
        ASSERT_TRUE(lMesh->IsEdgeEndCacheBuilt() && lMesh->IsEdgeLookupBuilt());
        switch (lChange) {
        case 0: lMesh->BeginPolygon(); break;
        case 1: lMesh->AddPolygon(0); break;
        case 2: lMesh->RemovePolygon(5); break;
        default: lMesh->Copy(*Box()); break;
        }
        EXPECT_FALSE(lMesh->IsEdgeEndCacheBuilt()) << lChange;
        EXPECT_FALSE(lMesh->IsEdgeLookupBuilt()) << lChange;
    }
    KPqxMesh *lMesh = Box();
    lMesh->BuildEdgeEndCache();
    lMesh->BuildEdgeLookup();
    EXPECT_FALSE(lMesh->IsEdgeEndCacheBuilt()) << "the lookup discards the cache it used";
    KPqxMeshIndexTable lPolygons, lEdges;
    lMesh->ComputeEdgeConnectivity(lPolygons, lEdges);
    // Computing the connectivity leaves the tables unbuilt as well, so a caller who wants fast
    // look-ups afterwards must build them again.
    EXPECT_FALSE(lMesh->IsEdgeLookupBuilt());
    // A failed allocation leaves the tables unbuilt, and the answers stay those of the scan.
    Counts().mFail = true;
    lMesh->BuildEdgeLookup();
    // Allocation must work again before the next calls, since the flag is shared and not tied to
    // this mesh.
    Counts().mFail = false;
    EXPECT_FALSE(lMesh->IsEdgeLookupBuilt());
    bool lReversed;
    EXPECT_EQ(lMesh->GetEdgeIndex(3, 1, lReversed), 1);
}

// Runs each edge write twice on fresh boxes, once by scan and once with the tables, and compares
// result, edges and count. A second part covers sides that have no edge yet, which the box cannot
// show.
TEST_F(PqxMeshEdges, EdgeWritesAnswerTheSameWithAndWithoutTheLookupTables)
{
    struct Case
    {
        int mKind; // 0 SetEdge, 1 SetEdge with the check, 2 SetEdgeForPolygon, 3 AddEdgeForPolygon, 4 AddEdge
        // For kinds 0, 1 and 4, mA and mB are control points; for 2 and 3 they are a polygon and a
        // position in it. Kinds 3 and 4 append and do not read mEdge.
        int mEdge, mA, mB;
        // What the call returns. For kind 2 it is the success flag turned into 1 or 0, so 0 there
        // means refused, while 0 for kind 0 means that edge 0 was written.
        int mResult;
        int mCount;
    };
    // The pair 3, 1 is a side and 3, 6 is not. Writing edge 0 as 3, 1 succeeds without the check,
    // but with it gives -2, since edge 1 already holds the pair; a missing side gives -1 in both.
    // Edge 12, point 8, polygon 6 and position 4 are each one past the end. AddEdge without the
    // check appends a duplicate, so the count becomes 13.
    const Case lCases[] = {
        {0, 0, 3, 1, 0, 12},   {0, 0, 3, 6, -1, 12},  {0, 12, 0, 1, -1, 12}, {0, 0, 8, 1, -1, 12},
        {1, 0, 3, 1, -2, 12},  {1, 0, 3, 6, -1, 12},  {2, 0, 0, 0, 0, 12},   {2, 0, 6, 0, 0, 12},
        {2, 12, 0, 0, 0, 12},  {3, 0, 0, 0, -1, 12},  {3, 0, 0, 4, -1, 12},  {4, 0, 3, 1, 12, 13},
        {4, 0, 3, 6, -1, 12},
    };
    for (const Case &c : lCases) {
        std::vector<int> lResults[2], lEdges[2], lCounts[2];
        for (int lLookup = 0; lLookup < 2; ++lLookup) {
            // A new box for each run, because a successful write changes the edges that the other
            // run has to start from.
            KPqxMesh *lMesh = Box();
            if (lLookup)
                lMesh->BuildEdgeLookup();
            int lResult = 0;
            switch (c.mKind) {
            case 0: lResult = lMesh->SetEdge(c.mEdge, c.mA, c.mB); break;
            case 1: lResult = lMesh->SetEdge(c.mEdge, c.mA, c.mB, true); break;
            case 2: lResult = lMesh->SetEdgeForPolygon(c.mEdge, c.mA, c.mB) ? 1 : 0; break;
            case 3: lResult = lMesh->AddEdgeForPolygon(c.mA, c.mB); break;
            default: lResult = lMesh->AddEdge(c.mA, c.mB); break;
            }
            lResults[lLookup].push_back(lResult);
            lEdges[lLookup] = Edges(*lMesh);
            lCounts[lLookup].push_back(lMesh->GetEdgeCount());
        }
        // The two runs are compared with each other first, then the scan's result with the table,
        // so a failure tells a difference between the two paths from a wrong expectation.
        EXPECT_EQ(lResults[0], lResults[1]) << c.mKind << " " << c.mEdge << " " << c.mA << " " << c.mB;
        EXPECT_EQ(lEdges[0], lEdges[1]) << c.mKind;
        EXPECT_EQ(lResults[0][0], c.mResult) << c.mKind << " " << c.mEdge << " " << c.mA << " " << c.mB;
        EXPECT_EQ(lCounts[0][0], c.mCount) << c.mKind;
    }
    // A side without an edge takes one; the same side a second time is refused.
    for (bool lLookup : {false, true}) {
        KPqxMesh *lRead = KPqxMesh::CreateTestMesh(mManager);
        // Two zero items on a mesh that has polygons: both edges start out as side 0 of polygon 0,
        // from 0 to 1. Side 1, from 1 to 3, has none yet.
        lRead->SetEdgeCount(2);
        if (lLookup)
            lRead->BuildEdgeLookup();
        // Edge 1 moves to side 1 and the side is then taken, so the same call is refused although
        // it names the very edge that is already there.
        EXPECT_TRUE(lRead->SetEdgeForPolygon(1, 0, 1)) << lLookup;
        EXPECT_FALSE(lRead->SetEdgeForPolygon(1, 0, 1)) << lLookup;
        EXPECT_EQ(lRead->GetEdgeIndexForPolygon(0, 1), 1) << lLookup;
        // The checked write also answers -2 when the edge holding the pair 1, 3 is edge 1 itself.
        EXPECT_EQ(lRead->SetEdge(1, 1, 3, true), -2) << lLookup;
    }
    // A polygon without edges gets them one by one, and a second time not at all.
    KPqxMesh *lMesh = KPqxMesh::CreateTestMesh(mManager);
    // The tables are built while the mesh has no edges, so the answers below would be wrong if
    // additions left them as they were.
    lMesh->BuildEdgeLookup();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lMesh->AddEdgeForPolygon(0, k), k);
    EXPECT_EQ(lMesh->AddEdgeForPolygon(0, 1), -1);
    bool lReversed;
    // Polygon 0 runs 0, 1, 3, 2, so the edge added second runs from 1 to 3 and is found reversed
    // for 3, 1.
    EXPECT_EQ(lMesh->GetEdgeIndex(3, 1, lReversed), 1);
    EXPECT_TRUE(lReversed);
}

// Three elements in two layers follow one removal: two take part, and the third shows that an
// element with index reference is left as it is.
TEST_F(PqxMeshEdges, RemovingEdgesTakesTheirItemsFromEveryLayer)
{
    KPqxMesh *lMesh = Box();
    auto *lSmoothing = ByEdge<KPqxLayerElementSmoothing>(*lMesh, 0, Element::eSMOOTHING);
    auto *lCreases = ByEdge<KPqxLayerElementCrease>(*lMesh, 1, Element::eEDGE_CREASE);
    auto *lIndexed = ByEdge<KPqxLayerElementVisibility>(*lMesh, 1, Element::eVISIBILITY);
    lIndexed->SetReferenceMode(Element::eINDEX);
    const std::vector<int> lBefore = Edges(*lMesh);
    // The list must be non-empty, strictly ascending and within 0 to 11. The entry {1, 12} starts
    // with a valid edge, so the unchanged edges afterwards show that the whole list is judged
    // before anything is removed.
    for (const std::vector<int> &lBad : std::vector<std::vector<int>>{{}, {3, 2}, {2, 2}, {-1}, {12}, {1, 12}}) {
        KPqxArray<int> lList;
        for (int e : lBad)
            lList.Add(e);
        EXPECT_EQ(lMesh->RemoveEdges(lList), -1);
        EXPECT_EQ(Edges(*lMesh), lBefore);
    }
    KPqxArray<int> lList;
    lList.Add(0);
    lList.Add(5);
    lList.Add(11);
    ASSERT_EQ(lMesh->RemoveEdges(lList), 3);
    std::vector<int> lExpected;
    // The survivors keep their order and close up: edge 1 becomes 0, edge 6 becomes 4 and edge 10
    // becomes 8.
    for (int e = 0; e < 12; ++e)
        if (e != 0 && e != 5 && e != 11)
            lExpected.push_back(lBefore[size_t(e)]);
    EXPECT_EQ(Edges(*lMesh), lExpected);
    std::vector<double> lKept;
    for (int i = 0; i < lCreases->GetDirectArray().GetCount(); ++i)
        lKept.push_back(lCreases->GetDirectArray().GetAt(i));
    // ByEdge stored each edge's number as its value, so the gaps at 0, 5 and 11 prove that the
    // items of just those edges were taken.
    EXPECT_EQ(lKept, (std::vector<double>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
    EXPECT_EQ(lSmoothing->GetDirectArray().GetCount(), 9);
    EXPECT_EQ(lIndexed->GetDirectArray().GetCount(), 12) << "index reference stays";
}

// The connectivity comes as two index tables: the polygons of each edge and the edges of each
// polygon. The items of entry i lie from mOffsets[i] up to, not including, mOffsets[i + 1].
TEST_F(PqxMeshEdges, ConnectivityOfTheBoxAndOfSharedEdges)
{
    KPqxMesh *lMesh = Box();
    KPqxMeshIndexTable lPolygons, lEdges;
    lMesh->ComputeEdgeConnectivity(lPolygons, lEdges);
    // 12 edges and 6 polygons, plus one closing offset each; the 24 sides of the box are the
    // closing offset of the second table.
    ASSERT_EQ(lPolygons.mOffsets.GetCount(), 13);
    ASSERT_EQ(lEdges.mOffsets.GetCount(), 7);
    EXPECT_EQ(lEdges.mOffsets[6], 24);
    // The box is closed, so each edge lies on two polygons.
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ(lPolygons.mOffsets[e + 1] - lPolygons.mOffsets[e], 2) << e;
    for (int p = 0; p < 6; ++p) {
        std::set<int> lOwn;
        for (int k = 0; k < 4; ++k)
            lOwn.insert(lMesh->GetEdgeIndexForPolygon(p, k));
        // Sets are compared, so the order in which a polygon's edges are listed does not matter.
        std::set<int> lListed(lEdges.mItems.GetArray() + lEdges.mOffsets[p], lEdges.mItems.GetArray() + lEdges.mOffsets[p] + 4);
        EXPECT_EQ(lOwn, lListed) << p;
    }
    // Three quadrilaterals on one side, and an empty polygon before them.
    KPqxMesh *lFan = KPqxMesh::Create(mManager, "fan");
    lFan->InitControlPoints(8);
    // Beginning a polygon and then beginning the next without adding a corner leaves polygon 0
    // empty, so the quadrilaterals are polygons 1 to 3.
    lFan->BeginPolygon();
    for (const auto &lQuad : {std::array<int, 4>{0, 1, 2, 3}, {1, 0, 4, 5}, {0, 1, 6, 7}}) {
        lFan->BeginPolygon();
        for (int c : lQuad)
            lFan->AddPolygon(c);
    }
    lFan->BuildEdges();
    // Three quadrilaterals have 12 sides. The side between 0 and 1 occurs three times, once walked
    // from 1 to 0, and counts as one edge: 12 - 2 = 10.
    EXPECT_EQ(lFan->GetEdgeCount(), 10);
    bool lReversed;
    const int lShared = lFan->GetEdgeIndex(0, 1, lReversed);
    lFan->ComputeEdgeConnectivity(lPolygons, lEdges);
    ASSERT_EQ(lShared, 0);
    std::vector<int> lOwners(lPolygons.mItems.GetArray() + lPolygons.mOffsets[0], lPolygons.mItems.GetArray() + lPolygons.mOffsets[1]);
    // An edge may have more than two polygons; the list must hold all three, in ascending order.
    EXPECT_EQ(lOwners, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lEdges.mOffsets[1], 0) << "the empty polygon has no slots";
}

// ----- against OpenMesh -----

void OracleGrid(OracleMesh &pMesh, int pWidth, int pHeight)
{
    // Points are laid out row by row, pWidth + 1 to a row, so the point above c is c + pWidth + 1.
    // With width 17 the cell at c uses c, c + 1, c + 19 and c + 18, counter-clockwise.
    std::vector<OracleVertex> lVertices;
    for (int y = 0; y <= pHeight; ++y)
        for (int x = 0; x <= pWidth; ++x)
            lVertices.push_back(pMesh.add_vertex(OracleMesh::Point(float(x), float(y), 0.0f)));
    for (int y = 0; y < pHeight; ++y)
        for (int x = 0; x < pWidth; ++x) {
            const int c = y * (pWidth + 1) + x;
            pMesh.add_face(std::vector<OracleVertex>{lVertices[c], lVertices[c + 1], lVertices[c + pWidth + 2],
                                                     lVertices[c + pWidth + 1]});
        }
}

void OracleBox(OracleMesh &pMesh, int pCuts)
{
    // A closed cube surface with pCuts by pCuts quadrilaterals on each of its six sides. Points
    // are looked up by their lattice position, so neighbouring quadrilaterals and sides share
    // them; separate points along the seams would leave the solid open.
    std::map<std::array<int, 3>, OracleVertex> lVertices;
    auto lVertex = [&](std::array<int, 3> pAt) {
        auto lFound = lVertices.find(pAt);
        if (lFound != lVertices.end())
            return lFound->second;
        const OracleVertex lNew = pMesh.add_vertex(OracleMesh::Point(float(pAt[0]), float(pAt[1]), float(pAt[2])));
        lVertices.emplace(pAt, lNew);
        return lNew;
    };
    for (int lAxis = 0; lAxis < 3; ++lAxis)
        for (int lSide = 0; lSide < 2; ++lSide) {
            // The two axes in the plane of the side, taken cyclically so that u crossed with w
            // points along lAxis.
            const int u = (lAxis + 1) % 3, w = (lAxis + 2) % 3;
            for (int i = 0; i < pCuts; ++i)
                for (int j = 0; j < pCuts; ++j) {
                    std::array<std::array<int, 3>, 4> lQuad;
                    const int lCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int k = 0; k < 4; ++k) {
                        lQuad[size_t(k)][size_t(lAxis)] = lSide * pCuts;
                        lQuad[size_t(k)][size_t(u)] = i + lCorners[k][0];
                        lQuad[size_t(k)][size_t(w)] = j + lCorners[k][1];
                    }
                    // The corner order faces up the axis, which is outwards for the high side
                    // only. The low side is reversed so that neighbouring faces walk a shared edge
                    // in opposite directions, as OpenMesh requires.
                    if (lSide == 0)
                        std::reverse(lQuad.begin(), lQuad.end());
                    std::vector<OracleVertex> lFace;
                    for (const auto &lAt : lQuad)
                        lFace.push_back(lVertex(lAt));
                    pMesh.add_face(lFace);
                }
        }
}

/// A random manifold mesh: a grid whose cells are merged into n-gons, split into triangles or
/// left out, the holes making boundaries of their own.
void OracleRandom(OracleMesh &pMesh, std::mt19937 &pRandom)
{
    // Cells are handled in pairs along x, so n must be even: with an odd n the corners at x + 2
    // would run past the end of a row.
    const int n = 12;
    std::vector<OracleVertex> lVertices;
    std::uniform_real_distribution<float> lJitter(-0.3f, 0.3f);
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            lVertices.push_back(pMesh.add_vertex(OracleMesh::Point(x + lJitter(pRandom), y + lJitter(pRandom), 0)));
    auto V = [&](int x, int y) { return lVertices[size_t(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; x += 2) {
            // 0 merges the pair into one hexagon, 1 splits the left cell into two triangles and
            // keeps the right one, 2 leaves out the right cell and 3 the left one.
            const int lKind = int(pRandom() % 4);
            if (lKind == 0) {
                pMesh.add_face(std::vector<OracleVertex>{V(x, y), V(x + 1, y), V(x + 2, y), V(x + 2, y + 1),
                                                         V(x + 1, y + 1), V(x, y + 1)});
            } else if (lKind == 1) {
                pMesh.add_face(V(x, y), V(x + 1, y), V(x + 1, y + 1));
                pMesh.add_face(V(x, y), V(x + 1, y + 1), V(x, y + 1));
                pMesh.add_face(std::vector<OracleVertex>{V(x + 1, y), V(x + 2, y), V(x + 2, y + 1), V(x + 1, y + 1)});
            } else if (lKind == 2) {
                pMesh.add_face(std::vector<OracleVertex>{V(x, y), V(x + 1, y), V(x + 1, y + 1), V(x, y + 1)});
            } else {
                pMesh.add_face(std::vector<OracleVertex>{V(x + 1, y), V(x + 2, y), V(x + 2, y + 1), V(x + 1, y + 1)});
            }
        }
}

void CopyOracle(const OracleMesh &pOracle, KPqxMesh &pMesh)
{
    // The polygons are read back from the OpenMesh mesh, not from the lists that built it, so both
    // sides hold the same faces in the same order. Vertex and face numbers therefore carry over as
    // control-point and polygon numbers.
    pMesh.InitControlPoints(int(pOracle.n_vertices()));
    for (auto v : pOracle.vertices()) {
        const auto &p = pOracle.point(v);
        pMesh.SetControlPointAt(KPqxVector4(p[0], p[1], p[2], 1.0), v.idx());
    }
    for (auto f : pOracle.faces()) {
        pMesh.BeginPolygon();
        for (auto v : pOracle.fv_range(f))
            pMesh.AddPolygon(v.idx());
        pMesh.EndPolygon();
    }
}

// Numbers the edges of seven meshes and compares them with OpenMesh's. The edge order may differ
// between the two, so edges are matched by their pair of points.
TEST_F(PqxMeshEdges, EdgesAndConnectivityAreOpenMeshs)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 lRandom(228);
    std::vector<OracleMesh> lOracles(7);
    OracleGrid(lOracles[0], 1, 1);
    OracleGrid(lOracles[1], 17, 9);
    OracleBox(lOracles[2], 1);
    OracleBox(lOracles[3], 6);
    for (size_t i = 4; i < lOracles.size(); ++i)
        OracleRandom(lOracles[i], lRandom);
    for (size_t m = 0; m < lOracles.size(); ++m) {
        const OracleMesh &lOracle = lOracles[m];
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "copy");
        CopyOracle(lOracle, *lMesh);
        lMesh->BuildEdges();
        ASSERT_EQ(lMesh->GetEdgeCount(), int(lOracle.n_edges())) << m;
        // Maps the pair of points, smaller first, to our edge number. With equal counts, no pair
        // twice and each OpenMesh edge found below, the two edge sets match one to one.
        std::map<std::pair<int, int>, int> lEdgeOf;
        for (int e = 0; e < lMesh->GetEdgeCount(); ++e) {
            int s, t;
            lMesh->GetEdgeVertices(e, s, t);
            EXPECT_TRUE(lEdgeOf.emplace(std::minmax(s, t), e).second) << "one edge per pair";
        }
        KPqxMeshIndexTable lPolygons, lEdges;
        lMesh->ComputeEdgeConnectivity(lPolygons, lEdges);
        for (auto e : lOracle.edges()) {
            const auto h = lOracle.halfedge_handle(e, 0);
            const int a = lOracle.from_vertex_handle(h).idx(), b = lOracle.to_vertex_handle(h).idx();
            const auto lFound = lEdgeOf.find(std::minmax(a, b));
            ASSERT_NE(lFound, lEdgeOf.end()) << m;
            const int l = lFound->second;
            // A multiset, so that a polygon listed twice for an edge is noticed.
            std::multiset<int> lFaces;
            for (int i : {0, 1}) {
                const auto f = lOracle.face_handle(lOracle.halfedge_handle(e, i));
                // On a boundary one of the two halfedges has no face, and the edge then has a
                // single polygon.
                if (f.is_valid())
                    lFaces.insert(f.idx());
            }
            std::multiset<int> lListed(lPolygons.mItems.GetArray() + lPolygons.mOffsets[l],
                                       lPolygons.mItems.GetArray() + lPolygons.mOffsets[l] + (lPolygons.mOffsets[l + 1] - lPolygons.mOffsets[l]));
            EXPECT_EQ(lListed, lFaces) << m << " edge " << l;
        }
        for (auto f : lOracle.faces()) {
            std::multiset<int> lFaceEdges;
            for (auto h : lOracle.fh_range(f)) {
                const int a = lOracle.from_vertex_handle(h).idx(), b = lOracle.to_vertex_handle(h).idx();
                // The loop above has stopped the test if any edge was missing from the map, so
                // this access finds its pair and adds none.
                lFaceEdges.insert(lEdgeOf[std::minmax(a, b)]);
            }
            const int p = f.idx();
            std::multiset<int> lListed(lEdges.mItems.GetArray() + lEdges.mOffsets[p], lEdges.mItems.GetArray() + lEdges.mOffsets[p + 1]);
            EXPECT_EQ(lListed, lFaceEdges) << m << " face " << p;
        }
        // The lookup tables answer every corner as the scan does.
        std::vector<int> lScan, lLookup;
        for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
            for (int k = 0; k < lMesh->GetPolygonSize(p); ++k)
                lScan.push_back(lMesh->GetEdgeIndexForPolygon(p, k));
        lMesh->BuildEdgeLookup();
        for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
            for (int k = 0; k < lMesh->GetPolygonSize(p); ++k)
                lLookup.push_back(lMesh->GetEdgeIndexForPolygon(p, k));
        EXPECT_EQ(lScan, lLookup) << m;
        // Both walks could agree on a corner without an edge; none may exist after BuildEdges.
        EXPECT_EQ(std::count(lScan.begin(), lScan.end(), -1), 0) << m;
    }
}

TEST_F(PqxMeshEdges, EdgesOfControlPointsFarOutsideTheMesh)
{
    // Indices from a file may lie far from the control-point range: the edges are still one
    // per pair, numbered by first occurrence.
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "far");
    lMesh->InitControlPoints(3);
    // The sides 0 to 2000000000, 2000000000 to -5 and -5 to 0 are new. The second triangle starts
    // on the side between -5 and 2000000000 again and adds two more, which makes 5 edges and 6
    // offsets. Storage sized by the index range would need billions of entries.
    for (const auto &lPolygon : {std::array<int, 3>{0, 2000000000, -5}, {-5, 2000000000, 1}}) {
        lMesh->BeginPolygon();
        for (int c : lPolygon)
            lMesh->AddPolygon(c);
    }
    lMesh->BuildEdges();
    EXPECT_EQ(lMesh->GetEdgeCount(), 5);
    KPqxMeshIndexTable lPolygons, lEdges;
    lMesh->ComputeEdgeConnectivity(lPolygons, lEdges);
    EXPECT_EQ(lPolygons.mOffsets.GetCount(), 6);
}

// ----- settings, creases and holes -----

TEST_F(PqxMeshEdges, SubdivisionSettingsKeepTheirSetterRules)
{
    // The two division levels turn a negative value into 0, while the smoothness and the boundary
    // rule keep whatever number they are given.
    KPqxMesh *lMesh = Box();
    lMesh->SetPreviewDivisionLevels(-3);
    lMesh->SetRenderDivisionLevels(-3);
    lMesh->SetSmoothness(-3);
    EXPECT_EQ(lMesh->GetPreviewDivisionLevels(), 0);
    EXPECT_EQ(lMesh->GetRenderDivisionLevels(), 0);
    EXPECT_EQ(lMesh->GetSmoothness(), -3);
    lMesh->SetPreviewDivisionLevels(2);
    lMesh->SetBoundaryRule(-7);
    EXPECT_EQ(lMesh->GetPreviewDivisionLevels(), 2);
    EXPECT_EQ(lMesh->GetBoundaryRule(), -7);
}

TEST_F(PqxMeshEdges, CreasesAndHolesOnlyThroughTheirMappings)
{
    // Runs reads and writes of creases and holes against elements with a fitting and with
    // unfitting modes. Only the kind's own mapping together with direct reference is accepted.
    struct Case
    {
        // A mapping of -1 stands for the one that suits each kind: by edge, by control point or by
        // polygon. Another value is given to all three elements.
        int mMapping, mReference;
        bool mAccepted;
    };
    const Case lCases[] = {{-1, Element::eDIRECT, true}, {Element::eBY_POLYGON_VERTEX, Element::eDIRECT, false},
                           {-1, Element::eINDEX_TO_DIRECT, false}, {Element::eALL_SAME, Element::eDIRECT, false}};
    for (const Case &c : lCases) {
        KPqxMesh *lMesh = Box();
        lMesh->CreateLayer();
        lMesh->CreateLayer();
        // The elements sit in layer 1: the first layer holding one is used.
        auto *lEdge = KPqxLayerElementCrease::Create(lMesh, "edge");
        auto *lVertex = KPqxLayerElementCrease::Create(lMesh, "vertex");
        auto *lHole = KPqxLayerElementHole::Create(lMesh, "hole");
        lMesh->GetLayer(1)->SetLayerElementOfType(lEdge, Element::eEDGE_CREASE);
        lMesh->GetLayer(1)->SetLayerElementOfType(lVertex, Element::eVERTEX_CREASE);
        lMesh->GetLayer(1)->SetLayerElementOfType(lHole, Element::eHOLE);
        lEdge->SetMappingMode(c.mMapping < 0 ? Element::eBY_EDGE : c.mMapping);
        lVertex->SetMappingMode(c.mMapping < 0 ? Element::eBY_VERTICE : c.mMapping);
        lHole->SetMappingMode(c.mMapping < 0 ? Element::eBY_POLYGON : c.mMapping);
        for (Element *lElement : std::initializer_list<Element *>{lEdge, lVertex, lHole})
            lElement->SetReferenceMode(c.mReference);
        // One value per edge and per control point, but only 5 hole items for 6 polygons, so that
        // the limit of SetPolyHole can be told from the polygon count.
        lEdge->GetDirectArray().SetCount(12);
        lVertex->GetDirectArray().SetCount(8);
        lHole->GetDirectArray().SetCount(5);

        KPqxLayerElementArrayTemplate<double> *lCreases = nullptr;
        KPqxLayerElementArrayTemplate<bool> *lHoles = nullptr;
        EXPECT_EQ(lMesh->GetEdgeCreaseInfo(&lCreases), c.mAccepted);
        // On success the pointer is the element's own array, not a copy, so writes through it
        // would reach the element.
        EXPECT_EQ(lCreases, c.mAccepted ? &lEdge->GetDirectArray() : nullptr);
        EXPECT_EQ(lMesh->GetVertexCreaseInfo(&lCreases), c.mAccepted);
        EXPECT_EQ(lMesh->GetPolyHoleInfo(&lHoles), c.mAccepted);
        EXPECT_EQ(lMesh->SetEdgeCrease(11, 0.5), c.mAccepted);
        // A refused element reads as 0.0, and as no hole further down, so a read alone does not
        // tell a missing crease from a zero one.
        EXPECT_EQ(lMesh->GetEdgeCrease(11), c.mAccepted ? 0.5 : 0.0);
        EXPECT_FALSE(lMesh->SetEdgeCrease(12, 0.5)) << "the edge count";
        EXPECT_EQ(lMesh->SetVertexCrease(7, 0.25), c.mAccepted);
        EXPECT_EQ(lMesh->GetVertexCrease(7), c.mAccepted ? 0.25 : 0.0);
        EXPECT_FALSE(lMesh->SetVertexCrease(8, 0.25)) << "the control-point count";
        EXPECT_EQ(lMesh->SetPolyHole(4, true), c.mAccepted);
        EXPECT_EQ(lMesh->GetPolyHole(4), c.mAccepted);
        EXPECT_FALSE(lMesh->SetPolyHole(5, true)) << "the element's item count";
        EXPECT_FALSE(lMesh->GetPolyHole(-1));
        if (!c.mAccepted)
            continue;
        // Whole arrays: as many values as the element holds, from a source at least as long.
        KPqxArray<double> lValues;
        // Eleven values for twelve items are refused.
        for (int i = 0; i < 11; ++i)
            lValues.Add(i);
        EXPECT_FALSE(lMesh->SetEdgeCreaseArray(lValues)) << "one value short";
        EXPECT_EQ(lMesh->GetEdgeCrease(0), 0.0);
        lValues.Add(11);
        // Thirteen values are accepted: the first 12 are taken and the element keeps its count.
        // The same source then fills the 8 vertex creases with 0 to 7.
        lValues.Add(12);
        EXPECT_TRUE(lMesh->SetEdgeCreaseArray(lValues));
        EXPECT_EQ(lMesh->GetEdgeCrease(11), 11.0);
        EXPECT_EQ(lEdge->GetDirectArray().GetCount(), 12);
        EXPECT_TRUE(lMesh->SetVertexCreaseArray(lValues));
        EXPECT_EQ(lMesh->GetVertexCrease(7), 7.0);
        KPqxArray<bool> lFlags;
        // Only items 1 and 3 are holes, so reading polygon 3 tells the copied flags from the
        // default.
        for (int i = 0; i < 5; ++i)
            lFlags.Add(i % 2 == 1);
        EXPECT_TRUE(lMesh->SetPolyHoleArray(lFlags));
        EXPECT_TRUE(lMesh->GetPolyHole(3));
        // With no items left, even a source with five flags is refused.
        lHole->GetDirectArray().Clear();
        EXPECT_FALSE(lMesh->SetPolyHoleArray(lFlags)) << "an empty element";
    }
}

} // namespace pqx_mesh_edges_test
