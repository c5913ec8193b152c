#pragma once
/// \file KPqxChunkCache.h
/// Large chunks of memory mapped straight from the system, and a bounded cache of the chunks
/// given back, so that the next large buffers reuse pages already mapped instead of faulting
/// in fresh ones (a fresh page costs the system zeroing it, often more than filling it).
///
/// The release rule: an idle chunk is marked free to the system (`MADV_FREE`), so that under
/// memory pressure the system takes its pages back without asking, while pages it has not
/// taken are reused without a fault (their bytes are then whatever they were; a chunk never
/// promises zeroes). The idle chunks together hold at most the cap (the smaller of 1 GiB and an
/// eighth of the physical memory for the process-wide cache); giving back a chunk beyond it
/// unmaps the chunks idle longest first, and a chunk larger than the cap is unmapped at once.
/// A chunk idle for more than `kMaxIdleSeconds` is unmapped at the next take or give back.
/// `Empty` unmaps every idle chunk: the last SDK manager to end calls it for the process-wide
/// cache, and so does the end of the program (or the unloading of the library).
///
/// Chunks bypass the memory handlers of KPqxMemory.h: they are no SDK blocks, and callers use
/// them only while the plain handlers are the C library's (`KPqxMemUsesLibraryHeap`), which
/// hand blocks of this size to the same system mappings anyway. Every member may be called from
/// any thread.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace pqxsdk_2012_0 {

class KPqxChunkCache
{
public:
    /// The most chunks kept idle at once.
    static constexpr int kMaxIdleChunks = 64;
    /// An idle chunk older than this is unmapped at the next call.
    static constexpr int64_t kMaxIdleSeconds = 10;
    /// Chunks of at least this size start on a 2 MiB boundary and are asked for 2 MiB pages.
    static constexpr size_t kLargePageChunk = size_t(4) << 20;
    /// A fresh chunk of at least this size has its pages mapped in before it is handed out, by
    /// at most `kPopulateThreads` threads at once (the caller's among them).
    static constexpr size_t kPopulateChunk = size_t(16) << 20;
    static constexpr size_t kPopulateThreads = 4;

    /// A cache keeping at most the given bytes idle; 0 means the process default described
    /// above, read from the system at the first call.
    constexpr explicit KPqxChunkCache(size_t pCap = 0)
        : mCap(pCap)
    {
    }
    KPqxChunkCache(const KPqxChunkCache &) = delete;
    KPqxChunkCache &operator=(const KPqxChunkCache &) = delete;
    /// Unmaps the idle chunks; chunks given back later are unmapped at once.
    ~KPqxChunkCache();

    /// The process-wide cache.
    static KPqxChunkCache &Process();

    /// A chunk of at least the size, aligned to a page (to 2 MiB from `kLargePageChunk` on):
    /// the smallest idle chunk that fits and is at most twice the size, else a new mapping
    /// (whose pages are mapped in at once from `kPopulateChunk` on).
    /// Its size is stored in outBytes. Null (and 0) for a size of 0 or when memory runs out.
    void *Take(size_t pSize, size_t &outBytes);
    /// Gives back a chunk of this cache's `Take` with the size it reported.
    void GiveBack(void *pChunk, size_t pBytes);
    /// Unmaps every idle chunk.
    void Empty();
    /// Empties the cache for good: chunks given back from then on are unmapped at once.
    void Close();

    /// The bytes and number of idle chunks, and the cap.
    size_t GetIdleBytes() const;
    int GetIdleCount() const;
    size_t GetCap() const;

private:
    struct Idle
    {
        void *mChunk;
        size_t mBytes;
        int64_t mSince;
    };
    /// Moves the chunks idle too long, or beyond the cap for pIncoming more bytes, to outDrop
    /// (at most kMaxIdleChunks) and answers how many; the lock is held.
    int TakeExpired(int64_t pNow, size_t pIncoming, Idle *outDrop);
    size_t CapLocked() const;

    mutable std::mutex mLock;
    mutable size_t mCap;
    Idle mIdle[kMaxIdleChunks] = {};
    int mIdleCount = 0;
    size_t mIdleBytes = 0;
    bool mClosed = false;
};

} // namespace pqxsdk_2012_0
