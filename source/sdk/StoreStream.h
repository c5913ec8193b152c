#pragma once
/// \file StoreStream.h
/// The stream form of stores: a 32-bit item count, then the items' raw bytes.

#include "Store.h"
#include "Stream.h"

#include <memory>

namespace kalvex {

namespace detail {

/// Reads a store's count and sizes the store for it (content not kept; with bOverwrite the
/// items are not set first). A count that the stream cannot hold is reported as corruption
/// before anything is allocated; false when the memory limit refuses the size.
template <class T>
bool ReadStoreCount(Stream &cStream, Store<T> &aStore, bool bOverwrite = false)
{
    uint32_t iCount = 0;
    cStream.Read(&iCount, sizeof(iCount));
    cStream.RequireBytes(uint64_t(iCount) * sizeof(T));
    return bOverwrite ? aStore.SetItemCountForOverwrite(iCount) : aStore.SetItemCount(iCount, false);
}

} // namespace detail

/// Writes the count and then all items in one stream call.
template <class T>
    requires std::is_trivially_copyable_v<T>
Stream &operator<<(Stream &cStream, const Store<T> &aStore)
{
    const uint32_t iCount = aStore.ItemCount();
    cStream.Write(&iCount, sizeof(iCount));
    if (iCount)
        cStream.Write(aStore.Items(), uint64_t(iCount) * sizeof(T));
    return cStream;
}

/// Reads the count and then all items in one stream call. When the store cannot take the
/// count (memory limit) the items are not read and the store is left empty. Items are not set
/// before they are read; those a short stream did not deliver are default-initialised.
template <class T>
    requires std::is_trivially_copyable_v<T>
Stream &operator>>(Stream &cStream, Store<T> &aStore)
{
    if (!detail::ReadStoreCount(cStream, aStore, true) || aStore.ItemCount() == 0)
        return cStream;
    const uint64_t iBytes = uint64_t(aStore.ItemCount()) * sizeof(T);
    const uint64_t iRead = cStream.Read(aStore.Items(), iBytes);
    if (iRead < iBytes)
        std::uninitialized_default_construct(aStore.Items() + iRead / sizeof(T), aStore.end());
    return cStream;
}

template <class T>
    requires std::is_trivially_copyable_v<T>
Stream &operator==(Stream &cStream, Store<T> &aStore)
{
    return cStream.IsStoring() ? cStream << aStore : cStream >> aStore;
}

template <class T>
inline void Store<T>::Serialize(Stream &cStream)
    requires std::is_trivially_copyable_v<T>
{
    if (cStream.IsStoring())
    {
        const uint32_t iCount = m_iCount;
        cStream.Write(&iCount, sizeof(iCount));
        for (uint32_t i = 0; i < iCount; ++i)
            cStream.Write(&(*this)[i], sizeof(T));
        return;
    }
    if (!detail::ReadStoreCount(cStream, *this))
        return;
    for (uint32_t i = 0; i < m_iCount; ++i)
        cStream.Read(&(*this)[i], sizeof(T));
}

} // namespace kalvex
