#pragma once
/// \file Array.h
/// The framework's growable array, registered with the memory-block list.

#include "Block.h"
#include "Error.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace kalvex {

/// A contiguous block of `T`, sized explicitly. Every allocated byte is registered with
/// `Block` against the memory limit; a refused request logs the block list and fails with
/// false, an allocator failure logs it and throws `&Error::s_cBadAlloc`. Either way the
/// array keeps its old items. Copying transfers the items (the source is left empty);
/// `Copy` is the explicit real copy. Items that own resources are always relocated by
/// assignment; plain items by one byte copy unless the byte-copy flag is cleared. Items are
/// default-initialised as by `new T[]`, except where a caller sizes for overwrite; a large
/// block (`Block::IsLargeBlock`) lies on huge pages with the same accounting.
/// Thread-safety: one thread at a time per array.
template <class T>
class Array : public Block
{
public:
    explicit Array(const char *pName = "unknown") : Block(pName, sizeof(T)) {}
    Array(bool bByteCopy, const char *pName = "unknown") : Block(pName, sizeof(T)), m_bByteCopy(bByteCopy) {}
    /// Takes over the source's items; the source is left empty, the registered total unchanged.
    Array(const char *pName, Array &cSource) : Block(pName, sizeof(T)) { TakeOver(cSource); }
    Array(Array &cSource) : Block(cSource.Name(), sizeof(T)), m_bByteCopy(cSource.m_bByteCopy) { TakeOver(cSource); }
    Array(Array &&cSource) : Array(cSource) {}
    /// Frees this array's items, then takes over the source's. Name and flag stay.
    Array &operator=(Array &cSource)
    {
        if (this != &cSource)
        {
            Clear();
            TakeOver(cSource);
        }
        return *this;
    }
    Array &operator=(Array &&cSource) { return *this = cSource; }
    ~Array()
    {
        Unlink();
        Clear();
    }

    /// Sets the capacity to exactly iCapacity; false when the memory limit refuses it.
    bool Resize(uint32_t iCapacity) { return Resize(iCapacity, true); }
    /// Makes the index valid, growing c → 2c + 1 until it fits. The all-ones index does nothing.
    bool Extend(uint32_t iIndex)
    {
        if (iIndex == ~uint32_t(0) || iIndex < m_iCapacity)
            return true;
        uint64_t iNew = m_iCapacity;
        while (iNew <= iIndex)
            iNew = 2 * iNew + 1;
        return Resize(uint32_t(iNew > ~uint32_t(0) ? ~uint32_t(0) : iNew));
    }
    void Clear() { Release(); }
    /// Resizes the destination to this capacity and copies every item into it.
    bool Copy(Array &cDestination) const
    {
        if (!cDestination.Resize(m_iCapacity))
            return false;
        CopyItems(cDestination.m_pItems, m_pItems, m_iCapacity, m_bByteCopy);
        return true;
    }

    int64_t ByteSize() const override { return int64_t(m_iCapacity) * int64_t(sizeof(T)); }
    uint32_t Capacity() const { return m_iCapacity; }
    bool ByteCopy() const { return m_bByteCopy; }

    T &operator[](uint32_t iIndex) { return m_pItems[iIndex]; }
    const T &operator[](uint32_t iIndex) const { return m_pItems[iIndex]; }
    /// The item at the index, or item 0 when the index is out of range (the array must not be empty).
    T &Item(uint32_t iIndex) { return m_pItems[iIndex < m_iCapacity ? iIndex : 0]; }
    const T &Item(uint32_t iIndex) const { return m_pItems[iIndex < m_iCapacity ? iIndex : 0]; }
    T *Items() { return m_pItems; }
    const T *Items() const { return m_pItems; }

    /// Items that own resources are never moved or copied as raw bytes.
    static constexpr bool s_bPlain = std::is_trivially_copyable_v<T>;

protected:
    const void *ItemAddress() const override { return m_pItems; }

    /// `Resize`; with bInitialise false a large block of plain items gets no initial values,
    /// for a caller that writes every new item before anything reads it (a file load, where
    /// setting hundreds of megabytes first would double the cost).
    bool Resize(uint32_t iCapacity, bool bInitialise);

    static void CopyItems(T *pTo, const T *pFrom, uint32_t iCount, bool bByteCopy)
    {
        if constexpr (s_bPlain)
        {
            if (bByteCopy)
            {
                Block::CopyMemoryBlock(pTo, pFrom, int64_t(iCount) * int64_t(sizeof(T)));
                return;
            }
        }
        for (uint32_t i = 0; i < iCount; ++i)
            pTo[i] = pFrom[i];
    }

    void TakeOver(Array &cSource)
    {
        m_pItems = cSource.m_pItems;
        m_iCapacity = cSource.m_iCapacity;
        cSource.m_pItems = nullptr;
        cSource.m_iCapacity = 0;
    }

    void Release()
    {
        if (m_pItems)
        {
            Block::UnregisterMemoryBlock(ByteSize());
            FreeItems(m_pItems, m_iCapacity);
        }
        m_pItems = nullptr;
        m_iCapacity = 0;
    }

    /// iCount default-initialised items (a large block of plain items left unset unless
    /// bInitialise); throws std::bad_alloc when there is no memory.
    static T *AllocateItems(uint32_t iCount, bool bInitialise = true)
    {
        const int64_t iBytes = int64_t(iCount) * int64_t(sizeof(T));
        if (!Block::IsLargeBlock(iBytes))
            return new T[iCount];
        // Plain items left unset may take a block an earlier array gave back.
        const bool bOverwrite = s_bPlain && !bInitialise;
        T *pItems = static_cast<T *>(Block::AllocateLargeBlock(iBytes, bOverwrite));
        if (!pItems)
            throw std::bad_alloc();
        if (bOverwrite)
            return pItems;
        // Plain values whose making cannot fail (a vertex, a vector) are made by all threads,
        // each on the pages it touches first; other items are made in order on this thread.
        if constexpr (s_bPlain && std::is_nothrow_default_constructible_v<T> && !std::is_trivially_default_constructible_v<T>)
        {
            Block::ConstructLargeBlock(pItems, iCount, uint32_t(sizeof(T)), [](void *pFirst, uint32_t n) {
                T *p = static_cast<T *>(pFirst);
                for (uint32_t i = 0; i < n; ++i)
                    ::new (static_cast<void *>(p + i)) T;
            });
            return pItems;
        }
        // Items made below touch every page anyway: touch them first on all threads.
        if constexpr (!std::is_trivially_default_constructible_v<T>)
            Block::TouchLargeBlock(pItems, iBytes);
        uint32_t i = 0;
        try
        {
            for (; i < iCount; ++i)
                ::new (static_cast<void *>(pItems + i)) T;
        }
        catch (...)
        {
            DestroyItems(pItems, i);
            Block::FreeLargeBlock(pItems);
            throw;
        }
        return pItems;
    }
    /// Frees items from `AllocateItems` of the same count.
    static void FreeItems(T *pItems, uint32_t iCount)
    {
        if (!pItems)
            return;
        if (!Block::IsLargeBlock(int64_t(iCount) * int64_t(sizeof(T))))
        {
            delete[] pItems;
            return;
        }
        DestroyItems(pItems, iCount);
        Block::FreeLargeBlock(pItems);
    }
    /// Ends the first iCount items in reverse order. Qualified: an item type with virtual
    /// functions is destroyed exactly as `delete[]` destroys it.
    static void DestroyItems(T *pItems, uint32_t iCount)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            while (iCount-- > 0)
                pItems[iCount].T::~T();
    }

    T *m_pItems = nullptr;
    uint32_t m_iCapacity = 0;
    bool m_bByteCopy = true;
};

template <class T>
bool Array<T>::Resize(uint32_t iCapacity, bool bInitialise)
{
    if (iCapacity == m_iCapacity)
        return true;
    if (iCapacity == 0)
    {
        Release();
        return true;
    }
    const int64_t iBytes = int64_t(iCapacity) * int64_t(sizeof(T));
    if (!Block::RegisterMemoryBlock(iBytes))
    {
        Block::LogAll(0.01f, false);
        return false;
    }
    T *pNew = nullptr;
    try
    {
        Block::SetAllocatorID(Name());
        pNew = AllocateItems(iCapacity, bInitialise);
        Block::SetAllocatorID(nullptr);
        CopyItems(pNew, m_pItems, iCapacity < m_iCapacity ? iCapacity : m_iCapacity, m_bByteCopy);
    }
    catch (const std::bad_alloc &)
    {
        Block::SetAllocatorID(nullptr);
        FreeItems(pNew, iCapacity);
        Block::UnregisterMemoryBlock(iBytes);
        Block::LogAll(0.01f, false);
        Error::ThrowBadAlloc();
    }
    Release();
    m_pItems = pNew;
    m_iCapacity = iCapacity;
    return true;
}

} // namespace kalvex
