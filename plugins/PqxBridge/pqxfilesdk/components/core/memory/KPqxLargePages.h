#pragma once
/// \file KPqxLargePages.h
/// Large buffers on 2 MiB pages: a fresh small page costs the system a fault and its zeroing,
/// often more than filling it, and a buffer of many MiB takes tens of thousands of them where
/// large pages take a few hundred.

#include <cstddef>

namespace pqxsdk_2012_0 {

/// Blocks of at least this size are worth asking large pages for.
inline constexpr size_t kPqxLargePageBlock = size_t(4) << 20;

/// Asks for 2 MiB pages over the whole 2 MiB pages of a large buffer not yet touched; errors are
/// ignored (the buffer then keeps small pages).
void KPqxAdviseLargePages(void *pData, size_t pSize);

} // namespace pqxsdk_2012_0
