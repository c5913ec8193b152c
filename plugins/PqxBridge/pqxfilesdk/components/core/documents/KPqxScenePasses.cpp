#include "core/documents/KPqxScenePasses.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxSrcObjectIterator.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"

#include <unordered_set>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr int cMaterialType = KPqxLayerElement::eMATERIAL;

/// Item k of an array of object pointers; null for an array of other items.
KPqxObject *ScenePassObjectAt(const KPqxLayerElementArray &pDirect, int pIndex)
{
    KPqxObject *lObject = nullptr;
    if (pDirect.GetValueType() == ePqxReference)
        pDirect.GetAt(pIndex, &lObject);
    return lObject;
}

int FindOrAdd(KPqxLayerElementArray &pDirect, KPqxObject *pObject)
{
    if (pDirect.GetValueType() != ePqxReference)
        return -1;
    const int lIndex = pDirect.Find(&pObject);
    return lIndex >= 0 ? lIndex : pDirect.Add(&pObject, ePqxReference);
}

/// The node's sources of one class, as the passes see them: a count and an object by index.
struct NodeSources
{
    const KPqxNode *mNode;
    const KPqxClassId &mClassId;
    int Count() const { return mNode->RootProperty.GetSrcObjectCountOfClass(mClassId); }
    /// Null outside 0 to the count.
    KPqxObject *At(int pIndex) const
    {
        return pIndex >= 0 && pIndex < Count() ? mNode->RootProperty.GetSrcObjectOfClass(mClassId, pIndex) : nullptr;
    }
};

/// Every index names one of the objects, stored once in the direct array, or becomes -1;
/// only 0 to the count resolves, so no index from a file reaches past the node's objects.
void ResolveIndices(KPqxLayerElement &pElement, const NodeSources &pSources)
{
    KPqxLayerElementArrayTemplate<int> &lIndices = pElement.GetIndexArray();
    for (int j = 0; j < lIndices.GetCount(); ++j) {
        KPqxObject *lObject = pSources.At(lIndices.GetAt(j));
        lIndices.SetAt(j, lObject ? FindOrAdd(pElement.GetDirectArray(), lObject) : -1);
    }
}

/// Appends the node's objects from the direct array's count on.
void ExtendDirect(KPqxLayerElement &pElement, const NodeSources &pSources)
{
    KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
    if (lDirect.GetValueType() != ePqxReference)
        return;
    while (lDirect.GetCount() >= 0 && lDirect.GetCount() < pSources.Count()) {
        KPqxObject *lObject = pSources.At(lDirect.GetCount());
        if (lDirect.Add(&lObject, ePqxReference) < 0)
            return;
    }
}

/// Calls the function with each layer holding an element of the type, in layer order.
template <typename F>
void ForEachLayerOfType(const KPqxLayerContainer *pContainer, int pType, F &&pFunction)
{
    for (int n = 0; n < pContainer->GetLayerCountOfType(pType); ++n)
        if (KPqxLayer *lLayer = pContainer->GetLayerOfType(n, pType))
            pFunction(*lLayer, *lLayer->GetLayerElementOfType(pType));
}

template <typename F>
void ForEachGeometry(const KPqxScene *pScene, F &&pFunction)
{
    for (int i = 0; pScene && i < pScene->GetGeometryCount(); ++i)
        if (KPqxGeometry *lGeometry = pScene->GetGeometry(i))
            pFunction(lGeometry);
}

/// Walks the node members (counted once before the walk).
template <typename F>
void ForEachNodeMember(KPqxScene *pScene, F &&pFunction)
{
    KPqxSrcObjectIterator lNodes(pScene, KPqxNode::ClassId);
    for (KPqxObject *lNode = lNodes.First(); lNode; lNode = lNodes.Next())
        pFunction(static_cast<KPqxNode *>(lNode));
}

/// Depth first from the node, the node itself first; a node met twice is not walked again.
template <typename F>
void ForEachNodeBelow(KPqxNode *pNode, bool pWithSelf, F &&pFunction)
{
    std::vector<KPqxNode *> lStack;
    std::unordered_set<const KPqxNode *> lSeen;
    if (pNode)
        lStack.push_back(pNode);
    while (!lStack.empty()) {
        KPqxNode *lNode = lStack.back();
        lStack.pop_back();
        if (!lSeen.insert(lNode).second)
            continue;
        if (lNode != pNode || pWithSelf)
            pFunction(lNode);
        for (int i = lNode->GetChildCount() - 1; i >= 0; --i)
            if (KPqxNode *lChild = lNode->GetChild(i))
                lStack.push_back(lChild);
    }
}

/// A direct element turns into an index-to-direct one naming each entry in order.
void IndexDirectElement(KPqxLayerElement &pElement)
{
    if (pElement.GetReferenceMode() != KPqxLayerElement::eDIRECT)
        return;
    pElement.SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    for (int k = 0; k < pElement.GetDirectArray().GetCount(); ++k)
        pElement.GetIndexArray().InsertAt(k, &k, ePqxInt);
}

/// Connects to the node every object of the direct array of the class not yet its source.
void ConnectDirectObjects(KPqxNode *pNode, const KPqxLayerElement &pElement, const KPqxClassId &pClassId)
{
    const KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
    for (int k = 0; k < lDirect.GetCount(); ++k)
        if (KPqxObject *lObject = ScenePassObjectAt(lDirect, k);
            lObject && lObject->Is(pClassId) && !pNode->RootProperty.IsConnectedSrcObject(lObject))
            pNode->RootProperty.ConnectSrcObject(lObject);
}

void DestroyElements(KPqxLayerContainer *pContainer, int pFirstType, int pLastType)
{
    for (int l = 0; l < pContainer->GetLayerCount(); ++l)
        for (int lType = pFirstType; lType <= pLastType; ++lType)
            KPqxLayerElement::Destroy(pContainer->GetLayer(l)->GetLayerElementOfType(lType));
}

/// For every geometry member: one no node uses loses its elements of the types; otherwise, for
/// every node using it, every element of the types is made index-to-direct, the objects of the
/// class it holds are connected to the node, and the function is called with both.
template <typename F>
void ConnectElementsToNodes(KPqxScene *pScene, int pFirstType, int pLastType, const KPqxClassId &pClassId,
                            F &&pFunction)
{
    ForEachGeometry(pScene, [&](KPqxGeometry *pGeometry) {
        if (pGeometry->GetNodeCount() == 0) {
            DestroyElements(pGeometry, pFirstType, pLastType);
            return;
        }
        for (int i = 0; i < pGeometry->GetNodeCount(); ++i) {
            KPqxNode *lNode = pGeometry->GetNode(i);
            for (int lType = pFirstType; lType <= pLastType; ++lType)
                ForEachLayerOfType(pGeometry, lType, [&](KPqxLayer &, KPqxLayerElement &pElement) {
                    IndexDirectElement(pElement);
                    if (pElement.GetReferenceMode() != KPqxLayerElement::eINDEX_TO_DIRECT)
                        return;
                    ConnectDirectObjects(lNode, pElement, pClassId);
                    pFunction(lNode, pElement);
                });
        }
    });
}

/// The materials replaced during one pass, each with its placeholder.
class Placeholders
{
public:
    explicit Placeholders(KPqxScene *pScene)
        : mScene(pScene)
    {
    }
    KPqxObject *Find(const KPqxObject *pMaterial) const
    {
        for (const auto &[lMaterial, lPlaceholder] : mPairs)
            if (lMaterial == pMaterial)
                return lPlaceholder;
        return nullptr;
    }
    /// The placeholder of a material carrying an asset reference identifier (made when new),
    /// or null for any other material.
    KPqxObject *Make(KPqxSurfaceMaterial *pMaterial)
    {
        const KPqxProperty lId = pMaterial->FindProperty(cPqxAssetReferenceIdName, DTKString, true);
        if (!lId.IsValid())
            return nullptr;
        KPqxObject *lPlaceholder = KPqxObject::Create(mScene, pMaterial->GetName());
        if (!lPlaceholder)
            return nullptr;
        KPqxTypedProperty<KString, ePqxString> lCopy;
        lCopy = KPqxProperty::CreateOnObject(lPlaceholder, DTKString, cPqxAssetReferenceIdName, "", true);
        lCopy.Set(lId.Get<KString>(ePqxString));
        mPairs.emplace_back(pMaterial, lPlaceholder);
        return lPlaceholder;
    }
    /// The material elements stop pointing at the replaced materials (they point at the
    /// placeholders), then the materials leave every connection and are destroyed.
    void DestroyReplaced()
    {
        ForEachGeometry(mScene, [this](KPqxGeometry *pGeometry) {
            ForEachLayerOfType(pGeometry, cMaterialType, [this](KPqxLayer &, KPqxLayerElement &pElement) {
                KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
                for (int k = 0; k < lDirect.GetCount(); ++k)
                    if (KPqxObject *lPlaceholder = Find(ScenePassObjectAt(lDirect, k)))
                        lDirect.SetAt(k, &lPlaceholder, ePqxReference);
            });
        });
        for (const auto &[lMaterial, lPlaceholder] : mPairs) {
            lMaterial->DisconnectAllDstObject();
            lMaterial->DisconnectAllSrcObject();
            lMaterial->Destroy(false, false);
        }
        mPairs.clear();
    }

private:
    KPqxScene *mScene;
    std::vector<std::pair<KPqxSurfaceMaterial *, KPqxObject *>> mPairs;
};

void ConnectPlaceholder(KPqxNode *pNode, KPqxObject *pPlaceholder)
{
    if (!pNode->RootProperty.IsConnectedSrcObject(pPlaceholder))
        pNode->RootProperty.ConnectSrcObject(pPlaceholder);
}

} // namespace

void ResolveMaterialIndices(KPqxScene *pScene, bool pFull)
{
    ForEachGeometry(pScene, [pFull](KPqxGeometry *pGeometry) {
        const KPqxNode *lNode = pGeometry->GetNode(0);
        if (!lNode)
            return;
        const NodeSources lMaterials{lNode, KPqxSurfaceMaterial::ClassId};
        ForEachLayerOfType(pGeometry, cMaterialType, [&](KPqxLayer &, KPqxLayerElement &pElement) {
            const int lMode = pElement.GetReferenceMode();
            if (lMode == KPqxLayerElement::eDIRECT && pFull) {
                ExtendDirect(pElement, lMaterials);
            } else if (lMode == KPqxLayerElement::eINDEX || (pFull && lMode == KPqxLayerElement::eINDEX_TO_DIRECT)) {
                pElement.SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
                ResolveIndices(pElement, lMaterials);
            }
        });
    });
}

void ResolveTextureIndices(KPqxScene *pScene)
{
    ForEachGeometry(pScene, [](KPqxGeometry *pGeometry) {
        const KPqxNode *lNode = pGeometry->GetNode(0);
        if (!lNode)
            return;
        const NodeSources lTextures{lNode, KPqxTexture::ClassId};
        for (int lType = KPqxLayerElement::eTEXTURE_FIRST; lType <= KPqxLayerElement::eTEXTURE_LAST; ++lType)
            ForEachLayerOfType(pGeometry, lType, [&](KPqxLayer &, KPqxLayerElement &pElement) {
                const int lMode = pElement.GetReferenceMode();
                if (lMode == KPqxLayerElement::eINDEX || lMode == KPqxLayerElement::eINDEX_TO_DIRECT) {
                    ResolveIndices(pElement, lTextures);
                    pElement.SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
                } else if (lMode == KPqxLayerElement::eDIRECT && lType == KPqxLayerElement::eTEXTURE_FIRST) {
                    ExtendDirect(pElement, lTextures);
                }
            });
    });
}

void ConnectMaterialsToNodes(KPqxScene *pScene)
{
    Placeholders lPlaceholders(pScene);
    ConnectElementsToNodes(pScene, cMaterialType, cMaterialType, KPqxSurfaceMaterial::ClassId,
                           [&](KPqxNode *pNode, KPqxLayerElement &pElement) {
        // The node's materials as they stand before any is replaced, so that taking one away
        // does not shift the ones after it out of reach; positions past the node's last
        // material have none.
        std::vector<KPqxSurfaceMaterial *> lMaterials;
        for (int k = 0; k < pElement.GetDirectArray().GetCount(); ++k)
            lMaterials.push_back(pNode->GetMaterial(k));
        for (KPqxSurfaceMaterial *lMaterial : lMaterials) {
            if (!lMaterial)
                continue;
            if (KPqxObject *lPlaceholder = lPlaceholders.Find(lMaterial)) {
                ConnectPlaceholder(pNode, lPlaceholder);
            } else if (KPqxObject *lNew = lPlaceholders.Make(lMaterial)) {
                pNode->RootProperty.DisconnectSrcObject(lMaterial);
                ConnectPlaceholder(pNode, lNew);
            }
        }
    });
    lPlaceholders.DestroyReplaced();
}

void ConnectTexturesToNodes(KPqxScene *pScene)
{
    ConnectElementsToNodes(pScene, KPqxLayerElement::eTEXTURE_FIRST, KPqxLayerElement::eTEXTURE_LAST,
                           KPqxTexture::ClassId, [](KPqxNode *, KPqxLayerElement &pElement) {
        const int lCount = pElement.GetDirectArray().GetCount();
        KPqxLayerElementArrayTemplate<int> &lIndices = pElement.GetIndexArray();
        for (int j = 0; j < lIndices.GetCount(); ++j)
            if (const int lIndex = lIndices.GetAt(j); lIndex < 0 || lIndex >= lCount)
                lIndices.SetAt(j, -1);
    });
}

void FixSkeletonInheritType(KPqxNode *pNode)
{
    ForEachNodeBelow(pNode, false, [](KPqxNode *pChild) {
        const KPqxNode *lParent = pChild->GetParent();
        if (pChild->IsFromOldRecord() && pChild->GetSkeleton() && pChild->GetInheritType() == 2 && lParent &&
            !lParent->GetSkeleton())
            pChild->SetInheritType(1);
    });
}

bool ConvertNurbsSurfacesToNurbs(KPqxScene *pScene)
{
    if (!pScene)
        return false;
    KPqxGeometryConverter lConverter(pScene->GetPqxSdkManager());
    bool lResult = false;
    ForEachNodeMember(pScene, [&](KPqxNode *pNode) {
        const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
        if (lAttribute && lAttribute->GetAttributeType() == KPqxNodeAttribute::eNurbsSurface)
            lResult = lConverter.NurbsSurfaceToNurbOnNode(pNode);
    });
    return lResult;
}

void ComputeMeshVertexNormals(KPqxScene *pScene)
{
    ForEachNodeMember(pScene, [](KPqxNode *pNode) {
        const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
        KPqxMesh *lMesh = lAttribute && lAttribute->GetAttributeType() == KPqxNodeAttribute::eMesh ? pNode->GetMesh()
                                                                                                 : nullptr;
        const KPqxLayer *lLayer = lMesh ? lMesh->GetLayer(0) : nullptr;
        const KPqxLayerElement *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
        if (lNormals && lNormals->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX)
            lMesh->ComputeControlPointNormals(false);
    });
}

void RemoveNurbsCurveAttributes(KPqxScene *pScene)
{
    ForEachNodeMember(pScene, [](KPqxNode *pNode) {
        const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
        if (lAttribute && lAttribute->GetAttributeType() == KPqxNodeAttribute::eNurbsCurve)
            pNode->SetNodeAttribute(nullptr);
    });
}

void UnifySharedAttributeVisibility(KPqxScene *pScene)
{
    KPqxSrcObjectIterator lAttributes(pScene, KPqxNodeAttribute::ClassId);
    for (KPqxObject *lObject = lAttributes.First(); lObject; lObject = lAttributes.Next()) {
        const auto *lAttribute = static_cast<KPqxNodeAttribute *>(lObject);
        const int lCount = lAttribute->GetNodeCount();
        if (lCount < 2)
            continue;
        bool lShown = true;
        for (int i = 0; i < lCount; ++i)
            lShown = lAttribute->GetNode(i)->Show.Get() && lShown;
        for (int i = 0; i < lCount; ++i)
            lAttribute->GetNode(i)->Show.Set(lShown);
    }
}

void CollectNodesWithSourceOfClass(KPqxArray<KPqxNode *> &pNodes, const KPqxClassId &pClassId, KPqxNode *pNode)
{
    ForEachNodeBelow(pNode, true, [&](KPqxNode *pEach) {
        if (pEach->RootProperty.GetSrcObjectCountOfClass(pClassId) > 0)
            pNodes.Add(pEach);
    });
}

} // namespace pqxsdk_2012_0
