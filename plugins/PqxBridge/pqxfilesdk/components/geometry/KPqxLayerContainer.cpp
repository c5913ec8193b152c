// A layer container's layers and owned elements, its look-ups by type, copy, destruction and
// the document and connection hooks.
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

KPqxLayerContainer::~KPqxLayerContainer()
{
    // Normally `Destruct` left nothing; a container ended without it still frees what it owns.
    DestroyLayersAndElements();
}

void KPqxLayerContainer::DestroyLayersAndElements()
{
    RemoveAllLayers();
    // Each element leaves the list as it is destroyed.
    while (mElements.GetCount() > 0)
        mElements[mElements.GetCount() - 1]->Destroy();
}

void KPqxLayerContainer::Destruct(bool pRecursive, bool pDependents)
{
    DestroyLayersAndElements();
    KPqxNodeAttribute::Destruct(pRecursive, pDependents);
}

int KPqxLayerContainer::AttachElement(KPqxLayerElement *pElement)
{
    if (!pElement)
        return -1;
    mElements.RemoveIt(pElement);
    return mElements.Add(pElement);
}

void KPqxLayerContainer::DetachElement(KPqxLayerElement *pElement)
{
    if (pElement)
        mElements.RemoveIt(pElement);
}

int KPqxLayerContainer::CreateLayer()
{
    KPqxLayer *lLayer = KPqxNew<KPqxLayer>(this);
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

KPqxLayer *KPqxLayerContainer::LayerMadeUpTo(int pLayerIndex)
{
    if (pLayerIndex < 0)
        return nullptr;
    while (pLayerIndex >= GetLayerCount())
        if (CreateLayer() < 0)
            return nullptr;
    return GetLayer(pLayerIndex);
}

void KPqxLayerContainer::RemoveAllLayers()
{
    for (int i = mLayers.GetCount() - 1; i >= 0; --i) {
        KPqxLayer *lLayer = mLayers[i];
        lLayer->Clear();
        mLayers.RemoveAt(i);
        KPqxDelete(lLayer);
    }
}

void KPqxLayerContainer::CopyLayers(const KPqxLayerContainer &pOther)
{
    if (&pOther == this)
        return;
    RemoveAllLayers();
    for (int i = 0; i < pOther.GetLayerCount(); ++i) {
        const int lIndex = CreateLayer();
        if (lIndex < 0)
            return;
        GetLayer(lIndex)->Copy(*pOther.GetLayer(i));
    }
}

// ----- look-ups by type -----

int KPqxLayerContainer::GetLayerCountOfType(int pType, bool pIsUV) const
{
    int lCount = 0;
    for (int i = 0; i < mLayers.GetCount(); ++i)
        if (pIsUV ? mLayers[i]->GetUVs(pType) != nullptr : mLayers[i]->GetLayerElementOfType(pType) != nullptr)
            ++lCount;
    return lCount;
}

int KPqxLayerContainer::GetLayerIndexOfType(int pIndex, int pType, bool pIsUV) const
{
    for (int i = 0, lSeen = 0; pIndex >= 0 && i < mLayers.GetCount(); ++i)
        if (mLayers[i]->GetLayerElementOfType(pType, pIsUV) && lSeen++ == pIndex)
            return i;
    return -1;
}

KPqxLayer *KPqxLayerContainer::GetLayerOfType(int pIndex, int pType, bool pIsUV) const
{
    return GetLayer(GetLayerIndexOfType(pIndex, pType, pIsUV));
}

int KPqxLayerContainer::GetTypedLayerIndex(int pLayerIndex, int pType, bool pIsUV) const
{
    const KPqxLayer *lLayer = GetLayer(pLayerIndex);
    if (!lLayer || !lLayer->GetLayerElementOfType(pType, pIsUV))
        return -1;
    int lCount = 0;
    for (int i = 0; i <= pLayerIndex; ++i)
        if (mLayers[i]->GetLayerElementOfType(pType, pIsUV))
            ++lCount;
    return lCount - 1;
}

// ----- object operations -----

KPqxObject &KPqxLayerContainer::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxNodeAttribute::Copy(pOther);
    CopyLayers(static_cast<const KPqxLayerContainer &>(pOther));
    return *this;
}

void KPqxLayerContainer::SetDocument(KPqxDocument *pDocument)
{
    KPqxDocument *lCurrent = GetDocument();
    if (pDocument == lCurrent)
        return;
    if (!pDocument) {
        KPqxNodeAttribute::SetDocument(nullptr);
        return;
    }
    if (lCurrent)
        return;
    for (int l = 0; l < mLayers.GetCount(); ++l)
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            KPqxLayerElementTexture *lElement = mLayers[l]->GetTextures(t);
            if (!lElement)
                continue;
            const int lMode = lElement->GetReferenceMode();
            if (lMode == KPqxLayerElement::eINDEX)
                lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
            KPqxLayerElementArray &lDirect = lElement->GetDirectArray();
            const int lCount = lDirect.GetCount();
            void *lItems = lDirect.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE, ePqxReference);
            for (int i = 0; lItems && i < lCount; ++i)
                if (KPqxObject *lTexture = static_cast<KPqxObject **>(lItems)[i])
                    lTexture->SetDocument(pDocument);
            if (lItems)
                lDirect.Release(&lItems, ePqxReference);
            lElement->SetReferenceMode(lMode);
        }
    KPqxNodeAttribute::SetDocument(pDocument);
}

bool KPqxLayerContainer::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    const bool lResult = KPqxNodeAttribute::ConnectNotify(pEvent);
    if (!lResult || pEvent.GetDirection() != 0 || !(pEvent.GetSrc() == RootProperty) ||
        pEvent.GetType() != KPqxConnectEvent::eConnected || !pEvent.GetDst().IsRoot() ||
        !KPqxCast<KPqxNode>(pEvent.GetDst().GetPqxObject()))
        return lResult;
    for (int n = 0; n < GetLayerCountOfType(KPqxLayerElement::eMATERIAL); ++n) {
        KPqxLayer *lLayer = GetLayer(GetLayerIndexOfType(n, KPqxLayerElement::eMATERIAL));
        KPqxLayerElementMaterial *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;
        if (!lMaterials)
            continue;
        // Once to follow the owner, once more so the storage reads the node just connected.
        lMaterials->ReattachOwner();
        lMaterials->ReattachOwner();
    }
    return lResult;
}

} // namespace pqxsdk_2012_0
