#pragma once
/// \file KPqxPolygonTriangulator.h
/// Cuts a planar polygon, given as 2D points and contours over them, into a constrained
/// Delaunay triangulation whose corners are the polygon's own points: the points go one by one
/// into an enclosing triangle with edge flips, the contour segments are forced in as edges, the
/// triangles outside the region are deleted and the rest is written as index triples.
///
/// Contours follow one another in the index array. A closed loop (at least four entries, the
/// last equal to the first) bounds the region: with counterClockwise set a counter-clockwise
/// loop is an outer boundary and a clockwise one a hole, and the other way round with the flag
/// clear. Any other contour of two or more entries is an open polyline whose segments become
/// edges; a segment of a two-entry contour that cannot become an edge is tolerated.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/triangulation/KPqxHalfEdgeMesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxPolygonTriangulator
{
public:
    KPqxPolygonTriangulator() = default;

    /// One run. True when triangles were produced, and with none for fewer than three points or
    /// points on one line (three points always give (0, 1, 2)). False for input out of range
    /// (an index outside 0 … n-1, orderStart outside 0 … n, a negative contour size, sizes
    /// summing past the index count, a coordinate that is not finite), when a point cannot be
    /// placed, a contour segment cannot be made an edge or no triangle remains.
    bool Triangulate(const std::vector<Vec2d> &points, int orderStart, const std::vector<int> &indices,
                     const std::vector<int> &contourSizes, bool counterClockwise, std::vector<int> &triangles);

    /// Whether a run deletes the faces outside the contours from `Mesh()` (the default), or only
    /// leaves them out of the triangles: the same triangles, cheaper where the mesh is not read.
    void SetDeletesOuterFaces(bool pDeletes) { deletesOuterFaces = pDeletes; }

    /// A new empty mesh; a mesh kept from an earlier run keeps its pool chunks.
    void Reset();
    /// The enclosing triangle of the points: its corners get the indices n, n+1, n+2.
    void BuildSuperTriangle(const std::vector<Vec2d> &points);
    /// Its corners in the run's orientation.
    void ComputeSuperTriangle(const std::vector<Vec2d> &points, Vec2d outCorners[3]) const;
    bool InsertPoints(const std::vector<Vec2d> &points, int orderStart);
    /// Restores the empty circle across o, flipping outwards from V; the outcome of the last
    /// edge tested. Flips beyond the budget (counted down) end it with false.
    bool LegalizeEdge(KPqxHalfEdge *o, KPqxMeshVertex *V);
    bool CollectTriangles(std::vector<int> &triangles) const;
    bool RemoveOuterTriangles(const std::vector<int> &indices, const std::vector<int> &contourSizes);
    /// Whether the edge of e breaks the empty circle of its two triangles.
    bool NeedsFlip(const KPqxHalfEdge *e) const;

    // Constraint segments.
    bool InsertConstraints(const std::vector<int> &indices, const std::vector<int> &contourSizes);
    /// False when the segment cannot be made an edge; true also when it is given up (P's fan is
    /// open or Q lies exactly along an edge from P).
    bool InsertConstraintEdge(KPqxMeshVertex *P, KPqxMeshVertex *Q);
    /// The complete ring of half-edges leaving P, or empty at a boundary or a face that is no
    /// triangle.
    void CollectVertexFan(KPqxMeshVertex *P, std::vector<KPqxHalfEdge *> &list) const;
    bool SegmentCrossesEdge(const KPqxHalfEdge *e, const KPqxMeshVertex *P, const KPqxMeshVertex *Q) const;
    /// Cuts the face F on e's inner side into triangles, each apex the empty-circle choice.
    bool RetriangulateRegion(KPqxMeshFace *F, KPqxHalfEdge *e);

    // Offered beside the run.
    bool HasVertex(const KPqxMeshVertex *vertex) const;
    bool AllFacesAreTriangles() const;
    bool IsContourEdge(const KPqxHalfEdge *e, const std::vector<int> &indices, const std::vector<int> &contourSizes) const;
    KPqxMeshVertex *InsertPointOnEdge(KPqxMeshFace *F, KPqxHalfEdge *e, double x, double y, double z);
    void TriangleCorners(const KPqxMeshFace *F, Vec2d outCorners[3]) const;

    int PointCount() const { return pointCount; }
    bool CounterClockwise() const { return counterClockwise; }
    KPqxHalfEdgeMesh *Mesh() const { return mesh.get(); }
    /// The index of a mesh vertex: i for points[i], n … n+2 for the enclosing corners.
    static int IndexOf(const KPqxMeshVertex *v) { return v->index; }
    KPqxMeshVertex *VertexOfIndex(int i) const { return vertexOfIndex[size_t(i)]; }

private:
    KPqxMeshVertex *AddIndexedVertex(double x, double y, int pIndex);
    /// RemoveOuterTriangles; pKnownSides, when given, holds the half-edges along a single
    /// closed contour's segments in order, found by InsertConstraints on the unchanged mesh.
    bool RemoveOuterTrianglesAlong(const std::vector<int> &indices, const std::vector<int> &contourSizes,
                                   const std::vector<KPqxHalfEdge *> *pKnownSides);
    /// Whether the segment P-Q meets the edge of e at one of its end points.
    bool MeetsAtEnd(const KPqxHalfEdge *e, const KPqxMeshVertex *P, const KPqxMeshVertex *Q) const;

    int pointCount = 0;
    bool counterClockwise = true;
    std::unique_ptr<KPqxHalfEdgeMesh> mesh;
    std::vector<KPqxMeshVertex *> vertexOfIndex;
    std::vector<KPqxHalfEdge *> scratchEdges;
    /// An edge LegalizeEdge still has to test; throughTwin (0 or 1): the one opposite the point
    /// in the face across the edge's twin, found when its turn comes. The flag is as wide as the
    /// pointer: an entry is read back whole right after it is written, and a narrower store
    /// would stall that read.
    struct PendingFlip
    {
        KPqxHalfEdge *edge;
        uintptr_t throughTwin;
    };
    std::vector<PendingFlip> pendingFlips;
    /// The faces outside the contours, in address order; while they stay in the mesh, the
    /// triangles leave them out.
    std::vector<KPqxMeshFace *> outerFaces;
    bool deletesOuterFaces = true;
    /// The corners of the loop whose outside is being collected, and the half-edge along each
    /// of its sides.
    std::vector<int> loopCorners;
    std::vector<KPqxHalfEdge *> loopSides;
    /// The half-edges InsertConstraints found along its one contour's segments, complete when
    /// every segment was an edge already (and the mesh so unchanged).
    std::vector<KPqxHalfEdge *> constraintSides;
    bool constraintSidesComplete = false;
    /// The regions RetriangulateRegion still has to cut.
    struct PendingRegion
    {
        KPqxMeshFace *face;
        KPqxHalfEdge *base;
    };
    std::vector<PendingRegion> pendingRegions;
    /// Flips left to the point being inserted.
    long long flipBudget = 0;
};

/// Whether all points lie within 1e-12 of one line (true for fewer than three distinct ones).
bool ArePointsCollinear(const std::vector<Vec2d> &points);
int SumOfContourSizes(const std::vector<int> &sizes);
/// The first position in start … end-1 holding value, else -1.
int FindIndexInRange(const std::vector<int> &indices, int start, int end, int value);
/// The triangles (indices[0], indices[k-1], indices[k]); false for fewer than three entries.
bool FanTriangulate(const std::vector<int> &indices, std::vector<int> &out);
/// Marks (value 1) every face met turning by prev.twin from the half-edge from until to or a
/// boundary.
void MarkFanFaces(std::map<KPqxMeshFace *, int> &set, KPqxHalfEdge *from, const KPqxHalfEdge *to);
/// Adds (value 0) each face around the ring's vertices that the set lacks.
void RegisterFanFaces(const std::vector<KPqxMeshVertex *> &ring, std::map<KPqxMeshFace *, int> &set);

} // namespace pqxsdk_2012_0
