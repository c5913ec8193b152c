#pragma once
// The blur of each supported pixel layout: the line rule along every row of the source into
// an intermediate image of the same sample type, then along every column of that into the
// destination. Pixels are packed rows of width × channels samples. A radius whose windows are
// all single samples copies the source. The intermediate is allocated per call; when it cannot
// be, the shared out-of-memory error is thrown before the destination is written.

#include "BoxRadii.h"
#include "half_.h"

#include <cstdint>

namespace softfocus {

void BlurGray8(const uint8_t *pSource, uint8_t *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii);
void BlurGray16(const uint16_t *pSource, uint16_t *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii);
void BlurGrayHalf(const kalvex::half_ *pSource, kalvex::half_ *pDestination, int iWidth, int iHeight,
                  const BoxRadii &cRadii);
void BlurGrayFloat(const float *pSource, float *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii);
void BlurRGBAFloat(const float *pSource, float *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii);

/// Four 8-bit channels in fixed point, rows and then columns on all processors (two parallel
/// regions, static chunks of 256 lines; a small image stays on the calling thread).
void BlurRGBA8(const uint8_t *pSource, uint8_t *pDestination, int iWidth, int iHeight, const BoxRadii &cRadii);
void BlurRowsRGBA8(const uint8_t *pSource, uint8_t *pIntermediate, int iWidth, int iHeight, const BoxRadii &cRadii);
void BlurColumnsRGBA8(const uint8_t *pIntermediate, uint8_t *pDestination, int iWidth, int iHeight,
                      const BoxRadii &cRadii);

} // namespace softfocus
