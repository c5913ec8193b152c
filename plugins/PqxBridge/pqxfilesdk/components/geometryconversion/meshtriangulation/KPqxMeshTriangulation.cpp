// Polygon meshes into triangle meshes. The projected variant cuts each polygon of four or more
// vertices along its own outline in the plane of its Newell normal, falling back to the zig-zag
// split where that fails; the table variant splits every polygon by the zig-zag table and keeps
// the source's edges, re-mapped onto the triangles, with the diagonals behind them. Polygons of
// fewer than three vertices or naming points outside the control points are dropped.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxMesh.h"
#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/meshtriangulation/KPqxTriangulationElements.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include <cmath>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cAxisEps = 2.220446049250313e-16;
/// Zig-zag tables below this many entries live on the stack.
constexpr int cStackTableEntries = 512;

struct KPqxNormal3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

/// The polygon's Newell normal, normalised (zero for a degenerate outline).
KPqxNormal3 KPqxNewellNormal(const KPqxVector4 *pPoints, const int *pVertices, int pSize)
{
    KPqxNormal3 n;
    for (int k = 0; k < pSize; ++k) {
        const KPqxVector4 &a = pPoints[pVertices[k]];
        const KPqxVector4 &b = pPoints[pVertices[k + 1 < pSize ? k + 1 : 0]];
        n.x += (a[1] - b[1]) * (a[2] + b[2]);
        n.y += (a[2] - b[2]) * (a[0] + b[0]);
        n.z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double lLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (lLength > 0.0) {
        n.x /= lLength;
        n.y /= lLength;
        n.z /= lLength;
    }
    return n;
}

/// The projection of a point onto the plane chosen by the normal's dominant axis, turned so
/// that the polygon keeps its winding.
struct KPqxProjection
{
    enum Kind { eXY, eXMinusY, eMinusXZ, eXZ, eYZ, eMinusYZ } mKind = eMinusXZ;

    explicit KPqxProjection(const KPqxNormal3 &n)
    {
        const double a = std::fabs(n.x), b = std::fabs(n.y), c = std::fabs(n.z);
        char lAxis;
        if (c - b > cAxisEps && c - a > cAxisEps)
            lAxis = 'z';
        else if (b - a > cAxisEps && b - c > cAxisEps)
            lAxis = 'y';
        else if (a - b > cAxisEps && a - c > cAxisEps)
            lAxis = 'x';
        else if (c - b > cAxisEps)
            lAxis = 'z';
        else if (a - c > cAxisEps)
            lAxis = 'x';
        else
            lAxis = 'y';
        if (n.z > cAxisEps && lAxis == 'z')
            mKind = eXY;
        else if (-n.z > cAxisEps && lAxis == 'z')
            mKind = eXMinusY;
        else if (n.y > cAxisEps && lAxis == 'y')
            mKind = eMinusXZ;
        else if (-n.y > cAxisEps && lAxis == 'y')
            mKind = eXZ;
        else if (n.x > cAxisEps && lAxis == 'x')
            mKind = eYZ;
        else if (-n.x > cAxisEps && lAxis == 'x')
            mKind = eMinusYZ;
        else
            mKind = eMinusXZ;
    }
    Vec2d operator()(const KPqxVector4 &p) const
    {
        switch (mKind) {
        case eXY: return {p[0], p[1]};
        case eXMinusY: return {p[0], -p[1]};
        case eXZ: return {p[0], p[2]};
        case eYZ: return {p[1], p[2]};
        case eMinusYZ: return {-p[1], p[2]};
        case eMinusXZ: break;
        }
        return {-p[0], p[2]};
    }
};

/// The triangles of one polygon by the zig-zag table, as control points appended to the list.
int KPqxAppendZigZag(const int *pVertices, int pSize, std::vector<int> &pTable, std::vector<int> &outPoints)
{
    pTable.resize(size_t(3 * (pSize - 2)));
    const int lEntries = FillZigZagTriangleTable(pTable.data(), pSize);
    for (int i = 0; i < lEntries; ++i)
        outPoints.push_back(pVertices[pTable[size_t(i)]]);
    return lEntries / 3;
}

} // namespace

KPqxMesh *KPqxGeometryConverter::BuildTriangulatedMesh(const KPqxMesh &pSource, bool &outStatus)
{
    outStatus = true;
    KPqxTriangulationRun lRun(*this, mManager, pSource);
    KPqxMesh *lResult = lRun.Result();
    if (!lResult)
        return nullptr;

    const int lPolygons = pSource.GetPolygonCount();
    const int *lVertices = pSource.GetPolygonVertices();
    const KPqxVector4 *lPoints = pSource.GetControlPoints();
    std::vector<int> lTrianglePoints, lTriangleCounts(size_t(lPolygons), 0);
    lTrianglePoints.reserve(size_t(3 * lRun.KeptTriangleCount()));

    // One triangulator for the whole mesh, so that its pools serve every polygon; only its
    // triangles are read, so the faces around them may stay.
    KPqxPolygonTriangulator lTriangulator;
    lTriangulator.SetDeletesOuterFaces(false);
    std::vector<Vec2d> lProjected;
    std::vector<int> lLoop, lContour(1), lTriangles, lTable;
    for (int p = 0; p < lPolygons; ++p) {
        if (!lRun.IsKept(p))
            continue;
        const int n = pSource.GetPolygonSize(p);
        const int *lPolygon = lVertices + pSource.GetPolygonVertexStart(p);
        if (n == 3) {
            lTrianglePoints.insert(lTrianglePoints.end(), lPolygon, lPolygon + 3);
            lTriangleCounts[size_t(p)] = 1;
            continue;
        }
        const KPqxProjection lProjection(KPqxNewellNormal(lPoints, lPolygon, n));
        lProjected.resize(size_t(n));
        lLoop.resize(size_t(n) + 1);
        for (int k = 0; k < n; ++k) {
            lProjected[size_t(k)] = lProjection(lPoints[lPolygon[k]]);
            lLoop[size_t(k)] = k;
        }
        lLoop[size_t(n)] = 0;
        lContour[0] = n + 1;
        lTriangles.clear();
        if (lTriangulator.Triangulate(lProjected, n, lLoop, lContour, true, lTriangles)) {
            for (const int lCorner : lTriangles)
                lTrianglePoints.push_back(lPolygon[lCorner]);
            lTriangleCounts[size_t(p)] = int(lTriangles.size() / 3);
        } else {
            lTriangleCounts[size_t(p)] = KPqxAppendZigZag(lPolygon, n, lTable, lTrianglePoints);
        }
    }

    const int lTotal = int(lTrianglePoints.size() / 3);
    lRun.Prepare(3 * lTotal, lTotal);
    int lOutVertex = 0, lOutPolygon = 0;
    const int *lCorners = lTrianglePoints.data();
    lResult->AppendTriangles(lCorners, lTotal);
    for (int p = 0; p < lPolygons; ++p) {
        const int lCount = lTriangleCounts[size_t(p)];
        if (lCount == 0)
            continue;
        const int lSize = pSource.GetPolygonSize(p), lFirst = pSource.GetPolygonVertexStart(p);
        for (const KPqxTriangulationPair &lPair : lRun.Pairs())
            lPair.mByPoints(*lPair.mTo, *lPair.mFrom, lSize, lFirst, p, lCorners, lVertices, lOutVertex, lOutPolygon,
                            lCount);
        lCorners += 3 * lCount;
        lOutVertex += 3 * lCount;
        lOutPolygon += lCount;
    }
    if (pSource.GetEdgeCount() > 0)
        lResult->BuildEdges();
    lRun.Finish();
    return lResult;
}

namespace {

/// Whether the side a -> b of triangle t runs along an earlier triangle's side b -> a: in the
/// zig-zag strip each diagonal is shared by two neighbouring triangles.
bool KPqxSharedWithPrevious(const int *pTable, int t, int a, int b)
{
    if (t == 0)
        return false;
    const int *lPrevious = pTable + 3 * (t - 1);
    for (int c = 0; c < 3; ++c)
        if (lPrevious[c] == b && lPrevious[(c + 1) % 3] == a)
            return true;
    return false;
}

} // namespace

KPqxMesh *KPqxGeometryConverter::BuildTriangulatedMeshByTable(const KPqxMesh &pSource)
{
    KPqxTriangulationRun lRun(*this, mManager, pSource);
    KPqxMesh *lResult = lRun.Result();
    if (!lResult)
        return nullptr;

    const int lPolygons = pSource.GetPolygonCount();
    const int *lVertices = pSource.GetPolygonVertices();
    const long long lTriangles = lRun.KeptTriangleCount();
    lRun.Prepare(int(3 * lTriangles), int(lTriangles));

    // Source polygon vertex -> the new polygon vertex its outer edge starts at; -1 where its
    // polygon was dropped.
    const bool lHasEdges = pSource.GetEdgeCount() > 0;
    std::vector<int> lEdgeMap(lHasEdges ? size_t(pSource.GetPolygonVertexCount()) : 0, -1);
    std::vector<int> lDiagonals;
    int lStackTable[cStackTableEntries];
    std::vector<int> lHeapTable, lCornerPoints;
    int lOutVertex = 0, lOutPolygon = 0;
    for (int p = 0; p < lPolygons; ++p) {
        if (!lRun.IsKept(p))
            continue;
        const int n = pSource.GetPolygonSize(p), l = pSource.GetPolygonVertexStart(p);
        const int lEntries = 3 * (n - 2);
        int *lTable = lStackTable;
        if (lEntries >= cStackTableEntries) {
            lHeapTable.resize(size_t(lEntries));
            lTable = lHeapTable.data();
        }
        FillZigZagTriangleTable(lTable, n);
        lCornerPoints.resize(size_t(lEntries));
        for (int i = 0; i < lEntries; ++i)
            lCornerPoints[size_t(i)] = lVertices[l + lTable[i]];
        lResult->AppendTriangles(lCornerPoints.data(), n - 2);
        if (lHasEdges) {
            // Each triangle side either runs along the outline (outer edge a starts there) or
            // is a diagonal, recorded where it is first met.
            for (int t = 0; t < n - 2; ++t)
                for (int c = 0; c < 3; ++c) {
                    const int a = lTable[3 * t + c], b = lTable[3 * t + (c + 1) % 3];
                    const int lAt = lOutVertex + 3 * t + c;
                    if (b == (a + 1) % n)
                        lEdgeMap[size_t(l + a)] = lAt;
                    else if (!KPqxSharedWithPrevious(lTable, t, a, b))
                        lDiagonals.push_back(lAt);
                }
        }
        for (const KPqxTriangulationPair &lPair : lRun.Pairs())
            lPair.mByCorners(*lPair.mTo, *lPair.mFrom, n, l, p, lTable, lOutVertex, lOutPolygon);
        lOutVertex += lEntries;
        lOutPolygon += n - 2;
    }

    if (lHasEdges) {
        // The source's edges keep their order on their new polygon vertices; edges naming no
        // polygon vertex of a kept polygon go. The diagonals follow.
        std::vector<int> lEdges;
        lEdges.reserve(size_t(pSource.GetEdgeCount()) + lDiagonals.size());
        const int *lSourceEdges = pSource.GetEdgeArray();
        for (int e = 0; e < pSource.GetEdgeCount(); ++e) {
            const int v = lSourceEdges[e];
            if (v >= 0 && v < int(lEdgeMap.size()) && lEdgeMap[size_t(v)] >= 0)
                lEdges.push_back(lEdgeMap[size_t(v)]);
        }
        lEdges.insert(lEdges.end(), lDiagonals.begin(), lDiagonals.end());
        lResult->SetEdgeCount(int(lEdges.size()));
        for (int e = 0; e < int(lEdges.size()); ++e)
            lResult->SetEdgeVertex(e, lEdges[size_t(e)]);
    }
    lRun.Finish();
    return lResult;
}

} // namespace pqxsdk_2012_0
