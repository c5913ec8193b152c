// The half-edge mesh's further edits: edge and vertex splits and removals, cuts, joins and
// copies. The triangulation does not use them.
#include "geometryconversion/triangulation/KPqxHalfEdgeMesh.h"

#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

#include <unordered_map>

namespace pqxsdk_2012_0 {

namespace {

// Accepts null on either side, so a boundary can be passed as it is; with null as the second
// argument only the first side is cut.
void Twin(KPqxHalfEdge *a, KPqxHalfEdge *b)
{
    if (a)
        a->twin = b;
    if (b)
        b->twin = a;
}

// A list taken beforehand, since the edits that use it break the links a walk would follow.
std::vector<KPqxHalfEdge *> LeavingEdges(const KPqxMeshVertex *v)
{
    std::vector<KPqxHalfEdge *> lEdges;
    for (KPqxVertexFanWalk lWalk(v); lWalk.Current(); lWalk.Step())
        lEdges.push_back(lWalk.Current());
    return lEdges;
}

} // namespace

// The twin is dropped because p now ends at v while the twin still starts at p's old end. The new
// half-edge is linked to p's successor before p->next is changed.
KPqxHalfEdge *KPqxHalfEdgeMesh::InsertVertexInHalfEdge(KPqxHalfEdge *p, KPqxMeshVertex *v)
{
    KPqxHalfEdge *r = NewHalfEdge();
    r->origin = v;
    r->face = p->face;
    r->next = p->next;
    r->prev = p;
    p->next->prev = r;
    p->next = r;
    if (!v->edge)
        v->edge = r;
    if (p->twin)
        p->twin->twin = nullptr;
    p->twin = nullptr;
    return r;
}

KPqxMeshVertex *KPqxHalfEdgeMesh::SplitEdge(KPqxHalfEdge *p, double x, double y, double z)
{
    // Saved first, as the insertion clears p->twin.
    KPqxHalfEdge *t = p->twin;
    KPqxMeshVertex *M = AddVertex(x, y, z);
    KPqxHalfEdge *r = InsertVertexInHalfEdge(p, M);
    if (t) {
        KPqxHalfEdge *s = InsertVertexInHalfEdge(t, M);
        // For p from S to E, the halves are p (S to M), r (M to E), t (E to M) and s (M to S), so
        // p pairs with s and r with t.
        Twin(p, s);
        Twin(r, t);
    }
    M->edge = r;
    return M;
}

KPqxHalfEdge *KPqxHalfEdgeMesh::SplitFaceBetweenEdges(KPqxHalfEdge *p, KPqxHalfEdge *q)
{
    if (!p || !q || p == q || p->face != q->face)
        return nullptr;
    return LinkDiagonal(p, q)->twin;
}

// The record p moves into the new triangle and keeps its twin, so the face across p notices
// nothing. F gains one edge, a triangle becoming four-sided, and meets the new triangle along both
// halves.
KPqxMeshVertex *KPqxHalfEdgeMesh::AttachVertexToEdge(KPqxMeshFace *F, KPqxHalfEdge *p, double x, double y, double z)
{
    if (!p || p->face != F)
        return nullptr;
    KPqxMeshVertex *S = p->origin;
    KPqxMeshVertex *E = p->Destination();
    KPqxMeshVertex *M = AddVertex(x, y, z);
    // S to M and M to E take p's place in F.
    KPqxHalfEdge *sm = NewHalfEdge();
    KPqxHalfEdge *me = NewHalfEdge();
    sm->origin = S;
    me->origin = M;
    sm->face = me->face = F;
    // The old neighbours of p are read here, before p->next and p->prev are turned into the new
    // triangle.
    sm->prev = p->prev;
    p->prev->next = sm;
    sm->next = me;
    me->prev = sm;
    me->next = p->next;
    p->next->prev = me;
    if (F->edge == p)
        F->edge = sm;
    if (S->edge == p)
        S->edge = sm;
    // The new triangle (S, E, M) holds p.
    KPqxMeshFace *T = NewFace();
    KPqxHalfEdge *em = NewHalfEdge();
    KPqxHalfEdge *ms = NewHalfEdge();
    em->origin = E;
    ms->origin = M;
    p->face = em->face = ms->face = T;
    p->next = em;
    em->next = ms;
    ms->next = p;
    p->prev = ms;
    ms->prev = em;
    em->prev = p;
    T->edge = p;
    M->edge = me;
    Twin(sm, ms);
    Twin(me, em);
    return M;
}

// The points must run in order from a to b. With no points the answer is still true, and the
// diagonal may have been added.
bool KPqxHalfEdgeMesh::InsertChain(KPqxMeshFace *F, KPqxMeshVertex *a, KPqxMeshVertex *b, const std::vector<Vec3d> &points)
{
    KPqxHalfEdge *ea = F ? FindFaceEdgeFrom(F, a) : nullptr;
    if (!ea || !FindFaceEdgeFrom(F, b) || a == b)
        return false;
    KPqxHalfEdge *e = ea->Destination() == b ? ea : SplitFaceByDiagonal(F, a, b);
    for (const Vec3d &lPoint : points) {
        SplitEdge(e, lPoint.x, lPoint.y, lPoint.z);
        // The split leaves e ending at the new vertex, so its successor is the rest of the way to
        // b, and the next point goes there. Two points give a-p1, p1-p2 and p2-b.
        e = e->next;
    }
    return true;
}

// Needs a non-null h. Both sides are checked before anything is deleted, and the end vertices are
// read while h still exists.
KPqxMeshVertex *KPqxHalfEdgeMesh::CollapseEdge(KPqxHalfEdge *h)
{
    KPqxHalfEdge *sides[2] = {h, h->twin};
    for (KPqxHalfEdge *s : sides)
        if (s && FaceEdgeCount(s->face) != 3)
            return nullptr;
    KPqxMeshVertex *A = h->origin;
    KPqxMeshVertex *B = h->Destination();
    // The outer edges of each deleted triangle: the twin of the edge leaving the far end of h
    // and the twin of the edge arriving at h's origin, glued to each other afterwards.
    std::pair<KPqxHalfEdge *, KPqxHalfEdge *> lGlue[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (!sides[i])
            continue;
        // Taken before the face is deleted, as its half-edges are then released. In a triangle A B
        // C these are C to B and A to C; once A is replaced by B they run opposite ways and can be
        // twinned.
        lGlue[i] = {sides[i]->next->twin, sides[i]->prev->twin};
        DeleteFace(sides[i]->face);
    }
    // Goes through the whole mesh instead of a fan, so half-edges leaving A are found even where
    // the fan is broken. It must finish before A is released.
    for (KPqxHalfEdge *e = mFirstHalfEdge; e; e = e->listNext)
        if (e->origin == A)
            e->origin = B;
    for (auto &lPair : lGlue)
        Twin(lPair.first, lPair.second);
    // If the deleted triangles held the last edges of B, it takes over the edge of A, which by now
    // starts at B.
    if (!B->edge)
        B->edge = A->edge;
    ReleaseVertex(A);
    return B;
}

// Changes nothing until all checks have passed: at most two leaving half-edges, faces of at least
// four edges, and no more than two different neighbours in all.
bool KPqxHalfEdgeMesh::RemoveDegreeTwoVertex(KPqxMeshVertex *v)
{
    const std::vector<KPqxHalfEdge *> lLeaving = LeavingEdges(v);
    if (lLeaving.empty() || lLeaving.size() > 2)
        return false;
    KPqxMeshVertex *lEnds[2] = {nullptr, nullptr};
    for (KPqxHalfEdge *q : lLeaving) {
        if (FaceEdgeCount(q->face) < 4)
            return false;
        for (KPqxMeshVertex *w : {q->Destination(), q->prev->origin}) {
            if (w == lEnds[0] || w == lEnds[1])
                continue;
            if (lEnds[1])
                return false;
            (lEnds[0] ? lEnds[1] : lEnds[0]) = w;
        }
    }
    std::vector<std::pair<KPqxHalfEdge *, KPqxHalfEdge *>> lJoined;
    // The half-edge p arriving at v is extended over q and takes q's twin. With S to v to E on one
    // side and E to v to S on the other, S to E and E to S remain and become twins of each other.
    for (KPqxHalfEdge *q : lLeaving) {
        KPqxHalfEdge *p = q->prev;
        p->next = q->next;
        q->next->prev = p;
        // The face must not go on naming q, which is released below.
        if (q->face->edge == q)
            q->face->edge = p;
        lJoined.push_back({p, q->twin});
    }
    for (auto &lPair : lJoined)
        lPair.first->twin = lPair.second;
    for (auto &lPair : lJoined)
        if (lPair.first->twin)
            lPair.first->twin->twin = lPair.first;
    for (KPqxHalfEdge *q : lLeaving)
        ReleaseHalfEdge(q);
    ReleaseVertex(v);
    return true;
}

// With three leaving half-edges the fan must be closed: a half-edge arriving at v without a twin
// makes it refuse. Deleting the triangles turns the outer edges into boundaries, and AddTriangle
// pairs with them again through the fans of the neighbours.
bool KPqxHalfEdgeMesh::RemoveDegreeThreeVertex(KPqxMeshVertex *v)
{
    const std::vector<KPqxHalfEdge *> lLeaving = LeavingEdges(v);
    if (lLeaving.size() == 1) {
        DeleteFace(lLeaving[0]->face);
        ReleaseVertex(v);
        return true;
    }
    if (lLeaving.size() != 3)
        return false;
    for (KPqxHalfEdge *e : lLeaving)
        if (FaceEdgeCount(e->face) != 3 || !e->prev->twin)
            return false;
    // Neighbours and faces are read now, as the first deletion releases half-edges of the list.
    KPqxMeshVertex *n[3] = {lLeaving[0]->Destination(), lLeaving[1]->Destination(), lLeaving[2]->Destination()};
    KPqxMeshFace *lFaces[3] = {lLeaving[0]->face, lLeaving[1]->face, lLeaving[2]->face};
    for (KPqxMeshFace *F : lFaces)
        DeleteFace(F);
    AddTriangle(n[0], n[1], n[2]);
    ReleaseVertex(v);
    return true;
}

KPqxMeshVertex *KPqxHalfEdgeMesh::SplitVertex(KPqxMeshVertex *v, KPqxHalfEdge *h)
{
    KPqxHalfEdge *s = v->edge;
    if (!h || !s || h == s || h->origin != v)
        return nullptr;
    Twin(h->twin, nullptr);
    h->twin = nullptr;
    Twin(s->twin, nullptr);
    s->twin = nullptr;
    KPqxMeshVertex *lCopy = AddVertex(v->x, v->y, v->z);
    lCopy->edge = s;
    // Both cuts bound this walk, since the half-edge arriving opposite a cut has no twin left. If
    // the fan in walking order is s, a, h, b, the copy gets s and a, and v keeps h and b.
    for (KPqxHalfEdge *e = s; e; e = e->prev->twin) {
        e->origin = lCopy;
        if (e->prev->twin == s)
            break;
    }
    v->edge = h;
    return lCopy;
}

// The first half-edge to move follows h's old twin around its face. From there twin and next lead
// on around v until a boundary or h itself.
KPqxMeshVertex *KPqxHalfEdgeMesh::SplitVertexAtEdge(KPqxMeshVertex *v, KPqxHalfEdge *h)
{
    if (!h || h->origin != v || !h->twin)
        return nullptr;
    KPqxHalfEdge *ht = h->twin;
    Twin(ht, nullptr);
    h->twin = nullptr;
    KPqxMeshVertex *lCopy = AddVertex(v->x, v->y, v->z);
    KPqxHalfEdge *lFirst = ht->next;
    for (KPqxHalfEdge *e = lFirst; e && e != h; e = e->twin ? e->twin->next : nullptr)
        e->origin = lCopy;
    // If h comes straight after its own twin, nothing has moved and the copy is left without an
    // edge.
    lCopy->edge = lFirst != h ? lFirst : nullptr;
    v->edge = h;
    return lCopy;
}

bool KPqxHalfEdgeMesh::CutEdge(KPqxHalfEdge *h)
{
    KPqxHalfEdge *t = h ? h->twin : nullptr;
    if (!t)
        return false;
    // Both twins are cleared before the fans are walked, so that a walk cannot cross the cut.
    h->twin = nullptr;
    t->twin = nullptr;
    // At each end, the twin's side keeps the vertex unless the cut separated its fan from the
    // side of h; then the twin's part moves to a copy.
    KPqxHalfEdge *lTwinSide[2] = {t, t->next};
    // Entry 0 of both arrays leaves the far end of h, entry 1 its origin.
    KPqxHalfEdge *lOwnSide[2] = {h->next, h};
    for (int i = 0; i < 2; ++i) {
        KPqxMeshVertex *v = lTwinSide[i]->origin;
        // A temporary vertex that stores the twin's edge lets the walk start there without
        // touching the edge of v.
        const KPqxMeshVertex lProbe{v->x, v->y, v->z, lTwinSide[i], nullptr, nullptr, -1};
        bool lConnected = false;
        std::vector<KPqxHalfEdge *> lPart;
        for (KPqxVertexFanWalk lWalk(&lProbe); lWalk.Current(); lWalk.Step()) {
            lConnected = lConnected || lWalk.Current() == lOwnSide[i];
            lPart.push_back(lWalk.Current());
        }
        if (lConnected)
            continue;
        KPqxMeshVertex *lCopy = AddVertex(v->x, v->y, v->z);
        for (KPqxHalfEdge *e : lPart)
            e->origin = lCopy;
        lCopy->edge = lTwinSide[i];
        // The edge v stored may have moved to the copy, so it gets one from h's side.
        v->edge = lOwnSide[i];
    }
    return true;
}

// The vertices of p survive with their positions, and those of q are merged into them: q's origin
// into p's end, q's end into p's origin.
bool KPqxHalfEdgeMesh::JoinEdges(KPqxHalfEdge *p, KPqxHalfEdge *q)
{
    if (!p || !q || p == q || p->twin || q->twin)
        return false;
    const std::pair<KPqxMeshVertex *, KPqxMeshVertex *> lMerges[2] = {{q->origin, p->Destination()},
                                                                       {q->Destination(), p->origin}};
    for (const auto &lMerge : lMerges) {
        KPqxMeshVertex *lGone = lMerge.first;
        KPqxMeshVertex *lKept = lMerge.second;
        if (lGone == lKept)
            continue;
        // Redirects half-edges over the whole mesh before the vertex is released, so that none
        // keeps pointing at a freed slot.
        for (KPqxHalfEdge *e = mFirstHalfEdge; e; e = e->listNext)
            if (e->origin == lGone)
                e->origin = lKept;
        if (!lKept->edge)
            lKept->edge = lGone->edge;
        ReleaseVertex(lGone);
    }
    Twin(p, q);
    return true;
}

// The source must be another mesh, as this one is cleared first. Half-edges are created blank at
// the start so that vertices and faces can be given theirs at once; their own links follow when
// all three maps are filled.
void KPqxHalfEdgeMesh::Copy(const KPqxHalfEdgeMesh &source)
{
    Clear();
    std::unordered_map<const KPqxHalfEdge *, KPqxHalfEdge *> lEdges;
    std::unordered_map<const KPqxMeshVertex *, KPqxMeshVertex *> lVertices;
    std::unordered_map<const KPqxMeshFace *, KPqxMeshFace *> lFaces;
    // Null maps to null, so a missing twin or edge goes through the same lookups, where at() would
    // otherwise throw.
    lEdges[nullptr] = nullptr;
    lVertices[nullptr] = nullptr;
    lFaces[nullptr] = nullptr;
    for (const KPqxHalfEdge *e = source.mFirstHalfEdge; e; e = e->listNext)
        lEdges[e] = NewHalfEdge();
    for (const KPqxMeshVertex *v = source.mFirstVertex; v; v = v->listNext) {
        KPqxMeshVertex *lCopy = AddVertex(v->x, v->y, v->z);
        lCopy->index = v->index;
        lCopy->edge = lEdges.at(v->edge);
        lVertices[v] = lCopy;
    }
    for (const KPqxMeshFace *F = source.mFirstFace; F; F = F->listNext) {
        KPqxMeshFace *lCopy = NewFace();
        lCopy->edge = lEdges.at(F->edge);
        lFaces[F] = lCopy;
    }
    for (const KPqxHalfEdge *e = source.mFirstHalfEdge; e; e = e->listNext) {
        KPqxHalfEdge *lCopy = lEdges.at(e);
        lCopy->origin = lVertices.at(e->origin);
        lCopy->next = lEdges.at(e->next);
        lCopy->prev = lEdges.at(e->prev);
        lCopy->twin = lEdges.at(e->twin);
        lCopy->face = lFaces.at(e->face);
    }
}

} // namespace pqxsdk_2012_0
