#pragma once
// Addressing the faces of a fine subdivision level patch by patch: a patch is a face of a
// coarser level, which d levels of subdivision turn into an n × n grid of faces (n = 2^d).

namespace kalvex {

class Mesh;
class SubdivisionLevel;

/// One patch of a fine level, seen in one of four rotations of its local frame (rotation r
/// puts the frame's first side on the patch's side r). `Face` turns a column and row of
/// that frame into a face index of the fine level; `Step` moves to the neighbouring patch.
/// A plain value; it owns nothing. Thread-safety: reads the levels only.
class Grid
{
public:
    /// The patch iBaseFace of the level iBaseLevel of the fine level's geometry, in the
    /// rotation. The fine level must lie at or above the base level.
    Grid(SubdivisionLevel *pLevel, unsigned iBaseFace, unsigned iBaseLevel, int iRotation);

    /// The fine level's face at the column and row of the rotated frame; a rotation outside
    /// 0 to 3 throws "wrong parameter".
    unsigned Face(int iColumn, int iRow) const;
    /// Moves to the patch across side (rotation + k) mod 4 (k is 0, 1, −1 or −2) and takes
    /// the rotation that keeps the frame's directions; false, and nothing changed, at an
    /// open border.
    bool Step(int k);

    Mesh *m_pMesh;            ///< the fine level; not owned
    Mesh *m_pBaseMesh;        ///< the coarse level of the patches; not owned
    unsigned m_iBaseFace;
    int m_iRotation;          ///< 0 to 3
    int m_iLevelDelta;        ///< d
    int m_iSide;              ///< n = 2^d
    int m_iFaceCount;         ///< n × n
};

/// A cell of a patch grid that can step to its four neighbours, crossing into the
/// neighbouring patch at the grid's border (and staying put at an open border).
class GridFace : public Grid
{
public:
    /// The cell (c, r) given in the patch's own frame, turned into the rotated frame.
    GridFace(SubdivisionLevel *pLevel, unsigned iBaseFace, unsigned iBaseLevel, int c, int r, int iRotation);

    unsigned Face() const { return Grid::Face(m_iColumn, m_iRow); }
    /// The fine level's vertex at corner (rotation + k) mod 4 of the cell's face.
    unsigned Vertex(int k) const;
    /// Direction 0 row − 1, 1 column + 1, 2 row + 1, 3 column − 1; any other direction
    /// throws "wrong parameter".
    GridFace &Step(int iDirection);

    int m_iColumn; ///< 0 to n − 1, in the rotated frame
    int m_iRow;
};

} // namespace kalvex
