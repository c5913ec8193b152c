/*
 * Forwards to the free functions of the allocation hook; the object holds no state itself, so
 * nested instances share one setting.
 */
#include "FailingAllocation.h"

#include "support/AllocationHook.h"

namespace kalvex::test {

bool FailingAllocation::Available()
{
    return AllocationHookAvailable();
}

FailingAllocation::FailingAllocation(std::size_t iSize, int iNth)
{
    FailAllocation(iSize, iNth);
}

FailingAllocation::~FailingAllocation()
{
    FailAllocation(0, 0);
}

bool FailingAllocation::Failed() const
{
    return AllocationFailed();
}

} // namespace kalvex::test
