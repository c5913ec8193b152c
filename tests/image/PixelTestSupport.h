#pragma once
// Reading and writing channel values of any type as bit patterns, so that test tables can
// state exact expected bits for every channel type (float bits via std::bit_cast).

#include "PixelDescriptor.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kalvex::test {

inline uint32_t Bits(float fValue)
{
    return std::bit_cast<uint32_t>(fValue);
}

// Channel values are stored little-endian, so the low bytes of the pattern are the value.
inline void PutChannel(unsigned char *pPixel, PixelDescriptor::ChannelType eType, int iChannel, uint32_t iBits)
{
    const int iSize = PixelDescriptor::ElementSize(eType);
    std::memcpy(pPixel + iChannel * iSize, &iBits, size_t(iSize));
}

inline uint32_t GetChannel(const unsigned char *pPixel, PixelDescriptor::ChannelType eType, int iChannel)
{
    const int iSize = PixelDescriptor::ElementSize(eType);
    uint32_t iBits = 0;
    std::memcpy(&iBits, pPixel + iChannel * iSize, size_t(iSize));
    return iBits;
}

} // namespace kalvex::test
