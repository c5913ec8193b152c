#include "iff/VLIB/vxMutex.h"

#include <mutex>

namespace pqxsdk_2012_0 {
namespace vxUtil {

// The system cannot refuse this mutex: made without any system call, it cannot fail but by
// running out of memory for its record.
struct Mutex::Handle
{
    std::recursive_mutex mMutex;
};

Mutex::Mutex() : mHandle(std::make_unique<Handle>()) {}

Mutex::~Mutex() = default;

void Mutex::lock()
{
    mHandle->mMutex.lock();
}

void Mutex::unlock()
{
    mHandle->mMutex.unlock();
}

MutexLock::MutexLock(Mutex &pMutex, bool pArmed) : mMutex(pMutex), mArmed(pArmed) {}

MutexLock::~MutexLock()
{
    if (mArmed && mLocked)
        mMutex.unlock();
}

void MutexLock::lock()
{
    mMutex.lock();
    mLocked = true;
}

void MutexLock::unlock()
{
    if (!mLocked)
        return;
    mMutex.unlock();
    mLocked = false;
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
