#include "fileio/KPqxCrcStream.h"

#include <vector>

namespace pqxsdk_2012_0 {

KPqxCrcStream::KPqxCrcStream(int64_t pBaseOffset, KPqxStream *pInner, KPqxStreamMode pMode, bool pOwnsInner)
    : KPqxStream(pBaseOffset, pInner, pMode, pOwnsInner)
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t lValue = i << 24;
        for (int lStep = 0; lStep < 8; ++lStep)
            lValue = (lValue & 0x80000000u) ? (lValue << 1) ^ kPolynomial : lValue << 1;
        mTable[i] = lValue;
    }
}

uint32_t KPqxCrcStream::ComputeCrcAndSize(int64_t &outSize)
{
    const int64_t lKept = KPqxStream::Tell();
    KPqxStream::Seek(eKPqxSeekEnd, 0);
    outSize = KPqxStream::Tell();
    KPqxStream::Seek(eKPqxSeekBegin, 0);
    uint32_t lCrc = 0xFFFFFFFFu;
    // Read in chunks; the bytes folded are those of a byte-by-byte read.
    std::vector<unsigned char> lChunk(64 * 1024);
    int64_t lLeft = outSize;
    while (lLeft > 0) {
        const size_t lWanted = lLeft < static_cast<int64_t>(lChunk.size()) ? static_cast<size_t>(lLeft) : lChunk.size();
        const size_t lGot = KPqxStream::Read(lChunk.data(), lWanted);
        if (lGot == 0)
            break;
        for (size_t i = 0; i < lGot; ++i)
            lCrc = (lCrc << 8) ^ mTable[(lCrc >> 24) ^ lChunk[i]];
        lLeft -= static_cast<int64_t>(lGot);
    }
    KPqxStream::SetPosition(lKept);
    return lCrc;
}

uint32_t KPqxCrcStream::ComputeCrc()
{
    int64_t lSize = 0;
    return ComputeCrcAndSize(lSize);
}

bool KPqxCrcStream::Close()
{
    if (mMode == eKPqxStreamWriting) {
        const uint32_t lStored = ~ComputeCrc();
        const unsigned char lBytes[4] = {static_cast<unsigned char>(lStored >> 24), static_cast<unsigned char>(lStored >> 16),
                                         static_cast<unsigned char>(lStored >> 8), static_cast<unsigned char>(lStored)};
        KPqxStream::Write(lBytes, sizeof lBytes);
    }
    return KPqxStream::Close();
}

bool KPqxCrcStream::CheckCrc()
{
    if (mMode != eKPqxStreamReading)
        return false;
    int64_t lSize = 0;
    const uint32_t lCrc = ComputeCrcAndSize(lSize);
    return lSize >= 4 && lCrc == kResidue;
}

} // namespace pqxsdk_2012_0
