#pragma once
/// \file KPqxLayerElementArray.h
/// The value arrays behind layer elements: fixed-size items of one value type in one block
/// ({int count, int capacity in groups of four}, then the items), kept by a storage object
/// with two hooks (`Refresh` before a lock is taken, `Commit` when a write lock ends). Every
/// operation leaves a status code in the array, and runs under a lock state (read-lock count,
/// write flag) that it takes and drops itself; `GetLocked` hands out the block itself, or a
/// converted copy in another value type that `Release` converts back after write access.

#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"
#include "core/values/KPqxTypes.h"
#include "system/KPqxColor.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

class KPqxLayerElementArray;
class KPqxObject;

/// The item size of a value type in a layer element array: a reference is one pointer.
size_t KPqxLayerElementItemSize(EPqxType pType);

/// The item block of an array and its hooks; the plain storage does nothing in them.
class KPqxLayerElementArrayStorage
{
public:
    explicit KPqxLayerElementArrayStorage(size_t pItemSize)
        : mItemSize(pItemSize)
    {
    }
    KPqxLayerElementArrayStorage(const KPqxLayerElementArrayStorage &) = delete;
    KPqxLayerElementArrayStorage &operator=(const KPqxLayerElementArrayStorage &) = delete;
    /// Frees the block.
    virtual ~KPqxLayerElementArrayStorage();
    virtual void Commit() {}
    virtual void Refresh() {}
    /// Whether the hooks do anything: the array skips the calls of a plain storage.
    bool HasHooks() const { return mHooks; }

    bool HasBlock() const { return mBlock != nullptr; }
    size_t GetItemSize() const { return mItemSize; }
    /// 0 without a block; a set without a block does nothing.
    int GetCount() const { return mBlock ? mBlock->mCount : 0; }
    void SetCount(int pCount)
    {
        if (mBlock)
            mBlock->mCount = pCount;
    }
    /// In groups of four items.
    int GetCapacity() const { return mBlock ? mBlock->mGroups : 0; }
    /// The address of item i (null without a block); the index is the caller's to check.
    void *GetItem(int pIndex) const
    {
        return mBlock ? reinterpret_cast<char *>(mBlock + 1) + size_t(pIndex) * mItemSize : nullptr;
    }

    /// Count n in a block of exactly max(1, ceil(n / 4)) groups, the items past the old count
    /// (or from n on when shrinking) zero; false, with nothing changed, without memory.
    bool Resize(int pCount);
    /// `Resize` for a caller that writes every item from the old count up to n before anything
    /// reads one: when growing those items are left unset (a large block's pages are first
    /// touched by the caller's writes); the slots past n are zero as `Resize` leaves them.
    bool ResizeForOverwrite(int pCount);
    /// Appends k zero items, growing to exactly what is needed and never shrinking.
    bool AddMultiple(int pCount);
    /// Inserts one item (the index clamped to the count), doubling a full block; the index or
    /// -1 without memory.
    int Insert(int pIndex, const void *pItem);
    /// Moves the later items down; the capacity stays.
    void Remove(int pIndex);
    /// Frees the block: no block, count 0.
    void FreeBlock();
    /// As `FreeBlock` then `Resize`: count n, every item zero, in a block of exactly
    /// max(1, ceil(n / 4)) groups, but reusing the block's memory. Without memory no block is
    /// left and the answer is false.
    bool ResizeZeroed(int pCount);
    /// Exchanges the item blocks of two storages of one item size; false, nothing done, for
    /// another item size.
    bool SwapBlock(KPqxLayerElementArrayStorage &pOther);
    /// The bytes before the items of a block, and the items it holds a multiple of.
    static constexpr size_t kBlockHeader = 8;
    static constexpr int kBlockGroup = 4;
    /// Takes a block of the SDK's allocate entries holding count items after `kBlockHeader`
    /// bytes, and room for max(1, ceil(n / 4)) groups of four with the slots past the count
    /// zero; the old block is freed. False, with nothing taken, for a count out of range.
    bool AdoptBlock(void *pBlock, int pCount);

private:
    struct Header
    {
        int32_t mCount;
        int32_t mGroups;
    };
    static_assert(sizeof(Header) == 8, "the items follow an 8-byte header");
    bool Reallocate(int64_t pGroups);
    void Zero(int pFrom, int pTo);
    void CopyItem(void *pTo, const void *pFrom) const;

    Header *mBlock = nullptr;
    size_t mItemSize;

protected:
    bool mHooks = false;
};

/// The storage of a material array: its items mirror the surface materials connected to one
/// node that uses the owner object (the node index-th destination node of the owner). Both
/// hooks stand still during a scene teardown, without an owner or without such a node.
class KPqxLayerElementArrayLinkedStorage : public KPqxLayerElementArrayStorage
{
public:
    KPqxLayerElementArrayLinkedStorage()
        : KPqxLayerElementArrayStorage(sizeof(void *))
    {
        mHooks = true;
    }
    ~KPqxLayerElementArrayLinkedStorage() override;
    /// Puts the node's materials after the items: the items first in array order, then the
    /// materials the array does not hold; none is lost.
    void Commit() override;
    /// Fills an empty array with the node's materials.
    void Refresh() override;

    void SetOwner(KPqxObject *pOwner, int pNodeIndex)
    {
        mOwner = pOwner;
        mNodeIndex = pNodeIndex;
    }
    KPqxObject *GetOwner() const { return mOwner; }
    int GetNodeIndex() const { return mNodeIndex; }

private:
    KPqxObject *FindNode() const;

    KPqxObject *mOwner = nullptr;
    int mNodeIndex = 0;
};

class KPqxLayerElementArray
{
public:
    enum EStatus {
        eSUCCESS = 0,
        eTYPE_MISMATCH = 1,
        eCONVERSION_FAILED = 2,
        eBAD_ACCESS = 3,
        eLOCK_CONFLICT = 4,
        eWRITE_REFUSED = 5,
        eREAD_REFUSED = 6,
        eUNKNOWN_BUFFER = 7,
        eBUFFER_PENDING = 8
    };
    enum ELockMode { eLOCK_READ = 1, eLOCK_WRITE = 2, eLOCK_READ_WRITE = 3 };

    explicit KPqxLayerElementArray(EPqxType pValueType);
    KPqxLayerElementArray(const KPqxLayerElementArray &) = delete;
    KPqxLayerElementArray &operator=(const KPqxLayerElementArray &) = delete;
    /// Destroys the storage and frees every converted buffer still handed out.
    virtual ~KPqxLayerElementArray();

    /// The items for the lock mode (1 read, 2 write: the same count of zero items, 3 read and
    /// write), in the array's own value type (also for 0 on a reference array) or as a
    /// converted copy; null, with no lock left, when the lock is refused or nothing is there.
    virtual void *GetLocked(int pLockMode, EPqxType pValueType);
    /// Ends the lock of `GetLocked`; a converted copy handed out with write access is converted
    /// back first. The buffer pointer becomes null (it stays when the array did not hand it out).
    virtual void Release(void **pBuffer, EPqxType pValueType);
    /// The item size of the last locked buffer's value type, else of the array's own.
    virtual size_t GetStride() const { return mStride; }
    /// A new copy of every item in the value type, listed as handed out; false, with null,
    /// when an item does not convert (references never do).
    virtual bool ConvertDataType(EPqxType pValueType, void **pBuffer, size_t *pStride);

    void *GetLocked(int pLockMode) { return GetLocked(pLockMode, mValueType); }
    void Release(void **pBuffer) { Release(pBuffer, mValueType); }

    EPqxType GetValueType() const { return mValueType; }
    int GetStatus() const { return mStatus; }
    int GetReadLockCount() const { return mReadLocks; }
    bool IsWriteLocked() const { return mWriteLocked; }
    KPqxLayerElementArrayStorage *GetStorage() const { return mStorage; }
    /// Destroys the current storage (and its block) and takes the given one.
    void SetStorage(KPqxLayerElementArrayStorage *pStorage);
    /// A raw address, a lock or a locked buffer is out.
    bool IsInUse() const { return mRawAccess || mWriteLocked || mReadLocks > 0 || mLockedAccess != 0; }
    /// The address of item 0 (null without a block); marks the array as in use for good.
    void *GetRawData();

    /// -1 while the read lock is refused.
    int GetCount() const;
    /// Copies item i into the output (one item size); outside the items the output is zeroed.
    /// The value type is not looked at.
    bool GetAt(int pIndex, void *pOut, EPqxType pValueType = ePqxUndefined) const;
    bool GetFirst(void *pOut, EPqxType pValueType = ePqxUndefined) const { return GetAt(0, pOut, pValueType); }
    bool GetLast(void *pOut, EPqxType pValueType = ePqxUndefined) const;
    /// True when the item was written.
    bool SetAt(int pIndex, const void *pValue, EPqxType pValueType);
    /// Exchanges the items with the block of a storage of the same item size, copying nothing:
    /// for setting items aside while the array is read. False, nothing done, for an array in
    /// use or whose storage has hooks.
    bool ExchangeBlock(KPqxLayerElementArrayStorage &pBlock);
    /// Copies source item first + offsets[k] (first + k without offsets) to item at + k for
    /// each k below the count, as GetAt and SetAt one after the other would: a source index
    /// outside its items gives the zero item, a destination outside the items is skipped, and
    /// both statuses are those of the last pair. Runs under one check for the whole copy; false,
    /// with nothing touched, where that check fails (other item sizes, a source without a block,
    /// either array in use or hooked, a value type the destination refuses, the same array).
    bool CopyItemRun(const KPqxLayerElementArray &pSource, int pFirst, const int *pOffsets, int pCount, int pAt,
                     EPqxType pValueType);
    bool SetLast(const void *pValue, EPqxType pValueType);
    /// 0 <= index <= count; the index, or -1.
    int InsertAt(int pIndex, const void *pValue, EPqxType pValueType);
    int Add(const void *pValue, EPqxType pValueType) { return InsertAt(CountOfBlock(), pValue, pValueType); }
    void AddMultiple(int pCount);
    /// Copies the item out, then removes it.
    void RemoveAt(int pIndex, void *pOut, EPqxType pValueType);
    void RemoveLast(void *pOut, EPqxType pValueType);
    /// Removes the first item equal to *value (copying it back into *value).
    bool RemoveIt(void *pValue, EPqxType pValueType);
    int Find(const void *pValue, EPqxType pValueType = ePqxUndefined) const { return FindAfter(-1, pValue, pValueType); }
    /// The first index above `after` whose item equals the value bytewise, or -1.
    int FindAfter(int pAfter, const void *pValue, EPqxType pValueType = ePqxUndefined) const;
    /// The last index below `before` whose item equals the value bytewise, or -1.
    int FindBefore(int pBefore, const void *pValue, EPqxType pValueType = ePqxUndefined) const;
    /// Both without a block, or equal counts and bytes; takes no lock and leaves no status.
    bool IsEqual(const KPqxLayerElementArray &pOther) const;
    bool operator==(const KPqxLayerElementArray &pOther) const { return IsEqual(pOther); }
    /// Frees the block.
    void Clear();
    /// Count n (below 0: 0) in a block of exactly the groups it needs.
    void Resize(int pCount);
    /// `Resize` for a caller that writes every item from the old count up to n before anything
    /// reads one; a storage with hooks is resized as by `Resize`.
    void ResizeForOverwrite(int pCount);
    /// Makes a block of the storage's layout (see `KPqxLayerElementArrayStorage::AdoptBlock`)
    /// the items; false, with the block not taken, for a storage with hooks or another item
    /// size, or while the array is locked.
    bool AdoptBlock(void *pBlock, int pCount, size_t pItemSize);
    /// Count n (below 0: 0): appends zero items, or only lowers the count.
    void SetCount(int pCount);
    /// As `Clear` then `Resize`(count), reusing the memory of a plain storage.
    void ClearAndResize(int pCount);
    /// The address of item i under a short write lock; null outside the items.
    void *GetWritablePointer(int pIndex, EPqxType pValueType);
    /// The address of item i while the write lock is held; null otherwise or outside the items.
    void GetLockedItemPointer(int pIndex, void **pOut, EPqxType pValueType);

protected:
    /// False, with status 1, for a value type other than 0 and the array's.
    bool CheckType(EPqxType pValueType) const;
    int CountOfBlock() const { return mStorage ? mStorage->GetCount() : 0; }
    // The lock steps.
    bool ReadLock() const;
    void ReadUnlock() const;
    bool WriteLock();
    void WriteUnlock();
    bool WriteLockAndDiscard();
    /// The count set under a write lock already held: appends zero items or lowers the count.
    bool SetCountLocked(int pCount);
    /// The steps of the whole-array writers: status 3 without storage, else status 5 while the
    /// write lock is refused, else status 0, the change, and the write lock released.
    template <typename Change>
    void WithWriteLock(Change &&pChange);
    /// The pair copies of `CopyItemRun`, for items of Size bytes (0: the storage's item size).
    template <size_t Size>
    void CopyItemBytes(const KPqxLayerElementArray &pSource, int pFirst, const int *pOffsets, int pCount, int pAt);

    EPqxType mValueType;
    mutable int mStatus = eSUCCESS;
    mutable int mReadLocks = 0;
    bool mWriteLocked = false;
    KPqxLayerElementArrayStorage *mStorage = nullptr;
    size_t mStride;
    int mLockedAccess = 0;
    bool mRawAccess = false;
    /// The converted buffers handed out, with the count and value type each was made for.
    KPqxArray<void *> mConverted;
    KPqxArray<int> mConvertedCounts;
    KPqxArray<int> mConvertedTypes;
};

/// The value type and the default item of a typed array's item type.
template <typename T>
struct KPqxLayerElementItemTraits;

/// An item type of value type `Code` whose default item is its zero value.
template <typename T, EPqxType Code>
struct KPqxLayerElementItemOf
{
    static constexpr EPqxType Type = Code;
    static T Default() { return T{}; }
};

// clang-format off
template <> struct KPqxLayerElementItemTraits<bool> : KPqxLayerElementItemOf<bool, ePqxBool> {};
template <> struct KPqxLayerElementItemTraits<int> : KPqxLayerElementItemOf<int, ePqxInt> {};
template <> struct KPqxLayerElementItemTraits<float> : KPqxLayerElementItemOf<float, ePqxFloat> {};
template <> struct KPqxLayerElementItemTraits<double> : KPqxLayerElementItemOf<double, ePqxDouble> {};
template <> struct KPqxLayerElementItemTraits<KPqxVector2> : KPqxLayerElementItemOf<KPqxVector2, ePqxDouble2> {};
template <> struct KPqxLayerElementItemTraits<KPqxVector4> : KPqxLayerElementItemOf<KPqxVector4, ePqxDouble4> {};
template <typename T> requires std::is_pointer_v<T>
struct KPqxLayerElementItemTraits<T> : KPqxLayerElementItemOf<T, ePqxReference> {};
// clang-format on
/// Colours start white and opaque.
template <>
struct KPqxLayerElementItemTraits<KPqxColor>
{
    static constexpr EPqxType Type = ePqxDouble4;
    static KPqxColor Default() { return KPqxColor(1.0, 1.0, 1.0, 1.0); }
};

/// The typed front: items of T, whose value type the typed members pass.
template <typename T>
class KPqxLayerElementArrayTemplate : public KPqxLayerElementArray
{
    static_assert(std::is_trivially_copyable_v<T>, "items move as bytes");

public:
    static constexpr EPqxType ItemType = KPqxLayerElementItemTraits<T>::Type;

    /// The value type need not be T's (an element's data type chooses it); the typed
    /// members then refuse to write.
    explicit KPqxLayerElementArrayTemplate(EPqxType pValueType = ItemType)
        : KPqxLayerElementArray(pValueType)
        , mDefaultItem(KPqxLayerElementItemTraits<T>::Default())
    {
    }
    ~KPqxLayerElementArrayTemplate() override = default;

    using KPqxLayerElementArray::Add;
    using KPqxLayerElementArray::GetAt;
    using KPqxLayerElementArray::GetLocked;
    using KPqxLayerElementArray::SetAt;

    /// Item i; all-zero bytes outside the items.
    T GetAt(int pIndex) const
    {
        T lItem = mDefaultItem;
        const size_t lSize = KPqxLayerElementItemSize(mValueType);
        if (lSize == sizeof(T)) {
            KPqxLayerElementArray::GetAt(pIndex, &lItem, ItemType);
        } else {
            // An item of another size goes through a buffer wide enough for either.
            alignas(16) unsigned char lBuffer[256] = {};
            if (lSize <= sizeof(lBuffer)) {
                KPqxLayerElementArray::GetAt(pIndex, lBuffer, ItemType);
                std::memcpy(&lItem, lBuffer, sizeof(T) < lSize ? sizeof(T) : lSize);
            }
        }
        return lItem;
    }
    bool SetAt(int pIndex, const T &pItem)
    {
        if (mValueType != ItemType) {
            mStatus = eTYPE_MISMATCH;
            return false;
        }
        return KPqxLayerElementArray::SetAt(pIndex, &pItem, ItemType);
    }
    int Add(const T &pItem)
    {
        if (mValueType != ItemType) {
            mStatus = eTYPE_MISMATCH;
            return -1;
        }
        return KPqxLayerElementArray::InsertAt(CountOfBlock(), &pItem, ItemType);
    }
    T *GetLocked(int pLockMode) { return static_cast<T *>(KPqxLayerElementArray::GetLocked(pLockMode, ItemType)); }
    const T &GetDefaultItem() const { return mDefaultItem; }

    /// The source's items in place of the own ones; an array copied onto itself stays.
    KPqxLayerElementArrayTemplate &operator=(const KPqxLayerElementArrayTemplate &pOther)
    {
        if (this == &pOther)
            return *this;
        // A source that cannot be read leaves the items as they were.
        const int lCount = pOther.GetCount();
        mStatus = lCount < 0 ? eREAD_REFUSED : eWRITE_REFUSED;
        if (lCount < 0 || !mStorage || !WriteLockAndDiscard())
            return *this;
        if (SetCountLocked(lCount)) {
            const size_t lSize = mStorage->GetItemSize() < sizeof(T) ? mStorage->GetItemSize() : sizeof(T);
            for (int i = 0; i < lCount && i < mStorage->GetCount(); ++i) {
                const T lItem = pOther.GetAt(i);
                std::memcpy(mStorage->GetItem(i), &lItem, lSize);
            }
        }
        mStatus = eSUCCESS;
        WriteUnlock();
        return *this;
    }

private:
    T mDefaultItem;
};

} // namespace pqxsdk_2012_0
