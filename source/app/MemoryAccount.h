#pragma once
// The process-wide count of registered bytes and the memory limit it is held to.
// Both are plain 64-bit counters, safe from any thread; they work before anything else exists.

#include <cstdint>

namespace kalvex::detail {

/// Adds the signed delta when total + delta, taken as unsigned, stays within the limit.
bool AddMemoryBlock(int64_t iDelta);
uint64_t RegisteredMemoryTotal();
uint64_t MemoryLimit();
void SetMemoryLimit(uint64_t iLimit);
/// Parses a decimal number followed by k, m or g (either case); false leaves the limit alone.
bool SetMemoryLimitFromText(const char *pText);
/// The smaller of the physical memory the system reports available and limit − total.
uint64_t AvailableMemory();

} // namespace kalvex::detail
