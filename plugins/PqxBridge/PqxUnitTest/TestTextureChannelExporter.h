#pragma once
// The texture channel exporter as the self-test drives it: its flattening and the size and
// format it chooses for a flattened stack, reached from outside.

#include "Exporters/TextureChannelExporter.h"

namespace kalvex {

class TestTextureChannelExporter : public TextureChannelExporter
{
public:
    /// `TextureChannelExporter::FlattenLayers` unchanged.
    std::unique_ptr<Image> FlattenLayers(const std::vector<Layer *> &aLayers, PqxExportOptions &cOptions,
                                         const AxisAlignedBoundingBox &cTileArea) override
    {
        return TextureChannelExporter::FlattenLayers(aLayers, cOptions, cTileArea);
    }
    /// `TextureChannelExporterBase::LayerTileInfo` unchanged.
    virtual FlattenFormat FlattenFormatOf(const std::vector<Layer *> &aLayers, const AxisAlignedBoundingBox &cTileArea)
    {
        return LayerTileInfo(aLayers, cTileArea);
    }
};

} // namespace kalvex
