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
    return mInfo ? mInfo->mInstanceCount.fetch_add(1, std::memory_order_relaxed) + 1 : 0;
}

int KPqxClassId::DecrementInstanceCount()
{
    return mInfo ? mInfo->mInstanceCount.fetch_sub(1, std::memory_order_relaxed) - 1 : 0;
}

int KPqxClassId::GetInstanceCount() const
{
    return mInfo ? mInfo->mInstanceCount.load(std::memory_order_relaxed) : 0;
}

} // namespace pqxsdk_2012_0
