#pragma once
// The node that finds out which paint tiles the 3D view shows and how much texture detail
// each needs, so that only those tiles are kept in video memory.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "AxisAlignedBoundingBox.h"
#include "EventGate.h"
#include "KeyboardEventNotifier.h"
#include "Matrix.h"
#include "Node.h"
#include "Store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QVector>

#include <cstdint>
#include <vector>

namespace kalvex {

class CgProgram;
class Geometry;
class Material;
class Mesh;
class RenderTarget;
class Texture;

/// One tile as drawn for one geometry; its position in the tile table is its identifier,
/// position 0 being a placeholder for the background.
struct TileInfo
{
    uint32_t m_iTile = 0;             ///< index of the tile in its material
    AxisAlignedBoundingBox m_cArea;   ///< the tile's area in texture space (x is u, y is v)
    Material *m_pMaterial = nullptr;  ///< the material owning the tile; not owned
    int32_t m_iGeometryID = 0;        ///< `Node::ID` of the first geometry carrying the material
    uint32_t m_iSize = 0;             ///< texels along the longer side of the tile's texture
    int32_t m_iLevel = 0;             ///< the proxy level at which the tile counts as held
    int32_t m_iMemoryKB = 0;          ///< video memory of the tile over its channels, in KB
};

/// The pixels of one tile identifier in the read-back ID buffer.
struct HistogramEntry
{
    uint32_t m_iTileID = 0;    ///< position of the tile's `TileInfo`
    uint32_t m_iCount = 0;     ///< pixels that show the tile
    float m_fDetail = 100.0f;  ///< texture-space footprint of a pixel, blended over the tile
};

/// The tile areas a geometry's faces lie in, each beside the area of its tangent-mirror
/// partner face; no two face areas are equal.
struct MirrorEntry
{
    Geometry *m_pGeometry = nullptr;
    QVector<AxisAlignedBoundingBox> m_aMirroredAreas;
    QVector<AxisAlignedBoundingBox> m_aFaceAreas;
};

/// A tile the ID pass draws: its identifier, the geometry drawn and the tile's area.
struct TileDraw
{
    uint32_t m_iTileID = 0;
    Geometry *m_pGeometry = nullptr;
    AxisAlignedBoundingBox m_cArea;
};

/// The tile table of the scene's geometries in scene order: a material shared by several
/// geometries gives its tiles to each of them in turn, all under the first one's ID; empty
/// tiles get no identifier. The draws list the tiles of geometries that can be drawn (with a
/// renderer on the active level and not locked), in identifier order.
struct TileTable
{
    Store<TileInfo> m_aTiles{true, "tile table"};
    std::vector<TileDraw> m_aDraws;
};

/// Whether two tile areas have the same minimum and maximum u and v (exactly).
bool SameTileArea(const AxisAlignedBoundingBox &a, const AxisAlignedBoundingBox &b);

/// The material of the geometry's active level; null without level or material.
Material *ActiveMaterial(Geometry *pGeometry);

/// The free video memory in KB: the vendors' free-memory queries when the OpenGL context
/// answers one (true), else the kernel's total less what textures reported (false). Leaves no
/// OpenGL error behind.
bool FreeVideoMemoryKB(int64_t &outKB);

/// Fills the table from the current scene; only the placeholder without a scene.
TileTable BuildTileTable();

/// Adds one read-back ID buffer of w × h RGBA floats to the histogram: red names the entry,
/// green is the pixel's footprint. A red value that is no identifier of the histogram (negative,
/// not finite, not whole, or past its end) is left out. A positive footprint g blends into the
/// detail d as c × min(d, g) + (1 − c) × max(d, g), or gives min(d, g) for a mirrored pass.
void AccumulateHistogram(const float *pPixels, size_t iPixels, Store<HistogramEntry> &aHistogram,
                         float fConservativeness, bool bMirrored);

/// The one node of class "Patchstat", named "Patchstat" and kept outside the scene. It draws
/// the scene into a small off-screen buffer of tile identifiers and reads it back into a
/// histogram of tiles (`RedrawBuffer`), and keeps a table of tangent-mirrored tile areas per
/// geometry (`UpdateTangentMirror`).
/// Thread-safety: GUI thread only; drawing with the 3D view's OpenGL context current.
class Patchstat : public Node
{
    KALVEX_DECLARE_CLASS(Patchstat)
    Q_DECLARE_TR_FUNCTIONS(Patchstat)

public:
    Patchstat();
    ~Patchstat() override;
    // The node owns its programs and its buffer: a copy would release them twice.
    Patchstat(const Patchstat &) = delete;
    Patchstat &operator=(const Patchstat &) = delete;

    /// Creates the node, keeps it in `s_pPatchstat` and names it "Patchstat".
    static void Initializer();
    static Patchstat *s_pPatchstat;

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void OnEvent(const EventGate &cGate) override;

    /// Builds the tile table and histogram of the current view and hands both, the histogram
    /// sorted by pixel count, to `LoadTiles`. Nothing without an active brush, a scene or an
    /// active camera, and nothing while a run is under way.
    void RedrawBuffer();
    /// The detection of `RedrawBuffer` without the loading: false, and nothing drawn, when
    /// there is nothing to detect or a run is under way.
    bool DetectVisibleTiles(TileTable &outTable, Store<HistogramEntry> &outHistogram);
    /// Adds mirror table entries for the scene's geometries that have none and whose mesh
    /// supports tangent mirroring; an entry once made is never recomputed.
    void UpdateTangentMirror();
    /// Receives each run's tiles and sorted histogram.
    void LoadTiles(Store<TileInfo> &aTiles, Store<HistogramEntry> &aHistogram);

    /// The mirror table entry of the geometry ID, null when there is none (looking never adds one).
    const MirrorEntry *MirrorTableEntry(unsigned iGeometryID) const;

    /// Counts the repaints during a navigation on which the camera moved.
    void CameraStatusUpdate();
    void UpdatePrevCameraParameters(const Matrix &cMatrix);
    /// Whether paint layers take more than (2 − "Auto Tile Loading Tendency") times the video
    /// memory; never while the total video memory is unknown (0).
    bool IsVideoMemoryLow();

    /// The last measured paint-layer video memory in bytes; −1 until the first measurement.
    static int64_t s_iPaintLayerMemory;

protected:
    /// The video memory of the paint channels of the scene's materials, each material once;
    /// measured again when forced or not yet measured, else the last figure.
    int64_t PaintLayerMemoryUsage(bool bForce);
    /// Makes every tile of every scene material live at full resolution.
    void LoadAllTiles();
    /// The proxy level a detail needs for a tile of the size: log2 of the texels one pixel
    /// spans, cut to 0 to 3.
    static unsigned LODLevel(float fDetail, unsigned iSize);

    /// The whole-tile area around the face's texture coordinates; empty without coordinates.
    static AxisAlignedBoundingBox FaceTCBoundingBox(const Mesh *pMesh, unsigned iFace);
    static unsigned TangentSymmetryFaceIndex(const Mesh *pMesh, unsigned iFace);

    EventGate m_cFrameEvent;
    EventGate m_cSymmetryEvent;
    EventGate m_cGeometryAddedEvent;
    EventGate m_cGeometryRemovedEvent;
    EventGate m_cLayerAddedEvent;
    EventGate m_cLayerRemovedEvent;
    Texture *m_pColorTexture = nullptr;
    Texture *m_pDepthTexture = nullptr;
    RenderTarget *m_pRenderTarget = nullptr;
    CgProgram *m_pVertexProgram = nullptr;
    CgProgram *m_pFragmentProgram = nullptr;
    Matrix m_cPrevCameraMatrix;
    bool m_bRefreshPending = false;
    bool m_bBusy = false;
    bool m_bNavigating = false;
    bool m_bCameraKnown = false;
    AttributeInstance<bool> m_bForceRefresh;
    int32_t m_iCameraChangeCount = 0;
    int64_t m_iLastPaintLayerMemory = 0;
    QMap<unsigned, MirrorEntry> m_mMirrorTable;
    AttributePointer<KeyboardEventNotifier> m_pKeyboard;

private:
    /// Creates the buffer and the programs on first use and binds both programs.
    void PrepareTextureAndShaders();
};

} // namespace kalvex
