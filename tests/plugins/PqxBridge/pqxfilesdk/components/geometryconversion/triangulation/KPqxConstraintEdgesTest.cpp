/*
 * Checks how the polygon triangulator turns given segments into edges of its mesh. The fixture
 * first triangulates bare points, which leaves a Delaunay mesh in the triangulator; the tests then
 * insert segments into that mesh and look at its edges, crossings and faces. Vertices are found by
 * the index of their input point, so that first run has to come before any lookup. The last test
 * instead builds one polygon face by hand and has it split into triangles.
 */
#include "MeshInvariants.h"
#include "TriangulationChecks.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"
#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::MeshIsValid;

namespace {

// A triangulator after a run without contours: the Delaunay triangulation of the points in its
// enclosing triangle, kept in the triangulator.
struct ConstraintFixture
{
    KPqxPolygonTriangulator triangulator;
    std::vector<Vec2d> points;

    // The parameter is empty after the move, so the body uses the member. EXPECT is needed here
    // because gtest's fatal assertions cannot be used in a constructor.
    ConstraintFixture(std::vector<Vec2d> pPoints, bool pCounterClockwise) : points(std::move(pPoints))
    {
        std::vector<int> lTriangles;
        EXPECT_TRUE(triangulator.Triangulate(points, 0, {}, {}, pCounterClockwise, lTriangles));
    }
    KPqxHalfEdgeMesh &Mesh() { return *triangulator.Mesh(); }
    KPqxMeshVertex *V(int i) { return triangulator.VertexOfIndex(i); }
    bool Joined(int a, int b) { return Mesh().FindEdge(V(a), V(b)) != nullptr; }
    // Directed pairs: an edge with faces on both sides appears once in each direction. Pairs are
    // compared by vertex address, so two sets match only while the same vertex objects are in use.
    std::set<std::pair<const KPqxMeshVertex *, const KPqxMeshVertex *>> Edges()
    {
        std::set<std::pair<const KPqxMeshVertex *, const KPqxMeshVertex *>> lEdges;
        for (const KPqxHalfEdge *e = Mesh().FirstHalfEdge(); e; e = e->listNext)
            lEdges.insert({e->origin, e->next->origin});
        return lEdges;
    }
    /// The mesh edges that cross the segment a-b in their interiors.
    int CrossingCount(int a, int b)
    {
        int lCount = 0;
        for (const KPqxHalfEdge *e = Mesh().FirstHalfEdge(); e; e = e->listNext)
            if (test::SegmentsCrossProperly(PointOf(e->origin), PointOf(e->next->origin), points[size_t(a)], points[size_t(b)]))
                ++lCount;
        // A crossed edge inside the mesh is met as two half-edges, so the count is halved.
        return lCount / 2;
    }
};

} // namespace

TEST(PqxConstraintEdges, SegmentsBecomeEdgesByFlipsOrByRetriangulation)
{
    {
        SCOPED_TRACE("segments that already are edges");
        ConstraintFixture lSquare({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
        const auto lBefore = lSquare.Edges();
        // The contour is closed by repeating index 0, which makes five entries for four sides.
        EXPECT_TRUE(lSquare.triangulator.InsertConstraints({0, 1, 2, 3, 0}, {5}));
        EXPECT_EQ(lSquare.Edges(), lBefore);
    }
    {
        SCOPED_TRACE("one crossing edge is flipped");
        // The circle through points 0, 2 and 3 has its centre at (1.25, 0) and radius 1.25. Point
        // 1 at (4, 0) is outside, so the Delaunay run joins 2-3 across the segment 0-1.
        ConstraintFixture lKite({{0, 0}, {4, 0}, {2, 1}, {2, -1}}, true);
        ASSERT_TRUE(lKite.Joined(2, 3));
        ASSERT_EQ(lKite.CrossingCount(0, 1), 1);
        EXPECT_TRUE(lKite.triangulator.InsertConstraintEdge(lKite.V(0), lKite.V(1)));
        EXPECT_TRUE(lKite.Joined(0, 1));
        EXPECT_FALSE(lKite.Joined(2, 3));
        EXPECT_TRUE(MeshIsValid(lKite.Mesh()));
    }
    for (bool lCounterClockwise : {true, false}) {
        SCOPED_TRACE(lCounterClockwise ? "three crossing edges" : "three crossing edges, clockwise");
        // Points 2 to 5 alternate above and below the segment 0-1, so the edges 2-3, 3-4 and 4-5
        // cross it.
        ConstraintFixture lZigZag({{0, 0}, {10, 0}, {2, 0.4}, {4, -0.4}, {6, 0.4}, {8, -0.4}}, lCounterClockwise);
        ASSERT_EQ(lZigZag.CrossingCount(0, 1), 3);
        const uint32_t lFaces = lZigZag.Mesh().FaceCount();
        EXPECT_TRUE(lZigZag.triangulator.InsertConstraintEdge(lZigZag.V(0), lZigZag.V(1)));
        EXPECT_TRUE(lZigZag.Joined(0, 1));
        EXPECT_EQ(lZigZag.CrossingCount(0, 1), 0);
        EXPECT_TRUE(lZigZag.triangulator.AllFacesAreTriangles());
        // The three crossed edges run through four triangles. The new edge leaves a four-cornered
        // region on each side, two triangles each, so the count is unchanged.
        EXPECT_EQ(lZigZag.Mesh().FaceCount(), lFaces);
        EXPECT_TRUE(MeshIsValid(lZigZag.Mesh()));
        std::vector<int> lTriangles;
        lZigZag.triangulator.CollectTriangles(lTriangles);
        EXPECT_GE(lTriangles.size(), 3u * 4u);
        EXPECT_TRUE(test::HasEmptyCircles({lZigZag.points, {0, 1}, {2}}, lCounterClockwise, lTriangles)) << "on both sides";
    }
}

TEST(PqxConstraintEdges, SegmentsAlongAnEdgeOrFailingInPairsAreGivenUp)
{
    // Q lies beyond the point 1 exactly along the edge 0-1: given up, true, no edge 0-2.
    ConstraintFixture lAlong({{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, -1}}, true);
    ASSERT_TRUE(lAlong.Joined(0, 1));
    // True does not prove that the edge exists; callers have to look it up, as the next check
    // does.
    EXPECT_TRUE(lAlong.triangulator.InsertConstraintEdge(lAlong.V(0), lAlong.V(2)));
    EXPECT_FALSE(lAlong.Joined(0, 2));

    // A segment through the point 1, which no edge from 0 reaches, cannot be made an edge.
    const std::vector<Vec2d> lThrough{{0, 0}, {5, 0}, {10, 0}, {2.5, 0.3}, {2.5, -0.3}, {7.5, 0.3}, {7.5, -0.3}};
    {
        ConstraintFixture lPair(lThrough, true);
        // The points 3 and 4 at x = 2.5 are joined to each other and stand between 0 and 1.
        ASSERT_FALSE(lPair.Joined(0, 1));
        EXPECT_FALSE(lPair.triangulator.InsertConstraintEdge(lPair.V(0), lPair.V(2)));
    }
    {
        ConstraintFixture lPair(lThrough, true);
        EXPECT_TRUE(lPair.triangulator.InsertConstraints({0, 2}, {2})) << "a two-entry contour's failure is ignored";
    }
    {
        ConstraintFixture lPolyline(lThrough, true);
        // The same segment 0-2 fails here as the last of a four-entry contour, and this time the
        // failure is reported.
        EXPECT_FALSE(lPolyline.triangulator.InsertConstraints({3, 4, 0, 2}, {4}));
    }
}

TEST(PqxConstraintEdges, AFiveCornerRegionBecomesThreeEmptyCircleTriangles)
{
    for (bool lCounterClockwise : {true, false}) {
        SCOPED_TRACE(lCounterClockwise ? "counter-clockwise" : "clockwise");
        std::vector<Vec2d> lCorners{{0, 0}, {4, 0}, {5, 2.5}, {2, 4.2}, {-1, 2}};
        // Mirroring in x reverses the turning direction of the corner list and keeps the shape.
        if (!lCounterClockwise)
            for (Vec2d &p : lCorners)
                p.x = -p.x;
        KPqxPolygonTriangulator lTriangulator;
        std::vector<int> lIgnored;
        // RetriangulateRegion takes no orientation, so a run on a throwaway triangle passes it in
        // first. Reset must follow, leaving the mesh empty for the five corners.
        lTriangulator.Triangulate({{0, 0}, {1, 0}, {0, 1}}, 0, {}, {}, lCounterClockwise, lIgnored);
        lTriangulator.Reset();
        KPqxHalfEdgeMesh &lMesh = *lTriangulator.Mesh();
        std::vector<KPqxMeshVertex *> lVertices;
        for (int i = 0; i < 5; ++i) {
            lVertices.push_back(lMesh.AddVertex(lCorners[size_t(i)].x, lCorners[size_t(i)].y, 0.0));
            // These vertices bypass Triangulate, so their indices are set by hand; the triangles
            // collected below are read from them.
            lVertices.back()->index = i;
        }
        KPqxMeshFace *F = lMesh.AddPolygon(lVertices);
        ASSERT_TRUE(lTriangulator.RetriangulateRegion(F, F->edge));
        EXPECT_TRUE(MeshIsValid(lMesh));
        // A region of n corners gives n - 2 triangles, here 5 - 2 = 3.
        EXPECT_EQ(lMesh.FaceCount(), 3u);
        std::vector<int> lTriangles;
        // Index 5 upwards would be enclosing corners; a region has none.
        const test::PolygonInput lRegion{lCorners, {0, 1, 2, 3, 4, 0}, {6}};
        for (const KPqxMeshFace *lFace = lMesh.FirstFace(); lFace; lFace = lFace->listNext)
            for (const KPqxHalfEdge *e : {lFace->edge, lFace->edge->next, lFace->edge->next->next})
                lTriangles.push_back(e->origin->index);
        EXPECT_TRUE(test::IsValidTriangulation(lRegion, lCounterClockwise, lTriangles));
    }
}
