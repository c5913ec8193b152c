#pragma once
/// \file KPqxArrayArena.h
/// Memory for the large arrays a block's values decode (inflated or byte-swapped copies), taken
/// from a few large chunks that live as long as the block. Fresh memory costs a page fault per
/// small page, more than decoding into it; chunks of several MiB are asked for 2 MiB pages, so
/// a block of many large arrays pays a few hundred faults instead of tens of thousands, and
/// frees a few blocks instead of one per array.
///
/// Chunks grow with what the block has taken (a block of one array takes about that array's
/// size); room is never given back singly, except the last taken (a decode that failed).
/// While the SDK's memory handlers are the C library's, chunks are mapped through the
/// process-wide `KPqxChunkCache` and go back to it when the arena ends (see its header for when
/// idle chunks return to the system), so that the arrays of the next block land on pages
/// already mapped; with a host's handlers installed they are that host's blocks, allocated and
/// released as any other.

#include "core/memory/KPqxMemory.h"

#include <cstddef>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KPQX_ARENA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KPQX_ARENA_UNDER_ASAN 1
#endif
#endif

namespace pqxsdk_2012_0 {

class KPqxArrayArena
{
public:
    /// Arrays below this size are left to the heap, whose reused blocks are already mapped.
    static constexpr size_t kMinArraySize = size_t(256) << 10;
    /// The largest chunk made for smaller arrays; a larger array gets a chunk of its own size.
    static constexpr size_t kMaxChunkSize = size_t(64) << 20;
    /// Every array starts on a boundary of this many bytes.
    static constexpr size_t kAlignment = 64;
#ifdef KPQX_ARENA_UNDER_ASAN
    /// Under AddressSanitizer chunks stay heap blocks, whose ends it guards: a mapping may lie
    /// right before another one, and a decode running past its chunk would go unseen.
    static constexpr bool kMapsChunks = false;
#else
    /// Whether chunks come from the chunk cache while the handlers are the C library's.
    static constexpr bool kMapsChunks = true;
#endif

    KPqxArrayArena() = default;
    ~KPqxArrayArena();
    KPqxArrayArena(const KPqxArrayArena &) = delete;
    KPqxArrayArena &operator=(const KPqxArrayArena &) = delete;

    /// Room for the size, aligned, valid until the arena ends; null when memory runs out.
    unsigned char *Take(size_t pSize);
    /// Gives back the room last taken when it is the one given (a decode that failed); any other
    /// room stays taken.
    void GiveBack(const unsigned char *pData);
    /// The bytes of all chunks (tests).
    size_t GetReserved() const { return mReserved; }

private:
    struct Chunk
    {
        void *mBlock = nullptr;
        size_t mBytes = 0;
        /// From the chunk cache, rather than a block of the memory handlers.
        bool mMapped = false;
    };
    static void Release(const Chunk &pChunk);

    std::vector<Chunk> mChunks;
    unsigned char *mNext = nullptr;
    unsigned char *mEnd = nullptr;
    unsigned char *mLast = nullptr;
    /// The first room of the newest chunk.
    unsigned char *mChunkStart = nullptr;
    size_t mTaken = 0;
    size_t mReserved = 0;
};

#undef KPQX_ARENA_UNDER_ASAN

} // namespace pqxsdk_2012_0
