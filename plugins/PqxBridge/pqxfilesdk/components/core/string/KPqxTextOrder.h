#pragma once
/// \file KPqxTextOrder.h
/// The order of texts of known length byte by byte as unsigned char, a text before the texts it
/// begins: for texts without a null character the order `strcmp` gives their null-terminated
/// forms. Eight bytes are compared at a time, inline, with no call and no search for the end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace KPqxTextOrderDetail {

inline uint64_t LoadWord(const char *pBytes)
{
    uint64_t lWord;
    std::memcpy(&lWord, pBytes, sizeof lWord);
    if constexpr (std::endian::native == std::endian::little)
        lWord = __builtin_bswap64(lWord);
    return lWord;
}

} // namespace KPqxTextOrderDetail

/// Negative, zero or positive as the left text orders before, with or after the right one.
inline int KPqxTextOrder(const char *pLeft, size_t pLeftLength, const char *pRight, size_t pRightLength)
{
    using KPqxTextOrderDetail::LoadWord;
    const size_t lCommon = pLeftLength < pRightLength ? pLeftLength : pRightLength;
    if (lCommon >= 8) {
        // Words as big-endian numbers order as their bytes; the last word may overlap the one
        // before it, whose bytes are then equal.
        for (size_t i = 0;; i += 8) {
            const size_t lAt = i + 8 <= lCommon ? i : lCommon - 8;
            const uint64_t a = LoadWord(pLeft + lAt), b = LoadWord(pRight + lAt);
            if (a != b)
                return a < b ? -1 : 1;
            if (lAt + 8 >= lCommon)
                break;
        }
    } else {
        for (size_t i = 0; i < lCommon; ++i)
            if (pLeft[i] != pRight[i])
                return static_cast<unsigned char>(pLeft[i]) < static_cast<unsigned char>(pRight[i]) ? -1 : 1;
    }
    return pLeftLength < pRightLength ? -1 : (pLeftLength > pRightLength ? 1 : 0);
}

} // namespace pqxsdk_2012_0
