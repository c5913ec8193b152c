/*
 * Copies smoothing integers out of and into a layer element and builds the two-way lookup between
 * edges and polygons. The mesh's connectivity table is first filtered into one polygon list per
 * edge, and that result is then inverted into one edge list per polygon, so both tables describe
 * the same pairs. Values cross the element boundary as whole arrays under a lock, after checks
 * that the array can be read or written.
 */
#include "geometryconversion/smoothing/KPqxSmoothingAdjacency.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

KPqxLayerElementSmoothing *KPqxSmoothingOfLayer(const KPqxMesh &pMesh, int pLayer)
{
    const KPqxLayer *lLayer = pMesh.GetLayerOfType(pLayer, KPqxLayerElement::eSMOOTHING);
    return lLayer ? lLayer->GetSmoothing() : nullptr;
}

KPqxSmoothingAdjacency KPqxBuildSmoothingAdjacency(KPqxMesh &pMesh)
{
    // Edges have to exist before the connectivity call, because the edge count sizes the offset
    // table below.
    if (pMesh.GetEdgeCount() == 0)
        pMesh.BuildEdges();
    KPqxMeshIndexTable lPolygonsOfEdges, lEdgesOfPolygons;
    pMesh.ComputeEdgeConnectivity(lPolygonsOfEdges, lEdgesOfPolygons);

    const int lEdges = pMesh.GetEdgeCount();
    const int lPolygons = pMesh.GetPolygonCount();
    KPqxSmoothingAdjacency lAdjacency;
    KPqxSmoothingLists &lByEdge = lAdjacency.mPolygonsOfEdges;
    lByEdge.mOffsets.assign(size_t(lEdges) + 1, 0);
    // An offset table of another length cannot be indexed by edge. Every list then stays empty,
    // but the offsets are still filled so callers can walk them.
    const bool lTableComplete = lPolygonsOfEdges.mOffsets.GetCount() == lEdges + 1;
    for (int e = 0; e < lEdges; ++e) {
        if (lTableComplete) {
            // Items from lFirst on belong to this edge, so the search drops a repeat within the
            // edge while the polygon may still appear under other edges: 5, 7, 5 becomes 5, 7.
            const size_t lFirst = lByEdge.mItems.size();
            for (int i = lPolygonsOfEdges.mOffsets[e]; i < lPolygonsOfEdges.mOffsets[e + 1]; ++i) {
                const int lPolygon = lPolygonsOfEdges.mItems[i];
                if (lPolygon >= 0 && lPolygon < lPolygons &&
                    std::find(lByEdge.mItems.begin() + std::ptrdiff_t(lFirst), lByEdge.mItems.end(), lPolygon) ==
                        lByEdge.mItems.end())
                    lByEdge.mItems.push_back(lPolygon);
            }
        }
        lByEdge.mOffsets[size_t(e) + 1] = int(lByEdge.mItems.size());
    }

    // Each polygon's edges, by inverting the edge lists (which hold each polygon once).
    KPqxSmoothingLists &lByPolygon = lAdjacency.mEdgesOfPolygons;
    lByPolygon.mOffsets.assign(size_t(lPolygons) + 1, 0);
    // Counts go one slot late so the running sum turns them into starts: polygons with 2, 0 and 3
    // edges give 0, 2, 0, 3 and then 0, 2, 2, 5.
    for (const int lPolygon : lByEdge.mItems)
        ++lByPolygon.mOffsets[size_t(lPolygon) + 1];
    for (int p = 0; p < lPolygons; ++p)
        lByPolygon.mOffsets[size_t(p) + 1] += lByPolygon.mOffsets[size_t(p)];
    lByPolygon.mItems.resize(lByEdge.mItems.size());
    // The cursors are a copy because each advances as edges are placed, while mOffsets must keep
    // the starts. Edges are visited in ascending order, so each polygon's list comes out sorted.
    std::vector<int> lFill(lByPolygon.mOffsets.begin(), lByPolygon.mOffsets.end() - 1);
    for (int e = 0; e < lEdges; ++e)
        for (int i = lByEdge.Begin(e); i < lByEdge.End(e); ++i)
            lByPolygon.mItems[size_t(lFill[size_t(lByEdge.Item(i))]++)] = e;
    return lAdjacency;
}

bool KPqxReadSmoothingValues(const KPqxLayerElementSmoothing &pElement, int pMapping, int pCount,
                             std::vector<int> &outValues)
{
    if (pElement.GetMappingMode() != pMapping || pElement.GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return false;
    KPqxLayerElementArrayTemplate<int> &lArray = pElement.GetDirectArray();
    // The copy below moves raw ints, so both the value type and the exact count must match first.
    if (lArray.GetValueType() != ePqxInt || lArray.GetCount() != pCount)
        return false;
    outValues.assign(size_t(pCount), 0);
    if (pCount == 0)
        return true;
    const int *lValues = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ);
    if (!lValues)
        return false;
    std::memcpy(outValues.data(), lValues, size_t(pCount) * sizeof(int));
    const void *lBuffer = lValues;
    lArray.Release(const_cast<void **>(&lBuffer));
    return true;
}

bool KPqxWriteSmoothingValues(KPqxLayerElementSmoothing &pElement, int pMapping, const std::vector<int> &pValues)
{
    KPqxLayerElementArrayTemplate<int> &lArray = pElement.GetDirectArray();
    // Tested before Clear, so an array in use is refused with its old values intact.
    if (lArray.IsInUse())
        return false;
    lArray.Clear();
    lArray.Resize(int(pValues.size()));
    if (lArray.GetCount() != int(pValues.size()))
        return false;
    if (!pValues.empty()) {
        int *lValues = lArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE);
        if (!lValues)
            return false;
        std::memcpy(lValues, pValues.data(), pValues.size() * sizeof(int));
        void *lBuffer = lValues;
        lArray.Release(&lBuffer);
    }
    // Switched last, once the values are in place. The caller must pass one value per element of
    // the new mapping.
    pElement.SetMappingMode(pMapping);
    return true;
}

} // namespace pqxsdk_2012_0
