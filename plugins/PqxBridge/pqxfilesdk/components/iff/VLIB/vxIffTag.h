#pragma once
/// \file vxIffTag.h
/// `vxIffTag`: a four-character IFF chunk identifier held as a 32-bit number, first character in
/// the most significant byte ("FOR4" is 0x464F5234); on disk it is written big-endian.

#include <cstdint>

namespace pqxsdk_2012_0 {

using vxIffTag = uint32_t;

/// The tag of four characters.
constexpr vxIffTag vxIffMakeTag(char pFirst, char pSecond, char pThird, char pFourth)
{
    return (vxIffTag(uint8_t(pFirst)) << 24) | (vxIffTag(uint8_t(pSecond)) << 16) | (vxIffTag(uint8_t(pThird)) << 8) |
           vxIffTag(uint8_t(pFourth));
}

/// The tag of the first four bytes of a text (which must hold at least four).
constexpr vxIffTag vxIffTagOf(const char *pText)
{
    return vxIffMakeTag(pText[0], pText[1], pText[2], pText[3]);
}

/// Reads and writes a 32-bit number big-endian.
inline uint32_t vxIffGet32(const uint8_t *pBytes)
{
    return (uint32_t(pBytes[0]) << 24) | (uint32_t(pBytes[1]) << 16) | (uint32_t(pBytes[2]) << 8) | uint32_t(pBytes[3]);
}

inline void vxIffPut32(uint32_t pValue, uint8_t *pBytes)
{
    pBytes[0] = uint8_t(pValue >> 24);
    pBytes[1] = uint8_t(pValue >> 16);
    pBytes[2] = uint8_t(pValue >> 8);
    pBytes[3] = uint8_t(pValue);
}

} // namespace pqxsdk_2012_0
