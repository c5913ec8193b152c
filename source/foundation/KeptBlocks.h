#pragma once
// Large blocks kept after their array let them go, for the next array that overwrites its
// whole block anyway (a file load). Memory the process has just given back is slow to get
// again: the system must find, map and clear fresh pages, and under a hypervisor that
// reclaims freed guest memory each of them also faults on the host. A kept block is handed
// out as it is, with whatever bytes it held.
//
// This class holds the policy only, on addresses and sizes it is given; it never touches the
// memory. The block allocator (Block.cpp) advises kept blocks as free to the system, so that
// under memory pressure the system may take their pages without asking (keeping them never
// causes an out-of-memory failure), and gives each call the most it may keep: a cap and what
// the memory limit leaves beside the registered bytes.
// Every size is a block's own size as its allocation recorded it, so whether a block fits a
// request never depends on where or how the system placed it.
// Thread-safety: every member is safe from any thread (arrays are freed by OpenMP workers too).

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace kalvex::detail {

/// A block's address and its own size in bytes.
struct KeptBlock
{
    void *m_pMemory = nullptr;
    size_t m_iBytes = 0;
    /// Its pages were mapped when it was kept: handed out again it costs no fresh pages.
    bool m_bMapped = true;
};

class KeptBlocks
{
public:
    static constexpr size_t s_iMaxBlocks = 64;

    /// Returns a block's memory to the system.
    using Release = void (*)(void *pMemory, size_t iBytes);
    /// Fresh memory of exactly iBytes, or null when the system has none.
    using FreshMemory = void *(*)(size_t iBytes);

    /// Constant-initialisable: the process-wide set must work for arrays that static objects
    /// free at exit, and keeping a block never allocates.
    constexpr explicit KeptBlocks(Release fRelease) : m_fRelease(fRelease) {}
    KeptBlocks(const KeptBlocks &) = delete;
    KeptBlocks &operator=(const KeptBlocks &) = delete;

    /// Memory for a block of iBytes and the size it has. With bOverwrite (the caller writes
    /// every byte before it reads one) the smallest kept block of iBytes up to a quarter more,
    /// when one is kept, a mapped one before one that is not (the oldest of equals); otherwise
    /// fresh memory from fFresh, of iBytes. When fFresh fails,
    /// every kept block is released and fFresh is asked once more: kept blocks are
    /// the first memory to give up. An empty block when there is no memory.
    KeptBlock Allocate(size_t iBytes, bool bOverwrite, FreshMemory fFresh);
    /// Keeps the block when iMostKept leaves room for it, releasing the oldest kept blocks to
    /// make that room (and the oldest one when s_iMaxBlocks are kept); false when it is not
    /// kept, and the caller releases it. bMapped tells whether its pages were mapped (a block
    /// nothing wrote to has none).
    bool Keep(void *pMemory, size_t iBytes, uint64_t iMostKept, bool bMapped = true);
    /// Releases kept blocks, oldest first, until at most iBytes stay kept.
    void ReleaseDownTo(uint64_t iBytes);
    uint64_t KeptBytes();
    size_t BlockCount();

private:
    // Both under the lock.
    KeptBlock TakeFitting(size_t iBytes);
    void ReleaseOldest(uint64_t iBytes);
    void ReleaseFirst();
    void Remove(size_t iIndex);

    std::mutex m_cMutex;
    KeptBlock m_aBlocks[s_iMaxBlocks] = {}; // oldest first
    size_t m_iBlockCount = 0;
    uint64_t m_iKeptBytes = 0;
    Release m_fRelease;
};

/// The blocks the process's large-block allocator keeps.
KeptBlocks &ProcessKeptBlocks();

} // namespace kalvex::detail
