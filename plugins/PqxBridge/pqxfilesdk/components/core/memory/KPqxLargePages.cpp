/*
 * Rounds a buffer inward to 2 MiB boundaries and advises the kernel to use huge pages there; a
 * null buffer or one without a whole page is skipped.
 */
#include "core/memory/KPqxLargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace pqxsdk_2012_0 {

void KPqxAdviseLargePages(void *pData, size_t pSize)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t lBegin = (reinterpret_cast<uintptr_t>(pData) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t lEnd = (reinterpret_cast<uintptr_t>(pData) + pSize) & ~(kLargePage - 1);
    if (pData && lEnd > lBegin)
        madvise(reinterpret_cast<void *>(lBegin), lEnd - lBegin, MADV_HUGEPAGE);
}

} // namespace pqxsdk_2012_0
