#pragma once
// The per-pixel rules that turn pairs of scene renders into masks. Pixels are 32-bit words
// of 8-bit RGBA images: the three low bytes hold the colour, the high byte the alpha.
// Pure functions; the row loops may run on any thread.

#include <cstdint>

namespace kalvex::detail {

/// The render over black with its alpha lowered where the render over white is brighter:
/// alpha = min(black alpha, 255 − the largest difference white − black of the colour bytes),
/// all unsigned 32-bit, so a byte where white is darker wraps around and keeps the alpha.
uint32_t CoveragePixel(uint32_t iBlack, uint32_t iWhite);
/// The lit render's pixel made into the darkening lighting adds: alpha = the largest amount
/// by which a lit byte is below the flat one, colour bytes 0. A lit pixel of alpha 0 stays.
uint32_t ShadingPixel(uint32_t iLit, uint32_t iFlat);

/// Applies `CoveragePixel` to rows of width pixels in place (rows in parallel).
void ApplyCoverage(uint32_t *const *pBlackRows, const uint32_t *const *pWhiteRows, int iWidth, int iHeight);
/// Applies `ShadingPixel` to rows of width pixels in place, in row order.
void ApplyShading(uint32_t *const *pLitRows, const uint32_t *const *pFlatRows, int iWidth, int iHeight);

} // namespace kalvex::detail
