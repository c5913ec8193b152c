// How the paint layers of one output name become one image per UV tile: composited on the
// graphics card by the paint layers' own mixer, one pass per layer.
#include "TextureChannelExporterBase.h"

#include "ExportableTile.h"
#include "TextureFileNames.h"

#include "Color.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "render/ViewContextScope.h"

namespace kalvex {
namespace {

std::unique_ptr<Image> NewFlattenImage()
{
    return std::unique_ptr<Image>(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
}

std::unique_ptr<kalvex::Texture> NewFlattenTexture()
{
    return std::unique_ptr<kalvex::Texture>(
        dynamic_cast<kalvex::Texture *>(Kernel()->CreateClassInstance(kalvex::Texture::StaticClass())));
}

/// The layer as a shown paint layer: null for an empty entry, a hidden layer or one that holds
/// no tiles.
TexturePool *ShownPool(Layer *pLayer)
{
    return pLayer && pLayer->Visible() ? dynamic_cast<TexturePool *>(pLayer) : nullptr;
}

/// The layer's own mixer, else its channel's, which makes the process's mixer when none exists.
TextureMixer *MixerOf(Layer &cLayer, const TexturePool &cPool)
{
    if (TextureMixer *pMixer = cPool.Mixer())
        return pMixer;
    const auto *pChannel = dynamic_cast<const TexturePool *>(cLayer.Container());
    return pChannel ? pChannel->Mixer() : nullptr;
}

/// The visible child layers that hold tiles, in child order.
std::vector<Layer *> ShownChildLayers(const Layer &cLayer)
{
    std::vector<Layer *> aChildren;
    for (unsigned i = 0;; ++i)
    {
        TreeNode *pChild = cLayer.ChildByClass(TexturePool::StaticClass(), i);
        if (!pChild)
            break;
        if (auto *pLayer = dynamic_cast<Layer *>(pChild); pLayer && pLayer->Visible())
            aChildren.push_back(pLayer);
    }
    return aChildren;
}

/// A live texture in graphics memory with the tile's pixels.
std::unique_ptr<kalvex::Texture> GraphicsCopy(kalvex::Texture &cTile)
{
    std::unique_ptr<kalvex::Texture> pCopy = NewFlattenTexture();
    std::unique_ptr<Image> pPixels = NewFlattenImage();
    if (!pCopy || !pPixels)
        return nullptr;
    pCopy->SetLive(true);
    pCopy->Create(cTile.Width(), cTile.Height(), 4, cTile.Format(), Color(0.0f, 0.0f, 0.0f, 0.0f));
    pCopy->SetLocation(1);
    cTile.CopyTo(pPixels.get(), true, nullptr, PixelDescriptor::eRGBA);
    pCopy->CopyFrom(pPixels.get());
    return pCopy;
}

} // namespace

TextureChannelExporterBase::FlattenFormat TextureChannelExporterBase::LayerTileInfo(const std::vector<Layer *> &aLayers,
                                                                                 const AxisAlignedBoundingBox &cTileArea)
{
    FlattenFormat cInfo;
    for (Layer *pLayer : aLayers)
    {
        TexturePool *pPool = ShownPool(pLayer);
        kalvex::Texture *pTile = pPool ? pPool->Tile(cTileArea, false) : nullptr;
        if (!pTile)
            continue;
        cInfo.m_iWidth = std::max(cInfo.m_iWidth, pTile->Width());
        cInfo.m_iHeight = std::max(cInfo.m_iHeight, pTile->Height());
        const int iFormat = int(pTile->Format());
        if (iFormat < 8 && iFormat >= cInfo.m_iFormat)
        {
            cInfo.m_iFormat = iFormat;
            const QString &sFile = pPool->FileName();
            cInfo.m_sExtension = sFile.contains(QLatin1Char('.')) ? sFile.section(QLatin1Char('.'), -1)
                                                                   : DescriptionExtension(sFile);
        }
    }
    return cInfo;
}

std::unique_ptr<Image> TextureChannelExporterBase::FlattenLayers(const std::vector<Layer *> &aLayers,
                                                                PqxExportOptions &cContext,
                                                                const AxisAlignedBoundingBox &cTileArea)
{
    if (aLayers.empty())
        return NewFlattenImage();
    const FlattenFormat cInfo = LayerTileInfo(aLayers, cTileArea);
    if (cInfo.m_iWidth == 0 || cInfo.m_iHeight == 0)
        return NewFlattenImage();
    const detail::ViewContextScope cGraphics;
    const auto eFormat = static_cast<enum Image::Format>(cInfo.m_iFormat);
    std::unique_ptr<kalvex::Texture> pResult = NewFlattenTexture();
    if (!pResult)
        return NewFlattenImage();
    pResult->Create(cInfo.m_iWidth, cInfo.m_iHeight, 4, eFormat, Color(0.0f, 0.0f, 0.0f, 0.0f));
    pResult->SetLocation(1);

    for (Layer *pLayer : aLayers)
    {
        TexturePool *pPool = ShownPool(pLayer);
        kalvex::Texture *pTile = pPool ? pPool->Tile(cTileArea, false) : nullptr;
        if (!pTile)
            continue;
        if (!ExportableTile(*pTile, cTileArea, pPool->Name()))
            continue;
        // The mask is composited before the layer's tile comes onto the card, and the tile goes
        // back to main memory once copied: besides the accumulation, layer and mask textures
        // only one layer tile is ever resident, also while a mask's layers are composited.
        const std::unique_ptr<Image> pMaskImage = FlattenLayers(ShownChildLayers(*pLayer), cContext, cTileArea);
        std::unique_ptr<kalvex::Texture> pMask = NewFlattenTexture();
        const bool bMasked = pMask && pMaskImage && pMaskImage->Width() != 0;
        if (bMasked)
        {
            pMask->SetLive(true);
            pMask->Create(pMaskImage->Width(), pMaskImage->Height(), 4, pMaskImage->Format());
            pMask->CopyFrom(pMaskImage.get());
            pMask->SetLocation(1);
        }
        pTile = pPool->Tile(cTileArea, true);
        std::unique_ptr<kalvex::Texture> pLayerTexture = pTile ? GraphicsCopy(*pTile) : nullptr;
        if (pTile)
            pTile->SetLocation(2);
        if (TextureMixer *pMixer = pLayerTexture ? MixerOf(*pLayer, *pPool) : nullptr)
        {
            pMixer->SetLayerCount(2);
            pMixer->SetLayerData(0, int(pResult->OpenGLName()), 1.0f, 0, 1.0f);
            pMixer->SetLayerData(1, int(pLayerTexture->OpenGLName()), pLayer->Transparency(),
                                 bMasked ? int(pMask->OpenGLName()) : 0, 1.0f);
            pMixer->SetLayerData(2, 0, 0.0f, 0, 1.0f);
            pMixer->SetBlendMode(pPool->BlendMode());
            pMixer->Mix(pResult.get(), cInfo.m_iWidth, cInfo.m_iHeight, eFormat);
        }
    }

    std::unique_ptr<Image> pImage = NewFlattenImage();
    if (pImage)
        pResult->CopyTo(pImage.get(), true, nullptr, PixelDescriptor::eRGBA);
    return pImage;
}

} // namespace kalvex
