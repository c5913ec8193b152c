/*
 * Tints a stamp image and fades it out from the centre, both in place, and converts images that
 * these two passes cannot take. ColourPass and FalloffPass go through Dispatch, which picks the
 * loop body compiled for the pixel type and channel count, and Channel<T> turns each stored value
 * into a float and back. Both bodies collect the row pointers first and then share out the rows.
 * Handles tells beforehand whether Dispatch has a body for an image.
 */
#include "StampPasses.h"

#include "BrushOperation.h"
#include "Image.h"
#include "Kernel.h"
#include "half_.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex::stamppasses {

namespace {

/// Images with fewer pixels than this are passed over on the calling thread.
constexpr int64_t s_iParallelPixels = 1 << 15;

/// How one channel value is read as 0 … 1 and written back. Integer channels are written
/// truncated and clamped to their range, so that an inverted value below 0 cannot wrap.
template <typename T>
struct Channel;

// Truncation rounds down: 201 reads as about 0.788, halved it is 0.394, and 0.394 × 255 = 100.5 is
// stored as 100.
template <>
struct Channel<uint8_t>
{
    static float Read(uint8_t v) { return float(v) * 0.003921569f; }
    static uint8_t Write(float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f); }
};

template <>
struct Channel<uint16_t>
{
    static float Read(uint16_t v) { return float(v) * 0.000015259022f; }
    static uint16_t Write(float f) { return uint16_t(std::clamp(f, 0.0f, 1.0f) * 65535.0f); }
};

// Half and full floats are neither clamped nor truncated, so values above 1 or below 0 survive a
// pass.
template <>
struct Channel<half_>
{
    static float Read(half_ v) { return float(v); }
    static half_ Write(float f) { return half_(f); }
};

template <>
struct Channel<float>
{
    static float Read(float v) { return v; }
    static float Write(float f) { return f; }
};

/// The first pixel of every row, taken on the calling thread before a loop shares them out.
template <typename T>
std::vector<T *> Rows(Image &cImage)
{
    std::vector<T *> aRows(size_t(cImage.Height()));
    for (size_t y = 0; y < aRows.size(); ++y)
        aRows[y] = static_cast<T *>(cImage.Data(int(y), true));
    return aRows;
}

// Multiplies channel c by component c of the colour, so the caller must already have put the
// colour into the image's channel order. With N = 3 the alpha factor is not used.
template <typename T, int N>
void ColourBody(Image &cImage, const Color &cColour)
{
    using C = Channel<T>;
    const std::vector<T *> aRows = Rows<T>(cImage);
    const int iWidth = int(cImage.Width());
    const int iHeight = int(aRows.size());
    const float aColour[4] = {cColour.r, cColour.g, cColour.b, cColour.a};
#pragma omp parallel for schedule(static) if (int64_t(iWidth) * iHeight >= s_iParallelPixels)
    // Each iteration writes only to the pixels of its own row. The size test multiplies in 64
    // bits: 181 × 181 = 32761 pixels stay on one thread, 182 × 182 = 33124 are shared out.
    for (int y = 0; y < iHeight; ++y)
    {
        T *pPixel = aRows[size_t(y)];
        if (!pPixel)
            continue;
        for (int x = 0; x < iWidth; ++x, pPixel += N)
            for (int c = 0; c < N; ++c)
                pPixel[c] = C::Write(C::Read(pPixel[c]) * aColour[c]);
    }
}

template <typename T, int N>
void FalloffBody(const BrushOperation &cBrush, Image &cImage, bool bInvert)
{
    using C = Channel<T>;
    const std::vector<T *> aRows = Rows<T>(cImage);
    const int iWidth = int(cImage.Width());
    const int iHeight = int(aRows.size());
    // In a 4 × 4 image the centre is (2, 2) and R = 2. There x = 0 gives i = −2, which is d = R
    // and so outside, while x = 3 in the centre row gives d ÷ R = 0.5.
    const int iHalfWidth = iWidth / 2;
    const int iHalfHeight = iHeight / 2;
    const float fRadius = float(std::min(iWidth, iHeight)) * 0.5f;
    const float fRadiusSquared = fRadius * fRadius;
    // The table once, not one virtual call per pixel.
    const Store<float> &aFalloff = cBrush.FalloffData();
#pragma omp parallel for schedule(static) if (int64_t(iWidth) * iHeight >= s_iParallelPixels)
    for (int y = 0; y < iHeight; ++y)
    {
        T *pPixel = aRows[size_t(y)];
        if (!pPixel)
            continue;
        const int j = y - iHalfHeight;
        for (int x = 0; x < iWidth; ++x, pPixel += N)
        {
            const int i = x - iHalfWidth;
            const float fDistanceSquared = float(i * i + j * j);
            // Comparing squares leaves the root to the pixels inside. Inside also implies R > 0,
            // so the division has a non-zero divisor.
            const bool bInside = fDistanceSquared < fRadiusSquared;
            const float f = bInside ? FalloffValue(aFalloff, std::sqrt(fDistanceSquared) / fRadius) : 0.0f;
            float aValue[4];
            for (int c = 0; c < N; ++c)
                aValue[c] = bInside ? C::Read(pPixel[c]) * f : 0.0f;
            // Needs alpha with the falloff already applied: c = 0.2, a = 0.8 and f = 0.5 give c′ =
            // 0.1 and a′ = 0.4, inverted 0.3. Outside the circle a four-channel pixel stays all 0,
            // while a three-channel pixel becomes 1, white. Alpha itself is not inverted.
            if (bInvert)
                for (int c = 0; c < 3; ++c)
                    aValue[c] = N == 4 ? aValue[3] - aValue[c] : 1.0f - aValue[c];
            for (int c = 0; c < N; ++c)
                pPixel[c] = C::Write(aValue[c]);
        }
    }
}

/// Calls the body for the image's channel type and count; false for any other image.
template <template <typename, int> class Body, typename... Arguments>
bool Dispatch(Image &cImage, Arguments &&...aArguments)
{
    const unsigned iChannels = cImage.ChannelCount();
    if (iChannels != 3 && iChannels != 4)
        return false;
    const bool b4 = iChannels == 4;
    switch (cImage.Format())
    {
    case Image::e8integer:
        b4 ? Body<uint8_t, 4>::Run(cImage, aArguments...) : Body<uint8_t, 3>::Run(cImage, aArguments...);
        return true;
    case Image::e16integer:
        b4 ? Body<uint16_t, 4>::Run(cImage, aArguments...) : Body<uint16_t, 3>::Run(cImage, aArguments...);
        return true;
    case Image::e16float:
        b4 ? Body<half_, 4>::Run(cImage, aArguments...) : Body<half_, 3>::Run(cImage, aArguments...);
        return true;
    case Image::e32float:
        b4 ? Body<float, 4>::Run(cImage, aArguments...) : Body<float, 3>::Run(cImage, aArguments...);
        return true;
    default:
        return false;
    }
}

// Dispatch takes a class template, and a function template cannot be passed as one, hence this
// wrapper.
template <typename T, int N>
struct ColourRun
{
    static void Run(Image &cImage, const Color &cColour) { ColourBody<T, N>(cImage, cColour); }
};

template <typename T, int N>
struct FalloffRun
{
    static void Run(Image &cImage, const BrushOperation &cBrush, bool bInvert)
    {
        FalloffBody<T, N>(cBrush, cImage, bInvert);
    }
};

} // namespace

// Must accept exactly the images Dispatch has a case for: the passes drop Dispatch's result, so
// they give no sign when an image is left unchanged.
bool Handles(Image &cImage)
{
    const unsigned iChannels = cImage.ChannelCount();
    // The word `enum` is needed because the member function Format hides the type of the same
    // name.
    const enum Image::Format eFormat = cImage.Format();
    return (iChannels == 3 || iChannels == 4) &&
           (eFormat == Image::e8integer || eFormat == Image::e16integer || eFormat == Image::e16float ||
            eFormat == Image::e32float);
}

void MakeRGBA16(Image &cImage)
{
    const unsigned iWidth = cImage.Width();
    const unsigned iHeight = cImage.Height();
    const unsigned iChannels = cImage.ChannelCount();
    const bool bBlueFirst = cImage.channelOrder() == PixelDescriptor::eBGRA;
    // The pixels are copied out first because Create below gives the image a new layout, and its
    // old size and order were read above for the same reason. Without a copy the image is left as
    // it was.
    std::unique_ptr<Image> pCopy(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    if (!pCopy)
        return;
    pCopy->Create(iWidth, iHeight, iChannels, cImage.Format(), false, cImage.channelOrder());
    pCopy->copyTile(0, 0, int(iWidth), int(iHeight), cImage, 0, 0);
    cImage.Create(iWidth, iHeight, 4, Image::e16integer, false, PixelDescriptor::eRGBA);
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            Color cColour;
            if (iChannels < 3)
            {
                const float v = pCopy->ValueAt(x, y, 0u);
                cColour = Color(v, v, v, iChannels == 2 ? pCopy->ValueAt(x, y, 1u) : 1.0f);
            }
            else
            {
                cColour = Color(pCopy->ValueAt(x, y, 0u), pCopy->ValueAt(x, y, 1u), pCopy->ValueAt(x, y, 2u),
                                iChannels >= 4 ? pCopy->ValueAt(x, y, 3u) : 1.0f);
                if (bBlueFirst)
                    std::swap(cColour.r, cColour.b);
            }
            cImage.SetColorAt(x, y, cColour);
        }
}

void ColourPass(Image &cImage, const Color &cColour)
{
    if (cColour.r == 1.0f && cColour.g == 1.0f && cColour.b == 1.0f && cColour.a == 1.0f)
        return;
    Color cInOrder = cColour;
    if (cImage.channelOrder() == PixelDescriptor::eBGRA)
        std::swap(cInOrder.r, cInOrder.b);
    Dispatch<ColourRun>(cImage, cInOrder);
}

// Needs no swap for blue-first images: the colour channels are all treated alike, and alpha is at
// index 3 in both orders.
void FalloffPass(const BrushOperation &cBrush, Image &cImage, bool bInvert)
{
    Dispatch<FalloffRun>(cImage, cBrush, bInvert);
}

} // namespace kalvex::stamppasses
