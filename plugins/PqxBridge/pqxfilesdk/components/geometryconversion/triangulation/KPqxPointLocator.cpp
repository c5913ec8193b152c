/*
 * Locates a point by stepping from triangle to triangle through twins, guided by side tests on the
 * three edges, and falls back to testing the faces in list order. Both paths read the winding
 * given at construction, which must match the mesh's triangles, and both expect faces with three
 * edges.
 */
#include "geometryconversion/triangulation/KPqxPointLocator.h"

#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"

namespace pqxsdk_2012_0 {

bool KPqxPointLocator::Locate(const Vec2d &q, KPqxMeshFace *hint, KPqxMeshFace *&outFace) const
{
    // The side codes swap with the winding: beyond an edge is 2 for counterclockwise triangles and
    // 1 for clockwise ones.
    const int lOutward = mCounterClockwise ? 2 : 1;
    const int lInward = mCounterClockwise ? 1 : 2;
    const uint32_t lFaceCount = mMesh.FaceCount();
    uint32_t lMoves = 0;
    KPqxMeshFace *F = hint;
    while (F) {
        KPqxHalfEdge *h0 = F->edge;
        KPqxHalfEdge *h1 = h0->next;
        KPqxHalfEdge *h2 = h1->next;
        KPqxHalfEdge *lCross = nullptr;
        const int s0 = SideOfSegment(q, h0->origin, h1->origin);
        if (s0 == lOutward) {
            lCross = h0;
        } else {
            const int s1 = SideOfSegment(q, h1->origin, h2->origin);
            if (s1 == lOutward) {
                lCross = h1;
            } else {
                const int s2 = SideOfSegment(q, h2->origin, h0->origin);
                if (s2 == lOutward) {
                    // No side is outward here. One nonzero result is enough to accept F, so a
                    // point on h0 has s0 == 0 and is still found; three zeros put q in line with
                    // every side and prove nothing.
                    lCross = h2;
                } else if (s2 == lInward || s0 != 0 || s1 != 0) {
                    outFace = F;
                    return true;
                } else {
                    break; // a degenerate triangle
                }
            }
        }
        // A point beyond a boundary edge lies outside the mesh: the scan decides.
        if (!lCross->twin || ++lMoves > lFaceCount)
            break;
        F = lCross->twin->face;
    }
    return LocateByScan(q, outFace);
}

bool KPqxPointLocator::LocateByScan(const Vec2d &q, KPqxMeshFace *&outFace) const
{
    for (KPqxMeshFace *F = mMesh.FirstFace(); F; F = F->listNext) {
        const KPqxHalfEdge *e = F->edge;
        if (ClassifyPointInTriangle(q, PointOf(e->origin), PointOf(e->next->origin), PointOf(e->next->next->origin),
                                    mCounterClockwise) == 1) {
            outFace = F;
            return true;
        }
    }
    // outFace is left as it was when no face holds the point.
    return false;
}

} // namespace pqxsdk_2012_0
