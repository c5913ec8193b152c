/*
 * Runs a job's pieces on the calling thread and on detached helpers that share one list of jobs.
 * RunJob lists the caller's job, sorted by place, then takes pieces from it in a loop, while
 * helpers in Help take theirs from the front job. One mutex guards the list, the helper counts and
 * the jobs' counters, and is released while a piece runs. The caller returns only after the last
 * piece has finished.
 */
#include "system/KPqxPieceQueue.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>

namespace pqxsdk_2012_0 {

KPqxPieceQueue &KPqxPieceQueue::Process()
{
    static KPqxPieceQueue *s_pQueue = new KPqxPieceQueue;
    return *s_pQueue;
}

namespace {

// Place 0 means none is set and 1 is kFirst, so the counter starts past both, at 2.
std::atomic<uint64_t> s_iNextOrder{KPqxPieceQueue::kFirst + 1};
/// The place of the jobs this thread lists; 0: each its own, when it is listed.
thread_local uint64_t t_iOrder = 0;

} // namespace

uint64_t KPqxPieceQueue::NewOrder()
{
    return s_iNextOrder.fetch_add(1, std::memory_order_relaxed);
}

KPqxPieceQueue::OrderScope::OrderScope(uint64_t pOrder)
    : mPrevious(t_iOrder)
{
    t_iOrder = pOrder;
}

KPqxPieceQueue::OrderScope::~OrderScope()
{
    t_iOrder = mPrevious;
}

void KPqxPieceQueue::RunJob(Job &pJob)
{
    bool lQueued = false;
    if (pJob.mCount > 1) {
        pJob.mOrder = t_iOrder ? t_iOrder : NewOrder();
        std::lock_guard<std::mutex> lLock(mMutex);
        try {
            // After every job of an earlier or the same place.
            const auto lAfter = std::upper_bound(mJobs.begin(), mJobs.end(), pJob.mOrder,
                                                 [](uint64_t pOrder, const Job *pListed) { return pOrder < pListed->mOrder; });
            mJobs.insert(lAfter, &pJob);
            // Set before helpers start, so a throw from there still leaves the job to be unlisted;
            // if the insert throws, the caller runs every piece alone.
            lQueued = true;
            StartHelpers(pJob.mCount - 1);
        } catch (...) {
        }
    }
    if (lQueued)
        mWork.notify_all();
    // The caller takes its own pieces until none is left to take.
    for (;;) {
        int lPiece = -1;
        {
            std::lock_guard<std::mutex> lLock(mMutex);
            if (pJob.mNext < pJob.mCount)
                lPiece = pJob.mNext++;
            if (lQueued && pJob.mNext == pJob.mCount)
                Unlist(&pJob);
        }
        if (lPiece < 0)
            break;
        pJob.mCall(pJob.mContext, lPiece);
        std::lock_guard<std::mutex> lLock(mMutex);
        ++pJob.mFinished;
    }
    std::unique_lock<std::mutex> lLock(mMutex);
    pJob.mDone.wait(lLock, [&pJob] { return pJob.mFinished == pJob.mCount; });
}

void KPqxPieceQueue::StartHelpers(int pWanted)
{
    const int lMost = int(std::max(1u, std::thread::hardware_concurrency())) - 1;
    // With 8 cores, 3 helpers of which 1 is idle, and 4 wanted, the target is min(7, 3 + 3) = 6,
    // so three more start.
    const int lTarget = std::min(lMost, mIdle >= pWanted ? mHelpers : mHelpers + (pWanted - mIdle));
    while (mHelpers < lTarget) {
        try {
            std::thread(&KPqxPieceQueue::Help, this).detach();
        } catch (const std::system_error &) {
            break;
        }
        ++mHelpers;
        ++mIdle;
    }
}

void KPqxPieceQueue::Unlist(Job *pJob)
{
    for (size_t i = 0; i < mJobs.size(); ++i)
        if (mJobs[i] == pJob) {
            mJobs.erase(mJobs.begin() + std::ptrdiff_t(i));
            return;
        }
}

void KPqxPieceQueue::Help()
{
    std::unique_lock<std::mutex> lLock(mMutex);
    for (;;) {
        mWork.wait(lLock, [this] { return !mJobs.empty(); });
        // The front job has a piece left, because whoever takes a job's last piece unlists it
        // under the same lock.
        Job *lJob = mJobs.front();
        const int lPiece = lJob->mNext++;
        if (lJob->mNext == lJob->mCount)
            Unlist(lJob);
        --mIdle;
        lLock.unlock();
        lJob->mCall(lJob->mContext, lPiece);
        // Counting and notifying stay under the lock, so the caller cannot return and end the job,
        // with its mDone, in between.
        lLock.lock();
        ++mIdle;
        // The job lives until its caller sees every piece finished.
        if (++lJob->mFinished == lJob->mCount)
            lJob->mDone.notify_all();
    }
}

} // namespace pqxsdk_2012_0
