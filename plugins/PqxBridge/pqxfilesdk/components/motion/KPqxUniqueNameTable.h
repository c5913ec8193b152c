#pragma once
/// \file KPqxUniqueNameTable.h
/// Names with a key each, made unique as they are added: the first holder of a name keeps it and
/// later holders get a number appended ("LFHD 1", "LFHD 2") or their trailing number raised
/// ("Bone3" after "Bone3" gives "Bone4"). Names match without regard to case within a bucket;
/// the bucket is the sum of the name's bytes masked by the hash bits. Every block comes from the
/// SDK's memory entries. A stored name stays valid until the next insertion.

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxUniqueNameTable
{
public:
    using Key = intptr_t;
    /// The longest name, with its number, is one less.
    static constexpr int cWorkSize = 1024;

    KPqxUniqueNameTable(int pHashBits, int pGrowth) { Create(pHashBits, pGrowth); }
    KPqxUniqueNameTable(const KPqxUniqueNameTable &) = delete;
    KPqxUniqueNameTable &operator=(const KPqxUniqueNameTable &) = delete;
    ~KPqxUniqueNameTable() { Destroy(); }

    /// An empty table of 2^bits buckets (2 for bits of 0 or fewer) growing by the step.
    void Create(int pHashBits, int pGrowth);
    /// Adds the name (blanks around it removed, "Default" for none left), changed when a
    /// matching one is stored; the stored name, null for an empty name or without memory.
    const char *AddUnique(const char *pName, Key pKey);
    /// The stored name of the last entry holding the key; null for none.
    const char *FindName(Key pKey) const;
    /// The key of the entry matching the name as given; 0 for none.
    Key FindKey(const char *pName) const;
    /// Removes the entry matching the name as given; false when there is none.
    bool Remove(const char *pName);
    /// Null from the used count on; "Empty Space" for a removed entry.
    const char *GetName(int pIndex) const;
    Key GetKey(int pIndex) const;
    int GetUsedCount() const { return mUsed; }
    int GetPoolUsed() const { return mPoolUsed; }
    /// Frees the names, entries and bucket contents; the table stays usable.
    void Clear();
    /// `Clear`, then the buckets themselves.
    void Destroy();

    /// The sum of the first length bytes, taken as signed, masked.
    static int Hash(const char *pName, int pLength, int pMask);
    /// Writes the number in decimal at the offset of the buffer of the size; the digits written.
    static int WriteNumber(char *pBuffer, int pSize, int pOffset, long long pNumber);

private:
    struct Bucket
    {
        int *mEntries;
        int mCount;
        int mCapacity;
    };

    int FindEntry(const char *pName, int pLength) const;
    int FindEntry(const char *pName, int pLength, int pBucket) const;
    const char *Insert(Key pKey, int pBucket, const char *pName, int pLength);
    bool IsFree(int pIndex) const { return mOffsets[pIndex] < 0; }

    int mMask = 1;
    int mGrowth = 1;
    Bucket *mBuckets = nullptr;
    Key *mKeys = nullptr;
    int *mOffsets = nullptr;
    int *mLengths = nullptr;
    int mEntryCapacity = 0;
    int mUsed = 0;
    char *mPool = nullptr;
    int mPoolCapacity = 0;
    int mPoolUsed = 0;
};

} // namespace pqxsdk_2012_0
