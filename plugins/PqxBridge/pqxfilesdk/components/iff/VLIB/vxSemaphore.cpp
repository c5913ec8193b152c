/*
 * Owns a POSIX semaphore shared only between threads of one process. A refused construction
 * reaches the caller as an error built from errno, which the constructor sets by hand where no
 * system call has failed. Every wait repeats its call when a signal interrupts it.
 */
#include "iff/VLIB/vxSemaphore.h"

#include "iff/VLIB/vxError.h"
#include "iff/VLIB/vxSystemErrorText.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <semaphore.h>

namespace pqxsdk_2012_0 {
namespace vxUtil {

struct Semaphore::Handle
{
    sem_t mSemaphore;
};

namespace {

std::atomic<bool> sVxRefuseSemaphores{false};

[[noreturn]] void VxThrowSystemError()
{
    throw Error(1, u"%S", LastWin32ErrorText().cStr());
}

} // namespace

Semaphore::Semaphore(int32_t pInitialCount) : mHandle(std::make_unique<Handle>())
{
    // Tested before the cast to unsigned, which would turn -1 into 4294967295.
    if (pInitialCount < 0) {
        errno = EINVAL;
        VxThrowSystemError();
    }
    if (sVxRefuseSemaphores.load()) {
        errno = ENOSPC;
        VxThrowSystemError();
    }
    if (sem_init(&mHandle->mSemaphore, 0, static_cast<unsigned>(pInitialCount)) != 0)
        VxThrowSystemError();
}

Semaphore::~Semaphore() noexcept(false)
{
    std::unique_ptr<Handle> lHandle = std::move(mHandle);
    const int lResult = sem_destroy(&lHandle->mSemaphore);
    lHandle.reset();
    if (lResult != 0)
        VxThrowSystemError();
}

void Semaphore::wait()
{
    while (sem_wait(&mHandle->mSemaphore) != 0 && errno == EINTR) {
    }
}

bool Semaphore::tryWait()
{
    int lResult;
    while ((lResult = sem_trywait(&mHandle->mSemaphore)) != 0 && errno == EINTR) {
    }
    return lResult == 0;
}

bool Semaphore::timedWait(int pMilliseconds)
{
    timespec lUntil{};
    clock_gettime(CLOCK_REALTIME, &lUntil);
    // sem_timedwait wants an absolute time with nanoseconds below one billion: 600000000 ns plus
    // 1500 ms makes 2100000000, so 2 s are carried and 100000000 ns stay. A negative wait counts
    // as 0.
    const long long lNanoseconds = lUntil.tv_nsec + (long long)(pMilliseconds > 0 ? pMilliseconds : 0) * 1000000LL;
    lUntil.tv_sec += time_t(lNanoseconds / 1000000000LL);
    lUntil.tv_nsec = long(lNanoseconds % 1000000000LL);
    int lResult;
    // The deadline is absolute, so retrying after a signal does not lengthen the wait.
    while ((lResult = sem_timedwait(&mHandle->mSemaphore, &lUntil)) != 0 && errno == EINTR) {
    }
    return lResult == 0;
}

void Semaphore::refuseCreation(bool pRefuse)
{
    sVxRefuseSemaphores.store(pRefuse);
}

void Semaphore::post()
{
    sem_post(&mHandle->mSemaphore);
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
