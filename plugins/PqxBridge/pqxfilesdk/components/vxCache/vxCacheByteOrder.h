#pragma once
/// \file vxCacheByteOrder.h
/// The byte order of a cache's numbers: data files hold them big-endian.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

/// Copies pCount numbers of pNumberSize bytes (4 or 8) from pSource to pDestination, reversing the
/// bytes of each. The two are the same array for a swap in place; otherwise they must not overlap.
void vxCacheSwapNumbers(const uint8_t *pSource, uint8_t *pDestination, size_t pCount, size_t pNumberSize);

} // namespace pqxsdk_2012_0
