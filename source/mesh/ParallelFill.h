#pragma once
// memset spread over the threads in 1 MB pieces for large ranges: a large store of a dense
// level is often fresh memory, and the system clears each page on its first touch, so the
// pages are better first touched by many threads than by one.
// Thread-safety: runs its own parallel region; the caller holds the memory.

#include <cstddef>

namespace kalvex::detail {

void FillBytes(void *pBytes, int iValue, size_t iCount);

} // namespace kalvex::detail
