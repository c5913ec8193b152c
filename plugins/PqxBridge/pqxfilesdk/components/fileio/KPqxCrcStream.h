#pragma once
/// \file KPqxCrcStream.h
/// A stream that appends a CRC-32 of the whole underlying file when it is closed after
/// writing, and checks such a CRC on request while reading. The bytes pass through unchanged.
/// The CRC has polynomial 0x04C11DB7, no reflection, start value 0xFFFFFFFF and a final
/// complement; it is stored most significant byte first.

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

    /// In writing mode appends the complemented CRC; then closes as the plain stream does.
    bool Close() override;

    /// The CRC of the whole file, not complemented; the position is kept.
    uint32_t ComputeCrc();
    /// True only while reading, over a file of at least 4 bytes whose CRC, its trailing 4
    /// bytes included, is the residue. The position is kept.
    bool CheckCrc();

    uint32_t TableEntry(int pIndex) const { return mTable[pIndex & 255]; }

private:
    /// The CRC of the whole file and the file size.
    uint32_t ComputeCrcAndSize(int64_t &outSize);

    uint32_t mTable[256];
};

} // namespace pqxsdk_2012_0
