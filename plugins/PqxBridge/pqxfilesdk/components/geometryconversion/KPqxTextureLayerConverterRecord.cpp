// Field-by-field equality and hashing of combination records and of layered textures.
#include "geometryconversion/KPqxTextureLayerConverterRecord.h"

#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverterWorkTable.h"

namespace pqxsdk_2012_0 {

bool KPqxTextureCombination::operator==(const KPqxTextureCombination &pOther) const
{
    // Textures and materials compare by address, not by content. The fields tested here must be
    // the ones the hash takes in: a field hashed but not compared would let equal records fall
    // into different buckets and be missed.
    if (mMaterial != pOther.mMaterial || mMaterialIndex != pOther.mMaterialIndex)
        return false;
    for (int c = 0; c < cChannelCount; ++c)
        if (mTextures[c] != pOther.mTextures[c] || mBlendModes[c] != pOther.mBlendModes[c])
            return false;
    return true;
}

uint32_t KPqxTextureCombinationHash(const KPqxTextureCombination &pRecord)
{
    KPqxTextureLayerHash lHash;
    lHash.AddPointer(pRecord.mMaterial);
    lHash.AddInt32(pRecord.mMaterialIndex);
    for (const KPqxTexture *lTexture : pRecord.mTextures)
        lHash.AddPointer(lTexture);
    for (const int32_t lMode : pRecord.mBlendModes)
        lHash.AddInt32(lMode);
    return lHash.Finish();
}

// Only the connected textures count, in connection order. Stacks with the same textures but
// different blend modes hash alike and are left for Equal to tell apart. A stack without textures
// hashes to 0.
uint32_t KPqxLayeredTextureKeyTraits::Hash(KPqxLayeredTexture *pLayered)
{
    KPqxTextureLayerHash lHash;
    const int lCount = pLayered->RootProperty.GetSrcObjectCount<KPqxTexture>();
    for (int i = 0; i < lCount; ++i)
        lHash.AddPointer(pLayered->RootProperty.GetSrcObject<KPqxTexture>(i));
    return lHash.Finish();
}

bool KPqxLayeredTextureKeyTraits::Equal(KPqxLayeredTexture *pA, KPqxLayeredTexture *pB)
{
    // The identity test spares the full comparison when a stack meets itself.
    return pA == pB || pA->IsEqual(*pB);
}

} // namespace pqxsdk_2012_0
