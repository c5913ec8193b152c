#pragma once
/// \file PixelDescriptor.h
/// The layout of one pixel of a buffer that crosses the image interface.

#include <cstdint>

namespace kalvex {

/// How the pixels of a buffer are laid out: the channels per pixel, the data type of each
/// channel value, the memory order of the colour channels and a flag. Pixels are packed
/// without gaps, channel 0 first. The conversions read only the channel count and the type;
/// the order is carried for the image code and never reorders channels; the flag takes part
/// in equality and in nothing else (set in every new image's descriptor, cleared where float
/// stamps are read). Two descriptors are equal when all four members are.
/// A plain value: copy it freely, use it from any thread.
struct PixelDescriptor
{
    /// The data type of one channel value. Codes 4 to 8 are reserved: they only carry an
    /// element size, and no conversion handles them.
    enum ChannelType : int32_t
    {
        eUChar = 0,  ///< unsigned 8-bit, 255 meaning 1.0
        eUShort = 1, ///< unsigned 16-bit, 65535 meaning 1.0
        eHalf = 2,   ///< 16-bit half float (see HalfFloat.h)
        eFloat = 3   ///< 32-bit float, 1.0 meaning full intensity
    };

    /// The order of the colour channels in memory.
    enum MemoryChannelOrder : int32_t
    {
        eRGBA = 1, ///< red, green, blue, alpha at ascending addresses; the order of new images
        eBGRA = 3  ///< blue, green, red, alpha at ascending addresses
    };

    /// The layout of a new image: 4 channels of `eUChar` in `eRGBA` order, flag 1.
    constexpr PixelDescriptor() : PixelDescriptor(4, eUChar) {}
    constexpr PixelDescriptor(int8_t iChannels, ChannelType eType, MemoryChannelOrder eOrder = eRGBA, uint8_t iFlag = 1)
        : channels(iChannels), type(eType), order(eOrder), flag(iFlag)
    {
    }

    constexpr bool operator==(const PixelDescriptor &cOther) const
    {
        return channels == cOther.channels && type == cOther.type && order == cOther.order && flag == cOther.flag;
    }
    constexpr bool operator!=(const PixelDescriptor &cOther) const { return !(*this == cOther); }

    /// Bytes of one channel value of the type code: 1, 2, 2, 4 for the four channel types and
    /// 1, 2, 4, 4, 8 for the reserved codes 4 to 8; 0 for any other code.
    static constexpr int ElementSize(int32_t iType)
    {
        constexpr int s_aSizes[9] = {1, 2, 2, 4, 1, 2, 4, 4, 8};
        return iType >= 0 && iType < 9 ? s_aSizes[iType] : 0;
    }
    constexpr int ElementSize() const { return ElementSize(type); }
    /// Bytes of one pixel: channels × element size (0 for a negative channel count).
    constexpr int PixelSize() const { return channels > 0 ? channels * ElementSize(type) : 0; }

    int8_t channels;          ///< channels per pixel; the conversions handle 1, 3 and 4
    ChannelType type;         ///< 32-bit type code
    MemoryChannelOrder order; ///< 32-bit memory channel order
    uint8_t flag;             ///< 8-bit flag, 1 in every new image's descriptor
};

} // namespace kalvex
