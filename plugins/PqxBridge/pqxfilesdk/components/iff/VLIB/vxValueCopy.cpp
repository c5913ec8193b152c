/*
 * Does the plain copies in ways that let source and destination overlap, and the reversed stores
 * with one byte loop shared by float and double.
 */
#include "iff/VLIB/vxValueCopy.h"

#include <cstddef>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The two ranges must not overlap, since bytes are written before all are read; the callers pass
// the address of their own by-value parameter. Example: 1.0f lies in memory as 00 00 80 3F and is
// stored as 3F 80 00 00.
void VxStoreReversed(const void *pValue, size_t pSize, void *pDestination)
{
    const auto *lBytes = static_cast<const unsigned char *>(pValue);
    auto *lOut = static_cast<unsigned char *>(pDestination);
    for (size_t lIndex = 0; lIndex < pSize; ++lIndex)
        lOut[lIndex] = lBytes[pSize - 1 - lIndex];
}

} // namespace

uint16_t vxCopyValue2(const void *pSource, void *pDestination)
{
    uint16_t lValue;
    std::memcpy(&lValue, pSource, sizeof lValue);
    std::memcpy(pDestination, &lValue, sizeof lValue);
    return lValue;
}

void vxCopyValue4(const void *pSource, void *pDestination)
{
    std::memmove(pDestination, pSource, 4);
}

void vxCopyValue8(const void *pSource, void *pDestination)
{
    std::memmove(pDestination, pSource, 8);
}

void vxStoreFloatReversed(float pValue, void *pDestination)
{
    VxStoreReversed(&pValue, sizeof pValue, pDestination);
}

void vxStoreDoubleReversed(double pValue, void *pDestination)
{
    VxStoreReversed(&pValue, sizeof pValue, pDestination);
}

} // namespace pqxsdk_2012_0
