#pragma once
// Sizing of the temporary stores of level creation and position updates.

#include "Error.h"
#include "Store.h"

#include <cstdint>

namespace kalvex::detail {

/// Sizes a temporary store or raises the shared out-of-memory error.
template <class T>
void SizeOrThrow(Store<T> &aStore, uint32_t iCount)
{
    if (!aStore.SetItemCount(iCount, false))
        Error::ThrowBadAlloc();
}

} // namespace kalvex::detail
