#pragma once
// The process-wide count of registered bytes and the memory limit it is held to: the seam
// that every `Block` asks before it allocates. Both are plain 64-bit counters, safe from any
// thread, constant-initialised so that they work before anything else exists (static
// stores register while the library loads). The application sets the limit from its
// start-up switch (app/MemoryAccount.h).

#include <cstdint>

namespace kalvex::detail {

/// Adds the signed delta when total + delta, taken as unsigned, stays within the limit.
bool AddMemoryBlock(int64_t iDelta);
uint64_t RegisteredMemoryTotal();
uint64_t MemoryLimit();
void SetMemoryLimit(uint64_t iLimit);
/// The smaller of the physical memory the system reports available and limit − total.
uint64_t AvailableMemory();

} // namespace kalvex::detail
