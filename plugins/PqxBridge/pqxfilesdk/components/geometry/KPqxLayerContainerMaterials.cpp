// The materials and textures a layer container keeps in its layers' material and texture
// elements, and the material accessors it forwards to its node.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

const KPqxNode *KPqxLayerContainer::NodeOrFirst(const KPqxNode *pNode) const
{
    return pNode ? pNode : GetNode(0);
}

int KPqxLayerContainer::AddMaterial(KPqxSurfaceMaterial *pMaterial, int pLayerIndex, KPqxNode *pNode, bool pUseLayer)
{
    if (!pUseLayer) {
        KPqxNode *lNode = pNode ? pNode : GetNode(0);
        return lNode ? lNode->AddMaterial(pMaterial) : -1;
    }
    KPqxLayer *lLayer = LayerMadeUpTo(pLayerIndex);
    if (!lLayer)
        return -1;
    KPqxLayerElementMaterial *lElement = lLayer->GetMaterials();
    if (!lElement) {
        // Without an owner: the element keeps the materials it is given rather than a node's.
        lElement = KPqxLayerElementMaterial::Create(nullptr, "");
        if (!lElement)
            return -1;
        lLayer->SetMaterials(lElement);
    }
    auto &lDirect = lElement->GetDirectArray();
    if (lDirect.Find(&pMaterial, ePqxReference) >= 0)
        return -1;
    if (lElement->GetMappingMode() == KPqxLayerElement::eALL_SAME && lDirect.GetCount() > 0)
        lElement->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    if (KPqxScene *lScene = GetScene())
        lScene->AddMaterial(pMaterial);
    return lDirect.Add(pMaterial);
}

int KPqxLayerContainer::AddTexture(KPqxTexture *pTexture, int pLayerIndex, int pType)
{
    KPqxLayer *lLayer = LayerMadeUpTo(pLayerIndex);
    if (!lLayer || !KPqxLayer::IsTextureType(pType))
        return -1;
    KPqxLayerElementTexture *lElement = lLayer->GetTextures(pType);
    if (!lElement) {
        lElement = KPqxLayerElementTexture::Create(this, "");
        if (!lElement)
            return -1;
        lLayer->SetTextures(pType, lElement);
    }
    auto &lDirect = lElement->GetDirectArray();
    const int lHeld = lDirect.Find(&pTexture, ePqxReference);
    if (lHeld >= 0)
        return lHeld;
    if (KPqxScene *lScene = GetScene())
        lScene->AddTexture(pTexture);
    return lDirect.Add(pTexture);
}

KPqxTexture *KPqxLayerContainer::GetLayerTexture(int pTextureIndex, int pLayerIndex, int pType) const
{
    const KPqxLayer *lLayer = GetLayer(pLayerIndex);
    const KPqxLayerElementTexture *lElement = lLayer ? lLayer->GetTextures(pType) : nullptr;
    if (!lElement)
        return nullptr;
    if (lElement->GetReferenceMode() == KPqxLayerElement::eINDEX) {
        const KPqxNode *lNode = GetNode(0);
        return lNode && pTextureIndex >= 0 ? lNode->RootProperty.GetSrcObject<KPqxTexture>(pTextureIndex) : nullptr;
    }
    return lElement->GetDirectItem(pTextureIndex);
}

int KPqxLayerContainer::GetLayerTextureIndex(const char *pName, int pLayerIndex, int pType) const
{
    const KPqxLayer *lLayer = GetLayer(pLayerIndex);
    const KPqxLayerElementTexture *lElement = lLayer ? lLayer->GetTextures(pType) : nullptr;
    if (!lElement || !pName)
        return -1;
    const int lCount = lElement->GetDirectArray().GetCount();
    for (int i = 0; i < lCount; ++i)
        if (const KPqxTexture *lTexture = lElement->GetDirectItem(i); lTexture && std::strcmp(lTexture->GetName(), pName) == 0)
            return i;
    return -1;
}

int KPqxLayerContainer::GetLayerTextureCount(int pLayerIndex, int pType) const
{
    const KPqxLayer *lLayer = GetLayer(pLayerIndex);
    const KPqxLayerElementTexture *lElement = lLayer ? lLayer->GetTextures(pType) : nullptr;
    if (!lElement)
        return 0;
    if (lElement->GetReferenceMode() != KPqxLayerElement::eINDEX) {
        const int lCount = lElement->GetDirectArray().GetCount();
        return lCount > 0 ? lCount : 0;
    }
    const auto &lIndices = lElement->GetIndexArray();
    KPqxArray<int> lDistinct;
    for (int i = 0; i < lIndices.GetCount(); ++i) {
        const int lIndex = lIndices.GetAt(i);
        if (lDistinct.Find(lIndex) < 0)
            lDistinct.Add(lIndex);
    }
    const KPqxNode *lNode = GetNode(0);
    const int lTextures = lNode ? lNode->RootProperty.GetSrcObjectCount<KPqxTexture>() : 0;
    return lDistinct.GetCount() < lTextures ? lDistinct.GetCount() : lTextures;
}

int KPqxLayerContainer::GetMaterialCount(int, const KPqxNode *pNode) const
{
    const KPqxNode *lNode = NodeOrFirst(pNode);
    return lNode ? lNode->GetMaterialCount() : 0;
}

int KPqxLayerContainer::GetMaterialIndex(const char *pName, int, const KPqxNode *pNode) const
{
    const KPqxNode *lNode = NodeOrFirst(pNode);
    return lNode ? lNode->GetMaterialIndex(pName) : -1;
}

KPqxSurfaceMaterial *KPqxLayerContainer::GetMaterial(int pIndex, int, const KPqxNode *pNode) const
{
    const KPqxNode *lNode = NodeOrFirst(pNode);
    return lNode ? lNode->GetMaterial(pIndex) : nullptr;
}

bool KPqxLayerContainer::MakeMaterialsIndexToDirect(int pLayerIndex)
{
    const KPqxLayer *lLayer = GetLayer(pLayerIndex);
    KPqxLayerElementMaterial *lElement = lLayer ? lLayer->GetMaterials() : nullptr;
    if (!lElement || lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return false;
    lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    const int lCount = lElement->GetDirectArray().GetCount();
    auto &lIndices = lElement->GetIndexArray();
    lIndices.Resize(lCount);
    for (int i = 0; i < lCount; ++i)
        lIndices.SetAt(i, i);
    return true;
}

} // namespace pqxsdk_2012_0
