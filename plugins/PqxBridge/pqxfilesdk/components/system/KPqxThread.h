#pragma once
/// \file KPqxThread.h
/// A worker thread that runs one function with one argument. Started suspended, it waits at a
/// start gate until resumed. A running thread is never terminated: `Kill` waits for its end.

#include <memory>
#include <thread>

namespace pqxsdk_2012_0 {

class KPqxThread
{
public:
    using Function = void (*)(void *pArgument);

    KPqxThread() = default;
    KPqxThread(const KPqxThread &) = delete;
    KPqxThread &operator=(const KPqxThread &) = delete;
    /// Kills the thread (see `Kill`).
    ~KPqxThread();

    /// Starts a thread that runs the function on the argument, held at the start gate when
    /// asked to stay suspended. False without a function or while a thread is held.
    bool Start(Function pFunction, void *pArgument, bool pSuspended = false);
    /// Opens the start gate; false when no thread waits at it.
    bool Resume();
    /// Waits without time-out for the thread to end; false without a thread.
    bool Wait();
    /// Releases the thread: one that never left the start gate does not run its function, one
    /// that runs is waited for. True when a thread was released.
    bool Kill();
    bool HasHandle() const { return mThread.joinable(); }

private:
    struct Gate;

    std::thread mThread;
    std::shared_ptr<Gate> mGate;
};

} // namespace pqxsdk_2012_0
