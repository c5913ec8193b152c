#pragma once
/// \file PixelKernels.h
/// Per-pixel conversions between the channel layouts of images, and the gray kernels.
///
/// A layout is a channel type (PixelDescriptor::ChannelType 0 to 3) and a channel count
/// (1, 3 or 4). `ConvertPixel` exists for every ordered pair of layouts (an equal pair
/// copies), `LuminancePixel` and `InverseLuminancePixel` for every source layout. Channels
/// keep their positions: channel 0 counts as red, 1 as green, 2 as blue, 3 is alpha.
/// The arithmetic is fixed exactly (weights, scale factors, truncation, clamping), because
/// images written by earlier runs and the paint plug-ins rely on the same values.
/// Every kernel is pure, keeps no state and may run on any thread.

#include "HalfFloat.h"
#include "PixelDescriptor.h"

#include <bit>
#include <cstdint>

namespace kalvex {

/// The value type and the full (opaque) value of each channel type.
template <PixelDescriptor::ChannelType T>
struct ChannelTraits;

template <>
struct ChannelTraits<PixelDescriptor::eUChar>
{
    using Value = uint8_t;
    static constexpr Value Full() { return 255; }
};

template <>
struct ChannelTraits<PixelDescriptor::eUShort>
{
    using Value = uint16_t;
    static constexpr Value Full() { return 65535; }
};

template <>
struct ChannelTraits<PixelDescriptor::eHalf>
{
    using Value = uint16_t; ///< the half's bits
    static constexpr Value Full() { return 0x3C00; }
};

template <>
struct ChannelTraits<PixelDescriptor::eFloat>
{
    using Value = float;
    static constexpr Value Full() { return 1.0f; }
};

template <PixelDescriptor::ChannelType T>
using ChannelValue = typename ChannelTraits<T>::Value;

/// One packed pixel of N channels of type T, exactly as it lies in a buffer.
template <PixelDescriptor::ChannelType T, int N>
struct Pixel
{
    ChannelValue<T> c[N];
};

static_assert(sizeof(Pixel<PixelDescriptor::eUChar, 3>) == 3);
static_assert(sizeof(Pixel<PixelDescriptor::eHalf, 3>) == 6);
static_assert(sizeof(Pixel<PixelDescriptor::eFloat, 4>) == 16);

namespace detail {

/// 1/255 and 1/65535 as the nearest floats (bits 0x3B808081, 0x37800080); 255 × s_fInverse255 and
/// 65535 × s_fInverse65535 give exactly 1.0.
inline constexpr float s_fInverse255 = 1.0f / 255.0f;
inline constexpr float s_fInverse65535 = 1.0f / 65535.0f;
static_assert(std::bit_cast<uint32_t>(s_fInverse255) == 0x3B808081u);
static_assert(std::bit_cast<uint32_t>(s_fInverse65535) == 0x37800080u);

/// Float to 8 bits: 0 below 0 and for NaN, 255 above 1, else x × 255 truncated.
inline uint8_t ClampTo8(float fValue)
{
    fValue = fValue > 1.0f ? 1.0f : fValue;
    fValue = fValue >= 0.0f ? fValue : 0.0f; // false for NaN as well
    return uint8_t(int32_t(fValue * 255.0f));
}

/// Float to 16 bits: 0 below 0 and for NaN, 65535 above 1, else x × 65535 truncated.
inline uint16_t ClampTo16(float fValue)
{
    fValue = fValue > 1.0f ? 1.0f : fValue;
    fValue = fValue >= 0.0f ? fValue : 0.0f;
    return uint16_t(int32_t(fValue * 65535.0f));
}

/// Converts one channel value from type S to type D.
template <PixelDescriptor::ChannelType D, PixelDescriptor::ChannelType S>
inline ChannelValue<D> ConvertChannel(ChannelValue<S> v)
{
    using T = PixelDescriptor;
    if constexpr (D == S)
        return v;
    else if constexpr (S == T::eUChar)
    {
        if constexpr (D == T::eUShort)
            return uint16_t(v * 257u);
        else if constexpr (D == T::eHalf)
            return FloatToHalf(float(v) * s_fInverse255);
        else
            return float(v) * s_fInverse255;
    }
    else if constexpr (S == T::eUShort)
    {
        if constexpr (D == T::eUChar)
            return uint8_t(v >> 8);
        else if constexpr (D == T::eHalf)
            return FloatToHalf(float(v) * s_fInverse65535);
        else
            return float(v) * s_fInverse65535;
    }
    else if constexpr (S == T::eHalf)
        return ConvertChannel<D, T::eFloat>(HalfToFloat(v));
    else // float
    {
        if constexpr (D == T::eUChar)
            return ClampTo8(v);
        else if constexpr (D == T::eUShort)
            return ClampTo16(v);
        else
            return FloatToHalf(v);
    }
}

/// The float luminance (0.3·R + 0.59·G) + 0.11·B, the first two products added first.
inline float LuminanceOfFloats(float fRed, float fGreen, float fBlue)
{
    return (0.3f * fRed + 0.59f * fGreen) + 0.11f * fBlue;
}

/// The luminance of channels 0 to 2 of a source of type S, as a value of type D. Integer
/// sources form a 16-bit weighted sum in integer arithmetic (8-bit: 77·R + 150·G + 28·B;
/// 16-bit: each product shifted right by 16 on its own) that converts like a 16-bit channel.
template <PixelDescriptor::ChannelType D, PixelDescriptor::ChannelType S>
inline ChannelValue<D> Luminance(const ChannelValue<S> *pChannels)
{
    using T = PixelDescriptor;
    if constexpr (S == T::eUChar)
    {
        const uint32_t iSum = 77u * pChannels[0] + 150u * pChannels[1] + 28u * pChannels[2];
        return ConvertChannel<D, T::eUShort>(uint16_t(iSum));
    }
    else if constexpr (S == T::eUShort)
    {
        const uint32_t iSum = ((19660u * pChannels[0]) >> 16) + ((38666u * pChannels[1]) >> 16) +
                              ((7209u * pChannels[2]) >> 16);
        return ConvertChannel<D, T::eUShort>(uint16_t(iSum));
    }
    else
    {
        const float fRed = ConvertChannel<T::eFloat, S>(pChannels[0]);
        const float fGreen = ConvertChannel<T::eFloat, S>(pChannels[1]);
        const float fBlue = ConvertChannel<T::eFloat, S>(pChannels[2]);
        return ConvertChannel<D, T::eFloat>(LuminanceOfFloats(fRed, fGreen, fBlue));
    }
}

} // namespace detail

/// Converts one pixel from layout (S, SN) to layout (D, DN). One channel spreads into the
/// colour channels; three or four channels into one give the luminance (alpha ignored);
/// four into three drops alpha; a source without alpha gives the destination's full alpha
/// (255, 65535, half 1.0, 1.0); four into four converts alpha like the other channels.
template <PixelDescriptor::ChannelType D, int DN, PixelDescriptor::ChannelType S, int SN>
inline void ConvertPixel(Pixel<D, DN> &outDestination, const Pixel<S, SN> &cSource)
{
    static_assert((DN == 1 || DN == 3 || DN == 4) && (SN == 1 || SN == 3 || SN == 4));
    if constexpr (D == S && DN == SN)
        outDestination = cSource;
    else if constexpr (SN == 1)
    {
        const ChannelValue<D> v = detail::ConvertChannel<D, S>(cSource.c[0]);
        for (int i = 0; i < (DN == 1 ? 1 : 3); ++i)
            outDestination.c[i] = v;
        if constexpr (DN == 4)
            outDestination.c[3] = ChannelTraits<D>::Full();
    }
    else if constexpr (DN == 1)
        outDestination.c[0] = detail::Luminance<D, S>(cSource.c);
    else
    {
        for (int i = 0; i < 3; ++i)
            outDestination.c[i] = detail::ConvertChannel<D, S>(cSource.c[i]);
        if constexpr (DN == 4)
        {
            if constexpr (SN == 4)
                outDestination.c[3] = detail::ConvertChannel<D, S>(cSource.c[3]);
            else
                outDestination.c[3] = ChannelTraits<D>::Full();
        }
    }
}

/// Writes the gray value g of the source into all four channels of an 8-bit pixel, alpha
/// included: the value converted to one 8-bit channel (the luminance for 3 or 4 channels).
template <PixelDescriptor::ChannelType S, int SN>
inline void LuminancePixel(Pixel<PixelDescriptor::eUChar, 4> &outDestination, const Pixel<S, SN> &cSource)
{
    Pixel<PixelDescriptor::eUChar, 1> cGray;
    ConvertPixel(cGray, cSource);
    for (int i = 0; i < 4; ++i)
        outDestination.c[i] = cGray.c[0];
}

/// The same with the inverted gray value: 255 − g for integer sources, and for half and
/// float sources 1 − x formed in float before the conversion to 8 bits (x the channel's
/// float, or the float luminance).
template <PixelDescriptor::ChannelType S, int SN>
inline void InverseLuminancePixel(Pixel<PixelDescriptor::eUChar, 4> &outDestination, const Pixel<S, SN> &cSource)
{
    using T = PixelDescriptor;
    uint8_t iGray;
    if constexpr (S == T::eUChar || S == T::eUShort)
    {
        Pixel<T::eUChar, 1> cGray;
        ConvertPixel(cGray, cSource);
        iGray = uint8_t(255 - cGray.c[0]);
    }
    else
    {
        Pixel<T::eFloat, 1> cGray;
        ConvertPixel(cGray, cSource);
        iGray = detail::ClampTo8(1.0f - cGray.c[0]);
    }
    for (int i = 0; i < 4; ++i)
        outDestination.c[i] = iGray;
}

} // namespace kalvex
