#pragma once
// The texture coordinate each polygon corner of an imported mesh takes from a UV element, read
// from the element's arrays under a read lock with every file index checked.

#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

namespace kalvex::meshimport {

using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::KPqxLayerElementArray;
using pqxsdk_2012_0::KPqxLayerElementArrayTemplate;
using pqxsdk_2012_0::KPqxMesh;

/// The items of a layer element array under a read lock for the object's life; no items when
/// the lock is refused or the array is empty.
template <class T>
class LockedPqxItems
{
public:
    explicit LockedPqxItems(KPqxLayerElementArrayTemplate<T> &cArray)
        : m_cArray(cArray)
        , m_pItems(cArray.GetLocked(KPqxLayerElementArray::eLOCK_READ))
        , m_iCount(m_pItems ? cArray.GetCount() : 0)
    {
    }
    ~LockedPqxItems()
    {
        if (m_pItems)
            m_cArray.Release(reinterpret_cast<void **>(&m_pItems));
    }
    LockedPqxItems(const LockedPqxItems &) = delete;
    LockedPqxItems &operator=(const LockedPqxItems &) = delete;

    const T *Items() const { return m_pItems; }
    int Count() const { return m_iCount; }

private:
    KPqxLayerElementArrayTemplate<T> &m_cArray;
    T *m_pItems;
    int m_iCount;
};

/// `PqxCornerUVs::CheckedCornerIndex` as a plain value, for loops over many corners that store
/// between lookups: a copy in the loop's own variables is not read again after every store.
struct PqxCornerUVLookup
{
    bool m_bByPoint;
    bool m_bIndexed;
    const int *m_pIndices;
    int m_iIndexCount;
    int m_iValueCount;

    /// The value of the corner at iPolygonVertex of the polygon-vertex array, or -1 when there
    /// is none.
    int Value(const int *pCorners, int iPolygonVertex) const
    {
        int iItem = m_bByPoint ? pCorners[iPolygonVertex] : iPolygonVertex;
        if (m_bIndexed)
            iItem = unsigned(iItem) < unsigned(m_iIndexCount) ? m_pIndices[iItem] : -1;
        return iItem >= 0 && iItem < m_iValueCount ? iItem : -1;
    }
};

/// The UV value each polygon corner of one mesh uses, from one UV element: the mapping picks
/// the item (the corner's control point, or its place in the polygon-vertex array), an
/// index-to-direct reference maps it through the index array, and the result must name a
/// value of the direct array. Every index comes from the file, so each is checked.
class PqxCornerUVs
{
public:
    PqxCornerUVs(const KPqxMesh &cMesh, const KPqxLayerElement &cUVs)
        : m_cMesh(cMesh)
        , m_eMapping(cUVs.GetMappingMode())
        , m_bIndexed(cUVs.GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
        , m_cIndices(cUVs.GetIndexArray())
        , m_iValueCount(cUVs.GetDirectArray().GetCount())
    {
    }

    /// The element maps its items through its index array.
    bool Indexed() const { return m_bIndexed; }
    bool Mapped() const
    {
        return m_eMapping == KPqxLayerElement::eBY_VERTICE || m_eMapping == KPqxLayerElement::eBY_POLYGON_VERTEX;
    }
    /// The value of corner c of the polygon, or -1 when there is none.
    int Index(int iPolygon, int iCorner) const
    {
        // A corner past its polygon would address a UV of the next polygon; the size is -1 for
        // a polygon outside the mesh.
        if (iCorner < 0 || iCorner >= m_cMesh.GetPolygonSize(iPolygon))
            return -1;
        int iItem = -1;
        if (m_eMapping == KPqxLayerElement::eBY_VERTICE)
            iItem = m_cMesh.GetPolygonVertex(iPolygon, iCorner);
        else if (m_eMapping == KPqxLayerElement::eBY_POLYGON_VERTEX)
            iItem = m_cMesh.GetPolygonVertexStart(iPolygon) + iCorner;
        return ItemValue(iItem);
    }
    /// `Index` for a mapped element and a polygon already known to lie inside the mesh: its
    /// corners start at iStart of the polygon-vertex array and each names a control point, so
    /// only the element's own arrays need checking.
    int CheckedCornerIndex(const int *pCorners, int iStart, int iCorner) const
    {
        return ItemValue(m_eMapping == KPqxLayerElement::eBY_VERTICE ? pCorners[iStart + iCorner] : iStart + iCorner);
    }
    /// The lookup of `CheckedCornerIndex` for a mapped element, valid while this lives.
    PqxCornerUVLookup Lookup() const
    {
        return {m_eMapping == KPqxLayerElement::eBY_VERTICE, m_bIndexed, m_cIndices.Items(), m_cIndices.Count(),
                m_iValueCount};
    }
    /// Corners looked up at every place of the polygon-vertex array, iCornerCount long, read
    /// every item of the index array: the element maps by polygon corner through as many
    /// indices as there are corners.
    bool CornersReadEveryIndex(int iCornerCount) const
    {
        return m_eMapping == KPqxLayerElement::eBY_POLYGON_VERTEX && m_bIndexed && m_cIndices.Count() == iCornerCount;
    }
    /// The index array holds a negative index (read to its first one).
    bool IndexArrayHasNegative() const
    {
        for (int i = 0; i < m_cIndices.Count(); ++i)
            if (m_cIndices.Items()[i] < 0)
                return true;
        return false;
    }
    /// A control-point mapping that does not reach every control point.
    bool ShortOfControlPoints() const
    {
        const int iPoints = m_cMesh.GetControlPointsCount();
        return m_eMapping == KPqxLayerElement::eBY_VERTICE &&
               (m_bIndexed ? m_cIndices.Count() : m_iValueCount) < iPoints;
    }

private:
    /// The value an item of the mapping uses, or -1 when there is none.
    int ItemValue(int iItem) const
    {
        if (iItem < 0)
            return -1;
        if (m_bIndexed)
            iItem = iItem < m_cIndices.Count() ? m_cIndices.Items()[iItem] : -1;
        return iItem >= 0 && iItem < m_iValueCount ? iItem : -1;
    }

    const KPqxMesh &m_cMesh;
    int m_eMapping;
    bool m_bIndexed;
    LockedPqxItems<int> m_cIndices;
    int m_iValueCount;
};

} // namespace kalvex::meshimport
