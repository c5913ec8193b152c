#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include "geometryconversion/kernel/Box2d.h"
#include "geometryconversion/kernel/Line3d.h"
#include "geometryconversion/triangulation/KPqxInsertionOrder.h"
#include "geometryconversion/triangulation/KPqxPointLocator.h"
#include "geometryconversion/triangulation/KPqxTriangulationPredicates.h"
#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace pqxsdk_2012_0 {

namespace {

// The input is read in one pass before anything is built, so that bad callers get false
// instead of reading past their arrays.
bool IsTriangulationInput(const std::vector<Vec2d> &points, int orderStart, const std::vector<int> &indices,
                          const std::vector<int> &contourSizes)
{
    const long long n = static_cast<long long>(points.size());
    if (n > 0x7ffffff0LL || orderStart < 0 || orderStart > n)
        return false;
    for (int i : indices)
        if (i < 0 || i >= n)
            return false;
    long long lSum = 0;
    for (int lSize : contourSizes) {
        if (lSize < 0)
            return false;
        lSum += lSize;
    }
    if (lSum > static_cast<long long>(indices.size()))
        return false;
    for (const Vec2d &p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

struct PointOrder
{
    bool operator()(const Vec2d &a, const Vec2d &b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// The corners of a closed loop without its closing entry and without consecutive repeats.
void LoopCorners(const std::vector<int> &indices, size_t pBegin, size_t pSize, std::vector<int> &outCorners)
{
    outCorners.clear();
    for (size_t j = pBegin; j + 1 < pBegin + pSize; ++j)
        if (outCorners.empty() || outCorners.back() != indices[j])
            outCorners.push_back(indices[j]);
    while (outCorners.size() > 1 && outCorners.back() == outCorners.front())
        outCorners.pop_back();
}

/// Whether q lies so far from the line through a and b that the line's distance test below
/// must find it beyond the tolerance: the cross-product distance clears the tolerance by a
/// margin of 1e-9 of q's offset, far above the rounding of either computation. False (no
/// verdict) when a and b are close enough for the line to lose its direction or the values
/// are too large to square safely.
bool ClearlyOffTheLine(const Vec2d &a, const Vec2d &b, const Vec2d &q)
{
    const double wx = b.x - a.x, wy = b.y - a.y, vx = q.x - a.x, vy = q.y - a.y;
    const double ww = wx * wx + wy * wy, vv = vx * vx + vy * vy;
    if (!(ww > 1e-20 && ww < 1e100 && vv < 1e100))
        return false;
    const double lCross = wx * vy - wy * vx;
    const double lBound = kGeometryTolerance.epsilon + 1e-9 * (std::fabs(vx) + std::fabs(vy));
    return lCross * lCross > lBound * lBound * ww;
}

/// Whether distinct points in order lie on the line through the first two (true for fewer
/// than three).
bool PointsOnOneLine(const Vec2d *pDistinct, size_t pCount)
{
    if (pCount < 3)
        return true;
    // One point plainly off the line decides without building it.
    for (size_t i = 2; i < pCount; ++i)
        if (ClearlyOffTheLine(pDistinct[0], pDistinct[1], pDistinct[i]))
            return false;
    const Line3d lLine{Vec3d(pDistinct[0]), Vec3d(pDistinct[1])};
    for (size_t i = 2; i < pCount; ++i)
        if (lLine.Distance(Vec3d(pDistinct[i])) > kGeometryTolerance.epsilon)
            return false;
    return true;
}

bool IsClosedLoop(const std::vector<int> &indices, size_t pBegin, size_t pSize)
{
    return pSize >= 4 && indices[pBegin] == indices[pBegin + pSize - 1];
}

} // namespace

bool ArePointsCollinear(const std::vector<Vec2d> &points)
{
    if (points.size() < 3)
        return true;
    // The distinct points in order, the first met of equal ones kept; small polygons, the usual
    // case, are sorted in place of a tree.
    constexpr size_t kSmall = 16;
    if (points.size() > kSmall) {
        const std::set<Vec2d, PointOrder> lDistinct(points.begin(), points.end());
        const std::vector<Vec2d> lInOrder(lDistinct.begin(), lDistinct.end());
        return PointsOnOneLine(lInOrder.data(), lInOrder.size());
    }
    Vec2d lSorted[kSmall];
    size_t lCount = 0;
    const PointOrder lLess;
    for (const Vec2d &q : points) {
        size_t lAt = lCount;
        while (lAt > 0 && lLess(q, lSorted[lAt - 1]))
            --lAt;
        if (lAt > 0 && !lLess(lSorted[lAt - 1], q))
            continue;
        for (size_t k = lCount; k > lAt; --k)
            lSorted[k] = lSorted[k - 1];
        lSorted[lAt] = q;
        ++lCount;
    }
    return PointsOnOneLine(lSorted, lCount);
}

void KPqxPolygonTriangulator::Reset()
{
    if (mesh)
        mesh->Clear();
    else
        mesh = std::make_unique<KPqxHalfEdgeMesh>();
    vertexOfIndex.clear();
    outerFaces.clear();
}

KPqxMeshVertex *KPqxPolygonTriangulator::AddIndexedVertex(double x, double y, int pIndex)
{
    KPqxMeshVertex *v = mesh->AddVertex(x, y, 0.0);
    v->index = pIndex;
    vertexOfIndex[size_t(pIndex)] = v;
    return v;
}

bool KPqxPolygonTriangulator::Triangulate(const std::vector<Vec2d> &points, int orderStart, const std::vector<int> &indices,
                                          const std::vector<int> &contourSizes, bool pCounterClockwise, std::vector<int> &triangles)
{
    triangles.clear();
    if (!IsTriangulationInput(points, orderStart, indices, contourSizes))
        return false;
    pointCount = int(points.size());
    counterClockwise = pCounterClockwise;
    if (pointCount == 3) {
        Reset();
        vertexOfIndex.assign(3, nullptr);
        KPqxMeshVertex *v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = AddIndexedVertex(points[size_t(i)].x, points[size_t(i)].y, i);
        mesh->AddTriangle(v[0], v[1], v[2]);
        return CollectTriangles(triangles);
    }
    if (ArePointsCollinear(points))
        return true;
    BuildSuperTriangle(points);
    if (!InsertPoints(points, orderStart))
        return false;
    if (!InsertConstraints(indices, contourSizes))
        return false;
    RemoveOuterTrianglesAlong(indices, contourSizes, constraintSidesComplete ? &constraintSides : nullptr);
    return CollectTriangles(triangles);
}

void KPqxPolygonTriangulator::ComputeSuperTriangle(const std::vector<Vec2d> &points, Vec2d outCorners[3]) const
{
    // The box of the points, extended as Box2d::Extend does, without a call per point.
    Box2d lBox(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        lBox.minimum.x = std::min(lBox.minimum.x, points[i].x);
        lBox.minimum.y = std::min(lBox.minimum.y, points[i].y);
        lBox.maximum.x = std::max(lBox.maximum.x, points[i].x);
        lBox.maximum.y = std::max(lBox.maximum.y, points[i].y);
    }
    const Vec2d C = lBox.Center();
    const double R = Distance(C, lBox.maximum);
    const double b = 2.0 * R;
    const Vec2d T(C.x, C.y + 2.0 * b);
    const Vec2d L(C.x - 1.732050807568 * b, C.y - b);
    const Vec2d G(C.x + 1.732050807568 * b, C.y - b);
    outCorners[0] = T;
    outCorners[1] = counterClockwise ? L : G;
    outCorners[2] = counterClockwise ? G : L;
}

void KPqxPolygonTriangulator::BuildSuperTriangle(const std::vector<Vec2d> &points)
{
    Reset();
    const size_t n = points.size();
    vertexOfIndex.assign(n + 3, nullptr);
    Vec2d lCorners[3];
    ComputeSuperTriangle(points, lCorners);
    KPqxMeshVertex *v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = AddIndexedVertex(lCorners[i].x, lCorners[i].y, int(n) + i);
    mesh->AddTriangle(v[0], v[1], v[2]);
}

bool KPqxPolygonTriangulator::NeedsFlip(const KPqxHalfEdge *e) const
{
    if (!e || !e->twin)
        return false;
    const Vec2d A = PointOf(e->origin);
    const Vec2d B = PointOf(e->next->origin);
    Vec2d C = PointOf(e->prev->origin);
    Vec2d D = PointOf(e->twin->prev->origin);
    if (!counterClockwise)
        std::swap(C, D);
    return NeedsFlipPoints(A, B, C, D);
}

bool KPqxPolygonTriangulator::LegalizeEdge(KPqxHalfEdge *o, KPqxMeshVertex *V)
{
    // Depth first as a recursion would go: after a flip, first the edge opposite V in o's
    // face, then the one in the face of o's twin, found only when the first is done. The
    // outcome is that of the last edge tested.
    std::vector<PendingFlip> &lStack = pendingFlips;
    lStack.clear();
    lStack.push_back({o, 0});
    bool lOutcome = true;
    while (!lStack.empty()) {
        const PendingFlip lTop = lStack.back();
        lStack.pop_back();
        KPqxHalfEdge *e = lTop.edge;
        if (lTop.throughTwin != 0) {
            KPqxHalfEdge *lFromV = e->twin ? KPqxHalfEdgeMesh::FindFaceEdgeFrom(e->twin->face, V) : nullptr;
            if (!lFromV) {
                lOutcome = false;
                continue;
            }
            e = lFromV->next;
        }
        if (!NeedsFlip(e)) {
            lOutcome = true;
            continue;
        }
        if (--flipBudget < 0)
            return false;
        if (!mesh->FlipEdge(e)) {
            lOutcome = false;
            continue;
        }
        KPqxHalfEdge *lFromV = KPqxHalfEdgeMesh::FindFaceEdgeFrom(e->face, V);
        lStack.push_back({e, 1});
        if (lFromV)
            lStack.push_back({lFromV->next, 0});
    }
    return lOutcome;
}

bool KPqxPolygonTriangulator::InsertPoints(const std::vector<Vec2d> &points, int orderStart)
{
    if (!mesh || mesh->FaceCount() != 1)
        return false;
    const int n = int(points.size());
    KPqxInsertionOrder lOrder(orderStart, n);
    int i = lOrder.First();
    KPqxMeshVertex *V = mesh->SplitFaceAtPoint(mesh->FirstFace(), points[size_t(i)].x, points[size_t(i)].y, 0.0);
    V->index = i;
    vertexOfIndex[size_t(i)] = V;
    KPqxMeshFace *lHint = V->edge->face;
    const KPqxPointLocator lLocator(*mesh, counterClockwise);
    for (int k = 1; k < n; ++k) {
        i = lOrder.Next();
        const Vec2d &q = points[size_t(i)];
        KPqxMeshFace *F = nullptr;
        if (!lLocator.Locate(q, lHint, F))
            return false;
        V = mesh->SplitFaceAtPoint(F, q.x, q.y, 0.0);
        V->index = i;
        vertexOfIndex[size_t(i)] = V;
        lHint = V->edge->face;
        scratchEdges.clear();
        for (KPqxVertexFanWalk lWalk(V); lWalk.Current(); lWalk.Step())
            scratchEdges.push_back(lWalk.Current());
        // Near-degenerate doubles can make the rounded tests disagree and flip forever; more
        // flips for one point than the mesh has half-edges end the run.
        flipBudget = mesh->HalfEdgeCount();
        bool lLast = true;
        for (size_t j = 0; j < scratchEdges.size(); ++j) {
            lLast = LegalizeEdge(scratchEdges[j]->next, V);
            if (flipBudget < 0)
                return false;
        }
        if (!lLast)
            return false;
    }
    return true;
}

bool KPqxPolygonTriangulator::CollectTriangles(std::vector<int> &triangles) const
{
    triangles.reserve(3 * size_t(mesh->FaceCount()));
    const size_t lBefore = triangles.size();
    const bool lSkipsOuter = !deletesOuterFaces && !outerFaces.empty();
    for (const KPqxMeshFace *F = mesh->FirstFace(); F; F = F->listNext) {
        if (KPqxHalfEdgeMesh::FaceEdgeCount(F) != 3)
            continue;
        if (lSkipsOuter && std::binary_search(outerFaces.begin(), outerFaces.end(), F, std::less<const KPqxMeshFace *>()))
            continue;
        const KPqxHalfEdge *e = F->edge;
        const int a = e->origin->index;
        const int b = e->next->origin->index;
        const int c = e->next->next->origin->index;
        if (a < 0 || a >= pointCount || b < 0 || b >= pointCount || c < 0 || c >= pointCount)
            continue;
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    }
    return triangles.size() > lBefore;
}

bool KPqxPolygonTriangulator::RemoveOuterTriangles(const std::vector<int> &indices, const std::vector<int> &contourSizes)
{
    return RemoveOuterTrianglesAlong(indices, contourSizes, nullptr);
}

bool KPqxPolygonTriangulator::RemoveOuterTrianglesAlong(const std::vector<int> &indices, const std::vector<int> &contourSizes,
                                                        const std::vector<KPqxHalfEdge *> *pKnownSides)
{
    std::vector<KPqxMeshFace *> &lGoing = outerFaces;
    lGoing.clear();
    const int lLimit = mesh->HalfEdgeCount();
    size_t lBegin = 0;
    for (int lSize : contourSizes) {
        const size_t lCount = size_t(lSize);
        if (IsClosedLoop(indices, lBegin, lCount)) {
            LoopCorners(indices, lBegin, lCount, loopCorners);
            const std::vector<int> &lCorners = loopCorners;
            const size_t m = lCorners.size();
            // The half-edge along each side, corner j to corner j + 1: the side into a corner
            // is the previous corner's side out of it. Nothing is deleted before all are found.
            // Sides found by the constraint pass serve when its segments are these corners'.
            bool lKnown = pKnownSides && pKnownSides->size() == m && lCount == m + 1;
            for (size_t j = 0; lKnown && j < m; ++j)
                lKnown = lCorners[j] == indices[lBegin + j];
            if (lKnown) {
                loopSides.assign(pKnownSides->begin(), pKnownSides->end());
            } else {
                loopSides.resize(m);
                for (size_t j = 0; m >= 2 && j < m; ++j)
                    loopSides[j] = mesh->FindEdge(vertexOfIndex[size_t(lCorners[j])], vertexOfIndex[size_t(lCorners[(j + 1) % m])]);
            }
            for (size_t j = 0; m >= 2 && j < m; ++j) {
                KPqxHalfEdge *lIn = loopSides[(j + m - 1) % m];
                KPqxHalfEdge *lOut = loopSides[j];
                if (!lIn || !lOut)
                    continue;
                int lSteps = 0;
                for (KPqxHalfEdge *h = lIn->twin; h && h != lOut && lSteps <= lLimit; h = h->prev->twin, ++lSteps)
                    lGoing.push_back(h->face);
            }
        }
        lBegin += lCount;
    }
    // Each face once, in address order.
    std::sort(lGoing.begin(), lGoing.end(), std::less<KPqxMeshFace *>());
    lGoing.erase(std::unique(lGoing.begin(), lGoing.end()), lGoing.end());
    if (!deletesOuterFaces)
        return true;
    for (KPqxMeshFace *F : lGoing)
        mesh->DeleteFace(F);
    return true;
}

} // namespace pqxsdk_2012_0
