#pragma once
/// \file KPqxNameTable.h
/// A table of (name, pointer) pairs kept sorted by name, case-sensitive or ASCII case-blind as
/// chosen at construction, with its own copy of every name; and `KPqxRefMap`, a map of
/// (key pointer, value pointer) pairs. Both grow their pair blocks by a block size given at
/// construction, in SDK memory.

namespace pqxsdk_2012_0 {

class KPqxNameTable
{
public:
    explicit KPqxNameTable(bool pCaseSensitive = true, int pBlockSize = 16);
    KPqxNameTable(const KPqxNameTable &) = delete;
    KPqxNameTable &operator=(const KPqxNameTable &) = delete;
    ~KPqxNameTable();

    /// Inserts the pair before any equal name (an equal name already there stays), or, with
    /// `pSorted` false, appends it and marks the table unsorted. False when memory runs out.
    bool Add(const char *pName, void *pPointer, bool pSorted = true);
    /// The pointer of a pair with the name, writing its index; null and -1 when there is none.
    /// An unsorted table is sorted first.
    void *Find(const char *pName, int *pIndex = nullptr);
    /// The pointer of pair i, writing its name; null out of range.
    void *GetFromIndex(int pIndex, const char **pName = nullptr) const;
    void RemoveFromIndex(int pIndex);
    void Clear();
    int GetCount() const { return mCount; }
    /// Orders the pairs by name.
    void Sort();

private:
    struct Pair
    {
        char *mName;
        void *mPointer;
    };
    int Compare(const char *pLeft, const char *pRight) const;
    int LowerBound(const char *pName) const;

    Pair *mPairs = nullptr;
    int mCount = 0;
    int mCapacity = 0;
    int mBlockSize;
    bool mCaseSensitive;
    bool mSorted = true;
};

class KPqxRefMap
{
public:
    explicit KPqxRefMap(int pBlockSize = 16);
    KPqxRefMap(const KPqxRefMap &) = delete;
    KPqxRefMap &operator=(const KPqxRefMap &) = delete;
    /// Frees the pairs, not the values.
    ~KPqxRefMap();

    /// Inserts the pair in key order, after any pairs of the same key; false when memory runs
    /// out.
    bool Add(const void *pKey, void *pValue);
    /// The value of the first pair with the key, writing its index; null and -1 when there is
    /// none (the index tells a null value from a missing key).
    void *Find(const void *pKey, int *pIndex = nullptr) const;
    /// The value of pair i, in key order; null out of range.
    void *GetFromIndex(int pIndex) const;
    /// The key of pair i, in key order; null out of range.
    const void *GetKeyFromIndex(int pIndex) const;
    void Clear();
    int GetCount() const { return mCount; }

private:
    struct Pair
    {
        const void *mKey;
        void *mValue;
    };

    Pair *mPairs = nullptr;
    int mCount = 0;
    int mCapacity = 0;
    int mBlockSize;
};

} // namespace pqxsdk_2012_0
