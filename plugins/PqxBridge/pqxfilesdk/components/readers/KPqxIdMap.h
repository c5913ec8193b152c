#pragma once
/// \file KPqxIdMap.h
/// A map of one-word keys (file ids, object pointers) to one-word values in a single table with
/// open addressing: each key is placed at its hashed slot or the next free one after it, so an
/// insert or a look-up mostly touches one slot, whatever order the keys come in. It answers as
/// a map with unique keys (an insert of a key already held keeps the value held); walking it
/// visits every pair once, in no particular order. The table is at most 3/4 full and doubles
/// when it would be fuller; `reserve` makes room for a known number of keys at once. A table of
/// 2 MiB or more asks for large pages, since its slots are visited at random.

#include "fileio/KPqxArrayArena.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace pqxsdk_2012_0 {

template <typename Key, typename Value>
class KPqxIdMap
{
    struct Slot
    {
        std::pair<Key, Value> mPair{};
        bool mUsed = false;
    };

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using size_type = size_t;

    template <bool Const>
    class Iterator
    {
        using SlotPointer = std::conditional_t<Const, const Slot *, Slot *>;

    public:
        using value_type = std::pair<Key, Value>;
        using reference = std::conditional_t<Const, const value_type &, value_type &>;
        using pointer = std::conditional_t<Const, const value_type *, value_type *>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(SlotPointer pAt, SlotPointer pEnd)
            : mAt(pAt)
            , mEnd(pEnd)
        {
            Skip();
        }
        /// A mutable iterator converts to a constant one.
        template <bool C = Const, typename = std::enable_if_t<C>>
        Iterator(const Iterator<false> &pOther)
            : mAt(pOther.mAt)
            , mEnd(pOther.mEnd)
        {
        }
        reference operator*() const { return mAt->mPair; }
        pointer operator->() const { return &mAt->mPair; }
        Iterator &operator++()
        {
            ++mAt;
            Skip();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator lBefore = *this;
            ++*this;
            return lBefore;
        }
        friend bool operator==(const Iterator &a, const Iterator &b) { return a.mAt == b.mAt; }
        friend bool operator!=(const Iterator &a, const Iterator &b) { return a.mAt != b.mAt; }

    private:
        friend class KPqxIdMap;
        template <bool>
        friend class Iterator;
        void Skip()
        {
            while (mAt != mEnd && !mAt->mUsed)
                ++mAt;
        }
        SlotPointer mAt = nullptr;
        SlotPointer mEnd = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    KPqxIdMap() = default;
    ~KPqxIdMap() { FreeTable(mSlots, mSize); }
    KPqxIdMap(const KPqxIdMap &) = delete;
    KPqxIdMap &operator=(const KPqxIdMap &) = delete;

    size_type size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    /// Forgets every pair and gives the table back.
    void clear()
    {
        FreeTable(mSlots, mSize);
        mSlots = nullptr;
        mSize = 0;
        mCount = 0;
        mMask = 0;
        mShift = 63;
    }
    /// Room for that many keys in all without the table growing.
    void reserve(size_type pCount)
    {
        if (pCount > Capacity())
            Rehash(TableSizeFor(pCount));
    }

    iterator begin() { return iterator(mSlots, mSlots + mSize); }
    iterator end() { return iterator(mSlots + mSize, mSlots + mSize); }
    const_iterator begin() const { return const_iterator(mSlots, mSlots + mSize); }
    const_iterator end() const { return const_iterator(mSlots + mSize, mSlots + mSize); }

    iterator find(const Key &pKey)
    {
        const size_t lAt = Locate(pKey);
        return lAt == kNone ? end() : iterator(mSlots + lAt, mSlots + mSize);
    }
    const_iterator find(const Key &pKey) const
    {
        const size_t lAt = Locate(pKey);
        return lAt == kNone ? end() : const_iterator(mSlots + lAt, mSlots + mSize);
    }
    size_type count(const Key &pKey) const { return Locate(pKey) == kNone ? 0 : 1; }
    bool contains(const Key &pKey) const { return Locate(pKey) != kNone; }
    Value &at(const Key &pKey)
    {
        const size_t lAt = Locate(pKey);
        if (lAt == kNone)
            throw std::out_of_range("KPqxIdMap::at");
        return mSlots[lAt].mPair.second;
    }
    const Value &at(const Key &pKey) const
    {
        const size_t lAt = Locate(pKey);
        if (lAt == kNone)
            throw std::out_of_range("KPqxIdMap::at");
        return mSlots[lAt].mPair.second;
    }
    /// The value of the key, a zero value inserted when the key is new.
    Value &operator[](const Key &pKey) { return emplace(pKey, Value{}).first->second; }

    /// Inserts the pair unless the key is held: the pair of the key and whether it was new.
    std::pair<iterator, bool> emplace(const Key &pKey, const Value &pValue)
    {
        if (mCount + 1 > Capacity())
            Rehash(TableSizeFor(mCount + 1));
        size_t lAt = Home(pKey);
        while (mSlots[lAt].mUsed) {
            if (mSlots[lAt].mPair.first == pKey)
                return {iterator(mSlots + lAt, mSlots + mSize), false};
            lAt = (lAt + 1) & mMask;
        }
        mSlots[lAt].mPair = value_type(pKey, pValue);
        mSlots[lAt].mUsed = true;
        ++mCount;
        return {iterator(mSlots + lAt, mSlots + mSize), true};
    }
    /// The same as `emplace`; the hint is not needed.
    iterator emplace_hint(const_iterator, const Key &pKey, const Value &pValue)
    {
        return emplace(pKey, pValue).first;
    }

    /// Removes the pair the iterator shows (which must be one of this map's pairs); every
    /// iterator is invalid afterwards.
    void erase(const_iterator pAt) { EraseSlot(size_t(pAt.mAt - mSlots)); }
    /// Removes the key's pair: 1, or 0 when it was not held.
    size_type erase(const Key &pKey)
    {
        const size_t lAt = Locate(pKey);
        if (lAt == kNone)
            return 0;
        EraseSlot(lAt);
        return 1;
    }

private:
    static constexpr size_t kNone = ~size_t(0);
    static constexpr size_t kFirstSize = 16;

    static constexpr size_t kLargePage = size_t(2) << 20;

    static Slot *NewTable(size_t pSize)
    {
        const size_t lBytes = pSize * sizeof(Slot);
        const bool lLarge = lBytes >= kLargePage;
        void *lTable = ::operator new(lBytes, std::align_val_t(lLarge ? kLargePage : alignof(Slot)));
        if (lLarge)
            KPqxAdviseLargePages(lTable, lBytes);
        Slot *lSlots = static_cast<Slot *>(lTable);
        std::uninitialized_value_construct_n(lSlots, pSize);
        return lSlots;
    }
    static void FreeTable(Slot *pSlots, size_t pSize)
    {
        if (!pSlots)
            return;
        const bool lLarge = pSize * sizeof(Slot) >= kLargePage;
        ::operator delete(pSlots, std::align_val_t(lLarge ? kLargePage : alignof(Slot)));
    }
    /// How many keys the table takes before it grows: three quarters of its slots.
    size_t Capacity() const { return mSize - mSize / 4; }
    static size_t TableSizeFor(size_t pCount)
    {
        size_t lSize = kFirstSize;
        while (lSize - lSize / 4 < pCount)
            lSize *= 2;
        return lSize;
    }
    /// Fibonacci hashing: the top bits of the product, which depend on every bit of the key, so
    /// that counting ids and aligned pointers spread over the whole table.
    size_t Home(const Key &pKey) const
    {
        return size_t((KeyBits(pKey) * 0x9E3779B97F4A7C15ull) >> mShift);
    }
    template <typename K>
    static uint64_t KeyBits(const K &pKey)
    {
        if constexpr (std::is_pointer_v<K>)
            return uint64_t(reinterpret_cast<uintptr_t>(pKey));
        else
            return uint64_t(pKey);
    }
    size_t Locate(const Key &pKey) const
    {
        if (mCount == 0)
            return kNone;
        for (size_t lAt = Home(pKey);; lAt = (lAt + 1) & mMask) {
            const Slot &lSlot = mSlots[lAt];
            if (!lSlot.mUsed)
                return kNone;
            if (lSlot.mPair.first == pKey)
                return lAt;
        }
    }
    void Rehash(size_t pSize)
    {
        Slot *const lOld = mSlots;
        const size_t lOldSize = mSize;
        mSlots = NewTable(pSize);
        mSize = pSize;
        mMask = pSize - 1;
        mShift = 64;
        for (size_t lSize = pSize; lSize > 1; lSize /= 2)
            --mShift;
        for (const Slot *lSlot = lOld; lSlot != lOld + lOldSize; ++lSlot)
            if (lSlot->mUsed) {
                size_t lAt = Home(lSlot->mPair.first);
                while (mSlots[lAt].mUsed)
                    lAt = (lAt + 1) & mMask;
                mSlots[lAt] = *lSlot;
            }
        FreeTable(lOld, lOldSize);
    }
    /// Empties the slot and moves back each later pair of its run that may sit there, so that
    /// every key stays reachable from its home slot without gaps.
    void EraseSlot(size_t pAt)
    {
        size_t lHole = pAt;
        for (size_t lNext = (lHole + 1) & mMask; mSlots[lNext].mUsed; lNext = (lNext + 1) & mMask) {
            const size_t lHome = Home(mSlots[lNext].mPair.first);
            // The pair may move to the hole unless its home lies after the hole, up to it.
            const bool lStays = lHole <= lNext ? (lHome > lHole && lHome <= lNext) : (lHome > lHole || lHome <= lNext);
            if (!lStays) {
                mSlots[lHole] = mSlots[lNext];
                lHole = lNext;
            }
        }
        mSlots[lHole] = Slot();
        --mCount;
    }

    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>,
                  "slots are copied and dropped as plain bytes");
    Slot *mSlots = nullptr;
    size_t mSize = 0;
    size_t mCount = 0;
    size_t mMask = 0;
    /// 64 less the number of bits of a slot index.
    int mShift = 63;
};

} // namespace pqxsdk_2012_0
