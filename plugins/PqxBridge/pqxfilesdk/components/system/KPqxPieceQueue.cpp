#include "system/KPqxPieceQueue.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>

namespace pqxsdk_2012_0 {

KPqxPieceQueue &KPqxPieceQueue::Process()
{
    static KPqxPieceQueue *s_pQueue = new KPqxPieceQueue;
    return *s_pQueue;
}

void KPqxPieceQueue::RunJob(Job &pJob)
{
    bool lQueued = false;
    if (pJob.mCount > 1) {
        std::lock_guard<std::mutex> lLock(mMutex);
        try {
            mJobs.push_back(&pJob);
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
        Job *lJob = mJobs.front();
        const int lPiece = lJob->mNext++;
        if (lJob->mNext == lJob->mCount)
            Unlist(lJob);
        --mIdle;
        lLock.unlock();
        lJob->mCall(lJob->mContext, lPiece);
        lLock.lock();
        ++mIdle;
        // The job lives until its caller sees every piece finished.
        if (++lJob->mFinished == lJob->mCount)
            lJob->mDone.notify_all();
    }
}

} // namespace pqxsdk_2012_0
