// The locks' sections: made on first use, agreed on by compare-and-swap.
#include "core/memory/KPqxCriticalSection.h"

#include "core/memory/KPqxMemory.h"

#include <new>

namespace pqxsdk_2012_0 {

namespace {

// The section of every lock whose own section could not be allocated. Never freed.
std::recursive_mutex &FallbackSection()
{
    static std::recursive_mutex s_cFallback;
    return s_cFallback;
}

std::recursive_mutex *MakeSection()
{
    void *lBlock = KPqxMemAlloc(sizeof(std::recursive_mutex));
    return lBlock ? ::new (lBlock) std::recursive_mutex : &FallbackSection();
}

void DeleteSection(std::recursive_mutex *pSection)
{
    if (!pSection || pSection == &FallbackSection())
        return;
    pSection->~recursive_mutex();
    KPqxMemFree(pSection);
}

} // namespace

KPqxCriticalSection::~KPqxCriticalSection()
{
    DeleteSection(mSection.exchange(nullptr));
}

void KPqxCriticalSection::Enter()
{
    std::recursive_mutex *lSection = mSection.load(std::memory_order_acquire);
    if (!lSection) {
        std::recursive_mutex *lMade = MakeSection();
        // The first thread to install its section wins; a thread that lost gives its own back
        // and uses the winner's.
        if (mSection.compare_exchange_strong(lSection, lMade, std::memory_order_acq_rel))
            lSection = lMade;
        else
            DeleteSection(lMade);
    }
    lSection->lock();
}

void KPqxCriticalSection::Leave()
{
    mSection.load(std::memory_order_acquire)->unlock();
}

KPqxScopedLock::KPqxScopedLock(KPqxCriticalSection *pCriticalSection)
    : mCriticalSection(pCriticalSection)
{
    if (mCriticalSection)
        mCriticalSection->Enter();
}

KPqxScopedLock::~KPqxScopedLock()
{
    if (mCriticalSection)
        mCriticalSection->Leave();
}

KPqxMutex::KPqxMutex(bool pInitiallyLocked)
{
    if (pInitiallyLocked)
        mSection.lock();
}

bool KPqxMutex::Lock()
{
    mSection.lock();
    return true;
}

bool KPqxMutex::Unlock()
{
    mSection.unlock();
    return true;
}

} // namespace pqxsdk_2012_0
