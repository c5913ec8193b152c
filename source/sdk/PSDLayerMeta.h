#pragma once
/// \file PSDLayerMeta.h
/// One layer record of the layered-document library.

#include "PSDValueTypes.h"

#include <QtCore/QString>

#include <utility>

namespace orvt::libPSD {

struct PSDFile;
namespace detail {
class PSDInput;
struct PSDRecordAccess;
}

/// One layer record: rectangle, channels, blending, mask, name and the additional blocks.
/// The reader fills one per layer; a writer builds one in this order: constructor,
/// `setName`, `setLayerRect`, `setNbChannel`, `setChannelInfo`, then opacity, visibility,
/// protection, lock and blend mode. Copies are deep. Plain data, one thread at a time.
class PSDLayerMeta
{
public:
    PSDLayerMeta() = default;
    PSDLayerMeta(const PSDLayerMeta &) = default;
    PSDLayerMeta &operator=(const PSDLayerMeta &) = default;
    ~PSDLayerMeta() = default;

    QString getName() const { return name; }
    void setName(const QString &sName) { name = sName; }
    /// The opacity byte / 255.
    float getOpacity() const;
    /// Clamped to 0…1, then × 255 truncated.
    void setOpacity(float fOpacity);
    /// Flags bit 1 clear.
    bool getVisibility() const;
    void setVisibility(bool bVisible);
    /// Flags bit 0.
    bool getTransparencyProtected() const;
    void setTransparencyProtected(bool bProtected);
    bool getLocked() const { return locked; }
    void setLocked(bool bLocked) { locked = bLocked; }
    void setNbChannel(uint16_t iCount) { channelCount = iCount; }
    /// Stores the rectangle with its width, height and area.
    void setLayerRect(int iTop, int iLeft, int iBottom, int iRight);
    /// The number of the blend key; `PSDBlendOther` for a key outside the table.
    PSDBlendMode getBlendingType() const;
    /// The key of the number; "norm" for numbers outside 1 to 26.
    void setBlendingType(PSDBlendMode eMode);
    /// Appends the channel entries for writing: for 4 channels the ids −1, 0, 1, 2, for 3 the
    /// ids 0, 1, 2, each width × height + 2 bytes long. Nothing happens unless the count is 3
    /// or 4 and equals the channel count; the rectangle must be set before.
    void setChannelInfo(CompressionMethod eMethod, uint16_t iCount);

    LRect rect;
    uint16_t channelCount = 0;
    std::vector<ChannelInfo> channels;
    uint32_t blendSignature = FourCC("8BIM");
    uint32_t blendKey = FourCC("norm");
    uint8_t clipping = 0;
    uint8_t filler = 0;
    uint32_t extraDataLength = 0;
    uint32_t maskDataLength = 0;
    LRect maskRect;
    uint8_t maskDefaultColor = 0;
    uint8_t maskFlags = 0;
    LRect realMaskRect;
    uint8_t realMaskFlags = 0;
    uint8_t realUserMaskBackground = 0;
    uint32_t blendingRangesLength = 0;
    uint32_t compositeGreyBlendSource = 0x0000FFFF;
    uint32_t compositeGreyBlendDestination = 0x0000FFFF;
    std::vector<std::pair<uint32_t, uint32_t>> blendingRangePairs; ///< source, destination
    int32_t width = 0;
    int32_t height = 0;
    int32_t area = 0;
    uint32_t additionalInfoCount = 0;
    std::vector<AdditionalLayerInfo> additionalInfo;
    uint32_t sectionDividerType = 0; ///< from an "lsct" block
    uint32_t sectionDividerSignature = 0;
    uint32_t sectionDividerKey = 0;
    uint32_t layerId = 0; ///< from an "lyid" block
    QString name;
    uint8_t opacity = 255;
    uint8_t flags = 0x28; ///< bit 0 transparency protected, bit 1 hidden
    bool written = false; ///< the writer has written this record
    bool locked = false;

private:
    friend struct detail::PSDRecordAccess;
    /// Reads one layer record at the input's position; false once the input failed.
    bool readEachLayerRecord(detail::PSDInput &cInput, uint32_t &ioConsumed);
    /// Copies every field of the source, appending its channels to this record's list.
    void AssignFrom(const PSDLayerMeta *pSource);
};

} // namespace orvt::libPSD
