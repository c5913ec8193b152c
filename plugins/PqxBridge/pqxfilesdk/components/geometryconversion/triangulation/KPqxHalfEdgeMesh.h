#pragma once
/// \file KPqxHalfEdgeMesh.h
/// A planar subdivision of vertices, faces and half-edges with local edits: the mesh in which
/// polygons are triangulated. Records come from one pool per kind and sit in creation-ordered
/// lists; pointers to them stay valid until they are released or the mesh ends.
///
/// Operations that need a particular shape (corners of the given face, an edge with a twin,
/// triangles on both sides) check it and answer null or false, changing nothing, when it is
/// not there.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/kernel/Vec3d.h"
#include "geometryconversion/triangulation/KPqxBlockPool.h"
#include "geometryconversion/triangulation/KPqxMeshRecords.h"
#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxHalfEdgeMesh
{
public:
    KPqxHalfEdgeMesh();
    ~KPqxHalfEdgeMesh() = default;
    KPqxHalfEdgeMesh(const KPqxHalfEdgeMesh &source);
    KPqxHalfEdgeMesh &operator=(const KPqxHalfEdgeMesh &source);

    /// Drops every record; the pools keep their chunks for what follows.
    void Clear();

    KPqxMeshVertex *AddVertex(double x, double y, double z)
    {
        auto *v = static_cast<KPqxMeshVertex *>(TakeSlot(mVertexPool));
        *v = KPqxMeshVertex{x, y, z, nullptr, nullptr, nullptr, -1};
        AppendRecord(v, mFirstVertex, mLastVertex);
        ++mVertexCount;
        return v;
    }
    KPqxMeshFace *AddTriangle(KPqxMeshVertex *a, KPqxMeshVertex *b, KPqxMeshVertex *c);
    KPqxMeshFace *AddQuad(KPqxMeshVertex *a, KPqxMeshVertex *b, KPqxMeshVertex *c, KPqxMeshVertex *d);
    /// Edge i runs from vertex i to vertex i + 1, cyclic; each is paired with a half-edge found
    /// the other way in the fan of its destination. Null for fewer than three vertices.
    KPqxMeshFace *AddPolygon(const std::vector<KPqxMeshVertex *> &vertices);

    /// Fans the face out from a new vertex: the face keeps the piece on its first edge and one
    /// face per further edge is appended. Returns the vertex.
    KPqxMeshVertex *SplitFaceAtPoint(KPqxMeshFace *F, double x, double y, double z);
    /// The new half-edge a to b, staying in F with the boundary from b around to a; the other
    /// part becomes a new face. Null when a or b is no corner of F or they are the same.
    KPqxHalfEdge *SplitFaceByDiagonal(KPqxMeshFace *F, KPqxMeshVertex *a, KPqxMeshVertex *b);
    /// Turns the diagonal of the two triangles beside p; false (nothing changed) without a twin,
    /// beside a face that is no triangle, or when the two apexes are already joined.
    bool FlipEdge(KPqxHalfEdge *p);
    /// Merges the faces on both sides of p; false for a boundary edge or one with the same face
    /// on both sides.
    bool RemoveEdge(KPqxHalfEdge *p);
    /// Releases the face and its half-edges; the vertices stay, possibly without edges.
    void DeleteFace(KPqxMeshFace *F);

    KPqxHalfEdge *FindEdge(const KPqxMeshVertex *a, const KPqxMeshVertex *b) const
    {
        for (KPqxVertexFanWalk lWalk(a); lWalk.Current(); lWalk.Step())
            if (lWalk.Current()->Destination() == b)
                return lWalk.Current();
        return nullptr;
    }
    static KPqxHalfEdge *FindFaceEdgeFrom(const KPqxMeshFace *F, const KPqxMeshVertex *v)
    {
        KPqxHalfEdge *e = F->edge;
        do {
            if (e->origin == v)
                return e;
            e = e->next;
        } while (e != F->edge);
        return nullptr;
    }
    static int FaceEdgeCount(const KPqxMeshFace *F);

    // Further edits.
    /// A half-edge from v to p's old destination follows p, which now ends at v; p loses its
    /// twin (both ways) for the caller to relink.
    KPqxHalfEdge *InsertVertexInHalfEdge(KPqxHalfEdge *p, KPqxMeshVertex *v);
    /// A new vertex M in the middle of p's edge, on both sides; the four halves are twinned
    /// crosswise.
    KPqxMeshVertex *SplitEdge(KPqxHalfEdge *p, double x, double y, double z);
    /// A new edge from q's origin to p's origin splits their common face; the part from p to the
    /// new half-edge becomes a new face. Returns that new half-edge (null when p and q are not
    /// two distinct half-edges of one face).
    KPqxHalfEdge *SplitFaceBetweenEdges(KPqxHalfEdge *p, KPqxHalfEdge *q);
    /// In F the edge p (S to E) is replaced by S to M to E; a new triangle (S, E, M) holds p.
    KPqxMeshVertex *AttachVertexToEdge(KPqxMeshFace *F, KPqxHalfEdge *p, double x, double y, double z);
    /// Puts the points as a chain of new vertices between the corners a and b of F: on the edge
    /// a-b when it borders F, else on the diagonal a-b split off first. False when a or b is no
    /// corner of F.
    bool InsertChain(KPqxMeshFace *F, KPqxMeshVertex *a, KPqxMeshVertex *b, const std::vector<Vec3d> &points);
    /// Deletes the triangles beside h, moves the half-edges leaving h's origin to its
    /// destination, glues the edges that bordered the deleted triangles and removes the origin.
    /// Returns the destination (null when a face beside h is no triangle).
    KPqxMeshVertex *CollapseEdge(KPqxHalfEdge *h);
    /// Removes a vertex that only splits an edge; false (nothing changed) when it has other
    /// neighbours or a side would drop below three edges.
    bool RemoveDegreeTwoVertex(KPqxMeshVertex *v);
    /// Three leaving half-edges: the three triangles become one through the neighbours; one
    /// leaving half-edge: its face and the vertex go. False otherwise.
    bool RemoveDegreeThreeVertex(KPqxMeshVertex *v);
    /// h leaves v: h and v's stored edge are cut from their twins and the fan from the stored
    /// edge up to the cut moves to a copy of v, which is returned; v keeps h.
    KPqxMeshVertex *SplitVertex(KPqxMeshVertex *v, KPqxHalfEdge *h);
    /// Cuts v's fan at the edge h (both halves become boundaries); the part after h's twin moves
    /// to a copy of v, which is returned.
    KPqxMeshVertex *SplitVertexAtEdge(KPqxMeshVertex *v, KPqxHalfEdge *h);
    /// Makes h and its twin boundaries; an end vertex whose fan falls apart gives the twin's
    /// side a copy. False without a twin.
    bool CutEdge(KPqxHalfEdge *h);
    /// Twins two boundary half-edges running opposite ways, merging their end vertices where
    /// they differ. False when either has a twin or they are the same.
    bool JoinEdges(KPqxHalfEdge *p, KPqxHalfEdge *q);
    /// Replaces this mesh's records by copies of the source's, in list order.
    void Copy(const KPqxHalfEdgeMesh &source);

    int VertexCount() const { return mVertexCount; }
    uint32_t FaceCount() const { return mFaceCount; }
    int HalfEdgeCount() const { return mHalfEdgeCount; }
    KPqxMeshVertex *FirstVertex() const { return mFirstVertex; }
    KPqxMeshFace *FirstFace() const { return mFirstFace; }
    KPqxHalfEdge *FirstHalfEdge() const { return mFirstHalfEdge; }
    KPqxMeshVertex *LastVertex() const { return mLastVertex; }
    KPqxMeshFace *LastFace() const { return mLastFace; }
    KPqxHalfEdge *LastHalfEdge() const { return mLastHalfEdge; }
    /// The chunks held by the three pools.
    int PoolChunkCount() const;

    // Single records, for the edits above and for callers that build their own shapes. Inline:
    // a triangulation takes and gives back dozens per polygon.
    KPqxHalfEdge *NewHalfEdge()
    {
        auto *h = static_cast<KPqxHalfEdge *>(TakeSlot(mHalfEdgePool));
        *h = KPqxHalfEdge{};
        AppendRecord(h, mFirstHalfEdge, mLastHalfEdge);
        ++mHalfEdgeCount;
        return h;
    }
    KPqxMeshFace *NewFace()
    {
        auto *F = static_cast<KPqxMeshFace *>(TakeSlot(mFacePool));
        *F = KPqxMeshFace{};
        AppendRecord(F, mFirstFace, mLastFace);
        ++mFaceCount;
        return F;
    }
    void ReleaseVertex(KPqxMeshVertex *v)
    {
        UnlinkRecord(v, mFirstVertex, mLastVertex);
        --mVertexCount;
        mVertexPool.Release(v);
    }
    void ReleaseHalfEdge(KPqxHalfEdge *h)
    {
        UnlinkRecord(h, mFirstHalfEdge, mLastHalfEdge);
        --mHalfEdgeCount;
        mHalfEdgePool.Release(h);
    }
    void ReleaseFace(KPqxMeshFace *F)
    {
        UnlinkRecord(F, mFirstFace, mLastFace);
        --mFaceCount;
        mFacePool.Release(F);
    }

private:
    /// A slot of the pool; std::bad_alloc when SDK memory has no further chunk.
    static void *TakeSlot(KPqxBlockPool &pPool)
    {
        void *lSlot = pPool.Allocate();
        if (!lSlot)
            ThrowOutOfMemory();
        return lSlot;
    }
    [[noreturn]] static void ThrowOutOfMemory();
    template <class R> static void AppendRecord(R *pRecord, R *&pFirst, R *&pLast)
    {
        pRecord->listNext = nullptr;
        pRecord->listPrev = pLast;
        if (pLast)
            pLast->listNext = pRecord;
        else
            pFirst = pRecord;
        pLast = pRecord;
    }
    template <class R> static void UnlinkRecord(R *pRecord, R *&pFirst, R *&pLast)
    {
        if (pRecord->listPrev)
            pRecord->listPrev->listNext = pRecord->listNext;
        else
            pFirst = pRecord->listNext;
        if (pRecord->listNext)
            pRecord->listNext->listPrev = pRecord->listPrev;
        else
            pLast = pRecord->listPrev;
    }
    /// AddPolygon over n corners, with room for their n half-edges given by the caller.
    KPqxMeshFace *AddPolygonOf(KPqxMeshVertex *const *vertices, KPqxHalfEdge **pEdges, size_t n);
    /// Links the diagonal from ea's origin to eb's origin in their face: the half-edge a to b
    /// stays in the face before eb, its twin gets a new face with the boundary from ea.
    KPqxHalfEdge *LinkDiagonal(KPqxHalfEdge *ea, KPqxHalfEdge *eb);
    /// v gives up h as its edge for the next half-edge of its fan that is not h and not in the
    /// face that goes (when given), or null.
    void GiveUpEdge(KPqxMeshVertex *v, const KPqxHalfEdge *h, const KPqxMeshFace *pGoingFace = nullptr);

    KPqxBlockPool mVertexPool;
    KPqxBlockPool mHalfEdgePool;
    KPqxBlockPool mFacePool;
    KPqxMeshVertex *mFirstVertex = nullptr;
    KPqxMeshVertex *mLastVertex = nullptr;
    KPqxMeshFace *mFirstFace = nullptr;
    KPqxMeshFace *mLastFace = nullptr;
    KPqxHalfEdge *mFirstHalfEdge = nullptr;
    KPqxHalfEdge *mLastHalfEdge = nullptr;
    int mVertexCount = 0;
    uint32_t mFaceCount = 0;
    int mHalfEdgeCount = 0;
};

} // namespace pqxsdk_2012_0
