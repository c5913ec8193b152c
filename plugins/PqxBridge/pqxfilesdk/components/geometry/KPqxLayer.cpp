#include "geometry/KPqxLayer.h"

#include "core/memory/KPqxMemory.h"

#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

template <typename F>
auto KPqxLayerElementArray::WithItems(F &&pFunction) const
{
    switch (mItemType) {
    case ePqxInt:
        return pFunction(&mInts);
    case ePqxReference:
        return pFunction(&mObjects);
    case ePqxDouble4:
        return pFunction(&mVectors);
    default:
        return pFunction(static_cast<KPqxArray<int32_t> *>(nullptr));
    }
}

KPqxLayerElementArray::KPqxLayerElementArray(EPqxType pItemType)
    : mItemType(pItemType == ePqxInt || pItemType == ePqxReference || pItemType == ePqxDouble4 ? pItemType
                                                                                                : ePqxUndefined)
{
}

int KPqxLayerElementArray::GetCount() const
{
    return WithItems([](auto *pItems) { return pItems ? pItems->GetCount() : 0; });
}

bool KPqxLayerElementArray::GetAt(int pIndex, void *pValue, EPqxType pType) const
{
    if (pType != mItemType || !pValue)
        return false;
    return WithItems([&](auto *pItems) {
        if (!pItems || pIndex < 0 || pIndex >= pItems->GetCount())
            return false;
        std::memcpy(pValue, pItems->GetItemAddress(pIndex), sizeof(pItems->GetAt(0)));
        return true;
    });
}

bool KPqxLayerElementArray::SetAt(int pIndex, const void *pValue, EPqxType pType)
{
    if (pType != mItemType || !pValue || mReaders > 0)
        return false;
    return WithItems([&](auto *pItems) {
        if (!pItems || pIndex < 0 || pIndex >= pItems->GetCount())
            return false;
        std::memcpy(pItems->GetItemAddress(pIndex), pValue, sizeof(pItems->GetAt(0)));
        return true;
    });
}

int KPqxLayerElementArray::InsertAt(int pIndex, const void *pValue, EPqxType pType)
{
    if (pType != mItemType || !pValue || mReaders > 0)
        return -1;
    return WithItems([&](auto *pItems) {
        if (!pItems || pIndex < 0 || pIndex > pItems->GetCount())
            return -1;
        std::remove_reference_t<decltype((*pItems)[0])> lItem;
        std::memcpy(&lItem, pValue, sizeof(lItem));
        return pItems->InsertAt(pIndex, lItem);
    });
}

int KPqxLayerElementArray::Find(const void *pValue, EPqxType pType) const
{
    if (pType != mItemType || !pValue)
        return -1;
    return WithItems([&](auto *pItems) {
        const int lCount = pItems ? pItems->GetCount() : 0;
        for (int i = 0; i < lCount; ++i)
            if (std::memcmp(pItems->GetItemAddress(i), pValue, sizeof(pItems->GetAt(0))) == 0)
                return i;
        return -1;
    });
}

void KPqxLayerElementArray::Clear()
{
    if (mReaders > 0)
        return;
    mInts.Clear();
    mObjects.Clear();
    mVectors.Clear();
}

const void *KPqxLayerElementArray::GetReadAccess(EPqxType pType) const
{
    if (pType != mItemType)
        return nullptr;
    const void *lBlock = WithItems([](auto *pItems) -> const void * {
        return pItems && pItems->GetCount() > 0 ? pItems->GetArray() : nullptr;
    });
    if (lBlock)
        ++mReaders;
    return lBlock;
}

void KPqxLayerElementArray::ReleaseReadAccess() const
{
    if (mReaders > 0)
        --mReaders;
}

int KPqxLayerElementArray::GetIntAt(int pIndex) const
{
    int32_t lValue = 0;
    GetAt(pIndex, &lValue, ePqxInt);
    return lValue;
}

KPqxObject *KPqxLayerElementArray::GetObjectAt(int pIndex) const
{
    KPqxObject *lObject = nullptr;
    GetAt(pIndex, &lObject, ePqxReference);
    return lObject;
}

KPqxLayerElement::KPqxLayerElement(int pType)
    : mType(pType)
    , mDirect(pType == eNormal ? ePqxDouble4 : ePqxReference)
    , mIndex(ePqxInt)
{
}

void KPqxLayerElement::Destroy(KPqxLayerElement *pElement)
{
    if (!pElement)
        return;
    if (KPqxLayer *lLayer = pElement->mLayer; lLayer && lLayer->GetElement(pElement->mType) == pElement)
        lLayer->mElements[pElement->mType] = nullptr;
    KPqxDelete(pElement);
}

KPqxLayer::~KPqxLayer()
{
    for (KPqxLayerElement *&lElement : mElements) {
        KPqxLayerElement *lOwned = lElement;
        lElement = nullptr;
        KPqxDelete(lOwned);
    }
}

KPqxLayerElement *KPqxLayer::GetTextures(int pType) const
{
    return IsTextureType(pType) ? mElements[pType] : nullptr;
}

void KPqxLayer::SetTextures(int pType, KPqxLayerElement *pElement)
{
    if (IsTextureType(pType))
        SetElement(pType, pElement);
}

KPqxLayerElement *KPqxLayer::GetElement(int pType) const
{
    return pType >= 0 && pType < KPqxLayerElement::eTypeCount ? mElements[pType] : nullptr;
}

void KPqxLayer::SetElement(int pType, KPqxLayerElement *pElement)
{
    if (pElement && pElement->mType != pType)
        return;
    if (mElements[pType] == pElement)
        return;
    if (pElement && pElement->mLayer && pElement->mLayer->mElements[pType] == pElement)
        pElement->mLayer->mElements[pType] = nullptr;
    KPqxLayerElement *lOld = mElements[pType];
    mElements[pType] = pElement;
    if (pElement)
        pElement->mLayer = this;
    if (lOld) {
        lOld->mLayer = nullptr;
        KPqxDelete(lOld);
    }
}

} // namespace pqxsdk_2012_0
