// The version-6 writer's layer elements: one block per element the layout holds, each value
// written on its own, and the "Layer" blocks that point at the written elements by kind and
// index value.
#include "writers/KPqxWriterPqx6.h"

#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"
#include "system/KPqxColor.h"
#include "writers/KPqxWriterPqx7.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using Element = KPqxLayerElement;

/// The version ids whose files keep smoothing by edge as flags.
const char *const cPqx6EdgeSmoothingIds[] = {"PQX60_KN60", "PQX200508_KN70", "PQX200602_KN75", "PQX200608",
                                             "PQX200611"};

// Decides between the two smoothing forms by an exact, case-sensitive match of the whole id. It is
// asked both before an element is converted and while its block is written, and the two answers
// must agree.
bool Pqx6WritesEdgeSmoothing(const KString &pVersion)
{
    for (const char *lId : cPqx6EdgeSmoothingIds)
        if (std::strcmp(pVersion.BufferConst(), lId) == 0)
            return true;
    return false;
}

/// The field name of an element kind; texture types name their texture or their UV element.
const char *Pqx6ElementName(int pType, bool pIsUV)
{
    // Texture kinds are numbered on from eTEXTURE_FIRST, so subtracting it gives the slot in
    // either name table.
    if (KPqxLayer::IsTextureType(pType))
        return pIsUV ? Element::sTextureUVNames[pType - Element::eTEXTURE_FIRST]
                     : Element::sTextureNames[pType - Element::eTEXTURE_FIRST];
    // The other kinds count from 1, hence the -1. Type 0, negative types and types past the
    // texture range give an empty name rather than a read outside the table.
    return pType > 0 && pType < Element::eTEXTURE_FIRST ? Element::sTypeNames[pType - 1] : "";
}

template <typename T>
T Pqx6Item(KPqxLayerElementArray &pArray, int pIndex)
{
    // The cast is not checked at run time: T must be the type the array was made with. Callers
    // choose it from the element kind or from the column's data type.
    return static_cast<KPqxLayerElementArrayTemplate<T> &>(pArray).GetAt(pIndex);
}

/// A field with the first `pTuple` doubles of each item of the array of T.
template <typename T>
void Pqx6DoublesField(KPqxFile &pFile, const char *pName, KPqxLayerElementArray &pArray, int pTuple)
{
    pFile.FieldWriteBegin(pName);
    for (int i = 0; i < pArray.GetCount(); ++i) {
        const T lItem = Pqx6Item<T>(pArray, i);
        // Reads the item as a plain run of doubles, so T must begin with at least pTuple of them.
        // A KPqxVector4 with a tuple of 3 loses its last component, and a plain double works with
        // a tuple of 1. The pointer refers to the local copy and is good for this pass only.
        const double *lValues = reinterpret_cast<const double *>(&lItem);
        for (int k = 0; k < pTuple; ++k)
            pFile.FieldWriteDouble(lValues[k]);
    }
    pFile.FieldWriteEnd();
}

/// A field with the array's integers, or its first one only.
void Pqx6IntsField(KPqxFile &pFile, const char *pName, KPqxLayerElementArrayTemplate<int> &pArray, bool pFirstOnly = false)
{
    // An empty array stays at 0 even when only the first value is wanted, so GetAt(0) is not
    // called on it.
    const int lCount = pFirstOnly && pArray.GetCount() > 0 ? 1 : pArray.GetCount();
    pFile.FieldWriteBegin(pName);
    for (int i = 0; i < lCount; ++i)
        pFile.FieldWriteInt(pArray.GetAt(i));
    pFile.FieldWriteEnd();
}

/// A field with one 0/1 per item of the array of T: 1 for an item that is not zero.
template <typename T>
void Pqx6FlagsField(KPqxFile &pFile, const char *pName, KPqxLayerElementArray &pArray)
{
    pFile.FieldWriteBegin(pName);
    // T() is zero for int and false for bool. Smoothing values 0, 4, 1 come out as 0 1 1: which
    // group it was is lost, only whether there was one remains.
    for (int i = 0; i < pArray.GetCount(); ++i)
        pFile.FieldWriteInt(Pqx6Item<T>(pArray, i) != T() ? 1 : 0);
    pFile.FieldWriteEnd();
}

/// The vector kinds: normals, binormals and tangents, by type.
const char *const cPqx6VectorFieldNames[][2] = {
    {"Normals", "NormalsIndex"}, {"Binormals", "BinormalsIndex"}, {"Tangents", "TangentsIndex"}};

/// A by-polygon smoothing element of a mesh, written by edge for the time of its block: what it
/// was is put back once the block is written.
class Pqx6EdgeSmoothingScope
{
public:
    // Everything to be put back is copied before the converter runs: both modes in the initializer
    // list, the direct values at the top of the body. Taken after the conversion, they would be
    // the by-edge state and the destructor would restore nothing.
    Pqx6EdgeSmoothingScope(KPqxSdkManager *pManager, KPqxMesh &pMesh, Element &pElement, int pPosition)
        : mElement(pElement)
        , mMapping(pElement.GetMappingMode())
        , mReference(pElement.GetReferenceMode())
    {
        auto &lDirect = static_cast<KPqxLayerElementArrayTemplate<int> &>(pElement.GetDirectArray());
        for (int i = 0; i < lDirect.GetCount(); ++i)
            mValues.push_back(lDirect.GetAt(i));
        KPqxGeometryConverter lConverter(pManager);
        // pPosition tells the converter which smoothing layer to work on, so it must be the
        // position at which pElement was found in the mesh.
        lConverter.EdgeSmoothingFromPolygonGroups(pMesh, pPosition);
    }
    // Puts the modes and the direct values back when the scope ends, so the caller's mesh keeps
    // its polygon groups after the export. The direct array is emptied first because the by-edge
    // values may differ in number from the saved ones.
    ~Pqx6EdgeSmoothingScope()
    {
        mElement.SetMappingMode(mMapping);
        mElement.SetReferenceMode(mReference);
        auto &lDirect = static_cast<KPqxLayerElementArrayTemplate<int> &>(mElement.GetDirectArray());
        lDirect.Clear();
        for (int lValue : mValues)
            lDirect.Add(lValue);
    }
    // A copy would run the destructor a second time on the same element, so copying is ruled out.
    Pqx6EdgeSmoothingScope(const Pqx6EdgeSmoothingScope &) = delete;
    Pqx6EdgeSmoothingScope &operator=(const Pqx6EdgeSmoothingScope &) = delete;

private:
    // Held by reference: the element has to outlive the scope.
    Element &mElement;
    int mMapping;
    int mReference;
    std::vector<int> mValues;
};

} // namespace

// The node being written takes precedence over the first node that uses the geometry. This matters
// for a geometry shared by several nodes, since texture ids are positions among one node's
// connections. The result can be null, which WriteElementsOfType checks for.
KPqxNode *KPqxWriterPqx6::GetResolvingNode(const KPqxGeometry &pGeometry) const
{
    return mCurrentNode ? mCurrentNode : pGeometry.GetNode(0);
}

// Shared body of the writers for each kind below. It walks the layers holding the kind, writes a
// block for each element that qualifies, and records the element and its index in ioMap, from
// which WriteLayerElements later builds its references. False means that a node was needed and
// none was found, in which case nothing was written.
bool KPqxWriterPqx6::WriteElementsOfType(KPqxGeometry &pGeometry, int pType, bool pIsUV, KPqxRefMap &ioMap)
{
    // Materials and textures depend on a node's connections. UV elements are asked for with a
    // texture type too, but carry their own values and need no node.
    const bool lNeedsNode = pType == Element::eMATERIAL || (KPqxLayer::IsTextureType(pType) && !pIsUV);
    if (lNeedsNode && !GetResolvingNode(pGeometry))
        return false;
    // UV elements are numbered among the written ones, the other kinds by position.
    int lWritten = 0;
    for (int i = 0; i < pGeometry.GetLayerCountOfType(pType, pIsUV); ++i) {
        const KPqxLayer *lLayer = pGeometry.GetLayerOfType(i, pType, pIsUV);
        Element *lElement = lLayer ? lLayer->GetLayerElementOfType(pType, pIsUV) : nullptr;
        // Checked before an index is given out, so a skipped element is not in ioMap and no
        // "Layer" block will list it.
        if (!lElement || !KPqxWriterPqx7::IsElementWritten(*lElement, pType, pIsUV, true))
            continue;
        // Take three elements of which the middle one is not written: normals keep 0 and 2, while
        // UV elements become 0 and 1.
        const int lIndex = pIsUV ? lWritten : i;
        ++lWritten;
        // An element listed in two layers is written once.
        int lFound = -1;
        // Presence is judged by lFound, not by the returned pointer: index 0 is stored as a null
        // pointer and would look like a miss.
        ioMap.Find(lElement, &lFound);
        if (lFound >= 0)
            continue;
        // The map's value slot is a pointer, so the index itself is packed into it; it is never an
        // address to follow. WriteLayerElements turns it back into an integer.
        ioMap.Add(lElement, reinterpret_cast<void *>(intptr_t(lIndex)));
        // Three things must hold for the conversion: a file version that keeps flags by edge, an
        // element that is by polygon at present, and a geometry that is really a mesh, which also
        // justifies the cast below.
        if (pType == Element::eSMOOTHING && Pqx6WritesEdgeSmoothing(mExportVersion) &&
            lElement->GetMappingMode() == Element::eBY_POLYGON && KPqxCast<KPqxMesh>(&pGeometry)) {
            // The scope needs a name. An unnamed temporary would end with its own statement and
            // restore the polygon values before the block is written.
            const Pqx6EdgeSmoothingScope lScope(mManager, static_cast<KPqxMesh &>(pGeometry), *lElement, i);
            WriteElementBlock(pGeometry, *lElement, pType, pIsUV, lIndex);
        } else {
            WriteElementBlock(pGeometry, *lElement, pType, pIsUV, lIndex);
        }
    }
    return true;
}

// Writes one element as name, index and a block: the fields shared by all kinds come first, then
// the values that belong to the kind. Mapping and reference modes are read from the element here,
// so for converted smoothing this has to run while the Pqx6EdgeSmoothingScope is alive; otherwise
// the header would not match the flags.
void KPqxWriterPqx6::WriteElementBlock(KPqxGeometry &pGeometry, Element &pElement, int pType, bool pIsUV, int pIndex)
{
    KPqxFile &lFile = *mFile;
    const int lReference = pElement.GetReferenceMode();
    // Also true for smoothing that already was by edge, which needs no conversion but is still
    // written as flags.
    const bool lFlagSmoothing = pType == Element::eSMOOTHING && Pqx6WritesEdgeSmoothing(mExportVersion);
    int lVersion = 101;
    // The version tells the two smoothing forms apart: 101 goes with 0/1 flags, 102 with the full
    // integers.
    if (pType == Element::eSMOOTHING)
        lVersion = lFlagSmoothing ? 101 : 102;
    else if (pType == Element::eEDGE_CREASE || pType == Element::eVERTEX_CREASE || pType == Element::eHOLE)
        lVersion = 100;
    lFile.FieldWriteBegin(Pqx6ElementName(pType, pIsUV));
    lFile.FieldWriteInt(pIndex);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", lVersion);
    lFile.FieldWriteStringField("Name", pElement.GetName());
    lFile.FieldWriteStringField("MappingInformationType", KPqxWriterPqx7::GetMappingName(pElement.GetMappingMode()));
    lFile.FieldWriteStringField("ReferenceInformationType", KPqxWriterPqx7::GetReferenceName(lReference));
    KPqxLayerElementArrayTemplate<int> &lIndexArray = pElement.GetIndexArray();
    KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
    if (KPqxLayer::IsTextureType(pType)) {
        if (pIsUV) {
            Pqx6DoublesField<KPqxVector2>(lFile, "UV", lDirect, 2);
            // The index list is tied to the mode alone: in this mode it is written even when
            // empty, and in other modes it is left out even when it holds values.
            if (lReference == Element::eINDEX_TO_DIRECT)
                Pqx6IntsField(lFile, "UVIndex", lIndexArray);
        } else {
            auto &lTexture = static_cast<KPqxLayerElementTexture &>(pElement);
            lFile.FieldWriteStringField("BlendMode", KPqxWriterPqx7::GetBlendModeName(lTexture.GetBlendMode()));
            lFile.FieldWriteDoubleField("TextureAlpha", lTexture.GetAlpha());
            // The node is dereferenced unchecked. This relies on WriteElementsOfType having turned
            // away texture elements for which no node was found.
            WriteTextureIds(pElement, *GetResolvingNode(pGeometry));
        }
    } else {
        switch (pType) {
        case Element::eNORMAL:
        case Element::eBINORMAL:
        case Element::eTANGENT:
            // The name table is indexed by type, which ties its rows to the values 1, 2 and 3 for
            // normals, binormals and tangents. Reordering either one would write vectors under
            // another kind's name.
            Pqx6DoublesField<KPqxVector4>(lFile, cPqx6VectorFieldNames[pType - 1][0], lDirect, 3);
            // Unlike UVs and colours, vectors get their index list in each mode other than direct,
            // but only when the list holds something.
            if (lReference != Element::eDIRECT && lIndexArray.GetCount() > 0)
                Pqx6IntsField(lFile, cPqx6VectorFieldNames[pType - 1][1], lIndexArray);
            break;
        case Element::eMATERIAL:
            // With one material for the whole geometry a single index is enough, so any further
            // entries in the array are dropped.
            Pqx6IntsField(lFile, "Materials", lIndexArray, pElement.GetMappingMode() == Element::eALL_SAME);
            break;
        case Element::ePOLYGON_GROUP: Pqx6IntsField(lFile, "PolygonGroup", lIndexArray); break;
        case Element::eVERTEX_COLOR:
            // All four components of the colour are kept, so there are four values per item here
            // against three for vectors.
            Pqx6DoublesField<KPqxColor>(lFile, "Colors", lDirect, 4);
            if (lReference == Element::eINDEX_TO_DIRECT)
                Pqx6IntsField(lFile, "ColorIndex", lIndexArray);
            break;
        case Element::eSMOOTHING:
            // The direct values are the same integers in both cases. Older versions get them
            // reduced to 0 or 1, the others get them whole.
            if (lFlagSmoothing)
                Pqx6FlagsField<int>(lFile, "Smoothing", lDirect);
            else
                Pqx6IntsField(lFile, "Smoothing", static_cast<KPqxLayerElementArrayTemplate<int> &>(lDirect));
            break;
        case Element::eUSER_DATA: WriteUserDataColumns(pElement); break;
        case Element::eVISIBILITY: Pqx6FlagsField<bool>(lFile, "Visibility", lDirect); break;
        case Element::eEDGE_CREASE: Pqx6DoublesField<double>(lFile, "EdgeCrease", lDirect, 1); break;
        case Element::eVERTEX_CREASE: Pqx6DoublesField<double>(lFile, "VertexCrease", lDirect, 1); break;
        case Element::eHOLE: Pqx6FlagsField<bool>(lFile, "Hole", lDirect); break;
        default: break;
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Writes one "UserDataArray" block per column, with the type and name ahead of the values, and
// then one index list shared by all columns. The element must be a user data element, as the cast
// is not checked; WriteElementBlock calls this for that kind only.
void KPqxWriterPqx6::WriteUserDataColumns(Element &pElement)
{
    KPqxFile &lFile = *mFile;
    auto &lUserData = static_cast<KPqxLayerElementUserData &>(pElement);
    lFile.FieldWriteIntField("UserDataId", lUserData.GetId());
    // Columns of other types hold no values; they are written as -1 for each item the others
    // hold.
    int lItems = 0;
    // The longest column sets the length of those that have no array. With columns of 4 and 3
    // items and one without an array, the last is written as four times -1. If no column has an
    // array, lItems stays 0 and each list is empty.
    for (int lColumn = 0; lColumn < lUserData.GetDirectArrayCount(); ++lColumn)
        if (const KPqxLayerElementArray *lArray = lUserData.GetDirectArrayVoid(lColumn))
            lItems = lArray->GetCount() > lItems ? lArray->GetCount() : lItems;
    for (int lColumn = 0; lColumn < lUserData.GetDirectArrayCount(); ++lColumn) {
        const KPqxDataType lType = lUserData.GetDataType(lColumn);
        lFile.FieldWriteBegin("UserDataArray");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("UserDataType", lType.GetName());
        lFile.FieldWriteStringField("UserDataName", lUserData.GetDataName(lColumn));
        lFile.FieldWriteBegin("UserData");
        KPqxLayerElementArray *lArray = lUserData.GetDirectArrayVoid(lColumn);
        const int lCount = lArray ? lArray->GetCount() : lItems;
        for (int i = 0; i < lCount; ++i) {
            // A missing array is sent to the default case through ePqxUndefined, so the cases that
            // dereference lArray are not reached with a null pointer. The type of the column picks
            // the item type for the unchecked cast in Pqx6Item.
            switch (lArray ? lType.GetType() : ePqxUndefined) {
            case ePqxBool: lFile.FieldWriteInt(Pqx6Item<bool>(*lArray, i) ? 1 : 0); break;
            case ePqxInt: lFile.FieldWriteInt(Pqx6Item<int>(*lArray, i)); break;
            case ePqxFloat: lFile.FieldWriteFloat(Pqx6Item<float>(*lArray, i)); break;
            case ePqxDouble: lFile.FieldWriteDouble(Pqx6Item<double>(*lArray, i)); break;
            default: lFile.FieldWriteInt(-1); break;
            }
        }
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    if (lUserData.GetReferenceMode() == Element::eINDEX_TO_DIRECT)
        Pqx6IntsField(lFile, "UserDataIndex", lUserData.GetIndexArray());
}

// Writes one integer per entry of the index array. Outside the index-to-direct mode the entries go
// out as they are; in that mode each one is translated from a slot in the element's direct array
// to a position among the textures of pNode.
void KPqxWriterPqx6::WriteTextureIds(Element &pElement, const KPqxNode &pNode)
{
    KPqxFile &lFile = *mFile;
    KPqxLayerElementArrayTemplate<int> &lIndex = pElement.GetIndexArray();
    lFile.FieldWriteBegin("TextureId");
    // Returns early, so the field has to be closed on this path as well as at the end.
    if (pElement.GetReferenceMode() != Element::eINDEX_TO_DIRECT) {
        for (int i = 0; i < lIndex.GetCount(); ++i)
            lFile.FieldWriteInt(lIndex.GetAt(i));
        lFile.FieldWriteEnd();
        return;
    }
    // Each index becomes the position of its texture among the textures connected to the
    // node; an index outside the direct array, or a texture not connected there, gives -1.
    std::vector<const KPqxObject *> lConnected;
    // Collected once up front, as each index searches this list. The order of the node's
    // connections is what gives the ids their meaning, so it must not be sorted or thinned out.
    for (int i = 0; i < pNode.RootProperty.GetSrcObjectCountOfClass(KPqxTexture::ClassId); ++i)
        lConnected.push_back(pNode.RootProperty.GetSrcObjectOfClass(KPqxTexture::ClassId, i));
    auto &lDirect = static_cast<KPqxLayerElementArrayTemplate<KPqxTexture *> &>(pElement.GetDirectArray());
    for (int j = 0; j < lIndex.GetCount(); ++j) {
        const int lAt = lIndex.GetAt(j);
        const KPqxTexture *lTexture = lAt >= 0 && lAt < lDirect.GetCount() ? lDirect.GetAt(lAt) : nullptr;
        int lId = -1;
        // The search ends at the first match, as lId is then 0 or more, so a texture connected
        // twice gets its lower position. Example: the direct array holds A and B, and the node has
        // B and C connected. Index 1 finds B and gives 0; index 0 finds A, which is not connected,
        // and gives -1. A null texture skips the loop and also gives -1.
        for (size_t k = 0; lTexture && k < lConnected.size() && lId < 0; ++k)
            if (lConnected[k] == lTexture)
                lId = int(k);
        lFile.FieldWriteInt(lId);
    }
    lFile.FieldWriteEnd();
}

// Like the eleven writers that follow, this only fixes the kind for WriteElementsOfType. Pass the
// same ioMap that goes to WriteLayerElements, or the elements written here will not be listed in
// the layers.
bool KPqxWriterPqx6::WriteNormals(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eNORMAL, false, ioMap);
}

bool KPqxWriterPqx6::WriteBinormals(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eBINORMAL, false, ioMap);
}

bool KPqxWriterPqx6::WriteTangents(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eTANGENT, false, ioMap);
}

bool KPqxWriterPqx6::WriteMaterialElements(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eMATERIAL, false, ioMap);
}

bool KPqxWriterPqx6::WritePolygonGroups(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::ePOLYGON_GROUP, false, ioMap);
}

bool KPqxWriterPqx6::WriteColors(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eVERTEX_COLOR, false, ioMap);
}

bool KPqxWriterPqx6::WriteSmoothing(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eSMOOTHING, false, ioMap);
}

bool KPqxWriterPqx6::WriteUserData(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eUSER_DATA, false, ioMap);
}

bool KPqxWriterPqx6::WriteVisibility(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eVISIBILITY, false, ioMap);
}

bool KPqxWriterPqx6::WriteEdgeCreases(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eEDGE_CREASE, false, ioMap);
}

bool KPqxWriterPqx6::WriteVertexCreases(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eVERTEX_CREASE, false, ioMap);
}

bool KPqxWriterPqx6::WriteHoles(KPqxGeometry *pGeometry, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, Element::eHOLE, false, ioMap);
}

// The UV flag is what separates this from WriteTextureElements: the same texture type then selects
// the UV element of a layer, numbers it among the written ones and needs no node.
bool KPqxWriterPqx6::WriteUVElements(KPqxGeometry *pGeometry, int pTextureType, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, pTextureType, true, ioMap);
}

// Can return false, as texture ids need a node to be worked out against.
bool KPqxWriterPqx6::WriteTextureElements(KPqxGeometry *pGeometry, int pTextureType, KPqxRefMap &ioMap)
{
    return WriteElementsOfType(*pGeometry, pTextureType, false, ioMap);
}

// Run this after the element writers and with the map they filled: an element missing from pMap
// gets no entry. Layers are numbered by what is written, so if the layers at 0 and 2 hold elements
// and the one at 1 is empty, the file has layers 0 and 1.
void KPqxWriterPqx6::WriteLayerElements(KPqxGeometry *pGeometry, KPqxRefMap &pMap)
{
    KPqxFile &lFile = *mFile;
    int lWrittenLayers = 0;
    for (int i = 0; i < pGeometry->GetLayerCount(); ++i) {
        const KPqxLayer *lLayer = pGeometry->GetLayer(i);
        if (!lLayer)
            continue;
        bool lHoldsAny = false;
        // Looks at what the layer holds, not at what was written. A layer whose elements were all
        // skipped still gets a block, with no entries, and takes up a number.
        for (int lType = Element::eNORMAL; lType < Element::eLAST_ELEMENT_TYPE && !lHoldsAny; ++lType)
            lHoldsAny = lLayer->GetLayerElementOfType(lType, false) ||
                        (KPqxLayer::IsTextureType(lType) && lLayer->GetLayerElementOfType(lType, true));
        if (!lHoldsAny)
            continue;
        lFile.FieldWriteBegin("Layer");
        lFile.FieldWriteInt(lWrittenLayers++);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Version", 100);
        // Only elements written as blocks are listed: an entry for another would point at an
        // element of the same kind that is not this one.
        const auto lEntry = [&](int pType, bool pIsUV) {
            // Used for each kind in turn and does nothing when the layer lacks the kind. lFound
            // starts at -1, so a missing element and one that is not in the map end the same way.
            const Element *lElement = lLayer->GetLayerElementOfType(pType, pIsUV);
            int lFound = -1;
            void *lIndex = lElement ? pMap.Find(lElement, &lFound) : nullptr;
            // The test has to be on lFound: a returned null pointer is also what index 0 looks
            // like.
            if (lFound < 0)
                return;
            lFile.FieldWriteBegin("LayerElement");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteStringField("Type", Pqx6ElementName(pType, pIsUV));
            // Undoes the packing done in WriteElementsOfType. The type name also comes from the
            // same function as the block's name, so name and index together lead to the right
            // block.
            lFile.FieldWriteIntField("TypedIndex", int(reinterpret_cast<intptr_t>(lIndex)));
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        };
        // The UV kind is passed over because UV elements are listed by the next loop, under their
        // texture type.
        for (int lType = Element::eNORMAL; lType < Element::eTEXTURE_FIRST; ++lType)
            if (lType != Element::eUV)
                lEntry(lType, false);
        // The upper bound is included here, while the loop above stops before its own. Each
        // texture type can give two entries, the texture element first and then its UV element.
        for (int lType = Element::eTEXTURE_FIRST; lType <= Element::eTEXTURE_LAST; ++lType) {
            lEntry(lType, false);
            lEntry(lType, true);
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

} // namespace pqxsdk_2012_0
