// The mesh's crease and hole access: the first layer's vertex crease (by control point), edge
// crease (by edge) and hole (by polygon) elements, each read and written only with direct
// reference.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

namespace pqxsdk_2012_0 {

namespace {

/// The first layer's element of the kind when it has the mapping and direct reference.
template <typename Element>
Element *MeshCreaseElement(const KPqxMesh &pMesh, int pType, int pMapping)
{
    // Only the layer that index 0 yields for this element type is consulted; matching elements on
    // later layers are never looked at. A missing layer, an element of another class, another
    // mapping or an indexed reference all come back as the same null, so callers have a single
    // failure to test.
    const KPqxLayer *lLayer = pMesh.GetLayerOfType(0, pType);
    auto *lElement = lLayer ? dynamic_cast<Element *>(lLayer->GetLayerElementOfType(pType)) : nullptr;
    if (!lElement || lElement->GetMappingMode() != pMapping ||
        lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return nullptr;
    return lElement;
}

// The return value says whether a usable element exists, and outArray may be null when that is all
// the caller wants. The pointer handed out is the element's own array, not a copy, and it is set
// to null on failure so no stale pointer stays behind.
template <typename Element, typename T>
bool MeshCreaseInfo(const KPqxMesh &pMesh, int pType, int pMapping, KPqxLayerElementArrayTemplate<T> **outArray)
{
    Element *lElement = MeshCreaseElement<Element>(pMesh, pType, pMapping);
    if (outArray)
        *outArray = lElement ? &lElement->GetDirectArray() : nullptr;
    return lElement != nullptr;
}

template <typename Element, typename T>
T MeshCreaseItem(const KPqxMesh &pMesh, int pType, int pMapping, int pIndex, int pLimit)
{
    Element *lElement = MeshCreaseElement<Element>(pMesh, pType, pMapping);
    if (!lElement || pIndex < 0 || pIndex >= pLimit)
        return T();
    return lElement->GetDirectArray().GetAt(pIndex);
}

// Writes one value into an existing element and never creates one, so false can also mean that the
// mesh has no such element yet.
template <typename Element, typename T>
bool MeshSetCreaseItem(KPqxMesh &pMesh, int pType, int pMapping, int pIndex, int pLimit, T pValue)
{
    Element *lElement = MeshCreaseElement<Element>(pMesh, pType, pMapping);
    if (!lElement || pIndex < 0 || pIndex >= pLimit)
        return false;
    auto &lArray = lElement->GetDirectArray();
    const int lItems = lArray.GetCount();
    // The index must fit the array as well as the mesh. With 12 edges but only 8 stored creases,
    // index 9 passes the limit test above and is refused here.
    if (lItems <= 0 || pIndex >= lItems)
        return false;
    T *lBlock = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    if (!lBlock)
        return false;
    lBlock[pIndex] = pValue;
    // Each successful lock is paired with this release, on the same block pointer; the failing
    // paths leave before a lock is held.
    lArray.Release(reinterpret_cast<void **>(&lBlock));
    return true;
}

/// Copies as many values as the element holds, all or nothing.
template <typename Element, typename T>
bool MeshSetCreaseArray(KPqxMesh &pMesh, int pType, int pMapping, const KPqxArray<T> &pValues)
{
    // The element's own item count decides how much is copied. With 8 items, 10 values fill all 8
    // and the last two are ignored, while 7 values return false with nothing written.
    Element *lElement = MeshCreaseElement<Element>(pMesh, pType, pMapping);
    if (!lElement)
        return false;
    auto &lArray = lElement->GetDirectArray();
    const int lItems = lArray.GetCount();
    if (lItems <= 0 || pValues.GetCount() < lItems)
        return false;
    T *lBlock = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    if (!lBlock)
        return false;
    for (int i = 0; i < lItems; ++i)
        lBlock[i] = pValues[i];
    lArray.Release(reinterpret_cast<void **>(&lBlock));
    return true;
}

constexpr int cMeshByEdge = KPqxLayerElement::eBY_EDGE;
constexpr int cMeshByPoint = KPqxLayerElement::eBY_VERTICE;
constexpr int cMeshByPolygon = KPqxLayerElement::eBY_POLYGON;

} // namespace

bool KPqxMesh::GetEdgeCreaseInfo(KPqxLayerElementArrayTemplate<double> **outCreases) const
{
    // The value type is deduced from outCreases, so only the element class has to be named.
    return MeshCreaseInfo<KPqxLayerElementCrease>(*this, KPqxLayerElement::eEDGE_CREASE, cMeshByEdge, outCreases);
}

bool KPqxMesh::GetVertexCreaseInfo(KPqxLayerElementArrayTemplate<double> **outCreases) const
{
    return MeshCreaseInfo<KPqxLayerElementCrease>(*this, KPqxLayerElement::eVERTEX_CREASE, cMeshByPoint, outCreases);
}

bool KPqxMesh::GetPolyHoleInfo(KPqxLayerElementArrayTemplate<bool> **outHoles) const
{
    return MeshCreaseInfo<KPqxLayerElementHole>(*this, KPqxLayerElement::eHOLE, cMeshByPolygon, outHoles);
}

double KPqxMesh::GetEdgeCrease(int pEdge) const
{
    // Here double must be spelled out, because the helper uses its value type only as the return
    // type and it can't be deduced.
    return MeshCreaseItem<KPqxLayerElementCrease, double>(*this, KPqxLayerElement::eEDGE_CREASE, cMeshByEdge, pEdge,
                                                          GetEdgeCount());
}

double KPqxMesh::GetVertexCrease(int pControlPoint) const
{
    return MeshCreaseItem<KPqxLayerElementCrease, double>(*this, KPqxLayerElement::eVERTEX_CREASE, cMeshByPoint,
                                                          pControlPoint, GetControlPointsCount());
}

// False stands for a polygon that is not a hole, for an index out of range and for a mesh without
// a usable hole element.
bool KPqxMesh::GetPolyHole(int pPolygon) const
{
    return MeshCreaseItem<KPqxLayerElementHole, bool>(*this, KPqxLayerElement::eHOLE, cMeshByPolygon, pPolygon,
                                                      GetPolygonCount());
}

// The edge number is an index into the mesh's edge array, so edges have to exist before any index
// is accepted.
bool KPqxMesh::SetEdgeCrease(int pEdge, double pValue)
{
    return MeshSetCreaseItem<KPqxLayerElementCrease>(*this, KPqxLayerElement::eEDGE_CREASE, cMeshByEdge, pEdge,
                                                     GetEdgeCount(), pValue);
}

bool KPqxMesh::SetVertexCrease(int pControlPoint, double pValue)
{
    return MeshSetCreaseItem<KPqxLayerElementCrease>(*this, KPqxLayerElement::eVERTEX_CREASE, cMeshByPoint,
                                                     pControlPoint, GetControlPointsCount(), pValue);
}

bool KPqxMesh::SetPolyHole(int pPolygon, bool pValue)
{
    return MeshSetCreaseItem<KPqxLayerElementHole>(*this, KPqxLayerElement::eHOLE, cMeshByPolygon, pPolygon,
                                                   GetPolygonCount(), pValue);
}

// Unlike the single setters, this one does not compare with the mesh's edge count; only the
// element's item count matters.
bool KPqxMesh::SetEdgeCreaseArray(const KPqxArray<double> &pValues)
{
    return MeshSetCreaseArray<KPqxLayerElementCrease>(*this, KPqxLayerElement::eEDGE_CREASE, cMeshByEdge, pValues);
}

bool KPqxMesh::SetVertexCreaseArray(const KPqxArray<double> &pValues)
{
    return MeshSetCreaseArray<KPqxLayerElementCrease>(*this, KPqxLayerElement::eVERTEX_CREASE, cMeshByPoint, pValues);
}

bool KPqxMesh::SetPolyHoleArray(const KPqxArray<bool> &pValues)
{
    return MeshSetCreaseArray<KPqxLayerElementHole>(*this, KPqxLayerElement::eHOLE, cMeshByPolygon, pValues);
}

} // namespace pqxsdk_2012_0
