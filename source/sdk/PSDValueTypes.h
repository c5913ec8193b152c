#pragma once
/// \file PSDValueTypes.h
/// The small value types of the layered-document library: rectangles, channel entries,
/// compression and blend-mode numbers, error codes and the raw blocks kept from a file.

#include <cstdint>
#include <string>
#include <vector>

namespace orvt::libPSD {

/// A layer rectangle in document pixels; the columns left to right − 1 and the rows top to
/// bottom − 1. Fields in file order; the constructor takes left, top, right, bottom.
struct LRect
{
    LRect(int32_t iLeft = 0, int32_t iTop = 0, int32_t iRight = 0, int32_t iBottom = 0)
        : top(iTop), left(iLeft), bottom(iBottom), right(iRight)
    {
    }

    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

/// The number of a channel's or composite's compression word.
enum CompressionMethod : int32_t
{
    CompressionRaw = 0,
    CompressionRLE = 1, ///< PackBits rows after a table of row byte counts
    CompressionZIP = 2,
    CompressionZIPPrediction = 3 ///< ZIP of row-wise differences
};

/// One channel of a layer record.
struct ChannelInfo
{
    int16_t id = 0;               ///< 0, 1, 2 colour; −1 transparency; −2, −3 user masks
    uint32_t dataLength = 0;      ///< bytes of the channel's data, its compression word included
    CompressionMethod compression = CompressionRaw;
    uint32_t filePosition = 0;    ///< where a file being written keeps this channel's length field
};

/// Blend modes by number; each stands for one four-character key of the format.
enum PSDBlendMode : int32_t
{
    PSDBlendNormal = 0,
    PSDBlendMultiply,
    PSDBlendDarken,
    PSDBlendDifference,
    PSDBlendExclusion,
    PSDBlendHardLight,
    PSDBlendColorDodge,
    PSDBlendLighten,
    PSDBlendScreen,
    PSDBlendColorBurn,
    PSDBlendOverlay,
    PSDBlendHue,
    PSDBlendSaturation,
    PSDBlendLuminosity,
    PSDBlendColor,
    PSDBlendDissolve,
    PSDBlendSoftLight,
    PSDBlendLinearDodge,
    PSDBlendVividLight,
    PSDBlendLinearBurn,
    PSDBlendLinearLight,
    PSDBlendPinLight,
    PSDBlendHardMix,
    PSDBlendDarkerColor,
    PSDBlendLighterColor,
    PSDBlendSubtract,
    PSDBlendDivide,
    PSDBlendOther ///< a key outside the table
};

/// The sticky error of a handle. The numbers are fixed; 1, 4, 6, 7 and 11 are not used.
enum PSDError : int32_t
{
    PSDErrNone = 0,
    PSDErrNoMemory = 2,     ///< a decoding buffer could not be allocated
    PSDErrCannotOpen = 3,   ///< the path cannot be opened
    PSDErrNotPSD = 5,       ///< no "8BPS" signature, or a version other than 1
    PSDErrNoFile = 8,       ///< what a null handle answers; never stored
    PSDErrLayerIndex = 9,   ///< a layer index not below the number of layer records
    PSDErrBadHeader = 10,   ///< a header to be written without the "8BPS" signature
    PSDErrNoLayer = 12,     ///< no layer record at the index to be written
    PSDErrChannelIndex = 13, ///< a channel index not below the layer's channel count
    PSDErrCorrupt = 14,     ///< a length or value that the file cannot hold; see PSDGetErrorOffset
    PSDErrWriteFailed = 15  ///< the stream refused a write, a seek or the final flush
};

/// The format's resolution structure (image resource 1005), as numbers.
struct ResolutionInfo
{
    uint32_t hRes = 0;      ///< 16.16 fixed point, pixels per unit
    uint16_t hResUnit = 0;  ///< 1 pixels per inch, 2 pixels per centimetre
    uint16_t widthUnit = 0;
    uint32_t vRes = 0;
    uint16_t vResUnit = 0;
    uint16_t heightUnit = 0;
};

/// One image resource block. Blocks the reader parses (1005, 1024, 1057) carry no data bytes.
struct ImageResource
{
    uint32_t signature = 0; ///< "8BIM"
    uint16_t id = 0;
    std::string name;       ///< empty when the block has none
    uint32_t size = 0;      ///< as read, rounded up to even
    std::vector<uint8_t> data;
};

/// One additional layer information block. Blocks the reader parses carry no data bytes.
struct AdditionalLayerInfo
{
    uint32_t signature = 0; ///< "8BIM"
    uint32_t key = 0;       ///< four-character code
    uint32_t length = 0;    ///< rounded up to even
    std::vector<uint8_t> data;
};

/// A four-character code as the number the records keep: the first character highest.
constexpr uint32_t FourCC(const char (&aText)[5])
{
    return uint32_t(uint8_t(aText[0])) << 24 | uint32_t(uint8_t(aText[1])) << 16 | uint32_t(uint8_t(aText[2])) << 8 |
           uint32_t(uint8_t(aText[3]));
}

} // namespace orvt::libPSD
