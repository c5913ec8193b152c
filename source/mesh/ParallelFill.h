#pragma once
// memset spread over the threads in 1 MB pieces for large ranges: a large store of a dense
// level is often fresh memory, and the system clears each page on its first touch, so the
// pages are better first touched by many threads than by one.
// A range that is to read zero and may well never be written (the marks of the faces of a new
// level) is cleared by handing its whole pages back to the system instead: they read zero
// and take no memory until written.
// Thread-safety: runs its own parallel region; the caller holds the memory.

#include <cstddef>

namespace kalvex::detail {

void FillBytes(void *pBytes, int iValue, size_t iCount);
/// Gives the whole pages inside a range of at least 2 MB back to the system: they read zero
/// and take no memory until written again. False, with nothing changed, for a smaller range
/// or where the system refuses.
bool GiveBackPages(void *pBytes, size_t iCount);
/// Sets the bytes to zero: in a range of at least 2 MB the whole pages are given back to the
/// system (they read zero until written) and the parts of pages at its ends are cleared;
/// smaller ranges are written.
void ClearBytesUnbacked(void *pBytes, size_t iCount);

} // namespace kalvex::detail
