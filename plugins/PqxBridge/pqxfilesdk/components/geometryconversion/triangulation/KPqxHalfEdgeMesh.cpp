/*
 * Builds faces as closed rings of half-edges and edits them in place by relinking next, prev and
 * twin. A new face finds its neighbours by walking the fans of its vertices, which start at the
 * edge stored in the vertex. Edits that take a half-edge away therefore first move that stored
 * edge to one that remains. Released records go back to their pools and their slots are soon
 * reused, so pointers to them must not be kept.
 */
#include "geometryconversion/triangulation/KPqxHalfEdgeMesh.h"

#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

#include <new>


namespace pqxsdk_2012_0 {

KPqxHalfEdgeMesh::KPqxHalfEdgeMesh()
    : mVertexPool(sizeof(KPqxMeshVertex)), mHalfEdgePool(sizeof(KPqxHalfEdge)), mFacePool(sizeof(KPqxMeshFace))
{
}

// The default constructor runs first, so the pools know their slot sizes before Copy draws from
// them.
KPqxHalfEdgeMesh::KPqxHalfEdgeMesh(const KPqxHalfEdgeMesh &source) : KPqxHalfEdgeMesh()
{
    Copy(source);
}

KPqxHalfEdgeMesh &KPqxHalfEdgeMesh::operator=(const KPqxHalfEdgeMesh &source)
{
    // Copy clears this mesh before it reads the source, so assigning a mesh to itself would empty
    // it.
    if (this != &source)
        Copy(source);
    return *this;
}

void KPqxHalfEdgeMesh::ThrowOutOfMemory()
{
    throw std::bad_alloc();
}

// The records are not visited one by one. Once the pools are rewound their slots are dealt out
// again, so the list ends and counts must be reset along with them, and older pointers are void.
void KPqxHalfEdgeMesh::Clear()
{
    mVertexPool.Rewind();
    mHalfEdgePool.Rewind();
    mFacePool.Rewind();
    mFirstVertex = mLastVertex = nullptr;
    mFirstFace = mLastFace = nullptr;
    mFirstHalfEdge = mLastHalfEdge = nullptr;
    mVertexCount = 0;
    mFaceCount = 0;
    mHalfEdgeCount = 0;
}

int KPqxHalfEdgeMesh::PoolChunkCount() const
{
    return mVertexPool.ChunkCount() + mHalfEdgePool.ChunkCount() + mFacePool.ChunkCount();
}

KPqxMeshFace *KPqxHalfEdgeMesh::AddTriangle(KPqxMeshVertex *a, KPqxMeshVertex *b, KPqxMeshVertex *c)
{
    KPqxMeshVertex *const lCorners[3] = {a, b, c};
    KPqxHalfEdge *lEdges[3];
    return AddPolygonOf(lCorners, lEdges, 3);
}

KPqxMeshFace *KPqxHalfEdgeMesh::AddQuad(KPqxMeshVertex *a, KPqxMeshVertex *b, KPqxMeshVertex *c, KPqxMeshVertex *d)
{
    KPqxMeshVertex *const lCorners[4] = {a, b, c, d};
    KPqxHalfEdge *lEdges[4];
    return AddPolygonOf(lCorners, lEdges, 4);
}

KPqxMeshFace *KPqxHalfEdgeMesh::AddPolygon(const std::vector<KPqxMeshVertex *> &vertices)
{
    if (vertices.size() < 3)
        return nullptr;
    std::vector<KPqxHalfEdge *> lEdges(vertices.size());
    return AddPolygonOf(vertices.data(), lEdges.data(), vertices.size());
}

// Works in passes because pairing needs complete rings: Destination and the fan walk follow links
// that must already be set. The index wraps, so with four corners edge 3 is followed by edge 0.
KPqxMeshFace *KPqxHalfEdgeMesh::AddPolygonOf(KPqxMeshVertex *const *vertices, KPqxHalfEdge **pEdges, size_t n)
{
    KPqxMeshFace *F = NewFace();
    for (size_t i = 0; i < n; ++i) {
        pEdges[i] = NewHalfEdge();
        pEdges[i]->origin = vertices[i];
        pEdges[i]->face = F;
    }
    for (size_t i = 0; i < n; ++i) {
        pEdges[i]->next = pEdges[(i + 1) % n];
        pEdges[(i + 1) % n]->prev = pEdges[i];
    }
    F->edge = pEdges[0];
    // A vertex that already has an edge keeps it, so its fan still starts where it did before this
    // face came.
    for (size_t i = 0; i < n; ++i)
        if (!vertices[i]->edge)
            vertices[i]->edge = pEdges[i];
    // After triangle (a, b, c), adding (c, b, d) makes c to b walk the fan of b, meet b to c and
    // pair with it. Without a match the twin stays null and the edge is a boundary.
    for (size_t i = 0; i < n; ++i) {
        KPqxHalfEdge *e = pEdges[i];
        KPqxMeshVertex *lFrom = vertices[i];
        for (KPqxVertexFanWalk lWalk(vertices[(i + 1) % n]); lWalk.Current(); lWalk.Step()) {
            KPqxHalfEdge *lOther = lWalk.Current();
            if (lOther->Destination() == lFrom) {
                e->twin = lOther;
                lOther->twin = e;
                break;
            }
        }
    }
    return F;
}

// Makes a triangle of each boundary edge q: b runs from q's end to V and c from V back to q's
// start. A four-sided face thus gains three faces and eight half-edges. The twins of the old edges
// are untouched, so the neighbours outside stay joined.
KPqxMeshVertex *KPqxHalfEdgeMesh::SplitFaceAtPoint(KPqxMeshFace *F, double x, double y, double z)
{
    KPqxMeshVertex *V = AddVertex(x, y, z);
    KPqxHalfEdge *lStart = F->edge;
    KPqxHalfEdge *q = lStart;
    KPqxHalfEdge *lFirstC = nullptr;
    KPqxHalfEdge *lPreviousB = nullptr;
    do {
        // Read before q->next is redirected to b; it is the only way on around the old ring.
        KPqxHalfEdge *lOldNext = q->next;
        KPqxMeshFace *lPiece = q == lStart ? F : NewFace();
        lPiece->edge = q;
        KPqxHalfEdge *b = NewHalfEdge();
        KPqxHalfEdge *c = NewHalfEdge();
        b->origin = lOldNext->origin;
        c->origin = V;
        q->next = b;
        b->next = c;
        c->next = q;
        q->prev = c;
        b->prev = q;
        c->prev = b;
        q->face = b->face = c->face = lPiece;
        if (!lFirstC) {
            lFirstC = c;
            V->edge = c;
        } else {
            // The previous b ends at V and started where this c ends, so the two are one spoke.
            // The first c has to wait for the last b, after the loop.
            c->twin = lPreviousB;
            lPreviousB->twin = c;
        }
        lPreviousB = b;
        q = lOldNext;
    } while (q != lStart);
    lFirstC->twin = lPreviousB;
    lPreviousB->twin = lFirstC;
    return V;
}

KPqxHalfEdge *KPqxHalfEdgeMesh::LinkDiagonal(KPqxHalfEdge *ea, KPqxHalfEdge *eb)
{
    KPqxMeshFace *F = ea->face;
    KPqxHalfEdge *h = NewHalfEdge();
    KPqxHalfEdge *k = NewHalfEdge();
    KPqxMeshFace *N = NewFace();
    h->origin = ea->origin;
    k->origin = eb->origin;
    // Both predecessors are read before relinking, which overwrites the prev of ea and eb.
    KPqxHalfEdge *lBeforeA = ea->prev;
    KPqxHalfEdge *lBeforeB = eb->prev;
    h->next = eb;
    h->prev = lBeforeA;
    k->next = ea;
    k->prev = lBeforeB;
    lBeforeA->next = h;
    lBeforeB->next = k;
    ea->prev = k;
    eb->prev = h;
    h->twin = k;
    k->twin = h;
    h->face = F;
    // The old first edge may now lie in the new face, so F is given one that surely stays.
    F->edge = h;
    N->edge = k;
    // Only the ring cut off needs a new face pointer; the other already names F.
    KPqxHalfEdge *e = k;
    do {
        e->face = N;
        e = e->next;
    } while (e != k);
    return h;
}

KPqxHalfEdge *KPqxHalfEdgeMesh::SplitFaceByDiagonal(KPqxMeshFace *F, KPqxMeshVertex *a, KPqxMeshVertex *b)
{
    if (!F || a == b)
        return nullptr;
    KPqxHalfEdge *ea = FindFaceEdgeFrom(F, a);
    KPqxHalfEdge *eb = FindFaceEdgeFrom(F, b);
    if (!ea || !eb)
        return nullptr;
    return LinkDiagonal(ea, eb);
}

// With p from A to B and apexes C and D, p becomes C to D in the triangle C D B, and t becomes D
// to C in D C A. Both records and both faces are reused, so pointers to p stay valid but name
// another edge.
bool KPqxHalfEdgeMesh::FlipEdge(KPqxHalfEdge *p)
{
    KPqxHalfEdge *t = p ? p->twin : nullptr;
    if (!t || p->face == t->face)
        return false;
    KPqxHalfEdge *q = p->next;
    KPqxHalfEdge *r = p->prev;
    KPqxHalfEdge *u = t->next;
    KPqxHalfEdge *w = t->prev;
    if (q->next != r || u->next != w)
        return false;
    KPqxMeshVertex *A = p->origin;
    KPqxMeshVertex *B = t->origin;
    KPqxMeshVertex *C = r->origin;
    KPqxMeshVertex *D = w->origin;
    if (C == D || FindEdge(C, D) || FindEdge(D, C))
        return false;
    KPqxMeshFace *Fp = p->face;
    KPqxMeshFace *Ft = t->face;
    p->origin = C;
    t->origin = D;
    p->next = w;
    w->next = q;
    q->next = p;
    p->prev = q;
    w->prev = p;
    q->prev = w;
    t->next = r;
    r->next = u;
    u->next = t;
    t->prev = u;
    r->prev = t;
    u->prev = r;
    w->face = Fp;
    r->face = Ft;
    Fp->edge = p;
    Ft->edge = t;
    // A and B may have stored p or t, which now leave C and D, so they are given edges that still
    // start at them.
    B->edge = q;
    D->edge = w;
    A->edge = u;
    C->edge = r;
    C->edge = p;
    D->edge = t;
    return true;
}

// Must run while h is still linked, because the walk starts from it. A vertex that stores another
// edge is left alone.
void KPqxHalfEdgeMesh::GiveUpEdge(KPqxMeshVertex *v, const KPqxHalfEdge *h, const KPqxMeshFace *pGoingFace)
{
    if (v->edge != h)
        return;
    KPqxVertexFanWalk lWalk(v);
    while (lWalk.Current() && (lWalk.Current() == h || (pGoingFace && lWalk.Current()->face == pGoingFace)))
        lWalk.Step();
    v->edge = lWalk.Current();
}

bool KPqxHalfEdgeMesh::RemoveEdge(KPqxHalfEdge *p)
{
    KPqxHalfEdge *t = p ? p->twin : nullptr;
    if (!t || p->face == t->face)
        return false;
    KPqxMeshFace *Fp = p->face;
    KPqxMeshFace *Ft = t->face;
    KPqxHalfEdge *e = t;
    do {
        e->face = Fp;
        e = e->next;
    } while (e != t);
    if (Fp->edge == p)
        Fp->edge = p->next;
    // Both ends give up their edges before the rings are spliced, while the fans can still be
    // walked. The splice then joins what remains: two triangles become one ring of 3 + 3 - 2 = 4.
    GiveUpEdge(p->origin, p);
    GiveUpEdge(t->origin, t);
    p->prev->next = t->next;
    t->next->prev = p->prev;
    t->prev->next = p->next;
    p->next->prev = t->prev;
    ReleaseHalfEdge(p);
    ReleaseHalfEdge(t);
    ReleaseFace(Ft);
    return true;
}

// Two passes: the first finds the corners new edges using the intact ring, the second releases it.
// Neighbours across the face become boundaries.
void KPqxHalfEdgeMesh::DeleteFace(KPqxMeshFace *F)
{
    KPqxHalfEdge *lStart = F->edge;
    KPqxHalfEdge *e = lStart;
    do {
        GiveUpEdge(e->origin, e, F);
        e = e->next;
    } while (e != lStart);
    e = lStart;
    do {
        // Releasing writes the free-list link into the slot, so next is read first.
        KPqxHalfEdge *lNext = e->next;
        if (e->twin)
            e->twin->twin = nullptr;
        ReleaseHalfEdge(e);
        e = lNext;
    } while (e != lStart);
    ReleaseFace(F);
}

int KPqxHalfEdgeMesh::FaceEdgeCount(const KPqxMeshFace *F)
{
    int lCount = 0;
    const KPqxHalfEdge *e = F->edge;
    do {
        ++lCount;
        e = e->next;
    } while (e != F->edge);
    return lCount;
}

} // namespace pqxsdk_2012_0
