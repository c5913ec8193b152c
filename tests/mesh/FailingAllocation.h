#pragma once
// Out-of-memory on demand for the tests of this executable, which replaces the global
// allocation functions: while a FailingAllocation lives, one chosen allocation of an exact
// size throws std::bad_alloc, as a refused allocation would.

#include <cstddef>

namespace kalvex::test {

class FailingAllocation
{
public:
    /// False in builds whose run time owns the allocation functions (the thread sanitizer's),
    /// where nothing can be made to fail.
    static bool Available();
    /// The iNth allocation (from 1) of exactly iSize bytes from now on fails.
    FailingAllocation(std::size_t iSize, int iNth);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation &) = delete;
    FailingAllocation &operator=(const FailingAllocation &) = delete;

    /// Whether the chosen allocation was reached (and failed).
    bool Failed() const;
};

} // namespace kalvex::test
