#pragma once
/// \file KPqxTextureLayerConverterRecord.h
/// What one layer contributes to one polygon, and after merging what the polygon shows: its
/// material and material index, and per texture channel the texture and its blend mode. Records
/// are compared and hashed field by field, so padding never takes part.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxSurfaceMaterial;
class KPqxTexture;

struct KPqxTextureCombination
{
    static constexpr int cChannelCount = 17;

    KPqxSurfaceMaterial *mMaterial = nullptr;
    int32_t mMaterialIndex = -1;
    KPqxTexture *mTextures[cChannelCount] = {};
    int32_t mBlendModes[cChannelCount] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

    bool operator==(const KPqxTextureCombination &pOther) const;
    bool operator!=(const KPqxTextureCombination &pOther) const { return !(*this == pOther); }
};

/// The running hash over bytes taken as signed values: h = (h + b) * 1025, h ^= h >> 16 per
/// byte; `Finish` mixes with * 9, ^ >> 11 and * 32769. Integers go in least significant byte
/// first, pointers as 8 bytes, integers as 4.
class KPqxTextureLayerHash
{
public:
    void AddBytes(const unsigned char *pBytes, size_t pCount)
    {
        for (size_t i = 0; i < pCount; ++i)
            AddByte(pBytes[i]);
    }
    void AddInt32(int32_t pValue) { AddLittleEndian(uint32_t(pValue), 4); }
    void AddPointer(const void *pPointer) { AddLittleEndian(uint64_t(reinterpret_cast<uintptr_t>(pPointer)), 8); }
    uint32_t Finish() const
    {
        uint32_t lHash = mHash * 9u;
        lHash ^= lHash >> 11;
        return lHash * 32769u;
    }

private:
    void AddByte(unsigned char pByte)
    {
        mHash = (mHash + uint32_t(int32_t(static_cast<signed char>(pByte)))) * 1025u;
        mHash ^= mHash >> 16;
    }
    void AddLittleEndian(uint64_t pValue, int pBytes)
    {
        for (int i = 0; i < pBytes; ++i)
            AddByte(static_cast<unsigned char>(pValue >> (8 * i)));
    }

    uint32_t mHash = 0;
};

/// The hash of the record's fields in order: material, material index, textures, blend modes.
uint32_t KPqxTextureCombinationHash(const KPqxTextureCombination &pRecord);

} // namespace pqxsdk_2012_0
