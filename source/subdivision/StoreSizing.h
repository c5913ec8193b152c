#pragma once
// Sizing of the temporary stores of level creation and position updates.

#include "Error.h"
#include "Store.h"
#include "mesh/ParallelFill.h"

#include <cstdint>

namespace kalvex::detail {

/// Sizes a temporary store or raises the shared out-of-memory error.
template <class T>
void SizeOrThrow(Store<T> &aStore, uint32_t iCount)
{
    if (!aStore.SetItemCount(iCount, false))
        Error::ThrowBadAlloc();
}

/// Empties a temporary store whose pass is over, its pages given back to the system first: a
/// large block that goes is kept for reuse with its pages still taken, and the tables of
/// making a level would otherwise stay in memory beside it.
template <class T>
void ReleaseScratch(Store<T> &aStore)
{
    if (aStore.Capacity() != 0)
        GiveBackPages(aStore.Items(), size_t(aStore.Capacity()) * sizeof(T));
    aStore.Clear();
}

} // namespace kalvex::detail
