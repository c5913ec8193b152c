#include "fileio/KPqxCrcStream.h"

#include <array>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using CrcSliceTables = std::array<std::array<uint32_t, 256>, 8>;

/// Table k gives the CRC step of a byte followed by k zero bytes, so that eight bytes fold in
/// one step with the same result as eight single steps.
const CrcSliceTables &CrcSlices(const uint32_t *pTable)
{
    static const CrcSliceTables sSlices = [pTable] {
        CrcSliceTables lSlices{};
        for (int i = 0; i < 256; ++i)
            lSlices[0][i] = pTable[i];
        for (int k = 1; k < 8; ++k) {
            for (int i = 0; i < 256; ++i) {
                const uint32_t lPrevious = lSlices[k - 1][i];
                lSlices[k][i] = (lPrevious << 8) ^ lSlices[0][lPrevious >> 24];
            }
        }
        return lSlices;
    }();
    return sSlices;
}

uint32_t CrcFold(const CrcSliceTables &pSlices, uint32_t pCrc, const unsigned char *pBytes, size_t pSize)
{
    size_t i = 0;
    for (; i + 8 <= pSize; i += 8) {
        const unsigned char *lAt = pBytes + i;
        pCrc ^= (uint32_t(lAt[0]) << 24) | (uint32_t(lAt[1]) << 16) | (uint32_t(lAt[2]) << 8) | lAt[3];
        pCrc = pSlices[7][pCrc >> 24] ^ pSlices[6][(pCrc >> 16) & 255] ^ pSlices[5][(pCrc >> 8) & 255] ^
               pSlices[4][pCrc & 255] ^ pSlices[3][lAt[4]] ^ pSlices[2][lAt[5]] ^ pSlices[1][lAt[6]] ^
               pSlices[0][lAt[7]];
    }
    for (; i < pSize; ++i)
        pCrc = (pCrc << 8) ^ pSlices[0][(pCrc >> 24) ^ pBytes[i]];
    return pCrc;
}

} // namespace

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

uint32_t KPqxCrcStream::ChecksumWithSize(int64_t &outSize, bool &outComplete)
{
    const int64_t lKept = KPqxStream::Tell();
    KPqxStream::Seek(eKPqxSeekEnd, 0);
    outSize = KPqxStream::Tell();
    KPqxStream::Seek(eKPqxSeekBegin, 0);
    uint32_t lCrc = 0xFFFFFFFFu;
    const CrcSliceTables &lSlices = CrcSlices(mTable);
    // Read in chunks; the bytes folded and the result are those of a byte-by-byte read.
    std::vector<unsigned char> lChunk(64 * 1024);
    int64_t lLeft = outSize;
    while (lLeft > 0) {
        const size_t lWanted = lLeft < static_cast<int64_t>(lChunk.size()) ? static_cast<size_t>(lLeft) : lChunk.size();
        const size_t lGot = KPqxStream::Read(lChunk.data(), lWanted);
        if (lGot == 0)
            break;
        lCrc = CrcFold(lSlices, lCrc, lChunk.data(), lGot);
        lLeft -= static_cast<int64_t>(lGot);
    }
    outComplete = lLeft == 0;
    KPqxStream::SetPosition(lKept);
    return lCrc;
}

uint32_t KPqxCrcStream::Checksum()
{
    int64_t lSize = 0;
    bool lComplete = false;
    return ChecksumWithSize(lSize, lComplete);
}

bool KPqxCrcStream::Close()
{
    bool lTrailerWritten = true;
    if (mMode == eKPqxStreamWriting) {
        int64_t lSize = 0;
        bool lComplete = false;
        const uint32_t lStored = ~ChecksumWithSize(lSize, lComplete);
        const unsigned char lBytes[4] = {static_cast<unsigned char>(lStored >> 24), static_cast<unsigned char>(lStored >> 16),
                                         static_cast<unsigned char>(lStored >> 8), static_cast<unsigned char>(lStored)};
        // A file without its whole trailer, or with the trailer of only part of its bytes, fails
        // its check on reading: the close says so instead of reporting success.
        lTrailerWritten = KPqxStream::Write(lBytes, sizeof lBytes) == sizeof lBytes && lComplete;
    }
    const bool lClosed = KPqxStream::Close();
    return lClosed && lTrailerWritten;
}

bool KPqxCrcStream::Verify()
{
    if (mMode != eKPqxStreamReading)
        return false;
    int64_t lSize = 0;
    bool lComplete = false;
    const uint32_t lCrc = ChecksumWithSize(lSize, lComplete);
    return lSize >= 4 && lCrc == kResidue;
}

} // namespace pqxsdk_2012_0
