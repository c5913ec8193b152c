#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

namespace {

/// Whether the element is of the kind the slot holds.
bool LayerSlotFits(int pType, const KPqxLayerElement *pElement)
{
    const KPqxDataType &lType = pElement->GetDataType();
    if (pType == KPqxLayerElement::eNORMAL)
        return lType == DTLayerElementNormal;
    if (pType == KPqxLayerElement::eMATERIAL)
        return lType == DTLayerElementMaterial;
    return KPqxLayer::IsTextureType(pType) && dynamic_cast<const KPqxLayerElementTexture *>(pElement) != nullptr;
}

} // namespace

KPqxLayer::~KPqxLayer()
{
    for (KPqxLayerElement *&lElement : mElements) {
        KPqxLayerElement *lOwned = lElement;
        lElement = nullptr;
        if (lOwned) {
            lOwned->mLayer = nullptr;
            lOwned->Destroy();
        }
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
    return pType >= 0 && pType < KPqxLayerElement::eLAST_ELEMENT_TYPE ? mElements[pType] : nullptr;
}

void KPqxLayer::ForgetElement(const KPqxLayerElement *pElement)
{
    for (KPqxLayerElement *&lElement : mElements)
        if (lElement == pElement)
            lElement = nullptr;
}

void KPqxLayer::SetElement(int pType, KPqxLayerElement *pElement)
{
    if (pElement && !LayerSlotFits(pType, pElement))
        return;
    if (mElements[pType] == pElement)
        return;
    if (pElement && pElement->mLayer)
        pElement->mLayer->ForgetElement(pElement);
    KPqxLayerElement *lOld = mElements[pType];
    mElements[pType] = pElement;
    if (pElement)
        pElement->mLayer = this;
    if (lOld) {
        lOld->mLayer = nullptr;
        lOld->Destroy();
    }
}

} // namespace pqxsdk_2012_0
