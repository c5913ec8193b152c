#pragma once
/// \file KPqxAdler32.h
/// The Adler-32 checksum of zlib streams, 16 bytes at a time where SSE2 is there (every
/// x86-64): the same values as zlib's own, several times faster on inflated arrays.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

/// The checksum continued over the bytes; a new checksum starts at 1.
uint32_t KPqxAdler32(uint32_t pAdler, const unsigned char *pData, size_t pSize);

} // namespace pqxsdk_2012_0
