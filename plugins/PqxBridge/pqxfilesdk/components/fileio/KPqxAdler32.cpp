#include "fileio/KPqxAdler32.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pqxsdk_2012_0 {

namespace {

constexpr uint64_t kPqxAdlerBase = 65521;
/// The most bytes whose sums stay below 2^32 in every lane between two reductions.
constexpr size_t kPqxAdlerBlock = 5552;

} // namespace

uint32_t KPqxAdler32(uint32_t pAdler, const unsigned char *pData, size_t pSize)
{
    uint64_t lSum1 = pAdler & 0xffff;
    uint64_t lSum2 = pAdler >> 16;
#if defined(__SSE2__)
    // Over a run of 16-byte pieces b: the byte sum adds to sum 1; sum 2 takes 16 x sum 1 as
    // it was before each piece plus the weighted sum of 16 x b0 + 15 x b1 + ... + 1 x b15.
    const __m128i lZero = _mm_setzero_si128();
    const __m128i lWeightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lWeightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (pSize >= 16) {
        const size_t lLength = std::min(pSize, kPqxAdlerBlock) & ~size_t(15);
        __m128i lBytes = lZero;
        __m128i lBefore = lZero;
        __m128i lWeighted = lZero;
        for (size_t i = 0; i < lLength; i += 16) {
            const __m128i lPiece = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pData + i));
            lBefore = _mm_add_epi32(lBefore, lBytes);
            lBytes = _mm_add_epi32(lBytes, _mm_sad_epu8(lPiece, lZero));
            lWeighted = _mm_add_epi32(
                lWeighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(lPiece, lZero), lWeightsLow),
                                         _mm_madd_epi16(_mm_unpackhi_epi8(lPiece, lZero), lWeightsHigh)));
        }
        alignas(16) uint32_t lBytesLanes[4];
        alignas(16) uint32_t lBeforeLanes[4];
        alignas(16) uint32_t lWeightedLanes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lBytesLanes), lBytes);
        _mm_store_si128(reinterpret_cast<__m128i *>(lBeforeLanes), lBefore);
        _mm_store_si128(reinterpret_cast<__m128i *>(lWeightedLanes), lWeighted);
        // The byte sums sit in lanes 0 and 2 (one per half of the piece).
        lSum2 += lLength * lSum1 + 16 * (uint64_t(lBeforeLanes[0]) + lBeforeLanes[2]) + lWeightedLanes[0] +
                 lWeightedLanes[1] + lWeightedLanes[2] + lWeightedLanes[3];
        lSum1 += uint64_t(lBytesLanes[0]) + lBytesLanes[2];
        lSum1 %= kPqxAdlerBase;
        lSum2 %= kPqxAdlerBase;
        pData += lLength;
        pSize -= lLength;
    }
#endif
    while (pSize > 0) {
        const size_t lLength = std::min(pSize, kPqxAdlerBlock);
        for (size_t i = 0; i < lLength; ++i) {
            lSum1 += pData[i];
            lSum2 += lSum1;
        }
        lSum1 %= kPqxAdlerBase;
        lSum2 %= kPqxAdlerBase;
        pData += lLength;
        pSize -= lLength;
    }
    return uint32_t(lSum2 << 16 | lSum1);
}

} // namespace pqxsdk_2012_0
