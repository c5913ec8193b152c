#include "mesh/ParallelFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace kalvex::detail {

namespace {

/// The system's page size; 0 where it does not say.
uintptr_t PageBytes()
{
    static const long s_iPageSize = sysconf(_SC_PAGESIZE);
    return s_iPageSize > 0 ? uintptr_t(s_iPageSize) : 0;
}

} // namespace

void FillBytes(void *pBytes, int iValue, size_t iCount)
{
    constexpr size_t s_iPiece = size_t(1) << 20;
    const int64_t iPieces = int64_t((iCount + s_iPiece - 1) / s_iPiece);
    unsigned char *p = static_cast<unsigned char *>(pBytes);
#pragma omp parallel for schedule(dynamic, 1) if (iPieces > 2)
    for (int64_t i = 0; i < iPieces; ++i)
    {
        const size_t iBegin = size_t(i) * s_iPiece;
        std::memset(p + iBegin, iValue, std::min(s_iPiece, iCount - iBegin));
    }
}

bool GiveBackPages(void *pBytes, size_t iCount)
{
#ifdef MADV_DONTNEED
    // Small ranges are kept: a system call would cost more than their pages.
    constexpr size_t s_iLeastGivenBack = size_t(2) << 20;
    const uintptr_t iPage = PageBytes();
    if (iCount < s_iLeastGivenBack || iPage == 0)
        return false;
    const uintptr_t iStart = reinterpret_cast<uintptr_t>(pBytes), iEnd = iStart + iCount;
    const uintptr_t iFirstPage = (iStart + iPage - 1) & ~(iPage - 1), iEndPage = iEnd & ~(iPage - 1);
    return iFirstPage < iEndPage && madvise(reinterpret_cast<void *>(iFirstPage), iEndPage - iFirstPage, MADV_DONTNEED) == 0;
#else
    (void)pBytes;
    (void)iCount;
    return false;
#endif
}

void ClearBytesUnbacked(void *pBytes, size_t iCount)
{
    if (!GiveBackPages(pBytes, iCount))
    {
        FillBytes(pBytes, 0, iCount);
        return;
    }
    // The parts of pages at the ends are still the caller's bytes. They are only written
    // when not zero already: the first write to a page of fresh memory takes a page (a whole
    // huge page where the system gives those), reading it takes none.
    const uintptr_t iPage = PageBytes();
    unsigned char *p = static_cast<unsigned char *>(pBytes);
    const uintptr_t iStart = reinterpret_cast<uintptr_t>(p), iEnd = iStart + iCount;
    const size_t iHead = size_t(((iStart + iPage - 1) & ~(iPage - 1)) - iStart);
    const size_t iTail = size_t(iEnd - (iEnd & ~(iPage - 1)));
    const auto ClearUnlessZero = [](unsigned char *pFirst, size_t n) {
        if (std::any_of(pFirst, pFirst + n, [](unsigned char c) { return c != 0; }))
            std::memset(pFirst, 0, n);
    };
    ClearUnlessZero(p, iHead);
    ClearUnlessZero(p + iCount - iTail, iTail);
}

} // namespace kalvex::detail
