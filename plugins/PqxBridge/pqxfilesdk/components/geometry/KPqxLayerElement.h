#pragma once
/// \file KPqxLayerElement.h
/// One kind of per-component data of a geometry (normals, UVs, materials, ...): a name, a data
/// type, a mapping mode (which components the values belong to), a reference mode (direct, or
/// through the index array), a direct array of values and an index array. An element is made
/// by its kind's `Create`, kept in its owner container's owned-element list, and ended by
/// `Destroy`. The content stream holds both arrays and the modes and name, all integers
/// 32-bit in the machine's byte order.

#include "core/string/KString.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxLayerElementArray.h"

#include <type_traits>

namespace pqxsdk_2012_0 {

class KPqxLayer;
class KPqxLayerContainer;
class KPqxLayerElementMaterial;
class KPqxStream;

class KPqxLayerElement
{
public:
    /// The layer slots: texture types 14 to 30 each have a UV element and a texture element.
    enum EPqxLayerElementType {
        eUNIDENTIFIED = 0,
        eNORMAL = 1,
        eBINORMAL = 2,
        eTANGENT = 3,
        eMATERIAL = 4,
        ePOLYGON_GROUP = 5,
        eUV = 6,
        eVERTEX_COLOR = 7,
        eSMOOTHING = 8,
        eVERTEX_CREASE = 9,
        eEDGE_CREASE = 10,
        eHOLE = 11,
        eUSER_DATA = 12,
        eVISIBILITY = 13,
        eDIFFUSE_TEXTURES = 14,
        eDIFFUSE_FACTOR_TEXTURES = 15,
        eEMISSIVE_TEXTURES = 16,
        eEMISSIVE_FACTOR_TEXTURES = 17,
        eAMBIENT_TEXTURES = 18,
        eAMBIENT_FACTOR_TEXTURES = 19,
        eSPECULAR_TEXTURES = 20,
        eSPECULAR_FACTOR_TEXTURES = 21,
        eSHININESS_TEXTURES = 22,
        eNORMALMAP_TEXTURES = 23,
        eBUMP_TEXTURES = 24,
        eTRANSPARENT_TEXTURES = 25,
        eTRANSPARENCY_FACTOR_TEXTURES = 26,
        eREFLECTION_TEXTURES = 27,
        eREFLECTION_FACTOR_TEXTURES = 28,
        eDISPLACEMENT_TEXTURES = 29,
        eVECTOR_DISPLACEMENT_TEXTURES = 30,
        eLAST_ELEMENT_TYPE = 31
    };
    static constexpr int eTEXTURE_FIRST = eDIFFUSE_TEXTURES;
    static constexpr int eTEXTURE_LAST = eVECTOR_DISPLACEMENT_TEXTURES;

    /// The names of the element types 1 to 13 (index type - 1), and of the UV and texture
    /// elements of the texture types 14 to 30 (index type - 14), as files name them.
    static const char *const sTypeNames[eDIFFUSE_TEXTURES - 1];
    static const char *const sTextureUVNames[eLAST_ELEMENT_TYPE - eDIFFUSE_TEXTURES];
    static const char *const sTextureNames[eLAST_ELEMENT_TYPE - eDIFFUSE_TEXTURES];

    enum EPqxMappingMode {
        eNO_MAPPING = 0,
        eBY_VERTICE = 1,
        eBY_POLYGON_VERTEX = 2,
        eBY_POLYGON = 3,
        eBY_EDGE = 4,
        eALL_SAME = 5
    };
    enum EPqxReferenceMode { eDIRECT = 0, eINDEX = 1, eINDEX_TO_DIRECT = 2 };

    KPqxLayerElement(const KPqxLayerElement &) = delete;
    KPqxLayerElement &operator=(const KPqxLayerElement &) = delete;

    // The virtual operations, in slot order.
    /// True; the typed elements empty their arrays.
    virtual bool Clear() { return true; }
    virtual ~KPqxLayerElement();
    /// Leaves the current owner's list and joins the new owner's (as its last element).
    virtual void SetOwner(KPqxLayerContainer *pOwner);
    /// The bytes the element's items take.
    virtual int MemoryUsage() const { return 0; }
    /// Mapping mode, reference mode, name length and name bytes; false on a short write.
    virtual bool WriteContent(KPqxStream &pStream) const;
    /// The same fields back; false on a short read or a negative length.
    virtual bool ReadContent(const KPqxStream &pStream);
    /// Makes the two arrays (once, from `Create`).
    virtual void AllocateArrays() {}
    virtual void AttachOwner(KPqxLayerContainer *) {}
    virtual void ReattachOwner() {}

    int GetMappingMode() const { return mMappingMode; }
    void SetMappingMode(int pMode) { mMappingMode = pMode; }
    int GetReferenceMode() const { return mReferenceMode; }
    void SetReferenceMode(int pMode) { mReferenceMode = pMode; }
    const KString &GetName() const { return mName; }
    void SetName(const char *pName) { mName = KString(pName); }
    const KPqxDataType &GetDataType() const { return mDataType; }
    void SetDataType(const KPqxDataType &pType) { mDataType = pType; }
    KPqxLayerContainer *GetOwner() const { return mOwner; }
    /// The arrays exist from `Create` on.
    KPqxLayerElementArray &GetDirectArray() const { return *mDirectArray; }
    KPqxLayerElementArrayTemplate<int> &GetIndexArray() const { return *mIndexArray; }

    /// From `eBY_POLYGON` to `eBY_POLYGON_VERTEX`: 1 done or nothing to do, 0 cannot (no mesh
    /// owner), -1 not supported.
    int RemapIndexArray(int pNewMapping);

    /// The routines behind the typed `PrepareTriangulation` and remaps of
    /// `KPqxLayerElementTemplate`, over the value type of the direct items and the item a read
    /// starts from (kept when the source array holds no block). Only elements mapped by polygon
    /// vertex or by polygon and referencing directly or through indices take part; the others
    /// are left as they are.
    void PrepareTriangulationItems(int pPolygonVertexCount, int pPolygonCount, bool pClear);
    void RemapItemsByCornerPositions(const KPqxLayerElement &pSource, EPqxType pDirectType, const void *pPreset,
                                     int pSize, int pFirst, int pPolygon, const int *pCorners, int pOutVertex,
                                     int pOutPolygon);
    void RemapItemsByControlPoints(const KPqxLayerElement &pSource, EPqxType pDirectType, const void *pPreset,
                                   int pSize, int pFirst, int pPolygon, const int *pCornerPoints,
                                   const int *pSourcePolygonVertices, int pOutVertex, int pOutPolygon,
                                   int pTriangleCount);

    /// Leaves the owner's list and every layer holding it, then ends the element.
    void Destroy();
    /// The same for a pointer; null does nothing.
    static void Destroy(KPqxLayerElement *pElement)
    {
        if (pElement)
            pElement->Destroy();
    }

protected:
    explicit KPqxLayerElement(const KPqxDataType &pDataType, int pReferenceMode = eDIRECT)
        : mReferenceMode(pReferenceMode)
        , mDataType(pDataType)
    {
    }
    /// Makes a kind's element: name, arrays, owner; null when memory runs out.
    template <typename Element>
    static Element *CreateElement(KPqxLayerContainer *pOwner, const char *pName);
    /// Reads a count and that many items into the array in bounded chunks, growing it as the
    /// data arrives; with `pDiscard` the items are consumed and the array stays.
    static bool ReadItems(const KPqxStream &pStream, KPqxLayerElementArray &pArray, bool pDiscard = false);
    static bool WriteItems(KPqxStream &pStream, const KPqxLayerElementArray &pArray);
    /// Items read into an array of object pointers stay only where they name a live object of
    /// the owner's manager of the element's kind; the others become null.
    void VetReadObjects(KPqxLayerElementArray &pArray) const;

    int mMappingMode = eNO_MAPPING;
    int mReferenceMode;
    KString mName;
    KPqxDataType mDataType;
    KPqxLayerContainer *mOwner = nullptr;
    KPqxLayerElementArray *mDirectArray = nullptr;
    KPqxLayerElementArrayTemplate<int> *mIndexArray = nullptr;

private:
    friend class KPqxLayer;
    /// The layer whose slot holds the element, kept by the layer.
    KPqxLayer *mLayer = nullptr;
};

template <typename Element>
Element *KPqxLayerElement::CreateElement(KPqxLayerContainer *pOwner, const char *pName)
{
    Element *lElement = KPqxNew<Element>();
    if (!lElement)
        return nullptr;
    lElement->mName = KString(pName);
    lElement->AllocateArrays();
    if (!lElement->mDirectArray || !lElement->mIndexArray) {
        KPqxDelete(lElement);
        return nullptr;
    }
    // Materials also point their linked storage at the owner.
    if constexpr (std::is_same_v<Element, KPqxLayerElementMaterial>)
        lElement->AttachOwner(pOwner);
    else
        lElement->SetOwner(pOwner);
    return lElement;
}

/// An element whose direct items are T.
template <typename T>
class KPqxLayerElementTemplate : public KPqxLayerElement
{
public:
    using ArrayType = KPqxLayerElementArrayTemplate<T>;

    ArrayType &GetDirectArray() const { return *static_cast<ArrayType *>(mDirectArray); }

    /// Both arrays emptied; true when either ends with status 0.
    bool Clear() override
    {
        bool lCleared = false;
        if (mDirectArray) {
            mDirectArray->Clear();
            lCleared = mDirectArray->GetStatus() == KPqxLayerElementArray::eSUCCESS;
        }
        if (mIndexArray) {
            mIndexArray->Clear();
            lCleared = lCleared || mIndexArray->GetStatus() == KPqxLayerElementArray::eSUCCESS;
        }
        return lCleared;
    }
    ~KPqxLayerElementTemplate() override
    {
        KPqxDelete(mDirectArray);
        KPqxDelete(mIndexArray);
        mDirectArray = nullptr;
        mIndexArray = nullptr;
    }
    int MemoryUsage() const override
    {
        const int lDirect = mDirectArray ? mDirectArray->GetCount() : 0;
        const int lIndex = mIndexArray ? mIndexArray->GetCount() : 0;
        return (lDirect > 0 ? lDirect : 0) * int(sizeof(T)) + (lIndex > 0 ? lIndex : 0) * 4;
    }
    /// Direct count and items, index count and items, then the modes and the name.
    bool WriteContent(KPqxStream &pStream) const override
    {
        return mDirectArray && mIndexArray && WriteItems(pStream, *mDirectArray) && WriteItems(pStream, *mIndexArray) &&
               KPqxLayerElement::WriteContent(pStream);
    }
    /// Object pointers read back stay only where they name a live object of the owner's
    /// manager; the columns of user data are never taken from a stream.
    bool ReadContent(const KPqxStream &pStream) override
    {
        if (!mDirectArray || !mIndexArray)
            return false;
        constexpr bool lColumns = std::is_same_v<T, void *>;
        const bool lDirect = ReadItems(pStream, *mDirectArray, lColumns);
        if constexpr (std::is_pointer_v<T> && !lColumns)
            VetReadObjects(*mDirectArray);
        return lDirect && ReadItems(pStream, *mIndexArray) && KPqxLayerElement::ReadContent(pStream);
    }
    void AllocateArrays() override
    {
        if (!mDirectArray)
            mDirectArray = KPqxNew<ArrayType>(mDataType.GetType());
        if (!mIndexArray)
            mIndexArray = KPqxNew<KPqxLayerElementArrayTemplate<int>>(ePqxInt);
    }

    /// The source's direct items when its mode reads them, its indices when its mode reads
    /// them, and its modes; the name, the data type and the other array stay.
    KPqxLayerElementTemplate &operator=(const KPqxLayerElementTemplate &pOther)
    {
        if (this == &pOther || !mDirectArray || !mIndexArray || !pOther.mDirectArray || !pOther.mIndexArray)
            return *this;
        const int lMode = pOther.mReferenceMode;
        if (lMode == eDIRECT || lMode == eINDEX_TO_DIRECT)
            GetDirectArray() = pOther.GetDirectArray();
        if (lMode == eINDEX || lMode == eINDEX_TO_DIRECT)
            *mIndexArray = *pOther.mIndexArray;
        mMappingMode = pOther.mMappingMode;
        mReferenceMode = pOther.mReferenceMode;
        return *this;
    }

    /// Sizes the mapped array (direct in direct reference, else the index array) for a
    /// triangulated mesh: one item per polygon vertex or per polygon, zero, emptied first with
    /// the clear flag.
    void PrepareTriangulation(int pPolygonVertexCount, int pPolygonCount, bool pClear)
    {
        PrepareTriangulationItems(pPolygonVertexCount, pPolygonCount, pClear);
    }
    /// Writes the values of one source polygon (size vertices from first, index polygon) to
    /// its triangles, given as 3 x (size - 2) corner positions inside the polygon, starting at
    /// polygon vertex outVertex and polygon outPolygon: a corner takes the value of its
    /// position, every triangle the polygon's value. A triangle copies its three values in order.
    void RemapByCornerPositions(const KPqxLayerElementTemplate &pSource, int pSize, int pFirst, int pPolygon,
                                const int *pCorners, int pOutVertex, int pOutPolygon)
    {
        RemapItemsByCornerPositions(pSource, KPqxLayerElementItemTraits<T>::Type, &GetDirectArray().GetDefaultItem(),
                                    pSize, pFirst, pPolygon, pCorners, pOutVertex, pOutPolygon);
    }
    /// The same for triangles given as control points: a corner takes the value of the
    /// polygon's first vertex on its control point (zero when none is).
    void RemapByControlPoints(const KPqxLayerElementTemplate &pSource, int pSize, int pFirst, int pPolygon,
                              const int *pCornerPoints, const int *pSourcePolygonVertices, int pOutVertex,
                              int pOutPolygon, int pTriangleCount)
    {
        RemapItemsByControlPoints(pSource, KPqxLayerElementItemTraits<T>::Type, &GetDirectArray().GetDefaultItem(),
                                  pSize, pFirst, pPolygon, pCornerPoints, pSourcePolygonVertices, pOutVertex,
                                  pOutPolygon, pTriangleCount);
    }

    /// Direct item i of a pointer element; null with valid false outside the items.
    T GetDirectItem(int pIndex, bool *pValid = nullptr) const
        requires std::is_pointer_v<T>
    {
        const int lCount = mDirectArray ? mDirectArray->GetCount() : 0;
        const bool lValid = pIndex >= 0 && pIndex < lCount;
        if (pValid)
            *pValid = lValid;
        if (!lValid)
            return nullptr;
        T lItem = GetDirectArray().GetDefaultItem();
        GetDirectArray().KPqxLayerElementArray::GetAt(pIndex, &lItem);
        return lItem;
    }

protected:
    explicit KPqxLayerElementTemplate(const KPqxDataType &pDataType, int pReferenceMode = eDIRECT)
        : KPqxLayerElement(pDataType, pReferenceMode)
    {
    }
};

} // namespace pqxsdk_2012_0
