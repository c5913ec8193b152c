#include "core/objects/KPqxClassId.h"

#include "core/memory/KPqxMemory.h"

#include <pthread.h>
#include <thread>

namespace pqxsdk_2012_0 {

namespace {

// A constant-initialised static, not a section made in SDK memory at its first use: the lock
// lives as long as the process and holds no block of the memory handlers.
constinit KPqxRecursiveSpinLock s_cClassStateLock;

} // namespace

uintptr_t KPqxRecursiveSpinLock::Self()
{
    // The thread's own control block: distinct for every live thread, and never null.
    return reinterpret_cast<uintptr_t>(pthread_self());
}

void KPqxRecursiveSpinLock::Wait(uintptr_t pSelf)
{
    for (;;) {
        std::this_thread::yield();
        uintptr_t lFree = 0;
        if (mHolder.load(std::memory_order_relaxed) == 0 &&
            mHolder.compare_exchange_weak(lFree, pSelf, std::memory_order_acquire, std::memory_order_relaxed))
            return;
    }
}

KPqxRecursiveSpinLock &KPqxClassStateLock()
{
    return s_cClassStateLock;
}

KPqxClassId KPqxClassIdDefine(const char *pName, KPqxClassId pParent, KPqxObjectAllocator pAllocator,
                              const char *pFileTypeName, const char *pFileSubTypeName)
{
    KPqxClassInfo *lInfo = KPqxNew<KPqxClassInfo>();
    if (!lInfo)
        return KPqxClassId();
    lInfo->mName = pName;
    lInfo->mParent = pParent.mInfo;
    lInfo->mAllocator = pAllocator;
    lInfo->mFileTypeName = pFileTypeName;
    lInfo->mFileSubTypeName = pFileSubTypeName;
    return KPqxClassId(lInfo);
}

void KPqxClassId::Destroy()
{
    KPqxDelete(mInfo);
    mInfo = nullptr;
}

KString KPqxClassId::GetName() const
{
    return mInfo ? mInfo->mName : KString();
}

KPqxClassId KPqxClassId::GetParent() const
{
    return KPqxClassId(mInfo ? mInfo->mParent : nullptr);
}

bool KPqxClassId::Is(const KPqxClassId &pOther) const
{
    for (const KPqxClassInfo *p = mInfo; p; p = p->mParent)
        if (p == pOther.mInfo)
            return true;
    return false;
}

KPqxObject *KPqxClassId::Create(KPqxSdkManager *pManager, const char *pName, const KPqxObject *pFrom) const
{
    if (!mInfo || !mInfo->mAllocator)
        return nullptr;
    return mInfo->mAllocator(pManager, pName, pFrom, mInfo->mFileTypeName, mInfo->mFileSubTypeName);
}

bool KPqxClassId::SetAllocator(KPqxObjectAllocator pAllocator)
{
    if (!mInfo)
        return false;
    mInfo->mAllocator = pAllocator;
    return true;
}

KString KPqxClassId::GetPqxFileTypeName(bool pAskParent) const
{
    for (const KPqxClassInfo *p = mInfo; p; p = pAskParent ? p->mParent : nullptr)
        if (!p->mFileTypeName.IsEmpty() || !pAskParent)
            return p->mFileTypeName;
    return KString();
}

bool KPqxClassId::SetPqxFileTypeName(const char *pName)
{
    if (!mInfo)
        return false;
    mInfo->mFileTypeName = pName;
    return true;
}

KString KPqxClassId::GetPqxFileSubTypeName() const
{
    return mInfo ? mInfo->mFileSubTypeName : KString();
}

bool KPqxClassId::SetPqxFileSubTypeName(const char *pName)
{
    if (!mInfo)
        return false;
    mInfo->mFileSubTypeName = pName;
    return true;
}

KString KPqxClassId::GetObjectNamePrefix() const
{
    for (const KPqxClassInfo *p = mInfo; p; p = p->mParent)
        if (!p->mObjectNamePrefix.IsEmpty())
            return p->mObjectNamePrefix;
    return KString();
}

void KPqxClassId::SetObjectNamePrefix(const char *pPrefix)
{
    if (mInfo)
        mInfo->mObjectNamePrefix = pPrefix;
}

KPqxPropertyHandle *KPqxClassId::GetClassRootProperty() const
{
    return mInfo ? &mInfo->mClassRootProperty : nullptr;
}

int KPqxClassId::IncrementInstanceCount()
{
    return AddToInstanceCount(1);
}

int KPqxClassId::DecrementInstanceCount()
{
    return AddToInstanceCount(-1);
}

int KPqxClassId::AddToInstanceCount(int pChange)
{
    if (!mInfo)
        return 0;
    // The count changes under the class state lock alone (which the constructions and ends
    // that change it hold already, a depth step then): a plain store of the new count, not a
    // locked instruction, which would wait for the end's writes before the next end's.
    const std::lock_guard lLock(s_cClassStateLock);
    const int lCount = mInfo->mInstanceCount.load(std::memory_order_relaxed) + pChange;
    mInfo->mInstanceCount.store(lCount, std::memory_order_relaxed);
    return lCount;
}

int KPqxClassId::GetInstanceCount() const
{
    if (!mInfo)
        return 0;
    // The objects that open batches ended, and whose end waits for their flush, no longer count.
    const std::lock_guard lLock(s_cClassStateLock);
    int lCount = mInfo->mInstanceCount.load(std::memory_order_relaxed);
    for (const KPqxOwedInstances *lOwed = mInfo->mOwed; lOwed; lOwed = lOwed->mNext)
        lCount -= lOwed->mCount.load(std::memory_order_relaxed);
    return lCount;
}

} // namespace pqxsdk_2012_0
