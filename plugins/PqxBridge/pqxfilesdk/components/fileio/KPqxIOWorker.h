#pragma once
/// \file KPqxIOWorker.h
/// The worker of a non-blocking import or export: one thread that runs a job on its arguments.
/// The running flag and the result are atomics the worker sets as it ends; the caller polls the
/// flag and takes the result only after joining the thread.

#include "core/memory/KPqxMemory.h"
#include "system/KPqxThread.h"

#include <atomic>

namespace pqxsdk_2012_0 {

template <typename Args>
class KPqxIOWorker
{
public:
    using Job = bool (*)(const Args &pArgs);

    KPqxIOWorker() = default;
    KPqxIOWorker(const KPqxIOWorker &) = delete;
    KPqxIOWorker &operator=(const KPqxIOWorker &) = delete;
    ~KPqxIOWorker() { Release(); }

    /// Joins a worker still held, then starts the job on a copy of the arguments; false when
    /// the thread or the copy could not be had.
    bool Start(const Args &pArgs, Job pJob)
    {
        Release();
        mArgs = KPqxNew<Args>(pArgs);
        mThread = KPqxNew<KPqxThread>();
        if (!mArgs || !mThread) {
            Release();
            return false;
        }
        mJob = pJob;
        mRunning = true;
        mResult = false;
        if (!mThread->Start(&KPqxIOWorker::Run, this)) {
            Release();
            return false;
        }
        return true;
    }

    /// True while the job runs. Once it ended, the first call joins the thread, sets the
    /// result and answers false; without a worker false, the result left alone.
    bool IsRunning(bool &outResult)
    {
        if (mRunning)
            return true;
        if (!mThread)
            return false;
        mThread->Wait();
        const bool lResult = mResult;
        Release();
        outResult = lResult;
        return false;
    }

    /// Waits without time-out for a running job and frees the thread and the arguments.
    void Release()
    {
        if (mThread) {
            mThread->Wait();
            mThread->Kill();
            KPqxDelete(mThread);
            mThread = nullptr;
        }
        KPqxDelete(mArgs);
        mArgs = nullptr;
        mRunning = false;
        mResult = false;
    }

    bool IsHeld() const { return mThread != nullptr; }

private:
    static void Run(void *pWorker)
    {
        auto *lWorker = static_cast<KPqxIOWorker *>(pWorker);
        lWorker->mResult = lWorker->mJob(*lWorker->mArgs);
        lWorker->mRunning = false;
    }

    KPqxThread *mThread = nullptr;
    Args *mArgs = nullptr;
    Job mJob = nullptr;
    std::atomic<bool> mResult{false};
    std::atomic<bool> mRunning{false};
};

} // namespace pqxsdk_2012_0
