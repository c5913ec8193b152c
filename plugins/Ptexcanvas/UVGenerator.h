#pragma once
// The per-face UV generator of one mesh level: face sizes, queries and the stored records.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "Mesh.h"
#include "PackNode.h"
#include "UVGeneratorNode.h"

#include <memory>

#include <cstdint>
#include <vector>

namespace kalvex {

class Geometry;
class Material;
class UVLatticer;

/// Lives as the child "UVGenerator" of the mesh level it lays out and is saved with the
/// scene. Holds, for every face index of the mesh, two power-of-two texel exponents and the
/// face's texel position in the global layout, and owns the `UVLatticer` that groups faces
/// into grids. Linking under a mesh discards earlier records and sizes the faces anew from
/// their world-space edge lengths.
/// Thread-safety: GUI thread only.
class UVGenerator : public UVGeneratorNode
{
    KALVEX_DECLARE_CLASS(UVGenerator)

public:
    /// One grid of the latticer as a rectangle to pack.
    struct PackItem : PackRectangle
    {
        int32_t m_iGrid = 0;
        int32_t m_iGroup = 0;
        Vector m_cCentre; ///< the grid's centre in the mesh's own space
    };

    /// One per face index; fake triangles have records too.
    struct FaceRecord
    {
        int8_t m_iUExponent = 0; ///< along edges 0 and 2
        int8_t m_iVExponent = 0; ///< along edges 1 and 3
        int32_t m_iX = 0;        ///< global texel column of the lower-left corner
        int32_t m_iY = 0;        ///< global texel row
    };

    UVGenerator();
    UVGenerator(const UVGenerator &) = delete;
    UVGenerator &operator=(const UVGenerator &) = delete;
    ~UVGenerator() override;

    DimData4 FaceSize(unsigned iFace) const override;
    DimData4 FaceSizeExponent(unsigned iFace) const override;
    /// Sizes below 1 count as 1; the exponents are kept within the generator's limits.
    void SetFaceSize(unsigned iFace, unsigned iWidth, unsigned iHeight) override;
    /// 0 for a fake triangle or a triangle that is not the first of a pair; else the last
    /// corner whose texture coordinate is at most the smallest u and v seen so far.
    char FaceOrientation(unsigned iFace) const override;
    DimData2 FaceUVPosition(unsigned iFace) const override;
    DimData2 FaceUVSize(unsigned iFace) const override;
    /// The floors of corner 0's texture coordinate; (0, 0) without a mesh or coordinates.
    DimData2 FaceUVArea(unsigned iFace) const override;
    unsigned UVTileSize() const override;
    /// Sets "TileSize" silently and derives the largest face exponent that fits a tile with
    /// its borders.
    void SetUVTileSize(unsigned iSize) override;
    /// One layout run: groups the faces into grids, packs them into tiles from the UV tile
    /// (offset x, y) on (a tile count below 0: automatically, else exactly that many tiles),
    /// gives every face its cell of texture coordinates and records its texel position, and
    /// reports the statistics. The mesh's texture coordinates change only when the packing
    /// succeeds; an automatic run marks them "isptexuvlayout". With the topology the mesh's
    /// paint moves into the per-face material's new tiles and the mesh takes that material;
    /// without a per-face material it raises "No per-face material for %1" before any change.
    void GenerateUVs(bool bWithTopology, Vector cOffset, int iTileCount) override;
    /// The material of the mesh's geometry when its name ends in " (ptex)", else the material
    /// node named after it with " (ptex)" appended; null when there is none.
    static Material *PerFaceMaterial(const Mesh &cMesh);
    /// The generator under the mesh, made there first when asked and missing; null when there
    /// is none (or none could be made).
    static UVGenerator *OfMesh(const Mesh &cMesh, bool bCreate = false);
    /// The paint steps of a run with the topology: the layout level takes the mesh's vertices,
    /// the per-face material gets tiles for the packed tiles, the old paint is baked (through a
    /// temporary "temp_…" material, or face by face between per-face layouts), the mesh imports
    /// the layout and switches to the per-face material, and moved per-face paint is bled.
    void CarryPaint(Mesh &cMesh, Geometry &cLayout, Material &cPerFace);
    /// Texture coordinates (u, v, 0) of every packed cell, tile by tile, and per face corner
    /// the index of its coordinate (4 per face on a quad mesh, else 3).
    void WriteTileUVs(std::vector<Vector> &aTCs, std::vector<int32_t> &aCorners);

    virtual std::vector<FaceRecord> &FaceRecords();

    /// Under a mesh: clears the records, follows the mesh, recomputes the border and the
    /// face sizes. Raises "No mesh found as parent node" under anything else; unlinked, it
    /// only clears the records and the mesh.
    void OnLinked(const TreeNode *pPreviousParent) override;
    /// Level 0: "bad ptr" without mesh, "bad size" without records. Level 1: marks the mesh
    /// prepared (status 2) when the latticer holds a grid, else not prepared (0), and tells
    /// the user on the heads-up display.
    void CheckValidity(int iLevel) const;
    void Serialize(Stream &cStream) override;

    int MinFaceExponent() const { return m_iMinFaceExponent; }
    int MaxFaceExponent() const { return m_iMaxFaceExponent; }
    unsigned BleedBorder() const { return m_iBleedBorder; }
    float LayoutUtilization() const { return m_fLayoutUtilization; }
    float FaceTexelUtilization() const { return m_fFaceTexelUtilization; }
    int TileCount() const { return m_iTileCount; }
    UVLatticer *Latticer() const { return m_pLatticer; }
    Mesh *LaidOutMesh() const { return m_pMesh.Value(); }

    /// Over the selected faces when some are selected, else over all, as unsigned numbers;
    /// all bits set and 0 without a mesh or faces.
    unsigned SmallestUsedExponent() const;
    unsigned LargestUsedExponent() const;
    /// The sum of 2^(u + v) over all faces that are not fake triangles.
    uint64_t TotalFaceTexels() const;
    /// Moves both exponents of every (selected) face by one where both stay within the
    /// limits; nothing happens when the extreme used exponent would leave them.
    void ChangeFaceResolution(bool bIncrease);
    /// Sizes every face from its edges' squared world lengths against the mean.
    void ComputeFaceSizes();
    /// The mean squared world-space edge length of the meshes being set up; 0 without edges.
    float MeanSquaredEdgeLength() const;
    /// Empties the records and the working data of a layout run.
    void Clear();

    /// \name Packing the grids into tiles of T × T texels
    /// @{
    /// One item per grid of the latticer, with "Generating UVs..." progress.
    void MakePackItems();
    /// The item of one grid: margins plus the cell widths of its bottom row and the cell
    /// heights of its left column.
    PackItem MakePackItem(unsigned iGrid) const;
    /// Tree packing with spatial grouping from the layout origin (offset x, y), then the merge
    /// of tiles at least 40 % free and the shift of tile i to x = i × T. Raises "UV shell
    /// larger than a tile" for an item no empty tile holds.
    void PackTree(const Vector &cOffset);
    /// Each item into the first tile that takes it, new tiles appended to the right. Raises
    /// "Cannot pack tiles" for an item an empty tile cannot hold.
    void PackFirstFit(const Vector &cOffset);
    /// Exactly iTiles tiles; raises "Cannot pack UVs into specified number of tiles" with
    /// fewer items than tiles and "Cannot pack tiles" when an item fits no tile.
    void PackFixed(const Vector &cOffset, int iTiles);
    /// Totals, utilisations and tile count of the packed tiles, logged and shown as status.
    void ComputeStatistics();
    /// "UV Tiles: …, Utilized Texels: …%, Utilized Texels (including bleed): …%" of the last run.
    QString StatisticsStatusLine() const;
    /// Deletes the tile trees and the pack items.
    void ClearPacking();
    std::vector<PackItem> &PackItems() { return m_aPackItems; }
    const std::vector<std::unique_ptr<PackNode>> &Tiles() const { return m_aTiles; }
    /// @}
    /// ceil(2^(ceil(log2 T) - 10) * paintbleeddistance) + 1 for the current tile size.
    void RecomputeBleedBorder();

private:
    /// The face's record; an empty one (exponents 0) for a face without a record, as after
    /// records that did not fit the mesh were dropped.
    const FaceRecord &Record(unsigned iFace) const;
    /// The four texture coordinates of a quad or a triangle pair's quad corners.
    bool QuadCornerTCs(unsigned iFace, TC aCorners[4]) const;
    /// Over the selected faces when some are selected, else over all, as unsigned numbers.
    void UsedExponentRange(unsigned &iSmallest, unsigned &iLargest) const;
    /// False when the stored records cannot belong to the mesh; then they are dropped.
    bool RecordsMatchMesh(const char *pWhere);

    /// Packs the items of group g into a tile of its own, or splits the group and packs its
    /// halves; the tile made, or null after a split.
    PackNode *PackGroup(int32_t g);
    /// Moves the items of the two tiles into two fresh trees of the same places, sorted along
    /// the axis; keeps the fresh trees when every item found a place.
    void RepackPair(PackNode *pFirst, PackNode *pSecond, std::vector<PackItem *> aItems, int iAxis);
    /// Merges tiles at least 40 % free into earlier ones until nothing more merges.
    void MergeTiles();
    std::unique_ptr<PackNode> NewTile(float x0, float y0) const;
    /// The texture coordinates of the item held by the node.
    void WriteItem(const PackNode &cNode, float fTile, std::vector<Vector> &aTCs, std::vector<int32_t> &aCorners);
    /// A level of the mesh's type outside the scene with the layout's coordinates.
    Geometry *MakeLayoutGeometry(const std::vector<Vector> &aTCs, const std::vector<int32_t> &aCorners) const;
    void SetFacePosition(int iFace, int32_t x, int32_t y);

    std::vector<PackItem> m_aPackItems;
    std::vector<std::unique_ptr<PackNode>> m_aTiles;
    int32_t m_iNextGroupNumber = 0;
    float m_aLayoutOrigin[2] = {0.0f, 0.0f};
    std::vector<FaceRecord> m_aFaceRecords;

public:
    AttributePointer<Mesh> m_pMesh;              ///< "Mesh"

private:
    UVLatticer *m_pLatticer = nullptr;          ///< owned
    uint32_t m_iBleedBorder = 8;
    int32_t m_iReserved = 6;                    ///< stored and read back, used nowhere else
    int32_t m_iMinFaceExponent = 2;
    int32_t m_iMaxFaceExponent = 10;
    float m_fLayoutUtilization = 0.0f;
    float m_fFaceTexelUtilization = 0.0f;
    int32_t m_iTileCount = 0;

public:
    AttributeInstance<int> m_cTileSize;          ///< "TileSize"
};

} // namespace kalvex
