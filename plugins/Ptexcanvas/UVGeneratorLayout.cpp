// The layout run: grids packed into tiles become texture coordinates of the mesh.
#include "UVGenerator.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "PtexcanvasPreferences.h"
#include "SubdivisionLevel.h"
#include "UVLatticer.h"

#include "ClassDesc.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"
#include "Tintcarry/Tintcarry.h"

#include <cmath>
#include <memory>

namespace kalvex {

namespace {

// Positions within a cell, counter-clockwise from the lower left. WriteItem lists a cell's four
// points in this order and adds these values to an index, so they must stay 0 to 3 and match that
// order.
enum CellCorner
{
    BL = 0,
    BR = 1,
    TR = 2,
    TL = 3
};

/// Per rotation: the cell corners of a triangle pair's first triangle, then of its fake one.
constexpr CellCorner s_aPairCorners[4][2][3] = {
    {{BL, BR, TR}, {BL, TR, TL}},
    {{TL, BL, BR}, {TL, BR, TR}},
    {{TR, TL, BL}, {TR, BL, BR}},
    {{BR, TR, TL}, {BR, TL, BL}},
};

constexpr double s_fTwoPi = 6.28318530717958647692;

// The name suffix alone ties a material to its per-face counterpart. PerFaceMaterial compares it
// exactly, leading space included.
const QString s_sPtexSuffix = QStringLiteral(" (ptex)");

/// The paint layers above the bottom one, over every layer stack of the material.
unsigned ExtraLayerCount(const Material *pMaterial)
{
    unsigned n = 0;
    if (!pMaterial)
        return 0;
    // Stacks of 3, 1 and 0 layers add 2, 0 and 0. The test for an empty stack keeps the unsigned
    // subtraction from wrapping. Textures that are no layer stack add nothing.
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (auto *pStack = dynamic_cast<const LayerContainer *>(pMaterial->Texture(i)))
            n += pStack->LayerCount() > 0 ? pStack->LayerCount() - 1 : 0;
    return n;
}

/// Deletes the layout geometry on every exit, after taking away a material it borrowed.
struct LayoutGuard
{
    // Stays null if MakeLayoutGeometry throws; the destructor then has nothing to release.
    Geometry *m_pLayout = nullptr;
    ~LayoutGuard()
    {
        if (m_pLayout)
            m_pLayout->SetMaterial(nullptr);
        delete m_pLayout;
    }
};

} // namespace

// Finds the material that takes the paint of the new layout, without creating one. A material
// already named with the suffix is its own answer; otherwise "Skin" leads to the first material
// node named "Skin (ptex)". Null means no geometry, no material or no such node, and GenerateUVs
// turns that into an error.
Material *UVGenerator::PerFaceMaterial(const Mesh &cMesh)
{
    const Geometry *pGeometry = cMesh.Geometry();
    Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (!pMaterial)
        return nullptr;
    const QString sName = pMaterial->Name();
    if (sName.endsWith(s_sPtexSuffix))
        return pMaterial;
    const QString sPerFace = sName + s_sPtexSuffix;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (auto *pCandidate = dynamic_cast<Material *>(pNode))
            if (pCandidate->Name() == sPerFace)
                return pCandidate;
    return nullptr;
}

// Runs the whole layout: latticer grids become pack items, a packer places them in tiles,
// WriteTileUVs turns the placements into coordinates, and a temporary geometry hands these to the
// mesh. With bWithTopology the paint moves along and the mesh changes to the per-face material;
// without it just the coordinates are imported. A null mesh or an empty grid list ends the run
// quietly, while failures throw an Error pointer.
void UVGenerator::GenerateUVs(bool bWithTopology, Vector cOffset, int iTileCount)
{
    Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        return;
    // Paint can only follow the layout into a per-face material; without one the mesh keeps
    // its coordinates, so its old paint still fits.
    Material *pPerFace = nullptr;
    if (bWithTopology)
    {
        pPerFace = PerFaceMaterial(*pMesh);
        if (!pPerFace)
        {
            const Geometry *pGeometry = pMesh->Geometry();
            const Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
            throw new Error(QStringLiteral("No per-face material for %1").arg(pMaterial ? pMaterial->Name() : QString()),
                            Error::ecGeneral, "UVGenerator::GenerateUVs", __FILE__, __LINE__);
        }
    }
    ClearPacking();
    // Must come before SetMesh, which searches the grids at once, up to the dimension in force.
    m_pLatticer->SetMaxGridDimension(ptexcanvas::MaxGridDimension());
    m_pLatticer->SetMesh(pMesh);
    if (m_pLatticer->GridCount() == 0)
        return;
    try
    {
        MakePackItems();
        // Zero counts as a fixed number: PackFixed then has no tile for the first item and throws.
        // Only negative counts let the packers open tiles as needed.
        if (iTileCount >= 0)
            PackFixed(cOffset, iTileCount);
        else if (ptexcanvas::UseTreePacking())
            PackTree(cOffset);
        else
            PackFirstFit(cOffset);

        std::vector<Vector> aTCs;
        std::vector<int32_t> aCorners;
        WriteTileUVs(aTCs, aCorners);
        LayoutGuard cLayout;
        cLayout.m_pLayout = MakeLayoutGeometry(aTCs, aCorners);
        if (bWithTopology)
            CarryPaint(*pMesh, *cLayout.m_pLayout, *pPerFace);
        else if (Geometry *pGeometry = pMesh->Geometry())
            pGeometry->ImportUVs(cLayout.m_pLayout, Geometry::matchVertexID, 0.001f);
        // CarryPaint reads this attribute to learn how the previous coordinates were made, so it
        // may be set only after the paint has been carried.
        if (iTileCount < 0)
            pMesh->SetAttributeValue(QStringLiteral("isptexuvlayout"), QStringLiteral("true"));
        // Needs the tiles and pack items, so it has to run before they are cleared.
        ComputeStatistics();
    }
    catch (...)
    {
        // The layout guard belongs to the try block and has already run here. What remains is to
        // drop the half-filled tiles before the error travels on.
        ClearPacking();
        throw;
    }
    ClearPacking();
}

// Turns the layout geometry into a full copy of the mesh with the new coordinates, so that paint
// can be baked from the old mesh to it. Afterwards it imports the coordinates into the mesh and
// switches the material. The old coordinates must stay on the mesh until the bake has read through
// them, which fixes the order of the steps.
void UVGenerator::CarryPaint(Mesh &cMesh, Geometry &cLayout, Material &cPerFace)
{
    auto *pLevel = cLayout.Level(0);
    auto *pOld = dynamic_cast<SubdivisionLevel *>(&cMesh);
    Geometry *pGeometry = cMesh.Geometry();
    if (!pLevel || !pOld || !pGeometry)
        return;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    pLevel->SetVertexCount(cMesh.VertexCount());
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        pLevel->SetVertexPosition(v, cMesh.VertexPosition(v));
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
        {
            // Faces and corners keep the mesh's numbering, because MakeLayoutGeometry stored the
            // coordinate indices by face and corner.
            if (bQuads)
                pLevel->SetQuadIndex(f, k, cMesh.QuadIndex(f, k));
            else
                pLevel->SetTriangleIndex(f, k, cMesh.TriangleIndex(f, k));
        }
    pLevel->RecalculateNormals(false);
    pLevel->RecalculateAdjacency(true);

    Material *pMaterial = pGeometry->Material();
    // Without old coordinates there is nothing to read paint through, and without a layer above
    // the bottom one there is nothing to carry. Both bake branches are then skipped, and just the
    // coordinates and the material change.
    const bool bBake = cMesh.HasTC() && ExtraLayerCount(pMaterial) > 0;
    const bool bWasPerFace = cMesh.AttributeValue(QStringLiteral("isptexuvlayout")) == QStringLiteral("true");
    const unsigned T = UVTileSize();

    QVector<AxisAlignedBoundingBox> aTileBoxes;
    // Boxes are in tile units: with T = 1024, a tile from x = 1024 to 2048 becomes 1 to 2, the
    // same scale as the texture coordinates.
    for (const std::unique_ptr<PackNode> &pTile : m_aTiles)
        aTileBoxes.append(AxisAlignedBoundingBox(Vector(pTile->m_fX0 / float(T), pTile->m_fY0 / float(T), 0.0f),
                                                 Vector(pTile->m_fX1 / float(T), pTile->m_fY1 / float(T), 0.0f)));
    EnsureNewTilesAllocated(&cPerFace, aTileBoxes);

    // The bake raises before anything of the mesh changes, so a failing transfer keeps the old
    // coordinates with the old paint.
    std::unique_ptr<Node> pTemporary;
    // Old coordinates not marked as a per-face layout take a detour: the bake goes into a
    // temporary material of the old material's class, and its layers move to the per-face material
    // after the import.
    if (bBake && !bWasPerFace)
    {
        const ClassDesc *pClass = pMaterial->RuntimeClass();
        pTemporary.reset(pClass->CreateInstances(1));
        auto *pTemporaryMaterial = dynamic_cast<Material *>(pTemporary.get());
        if (!pTemporaryMaterial)
            throw new Error(QStringLiteral("Cannot create the temporary material"), Error::ecGeneral,
                            "UVGenerator::CarryPaint", __FILE__, __LINE__);
        pTemporaryMaterial->SetName(QStringLiteral("temp_") + pClass->DisplayName());
        cLayout.SetMaterial(pTemporaryMaterial);
        try
        {
            BakeColorToMeshWithNewUVLayoutUsingBakeworks(pLevel, pOld, T);
        }
        catch (...)
        {
            // The temporary material dies when this function unwinds, earlier than the layout
            // geometry, whose guard sits in GenerateUVs. The layout must let go of it here or it
            // would keep a dangling pointer.
            cLayout.SetMaterial(nullptr);
            throw;
        }
    }
    else if (bBake)
    {
        // A texel of a face in the new layout can fall on an old texel just outside the face
        // (along its slanted edges): the old paint is bled first, so that texel holds the
        // face's colour rather than whatever lay between the faces.
        BleedAllPaintLayers(pOld, pMaterial);
        BakeColorBetweenMeshesWithPtexUVLayout(pOld, pLevel, T, TextureFilterType(0));
    }

    pGeometry->ImportUVs(&cLayout, Geometry::matchVertexID, 0.001f);
    if (pTemporary)
    {
        TransferPaintLayersToPtexMaterial(dynamic_cast<Material *>(pTemporary.get()), &cPerFace, T, aTileBoxes);
        // The layout lets go of the temporary material before the next line deletes it.
        cLayout.SetMaterial(nullptr);
        pTemporary.reset();
    }
    pGeometry->SetMaterial(&cPerFace);
    cLayout.SetMaterial(nullptr);
    // By now the mesh carries the new coordinates, so this bleed fills the borders of the new
    // layout, whereas the one before the bake worked on the old.
    if (bBake && bWasPerFace)
        BleedAllPaintLayers(&cMesh, &cPerFace);
}

// Fills aTCs with the points of each placed item and aCorners with one index per face corner,
// stored as face times corners per face plus corner. Items append their own points, so faces of
// different grids share none.
void UVGenerator::WriteTileUVs(std::vector<Vector> &aTCs, std::vector<int32_t> &aCorners)
{
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        return;
    // Entries start at 0, so a face corner that no item writes refers to the first coordinate.
    aCorners.assign(size_t(pMesh->FaceCount()) * (pMesh->Type() == Topology::typeQuad ? 4 : 3), 0);
    for (const std::unique_ptr<PackNode> &pTile : m_aTiles)
    {
        // Dividing texels by the tile's width gives one unit per tile, and a tile in the second
        // column gets u from 1 to 2.
        const float fTile = pTile->m_fX1 - pTile->m_fX0;
        pTile->ForEachItem([&](const PackNode &cNode) { WriteItem(cNode, fTile, aTCs, aCorners); });
    }
}

void UVGenerator::SetFacePosition(int iFace, int32_t x, int32_t y)
{
    // Cells without a face carry a negative number and are ignored here.
    if (iFace < 0 || size_t(iFace) >= m_aFaceRecords.size())
        return;
    m_aFaceRecords[size_t(iFace)].m_iX = x;
    m_aFaceRecords[size_t(iFace)].m_iY = y;
}

// Writes the points and corner indices of one placed item. Three forms exist for a 1 × 1 grid of a
// triangle mesh, chosen by the polygon's corner count: a right triangle, a rectangle for a pair,
// or a regular polygon for a longer fan. Any other grid becomes a lattice of shared points.
// Indices count from iN, the size of aTCs on entry.
void UVGenerator::WriteItem(const PackNode &cNode, float fTile, std::vector<Vector> &aTCs, std::vector<int32_t> &aCorners)
{
    const Mesh &cMesh = *m_pMesh.Value();
    const auto &cItem = *static_cast<const PackItem *>(cNode.m_pItem);
    const unsigned iGrid = unsigned(cItem.m_iGrid);
    int w = 0, h = 0;
    m_pLatticer->GridDimensions(iGrid, w, h);
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned B = m_iBleedBorder;
    // Must be the margin that MakePackItem reserved, or the points would leave the item's
    // rectangle.
    const unsigned m = m_pLatticer->GridMargin(iGrid, B);
    const int32_t iN = int32_t(aTCs.size());
    auto fAppend = [&](float x, float y) { aTCs.push_back(Vector(x / fTile, y / fTile, 0.0f)); };
    auto fCorner = [&](int f, unsigned k) -> int32_t & { return aCorners[size_t(f) * (bQuads ? 4 : 3) + k]; };
    // Rotation r puts face corner r at the lower left, so edge r is the bottom and edge r - 1,
    // written as r + 3 modulo 4, is the left side. For sizes (64, 32, 64, 32), rotation 1 gives
    // width 32 and height 64.
    auto fWidth = [&](int f, int r) { return int32_t(FaceSize(unsigned(f))[unsigned(r) & 3]); };
    auto fHeight = [&](int f, int r) { return int32_t(FaceSize(unsigned(f))[unsigned(r + 3) & 3]); };
    int32_t x = int32_t(float(m) + cNode.m_fX0), y = int32_t(float(m) + cNode.m_fY0);

    if (!bQuads && w == 1 && h == 1)
    {
        const int F = m_pLatticer->GridFace(iGrid, 0, 0);
        const int r = m_pLatticer->GridRotation(iGrid, 0, 0);
        // Counts the polygon's corners: the first triangle has three and each fake triangle
        // directly after it adds one. A pair gives 4, a pentagon 5.
        unsigned k = 3;
        while (cMesh.IsFakeTriangle(unsigned(F) + k - 2))
            ++k;
        // Every kind of cell records its lower-left point, which the texel copies read.
        SetFacePosition(F, x, y);
        if (k == 3)
        {
            // The right angle lies at corner 0, with the first size along u and the second along
            // v.
            fAppend(float(x), float(y));
            fAppend(float(x + fWidth(F, 0)), float(y));
            fAppend(float(x), float(y + fWidth(F, 1)));
            for (unsigned c = 0; c < 3; ++c)
                fCorner(F, c) = iN + int32_t(c);
            return;
        }
        if (k == 4)
        {
            if (r < 0 || r > 3)
                return;
            const int32_t sw = fWidth(F, r), sh = fHeight(F, r);
            fAppend(float(x), float(y));
            fAppend(float(x + sw), float(y));
            fAppend(float(x + sw), float(y + sh));
            fAppend(float(x), float(y + sh));
            for (unsigned c = 0; c < 3; ++c)
            {
                // With rotation 1 the first triangle takes points 3, 0, 1 and the fake one 3, 1,
                // 2, which puts corner 1 at the lower left and makes both share the diagonal from
                // 3 to 1.
                fCorner(F, c) = iN + int32_t(s_aPairCorners[r][0][c]);
                fCorner(F + 1, c) = iN + int32_t(s_aPairCorners[r][1][c]);
            }
            return;
        }
        // The polygon is inscribed in a circle around the middle of the item's rectangle. Its
        // diameter is at most the smaller face size, so it keeps clear of the margin.
        const float fRadius = std::floor(0.5f * float(std::min(fWidth(F, 0), fWidth(F, 1))));
        const float cx = float(int32_t((cNode.m_fX0 + cNode.m_fX1) * 0.5f));
        const float cy = float(int32_t((cNode.m_fY0 + cNode.m_fY1) * 0.5f));
        for (unsigned c = 0; c < k; ++c)
        {
            const double a = double(c) * s_fTwoPi / double(k);
            fAppend(cx + fRadius * float(std::cos(a)), cy + fRadius * float(std::sin(a)));
        }
        for (unsigned c = 0; c < 3; ++c)
            fCorner(F, c) = iN + int32_t(c);
        // Fake triangles continue the fan around corner 0. For a pentagon they get points (0, 2,
        // 3) and (0, 3, 4) after the first triangle's (0, 1, 2).
        for (unsigned j = 1; j + 2 < k; ++j)
        {
            fCorner(F + int(j), 0) = iN;
            fCorner(F + int(j), 1) = iN + 1 + int32_t(j);
            fCorner(F + int(j), 2) = iN + 2 + int32_t(j);
        }
        return;
    }

    // A grid: (w + 1) × (h + 1) points shared by neighbouring cells, row by row.
    for (int j = 0; j < h; ++j)
    {
        // Emits the lower-left point of each cell in the row; the line after the loop closes the
        // row with the right end of its last cell.
        for (int i = 0; i < w; ++i)
        {
            const int f = m_pLatticer->GridFace(iGrid, i, j);
            fAppend(float(x), float(y));
            SetFacePosition(f, x, y);
            x += fWidth(f, m_pLatticer->GridRotation(iGrid, i, j));
        }
        fAppend(float(x), float(y));
        // The doubled margin applies to 1 × 1 grids of triangle meshes alone, so for a lattice the
        // plain border equals m.
        x = int32_t(float(B) + cNode.m_fX0);
        const int fLast = m_pLatticer->GridFace(iGrid, w - 1, j);
        y += fHeight(fLast, m_pLatticer->GridRotation(iGrid, w - 1, j));
    }
    // The last row of cells has no row above it to supply its top points, so they are added from
    // its widths.
    x = int32_t(float(B) + cNode.m_fX0);
    for (int i = 0; i < w; ++i)
    {
        fAppend(float(x), float(y));
        x += fWidth(m_pLatticer->GridFace(iGrid, i, h - 1), m_pLatticer->GridRotation(iGrid, i, h - 1));
    }
    fAppend(float(x), float(y));

    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const int f = m_pLatticer->GridFace(iGrid, i, j);
            const int r = m_pLatticer->GridRotation(iGrid, i, j);
            if (f < 0 || r < 0 || r > 3)
                continue;
            // Rows are w + 1 points long. In a grid two cells wide, cell (1, 1) has its lower left
            // at iN + 4 and its upper left at iN + 7, which gives the points 4, 5, 8, 7.
            const int32_t iBL = iN + j * (w + 1) + i, iTL = iN + (j + 1) * (w + 1) + i;
            const int32_t aCell[4] = {iBL, iBL + 1, iTL + 1, iTL};
            if (bQuads)
            {
                // Cell corner k receives face corner r + k modulo 4: with rotation 3 the lower
                // left is corner 3 and the lower right corner 0.
                for (unsigned k = 0; k < 4; ++k)
                    fCorner(f, (unsigned(r) + k) & 3) = aCell[k];
                continue;
            }
            for (unsigned c = 0; c < 3; ++c)
            {
                fCorner(f, c) = aCell[s_aPairCorners[r][0][c]];
                fCorner(f + 1, c) = aCell[s_aPairCorners[r][1][c]];
            }
        }
}

// Builds a one-level geometry with the mesh's type and face count that carries the new coordinates
// and their indices. It holds no positions or vertex indices yet; CarryPaint adds them when paint
// has to be baked. The caller owns the result.
Geometry *UVGenerator::MakeLayoutGeometry(const std::vector<Vector> &aTCs, const std::vector<int32_t> &aCorners) const
{
    const Mesh &cMesh = *m_pMesh.Value();
    auto *pGeometry = dynamic_cast<Geometry *>(Kernel()->CreateClassInstance(Geometry::StaticClass()));
    if (!pGeometry)
        throw new Error(QStringLiteral("Cannot create the layout geometry"), Error::ecGeneral,
                        "UVGenerator::MakeLayoutGeometry", __FILE__, __LINE__);
    Mesh *pMesh = Kernel()->CreateMesh(cMesh.Type());
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    if (!pLevel)
    {
        delete pMesh;
        delete pGeometry;
        throw new Error(QStringLiteral("Cannot create the layout geometry"), Error::ecGeneral,
                        "UVGenerator::MakeLayoutGeometry", __FILE__, __LINE__);
    }
    // From here on only the geometry is deleted, and the level goes with it.
    pGeometry->AddLevel(pLevel, false);
    pLevel->SetFaceCount(cMesh.FaceCount());
    // The index component has to exist before the corner loop can write to it.
    if (!(pLevel->FaceComponents() & Topology::compTCI))
        pLevel->AddFaceComponent(Topology::compTCI);
    pLevel->SetTCCount(unsigned(aTCs.size()));
    for (size_t t = 0; t < aTCs.size(); ++t)
    {
        pLevel->VertexTC(unsigned(t)).u = aTCs[t].x;
        pLevel->VertexTC(unsigned(t)).v = aTCs[t].y;
    }
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned n = bQuads ? 4 : 3;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned t = unsigned(aCorners[size_t(f) * n + k]);
            if (bQuads)
                pLevel->SetQuadTCI(f, k, t);
            else
                pLevel->SetTriangleTCI(f, k, t);
        }
    return pGeometry;
}

} // namespace kalvex
