// Bilinear sampling and whole-colour access of the image interface, built on the concrete
// image's one-channel ValueAt and SetValueAt: one virtual call per channel and pixel, meant
// for occasional samples, not for bulk work.
#include "Image.h"

#include "Error.h"

namespace kalvex {

namespace {

// The first of the two columns (or rows) a sample interpolates between, and its weight
// coordinate. Images at least 2 pixels across take the pair that holds the sample and
// extrapolate beyond the border pairs; a single column or row is read as it is.
struct SamplePair
{
    unsigned m_iFirst;
    unsigned m_iSecond;
    float m_fT;
};

SamplePair PairOf(float fCoordinate, unsigned iExtent)
{
    if (iExtent < 2)
        return {0, 0, 0.0f};
    const float fPosition = float(iExtent) * fCoordinate - 0.5f;
    const int iTruncated = int(fPosition);
    const unsigned iFirst = unsigned(iTruncated) < iExtent - 2 ? unsigned(iTruncated) : iExtent - 2;
    return {iFirst, iFirst + 1, fPosition - float(iFirst)};
}

} // namespace

float Image::ValueAt(float fU, float fV, unsigned iChannel) const
{
    const SamplePair cX = PairOf(fU, Width());
    const SamplePair cY = PairOf(fV, Height());
    const float f10 = ValueAt(cX.m_iSecond, cY.m_iFirst, iChannel);
    const float f00 = ValueAt(cX.m_iFirst, cY.m_iFirst, iChannel);
    const float f01 = ValueAt(cX.m_iFirst, cY.m_iSecond, iChannel);
    const float f11 = ValueAt(cX.m_iSecond, cY.m_iSecond, iChannel);
    const float fTop = f00 * (1.0f - cX.m_fT) + f10 * cX.m_fT;
    const float fBottom = f01 * (1.0f - cX.m_fT) + f11 * cX.m_fT;
    return fBottom * cY.m_fT + (1.0f - cY.m_fT) * fTop;
}

namespace {

// The colour from the channel values (channels read from the highest down to 0).
template <class Read>
Color ColorFromChannels(unsigned iChannels, Read fRead)
{
    switch (iChannels)
    {
    case 1:
        return Color(fRead(0), 0.0f, 0.0f, 1.0f);
    case 2: {
        const float fG = fRead(1);
        return Color(fRead(0), fG, 0.0f, 1.0f);
    }
    case 3: {
        const float fB = fRead(2);
        const float fG = fRead(1);
        return Color(fRead(0), fG, fB, 1.0f);
    }
    case 4: {
        const float fA = fRead(3);
        const float fB = fRead(2);
        const float fG = fRead(1);
        return Color(fRead(0), fG, fB, fA);
    }
    default:
        throw (new Error(QString(), Error::ecGeneral, "kalvex::Image::ColorAt", "Image", __LINE__))
            ->Format(Error::tr("Invalid image data"));
    }
}

} // namespace

Color Image::ColorAt(float fU, float fV)
{
    return ColorFromChannels(ChannelCount(), [&](unsigned iChannel) { return ValueAt(fU, fV, iChannel); });
}

Color Image::ColorAt(unsigned iX, unsigned iY)
{
    return ColorFromChannels(ChannelCount(), [&](unsigned iChannel) { return ValueAt(iX, iY, iChannel); });
}

void Image::SetColorAt(unsigned iX, unsigned iY, const Color &cColor)
{
    const unsigned iChannels = ChannelCount();
    if (iChannels < 1 || iChannels > 4)
        return;
    for (unsigned iChannel = iChannels; iChannel-- > 0;)
        SetValueAt(iX, iY, iChannel, cColor[iChannel]);
}

void Image::MultiplyRGBByAlpha_uc4(unsigned char *pPixels, int iCount)
{
    for (int64_t i = 0; i < iCount; ++i)
    {
        unsigned char *pPixel = pPixels + i * 4;
        const unsigned iAlpha = pPixel[3];
        if (iAlpha == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            pPixel[c] = uint8_t((pPixel[c] * iAlpha) >> 8);
    }
}

} // namespace kalvex
