/*
 * Fills one blob front to back, with mSize as the limit and mPosition as the next free byte.
 */
#include "readers/KPqxBlobBuilder.h"

#include <cstring>

namespace pqxsdk_2012_0 {

bool KPqxBlobBuilder::Allocate(int pSize)
{
    if (pSize < 0)
        return false;
    mBlob = KPqxBlob(pSize);
    mPosition = 0;
    mSize = mBlob.Size();
    return mSize == pSize;
}

bool KPqxBlobBuilder::Append(const void *pData, int pCount)
{
    // Comparing with the room left avoids adding position and count, a sum that could overflow.
    if (pCount < 0 || pCount > mSize - mPosition)
        return false;
    if (pCount == 0)
        return true;
    std::memcpy(static_cast<char *>(mBlob.Modify()) + mPosition, pData, size_t(pCount));
    mPosition += pCount;
    return true;
}

void KPqxBlobBuilder::Release()
{
    mBlob.Reset();
    mSize = 0;
    mPosition = 0;
}

} // namespace pqxsdk_2012_0
