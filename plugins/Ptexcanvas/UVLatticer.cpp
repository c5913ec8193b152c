/*
 * Groups a mesh's faces into rectangular grids and tells for each cell which face lies there and
 * how it is turned. SetMesh does the work: it takes a quad mesh as it is or clones a triangle
 * mesh's pairs into a private quad mesh, searches grids for each dimension up to the maximum and
 * keeps the set with the largest average area. Triangles outside the pairs become 1 × 1 grids. The
 * grid queries read the kept set, so they need a completed SetMesh and an index below GridCount.
 */
#include "UVLatticer.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"

#include <algorithm>
#include <unordered_map>

namespace kalvex {

namespace {

// A pair is a real triangle followed by exactly one fake one. Real, fake, fake is a larger polygon
// and does not count.
bool IsPairStart(const Mesh &cMesh, unsigned f)
{
    const unsigned n = cMesh.FaceCount();
    return !cMesh.IsFakeTriangle(f) && f + 1 < n && cMesh.IsFakeTriangle(f + 1) && !cMesh.IsFakeTriangle(f + 2);
}

} // namespace

// Areas are counted in cells, not texels: grids of 4 × 2 and 1 × 1 average 4.5.
void UVLatticer::GridSet::UpdateAverageArea()
{
    float fSum = 0.0f;
    for (const auto &pGrid : m_aGrids)
        fSum += float(pGrid->m_iWidth * pGrid->m_iHeight);
    m_fAverageArea = m_aGrids.empty() ? 0.0f : fSum / float(m_aGrids.size());
}

UVLatticer::UVLatticer() : m_pMesh(this, QStringLiteral("mesh")), m_pQuadMesh(this, QStringLiteral("quadmesh"))
{
}

UVLatticer::~UVLatticer()
{
    Release();
}

void UVLatticer::Release()
{
    m_pGridSet.reset();
    m_aQuadToFace.clear();
    // The quad mesh may belong to the clone, so the reference goes before the clone is deleted.
    // For a quad mesh no clone exists, and the caller's mesh is left alone.
    m_pQuadMesh.SetValue(nullptr, Attribute::tfSilent);
    delete m_pCloneGeometry;
    m_pCloneGeometry = nullptr;
}

// Replaces everything held for the previous mesh; a null mesh leaves it as it is.
void UVLatticer::SetMesh(Mesh *pMesh)
{
    if (!pMesh)
        return;
    Release();
    m_pMesh.SetValue(pMesh, Attribute::tfSilent);
    if (pMesh->Type() == Topology::typeQuad)
        m_pQuadMesh.SetValue(pMesh, Attribute::tfSilent);
    else
    {
        m_aQuadToFace = CollectQuads(*pMesh);
        m_pQuadMesh.SetValue(CloneToQuadMesh(*pMesh, m_aQuadToFace), Attribute::tfSilent);
    }
    // A triangle mesh without any pair has no quads to search, so its grids are all single cells.
    if (!m_pQuadMesh.Value())
    {
        m_pGridSet = std::make_unique<GridSet>();
        AddLoneFaceGrids(*pMesh, *m_pGridSet);
        m_pGridSet->UpdateAverageArea();
        return;
    }

    FaceCursor cStart;
    // A mesh without an irregular vertex offers no preferred start, and the search begins at the
    // default cursor.
    if (!FindStartCursor(cStart))
        cStart = FaceCursor{};
    const int D = m_iMaxGridDimension;
    std::vector<std::unique_ptr<GridSet>> aSets;
    Kernel()->ProgressStart(QStringLiteral("Finding Grids..."), unsigned(std::max(D, 0)));
    for (int d = 1; d <= D; ++d)
    {
        aSets.push_back(FindGrids(d, cStart));
        aSets.back()->UpdateAverageArea();
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
    // Happens when the maximum dimension is below 1, as the loop then never runs.
    if (aSets.empty())
        throw new Error(QStringLiteral("Could not contruct UV grids"), Error::ecGeneral, "UVLatticer::SetMesh", __FILE__, __LINE__);
    // The largest average area wins; among equal averages the largest dimension.
    std::stable_sort(aSets.begin(), aSets.end(),
                     [](const auto &a, const auto &b) { return a->m_fAverageArea < b->m_fAverageArea; });
    m_pGridSet = std::move(aSets.back());
    // Lone faces join after the choice, so their area of 1 does not influence which dimension
    // wins.
    if (m_pQuadMesh.Value() != pMesh)
    {
        AddLoneFaceGrids(*pMesh, *m_pGridSet);
        m_pGridSet->UpdateAverageArea();
    }
}

// Entry j is the first triangle of the clone's face j, the table OriginalFace reads to get back to
// the mesh.
std::vector<int32_t> UVLatticer::CollectQuads(const Mesh &cMesh) const
{
    std::vector<int32_t> aPairs;
    const unsigned n = cMesh.FaceCount();
    Kernel()->ProgressStart(QStringLiteral("Collecting Quads..."), n);
    for (unsigned f = 0; f < n; ++f)
    {
        if (IsPairStart(cMesh, f))
            aPairs.push_back(int32_t(f));
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
    return aPairs;
}

// Makes a quad mesh with one face per pair, in the order of aPairs. Null means there are no pairs
// or an object could not be created. The clone's geometry is kept in m_pCloneGeometry, and Release
// deletes it.
Mesh *UVLatticer::CloneToQuadMesh(const Mesh &cMesh, const std::vector<int32_t> &aPairs)
{
    if (aPairs.empty())
        return nullptr;
    // The pair's quad has the first triangle's three corners and, as corner 3, the fake triangle's
    // corner 2.
    auto fCorner = [&cMesh](unsigned f, unsigned k) {
        return k < 3 ? cMesh.TriangleIndex(f, k) : cMesh.TriangleIndex(f + 1, 2);
    };
    // Vertices are renumbered in the order the pairs first use them.
    const unsigned iPairs = unsigned(aPairs.size());
    std::unordered_map<unsigned, unsigned> aNumber;
    std::vector<unsigned> aUsed;
    Kernel()->ProgressStart(QStringLiteral("Cloning to new quadric mesh..."), iPairs);
    for (unsigned j = 0; j < iPairs; ++j)
    {
        // A vertex gets the count of vertices seen before it. Quads (7, 3, 9, 2) and (3, 5, 8, 9)
        // become (0, 1, 2, 3) and (1, 4, 5, 2).
        for (unsigned k = 0; k < 4; ++k)
            if (aNumber.emplace(fCorner(unsigned(aPairs[j]), k), unsigned(aUsed.size())).second)
                aUsed.push_back(fCorner(unsigned(aPairs[j]), k));
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();

    auto *pClone = dynamic_cast<SubdivisionLevel *>(Kernel()->CreateMesh(Topology::typeQuad));
    auto *pGeometry = dynamic_cast<Geometry *>(Kernel()->CreateClassInstance(Geometry::StaticClass()));
    if (!pClone || !pGeometry)
    {
        delete pClone;
        delete pGeometry;
        return nullptr;
    }
    pClone->SetVertexCount(unsigned(aUsed.size()));
    pClone->SetFaceCount(iPairs);
    for (unsigned v = 0; v < aUsed.size(); ++v)
        pClone->SetVertexPosition(v, cMesh.VertexPosition(aUsed[v]));
    Kernel()->ProgressStart(QStringLiteral("Cloning to new quadric mesh..."), iPairs);
    for (unsigned j = 0; j < iPairs; ++j)
    {
        for (unsigned k = 0; k < 4; ++k)
            pClone->SetQuadIndex(j, k, aNumber[fCorner(unsigned(aPairs[j]), k)]);
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
    pClone->RecalculateAdjacency(true);
    pGeometry->AddLevel(pClone, false);
    m_pCloneGeometry = pGeometry;
    return pClone;
}

// Takes the real triangles that start no pair: single triangles and fans with two or more fake
// ones. Each grid names the first triangle, and the fake ones are found from it.
void UVLatticer::AddLoneFaceGrids(const Mesh &cMesh, GridSet &cSet) const
{
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        if (cMesh.IsFakeTriangle(f) || IsPairStart(cMesh, f))
            continue;
        auto pGrid = std::make_unique<Grid>();
        pGrid->m_aFaces = {int32_t(f)};
        pGrid->m_aRotations = {0};
        pGrid->m_iWidth = pGrid->m_iHeight = 1;
        cSet.m_aGrids.push_back(std::move(pGrid));
    }
}

// Looks for the first vertex whose face count is not that of a regular grid, where 4 faces meet
// inside and 2 along a border. A count of 1 marks an outer corner, 3 or more than 4 an irregular
// point.
bool UVLatticer::FindStartCursor(FaceCursor &cCursor) const
{
    const Mesh *pQuads = m_pQuadMesh.Value();
    if (!pQuads)
        return false;
    // 32-bit counts: a vertex of 256 faces must not pass for one of few.
    std::vector<uint32_t> aCount(pQuads->VertexCount(), 0);
    std::vector<uint32_t> aLastFace(pQuads->VertexCount(), 0);
    for (unsigned f = 0; f < pQuads->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned v = pQuads->QuadIndex(f, k);
            if (v >= aCount.size())
                continue;
            ++aCount[v];
            aLastFace[v] = f;
        }
    for (unsigned v = 0; v < aCount.size(); ++v)
    {
        if (aCount[v] == 0 || aCount[v] == 2 || aCount[v] == 4)
            continue;
        const unsigned f = aLastFace[v];
        unsigned iLast = 0;
        for (unsigned k = 0; k < 4; ++k)
            if (pQuads->QuadIndex(f, k) == v)
                iLast = k;
        // The cursor takes the corner after the vertex: for a vertex at corner 3 that is corner 0.
        cCursor = FaceCursor{f, (iLast + 1) % 4};
        return true;
    }
    return false;
}

unsigned UVLatticer::GridCount() const
{
    return m_pGridSet ? unsigned(m_pGridSet->m_aGrids.size()) : 0u;
}

void UVLatticer::GridDimensions(unsigned iGrid, int &iWidth, int &iHeight) const
{
    const Grid &g = *m_pGridSet->m_aGrids[iGrid];
    iWidth = g.m_iWidth;
    iHeight = g.m_iHeight;
}

// Cells are stored row by row: in a grid three wide, column 2 of row 1 is entry 5. GridRotation
// uses the same order.
int UVLatticer::GridFace(unsigned iGrid, int iColumn, int iRow) const
{
    const Grid &g = *m_pGridSet->m_aGrids[iGrid];
    return g.m_aFaces[size_t(iColumn + iRow * g.m_iWidth)];
}

int UVLatticer::GridRotation(unsigned iGrid, int iColumn, int iRow) const
{
    const Grid &g = *m_pGridSet->m_aGrids[iGrid];
    return g.m_aRotations[size_t(iColumn + iRow * g.m_iWidth)];
}

// A lone triangle gets twice the border on each side; pairs, larger polygons and all other grids
// get it once. Both the item size and the point positions use this value, so they stay in step.
unsigned UVLatticer::GridMargin(unsigned iGrid, unsigned iBorder) const
{
    const Grid &g = *m_pGridSet->m_aGrids[iGrid];
    const Mesh *pMesh = m_pMesh.Value();
    if (pMesh && pMesh->Type() == Topology::typeTriangle && g.m_iWidth == 1 && g.m_iHeight == 1)
    {
        const unsigned f = unsigned(g.m_aFaces[0]);
        if (f + 1 >= pMesh->FaceCount() || !pMesh->IsFakeTriangle(f + 1))
            return 2 * iBorder;
    }
    return iBorder;
}

// The mean position of the grid's points on the mesh, by which PackGroup divides the items.
Vector UVLatticer::GridCentre(unsigned iGrid) const
{
    const Grid &g = *m_pGridSet->m_aGrids[iGrid];
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        return Vector(0.0f, 0.0f, 0.0f);
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    if (!bQuads && g.m_iWidth == 1 && g.m_iHeight == 1)
    {
        // The polygon: the first triangle's corners and corner 2 of each fake triangle after it.
        const unsigned f = unsigned(g.m_aFaces[0]);
        Vector cSum = pMesh->TriangleVertexPosition(f, 0) + pMesh->TriangleVertexPosition(f, 1) + pMesh->TriangleVertexPosition(f, 2);
        unsigned n = 3;
        for (unsigned h = f + 1; pMesh->IsFakeTriangle(h); ++h, ++n)
            cSum += pMesh->TriangleVertexPosition(h, 2);
        return cSum * (1.0f / float(n));
    }
    auto fCorner = [pMesh, bQuads](unsigned f, unsigned k) -> const Vector & {
        k %= 4;
        if (bQuads)
            return pMesh->QuadVertexPosition(f, k);
        return k < 3 ? pMesh->TriangleVertexPosition(f, k) : pMesh->TriangleVertexPosition(f + 1, 2);
    };
    // Lattice point (i, j) is the lower-left corner of cell (i, j); the last column and row
    // take the right and top corners of the cells below and left of them.
    Vector cSum(0.0f, 0.0f, 0.0f);
    for (int j = 0; j <= g.m_iHeight; ++j)
        for (int i = 0; i <= g.m_iWidth; ++i)
        {
            const int c = std::min(i, g.m_iWidth - 1), r = std::min(j, g.m_iHeight - 1);
            const size_t iCell = size_t(c + r * g.m_iWidth);
            // In a 2 × 1 grid, point (2, 1) lies beyond the last column and row, so it takes
            // corner 2 of cell (1, 0); point (0, 1) takes corner 3 of cell (0, 0).
            const unsigned iOffset = i > c ? (j > r ? 2u : 1u) : (j > r ? 3u : 0u);
            cSum += fCorner(unsigned(g.m_aFaces[iCell]), g.m_aRotations[iCell] + iOffset);
        }
    return cSum * (1.0f / float((g.m_iWidth + 1) * (g.m_iHeight + 1)));
}

// Translates a face of the searched quad mesh to the mesh's own numbering. When both are the same
// mesh the number stays; otherwise the pair table decides, and a number beyond it gives -1.
int UVLatticer::OriginalFace(unsigned iQuad) const
{
    const Mesh *pMesh = m_pMesh.Value(), *pQuads = m_pQuadMesh.Value();
    if (pMesh && pQuads && pMesh->ID() == pQuads->ID())
        return int(iQuad);
    return iQuad < m_aQuadToFace.size() ? m_aQuadToFace[iQuad] : -1;
}

} // namespace kalvex
