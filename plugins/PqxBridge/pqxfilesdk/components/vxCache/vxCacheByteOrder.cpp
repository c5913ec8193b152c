#include "vxCache/vxCacheByteOrder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pqxsdk_2012_0 {

// The compiler keeps a byte swap scalar, so whole vectors are turned by hand: the 16-bit words of
// each number reversed, then the two bytes of each word.
void vxCacheSwapNumbers(const uint8_t *pSource, uint8_t *pDestination, size_t pCount, size_t pNumberSize)
{
    const bool lWide = pNumberSize == 8;
    size_t lDone = 0;
#if defined(__SSE2__)
    const size_t lVectors = pCount * pNumberSize / 16;
    for (size_t i = 0; i < lVectors; ++i) {
        __m128i lValue = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pSource + i * 16));
        lValue = lWide ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(lValue, 0x1B), 0x1B)
                       : _mm_shufflehi_epi16(_mm_shufflelo_epi16(lValue, 0xB1), 0xB1);
        lValue = _mm_or_si128(_mm_slli_epi16(lValue, 8), _mm_srli_epi16(lValue, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pDestination + i * 16), lValue);
    }
    lDone = lVectors * 16 / pNumberSize;
#endif
    for (size_t i = lDone; i < pCount; ++i) {
        const uint8_t *lFrom = pSource + i * pNumberSize;
        uint8_t *lTo = pDestination + i * pNumberSize;
        if (lWide) {
            uint64_t lValue;
            std::memcpy(&lValue, lFrom, 8);
            lValue = __builtin_bswap64(lValue);
            std::memcpy(lTo, &lValue, 8);
        } else {
            uint32_t lValue;
            std::memcpy(&lValue, lFrom, 4);
            lValue = __builtin_bswap32(lValue);
            std::memcpy(lTo, &lValue, 4);
        }
    }
}

} // namespace pqxsdk_2012_0
