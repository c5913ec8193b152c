#pragma once
/// \file vxThread.h
/// `vxUtil::Thread`: a system thread that runs a thread function with its user data, or, when
/// it has none, calls its callback list once, then empties and frees the list.
///
/// `start` hands the function, the data and the list to the new thread. `wait` joins a started
/// thread; a thread nobody waited for is let go by the destructor, which does not wait: its
/// owner makes the body end through their shared state.

#include "iff/VLIB/vxCallbackList.h"
#include "iff/VLIB/vxError.h"

#include <memory>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class Thread
{
public:
    using Function = void (*)(void *pUserData);

    Thread(Function pFunction, void *pUserData);
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;
    virtual ~Thread();

    /// Starts the system thread; code 1 with "_beginthread() failed: " and the system's text when
    /// it cannot be started, and then nothing runs.
    void start(Error &pStatus);
    /// Returns once a started thread has ended; at once for one never started.
    void wait();
    bool running() const;
    /// The callbacks the body calls when there is no thread function; handed to the thread by
    /// `start`, so only filled before it.
    CallbackList &callbacks();

    /// Test seam: while not 0, `start` fails as the system does when it refuses a thread, with
    /// this error number.
    static void refuseStarts(int pErrorNumber);

private:
    struct State;
    std::unique_ptr<State> mState;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
