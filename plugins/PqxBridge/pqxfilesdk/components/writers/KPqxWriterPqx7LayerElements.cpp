// The version-7 writer's layer elements: one field per element, numbered within its kind, and
// the "Layer" blocks that point at the written elements by kind and number.
#include "writers/KPqxWriterPqx7.h"

#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "system/KPqxColor.h"
#include "writers/KPqxWriterPqx7State.h"

#include <type_traits>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using Element = KPqxLayerElement;

// Writes the layer elements of one geometry in two passes that share the state's map of written
// elements. The first pass takes the kinds in a fixed order, writes one field per accepted element
// and records its number in the map. The second goes through the layers and lists the elements it
// finds in the map by field name and number, so it must run after the first. The map is cleared at
// both ends and holds one geometry at a time. Array data reaches the file through a view that
// keeps a read lock while a field is written.
static_assert(sizeof(KPqxColor) == 4 * sizeof(double), "colours are written straight from their items");

// A mode without a case of its own, even a value outside the enumeration, becomes
// "NoMappingInformation", so the caller gets a text for every input.
const char *Pqx7MappingName(int pMode)
{
    switch (pMode) {
    case Element::eBY_VERTICE: return "ByVertice";
    case Element::eBY_POLYGON_VERTEX: return "ByPolygonVertex";
    case Element::eBY_POLYGON: return "ByPolygon";
    case Element::eBY_EDGE: return "ByEdge";
    case Element::eALL_SAME: return "AllSame";
    default: return "NoMappingInformation";
    }
}

// Only the two indexed modes are tested; any other value reads as "Direct".
const char *Pqx7ReferenceName(int pMode)
{
    return pMode == Element::eINDEX ? "Index" : pMode == Element::eINDEX_TO_DIRECT ? "IndexToDirect" : "Direct";
}

/// The field name of an element kind; texture types name their texture or their UV element.
const char *Pqx7ElementFieldName(int pType, bool pIsUV)
{
    // Both texture tables start at eTEXTURE_FIRST, so that type takes entry 0 of either one.
    if (KPqxLayer::IsTextureType(pType))
        return pIsUV ? Element::sTextureUVNames[pType - Element::eTEXTURE_FIRST]
                     : Element::sTextureNames[pType - Element::eTEXTURE_FIRST];
    // The other kinds count from 1, so type 1 takes entry 0. A type of zero or less, or one past
    // the texture types, gives an empty name instead of a read outside the table.
    return pType > 0 && pType < Element::eTEXTURE_FIRST ? Element::sTypeNames[pType - 1] : "";
}

/// A read view of an element array's items for the time of one field.
class Pqx7ArrayView
{
public:
    // The initialisers run in the order the members are declared, so mCount must stay declared
    // before mItems: the count decides whether a lock is taken. An array without items is not
    // locked at all.
    Pqx7ArrayView(KPqxLayerElementArray &pArray)
        : mArray(pArray)
        , mCount(pArray.GetCount())
        , mItems(mCount > 0 ? pArray.GetLocked(KPqxLayerElementArray::eLOCK_READ) : nullptr)
    {
    }
    // Releases only a lock that gave a pointer. The array is held by reference and must outlive
    // the view.
    ~Pqx7ArrayView()
    {
        if (mItems)
            mArray.Release(&mItems);
    }
    // A copy would hold the same pointer and release the lock a second time.
    Pqx7ArrayView(const Pqx7ArrayView &) = delete;
    Pqx7ArrayView &operator=(const Pqx7ArrayView &) = delete;

    // Gives 0 when the lock returned null, even if the array reported items, so a caller that has
    // checked the count can use the items without a null test.
    int Count() const { return mItems ? mCount : 0; }
    // The cast is not checked: T must be the type the array really stores, or the items are read
    // with the wrong size.
    template <typename T>
    const T *Items() const
    {
        return static_cast<const T *>(mItems);
    }

private:
    KPqxLayerElementArray &mArray;
    int mCount;
    void *mItems;
};

// Writes the indices up to pLimit, where a negative limit means all of them. With a limit of 1, an
// array of 500 indices gives a field with one value; an empty array gives no field.
void Pqx7IndexArrayField(KPqxFile &pFile, const char *pName, KPqxLayerElementArrayTemplate<int> &pArray,
                         int pLimit = -1)
{
    Pqx7ArrayView lView(pArray);
    int lCount = lView.Count();
    if (pLimit >= 0 && lCount > pLimit)
        lCount = pLimit;
    if (lCount <= 0)
        return;
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteIntArray(lCount, lView.Items<int32_t>());
    pFile.FieldWriteEnd();
}

/// The direct array's items as tuples of the first `pTupleSize` doubles of each item.
void Pqx7DoubleTuplesField(KPqxFile &pFile, const char *pName, KPqxLayerElementArray &pArray, int pTupleSize,
                           size_t pItemSize)
{
    Pqx7ArrayView lView(pArray);
    if (lView.Count() <= 0)
        return;
    pFile.FieldWriteBegin(pName);
    // The item size is the step in bytes from one item to the next, which lets a tuple be shorter
    // than its item. With a tuple of 3 and an item size of 32, the first 24 bytes of each item are
    // written and the last 8 skipped.
    pFile.FieldWriteDoubleArray(lView.Count(), lView.Items<double>(), pTupleSize, int(pItemSize));
    pFile.FieldWriteEnd();
}

/// The direct array's items as one array of bools or of 32-bit integers.
template <typename T>
void Pqx7DirectArrayField(KPqxFile &pFile, const char *pName, KPqxLayerElementArray &pArray)
{
    Pqx7ArrayView lView(pArray);
    if (lView.Count() <= 0)
        return;
    pFile.FieldWriteBegin(pName);
    // T chooses both the file call and how the locked items are read, so it has to match the
    // array: bool for "Visibility" and "Hole", int32_t for "Smoothing".
    if constexpr (std::is_same_v<T, bool>)
        pFile.FieldWriteBoolArray(lView.Count(), lView.Items<bool>());
    else
        pFile.FieldWriteIntArray(lView.Count(), lView.Items<int32_t>());
    pFile.FieldWriteEnd();
}

/// The vector kinds: normals, binormals and tangents, by type.
const char *const cPqx7VectorArrayNames[][2] = {
    {"Normals", "NormalsIndex"}, {"Binormals", "BinormalsIndex"}, {"Tangents", "TangentsIndex"}};

} // namespace

// The mode is the index into the table, so the order of the names must follow the values of the
// blend modes. Mode 2 gives "Modulate"; -1 and 31 lie outside the 31 names and give "Normal".
const char *KPqxWriterPqx7::GetBlendModeName(int pMode)
{
    static const char *const sNames[] = {
        "Translucent", "Add",         "Modulate",     "Modulate2",   "Over",       "Normal",     "Dissolve",
        "Darken",      "Colorburn",   "Linearburn",   "Darkercolor", "Lighten",    "Screen\t",   "Colordodge",
        "Lineardodge", "Lightercolor", "Softlight",   "Hardlight\t", "Vividlight", "Linearlight", "Pinlight",
        "Hardmix",     "Difference",  "Exclusion",    "Subtract",    "Divide",     "Hue",        "Saturation",
        "Color",       "Luminosity",  "MaxBlend"};
    return pMode >= 0 && pMode < int(sizeof sNames / sizeof *sNames) ? sNames[pMode] : "Normal";
}

const char *KPqxWriterPqx7::GetMappingName(int pMode) { return Pqx7MappingName(pMode); }
const char *KPqxWriterPqx7::GetReferenceName(int pMode) { return Pqx7ReferenceName(pMode); }

// Decides by reference mode, and for smoothing also by mapping mode, whether the element has the
// arrays its field is made of. An element refused here is not entered in the map, so WriteLayers
// does not list it either.
bool KPqxWriterPqx7::IsElementWritten(const KPqxLayerElement &pElement, int pType, bool pIsUV, bool pHasNode)
{
    const int lReference = pElement.GetReferenceMode();
    // A UV field is built from direct values, so an index-only element is refused. A texture field
    // is built from the index array, and in index-to-direct mode WriteTextureIds also looks up the
    // textures connected to the geometry's first node, hence the need for a node.
    if (KPqxLayer::IsTextureType(pType))
        return pIsUV ? lReference != Element::eINDEX : (pHasNode && lReference != Element::eDIRECT);
    switch (pType) {
    // Their fields hold nothing but the index array, which a direct element does not use.
    case Element::eMATERIAL:
    case Element::ePOLYGON_GROUP: return lReference != Element::eDIRECT;
    // Colours come from the direct array, with the indices only beside it, so an index-only
    // element is refused.
    case Element::eVERTEX_COLOR: return lReference != Element::eINDEX;
    // The smoothing field has no index array, so its values must stand directly in edge or polygon
    // order.
    case Element::eSMOOTHING:
        return lReference == Element::eDIRECT &&
               (pElement.GetMappingMode() == Element::eBY_EDGE || pElement.GetMappingMode() == Element::eBY_POLYGON);
    // The remaining kinds pass in any reference mode. eUV is refused here because UV sets are
    // written under the texture types with pIsUV set.
    default: return pType > 0 && pType < Element::eTEXTURE_FIRST && pType != Element::eUV;
    }
}

// Walks the layers in order, numbers the elements of one kind and writes the accepted ones. The
// number stored in the map is the one WriteLayers later gives as "TypedIndex", so both must come
// from this single count.
void KPqxWriterPqx7::WriteElementsOfKind(KPqxLayerContainer &pGeometry, int pType, bool pIsUV)
{
    KPqxWriterPqx7State &s = *mState;
    // Only UV elements are counted among the written ones; the other kinds by position.
    int lPosition = 0;
    int lWritten = 0;
    const bool lHasNode = pGeometry.GetNodeCount() > 0;
    for (int i = 0; i < pGeometry.GetLayerCount(); ++i) {
        const KPqxLayer *lLayer = pGeometry.GetLayer(i);
        KPqxLayerElement *lElement = lLayer ? lLayer->GetLayerElementOfType(pType, pIsUV) : nullptr;
        if (!lElement)
            continue;
        // If three layers hold an element of the kind and the middle one is refused, the others
        // get 0 and 2, because the position moves on before the check. As UV elements they get 0
        // and 1. A layer without such an element uses up no number in either case.
        const int lNumber = pIsUV ? lWritten : lPosition;
        ++lPosition;
        if (!IsElementWritten(*lElement, pType, pIsUV, lHasNode))
            continue;
        // An element listed in two layers is written once.
        if (!s.mWrittenElements.emplace(lElement, lNumber).second)
            continue;
        // Reached only for an element that is new to the map, so a shared UV element leaves no gap
        // in the numbering.
        ++lWritten;
        WriteElementField(pGeometry, *lElement, pType, pIsUV, lNumber);
    }
}

// Writes the number, the common header fields and then the arrays of the kind. The caller must
// have passed the element through IsElementWritten, since the branches below rely on the modes it
// lets through.
void KPqxWriterPqx7::WriteElementField(KPqxLayerContainer &pGeometry, KPqxLayerElement &pElement, int pType,
                                       bool pIsUV, int pNumber)
{
    KPqxFile &lFile = *mState->mFile;
    const int lReference = pElement.GetReferenceMode();
    lFile.FieldWriteBegin(Pqx7ElementFieldName(pType, pIsUV));
    lFile.FieldWriteInt(pNumber);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", pType == Element::eSMOOTHING ? 102 : 101);
    lFile.FieldWriteStringField("Name", pElement.GetName());
    lFile.FieldWriteStringField("MappingInformationType", Pqx7MappingName(pElement.GetMappingMode()));
    lFile.FieldWriteStringField("ReferenceInformationType", Pqx7ReferenceName(lReference));
    KPqxLayerElementArrayTemplate<int> &lIndex = pElement.GetIndexArray();
    if (KPqxLayer::IsTextureType(pType)) {
        if (pIsUV) {
            Pqx7DoubleTuplesField(lFile, "UV", pElement.GetDirectArray(), 2, sizeof(KPqxVector2));
            // Index-only UV elements have been refused already, so what is left is direct, without
            // indices, or index-to-direct, with them.
            if (lReference == Element::eINDEX_TO_DIRECT)
                Pqx7IndexArrayField(lFile, "UVIndex", lIndex);
        } else {
            // The cast is unchecked and relies on the element of a texture type, when pIsUV is
            // false, being a texture element.
            auto &lTexture = static_cast<KPqxLayerElementTexture &>(pElement);
            lFile.FieldWriteStringField("BlendMode", GetBlendModeName(lTexture.GetBlendMode()));
            lFile.FieldWriteDoubleField("TextureAlpha", lTexture.GetAlpha());
            WriteTextureIds(pGeometry, lTexture);
        }
    } else {
        switch (pType) {
        case Element::eNORMAL:
        case Element::eBINORMAL:
        case Element::eTANGENT:
            // The row is pType - 1, which needs normals, binormals and tangents to be types 1, 2
            // and 3 in this order. Three components are written while the step is the whole stored
            // vector, so the fourth is left out.
            Pqx7DoubleTuplesField(lFile, cPqx7VectorArrayNames[pType - 1][0], pElement.GetDirectArray(), 3,
                                  sizeof(KPqxVector4));
            // The vector kinds are accepted in index mode too, so the test is for anything but
            // direct, wider than the one for UVs and colours.
            if (lReference != Element::eDIRECT)
                Pqx7IndexArrayField(lFile, cPqx7VectorArrayNames[pType - 1][1], lIndex);
            break;
        case Element::eMATERIAL:
            // When the whole geometry has one material, only the first index counts: an array of
            // 12 entries that starts with 3 is written as the single value 3. For other mappings,
            // -1 lifts the limit.
            Pqx7IndexArrayField(lFile, "Materials", lIndex, pElement.GetMappingMode() == Element::eALL_SAME ? 1 : -1);
            break;
        case Element::ePOLYGON_GROUP: Pqx7IndexArrayField(lFile, "PolygonGroup", lIndex); break;
        case Element::eVERTEX_COLOR:
            // Tuple and item size agree here, four doubles each, which the assertion on the size
            // of KPqxColor keeps true.
            Pqx7DoubleTuplesField(lFile, "Colors", pElement.GetDirectArray(), 4, sizeof(KPqxColor));
            if (lReference == Element::eINDEX_TO_DIRECT)
                Pqx7IndexArrayField(lFile, "ColorIndex", lIndex);
            break;
        case Element::eSMOOTHING: Pqx7DirectArrayField<int32_t>(lFile, "Smoothing", pElement.GetDirectArray()); break;
        case Element::eUSER_DATA: WriteUserDataArrays(static_cast<KPqxLayerElementUserData &>(pElement)); break;
        case Element::eVISIBILITY: Pqx7DirectArrayField<bool>(lFile, "Visibility", pElement.GetDirectArray()); break;
        case Element::eEDGE_CREASE:
            // One double per item with a step of one double writes the creases as a plain list of
            // values.
            Pqx7DoubleTuplesField(lFile, "EdgeCrease", pElement.GetDirectArray(), 1, sizeof(double));
            break;
        case Element::eVERTEX_CREASE:
            Pqx7DoubleTuplesField(lFile, "VertexCrease", pElement.GetDirectArray(), 1, sizeof(double));
            break;
        case Element::eHOLE: Pqx7DirectArrayField<bool>(lFile, "Hole", pElement.GetDirectArray()); break;
        default: break;
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Each column gets a "UserDataArray" block, even one without items, so the blocks keep the number
// and order of the element's columns. The index array is shared by the columns and follows them
// once.
void KPqxWriterPqx7::WriteUserDataArrays(KPqxLayerElementUserData &pElement)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("UserDataId", pElement.GetId());
    for (int lColumn = 0; lColumn < pElement.GetDirectArrayCount(); ++lColumn) {
        const KPqxDataType lType = pElement.GetDataType(lColumn);
        lFile.FieldWriteBegin("UserDataArray");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("UserDataType", lType.GetName());
        lFile.FieldWriteStringField("UserDataName", pElement.GetDataName(lColumn));
        // A column with no array, or an empty one, keeps its type and name but gets no "UserData"
        // field. The view ends with this scope and releases the column before the next one is
        // read.
        if (KPqxLayerElementArray *lArray = pElement.GetDirectArrayVoid(lColumn)) {
            Pqx7ArrayView lView(*lArray);
            if (lView.Count() > 0) {
                lFile.FieldWriteBegin("UserData");
                // The items are untyped, so the column's data type decides how they are read; it
                // must describe what the array really holds.
                switch (lType.GetType()) {
                case ePqxBool: lFile.FieldWriteBoolArray(lView.Count(), lView.Items<bool>()); break;
                case ePqxInt: lFile.FieldWriteIntArray(lView.Count(), lView.Items<int32_t>()); break;
                case ePqxFloat: lFile.FieldWriteFloatArray(lView.Count(), lView.Items<float>()); break;
                case ePqxDouble: lFile.FieldWriteDoubleArray(lView.Count(), lView.Items<double>()); break;
                default: break;
                }
                lFile.FieldWriteEnd();
            }
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    if (pElement.GetReferenceMode() == Element::eINDEX_TO_DIRECT)
        Pqx7IndexArrayField(lFile, "UserDataIndex", pElement.GetIndexArray());
}

// Produces the "TextureId" field, one id per entry of the index array. Without indices there is no
// field at all.
void KPqxWriterPqx7::WriteTextureIds(KPqxLayerContainer &pGeometry, KPqxLayerElementTexture &pElement)
{
    KPqxFile &lFile = *mState->mFile;
    Pqx7ArrayView lIndex(pElement.GetIndexArray());
    if (lIndex.Count() <= 0)
        return;
    // Outside index-to-direct mode there is no step through the direct array, so the stored
    // indices are written unchanged.
    if (pElement.GetReferenceMode() != Element::eINDEX_TO_DIRECT) {
        lFile.FieldWriteBegin("TextureId");
        lFile.FieldWriteIntArray(lIndex.Count(), lIndex.Items<int32_t>());
        lFile.FieldWriteEnd();
        return;
    }
    // Each index becomes the position of its texture among the textures connected to the
    // geometry's first node; an index outside the direct array, or a texture not connected
    // there, gives -1.
    const KPqxNode *lNode = pGeometry.GetNode(0);
    // Kept in connection order, since the position in this list is the id. Without a node it stays
    // empty and every id ends up as -1.
    std::vector<KPqxTexture *> lConnected;
    if (lNode)
        for (int i = 0; i < lNode->RootProperty.GetSrcObjectCountOfClass(KPqxTexture::ClassId); ++i)
            lConnected.push_back(static_cast<KPqxTexture *>(lNode->RootProperty.GetSrcObjectOfClass(KPqxTexture::ClassId, i)));
    auto &lDirect = static_cast<KPqxLayerElementArrayTemplate<KPqxTexture *> &>(pElement.GetDirectArray());
    const int lDirectCount = lDirect.GetCount();
    // Filled with -1 in advance, so an entry the loop skips keeps its place and the ids stay in
    // step with the indices.
    std::vector<int32_t> lIds(size_t(lIndex.Count()), -1);
    // With textures A and B connected in that order, a direct array of B and C, and indices 0, 1
    // and 5: 0 leads to B at position 1, 1 leads to C, which is not connected, and 5 is out of
    // range. The field holds 1, -1, -1.
    for (int j = 0; j < lIndex.Count(); ++j) {
        const int lAt = lIndex.Items<int32_t>()[j];
        if (lAt < 0 || lAt >= lDirectCount)
            continue;
        KPqxTexture *lTexture = lDirect.GetAt(lAt);
        for (size_t k = 0; k < lConnected.size(); ++k)
            if (lTexture && lConnected[k] == lTexture) {
                // The search stops at the first match, so a texture connected twice gets the lower
                // position.
                lIds[size_t(j)] = int32_t(k);
                break;
            }
    }
    lFile.FieldWriteBegin("TextureId");
    lFile.FieldWriteIntArray(int(lIds.size()), lIds.data());
    lFile.FieldWriteEnd();
}

// Relies on the map as WriteElementsOfKind left it for this same geometry; with an empty map the
// blocks would have no entries.
void KPqxWriterPqx7::WriteLayers(KPqxLayerContainer &pGeometry)
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    // Sets the order of the entries in a block. The texture types are missing because the loop
    // further down adds each of them together with its UV set.
    static const int sListedTypes[] = {Element::eNORMAL,        Element::eBINORMAL,      Element::eTANGENT,
                                       Element::eMATERIAL,      Element::ePOLYGON_GROUP, Element::eVERTEX_COLOR,
                                       Element::eSMOOTHING,     Element::eVERTEX_CREASE, Element::eEDGE_CREASE,
                                       Element::eHOLE,          Element::eUSER_DATA,     Element::eVISIBILITY};
    int lWrittenLayers = 0;
    for (int i = 0; i < pGeometry.GetLayerCount(); ++i) {
        const KPqxLayer *lLayer = pGeometry.GetLayer(i);
        if (!lLayer)
            continue;
        // The entries of the layer: only elements that have a field of their own.
        std::vector<std::pair<const char *, int>> lEntries;
        // Looks the element up by address. One that was refused, or whose kind was not written for
        // this geometry, is not found and is dropped without an entry.
        auto lList = [&](int pType, bool pIsUV) {
            const KPqxLayerElement *lElement = lLayer->GetLayerElementOfType(pType, pIsUV);
            if (!lElement)
                return;
            const auto lFound = s.mWrittenElements.find(lElement);
            if (lFound != s.mWrittenElements.end())
                lEntries.emplace_back(Pqx7ElementFieldName(pType, pIsUV), lFound->second);
        };
        // Tests what the layer holds, not what was written: a layer whose elements were all
        // refused still gets a block, with no entries in it. Only a layer holding no element at
        // all is left out.
        bool lHoldsAny = false;
        for (int lType = Element::eNORMAL; lType < Element::eLAST_ELEMENT_TYPE; ++lType)
            lHoldsAny = lHoldsAny || lLayer->GetLayerElementOfType(lType, false) ||
                        (KPqxLayer::IsTextureType(lType) && lLayer->GetLayerElementOfType(lType, true));
        if (!lHoldsAny)
            continue;
        for (const int lType : sListedTypes)
            lList(lType, false);
        for (int lType = Element::eTEXTURE_FIRST; lType <= Element::eTEXTURE_LAST; ++lType) {
            lList(lType, false);
            lList(lType, true);
        }
        lFile.FieldWriteBegin("Layer");
        // Counts the blocks written, not the layers: if the first layer is empty, the second one
        // becomes "Layer" 0.
        lFile.FieldWriteInt(lWrittenLayers++);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Version", 100);
        for (const auto &[lName, lNumber] : lEntries) {
            lFile.FieldWriteBegin("LayerElement");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteStringField("Type", lName);
            lFile.FieldWriteIntField("TypedIndex", lNumber);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

// Runs both passes for one geometry. Without pMesh only materials and textures are written, and
// the layer blocks then list only those.
void KPqxWriterPqx7::WriteGeometryElements(KPqxGeometryBase &pGeometry, bool pMesh)
{
    // Entries left from another geometry would make the insertion fail for a matching address, and
    // that element would not be written.
    mState->mWrittenElements.clear();
    if (pMesh) {
        for (const int lType : {Element::eNORMAL, Element::eBINORMAL, Element::eTANGENT, Element::ePOLYGON_GROUP,
                                Element::eVERTEX_COLOR})
            WriteElementsOfKind(pGeometry, lType, false);
        for (int lType = Element::eTEXTURE_FIRST; lType <= Element::eTEXTURE_LAST; ++lType)
            WriteElementsOfKind(pGeometry, lType, true);
        for (const int lType : {Element::eSMOOTHING, Element::eUSER_DATA, Element::eVISIBILITY, Element::eEDGE_CREASE,
                                Element::eVERTEX_CREASE, Element::eHOLE})
            WriteElementsOfKind(pGeometry, lType, false);
    }
    WriteElementsOfKind(pGeometry, Element::eMATERIAL, false);
    for (int lType = Element::eTEXTURE_FIRST; lType <= Element::eTEXTURE_LAST; ++lType)
        WriteElementsOfKind(pGeometry, lType, false);
    // Has to follow every element pass, because a kind written later would be missing from the
    // blocks.
    WriteLayers(pGeometry);
    // The keys are plain addresses, which mean nothing once this geometry's elements are gone.
    mState->mWrittenElements.clear();
}

} // namespace pqxsdk_2012_0
