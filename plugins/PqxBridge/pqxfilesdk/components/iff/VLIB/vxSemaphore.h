#pragma once
/// \file vxSemaphore.h
/// `vxUtil::Semaphore`: a counting semaphore of the system (a POSIX unnamed semaphore) with the
/// maximum count 2147483647, owned through a small heap record.
///
/// Making one that the system refuses (an initial count below 0 or above the maximum among the
/// causes) throws `vxUtil::Error` with code 1 and the system's text. Destroying one whose system
/// object cannot be destroyed throws the same kind of error from the destructor, after the
/// record is freed: its owner must be ready to catch it. `wait`, `tryWait` and `post` may be
/// called from any thread.

#include <cstdint>
#include <memory>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class Semaphore
{
public:
    explicit Semaphore(int32_t pInitialCount);
    Semaphore(const Semaphore &) = delete;
    Semaphore &operator=(const Semaphore &) = delete;
    ~Semaphore() noexcept(false);

    /// Takes one count, waiting as long as it takes.
    void wait();
    /// Takes one count when one is there at once.
    bool tryWait();
    /// Takes one count, waiting at most the milliseconds given; false when none came.
    bool timedWait(int pMilliseconds);
    /// Gives one count back.
    void post();
    /// Test seam: while set, making a semaphore fails as the system does when it has none left.
    static void refuseCreation(bool pRefuse);
    static int maximumCount() { return 2147483647; }

private:
    struct Handle;
    std::unique_ptr<Handle> mHandle;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
