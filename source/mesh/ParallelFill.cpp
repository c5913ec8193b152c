#include "mesh/ParallelFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kalvex::detail {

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

} // namespace kalvex::detail
