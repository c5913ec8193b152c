/*
 * Walks a mesh's vertex, half-edge and face lists and returns a gtest result that names the first
 * rule found broken. The three list walks come first and gather every listed record into a set.
 * The link checks after them look a pointer up in those sets, so a link to a record that has left
 * its list is reported. The mesh is only read, so a test can call this between any two operations.
 */
#pragma once
// The half-edge mesh's invariants, checked from the outside after every operation of a test:
// closed face cycles with prev the inverse of next, symmetric twins between the same vertices,
// vertex edges leaving their vertex, and lists that match their counts.

#include "geometryconversion/triangulation/KPqxHalfEdgeMesh.h"

#include <gtest/gtest.h>

#include <set>

namespace pqxsdk_2012_0::test {

inline ::testing::AssertionResult MeshIsValid(const KPqxHalfEdgeMesh &pMesh)
{
    std::set<const KPqxMeshVertex *> lVertices;
    std::set<const KPqxMeshFace *> lFaces;
    std::set<const KPqxHalfEdge *> lEdges;
    const KPqxMeshVertex *lPreviousVertex = nullptr;
    for (const KPqxMeshVertex *v = pMesh.FirstVertex(); v; v = v->listNext) {
        // A record met twice fails the insert, so a list that loops back on itself ends here
        // instead of running forever.
        if (v->listPrev != lPreviousVertex || !lVertices.insert(v).second)
            return ::testing::AssertionFailure() << "vertex list broken";
        lPreviousVertex = v;
    }
    // The walk must end on the record the mesh calls its last. For an empty list that means a null
    // last pointer and a count of zero.
    if (lPreviousVertex != pMesh.LastVertex() || int(lVertices.size()) != pMesh.VertexCount())
        return ::testing::AssertionFailure() << "vertex count " << pMesh.VertexCount() << " but " << lVertices.size() << " listed";
    const KPqxHalfEdge *lPreviousEdge = nullptr;
    for (const KPqxHalfEdge *e = pMesh.FirstHalfEdge(); e; e = e->listNext) {
        if (e->listPrev != lPreviousEdge || !lEdges.insert(e).second)
            return ::testing::AssertionFailure() << "half-edge list broken";
        lPreviousEdge = e;
    }
    if (lPreviousEdge != pMesh.LastHalfEdge() || int(lEdges.size()) != pMesh.HalfEdgeCount())
        return ::testing::AssertionFailure() << "half-edge count " << pMesh.HalfEdgeCount() << " but " << lEdges.size() << " listed";
    const KPqxMeshFace *lPreviousFace = nullptr;
    size_t lCycleEdges = 0;
    for (const KPqxMeshFace *F = pMesh.FirstFace(); F; F = F->listNext) {
        if (F->listPrev != lPreviousFace || !lFaces.insert(F).second)
            return ::testing::AssertionFailure() << "face list broken";
        lPreviousFace = F;
        const KPqxHalfEdge *e = F->edge;
        size_t lLength = 0;
        do {
            // Membership is tested first, so a null or unlisted edge is reported before its fields
            // are read.
            if (!lEdges.count(e) || e->face != F || e->next->prev != e || e->prev->next != e)
                return ::testing::AssertionFailure() << "face cycle broken";
            e = e->next;
            // No cycle can hold more edges than the list does, which bounds the walk even if next
            // never leads back to F->edge.
            if (++lLength > lEdges.size())
                return ::testing::AssertionFailure() << "face cycle does not close";
        } while (e != F->edge);
        lCycleEdges += lLength;
    }
    if (lPreviousFace != pMesh.LastFace() || lFaces.size() != pMesh.FaceCount())
        return ::testing::AssertionFailure() << "face count " << pMesh.FaceCount() << " but " << lFaces.size() << " listed";
    // Each walked edge had to name its own face, so two cycles cannot share an edge and the sum is
    // exact. With two triangles and 7 listed half-edges, 6 are walked and 1 is reported.
    if (lCycleEdges != lEdges.size())
        return ::testing::AssertionFailure() << lEdges.size() - lCycleEdges << " half-edges in no face cycle";
    for (const KPqxHalfEdge *e : lEdges) {
        if (!lVertices.count(e->origin) || !lFaces.count(e->face))
            return ::testing::AssertionFailure() << "half-edge names a released record";
        // A null twin is allowed. Otherwise, for an edge from 1 to 2, the twin must start at 2 and
        // the twin's next must start at 1.
        if (e->twin && (!lEdges.count(e->twin) || e->twin->twin != e || e->twin->origin != e->next->origin ||
                        e->twin->next->origin != e->origin))
            return ::testing::AssertionFailure() << "twins not symmetric between the same vertices";
    }
    // A vertex without an edge passes, so isolated points may stand in the mesh.
    for (const KPqxMeshVertex *v : lVertices)
        if (v->edge && (!lEdges.count(v->edge) || v->edge->origin != v))
            return ::testing::AssertionFailure() << "vertex edge does not leave its vertex";
    return ::testing::AssertionSuccess();
}

} // namespace pqxsdk_2012_0::test
