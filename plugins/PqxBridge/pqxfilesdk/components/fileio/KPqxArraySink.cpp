/*
 * Passes bytes on to a stream, or copies as many as still fit into a fixed buffer, and returns the
 * count taken: a buffer with 10 bytes left takes 10 of 16.
 */
#include "fileio/KPqxArraySink.h"

#include "fileio/KPqxStream.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

size_t KPqxStreamArraySink::Write(const void *pData, size_t pSize)
{
    return mStream && pSize > 0 ? mStream->Write(pData, pSize) : 0;
}

size_t KPqxBufferArraySink::Write(const void *pData, size_t pSize)
{
    const size_t lTaken = std::min(pSize, mCapacity - mSize);
    if (lTaken > 0) {
        std::memcpy(mBuffer + mSize, pData, lTaken);
        mSize += lTaken;
    }
    return lTaken;
}

} // namespace pqxsdk_2012_0
