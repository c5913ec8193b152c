/*
 * Turns brush settings, the paint colour and graphics memory figures into the numbers a paint
 * buffer works with. The functions keep no state and do not call each other: each result depends
 * on the arguments alone.
 */
#include "PaintBufferChoices.h"

#include "Color.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

namespace kalvex::PaintBufferChoices {

unsigned BytesPerPixel(int iFormat)
{
    static constexpr unsigned s_aBytes[5] = {4, 8, 16, 8, 16};
    return iFormat >= 0 && iFormat < 5 ? s_aBytes[iFormat] : 4;
}

int BlendMode(unsigned iConfigurationID, const QString &sName, int iDodgeMode)
{
    if (iConfigurationID == 4)
        return 1000;
    if (iConfigurationID != 8)
        return 0;
    // The dodge mode is added unchecked: mode 2 gives 1003 for "Dodge" and 1007 for "Burn". Modes
    // 0 to 3 keep the two ranges apart and below the fixed values from 1009 up.
    if (sName == QLatin1String("Dodge"))
        return 1001 + iDodgeMode;
    if (sName == QLatin1String("Burn"))
        return 1005 + iDodgeMode;
    static const struct
    {
        const char *pName;
        int iMode;
    } s_aEffects[] = {{"Contrast", 1009}, {"Sponge", 1010}, {"Hue", 1011}, {"Hue Shift", 1012}, {"Invert", 1013}};
    for (const auto &cEffect : s_aEffects)
        if (sName == QLatin1String(cEffect.pName))
            return cEffect.iMode;
    return 0;
}

void EffectParameters(float fExposure, float fContrast, float fHueShift, const Color &cPaint, int iModifier,
                      float aParameters[16])
{
    std::fill(aParameters, aParameters + 16, 0.0f);
    aParameters[0] = fExposure;
    QColor cHue;
    cHue.setRgbF(cPaint.r, cPaint.g, cPaint.b, 1.0f);
    const float fHue = float(cHue.hueF()) * 359.999f;
    aParameters[1] = aParameters[4] = fHue;
    float c = std::clamp(fContrast, -10.0f, 10.0f);
    if (iModifier == 2)
        c = -c;
    // The two branches meet at 1 for c = 0. The ends are 11 for c = 10 and 0 for c = -10; a
    // contrast of 4 gives 5, and with modifier 2 it gives 0.6.
    aParameters[2] = aParameters[8] = c >= 0.0f ? c + 1.0f : 1.0f - 0.1f * std::fabs(c);
    aParameters[3] = aParameters[12] = fHueShift;
    aParameters[5] = iModifier != 0 ? 1.0f : 0.0f;
    aParameters[15] = cPaint.a;
}

unsigned BufferSize(long long iTotal, long long iUsed, long long iOwn, unsigned iTiles, unsigned iBytesPerPixel,
                    float fShare)
{
    if (iTotal <= 0)
        return s_iMinimumSize;
    // The lower limit of 1 keeps the division in Estimate defined when others use the whole
    // memory.
    const long long iAvailable = std::clamp(iTotal - (iUsed - iOwn), 1LL, iTotal);
    const auto Estimate = [&](unsigned iSize) {
        // The product is formed in double because 4096² × 4 × 16 is already 2^30, so four such
        // tiles would overflow 32 bits.
        return double(iSize) * double(iSize) * 4.0 * double(iBytesPerPixel) * double(iTiles) / double(iAvailable);
    };
    unsigned iSize = s_iMinimumSize;
    if (Estimate(iSize) < double(fShare))
    {
        iSize *= 2;
        // The side returned is the first one whose estimate reaches the share, or 4096. With 2^26
        // bytes available, one tile, 4 bytes per pixel and a share of 0.8, side 1024 gives 0.25
        // and is doubled; 2048 gives 1.0 and ends the loop.
        while (iSize <= 4095 && Estimate(iSize) < double(fShare))
            iSize *= 2;
    }
    return std::clamp(iSize, s_iMinimumSize, s_iMaximumSize);
}

} // namespace kalvex::PaintBufferChoices
