#pragma once
/// \file KPqxTextureLayerConverterLayerImage.h
/// A copy of what one layer says about materials and textures per polygon: the material
/// element's reference mode and indices, and per texture channel the element's reference mode,
/// blend mode, indices and textures. The converter's polygon loops read it instead of the
/// locked arrays.

#include "geometryconversion/KPqxTextureLayerConverterRecord.h"

#include <array>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxLayer;
class KPqxLayerElementTexture;

class KPqxTextureLayerImage
{
public:
    /// An empty image for a null layer.
    explicit KPqxTextureLayerImage(const KPqxLayer *pLayer);

    bool HasMaterialElement() const { return mMaterialReference >= 0; }
    /// -1 without a material element.
    int GetMaterialReference() const { return mMaterialReference; }
    /// The index for reference mode 2 (-1 outside the indices), the polygon itself for
    /// reference mode 0, else -1.
    int MaterialIndexAt(int pPolygon) const;
    /// The texture and blend mode of each channel at the polygon (none and 5 where nothing
    /// shows); the material fields stay.
    void TexturesAt(int pPolygon, KPqxTextureCombination &pRecord) const;

private:
    struct Channel
    {
        const KPqxLayerElementTexture *mElement = nullptr;
        int mReference = -1;
        int mBlendMode = 0;
        std::vector<int> mIndices;
        std::vector<void *> mTextures;
    };

    int mMaterialReference = -1;
    std::vector<int> mMaterialIndices;
    std::array<Channel, KPqxTextureCombination::cChannelCount> mChannels;
};

} // namespace pqxsdk_2012_0
