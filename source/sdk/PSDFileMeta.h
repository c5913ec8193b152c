#pragma once
/// \file PSDFileMeta.h
/// The document record of the layered-document library.

#include "PSDValueTypes.h"

#include <QtCore/QByteArray>

#include <optional>

namespace orvt::libPSD {

struct PSDFile;
class PSDFileMeta;
bool PSDSetFileMeta(PSDFile *pFile, const PSDFileMeta &cMeta);

/// The 26-byte file header, numbers in native order.
struct PSDFileHeader
{
    uint32_t signature = 0; ///< "8BPS"
    uint16_t version = 0;
    uint8_t reserved[6] = {};
    uint16_t channels = 0;
    uint32_t rows = 0;    ///< the height
    uint32_t columns = 0; ///< the width
    uint16_t depth = 0;   ///< bits per sample
    uint16_t colorMode = 0; ///< 3 = RGB
};

/// Image resource 1057. The names are UTF-16 code units kept as their big-endian bytes.
struct PSDVersionInfo
{
    uint32_t version = 0;
    bool hasMergedData = false;
    uint32_t writerNameLength = 0; ///< in UTF-16 code units
    QByteArray writerName;
    uint32_t readerNameLength = 0;
    QByteArray readerName;
    uint32_t fileVersion = 0;
};

/// What a document says about itself ahead of its pixels: header, colour mode data, image
/// resources and the layer count. The reader fills one inside each handle; a writer builds
/// one with the setters and `Synch`. Copies are deep. Plain data, one thread at a time.
class PSDFileMeta
{
public:
    PSDFileMeta() = default;
    PSDFileMeta(const PSDFileMeta &) = default;
    ~PSDFileMeta() = default;

    /// Signature "8BPS", version 1, RGB colour mode and the given size; always false.
    bool SetFileHeaderStruct(unsigned iWidth, unsigned iHeight, uint16_t iDepth, uint16_t iChannels);
    /// Stores pixels per unit as 16.16 fixed point (truncated), creating the resolution.
    void SetXResolution(float fPixelsPerUnit);
    void SetYResolution(float fPixelsPerUnit);
    /// 0 without a resolution.
    float GetXResolution() const;
    float GetYResolution() const;
    /// Both resolution units become the unit, both size units 1 (inches).
    void SetResUnit(uint16_t iUnit);
    /// The vertical resolution unit; 0 without a resolution.
    uint16_t GetResUnit() const;
    void SetLayerState(uint16_t iTargetLayer);
    bool LayerStateValid() const;
    /// 0 when there is none.
    uint16_t GetLayerState() const;
    /// False and nothing changed for length 0; otherwise replaces the data with a copy.
    bool SetColorModeData(const void *pData, unsigned iLength);
    unsigned GetNbLayers() const { return layerCount; }
    void SetNbLayers(unsigned iCount) { layerCount = iCount; }
    /// Rebuilds the resolution and layer-state blocks from the fields, appending them when
    /// missing, drops blocks that lost their bytes on reading (version information), and
    /// recomputes the resource section length.
    void Synch();

    std::optional<ResolutionInfo> resolution; ///< resource 1005
    uint32_t resourceSectionLength = 0;
    QByteArray colorModeData;
    uint32_t colorModeDataLength = 0;
    std::optional<uint16_t> layerState; ///< resource 1024: the target layer
    PSDFileHeader header;
    PSDVersionInfo versionInfo; ///< resource 1057
    uint32_t layerCount = 0;
    std::vector<ImageResource> resources;

private:
    friend bool PSDSetFileMeta(PSDFile *pFile, const PSDFileMeta &cMeta);
    /// Takes what the source has of resolution, layer state and colour mode data, its header,
    /// section length and layer count, and appends its resources; the version information
    /// stays.
    PSDFileMeta &operator=(const PSDFileMeta &cSource);
};

} // namespace orvt::libPSD
