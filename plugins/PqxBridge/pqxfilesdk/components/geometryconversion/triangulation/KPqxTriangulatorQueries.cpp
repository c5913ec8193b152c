// The triangulator's offered queries and edits beside the run; the run itself uses none of them.
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include "geometryconversion/triangulation/KPqxMeshHandles.h"
#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"

namespace pqxsdk_2012_0 {

// Compares addresses along the mesh's vertex list and never reads through the given pointer, so
// the cost grows with the vertex count; without a mesh the answer is false.
bool KPqxPolygonTriangulator::HasVertex(const KPqxMeshVertex *vertex) const
{
    for (const KPqxMeshVertex *v = mesh ? mesh->FirstVertex() : nullptr; v; v = v->listNext)
        if (v == vertex)
            return true;
    return false;
}

// Stops at the first face with another edge count; a missing mesh or one without faces gives true.
bool KPqxPolygonTriangulator::AllFacesAreTriangles() const
{
    for (const KPqxMeshFace *F = mesh ? mesh->FirstFace() : nullptr; F; F = F->listNext)
        if (KPqxHalfEdgeMesh::FaceEdgeCount(F) != 3)
            return false;
    return true;
}

bool KPqxPolygonTriangulator::IsContourEdge(const KPqxHalfEdge *e, const std::vector<int> &indices,
                                            const std::vector<int> &contourSizes) const
{
    const int a = e->origin->index;
    const int b = e->next->origin->index;
    // Up to pointCount + 2 because the enclosing triangle's corners carry the three indices after
    // the points.
    if (a < 0 || b < 0 || a > pointCount + 2 || b > pointCount + 2 || a == b)
        return false;
    int lBegin = 0;
    for (int lSize : contourSizes) {
        const int lEnd = lBegin + lSize;
        const int i = FindIndexInRange(indices, lBegin, lEnd, a);
        const int j = FindIndexInRange(indices, lBegin, lEnd, b);
        if (i >= 0 && j >= 0)
            return i - j == 1 || j - i == 1;
        lBegin = lEnd;
    }
    return false;
}

KPqxMeshVertex *KPqxPolygonTriangulator::InsertPointOnEdge(KPqxMeshFace *F, KPqxHalfEdge *e, double x, double y, double z)
{
    KPqxHalfEdge *t = e->twin;
    // Both opposite corners are taken while the faces are still triangles, when prev's origin is
    // the corner facing the edge; the split puts M between the edge's ends and makes each face
    // four-sided.
    KPqxMeshVertex *lOpposite = e->prev->origin;
    KPqxMeshVertex *lTwinOpposite = t ? t->prev->origin : nullptr;
    KPqxMeshVertex *M = mesh->SplitEdge(e, x, y, z);
    mesh->SplitFaceByDiagonal(F, M, lOpposite);
    // An inner edge ends up with four triangles around M; a boundary edge has no twin, so only F
    // is cut, into two.
    if (t)
        mesh->SplitFaceByDiagonal(t->face, lTwinOpposite, M);
    return M;
}

void KPqxPolygonTriangulator::TriangleCorners(const KPqxMeshFace *F, Vec2d outCorners[3]) const
{
    // Corners come out in face order starting at the origin of F's own edge, so which corner is
    // first depends on that edge. A face with more sides would give just its first three.
    const KPqxHalfEdge *e = F->edge;
    for (int i = 0; i < 3; ++i, e = e->next)
        outCorners[i] = PointOf(e->origin);
}

int SumOfContourSizes(const std::vector<int> &sizes)
{
    int lSum = 0;
    for (int lSize : sizes)
        lSum += lSize;
    return lSum;
}

int FindIndexInRange(const std::vector<int> &indices, int start, int end, int value)
{
    // The second bound keeps an end past the array from reading outside it.
    for (int i = start; i < end && i < int(indices.size()); ++i)
        if (indices[size_t(i)] == value)
            return i;
    return -1;
}

// Clears the output even when it returns false. Five entries a, b, c, d, e give (a, b, c), (a, c,
// d), (a, d, e): two triangles fewer than entries, which cover the polygon properly only if it is
// convex or at least visible from its first corner.
bool FanTriangulate(const std::vector<int> &indices, std::vector<int> &out)
{
    out.clear();
    if (indices.size() < 3)
        return false;
    for (size_t k = 2; k < indices.size(); ++k) {
        out.push_back(indices[0]);
        out.push_back(indices[k - 1]);
        out.push_back(indices[k]);
    }
    return true;
}

// The face of the half-edge to is not marked, and nothing is marked when from equals to. An
// existing value 0 is overwritten with 1.
void MarkFanFaces(std::map<KPqxMeshFace *, int> &set, KPqxHalfEdge *from, const KPqxHalfEdge *to)
{
    int lSteps = 0;
    for (KPqxHalfEdge *h = from; h && h != to; h = h->prev->twin) {
        set[h->face] = 1;
        if (++lSteps > 1 && h == from)
            break;
        // A full turn without meeting to ends here, with the whole ring marked.
        if (h->prev->twin == from)
            break;
    }
}

void RegisterFanFaces(const std::vector<KPqxMeshVertex *> &ring, std::map<KPqxMeshFace *, int> &set)
{
    // Neighbouring vertices share faces, so the same face is met repeatedly; emplace leaves an
    // existing entry alone, which keeps a face already marked 1 by MarkFanFaces at 1.
    for (const KPqxMeshVertex *v : ring)
        for (KPqxVertexFanWalk lWalk(v); lWalk.Current(); lWalk.Step())
            set.emplace(lWalk.Current()->face, 0);
}

} // namespace pqxsdk_2012_0
