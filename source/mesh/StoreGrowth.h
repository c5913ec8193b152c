#pragma once
// Sizing and copying the mesh stores with one failure path. A store can fail to grow in two
// ways: the memory-block registry refuses the size (the store answers false) or the
// allocation itself fails (the store throws the shared out-of-memory error). The mesh code
// restores its own consistency before it reports either, so both become false here.

#include "Error.h"
#include "Store.h"

namespace kalvex::detail {

/// `Store::SetItemCount`, with an allocation failure answered as false. The store keeps its
/// items and count when it cannot grow (an emptied store, bKeep false, stays empty).
template <class T>
bool GrowStore(Store<T> &aStore, uint32_t iCount, bool bKeep)
{
    try
    {
        return aStore.SetItemCount(iCount, bKeep);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

/// `Store::SetItemCountForOverwrite`, with an allocation failure answered as false: for a
/// caller that writes every item (or empties the store) before anything reads one.
template <class T>
bool GrowStoreForOverwrite(Store<T> &aStore, uint32_t iCount)
{
    try
    {
        return aStore.SetItemCountForOverwrite(iCount);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

/// `Store::Copy` (the destination gets the source's capacity, every item up to it and the
/// source's count), with an allocation failure answered as false.
template <class T>
bool CopyStore(const Store<T> &aSource, Store<T> &aDestination)
{
    try
    {
        return aSource.Copy(aDestination);
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

/// `Store::Extend` (capacity c → 2c + 1 until the index fits, the count raised to hold it),
/// with a refusal or an allocation failure answered as false and the store left as it was.
template <class T>
bool ExtendStore(Store<T> &aStore, uint32_t iIndex)
{
    try
    {
        return aStore.Extend(iIndex) && iIndex < aStore.Capacity();
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }
}

} // namespace kalvex::detail
