/*
 * Gets a mesh copy ready to receive triangles while the source stays readable for the remaps. The
 * constructor works in a fixed order: it marks the polygons that can be cut, gives a direct
 * material element an index array, copies the source with its replaceable arrays parked, converts
 * the copy's edge smoothing and pairs the elements. A caller then sizes the result through Prepare
 * and walks Pairs, whose function pointers carry the concrete element type. Finish, which the
 * destructor also runs, undoes the material change on the source and destroys the temporary
 * smoothing, so pairs that read that smoothing must not be used after it.
 */
#include "geometryconversion/meshtriangulation/KPqxTriangulationElements.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

template <typename Element>
void KPqxRemapCorners(KPqxLayerElement &pTo, const KPqxLayerElement &pFrom, int pSize, int pFirst, int pPolygon,
                      const int *pCorners, int pOutVertex, int pOutPolygon)
{
    static_cast<Element &>(pTo).RemapByCornerPositions(static_cast<const Element &>(pFrom), pSize, pFirst, pPolygon,
                                                       pCorners, pOutVertex, pOutPolygon);
}

template <typename Element>
void KPqxRemapPoints(KPqxLayerElement &pTo, const KPqxLayerElement &pFrom, int pSize, int pFirst, int pPolygon,
                     const int *pCornerPoints, const int *pSourceVertices, int pOutVertex, int pOutPolygon,
                     int pTriangles)
{
    static_cast<Element &>(pTo).RemapByControlPoints(static_cast<const Element &>(pFrom), pSize, pFirst, pPolygon,
                                                     pCornerPoints, pSourceVertices, pOutVertex, pOutPolygon,
                                                     pTriangles);
}

template <typename Element>
void KPqxPrepareElement(KPqxLayerElement &pElement, int pPolygonVertices, int pPolygons)
{
    static_cast<Element &>(pElement).PrepareTriangulation(pPolygonVertices, pPolygons, true);
}

// Fixes the element type once, so that one list can hold pairs of different types and still reach
// the typed calls. The casts behind the pointers are unchecked: Element has to be the real type of
// both pointers, which callers ensure by naming the type that matches the layer getter.
template <typename Element>
KPqxTriangulationPair KPqxPairOf(KPqxLayerElement *pTo, const KPqxLayerElement *pFrom)
{
    return {pTo, pFrom, &KPqxRemapCorners<Element>, &KPqxRemapPoints<Element>, &KPqxPrepareElement<Element>};
}

/// How many items an element holds for its mapping on the mesh.
int KPqxItemCountOfMapping(const KPqxMesh &pMesh, int pMapping)
{
    switch (pMapping) {
    case KPqxLayerElement::eBY_VERTICE: return pMesh.GetControlPointsCount();
    case KPqxLayerElement::eBY_POLYGON_VERTEX: return pMesh.GetPolygonVertexCount();
    case KPqxLayerElement::eBY_POLYGON: return pMesh.GetPolygonCount();
    case KPqxLayerElement::eBY_EDGE: return pMesh.GetEdgeCount();
    case KPqxLayerElement::eALL_SAME: return 1;
    // Any other mapping counts as empty, so a material element mapped that way gets an index array
    // without entries.
    default: return 0;
    }
}

bool KPqxPolygonIsCuttable(const KPqxMesh &pMesh, int pPolygon)
{
    const int lSize = pMesh.GetPolygonSize(pPolygon);
    // With fewer than three vertices, size - 2 would be zero or negative and would distort the sum
    // in KeptTriangleCount.
    if (lSize < 3)
        return false;
    const int *lVertices = pMesh.GetPolygonVertices();
    const int lFirst = pMesh.GetPolygonVertexStart(pPolygon);
    const int lPoints = pMesh.GetControlPointsCount();
    // One vertex index that is negative or past the last control point rejects the whole polygon,
    // so a kept polygon's indices can serve as subscripts into the control points.
    for (int k = 0; k < lSize; ++k)
        if (lVertices[lFirst + k] < 0 || lVertices[lFirst + k] >= lPoints)
            return false;
    return true;
}

} // namespace

KPqxTriangulationRun::KPqxTriangulationRun(KPqxGeometryConverter &pConverter, KPqxSdkManager *pManager,
                                           const KPqxMesh &pSource)
    : mSource(pSource)
{
    // Filled before the result is made, so IsKept and KeptTriangleCount also answer when there is
    // no manager or the creation fails.
    mKept.resize(size_t(pSource.GetPolygonCount()));
    for (int p = 0; p < pSource.GetPolygonCount(); ++p)
        mKept[size_t(p)] = KPqxPolygonIsCuttable(pSource, p) ? 1 : 0;
    // This has to come before the items are set aside: the element is index-to-direct by then, so
    // its index array is parked and its direct materials are left for the copy. The result's
    // material element also starts out in the switched mode.
    SwitchSourceMaterials();
    mResult = pManager ? KPqxMesh::Create(pManager, "") : nullptr;
    // Without a result there are no pairs and Prepare must not be called, but the source's
    // material element stays switched until Finish.
    if (!mResult)
        return;
    SetAsideReplacedSourceItems();
    mResult->Copy(pSource);
    // The source needs its items back at once, because the remaps later read them through the
    // pairs.
    RestoreSourceItems();
    // Runs before the pairing, which looks up the converted smoothing by layer.
    ConvertResultSmoothing(pConverter);
    PairElements();
}

// A kept quad and a kept pentagon give 2 + 3 = 5; a polygon with two vertices adds nothing. The
// sum is 64 bits wide, so many large polygons do not overflow it.
long long KPqxTriangulationRun::KeptTriangleCount() const
{
    long long lTriangles = 0;
    for (int p = 0; p < mSource.GetPolygonCount(); ++p)
        if (IsKept(p))
            lTriangles += mSource.GetPolygonSize(p) - 2;
    return lTriangles;
}

KPqxTriangulationRun::~KPqxTriangulationRun()
{
    // Does nothing when the caller has already finished the run. The result is not destroyed here
    // and outlives this object.
    Finish();
}

void KPqxTriangulationRun::SwitchSourceMaterials()
{
    for (int l = 0; l < mSource.GetLayerCount(); ++l) {
        KPqxLayerElementMaterial *lMaterials = mSource.GetLayer(l)->GetMaterials();
        if (!lMaterials || lMaterials->GetReferenceMode() != KPqxLayerElement::eDIRECT)
            continue;
        // The run reads materials through indices 0, 1, 2, ...; the source gets its own
        // index array back afterwards.
        mSavedMaterialIndices = lMaterials->GetIndexArray();
        KPqxLayerElementArrayTemplate<int> &lIndices = lMaterials->GetIndexArray();
        // The index array needs one entry for each mapped item: a by-polygon element on four
        // polygons gets 0, 1, 2, 3. Entry i names direct item i, so every lookup gives the same
        // material as before the switch.
        const int lCount = KPqxItemCountOfMapping(mSource, lMaterials->GetMappingMode());
        lIndices.Clear();
        lIndices.Resize(lCount);
        for (int i = 0; i < lCount; ++i)
            lIndices.SetAt(i, i);
        lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        mSwitchedMaterial = lMaterials;
        // There is room for one saved index array, so the search ends at the first element
        // switched.
        return;
    }
}

void KPqxTriangulationRun::SetAsideReplacedSourceItems()
{
    // The preparation empties and re-sizes the mapped array of each element it prepares; the
    // smoothing stays, since its conversion reads the copy.
    const auto lSetAside = [&](const KPqxLayerElement *pElement) {
        if (!pElement)
            return;
        const int lMapping = pElement->GetMappingMode(), lReference = pElement->GetReferenceMode();
        // Elements mapped by control point, by edge or as all-same keep their items in place, and
        // the copy takes them along.
        if (lMapping != KPqxLayerElement::eBY_POLYGON_VERTEX && lMapping != KPqxLayerElement::eBY_POLYGON)
            return;
        KPqxLayerElementArray *lArray = nullptr;
        // The mapped array is the one with an entry for each corner or polygon: the direct array
        // for direct elements, the index array for indexed ones. The direct values behind an index
        // array are not parked.
        if (lReference == KPqxLayerElement::eDIRECT)
            lArray = &pElement->GetDirectArray();
        else if (lReference == KPqxLayerElement::eINDEX || lReference == KPqxLayerElement::eINDEX_TO_DIRECT)
            lArray = &pElement->GetIndexArray();
        if (!lArray || !lArray->GetStorage())
            return;
        auto lBlock = std::make_unique<KPqxLayerElementArrayStorage>(lArray->GetStorage()->GetItemSize());
        // Only a successful exchange is recorded, so the restore swaps back exactly the arrays
        // that were swapped out.
        if (lArray->ExchangeBlock(*lBlock))
            mAside.emplace_back(lArray, std::move(lBlock));
    };
    for (int l = 0; l < mSource.GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = mSource.GetLayer(l);
        lSetAside(lLayer->GetNormals());
        lSetAside(lLayer->GetBinormals());
        lSetAside(lLayer->GetTangents());
        lSetAside(lLayer->GetMaterials());
        lSetAside(lLayer->GetPolygonGroups());
        lSetAside(lLayer->GetVertexColors());
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            lSetAside(lLayer->GetTextures(t));
            lSetAside(lLayer->GetUVs(t));
        }
    }
}

// An array visited twice has its items in the first block and the emptied state in the second.
// Undoing the second exchange and then the first returns the items; the other order would leave
// them in a block that the clearing destroys.
void KPqxTriangulationRun::RestoreSourceItems()
{
    // Last first, so that an array met twice gets its own items back.
    for (auto lAside = mAside.rbegin(); lAside != mAside.rend(); ++lAside)
        lAside->first->ExchangeBlock(*lAside->second);
    mAside.clear();
}

void KPqxTriangulationRun::ConvertResultSmoothing(KPqxGeometryConverter &pConverter)
{
    // Asked of the source, because the conversion below may already have added edges to the
    // result.
    const bool lHadEdges = mSource.GetEdgeCount() > 0;
    mConvertedSmoothing.assign(size_t(mResult->GetLayerCount()), nullptr);
    const int lSmoothingLayers = mResult->GetLayerCountOfType(KPqxLayerElement::eSMOOTHING);
    for (int n = 0; n < lSmoothingLayers; ++n) {
        // When nothing is converted the layer's entry stays null, and PairElements falls back to
        // the source's own smoothing.
        if (!pConverter.PolygonSmoothingFromEdges(*mResult, n))
            continue;
        // n counts only layers that have smoothing, while the list is indexed by real layer. If
        // layer 2 alone has smoothing, n = 0 gives lLayer = 2.
        const int lLayer = mResult->GetLayerIndexOfType(n, KPqxLayerElement::eSMOOTHING);
        const KPqxLayerElementSmoothing *lGroups = mResult->GetLayer(lLayer)->GetSmoothing();
        KPqxLayerElementSmoothing *lCopy = KPqxLayerElementSmoothing::Create(mResult, "");
        if (lCopy)
            static_cast<KPqxLayerElementTemplate<int> &>(*lCopy) = *lGroups;
        mConvertedSmoothing[size_t(lLayer)] = lCopy;
    }
    // The conversion builds edges where the mesh had none; a source without edges gives a
    // result without them.
    if (!lHadEdges)
        mResult->SetEdgeCount(0);
}

void KPqxTriangulationRun::PairElements()
{
    using Element = KPqxLayerElement;
    const int lLayers = std::min(mResult->GetLayerCount(), mSource.GetLayerCount());
    for (int l = 0; l < lLayers; ++l) {
        const KPqxLayer *lTo = mResult->GetLayer(l);
        const KPqxLayer *lFrom = mSource.GetLayer(l);
        // An element missing on either side yields no pair, so neither pointer in a stored pair is
        // null.
        const auto lAdd = [&](auto pMaker, Element *pTo, const Element *pFrom) {
            if (pTo && pFrom)
                mPairs.push_back(pMaker(pTo, pFrom));
        };
        lAdd(KPqxPairOf<KPqxLayerElementNormal>, lTo->GetNormals(), lFrom->GetNormals());
        lAdd(KPqxPairOf<KPqxLayerElementBinormal>, lTo->GetBinormals(), lFrom->GetBinormals());
        lAdd(KPqxPairOf<KPqxLayerElementTangent>, lTo->GetTangents(), lFrom->GetTangents());
        lAdd(KPqxPairOf<KPqxLayerElementMaterial>, lTo->GetMaterials(), lFrom->GetMaterials());
        lAdd(KPqxPairOf<KPqxLayerElementPolygonGroup>, lTo->GetPolygonGroups(), lFrom->GetPolygonGroups());
        lAdd(KPqxPairOf<KPqxLayerElementVertexColor>, lTo->GetVertexColors(), lFrom->GetVertexColors());
        // In range, since l stays below the result's layer count, which is the size given to this
        // list.
        const Element *lSmoothingFrom = mConvertedSmoothing[size_t(l)];
        lAdd(KPqxPairOf<KPqxLayerElementSmoothing>, lTo->GetSmoothing(),
             lSmoothingFrom ? lSmoothingFrom : lFrom->GetSmoothing());
        for (int t = Element::eTEXTURE_FIRST; t <= Element::eTEXTURE_LAST; ++t) {
            lAdd(KPqxPairOf<KPqxLayerElementTexture>, lTo->GetTextures(t), lFrom->GetTextures(t));
            lAdd(KPqxPairOf<KPqxLayerElementUV>, lTo->GetUVs(t), lFrom->GetUVs(t));
        }
    }
}

void KPqxTriangulationRun::Prepare(int pPolygonVertices, int pPolygons)
{
    // ResetPolygons takes the polygon count first, the reverse of this method's own order. Five
    // triangles arrive as 15 and 5 and are passed on as 5 and 15.
    mResult->ResetPolygons(pPolygons, pPolygonVertices);
    // Every layer of the result, also one beyond the source's layers.
    for (int l = 0; l < mResult->GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = mResult->GetLayer(l);
        const auto lPrepare = [&](auto pMaker, KPqxLayerElement *pElement) {
            // This throwaway pair only supplies the typed preparation call. Going through mPairs
            // instead would skip result elements that have no partner in the source.
            if (pElement)
                pMaker(pElement, pElement).mPrepare(*pElement, pPolygonVertices, pPolygons);
        };
        lPrepare(KPqxPairOf<KPqxLayerElementNormal>, lLayer->GetNormals());
        lPrepare(KPqxPairOf<KPqxLayerElementBinormal>, lLayer->GetBinormals());
        lPrepare(KPqxPairOf<KPqxLayerElementTangent>, lLayer->GetTangents());
        lPrepare(KPqxPairOf<KPqxLayerElementMaterial>, lLayer->GetMaterials());
        lPrepare(KPqxPairOf<KPqxLayerElementPolygonGroup>, lLayer->GetPolygonGroups());
        lPrepare(KPqxPairOf<KPqxLayerElementVertexColor>, lLayer->GetVertexColors());
        lPrepare(KPqxPairOf<KPqxLayerElementSmoothing>, lLayer->GetSmoothing());
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            lPrepare(KPqxPairOf<KPqxLayerElementTexture>, lLayer->GetTextures(t));
            lPrepare(KPqxPairOf<KPqxLayerElementUV>, lLayer->GetUVs(t));
        }
    }
}

void KPqxTriangulationRun::Finish()
{
    if (mFinished)
        return;
    mFinished = true;
    for (KPqxLayerElement *lCopy : mConvertedSmoothing)
        KPqxLayerElement::Destroy(lCopy);
    mConvertedSmoothing.clear();
    if (mSwitchedMaterial) {
        // Direct is the right mode to return to, because SwitchSourceMaterials picks only elements
        // that were direct.
        mSwitchedMaterial->SetReferenceMode(KPqxLayerElement::eDIRECT);
        mSwitchedMaterial->GetIndexArray() = mSavedMaterialIndices;
        mSwitchedMaterial = nullptr;
    }
}

} // namespace pqxsdk_2012_0
