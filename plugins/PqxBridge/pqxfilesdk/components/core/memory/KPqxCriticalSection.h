#pragma once
/// \file KPqxCriticalSection.h
/// The SDK's locks: `KPqxCriticalSection`, a recursive lock whose section is made in SDK memory
/// at its first Enter, its scope guard `KPqxScopedLock`, and `KPqxMutex`, whose section is made
/// with the object.

#include <atomic>
#include <mutex>

namespace pqxsdk_2012_0 {

/// A recursive lock: the thread that holds it may enter again, and each Enter is matched by
/// one Leave from that thread. Constructing it only stores null (an all-zero lock is a valid,
/// not yet created lock, so static locks cost nothing until used); the first Enter makes the
/// section in a `KPqxMemAlloc` block. Threads that reach a fresh lock's first Enter together
/// agree on one section; when no block can be allocated, the lock uses one process-wide
/// section instead, so that no caller ever gets in unlocked.
class KPqxCriticalSection
{
public:
    constexpr KPqxCriticalSection() = default;
    KPqxCriticalSection(const KPqxCriticalSection &) = delete;
    KPqxCriticalSection &operator=(const KPqxCriticalSection &) = delete;
    /// Deletes the section, if it was ever made, and gives back its block.
    ~KPqxCriticalSection();

    /// Blocks until the lock is free or already held by the calling thread.
    void Enter();
    /// Only a thread that entered the lock may leave it.
    void Leave();

private:
    std::atomic<std::recursive_mutex *> mSection{nullptr};
};

/// Enters the lock for the scope, and leaves it at its end, also when an exception passes.
class KPqxScopedLock
{
public:
    explicit KPqxScopedLock(KPqxCriticalSection *pCriticalSection);
    KPqxScopedLock(const KPqxScopedLock &) = delete;
    KPqxScopedLock &operator=(const KPqxScopedLock &) = delete;
    ~KPqxScopedLock();

private:
    KPqxCriticalSection *mCriticalSection;
};

/// A lock whose recursive section lives in the object, made at construction.
class KPqxMutex
{
public:
    explicit KPqxMutex(bool pInitiallyLocked = false);
    KPqxMutex(const KPqxMutex &) = delete;
    KPqxMutex &operator=(const KPqxMutex &) = delete;
    ~KPqxMutex() = default;

    bool Lock();
    bool Unlock();

private:
    std::recursive_mutex mSection;
};

} // namespace pqxsdk_2012_0
