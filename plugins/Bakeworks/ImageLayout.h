#pragma once
// The layout that visits the texel centres of the targets' UV tiles.

#include "Layout.h"

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"
#include "Store.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class ImageLayoutProgressDlg;
class Mapper;
class Mesh;

/// Lays the values of an extraction out as images over the targets' texture coordinates, one
/// image per unit UV tile. Per tile (one section of the run) it rasterises every target face's
/// UV triangles into the face and target index maps (row 0 the tile's highest v, column 0
/// its lowest u), hands every covered texel centre over once as a target location, bleeds the
/// maps' edges, lets the run compute the queue, anti-aliases and, on request, marks the empty
/// texels around the covered ones.
///
/// "width" and "height" are the texels of a tile (2048 when no template sets them);
/// "resolution" item i sets both to 256·2^i. Tile (U, V) is numbered "first" + its place,
/// row by row; a tile of negative number is skipped.
/// Thread-safety: GUI thread only; the run's workers never touch the maps.
class ImageLayout : public Layout
{
    KALVEX_DECLARE_CLASS(ImageLayout)

public:
    /// Marks of the face index map: an empty texel, and the fill pass's marks during and
    /// after a sweep. A texel is processed while its entry is below s_iFirstMark.
    static constexpr uint32_t s_iEmpty = 0xFFFFFFFFu;
    static constexpr uint32_t s_iFilling = 0xFFFFFFFEu;
    static constexpr uint32_t s_iFilled = 0xFFFFFFFDu;
    static constexpr uint32_t s_iFirstMark = 0xFFFFFFF0u;

    ImageLayout();
    ~ImageLayout() override;

    /// "resolution" sets "height", then "width", to its size.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The attributes but "showprogressdlg" ("edgebleed" from class version 1), then the
    /// layout part.
    void Serialize(Stream &cStream) override;
    /// Opens a new results window (shown unless the run is silent or "showprogressdlg" is
    /// off) and estimates the run's locations: the texels the targets' UV area covers, at
    /// most the texels of their UV tiles (0.7 of those for targets without UV area).
    unsigned Prepare() override;
    /// The summed area of the faces in UV space (each face's own, overlaps counted twice);
    /// faces with a texture coordinate index out of range count nothing.
    static double UVArea(const Mesh &cMesh);
    /// Checks the targets' UVs, then processes every tile of their UV range; failures are
    /// raised before the first tile.
    void ProcessSurfaces(const QVector<SubdivisionLevel *> &aTargets) override;
    /// A new parentless widget: the heading, the "resolution" and "antialiasing" editors and,
    /// in test mode, the "edgebleed" editor.
    QWidget *UserInterface() override;

    // What the utilizers and post-processors ask while a tile is open.
    int TileNumber() const;
    bool IsSingleTile() const;
    int FileTileU() const;
    int FileTileV() const;
    int TileU() const { return m_iTileU; }
    int TileV() const { return m_iTileV; }
    int Width() const { return m_iWidth.Value(); }
    int Height() const { return m_iHeight.Value(); }
    /// The largest map side: the texel word holds the column and the row in 16 bits each.
    static constexpr int s_iLargestSide = 16384;
    /// Shows the file written for the component in the results window, when there is one.
    void ReportMapFile(const QString &sComponent, const QString &sFile);
    /// Marks the texel at (a, b) of the tile (fractions from its left and top edges) with the
    /// face and target and emits a sample of it at that point.
    void SampleTexel(float a, float b, unsigned iFace, unsigned iTarget, unsigned iSample);
    /// Queues the location of the face at (u, v) of the target for the texel; nothing when
    /// that point is on no face.
    void EmitTexel(unsigned iTarget, unsigned iColumn, unsigned iRow, unsigned iFace, float u, float v, unsigned iSample);
    /// Marks every empty texel connected to a processed one through empty texels
    /// (8-neighbourhood): the marks repeated sweeps of one ring each would leave.
    void FillMaps();

    /// Gives a texel the face and target without emitting a sample.
    void SetTexelIndices(unsigned iColumn, unsigned iRow, uint32_t iFace, uint16_t iTarget)
    {
        m_aFaceIndexMap[iRow * unsigned(Width()) + iColumn] = iFace;
        m_aTargetIndexMap[iRow * unsigned(Width()) + iColumn] = iTarget;
    }
    uint32_t FaceIndexAt(unsigned iColumn, unsigned iRow) const { return m_aFaceIndexMap[iRow * unsigned(Width()) + iColumn]; }
    uint16_t TargetIndexAt(unsigned iColumn, unsigned iRow) const { return m_aTargetIndexMap[iRow * unsigned(Width()) + iColumn]; }
    Mapper *Extraction() const { return m_pMapper; }
    const QVector<SubdivisionLevel *> &Targets() const { return m_aTargets; }

    /// The edge-bleeding passes: "edgebleed" when not −1, else width × distance / 1024
    /// rounded, at most width / 50; none with "selectedfacesonly".
    static unsigned BleedPasses(int iEdgeBleed, int iWidth, float fDistance, bool bSelectedFacesOnly);

    AttributeEnumeration m_iAntialiasing{this, QStringLiteral("antialiasing")};
    AttributeInstance<bool> m_bFillMaps{this, QStringLiteral("fillmaps"), false};
    AttributeInstance<int> m_iFirst{this, QStringLiteral("first"), 1};
    AttributeInstance<bool> m_bSelectedFacesOnly{this, QStringLiteral("selectedfacesonly"), false};
    AttributeEnumeration m_iResolution{this, QStringLiteral("resolution")};
    AttributeInstance<int> m_iEdgeBleed{this, QStringLiteral("edgebleed"), -1};
    AttributeInstance<int> m_iWidth{this, QStringLiteral("width"), 2048};
    AttributeInstance<int> m_iHeight{this, QStringLiteral("height"), 2048};
    AttributeInstance<bool> m_bShowProgressDlg{this, QStringLiteral("showprogressdlg"), true};

protected:
    /// The post-processing passes of a tile: edge bleeding and anti-aliasing.
    virtual void BleedEdges(unsigned iPasses);
    virtual void AntiAlias(unsigned iSamples, float fThreshold);

private:
    /// Checks the targets and finds their UV tile range; raises what does not fit.
    void CheckTargets();
    void ProcessTile(int U, int V);
    /// Writes the UV triangles of every target face into the index maps, then emits every
    /// covered texel once from the face and target the maps name.
    void RasterizeTargets();
    void RasterizeTriangle(const SubdivisionLevel &cTarget, unsigned t0, unsigned t1, unsigned t2, unsigned iFace,
                           uint16_t iTarget);

    QVector<SubdivisionLevel *> m_aTargets;
    Store<uint32_t> m_aFaceIndexMap{"Face Index Map"};     ///< width × height, row 0 the top
    Store<uint16_t> m_aTargetIndexMap{"Target Index Map"}; ///< width × height, row 0 the top
    int m_iLowestColumn = 0, m_iLowestRow = 0, m_iEndColumn = 0, m_iEndRow = 0;
    int m_iTilesPerRow = 1;
    int m_iTileU = 0, m_iTileV = 0;
    float m_aRegion[4] = {};
    int m_iCurrentTarget = -1;
    Mapper *m_pMapper = nullptr;
    QPointer<ImageLayoutProgressDlg> m_pResults;
};

} // namespace kalvex
