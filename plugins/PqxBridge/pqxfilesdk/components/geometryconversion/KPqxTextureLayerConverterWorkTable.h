#pragma once
/// \file KPqxTextureLayerConverterWorkTable.h
/// The chained hash tables of the texture layer converter: a fixed number of buckets, a new
/// entry at the head of its bucket's chain, storage through the SDK's allocator. The work
/// table pairs two of them for a whole import: combination records to the material copy made
/// for them, and layered textures kept as the one object of their kind.

#include "core/memory/KPqxArray.h"
#include "geometryconversion/KPqxTextureLayerConverterRecord.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxLayeredTexture;
class KPqxSurfaceMaterial;

/// Keys and values are copied as bytes; `Traits` gives `Hash(key)` and `Equal(a, b)`.
template <typename Key, typename Value, typename Traits>
class KPqxChainedHashTable
{
public:
    explicit KPqxChainedHashTable(int pBuckets) { SetBucketCount(pBuckets); }
    KPqxChainedHashTable(const KPqxChainedHashTable &) = delete;
    KPqxChainedHashTable &operator=(const KPqxChainedHashTable &) = delete;

    /// Empties the table into the bucket count (at least 1).
    void SetBucketCount(int pBuckets)
    {
        mHeads.Clear();
        mEntries.Clear();
        mHeads.AddMultiple(pBuckets > 0 ? pBuckets : 1);
        for (int i = 0; i < mHeads.GetCount(); ++i)
            mHeads[i] = -1;
    }
    /// Frees the entries; the buckets stay.
    void Clear()
    {
        mEntries.Clear();
        for (int i = 0; i < mHeads.GetCount(); ++i)
            mHeads[i] = -1;
    }
    int GetBucketCount() const { return mHeads.GetCount(); }
    int GetCount() const { return mEntries.GetCount(); }

    /// The value stored under an equal key, or null.
    Value *Find(const Key &pKey) const
    {
        for (int e = mHeads[Bucket(pKey)]; e >= 0; e = mEntries[e].mNext)
            if (Traits::Equal(mEntries[e].mKey, pKey))
                return &mEntries[e].mValue;
        return nullptr;
    }
    /// The key found equal to this one, or null.
    const Key *FindKey(const Key &pKey) const
    {
        for (int e = mHeads[Bucket(pKey)]; e >= 0; e = mEntries[e].mNext)
            if (Traits::Equal(mEntries[e].mKey, pKey))
                return &mEntries[e].mKey;
        return nullptr;
    }
    /// Stores the pair at the head of its chain, without looking for an equal key; false
    /// without memory.
    bool Insert(const Key &pKey, const Value &pValue)
    {
        const int lBucket = Bucket(pKey);
        if (mEntries.Add(Entry{pKey, pValue, mHeads[lBucket]}) < 0)
            return false;
        mHeads[lBucket] = mEntries.GetCount() - 1;
        return true;
    }

private:
    struct Entry
    {
        Key mKey;
        Value mValue;
        int mNext;
    };
    int Bucket(const Key &pKey) const { return int(Traits::Hash(pKey) % uint32_t(mHeads.GetCount())); }

    KPqxArray<int> mHeads;
    KPqxArray<Entry> mEntries;
};

struct KPqxCombinationKeyTraits
{
    static uint32_t Hash(const KPqxTextureCombination &pRecord) { return KPqxTextureCombinationHash(pRecord); }
    static bool Equal(const KPqxTextureCombination &pA, const KPqxTextureCombination &pB) { return pA == pB; }
};

/// Layered textures hash over their source texture pointers in order and compare with the
/// layered-texture equality.
struct KPqxLayeredTextureKeyTraits
{
    static uint32_t Hash(KPqxLayeredTexture *pLayered);
    static bool Equal(KPqxLayeredTexture *pA, KPqxLayeredTexture *pB);
};

struct KPqxTextureLayerWorkTable
{
    explicit KPqxTextureLayerWorkTable(int pBuckets)
        : mMaterials(pBuckets)
        , mLayeredTextures(pBuckets)
    {
    }
    void Clear()
    {
        mMaterials.Clear();
        mLayeredTextures.Clear();
    }

    KPqxChainedHashTable<KPqxTextureCombination, KPqxSurfaceMaterial *, KPqxCombinationKeyTraits> mMaterials;
    KPqxChainedHashTable<KPqxLayeredTexture *, int, KPqxLayeredTextureKeyTraits> mLayeredTextures;
};

} // namespace pqxsdk_2012_0
