// The per-polygon view of one layer's material and texture elements.
#include "geometryconversion/KPqxTextureLayerConverterLayerImage.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometryconversion/KPqxTextureLayerConverterItems.h"

namespace pqxsdk_2012_0 {

KPqxTextureLayerImage::KPqxTextureLayerImage(const KPqxLayer *pLayer)
{
    // The members keep their defaults here: every reference mode is -1, so each polygon gets
    // material index -1, and no texture with blend mode 5 in each channel.
    if (!pLayer)
        return;
    if (const KPqxLayerElementMaterial *lMaterials = pLayer->GetMaterials()) {
        // The mode is kept even when the indices come back empty. The element then still counts as
        // present, but in index-to-direct mode each polygon looks up -1.
        mMaterialReference = lMaterials->GetReferenceMode();
        mMaterialIndices = KPqxReadIndexItems(*lMaterials);
    }
    // Channel c stands for texture type eTEXTURE_FIRST + c, and the same c indexes the arrays of
    // the combination record, so the two orders must stay in step.
    for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c) {
        const KPqxLayerElementTexture *lElement = pLayer->GetTextures(KPqxLayerElement::eTEXTURE_FIRST + c);
        if (!lElement)
            continue;
        Channel &lChannel = mChannels[size_t(c)];
        lChannel.mElement = lElement;
        lChannel.mReference = lElement->GetReferenceMode();
        lChannel.mBlendMode = lElement->GetBlendMode();
        lChannel.mIndices = KPqxReadIndexItems(*lElement);
        lChannel.mTextures = KPqxReadObjectItems(lElement->GetDirectArray());
    }
}

int KPqxTextureLayerImage::MaterialIndexAt(int pPolygon) const
{
    // With indices {2, 0}, polygon 0 gives 2 and polygon 5 gives -1. In direct mode polygon 5
    // gives 5, with no check against the number of materials.
    if (mMaterialReference == KPqxLayerElement::eINDEX_TO_DIRECT)
        return KPqxIndexItemAt(mMaterialIndices, pPolygon);
    return mMaterialReference == KPqxLayerElement::eDIRECT ? pPolygon : -1;
}

void KPqxTextureLayerImage::TexturesAt(int pPolygon, KPqxTextureCombination &pRecord) const
{
    for (size_t c = 0; c < mChannels.size(); ++c) {
        const Channel &lChannel = mChannels[c];
        // Every channel is reset first, so a record reused from another polygon or layer carries
        // nothing over when the lookup below finds no texture.
        pRecord.mTextures[c] = nullptr;
        pRecord.mBlendModes[c] = 5;
        int lIndex = -1;
        if (lChannel.mReference == KPqxLayerElement::eINDEX_TO_DIRECT)
            lIndex = KPqxIndexItemAt(lChannel.mIndices, pPolygon);
        else if (lChannel.mReference == KPqxLayerElement::eDIRECT)
            lIndex = pPolygon;
        // A channel without an element ends here too, since its reference mode of -1 leaves the
        // index at -1.
        if (lIndex < 0 || size_t(lIndex) >= lChannel.mTextures.size() || !lChannel.mTextures[size_t(lIndex)])
            continue;
        pRecord.mTextures[c] = static_cast<KPqxTexture *>(lChannel.mTextures[size_t(lIndex)]);
        pRecord.mBlendModes[c] = lChannel.mBlendMode;
    }
}

} // namespace pqxsdk_2012_0
