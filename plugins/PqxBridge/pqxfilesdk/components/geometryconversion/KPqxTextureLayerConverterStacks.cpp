// Stacking the textures of several layers into layered textures during the import.
#include "geometryconversion/KPqxTextureLayerConverterStacks.h"

#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"

#include <string>

namespace pqxsdk_2012_0 {

void KPqxTextureStackBuilder::StartAttribute()
{
    // The set of built stacks is cleared with the rest, so Remember accepts only stacks made since
    // this call.
    mCounter = 0;
    mNamed = 0;
    mBuilt.clear();
    mShared.clear();
}

KPqxTextureStackBuilder::Key KPqxTextureStackBuilder::KeyOf(const std::vector<KPqxTextureCombination> &pLayers,
                                                            int pChannel)
{
    // Layers without a texture in the channel leave no gap: A, nothing, B gives the same key as A,
    // B. The modes are the raw ones, before MapBlendMode, so the same textures under other modes
    // make another key.
    Key lKey;
    for (const KPqxTextureCombination &lLayer : pLayers)
        if (KPqxTexture *lTexture = lLayer.mTextures[pChannel])
            lKey.emplace_back(lTexture, lLayer.mBlendModes[pChannel]);
    // An empty key means that there is nothing to share; Recall and Remember both pass over it.
    if (lKey.size() < 2 || KPqxCast<KPqxLayeredTexture>(lKey[0].first))
        lKey.clear();
    return lKey;
}

KPqxLayeredTexture *KPqxTextureStackBuilder::Recall(const Key &pKey)
{
    if (pKey.empty())
        return nullptr;
    const auto lFound = mShared.find(pKey);
    if (lFound == mShared.end())
        return nullptr;
    // The stack this polygon would have built takes its name from the counter all the same.
    ++mCounter;
    ++mNamed;
    return lFound->second;
}

void KPqxTextureStackBuilder::Remember(const Key &pKey, KPqxTexture *pEnded)
{
    // Membership in mBuilt is what makes the cast valid, since only MakeStack adds to it. If the
    // key is already known, emplace keeps the stack remembered first.
    if (!pKey.empty() && mBuilt.count(pEnded))
        mShared.emplace(pKey, static_cast<KPqxLayeredTexture *>(pEnded));
}

void KPqxTextureStackBuilder::Merge(KPqxTextureCombination &pInto, const KPqxTextureCombination &pLayer,
                                    const bool *pSkip)
{
    // Take A, B and C on three layers in one channel, all plain textures. A is copied into the
    // empty slot, B turns it into NewLayeredTexture0 holding A and B, and C is connected to that
    // same stack. One name is used for the three.
    for (int c = 0; c < KPqxTextureCombination::cChannelCount; ++c) {
        KPqxTexture *lAdded = pLayer.mTextures[c];
        KPqxTexture *lHeld = pInto.mTextures[c];
        if (pSkip[c] || !lAdded || lAdded == lHeld)
            continue;
        if (!lHeld) {
            pInto.mTextures[c] = lAdded;
            pInto.mBlendModes[c] = pLayer.mBlendModes[c];
        } else if (auto *lStack = KPqxCast<KPqxLayeredTexture>(lHeld)) {
            // The held stack is extended in place, so anything else that refers to it shows the
            // added texture as well. The connection must come first: the blend mode is set at the
            // last position, which is 2 when a third texture joins.
            lStack->RootProperty.ConnectSrcObject(lAdded);
            const int lLast = lStack->RootProperty.GetSrcObjectCount<KPqxTexture>() - 1;
            lStack->SetTextureBlendMode(lLast, KPqxTextureLayerConverter::MapBlendMode(pLayer.mBlendModes[c]));
        } else if (KPqxLayeredTexture *lNew = MakeStack(lHeld, pInto.mBlendModes[c], lAdded, pLayer.mBlendModes[c])) {
            pInto.mTextures[c] = lNew;
            // The textures' own modes now live inside the stack, so the record's mode describes
            // the stack as a whole. If no stack could be made, the held texture and its mode stay
            // and the added one is not shown.
            pInto.mBlendModes[c] = KPqxTextureLayerConverter::cNormalBlendMode;
        }
    }
}

KPqxLayeredTexture *KPqxTextureStackBuilder::MakeStack(KPqxTexture *pFirst, int pFirstMode, KPqxTexture *pSecond,
                                                       int pSecondMode)
{
    // The counters advance before the creation, so a failed creation uses up its number too.
    const std::string lName = "NewLayeredTexture" + std::to_string(mCounter++);
    ++mNamed;
    KPqxLayeredTexture *lStack = KPqxLayeredTexture::Create(mManager, lName.c_str());
    if (!lStack)
        return nullptr;
    mBuilt.insert(lStack);
    lStack->RootProperty.ConnectSrcObject(pFirst);
    lStack->RootProperty.ConnectSrcObject(pSecond);
    // Positions 0 and 1 follow the order of the two connections above.
    lStack->SetTextureBlendMode(0, KPqxTextureLayerConverter::MapBlendMode(pFirstMode));
    lStack->SetTextureBlendMode(1, KPqxTextureLayerConverter::MapBlendMode(pSecondMode));
    return lStack;
}

} // namespace pqxsdk_2012_0
