#pragma once
/// \file Store.h
/// A growable array with a count of used items.

#include "Array.h"

#include <algorithm>

namespace kalvex {

class Stream;

/// How `Store::Sort` orders items; specialise for item types without `operator<`.
template <class T>
struct StoreOrder
{
    template <class U = T>
        requires requires(const U &a) { a < a; }
    static bool Less(const T &a, const T &b)
    {
        return a < b;
    }
};

/// An `Array` whose first `ItemCount` items are in use. `Add` grows the capacity by
/// c → 2c + 1; `SetItemCount` and loading allocate exactly. Copying transfers, as for `Array`.
template <class T>
class Store : public Array<T>
{
    using Base = Array<T>;

public:
    explicit Store(const char *pName = "unknown") : Base(pName) {}
    Store(bool bByteCopy, const char *pName = "unknown") : Base(bByteCopy, pName) {}
    /// Takes over the source's items and count under the source's name; the source is left empty.
    Store(Store &cSource) : Base(cSource), m_iCount(cSource.m_iCount) { cSource.m_iCount = 0; }
    Store(Store &&cSource) : Store(cSource) {}
    Store &operator=(Store &cSource)
    {
        if (this != &cSource)
        {
            Clear();
            Base::TakeOver(cSource);
            m_iCount = cSource.m_iCount;
            cSource.m_iCount = 0;
        }
        return *this;
    }
    Store &operator=(Store &&cSource) { return *this = cSource; }
    ~Store() { Clear(); }

    uint32_t ItemCount() const { return m_iCount; }

    /// Lowering the count keeps the capacity; raising it resizes exactly, after clearing
    /// when bKeepContent is false. False when the memory limit refuses the size.
    bool SetItemCount(uint32_t iCount, bool bKeepContent = true)
    {
        if (iCount <= m_iCount)
        {
            m_iCount = iCount;
            return true;
        }
        if (!bKeepContent)
            Clear();
        if (!Base::Resize(iCount))
            return false;
        m_iCount = iCount;
        return true;
    }

    /// `SetItemCount` without keeping the content, for a caller that writes every item
    /// before anything reads one: a large block of plain items then gets no initial values.
    bool SetItemCountForOverwrite(uint32_t iCount)
    {
        if (iCount <= m_iCount)
        {
            m_iCount = iCount;
            return true;
        }
        Clear();
        if (!Base::Resize(iCount, false))
            return false;
        m_iCount = iCount;
        return true;
    }

    /// Appends the item and returns its index, or the all-ones value when the store cannot grow.
    uint32_t Add(const T &cItem)
    {
        if (!Base::Extend(m_iCount))
            return ~uint32_t(0);
        Base::Item(m_iCount) = cItem;
        return m_iCount++;
    }

    bool Extend(uint32_t iIndex)
    {
        if (!Base::Extend(iIndex))
            return false;
        if (iIndex != ~uint32_t(0) && iIndex + 1 > m_iCount)
            m_iCount = iIndex + 1;
        return true;
    }

    void RemoveItem(uint32_t iIndex)
    {
        for (uint32_t i = iIndex + 1; i < m_iCount; ++i)
            (*this)[i - 1] = (*this)[i];
        SetItemCount(m_iCount - 1);
    }

    /// Removes every item equal to the value, keeping the order of the rest; returns how many went.
    template <class U = T>
        requires requires(const U &a) { a == a; }
    uint32_t Remove(const U &cValue)
    {
        uint32_t iKept = 0;
        for (uint32_t i = 0; i < m_iCount; ++i)
            if (!((*this)[i] == cValue))
            {
                if (iKept != i)
                    (*this)[iKept] = (*this)[i];
                ++iKept;
            }
        const uint32_t iRemoved = m_iCount - iKept;
        SetItemCount(iKept);
        return iRemoved;
    }

    T &LastItem()
    {
        if (m_iCount == 0)
            throw new Error(QStringLiteral("Store::LastItem called for an empty store"), Error::ecGeneral,
                            "kalvex::Store::LastItem", __FILE__, __LINE__);
        return (*this)[m_iCount - 1];
    }
    const T &LastItem() const { return const_cast<Store *>(this)->LastItem(); }

    void Clear()
    {
        Base::Clear();
        m_iCount = 0;
    }

    /// Gives the destination this count and copies the whole capacity into it.
    bool Copy(Store &cDestination) const
    {
        if (!Base::Copy(cDestination))
            return false;
        cDestination.m_iCount = m_iCount;
        return true;
    }

    template <class U = T>
        requires requires(const U &a) { StoreOrder<U>::Less(a, a); }
    void Sort()
    {
        std::sort(begin(), end(), [](const T &a, const T &b) { return StoreOrder<T>::Less(a, b); });
    }

    /// Writes or reads the count (32 bits) and then the items, one stream call per item.
    /// Loading checks the count against what the stream holds and sets it with
    /// `SetItemCount` (content not kept); when that fails no items are read.
    /// Defined in StoreStream.h.
    void Serialize(Stream &cStream)
        requires std::is_trivially_copyable_v<T>;

    T *begin() { return Base::m_pItems; }
    T *end() { return Base::m_pItems + m_iCount; }
    const T *begin() const { return Base::m_pItems; }
    const T *end() const { return Base::m_pItems + m_iCount; }

private:
    uint32_t m_iCount = 0;
};

// One copy of the common instances lives in KalvexCore.
extern template class Array<unsigned char>;
extern template class Array<char>;
extern template class Array<bool>;
extern template class Array<int>;
extern template class Array<unsigned int>;
extern template class Array<float>;
extern template class Array<QString>;
extern template class Store<unsigned char>;
extern template class Store<char>;
extern template class Store<bool>;
extern template class Store<int>;
extern template class Store<unsigned int>;
extern template class Store<float>;
extern template class Store<QString>;

} // namespace kalvex
