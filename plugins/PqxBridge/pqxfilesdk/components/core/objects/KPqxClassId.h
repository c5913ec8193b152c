#pragma once
/// \file KPqxClassId.h
/// Class records and class ids: every class of SDK objects is described at run time by one
/// record (name, parent, allocator, the names its objects carry in files, the class's root
/// property and its live instance count), reached through a class id, a value holding one
/// pointer to the record. An empty id answers empty, false, 0 or null everywhere. The records
/// are process-wide: the objects of every manager share them, on whichever thread each manager
/// is used.

#include "core/properties/KPqxPropertyHandle.h"
#include "core/string/KString.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace pqxsdk_2012_0 {

class KPqxObject;
class KPqxSdkManager;

/// Makes one object of a class: (manager, name, clone source or null, the class's file type
/// name, its file sub-type name) -> the object or null.
using KPqxObjectAllocator = KPqxObject *(*)(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom,
                                            const char *pFileTypeName, const char *pFileSubTypeName);

struct KPqxClassInfo;

/// What one manager's open batch still owes a class's instance count: the objects it ended
/// whose end waits for the batch's flush. Listed on its class while it owes (the list changes
/// and is read under the class state lock); the count is written by the batch's thread alone,
/// and lowered under that lock together with the instance count.
struct KPqxOwedInstances
{
    KPqxClassInfo *mClass = nullptr;
    KPqxOwedInstances *mNext = nullptr;
    std::atomic<int> mCount{0};
};

struct KPqxClassInfo
{
    KString mName;
    KPqxClassInfo *mParent = nullptr;
    KPqxObjectAllocator mAllocator = nullptr;
    KString mFileTypeName;
    KString mFileSubTypeName;
    KString mObjectNamePrefix;
    KPqxPropertyHandle mClassRootProperty;
    std::atomic<int> mInstanceCount{0};
    /// The batches that owe the count (see `KPqxOwedInstances`).
    KPqxOwedInstances *mOwed = nullptr;
};

/// A recursive lock taken and dropped once or twice for every object made and ended: a word
/// naming the holding thread and a depth only that thread changes, inline, with the wait (a
/// yield to the other threads) out of the way. Needs no destruction and holds no memory.
class KPqxRecursiveSpinLock
{
public:
    constexpr KPqxRecursiveSpinLock() = default;
    KPqxRecursiveSpinLock(const KPqxRecursiveSpinLock &) = delete;
    KPqxRecursiveSpinLock &operator=(const KPqxRecursiveSpinLock &) = delete;

    void lock()
    {
        const uintptr_t lSelf = Self();
        if (mHolder.load(std::memory_order_relaxed) == lSelf) {
            ++mDepth;
            return;
        }
        uintptr_t lFree = 0;
        if (!mHolder.compare_exchange_weak(lFree, lSelf, std::memory_order_acquire, std::memory_order_relaxed))
            [[unlikely]] Wait(lSelf);
        mDepth = 1;
    }
    bool try_lock()
    {
        const uintptr_t lSelf = Self();
        if (mHolder.load(std::memory_order_relaxed) == lSelf) {
            ++mDepth;
            return true;
        }
        uintptr_t lFree = 0;
        if (!mHolder.compare_exchange_strong(lFree, lSelf, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        mDepth = 1;
        return true;
    }
    void unlock()
    {
        // An exchange, not a plain store: it waits for the holder's writes like the lock's
        // other operations, and an end's writes waiting for the next object's otherwise cost
        // more than the fence.
        if (--mDepth == 0)
            mHolder.exchange(0, std::memory_order_release);
    }

private:
    /// A value of the calling thread that no other live thread has.
    static uintptr_t Self();
    void Wait(uintptr_t pSelf);

    std::atomic<uintptr_t> mHolder{0};
    int mDepth = 0;
};

/// The lock over what the objects of all managers share through their class records: the
/// class root page (made with a class's first object, ended with its last), the list of
/// instances of a template page and the id counter of its family. Recursive, as constructing
/// an object may construct others.
KPqxRecursiveSpinLock &KPqxClassStateLock();

class KPqxClassId
{
public:
    KPqxClassId() = default;
    explicit KPqxClassId(KPqxClassInfo *pInfo)
        : mInfo(pInfo)
    {
    }

    /// Ends the record; the id is then empty.
    void Destroy();
    KString GetName() const;
    KPqxClassId GetParent() const;
    /// This class is the other or derives from it.
    bool Is(const KPqxClassId &pOther) const;
    /// An object made by the class's allocator; null without one.
    KPqxObject *Create(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom) const;
    bool SetAllocator(KPqxObjectAllocator pAllocator);
    /// The class's own file type name, or, when asked to inherit and it has none, the first one
    /// up the parent chain.
    KString GetPqxFileTypeName(bool pAskParent = false) const;
    bool SetPqxFileTypeName(const char *pName);
    /// Never inherited.
    KString GetPqxFileSubTypeName() const;
    bool SetPqxFileSubTypeName(const char *pName);
    /// Always inherited from the first class up the chain that has one.
    KString GetObjectNamePrefix() const;
    void SetObjectNamePrefix(const char *pPrefix);
    KPqxPropertyHandle *GetClassRootProperty() const;
    int IncrementInstanceCount();
    int DecrementInstanceCount();
    /// The live instances: those of the batches that wait for their flush to end the objects
    /// they ended no longer count.
    int GetInstanceCount() const;

    bool IsValid() const { return mInfo != nullptr; }
    KPqxClassInfo *GetInfo() const { return mInfo; }
    bool operator==(const KPqxClassId &pOther) const { return mInfo == pOther.mInfo; }
    bool operator!=(const KPqxClassId &pOther) const { return mInfo != pOther.mInfo; }

private:
    /// Changes the count under the class state lock; the new count.
    int AddToInstanceCount(int pChange);
    friend KPqxClassId KPqxClassIdDefine(const char *, KPqxClassId, KPqxObjectAllocator, const char *, const char *);
    KPqxClassInfo *mInfo = nullptr;
};

/// A new class record (empty file names for null ones); the empty id without memory.
KPqxClassId KPqxClassIdDefine(const char *pName, KPqxClassId pParent, KPqxObjectAllocator pAllocator,
                              const char *pFileTypeName = nullptr, const char *pFileSubTypeName = nullptr);

} // namespace pqxsdk_2012_0
