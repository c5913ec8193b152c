#pragma once
/// \file KPqxByteSwap.h
/// Byte order reversal of the numbers of big-endian files: 16-, 32- and 64-bit integers,
/// floats and doubles are reversed bytewise; 8-bit values stay as they are.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

inline uint16_t KPqxSwap16(uint16_t pValue)
{
    return __builtin_bswap16(pValue);
}

inline uint32_t KPqxSwap32(uint32_t pValue)
{
    return __builtin_bswap32(pValue);
}

inline uint64_t KPqxSwap64(uint64_t pValue)
{
    return __builtin_bswap64(pValue);
}

/// Any arithmetic value of 1, 2, 4 or 8 bytes with its bytes reversed.
template <typename T>
T KPqxSwapBytes(T pValue)
{
    static_assert(std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
    if constexpr (sizeof(T) == 1) {
        return pValue;
    } else if constexpr (sizeof(T) == 2) {
        return std::bit_cast<T>(KPqxSwap16(std::bit_cast<uint16_t>(pValue)));
    } else if constexpr (sizeof(T) == 4) {
        return std::bit_cast<T>(KPqxSwap32(std::bit_cast<uint32_t>(pValue)));
    } else {
        return std::bit_cast<T>(KPqxSwap64(std::bit_cast<uint64_t>(pValue)));
    }
}

/// The value as it is stored: swapped when the file is big-endian.
template <typename T>
T KPqxToFileOrder(T pValue, bool pBigEndian)
{
    return pBigEndian ? KPqxSwapBytes(pValue) : pValue;
}

/// Reverses each element of size 2, 4 or 8 in place; other sizes stay.
inline void KPqxSwapElements(void *pData, size_t pCount, size_t pSize)
{
    auto *lBytes = static_cast<unsigned char *>(pData);
    for (size_t i = 0; i < pCount; ++i, lBytes += pSize) {
        for (size_t j = 0; j < pSize / 2; ++j) {
            const unsigned char lByte = lBytes[j];
            lBytes[j] = lBytes[pSize - 1 - j];
            lBytes[pSize - 1 - j] = lByte;
        }
    }
}

} // namespace pqxsdk_2012_0
