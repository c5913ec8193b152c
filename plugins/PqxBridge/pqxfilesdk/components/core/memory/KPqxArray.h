#pragma once
/// \file KPqxArray.h
/// The SDK's growable array: two words wide (a count and a block pointer), its capacity kept in
/// the block's header, so that arrays can sit inside many SDK objects and records. The block
/// comes from the SDK's memory entries: a header of 16 bytes whose first 32 bits hold the
/// capacity in groups of four items, then the item slots, so that items of 8 and 16 bytes sit
/// aligned. Growth by insertion doubles the groups (capacity 4, 8, 16, ... items); `AddMultiple`,
/// `SetCount` and `SetCapacity` size the block exactly and leave the slots past the count zero.
/// Items move as bytes, in one block move. An array of pointers owns what they point to only
/// where an operation says so (`DeleteAndClear`).
///
/// The only failure is memory: `InsertAt` then answers -1, `SetCount` null, `SetCapacity` the
/// old capacity, `AddMultiple` nothing, each leaving the array as it was. A negative count or
/// index, or a size that cannot be represented, is refused the same way. Indexes of `GetAt`,
/// `SetAt`, `RemoveAt` and `operator[]` are the caller's to keep in 0 .. count - 1.
///
/// Items compare with their type's `operator==` (pointers and integers by value, records by
/// their own equality).

#include "core/memory/KPqxMemory.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

/// The item-size-independent part of `KPqxArray`: the count, the block and its resizing.
class KPqxArrayBase
{
public:
    /// Items per group of the capacity.
    static constexpr int GroupSize = 4;

    KPqxArrayBase() = default;
    KPqxArrayBase(const KPqxArrayBase &) = delete;
    KPqxArrayBase &operator=(const KPqxArrayBase &) = delete;
    // Most arrays end empty: only a held block costs the call.
    ~KPqxArrayBase()
    {
        if (mBlock)
            Clear();
    }

    int GetCount() const { return mCount; }
    /// Releases the block; the count becomes 0.
    void Clear();

    /// Resizes an item block through the SDK's reallocation handler (null allocates); null when
    /// the memory cannot be had, the old block then staying valid and unchanged. A block of
    /// several MiB from the C library's heap is asked for 2 MiB pages: filling one otherwise
    /// costs a page fault per 4 KiB, more than writing the items.
    static void *ReallocBlock(void *pBlock, size_t pBytes);
    /// Gives an item block back through the SDK's release handler; nothing for null.
    static void FreeBlock(void *pBlock) { KPqxMemFree(pBlock); }

protected:
    int Groups() const { return mBlock ? *static_cast<const int32_t *>(mBlock) : 0; }
    char *Slots() const { return mBlock ? static_cast<char *>(mBlock) + kHeaderSize : nullptr; }

    int InsertBytes(int pIndex, const void *pItem, size_t pItemSize);
    void AddZeroedBytes(int pCount, size_t pItemSize);
    void *SetCountBytes(int pCount, size_t pItemSize);
    void *SetCountBytesForOverwrite(int pCount, size_t pItemSize);
    int SetCapacityBytes(int pCount, size_t pItemSize);
    void RemoveBytes(int pIndex, size_t pItemSize);

    int mCount = 0;
    void *mBlock = nullptr;

private:
    static constexpr size_t kHeaderSize = 16;
    /// Resizes the block to the groups and stores them in the header; false, with nothing
    /// changed, when the block cannot be had.
    bool Resize(int64_t pGroups, size_t pItemSize);
    void Zero(int pFrom, int pTo, size_t pItemSize);
};

template <typename T>
class KPqxArray : public KPqxArrayBase
{
    static_assert(std::is_trivially_copyable_v<T>, "items move as bytes");

public:
    KPqxArray() = default;
    KPqxArray(const KPqxArray &pOther)
        : KPqxArrayBase()
    {
        *this = pOther;
    }
    KPqxArray &operator=(const KPqxArray &pOther)
    {
        if (this == &pOther)
            return *this;
        Clear();
        for (int i = 0; i < pOther.GetCount(); ++i)
            Add(pOther.GetAt(i));
        return *this;
    }

    /// The address of item 0, or null without a block.
    T *GetArray() const { return reinterpret_cast<T *>(Slots()); }
    T &operator[](int pIndex) const { return *GetItemAddress(pIndex); }
    T *GetItemAddress(int pIndex) const
    {
        assert(pIndex >= 0 && pIndex < mCount);
        return GetArray() + pIndex;
    }
    T GetAt(int pIndex) const { return *GetItemAddress(pIndex); }
    T GetFirst() const { return GetAt(0); }
    T GetLast() const { return GetAt(mCount - 1); }
    int SetAt(int pIndex, T pItem)
    {
        *GetItemAddress(pIndex) = pItem;
        return pIndex;
    }
    void SetLast(T pItem) { SetAt(mCount - 1, pItem); }

    /// Inserts at the index (an index past the count appends); the index, or -1.
    int InsertAt(int pIndex, T pItem) { return InsertBytes(pIndex, &pItem, sizeof(T)); }
    int Add(T pItem)
    {
        // Appending into a free slot needs no block work.
        if (mCount < Groups() * GroupSize) {
            GetArray()[mCount] = pItem;
            return mCount++;
        }
        return InsertAt(mCount, pItem);
    }
    /// Appends into a free slot; false, with nothing done, when the block is full.
    bool AddIfRoom(T pItem)
    {
        if (mCount >= Groups() * GroupSize)
            return false;
        GetArray()[mCount++] = pItem;
        return true;
    }
    /// The index of the first equal item, or where the item was appended (-1 without memory).
    int AddUnique(T pItem)
    {
        const int lIndex = Find(pItem);
        return lIndex >= 0 ? lIndex : Add(pItem);
    }
    /// Appends n zero items.
    void AddMultiple(int pCount) { AddZeroedBytes(pCount, sizeof(T)); }
    /// The block, or null when it could not be resized.
    T *SetCount(int pCount) { return static_cast<T *>(SetCountBytes(pCount, sizeof(T))); }
    /// As `SetCount`, except that the items a larger count adds are left unset: the caller
    /// writes every one of them before anything reads them (the slots past the count stay zero).
    /// The address of item 0, or null when the block could not be resized.
    T *SetCountForOverwrite(int pCount) { return static_cast<T *>(SetCountBytesForOverwrite(pCount, sizeof(T))); }
    /// The capacity in items afterwards.
    int SetCapacity(int pCount) { return SetCapacityBytes(pCount, sizeof(T)); }

    /// Removes item i and answers it; the vacated last slot keeps its bytes.
    T RemoveAt(int pIndex)
    {
        const T lItem = GetAt(pIndex);
        RemoveBytes(pIndex, sizeof(T));
        return lItem;
    }
    /// Removes item i, copying it out only where asked.
    void RemoveAt(int pIndex, T *pRemoved)
    {
        if (pRemoved)
            *pRemoved = GetAt(pIndex);
        RemoveBytes(pIndex, sizeof(T));
    }
    T RemoveLast() { return RemoveAt(mCount - 1); }
    /// Drops the items from the index on and keeps the block; the dropped slots keep their bytes.
    void Truncate(int pCount)
    {
        if (pCount >= 0 && pCount < mCount)
            mCount = pCount;
    }
    /// Removes the first equal item; false when there is none.
    bool RemoveIt(T pItem)
    {
        const int lIndex = Find(pItem);
        if (lIndex < 0)
            return false;
        RemoveBytes(lIndex, sizeof(T));
        return true;
    }

    int Find(T pItem) const { return FindAfter(-1, pItem); }
    /// The first equal index greater than the start, or -1.
    int FindAfter(int pAfter, T pItem) const
    {
        for (int i = pAfter < 0 ? 0 : pAfter + 1; i < mCount; ++i)
            if (GetArray()[i] == pItem)
                return i;
        return -1;
    }
    /// The last equal index below `before`, or -1.
    int FindReverse(int pBefore, T pItem) const
    {
        for (int i = (pBefore > mCount ? mCount : pBefore) - 1; i >= 0; --i)
            if (GetArray()[i] == pItem)
                return i;
        return -1;
    }

    void AddArray(const KPqxArray &pOther)
    {
        const int lStart = mCount;
        const int lCount = pOther.GetCount();
        if (lCount == 0)
            return;
        AddMultiple(lCount);
        if (mCount == lStart + lCount)
            std::memmove(GetArray() + lStart, pOther.GetArray(), size_t(lCount) * sizeof(T));
    }
    void AddArrayNoDuplicate(const KPqxArray &pOther)
    {
        for (int i = 0; i < pOther.GetCount(); ++i)
            AddUnique(pOther.GetAt(i));
    }
    void RemoveArray(const KPqxArray &pOther)
    {
        for (int i = 0; i < pOther.GetCount(); ++i)
            RemoveIt(pOther.GetAt(i));
    }

    /// For arrays of owned pointers: ends each object with `KPqxDelete`, last first, nulling its
    /// slot, then releases the block.
    void DeleteAndClear()
    {
        static_assert(std::is_pointer_v<T>, "only arrays of owned pointers delete their items");
        for (int i = mCount - 1; i >= 0; --i) {
            KPqxDelete(GetArray()[i]);
            GetArray()[i] = nullptr;
        }
        Clear();
    }

    /// For arrays of owned pointers: appends a copy of the item made with `KPqxNew`; false,
    /// with nothing added, when memory runs out.
    template <typename Item>
    bool AddNewCopy(const Item &pItem)
    {
        static_assert(std::is_same_v<T, Item *>, "only arrays of owned pointers copy items in");
        Item *lCopy = KPqxNew<Item>(pItem);
        if (!lCopy)
            return false;
        if (Add(lCopy) < 0) {
            KPqxDelete(lCopy);
            return false;
        }
        return true;
    }
};

} // namespace pqxsdk_2012_0
