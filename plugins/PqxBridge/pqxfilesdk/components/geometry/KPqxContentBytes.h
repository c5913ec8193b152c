#pragma once
/// \file KPqxContentBytes.h
/// Raw content fields on a stream: 32-bit integers and doubles little-endian, bools as one
/// byte 0 or 1; each call is true when the stream moved every byte.

#include "fileio/KPqxStream.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

inline bool KPqxWriteContentInt(KPqxStream &pStream, int32_t pValue)
{
    const auto lBits = uint32_t(pValue);
    const unsigned char lBytes[4] = {uint8_t(lBits), uint8_t(lBits >> 8), uint8_t(lBits >> 16), uint8_t(lBits >> 24)};
    return pStream.Write(lBytes, 4) == 4;
}

inline bool KPqxReadContentInt(const KPqxStream &pStream, int32_t &outValue)
{
    unsigned char lBytes[4];
    if (pStream.Read(lBytes, 4) != 4)
        return false;
    outValue = int32_t(uint32_t(lBytes[0]) | uint32_t(lBytes[1]) << 8 | uint32_t(lBytes[2]) << 16 |
                       uint32_t(lBytes[3]) << 24);
    return true;
}

inline bool KPqxWriteContentBool(KPqxStream &pStream, bool pValue)
{
    const unsigned char lByte = pValue ? 1 : 0;
    return pStream.Write(&lByte, 1) == 1;
}

/// Any byte other than 0 reads as true.
inline bool KPqxReadContentBool(const KPqxStream &pStream, bool &outValue)
{
    unsigned char lByte = 0;
    if (pStream.Read(&lByte, 1) != 1)
        return false;
    outValue = lByte != 0;
    return true;
}

/// The doubles' bytes in little-endian order into the buffer (8 bytes each).
inline void KPqxEncodeContentDoubles(const double *pValues, int pCount, unsigned char *outBytes)
{
    for (int i = 0; i < pCount; ++i) {
        uint64_t lBits;
        std::memcpy(&lBits, &pValues[i], 8);
        for (int b = 0; b < 8; ++b)
            outBytes[8 * i + b] = uint8_t(lBits >> (8 * b));
    }
}

inline void KPqxDecodeContentDoubles(const unsigned char *pBytes, int pCount, double *outValues)
{
    for (int i = 0; i < pCount; ++i) {
        uint64_t lBits = 0;
        for (int b = 0; b < 8; ++b)
            lBits |= uint64_t(pBytes[8 * i + b]) << (8 * b);
        std::memcpy(&outValues[i], &lBits, 8);
    }
}

} // namespace pqxsdk_2012_0
