// The lock and the thread's numeric locale of one native read.
#include "readers/KPqxNativeReadGuard.h"

#include <mutex>

namespace pqxsdk_2012_0 {

namespace {

std::recursive_mutex &NativeReadLock()
{
    static std::recursive_mutex sLock;
    return sLock;
}

} // namespace

KPqxNativeReadGuard::KPqxNativeReadGuard()
{
    NativeReadLock().lock();
    // The thread's locale (the process's one when the thread has none of its own), copied, with
    // its numeric category replaced.
    locale_t lBase = duplocale(uselocale(nullptr));
    if (!lBase)
        return;
    mReading = newlocale(LC_NUMERIC_MASK, "C", lBase);
    if (!mReading) {
        freelocale(lBase);
        return;
    }
    mPrevious = uselocale(mReading);
}

KPqxNativeReadGuard::~KPqxNativeReadGuard()
{
    if (mReading) {
        uselocale(mPrevious);
        freelocale(mReading);
    }
    NativeReadLock().unlock();
}

} // namespace pqxsdk_2012_0
