#pragma once
// The log of the registered memory blocks that hold a large share of the registered total.

namespace kalvex {

/// Logs one line per registered memory block whose share of the registered total is at
/// least the fraction: its name and its size in bytes. GUI thread.
void LogMemoryBlocks(double dFraction);

} // namespace kalvex
