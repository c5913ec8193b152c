/*
 * Answers small questions about the half-edge mesh by walking either the fan of half-edges around
 * a vertex or the cycle around a face. A missing twin is what marks a boundary throughout. Apart
 * from SetFanOrigin, which rewrites origins, the functions leave the mesh records unchanged.
 */
#include "geometryconversion/triangulation/KPqxMeshHandles.h"

#include "geometryconversion/triangulation/KPqxHalfEdgeMesh.h"

namespace pqxsdk_2012_0 {

void KPqxBoundaryWalk::Start(const KPqxMeshVertex *V, bool pFlag)
{
    flag = pFlag;
    // Cleared first, so a walker used again keeps nothing of its earlier vertex when the new one
    // has no boundary.
    start = current = nullptr;
    for (KPqxVertexFanWalk lWalk(V); lWalk.Current(); lWalk.Step())
        if (!lWalk.Current()->twin) {
            start = current = lWalk.Current();
            return;
        }
}

void BoundaryEdgesOfVertex(const KPqxMeshVertex *V, KPqxHalfEdge *&outOutgoing, KPqxHalfEdge *&outIncoming)
{
    outOutgoing = outIncoming = nullptr;
    for (KPqxVertexFanWalk lWalk(V); lWalk.Current(); lWalk.Step()) {
        KPqxHalfEdge *e = lWalk.Current();
        if (!e->twin)
            outOutgoing = e;
        // The prev of a leaving half-edge ends at V, so the same walk also reaches the arriving
        // ones.
        if (!e->prev->twin)
            outIncoming = e->prev;
    }
}

Vec3d FaceCentroid(const KPqxMeshFace *F)
{
    Vec3d lSum;
    int n = 0;
    for (KPqxFaceCycle lCycle(F->edge); lCycle.Current(); lCycle.Step()) {
        const KPqxMeshVertex *v = lCycle.Current()->origin;
        lSum += Vec3d(v->x, v->y, v->z);
        ++n;
    }
    // F must have an edge: without one the cycle is empty and n stays 0.
    return lSum * (1.0 / n);
}

void FaceCorners(const KPqxMeshFace *F, std::vector<KPqxHalfEdge *> &outEdges, std::vector<Vec2d> &outCorners)
{
    outEdges.clear();
    outCorners.clear();
    for (KPqxFaceCycle lCycle(F->edge); lCycle.Current(); lCycle.Step()) {
        outEdges.push_back(lCycle.Current());
        outCorners.emplace_back(lCycle.Current()->origin->x, lCycle.Current()->origin->y);
    }
}

KPqxMeshVertex *SharedVertex(const KPqxHalfEdge *a, const KPqxHalfEdge *b)
{
    // Twins share both ends; the origin of a then wins.
    if (IsEndOf(a->origin, b))
        return a->origin;
    if (IsEndOf(a->Destination(), b))
        return a->Destination();
    return nullptr;
}

bool IsEndOf(const KPqxMeshVertex *v, const KPqxHalfEdge *h)
{
    return h->origin == v || h->Destination() == v;
}

KPqxHalfEdge *EdgeTowardsFace(const KPqxMeshFace *F, const KPqxMeshFace *G)
{
    // Boundary sides have no twin to ask for a face and are passed over; if F and G share several
    // sides, the first from F->edge is returned.
    for (KPqxFaceCycle lCycle(F->edge); lCycle.Current(); lCycle.Step())
        if (lCycle.Current()->twin && lCycle.Current()->twin->face == G)
            return lCycle.Current();
    return nullptr;
}

void SetFanOrigin(KPqxMeshVertex *v)
{
    // The fan is gathered before any origin is written, so the walk never runs over half-edges
    // that are partly changed.
    std::vector<KPqxHalfEdge *> lFan;
    CollectOutgoingEdges(v, lFan);
    for (KPqxHalfEdge *e : lFan)
        e->origin = v;
}

int VertexDegree(const KPqxMeshVertex *v)
{
    // On a boundary this can be less than the number of edges meeting at v: two adjacent triangles
    // give 2, though three edges meet there, because the arriving boundary edge has no leaving
    // twin.
    int lCount = 0;
    for (KPqxVertexFanWalk lWalk(v); lWalk.Current(); lWalk.Step())
        ++lCount;
    return lCount;
}

bool IsBoundaryVertex(const KPqxMeshVertex *v)
{
    // A vertex with no half-edges yields false, just as an inner one does.
    for (KPqxVertexFanWalk lWalk(v); lWalk.Current(); lWalk.Step())
        if (!lWalk.Current()->twin)
            return true;
    return false;
}

KPqxMeshFace *FaceWithCorner(const KPqxMeshVertex *v, const KPqxMeshVertex *w)
{
    for (KPqxVertexFanWalk lWalk(v); lWalk.Current(); lWalk.Step())
        if (KPqxHalfEdgeMesh::FindFaceEdgeFrom(lWalk.Current()->face, w))
            return lWalk.Current()->face;
    return nullptr;
}

void CollectOutgoingEdges(const KPqxMeshVertex *v, std::vector<KPqxHalfEdge *> &outList)
{
    outList.clear();
    for (KPqxVertexFanWalk lWalk(v); lWalk.Current(); lWalk.Step())
        outList.push_back(lWalk.Current());
}

} // namespace pqxsdk_2012_0
