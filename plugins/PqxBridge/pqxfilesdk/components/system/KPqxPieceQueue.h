#pragma once
/// \file KPqxPieceQueue.h
/// The process's shared threads for jobs of many small pieces (the pieces of parallel
/// inflates): one set of helper threads, at most one fewer than the cores, runs pieces beside
/// each caller's thread, so that several such jobs at once share the cores instead of each
/// starting threads of its own. A caller runs its own pieces and waits for those the helpers
/// took; helpers take the pieces of the earliest jobs first: by the order of a thread's
/// `OrderScope` when it has one (the order of the work it does, given before the work began),
/// else by the time the job was listed.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxPieceQueue
{
public:
    /// The queue of the process, kept to its end (its helpers wait in it until then).
    static KPqxPieceQueue &Process();

    /// The place before every other: for the work a thread waits on while others run ahead.
    static constexpr uint64_t kFirst = 1;
    /// A place in the order of the jobs, after every one given or listed before.
    static uint64_t NewOrder();
    /// Gives the jobs this thread lists, while it lives, the place given.
    class OrderScope
    {
    public:
        explicit OrderScope(uint64_t pOrder);
        ~OrderScope();
        OrderScope(const OrderScope &) = delete;
        OrderScope &operator=(const OrderScope &) = delete;

    private:
        uint64_t mPrevious;
    };

    /// pRun(i) for i = 0 .. pCount - 1, each exactly once, on this thread and the helpers;
    /// returns when every call has returned. pRun must not throw.
    template <typename Run>
    void RunPieces(int pCount, Run &&pRun)
    {
        if (pCount <= 0)
            return;
        Job lJob;
        lJob.mCount = pCount;
        lJob.mContext = &pRun;
        lJob.mCall = [](void *pContext, int pPiece) { (*static_cast<std::remove_reference_t<Run> *>(pContext))(pPiece); };
        RunJob(lJob);
    }

private:
    struct Job
    {
        int mCount = 0;
        int mNext = 0;
        uint64_t mOrder = 0;
        int mFinished = 0;
        void *mContext = nullptr;
        void (*mCall)(void *, int) = nullptr;
        std::condition_variable mDone;
    };

    KPqxPieceQueue() = default;

    /// Lists the job for the helpers, runs its pieces here until none is left to take, and
    /// waits for those the helpers took.
    void RunJob(Job &pJob);
    /// Helpers up to the pieces waiting, within the cores (under the lock).
    void StartHelpers(int pWanted);
    /// Removes the job from the list, once all its pieces are taken (under the lock).
    void Unlist(Job *pJob);
    void Help();

    std::mutex mMutex;
    std::condition_variable mWork;
    std::vector<Job *> mJobs;
    int mHelpers = 0;
    int mIdle = 0;
};

/// pRun(i) for i = 0 .. pCount - 1 on the process's shared piece threads.
template <typename Run>
void KPqxRunPieces(int pCount, Run &&pRun)
{
    KPqxPieceQueue::Process().RunPieces(pCount, std::forward<Run>(pRun));
}

} // namespace pqxsdk_2012_0
