#include "vx/LowerBound.h"

namespace vx {

const int32_t *LowerBound(const int32_t *pFirst, const int32_t *pLast, int32_t iValue)
{
    auto iLength = pLast - pFirst;
    while (iLength > 0)
    {
        const auto iHalf = iLength / 2;
        if (pFirst[iHalf] < iValue)
        {
            pFirst += iHalf + 1;
            iLength -= iHalf + 1;
        }
        else
            iLength = iHalf;
    }
    return pFirst;
}

} // namespace vx
