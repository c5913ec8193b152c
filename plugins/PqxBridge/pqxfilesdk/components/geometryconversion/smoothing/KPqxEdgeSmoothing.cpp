// Edge smoothing derived from smoothing groups or from normals: an edge is smooth where the
// polygons on it share a group bit, or where both of its sides carry equal normals at both ends.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/smoothing/KPqxSmoothingAdjacency.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pqxsdk_2012_0 {

// Replaces the by-polygon group masks with by-edge flags in the same element. The masks are read
// into a local list first, and the element is written only in the last step, so an early failure
// leaves it as it was.
bool KPqxGeometryConverter::EdgeSmoothingFromPolygonGroups(KPqxMesh &pMesh, int pLayer)
{
    KPqxLayerElementSmoothing *lElement = KPqxSmoothingOfLayer(pMesh, pLayer);
    if (!lElement || lElement->GetMappingMode() != KPqxLayerElement::eBY_POLYGON ||
        lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return false;
    std::vector<int> lMasks;
    if (!KPqxReadSmoothingValues(*lElement, KPqxLayerElement::eBY_POLYGON, pMesh.GetPolygonCount(), lMasks))
        return false;
    const KPqxSmoothingAdjacency lAdjacency = KPqxBuildSmoothingAdjacency(pMesh);
    const KPqxSmoothingLists &lPolygons = lAdjacency.mPolygonsOfEdges;
    // An edge that no polygon uses keeps this starting value and counts as smooth.
    std::vector<int> lEdges(size_t(pMesh.GetEdgeCount()), 1);
    for (int e = 0; e < pMesh.GetEdgeCount(); ++e) {
        if (lPolygons.Begin(e) == lPolygons.End(e))
            continue;
        // Starting with all bits set lets the first mask through unchanged, so an edge with one
        // polygon is smooth when that mask is not zero. Masks 6 and 3 share bit 2 and give a
        // smooth edge. All polygons must share the same bit: 3, 6 and 5 overlap in pairs, yet
        // together they leave 0, a hard edge.
        uint32_t lCommon = ~uint32_t(0);
        for (int i = lPolygons.Begin(e); i < lPolygons.End(e); ++i)
            lCommon &= uint32_t(lMasks[size_t(lPolygons.Item(i))]);
        lEdges[size_t(e)] = lCommon != 0 ? 1 : 0;
    }
    return KPqxWriteSmoothingValues(*lElement, KPqxLayerElement::eBY_EDGE, lEdges);
}

namespace {

/// One side of an edge: the polygon vertices at its start and end point, -1 while free.
struct KPqxEdgeSide
{
    int mStart = -1;
    int mEnd = -1;
};

struct KPqxEdgeSides
{
    // Filled in the order the polygon walk meets them; a free mSecond therefore means that at most
    // one polygon side was found.
    KPqxEdgeSide mFirst, mSecond;
    // Set when a third side turns up, as two sides can then no longer describe the edge.
    bool mCrowded = false;
};

// The key depends on direction: (1, 2) gives 4294967298, while (2, 1) gives another value, so a
// lookup has to try both orders. The casts to 32 bits keep a sign from spreading into the upper
// half.
uint64_t KPqxEdgeKey(int pStart, int pEnd)
{
    return (uint64_t(uint32_t(pStart)) << 32) | uint32_t(pEnd);
}

/// The sides of every edge, from the polygons walked corner by corner.
std::vector<KPqxEdgeSides> KPqxCollectEdgeSides(KPqxMesh &pMesh)
{
    const int lEdges = pMesh.GetEdgeCount();
    std::unordered_map<uint64_t, int> lByEnds;
    lByEnds.reserve(size_t(lEdges));
    pMesh.BuildEdgeEndCache();
    for (int e = 0; e < lEdges; ++e) {
        int s, t;
        pMesh.GetEdgeVertices(e, s, t);
        // Edges without two valid ends are left out. Of several edges with the same ends in the
        // same order, emplace keeps the first, and the others receive no sides.
        if (s >= 0 && t >= 0)
            lByEnds.emplace(KPqxEdgeKey(s, t), e);
    }
    pMesh.ClearEdgeEndCache();

    std::vector<KPqxEdgeSides> lSides(static_cast<size_t>(lEdges));
    const int *lVertices = pMesh.GetPolygonVertices();
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lFirst = pMesh.GetPolygonVertexStart(p), lSize = pMesh.GetPolygonSize(p);
        for (int k = 0; k < lSize; ++k) {
            // The modulo closes the outline: for a quad starting at 8, the last corner pairs 11
            // with 8.
            const int v = lFirst + k, w = lFirst + (k + 1) % lSize;
            KPqxEdgeSide lSide{v, w};
            auto lFound = lByEnds.find(KPqxEdgeKey(lVertices[v], lVertices[w]));
            if (lFound == lByEnds.end()) {
                // The polygon may run against the edge. Swapping the two corners keeps mStart at
                // the edge's own start point, so that the later comparison sets normals at the
                // same control point against each other.
                lFound = lByEnds.find(KPqxEdgeKey(lVertices[w], lVertices[v]));
                lSide = {w, v};
            }
            if (lFound == lByEnds.end())
                continue;
            KPqxEdgeSides &lEdge = lSides[size_t(lFound->second)];
            if (lEdge.mCrowded)
                continue;
            if (lEdge.mFirst.mStart < 0)
                lEdge.mFirst = lSide;
            else if (lEdge.mSecond.mStart < 0)
                lEdge.mSecond = lSide;
            else
                lEdge.mCrowded = true;
        }
    }
    return lSides;
}

/// The normal at a polygon vertex through the element's indices where it has them; the zero
/// vector for anything outside the arrays.
KPqxVector4 KPqxNormalAt(const KPqxVector4 *pNormals, int pCount, const KPqxLayerElementNormal &pElement, int pVertex)
{
    int lItem = pVertex;
    if (pElement.GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
        lItem = pElement.GetIndexArray().GetAt(pVertex);
    return lItem >= 0 && lItem < pCount ? pNormals[lItem] : KPqxVector4(0.0, 0.0, 0.0, 0.0);
}

/// Fills the smoothing values from the normals by polygon vertex; false when the arrays do not
/// describe the polygon vertices or a lock is refused.
bool KPqxSmoothingFromVertexNormals(KPqxMesh &pMesh, const KPqxLayerElementNormal &pNormals,
                                    KPqxLayerElementSmoothing &pSmoothing)
{
    const int lCorners = pMesh.GetPolygonVertexCount();
    const int lMapped = pNormals.GetReferenceMode() == KPqxLayerElement::eDIRECT ? pNormals.GetDirectArray().GetCount()
                                                                                : pNormals.GetIndexArray().GetCount();
    // This check also keeps the index lookup in KPqxNormalAt in range, since the corners collected
    // below are all polygon vertex numbers.
    if (lMapped != lCorners)
        return false;
    const std::vector<KPqxEdgeSides> lSides = KPqxCollectEdgeSides(pMesh);

    KPqxLayerElementArrayTemplate<int> &lValues = pSmoothing.GetDirectArray();
    // The caller must already have sized this array to the edge count, because the loop below
    // writes one value per edge through the raw pointer.
    int *lSmooth = lValues.GetLocked(KPqxLayerElementArray::eLOCK_WRITE);
    if (!lSmooth && !lSides.empty())
        return false;
    KPqxLayerElementArrayTemplate<KPqxVector4> &lNormalArray = pNormals.GetDirectArray();
    const int lNormalCount = lNormalArray.GetCount();
    // An empty array is not locked. The null pointer is never read then, because KPqxNormalAt
    // finds no item below a count of zero.
    const KPqxVector4 *lNormals = lNormalCount > 0 ? lNormalArray.GetLocked(KPqxLayerElementArray::eLOCK_READ) : nullptr;
    if (lNormalCount > 0 && !lNormals) {
        // The write lock is already held here and has to be given back before the early return.
        void *lBuffer = lSmooth;
        lValues.Release(&lBuffer);
        return false;
    }
    for (size_t e = 0; e < lSides.size(); ++e) {
        const KPqxEdgeSides &lEdge = lSides[e];
        bool lSmoothEdge = false;
        // Border edges and edges with more than two sides stay hard, as there is no single pair of
        // sides to compare. Otherwise a difference at one end is enough to make the edge hard.
        if (!lEdge.mCrowded && lEdge.mSecond.mStart >= 0) {
            const auto lAt = [&](int v) { return KPqxNormalAt(lNormals, lNormalCount, pNormals, v); };
            lSmoothEdge = lAt(lEdge.mFirst.mStart) == lAt(lEdge.mSecond.mStart) &&
                          lAt(lEdge.mFirst.mEnd) == lAt(lEdge.mSecond.mEnd);
        }
        lSmooth[e] = lSmoothEdge ? 1 : 0;
    }
    if (lNormals) {
        const void *lBuffer = lNormals;
        lNormalArray.Release(const_cast<void **>(&lBuffer));
    }
    if (lSmooth) {
        void *lBuffer = lSmooth;
        lValues.Release(&lBuffer);
    }
    return true;
}

} // namespace

// Takes the first normals found on the mesh and gives up on mappings or references it cannot read.
// On success the first smoothing element is replaced, which may sit on another layer than the
// normals.
bool KPqxGeometryConverter::EdgeSmoothingFromNormals(KPqxMesh &pMesh)
{
    const KPqxLayer *lNormalLayer = pMesh.GetLayerOfType(0, KPqxLayerElement::eNORMAL);
    const KPqxLayerElementNormal *lNormals = lNormalLayer ? lNormalLayer->GetNormals() : nullptr;
    if (!lNormals)
        return false;
    const int lMapping = lNormals->GetMappingMode(), lReference = lNormals->GetReferenceMode();
    if ((lMapping != KPqxLayerElement::eBY_VERTICE && lMapping != KPqxLayerElement::eBY_POLYGON_VERTEX) ||
        (lReference != KPqxLayerElement::eDIRECT && lReference != KPqxLayerElement::eINDEX_TO_DIRECT))
        return false;
    // Existing edges keep their numbering; they are built only where there are none. This has to
    // happen before the values are sized by the edge count.
    if (pMesh.GetEdgeCount() == 0)
        pMesh.BuildEdges();

    // The new element is filled before it takes the old one's place, so a failure loses nothing.
    KPqxLayerElementSmoothing *lNew = KPqxLayerElementSmoothing::Create(&pMesh, "");
    if (!lNew)
        return false;
    lNew->SetMappingMode(KPqxLayerElement::eBY_EDGE);
    lNew->SetReferenceMode(KPqxLayerElement::eDIRECT);
    KPqxLayerElementArrayTemplate<int> &lValues = lNew->GetDirectArray();
    lValues.Resize(pMesh.GetEdgeCount());
    bool lDone = lValues.GetCount() == pMesh.GetEdgeCount();
    // With one normal per control point, the polygons meeting at an edge share the normals at both
    // ends, so every edge is smooth and no comparison is needed.
    if (lDone && lMapping == KPqxLayerElement::eBY_VERTICE) {
        for (int e = 0; e < pMesh.GetEdgeCount(); ++e)
            lValues.SetAt(e, 1);
        lDone = lValues.GetStatus() == KPqxLayerElementArray::eSUCCESS;
    } else if (lDone) {
        lDone = KPqxSmoothingFromVertexNormals(pMesh, *lNormals, *lNew);
    }
    // The new element is not attached to a layer yet, so it has to be destroyed here; the mesh
    // keeps its former smoothing.
    if (!lDone) {
        lNew->Destroy();
        return false;
    }
    KPqxLayer *lTarget = pMesh.GetLayerOfType(0, KPqxLayerElement::eSMOOTHING);
    if (lTarget) {
        lTarget->GetSmoothing()->Destroy();
    } else {
        if (pMesh.GetLayerCount() == 0 && pMesh.CreateLayer() < 0) {
            lNew->Destroy();
            return false;
        }
        // A mesh without any smoothing gets the new element on its first layer.
        lTarget = pMesh.GetLayer(0);
    }
    lTarget->SetSmoothing(lNew);
    return true;
}

} // namespace pqxsdk_2012_0
