#include "app/RenderMasks.h"

#include <algorithm>

namespace kalvex::detail {

uint32_t CoveragePixel(uint32_t iBlack, uint32_t iWhite)
{
    uint32_t iLargest = 0;
    for (int iShift = 0; iShift < 24; iShift += 8)
        iLargest = std::max(iLargest, ((iWhite >> iShift) & 0xffu) - ((iBlack >> iShift) & 0xffu));
    const uint32_t iAlpha = std::min(255u - iLargest, iBlack >> 24);
    return (iAlpha << 24) | (iBlack & 0x00ffffffu);
}

uint32_t ShadingPixel(uint32_t iLit, uint32_t iFlat)
{
    if ((iLit >> 24) == 0)
        return iLit;
    uint32_t iDarkening = 0;
    for (int iShift = 0; iShift < 24; iShift += 8)
    {
        const uint32_t iLitByte = (iLit >> iShift) & 0xffu;
        const uint32_t iFlatByte = (iFlat >> iShift) & 0xffu;
        if (iLitByte < iFlatByte)
            iDarkening = std::max(iDarkening, iFlatByte - iLitByte);
    }
    return std::min(iDarkening, 255u) << 24;
}

void ApplyCoverage(uint32_t *const *pBlackRows, const uint32_t *const *pWhiteRows, int iWidth, int iHeight)
{
    // Each row touches only its own pixels; chunks of rows keep the scheduling cost small.
#pragma omp parallel for schedule(static, 256)
    for (int y = 0; y < iHeight; ++y)
    {
        uint32_t *pBlack = pBlackRows[y];
        const uint32_t *pWhite = pWhiteRows[y];
        for (int x = 0; x < iWidth; ++x)
            pBlack[x] = CoveragePixel(pBlack[x], pWhite[x]);
    }
}

void ApplyShading(uint32_t *const *pLitRows, const uint32_t *const *pFlatRows, int iWidth, int iHeight)
{
    for (int y = 0; y < iHeight; ++y)
    {
        uint32_t *pLit = pLitRows[y];
        const uint32_t *pFlat = pFlatRows[y];
        for (int x = 0; x < iWidth; ++x)
            pLit[x] = ShadingPixel(pLit[x], pFlat[x]);
    }
}

} // namespace kalvex::detail
