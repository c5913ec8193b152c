// Removing polygons from a mesh with the layer items and edges that belong to them, and finding
// the polygons that name one control point twice.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Removes k items from the index on (as many as there are) with one block move.
void MeshRemoveArrayItems(KPqxLayerElementArray &pArray, int pFirst, int pCount)
{
    const int lItems = pArray.GetCount();
    if (pFirst < 0 || pFirst >= lItems || pCount <= 0)
        return;
    if (pCount > lItems - pFirst)
        pCount = lItems - pFirst;
    void *lBlock = pArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE, pArray.GetValueType());
    if (!lBlock)
        return;
    const size_t lSize = pArray.GetStorage()->GetItemSize();
    char *lBytes = static_cast<char *>(lBlock);
    std::memmove(lBytes + size_t(pFirst) * lSize, lBytes + size_t(pFirst + pCount) * lSize,
                 size_t(lItems - pFirst - pCount) * lSize);
    pArray.Release(&lBlock, pArray.GetValueType());
    pArray.SetCount(lItems - pCount);
}

/// The arrays an element's items live in for a removal: its indices, its direct items, or (for
/// user data read directly) each of its bool, int, float and double columns.
template <typename Visit>
void MeshVisitItemArrays(KPqxLayerElement &pElement, bool pIndices, Visit &&pVisit)
{
    if (pIndices) {
        pVisit(pElement.GetIndexArray());
        return;
    }
    auto *lUserData = dynamic_cast<KPqxLayerElementUserData *>(&pElement);
    if (!lUserData) {
        pVisit(pElement.GetDirectArray());
        return;
    }
    for (int c = 0; c < lUserData->GetDirectArrayCount(); ++c) {
        KPqxLayerElementArray *lColumn = lUserData->GetDirectArrayVoid(c);
        const EPqxType lType = lColumn ? lColumn->GetValueType() : ePqxUndefined;
        if (lType == ePqxBool || lType == ePqxInt || lType == ePqxFloat || lType == ePqxDouble)
            pVisit(*lColumn);
    }
}

/// The element kinds of a layer in the order their items are removed.
void MeshElementsInRemovalOrder(const KPqxLayer &pLayer, KPqxLayerElement *(&outElements)[48], int &outCount)
{
    outCount = 0;
    for (int lType : {KPqxLayerElement::eNORMAL, KPqxLayerElement::eTANGENT, KPqxLayerElement::eBINORMAL,
                      KPqxLayerElement::eVERTEX_COLOR, KPqxLayerElement::eMATERIAL})
        outElements[outCount++] = pLayer.GetLayerElementOfType(lType);
    for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
        outElements[outCount++] = pLayer.GetTextures(t);
    for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
        outElements[outCount++] = pLayer.GetUVs(t);
    // Holes go by polygon like the other polygon items, so that their count keeps matching.
    for (int lType : {KPqxLayerElement::ePOLYGON_GROUP, KPqxLayerElement::eSMOOTHING, KPqxLayerElement::eUSER_DATA,
                      KPqxLayerElement::eVISIBILITY, KPqxLayerElement::eEDGE_CREASE, KPqxLayerElement::eHOLE})
        outElements[outCount++] = pLayer.GetLayerElementOfType(lType);
}

/// Whether two polygon corners run between the same two control points, either way.
bool MeshSameSide(int a0, int b0, int a1, int b1)
{
    return (a0 == a1 && b0 == b1) || (a0 == b1 && b0 == a1);
}

} // namespace

void KPqxMesh::RemoveElementItems(KPqxLayerElement *pElement, int pPolygon, int pFirst, int pSize,
                                  const KPqxArray<int> &pEdges)
{
    if (!pElement)
        return;
    const int lMapping = pElement->GetMappingMode();
    const int lReference = pElement->GetReferenceMode();
    const bool lIndices = lReference == KPqxLayerElement::eINDEX || lReference == KPqxLayerElement::eINDEX_TO_DIRECT;
    const KPqxDataType &lKind = pElement->GetDataType();
    // Materials go only through their indices.
    if (lKind == DTLayerElementMaterial && !lIndices)
        return;
    // Smoothing goes by edge or by polygon, holes by polygon only.
    if (lKind == DTLayerElementSmoothing && lMapping != KPqxLayerElement::eBY_EDGE &&
        lMapping != KPqxLayerElement::eBY_POLYGON)
        return;
    if (lKind == DTLayerElementHole && lMapping != KPqxLayerElement::eBY_POLYGON)
        return;
    switch (lMapping) {
    case KPqxLayerElement::eBY_POLYGON:
        MeshVisitItemArrays(*pElement, lIndices,
                            [&](KPqxLayerElementArray &a) { MeshRemoveArrayItems(a, pPolygon, 1); });
        break;
    case KPqxLayerElement::eBY_POLYGON_VERTEX:
        MeshVisitItemArrays(*pElement, lIndices,
                            [&](KPqxLayerElementArray &a) { MeshRemoveArrayItems(a, pFirst, pSize); });
        break;
    case KPqxLayerElement::eBY_EDGE:
        if (lReference == KPqxLayerElement::eINDEX)
            break;
        MeshVisitItemArrays(*pElement, lIndices, [&](KPqxLayerElementArray &a) {
            for (int i = pEdges.GetCount() - 1; i >= 0; --i)
                MeshRemoveArrayItems(a, pEdges[i], 1);
        });
        break;
    default:
        break;
    }
}

int KPqxMesh::RemovePolygon(int pPolygon)
{
    if (!IsPolygon(pPolygon))
        return -1;
    DiscardEdgeTables();
    const int lFirst = mPolygons[pPolygon].mFirst;
    const int lSize = mPolygons[pPolygon].mSize;

    for (int l = 0; l < GetLayerCount(); ++l)
        MakeMaterialsIndexToDirect(l);

    // The polygon's edges move to the first other polygon that holds the same side; the others go.
    KPqxArray<int> lRemovedEdges;
    const int *lVertices = mPolygonVertices.GetArray();
    for (int e = 0; e < mEdges.GetCount(); ++e) {
        const int v = mEdges[e];
        if (v < lFirst || v >= lFirst + lSize)
            continue;
        const int a = lVertices[v];
        const int b = lVertices[v + 1 < lFirst + lSize ? v + 1 : lFirst];
        bool lMoved = false;
        for (int q = 0; q < mPolygons.GetCount() && !lMoved; ++q) {
            const KPqxMeshPolygon &lOther = mPolygons[q];
            if (q == pPolygon || lOther.mSize == 0)
                continue;
            for (int n = 0; n < lOther.mSize; ++n) {
                const int lCorner = lOther.mFirst + n;
                const int lNext = lOther.mFirst + (n + 1) % lOther.mSize;
                if (MeshSameSide(lVertices[lCorner], lVertices[lNext], a, b)) {
                    mEdges[e] = lCorner;
                    lMoved = true;
                    break;
                }
            }
        }
        if (!lMoved)
            lRemovedEdges.Add(e);
    }
    for (int i = lRemovedEdges.GetCount() - 1; i >= 0; --i)
        mEdges.RemoveAt(lRemovedEdges[i]);

    // The runs are contiguous, so the polygon's vertices start after the sizes before it.
    int lStart = 0;
    for (int q = 0; q < pPolygon; ++q)
        lStart += mPolygons[q].mSize;

    for (int l = 0; l < GetLayerCount(); ++l) {
        KPqxLayerElement *lElements[48];
        int lCount = 0;
        MeshElementsInRemovalOrder(*GetLayer(l), lElements, lCount);
        for (int i = 0; i < lCount; ++i)
            RemoveElementItems(lElements[i], pPolygon, lStart, lSize, lRemovedEdges);
    }

    // The polygon vertices after the run move down in one block.
    const int lVertexCount = mPolygonVertices.GetCount();
    const int lRemoved = std::min(lSize, std::max(0, lVertexCount - lStart));
    if (lRemoved > 0) {
        int *lItems = mPolygonVertices.GetArray();
        std::memmove(lItems + lStart, lItems + lStart + lRemoved,
                     size_t(lVertexCount - lStart - lRemoved) * sizeof(int));
        mPolygonVertices.Truncate(lVertexCount - lRemoved);
    }
    mPolygons.RemoveAt(pPolygon);
    KPqxMeshPolygon *lPolygons = mPolygons.GetArray();
    for (int q = pPolygon; q < mPolygons.GetCount(); ++q)
        lPolygons[q].mFirst -= lSize;
    int *lEdges = mEdges.GetArray();
    for (int e = 0; e < mEdges.GetCount(); ++e)
        if (lEdges[e] >= lStart)
            lEdges[e] -= lSize;
    return pPolygon;
}

bool KPqxMesh::FindBadPolygons(KPqxArray<int> &outPolygons, bool pFirstOnly) const
{
    // Small polygons compare their pairs in place; a large one sorts a copy of its control points.
    constexpr int lPairwiseLimit = 64;
    KPqxArray<int> lSorted;
    const int *lVertices = mPolygonVertices.GetArray();
    for (int p = 0; p < mPolygons.GetCount(); ++p) {
        const KPqxMeshPolygon &lPolygon = mPolygons[p];
        const int *lRun = lVertices + lPolygon.mFirst;
        bool lRepeats = false;
        if (lPolygon.mSize <= lPairwiseLimit) {
            for (int i = 1; i < lPolygon.mSize && !lRepeats; ++i)
                for (int j = 0; j < i && !lRepeats; ++j)
                    lRepeats = lRun[i] == lRun[j];
        } else if (lSorted.SetCount(lPolygon.mSize)) {
            int *lCopy = lSorted.GetArray();
            std::memcpy(lCopy, lRun, size_t(lPolygon.mSize) * sizeof(int));
            std::sort(lCopy, lCopy + lPolygon.mSize);
            lRepeats = std::adjacent_find(lCopy, lCopy + lPolygon.mSize) != lCopy + lPolygon.mSize;
        }
        if (!lRepeats)
            continue;
        if (pFirstOnly)
            return true;
        outPolygons.Add(p);
    }
    return outPolygons.GetCount() > 0;
}

bool KPqxMesh::HasBadPolygons() const
{
    KPqxArray<int> lFound;
    return FindBadPolygons(lFound, true);
}

int KPqxMesh::RemoveBadPolygons()
{
    KPqxArray<int> lBad;
    FindBadPolygons(lBad, false);
    for (int i = lBad.GetCount() - 1; i >= 0; --i)
        RemovePolygon(lBad[i]);
    return lBad.GetCount();
}

} // namespace pqxsdk_2012_0
