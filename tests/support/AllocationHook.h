#pragma once
// The global allocation functions of a test program, replaced so that tests can count the
// allocations a piece of code makes and make one chosen allocation fail. A program that
// compiles AllocationHook.cpp gets the replacement; KALVEX_NO_ALLOCATION_HOOK (thread
// sanitizer builds, whose run time owns these functions) leaves them alone.

#include <cstddef>

namespace kalvex::test {

/// Whether the replacement is in place (false in thread sanitizer builds).
bool AllocationHookAvailable();
/// The number of allocations made so far by every thread of the program.
std::size_t AllocationCount();
/// From now on the iNth allocation (from 1) of exactly iSize bytes throws std::bad_alloc;
/// (0, 0) stops failing.
void FailAllocation(std::size_t iSize, int iNth);
/// Whether the chosen allocation was reached (and failed) since the last `FailAllocation`.
bool AllocationFailed();

} // namespace kalvex::test
