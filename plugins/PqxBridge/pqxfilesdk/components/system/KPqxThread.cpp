#include "system/KPqxThread.h"

#include <condition_variable>
#include <mutex>

namespace pqxsdk_2012_0 {

struct KPqxThread::Gate
{
    std::mutex mLock;
    std::condition_variable mOpened;
    bool mOpen = false;
    bool mCancelled = false;
};

KPqxThread::~KPqxThread()
{
    Kill();
}

bool KPqxThread::Start(Function pFunction, void *pArgument, bool pSuspended)
{
    if (!pFunction || mThread.joinable())
        return false;
    auto lGate = std::make_shared<Gate>();
    lGate->mOpen = !pSuspended;
    mThread = std::thread([lGate, pFunction, pArgument] {
        {
            std::unique_lock lGuard(lGate->mLock);
            lGate->mOpened.wait(lGuard, [&] { return lGate->mOpen || lGate->mCancelled; });
            if (lGate->mCancelled)
                return;
        }
        pFunction(pArgument);
    });
    mGate = std::move(lGate);
    return true;
}

bool KPqxThread::Resume()
{
    if (!mGate)
        return false;
    {
        const std::lock_guard lGuard(mGate->mLock);
        if (mGate->mOpen || mGate->mCancelled)
            return false;
        mGate->mOpen = true;
    }
    mGate->mOpened.notify_all();
    return true;
}

bool KPqxThread::Wait()
{
    if (!mThread.joinable())
        return false;
    mThread.join();
    mGate.reset();
    return true;
}

bool KPqxThread::Kill()
{
    if (!mThread.joinable())
        return false;
    {
        const std::lock_guard lGuard(mGate->mLock);
        if (!mGate->mOpen)
            mGate->mCancelled = true;
    }
    mGate->mOpened.notify_all();
    return Wait();
}

} // namespace pqxsdk_2012_0
