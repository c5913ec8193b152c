#pragma once
// Large blocks kept after their array let them go, for the next array that overwrites its
// whole block anyway (a file load). Memory the process has just given back is slow to get
// again: the system must find, map and clear fresh pages, and under a hypervisor that
// reclaims freed guest memory each of them also faults on the host. A kept block is handed
// out as it is, with whatever bytes it held.
//
// Kept blocks are advised as free to the system (MADV_FREE): under memory pressure the
// system may take their pages without asking, so keeping them never causes an out-of-memory
// failure; taken pages simply come back cleared when touched. At most 64 blocks and
// s_iMaxKeptBytes (or an eighth of the physical memory, whichever is less) stay kept, oldest
// released first, and kept bytes together with the registered ones stay within the memory
// limit.
// Thread-safety: every function is safe from any thread (arrays are freed by OpenMP workers
// too).

#include <cstddef>
#include <cstdint>

namespace kalvex::detail {

/// Returns a block's memory to the system; `KeptBlocks` calls it for the blocks it releases.
using BlockRelease = void (*)(void *pMemory, size_t iBytes);

class KeptBlocks
{
public:
    static constexpr uint64_t s_iMaxKeptBytes = uint64_t(1) << 30;

    /// A kept block of at least iBytes and at most a quarter more (the smallest such), or null.
    static void *Take(size_t iBytes);
    /// Keeps the block when the cap and the memory limit leave room for it, releasing the
    /// oldest kept blocks through fRelease to make that room; false when it is not kept (the
    /// caller releases it).
    static bool Keep(void *pMemory, size_t iBytes, BlockRelease fRelease);
    /// Releases kept blocks through fRelease, oldest first, until at most iBytes stay kept.
    static void ReleaseDownTo(uint64_t iBytes, BlockRelease fRelease);
    static uint64_t KeptBytes();
};

} // namespace kalvex::detail
