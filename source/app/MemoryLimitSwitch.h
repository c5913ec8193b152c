#pragma once
// The start-up switch `limitmemory`: the application's memory limit, handed to the memory
// account that every `Block` asks (foundation/MemoryAccount.h).

namespace kalvex::detail {

/// Parses a decimal number followed by k, m or g (either case) and sets the limit to it;
/// false leaves the limit alone.
bool SetMemoryLimitFromText(const char *pText);

} // namespace kalvex::detail
