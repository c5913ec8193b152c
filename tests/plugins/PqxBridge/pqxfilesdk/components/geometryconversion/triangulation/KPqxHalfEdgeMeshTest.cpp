/*
 * Runs the half-edge mesh through its edits, queries and storage reuse on meshes small enough to
 * follow by hand. The tests make an edit, have the whole structure checked by MeshIsValid, and
 * then compare counts and single links. A half-edge knows its origin, its successor round the face
 * and its twin on the other side, and the twin is null on the boundary; much of what is checked is
 * which of these links an edit keeps, moves or clears. Many cases start from the same square of
 * two triangles, and refused edits are expected to leave the mesh valid.
 */
#include "MeshInvariants.h"
#include "geometryconversion/triangulation/KPqxMeshHandles.h"
#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::MeshIsValid;

namespace {

// The unit square as two counter-clockwise triangles sharing the diagonal v0-v2.
struct SquareOfTwoTriangles
{
    // Owns the vertices and faces that the pointers below refer to, so an edit that removes one
    // leaves its pointer stale.
    KPqxHalfEdgeMesh mesh;
    KPqxMeshVertex *v[4];
    // Corners v0, v1, v2; its side of the diagonal runs from v2 to v0.
    KPqxMeshFace *lower;
    // Corners v0, v2, v3; it holds the half-edge from v0 to v2 that Diagonal() returns.
    KPqxMeshFace *upper;

    SquareOfTwoTriangles()
    {
        v[0] = mesh.AddVertex(0.0, 0.0, 0.0);
        v[1] = mesh.AddVertex(1.0, 0.0, 0.0);
        v[2] = mesh.AddVertex(1.0, 1.0, 0.0);
        v[3] = mesh.AddVertex(0.0, 1.0, 0.0);
        lower = mesh.AddTriangle(v[0], v[1], v[2]);
        upper = mesh.AddTriangle(v[0], v[2], v[3]);
    }
    // Looked up afresh on each call because edits turn or remove the diagonal. The result is null
    // while v0 and v2 are not joined.
    KPqxHalfEdge *Diagonal() { return mesh.FindEdge(v[0], v[2]); }
};

// Lists the half-edges leaving V in walking order, starting with the one stored in V.
std::vector<KPqxHalfEdge *> FanOf(const KPqxMeshVertex *V)
{
    std::vector<KPqxHalfEdge *> lFan;
    for (KPqxVertexFanWalk lWalk(V); lWalk.Current(); lWalk.Step())
        lFan.push_back(lWalk.Current());
    return lFan;
}

} // namespace

// Splitting at an inner point must keep the old face as the first piece and append the others, so
// that a face pointer held by a caller stays usable.
TEST(PqxHalfEdgeMesh, SplittingATriangleAtAPointFansItOut)
{
    KPqxHalfEdgeMesh lMesh;
    KPqxMeshVertex *a = lMesh.AddVertex(0.0, 0.0, 0.0);
    KPqxMeshVertex *b = lMesh.AddVertex(3.0, 0.0, 0.0);
    KPqxMeshVertex *c = lMesh.AddVertex(0.0, 3.0, 0.0);
    KPqxMeshFace *F = lMesh.AddTriangle(a, b, c);
    ASSERT_TRUE(MeshIsValid(lMesh));
    EXPECT_EQ(lMesh.HalfEdgeCount(), 3);
    KPqxMeshVertex *V = lMesh.SplitFaceAtPoint(F, 1.0, 1.0, 0.0);
    ASSERT_TRUE(MeshIsValid(lMesh));
    EXPECT_EQ(lMesh.FaceCount(), 3u);
    // Three triangles with three half-edges each; before the split there were 3.
    EXPECT_EQ(lMesh.HalfEdgeCount(), 9);
    EXPECT_EQ(lMesh.VertexCount(), 4);
    EXPECT_EQ(lMesh.FirstFace(), F);
    // Each piece keeps one side of the old triangle, so the pieces start at a, b and c in list
    // order.
    const KPqxMeshVertex *lFirstCorners[3] = {a, b, c};
    int i = 0;
    for (KPqxMeshFace *lPiece = lMesh.FirstFace(); lPiece; lPiece = lPiece->listNext, ++i) {
        ASSERT_EQ(KPqxHalfEdgeMesh::FaceEdgeCount(lPiece), 3);
        EXPECT_EQ(lPiece->edge->origin, lFirstCorners[i]);
        EXPECT_EQ(lPiece->edge->next->next->origin, V) << "the new vertex is every piece's third corner";
    }
    EXPECT_EQ(FanOf(V).size(), 3u);
    EXPECT_EQ(V->edge->face, F);
}

// Follows one square through two flips, the removal of its diagonal and a new split, with refused
// edits in between. The steps build on each other, so their order matters.
TEST(PqxHalfEdgeMesh, FlipsRemovalsAndRefusals)
{
    SquareOfTwoTriangles lSquare;
    KPqxHalfEdgeMesh &lMesh = lSquare.mesh;
    ASSERT_TRUE(MeshIsValid(lMesh));
    KPqxHalfEdge *lDiagonal = lSquare.Diagonal();
    ASSERT_NE(lDiagonal, nullptr);
    ASSERT_NE(lDiagonal->twin, nullptr);
    ASSERT_TRUE(lMesh.FlipEdge(lDiagonal));
    ASSERT_TRUE(MeshIsValid(lMesh));
    EXPECT_EQ(lSquare.Diagonal(), nullptr);
    EXPECT_NE(lMesh.FindEdge(lSquare.v[1], lSquare.v[3]), nullptr);
    // The second flip brings back the diagonal v0-v2. Flips reuse the two faces and six
    // half-edges, so the counts below do not change.
    ASSERT_TRUE(lMesh.FlipEdge(lMesh.FindEdge(lSquare.v[1], lSquare.v[3])));
    ASSERT_TRUE(MeshIsValid(lMesh));
    EXPECT_NE(lSquare.Diagonal(), nullptr);
    EXPECT_EQ(lMesh.FaceCount(), 2u);
    EXPECT_EQ(lMesh.HalfEdgeCount(), 6);

    // Without a twin there is nothing to flip or remove.
    KPqxHalfEdge *lSide = lMesh.FindEdge(lSquare.v[0], lSquare.v[1]);
    EXPECT_FALSE(lMesh.FlipEdge(lSide));
    EXPECT_FALSE(lMesh.RemoveEdge(lSide));
    ASSERT_TRUE(MeshIsValid(lMesh));
    // Removing the diagonal merges both triangles into one face with four edges. The side held in
    // lSide belongs to that face and stays usable.
    ASSERT_TRUE(lMesh.RemoveEdge(lSquare.Diagonal()));
    ASSERT_TRUE(MeshIsValid(lMesh));
    EXPECT_EQ(lMesh.FaceCount(), 1u);
    EXPECT_EQ(KPqxHalfEdgeMesh::FaceEdgeCount(lMesh.FirstFace()), 4);
    EXPECT_FALSE(lMesh.FlipEdge(lSide)) << "no triangles beside it";

    // A diagonal needs two corners of the face.
    KPqxMeshVertex *lStray = lMesh.AddVertex(5.0, 5.0, 0.0);
    // The stray vertex is in the mesh but not on the face. This call and the next, with one corner
    // given twice, return null and leave the face whole for the split that follows.
    EXPECT_EQ(lMesh.SplitFaceByDiagonal(lMesh.FirstFace(), lSquare.v[0], lStray), nullptr);
    EXPECT_EQ(lMesh.SplitFaceByDiagonal(lMesh.FirstFace(), lSquare.v[0], lSquare.v[0]), nullptr);
    KPqxHalfEdge *h = lMesh.SplitFaceByDiagonal(lMesh.FirstFace(), lSquare.v[1], lSquare.v[3]);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(MeshIsValid(lMesh));
    // The returned half-edge runs from the first vertex given to the second, so the argument order
    // decides which side the caller gets.
    EXPECT_EQ(h->origin, lSquare.v[1]);
    EXPECT_EQ(h->next->origin, lSquare.v[3]);
    EXPECT_EQ(lMesh.FaceCount(), 2u);
}

// Flipping A-B would join C and D. They already share an edge, and a second one between the same
// vertices would make edge lookups ambiguous, so the flip is refused.
TEST(PqxHalfEdgeMesh, FlippingBetweenJoinedApexesChangesNothing)
{
    KPqxHalfEdgeMesh lMesh;
    KPqxMeshVertex *A = lMesh.AddVertex(0.0, 0.0, 0.0);
    KPqxMeshVertex *B = lMesh.AddVertex(2.0, 0.0, 0.0);
    KPqxMeshVertex *C = lMesh.AddVertex(1.0, 1.0, 0.0);
    KPqxMeshVertex *D = lMesh.AddVertex(1.0, -1.0, 0.0);
    lMesh.AddTriangle(A, B, C);
    lMesh.AddTriangle(B, A, D);
    lMesh.AddTriangle(C, B, D); // joins the apexes C and D
    ASSERT_TRUE(MeshIsValid(lMesh));
    KPqxHalfEdge *p = lMesh.FindEdge(A, B);
    // A copy of the whole half-edge, taken before the call, shows that the refusal left its links
    // untouched.
    const KPqxHalfEdge lBefore = *p;
    EXPECT_FALSE(lMesh.FlipEdge(p));
    EXPECT_EQ(p->origin, lBefore.origin);
    EXPECT_EQ(p->next, lBefore.next);
    EXPECT_EQ(p->twin, lBefore.twin);
    ASSERT_TRUE(MeshIsValid(lMesh));
}

// Covers an open fan, where a walk in one direction would miss triangles, and then the state
// vertices are left in when their faces go.
TEST(PqxHalfEdgeMesh, FanWalksToBothBoundariesAndDeletingFacesLeavesBareVertices)
{
    KPqxHalfEdgeMesh lMesh;
    KPqxMeshVertex *V = lMesh.AddVertex(0.0, 0.0, 0.0);
    KPqxMeshVertex *a = lMesh.AddVertex(2.0, 0.0, 0.0);
    KPqxMeshVertex *b = lMesh.AddVertex(1.0, 1.0, 0.0);
    KPqxMeshVertex *c = lMesh.AddVertex(-1.0, 1.0, 0.0);
    KPqxMeshVertex *d = lMesh.AddVertex(-2.0, 0.0, 0.0);
    lMesh.AddTriangle(V, b, c); // V's edge runs to b, in the middle of the fan
    lMesh.AddTriangle(V, a, b);
    lMesh.AddTriangle(V, c, d);
    ASSERT_TRUE(MeshIsValid(lMesh));
    std::vector<const KPqxMeshVertex *> lEnds;
    for (KPqxHalfEdge *e : FanOf(V))
        lEnds.push_back(e->next->origin);
    // The walk goes from b to c, meets the boundary, returns to the start and goes the other way
    // to a. No half-edge leaves V for d, as that side runs from d to V, so the degree is 3
    // although V has four neighbours.
    EXPECT_EQ(lEnds, (std::vector<const KPqxMeshVertex *>{b, c, a}));
    EXPECT_EQ(VertexDegree(V), 3);
    EXPECT_TRUE(IsBoundaryVertex(V));
    KPqxHalfEdge *lOutgoing = nullptr;
    KPqxHalfEdge *lIncoming = nullptr;
    BoundaryEdgesOfVertex(V, lOutgoing, lIncoming);
    ASSERT_NE(lOutgoing, nullptr);
    ASSERT_NE(lIncoming, nullptr);
    // The two boundary sides at V are V to a and d to V, the only ones there without a twin.
    EXPECT_EQ(lOutgoing->next->origin, a);
    EXPECT_EQ(lIncoming->origin, d);
    KPqxBoundaryWalk lBoundary;
    lBoundary.Start(V, true);
    EXPECT_EQ(lBoundary.start, lOutgoing);

    // The mesh is checked after each deletion, because the remaining faces must also have lost
    // their twin links to the deleted one.
    while (lMesh.FirstFace()) {
        lMesh.DeleteFace(lMesh.FirstFace());
        ASSERT_TRUE(MeshIsValid(lMesh));
    }
    EXPECT_EQ(lMesh.FaceCount(), 0u);
    EXPECT_EQ(lMesh.HalfEdgeCount(), 0);
    EXPECT_EQ(lMesh.FirstHalfEdge(), nullptr);
    EXPECT_EQ(lMesh.VertexCount(), 5);
    // Deleting faces keeps the vertices, but their stored edge must become null, or later walks
    // would start from a released half-edge.
    for (const KPqxMeshVertex *v = lMesh.FirstVertex(); v; v = v->listNext)
        EXPECT_EQ(v->edge, nullptr);
}

// A table of independent edits: each row gets a new square, makes its own checks, and must leave a
// mesh that still passes the validity check.
TEST(PqxHalfEdgeMesh, FurtherEditsGiveTheirStatedResults)
{
    struct Row
    {
        const char *name;
        std::function<void(SquareOfTwoTriangles &)> run;
    };
    const Row lRows[] = {
        {"SplitEdge twins the halves crosswise",
         [](SquareOfTwoTriangles &s) {
             KPqxHalfEdge *p = s.Diagonal();
             KPqxHalfEdge *t = p->twin;
             // Both old halves keep their origin and now end at M. With p as v0 to M and t as v2
             // to M, the partner of p is t->next, M to v0, and the partner of t is p->next, M to
             // v2. Two more half-edges make 8.
             KPqxMeshVertex *M = s.mesh.SplitEdge(p, 0.5, 0.5, 0.0);
             EXPECT_EQ(p->next->origin, M);
             EXPECT_EQ(t->next->origin, M);
             EXPECT_EQ(p->twin->origin, M);
             EXPECT_EQ(p->twin->next->origin, s.v[0]);
             EXPECT_EQ(t->twin, p->next);
             EXPECT_EQ(s.mesh.VertexCount(), 5);
             EXPECT_EQ(s.mesh.HalfEdgeCount(), 8);
             EXPECT_TRUE(s.mesh.RemoveDegreeTwoVertex(M)) << "and back";
             EXPECT_EQ(s.mesh.HalfEdgeCount(), 6);
             EXPECT_EQ(KPqxHalfEdgeMesh::FaceEdgeCount(s.lower), 3);
             // v1 also has just two neighbours, but the lower triangle would be left with two
             // edges.
             EXPECT_FALSE(s.mesh.RemoveDegreeTwoVertex(s.v[1])) << "a side would drop below three edges";
         }},
        {"InsertVertexInHalfEdge leaves the twin to the caller",
         [](SquareOfTwoTriangles &s) {
             KPqxHalfEdge *p = s.Diagonal();
             KPqxMeshVertex *v = s.mesh.AddVertex(0.5, 0.5, 0.0);
             // Only the face of p gains the corner. The other face still has the undivided side,
             // so p cannot keep its twin until the caller divides that side too.
             KPqxHalfEdge *r = s.mesh.InsertVertexInHalfEdge(p, v);
             EXPECT_EQ(r->origin, v);
             EXPECT_EQ(r->next->origin, s.v[2]);
             EXPECT_EQ(p->twin, nullptr);
             EXPECT_EQ(v->edge, r);
             EXPECT_EQ(KPqxHalfEdgeMesh::FaceEdgeCount(p->face), 4);
         }},
        {"SplitFaceBetweenEdges gives the part from p a new face",
         [](SquareOfTwoTriangles &s) {
             s.mesh.RemoveEdge(s.Diagonal());
             KPqxMeshFace *F = s.mesh.FirstFace();
             KPqxHalfEdge *p = KPqxHalfEdgeMesh::FindFaceEdgeFrom(F, s.v[1]);
             KPqxHalfEdge *q = KPqxHalfEdgeMesh::FindFaceEdgeFrom(F, s.v[3]);
             // With p as v1 to v2 and q as v3 to v0, the part from p up to q is v1, v2, v3, closed
             // by h from v3 back to v1. The rest stays in F.
             KPqxHalfEdge *h = s.mesh.SplitFaceBetweenEdges(p, q);
             ASSERT_NE(h, nullptr);
             EXPECT_EQ(h->origin, s.v[3]);
             EXPECT_EQ(h->next, p);
             EXPECT_EQ(h->face, s.mesh.LastFace());
             EXPECT_EQ(p->face, h->face);
             EXPECT_EQ(KPqxHalfEdgeMesh::FaceEdgeCount(h->face), 3);
             // The same edge twice encloses nothing, so no face is made.
             EXPECT_EQ(s.mesh.SplitFaceBetweenEdges(p, p), nullptr);
         }},
        {"AttachVertexToEdge puts p into a new triangle",
         [](SquareOfTwoTriangles &s) {
             KPqxHalfEdge *p = s.mesh.FindEdge(s.v[0], s.v[1]);
             // The new triangle takes p over, with M as its third corner. The lower face gets v0
             // to M and M to v1 in its place, which raises it from three edges to four.
             KPqxMeshVertex *M = s.mesh.AttachVertexToEdge(s.lower, p, 0.5, -0.5, 0.0);
             EXPECT_EQ(p->face, s.mesh.LastFace());
             EXPECT_EQ(p->prev->origin, M);
             EXPECT_EQ(KPqxHalfEdgeMesh::FaceEdgeCount(s.lower), 4);
             EXPECT_NE(s.mesh.FindEdge(s.v[0], M)->twin, nullptr);
         }},
        {"InsertChain runs the points from a to b across the face",
         [](SquareOfTwoTriangles &s) {
             s.mesh.RemoveEdge(s.Diagonal());
             KPqxMeshFace *F = s.mesh.FirstFace();
             EXPECT_TRUE(s.mesh.InsertChain(F, s.v[1], s.v[3], {Vec3d(0.75, 0.25, 0.0), Vec3d(0.25, 0.75, 0.0)}));
             // The chain's points are appended to the vertex list in order, so the one before the
             // last is the first point. From there the chain takes two more edges to reach v3.
             KPqxHalfEdge *e = s.mesh.FindEdge(s.v[1], s.mesh.LastVertex()->listPrev);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->next->next->next->origin, s.v[3]);
             EXPECT_NE(e->twin, nullptr);
             EXPECT_EQ(s.mesh.FaceCount(), 2u);
             // Refused because the end vertex is not a corner of F, even with no points between.
             EXPECT_FALSE(s.mesh.InsertChain(F, s.v[1], s.mesh.AddVertex(9.0, 9.0, 0.0), {}));
         }},
        {"CollapseEdge returns the destination",
         [](SquareOfTwoTriangles &s) {
             KPqxMeshVertex *lCentre = s.mesh.SplitFaceAtPoint(s.lower, 0.7, 0.3, 0.0);
             // The origin of the given half-edge disappears and its destination stays. The two
             // triangles beside the edge go with it, so 4 faces become 2, and the third piece
             // becomes v0, v1, v2 again.
             KPqxMeshVertex *lKept = s.mesh.CollapseEdge(s.mesh.FindEdge(lCentre, s.v[1]));
             EXPECT_EQ(lKept, s.v[1]);
             EXPECT_EQ(s.mesh.VertexCount(), 4);
             EXPECT_EQ(s.mesh.FaceCount(), 2u);
             EXPECT_NE(s.mesh.FindEdge(s.v[1], s.v[2]), nullptr);
             EXPECT_NE(s.mesh.FindEdge(s.v[0], s.v[2])->twin, nullptr);
         }},
        {"RemoveDegreeThreeVertex joins its three triangles",
         [](SquareOfTwoTriangles &s) {
             KPqxMeshVertex *lCentre = s.mesh.SplitFaceAtPoint(s.lower, 0.7, 0.3, 0.0);
             EXPECT_TRUE(s.mesh.RemoveDegreeThreeVertex(lCentre));
             EXPECT_EQ(s.mesh.FaceCount(), 2u);
             EXPECT_EQ(s.mesh.VertexCount(), 4);
             EXPECT_NE(s.Diagonal()->twin, nullptr);
             // v0 has three neighbours too, but only two triangles meet there.
             EXPECT_FALSE(s.mesh.RemoveDegreeThreeVertex(s.v[0]));
         }},
        {"SplitVertex moves the stored edge's fan to a copy",
         [](SquareOfTwoTriangles &s) {
             KPqxHalfEdge *h = s.mesh.FindEdge(s.v[0], s.v[1]);
             // The stored edge decides which part of the fan moves, so it is set before the call.
             // It points into the upper triangle, which goes to the copy, while v0 keeps h and the
             // lower one.
             s.v[0]->edge = s.mesh.FindEdge(s.v[0], s.v[2]);
             KPqxMeshVertex *lCopy = s.mesh.SplitVertex(s.v[0], h);
             ASSERT_NE(lCopy, nullptr);
             EXPECT_EQ(s.v[0]->edge, h);
             EXPECT_EQ(lCopy->edge->next->origin, s.v[2]);
             EXPECT_EQ(s.mesh.VertexCount(), 5);
         }},
        {"SplitVertexAtEdge cuts the fan at the edge",
         [](SquareOfTwoTriangles &s) {
             KPqxHalfEdge *h = s.Diagonal();
             // v0 keeps the given edge and the upper triangle. The twin of h now ends at the copy
             // instead of v0, so the two halves can no longer be paired.
             KPqxMeshVertex *lCopy = s.mesh.SplitVertexAtEdge(s.v[0], h);
             ASSERT_NE(lCopy, nullptr);
             EXPECT_EQ(h->twin, nullptr);
             EXPECT_EQ(s.v[0]->edge, h);
             EXPECT_EQ(lCopy->edge->face, s.lower) << "the far side of the cut";
         }},
        {"CutEdge and JoinEdges undo each other",
         [](SquareOfTwoTriangles &s) {
             KPqxHalfEdge *h = s.Diagonal();
             // Kept now because the cut clears h->twin, and JoinEdges needs both halves.
             KPqxHalfEdge *t = h->twin;
             EXPECT_TRUE(s.mesh.CutEdge(h));
             EXPECT_EQ(h->twin, nullptr);
             // Both ends of the diagonal lie on the boundary, so the cut separates the triangles
             // completely and each end is doubled: 4 + 2 = 6.
             EXPECT_EQ(s.mesh.VertexCount(), 6);
             EXPECT_NE(t->origin, h->next->origin);
             EXPECT_FALSE(s.mesh.CutEdge(h));
             EXPECT_TRUE(s.mesh.JoinEdges(h, t));
             EXPECT_EQ(s.mesh.VertexCount(), 4);
             EXPECT_EQ(h->twin, t);
             EXPECT_FALSE(s.mesh.JoinEdges(h, t));
         }},
        {"Copy is isomorphic and keeps null twins",
         [](SquareOfTwoTriangles &s) {
             // Dividing a boundary side first gives the copy a face with four edges and additional
             // half-edges without a twin to reproduce.
             s.mesh.SplitEdge(s.mesh.FindEdge(s.v[0], s.v[1]), 0.5, 0.0, 0.0);
             const KPqxHalfEdgeMesh lCopy(s.mesh);
             ASSERT_TRUE(MeshIsValid(lCopy));
             EXPECT_EQ(lCopy.VertexCount(), s.mesh.VertexCount());
             EXPECT_EQ(lCopy.FaceCount(), s.mesh.FaceCount());
             const KPqxHalfEdge *a = s.mesh.FirstHalfEdge();
             const KPqxHalfEdge *b = lCopy.FirstHalfEdge();
             // Walking both lists in step relies on the copy keeping the list order. Equal values
             // at different addresses show that nothing is shared with the source.
             for (; a && b; a = a->listNext, b = b->listNext) {
                 EXPECT_EQ(a->twin == nullptr, b->twin == nullptr);
                 EXPECT_EQ(a->origin->x, b->origin->x);
                 EXPECT_EQ(a->next->origin->y, b->next->origin->y);
                 EXPECT_NE(a, b);
             }
             // Both must be null here, so neither list is longer than the other.
             EXPECT_EQ(a, b);
             KPqxHalfEdgeMesh lAssigned;
             lAssigned = lCopy;
             EXPECT_EQ(lAssigned.HalfEdgeCount(), lCopy.HalfEdgeCount());
         }},
        {"queries around vertices and faces",
         [](SquareOfTwoTriangles &s) {
             const Vec3d c = FaceCentroid(s.lower);
             // The mean of the corners (0, 0), (1, 0) and (1, 1).
             EXPECT_DOUBLE_EQ(c.x, 2.0 / 3.0);
             EXPECT_DOUBLE_EQ(c.y, 1.0 / 3.0);
             // The result belongs to the first face given, so it is the lower triangle's half, v2
             // to v0.
             EXPECT_EQ(EdgeTowardsFace(s.lower, s.upper), s.Diagonal()->twin);
             EXPECT_EQ(SharedVertex(s.mesh.FindEdge(s.v[0], s.v[1]), s.mesh.FindEdge(s.v[1], s.v[2])), s.v[1]);
             // v1 is only in the lower triangle and v3 only in the upper one, so no face has both.
             EXPECT_EQ(FaceWithCorner(s.v[1], s.v[3]), nullptr);
             EXPECT_EQ(FaceWithCorner(s.v[0], s.v[3]), s.upper);
             std::vector<KPqxHalfEdge *> lEdges;
             std::vector<Vec2d> lCorners;
             FaceCorners(s.upper, lEdges, lCorners);
             EXPECT_EQ(lCorners, (std::vector<Vec2d>{{0.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}));
             KPqxHalfEdgeHandle lHandle{s.Diagonal()};
             EXPECT_EQ(lHandle.Destination(), s.v[2]);
             EXPECT_EQ(KPqxVertexHandle{s.v[2]}.Position(), Vec3d(1.0, 1.0, 0.0));
             int lSteps = 0;
             // The half-edges of a face form a ring without a null end, so the cycle itself has to
             // stop after one round.
             for (KPqxFaceCycle lCycle(s.lower->edge); lCycle.Current(); lCycle.Step())
                 ++lSteps;
             EXPECT_EQ(lSteps, 3);
         }},
    };
    for (const Row &lRow : lRows) {
        SCOPED_TRACE(lRow.name);
        SquareOfTwoTriangles lSquare;
        lRow.run(lSquare);
        EXPECT_TRUE(MeshIsValid(lSquare.mesh));
    }
}

// Checks that the pools reuse released slots, and that clearing a mesh keeps its memory for the
// next filling.
TEST(PqxHalfEdgeMesh, ReleasedSlotsServeAgainFromOneChunkPerKind)
{
    KPqxHalfEdgeMesh lMesh;
    for (int i = 0; i < 10000; ++i) {
        KPqxMeshVertex *a = lMesh.AddVertex(0.0, 0.0, 0.0);
        KPqxMeshVertex *b = lMesh.AddVertex(1.0, 0.0, 0.0);
        KPqxMeshVertex *c = lMesh.AddVertex(0.0, 1.0, 0.0);
        // The face goes first, as its half-edges still refer to the three vertices.
        lMesh.DeleteFace(lMesh.AddTriangle(a, b, c));
        lMesh.ReleaseVertex(a);
        lMesh.ReleaseVertex(b);
        lMesh.ReleaseVertex(c);
    }
    // One chunk each for vertices, half-edges and faces. Although 30,000 vertices were added in
    // total, no more than three existed at a time.
    EXPECT_EQ(lMesh.PoolChunkCount(), 3);
    EXPECT_TRUE(MeshIsValid(lMesh));
    std::vector<KPqxMeshVertex *> lMany;
    for (int i = 0; i < 20000; ++i)
        lMany.push_back(lMesh.AddVertex(i, 0.0, 0.0));
    EXPECT_GT(lMesh.PoolChunkCount(), 3) << "20,000 vertices need a second chunk";
    const int lChunks = lMesh.PoolChunkCount();
    // The same 20,000 vertices are added again after clearing, so a chunk count that grew would
    // mean the old chunks were not being used.
    lMesh.Clear();
    for (int i = 0; i < 20000; ++i)
        lMesh.AddVertex(i, 0.0, 0.0);
    EXPECT_EQ(lMesh.PoolChunkCount(), lChunks) << "a cleared mesh reuses its chunks";
    EXPECT_EQ(lMesh.VertexCount(), 20000);
}
