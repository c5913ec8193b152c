#pragma once
// The common part of the exporters that turn a material's paint channel into SDK textures.

#include "NodeExporter.h"

#include "AxisAlignedBoundingBox.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {
class KPqxFileTexture;
class KPqxTexture;
} // namespace pqxsdk_2012_0

namespace kalvex {

class ClassDesc;
class Image;
class Layer;
class LayerContainer;
class TexturePool;

/// One paint channel (a texture pool that is also a layer stack, layer 0 its base layer) as
/// SDK textures: per output name either a layered texture with one file texture per paint
/// layer, or one file texture of the layers composited. The derived classes decide where the
/// image files go and which placement the textures belong to. The SDK textures belong to the
/// export's scene; every temporary pool and image is deleted before `ExportChannel` returns.
/// Thread-safety: used inside one export on the GUI thread.
class TextureChannelExporterBase : public NodeExporter
{
public:
    /// The channel's primary texture at the current placement (that of the first output
    /// name), running the channel export first when the placement has no textures yet.
    pqxsdk_2012_0::KPqxObject *Export(Node *pChannel, PqxExportOptions *pContext) override = 0;
    /// `ExportChannel`.
    pqxsdk_2012_0::KPqxObject *DoExport(Node *pChannel, PqxExportOptions *pContext) override;

    /// The texture registered under the output name at the current placement, or null.
    virtual pqxsdk_2012_0::KPqxTexture *Texture(const QString &sOutputName) = 0;
    /// Registers the texture (null allowed) under the output name at the current placement.
    virtual void SetTexture(const QString &sOutputName, pqxsdk_2012_0::KPqxTexture *pTexture) = 0;
    /// Writes one pool (a paint layer or a flattened pool) of the channel to an image file and
    /// gives the SDK file texture for it, or null.
    virtual pqxsdk_2012_0::KPqxFileTexture *ExportPoolTexture(TexturePool *pChannel, TexturePool *pPool,
                                                              PqxExportOptions &cContext) = 0;
    /// The name of the layered texture of an output name: "<material>_<output name>".
    virtual QString TextureName(TexturePool *pChannel, const QString &sOutputName);
    /// The visible layers composited at one UV tile on the graphics card, bottom first over
    /// transparent black, each with its blend mode, transparency and its visible child layers
    /// (composited the same way) as its mask. An image of width 0 when there is nothing to
    /// show; tiles of no size or of a format the mixer cannot take are logged and left out.
    /// Every layer tile used is left in main memory; every texture and image made on the way
    /// is deleted. Needs the application's OpenGL context (the view's is made current).
    virtual std::unique_ptr<Image> FlattenLayers(const std::vector<Layer *> &aLayers, PqxExportOptions &cContext,
                                                 const AxisAlignedBoundingBox &cTileArea);

    /// The size, pixel format and file extension of the composite of the layers at a tile.
    struct FlattenFormat
    {
        unsigned m_iWidth = 0;
        unsigned m_iHeight = 0;
        int m_iFormat = 0;
        QString m_sExtension = QStringLiteral("png");
    };
    /// The largest width and height of the visible layers' tiles at the area, the deepest
    /// format below 8 among them and the extension of the last layer of that format.
    static FlattenFormat LayerTileInfo(const std::vector<Layer *> &aLayers, const AxisAlignedBoundingBox &cTileArea);

    /// Registers one texture per output name of the channel, in ascending order of the names,
    /// and gives the last one; null for a node that is not a paint channel, a channel without
    /// output names, and while flattening without the class "KalvexTexturePool".
    pqxsdk_2012_0::KPqxObject *ExportChannel(Node *pChannel, PqxExportOptions &cContext);

    /// The layer's non-empty "altchannelname", else the name of its channel.
    static QString LayerChannelName(Layer *pLayer);
    /// The distinct output names of the layers above the base layer, in code-unit order.
    static QStringList OutputNames(const LayerContainer &cChannel);
    /// The layered texture's blend mode for the application's mode. A mode without
    /// counterpart logs its mixer's name, sets the problem flag and gives 4 ("Over"); 4 too,
    /// silently, when no pool with a mixer can be made.
    static int ToPqxBlendMode(int iMode, PqxExportOptions &cContext);

    bool Flatten() const { return m_bFlatten; }
    void SetFlatten(bool bFlatten) { m_bFlatten = bFlatten; }

private:
    void ExportFlattened(TexturePool &cChannel, const LayerContainer &cLayers, const QStringList &aNames,
                         const ClassDesc &cPoolClass, PqxExportOptions &cContext);
    void ExportLayered(TexturePool &cChannel, const LayerContainer &cLayers, const QStringList &aNames,
                       PqxExportOptions &cContext);

    bool m_bFlatten = false;
};

} // namespace kalvex
