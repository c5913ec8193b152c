// A mesh of several materials split into one mesh per material: each new mesh takes the
// polygons of its material in order, the control points they use (each once, numbered in the
// order they are met) and the values of its layer-0 elements, element by element and item by
// item through the arrays' own checked reads and writes.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Wide enough for an item of any value type an element array holds.
constexpr size_t cSplitItemBytes = 256;

enum class SplitCopyMode
{
    eNewPoint,      ///< a polygon vertex whose control point is new to the mesh
    eExistingPoint, ///< a polygon vertex on a control point the mesh has already
    ePolygon        ///< the polygon itself
};

/// One source element of layer 0 and its counterpart on a new mesh.
struct SplitElementPair
{
    const KPqxLayerElement *mFrom;
    KPqxLayerElement *mTo;
    bool mUserData;
};

/// The item of the source's direct array for the control point, polygon vertex or polygon,
/// or -1 when the mode copies nothing for this element.
int SplitSourceItem(const SplitElementPair &pPair, SplitCopyMode pMode, int pPoint, int pVertex, int pPolygon)
{
    const int lFrom = pPair.mFrom->GetMappingMode();
    if (lFrom != pPair.mTo->GetMappingMode())
        return -1;
    int lAt = -1;
    if (pMode == SplitCopyMode::eNewPoint && lFrom == KPqxLayerElement::eBY_VERTICE)
        lAt = pPoint;
    else if (pMode != SplitCopyMode::ePolygon && lFrom == KPqxLayerElement::eBY_POLYGON_VERTEX)
        lAt = pVertex;
    else if (pMode == SplitCopyMode::ePolygon && lFrom == KPqxLayerElement::eBY_POLYGON)
        lAt = pPolygon;
    if (lAt >= 0 && pPair.mFrom->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
        lAt = pPair.mFrom->GetIndexArray().GetAt(lAt);
    return lAt;
}

/// Appends source item i of one array to the other; the new item's position, or -1.
int SplitAppendItem(const KPqxLayerElementArray &pFrom, KPqxLayerElementArray &pTo, int pItem)
{
    alignas(16) unsigned char lItem[cSplitItemBytes] = {};
    if (KPqxLayerElementItemSize(pFrom.GetValueType()) > sizeof lItem)
        return -1;
    pFrom.GetAt(pItem, lItem, pFrom.GetValueType());
    return pTo.Add(lItem, pFrom.GetValueType());
}

void SplitCopyValue(const SplitElementPair &pPair, SplitCopyMode pMode, int pPoint, int pVertex, int pPolygon)
{
    const int lItem = SplitSourceItem(pPair, pMode, pPoint, pVertex, pPolygon);
    if (lItem < 0)
        return;
    const int lReference = pPair.mTo->GetReferenceMode();
    const bool lIndexed = lReference == KPqxLayerElement::eINDEX || lReference == KPqxLayerElement::eINDEX_TO_DIRECT;
    if (!pPair.mUserData) {
        const int lNew = SplitAppendItem(pPair.mFrom->GetDirectArray(), pPair.mTo->GetDirectArray(), lItem);
        if (lIndexed && lNew >= 0)
            pPair.mTo->GetIndexArray().Add(lNew);
        return;
    }
    const auto &lFrom = static_cast<const KPqxLayerElementUserData &>(*pPair.mFrom);
    const auto &lTo = static_cast<const KPqxLayerElementUserData &>(*pPair.mTo);
    for (int c = 0; c < lFrom.GetDirectArrayCount(); ++c) {
        const EPqxType lType = lFrom.GetColumnType(c).GetType();
        if (lType != ePqxBool && lType != ePqxInt && lType != ePqxFloat && lType != ePqxDouble)
            continue;
        const KPqxLayerElementArray *lFromColumn = lFrom.GetDirectArrayVoid(c);
        KPqxLayerElementArray *lToColumn = lTo.GetDirectArrayVoid(c);
        if (!lFromColumn || !lToColumn)
            continue;
        // The position goes to the index array once per column copied.
        const int lNew = SplitAppendItem(*lFromColumn, *lToColumn, lItem);
        if (lIndexed && lNew >= 0)
            pPair.mTo->GetIndexArray().Add(lNew);
    }
}

/// The element's name, modes and kind on the new mesh, empty.
template <typename T>
T *SplitShapedLike(const T &pSource, KPqxMesh &pMesh)
{
    T *lElement = T::Create(&pMesh, pSource.GetName().BufferConst());
    if (lElement) {
        lElement->SetMappingMode(pSource.GetMappingMode());
        lElement->SetReferenceMode(pSource.GetReferenceMode());
    }
    return lElement;
}

KPqxLayerElementUserData *SplitUserDataLike(const KPqxLayerElementUserData &pSource, KPqxMesh &pMesh)
{
    KPqxArray<KPqxDataType> lTypes;
    KPqxArray<const char *> lNames;
    for (int c = 0; c < pSource.GetDirectArrayCount(); ++c) {
        lTypes.Add(pSource.GetColumnType(c));
        lNames.Add(pSource.GetColumnName(c));
    }
    KPqxLayerElementUserData *lElement =
        KPqxLayerElementUserData::Create(&pMesh, pSource.GetName().BufferConst(), pSource.GetId(), lTypes, lNames);
    if (lElement) {
        lElement->SetMappingMode(pSource.GetMappingMode());
        lElement->SetReferenceMode(pSource.GetReferenceMode());
        lElement->GetIndexArray().Clear();
        lElement->ResizeColumns(0);
    }
    return lElement;
}

/// Layer 0 of the new mesh with elements shaped like the source's layer 0, and a material
/// element all same on the slot; the pairs the values are copied through.
std::vector<SplitElementPair> SplitPrepareLayer(const KPqxLayer *pSource, KPqxMesh &pMesh, int pSlot)
{
    if (pMesh.GetLayerCount() == 0)
        pMesh.CreateLayer();
    KPqxLayer *lLayer = pMesh.GetLayer(0);
    std::vector<SplitElementPair> lPairs;
    if (!lLayer)
        return lPairs;
    KPqxLayerElementMaterial *lMaterials = nullptr;
    if (pSource) {
        if (const KPqxLayerElementNormal *lFrom = pSource->GetNormals()) {
            lLayer->SetNormals(SplitShapedLike(*lFrom, pMesh));
            lPairs.push_back({lFrom, lLayer->GetNormals(), false});
        }
        if (const KPqxLayerElementMaterial *lFrom = pSource->GetMaterials())
            lMaterials = SplitShapedLike(*lFrom, pMesh);
        if (const KPqxLayerElementVertexColor *lFrom = pSource->GetVertexColors()) {
            lLayer->SetVertexColors(SplitShapedLike(*lFrom, pMesh));
            lPairs.push_back({lFrom, lLayer->GetVertexColors(), false});
        }
        if (const KPqxLayerElementUserData *lFrom = pSource->GetUserData()) {
            lLayer->SetUserData(SplitUserDataLike(*lFrom, pMesh));
            lPairs.push_back({lFrom, lLayer->GetUserData(), true});
        }
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            if (const KPqxLayerElementUV *lFrom = pSource->GetUVs(t)) {
                lLayer->SetUVs(SplitShapedLike(*lFrom, pMesh), t);
                lPairs.push_back({lFrom, lLayer->GetUVs(t), false});
            }
    }
    // Every new mesh gets its material, also when the source's materials are on another layer.
    if (!lMaterials)
        lMaterials = KPqxLayerElementMaterial::Create(&pMesh, "");
    if (lMaterials) {
        lMaterials->SetMappingMode(KPqxLayerElement::eALL_SAME);
        lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lMaterials->GetIndexArray().Clear();
        lMaterials->GetIndexArray().Add(pSlot);
        lLayer->SetMaterials(lMaterials);
    }
    std::erase_if(lPairs, [](const SplitElementPair &pPair) { return pPair.mTo == nullptr; });
    return lPairs;
}

/// A new mesh of the split, with its map from source to own control points.
struct SplitPart
{
    KPqxMesh *mMesh = nullptr;
    std::map<int, int> mPoints;
    std::vector<SplitElementPair> mPairs;
};

} // namespace

bool KPqxGeometryConverter::SplitMeshByMaterial(KPqxMesh *pMesh)
{
    KPqxNode *lNode = pMesh ? pMesh->GetNode(0) : nullptr;
    if (!lNode)
        return false;
    int lSlots = lNode->GetMaterialCount();
    // The materials are read from the mesh's own layers.
    if (pMesh->GetLayerCountOfType(KPqxLayerElement::eMATERIAL) >= 2)
        return false;
    const KPqxLayer *lMaterialLayer = pMesh->GetLayerOfType(0, KPqxLayerElement::eMATERIAL);
    const KPqxLayerElementMaterial *lMaterials = lMaterialLayer ? lMaterialLayer->GetMaterials() : nullptr;
    if (!lMaterials || lMaterials->GetMappingMode() != KPqxLayerElement::eBY_POLYGON)
        return true;
    const KPqxLayerElementArrayTemplate<int> &lIndices = lMaterials->GetIndexArray();
    const int lIndexCount = lIndices.GetCount();
    const int lPolygons = pMesh->GetPolygonCount();
    // A polygon beyond the indices has no material at all: it goes nowhere.
    const auto lMaterialOf = [&](int pPolygon) { return pPolygon < lIndexCount ? lIndices.GetAt(pPolygon) : INT_MIN; };
    for (int p = 0; p < lPolygons; ++p)
        if (lMaterialOf(p) == -1) {
            ++lSlots;
            break;
        }
    if (lSlots <= 1)
        return true;
    const int lWithoutMaterial = lSlots > lNode->GetMaterialCount() ? lSlots - 1 : -1;

    const char *lNodeName = lNode->GetName();
    const KPqxLayer *lSourceLayer = pMesh->GetLayer(0);
    std::vector<SplitPart> lParts(static_cast<size_t>(lSlots));
    for (int i = 0; i < lSlots; ++i) {
        const std::string lName = std::string(lNodeName ? lNodeName : "") + "_" + std::to_string(i);
        SplitPart &lPart = lParts[size_t(i)];
        lPart.mMesh = KPqxMesh::Create(mManager, lName.c_str());
        if (!lPart.mMesh)
            return false;
        for (int n = 0; n < pMesh->GetNodeCount(); ++n)
            if (KPqxNode *lHolder = pMesh->GetNode(n))
                lHolder->AddNodeAttribute(lPart.mMesh);
        lPart.mPairs = SplitPrepareLayer(lSourceLayer, *lPart.mMesh, i);
    }

    const int lPoints = pMesh->GetControlPointsCount();
    const KPqxVector4 *lPositions = pMesh->GetControlPoints();
    const int *lVertices = pMesh->GetPolygonVertices();
    for (int p = 0; p < lPolygons; ++p) {
        const int lMaterial = lMaterialOf(p);
        const int lSlot = lMaterial == -1 ? lWithoutMaterial : lMaterial;
        // Materials the node does not have have no mesh to go to.
        if (lSlot < 0 || lSlot >= lSlots || (lMaterial != -1 && lSlot >= lNode->GetMaterialCount()))
            continue;
        const int lFirst = pMesh->GetPolygonVertexStart(p);
        const int lSize = pMesh->GetPolygonSize(p);
        bool lNamesPoints = lFirst >= 0 && lSize >= 0;
        for (int k = 0; lNamesPoints && k < lSize; ++k)
            lNamesPoints = lVertices[lFirst + k] >= 0 && lVertices[lFirst + k] < lPoints;
        // A polygon vertex naming no control point has no position to carry.
        if (!lNamesPoints)
            continue;
        SplitPart &lPart = lParts[size_t(lSlot)];
        lPart.mMesh->BeginPolygon(-1, -1, -1, false);
        for (int k = 0; k < lSize; ++k) {
            const int lVertex = lFirst + k;
            const int lPoint = lVertices[lVertex];
            const auto [lAt, lNew] = lPart.mPoints.try_emplace(lPoint, lPart.mMesh->GetControlPointsCount());
            if (lNew)
                lPart.mMesh->SetControlPointAt(lPositions[lPoint], lAt->second);
            lPart.mMesh->AddPolygon(lAt->second);
            for (const SplitElementPair &lPair : lPart.mPairs)
                SplitCopyValue(lPair, lNew ? SplitCopyMode::eNewPoint : SplitCopyMode::eExistingPoint, lPoint, lVertex, p);
        }
        lPart.mMesh->EndPolygon();
        for (const SplitElementPair &lPair : lPart.mPairs)
            SplitCopyValue(lPair, SplitCopyMode::ePolygon, -1, -1, p);
    }
    return true;
}

bool KPqxGeometryConverter::SplitSceneMeshesByMaterial(KPqxScene &pScene)
{
    // The list first: the split adds meshes to the scene while it runs.
    std::vector<KPqxMesh *> lMeshes;
    for (int i = 0; i < pScene.RootProperty.GetSrcObjectCount<KPqxMesh>(); ++i)
        lMeshes.push_back(pScene.RootProperty.GetSrcObject<KPqxMesh>(i));
    bool lAll = true;
    for (KPqxMesh *lMesh : lMeshes)
        lAll = SplitMeshByMaterial(lMesh) && lAll;
    return lAll;
}

} // namespace pqxsdk_2012_0
