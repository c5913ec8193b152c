#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

namespace {

/// Whether the element is of the kind the slot of types 1 to 13 (texture slots for 14 to 30) holds.
bool LayerSlotFits(int pType, const KPqxLayerElement *pElement)
{
    const KPqxDataType &lType = pElement->GetDataType();
    switch (pType) {
    case KPqxLayerElement::eNORMAL: return lType == DTLayerElementNormal;
    case KPqxLayerElement::eBINORMAL: return lType == DTLayerElementBinormal;
    case KPqxLayerElement::eTANGENT: return lType == DTLayerElementTangent;
    case KPqxLayerElement::eMATERIAL: return lType == DTLayerElementMaterial;
    case KPqxLayerElement::ePOLYGON_GROUP: return lType == DTLayerElementPolygonGroup;
    case KPqxLayerElement::eVERTEX_COLOR: return lType == DTLayerElementVertexColor;
    case KPqxLayerElement::eSMOOTHING: return lType == DTLayerElementSmoothing;
    case KPqxLayerElement::eVERTEX_CREASE:
    case KPqxLayerElement::eEDGE_CREASE: return lType == DTLayerElementCrease;
    case KPqxLayerElement::eHOLE: return lType == DTLayerElementHole;
    case KPqxLayerElement::eUSER_DATA: return lType == DTLayerElementUserData;
    case KPqxLayerElement::eVISIBILITY: return lType == DTLayerElementVisibility;
    default: break;
    }
    return KPqxLayer::IsTextureType(pType) && dynamic_cast<const KPqxLayerElementTexture *>(pElement) != nullptr;
}

} // namespace

namespace {

void LayerEndSlot(KPqxLayerElement *&pSlot)
{
    KPqxLayerElement *lOwned = pSlot;
    pSlot = nullptr;
    if (lOwned)
        lOwned->Destroy();
}

} // namespace

KPqxLayer::~KPqxLayer()
{
    // Slot 6 only refers to the diffuse UV element.
    mElements[KPqxLayerElement::eUV] = nullptr;
    for (KPqxLayerElement *&lElement : mElements) {
        if (lElement)
            lElement->mLayer = nullptr;
        LayerEndSlot(lElement);
    }
    for (KPqxLayerElement *&lElement : mUVs) {
        if (lElement)
            lElement->mLayer = nullptr;
        LayerEndSlot(lElement);
    }
}

KPqxLayerElementUV *KPqxLayer::GetUVs(int pTextureType) const
{
    return IsTextureType(pTextureType)
               ? static_cast<KPqxLayerElementUV *>(mUVs[pTextureType - KPqxLayerElement::eTEXTURE_FIRST])
               : nullptr;
}

void KPqxLayer::SetUVs(KPqxLayerElementUV *pElement, int pTextureType)
{
    if (!IsTextureType(pTextureType))
        return;
    StoreElement(mUVs[pTextureType - KPqxLayerElement::eTEXTURE_FIRST], pElement);
    if (pTextureType == KPqxLayerElement::eDIFFUSE_TEXTURES)
        mElements[KPqxLayerElement::eUV] = pElement;
}

KPqxLayerElement *KPqxLayer::GetLayerElementOfType(int pType, bool pIsUV) const
{
    if (IsTextureType(pType) && pIsUV)
        return GetUVs(pType);
    return GetElement(pType);
}

void KPqxLayer::SetLayerElementOfType(KPqxLayerElement *pElement, int pType, bool pIsUV)
{
    const bool lUV = pType == KPqxLayerElement::eUV || (IsTextureType(pType) && pIsUV);
    if (lUV) {
        if (!pElement || pElement->GetDataType() == DTLayerElementUV)
            SetUVs(static_cast<KPqxLayerElementUV *>(pElement), pType == KPqxLayerElement::eUV ? int(KPqxLayerElement::eDIFFUSE_TEXTURES) : pType);
        return;
    }
    if (pType > KPqxLayerElement::eUNIDENTIFIED && pType < KPqxLayerElement::eLAST_ELEMENT_TYPE)
        SetElement(pType, pElement);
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
    for (KPqxLayerElement *&lElement : mUVs)
        if (lElement == pElement)
            lElement = nullptr;
}

void KPqxLayer::SetElement(int pType, KPqxLayerElement *pElement)
{
    if (pElement && !LayerSlotFits(pType, pElement))
        return;
    StoreElement(mElements[pType], pElement);
}

void KPqxLayer::StoreElement(KPqxLayerElement *&pSlot, KPqxLayerElement *pElement)
{
    if (pSlot == pElement)
        return;
    if (pElement && pElement->mLayer)
        pElement->mLayer->ForgetElement(pElement);
    KPqxLayerElement *lOld = pSlot;
    pSlot = pElement;
    if (pElement)
        pElement->mLayer = this;
    if (lOld) {
        // The old element leaves every slot of this layer (slot 6 included) before it ends.
        ForgetElement(lOld);
        lOld->mLayer = nullptr;
        lOld->Destroy();
    }
}

} // namespace pqxsdk_2012_0
