#pragma once
/// \file KPqxTextureLayerConverterStacks.h
/// The stacking step of the import: the textures a polygon shows in one channel on several
/// layers become one layered texture named "NewLayeredTexture" and a counter that runs over
/// the attribute. A stack the converter built and kept as the shared one is remembered under
/// the channel's textures and modes, so that a later polygon showing the same ones takes it
/// (and counts its name) instead of building a copy that the sharing would destroy again.

#include "geometryconversion/KPqxTextureLayerConverterRecord.h"

#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxLayeredTexture;
class KPqxSdkManager;

class KPqxTextureStackBuilder
{
public:
    /// A channel's textures and raw blend modes over the layers, in layer order.
    using Key = std::vector<std::pair<KPqxTexture *, int>>;

    explicit KPqxTextureStackBuilder(KPqxSdkManager *pManager)
        : mManager(pManager)
    {
    }
    /// The counter restarts for every attribute, and what is remembered goes with it.
    void StartAttribute();
    /// The stacks named so far (built or taken from memory).
    int GetNamedCount() const { return mNamed; }
    /// A polygon repeating the one before names as many stacks as that one did.
    void CountRepeated(int pStacks)
    {
        mCounter += pStacks;
        mNamed += pStacks;
    }

    /// The channel's key when its textures make a stack this builder builds: two or more,
    /// the first not a stack itself (that one is extended instead). Empty otherwise.
    static Key KeyOf(const std::vector<KPqxTextureCombination> &pLayers, int pChannel);
    /// The remembered shared stack of the key, or null.
    KPqxLayeredTexture *Recall(const Key &pKey);
    /// Remembers the texture a channel ended with when it is a stack built here.
    void Remember(const Key &pKey, KPqxTexture *pEnded);

    /// Merges a layer without material into the record, channel by channel; channels marked
    /// to skip are left alone.
    void Merge(KPqxTextureCombination &pInto, const KPqxTextureCombination &pLayer, const bool *pSkip);

private:
    KPqxLayeredTexture *MakeStack(KPqxTexture *pFirst, int pFirstMode, KPqxTexture *pSecond, int pSecondMode);

    KPqxSdkManager *mManager;
    int mCounter = 0;
    int mNamed = 0;
    std::unordered_set<const KPqxTexture *> mBuilt;
    std::map<Key, KPqxLayeredTexture *> mShared;
};

} // namespace pqxsdk_2012_0
