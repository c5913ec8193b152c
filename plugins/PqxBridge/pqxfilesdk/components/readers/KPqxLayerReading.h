#pragma once
/// \file KPqxLayerReading.h
/// What the three native readers share to read the layer element records of a geometry block
/// and the "Layer" records that attach them: the keyword tables of mapping, reference and
/// blend modes, the values of one field (one typed array in version 7, value by value before),
/// and the element and layer reading itself, which differ between versions only in how values
/// are read and which kinds a version knows.

#include "core/memory/KPqxArray.h"
#include "geometry/KPqxLayerElement.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxLayerContainer;
class KPqxLayerElementArray;
class KPqxSdkManager;

using KPqxLayerElementList = KPqxArray<KPqxLayerElement *>;

namespace KPqxLayerKeywords {

/// "ByVertice" 1, "ByPolygonVertex" 2, "ByPolygon" 3, "ByEdge" 4 (only with the flag),
/// "AllSame" 5; anything else 0. Whole texts, case-sensitive.
int MappingMode(const char *pName, bool pByEdge);
/// "Index" 1, "IndexToDirect" 2; anything else (also "Direct") 0.
int ReferenceMode(const char *pName);
/// The 30 keywords of versions 6 and 7 ("Screen" and "Hardlight" end in a tab); 5 otherwise.
int BlendMode(const char *pName);
/// "Add" 1, "Modulate" 2, "Modulate2" 3, "Over" 4, "MaxBlend" 30; 0 otherwise.
int BlendModeVersion5(const char *pName);

} // namespace KPqxLayerKeywords

/// The values of the current field as one run of T: in version 7 the field's single array
/// value (empty when stored with another element type), before that every value of the field
/// read one by one, converted by the container. An array stored uncompressed lies in place at
/// any byte of the file, so items are read through `At` (or copied from `Bytes`), never through
/// a T pointer. Valid until the field's block is left.
template <typename T>
class KPqxFieldRun
{
public:
    KPqxFieldRun(KPqxFile &pFile, bool pTypedArray);
    /// Items read already, which stay the caller's.
    KPqxFieldRun(const T *pItems, int pCount)
        : mBytes(reinterpret_cast<const unsigned char *>(pItems))
        , mCount(pItems && pCount > 0 ? pCount : 0)
    {
    }
    int Count() const { return mCount; }
    /// Item i, which the caller keeps below the count.
    T At(int pIndex) const
    {
        T lValue;
        std::memcpy(&lValue, mBytes + size_t(pIndex) * sizeof(T), sizeof(T));
        return lValue;
    }
    /// The items' bytes, Count() times sizeof(T).
    const void *Bytes() const { return mBytes; }

private:
    const unsigned char *mBytes = nullptr;
    int mCount = 0;
    std::unique_ptr<T[]> mScratch;
};

/// The current field's value as one typed array into the element array: resized once to the
/// count, then every item set in the array's value type. The count.
template <typename T>
int KPqxReadArrayInto(KPqxFile &pFile, KPqxLayerElementArray &pArray);

/// The values into an array already resized to their count, converted to its value type.
template <typename T>
void KPqxFillArray(KPqxLayerElementArray &pArray, const KPqxFieldRun<T> &pValues);

/// The layer element records and "Layer" records of one geometry block, for one reader
/// version (7, 6 or 5). Element readers append to the list they are given, in record order; a
/// record's position there is the "TypedIndex" that "Layer" records name.
class KPqxLayerRecords
{
public:
    KPqxLayerRecords(KPqxFile &pFile, KPqxSdkManager *pManager, int pVersion)
        : mFile(pFile)
        , mManager(pManager)
        , mVersion(pVersion)
    {
    }

    /// Every element record into the lists of its kind, then every "Layer" record. True.
    bool ReadLayers(KPqxLayerContainer *pGeometry);

    bool ReadMaterials(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadNormals(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadBinormals(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadTangents(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadColors(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadPolygonGroups(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadSmoothing(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadUserData(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadVisibility(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadEdgeCreases(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadVertexCreases(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    bool ReadHoles(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);
    /// Texture type 14 to 30. An element is kept only when its "TextureId" gave at least one
    /// index; the others are destroyed, so the next one of the type takes the position.
    bool ReadTextures(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, int pType);
    bool ReadUVs(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, int pType);

    int MappingModeFromName(const char *pName) const { return KPqxLayerKeywords::MappingMode(pName, mVersion >= 6); }
    int BlendModeFromName(const char *pName) const
    {
        return mVersion >= 6 ? KPqxLayerKeywords::BlendMode(pName) : KPqxLayerKeywords::BlendModeVersion5(pName);
    }

    /// How one kind's records are laid out.
    struct Kind;

private:
    template <typename Element>
    bool ReadRecords(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, const Kind &pKind);
    /// "Version", "Name" by the kind's rule, the mapping and reference keywords; the version.
    int ReadCommonFields(KPqxLayerElement &pElement, const Kind &pKind);
    /// The kind's data field into the element's direct (or index) array.
    void ReadData(KPqxLayerElement &pElement, const Kind &pKind, int pRecordVersion);
    /// The current typed field's doubles as UV pairs into the array, resized to their count.
    void ReadUVValues(KPqxLayerElementArray &pArray);
    /// The current typed field's items of four doubles inflated ahead into the array, resized
    /// to their count; false, nothing read, when the field was not inflated so.
    bool ReadWidenedValues(KPqxLayerElementArray &pArray);
    /// The index field into the index array; false when absent.
    bool ReadIndices(KPqxLayerElement &pElement, const char *pField);
    bool TypedArrays() const { return mVersion >= 7; }

    KPqxFile &mFile;
    KPqxSdkManager *mManager;
    int mVersion;
};

} // namespace pqxsdk_2012_0
