/*
 * Routes the plain allocation operators through one function that counts each request and can make
 * a chosen one throw. The nothrow forms go through it too and turn the exception into null, so
 * they are counted and can fail alike. Tests arm and query it through shared atomics, so requests
 * from all threads count.
 */
#include "AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant initialisation makes these usable by allocations that run before main.
std::atomic<std::size_t> s_iAllocations{0};
std::atomic<std::size_t> s_iFailingSize{0};
std::atomic<int> s_iLeft{0};
std::atomic<bool> s_bFailed{false};

} // namespace

#ifndef KALVEX_NO_ALLOCATION_HOOK
namespace {

void *Allocate(std::size_t iSize)
{
    s_iAllocations.fetch_add(1, std::memory_order_relaxed);
    // Only requests of the chosen size use up the count. With a count of 2, the first lowers it to
    // 1 and succeeds, the second sees 1 and throws, and later ones find 0 and succeed.
    if (iSize == s_iFailingSize.load(std::memory_order_relaxed) && s_iLeft.load(std::memory_order_relaxed) > 0 &&
        s_iLeft.fetch_sub(1) == 1)
    {
        s_bFailed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void *pMemory = std::malloc(iSize ? iSize : 1))
        return pMemory;
    throw std::bad_alloc();
}

void *AllocateNoThrow(std::size_t iSize) noexcept
{
    try
    {
        return Allocate(iSize);
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

} // namespace

// Every plain form is replaced together, so that memory taken by one form is always given
// back by the matching one (the sanitizers check the pairing).
void *operator new(std::size_t iSize)
{
    return Allocate(iSize);
}
void *operator new[](std::size_t iSize)
{
    return Allocate(iSize);
}
void *operator new(std::size_t iSize, const std::nothrow_t &) noexcept
{
    return AllocateNoThrow(iSize);
}
void *operator new[](std::size_t iSize, const std::nothrow_t &) noexcept
{
    return AllocateNoThrow(iSize);
}
void operator delete(void *pMemory) noexcept
{
    std::free(pMemory);
}
void operator delete[](void *pMemory) noexcept
{
    std::free(pMemory);
}
void operator delete(void *pMemory, std::size_t) noexcept
{
    std::free(pMemory);
}
void operator delete[](void *pMemory, std::size_t) noexcept
{
    std::free(pMemory);
}
void operator delete(void *pMemory, const std::nothrow_t &) noexcept
{
    std::free(pMemory);
}
void operator delete[](void *pMemory, const std::nothrow_t &) noexcept
{
    std::free(pMemory);
}
#endif

namespace kalvex::test {

bool AllocationHookAvailable()
{
#ifndef KALVEX_NO_ALLOCATION_HOOK
    return true;
#else
    return false;
#endif
}

std::size_t AllocationCount()
{
    return s_iAllocations.load(std::memory_order_relaxed);
}

void FailAllocation(std::size_t iSize, int iNth)
{
    s_bFailed = false;
    s_iLeft = iNth;
    s_iFailingSize = iSize;
}

bool AllocationFailed()
{
    return s_bFailed;
}

} // namespace kalvex::test
