/*
 * Reads a geometry's layer elements in two stages. `ReadLayers` first reads every record into
 * lists kept by type, then walks the "Layer" blocks, whose entries pick an element from those
 * lists by type and position. A constant `Kind` describes each record layout and drives the shared
 * `ReadRecords`, which takes the common fields, the data and then the indices. Values pass through
 * a `KPqxFieldRun` into the element's arrays, or a block decoded ahead becomes the array itself.
 * Each field or block entered must be ended before the next is sought.
 */
#include "readers/KPqxLayerReading.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "readers/KPqxModelFields.h"
#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include "system/KPqxParallelRanges.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace pqxsdk_2012_0 {

namespace KPqxLayerKeywords {

namespace {

/// The code of the first keyword equal to the whole text, or the fallback.
template <size_t N>
int Find(const char *pName, const std::string_view (&pKeywords)[N], const int (&pCodes)[N], int pFallback)
{
    // The test comes before the view is made, because a `std::string_view` cannot be built from a
    // null pointer.
    if (!pName)
        return pFallback;
    const std::string_view lName(pName);
    for (size_t i = 0; i < N; ++i)
        if (lName == pKeywords[i])
            return pCodes[i];
    return pFallback;
}

} // namespace

// "ByEdge" counts only when the caller allows it; otherwise it gives no mapping, just like an
// unknown or null name.
int MappingMode(const char *pName, bool pByEdge)
{
    static constexpr std::string_view cNames[] = {"ByVertice", "ByPolygonVertex", "ByPolygon", "ByEdge", "AllSame"};
    static constexpr int cCodes[] = {KPqxLayerElement::eBY_VERTICE, KPqxLayerElement::eBY_POLYGON_VERTEX,
                                     KPqxLayerElement::eBY_POLYGON, KPqxLayerElement::eBY_EDGE,
                                     KPqxLayerElement::eALL_SAME};
    const int lMode = Find(pName, cNames, cCodes, KPqxLayerElement::eNO_MAPPING);
    return lMode == KPqxLayerElement::eBY_EDGE && !pByEdge ? KPqxLayerElement::eNO_MAPPING : lMode;
}

// Any text other than the two keywords, an empty or null one included, means direct reference.
int ReferenceMode(const char *pName)
{
    static constexpr std::string_view cNames[] = {"Index", "IndexToDirect"};
    static constexpr int cCodes[] = {KPqxLayerElement::eINDEX, KPqxLayerElement::eINDEX_TO_DIRECT};
    return Find(pName, cNames, cCodes, KPqxLayerElement::eDIRECT);
}

// Names and codes pair up by position, from "Add" as 1 to "MaxBlend" as 30, so an entry must be
// added to both tables at the same place. A missing or unknown name gives 5, the code of "Normal".
int BlendMode(const char *pName)
{
    static constexpr std::string_view cNames[] = {
        "Add",         "Modulate",     "Modulate2",  "Over",        "Normal",       "Dissolve",
        "Darken",      "Colorburn",    "Linearburn", "Darkercolor", "Lighten",      "Screen\t",
        "Colordodge",  "Lineardodge",  "Lightercolor", "Softlight", "Hardlight\t",  "Vividlight",
        "Linearlight", "Pinlight",     "Hardmix",    "Difference",  "Exclusion",    "Subtract",
        "Divide",      "Hue",          "Saturation", "Color",       "Luminosity",   "MaxBlend"};
    static constexpr int cCodes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    return Find(pName, cNames, cCodes, 5);
}

// The codes match those of `BlendMode`, so "MaxBlend" is 30 here too, but an unknown name gives 0,
// which is the code of none of these keywords.
int BlendModeVersion5(const char *pName)
{
    static constexpr std::string_view cNames[] = {"Add", "Modulate", "Modulate2", "Over", "MaxBlend"};
    static constexpr int cCodes[] = {1, 2, 3, 4, 30};
    return Find(pName, cNames, cCodes, 0);
}

} // namespace KPqxLayerKeywords

namespace {

/// Count values of the current field from its value cursor, as the container converts them.
template <typename T>
void ReadValues(KPqxFile &pFile, T *outValues, int pCount)
{
    if constexpr (std::is_same_v<T, double>) {
        pFile.FieldReadDoubles(outValues, pCount);
    } else if constexpr (std::is_same_v<T, float>) {
        pFile.FieldReadFloats(outValues, pCount);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Bools are read as ints into a buffer of their own and then reduced to true or false, so
        // any value other than 0 counts as true.
        const std::unique_ptr<int[]> lInts(new int[size_t(pCount)]);
        pFile.FieldReadInts(lInts.get(), pCount);
        for (int i = 0; i < pCount; ++i)
            outValues[i] = lInts[size_t(i)] != 0;
    } else {
        pFile.FieldReadInts(outValues, pCount);
    }
}

} // namespace

// A run has two sources. A typed array is used where the file holds it, without a copy; a field of
// single values is read into a buffer the run owns. After either one, a count of 0 means there is
// nothing to read.
template <typename T>
KPqxFieldRun<T>::KPqxFieldRun(KPqxFile &pFile, bool pTypedArray)
{
    if (pTypedArray) {
        // The null argument only carries the item type. The pointer received is kept and not
        // copied, so the run must be used while the file still holds those values.
        const T *lItems = pFile.FieldReadArray(mCount, static_cast<const T *>(nullptr));
        mBytes = reinterpret_cast<const unsigned char *>(lItems);
        // A null pointer or a count below 1 becomes an empty run, so users need to check the count
        // alone.
        if (mCount <= 0 || !mBytes)
            mCount = 0;
        return;
    }
    const int lCount = pFile.FieldReadGetCount();
    // The count comes from the file, so a zero or negative one must stop here, before it is turned
    // into an allocation size.
    if (lCount <= 0)
        return;
    mScratch.reset(new T[size_t(lCount)]);
    ReadValues(pFile, mScratch.get(), lCount);
    mBytes = reinterpret_cast<const unsigned char *>(mScratch.get());
    mCount = lCount;
}

// The constructor is defined in this source file, so other files can use it only for the item
// types instantiated here.
template class KPqxFieldRun<int32_t>;
template class KPqxFieldRun<bool>;
template class KPqxFieldRun<float>;
template class KPqxFieldRun<double>;

namespace {

/// Items of a fill one thread takes at a time.
constexpr int cFillChunk = 1 << 15;

/// The values converted to the array's own scalar type To, written under one lock; false when
/// the array cannot be locked.
template <typename To, typename From>
bool FillConverted(KPqxLayerElementArray &pArray, const KPqxFieldRun<From> &pValues, int pCount)
{
    // The lock is asked for with the type `To`; the caller must have matched it to the array's
    // value type, since the items are then written directly as `To`.
    constexpr EPqxType lType = KPqxLayerElementItemTraits<To>::Type;
    void *lLocked = pArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE, lType);
    if (!lLocked)
        return false;
    To *lItems = static_cast<To *>(lLocked);
    // Each item is its own: a large array's are written in chunks on several threads.
    KPqxForEachChunk(pCount, cFillChunk, [lItems, &pValues](int pBegin, int pEnd) {
        // Equal types are copied as bytes, each chunk from its own offset: a chunk starting at
        // 32768 of doubles starts 262144 bytes into the run. Other types are converted item by
        // item, so the double 2.9 becomes the int 2.
        if constexpr (std::is_same_v<To, From>)
            std::memcpy(lItems + pBegin, static_cast<const unsigned char *>(pValues.Bytes()) + size_t(pBegin) * sizeof(To),
                        size_t(pEnd - pBegin) * sizeof(To));
        else if constexpr (std::is_same_v<To, bool>)
            for (int i = pBegin; i < pEnd; ++i)
                lItems[i] = pValues.At(i) != From(0);
        else
            for (int i = pBegin; i < pEnd; ++i)
                lItems[i] = To(pValues.At(i));
    });
    // The array is released only after the chunks are written, because the item pointer is not to
    // be used past this call.
    pArray.Release(&lLocked, lType);
    return true;
}

} // namespace

// This fills but does not resize. The smaller of the two counts is used, so five values for an
// array of three write three items and read nothing beyond them; callers that want every value
// resize first.
template <typename T>
void KPqxFillArray(KPqxLayerElementArray &pArray, const KPqxFieldRun<T> &pValues)
{
    const int lCount = pValues.Count() < pArray.GetCount() ? pValues.Count() : pArray.GetCount();
    if (lCount <= 0)
        return;
    bool lDone = false;
    // The array's value type is known only at run time, and each case turns it into the fixed
    // target type that `FillConverted` needs.
    switch (pArray.GetValueType()) {
    case ePqxBool:
        lDone = FillConverted<bool>(pArray, pValues, lCount);
        break;
    case ePqxInt:
        lDone = FillConverted<int32_t>(pArray, pValues, lCount);
        break;
    case ePqxFloat:
        lDone = FillConverted<float>(pArray, pValues, lCount);
        break;
    case ePqxDouble:
        lDone = FillConverted<double>(pArray, pValues, lCount);
        break;
    default:
        break;
    }
    // Other value types convert item by item, as the array does.
    constexpr EPqxType lType = KPqxLayerElementItemTraits<T>::Type;
    // The loop runs only when no case filled the array, either because its value type has no case
    // or because it could not be locked.
    for (int i = 0; !lDone && i < lCount; ++i) {
        const T lValue = pValues.At(i);
        pArray.SetAt(i, &lValue, lType);
    }
}

template void KPqxFillArray(KPqxLayerElementArray &, const KPqxFieldRun<int32_t> &);
template void KPqxFillArray(KPqxLayerElementArray &, const KPqxFieldRun<bool> &);
template void KPqxFillArray(KPqxLayerElementArray &, const KPqxFieldRun<float> &);
template void KPqxFillArray(KPqxLayerElementArray &, const KPqxFieldRun<double> &);

// The field is taken as a typed array whatever the file version. An array field that gives no
// values leaves the target empty and returns 0.
template <typename T>
int KPqxReadArrayInto(KPqxFile &pFile, KPqxLayerElementArray &pArray)
{
    const KPqxFieldRun<T> lValues(pFile, true);
    pArray.Resize(lValues.Count());
    KPqxFillArray(pArray, lValues);
    return lValues.Count();
}

template int KPqxReadArrayInto<int32_t>(KPqxFile &, KPqxLayerElementArray &);
template int KPqxReadArrayInto<bool>(KPqxFile &, KPqxLayerElementArray &);
template int KPqxReadArrayInto<float>(KPqxFile &, KPqxLayerElementArray &);
template int KPqxReadArrayInto<double>(KPqxFile &, KPqxLayerElementArray &);

/// The layout of one kind's records.
struct KPqxLayerRecords::Kind
{
    enum Items { eVector3, eColor, eVector2, eInts, eBools, eDoubles, eSmoothing };
    // Versions are whole numbers, so `eAbove100` and `eFrom101` accept the same records: version
    // 100 reads no name and version 101 does. `eAlways` ignores the version.
    enum NameRule { eAbove100, eFrom101, eAlways };

    const char *mRecord;
    /// Null for texture records, which hold single values only.
    const char *mData;
    // This selects the branch in `ReadData`: how many doubles make one item, or which scalar type
    // is read.
    Items mItems;
    /// The data go to the index array (materials and polygon groups).
    bool mIntoIndex;
    /// Null without one.
    const char *mIndex;
    /// The index field is read under Index as well as IndexToDirect.
    bool mIndexUnderIndex;
    NameRule mName;
    // When false, the reference type in the record is ignored and the element keeps the mode it
    // was created with.
    bool mStoreReference;
};

namespace {

using Kind = KPqxLayerRecords::Kind;

// clang-format off
constexpr Kind cMaterial{"LayerElementMaterial", "Materials", Kind::eInts, true, nullptr, false, Kind::eAbove100, true};
constexpr Kind cNormal{"LayerElementNormal", "Normals", Kind::eVector3, false, "NormalsIndex", true, Kind::eAbove100, true};
// Version 5 normals have no index field, so none is looked for even when the record says
// "IndexToDirect".
constexpr Kind cNormal5{"LayerElementNormal", "Normals", Kind::eVector3, false, nullptr, false, Kind::eAbove100, true};
constexpr Kind cBinormal{"LayerElementBinormal", "Binormals", Kind::eVector3, false, "BinormalsIndex", true, Kind::eAbove100, true};
constexpr Kind cTangent{"LayerElementTangent", "Tangents", Kind::eVector3, false, "TangentsIndex", true, Kind::eAbove100, true};
// Unlike the normals, colours read their index only under "IndexToDirect", not under "Index".
constexpr Kind cColor{"LayerElementColor", "Colors", Kind::eColor, false, "ColorIndex", false, Kind::eAbove100, true};
constexpr Kind cPolygonGroup{"LayerElementPolygonGroup", "PolygonGroup", Kind::eInts, true, nullptr, false, Kind::eAbove100, true};
constexpr Kind cSmoothing{"LayerElementSmoothing", "Smoothing", Kind::eSmoothing, false, nullptr, false, Kind::eFrom101, false};
constexpr Kind cVisibility{"LayerElementVisibility", "Visibility", Kind::eBools, false, nullptr, false, Kind::eAbove100, true};
constexpr Kind cEdgeCrease{"LayerElementEdgeCrease", "EdgeCrease", Kind::eDoubles, false, nullptr, false, Kind::eAlways, false};
constexpr Kind cVertexCrease{"LayerElementVertexCrease", "VertexCrease", Kind::eDoubles, false, nullptr, false, Kind::eAlways, false};
constexpr Kind cHole{"LayerElementHole", "Hole", Kind::eBools, false, nullptr, false, Kind::eAlways, false};
// clang-format on

const char *TextureRecord(int pType)
{
    // The table starts at the first texture type, so the type must lie in the texture range; a
    // smaller one would index before its start.
    return KPqxLayerElement::sTextureNames[pType - KPqxLayerElement::eTEXTURE_FIRST];
}

const char *UVRecord(int pType)
{
    return KPqxLayerElement::sTextureUVNames[pType - KPqxLayerElement::eTEXTURE_FIRST];
}

bool IsTextureType(int pType)
{
    return pType >= KPqxLayerElement::eTEXTURE_FIRST && pType <= KPqxLayerElement::eTEXTURE_LAST;
}

/// Items of Width doubles each from the values (the surplus dropped), into the array of Item
/// resized to their count; components past Width stay zero.
template <typename Item, int Width>
void FillTuples(KPqxLayerElementArray &pArray, const KPqxFieldRun<double> &pValues)
{
    // The cast is unchecked, so the array must really hold `Item`. `ReadData` ensures this only
    // through the pairing of the record kind with its element class.
    auto &lArray = static_cast<KPqxLayerElementArrayTemplate<Item> &>(pArray);
    // Whole items only: ten doubles at a width of three give three items and the tenth double is
    // dropped.
    const int lItems = pValues.Count() / Width;
    // Every item is written below: a large array's pages are first touched there.
    lArray.ResizeForOverwrite(lItems);
    if (lItems <= 0)
        return;
    // `ResizeForOverwrite` need not clear the items, so from here on each one must either be
    // written or be reset by the branch below.
    Item *lOut = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    if (!lOut) {
        // Left as a plain resize leaves them: zero items.
        lArray.Resize(0);
        // Going through a size of 0 makes this resize treat all items as new ones, so none keeps
        // unwritten memory.
        lArray.Resize(lItems);
        return;
    }
    KPqxForEachChunk(lItems, cFillChunk, [lOut, &pValues](int pBegin, int pEnd) {
        for (int i = pBegin; i < pEnd; ++i) {
            // The item is built in a zeroed buffer as large as `Item` and copied whole. Three
            // doubles 1, 2, 3 for a four-component vector are thus stored as 1, 2, 3, 0. This
            // relies on `Item` being made of doubles only.
            double lItem[sizeof(Item) / sizeof(double)] = {};
            for (int k = 0; k < Width; ++k)
                lItem[k] = pValues.At(i * Width + k);
            std::memcpy(static_cast<void *>(&lOut[i]), lItem, sizeof(Item));
        }
    });
    // `Release` takes the address of a `void` pointer, so the typed pointer is passed through a
    // local one.
    void *lBuffer = lOut;
    lArray.Release(&lBuffer);
}

} // namespace

// The values take one of two ways: a block the file hands over becomes the array's storage without
// a copy, or the values are copied as pairs. Only `ReadData` calls this, for typed arrays, and it
// closes the field afterwards.
void KPqxLayerRecords::ReadUVValues(KPqxLayerElementArray &pArray)
{
    int lCount = 0;
    void *lBlock = nullptr;
    // Room for the array's own header is asked for in front of the values, which is what lets the
    // block be adopted as it is. `lBlock` stays null when no block is handed over; the values are
    // then read through `lItems`.
    const double *lItems = mFile.FieldReadDoubleArrayBlock(lCount, KPqxLayerElementArrayStorage::kBlockHeader, lBlock);
    // Pairs inflated ahead into a block of the array's own layout (two doubles an item, no
    // padding) become its items; a lone surplus double leaves them to the copy below.
    static_assert(sizeof(KPqxVector2) == 2 * sizeof(double), "a UV item is two doubles");
    // Eight doubles can be adopted as four items; seven cannot and are copied as three. Once
    // adopted, the block belongs to the array, so the return must come before `lHeld` takes it, or
    // it would be freed while in use.
    if (lBlock && lCount % 2 == 0 && pArray.GetValueType() == ePqxDouble2 &&
        pArray.AdoptBlock(lBlock, lCount / 2, sizeof(KPqxVector2)))
        return;
    // Otherwise copied as any other values, from a block freed once they are.
    const std::unique_ptr<void, void (*)(void *)> lHeld(lBlock, &KPqxMemFree);
    // `lItems` may point into the block, so `lHeld` has to live until the copy is done. With a
    // null block its deleter is not called.
    FillTuples<KPqxVector2, 2>(pArray, KPqxFieldRun<double>(lItems, lCount));
}

// False means that no widened block was available and the caller must read the field the ordinary
// way. True means the array has been filled, by adoption or by copy.
bool KPqxLayerRecords::ReadWidenedValues(KPqxLayerElementArray &pArray)
{
    int lItems = 0;
    void *lBlock = mFile.FieldReadWidenedArray(lItems);
    if (!lBlock)
        return false;
    // Items inflated ahead into a block of the array's own layout (four doubles, w 0) become
    // its items; otherwise they are copied as the items they are, from a block freed then.
    static_assert(sizeof(KPqxVector4) == 4 * sizeof(double), "a vector item is four doubles");
    if (pArray.GetValueType() == ePqxDouble4 && pArray.AdoptBlock(lBlock, lItems, sizeof(KPqxVector4)))
        return true;
    const std::unique_ptr<void, void (*)(void *)> lHeld(lBlock, &KPqxMemFree);
    // The items start behind the header space at the front of the block.
    const auto *lDoubles =
        reinterpret_cast<const double *>(static_cast<const unsigned char *>(lBlock) + KPqxLayerElementArrayStorage::kBlockHeader);
    // The width is four here and not three, because the block already holds the fourth component
    // of each item: two items are eight doubles.
    FillTuples<KPqxVector4, 4>(pArray, KPqxFieldRun<double>(lDoubles, lItems * 4));
    return true;
}

// This must run before the data and indices are read: `ReadData` needs the version returned, and
// the reference mode set here decides whether an index field is read at all.
int KPqxLayerRecords::ReadCommonFields(KPqxLayerElement &pElement, const Kind &pKind)
{
    const int lVersion = mFile.FieldReadIntField("Version", 0);
    const bool lName = pKind.mName == Kind::eAlways || (pKind.mName == Kind::eAbove100 && lVersion > 100) ||
                       (pKind.mName == Kind::eFrom101 && lVersion >= 101);
    // For records too old to carry a name the field is not looked up, and the element keeps the
    // name it was created with.
    if (lName)
        pElement.SetName(KPqxObject::StripPrefix(mFile.FieldReadStringField("Name", "")).BufferConst());
    pElement.SetMappingMode(MappingModeFromName(mFile.FieldReadStringField("MappingInformationType", "").BufferConst()));
    const int lReference =
        KPqxLayerKeywords::ReferenceMode(mFile.FieldReadStringField("ReferenceInformationType", "").BufferConst());
    if (pKind.mStoreReference)
        pElement.SetReferenceMode(lReference);
    return lVersion;
}

void KPqxLayerRecords::ReadData(KPqxLayerElement &pElement, const Kind &pKind, int pRecordVersion)
{
    // Without the data field the element's arrays are left untouched, not emptied.
    if (!pKind.mData || !mFile.FieldReadBegin(pKind.mData))
        return;
    // For materials and polygon groups the values are themselves indices, so they go to the index
    // array and the direct array is not filled here.
    KPqxLayerElementArray &lArray =
        pKind.mIntoIndex ? static_cast<KPqxLayerElementArray &>(pElement.GetIndexArray()) : pElement.GetDirectArray();
    // The argument is a null pointer used only for its type, which selects the item type read from
    // the file. The array may hold another scalar type; `KPqxFillArray` converts.
    const auto lScalars = [&](auto *pType) {
        using T = std::remove_pointer_t<decltype(pType)>;
        const KPqxFieldRun<T> lValues(mFile, TypedArrays());
        lArray.Resize(lValues.Count());
        KPqxFillArray(lArray, lValues);
    };
    switch (pKind.mItems) {
    case Kind::eVector3:
    case Kind::eColor:
    case Kind::eVector2: {
        // Vector data try the ways without a copy first, and only for typed arrays: UVs go through
        // `ReadUVValues`, which always finishes the job, while three-component vectors fall
        // through to the ordinary read when `ReadWidenedValues` returns false.
        if (pKind.mItems == Kind::eVector2 && TypedArrays()) {
            ReadUVValues(lArray);
            break;
        }
        if (pKind.mItems == Kind::eVector3 && TypedArrays() && ReadWidenedValues(lArray))
            break;
        const KPqxFieldRun<double> lValues(mFile, TypedArrays());
        if (pKind.mItems == Kind::eVector3)
            FillTuples<KPqxVector4, 3>(lArray, lValues);
        else if (pKind.mItems == Kind::eColor)
            FillTuples<KPqxColor, 4>(lArray, lValues);
        else
            FillTuples<KPqxVector2, 2>(lArray, lValues);
        break;
    }
    case Kind::eInts:
        lScalars(static_cast<int32_t *>(nullptr));
        break;
    case Kind::eBools:
        lScalars(static_cast<bool *>(nullptr));
        break;
    case Kind::eDoubles:
        lScalars(static_cast<double *>(nullptr));
        break;
    case Kind::eSmoothing:
        // Records before version 102 hold bools, stored as 0 or 1.
        if (pRecordVersion >= 102)
            lScalars(static_cast<int32_t *>(nullptr));
        else
            lScalars(static_cast<bool *>(nullptr));
        break;
    }
    // Every case leaves the switch by `break` to reach this line; a return from a case would leave
    // the data field open for the fields read next.
    mFile.FieldReadEnd();
}

namespace {

/// The values into the index array, resized to their count.
void FillIndices(KPqxLayerElementArrayTemplate<int> &pIndices, const KPqxFieldRun<int32_t> &pValues)
{
    // Every index is written by the fill: a large array's pages are first touched there. When
    // the array cannot be locked the indices are zeroed and set one by one instead.
    pIndices.ResizeForOverwrite(pValues.Count());
    // The type test keeps `FillConverted` from writing ints into an array of another type. The
    // smaller count keeps the fill inside the array should the resize have given fewer items than
    // asked for.
    if (pIndices.GetValueType() != ePqxInt ||
        !FillConverted<int32_t>(pIndices, pValues, std::min(pValues.Count(), pIndices.GetCount()))) {
        pIndices.Resize(0);
        pIndices.Resize(pValues.Count());
        KPqxFillArray(pIndices, pValues);
    }
}

} // namespace

// True says only that the field was there; it may still hold no indices, which is why
// `ReadTextures` checks the count as well. The field is closed on each path that entered it.
bool KPqxLayerRecords::ReadIndices(KPqxLayerElement &pElement, const char *pField)
{
    if (!mFile.FieldReadBegin(pField))
        return false;
    KPqxLayerElementArrayTemplate<int> &lIndices = pElement.GetIndexArray();
    if (TypedArrays()) {
        // Indices inflated ahead into a block of the array's own layout become its items.
        int lCount = 0;
        void *lBlock = nullptr;
        const int32_t *lItems = mFile.FieldReadIntArrayBlock(lCount, KPqxLayerElementArrayStorage::kBlockHeader, lBlock);
        // The array owns the block once it is adopted, so this path returns before `lHeld` could
        // take and free it.
        if (lBlock && lIndices.GetValueType() == ePqxInt && lIndices.AdoptBlock(lBlock, lCount, sizeof(int32_t))) {
            mFile.FieldReadEnd();
            return true;
        }
        // Otherwise copied as any other indices, from a block freed once they are.
        const std::unique_ptr<void, void (*)(void *)> lHeld(lBlock, &KPqxMemFree);
        FillIndices(lIndices, KPqxFieldRun<int32_t>(lItems, lCount));
        mFile.FieldReadEnd();
        return true;
    }
    // In files without typed arrays the indices are single values, and the run reads them into its
    // own buffer.
    FillIndices(lIndices, KPqxFieldRun<int32_t>(mFile, false));
    mFile.FieldReadEnd();
    return true;
}

// One element is made for each record found and added to the list in file order. That order
// matters, because "TypedIndex" in the layers is a position in this list.
template <typename Element>
bool KPqxLayerRecords::ReadRecords(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, const Kind &pKind)
{
    while (mFile.FieldReadBegin(pKind.mRecord)) {
        Element *lElement = Element::Create(pGeometry, "");
        // The record's own number is read and dropped; only its place in the list counts later.
        mFile.FieldReadInt();
        if (lElement && KPqxModelFields::EnterFieldBlock(mFile)) {
            // Values and their indices inflate at once.
            if (TypedArrays() && pKind.mData && pKind.mIndex && !pKind.mIntoIndex &&
                (pKind.mItems == Kind::eVector3 || pKind.mItems == Kind::eVector2 || pKind.mItems == Kind::eColor)) {
                const char *const lNames[2] = {pKind.mData, pKind.mIndex};
                const KPqxArrayElement lElements[2] = {KPqxArrayElement::eDouble, KPqxArrayElement::eInt};
                // This comes before any field of the record is read, so that both arrays are being
                // decoded by the time `ReadData` and `ReadIndices` ask for them. The conditions
                // limit it to kinds with a double array and a separate index.
                mFile.FieldDecodeArraysAhead(lNames, lElements, 2);
            }
            const int lVersion = ReadCommonFields(*lElement, pKind);
            ReadData(*lElement, pKind, lVersion);
            // The mode is taken from the element and not from the file, so it is the one
            // `ReadCommonFields` stored.
            const int lReference = lElement->GetReferenceMode();
            if (pKind.mIndex && (lReference == KPqxLayerElement::eINDEX_TO_DIRECT ||
                                 (lReference == KPqxLayerElement::eINDEX && pKind.mIndexUnderIndex)))
                ReadIndices(*lElement, pKind.mIndex);
            mFile.FieldReadBlockEnd();
        }
        mFile.FieldReadEnd();
        // An element is listed even when its block could not be entered, which keeps the positions
        // of the later records in step with "TypedIndex".
        if (lElement)
            pList.Add(lElement);
    }
    return true;
}

bool KPqxLayerRecords::ReadMaterials(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementMaterial>(pGeometry, pList, cMaterial);
}

bool KPqxLayerRecords::ReadNormals(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementNormal>(pGeometry, pList, mVersion >= 6 ? cNormal : cNormal5);
}

bool KPqxLayerRecords::ReadBinormals(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementBinormal>(pGeometry, pList, cBinormal);
}

bool KPqxLayerRecords::ReadTangents(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementTangent>(pGeometry, pList, cTangent);
}

bool KPqxLayerRecords::ReadColors(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementVertexColor>(pGeometry, pList, cColor);
}

bool KPqxLayerRecords::ReadPolygonGroups(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementPolygonGroup>(pGeometry, pList, cPolygonGroup);
}

bool KPqxLayerRecords::ReadSmoothing(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementSmoothing>(pGeometry, pList, cSmoothing);
}

bool KPqxLayerRecords::ReadVisibility(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementVisibility>(pGeometry, pList, cVisibility);
}

bool KPqxLayerRecords::ReadEdgeCreases(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    // Edge and vertex creases share one element class; the record kind and the list they go to
    // keep them apart.
    return ReadRecords<KPqxLayerElementCrease>(pGeometry, pList, cEdgeCrease);
}

bool KPqxLayerRecords::ReadVertexCreases(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementCrease>(pGeometry, pList, cVertexCrease);
}

bool KPqxLayerRecords::ReadHoles(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    return ReadRecords<KPqxLayerElementHole>(pGeometry, pList, cHole);
}

bool KPqxLayerRecords::ReadUVs(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, int pType)
{
    // A type outside the texture range has no record name, so nothing is read and the call still
    // reports success.
    if (!IsTextureType(pType))
        return true;
    // The kind is built on each call because the record name depends on the texture type; the
    // other members are the same for every UV set.
    const Kind lKind{UVRecord(pType), "UV", Kind::eVector2, false, "UVIndex", false, Kind::eAbove100, true};
    return ReadRecords<KPqxLayerElementUV>(pGeometry, pList, lKind);
}

bool KPqxLayerRecords::ReadTextures(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, int pType)
{
    if (!IsTextureType(pType))
        return true;
    // The data name is null and `ReadData` is not called for textures, so the item kind given here
    // has no effect.
    const Kind lKind{TextureRecord(pType), nullptr, Kind::eInts, false, nullptr, false, Kind::eAbove100, true};
    while (mFile.FieldReadBegin(lKind.mRecord)) {
        KPqxLayerElementTexture *lElement = KPqxLayerElementTexture::Create(pGeometry, "");
        mFile.FieldReadInt();
        bool lKeep = false;
        if (lElement && KPqxModelFields::EnterFieldBlock(mFile)) {
            ReadCommonFields(*lElement, lKind);
            lElement->SetBlendMode(BlendModeFromName(mFile.FieldReadStringField("BlendMode", "").BufferConst()));
            double lAlpha = mFile.FieldReadDoubleField("TextureAlpha", 0.0);
            // The test is negated so that a NaN, which fails every comparison, also becomes 0. So
            // -0.5 gives 0, 0.4 stays and 2.5 gives 1.
            if (!(lAlpha >= 0.0))
                lAlpha = 0.0;
            else if (lAlpha > 1.0)
                lAlpha = 1.0;
            lElement->SetAlpha(lAlpha);
            const int lReference = lElement->GetReferenceMode();
            // Any other reference mode leaves `lKeep` false, so the element is dropped: a texture
            // element is kept only with at least one texture id.
            if (lReference == KPqxLayerElement::eINDEX || lReference == KPqxLayerElement::eINDEX_TO_DIRECT)
                lKeep = ReadIndices(*lElement, "TextureId") && lElement->GetIndexArray().GetCount() > 0;
            mFile.FieldReadBlockEnd();
        }
        mFile.FieldReadEnd();
        // The list takes the element when it is kept, and otherwise it is destroyed here. If the
        // list ends up empty, `ReadLayers` can still make a plain element for the entry that asks
        // for the first one.
        if (lKeep)
            pList.Add(lElement);
        else
            KPqxLayerElement::Destroy(lElement);
    }
    return true;
}

// The element needs the names and types of all its columns when it is created, so the
// "UserDataArray" fields are walked twice: once to collect those, and again for the values.
bool KPqxLayerRecords::ReadUserData(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList)
{
    static constexpr Kind cUserData{"LayerElementUserData", nullptr, Kind::eInts, false, "UserDataIndex", false,
                                    Kind::eAbove100, true};
    while (mFile.FieldReadBegin(cUserData.mRecord)) {
        mFile.FieldReadInt();
        if (!KPqxModelFields::EnterFieldBlock(mFile)) {
            // A null entry holds the place of a record without a block, so the positions of later
            // records do not move. `ReadLayers` tests the element it picks for null.
            pList.Add(nullptr);
            mFile.FieldReadEnd();
            continue;
        }
        const int lId = mFile.FieldReadIntField("UserDataId", 0);
        // First pass: the columns' names and data types.
        KPqxArray<KPqxDataType> lTypes;
        std::vector<KString> lNames;
        bool lRejected = false;
        while (mFile.FieldReadBegin("UserDataArray")) {
            if (KPqxModelFields::EnterFieldBlock(mFile)) {
                // Name and type are added together, and only for blocks that were entered. The
                // second pass counts columns the same way, so column numbers agree between the
                // two.
                lNames.push_back(mFile.FieldReadStringField("UserDataName", ""));
                const KPqxDataType lType =
                    mManager ? mManager->FindDataType(mFile.FieldReadStringField("UserDataType", "").BufferConst())
                             : KPqxDataType();
                lTypes.Add(lType);
                const EPqxType lCode = lType.GetType();
                // A single column of a type other than bool, int, float or double rejects the
                // whole record. The pass still runs to the end, so each field entered gets closed.
                lRejected = lRejected || (lCode != ePqxBool && lCode != ePqxInt && lCode != ePqxFloat &&
                                          lCode != ePqxDouble);
                mFile.FieldReadBlockEnd();
            }
            mFile.FieldReadEnd();
        }
        KPqxLayerElementUserData *lElement = nullptr;
        if (!lRejected) {
            // These pointers look into the strings of `lNames`, which must therefore stay
            // unchanged until `Create` returns.
            KPqxArray<const char *> lNamePointers;
            for (const KString &lName : lNames)
                lNamePointers.Add(lName.BufferConst());
            lElement = KPqxLayerElementUserData::Create(pGeometry, "", lId, lTypes, lNamePointers);
        }
        if (lElement) {
            // The common fields can be read only now, since the element that receives them did not
            // exist during the first pass.
            ReadCommonFields(*lElement, cUserData);
            // Second pass: each column's values; every column ends with the count of the last.
            mFile.FieldReadResetPosition();
            // `FieldReadEnd` stands in the loop's step so that `continue` closes the field too.
            // The column number is raised only at the end of an entered block, so skipped fields
            // do not use one up.
            for (int lColumn = 0; mFile.FieldReadBegin("UserDataArray"); mFile.FieldReadEnd()) {
                if (!KPqxModelFields::EnterFieldBlock(mFile))
                    continue;
                int lCount = 0;
                KPqxLayerElementArray *lArray = lElement->GetDirectArrayVoid(lColumn);
                if (lArray && mFile.FieldReadBegin("UserData")) {
                    // For single values all columns get their size from the value count before the
                    // values are read.
                    if (!TypedArrays())
                        lElement->ResizeColumns(mFile.FieldReadGetCount());
                    const auto lRead = [&](auto *pType) {
                        using T = std::remove_pointer_t<decltype(pType)>;
                        const KPqxFieldRun<T> lValues(mFile, TypedArrays());
                        lArray->Resize(lValues.Count());
                        KPqxFillArray(*lArray, lValues);
                        return lValues.Count();
                    };
                    // The column's type decides how the values are read. Double can be the default
                    // case because the first pass let through no other type besides the three
                    // named here.
                    switch (lElement->GetColumnType(lColumn).GetType()) {
                    case ePqxBool:
                        lCount = lRead(static_cast<bool *>(nullptr));
                        break;
                    case ePqxInt:
                        lCount = lRead(static_cast<int32_t *>(nullptr));
                        break;
                    case ePqxFloat:
                        lCount = lRead(static_cast<float *>(nullptr));
                        break;
                    default:
                        lCount = lRead(static_cast<double *>(nullptr));
                        break;
                    }
                    mFile.FieldReadEnd();
                }
                // This resizes all columns and not just the current one: after columns of 4 and
                // then 3 values, each one holds 3.
                lElement->ResizeColumns(lCount);
                mFile.FieldReadBlockEnd();
                ++lColumn;
            }
            // The indices are read after the columns and only under "IndexToDirect"; "Index" reads
            // none here.
            if (lElement->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
                ReadIndices(*lElement, cUserData.mIndex);
            pList.Add(lElement);
        }
        mFile.FieldReadBlockEnd();
        mFile.FieldReadEnd();
    }
    return true;
}

namespace {

/// The lists of one geometry block: element types 1 to 13 by type, textures and UVs by
/// texture type.
struct ElementLists
{
    // The element type is the index itself, so entry 0 stays unused.
    KPqxLayerElementList mByType[KPqxLayerElement::eTEXTURE_FIRST];
    // Texture types are shifted down by the first one, so the first texture type is at index 0
    // here and in `mUVs`.
    KPqxLayerElementList mTextures[KPqxLayerElement::eLAST_ELEMENT_TYPE - KPqxLayerElement::eTEXTURE_FIRST];
    KPqxLayerElementList mUVs[KPqxLayerElement::eLAST_ELEMENT_TYPE - KPqxLayerElement::eTEXTURE_FIRST];
};

/// What a "Type" names: an element type of 1 to 13, or a texture type with the UV flag; type
/// 0 for no known record name.
struct Target
{
    int mType = 0;
    bool mUV = false;
};

// Turns a "Type" text into the list it refers to by comparing it with the record names. The
// result's type is 0 for an unknown text, and the caller then skips the entry.
Target TargetOf(const KString &pType, int pVersion)
{
    using E = KPqxLayerElement;
    // Version 5 layers can name only these four element types, besides the diffuse textures and
    // their UVs. The name table starts with type 1, hence the subtraction below.
    static constexpr int cVersion5Types[] = {E::eMATERIAL, E::eNORMAL, E::eVERTEX_COLOR, E::ePOLYGON_GROUP};
    if (pVersion < 6) {
        for (const int lType : cVersion5Types)
            if (pType == E::sTypeNames[lType - 1])
                return {lType, false};
        if (pType == TextureRecord(E::eDIFFUSE_TEXTURES))
            return {E::eDIFFUSE_TEXTURES, false};
        if (pType == UVRecord(E::eDIFFUSE_TEXTURES))
            return {E::eDIFFUSE_TEXTURES, true};
        return {};
    }
    // Type 6 is the legacy UV slot, named like the diffuse UV record: that record is a UV of
    // texture type 14.
    for (int lType = E::eNORMAL; lType < E::eTEXTURE_FIRST; ++lType)
        if (lType != E::eUV && pType == E::sTypeNames[lType - 1])
            return {lType, false};
    // Texture and UV records share the type number, so the flag in the result is what tells them
    // apart.
    for (int t = E::eTEXTURE_FIRST; t <= E::eTEXTURE_LAST; ++t) {
        if (pType == TextureRecord(t))
            return {t, false};
        if (pType == UVRecord(t))
            return {t, true};
    }
    return {};
}

} // namespace

// All records are read before the first "Layer", because the layers refer to them by type and
// position and can only pick from finished lists. A null geometry reads nothing and still gives
// true.
bool KPqxLayerRecords::ReadLayers(KPqxLayerContainer *pGeometry)
{
    if (!pGeometry)
        return true;
    using E = KPqxLayerElement;
    ElementLists lLists;
    ReadMaterials(pGeometry, lLists.mByType[E::eMATERIAL]);
    ReadNormals(pGeometry, lLists.mByType[E::eNORMAL]);
    // A version 5 file is not searched for these kinds. Their lists stay empty, and `TargetOf`
    // does not return their types for that version either.
    if (mVersion >= 6) {
        ReadBinormals(pGeometry, lLists.mByType[E::eBINORMAL]);
        ReadTangents(pGeometry, lLists.mByType[E::eTANGENT]);
    }
    ReadColors(pGeometry, lLists.mByType[E::eVERTEX_COLOR]);
    ReadPolygonGroups(pGeometry, lLists.mByType[E::ePOLYGON_GROUP]);
    if (mVersion >= 6) {
        ReadSmoothing(pGeometry, lLists.mByType[E::eSMOOTHING]);
        ReadUserData(pGeometry, lLists.mByType[E::eUSER_DATA]);
        ReadVisibility(pGeometry, lLists.mByType[E::eVISIBILITY]);
        ReadEdgeCreases(pGeometry, lLists.mByType[E::eEDGE_CREASE]);
        ReadVertexCreases(pGeometry, lLists.mByType[E::eVERTEX_CREASE]);
        ReadHoles(pGeometry, lLists.mByType[E::eHOLE]);
    }
    // Version 5 reads the first texture type only; later versions read all of them. Each type gets
    // both its textures and its UVs.
    const int lLastTextureType = mVersion >= 6 ? E::eTEXTURE_LAST : E::eTEXTURE_FIRST;
    for (int t = E::eTEXTURE_FIRST; t <= lLastTextureType; ++t) {
        ReadTextures(pGeometry, lLists.mTextures[t - E::eTEXTURE_FIRST], t);
        ReadUVs(pGeometry, lLists.mUVs[t - E::eTEXTURE_FIRST], t);
    }

    while (mFile.FieldReadBegin("Layer")) {
        const int lLayerIndex = mFile.FieldReadInt();
        if (KPqxModelFields::EnterFieldBlock(mFile)) {
            // Layers are made inside this loop, so a "Layer" block with no element entry creates
            // none.
            while (mFile.FieldReadBegin("LayerElement")) {
                if (KPqxModelFields::EnterFieldBlock(mFile)) {
                    // Layers count up from 0: only the next index makes a new one.
                    if (lLayerIndex >= 0 && lLayerIndex == pGeometry->GetLayerCount())
                        pGeometry->CreateLayer();
                    KPqxLayer *lLayer = pGeometry->GetLayer(lLayerIndex);
                    const Target lTarget = TargetOf(mFile.FieldReadStringField("Type", ""), mVersion);
                    // A missing "TypedIndex" means the first record of the type.
                    const int lTypedIndex = mFile.FieldReadIntField("TypedIndex", 0);
                    if (lLayer && lTarget.mType != 0) {
                        const bool lTexture = lTarget.mType >= E::eTEXTURE_FIRST;
                        const KPqxLayerElementList &lList =
                            !lTexture  ? lLists.mByType[lTarget.mType]
                            : lTarget.mUV ? lLists.mUVs[lTarget.mType - E::eTEXTURE_FIRST]
                                          : lLists.mTextures[lTarget.mType - E::eTEXTURE_FIRST];
                        // An index from the file may be negative or past the list; both give null,
                        // as does a placeholder in the user data list.
                        E *lElement = lTypedIndex >= 0 && lTypedIndex < lList.GetCount() ? lList[lTypedIndex] : nullptr;
                        // A material or texture reference without records gets an element of its own.
                        if (!lElement && lList.GetCount() == 0 && lTypedIndex == 0 && !lTarget.mUV &&
                            (lTarget.mType == E::eMATERIAL || lTexture)) {
                            if (lTexture)
                                lElement = KPqxLayerElementTexture::Create(pGeometry, "");
                            else
                                lElement = KPqxLayerElementMaterial::Create(pGeometry, "");
                            // The element made here is not added to the list, so a second layer
                            // with the same reference gets one of its own. It maps one value to
                            // the whole geometry.
                            if (lElement) {
                                lElement->SetMappingMode(E::eALL_SAME);
                                lElement->SetReferenceMode(E::eDIRECT);
                            }
                        }
                        // The UV test must come first: a UV target has a texture type too, so
                        // `lTexture` is also true for it, and the element would otherwise be cast
                        // to the wrong class.
                        if (lElement && lTarget.mUV)
                            lLayer->SetUVs(static_cast<KPqxLayerElementUV *>(lElement), lTarget.mType);
                        else if (lElement && lTexture)
                            lLayer->SetTextures(lTarget.mType, static_cast<KPqxLayerElementTexture *>(lElement));
                        else if (lElement)
                            lLayer->SetLayerElementOfType(lElement, lTarget.mType);
                    }
                    // Blocks and fields close in the reverse order of entry: the entry's block,
                    // its "LayerElement" field, then the layer's block and its field. A field
                    // whose block was not entered closes only itself.
                    mFile.FieldReadBlockEnd();
                }
                mFile.FieldReadEnd();
            }
            mFile.FieldReadBlockEnd();
        }
        mFile.FieldReadEnd();
    }
    return true;
}

} // namespace pqxsdk_2012_0
