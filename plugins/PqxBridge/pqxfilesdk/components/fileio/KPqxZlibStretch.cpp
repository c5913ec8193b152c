// A stretch of a raw deflate stream inflated by zlib, with the answers of the libdeflate inflate
// of a piece.
#include "fileio/KPqxZlibStretch.h"

#include "fileio/KPqxZlibMemory.h"

#include <climits>

namespace pqxsdk_2012_0 {

namespace {

/// This thread's raw inflate stream, reset before each stretch; null when zlib cannot start.
z_stream *PqxThreadInflater()
{
    struct Holder
    {
        z_stream mZ{};
        bool mReady = false;
        ~Holder()
        {
            if (mReady)
                inflateEnd(&mZ);
        }
    };
    thread_local Holder lHolder;
    if (!lHolder.mReady) {
        KPqxUseSdkMemory(lHolder.mZ);
        lHolder.mReady = inflateInit2(&lHolder.mZ, -MAX_WBITS) == Z_OK;
        return lHolder.mReady ? &lHolder.mZ : nullptr;
    }
    return inflateReset(&lHolder.mZ) == Z_OK ? &lHolder.mZ : nullptr;
}

} // namespace

libdeflate_result KPqxZlibInflateStretch(const unsigned char *pData, size_t pBegin, size_t pEnd, bool pLast,
                                         unsigned char *pOut, size_t pCapacity, size_t &outProduced, size_t &outUsed)
{
    outProduced = 0;
    if (!pData || !pOut || pEnd <= pBegin || pEnd - pBegin > UINT_MAX || pCapacity == 0 || pCapacity > UINT_MAX)
        return LIBDEFLATE_BAD_DATA;
    z_stream *lZ = PqxThreadInflater();
    if (!lZ)
        return LIBDEFLATE_BAD_DATA;
    lZ->next_in = const_cast<Bytef *>(pData + pBegin);
    lZ->avail_in = uInt(pEnd - pBegin);
    lZ->next_out = pOut;
    lZ->avail_out = uInt(pCapacity);
    // All the input and all the room at once. zlib reads on through what makes no bytes (a
    // block's end, an empty stored block) when the room is full, so a stretch that fills the
    // room exactly still reaches its end.
    const int lResult = inflate(lZ, Z_FINISH);
    const size_t lProduced = pCapacity - lZ->avail_out;
    if (lResult == Z_STREAM_END) {
        // A final block ends only the last stretch.
        if (!pLast)
            return LIBDEFLATE_BAD_DATA;
        if (lProduced != pCapacity)
            return LIBDEFLATE_SHORT_OUTPUT;
        outUsed = pEnd - lZ->avail_in;
        outProduced = lProduced;
        return LIBDEFLATE_SUCCESS;
    }
    if (lResult != Z_OK && lResult != Z_BUF_ERROR)
        return LIBDEFLATE_BAD_DATA;
    if (lZ->avail_out == 0 && lZ->avail_in > 0)
        return LIBDEFLATE_INSUFFICIENT_SPACE;
    // The input used up: the last stretch ended early; another must stop at a block boundary
    // with no bit of its last byte left over (data_type: the bits left, 128 at a boundary).
    if (pLast || lZ->avail_in != 0 || (lZ->data_type & 128) == 0 || (lZ->data_type & 7) != 0)
        return LIBDEFLATE_BAD_DATA;
    if (lProduced != pCapacity)
        return LIBDEFLATE_SHORT_OUTPUT;
    outProduced = lProduced;
    return LIBDEFLATE_SUCCESS;
}

} // namespace pqxsdk_2012_0
