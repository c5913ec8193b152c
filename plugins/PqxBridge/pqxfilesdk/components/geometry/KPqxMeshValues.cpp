// The values of polygon vertices read through a normal or UV element's mapping and reference.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

namespace pqxsdk_2012_0 {

namespace {

/// A read lock on an element array for the length of a lookup: its items in place (or a
/// converted copy when the array holds another value type) and their count.
template <typename T>
class MeshValueReadView
{
public:
    explicit MeshValueReadView(const KPqxLayerElementArrayTemplate<T> &pArray)
        : mArray(const_cast<KPqxLayerElementArrayTemplate<T> &>(pArray))
    {
        mItems = mArray.GetLocked(KPqxLayerElementArray::eLOCK_READ);
        mCount = mItems ? mArray.GetStorage()->GetCount() : 0;
    }
    ~MeshValueReadView()
    {
        if (mItems) {
            void *lItems = mItems;
            mArray.Release(&lItems);
        }
    }
    MeshValueReadView(const MeshValueReadView &) = delete;
    MeshValueReadView &operator=(const MeshValueReadView &) = delete;

    /// Item i, when there is one.
    bool Get(int pIndex, T &outItem) const
    {
        if (pIndex < 0 || pIndex >= mCount)
            return false;
        outItem = mItems[pIndex];
        return true;
    }

private:
    KPqxLayerElementArrayTemplate<T> &mArray;
    T *mItems = nullptr;
    int mCount = 0;
};

/// An element's arrays as a lookup of polygon-vertex values over the mesh's polygon records.
template <typename T>
class MeshValueLookup
{
public:
    MeshValueLookup(const KPqxLayerElementTemplate<T> &pElement, const KPqxArray<KPqxMeshPolygon> &pPolygons,
                    const KPqxArray<int> &pVertices)
        : mMapping(pElement.GetMappingMode())
        , mDirectReference(pElement.GetReferenceMode() == KPqxLayerElement::eDIRECT)
        , mDirect(pElement.GetDirectArray())
        , mIndices(pElement.GetIndexArray())
        , mPolygons(pPolygons.GetArray())
        , mPolygonCount(pPolygons.GetCount())
        , mVertices(pVertices.GetArray())
        , mVertexCount(pVertices.GetCount())
    {
    }

    /// The value at the position of the polygon; false for anything out of range.
    bool Get(int pPolygon, int pPosition, T &outValue) const
    {
        if (pPolygon < 0 || pPolygon >= mPolygonCount || pPosition < 0 || pPosition >= mPolygons[pPolygon].mSize)
            return false;
        return GetAtVertex(pPolygon, mPolygons[pPolygon].mFirst + pPosition, outValue);
    }

    /// One value per polygon vertex, in order, into the output sized once.
    bool GetAll(KPqxArray<T> &outValues) const
    {
        // An array that already holds as many values keeps its block.
        outValues.Truncate(0);
        int lCount = 0;
        for (int p = 0; p < mPolygonCount; ++p)
            lCount += mPolygons[p].mSize;
        if (lCount == 0)
            return true;
        // The answer of SetCount is the block with its header; the items start at GetArray.
        if (!outValues.SetCount(lCount)) {
            outValues.Clear();
            return false;
        }
        T *lOut = outValues.GetArray();
        for (int p = 0, v = 0; p < mPolygonCount; ++p) {
            const int lFirst = mPolygons[p].mFirst;
            for (int i = 0; i < mPolygons[p].mSize; ++i, ++v)
                if (!GetAtVertex(p, lFirst + i, lOut[v])) {
                    outValues.Clear();
                    return false;
                }
        }
        return true;
    }

private:
    /// The value of polygon vertex v of polygon p.
    bool GetAtVertex(int pPolygon, int pVertex, T &outValue) const
    {
        int lIndex = pVertex;
        switch (mMapping) {
        case KPqxLayerElement::eBY_VERTICE:
            if (lIndex < 0 || lIndex >= mVertexCount)
                return false;
            lIndex = mVertices[lIndex];
            break;
        case KPqxLayerElement::eBY_POLYGON_VERTEX:
            break;
        case KPqxLayerElement::eBY_POLYGON:
            lIndex = pPolygon;
            break;
        default:
            return false;
        }
        if (!mDirectReference && !mIndices.Get(lIndex, lIndex))
            return false;
        return mDirect.Get(lIndex, outValue);
    }

    int mMapping;
    bool mDirectReference;
    MeshValueReadView<T> mDirect;
    MeshValueReadView<int> mIndices;
    const KPqxMeshPolygon *mPolygons;
    int mPolygonCount;
    const int *mVertices;
    int mVertexCount;
};

/// The UV element of that name: layers in order, texture types 14 .. 30 within a layer.
const KPqxLayerElementUV *MeshFindUVSet(const KPqxMesh &pMesh, const char *pName)
{
    if (!pName)
        return nullptr;
    for (int l = 0; l < pMesh.GetLayerCount(); ++l)
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            const KPqxLayerElementUV *lUVs = pMesh.GetLayer(l)->GetUVs(t);
            if (lUVs && lUVs->GetName() == pName)
                return lUVs;
        }
    return nullptr;
}

/// The first normal element of the layers.
const KPqxLayerElementNormal *MeshFindNormals(const KPqxMesh &pMesh)
{
    for (int l = 0; l < pMesh.GetLayerCount(); ++l)
        if (KPqxLayerElement *lNormals = pMesh.GetLayer(l)->GetNormals())
            return static_cast<const KPqxLayerElementNormal *>(lNormals);
    return nullptr;
}

} // namespace

bool KPqxMesh::GetPolygonVertexValue(const KPqxLayerElementTemplate<KPqxVector4> &pElement, int pPolygon,
                                     int pPosition, KPqxVector4 &outValue) const
{
    return MeshValueLookup<KPqxVector4>(pElement, mPolygons, mPolygonVertices).Get(pPolygon, pPosition, outValue);
}

bool KPqxMesh::GetPolygonVertexValue(const KPqxLayerElementTemplate<KPqxVector2> &pElement, int pPolygon,
                                     int pPosition, KPqxVector2 &outValue) const
{
    return MeshValueLookup<KPqxVector2>(pElement, mPolygons, mPolygonVertices).Get(pPolygon, pPosition, outValue);
}

bool KPqxMesh::GetPolygonVertexNormal(int pPolygon, int pPosition, KPqxVector4 &outNormal) const
{
    const KPqxLayerElementNormal *lNormals = MeshFindNormals(*this);
    return lNormals && GetPolygonVertexValue(*lNormals, pPolygon, pPosition, outNormal);
}

bool KPqxMesh::GetPolygonVertexUV(int pPolygon, int pPosition, const char *pUVSetName, KPqxVector2 &outUV) const
{
    const KPqxLayerElementUV *lUVs = MeshFindUVSet(*this, pUVSetName);
    return lUVs && GetPolygonVertexValue(*lUVs, pPolygon, pPosition, outUV);
}

bool KPqxMesh::GetPolygonVertexNormals(KPqxArray<KPqxVector4> &outNormals) const
{
    const KPqxLayerElementNormal *lNormals = MeshFindNormals(*this);
    if (!lNormals)
        outNormals.Clear();
    return lNormals && MeshValueLookup<KPqxVector4>(*lNormals, mPolygons, mPolygonVertices).GetAll(outNormals);
}

bool KPqxMesh::GetPolygonVertexUVs(const char *pUVSetName, KPqxArray<KPqxVector2> &outUVs) const
{
    const KPqxLayerElementUV *lUVs = MeshFindUVSet(*this, pUVSetName);
    if (!lUVs)
        outUVs.Clear();
    return lUVs && MeshValueLookup<KPqxVector2>(*lUVs, mPolygons, mPolygonVertices).GetAll(outUVs);
}

} // namespace pqxsdk_2012_0
