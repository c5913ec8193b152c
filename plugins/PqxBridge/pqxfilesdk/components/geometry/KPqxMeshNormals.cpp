// Layer data the mesh derives from its polygons: control-point normals from the corner cross
// products, the winding test of stored normals, tangents and binormals of a triangle mesh from
// a UV set, and the search for coincident control points.
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxArrayArena.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "system/KPqxParallelRanges.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The cross product of x, y, z of two points given as four doubles.
inline void MeshNormalsCross(const double *a, const double *b, double *outCross)
{
    outCross[0] = a[1] * b[2] - a[2] * b[1];
    outCross[1] = a[2] * b[0] - a[0] * b[2];
    outCross[2] = a[0] * b[1] - a[1] * b[0];
}

/// Tangent and binormal of one triangle (zero vectors for a degenerate UV layout).
void MeshTriangleBasis(const KPqxVector4 &p0, const KPqxVector4 &p1, const KPqxVector4 &p2, const KPqxVector2 &uv0,
                       const KPqxVector2 &uv1, const KPqxVector2 &uv2, KPqxVector4 &outTangent,
                       KPqxVector4 &outBinormal)
{
    const double du1 = uv1[0] - uv0[0], dv1 = uv1[1] - uv0[1];
    const double du2 = uv2[0] - uv0[0], dv2 = uv2[1] - uv0[1];
    const double lDet = dv2 * du1 - dv1 * du2;
    if (!(std::fabs(lDet) > 1e-10)) {
        outTangent = KPqxVector4(0, 0, 0, 0);
        outBinormal = KPqxVector4(0, 0, 0, 0);
        return;
    }
    double lTangent[3], lBinormal[3];
    for (int i = 0; i < 3; ++i) {
        const double d1 = p1[i] - p0[i];
        const double d2 = p2[i] - p0[i];
        lTangent[i] = (dv2 * d1 - dv1 * d2) / lDet;
        lBinormal[i] = (du1 * d2 - du2 * d1) / lDet;
    }
    outTangent = KPqxVector4(lTangent[0], lTangent[1], lTangent[2], 1.0);
    outBinormal = KPqxVector4(lBinormal[0], lBinormal[1], lBinormal[2], 1.0);
}

/// Item i of an element's direct array read through its indices unless it references directly.
template <typename T>
bool MeshNormalsReadItem(const T *pDirect, int pDirectCount, const int *pIndices, int pIndexCount, bool pDirectRef,
                         int i, T &outItem)
{
    if (!pDirectRef) {
        if (i < 0 || i >= pIndexCount)
            return false;
        i = pIndices[i];
    }
    if (i < 0 || i >= pDirectCount)
        return false;
    outItem = pDirect[i];
    return true;
}

/// x, y, z of a vector, for the per-corner frame arithmetic.
struct MeshFrameVector
{
    double x, y, z;
};

inline MeshFrameVector MeshFrameCross(const MeshFrameVector &a, const MeshFrameVector &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double MeshFrameDot(const MeshFrameVector &a, const MeshFrameVector &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline double MeshFrameLength(const MeshFrameVector &a)
{
    return std::sqrt(MeshFrameDot(a, a));
}

/// Divided by its length (a zero vector stays zero), then every component that is not a finite
/// number becomes 0.
inline MeshFrameVector MeshFrameNormalized(const MeshFrameVector &a)
{
    const double lLength = MeshFrameLength(a);
    MeshFrameVector lUnit = lLength > 0.0 ? MeshFrameVector{a.x / lLength, a.y / lLength, a.z / lLength} : a;
    for (double *d : {&lUnit.x, &lUnit.y, &lUnit.z})
        if (!std::isfinite(*d))
            *d = 0.0;
    return lUnit;
}

/// The orthonormal frame written for one polygon vertex from its normal and triangle basis.
void MeshTangentFrame(const KPqxVector4 &pNormal, const KPqxVector4 &pTangent, const KPqxVector4 &pBinormal,
                      KPqxVector4 &outTangent, KPqxVector4 &outBinormal)
{
    const MeshFrameVector N{pNormal[0], pNormal[1], pNormal[2]};
    const MeshFrameVector T{pTangent[0], pTangent[1], pTangent[2]};
    const MeshFrameVector B{pBinormal[0], pBinormal[1], pBinormal[2]};
    const double lAlong = MeshFrameDot(N, T);
    MeshFrameVector lTangent{T.x - N.x * lAlong, T.y - N.y * lAlong, T.z - N.z * lAlong};
    const double lSign = MeshFrameDot(MeshFrameCross(N, T), B) < 0 ? -1.0 : 1.0;
    MeshFrameVector lBinormal = MeshFrameCross(N, lTangent);
    lBinormal = {lBinormal.x * lSign, lBinormal.y * lSign, lBinormal.z * lSign};
    lTangent = MeshFrameNormalized(lTangent);
    lBinormal = MeshFrameNormalized(lBinormal);
    const double w = MeshFrameLength(lTangent);
    const double l = MeshFrameLength(lBinormal);
    if (w <= 0.001 || l <= 0.001) {
        if (w > 0.5) {
            lBinormal = MeshFrameCross(N, lTangent);
        } else if (l > 0.5) {
            lTangent = MeshFrameCross(N, lBinormal);
        } else {
            // The axis further from the normal's direction gives the larger cross product.
            const MeshFrameVector lAxis = std::fabs(N.x) < std::fabs(N.y) ? MeshFrameVector{1, 0, 0} : MeshFrameVector{0, 1, 0};
            lTangent = MeshFrameNormalized(MeshFrameCross(N, lAxis));
            lBinormal = MeshFrameCross(N, lTangent);
        }
        lTangent = MeshFrameNormalized(lTangent);
        lBinormal = MeshFrameNormalized(lBinormal);
    } else if (MeshFrameDot(lBinormal, lTangent) > 0.999) {
        lBinormal = MeshFrameCross(N, lTangent);
    }
    outTangent = KPqxVector4(lTangent.x, lTangent.y, lTangent.z, 1.0);
    outBinormal = KPqxVector4(lBinormal.x, lBinormal.y, lBinormal.z, 1.0);
}

} // namespace

// ----- control-point normals -----

namespace {

/// The points whose normals the winding check computes first.
constexpr int cFirstCheckedNormals = KPqxMesh::kWindingCheckFirstPoints;

/// Adds to the window's sums (x, y, z and, in w, the number of corners) the cross products at
/// the polygon's corners that lie in the window first .. first + count - 1; a polygon naming a
/// point outside the mesh adds nothing.
inline void MeshAddPolygonNormals(const KPqxMesh &pMesh, bool pClockwise, KPqxVector4 *outSums, int pFirst, int pCount,
                                  int pPolygon)
{
    const int n = pMesh.GetControlPointsCount();
    const auto lInWindow = [pFirst, pCount](int c) { return unsigned(c - pFirst) < unsigned(pCount); };
    const KPqxVector4 *lPoints = pMesh.GetControlPoints();
    const int lSize = pMesh.GetPolygonSize(pPolygon);
    if (lSize <= 0)
        return;
    const int *lRun = pMesh.GetPolygonVertices() + pMesh.GetPolygonVertexStart(pPolygon);
    bool lValid = true, lTouchesWindow = false;
    for (int k = 0; k < lSize; ++k) {
        lValid &= lRun[k] >= 0 && lRun[k] < n;
        lTouchesWindow |= lInWindow(lRun[k]);
    }
    if (!lValid || !lTouchesWindow)
        return;
    for (int k = 0; k < lSize; ++k) {
        if (!lInWindow(lRun[k]))
            continue;
        const double *P = lPoints[lRun[k]].Buffer();
        const double *lPrev = lPoints[lRun[k == 0 ? lSize - 1 : k - 1]].Buffer();
        const double *lNext = lPoints[lRun[k + 1 == lSize ? 0 : k + 1]].Buffer();
        const double A[3] = {lPrev[0] - P[0], lPrev[1] - P[1], lPrev[2] - P[2]};
        const double B[3] = {lNext[0] - P[0], lNext[1] - P[1], lNext[2] - P[2]};
        double C[3];
        if (pClockwise)
            MeshNormalsCross(A, B, C);
        else
            MeshNormalsCross(B, A, C);
        double *lSum = outSums[lRun[k] - pFirst].Buffer();
        lSum[0] += C[0];
        lSum[1] += C[1];
        lSum[2] += C[2];
        lSum[3] += 1.0;
    }
}

/// The sums of count points turned into their normals: normalised, (0, 0, 0, 1) where no corner
/// added.
void MeshNormaliseSums(KPqxVector4 *pSums, int pCount)
{
    for (int c = 0; c < pCount; ++c) {
        KPqxVector4 &lSum = pSums[c];
        if (lSum[3] < 1.0) {
            lSum = KPqxVector4(0, 0, 0, 1);
            continue;
        }
        // The mean has the sum's direction: dividing by the count changes only its length.
        lSum[3] = 1.0;
        lSum.Normalize();
    }
}

/// One normal per control point of the window first .. first + count - 1 into count zeroed
/// items (the sums normalised; (0, 0, 0, 1) where no corner adds). Each point's sum gathers its
/// corners in the same order whatever the window, so a window gives the whole run's values.
void MeshAccumulateControlPointNormals(const KPqxMesh &pMesh, bool pClockwise, KPqxVector4 *outNormals, int pFirst,
                                       int pCount)
{
    for (int p = 0, lPolygons = pMesh.GetPolygonCount(); p < lPolygons; ++p)
        MeshAddPolygonNormals(pMesh, pClockwise, outNormals, pFirst, pCount, p);
    MeshNormaliseSums(outNormals, pCount);
}

/// Whether the polygons' corner runs are packed in order (polygon p's run starts where the one
/// before it ends, the first at corner 0, the last ending at the last corner). The mesh keeps
/// them so: every polygon it adds starts at the end of the corner array, and removing one moves
/// the later runs down by its size. Both ends are checked, so a mesh whose runs do not cover
/// the corner array takes the scan over every polygon instead.
bool MeshRunsArePacked(const KPqxMesh &pMesh)
{
    const int lPolygons = pMesh.GetPolygonCount();
    const int lCorners = pMesh.GetPolygonVertexCount();
    if (lPolygons == 0)
        return lCorners == 0;
    const int lLast = lPolygons - 1;
    return pMesh.GetPolygonVertexStart(0) == 0 &&
           int64_t(pMesh.GetPolygonVertexStart(lLast)) + pMesh.GetPolygonSize(lLast) == lCorners;
}

/// The polygon whose packed run holds the corner: the last one starting at or before it (an
/// empty run starting there comes before the polygon that holds the corner).
int MeshPackedPolygonOfCorner(const KPqxMesh &pMesh, int pCorner)
{
    int lLow = 0, lHigh = pMesh.GetPolygonCount();
    while (lLow < lHigh) {
        const int lMid = lLow + (lHigh - lLow) / 2;
        if (pMesh.GetPolygonVertexStart(lMid) <= pCorner)
            lLow = lMid + 1;
        else
            lHigh = lMid;
    }
    return lLow - 1;
}

/// Corners tested at once for a point in the window, in one loop without branches.
constexpr int cWindowScanBlock = 64;

/// Appends, in order, the polygons of packed runs that hold one of the corners begin .. end - 1
/// naming a point of the window first .. first + count - 1; a polygon already last in the list
/// is not appended again.
void MeshPackedPolygonsTouchingWindow(const KPqxMesh &pMesh, int pBegin, int pEnd, int pFirst, int pCount,
                                      std::vector<int> &outPolygons)
{
    const int *lVertices = pMesh.GetPolygonVertices();
    const auto lInWindow = [pFirst, pCount](int c) { return unsigned(c) - unsigned(pFirst) < unsigned(pCount); };
    for (int lBlock = pBegin; lBlock < pEnd; lBlock += cWindowScanBlock) {
        const int lBlockEnd = std::min(pEnd, lBlock + cWindowScanBlock);
        unsigned lAny = 0;
        for (int i = lBlock; i < lBlockEnd; ++i)
            lAny |= unsigned(lInWindow(lVertices[i]));
        if (lAny == 0)
            continue;
        for (int i = lBlock; i < lBlockEnd; ++i) {
            if (!lInWindow(lVertices[i]))
                continue;
            const int p = MeshPackedPolygonOfCorner(pMesh, i);
            if (outPolygons.empty() || outPolygons.back() != p)
                outPolygons.push_back(p);
            // The polygon's further corners add nothing more to the list.
            i = std::max(i, pMesh.GetPolygonVertexStart(p) + pMesh.GetPolygonSize(p) - 1);
        }
    }
}

/// The same as `MeshAccumulateControlPointNormals` for a window of few points. With packed
/// runs each corner belongs to one polygon and the polygons' runs follow each other in the
/// corner array, so scanning the corners on several threads for points of the window finds
/// exactly the polygons that the scan over every polygon adds, in its order.
void MeshAccumulateFewNormals(const KPqxMesh &pMesh, bool pClockwise, KPqxVector4 *outNormals, int pFirst, int pCount)
{
    if (!MeshRunsArePacked(pMesh)) {
        MeshAccumulateControlPointNormals(pMesh, pClockwise, outNormals, pFirst, pCount);
        return;
    }
    constexpr int kMostRanges = kPqxMostRangeThreads;
    std::vector<int> lTouching[kMostRanges];
    std::vector<int> lRangeStarts;
    std::mutex lStartsLock;
    bool lCollected = true;
    KPqxForEachRange(pMesh.GetPolygonVertexCount(), [&](int pBegin, int pEnd) {
        std::vector<int> lFound;
        try {
            MeshPackedPolygonsTouchingWindow(pMesh, pBegin, pEnd, pFirst, pCount, lFound);
            const std::lock_guard<std::mutex> lGuard(lStartsLock);
            if (lRangeStarts.size() == size_t(kMostRanges)) {
                lCollected = false;
                return;
            }
            lRangeStarts.push_back(pBegin);
            lTouching[lRangeStarts.size() - 1] = std::move(lFound);
        } catch (...) {
            const std::lock_guard<std::mutex> lGuard(lStartsLock);
            lCollected = false;
        }
    });
    if (!lCollected) {
        MeshAccumulateControlPointNormals(pMesh, pClockwise, outNormals, pFirst, pCount);
        return;
    }
    // The ranges in corner order; a polygon whose run crosses into the next range is listed
    // by both and added once.
    std::vector<size_t> lOrder(lRangeStarts.size());
    for (size_t i = 0; i < lOrder.size(); ++i)
        lOrder[i] = i;
    std::sort(lOrder.begin(), lOrder.end(), [&](size_t a, size_t b) { return lRangeStarts[a] < lRangeStarts[b]; });
    int lLastAdded = -1;
    for (const size_t r : lOrder)
        for (const int p : lTouching[r]) {
            if (p == lLastAdded)
                continue;
            MeshAddPolygonNormals(pMesh, pClockwise, outNormals, pFirst, pCount, p);
            lLastAdded = p;
        }
    MeshNormaliseSums(outNormals, pCount);
}

/// Polygons whose named points are summed up per group, for the ranges of points to pass over
/// the groups that name none of theirs.
constexpr int cNormalPolygonGroup = 64;

/// The smallest and largest point the corners of a group of polygons name (low above high for
/// a group without corners).
struct MeshPolygonGroupSpan
{
    int mLow;
    int mHigh;
};

/// The span of each group of `cNormalPolygonGroup` polygons, over several threads; empty when
/// memory runs out.
std::vector<MeshPolygonGroupSpan> MeshPolygonGroupSpans(const KPqxMesh &pMesh)
{
    const int lPolygons = pMesh.GetPolygonCount();
    std::vector<MeshPolygonGroupSpan> lSpans;
    try {
        lSpans.resize(size_t((int64_t(lPolygons) + cNormalPolygonGroup - 1) / cNormalPolygonGroup));
    } catch (const std::bad_alloc &) {
        return {};
    }
    const int *lVertices = pMesh.GetPolygonVertices();
    const int lGroups = int(lSpans.size());
    // Split by polygons, whole groups to a range.
    const int lHardware = int(std::max(1u, std::thread::hardware_concurrency()));
    const int lRanges = std::max(1, std::min({lHardware, kPqxMostRangeThreads, lPolygons / kPqxMinItemsPerThread}));
    KPqxRunOnThreads(lRanges, [&](int pRange) {
        const int lBegin = int(int64_t(lGroups) * pRange / lRanges);
        const int lEnd = int(int64_t(lGroups) * (pRange + 1) / lRanges);
        for (int g = lBegin; g < lEnd; ++g) {
            int lLow = std::numeric_limits<int>::max(), lHigh = std::numeric_limits<int>::min();
            const int lGroupEnd = int(std::min<int64_t>(lPolygons, (int64_t(g) + 1) * cNormalPolygonGroup));
            for (int p = g * cNormalPolygonGroup; p < lGroupEnd; ++p) {
                const int lSize = pMesh.GetPolygonSize(p);
                const int *lRun = lVertices + pMesh.GetPolygonVertexStart(p);
                for (int k = 0; k < lSize; ++k) {
                    lLow = std::min(lLow, lRun[k]);
                    lHigh = std::max(lHigh, lRun[k]);
                }
            }
            lSpans[size_t(g)] = {lLow, lHigh};
        }
    });
    return lSpans;
}

/// Nothing to do for a range of normals once they are computed.
struct MeshNoRangeStep
{
    void operator()(int, int) const {}
};

/// Points a thread takes at a time once the polygons' spans are known: a thread done early
/// takes the next ones, so that one held up on a busy machine holds the others up little.
constexpr int cNormalPointChunk = 1 << 15;

/// `MeshAccumulateControlPointNormals` of the window split into ranges of points on several
/// threads. Each range takes the polygons in order as the single pass does, passing over the
/// groups whose corners name none of its points, which add nothing to its sums: the sums are
/// the same, and a mesh whose polygons follow its points (a grid, a scanned surface) is gone
/// through about once rather than once per thread. With pZeroFirst each range zeroes its own
/// items first; pAfter(begin, end) runs on the range's thread once its normals are done.
template <typename AfterRange = MeshNoRangeStep>
void MeshAccumulateNormalsOnThreads(const KPqxMesh &pMesh, bool pClockwise, KPqxVector4 *outNormals, int pFirst,
                                    int pCount, bool pZeroFirst = false, AfterRange &&pAfter = AfterRange())
{
    const auto lRange = [&](int pBegin, int pEnd, const std::vector<MeshPolygonGroupSpan> &pSpans) {
        KPqxVector4 *lSums = outNormals + pBegin;
        const int lFirst = pFirst + pBegin, lCount = pEnd - pBegin;
        if (pZeroFirst)
            std::fill_n(lSums, lCount, KPqxVector4(0, 0, 0, 0));
        if (pSpans.empty()) {
            MeshAccumulateControlPointNormals(pMesh, pClockwise, lSums, lFirst, lCount);
            pAfter(pBegin, pEnd);
            return;
        }
        const int lPolygons = pMesh.GetPolygonCount();
        const int64_t lLast = int64_t(lFirst) + lCount - 1;
        for (size_t g = 0; g < pSpans.size(); ++g) {
            if (pSpans[g].mHigh < lFirst || pSpans[g].mLow > lLast)
                continue;
            const int lGroupEnd = int(std::min<int64_t>(lPolygons, int64_t(g + 1) * cNormalPolygonGroup));
            for (int p = int(g) * cNormalPolygonGroup; p < lGroupEnd; ++p)
                MeshAddPolygonNormals(pMesh, pClockwise, lSums, lFirst, lCount, p);
        }
        MeshNormaliseSums(lSums, lCount);
        pAfter(pBegin, pEnd);
    };
    const std::vector<MeshPolygonGroupSpan> lNoSpans;
    const bool lSeveralRanges = pCount >= 2 * kPqxMinItemsPerThread;
    const std::vector<MeshPolygonGroupSpan> lSpans = lSeveralRanges ? MeshPolygonGroupSpans(pMesh) : lNoSpans;
    if (lSpans.empty()) {
        KPqxForEachRange(pCount, [&](int pBegin, int pEnd) { lRange(pBegin, pEnd, lNoSpans); });
        return;
    }
    const int lChunks = int((int64_t(pCount) + cNormalPointChunk - 1) / cNormalPointChunk);
    const int lHardware = int(std::max(1u, std::thread::hardware_concurrency()));
    const int lThreads = std::max(1, std::min({lHardware, kPqxMostRangeThreads, pCount / kPqxMinItemsPerThread}));
    std::atomic<int> lNext{0};
    KPqxRunOnThreads(lThreads, [&](int) {
        for (int c = lNext.fetch_add(1); c < lChunks; c = lNext.fetch_add(1))
            lRange(c * cNormalPointChunk, int(std::min<int64_t>(pCount, int64_t(c + 1) * cNormalPointChunk)), lSpans);
    });
}

} // namespace

void KPqxMesh::ComputeControlPointNormals(bool pClockwise)
{
    InitNormals();
    KPqxLayerElementNormal *lElement = GetLayer(0) ? GetLayer(0)->GetNormals() : nullptr;
    if (!lElement || GetControlPointsCount() == 0)
        return;
    // The sums build up in the element's own zeroed items.
    auto &lArray = lElement->GetDirectArray();
    KPqxVector4 *lBlock = lArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE);
    if (!lBlock)
        return;
    MeshAccumulateNormalsOnThreads(*this, pClockwise, lBlock, 0, GetControlPointsCount());
    lArray.Release(reinterpret_cast<void **>(&lBlock));
}

namespace {

/// The polygons that name one of the first points, for a check whose caller listed them;
/// unlisted, the check searches the polygons itself.
struct MeshWindowPolygons
{
    bool mListed = false;
    const int *mPolygons = nullptr;
    int mCount = 0;
};

/// Whether some control point's stored normal in layer 0 lies within 0.01 of its
/// counter-clockwise one. The normals computed beyond the first points go to room of pRoom.
/// When pWantAll and every point's normal was computed and none agrees, outAll points at them
/// all, one per control point, in that room; otherwise it is null. The first points' normals
/// add the corners of the listed polygons when pWindow lists them: listed in ascending order,
/// they add in the order of the search over every polygon, so the sums are the same.
bool MeshNormalsFollowWinding(const KPqxMesh &pMesh, KPqxArrayArena &pRoom, bool pWantAll, KPqxVector4 *&outAll,
                              const MeshWindowPolygons &pWindow = {})
{
    outAll = nullptr;
    const KPqxLayer *lLayer = pMesh.GetLayer(0);
    auto *lElement = lLayer ? dynamic_cast<KPqxLayerElementNormal *>(lLayer->GetNormals()) : nullptr;
    if (!lElement || lElement->GetDirectArray().GetCount() <= 0)
        return false;
    const bool lDirect = lElement->GetReferenceMode() == KPqxLayerElement::eDIRECT;
    if (!lDirect && lElement->GetIndexArray().GetCount() != pMesh.GetControlPointsCount())
        return false;
    const int n = pMesh.GetControlPointsCount();
    if (n == 0)
        return false;
    // Usually one of the first points agrees: their normals come from one pass that skips every
    // other point; only when none of them does are the rest computed. The rest go behind the
    // first ones when the caller takes them all.
    KPqxVector4 lFirstNormals[cFirstCheckedNormals];
    const int lFirstCount = std::min(n, cFirstCheckedNormals);
    std::fill_n(lFirstNormals, lFirstCount, KPqxVector4(0, 0, 0, 0));
    if (pWindow.mListed) {
        for (int i = 0; i < pWindow.mCount; ++i)
            MeshAddPolygonNormals(pMesh, false, lFirstNormals, 0, lFirstCount, pWindow.mPolygons[i]);
        MeshNormaliseSums(lFirstNormals, lFirstCount);
    } else {
        MeshAccumulateFewNormals(pMesh, false, lFirstNormals, 0, lFirstCount);
    }
    KPqxVector4 *lAll = nullptr, *lRest = nullptr;
    auto &lNormals = lElement->GetDirectArray();
    auto &lIndices = lElement->GetIndexArray();
    const int lNormalCount = lNormals.GetCount();
    const int lIndexCount = lDirect ? 0 : lIndices.GetCount();
    KPqxVector4 *lStored = lNormals.GetLocked(KPqxLayerElementArray::eLOCK_READ);
    int *lIndexBlock = lDirect ? nullptr : lIndices.GetLocked(KPqxLayerElementArray::eLOCK_READ);
    bool lAgrees = false;
    bool lAllComputed = lFirstCount == n;
    if (lStored && (lDirect || lIndexBlock)) {
        const auto lAgreesAt = [&](int k, const KPqxVector4 &pComputed) {
            KPqxVector4 lNormal;
            return MeshNormalsReadItem(lStored, lNormalCount, lIndexBlock, lIndexCount, lDirect, k, lNormal) &&
                   (lNormal - pComputed).Length() < 0.01;
        };
        int k = 0;
        for (; k < lFirstCount && !lAgrees; ++k)
            lAgrees = lAgreesAt(k, lFirstNormals[k]);
        if (!lAgrees && k < n) {
            const size_t lRestCount = size_t(n - lFirstCount);
            const size_t lRoomCount = pWantAll ? size_t(n) : lRestCount;
            lAll = reinterpret_cast<KPqxVector4 *>(pRoom.Take(lRoomCount * sizeof(KPqxVector4)));
            if (lAll) {
                lRest = pWantAll ? lAll + lFirstCount : lAll;
                // The sums build up in zeroed room (the arena's may hold earlier bytes), each
                // thread zeroing its own range and then trying its points: whether one agrees
                // does not depend on the split.
                std::atomic<bool> lFound{false};
                const auto lTryRange = [&](int pBegin, int pEnd) {
                    for (int i = pBegin; i < pEnd && !lFound.load(std::memory_order_relaxed); ++i)
                        if (lAgreesAt(lFirstCount + i, lRest[i]))
                            lFound.store(true, std::memory_order_relaxed);
                };
                MeshAccumulateNormalsOnThreads(pMesh, false, lRest, lFirstCount, n - lFirstCount, true, lTryRange);
                lAllComputed = true;
                lAgrees = lFound.load();
                k = n;
            }
        }
        lAllComputed = lAllComputed && k == n && !lAgrees;
    } else {
        lAllComputed = false;
    }
    if (lStored)
        lNormals.Release(reinterpret_cast<void **>(&lStored));
    if (lIndexBlock)
        lIndices.Release(reinterpret_cast<void **>(&lIndexBlock));
    if (pWantAll && lAllComputed) {
        // Fewer points than the first ones checked took no room yet.
        if (!lAll)
            lAll = reinterpret_cast<KPqxVector4 *>(pRoom.Take(size_t(n) * sizeof(KPqxVector4)));
        if (lAll)
            std::copy_n(lFirstNormals, lFirstCount, lAll);
        outAll = lAll;
    }
    return lAgrees;
}

} // namespace

bool KPqxMesh::CheckNormalsCounterClockwise() const
{
    KPqxArrayArena lRoom;
    KPqxVector4 *lAll = nullptr;
    return MeshNormalsFollowWinding(*this, lRoom, false, lAll);
}

namespace {

/// `KPqxMesh::RebuildNormalsAgainstWinding`, the check adding the first points' normals from
/// the listed polygons when pWindow lists them.
bool MeshRebuildNormalsAgainstWinding(KPqxMesh &pMesh, const MeshWindowPolygons &pWindow)
{
    const int n = pMesh.GetControlPointsCount();
    // The computed normals go to room from the arena's chunks, whose pages an earlier import
    // mapped already, rather than to a fresh block of the heap.
    KPqxArrayArena lRoom;
    KPqxVector4 *lComputed = nullptr;
    if (MeshNormalsFollowWinding(pMesh, lRoom, true, lComputed, pWindow))
        return false;
    if (!lComputed) {
        pMesh.ComputeControlPointNormals(false);
        return true;
    }
    // The check computed every point's normal, exactly as the rebuild would: they are copied.
    pMesh.InitNormals();
    KPqxLayerElementNormal *lElement = pMesh.GetLayer(0) ? pMesh.GetLayer(0)->GetNormals() : nullptr;
    if (!lElement)
        return true;
    auto &lArray = lElement->GetDirectArray();
    KPqxVector4 *lBlock = lArray.GetCount() == n ? lArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE) : nullptr;
    if (!lBlock) {
        pMesh.ComputeControlPointNormals(false);
        return true;
    }
    KPqxForEachRange(n, [lComputed, lBlock](int pBegin, int pEnd) {
        std::copy(lComputed + pBegin, lComputed + pEnd, lBlock + pBegin);
    });
    lArray.Release(reinterpret_cast<void **>(&lBlock));
    return true;
}

} // namespace

bool KPqxMesh::RebuildNormalsAgainstWinding()
{
    return MeshRebuildNormalsAgainstWinding(*this, MeshWindowPolygons{});
}

bool KPqxMesh::RebuildNormalsAgainstWinding(const int *pPolygons, int pCount)
{
    return MeshRebuildNormalsAgainstWinding(*this,
                                            MeshWindowPolygons{true, pPolygons, pPolygons ? std::max(0, pCount) : 0});
}

// ----- tangents -----

bool KPqxMesh::ComputeTriangleTangentBasis(const KPqxVector4 *pPositions, const KPqxVector2 *pUVs, int pCount,
                                           KPqxArray<KPqxVector4> &outTangents, KPqxArray<KPqxVector4> &outBinormals)
{
    if (pCount != 3 || !pPositions || !pUVs)
        return false;
    KPqxVector4 lTangent, lBinormal;
    MeshTriangleBasis(pPositions[0], pPositions[1], pPositions[2], pUVs[0], pUVs[1], pUVs[2], lTangent, lBinormal);
    for (int i = 0; i < 3; ++i) {
        outTangents.Add(lTangent);
        outBinormals.Add(lBinormal);
    }
    return true;
}

bool KPqxMesh::GenerateTangents(KPqxLayerElementUV *pUVs, int pLayer)
{
    const KPqxLayer *lLayer0 = GetLayer(0);
    auto *lNormals = lLayer0 ? dynamic_cast<KPqxLayerElementNormal *>(lLayer0->GetNormals()) : nullptr;
    if (!pUVs || !lNormals || pLayer < 0 || !IsTriangleMesh())
        return false;
    const int lPolygons = GetPolygonCount();
    const int lCorners = 3 * lPolygons;
    const int n = GetControlPointsCount();
    const int *lVertices = GetPolygonVertices();
    for (int i = 0; i < lCorners; ++i)
        if (lVertices[i] < 0 || lVertices[i] >= n)
            return false;
    KString lUVName = pUVs->GetName();
    const char *lName = lUVName.Buffer();
    InitTangents(lCorners, pLayer, lName);
    InitBinormals(lCorners, pLayer, lName);
    KPqxLayer *lOutLayer = GetLayer(pLayer);
    KPqxLayerElementTangent *lTangents = lOutLayer ? lOutLayer->GetTangents() : nullptr;
    KPqxLayerElementBinormal *lBinormals = lOutLayer ? lOutLayer->GetBinormals() : nullptr;
    if (!lTangents || !lBinormals)
        return false;

    // Every source array is locked once for reading, both results once for writing.
    auto &lUVArray = pUVs->GetDirectArray();
    auto &lUVIndices = pUVs->GetIndexArray();
    auto &lNormalArray = lNormals->GetDirectArray();
    auto &lNormalIndices = lNormals->GetIndexArray();
    const bool lUVDirect = pUVs->GetReferenceMode() == KPqxLayerElement::eDIRECT;
    const bool lUVByPoint = pUVs->GetMappingMode() == KPqxLayerElement::eBY_VERTICE;
    const bool lNormalDirect = lNormals->GetReferenceMode() == KPqxLayerElement::eDIRECT;
    const bool lNormalByPoint = lNormals->GetMappingMode() == KPqxLayerElement::eBY_VERTICE;
    const int lUVCount = lUVArray.GetCount();
    const int lUVIndexCount = lUVIndices.GetCount();
    const int lNormalCount = lNormalArray.GetCount();
    const int lNormalIndexCount = lNormalIndices.GetCount();
    KPqxVector2 *lUVBlock = lUVCount > 0 ? lUVArray.GetLocked(KPqxLayerElementArray::eLOCK_READ) : nullptr;
    int *lUVIndexBlock = !lUVDirect && lUVIndexCount > 0 ? lUVIndices.GetLocked(KPqxLayerElementArray::eLOCK_READ)
                                                               : nullptr;
    KPqxVector4 *lNormalBlock =
        lNormalCount > 0 ? lNormalArray.GetLocked(KPqxLayerElementArray::eLOCK_READ) : nullptr;
    int *lNormalIndexBlock =
        !lNormalDirect && lNormalIndexCount > 0 ? lNormalIndices.GetLocked(KPqxLayerElementArray::eLOCK_READ) : nullptr;
    auto &lTangentArray = lTangents->GetDirectArray();
    auto &lBinormalArray = lBinormals->GetDirectArray();
    KPqxVector4 *lTangentBlock = lCorners > 0 ? lTangentArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE) : nullptr;
    KPqxVector4 *lBinormalBlock = lCorners > 0 ? lBinormalArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE) : nullptr;

    const KPqxVector4 *lPoints = GetControlPoints();
    if (lTangentBlock && lBinormalBlock) {
        for (int t = 0; t < lPolygons; ++t) {
            KPqxVector2 lUV[3];
            for (int j = 0; j < 3; ++j) {
                const int h = 3 * t + j;
                lUV[j] = KPqxVector2(0, 0);
                if (lUVBlock)
                    MeshNormalsReadItem(lUVBlock, lUVCount, lUVIndexBlock, lUVIndexCount, lUVDirect,
                                        lUVByPoint ? lVertices[h] : h, lUV[j]);
            }
            KPqxVector4 T, B;
            MeshTriangleBasis(lPoints[lVertices[3 * t]], lPoints[lVertices[3 * t + 1]], lPoints[lVertices[3 * t + 2]],
                              lUV[0], lUV[1], lUV[2], T, B);
            for (int j = 0; j < 3; ++j) {
                const int h = 3 * t + j;
                KPqxVector4 N(0, 0, 0, 1);
                if (lNormalBlock)
                    MeshNormalsReadItem(lNormalBlock, lNormalCount, lNormalIndexBlock, lNormalIndexCount,
                                        lNormalDirect, lNormalByPoint ? lVertices[h] : h, N);
                MeshTangentFrame(N, T, B, lTangentBlock[h], lBinormalBlock[h]);
            }
        }
    }
    if (lUVBlock)
        lUVArray.Release(reinterpret_cast<void **>(&lUVBlock));
    if (lUVIndexBlock)
        lUVIndices.Release(reinterpret_cast<void **>(&lUVIndexBlock));
    if (lNormalBlock)
        lNormalArray.Release(reinterpret_cast<void **>(&lNormalBlock));
    if (lNormalIndexBlock)
        lNormalIndices.Release(reinterpret_cast<void **>(&lNormalIndexBlock));
    if (lTangentBlock)
        lTangentArray.Release(reinterpret_cast<void **>(&lTangentBlock));
    if (lBinormalBlock)
        lBinormalArray.Release(reinterpret_cast<void **>(&lBinormalBlock));
    return true;
}

bool KPqxMesh::GenerateTangentsForUVSet(const KString &pUVSetName)
{
    for (int l = 0; l < GetLayerCount(); ++l)
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            KPqxLayerElementUV *lUVs = GetLayer(l)->GetUVs(t);
            if (lUVs && lUVs->GetName() == pUVSetName)
                return GenerateTangents(lUVs, l);
        }
    return false;
}

bool KPqxMesh::GenerateTangentsForLayer(int pLayer)
{
    const KPqxLayer *lLayer = GetLayer(pLayer);
    return lLayer && GenerateTangents(lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES), pLayer);
}

bool KPqxMesh::GenerateTangentsForAllUVSets()
{
    if (GetLayerCount() == 0)
        return false;
    bool lAll = true;
    for (int l = 0; l < GetLayerCount(); ++l) {
        // After a failure the later layers get only their first UV set's call.
        const int lLast = lAll ? KPqxLayerElement::eTEXTURE_LAST : KPqxLayerElement::eTEXTURE_FIRST;
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= lLast; ++t)
            if (!GenerateTangents(GetLayer(l)->GetUVs(t), l))
                lAll = false;
    }
    return lAll;
}

// ----- coincident control points -----

bool KPqxMesh::FindCoincidentControlPoints(KPqxArray<int> &outRepresentative, bool pMode)
{
    if (pMode)
        return false;
    const int n = GetControlPointsCount();
    outRepresentative.Clear();
    if (n == 0 || !outRepresentative.SetCount(n))
        return false;
    int *lRepresentative = outRepresentative.GetArray();
    for (int i = 0; i < n; ++i)
        lRepresentative[i] = -1;
    const KPqxVector4 *lPoints = GetControlPoints();
    bool lFound = false;
    for (int i = 0; i < n; ++i) {
        if (lRepresentative[i] == -1)
            lRepresentative[i] = i;
        for (int j = i + 1; j < n; ++j)
            if ((lPoints[j] - lPoints[i]).Length() < 0.0001) {
                lRepresentative[j] = lRepresentative[i];
                lFound = true;
            }
    }
    return lFound;
}

} // namespace pqxsdk_2012_0
