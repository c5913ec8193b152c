/*
 * Moves ownership of the callback list from the Thread object to a heap record and on to the new
 * system thread, so a list has one owner at a time. `start` builds the record and clears the
 * object's pointer before launching; `VxThreadBody` then frees the record, or `start` does when no
 * thread came up. The destructor frees only a list that was never handed over.
 */
#include "iff/VLIB/vxThread.h"

#include "iff/VLIB/vxSystemErrorText.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace pqxsdk_2012_0 {
namespace vxUtil {

namespace {

std::atomic<int> gVxRefusedStart{0};

/// What the new thread takes over.
struct VxThreadArguments
{
    Thread::Function mFunction;
    void *mUserData;
    CallbackList *mCallbacks;

    ~VxThreadArguments()
    {
        if (mCallbacks) {
            disconnectAll(*mCallbacks);
            delete mCallbacks;
        }
    }
};

void VxThreadBody(VxThreadArguments *pArguments)
{
    // Taking ownership first frees the record and its callback list on return, after the function
    // or the callbacks have run.
    const std::unique_ptr<VxThreadArguments> lArguments(pArguments);
    if (lArguments->mFunction)
        lArguments->mFunction(lArguments->mUserData);
    else if (lArguments->mCallbacks)
        call(*lArguments->mCallbacks, nullptr, nullptr, nullptr);
}

} // namespace

struct Thread::State
{
    Function mFunction = nullptr;
    void *mUserData = nullptr;
    CallbackList *mCallbacks = nullptr;
    bool mRunning = false;
    std::thread mHandle;
};

Thread::Thread(Function pFunction, void *pUserData) : mState(std::make_unique<State>())
{
    mState->mFunction = pFunction;
    mState->mUserData = pUserData;
    mState->mCallbacks = new CallbackList{nullptr};
}

Thread::~Thread()
{
    // Destroying a std::thread that is still joinable terminates the process, so an unjoined one
    // is detached first.
    if (mState->mHandle.joinable())
        mState->mHandle.detach();
    if (mState->mCallbacks) {
        disconnectAll(*mState->mCallbacks);
        delete mState->mCallbacks;
    }
}

void Thread::start(Error &pStatus)
{
    auto *lArguments = new VxThreadArguments{mState->mFunction, mState->mUserData, mState->mCallbacks};
    // Cleared before the launch, because the new thread may free the list at once.
    mState->mCallbacks = nullptr;
    int lRefused = gVxRefusedStart.load();
    if (lRefused == 0) {
        try {
            mState->mHandle = std::thread(&VxThreadBody, lArguments);
            mState->mRunning = true;
            pStatus = Error();
            return;
        } catch (const std::system_error &lError) {
            lRefused = lError.code().value();
        }
    }
    // No thread took the record, so it is freed here together with the callback list.
    delete lArguments;
    pStatus = Error(1, u"_beginthread() failed: %S", Win32ErrorText(static_cast<uint32_t>(lRefused)).cStr());
}

void Thread::wait()
{
    if (mState->mHandle.joinable())
        mState->mHandle.join();
}

bool Thread::running() const
{
    return mState->mRunning;
}

CallbackList &Thread::callbacks()
{
    if (!mState->mCallbacks)
        mState->mCallbacks = new CallbackList{nullptr};
    return *mState->mCallbacks;
}

void Thread::refuseStarts(int pErrorNumber)
{
    gVxRefusedStart = pErrorNumber;
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
