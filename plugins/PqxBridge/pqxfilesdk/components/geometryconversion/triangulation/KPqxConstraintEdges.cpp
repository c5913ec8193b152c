// Forcing the contour segments into the triangulation: the edges a segment crosses are flipped
// or removed, and the opened region is split along the segment and triangulated again.
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include "geometryconversion/kernel/Box2d.h"
#include "geometryconversion/kernel/Intersections.h"
#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"

namespace pqxsdk_2012_0 {

// Walks neighbouring pairs of indices inside each contour. The pair from a contour's last index
// back to its first is not formed, so that segment is covered only when the contour repeats its
// first index at the end.
bool KPqxPolygonTriangulator::InsertConstraints(const std::vector<int> &indices, const std::vector<int> &contourSizes)
{
    // The half-edges found along a single contour's segments are kept while every segment
    // already is an edge: the mesh then stays as it is, and the outer-face pass needs the same.
    constraintSides.clear();
    constraintSidesComplete = contourSizes.size() == 1;
    size_t lBegin = 0;
    for (int lSize : contourSizes) {
        const size_t lCount = size_t(lSize);
        for (size_t j = lBegin; j + 1 < lBegin + lCount; ++j) {
            // A repeated index spans no segment. It is skipped, but the list of sides no longer
            // matches the contour pair for pair.
            if (indices[j] == indices[j + 1]) {
                constraintSidesComplete = false;
                continue;
            }
            KPqxMeshVertex *P = vertexOfIndex[size_t(indices[j])];
            KPqxMeshVertex *Q = vertexOfIndex[size_t(indices[j + 1])];
            if (KPqxHalfEdge *lSide = mesh->FindEdge(P, Q)) {
                if (constraintSidesComplete)
                    constraintSides.push_back(lSide);
                continue;
            }
            constraintSidesComplete = false;
            // A contour of just two indices may fail to become an edge without ending the run; in
            // a longer one the first failure does.
            if (!InsertConstraintEdge(P, Q) && lCount != 2)
                return false;
        }
        lBegin += lCount;
    }
    return true;
}

// Collects the half-edges leaving P only when they close a full ring of triangles. A boundary, a
// face with other than three edges or a walk longer than the mesh leaves the list empty, so
// callers see the whole fan or nothing.
void KPqxPolygonTriangulator::CollectVertexFan(KPqxMeshVertex *P, std::vector<KPqxHalfEdge *> &list) const
{
    list.clear();
    const size_t lLimit = size_t(mesh->HalfEdgeCount());
    KPqxHalfEdge *h = P->edge;
    while (h) {
        list.push_back(h);
        if (!h->face || KPqxHalfEdgeMesh::FaceEdgeCount(h->face) != 3 || !h->prev || !h->prev->twin || list.size() > lLimit) {
            list.clear();
            return;
        }
        // The previous half-edge arrives at P, so its twin leaves P in the neighbouring triangle.
        h = h->prev->twin;
        if (h == P->edge)
            return;
    }
    list.clear();
}

bool KPqxPolygonTriangulator::SegmentCrossesEdge(const KPqxHalfEdge *e, const KPqxMeshVertex *P, const KPqxMeshVertex *Q) const
{
    const Vec2d E0 = PointOf(e->origin);
    const Vec2d E1 = PointOf(e->next->origin);
    const Box2d lBox = Box2d::FromPoints(E0, E1);
    if (lBox.ClassifySegment(PointOf(P), PointOf(Q)) == 0)
        return false;
    double t = 0.0;
    Vec2d lPoint;
    bool lPointValid = false;
    return IntersectSegments2d(E0, E1, PointOf(P), PointOf(Q), t, lPoint, lPointValid, 1e-6) && lPointValid;
}

// The return value of the intersection is left aside: what counts is a valid point within 1e-6 of
// either end of e.
bool KPqxPolygonTriangulator::MeetsAtEnd(const KPqxHalfEdge *e, const KPqxMeshVertex *P, const KPqxMeshVertex *Q) const
{
    const Vec2d E0 = PointOf(e->origin);
    const Vec2d E1 = PointOf(e->next->origin);
    double t = 0.0;
    Vec2d lPoint;
    bool lPointValid = false;
    IntersectSegments2d(E0, E1, PointOf(P), PointOf(Q), t, lPoint, lPointValid, 1e-6);
    return lPointValid && (EqualWithin(lPoint, E0, 1e-6) || EqualWithin(lPoint, E1, 1e-6));
}

// Finds the triangle at P through which the segment leaves, follows it across the mesh to a
// triangle with corner Q, then opens the crossed triangles and refills them around the new edge.
// True does not promise an edge: with no closed fan at P, or no triangle there that the segment
// passes through, the mesh is left as it was and the answer is still true.
bool KPqxPolygonTriangulator::InsertConstraintEdge(KPqxMeshVertex *P, KPqxMeshVertex *Q)
{
    CollectVertexFan(P, scratchEdges);
    const size_t lCount = scratchEdges.size();
    if (lCount == 0)
        return true;
    // The two side codes swap with the winding, so one test below serves both directions.
    const int lLeft = counterClockwise ? 1 : 2;
    const int lRight = counterClockwise ? 2 : 1;
    const Vec2d q = PointOf(Q);
    KPqxHalfEdge *e0 = scratchEdges[0];
    int s0 = SideOfSegment(q, P, e0->next->origin);
    KPqxHalfEdge *c = nullptr;
    // Runs to lCount inclusive so that the last half-edge is also paired with the first: a fan of
    // 5 gives 0-1, 1-2, 2-3, 3-4 and 4-0.
    for (size_t i = 1; i <= lCount; ++i) {
        KPqxHalfEdge *e1 = scratchEdges[i % lCount];
        const int s1 = SideOfSegment(q, P, e1->next->origin);
        if (s0 == lLeft && s1 == lRight) {
            c = e0->next;
            break;
        }
        e0 = e1;
        s0 = s1;
    }
    if (!c)
        return true;
    if (!KPqxHalfEdgeMesh::FindFaceEdgeFrom(c->face, P) || KPqxHalfEdgeMesh::FindFaceEdgeFrom(c->face, Q))
        return false;

    // The fan is no longer needed, so the same scratch list now takes the crossed edges, in order
    // from P to Q. Each one lies in the triangle on P's side, its twin in the one beyond.
    scratchEdges.assign(1, c);
    const size_t lLimit = size_t(mesh->HalfEdgeCount());
    for (;;) {
        if (scratchEdges.size() > lLimit)
            return false;
        KPqxHalfEdge *t = c->twin;
        if (!t || !t->face)
            return false;
        if (KPqxHalfEdgeMesh::FindFaceEdgeFrom(t->face, Q))
            break;
        if (SegmentCrossesEdge(t->next, P, Q))
            c = t->next;
        else if (SegmentCrossesEdge(t->prev, P, Q))
            c = t->prev;
        else
            return false;
        // A segment through a vertex of the mesh would leave that vertex inside the region and
        // give overlapping triangles: it cannot be made one edge.
        if (MeetsAtEnd(c, P, Q))
            return false;
        scratchEdges.push_back(c);
    }

    // One crossed edge means two triangles with P and Q as their apexes, and the flip joins
    // exactly those.
    if (scratchEdges.size() == 1) {
        mesh->FlipEdge(scratchEdges[0]);
        return mesh->FindEdge(P, Q) != nullptr;
    }
    // The first crossed edge's face survives, as RemoveEdge releases the face on the twin's side.
    // Three crossed edges merge four triangles into one region of 12 - 6 = 6 edges. From here a
    // false return leaves the mesh changed.
    KPqxMeshFace *R = scratchEdges[0]->face;
    for (KPqxHalfEdge *lCrossed : scratchEdges)
        mesh->RemoveEdge(lCrossed);
    KPqxHalfEdge *h = mesh->SplitFaceByDiagonal(R, P, Q);
    if (!h || !h->twin)
        return false;
    if (!RetriangulateRegion(h->face, h) || !RetriangulateRegion(h->twin->face, h->twin))
        return false;
    return mesh->FindEdge(P, Q) != nullptr;
}

// Takes the base A-B, picks the corner V that forms its triangle, cuts off what lies beyond B-V
// and V-A, and queues those pieces with the cuts as their bases. The stack is a member shared by
// successive calls; assign drops whatever a failed call left in it.
bool KPqxPolygonTriangulator::RetriangulateRegion(KPqxMeshFace *pFace, KPqxHalfEdge *pBase)
{
    // Depth first as a recursion would go: the region cut off beyond B-V before the one beyond
    // V-A; the first failure ends the whole.
    using Region = PendingRegion;
    std::vector<Region> &lStack = pendingRegions;
    lStack.assign(1, {pFace, pBase});
    // In a clockwise run the regions lie right of their bases, and the determinant's sign turns.
    const double lSign = counterClockwise ? 1.0 : -1.0;
    while (!lStack.empty()) {
        const Region lRegion = lStack.back();
        lStack.pop_back();
        KPqxMeshFace *F = lRegion.face;
        KPqxHalfEdge *e = lRegion.base;
        if (KPqxHalfEdgeMesh::FaceEdgeCount(F) == 3)
            continue;
        KPqxMeshVertex *A = e->origin;
        KPqxMeshVertex *B = e->next->origin;
        const Vec2d lA = PointOf(A);
        const Vec2d lB = PointOf(B);
        KPqxMeshVertex *V = e->next->next->origin;
        for (KPqxHalfEdge *lCorner = e->next->next->next; lCorner != e; lCorner = lCorner->next) {
            const Vec2d T = PointOf(lCorner->origin);
            const Vec2d a = lA - T;
            const Vec2d b = lB - T;
            const Vec2d cv = PointOf(V) - T;
            // In-circle determinant of A, B and V around T, positive in a counterclockwise run
            // when T lies inside their circle. With A (0,0), B (2,0), V (1,3) and T (1,1) it is 4
            // + 4 + 8 = 16, so T replaces V. A corner exactly on the circle gives 0 and also
            // replaces it.
            const double det = (cv.x * a.y - cv.y * a.x) * (b.x * b.x + b.y * b.y) +
                               (cv.y * b.x - cv.x * b.y) * (a.x * a.x + a.y * a.y) +
                               (cv.x * cv.x + cv.y * cv.y) * (a.x * b.y - b.x * a.y);
            if (lSign * det >= 0.0)
                V = lCorner->origin;
        }
        Region lFirst{nullptr, nullptr};
        Region lSecond{nullptr, nullptr};
        // The split keeps the base in F and moves the boundary from B to V to a new face. In a
        // region A B C D E G with V = D, the first cut takes off B C D, the second D E G A, and F
        // ends as A B D.
        if (!mesh->FindEdge(B, V)) {
            KPqxHalfEdge *h = mesh->SplitFaceByDiagonal(F, B, V);
            if (!h)
                return false;
            lFirst = {h->twin->face, h->twin};
        }
        if (!mesh->FindEdge(V, A)) {
            KPqxHalfEdge *h = mesh->SplitFaceByDiagonal(F, V, A);
            if (!h)
                return false;
            lSecond = {h->twin->face, h->twin};
        }
        // FindEdge searches the whole mesh around the vertex, so an edge that does not border F
        // suppresses the cut and leaves F with more than three edges.
        if (KPqxHalfEdgeMesh::FaceEdgeCount(F) > 3)
            return false;
        if (lSecond.face)
            lStack.push_back(lSecond);
        if (lFirst.face)
            lStack.push_back(lFirst);
    }
    return true;
}

} // namespace pqxsdk_2012_0
