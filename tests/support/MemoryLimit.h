#pragma once
// A memory limit that lets the block registry accept only a little more while it lives, so
// that tests reach the paths where an allocation is refused.

#include "foundation/MemoryAccount.h"

#include <cstdint>

namespace kalvex::test {

/// Lets the block registry accept only iHeadroom more bytes while it lives; no limit afterwards.
struct MemoryLimitAbove
{
    explicit MemoryLimitAbove(uint64_t iHeadroom) { detail::SetMemoryLimit(detail::RegisteredMemoryTotal() + iHeadroom); }
    ~MemoryLimitAbove() { detail::SetMemoryLimit(~uint64_t(0)); }
    MemoryLimitAbove(const MemoryLimitAbove &) = delete;
    MemoryLimitAbove &operator=(const MemoryLimitAbove &) = delete;
};

} // namespace kalvex::test
