#pragma once
/// \file KPqxArraysAhead.h
/// Large compressed arrays of a block and of its nested blocks, inflating on threads of their
/// own while the reading of the block goes on: the arrays of a mesh (points, polygon corners,
/// the layer elements' values and indices) inflate at once instead of one pair after the
/// other. The block that started them owns them and waits for every one before it is emptied.
///
/// A nested block's arrays are inflated from a copy of that block read ahead; when the reading
/// enters the block, each array whose stored bytes are the same as the copy's is handed to the
/// block's values as decoded, the others are left to be decoded (or refused) as before. An
/// array whose inflating failed is never handed over, so every read answers what it answered
/// without the threads.

#include "fileio/KPqxFieldValues.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFieldBlock;

class KPqxArraysAhead
{
public:
    /// The most arrays inflating at once.
    static constexpr int kMaxJobs = 8;

    KPqxArraysAhead() = default;
    /// Waits for every array still inflating.
    ~KPqxArraysAhead();
    KPqxArraysAhead(const KPqxArraysAhead &) = delete;
    KPqxArraysAhead &operator=(const KPqxArraysAhead &) = delete;

    /// Whether another array may start.
    bool HasRoom() const { return int(mJobs.size()) < kMaxJobs; }
    /// Starts inflating a prepared array of the instance of the field, in the nested block that
    /// starts there (0: the owning block's own field), on a thread of its own, or here when
    /// none can be started. False, with nothing started, when memory runs out (the caller then
    /// still owns the array's room). The arrays own rooms of their own go with the values that
    /// keep them, or are freed here.
    bool Start(uint32_t pNestedStart, std::string_view pField, int pInstance, const KPqxFieldValues::ArrayAhead &pAhead);
    /// Keeps a nested block read ahead, whose bytes the arrays started from it inflate from:
    /// the block, or null (the block ended) when memory runs out.
    KPqxFieldBlock *Keep(std::unique_ptr<KPqxFieldBlock> pBlock);
    /// Hands the arrays of the block (the nested one at its start, or 0 for the owning block)
    /// to its values, once each has inflated; only the field's when a name is given.
    void HandOver(KPqxFieldBlock &pBlock, uint32_t pNestedStart, const char *pField = nullptr);
    /// Waits for every array still inflating, handing none over.
    void WaitAll();

private:
    struct Job
    {
        uint32_t mNestedStart = 0;
        std::string mField;
        int mInstance = 0;
        KPqxFieldValues::ArrayAhead mAhead;
        std::thread mThread;
        bool mTaken = false;
    };
    static void Wait(Job &pJob);

    /// A deque: threads refer to their jobs, which must not move.
    std::deque<Job> mJobs;
    std::vector<std::unique_ptr<KPqxFieldBlock>> mBlocks;
};

} // namespace pqxsdk_2012_0
