// Texture layer elements to material copies with connected textures, for the readers of the
// layer-element form.
#include "geometryconversion/KPqxTextureLayerConverter.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverterItems.h"
#include "geometryconversion/KPqxTextureLayerConverterLayerImage.h"
#include "geometryconversion/KPqxTextureLayerConverterStacks.h"
#include "scene/KPqxNode.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Unnamed UV sets are named "UVSet" and a running number in layer and type order; then every
/// texture an element lists takes the name of its channel's UV set (else the diffuse one).
void NameUVSets(KPqxGeometry &pGeometry)
{
    // The numbering runs on over all layers and only unnamed sets use a number up: unnamed sets in
    // types 14 and 16 of layer 0 and type 14 of layer 1 become UVSet0, UVSet1 and UVSet2.
    int lNumber = 0;
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l)
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            if (KPqxLayerElementUV *lUV = pGeometry.GetLayer(l)->GetUVs(t); lUV && lUV->GetName().IsEmpty())
                lUV->SetName(("UVSet" + std::to_string(lNumber++)).c_str());
    // Starts only once every set has a name, so no texture is given an empty one here. A texture
    // listed by several elements ends with the name from the last of them in layer and type order.
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l) {
        const KPqxLayer *lLayer = pGeometry.GetLayer(l);
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            const KPqxLayerElementTexture *lTextures = lLayer->GetTextures(t);
            const KPqxLayerElementUV *lUV = lLayer->GetUVs(t);
            if (!lUV)
                lUV = lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES);
            if (!lTextures || !lUV)
                continue;
            for (void *lItem : KPqxReadObjectItems(lTextures->GetDirectArray()))
                if (KPqxTexture *lTexture = KPqxCast<KPqxTexture>(static_cast<KPqxObject *>(lItem)))
                    lTexture->UVSet.Set(lUV->GetName());
        }
    }
}

/// Every element mapped all same becomes mapped by polygon, each polygon with its first index.
void ExpandAllSame(KPqxGeometry &pGeometry, int pPolygons)
{
    // Null elements and those already mapped otherwise pass through untouched. With 3 polygons an
    // all-same element holding index 2 becomes {2, 2, 2}; one with no index at all gets 0 for each
    // polygon.
    auto lExpand = [pPolygons](KPqxLayerElement *pElement) {
        if (!pElement || pElement->GetMappingMode() != KPqxLayerElement::eALL_SAME)
            return;
        const std::vector<int> lIndices = KPqxReadIndexItems(*pElement);
        pElement->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
        KPqxWriteIndexItems(*pElement, std::vector<int>(size_t(pPolygons), lIndices.empty() ? 0 : lIndices[0]));
    };
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l) {
        KPqxLayer *lLayer = pGeometry.GetLayer(l);
        lExpand(lLayer->GetMaterials());
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            lExpand(lLayer->GetTextures(t));
    }
}

/// The texture goes onto the material's channel c and, when it belongs to no scene yet, into
/// the material's scene.
void ConnectTextureToChannel(KPqxSurfaceMaterial &pMaterial, KPqxTexture *pTexture, int pChannel)
{
    // Guards the lookup in sChannelNames, which has exactly cChannelCount entries.
    if (pChannel < 0 || pChannel >= KPqxTextureCombination::cChannelCount)
        return;
    KPqxProperty lProperty = pMaterial.FindProperty(KPqxTextureLayerConverter::sChannelNames[pChannel], true);
    if (lProperty.IsValid())
        lProperty.ConnectSrcObject(pTexture);
    // A texture that some scene already holds is left there, and a material outside any scene adds
    // its texture nowhere.
    KPqxScene *lScene = pMaterial.GetScene();
    if (lScene && pTexture->RootProperty.GetDstObjectCountOfClass(KPqxScene::ClassId) == 0)
        lScene->AddTexture(pTexture);
}

/// The node's index of the material, connecting it when it is not yet a source.
int NodeIndexOf(KPqxNode &pNode, KPqxSurfaceMaterial *pMaterial)
{
    const int lAdded = pNode.AddMaterial(pMaterial);
    if (lAdded >= 0)
        return lAdded;
    // A negative result from AddMaterial gives no usable index, so the material is looked up among
    // those the node already has. This lets two slots that share one copy end at the same index.
    for (int m = 0; m < pNode.GetMaterialCount(); ++m)
        if (pNode.GetMaterial(m) == pMaterial)
            return m;
    return -1;
}

/// UV sets of types 15 to 30 move to diffuse slots: their own layer's when free, else a new
/// layer's.
void MoveUVSetsToDiffuse(KPqxGeometry &pGeometry)
{
    // The layer count is read again on each pass, so layers created below are visited too; they
    // hold a UV set only in the diffuse slot and nothing moves out of them. A layer with sets only
    // in types 15 and 17 keeps the first as its own diffuse set, and the second then finds that
    // slot taken and goes to a new layer.
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l) {
        for (int t = KPqxLayerElement::eTEXTURE_FIRST + 1; t <= KPqxLayerElement::eTEXTURE_LAST; ++t) {
            KPqxLayer *lLayer = pGeometry.GetLayer(l);
            KPqxLayerElementUV *lUV = lLayer->GetUVs(t);
            if (!lUV)
                continue;
            KPqxLayer *lTarget = lLayer;
            if (lLayer->GetUVs(KPqxLayerElement::eTEXTURE_FIRST)) {
                lTarget = pGeometry.GetLayer(pGeometry.CreateLayer());
                if (!lTarget)
                    continue;
                // Fetched again so that the pointer used below does not have to survive
                // CreateLayer.
                lLayer = pGeometry.GetLayer(l);
            }
            lTarget->SetUVs(lUV, KPqxLayerElement::eTEXTURE_FIRST);
            lLayer->SetUVs(nullptr, t);
        }
    }
}

} // namespace

bool KPqxTextureLayerConverter::ConvertFromLayerElements(KPqxScene *pScene)
{
    if (!pScene || !mWorkTable)
        return false;
    // Copies and stacks recorded for an earlier scene must not be found again, since CopyFor and
    // ShareStacks hand out whatever the table holds.
    mWorkTable->Clear();
    // Has to come before the node loop, because each node's import reads its materials from the
    // node's connections.
    ConnectMaterialsToNodes(pScene);
    mInSceneImport = true;
    bool lAll = true;
    // A node that fails turns the result false but does not stop the nodes after it.
    for (int i = 0; i < pScene->GetNodeCount(); ++i) {
        KPqxNode *lNode = pScene->GetNode(i);
        if (lNode && lNode->GetGeometry() && !ConvertNodeFromLayerElements(lNode))
            lAll = false;
    }
    mInSceneImport = false;
    DestroySetAside();
    return lAll;
}

// The work table is not cleared here, so successive calls, as in a scene import, share material
// copies and stacks between nodes.
bool KPqxTextureLayerConverter::ConvertNodeFromLayerElements(KPqxNode *pNode)
{
    if (!pNode || !pNode->GetGeometry() || !mWorkTable)
        return false;
    bool lResult = true;
    for (int a = 0; a < pNode->GetNodeAttributeCount(); ++a) {
        KPqxNodeAttribute *lAttribute = pNode->GetNodeAttributeByIndex(a);
        KPqxGeometry *lGeometry = KPqxCast<KPqxGeometry>(lAttribute);
        if (!lGeometry || lAttribute->GetAttributeType() == KPqxNodeAttribute::eSubdiv)
            continue;
        const AttributeResult lStep = ConvertAttributeFromLayerElements(pNode, lGeometry);
        if (lStep == AttributeResult::eNext)
            continue;
        // Both remaining results end the loop, and only eFailed makes the node fail. Attributes
        // converted before that point stay converted.
        lResult = lStep == AttributeResult::eNodeDone;
        break;
    }
    // Within a scene the stacks set aside wait for its end: other nodes' elements may list them.
    if (!mInSceneImport)
        DestroySetAside();
    return lResult;
}

// Returns without a result when something cannot be made; the caller goes on to
// ValidateLayerElements either way.
void KPqxTextureLayerConverter::GiveDefaultPhong(KPqxNode *pNode, KPqxGeometry *pGeometry)
{
    // A node named "Cube" gets "CubeMat"; a node without a name gets just "Mat".
    const std::string lName = std::string(pNode->GetName() ? pNode->GetName() : "") + "Mat";
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mManager, lName.c_str());
    KPqxLayer *lLayer = pGeometry->GetLayer(0);
    if (!lPhong || !lLayer)
        return;
    // An element already on layer 0 is reused and its modes are overwritten, which covers a
    // geometry that has material indices while its node has no materials.
    KPqxLayerElementMaterial *lElement = lLayer->GetMaterials();
    if (!lElement) {
        lElement = KPqxLayerElementMaterial::Create(pGeometry, "");
        if (!lElement)
            return;
        lLayer->SetMaterials(lElement);
    }
    // With this mapping the one index written below stands for all polygons; ExpandAllSame repeats
    // it later if another element is mapped by polygon.
    lElement->SetMappingMode(KPqxLayerElement::eALL_SAME);
    lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    if (!pNode->RootProperty.IsConnectedSrcObject(lPhong))
        pNode->AddMaterial(lPhong);
    KPqxWriteIndexItems(*lElement, {0});
}

KPqxTextureLayerConverter::AttributeResult
KPqxTextureLayerConverter::ConvertAttributeFromLayerElements(KPqxNode *pNode, KPqxGeometry *pGeometry)
{
    // Both halves are needed: material indices mean nothing without materials on the node, and
    // node materials are not assigned to polygons without an element.
    const bool lHasMaterials =
        pGeometry->GetLayerCountOfType(KPqxLayerElement::eMATERIAL) > 0 && pNode->GetMaterialCount() > 0;
    if (!lHasMaterials && HasTextureElements(pGeometry))
        GiveDefaultPhong(pNode, pGeometry);
    if (!ValidateLayerElements(pNode, pGeometry))
        return AttributeResult::eFailed;
    if (!HasTextureElements(pGeometry))
        return AttributeResult::eNodeDone;
    // When no element is mapped by polygon, the whole geometry looks alike and is imported as a
    // single polygon.
    const bool lByPolygon = HasByPolygonElements(pGeometry);
    // Must run while the texture elements still exist: the UV set name stored in each texture is
    // what ties it to its coordinates once it sits on a material channel.
    NameUVSets(*pGeometry);
    int lPolygons = 1;
    if (lByPolygon) {
        const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(pGeometry);
        if (!lMesh)
            return AttributeResult::eFailed;
        lPolygons = lMesh->GetPolygonCount();
        // Brings mixed mappings to one form, so that material and texture indices can be read at
        // the same polygon number.
        ExpandAllSame(*pGeometry, lPolygons);
    }
    if (!ImportPolygons(pNode, pGeometry, lPolygons))
        return AttributeResult::eFailed;

    // Reached only after ImportPolygons succeeded; on failure the elements stay and the textures
    // they list are not lost. ImportPolygons needs them intact, so they cannot go earlier.
    for (int l = 0; l < pGeometry->GetLayerCount(); ++l)
        for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
            KPqxLayerElement::Destroy(pGeometry->GetLayer(l)->GetTextures(t));
    pNode->RootProperty.DisconnectAllSrcObjectOfClass(KPqxTexture::ClassId);
    // Comes after the elements are gone, when a UV set no longer has to share its channel's slot
    // with a texture element and is found by name instead.
    MoveUVSetsToDiffuse(*pGeometry);
    // The polygons now refer to the node's materials by index, so the element's own list is
    // emptied.
    for (int l = 0; l < pGeometry->GetLayerCount(); ++l)
        if (KPqxLayerElementMaterial *lMaterials = pGeometry->GetLayer(l)->GetMaterials())
            lMaterials->GetDirectArray().Clear();
    return AttributeResult::eNext;
}

// Equal combinations get the same copy, also across nodes, as long as the work table is not
// cleared. A failed clone is not recorded, so the next request tries again.
KPqxSurfaceMaterial *KPqxTextureLayerConverter::CopyFor(const KPqxTextureCombination &pRecord)
{
    if (KPqxSurfaceMaterial **lFound = mWorkTable->mMaterials.Find(pRecord))
        return *lFound;
    if (!pRecord.mMaterial)
        return nullptr;
    // The copy joins the source's scene, so that the textures put on it join it too.
    KPqxObject *lClone = pRecord.mMaterial->Clone(0, pRecord.mMaterial->GetScene());
    KPqxSurfaceMaterial *lCopy = KPqxCast<KPqxSurfaceMaterial>(lClone);
    if (!lCopy)
        return nullptr;
    for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c)
        if (pRecord.mTextures[c])
            ConnectTextureToChannel(*lCopy, pRecord.mTextures[c], c);
    mWorkTable->mMaterials.Insert(pRecord, lCopy);
    return lCopy;
}

// Works in two stages: each polygon's layers are read into raw records, merged and reduced to a
// numbered list of distinct combinations, then AssignMaterialCopies turns that list into
// materials. Polygons showing A, B, A give the list {A, B} and the numbers 0, 1, 0.
bool KPqxTextureLayerConverter::ImportPolygons(KPqxNode *pNode, KPqxGeometry *pGeometry, int pPolygons)
{
    std::vector<KPqxTextureLayerImage> lLayers;
    for (int l = 0; l < pGeometry->GetLayerCount(); ++l)
        lLayers.emplace_back(pGeometry->GetLayer(l));
    const std::vector<KPqxSurfaceMaterial *> lNodeMaterials = KPqxReadNodeMaterials(*pNode);
    KPqxChainedHashTable<KPqxTextureCombination, int, KPqxCombinationKeyTraits> lTable(pPolygons);
    KPqxTextureStackBuilder lStacks(mManager);
    lStacks.StartAttribute();
    // The combinations in the order of their first polygon, and each polygon's combination.
    std::vector<KPqxTextureCombination> lCombinations;
    std::vector<int> lPolygonCombination(size_t(pPolygons), -1);
    std::vector<KPqxTextureCombination> lRaw(lLayers.size()), lPrevious(lLayers.size());
    int lPreviousNamed = 0;

    for (int p = 0; p < pPolygons; ++p) {
        for (size_t j = 0; j < lLayers.size(); ++j) {
            KPqxTextureCombination &lRecord = lRaw[j];
            lRecord.mMaterial = MaterialAt(lLayers[j], p, lNodeMaterials);
            lRecord.mMaterialIndex = lLayers[j].MaterialIndexAt(p);
            lLayers[j].TexturesAt(p, lRecord);
        }
        // A polygon showing what the one before showed ends as that one did: its stacks would
        // be made again only to be found equal to the shared ones and destroyed.
        if (p > 0 && lRaw == lPrevious) {
            lPolygonCombination[size_t(p)] = lPolygonCombination[size_t(p) - 1];
            // Passes on how many stacks the last fully processed polygon had named. The number is
            // not changed by a repeat, so if polygon 4 named 2 stacks, the equal polygons 5 and 6
            // count 2 each.
            lStacks.CountRepeated(lPreviousNamed);
            continue;
        }
        const int lNamedBefore = lStacks.GetNamedCount();
        int lMaterialLayers = 0;
        for (const KPqxTextureCombination &lRecord : lRaw)
            lMaterialLayers += lRecord.mMaterial ? 1 : 0;
        // With layer 0 the only one giving a material, every layer's textures end in its record.
        const bool lOneRecord = lMaterialLayers == 1 && !lRaw.empty() && lRaw[0].mMaterial;
        // The keys come from the raw records, before Merge changes anything, so equal input at a
        // later polygon gives the same key. With several records a channel has no single result to
        // recall, so nothing is recalled or remembered then.
        KPqxTextureStackBuilder::Key lKeys[KPqxTextureCombination::cChannelCount];
        bool lRecalled[KPqxTextureCombination::cChannelCount] = {};
        KPqxLayeredTexture *lShared[KPqxTextureCombination::cChannelCount] = {};
        for (int c = 0; lOneRecord && c < KPqxTextureCombination::cChannelCount; ++c) {
            lKeys[c] = KPqxTextureStackBuilder::KeyOf(lRaw, c);
            lShared[c] = lStacks.Recall(lKeys[c]);
            lRecalled[c] = lShared[c] != nullptr;
        }
        std::vector<KPqxTextureCombination> lList;
        std::vector<size_t> lListLayers;
        for (size_t j = 0; j < lRaw.size(); ++j) {
            // A layer with a material opens a record, and layers without one merge into the record
            // opened last. With materials on layers 0 and 2 of four, layer 1 joins the first
            // record and layer 3 the second, and lListLayers is {0, 2}. Textures of layers below
            // the first material are dropped.
            if (lRaw[j].mMaterial) {
                lList.push_back(lRaw[j]);
                lListLayers.push_back(j);
            } else if (!lList.empty()) {
                lStacks.Merge(lList.back(), lRaw[j], lRecalled);
            }
        }
        for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c) {
            // A recalled channel implies lOneRecord, so lList has an entry 0. The recalled stack
            // replaces whatever the record holds, with the same blend mode ShareStacks gives to a
            // shared stack.
            if (lRecalled[c]) {
                lList[0].mTextures[c] = lShared[c];
                lList[0].mBlendModes[c] = cNormalBlendMode;
            }
        }
        // Sharing precedes both Remember and the table lookup, so they hold the kept stack and not
        // a duplicate that DestroySetAside will later destroy.
        for (KPqxTextureCombination &lRecord : lList)
            ShareStacks(lRecord);
        for (int c = 0; lOneRecord && c < KPqxTextureCombination::cChannelCount; ++c)
            if (!lRecalled[c])
                lStacks.Remember(lKeys[c], lList[0].mTextures[c]);
        for (size_t r = 0; r < lList.size(); ++r) {
            int *lFound = lTable.Find(lList[r]);
            const int lCombination = lFound ? *lFound : int(lCombinations.size());
            if (!lFound) {
                lTable.Insert(lList[r], lCombination);
                lCombinations.push_back(lList[r]);
            }
            // Only the record opened by layer 0 decides the polygon's combination, because only
            // layer 0's material element is rewritten. Records of higher layers still enter the
            // list of combinations.
            if (lListLayers[r] == 0)
                lPolygonCombination[size_t(p)] = lCombination;
        }
        // Kept as raw input, not as the merged result, since the next polygon is compared before
        // any merging.
        lPrevious = lRaw;
        lPreviousNamed = lStacks.GetNamedCount() - lNamedBefore;
    }
    return AssignMaterialCopies(pNode, pGeometry, lCombinations, lPolygonCombination);
}

void KPqxTextureLayerConverter::ShareStacks(KPqxTextureCombination &pRecord)
{
    for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c) {
        auto *lStack = KPqxCast<KPqxLayeredTexture>(pRecord.mTextures[c]);
        if (!lStack)
            continue;
        // The table serves as a set: the key is the stack kept for its kind and the value 1
        // carries nothing. The lookup finds an equal stack, so the pointer comparison below tells
        // the kept object itself from a duplicate.
        KPqxLayeredTexture *const *lShared = mWorkTable->mLayeredTextures.FindKey(lStack);
        if (!lShared) {
            mWorkTable->mLayeredTextures.Insert(lStack, 1);
        } else if (*lShared != lStack) {
            pRecord.mTextures[c] = *lShared;
            pRecord.mBlendModes[c] = cNormalBlendMode;
            // The duplicate cannot be destroyed yet, as texture elements may still list it.
            // AddUnique keeps it from being destroyed twice when several polygons bring it up.
            mSetAside.AddUnique(lStack);
        }
    }
}

bool KPqxTextureLayerConverter::AssignMaterialCopies(KPqxNode *pNode, KPqxGeometry *pGeometry,
                                                     const std::vector<KPqxTextureCombination> &pCombinations,
                                                     const std::vector<int> &pPolygonCombination)
{
    KPqxLayer *lLayer0 = pGeometry->GetLayer(0);
    KPqxLayerElementMaterial *lMaterials = lLayer0 ? lLayer0->GetMaterials() : nullptr;
    if (!lMaterials)
        return true;

    // Each former material slot takes the copy of the first combination showing it; a further
    // combination of the slot keeps its textures on a material of its own.
    const int lSlots = pNode->GetMaterialCount();
    // The slot count was taken just before, because it is gone after this call. Disconnecting
    // first also lets the copies be numbered without the former materials in front of them.
    pNode->RootProperty.DisconnectAllSrcObjectOfClass(KPqxSurfaceMaterial::ClassId);
    std::vector<KPqxSurfaceMaterial *> lSlotCopy(size_t(lSlots), nullptr);
    std::vector<int> lSlotIndex(size_t(lSlots), -1);
    std::vector<KPqxSurfaceMaterial *> lCopies(pCombinations.size(), nullptr);
    std::vector<int> lTarget(pCombinations.size(), -1);
    std::vector<size_t> lFurther;
    // Say combinations 0 and 2 show slot 0 with different textures and combination 1 shows slot 1.
    // Slots 0 and 1 take copies 0 and 1, combination 2 goes to lFurther, and the targets become 0,
    // 1 and 2.
    for (size_t c = 0; c < pCombinations.size(); ++c) {
        lCopies[c] = CopyFor(pCombinations[c]);
        const int lSlot = pCombinations[c].mMaterialIndex;
        if (!lCopies[c] || lSlot < 0 || lSlot >= lSlots)
            continue;
        if (!lSlotCopy[size_t(lSlot)])
            lSlotCopy[size_t(lSlot)] = lCopies[c];
        else if (lSlotCopy[size_t(lSlot)] != lCopies[c])
            lFurther.push_back(c);
    }
    // Slots are connected in their old order, before any further combination. A slot that no
    // combination shows gets nothing and the later ones move up: of three slots with the middle
    // one unused, the new indices are {0, -1, 1}.
    for (size_t j = 0; j < lSlotCopy.size(); ++j)
        if (lSlotCopy[j])
            lSlotIndex[j] = NodeIndexOf(*pNode, lSlotCopy[j]);
    // A loop of its own, since the slot indices are known only after the copies have been
    // connected.
    for (size_t c = 0; c < pCombinations.size(); ++c) {
        const int lSlot = pCombinations[c].mMaterialIndex;
        if (lCopies[c] && lSlot >= 0 && lSlot < lSlots && lSlotCopy[size_t(lSlot)] == lCopies[c])
            lTarget[c] = lSlotIndex[size_t(lSlot)];
    }
    for (const size_t c : lFurther)
        lTarget[c] = NodeIndexOf(*pNode, lCopies[c]);

    // Starts from the existing indices, so a polygon without a target keeps its value. The loop
    // stops at the shorter list, which for an all-same element is one entry.
    std::vector<int> lIndices = KPqxReadIndexItems(*lMaterials);
    for (size_t p = 0; p < lIndices.size() && p < pPolygonCombination.size(); ++p)
        if (const int c = pPolygonCombination[p]; c >= 0 && lTarget[size_t(c)] >= 0)
            lIndices[p] = lTarget[size_t(c)];
    return KPqxWriteIndexItems(*lMaterials, lIndices);
}

} // namespace pqxsdk_2012_0
