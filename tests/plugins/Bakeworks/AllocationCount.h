#pragma once
// Counts the calls of the global allocation functions in this test program, so that a test
// can show that a piece of code allocates nothing.

#include <cstddef>

namespace kalvex::test {

/// Whether the count works in this build (the thread sanitizer's run time owns the
/// allocation functions, so nothing can be counted there).
bool AllocationCountAvailable();
/// The number of allocations made so far by every thread of the program.
std::size_t AllocationCount();

} // namespace kalvex::test
