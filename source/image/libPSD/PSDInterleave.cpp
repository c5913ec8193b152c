// Planar samples to packed 32-bit pixels.
#include "libPSD.h"

namespace orvt::libPSD {

// Packs alpha into the highest byte and pC0 into the lowest. Without an alpha plane pixels are
// opaque and bPremultiply has no effect; a missing colour plane or output leaves everything
// unwritten.
void PSDInterleaveImageData(int iCount, const uint8_t *pC0, const uint8_t *pC1, const uint8_t *pC2,
                            const uint8_t *pAlpha, uint32_t *pOut, bool bPremultiply)
{
    if (!pC0 || !pC1 || !pC2 || !pOut)
        return;
    // The single-precision products floor c × a / 255 exactly for every pair of bytes.
    const float fScale = 1.0f / 255.0f;
    for (int i = 0; i < iCount; ++i)
    {
        uint32_t c0 = pC0[i];
        uint32_t c1 = pC1[i];
        uint32_t c2 = pC2[i];
        const uint32_t a = pAlpha ? pAlpha[i] : 255u;
        if (pAlpha && bPremultiply)
        {
            const float fAlpha = float(a) * fScale;
            // Sample 200 with alpha 128 gives 100.39, truncated to 100.
            c0 = uint32_t(float(c0) * fScale * fAlpha * 255.0f);
            c1 = uint32_t(float(c1) * fScale * fAlpha * 255.0f);
            c2 = uint32_t(float(c2) * fScale * fAlpha * 255.0f);
        }
        pOut[i] = a << 24 | c2 << 16 | c1 << 8 | c0;
    }
}

void PSDInterleaveImageData16(int iCount, const uint16_t *pC0, const uint16_t *pC1, const uint16_t *pC2,
                              const uint16_t *pAlpha, uint32_t *pOut, bool bPremultiply)
{
    if (!pC0 || !pC1 || !pC2 || !pOut)
        return;
    for (int i = 0; i < iCount; ++i)
    {
        // Keeps the high byte, so 65535 becomes 255.
        uint32_t c0 = pC0[i] >> 8;
        uint32_t c1 = pC1[i] >> 8;
        uint32_t c2 = pC2[i] >> 8;
        const uint32_t a = pAlpha ? uint32_t(pAlpha[i] >> 8) : 255u;
        if (pAlpha && bPremultiply)
        {
            // Multiplies at full 16-bit precision before reducing. The cast avoids signed
            // overflow, and 65535 × 65535 still fits 32 bits, giving 255 after the shift. Sample
            // 65535 with alpha 32768 gives 127.
            c0 = (uint32_t(pC0[i]) * pAlpha[i]) >> 24;
            c1 = (uint32_t(pC1[i]) * pAlpha[i]) >> 24;
            c2 = (uint32_t(pC2[i]) * pAlpha[i]) >> 24;
        }
        pOut[i] = a << 24 | c2 << 16 | c1 << 8 | c0;
    }
}

} // namespace orvt::libPSD
