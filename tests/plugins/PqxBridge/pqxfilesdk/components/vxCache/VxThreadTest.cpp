// The cache library's worker thread: its function or its callback list, a refused start, and
// destruction with and without a start.
#include "iff/VLIB/vxCallbackList.h"
#include "iff/VLIB/vxThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void VxThreadAdds(void *pCounter)
{
    static_cast<std::atomic<int> *>(pCounter)->fetch_add(5);
}

void VxThreadCallback(void *pCounter, void *, void *, void *)
{
    static_cast<std::atomic<int> *>(pCounter)->fetch_add(1);
}

} // namespace

TEST(VxThread, RunsItsFunctionOrItsCallbacks)
{
    std::atomic<int> lCounter{0};
    {
        vxUtil::Thread lThread(&VxThreadAdds, &lCounter);
        EXPECT_FALSE(lThread.running());
        vxUtil::Error lStatus = vxUtil::Error::fromCode(4);
        lThread.start(lStatus);
        EXPECT_EQ(lStatus.code(), 0);
        EXPECT_TRUE(lThread.running());
        lThread.wait();
        EXPECT_EQ(lCounter.load(), 5);
    }
    {
        // Without a function the body calls every callback once, then frees the list.
        vxUtil::Thread lThread(nullptr, nullptr);
        vxUtil::connectFunction(lThread.callbacks(), &VxThreadCallback, &lCounter);
        vxUtil::connectFunction(lThread.callbacks(), &VxThreadCallback, &lCounter);
        vxUtil::Error lStatus;
        lThread.start(lStatus);
        ASSERT_EQ(lStatus.code(), 0);
        lThread.wait();
        EXPECT_EQ(lCounter.load(), 7);
    }
    {
        // Never started: the list it still holds goes with it, nothing runs.
        vxUtil::Thread lThread(&VxThreadAdds, &lCounter);
        vxUtil::connectFunction(lThread.callbacks(), &VxThreadCallback, &lCounter);
        lThread.wait();
    }
    EXPECT_EQ(lCounter.load(), 7);
}

TEST(VxThread, ARefusedStartReportsTheSystemsText)
{
    std::atomic<int> lCounter{0};
    vxUtil::Thread lThread(&VxThreadAdds, &lCounter);
    vxUtil::connectFunction(lThread.callbacks(), &VxThreadCallback, &lCounter);
    vxUtil::Thread::refuseStarts(EAGAIN);
    vxUtil::Error lStatus;
    lThread.start(lStatus);
    vxUtil::Thread::refuseStarts(0);
    EXPECT_EQ(lStatus.code(), 1);
    char lBuffer[128];
    EXPECT_EQ(std::string(lStatus.message()), std::string("_beginthread() failed: ") + strerror_r(EAGAIN, lBuffer, sizeof lBuffer));
    EXPECT_FALSE(lThread.running());
    lThread.wait();
    EXPECT_EQ(lCounter.load(), 0);
}
