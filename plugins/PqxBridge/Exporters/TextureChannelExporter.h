#pragma once
// The texture channel exporter of meshes painted through their UVs: textures per UV tile, and
// the image files they point to.

#include "TextureChannelExporterBase.h"

#include <QtCore/QVector>

#include <map>

namespace kalvex {

/// Keeps a channel's SDK textures per UV tile, because each tile becomes an SDK material of
/// its own, and writes one image file per paint layer or flattened pool and tile, named after
/// the material, the pool and the tile, into the folder the export preferences choose: the
/// export's temporary folder while textures are embedded, the scene's files folder while
/// textures are referenced from a saved scene, else the folder "<export path>-files".
/// Thread-safety: used inside one export on the GUI thread.
class TextureChannelExporter : public TextureChannelExporterBase
{
public:
    /// The textures of one tile by output name, and the tile's area in whole tiles.
    struct TileTextures
    {
        std::map<QString, pqxsdk_2012_0::KPqxTexture *> m_aTextures;
        AxisAlignedBoundingBox m_cArea;
    };

    /// The tile now exported: the area with its minimum rounded down and its maximum up.
    void SetArea(const AxisAlignedBoundingBox &cArea);
    const AxisAlignedBoundingBox &Area() const { return m_cArea; }
    /// The tiles in the order they were first exported.
    const QVector<TileTextures> &Tiles() const { return m_aTiles; }

    /// The texture of the first output name at the current tile, exporting the channel first
    /// when the tile has no entry yet; null when the tile got no texture.
    pqxsdk_2012_0::KPqxObject *Export(Node *pChannel, PqxExportOptions *pContext) override;
    pqxsdk_2012_0::KPqxTexture *Texture(const QString &sOutputName) override;
    /// Does nothing while the current tile has no entry.
    void SetTexture(const QString &sOutputName, pqxsdk_2012_0::KPqxTexture *pTexture) override;
    /// Writes the pool's tile at the current area to its image file (kept as it is when it
    /// exists and textures are referenced from the scene) and gives a file texture for it with
    /// the UV set "uvSet1" and the tile's corner as translation. Null for a channel without
    /// material; a file that cannot be written is logged, sets the problem flag and gives null.
    pqxsdk_2012_0::KPqxFileTexture *ExportPoolTexture(TexturePool *pChannel, TexturePool *pPool,
                                                      PqxExportOptions &cContext) override;
    /// Composites only at the current tile: a tile area elsewhere gives an empty image, so that
    /// a flattened pool holds the current tile alone.
    std::unique_ptr<Image> FlattenLayers(const std::vector<Layer *> &aLayers, PqxExportOptions &cContext,
                                         const AxisAlignedBoundingBox &cTileArea) override;

private:
    TileTextures *CurrentTile();
    /// The path of the pool's image file in the folder, without the folder's making.
    QString PoolFilePath(const QString &sFolder, TexturePool &cPool, const QString &sMaterial,
                         int iTileFormat, bool bMultiTile) const;

    QVector<TileTextures> m_aTiles;
    AxisAlignedBoundingBox m_cArea;
};

} // namespace kalvex
