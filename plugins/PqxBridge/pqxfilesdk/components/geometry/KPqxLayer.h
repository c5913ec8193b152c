#pragma once
/// \file KPqxLayer.h
/// The per-layer data of a geometry: a layer holds at most one element of each type (normals,
/// materials, textures of types 14 to 30); an element holds a direct array of values and an
/// index array into it, read through its reference and mapping modes.

#include "core/memory/KPqxArray.h"
#include "core/values/KPqxTypes.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxLayer;
class KPqxObject;

/// Items of one value type: 32-bit integers (`ePqxInt`), object pointers (`ePqxReference`) or
/// four doubles (`ePqxDouble4`). Every access names the type and fails for another one; while a
/// read access is open the array refuses changes.
class KPqxLayerElementArray
{
public:
    explicit KPqxLayerElementArray(EPqxType pItemType);
    KPqxLayerElementArray(const KPqxLayerElementArray &) = delete;
    KPqxLayerElementArray &operator=(const KPqxLayerElementArray &) = delete;

    EPqxType GetItemType() const { return mItemType; }
    int GetCount() const;
    bool GetAt(int pIndex, void *pValue, EPqxType pType) const;
    bool SetAt(int pIndex, const void *pValue, EPqxType pType);
    /// The index the item went to (0 to the count), or -1.
    int InsertAt(int pIndex, const void *pValue, EPqxType pType);
    /// The new item's index, or -1.
    int Add(const void *pValue, EPqxType pType) { return InsertAt(GetCount(), pValue, pType); }
    /// The first item equal to the value (compared bytewise), or -1.
    int Find(const void *pValue, EPqxType pType) const;
    void Clear();

    /// The item block for reading (null for another type or while empty); every call is
    /// matched by `ReleaseReadAccess`.
    const void *GetReadAccess(EPqxType pType) const;
    void ReleaseReadAccess() const;

    // Typed forms of the element kinds used.
    int GetIntAt(int pIndex) const;
    KPqxObject *GetObjectAt(int pIndex) const;
    bool SetIntAt(int pIndex, int32_t pValue) { return SetAt(pIndex, &pValue, ePqxInt); }
    int InsertIntAt(int pIndex, int32_t pValue) { return InsertAt(pIndex, &pValue, ePqxInt); }
    int AddInt(int32_t pValue) { return Add(&pValue, ePqxInt); }
    int AddObject(KPqxObject *pObject) { return Add(&pObject, ePqxReference); }
    int FindObject(KPqxObject *pObject) const { return Find(&pObject, ePqxReference); }

private:
    /// Calls the function with the array of the item type (null for an unknown type).
    template <typename F>
    auto WithItems(F &&pFunction) const;

    EPqxType mItemType;
    mutable KPqxArray<int32_t> mInts;
    mutable KPqxArray<KPqxObject *> mObjects;
    mutable KPqxArray<pqxDouble4> mVectors;
    mutable int mReaders = 0;
};

/// One element of a layer: its type (1 normals, 4 materials, 14 to 30 textures), its modes and
/// its two arrays. Made with `KPqxNew`; a layer owns the elements set on it.
class KPqxLayerElement
{
public:
    enum EType { eNormal = 1, eMaterial = 4, eTextureFirst = 14, eTextureLast = 30, eTypeCount = 31 };
    enum EReferenceMode { eDirect = 0, eIndex = 1, eIndexToDirect = 2 };
    enum EMappingMode { eNone = 0, eByControlPoint = 1, eByPolygonVertex = 2, eByPolygon = 3, eAllSame = 5 };

    /// Normals keep four doubles each, materials and textures object pointers.
    explicit KPqxLayerElement(int pType);
    KPqxLayerElement(const KPqxLayerElement &) = delete;
    KPqxLayerElement &operator=(const KPqxLayerElement &) = delete;

    int GetType() const { return mType; }
    int GetReferenceMode() const { return mReferenceMode; }
    void SetReferenceMode(int pMode) { mReferenceMode = pMode; }
    int GetMappingMode() const { return mMappingMode; }
    void SetMappingMode(int pMode) { mMappingMode = pMode; }
    KPqxLayerElementArray &GetDirectArray() { return mDirect; }
    const KPqxLayerElementArray &GetDirectArray() const { return mDirect; }
    KPqxLayerElementArray &GetIndexArray() { return mIndex; }
    const KPqxLayerElementArray &GetIndexArray() const { return mIndex; }
    KPqxLayer *GetLayer() const { return mLayer; }

    /// Takes the element off its layer (when it has one) and frees it; null does nothing.
    static void Destroy(KPqxLayerElement *pElement);

private:
    friend class KPqxLayer;
    int mType;
    int mReferenceMode = eDirect;
    int mMappingMode = eNone;
    KPqxLayerElementArray mDirect;
    KPqxLayerElementArray mIndex;
    KPqxLayer *mLayer = nullptr;
};

/// One layer of a layer container: owns its elements, one slot per element type.
class KPqxLayer
{
public:
    KPqxLayer() = default;
    ~KPqxLayer();
    KPqxLayer(const KPqxLayer &) = delete;
    KPqxLayer &operator=(const KPqxLayer &) = delete;

    KPqxLayerElement *GetMaterials() const { return mElements[KPqxLayerElement::eMaterial]; }
    void SetMaterials(KPqxLayerElement *pElement) { SetElement(KPqxLayerElement::eMaterial, pElement); }
    /// Null for a type outside 14 to 30.
    KPqxLayerElement *GetTextures(int pType) const;
    /// Ignored for a type outside 14 to 30.
    void SetTextures(int pType, KPqxLayerElement *pElement);
    KPqxLayerElement *GetNormals() const { return mElements[KPqxLayerElement::eNormal]; }
    void SetNormals(KPqxLayerElement *pElement) { SetElement(KPqxLayerElement::eNormal, pElement); }
    /// The element of a type, or null.
    KPqxLayerElement *GetElement(int pType) const;

    static bool IsTextureType(int pType)
    {
        return pType >= KPqxLayerElement::eTextureFirst && pType <= KPqxLayerElement::eTextureLast;
    }

private:
    friend class KPqxLayerElement;
    /// Frees the element held in the slot, then takes the new one (which must be of the
    /// slot's type, else it is refused and stays with the caller); the new one leaves the
    /// layer it was on.
    void SetElement(int pType, KPqxLayerElement *pElement);
    KPqxLayerElement *mElements[KPqxLayerElement::eTypeCount] = {};
};

} // namespace pqxsdk_2012_0
