#pragma once
/// \file KPqxRecordPool.h
/// Records of one size for what is made and ended by the thousand (object records, property
/// pages): chunks of SDK memory hold 64 records each, a freed record serves the next request
/// from its chunk, and a chunk goes back to SDK memory with its last record, so a pool whose
/// records are all freed holds no memory. Freeing a record costs a few stores instead of the
/// heap's work for every block. A pool takes its own short lock and needs no destruction, so
/// it can be a constant-initialised static used from any thread at any time.

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace pqxsdk_2012_0 {

class KPqxRecordPool
{
public:
    static constexpr int kRecordsPerChunk = 64;

    /// Records of at most the size, aligned for 8 bytes.
    explicit constexpr KPqxRecordPool(size_t pRecordSize)
        : mStride((sizeof(void *) + pRecordSize + 7) / 8 * 8)
    {
    }
    KPqxRecordPool(const KPqxRecordPool &) = delete;
    KPqxRecordPool &operator=(const KPqxRecordPool &) = delete;

    /// A record, or null when it needs a new chunk and SDK memory has none.
    void *Allocate();
    /// Gives the record back to its chunk; null does nothing.
    void Free(void *pRecord);
    /// The size of the SDK block that each chunk is.
    size_t GetChunkBytes() const;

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

private:
    struct Chunk;
    void Lock();
    void Unlock();
    void Unlink(Chunk *pChunk);

    size_t mStride;
    /// The chunks with a free record, most recently freed into first.
    Chunk *mPartial = nullptr;
    std::atomic_flag mLock = ATOMIC_FLAG_INIT;
};

} // namespace pqxsdk_2012_0
