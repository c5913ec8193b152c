// Layer elements re-written for a triangulated mesh: the mapped array sized for the triangle
// counts, then each source polygon's values copied to the corners and triangles replacing it,
// item by item through the arrays' own checked reads and writes.
#include "geometry/KPqxLayerElement.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Wide enough for an item of any value type an element array holds.
constexpr size_t cRemapItemBytes = 256;
/// Corners of the triangles of one polygon whose source items are gathered for one run.
constexpr int cRemapRunCorners = 48;

/// The array one remap reads and writes, its value type, and the item a read starts from.
struct KPqxRemapRole
{
    KPqxLayerElementArray *mTo = nullptr;
    const KPqxLayerElementArray *mFrom = nullptr;
    EPqxType mType = ePqxUndefined;
    const void *mPreset = nullptr;
    size_t mPresetSize = 0;
};

bool KPqxRemapsMapping(int pMapping)
{
    return pMapping == KPqxLayerElement::eBY_POLYGON_VERTEX || pMapping == KPqxLayerElement::eBY_POLYGON;
}

/// The mapped arrays of the destination's reference mode; no arrays for another mode.
KPqxRemapRole KPqxRemapRoleOf(KPqxLayerElement &pTo, const KPqxLayerElement &pFrom, EPqxType pDirectType,
                              const void *pPreset)
{
    static const int sZeroIndex = 0;
    KPqxRemapRole lRole;
    switch (pTo.GetReferenceMode()) {
    case KPqxLayerElement::eDIRECT:
        lRole = {&pTo.GetDirectArray(), &pFrom.GetDirectArray(), pDirectType, pPreset,
                 std::min(KPqxLayerElementItemSize(pDirectType), cRemapItemBytes)};
        break;
    case KPqxLayerElement::eINDEX:
    case KPqxLayerElement::eINDEX_TO_DIRECT:
        lRole = {&pTo.GetIndexArray(), &pFrom.GetIndexArray(), ePqxInt, &sZeroIndex, sizeof(int)};
        break;
    default:
        break;
    }
    return lRole;
}

/// Copies source item i to destination item o. The read starts from the preset, which stays
/// when the source holds no block; outside the source items it is all zero bytes.
void KPqxRemapCopy(const KPqxRemapRole &pRole, int pFrom, int pTo)
{
    const KPqxLayerElementArrayStorage *lFrom = pRole.mFrom->GetStorage();
    const KPqxLayerElementArrayStorage *lTo = pRole.mTo->GetStorage();
    if (!lFrom || !lTo || lFrom->GetItemSize() > cRemapItemBytes || lTo->GetItemSize() > cRemapItemBytes)
        return;
    // Only the bytes of the larger item are read or written; the rest needs no clearing.
    alignas(16) unsigned char lItem[cRemapItemBytes];
    std::memset(lItem, 0, std::max(lFrom->GetItemSize(), lTo->GetItemSize()));
    if (pRole.mPreset)
        std::memcpy(lItem, pRole.mPreset, pRole.mPresetSize);
    if (lFrom->HasBlock())
        pRole.mFrom->GetAt(pFrom, lItem, pRole.mType);
    pRole.mTo->SetAt(pTo, lItem, pRole.mType);
}

/// Copies source items first + offsets[k] (first + k without offsets) to destination items
/// at + k, with the outcome of KPqxRemapCopy on each: in one run where the arrays allow it,
/// item by item otherwise.
void KPqxRemapRun(const KPqxRemapRole &pRole, int pFirst, const int *pOffsets, int pCount, int pAt)
{
    const KPqxLayerElementArrayStorage *lTo = pRole.mTo->GetStorage();
    if (lTo && lTo->GetItemSize() <= cRemapItemBytes &&
        pRole.mTo->CopyItemRun(*pRole.mFrom, pFirst, pOffsets, pCount, pAt, pRole.mType))
        return;
    for (int k = 0; k < pCount; ++k)
        KPqxRemapCopy(pRole, pFirst + (pOffsets ? pOffsets[k] : k), pAt + k);
}

/// Writes the zero item (index 0 in the index modes) to destination item o.
void KPqxRemapZero(const KPqxRemapRole &pRole, int pTo)
{
    alignas(16) const unsigned char lZero[cRemapItemBytes] = {};
    const KPqxLayerElementArrayStorage *lTo = pRole.mTo->GetStorage();
    if (lTo && lTo->GetItemSize() <= cRemapItemBytes)
        pRole.mTo->SetAt(pTo, lZero, pRole.mType);
}

/// Every triangle of a polygon takes the polygon's value.
void KPqxRemapByPolygon(const KPqxRemapRole &pRole, int pPolygon, int pOutPolygon, int pTriangles)
{
    for (int t = 0; t < pTriangles; ++t)
        KPqxRemapRun(pRole, pPolygon, nullptr, 1, pOutPolygon + t);
}

} // namespace

void KPqxLayerElement::PrepareTriangulationItems(int pPolygonVertexCount, int pPolygonCount, bool pClear)
{
    int lCount = 0;
    if (mMappingMode == eBY_POLYGON_VERTEX)
        lCount = pPolygonVertexCount;
    else if (mMappingMode == eBY_POLYGON)
        lCount = pPolygonCount;
    else
        return;
    KPqxLayerElementArray *lArray = nullptr;
    if (mReferenceMode == eDIRECT)
        lArray = mDirectArray;
    else if (mReferenceMode == eINDEX || mReferenceMode == eINDEX_TO_DIRECT)
        lArray = mIndexArray;
    if (!lArray)
        return;
    if (pClear)
        lArray->ClearAndResize(lCount);
    else
        lArray->Resize(lCount);
}

void KPqxLayerElement::RemapItemsByCornerPositions(const KPqxLayerElement &pSource, EPqxType pDirectType,
                                                   const void *pPreset, int pSize, int pFirst, int pPolygon,
                                                   const int *pCorners, int pOutVertex, int pOutPolygon)
{
    if (pSize < 3 || !KPqxRemapsMapping(mMappingMode))
        return;
    const KPqxRemapRole lRole = KPqxRemapRoleOf(*this, pSource, pDirectType, pPreset);
    if (!lRole.mTo)
        return;
    if (mMappingMode == eBY_POLYGON) {
        KPqxRemapByPolygon(lRole, pPolygon, pOutPolygon, pSize - 2);
        return;
    }
    if (pSize == 3) {
        KPqxRemapRun(lRole, pFirst, nullptr, 3, pOutVertex);
        return;
    }
    if (!pCorners)
        return;
    KPqxRemapRun(lRole, pFirst, pCorners, 3 * (pSize - 2), pOutVertex);
}

void KPqxLayerElement::RemapItemsByControlPoints(const KPqxLayerElement &pSource, EPqxType pDirectType,
                                                 const void *pPreset, int pSize, int pFirst, int pPolygon,
                                                 const int *pCornerPoints, const int *pSourcePolygonVertices,
                                                 int pOutVertex, int pOutPolygon, int pTriangleCount)
{
    if (pSize < 3 || pTriangleCount <= 0 || !KPqxRemapsMapping(mMappingMode))
        return;
    const KPqxRemapRole lRole = KPqxRemapRoleOf(*this, pSource, pDirectType, pPreset);
    if (!lRole.mTo)
        return;
    if (mMappingMode == eBY_POLYGON) {
        KPqxRemapByPolygon(lRole, pPolygon, pOutPolygon, pTriangleCount);
        return;
    }
    if (pTriangleCount == 1) {
        KPqxRemapRun(lRole, pFirst, nullptr, 3, pOutVertex);
        return;
    }
    if (!pCornerPoints || !pSourcePolygonVertices)
        return;
    // A corner takes the value of the polygon's first vertex on its control point; the search
    // stays inside the polygon and inside the source items.
    const KPqxLayerElementArrayStorage *lFrom = lRole.mFrom->GetStorage();
    const int lEnd = std::min(pFirst + pSize, lFrom ? lFrom->GetCount() : 0);
    const int lCorners = 3 * pTriangleCount;
    auto lFind = [&](int c) {
        for (int k = pFirst; k < lEnd; ++k)
            if (pSourcePolygonVertices[k] == pCornerPoints[c])
                return k;
        return -1;
    };
    // Small polygons whose corners all find their vertex are copied in one run.
    int lFound[cRemapRunCorners];
    bool lAllFound = lCorners <= cRemapRunCorners;
    for (int c = 0; lAllFound && c < lCorners; ++c)
        lAllFound = (lFound[c] = lFind(c)) >= 0;
    if (lAllFound) {
        KPqxRemapRun(lRole, 0, lFound, lCorners, pOutVertex);
        return;
    }
    for (int c = 0; c < lCorners; ++c) {
        const int k = lFind(c);
        if (k >= 0)
            KPqxRemapCopy(lRole, k, pOutVertex + c);
        else
            KPqxRemapZero(lRole, pOutVertex + c);
    }
}

} // namespace pqxsdk_2012_0
