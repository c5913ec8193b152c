// The display conversion of the image browser's picture: one pass over the pixels, the
// branch on channel count and format taken once outside the loops.
#include "image/QKvImage.h"

#include "Error.h"
#include "HalfFloat.h"
#include "Image.h"

#include <QtGui/QImage>

#include <cmath>
#include <cstring>

namespace kalvex {

namespace {

// The 4 × 4 Bayer matrix over 16: the threshold added before truncating float samples.
constexpr float s_aBayer[4][4] = {{0.0f, 0.5f, 0.125f, 0.625f},
                                  {0.75f, 0.25f, 0.875f, 0.375f},
                                  {0.1875f, 0.6875f, 0.0625f, 0.5625f},
                                  {0.9375f, 0.4375f, 0.8125f, 0.3125f}};

// Enough pixels to be worth the threads.
constexpr int64_t s_iParallelPixels = 1 << 16;

/// Bits per pixel by channels (1, 3, 4) and by format (8-bit, 16-bit, half, float).
constexpr uint16_t s_aBitsPerPixel[3][4] = {{8, 16, 16, 32}, {24, 48, 48, 96}, {32, 64, 64, 128}};

// Each argument must already be at most 255, or it would spill into the channel above. Pack(255,
// 1, 2, 3) gives 0xFF010203.
uint32_t Pack(uint32_t iA, uint32_t iR, uint32_t iG, uint32_t iB)
{
    return iA << 24 | iR << 16 | iG << 8 | iB;
}

/// Each stored format: its sample type and its road to 8 bits.
template <enum Image::Format F>
struct Samples;

template <>
struct Samples<Image::e8integer>
{
    using Type = uint8_t;
    static constexpr bool s_bFloat = false;
    static uint32_t Byte(Type iSample, float fFactor)
    {
        // The limits come before the cast because converting a float outside the target's range is
        // undefined. The cast truncates: 101 at one stop down is 50.5 and gives 50, while 200 at
        // one stop up is 400 and gives 255.
        const float f = float(iSample) * fFactor;
        return f >= 255.0f ? 255u : f > 0.0f ? uint32_t(f) : 0u;
    }
};

template <>
struct Samples<Image::e16integer>
{
    using Type = uint16_t;
    static constexpr bool s_bFloat = false;
    static uint32_t Byte(Type iSample, float fFactor)
    {
        const float f = float(iSample) * fFactor;
        // Scaling happens at 16 bits and the upper byte is kept: 25700 × 0.5 = 12850, and 12850 >>
        // 8 = 50.
        return f >= 65535.0f ? 255u : f > 0.0f ? uint32_t(f) >> 8 : 0u;
    }
};

template <>
struct Samples<Image::e16float>
{
    using Type = uint16_t;
    static constexpr bool s_bFloat = true;
    // The stored 16 bits are a bit pattern to decode, not a number. Integer and half samples share
    // the type uint16_t, so only the format tells them apart.
    static float Value(Type iSample) { return HalfToFloat(iSample); }
};

template <>
struct Samples<Image::e32float>
{
    using Type = float;
    static constexpr bool s_bFloat = true;
    static float Value(Type fSample) { return fSample; }
};

/// A float sample scaled and limited to 0 to 1 (a NaN counts as 0).
float Unit(float fSample, float fFactor)
{
    const float f = fSample * fFactor;
    // Both comparisons are false for a NaN, which is how it ends at 0.
    return f > 1.0f ? 1.0f : f > 0.0f ? f : 0.0f;
}

template <enum Image::Format F, int C, bool bFlatColor>
uint32_t DisplayPixel(const typename Samples<F>::Type *p, float fDither, float fFactor)
{
    using S = Samples<F>;
    if constexpr (!S::s_bFloat)
    {
        if constexpr (C == 1)
        {
            const uint32_t c = S::Byte(p[0], fFactor);
            return Pack(255, c, c, c);
        }
        else
        {
            // Alpha is scaled by the exposure like the colours; p[3] is read only when there is a
            // fourth channel.
            const uint32_t iAlpha = C == 4 ? S::Byte(p[3], fFactor) : 255u;
            return Pack(iAlpha, S::Byte(p[0], fFactor), S::Byte(p[1], fFactor), S::Byte(p[2], fFactor));
        }
    }
    else if constexpr (C == 1)
    {
        const float s = S::Value(p[0]);
        if constexpr (bFlatColor)
            if (s < 0)
            {
                // A negative sample becomes green whose strength and alpha follow its size: −0.5
                // at factor 1 gives 127.5, so 127 in both bytes.
                const float f = s * fFactor * -255.0f;
                const uint32_t c = f >= 255.0f ? 255u : f > 0.0f ? uint32_t(f) : 0u;
                return Pack(c, 0, c, 0);
            }
        const uint32_t c = uint32_t(Unit(s, fFactor) * 255.0f);
        return Pack(c, c, c, c);
    }
    else
    {
        float aValue[C];
        bool bNegative = false;
        for (int k = 0; k < C; ++k)
        {
            aValue[k] = S::Value(p[k]);
            // With four channels a negative alpha counts as well.
            bNegative |= aValue[k] < 0;
        }
        if constexpr (bFlatColor)
            if (bNegative)
                return Pack(255, 0, 255, 0);
        // The dither turns the lost fraction into a pattern: 0.5 × 255 = 127.5 gives 128 where the
        // threshold is 0.5 or more, which is half of the matrix, and 127 elsewhere. Thresholds
        // stay below 1, so a full sample still truncates to 255.
        auto Byte = [&](int k) { return uint32_t(Unit(aValue[k], fFactor) * 255.0f + fDither); };
        return Pack(C == 4 ? Byte(3) : 255u, Byte(0), Byte(1), Byte(2));
    }
}

template <enum Image::Format F, int C, bool bFlatColor>
void ConvertPixels(const void *pBlock, int iSourceWidth, QImage &cDisplay, float fFactor)
{
    using Type = typename Samples<F>::Type;
    const auto *pSamples = static_cast<const Type *>(pBlock);
    uchar *pBits = cDisplay.bits(); // detaches once, before the threads start
    const qsizetype iStride = cDisplay.bytesPerLine();
    const int iWidth = cDisplay.width();
    const int iHeight = cDisplay.height();
#pragma omp parallel for schedule(dynamic, 16) if (int64_t(iWidth) * iHeight >= s_iParallelPixels)
    for (int iY = 0; iY < iHeight; ++iY)
    {
        // Rows are stepped by the source's width, which may exceed the display's, and are taken to
        // follow each other without padding: with width 100 and 3 channels, row 2 starts at sample
        // 600. Widening to size_t first keeps large products from overflowing int. Each pass
        // writes a display row of its own, so the threads share no output.
        const Type *pRow = pSamples + size_t(iY) * size_t(iSourceWidth) * C;
        auto *pOut = reinterpret_cast<uint32_t *>(pBits + iY * iStride);
        // The matrix repeats every 4 pixels both ways: column 5 of row 2 uses entry [2][1],
        // 0.6875.
        const float *pDither = s_aBayer[iY & 3];
        for (int iX = 0; iX < iWidth; ++iX)
            pOut[iX] = DisplayPixel<F, C, bFlatColor>(pRow + size_t(iX) * C, pDither[iX & 3], fFactor);
    }
}

// Turns the run-time flag into a template argument, so the pixel loop carries no test for it.
template <enum Image::Format F, int C>
void ConvertWithFlag(const void *pBlock, int iSourceWidth, QImage &cDisplay, float fFactor, bool bFlatColor)
{
    // The flag matters only to half and float samples.
    if (Samples<F>::s_bFloat && bFlatColor)
        ConvertPixels<F, C, true>(pBlock, iSourceWidth, cDisplay, fFactor);
    else
        ConvertPixels<F, C, false>(pBlock, iSourceWidth, cDisplay, fFactor);
}

// False means that no pixel was written; ConvertForDisplay then clears the display.
template <int C>
bool ConvertChannels(enum Image::Format eFormat, const void *pBlock, int iSourceWidth, QImage &cDisplay, float fFactor,
                     bool bFlatColor)
{
    switch (eFormat)
    {
    case Image::e8integer:
        ConvertWithFlag<Image::e8integer, C>(pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
        return true;
    case Image::e16integer:
        ConvertWithFlag<Image::e16integer, C>(pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
        return true;
    case Image::e16float:
        ConvertWithFlag<Image::e16float, C>(pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
        return true;
    case Image::e32float:
        ConvertWithFlag<Image::e32float, C>(pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
        return true;
    default:
        return false;
    }
}

// The order has to match the columns of s_aBitsPerPixel. It is asked only after a successful
// conversion, so the default stands for e32float alone.
int FormatColumn(enum Image::Format eFormat)
{
    switch (eFormat)
    {
    case Image::e8integer:
        return 0;
    case Image::e16integer:
        return 1;
    case Image::e16float:
        return 2;
    default:
        return 3;
    }
}

} // namespace

namespace detail {

float ExposureFactor(float fStops)
{
    // Keeps near-zero exposures exact: at −0.0005 stops the factor would be about 0.99965, and an
    // 8-bit sample of 255 would truncate to 254.
    if (std::fabs(fStops) < 0.001f)
        return 1.0f;
    return std::fabs(std::pow(2.0f, fStops));
}

uint16_t ConvertForDisplay(const Image &cSource, int iChannelCount, QImage &cDisplay, float fExposure, bool bFlatColor,
                           uint16_t iBitsPerPixel)
{
    // Checked before the display is touched, so a refused picture leaves its pixels as they were.
    if (iChannelCount != 1 && iChannelCount != 3 && iChannelCount != 4)
        throw (new Error(QString(), Error::ecGeneral, "QKvImage::updateImage", "utils/kvimage", __LINE__))
            ->Format(QKvImage::tr("Image Browser does not support %1 channel images.\n").arg(iChannelCount));
    // Format() is not const in the interface; asking it changes nothing.
    const enum Image::Format eFormat = const_cast<Image &>(cSource).Format();
    const void *pBlock = cSource.Data(-1, true);
    const float fFactor = ExposureFactor(fExposure);
    const int iSourceWidth = int(cSource.Width());
    // The loops run over the display's size, so a smaller source would be read past its end.
    const bool bFits = pBlock && iSourceWidth >= cDisplay.width() && int(cSource.Height()) >= cDisplay.height();
    bool bShown = false;
    if (bFits)
    {
        switch (iChannelCount)
        {
        case 1:
            bShown = ConvertChannels<1>(eFormat, pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
            break;
        case 3:
            bShown = ConvertChannels<3>(eFormat, pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
            break;
        default:
            bShown = ConvertChannels<4>(eFormat, pBlock, iSourceWidth, cDisplay, fFactor, bFlatColor);
            break;
        }
    }
    // A layout without a display form shows nothing rather than stale memory.
    if (!bShown)
    {
        cDisplay.fill(0u);
        return iBitsPerPixel;
    }
    // A 4-channel half image takes row 2, column 2: 64 bits.
    return s_aBitsPerPixel[iChannelCount == 1 ? 0 : iChannelCount == 3 ? 1 : 2][FormatColumn(eFormat)];
}

} // namespace detail

} // namespace kalvex
