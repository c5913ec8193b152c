/*
 * Replaces the plain global new and delete with malloc and free, adding one to a shared counter at
 * each request. A test reads AllocationCount before and after a piece of code and compares the
 * two. With KALVEX_NO_ALLOCATION_HOOK defined the operators stay as they are and the count remains
 * 0, so AllocationCountAvailable has to be asked first.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made by other files' static initializers are counted
// correctly too.
std::atomic<std::size_t> s_iAllocations{0};

} // namespace

#ifndef KALVEX_NO_ALLOCATION_HOOK
namespace {

void *Allocate(std::size_t iSize)
{
    // Relaxed order still loses no increment; it only gives no ordering for other data. Requests
    // that then fail are counted as well.
    s_iAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
    // one byte.
    if (void *pMemory = std::malloc(iSize ? iSize : 1))
        return pMemory;
    throw std::bad_alloc();
}

void *AllocateNoThrow(std::size_t iSize) noexcept
{
    s_iAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(iSize ? iSize : 1);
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

bool AllocationCountAvailable()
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

} // namespace kalvex::test
