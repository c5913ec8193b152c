#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

KPqxLayerContainer::~KPqxLayerContainer()
{
    RemoveAllLayers();
    // Each element leaves the list as it is destroyed.
    while (mElements.GetCount() > 0)
        mElements[mElements.GetCount() - 1]->Destroy();
}

void KPqxLayerContainer::AttachElement(KPqxLayerElement *pElement)
{
    if (!pElement)
        return;
    mElements.RemoveIt(pElement);
    mElements.Add(pElement);
}

void KPqxLayerContainer::DetachElement(KPqxLayerElement *pElement)
{
    mElements.RemoveIt(pElement);
}

void KPqxLayerContainer::RemoveAllLayers()
{
    for (int i = mLayers.GetCount() - 1; i >= 0; --i)
        KPqxDelete(mLayers[i]);
    mLayers.Clear();
}

namespace {

bool CopyItems(KPqxLayerElementArray &pTo, const KPqxLayerElementArray &pFrom)
{
    pTo.Clear();
    if (pTo.GetValueType() != pFrom.GetValueType())
        return false;
    pqxDouble4 lItem;
    for (int i = 0; i < pFrom.GetCount(); ++i)
        if (!pFrom.GetAt(i, &lItem) || pTo.Add(&lItem, pFrom.GetValueType()) < 0)
            return false;
    return true;
}

/// A new element of the slot's kind for the container.
KPqxLayerElement *CreateLayerSlotElement(KPqxLayerContainer *pOwner, int pType)
{
    if (pType == KPqxLayerElement::eNORMAL)
        return KPqxLayerElementNormal::Create(pOwner, "");
    if (pType == KPqxLayerElement::eMATERIAL)
        return KPqxLayerElementMaterial::Create(pOwner, "");
    return KPqxLayerElementTexture::Create(pOwner, "");
}

} // namespace

bool KPqxLayerContainer::CopyLayersFrom(const KPqxLayerContainer &pOther)
{
    RemoveAllLayers();
    for (int l = 0; l < pOther.GetLayerCount(); ++l) {
        const int lIndex = CreateLayer();
        if (lIndex < 0)
            return false;
        KPqxLayer *lLayer = GetLayer(lIndex);
        for (int t = 0; t < KPqxLayerElement::eLAST_ELEMENT_TYPE; ++t) {
            const KPqxLayerElement *lFrom = pOther.GetLayer(l)->GetElement(t);
            if (!lFrom || (t != KPqxLayerElement::eNORMAL && t != KPqxLayerElement::eMATERIAL && !KPqxLayer::IsTextureType(t)))
                continue;
            KPqxLayerElement *lTo = CreateLayerSlotElement(this, t);
            if (!lTo)
                return false;
            lTo->SetReferenceMode(lFrom->GetReferenceMode());
            lTo->SetMappingMode(lFrom->GetMappingMode());
            lTo->SetName(lFrom->GetName().BufferConst());
            lTo->SetDataType(lFrom->GetDataType());
            const bool lCopied = CopyItems(lTo->GetDirectArray(), lFrom->GetDirectArray()) &&
                                 CopyItems(lTo->GetIndexArray(), lFrom->GetIndexArray());
            if (t == KPqxLayerElement::eNORMAL)
                lLayer->SetNormals(lTo);
            else if (t == KPqxLayerElement::eMATERIAL)
                lLayer->SetMaterials(lTo);
            else
                lLayer->SetTextures(t, lTo);
            if (!lCopied)
                return false;
        }
    }
    return true;
}

bool KPqxLayerContainer::MakeMaterialsIndexToDirect(int pLayer)
{
    KPqxLayer *lLayer = GetLayer(pLayer);
    KPqxLayerElement *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;
    if (!lMaterials || lMaterials->GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return false;
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    KPqxLayerElementArrayTemplate<int> &lIndices = lMaterials->GetIndexArray();
    const int lCount = lMaterials->GetDirectArray().GetCount();
    lIndices.Clear();
    lIndices.SetCount(lCount);
    if (int *lItems = lCount > 0 ? lIndices.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE) : nullptr) {
        for (int i = 0; i < lCount; ++i)
            lItems[i] = i;
        void *lBuffer = lItems;
        lIndices.Release(&lBuffer);
    }
    return true;
}

int KPqxLayerContainer::CreateLayer()
{
    KPqxLayer *lLayer = KPqxNew<KPqxLayer>();
    if (!lLayer)
        return -1;
    const int lIndex = mLayers.Add(lLayer);
    if (lIndex < 0)
        KPqxDelete(lLayer);
    return lIndex;
}

KPqxLayer *KPqxLayerContainer::GetLayer(int pIndex) const
{
    return pIndex >= 0 && pIndex < mLayers.GetCount() ? mLayers[pIndex] : nullptr;
}

int KPqxLayerContainer::GetLayerCountOfType(int pType, bool pUVs) const
{
    int lCount = 0;
    for (int i = 0; i < mLayers.GetCount(); ++i)
        if (mLayers[i]->GetLayerElementOfType(pType, pUVs))
            ++lCount;
    return lCount;
}

KPqxLayer *KPqxLayerContainer::GetLayerOfType(int pIndex, int pType, bool pUVs) const
{
    for (int i = 0, lSeen = 0; i < mLayers.GetCount(); ++i)
        if (mLayers[i]->GetLayerElementOfType(pType, pUVs) && lSeen++ == pIndex)
            return mLayers[i];
    return nullptr;
}

} // namespace pqxsdk_2012_0
