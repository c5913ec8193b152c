#pragma once
/// \file KPqxNativeReadGuard.h
/// Held for the length of one native read: one process-wide recursive lock serialises native
/// reads (the curve library's current time-warp list, its filter switches and the custom frame
/// rate are process-wide), and the reading thread reads numbers under the "C" locale while
/// every other thread keeps the process's. Nested reads on the same thread re-enter the lock.

#include <locale.h>

namespace pqxsdk_2012_0 {

class KPqxNativeReadGuard
{
public:
    /// Takes the lock, then gives the thread a locale whose numeric part is "C".
    KPqxNativeReadGuard();
    /// Gives the thread back the locale it had, then releases the lock.
    ~KPqxNativeReadGuard();
    KPqxNativeReadGuard(const KPqxNativeReadGuard &) = delete;
    KPqxNativeReadGuard &operator=(const KPqxNativeReadGuard &) = delete;

private:
    locale_t mPrevious = nullptr;
    locale_t mReading = nullptr;
};

} // namespace pqxsdk_2012_0
