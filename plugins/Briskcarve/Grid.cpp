// Patch grid addressing: local indices by rotation and crossings between patches.
#include "Grid.h"

#include "Error.h"
#include "Geometry.h"
#include "SubdivisionLevel.h"

namespace kalvex {

namespace {

[[noreturn]] void ThrowWrongParameter(const char *pFunction, unsigned iLine)
{
    throw new Error(QStringLiteral("wrong parameter"), Error::ecGeneral, pFunction, "Briskcarve", iLine);
}

/// m mod 4 in 0 to 3, also for negative m.
int Modulo4(int m)
{
    return ((m % 4) + 4) % 4;
}

} // namespace

Grid::Grid(SubdivisionLevel *pLevel, unsigned iBaseFace, unsigned iBaseLevel, int iRotation)
    : m_pMesh(pLevel), m_pBaseMesh(pLevel->Geometry()->Level(iBaseLevel)), m_iBaseFace(iBaseFace),
      m_iRotation(iRotation), m_iLevelDelta(int(pLevel->Index()) - int(iBaseLevel)), m_iSide(1 << m_iLevelDelta),
      m_iFaceCount(m_iSide * m_iSide)
{
}

unsigned Grid::Face(int iColumn, int iRow) const
{
    const int n = m_iSide;
    int i = 0;
    // The cases turn the frame's cell into the row-major index in the patch's own frame. For n =
    // 4, column 1 of row 0 gives 1, 7, 14 and 8 in rotations 0 to 3: row 0 runs along another side
    // of the patch each time.
    switch (m_iRotation)
    {
    case 0:
        i = iColumn + iRow * n;
        break;
    case 1:
        i = (iColumn + 1) * n - iRow - 1;
        break;
    case 2:
        i = (n - iRow) * n - iColumn - 1;
        break;
    case 3:
        i = iRow + (n - iColumn - 1) * n;
        break;
    default:
        ThrowWrongParameter("Grid::Face", __LINE__);
    }
    // A patch's faces are numbered in one block of n × n; the table gives the place of cell i
    // within it.
    return unsigned(m_iFaceCount) * m_iBaseFace + SubdivisionLevel::QuadIndexTable(unsigned(m_iLevelDelta))[unsigned(i)];
}

bool Grid::Step(int k)
{
    const unsigned q = m_pBaseMesh->QuadAdjacency(m_iBaseFace, unsigned(Modulo4(m_iRotation + k)));
    if (q & Topology::s_iNoNeighbour)
        return false;
    m_iBaseFace = q / 4;
    // The new patch is entered through its side q % 4, which must become the frame's side k + 2,
    // opposite the one left; so rotation + k + 2 = q % 4. Leaving by k = 1 into side 3 gives
    // rotation 0.
    m_iRotation = Modulo4(int(q % 4) - k - 2);
    return true;
}

GridFace::GridFace(SubdivisionLevel *pLevel, unsigned iBaseFace, unsigned iBaseLevel, int c, int r, int iRotation)
    : Grid(pLevel, iBaseFace, iBaseLevel, iRotation)
{
    const int n = m_iSide;
    // The inverse of the cases in `Grid::Face`: for n = 4 and rotation 1, own cell (3, 1) becomes
    // column 1, row 0, which `Face` turns back into index 7 = 1 × 4 + 3.
    switch (iRotation)
    {
    case 0:
        m_iColumn = c;
        m_iRow = r;
        break;
    case 1:
        m_iColumn = r;
        m_iRow = n - c - 1;
        break;
    case 2:
        m_iColumn = n - c - 1;
        m_iRow = n - r - 1;
        break;
    case 3:
        m_iColumn = n - r - 1;
        m_iRow = c;
        break;
    default:
        // Kept as given: `Face` refuses the rotation.
        m_iColumn = c;
        m_iRow = r;
        break;
    }
}

unsigned GridFace::Vertex(int k) const
{
    return m_pMesh->QuadIndex(Face(), unsigned(Modulo4(m_iRotation + k)));
}

GridFace &GridFace::Step(int iDirection)
{
    const int n = m_iSide;
    switch (iDirection)
    {
    case 0:
        // The row wraps only if the patch changed, so an open border leaves the cell as it was;
        // the column carries over because `Grid::Step` keeps the frame's directions.
        if (m_iRow > 0)
            --m_iRow;
        else if (Grid::Step(0))
            m_iRow = n - 1;
        break;
    case 1:
        if (m_iColumn < n - 1)
            ++m_iColumn;
        else if (Grid::Step(1))
            m_iColumn = 0;
        break;
    case 2:
        if (m_iRow < n - 1)
            ++m_iRow;
        else if (Grid::Step(-2))
            m_iRow = 0;
        break;
    case 3:
        if (m_iColumn > 0)
            --m_iColumn;
        else if (Grid::Step(-1))
            m_iColumn = n - 1;
        break;
    default:
        ThrowWrongParameter("GridFace::Step", __LINE__);
    }
    return *this;
}

} // namespace kalvex
