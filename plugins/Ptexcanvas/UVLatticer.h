#pragma once
// Groups the faces of a mesh into rectangular grids of quads for the per-face layout.

#include "AttributePointer.h"
#include "ClassDesc.h"
#include "Mesh.h"
#include "Node.h"
#include "Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

class Geometry;
class UVGenerator;

/// Finds grids: patches of up to D × D quads in which neighbouring faces share edges and
/// agree in texel size along them, so that each grid packs as one rectangle whose cells
/// share texture coordinates. A triangle mesh has its triangle pairs cloned into a temporary
/// quad mesh for the search; every other triangle or polygon gets a 1 × 1 grid of its own.
/// The texel sizes come from the mesh's `UVGenerator` child.
/// Thread-safety: GUI thread only.
class UVLatticer : public Node
{
    KALVEX_DECLARE_CLASS(UVLatticer)

public:
    struct Grid
    {
        std::vector<int32_t> m_aFaces;     ///< face of the mesh per cell, column + row × width
        std::vector<uint8_t> m_aRotations; ///< face corner at each cell's lower-left
        int32_t m_iWidth = 0;
        int32_t m_iHeight = 0;
    };
    struct GridSet
    {
        std::vector<std::unique_ptr<Grid>> m_aGrids;
        float m_fAverageArea = 0.0f;
        void UpdateAverageArea();
    };
    /// A quad and the side through which a walk continues to the right.
    struct FaceCursor
    {
        unsigned m_iFace = 0;
        unsigned m_iEdge = 0;
    };

    UVLatticer();
    UVLatticer(const UVLatticer &) = delete;
    UVLatticer &operator=(const UVLatticer &) = delete;
    ~UVLatticer() override;

    /// Finds the grids of the mesh for every dimension 1 … D and keeps the set with the
    /// largest average grid area. Raises "Could not contruct UV grids" for D = 0 and passes
    /// on the errors of `FindGrids`.
    void SetMesh(Mesh *pMesh);
    void SetMaxGridDimension(int iDimension) { m_iMaxGridDimension = iDimension; }
    int MaxGridDimension() const { return m_iMaxGridDimension; }

    unsigned GridCount() const;
    void GridDimensions(unsigned iGrid, int &iWidth, int &iHeight) const;
    int GridFace(unsigned iGrid, int iColumn, int iRow) const;
    int GridRotation(unsigned iGrid, int iColumn, int iRow) const;
    /// Twice the border around a lone triangle's 1 × 1 grid, else the border.
    unsigned GridMargin(unsigned iGrid, unsigned iBorder) const;
    /// The mean of the grid's lattice points in the mesh's own coordinates; for a 1 × 1 grid
    /// on a triangle mesh the mean of the cell polygon's vertices.
    Vector GridCentre(unsigned iGrid) const;
    /// The mesh face a quad of the searched quad mesh stands for.
    int OriginalFace(unsigned iQuad) const;

    /// The grids of "quadmesh" with at most D cells a side, grown from the start cursor
    /// first. Raises "No uv generator" and "Can't create grid".
    std::unique_ptr<GridSet> FindGrids(int iDimension, FaceCursor cStart) const;
    /// The first vertex used by 1, 3 or 5 and more faces gives the start; false when every
    /// vertex is regular.
    bool FindStartCursor(FaceCursor &cCursor) const;

    Mesh *LaidOutMesh() const { return m_pMesh.Value(); }
    Mesh *QuadMesh() const { return m_pQuadMesh.Value(); }
    const std::vector<int32_t> &QuadToFaceMap() const { return m_aQuadToFace; }

    AttributePointer<Mesh> m_pMesh;     ///< "mesh"
    AttributePointer<Mesh> m_pQuadMesh; ///< "quadmesh"

private:
    /// The first triangle of every triangle pair, in face order.
    std::vector<int32_t> CollectQuads(const Mesh &cMesh) const;
    /// A quad mesh of the pairs, in a geometry of its own outside the scene; null for none.
    Mesh *CloneToQuadMesh(const Mesh &cMesh, const std::vector<int32_t> &aPairs);
    /// A 1 × 1 grid for every real triangle that is not the first of a pair.
    void AddLoneFaceGrids(const Mesh &cMesh, GridSet &cSet) const;
    /// Drops the grid set and the clone.
    void Release();

    int m_iMaxGridDimension = 7;
    std::unique_ptr<GridSet> m_pGridSet;
    std::vector<int32_t> m_aQuadToFace;
    Geometry *m_pCloneGeometry = nullptr; ///< owns the clone; outside the scene
};

} // namespace kalvex
