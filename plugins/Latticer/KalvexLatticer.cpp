// The grid's queries, its stored form and its life as a node.
#include "KalvexLatticer.h"

#include "Error.h"
#include "Mesh.h"
#include "Stream.h"
#include "StoreStream.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

const char *const s_pLatticerSource = "plugins/Latticer/Latticer";

Error *LatticerError(const char *pText, const char *pFunction, uint32_t iLine)
{
    return new Error(QCoreApplication::translate("KalvexLatticer", pText), Error::ecGeneral, pFunction,
                     s_pLatticerSource, iLine);
}

/// The corner of a single face at a position of its 2 × 2 points, in the grid's corner
/// order: (0, 0) → 0, (1, 0) → 1, (1, 1) → 2, (0, 1) → 3.
unsigned SingleFaceCorner(unsigned iColumn, unsigned iRow)
{
    static const unsigned aCorners[4] = {0, 1, 3, 2};
    return aCorners[iColumn + 2 * iRow];
}

} // namespace

KalvexLatticer::KalvexLatticer() : m_pMesh(nullptr, QString())
{
}

KalvexLatticer::~KalvexLatticer() = default;

unsigned KalvexLatticer::LatticerCount() const
{
    if (UsesGrid())
        return m_aGrids.ItemCount();
    return m_pMesh.Value() ? m_pMesh.Value()->FaceCount() : 0;
}

unsigned KalvexLatticer::LatticerLevel(unsigned iGrid) const
{
    return UsesGrid() ? unsigned(m_aGrids[iGrid].level) : 0;
}

unsigned KalvexLatticer::LatticerFaceIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const
{
    if (UsesGrid())
    {
        const LatticerItem &cItem = m_aGrids[iGrid];
        return cItem.first + SubdivisionLevel::QuadIndexTable(cItem.level)[iColumn + (iRow << cItem.level)];
    }
    if (iColumn != 0 || iRow != 0)
        throw LatticerError("Invalid grid index", "KalvexLatticer::LatticerFaceIndex", __LINE__);
    return iGrid;
}

unsigned KalvexLatticer::LatticerVertexIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const
{
    const Mesh *pMesh = m_pMesh.Value();
    if (UsesGrid())
    {
        const LatticerItem &cItem = m_aGrids[iGrid];
        const unsigned v =
            SubdivisionLevel::QuadVertexIndexTable(cItem.level)[iColumn + iRow * ((1u << cItem.level) + 1)];
        return pMesh->QuadIndex(cItem.first + v / 4, v % 4);
    }
    if (iColumn > 1 || iRow > 1)
        throw LatticerError("Invalid face index inside grid", "KalvexLatticer::LatticerVertexIndex", __LINE__);
    return pMesh->QuadIndex(iGrid, SingleFaceCorner(iColumn, iRow));
}

unsigned KalvexLatticer::LatticerTCIndex(unsigned iGrid, unsigned iColumn, unsigned iRow) const
{
    const Mesh *pMesh = m_pMesh.Value();
    if (UsesGrid())
    {
        const LatticerItem &cItem = m_aGrids[iGrid];
        const unsigned v =
            SubdivisionLevel::QuadVertexIndexTable(cItem.level)[iColumn + iRow * ((1u << cItem.level) + 1)];
        return pMesh->QuadTCI(cItem.first + v / 4, v % 4);
    }
    if (iColumn > 1 || iRow > 1)
        throw LatticerError("Invalid face index inside grid", "KalvexLatticer::LatticerTCIndex", __LINE__);
    return pMesh->QuadTCI(iGrid, SingleFaceCorner(iColumn, iRow));
}

unsigned KalvexLatticer::LatticerIndexByFaceIndex(unsigned iFace) const
{
    return UsesGrid() ? m_aFaceToGrid[iFace] : iFace;
}

bool KalvexLatticer::UsesGrid() const
{
    // A loaded grid is checked against itself when read; whether it still fits its mesh
    // (read later, or edited since) is checked here, so no query reads past the mesh's faces.
    const Mesh *pMesh = m_pMesh.Value();
    return m_aGrids.ItemCount() && pMesh && pMesh->FaceCount() == m_aFaceToGrid.ItemCount() &&
           pMesh->Type() == Topology::typeQuad;
}

void KalvexLatticer::DropGrid()
{
    m_aGrids.Clear();
    m_aFaceToGrid.Clear();
    m_iRemoved = 0;
}

void KalvexLatticer::Serialize(Stream &cStream)
{
    m_pMesh.Serialize(cStream);
    cStream == m_bTC;
    cStream == m_iRemoved;
    if (cStream.IsStoring())
    {
        cStream << m_aGrids << m_aFaceToGrid;
        TreeNode::Serialize(cStream);
        return;
    }
    try
    {
        cStream >> m_aGrids >> m_aFaceToGrid;
    }
    catch (...)
    {
        DropGrid();
        throw;
    }
    // Every face in exactly one grid: grids are whole runs of the map, of levels 0 to 2,
    // and the map names the grid whose run holds the face.
    const uint32_t iFaces = m_aFaceToGrid.ItemCount();
    const uint32_t iGrids = m_aGrids.ItemCount();
    bool bSound = (iGrids == 0) == (iFaces == 0);
    uint64_t iCovered = 0;
    for (uint32_t g = 0; bSound && g < iGrids; ++g)
    {
        const LatticerItem &cItem = m_aGrids[g];
        bSound = cItem.level >= 0 && cItem.level <= 2 && uint64_t(cItem.first) + (1u << (2 * cItem.level)) <= iFaces;
        for (uint32_t k = 0; bSound && k < (1u << (2 * cItem.level)); ++k)
            bSound = m_aFaceToGrid[cItem.first + k] == g;
        iCovered += bSound ? (1u << (2 * cItem.level)) : 0;
    }
    bSound = bSound && iCovered == iFaces;
    for (uint32_t f = 0; bSound && f < iFaces; ++f)
        bSound = m_aFaceToGrid[f] < iGrids;
    if (!bSound)
    {
        DropGrid();
        cStream.ReportCorruption();
    }
    TreeNode::Serialize(cStream);
}

} // namespace kalvex
