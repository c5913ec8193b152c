#pragma once
/// \file vxMutex.h
/// `vxUtil::Mutex`, the cache library's mutex, and `vxUtil::MutexLock`, its scoped lock.
///
/// The mutex is recursive: the thread that holds it may lock it again (and unlocks it as often),
/// as the library's users expect of it. A `MutexLock` does not lock when made: its users make it
/// armed, call `lock` and `unlock` themselves, and rely on the destructor only for the ways out
/// that leave it locked (an exception, an early return), where an armed lock releases the mutex.

#include <memory>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class Mutex
{
public:
    Mutex();
    Mutex(const Mutex &) = delete;
    Mutex &operator=(const Mutex &) = delete;
    ~Mutex();

    void lock();
    void unlock();

private:
    struct Handle;
    std::unique_ptr<Handle> mHandle;
};

class MutexLock
{
public:
    MutexLock(Mutex &pMutex, bool pArmed);
    MutexLock(const MutexLock &) = delete;
    MutexLock &operator=(const MutexLock &) = delete;
    /// Releases the mutex only when armed and locked.
    ~MutexLock();

    /// Waits for the mutex and marks the lock locked.
    void lock();
    /// Releases the mutex and marks the lock unlocked; nothing when it is not locked, since
    /// releasing a mutex this lock does not hold would release another owner's.
    void unlock();

    bool locked() const { return mLocked; }
    bool armed() const { return mArmed; }

private:
    Mutex &mMutex;
    bool mLocked = false;
    bool mArmed;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
