#pragma once
/// \file KPqxRecordPool.h
/// Records of one size for what is made and ended by the thousand (object records, property
/// pages, the objects of a class and their own records): chunks of SDK memory hold 64 records
/// each (fewer for records so large that 64 would not stay below the heap's limit for blocks
/// it maps from the system one by one), a freed record serves the next request from its chunk, and a chunk goes back to SDK memory with its last record, so a pool whose
/// records are all freed holds no memory. Freeing a record costs a few stores instead of the
/// heap's work for every block. A pool takes its own short lock and needs no destruction, so
/// it can be a constant-initialised static used from any thread at any time.
///
/// While a hold is open (`HoldEmptyChunks`, taken by a batch removal of many objects), a chunk
/// whose last record goes stays with its pool, serving later requests, and the last hold's end
/// gives every chunk still empty back at once, in address order: the heap then merges them in
/// one pass instead of returning memory to the system chunk by chunk.

#include "core/memory/KPqxMemory.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace pqxsdk_2012_0 {

class KPqxRecordPool
{
public:
    static constexpr int kRecordsPerChunk = 64;
    /// The most bytes of records a chunk holds: the heap maps a block of 128 KB or more from
    /// the system on its own, and maps it again after each return, which costs far more than
    /// the records save.
    static constexpr size_t kLargestChunkRecords = 120 * 1024;

    /// Records of at most the size, aligned for 8 bytes.
    explicit constexpr KPqxRecordPool(size_t pRecordSize)
        : mStride((sizeof(void *) + pRecordSize + 7) / 8 * 8)
        , mPerChunk(mStride * kRecordsPerChunk <= kLargestChunkRecords ? kRecordsPerChunk
                    : mStride < kLargestChunkRecords                   ? int(kLargestChunkRecords / mStride)
                                                                       : 1)
    {
    }
    KPqxRecordPool(const KPqxRecordPool &) = delete;
    KPqxRecordPool &operator=(const KPqxRecordPool &) = delete;

    /// A record, or null when it needs a new chunk and SDK memory has none.
    void *Allocate();
    /// Gives the record back to its chunk; null does nothing.
    void Free(void *pRecord);
    /// Opens, on this thread, a span in which freed records are kept aside, chained by chunk,
    /// and given back a chunk at a time, in address order (a batch removal ends many objects in
    /// any order). An allocation gives them back first, so they serve again as before.
    static void DeferFrees();
    /// Closes the span; the last close gives back the records kept aside.
    static void EndDeferFrees();
    /// Gives back the records this thread kept aside.
    static void FreeDeferred();
    /// The size of the SDK block that each chunk is.
    size_t GetChunkBytes() const;

    /// Opens a hold over the empty chunks of every pool, on any thread.
    static void HoldEmptyChunks();
    /// Closes a hold; the last one gives back every chunk still empty.
    static void ReleaseEmptyChunks();

    /// An object in a record: null, with no constructor run, when no record can be had.
    template <typename T, typename... Args>
    T *New(Args &&...pArgs)
    {
        static_assert(alignof(T) <= 8, "records are aligned for 8 bytes");
        void *lRecord = Allocate();
        if (!lRecord)
            return nullptr;
        try {
            return ::new (lRecord) T(std::forward<Args>(pArgs)...);
        } catch (...) {
            Free(lRecord);
            throw;
        }
    }
    /// Ends an object made by `New` of this pool; null does nothing.
    template <typename T>
    void Delete(T *pObject)
    {
        if (!pObject)
            return;
        pObject->~T();
        Free(pObject);
    }

    /// A chunk's header (the pool's own).
    struct Chunk;

    /// Gives back records freed in rising address order (records sorted so, ended one after
    /// another): those of one chunk that follow one another go back together, under one hold
    /// of the pool's lock, rather than each being kept aside by chunk inside a batch. The last
    /// run goes back with the end.
    class RunOfFrees
    {
    public:
        explicit RunOfFrees(KPqxRecordPool &pPool)
            : mPool(pPool)
        {
        }
        RunOfFrees(const RunOfFrees &) = delete;
        RunOfFrees &operator=(const RunOfFrees &) = delete;
        ~RunOfFrees() { GiveBackRun(); }
        /// Frees a record of the pool; null does nothing.
        void Free(void *pRecord);

    private:
        void GiveBackRun();

        KPqxRecordPool &mPool;
        Chunk *mChunk = nullptr;
        void *mHead = nullptr;
        void *mTail = nullptr;
        int mCount = 0;
    };

private:
    void Lock();
    void Unlock();
    void Unlink(Chunk *pChunk);
    /// Gives back a chain of records of one chunk, linked from the head to the tail.
    void GiveBack(Chunk *pChunk, void *pHead, void *pTail, int pCount);
    /// Keeps the record aside; false without room.
    static bool Defer(Chunk *pChunk, void *pRecord);
    /// Gives back the held chunks that are still empty (no hold open).
    static void FreeHeldChunks();

    size_t mStride;
    /// Records per chunk: kRecordsPerChunk, or fewer for large records.
    int mPerChunk;
    /// The chunks with a free record, most recently freed into first.
    Chunk *mPartial = nullptr;
    std::atomic_flag mLock = ATOMIC_FLAG_INIT;
};

/// The largest block a type's pool serves (a chunk holds at least 39 of them).
inline constexpr size_t kPqxLargestPooledBlock = 3072;

/// The pool of the blocks of one type (one per type in the program, made on first use), or
/// null for a type too large or aligned beyond 8 bytes, whose blocks come from SDK memory.
template <typename T>
KPqxRecordPool *KPqxRecordPoolOf()
{
    if constexpr (sizeof(T) <= kPqxLargestPooledBlock && alignof(T) <= 8) {
        static constinit KPqxRecordPool s_cPool(sizeof(T));
        return &s_cPool;
    } else {
        return nullptr;
    }
}

/// An object in a block of its type's pool, or made by `KPqxNew` for a type without pool; null
/// when no block can be had. Records made and ended by the thousand with their owners take
/// this, so that ending them costs no work of the heap's.
template <typename T, typename... Args>
T *KPqxPooledNew(Args &&...pArgs)
{
    if (KPqxRecordPool *lPool = KPqxRecordPoolOf<T>())
        return lPool->New<T>(std::forward<Args>(pArgs)...);
    return KPqxNew<T>(std::forward<Args>(pArgs)...);
}

/// Ends an object made by `KPqxPooledNew` with the same type; null does nothing.
template <typename T>
void KPqxPooledDelete(T *pObject)
{
    if (KPqxRecordPool *lPool = KPqxRecordPoolOf<T>())
        lPool->Delete(pObject);
    else
        KPqxDelete(pObject);
}

} // namespace pqxsdk_2012_0
