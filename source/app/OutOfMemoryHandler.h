#pragma once
// The diagnosis of a failed allocation: once installed, every `new` that the system cannot
// serve first writes to the log what failed, what the memory looks like and whether the
// memory exists but only in pieces, and then fails as usual with std::bad_alloc.
//
// The allocation size is known because this library supplies the global `operator new`
// (the same malloc loop as the standard library's); a plain new-handler is not told it.
// Thread-safety: any thread. The diagnosis runs on one thread at a time; a failure on another
// thread meanwhile, or inside the diagnosis itself, fails at once without one.

#include <cstddef>

namespace kalvex::detail {

/// The allocator the probes use: plain malloc and free, so that probing never re-enters
/// `operator new`. Replaceable for tests.
struct ProbeAllocator
{
    void *(*m_pAllocate)(size_t);
    void (*m_pRelease)(void *);
};

/// Logs "Memory allocation for <size> failed.", the allocating array's name when one named
/// itself, the full memory status and, when 20 pieces of a twentieth each can all be had,
/// the largest block that can be; then throws std::bad_alloc. When the diagnosis is already
/// running it throws at once and writes nothing.
[[noreturn]] void OutOfMemoryHandler(size_t iSize);
/// Makes every later failed `new` run `OutOfMemoryHandler`. Stays for the process's life.
void InstallOutOfMemoryHandler();
bool IsOutOfMemoryHandlerInstalled();
/// Installs a probe allocator and returns the previous one.
ProbeAllocator SetProbeAllocator(ProbeAllocator cAllocator);

} // namespace kalvex::detail
