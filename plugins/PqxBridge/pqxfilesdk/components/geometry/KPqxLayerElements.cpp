// The kinds of layer element: construction with their data types, the material element's
// linked storage and the user-data element's columns.
#include "geometry/KPqxLayerElements.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"

#include <cstring>
#include <utility>

namespace pqxsdk_2012_0 {

// Each use defines both the constructor and the destructor of a kind, so a kind added to the list
// must declare both in its class and define neither elsewhere.
#define KPQX_LAYER_ELEMENT_KIND(Kind, DataType, ReferenceMode)                                                        \
    Kind::Kind()                                                                                                       \
        : KPqxLayerElementTemplate(DataType, ReferenceMode)                                                            \
    {                                                                                                                  \
    }                                                                                                                  \
    Kind::~Kind() = default;

// The texture kind at the end of the list is the only one here that starts as index-to-direct.
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementNormal, DTLayerElementNormal, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementBinormal, DTLayerElementBinormal, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementTangent, DTLayerElementTangent, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementMaterial, DTLayerElementMaterial, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementPolygonGroup, DTLayerElementPolygonGroup, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementUV, DTLayerElementUV, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementVertexColor, DTLayerElementVertexColor, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementSmoothing, DTLayerElementSmoothing, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementCrease, DTLayerElementCrease, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementHole, DTLayerElementHole, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementVisibility, DTLayerElementVisibility, eDIRECT)
KPQX_LAYER_ELEMENT_KIND(KPqxLayerElementTexture, DTLayerElementTexture, eINDEX_TO_DIRECT)
#undef KPQX_LAYER_ELEMENT_KIND

#define KPQX_LAYER_ELEMENT_CREATE(Kind)                                                                                \
    Kind *Kind::Create(KPqxLayerContainer *pOwner, const char *pName)                                                  \
    {                                                                                                                  \
        return CreateElement<Kind>(pOwner, pName);                                                                     \
    }

KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementNormal)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementBinormal)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementTangent)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementMaterial)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementPolygonGroup)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementUV)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementVertexColor)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementSmoothing)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementCrease)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementHole)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementVisibility)
KPQX_LAYER_ELEMENT_CREATE(KPqxLayerElementTexture)
#undef KPQX_LAYER_ELEMENT_CREATE

// ----- material -----

void KPqxLayerElementMaterial::AllocateArrays()
{
    // The base call comes first because the storage below is replaced on the direct array that it
    // leaves.
    KPqxLayerElementTemplate::AllocateArrays();
    if (!mDirectArray)
        return;
    // SetStorage destroys the storage the array had, along with its items. When the linked storage
    // cannot be made, the direct array is deleted and nulled, so that no material array is left
    // whose storage does not mirror the node's materials.
    if (auto *lLinked = KPqxNew<KPqxLayerElementArrayLinkedStorage>())
        mDirectArray->SetStorage(lLinked);
    else
        KPqxDelete(std::exchange(mDirectArray, nullptr));
}

void KPqxLayerElementMaterial::AttachOwner(KPqxLayerContainer *pOwner)
{
    // Belongs after AllocateArrays: a new linked storage has no owner, and its hooks stand still
    // until it gets one here. Index 0 selects the first node that uses the owner. With another
    // kind of storage the cast gives null and only the element's own owner is set.
    SetOwner(pOwner);
    if (auto *lLinked = mDirectArray ? dynamic_cast<KPqxLayerElementArrayLinkedStorage *>(mDirectArray->GetStorage()) : nullptr)
        lLinked->SetOwner(pOwner, 0);
}

// ----- user data -----

KPqxLayerElementUserData::KPqxLayerElementUserData()
    : KPqxLayerElementTemplate(DTLayerElementUserData, eDIRECT)
{
}

KPqxLayerElementUserData::~KPqxLayerElementUserData()
{
    // The direct array holds the pointers through which the columns are found, so they are deleted
    // here, before the base destructor runs.
    DestroyColumns();
    // The names are separate copies made by AddNewCopy and need deleting one by one, while the
    // types are held by value.
    mDataNames.DeleteAndClear();
    mDataTypes.Clear();
}

// Builds the element completely before giving it an owner, so a failure on the way only has to
// delete an unattached element and return null. The number of columns follows the data types; with
// fewer names than types, the later columns simply have no name.
KPqxLayerElementUserData *KPqxLayerElementUserData::Create(KPqxLayerContainer *pOwner, const char *pName, int pId,
                                                           const KPqxArray<KPqxDataType> &pDataTypes,
                                                           const KPqxArray<const char *> &pNames)
{
    KPqxLayerElementUserData *lElement = KPqxNew<KPqxLayerElementUserData>();
    if (!lElement)
        return nullptr;
    lElement->mName = KString(pName);
    lElement->mId = pId;
    lElement->mDataTypes = pDataTypes;
    // The assignment above reports no result, so comparing the counts is how a short copy is
    // noticed. The name loop then stops at the first name that cannot be added.
    bool lComplete = lElement->mDataTypes.GetCount() == pDataTypes.GetCount();
    for (int i = 0; i < pNames.GetCount() && lComplete; ++i)
        lComplete = lElement->mDataNames.AddNewCopy(KString(pNames[i]));
    // Has to follow the copy of the types, because one column is made for each entry in them.
    lElement->AllocateArrays();
    if (!lComplete || !lElement->mDirectArray || !lElement->mIndexArray) {
        KPqxDelete(lElement);
        return nullptr;
    }
    lElement->SetOwner(pOwner);
    return lElement;
}

void KPqxLayerElementUserData::AllocateArrays()
{
    if (!mDirectArray)
        mDirectArray = KPqxNew<KPqxLayerElementArrayTemplate<void *>>(ePqxReference);
    if (!mIndexArray)
        mIndexArray = KPqxNew<KPqxLayerElementArrayTemplate<int>>(ePqxInt);
    if (!mDirectArray || !mIndexArray)
        return;
    const int lColumns = mDataTypes.GetCount();
    // The new slots are zero, so each reads as a null column until the loop sets it.
    mDirectArray->Resize(lColumns);
    for (int i = 0; i < lColumns; ++i) {
        KPqxLayerElementArray *lColumn = nullptr;
        switch (mDataTypes[i].GetType()) {
        case ePqxBool:
            lColumn = KPqxNew<KPqxLayerElementArrayTemplate<bool>>(ePqxBool);
            break;
        case ePqxInt:
            lColumn = KPqxNew<KPqxLayerElementArrayTemplate<int>>(ePqxInt);
            break;
        case ePqxFloat:
            lColumn = KPqxNew<KPqxLayerElementArrayTemplate<float>>(ePqxFloat);
            break;
        case ePqxDouble:
            lColumn = KPqxNew<KPqxLayerElementArrayTemplate<double>>(ePqxDouble);
            break;
        // Another type gets no array, but its slot is still written as null. Column numbers
        // therefore stay in step with the types and names: for int, an unsupported type and float,
        // the float column is still number 2.
        default:
            break;
        }
        // SetAt copies the bytes of an item from the address it is given, so it needs the address
        // of a variable holding the pointer, not the pointer itself.
        void *lItem = lColumn;
        mDirectArray->SetAt(i, &lItem, ePqxReference);
    }
}

void KPqxLayerElementUserData::DestroyColumns()
{
    // Asks the storage instead of the array, which takes no lock and cannot yield the -1 of a
    // refused read. A missing array or storage counts as no columns.
    const int lCount = mDirectArray && mDirectArray->GetStorage() ? mDirectArray->GetStorage()->GetCount() : 0;
    for (int i = 0; i < lCount; ++i) {
        KPqxLayerElementArray *lColumn = nullptr;
        std::memcpy(&lColumn, mDirectArray->GetStorage()->GetItem(i), sizeof(lColumn));
        // The array's destructor is virtual, so deleting through the base type also destroys the
        // typed column.
        KPqxDelete(lColumn);
        // Clear and the destructor both come through here; zeroing the slot keeps a second pass
        // from deleting the same column again.
        std::memset(mDirectArray->GetStorage()->GetItem(i), 0, sizeof(lColumn));
    }
}

bool KPqxLayerElementUserData::Clear()
{
    // The columns go first, while the direct array still holds their pointers. Once the types are
    // cleared, GetDirectArrayVoid returns null for every column number.
    DestroyColumns();
    mDataNames.DeleteAndClear();
    mDataTypes.Clear();
    return KPqxLayerElementTemplate::Clear();
}

int KPqxLayerElementUserData::MemoryUsage() const
{
    // GetCount gives -1 while the read lock is refused; the sum below treats that as 0.
    const int lDirect = mDirectArray ? mDirectArray->GetCount() : 0;
    const int lIndex = mIndexArray ? mIndexArray->GetCount() : 0;
    const int lColumns = mDataTypes.GetCount();
    // Two named columns with an empty index array give 2 * 8 + 0 + 4 + 2 * 16 + 2 * 8 = 68. The
    // values inside the columns are not part of the sum.
    return (lDirect > 0 ? lDirect : 0) * 8 + (lIndex > 0 ? lIndex : 0) * 4 + 4 + (lColumns > 0 ? lColumns * 16 : 0) +
           mDataNames.GetCount() * 8;
}

KPqxDataType KPqxLayerElementUserData::GetColumnType(int pColumn) const
{
    return pColumn >= 0 && pColumn < mDataTypes.GetCount() ? mDataTypes[pColumn] : KPqxDataType();
}

const char *KPqxLayerElementUserData::GetColumnName(int pColumn) const
{
    // The text belongs to the element's own string, so it must not be used after Clear or after
    // the element is gone. A column without a name gives null here, whereas GetDataName gives an
    // empty string.
    return pColumn >= 0 && pColumn < mDataNames.GetCount() && mDataNames[pColumn] ? mDataNames[pColumn]->BufferConst()
                                                                                   : nullptr;
}

KString KPqxLayerElementUserData::GetDataName(int pColumn) const
{
    return pColumn >= 0 && pColumn < mDataNames.GetCount() && mDataNames[pColumn] ? *mDataNames[pColumn] : KString();
}

KPqxLayerElementArray *KPqxLayerElementUserData::GetDirectArrayVoid(int pColumn) const
{
    // Both counts are checked because the types and the slots are separate lists that can differ
    // in length. The column returned stays owned by the element, and is null for a type that has
    // no array.
    if (!mDirectArray || pColumn < 0 || pColumn >= mDataTypes.GetCount() || pColumn >= mDirectArray->GetStorage()->GetCount())
        return nullptr;
    KPqxLayerElementArray *lColumn = nullptr;
    std::memcpy(&lColumn, mDirectArray->GetStorage()->GetItem(pColumn), sizeof(lColumn));
    return lColumn;
}

int KPqxLayerElementUserData::ResizeColumns(int pCount)
{
    const int lColumns = mDirectArray && mDirectArray->GetStorage() ? mDirectArray->GetStorage()->GetCount() : 0;
    for (int i = 0; i < lColumns; ++i) {
        const EPqxType lType = GetColumnType(i).GetType();
        // Only the four types for which AllocateArrays makes a column are resized.
        if (lType != ePqxBool && lType != ePqxInt && lType != ePqxFloat && lType != ePqxDouble)
            continue;
        if (KPqxLayerElementArray *lColumn = GetDirectArrayVoid(i))
            lColumn->Resize(pCount < 0 ? 0 : pCount);
    }
    // Counts the slots, not the columns resized: with three slots, one of them of an unsupported
    // type, two are resized and the answer is 3.
    return lColumns;
}

namespace {

template <typename T>
void CopyUserDataColumn(KPqxLayerElementArray *pTo, const KPqxLayerElementArray *pFrom)
{
    // Both casts succeed only when the two columns have item type T, and a null column fails them
    // as well. The caller can therefore try every type in turn, and at most one call copies.
    auto *lTo = dynamic_cast<KPqxLayerElementArrayTemplate<T> *>(pTo);
    auto *lFrom = dynamic_cast<const KPqxLayerElementArrayTemplate<T> *>(pFrom);
    if (lTo && lFrom)
        *lTo = *lFrom;
}

} // namespace

KPqxLayerElementUserData *KPqxLayerElementUserData::Clone(KPqxLayerContainer *pOwner,
                                                          const KPqxLayerElementUserData &pSource)
{
    KPqxArray<const char *> lNames;
    // Only pointers into the source's strings are gathered, as Create makes its own copies. A
    // missing name becomes an empty one instead of being skipped, otherwise the names after it
    // would move down a column.
    for (int i = 0; i < pSource.mDataNames.GetCount(); ++i)
        lNames.Add(pSource.mDataNames[i] ? pSource.mDataNames[i]->BufferConst() : "");
    KPqxLayerElementUserData *lClone = Create(pOwner, "", pSource.mId, pSource.mDataTypes, lNames);
    if (!lClone)
        return nullptr;
    // Create has checked that the clone has as many types as the source, so the same number means
    // the same column in both. The values are copied into the clone's own arrays, and neither
    // element shares a column with the other.
    for (int i = 0; i < lClone->mDataTypes.GetCount(); ++i) {
        KPqxLayerElementArray *lTo = lClone->GetDirectArrayVoid(i);
        const KPqxLayerElementArray *lFrom = pSource.GetDirectArrayVoid(i);
        CopyUserDataColumn<bool>(lTo, lFrom);
        CopyUserDataColumn<int>(lTo, lFrom);
        CopyUserDataColumn<float>(lTo, lFrom);
        CopyUserDataColumn<double>(lTo, lFrom);
    }
    // The modes and indices come along, so that a copied layer reads its values the same way.
    lClone->mMappingMode = pSource.mMappingMode;
    // The index copy that follows needs an index array on both sides; Create returns no element
    // without one.
    lClone->mReferenceMode = pSource.mReferenceMode;
    *lClone->mIndexArray = *pSource.mIndexArray;
    return lClone;
}

} // namespace pqxsdk_2012_0
