// A geometry base's properties, control points, bounding box, normals, tangents and
// binormals, memory estimate and copy.
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

// The container's properties are set up first, then the two box corners, both starting at zero
// until ComputeBBox stores real ones. The name index opened on the root must be closed again after
// the last definition.
bool KPqxGeometryBase::ConstructProperties(bool pForceSet)
{
    KPqxLayerContainer::ConstructProperties(pForceSet);
    const KPqxPropertyHandle lRoot = RootProperty.GetHandle();
    lRoot.BeginNameIndex();
    DefineOwnDefault(BBoxMin, DTVector, "BBoxMin", pForceSet, pqxDouble3{{0, 0, 0}});
    DefineOwnDefault(BBoxMax, DTVector, "BBoxMax", pForceSet, pqxDouble3{{0, 0, 0}});
    lRoot.EndNameIndex();
    return true;
}

// ----- control points -----

void KPqxGeometryBase::InitControlPoints(int pCount)
{
    // Existing points are dropped first, unlike in SetControlPointCount, which keeps those that
    // still fit. A count of zero or less leaves the array empty.
    mControlPoints.Clear();
    if (pCount > 0)
        mControlPoints.AddMultiple(pCount);
}

void KPqxGeometryBase::SetControlPointCount(int pCount)
{
    // A negative count is treated as zero.
    const int lCount = pCount > 0 ? pCount : 0;
    if (lCount > mControlPoints.GetCount())
        mControlPoints.AddMultiple(lCount - mControlPoints.GetCount());
    else
        mControlPoints.SetCount(lCount);
}

void KPqxGeometryBase::SetControlPointAt(const KPqxVector4 &pPoint, int pIndex)
{
    if (pIndex < 0)
        return;
    // Writing past the end grows the array just far enough: index 5 with 3 points held adds 5 + 1
    // - 3 = 3, giving 6.
    if (pIndex >= mControlPoints.GetCount())
        mControlPoints.AddMultiple(pIndex + 1 - mControlPoints.GetCount());
    // Checked again because the growth may have failed; the point is then dropped instead of
    // written out of bounds.
    if (pIndex < mControlPoints.GetCount())
        mControlPoints[pIndex] = pPoint;
}

void KPqxGeometryBase::SetControlPointAt(const KPqxVector4 &pPoint, const KPqxVector4 &pNormal, int pIndex,
                                         bool pReuseNormal)
{
    // The point and its normal are stored together or not at all: without a normal element on
    // layer 0, which InitNormals can make, even the point is left alone.
    const KPqxLayer *lLayer = GetLayer(0);
    if (!lLayer || !lLayer->GetNormals())
        return;
    SetControlPointAt(pPoint, pIndex);
    SetControlPointNormalAt(pNormal, pIndex, pReuseNormal);
}

KPqxVector4 KPqxGeometryBase::GetControlPointAt(int pIndex) const
{
    return pIndex >= 0 && pIndex < mControlPoints.GetCount() ? mControlPoints[pIndex] : KPqxVector4(0, 0, 0, 0);
}

// Stores a normal for one control point in layer 0's element. In direct mode the normal goes to
// position pIndex itself and pReuseNormal has no effect. In the indexed modes the vector is found
// or appended in the direct array, and the index array then records its position. For example,
// with direct normals N0 and N1, setting N1 at point 4 with reuse stores index 1; without reuse it
// appends a copy and stores index 2.
void KPqxGeometryBase::SetControlPointNormalAt(const KPqxVector4 &pNormal, int pIndex, bool pReuseNormal)
{
    const KPqxLayer *lLayer = GetLayer(0);
    KPqxLayerElementNormal *lElement = lLayer ? lLayer->GetNormals() : nullptr;
    if (!lElement || pIndex < 0)
        return;
    auto &lDirect = lElement->GetDirectArray();
    const bool lIndexed = lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT;
    int lPosition = lIndexed && pReuseNormal ? lDirect.Find(&pNormal, ePqxDouble4) : -1;
    if (lPosition < 0) {
        if (!lIndexed) {
            if (pIndex >= lDirect.GetCount())
                lDirect.SetCount(pIndex + 1);
            lDirect.SetAt(pIndex, pNormal);
            return;
        }
        // The entry that the point used before is not overwritten, since other points may refer to
        // it.
        lPosition = lDirect.Add(pNormal);
        if (lPosition < 0)
            return;
    }
    auto &lIndices = lElement->GetIndexArray();
    if (pIndex >= lIndices.GetCount())
        lIndices.SetCount(pIndex + 1);
    lIndices.SetAt(pIndex, lPosition);
}

// ----- bounding box -----

void KPqxGeometryBase::ComputeBBox()
{
    constexpr double cLargest = 3.4028234663852886e38;
    // The corners start inverted, low at the largest value and high at its negative, so an
    // ordinary first point replaces both. For x values 2 and -1 the low goes to 2 and then -1,
    // while the high becomes 2 and stays there.
    double lLowX = cLargest, lLowY = cLargest, lLowZ = cLargest;
    double lHighX = -cLargest, lHighY = -cLargest, lHighZ = -cLargest;
    const int lCount = mControlPoints.GetCount();
    const KPqxVector4 *lPoints = mControlPoints.GetArray();
    // A component replaces a corner unless it is beyond it, so a NaN component takes both; the
    // comparisons are written the way min and max instructions compare.
    for (int i = 0; i < lCount; ++i) {
        const double *lPoint = lPoints[i].Buffer();
        lLowX = lLowX < lPoint[0] ? lLowX : lPoint[0];
        lLowY = lLowY < lPoint[1] ? lLowY : lPoint[1];
        lLowZ = lLowZ < lPoint[2] ? lLowZ : lPoint[2];
        lHighX = lHighX > lPoint[0] ? lHighX : lPoint[0];
        lHighY = lHighY > lPoint[1] ? lHighY : lPoint[1];
        lHighZ = lHighZ > lPoint[2] ? lHighZ : lPoint[2];
    }
    // With no points the loop never runs, and the inverted starting corners would otherwise be
    // stored as the box.
    if (lCount == 0)
        lLowX = lLowY = lLowZ = lHighX = lHighY = lHighZ = 0.0;
    BBoxMin.Set(pqxDouble3{{lLowX, lLowY, lLowZ}});
    BBoxMax.Set(pqxDouble3{{lHighX, lHighY, lHighZ}});
}

// ----- normals, tangents and binormals -----

namespace {

// Maps an element class to the layer getter for it, so that the templates below serve normals,
// tangents and binormals alike. The general form has no body: another class needs its own
// specialization. A null layer gives null, which lets callers pass the result of GetLayer
// unchecked.
template <typename Kind>
Kind *GeometryLayerElementOf(const KPqxLayer *pLayer);
template <>
KPqxLayerElementNormal *GeometryLayerElementOf(const KPqxLayer *pLayer)
{
    return pLayer ? pLayer->GetNormals() : nullptr;
}
template <>
KPqxLayerElementTangent *GeometryLayerElementOf(const KPqxLayer *pLayer)
{
    return pLayer ? pLayer->GetTangents() : nullptr;
}
template <>
KPqxLayerElementBinormal *GeometryLayerElementOf(const KPqxLayer *pLayer)
{
    return pLayer ? pLayer->GetBinormals() : nullptr;
}

// The storing counterpart of GeometryLayerElementOf, chosen by overload on the element's type.
void StoreGeometryLayerElement(KPqxLayer *pLayer, KPqxLayerElementNormal *pElement) { pLayer->SetNormals(pElement); }
void StoreGeometryLayerElement(KPqxLayer *pLayer, KPqxLayerElementTangent *pElement) { pLayer->SetTangents(pElement); }
void StoreGeometryLayerElement(KPqxLayer *pLayer, KPqxLayerElementBinormal *pElement) { pLayer->SetBinormals(pElement); }

/// The layer's element of the kind, made with the name when missing; null when either the
/// layer or the element cannot be had.
template <typename Kind>
Kind *GeometryLayerElementMade(KPqxLayerContainer *pOwner, KPqxLayer *pLayer, const char *pName)
{
    if (!pLayer)
        return nullptr;
    Kind *lElement = GeometryLayerElementOf<Kind>(pLayer);
    // A null name becomes an empty one. The element is attached to the layer only once it has been
    // created, so a failed creation leaves the layer as it was.
    if (!lElement && (lElement = Kind::Create(pOwner, pName ? pName : "")))
        StoreGeometryLayerElement(pLayer, lElement);
    return lElement;
}

/// Count items of zero vectors, by control point or (for a count other than the points') by
/// polygon vertex, direct.
void InitGeometryVectors(KPqxLayerElementTemplate<KPqxVector4> &pElement, int pCount, int pPoints)
{
    pElement.SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    int lCount = pPoints;
    if (pCount > 0) {
        // With 8 points, a count of 24 gives 24 vectors by polygon vertex, while a count of 8, or
        // of 0 or less, gives 8 by control point.
        if (pCount != pPoints)
            pElement.SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        lCount = pCount;
    }
    // This test has to come before the mode is set to direct, because it reads the old mode to
    // tell whether there are indices to drop.
    if (pElement.GetReferenceMode() != KPqxLayerElement::eDIRECT)
        pElement.GetIndexArray().Clear();
    pElement.SetReferenceMode(KPqxLayerElement::eDIRECT);
    // Lowering the count to 0 keeps the block and the items grown back are zero, so a repeated
    // computation reuses its memory.
    pElement.GetDirectArray().SetCount(0);
    pElement.GetDirectArray().SetCount(lCount);
}

// Hands out the element's own direct array, not a copy, so changes made through it alter the
// geometry. When no element exists the output is null as well as the result false.
template <typename Kind>
bool GeometryVectorsOf(const KPqxLayer *pLayer, KPqxLayerElementArrayTemplate<KPqxVector4> **pOut)
{
    if (!pOut)
        return false;
    *pOut = nullptr;
    Kind *lElement = GeometryLayerElementOf<Kind>(pLayer);
    if (!lElement)
        return false;
    *pOut = &lElement->GetDirectArray();
    return true;
}

// As GeometryVectorsOf, but an element in direct mode also answers false, since its vectors are
// reached without indices.
template <typename Kind>
bool GeometryIndicesOf(const KPqxLayer *pLayer, KPqxLayerElementArrayTemplate<int> **pOut)
{
    if (!pOut)
        return false;
    *pOut = nullptr;
    Kind *lElement = GeometryLayerElementOf<Kind>(pLayer);
    if (!lElement || lElement->GetReferenceMode() == KPqxLayerElement::eDIRECT)
        return false;
    *pOut = &lElement->GetIndexArray();
    return true;
}

/// The other's element of the layer assigned to this one's (made when missing, named as the
/// other's or with the given name).
template <typename Kind>
void CopyGeometryVectors(KPqxGeometryBase &pTo, KPqxLayer *pToLayer, const KPqxLayer *pFromLayer, const char *pName)
{
    const Kind *lFrom = GeometryLayerElementOf<Kind>(pFromLayer);
    if (!lFrom)
        return;
    // A null name stands for the source element's own name, and the name is used only if the
    // element has to be made here.
    if (Kind *lTo = GeometryLayerElementMade<Kind>(&pTo, pToLayer, pName ? pName : lFrom->GetName().BufferConst()))
        *lTo = *lFrom;
}

} // namespace

// Normals live on layer 0, which is created when the geometry has none. If that fails, the null
// layer passes through GeometryLayerElementMade and nothing happens.
void KPqxGeometryBase::InitNormals(int pCount)
{
    KPqxLayer *lLayer = GetLayer(0);
    if (!lLayer && CreateLayer() >= 0)
        lLayer = GetLayer(0);
    if (auto *lNormals = GeometryLayerElementMade<KPqxLayerElementNormal>(this, lLayer, ""))
        InitGeometryVectors(*lNormals, pCount, GetControlPointsCount());
}

// Unlike normals, tangents can be placed on a chosen layer. The sizing and mapping follow the same
// rules as for normals.
void KPqxGeometryBase::InitTangents(int pCount, int pLayerIndex, const char *pName)
{
    if (auto *lTangents = GeometryLayerElementMade<KPqxLayerElementTangent>(this, LayerMadeUpTo(pLayerIndex), pName))
        InitGeometryVectors(*lTangents, pCount, GetControlPointsCount());
}

void KPqxGeometryBase::InitBinormals(int pCount, int pLayerIndex, const char *pName)
{
    if (auto *lBinormals = GeometryLayerElementMade<KPqxLayerElementBinormal>(this, LayerMadeUpTo(pLayerIndex), pName))
        InitGeometryVectors(*lBinormals, pCount, GetControlPointsCount());
}

void KPqxGeometryBase::CopyNormals(const KPqxGeometryBase *pOther)
{
    // The source is checked before a layer is made, so copying from a geometry without normals
    // adds no empty layer here. Copying from itself does nothing.
    if (!pOther || pOther == this || !GeometryLayerElementOf<KPqxLayerElementNormal>(pOther->GetLayer(0)))
        return;
    KPqxLayer *lLayer = GetLayer(0);
    if (!lLayer && CreateLayer() >= 0)
        lLayer = GetLayer(0);
    CopyGeometryVectors<KPqxLayerElementNormal>(*this, lLayer, pOther->GetLayer(0), "");
}

void KPqxGeometryBase::CopyTangents(const KPqxGeometryBase *pOther, int pLayerIndex)
{
    // The source element is looked up before LayerMadeUpTo runs, so a missing one makes no layers.
    // The null name lets a new element take the source's name.
    if (pOther && pOther != this && GeometryLayerElementOf<KPqxLayerElementTangent>(pOther->GetLayer(pLayerIndex)))
        CopyGeometryVectors<KPqxLayerElementTangent>(*this, LayerMadeUpTo(pLayerIndex), pOther->GetLayer(pLayerIndex), nullptr);
}

void KPqxGeometryBase::CopyBinormals(const KPqxGeometryBase *pOther, int pLayerIndex)
{
    if (pOther && pOther != this && GeometryLayerElementOf<KPqxLayerElementBinormal>(pOther->GetLayer(pLayerIndex)))
        CopyGeometryVectors<KPqxLayerElementBinormal>(*this, LayerMadeUpTo(pLayerIndex), pOther->GetLayer(pLayerIndex), nullptr);
}

bool KPqxGeometryBase::GetNormals(KPqxLayerElementArrayTemplate<KPqxVector4> **pNormals) const
{
    return GeometryVectorsOf<KPqxLayerElementNormal>(GetLayer(0), pNormals);
}

bool KPqxGeometryBase::GetNormalsIndices(KPqxLayerElementArrayTemplate<int> **pIndices) const
{
    return GeometryIndicesOf<KPqxLayerElementNormal>(GetLayer(0), pIndices);
}

bool KPqxGeometryBase::GetTangents(KPqxLayerElementArrayTemplate<KPqxVector4> **pTangents, int pLayerIndex) const
{
    return GeometryVectorsOf<KPqxLayerElementTangent>(GetLayer(pLayerIndex), pTangents);
}

bool KPqxGeometryBase::GetTangentsIndices(KPqxLayerElementArrayTemplate<int> **pIndices, int pLayerIndex) const
{
    return GeometryIndicesOf<KPqxLayerElementTangent>(GetLayer(pLayerIndex), pIndices);
}

bool KPqxGeometryBase::GetBinormals(KPqxLayerElementArrayTemplate<KPqxVector4> **pBinormals, int pLayerIndex) const
{
    return GeometryVectorsOf<KPqxLayerElementBinormal>(GetLayer(pLayerIndex), pBinormals);
}

bool KPqxGeometryBase::GetBinormalsIndices(KPqxLayerElementArrayTemplate<int> **pIndices, int pLayerIndex) const
{
    return GeometryIndicesOf<KPqxLayerElementBinormal>(GetLayer(pLayerIndex), pIndices);
}

// ----- memory, clearing and copy -----

int KPqxGeometryBase::MemoryUsage() const
{
    // Each point is four doubles, 32 bytes, so 1000 points add 32000 to the object's own size. The
    // layers add their own estimates.
    int lBytes = int(sizeof(KPqxGeometryBase)) + 32 * GetControlPointsCount();
    for (int i = 0; i < GetLayerCount(); ++i)
        if (const KPqxLayer *lLayer = GetLayer(i))
            lBytes += lLayer->MemoryUsage();
    return lBytes;
}

void KPqxGeometryBase::ContentClear()
{
    // Points and layers go together, which leaves the geometry without the content that
    // ContentWriteTo stores.
    mControlPoints.Clear();
    RemoveAllLayers();
}

KPqxObject &KPqxGeometryBase::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    // The container's part is copied first, then the whole point array is replaced by the
    // source's.
    KPqxLayerContainer::Copy(pOther);
    mControlPoints = static_cast<const KPqxGeometryBase &>(pOther).mControlPoints;
    return *this;
}

} // namespace pqxsdk_2012_0
