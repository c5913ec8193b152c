#pragma once
// The system's texture pool: the square tiles of one paint layer over the UV plane, with their
// tile files beside the scene.

#include "TexturePool.h"

#include "AxisAlignedBoundingBox.h"

#include <QtCore/QString>
#include <QtCore/QVector>

namespace kalvex {

class Texture;

/// The implementation of `TexturePool` that the texture plug-in registers as its preferred
/// descendant ("KalvexTexturePool"). One tile per unit square of UV space that holds paint,
/// each an owned `Texture` made through the class registry. A tile is found by the UV box it
/// covers: through the base's grid of tile indices when it knows the cell, else by a search
/// of the tile list (the truth), whose answer the grid then records. Tiles are made on
/// demand and filled from their files, their alternative files or a texture description
/// ("<size,colour,alpha,bits>"); they are dropped and reloaded as a whole. Tile files are
/// named from the pool's file name: a pattern with "%" fields, or a plain name that gets a
/// "_u<U>_v<V>" suffix per tile once the pool has two tiles.
/// Pools are not copyable: the virtual `operator=` (TexturePool &) makes a pixel copy.
/// Thread-safety: GUI thread only, with the OpenGL context current.
class KalvexTexturePool : public TexturePool
{
    KALVEX_DECLARE_CLASS(KalvexTexturePool)

public:
    /// One tile: its texture (owned; null only between reading a scene record and loading its
    /// pixels) and the UV box it covers, (u, v, 0)–(u + 1, v + 1, 1) for a tile the pool made.
    struct TileStruct
    {
        Texture *texture = nullptr;
        AxisAlignedBoundingBox area;
    };

    KalvexTexturePool();
    KalvexTexturePool(const KalvexTexturePool &) = delete;
    KalvexTexturePool &operator=(const KalvexTexturePool &) = delete;
    ~KalvexTexturePool() override;

    /// The first tile's location; 0 without tiles.
    unsigned Location() const override;
    /// The node's name.
    QString Name() override;
    /// Moves every tile's texture, in index order.
    void SetLocation(unsigned iLocation) override;
    /// Makes this pool a pixel copy of the source: each tile read back into an image and
    /// uploaded into a new texture, with the source's areas, file name and (as node name) file
    /// name. The grid starts empty; lookups fill it.
    TexturePool &operator=(TexturePool &cSource) override;
    /// Drops every tile and takes the name, without a tile suffix ("_u1_v2"), as base name.
    void SetFileName(const QString &sFileName) override;
    const QString &FileName() const override { return m_sFileName; }
    /// Writes the dirty tiles (every tile with bForce or under a new name) and keeps them
    /// clean; the pool keeps the name.
    void Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bForce) override;
    /// Writes every tile under the name; the pool's name and the tiles' dirty state stay.
    void Export(const QString &sFileName, const QString &sFormat, Material *pMaterial) override;
    void SetDirty(bool bDirty) override { m_bDirty = bDirty; }
    bool IsDirty() const override { return m_bDirty; }
    /// Marks every tile's texture dirty, so that the next save writes them all.
    void SetTilesDirty() override;
    /// Drops every tile; they come back from their files when asked for.
    void Reload() override { DropTiles(); }
    unsigned TileCount() const override { return unsigned(m_aTiles.size()); }
    /// The tile whose area holds the unit square of the box's minimum corner, made and loaded
    /// when there is none (with bResident false loaded into memory); with bResident true it
    /// is brought to the graphics card. Null for an empty box (minimum u above maximum u).
    Texture *Tile(const AxisAlignedBoundingBox &cBox, bool bResident) override;
    /// The tile at the index, loaded when its texture is missing. Null, with a log line, for an
    /// index at or beyond `TileCount`.
    Texture *Tile(unsigned iIndex) override;
    /// The tile's area; an empty box, with a log line, for an index at or beyond `TileCount`.
    AxisAlignedBoundingBox TileArea(unsigned iIndex) override;
    /// The largest tile's graphics memory times the tile count; 0 without tiles.
    long long GPUMemoryUsageInBytes() const override;
    /// `Node::SetName`, then every tile marked dirty.
    void SetName(const QString &sName) override;
    /// The scene record by stream version: from 332 the node and file name, from 352 the V and
    /// U counts, from 363 the tiles (area and texture record each); loading fills the tiles
    /// from their files. Counts and lengths are checked against the bytes left.
    void Serialize(Stream &cStream) override;

    /// Deletes every tile's texture, empties the tile list and the base's grid.
    void DropTiles();
    /// The file name of the tile at (u, v) (zero-based UV position); with bAlternative the
    /// suffixed name even in a pool of one tile.
    QString TileFileName(int u, int v, bool bAlternative);
    /// Fills the tile's texture from its file, its alternative file or its texture description. False
    /// when the name is empty, when neither file could be loaded (the tile stays, blank) and
    /// for an invalid texture description; each failure is shown on the status line and logged.
    /// Names in the scene's files folder are looked for there.
    bool LoadTileTexture(TileStruct &cTile);
    /// The file looked for in vain for a tile of this pool since its name was set or its record
    /// read, or its stored name when that was refused; empty when every tile has its image.
    const QString &MissingImageFile() const { return m_sMissingImageFile; }
    /// Whether the name was read from a scene file and names no file inside its files folder;
    /// no file is read for it until the pool is given another name.
    bool IsStoredNameRefused() const { return m_bStoredNameRefused; }

    unsigned UCount() const { return m_iUCount; }
    unsigned VCount() const { return m_iVCount; }

    /// Translation in the context "KalvexTexturePool".
    static QString tr(const char *pText, const char *pComment = nullptr);
    static QString trUtf8(const char *pText, const char *pComment = nullptr);

protected:
    /// The writer of `Save` and `Export`: every tile (with bForce, or when the name differs
    /// from the pool's) or only the dirty ones, in the format the description and the file suffix
    /// choose. With bClearDirty a written tile is marked clean; with bKeepName false the pool's
    /// name comes back afterwards. A tile that cannot be written is reported and stays dirty.
    virtual void SaveInternal(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bForce,
                              bool bClearDirty, bool bKeepName);

private:
    /// Records the tile's index in the base's grid; a cell the grid refuses (far outside the
    /// painted tiles) is simply not recorded, since the tile list answers without it.
    void RecordInGrid(float fU, float fV, int iIndex);
    /// Writes one tile's pixels to the path; false, with the failure reported, when it fails.
    bool SaveTile(TileStruct &cTile, const QString &sPath, const QString &sFormat, Material *pMaterial);
    /// `LoadTileTexture` with the names looked for in the folder given.
    bool LoadTileTextureIn(TileStruct &cTile, const QString &sFolder);
    /// The path of the tile's file in the folder. A name read from a scene file is looked for
    /// only inside the folder: none without a folder, and none for a refused name.
    QString TilePath(int u, int v, bool bAlternative, const QString &sFolder);
    /// The stored name inside the folder; empty without a folder and for a refused name.
    QString StoredPath(const QString &sFolder) const;
    /// Reads again, from where the record's names were looked for, the tiles that have no
    /// pixels; true when the image file of one is still missing (or its name refused).
    bool ReadMissingTiles();

    // The name was read from a scene file: it names a file of the scene's files folder, which
    // was m_sStoredFolder then. A name given in the session may name any file.
    bool m_bStoredName = false;
    bool m_bStoredNameRefused = false;
    QString m_sStoredFolder;
    QString m_sMissingImageFile;

    QString m_sFileName;
    QVector<TileStruct> m_aTiles;
    unsigned m_iUCount = 1;
    unsigned m_iVCount = 1;
    bool m_bDirty = true;
};

} // namespace kalvex
