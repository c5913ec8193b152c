#pragma once
/// \file KPqxCrcStream.h
/// A stream that appends a CRC-32 of the whole underlying file when it is closed after
/// writing, and checks such a CRC on request while reading. The bytes pass through unchanged.
/// The CRC has polynomial 0x04C11DB7, no reflection, start value 0xFFFFFFFF and a final
/// complement; it is stored most significant byte first. It detects damage only: anyone can
/// compute it, so it holds and proves nothing secret.

#include "fileio/KPqxStream.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCrcStream : public KPqxStream
{
public:
    static constexpr uint32_t kPolynomial = 0x04C11DB7u;
    /// What `ComputeCrc` gives over a file that ends in its own complemented CRC.
    static constexpr uint32_t kResidue = 0xC704DD7Bu;

    KPqxCrcStream(int64_t pBaseOffset, KPqxStream *pInner, KPqxStreamMode pMode, bool pOwnsInner);
    ~KPqxCrcStream() override = default;

    /// In writing mode appends the complemented CRC of everything written, then closes as the
    /// plain stream does; the inner stream is closed in any case. False when the inner close
    /// fails, or in writing mode when the CRC could not read back all that was written or the
    /// four trailing bytes were not all written. Mode 0 afterwards.
    bool Close() override;

    /// The CRC register over the whole file from its start to its end (any size), not
    /// complemented; the position is kept. A failed read leaves out the bytes not delivered.
    uint32_t Checksum();
    /// True only while reading, over a file of at least 4 bytes whose CRC, its trailing 4
    /// bytes included, is the residue. Reads nothing in another mode; the position is kept.
    bool Verify();

    /// The container's earlier names of `Checksum` and `Verify`.
    uint32_t ComputeCrc() { return Checksum(); }
    bool CheckCrc() { return Verify(); }

    uint32_t TableEntry(int pIndex) const { return mTable[pIndex & 255]; }

private:
    /// The CRC register of the whole file, the file size, and whether all its bytes were read.
    uint32_t ChecksumWithSize(int64_t &outSize, bool &outComplete);

    uint32_t mTable[256];
};

} // namespace pqxsdk_2012_0
