/*
 * Finds the lowest-numbered triangle that an infinite line meets, in a list of triangles given as
 * corner triples. The constructor sets triangles with non-finite corners aside, drops those too
 * small for the line test to accept, and has Build arrange the rest in a binary tree of boxes.
 * FirstHit tries the triangles set aside, then walks the tree, skipping nodes whose box the line
 * misses or whose least triangle number cannot beat the best hit. Boxes only rule triangles out;
 * Meets decides each hit. Queries must not use a direction longer than the length given to the
 * constructor, because the dropping relies on it.
 */
#include "geometryconversion/KPqxTriangleLineTree.h"

#include "geometryconversion/KPqxWeightedMapBasis.h"
#include "geometryconversion/kernel/VectorAlgebra.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

constexpr int kLeafSize = 4;

bool KPqxIsFinite(const Vec3d &p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// Whether the whole line (either way along the direction) passes through the box.
bool KPqxLineMeetsBox(const Vec3d &pOrigin, const Vec3d &pDirection, const Vec3d &pLow, const Vec3d &pHigh)
{
    // The range starts as the whole line, so hits behind the origin count. Each axis narrows it to
    // the stretch between two box planes: origin 0, direction 2 and planes 1 and 3 give 0.5 to
    // 1.5. An empty range is a miss, while touching at a single value still passes.
    double lEnter = -std::numeric_limits<double>::infinity(), lLeave = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
        const double o = pOrigin[a], d = pDirection[a];
        // A line parallel to these planes is judged by its origin alone. Dividing would give NaN
        // for an origin lying exactly on a plane.
        if (d == 0.0) {
            if (o < pLow[a] || o > pHigh[a])
                return false;
            continue;
        }
        double t0 = (pLow[a] - o) / d, t1 = (pHigh[a] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        lEnter = std::max(lEnter, t0);
        lLeave = std::min(lLeave, t1);
        if (lEnter > lLeave)
            return false;
    }
    return true;
}

} // namespace

KPqxTriangleLineTree::KPqxTriangleLineTree(std::vector<Vec3d> pCorners, double pLongestDirection)
    : mCorners(std::move(pCorners))
{
    // Corners left over after the last full triple are ignored. The boxes are indexed by triangle
    // number, not by place in mOrder, so skipped triangles just leave their entries unused.
    const int lTriangles = int(mCorners.size() / 3);
    Boxes lBoxes;
    lBoxes.mLow.resize(size_t(lTriangles));
    lBoxes.mHigh.resize(size_t(lTriangles));
    lBoxes.mCentre.resize(size_t(lTriangles));
    for (int t = 0; t < lTriangles; ++t) {
        const Vec3d &a = mCorners[size_t(3 * t)], &b = mCorners[size_t(3 * t + 1)], &c = mCorners[size_t(3 * t + 2)];
        if (!KPqxIsFinite(a) || !KPqxIsFinite(b) || !KPqxIsFinite(c)) {
            // NaN or infinite corners would spoil the boxes and the ordering by centre. The
            // numbers are added in ascending order, which FirstHit relies on.
            mAlwaysTested.push_back(t);
            continue;
        }
        // The determinant that the line test compares with 1e-6 is the direction's dot product
        // with the edges' cross product: at most their lengths' product, give or take rounding,
        // which the second term bounds many times over.
        const Vec3d lEdge1 = b - a, lEdge2 = c - a;
        const double lArea = Length(Cross(lEdge1, lEdge2)) + 1e-12 * Length(lEdge1) * Length(lEdge2);
        // The factor 2 leaves room on the side of keeping. With a longest direction of 1,
        // perpendicular edges of 1e-4 give about 2e-8 and the triangle is dropped; edges of 1e-3
        // give about 2e-6 and it stays.
        if (2.0 * pLongestDirection * lArea < 1e-6)
            continue;
        Vec3d lLow = a, lHigh = a;
        for (const Vec3d *p : {&b, &c})
            for (int k = 0; k < 3; ++k) {
                lLow[k] = std::min(lLow[k], (*p)[k]);
                lHigh[k] = std::max(lHigh[k], (*p)[k]);
            }
        // Widened well past the rounding of the barycentric test, which may accept a line that
        // passes a hair outside the triangle.
        double lScale = 0.0;
        for (int k = 0; k < 3; ++k)
            lScale = std::max({lScale, lHigh[k] - lLow[k], std::fabs(lLow[k]), std::fabs(lHigh[k])});
        // The scale takes in the coordinates as well as the extent, so a small triangle near 1000
        // is widened by about 1e-3, and one lying flat in an axis plane still gets a box with
        // thickness.
        const double lMargin = 1e-6 * lScale;
        for (int k = 0; k < 3; ++k) {
            lLow[k] -= lMargin;
            lHigh[k] += lMargin;
        }
        lBoxes.mLow[size_t(t)] = lLow;
        lBoxes.mHigh[size_t(t)] = lHigh;
        lBoxes.mCentre[size_t(t)] = (lLow + lHigh) * 0.5;
        mOrder.push_back(t);
    }
    if (!mOrder.empty()) {
        mNodes.reserve(2 * mOrder.size() / kLeafSize + 2);
        Build(0, int(mOrder.size()), lBoxes);
    }
}

int KPqxTriangleLineTree::Build(int pBegin, int pEnd, const Boxes &pBoxes)
{
    const int lIndex = int(mNodes.size());
    // The slot is claimed before the children are built, which puts the root at index 0. The node
    // is filled in a local copy and stored by index at the end, because the recursion grows mNodes
    // and may move its elements.
    mNodes.emplace_back();
    Node lNode;
    lNode.mLow = pBoxes.mLow[size_t(mOrder[size_t(pBegin)])];
    lNode.mHigh = pBoxes.mHigh[size_t(mOrder[size_t(pBegin)])];
    lNode.mLeast = mOrder[size_t(pBegin)];
    Vec3d lCentreLow = pBoxes.mCentre[size_t(mOrder[size_t(pBegin)])], lCentreHigh = lCentreLow;
    for (int i = pBegin; i < pEnd; ++i) {
        const int t = mOrder[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            lNode.mLow[k] = std::min(lNode.mLow[k], pBoxes.mLow[size_t(t)][k]);
            lNode.mHigh[k] = std::max(lNode.mHigh[k], pBoxes.mHigh[size_t(t)][k]);
            lCentreLow[k] = std::min(lCentreLow[k], pBoxes.mCentre[size_t(t)][k]);
            lCentreHigh[k] = std::max(lCentreHigh[k], pBoxes.mCentre[size_t(t)][k]);
        }
        lNode.mLeast = std::min(lNode.mLeast, t);
    }
    if (pEnd - pBegin <= kLeafSize) {
        // A leaf's triangles in list order, so that its first hit is its least.
        std::sort(mOrder.begin() + pBegin, mOrder.begin() + pEnd);
        // A positive mCount marks a leaf, whose mFirst is an offset into mOrder. In an inner node
        // mCount is 0, and mFirst and mSecond are node indices.
        lNode.mFirst = pBegin;
        lNode.mCount = pEnd - pBegin;
        mNodes[size_t(lIndex)] = lNode;
        return lIndex;
    }
    int lAxis = 0;
    for (int k = 1; k < 3; ++k)
        if (lCentreHigh[k] - lCentreLow[k] > lCentreHigh[lAxis] - lCentreLow[lAxis])
            lAxis = k;
    // Splitting by count rather than by position keeps both halves non-empty even when all centres
    // coincide, and keeps the tree shallow: 100 triangles go to 50, 25, 12 or 13, 6 or 7, then
    // leaves of 3 or 4. Ties go by triangle number, so the split does not depend on the incoming
    // order.
    const int lMiddle = pBegin + (pEnd - pBegin) / 2;
    std::nth_element(mOrder.begin() + pBegin, mOrder.begin() + lMiddle, mOrder.begin() + pEnd, [&](int a, int b) {
        const double ca = pBoxes.mCentre[size_t(a)][lAxis], cb = pBoxes.mCentre[size_t(b)][lAxis];
        return ca < cb || (ca == cb && a < b);
    });
    lNode.mFirst = Build(pBegin, lMiddle, pBoxes);
    lNode.mCount = 0;
    lNode.mSecond = Build(lMiddle, pEnd, pBoxes);
    mNodes[size_t(lIndex)] = lNode;
    return lIndex;
}

bool KPqxTriangleLineTree::Meets(int pTriangle, const Vec3d &pOrigin, const Vec3d &pDirection, Hit &outHit) const
{
    const size_t c = 3 * size_t(pTriangle);
    double t = 0.0, u = 0.0, v = 0.0;
    if (!IntersectLineTriangle(pOrigin, pDirection, mCorners[c], mCorners[c + 1], mCorners[c + 2], t, u, v))
        return false;
    // The hit is written only on success, so FirstHit can pass its best hit so far without losing
    // it on a miss.
    outHit = {pTriangle, u, v};
    return true;
}

KPqxTriangleLineTree::Hit KPqxTriangleLineTree::FirstHit(const Vec3d &pOrigin, const Vec3d &pDirection) const
{
    Hit lBest;
    for (const int t : mAlwaysTested)
        if (Meets(t, pOrigin, pDirection, lBest))
            break;
    // A line that is not finite meets no triangle of finite corners: the test's weights come
    // out as infinities or NaN.
    if (mNodes.empty() || !KPqxIsFinite(pOrigin) || !KPqxIsFinite(pDirection))
        return lBest;
    // Each visit takes one node off and puts at most two on, so the depth grows by no more than
    // one per tree level. Halving an int count gives far fewer levels than 128.
    int lStack[128];
    int lDepth = 0;
    lStack[lDepth++] = 0;
    while (lDepth > 0) {
        const int lIndex = lStack[--lDepth];
        const Node &lNode = mNodes[size_t(lIndex)];
        // With triangle 7 as the best hit, a node whose least number is 9 is skipped before its
        // box is even tested.
        if ((lBest.mTriangle >= 0 && lNode.mLeast >= lBest.mTriangle) ||
            !KPqxLineMeetsBox(pOrigin, pDirection, lNode.mLow, lNode.mHigh))
            continue;
        if (lNode.mCount > 0) {
            for (int i = lNode.mFirst; i < lNode.mFirst + lNode.mCount; ++i) {
                const int t = mOrder[size_t(i)];
                // The leaf is sorted, so no later triangle in it can beat the best hit either.
                if (lBest.mTriangle >= 0 && t >= lBest.mTriangle)
                    break;
                if (Meets(t, pOrigin, pDirection, lBest))
                    break;
            }
            continue;
        }
        // The child with the lesser triangles goes last onto the stack, so it is searched first.
        int lFirst = lNode.mFirst, lSecond = lNode.mSecond;
        if (mNodes[size_t(lFirst)].mLeast > mNodes[size_t(lSecond)].mLeast)
            std::swap(lFirst, lSecond);
        lStack[lDepth++] = lSecond;
        lStack[lDepth++] = lFirst;
    }
    return lBest;
}

} // namespace pqxsdk_2012_0
