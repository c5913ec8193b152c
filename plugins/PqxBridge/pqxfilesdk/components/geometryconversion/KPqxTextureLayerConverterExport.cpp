// Material channel textures to texture layer elements, for the writers of the layer-element
// form.
#include "geometryconversion/KPqxTextureLayerConverter.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "core/properties/KPqxPropertyPage.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverterItems.h"
#include "scene/KPqxNode.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// A texture of a material channel as it goes to a layer: its UV set name read once.
struct ChannelTexture
{
    KPqxTexture *mTexture;
    int mBlendMode;
    KString mUVSet;
};
using MaterialChannels = std::array<std::vector<ChannelTexture>, KPqxTextureCombination::cChannelCount>;

/// The textures of the material's 17 channels: a stack flattened, else the first texture
/// alone with blend mode 5. The lookups run inside one name-index bracket of the page.
MaterialChannels GatherChannels(const KPqxSurfaceMaterial &pMaterial)
{
    MaterialChannels lChannels;
    const KPqxPropertyHandle lRoot = pMaterial.RootProperty.GetHandle();
    const KPqxPropertyPage *lPage = lRoot.GetPage();
    const bool lBracket = lPage && lPage->GetNameIndexUseCount() == 0;
    if (lBracket)
        lRoot.BeginNameIndex();
    for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c) {
        const KPqxProperty lProperty = pMaterial.FindProperty(KPqxTextureLayerConverter::sChannelNames[c], true);
        if (!lProperty.IsValid())
            continue;
        KPqxArray<KPqxTextureLayerConverter::TextureWithMode> lList;
        if (const auto *lLayered = lProperty.GetSrcObject<KPqxLayeredTexture>(0))
            KPqxTextureLayerConverter::FlattenLayeredTexture(lLayered, lList);
        else if (KPqxTexture *lTexture = lProperty.GetSrcObject<KPqxTexture>(0))
            lList.Add({lTexture, KPqxTextureLayerConverter::cNormalBlendMode});
        for (int i = 0; i < lList.GetCount(); ++i)
            lChannels[size_t(c)].push_back({lList[i].mTexture, lList[i].mBlendMode, lList[i].mTexture->UVSet.Get()});
    }
    if (lBracket)
        lRoot.EndNameIndex();
    return lChannels;
}

/// A diffuse UV set taken off its layer, and whether it has been put back on one.
struct RecordedUV
{
    KPqxLayerElementUV *mElement;
    bool mPlaced;
};

/// The texture elements the node conversion makes, with their indices kept in memory until
/// the end: per layer and channel the element's number, or -1.
class NewTextureElements
{
public:
    NewTextureElements(KPqxGeometry &pGeometry, int pPolygons)
        : mGeometry(pGeometry)
        , mPolygons(pPolygons)
    {
    }

    int Find(int pLayer, int pChannel) const
    {
        return size_t(pLayer) < mSlots.size() ? mSlots[size_t(pLayer)][size_t(pChannel)] : -1;
    }
    int IndexAt(int pElement, int pPolygon) const { return mIndices[size_t(pElement)][size_t(pPolygon)]; }
    int BlendModeOf(int pElement) const { return mElements[size_t(pElement)]->GetBlendMode(); }

    /// A new element for the layer's channel: index-to-direct, all same below 2 polygons,
    /// every index -1.
    int Make(KPqxLayer &pLayer, int pLayerIndex, int pChannel, int pBlendMode)
    {
        KPqxLayerElementTexture *lElement = KPqxLayerElementTexture::Create(&mGeometry, "");
        if (!lElement)
            return -1;
        lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lElement->SetMappingMode(mPolygons < 2 ? KPqxLayerElement::eALL_SAME : KPqxLayerElement::eBY_POLYGON);
        lElement->SetBlendMode(pBlendMode);
        pLayer.SetTextures(KPqxLayerElement::eTEXTURE_FIRST + pChannel, lElement);
        while (mSlots.size() <= size_t(pLayerIndex)) {
            mSlots.emplace_back();
            mSlots.back().fill(-1);
        }
        mSlots[size_t(pLayerIndex)][size_t(pChannel)] = int(mElements.size());
        mElements.push_back(lElement);
        mIndices.emplace_back(size_t(mPolygons), -1);
        mDirect.emplace_back();
        return int(mElements.size()) - 1;
    }

    /// The texture's place in the element's direct list (appended when new) at the polygon.
    void Assign(int pElement, int pPolygon, KPqxTexture *pTexture)
    {
        std::vector<void *> &lDirect = mDirect[size_t(pElement)];
        size_t lAt = 0;
        while (lAt < lDirect.size() && lDirect[lAt] != pTexture)
            ++lAt;
        if (lAt == lDirect.size())
            lDirect.push_back(pTexture);
        mIndices[size_t(pElement)][size_t(pPolygon)] = int(lAt);
    }

    /// Writes every element's direct list and indices.
    void Store()
    {
        for (size_t e = 0; e < mElements.size(); ++e) {
            KPqxWriteObjectItems(mElements[e]->GetDirectArray(), mDirect[e]);
            KPqxWriteIndexItems(*mElements[e], mIndices[e]);
        }
    }

private:
    KPqxGeometry &mGeometry;
    int mPolygons;
    std::vector<std::array<int, KPqxTextureCombination::cChannelCount>> mSlots;
    std::vector<KPqxLayerElementTexture *> mElements;
    std::vector<std::vector<int>> mIndices;
    std::vector<std::vector<void *>> mDirect;
};

/// The first layer that can show the texture at the polygon: none with a UV set of this
/// channel named otherwise, and either no element of the channel yet or one with the same
/// blend mode and nothing at the polygon; a new layer when none can.
int ChooseLayer(KPqxGeometry &pGeometry, const NewTextureElements &pElements, const ChannelTexture &pTexture,
                int pChannel, int pPolygon)
{
    for (int l = 0; l < pGeometry.GetLayerCount(); ++l) {
        const KPqxLayerElementUV *lUV = pGeometry.GetLayer(l)->GetUVs(KPqxLayerElement::eTEXTURE_FIRST + pChannel);
        if (lUV && lUV->GetName() != pTexture.mUVSet)
            continue;
        const int lElement = pElements.Find(l, pChannel);
        if (lElement < 0)
            return l;
        if (pElements.IndexAt(lElement, pPolygon) == -1 && pElements.BlendModeOf(lElement) == pTexture.mBlendMode)
            return l;
    }
    return pGeometry.CreateLayer();
}

/// Puts the recorded UV set on the layer as the channel's UV set: the set itself the first
/// time, a copy of its name, modes and arrays afterwards.
void PlaceUVSet(KPqxGeometry &pGeometry, KPqxLayer &pLayer, int pType, RecordedUV &pRecorded)
{
    if (!pRecorded.mPlaced) {
        pLayer.SetUVs(pRecorded.mElement, pType);
        pRecorded.mPlaced = true;
        return;
    }
    KPqxLayerElementUV *lCopy = KPqxLayerElementUV::Create(&pGeometry, pRecorded.mElement->GetName().BufferConst());
    if (!lCopy)
        return;
    lCopy->SetMappingMode(pRecorded.mElement->GetMappingMode());
    lCopy->SetReferenceMode(pRecorded.mElement->GetReferenceMode());
    lCopy->GetDirectArray() = pRecorded.mElement->GetDirectArray();
    lCopy->GetIndexArray() = pRecorded.mElement->GetIndexArray();
    pLayer.SetUVs(lCopy, pType);
}

/// Takes every diffuse UV set off its layer, in layer order.
std::vector<RecordedUV> DetachUVSets(KPqxGeometry &pGeometry)
{
    std::vector<RecordedUV> lRecorded;
    for (int n = pGeometry.GetLayerCountOfType(KPqxLayerElement::eUV) - 1; n >= 0; --n) {
        KPqxLayer *lLayer = pGeometry.GetLayerOfType(n, KPqxLayerElement::eUV);
        if (KPqxLayerElementUV *lUV = lLayer->GetUVs(KPqxLayerElement::eTEXTURE_FIRST)) {
            lRecorded.insert(lRecorded.begin(), RecordedUV{lUV, false});
            lLayer->SetUVs(nullptr, KPqxLayerElement::eTEXTURE_FIRST);
        }
    }
    return lRecorded;
}

/// The UV sets no texture took go back as diffuse sets to the first layers without one.
void ReturnUnplacedUVSets(KPqxGeometry &pGeometry, std::vector<RecordedUV> &pRecorded)
{
    for (RecordedUV &lRecorded : pRecorded) {
        if (lRecorded.mPlaced)
            continue;
        int l = 0;
        while (l < pGeometry.GetLayerCount() && pGeometry.GetLayer(l)->GetUVs(KPqxLayerElement::eTEXTURE_FIRST))
            ++l;
        if (l == pGeometry.GetLayerCount())
            l = pGeometry.CreateLayer();
        if (KPqxLayer *lLayer = pGeometry.GetLayer(l)) {
            lLayer->SetUVs(lRecorded.mElement, KPqxLayerElement::eTEXTURE_FIRST);
            lRecorded.mPlaced = true;
        }
    }
}

RecordedUV *FindRecorded(std::vector<RecordedUV> &pRecorded, const KString &pName)
{
    for (RecordedUV &lRecorded : pRecorded)
        if (lRecorded.mElement->GetName() == pName)
            return &lRecorded;
    return nullptr;
}

} // namespace

bool KPqxTextureLayerConverter::ConvertToLayerElements(KPqxScene *pScene)
{
    if (!pScene)
        return false;
    bool lAll = true;
    // The materials of nodes that failed keep their channel textures: those textures reached
    // no layer element, and taking them away would lose them from the user's scene.
    std::unordered_set<const KPqxSurfaceMaterial *> lKept;
    for (int i = 0; i < pScene->GetNodeCount(); ++i) {
        KPqxNode *lNode = pScene->GetNode(i);
        KPqxGeometry *lGeometry = lNode ? lNode->GetGeometry() : nullptr;
        if (!lGeometry || ConvertNodeToLayerElements(lNode, lGeometry))
            continue;
        lAll = false;
        for (int m = 0; m < lNode->GetMaterialCount(); ++m)
            lKept.insert(lNode->GetMaterial(m));
    }
    for (int m = 0; m < pScene->GetMaterialCount(); ++m) {
        const KPqxSurfaceMaterial *lMaterial = pScene->GetMaterial(m);
        if (!lMaterial || lKept.count(lMaterial))
            continue;
        for (const char *lChannel : sChannelNames) {
            KPqxProperty lProperty = lMaterial->FindProperty(lChannel, true);
            if (!lProperty.IsValid())
                continue;
            lProperty.DisconnectAllSrcObjectOfClass(KPqxTexture::ClassId);
            lProperty.DisconnectAllSrcObjectOfClass(KPqxLayeredTexture::ClassId);
        }
    }
    ResolveMaterialIndices(pScene, true);
    return lAll;
}

bool KPqxTextureLayerConverter::ConvertNodeToLayerElements(KPqxNode *pNode, KPqxGeometry *pGeometry)
{
    if (!pNode || !pGeometry)
        return false;
    if (KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute(); lAttribute && !lAttribute->IsContentLoaded())
        lAttribute->LoadContent();
    if (!ValidateLayerElements(pNode, pGeometry))
        return false;
    const int lMaterialLayers = pGeometry->GetLayerCountOfType(KPqxLayerElement::eMATERIAL);
    if (lMaterialLayers == 0)
        return true;
    KPqxLayerElementMaterial *lMaterials =
        lMaterialLayers == 1 ? pGeometry->GetLayerOfType(0, KPqxLayerElement::eMATERIAL)->GetMaterials() : nullptr;
    if (!lMaterials)
        return false;
    if (HasTextureElements(pGeometry))
        return true;

    std::vector<RecordedUV> lRecorded = DetachUVSets(*pGeometry);
    const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(pGeometry);
    const int lPolygons =
        lMesh && lMaterials->GetMappingMode() == KPqxLayerElement::eBY_POLYGON ? lMesh->GetPolygonCount() : 1;
    const std::vector<int> lMaterialIndices = KPqxReadIndexItems(*lMaterials);
    const std::vector<KPqxSurfaceMaterial *> lNodeMaterials = KPqxReadNodeMaterials(*pNode);
    NewTextureElements lElements(*pGeometry, lPolygons);
    // A material's channels are read once, however many polygons use it.
    std::unordered_map<const KPqxSurfaceMaterial *, MaterialChannels> lChannelsOf;

    for (int p = 0; p < lPolygons; ++p) {
        const int lIndex = KPqxIndexItemAt(lMaterialIndices, p);
        const KPqxSurfaceMaterial *lMaterial = KPqxNodeMaterialAt(lNodeMaterials, lIndex);
        if (!lMaterial)
            continue;
        auto lFound = lChannelsOf.find(lMaterial);
        if (lFound == lChannelsOf.end())
            lFound = lChannelsOf.emplace(lMaterial, GatherChannels(*lMaterial)).first;
        for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c) {
            for (const ChannelTexture &lTexture : lFound->second[size_t(c)]) {
                const int lType = KPqxLayerElement::eTEXTURE_FIRST + c;
                RecordedUV *lUV = FindRecorded(lRecorded, lTexture.mUVSet);
                const int lLayerIndex = ChooseLayer(*pGeometry, lElements, lTexture, c, p);
                KPqxLayer *lLayer = pGeometry->GetLayer(lLayerIndex);
                if (!lLayer)
                    return false;
                if (lUV && !lLayer->GetUVs(lType))
                    PlaceUVSet(*pGeometry, *lLayer, lType, *lUV);
                int lElement = lElements.Find(lLayerIndex, c);
                if (lElement < 0 && (lElement = lElements.Make(*lLayer, lLayerIndex, c, lTexture.mBlendMode)) < 0)
                    return false;
                lElements.Assign(lElement, p, lTexture.mTexture);
            }
        }
    }
    lElements.Store();
    ReturnUnplacedUVSets(*pGeometry, lRecorded);

    lMaterials->GetDirectArray().Clear();
    return KPqxWriteObjectItems(lMaterials->GetDirectArray(),
                                std::vector<void *>(lNodeMaterials.begin(), lNodeMaterials.end()));
}

} // namespace pqxsdk_2012_0
