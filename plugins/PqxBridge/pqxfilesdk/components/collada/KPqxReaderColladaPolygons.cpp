// The COLLADA reader's polygons: the "triangles", "polylist" and "polygons" of a mesh become its
// polygons, their inputs layer elements mapped by polygon vertex, and their material symbols
// per-polygon material indices. Index lists come from an outside file: every index of a polygon
// is checked against what it names before the polygon is made.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeIndexList.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeSource.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Offsets beyond this make no sense for a real primitive and would only make each polygon
// vertex a long run of ignored integers; layer sets beyond the other bound would make that
// many layers.
constexpr int cDaeMaxInputOffset = 1024;
constexpr int cDaeMaxInputSet = 64;

// One input of a primitive other than VERTEX: its offset, the pending index list its indices
// join (-1: they are stepped over) and the count of items they may name.
struct DaeInputColumn
{
    int mOffset = 0;
    int mPending = -1;
    int mLimit = 0;
};

// The indices read for one layer element's index array, appended when the mesh is read.
struct DaePendingIndices
{
    KPqxLayerElementArrayTemplate<int> *mArray = nullptr;
    std::vector<int> mIndices;
};

void DaeAppendIndices(const DaePendingIndices &pPending)
{
    if (pPending.mIndices.empty())
        return;
    KPqxLayerElementArrayTemplate<int> &lArray = *pPending.mArray;
    const int64_t lBefore = std::max(lArray.GetCount(), 0);
    const int64_t lTotal = lBefore + int64_t(pPending.mIndices.size());
    if (lTotal > INT32_MAX)
        return;
    lArray.SetCount(int(lTotal));
    if (lArray.GetCount() != lTotal)
        return;
    int *lItems = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    if (!lItems)
        return;
    std::copy(pPending.mIndices.begin(), pPending.mIndices.end(), lItems + lBefore);
    void *lBuffer = lItems;
    lArray.Release(&lBuffer);
}

std::set<KString> DaeInputSemantics(const xmlNode *pPrimitive)
{
    std::set<KString> lSemantics;
    for (xmlNode *lInput = DaeFindChild(pPrimitive, "input"); lInput; lInput = DaeFindChild(pPrimitive, "input", lInput))
        lSemantics.insert(DaeGetAttribute(lInput, "semantic"));
    return lSemantics;
}

// Reads one polygon vertex, the stride integers of its group; false, nothing kept, when the
// list ends before the group does.
bool DaeReadCorner(DaeIndexList &pList, int64_t pStride, std::vector<int> &ioCorners)
{
    const size_t lStart = ioCorners.size();
    for (int64_t i = 0; i < pStride; ++i) {
        int lIndex = 0;
        if (!pList.Next(lIndex)) {
            ioCorners.resize(lStart);
            return false;
        }
        ioCorners.push_back(lIndex);
    }
    return true;
}

// The polygons of one primitive as they are read: each is checked, then made or dropped.
class DaePolygonBuilder
{
public:
    DaePolygonBuilder(KPqxMesh *pMesh, int pMaterial, int64_t pStride, int64_t pVertexOffset,
                      const std::vector<DaeInputColumn> &pColumns, std::vector<DaePendingIndices> &pPending)
        : mMesh(pMesh)
        , mMaterial(pMaterial)
        , mStride(pStride)
        , mVertexOffset(pVertexOffset)
        , mColumns(pColumns)
        , mPending(pPending)
        , mPoints(pMesh->GetControlPointsCount())
    {
    }

    bool ReadCorner(DaeIndexList &pList) { return DaeReadCorner(pList, mStride, mCorners); }
    int64_t GetCornerCount() const { return int64_t(mCorners.size()) / mStride; }

    /// Makes the polygon of the corners read since the last one, when it has three corners at
    /// least and every index names an item of its source; counts one dropped otherwise.
    void EndPolygon()
    {
        const int64_t lCount = GetCornerCount();
        if (lCount >= 3) {
            if (IndicesInRange(lCount))
                MakePolygon(lCount);
            else
                ++mDropped;
        }
        mCorners.clear();
    }
    int GetDroppedCount() const { return mDropped; }

private:
    bool IndicesInRange(int64_t pCount) const
    {
        for (int64_t c = 0; c < pCount; ++c) {
            const int *lGroup = &mCorners[size_t(c * mStride)];
            if (lGroup[mVertexOffset] < 0 || lGroup[mVertexOffset] >= mPoints)
                return false;
            for (const DaeInputColumn &lColumn : mColumns)
                if (lColumn.mPending >= 0 && (lGroup[lColumn.mOffset] < 0 || lGroup[lColumn.mOffset] >= lColumn.mLimit))
                    return false;
        }
        return true;
    }
    void MakePolygon(int64_t pCount)
    {
        mMesh->BeginPolygon(mMaterial, -1, -1, false);
        for (int64_t c = 0; c < pCount; ++c) {
            const int *lGroup = &mCorners[size_t(c * mStride)];
            mMesh->AddPolygon(lGroup[mVertexOffset]);
            for (const DaeInputColumn &lColumn : mColumns)
                if (lColumn.mPending >= 0)
                    mPending[size_t(lColumn.mPending)].mIndices.push_back(lGroup[lColumn.mOffset]);
        }
        mMesh->EndPolygon();
    }

    KPqxMesh *mMesh;
    int mMaterial;
    int64_t mStride;
    int64_t mVertexOffset;
    const std::vector<DaeInputColumn> &mColumns;
    std::vector<DaePendingIndices> &mPending;
    int mPoints;
    std::vector<int> mCorners;
    int mDropped = 0;
};

void DaeReadPrimitivePolygons(const xmlNode *pPrimitive, DaePolygonBuilder &pBuilder)
{
    const xmlNode *lCounts = DaeFindChild(pPrimitive, "vcount");
    for (xmlNode *lIndices = DaeFindChild(pPrimitive, "p"); lIndices; lIndices = DaeFindChild(pPrimitive, "p", lIndices)) {
        DaeIndexList lList(lIndices);
        if (DaeIsElement(pPrimitive, "triangles")) {
            while (pBuilder.ReadCorner(lList))
                if (pBuilder.GetCornerCount() == 3)
                    pBuilder.EndPolygon();
        } else if (DaeIsElement(pPrimitive, "polylist")) {
            // The polygon sizes are read from their start for every "p".
            DaeIndexList lSizes(lCounts);
            bool lMore = true;
            for (int lSize = 0; lMore && lSizes.Next(lSize);) {
                while (pBuilder.GetCornerCount() < lSize && (lMore = pBuilder.ReadCorner(lList)))
                    ;
                pBuilder.EndPolygon();
            }
        } else {
            while (pBuilder.ReadCorner(lList))
                ;
        }
        pBuilder.EndPolygon();
    }
}

// The layer element of the kind in the layer, made when missing.
KPqxLayerElement *DaeLayerElementFor(KPqxLayer *pLayer, int pType)
{
    KPqxLayerElement *lElement = pLayer->GetLayerElementOfType(pType);
    return lElement ? lElement : pLayer->CreateLayerElementOfType(pType);
}

} // namespace

bool KPqxReaderCollada::ReadPolygons(xmlNode *pMeshElement, KPqxMesh *pMesh, const SymbolList &pSymbols)
{
    static const std::set<KString> cPrimitiveNames = {"polygons", "polylist", "triangles"};
    KPqxArray<void *> lPrimitives;
    DaeCollectChildrenNamedIn(pMeshElement, cPrimitiveNames, lPrimitives);
    const int lPrimitiveCount = lPrimitives.GetCount();
    if (lPrimitiveCount == 0)
        return true;
    int64_t lPolygonTotal = 0;
    for (int i = 0; i < lPrimitiveCount; ++i) {
        int lCount = 0;
        DaeGetIntAttribute(static_cast<xmlNode *>(lPrimitives[i]), "count", lCount);
        lPolygonTotal += lCount;
    }
    if (lPolygonTotal == 0)
        return false;

    const KString lGeometryId = DaeGetAttribute(pMeshElement->parent, "id");
    // With several primitives only the semantics all of them have become layer elements.
    std::set<KString> lCommon;
    if (lPrimitiveCount > 1) {
        lCommon = DaeInputSemantics(static_cast<xmlNode *>(lPrimitives[0]));
        for (int i = 1; i < lPrimitiveCount; ++i) {
            const std::set<KString> lSemantics = DaeInputSemantics(static_cast<xmlNode *>(lPrimitives[i]));
            std::erase_if(lCommon, [&](const KString &pSemantic) { return !lSemantics.count(pSemantic); });
        }
    }

    std::vector<DaePendingIndices> lPending;
    int lOffset = 0;
    int lDropped = 0;
    for (int i = 0; i < lPrimitiveCount; ++i) {
        xmlNode *lPrimitive = static_cast<xmlNode *>(lPrimitives[i]);
        int lCount = 0;
        DaeGetIntAttribute(lPrimitive, "count", lCount);

        int lMaterial = -1;
        if (!pSymbols.empty()) {
            KPqxLayer *lLayer0 = pMesh->GetLayer(0);
            KPqxLayerElementMaterial *lMaterials = lLayer0 ? lLayer0->GetMaterials() : nullptr;
            if (lLayer0 && !lMaterials && (lMaterials = KPqxLayerElementMaterial::Create(pMesh, ""))) {
                lLayer0->SetMaterials(lMaterials);
                lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
                if (lPrimitiveCount == 1 || pSymbols.size() == 1) {
                    lMaterials->SetMappingMode(KPqxLayerElement::eALL_SAME);
                    lMaterials->GetIndexArray().Add(0);
                } else {
                    lMaterials->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
                }
            }
            if (pSymbols.size() > 1) {
                const KString lSymbol = DaeGetAttribute(lPrimitive, "material");
                const auto lFound = std::find(pSymbols.begin(), pSymbols.end(), lSymbol);
                lMaterial = lFound == pSymbols.end() ? -1 : int(lFound - pSymbols.begin());
                if (lMaterials && lMaterials->GetMappingMode() == KPqxLayerElement::eALL_SAME && lMaterial != -1 &&
                    lCount > 0)
                    lMaterials->GetIndexArray().SetAt(0, lMaterial);
            }
        }

        std::vector<DaeInputColumn> lColumns;
        int64_t lVertexOffset = -1;
        int lHighest = 0;
        for (xmlNode *lInput = DaeFindChild(lPrimitive, "input"); lInput; lInput = DaeFindChild(lPrimitive, "input", lInput)) {
            const KString lSemantic = DaeGetAttribute(lInput, "semantic");
            // An input without offset keeps the one of the input before it.
            DaeGetIntAttribute(lInput, "offset", lOffset);
            if (lOffset < 0 || lOffset > cDaeMaxInputOffset) {
                ReportError(KString("Invalid input offset in mesh ") + lGeometryId);
                return false;
            }
            lHighest = std::max(lHighest, lOffset);
            if (lSemantic == "VERTEX") {
                lVertexOffset = lOffset;
                continue;
            }
            DaeInputColumn lColumn;
            lColumn.mOffset = lOffset;
            DaeLayerElementKind lKind;
            DaeSemanticToLayerElement(lKind, lSemantic);
            if (lKind.mLayerElementType == 0 || (lPrimitiveCount > 1 && !lCommon.count(lSemantic))) {
                lColumns.push_back(lColumn);
                continue;
            }
            int lSet = 0;
            DaeGetIntAttribute(lInput, "set", lSet);
            if (lSet < 0 || lSet > cDaeMaxInputSet) {
                ReportError(KString("Input set ") + KString(lSet) + " is not supported (mesh " + lGeometryId + ")");
                lColumns.push_back(lColumn);
                continue;
            }
            while (pMesh->GetLayerCount() <= lSet && pMesh->CreateLayer() >= 0)
                ;
            const KString lFragment = DaeGetSourceId(lInput);
            const xmlNode *lSource = DaeFindChildByAttribute(pMeshElement, "id", lFragment.BufferConst());
            if (!lSource) {
                ReportError(KString("source") + " \"" + lFragment + "\" not found as <" + "source" + "> for <input>");
                return false;
            }
            KPqxLayer *lLayer = pMesh->GetLayer(lSet);
            KPqxLayerElement *lElement = lLayer ? DaeLayerElementFor(lLayer, lKind.mLayerElementType) : nullptr;
            KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
            if (lKind.mLayerElementType == KPqxLayerElement::eUV)
                lIndices = DaeFillUVElement(lElement, lSource, lKind.mComponentCount);
            else if (lKind.mLayerElementType == KPqxLayerElement::eVERTEX_COLOR)
                lIndices = DaeFillColorElement(lElement, lSource, lKind.mComponentCount);
            else
                lIndices = DaeFillVectorElement(lElement, lSource, lKind.mComponentCount);
            if (lIndices) {
                const auto lSame = std::find_if(lPending.begin(), lPending.end(),
                                                [&](const DaePendingIndices &pEntry) { return pEntry.mArray == lIndices; });
                lColumn.mPending = int(lSame - lPending.begin());
                if (lSame == lPending.end())
                    lPending.push_back({lIndices, {}});
                lColumn.mLimit = std::max(lElement->GetDirectArray().GetCount(), 0);
            }
            lColumns.push_back(lColumn);
        }
        std::stable_sort(lColumns.begin(), lColumns.end(),
                         [](const DaeInputColumn &a, const DaeInputColumn &b) { return a.mOffset < b.mOffset; });
        if (lVertexOffset < 0) {
            ReportError(KString("No vertices defined in mesh ") + lGeometryId);
            return false;
        }

        DaePolygonBuilder lBuilder(pMesh, lMaterial, int64_t(lHighest) + 1, lVertexOffset, lColumns, lPending);
        DaeReadPrimitivePolygons(lPrimitive, lBuilder);
        lDropped += lBuilder.GetDroppedCount();
    }
    for (const DaePendingIndices &lEntry : lPending)
        DaeAppendIndices(lEntry);
    if (lDropped > 0)
        ReportError(KString("Mesh ") + lGeometryId + ": " + KString(lDropped) +
                    " polygons with indices outside their sources were dropped.");
    return true;
}

} // namespace pqxsdk_2012_0
