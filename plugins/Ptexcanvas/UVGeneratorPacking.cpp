// The layout run's packing: one rectangle per grid, tiles of T × T texels filled by tree
// packing with spatial grouping, first-fit or a fixed number of tiles, and the statistics.
#include "UVGenerator.h"

#include "Error.h"
#include "Kernel.h"
#include "UVLatticer.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

// The recorded file and line are those of this helper, so pFunction is what tells the callers
// apart.
[[noreturn]] void ThrowPackingError(const QString &sText, const char *pFunction)
{
    throw new Error(sText, Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

/// The axis (0 x, 1 y, 2 z) of the largest extent, x before y before z on ties.
int SplitAxis(const Vector &cExtent)
{
    if (cExtent.x >= cExtent.y && cExtent.x >= cExtent.z)
        return 0;
    return cExtent.y >= cExtent.z ? 1 : 2;
}

/// The free share at which a tile is merged into an earlier one.
constexpr double s_fMergeFreeShare = 0.4;

// With 1024 × 1024 texels a tile qualifies from 419,431 free ones. Two qualifying tiles may still
// hold up to 120 % of one tile together, so passing this test does not promise a merge.
bool MostlyFree(const PackNode &cTile)
{
    return double(cTile.FreeArea()) >= s_fMergeFreeShare * double(cTile.Area());
}

} // namespace

// The origin is in texels, so callers multiply the tile's column and row by T first.
std::unique_ptr<PackNode> UVGenerator::NewTile(float x0, float y0) const
{
    const float T = float(UVTileSize());
    return std::make_unique<PackNode>(x0, y0, x0 + T, y0 + T);
}

// Measures the rectangle a grid needs: its cells plus the margin on both sides. Two unrotated 64 ×
// 32 faces side by side with a margin of 4 need 2 * 4 + 128 = 136 by 2 * 4 + 32 = 40 texels.
UVGenerator::PackItem UVGenerator::MakePackItem(unsigned iGrid) const
{
    PackItem cItem;
    cItem.m_iGrid = int32_t(iGrid);
    int w = 0, h = 0;
    m_pLatticer->GridDimensions(iGrid, w, h);
    const unsigned iMargin = m_pLatticer->GridMargin(iGrid, m_iBleedBorder);
    cItem.m_iWidth = cItem.m_iHeight = 2 * iMargin;
    // Row 0 stands for all rows here, and column 0 for all columns below. The size is right only
    // while cells above one another have equal widths and cells in one row equal heights.
    for (int i = 0; i < w; ++i)
    {
        const int r = m_pLatticer->GridRotation(iGrid, i, 0);
        cItem.m_iWidth += unsigned(FaceSize(unsigned(m_pLatticer->GridFace(iGrid, i, 0)))[unsigned(r) & 3]);
    }
    for (int j = 0; j < h; ++j)
    {
        // Edge r + 3 modulo 4 is the left side of a cell with rotation r, the same rule WriteItem
        // uses for heights.
        const int r = m_pLatticer->GridRotation(iGrid, 0, j);
        cItem.m_iHeight += unsigned(FaceSize(unsigned(m_pLatticer->GridFace(iGrid, 0, j)))[unsigned(r + 3) & 3]);
    }
    cItem.m_cCentre = m_pLatticer->GridCentre(iGrid);
    return cItem;
}

// Makes one item per grid, in grid order. The whole list must exist before packing starts: tiles
// keep pointers to its elements, and a later insertion could move them.
void UVGenerator::MakePackItems()
{
    const unsigned iGrids = m_pLatticer->GridCount();
    m_aPackItems.clear();
    m_aPackItems.reserve(iGrids);
    Kernel()->ProgressStart(QStringLiteral("Generating UVs..."), iGrids);
    for (unsigned g = 0; g < iGrids; ++g)
    {
        m_aPackItems.push_back(MakePackItem(g));
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
}

void UVGenerator::ClearPacking()
{
    // Tile nodes point into the item list, so the tiles go first.
    m_aTiles.clear();
    m_aPackItems.clear();
}

// Starts with all items in group 0 and lets PackGroup divide them by position until each group
// fits one tile, which keeps neighbouring grids together. MergeTiles then joins tiles that stayed
// mostly free.
void UVGenerator::PackTree(const Vector &cOffset)
{
    const unsigned T = UVTileSize();
    // An item that no empty tile holds would be split off again and again.
    for (const PackItem &cItem : m_aPackItems)
        if (cItem.m_iWidth > T || cItem.m_iHeight > T)
            ThrowPackingError(QStringLiteral("UV shell larger than a tile"), "UVGenerator::PackTree");
    m_aTiles.clear();
    m_iNextGroupNumber = 0;
    m_aLayoutOrigin[0] = cOffset.x;
    m_aLayoutOrigin[1] = cOffset.y;
    for (PackItem &cItem : m_aPackItems)
        cItem.m_iGroup = 0;
    // Group 0 is taken by the complete item list, so new groups start at 1.
    m_iNextGroupNumber = 1;
    PackGroup(0);
    MergeTiles();
    for (size_t i = 0; i < m_aTiles.size(); ++i)
        m_aTiles[i]->ShiftX(float(int64_t(double(i) * T - m_aTiles[i]->m_fX0)));
}

// Tries to put group g into one new tile. If an item is refused, the group is divided in two along
// its longest axis and both parts are packed recursively. Returns the tile when the group fitted
// whole and null when it was divided. The pointer survives growth of m_aTiles, since the list
// stores owning pointers and not the tiles themselves.
PackNode *UVGenerator::PackGroup(int32_t g)
{
    const float T = float(UVTileSize());
    // The column follows from the tiles finished so far, so an abandoned attempt leaves no gap in
    // the numbering.
    std::unique_ptr<PackNode> pTile =
        NewTile(float(int64_t(T * m_aLayoutOrigin[0])) + T * float(m_aTiles.size()), float(int64_t(T * m_aLayoutOrigin[1])));
    std::vector<PackItem *> aGroup;
    for (PackItem &cItem : m_aPackItems)
        if (cItem.m_iGroup == g)
            aGroup.push_back(&cItem);
    bool bAll = true;
    for (PackItem *pItem : aGroup)
        if (!pTile->Insert(pItem))
        {
            bAll = false;
            break;
        }
    if (bAll)
    {
        m_aTiles.push_back(std::move(pTile));
        return m_aTiles.back().get();
    }
    // Frees the failed attempt before recursing; otherwise every level of the recursion would hold
    // on to one.
    pTile.reset();

    AxisAlignedBoundingBox cBox;
    Vector cMean(0.0f, 0.0f, 0.0f);
    for (const PackItem *pItem : aGroup)
    {
        cBox.Extend(pItem->m_cCentre);
        cMean += pItem->m_cCentre;
    }
    cMean = cMean / unsigned(aGroup.size());
    const int iAxis = SplitAxis(cBox.high - cBox.low);
    const int32_t g1 = m_iNextGroupNumber, g2 = m_iNextGroupNumber + 1;
    m_iNextGroupNumber += 2;
    size_t iFirst = 0;
    for (PackItem *pItem : aGroup)
    {
        // Items beyond the mean go to g1, the others to g2. Centres at 0, 1 and 5 have the mean 2,
        // so the item at 5 goes to g1 alone.
        pItem->m_iGroup = pItem->m_cCentre[iAxis] > cMean[iAxis] ? g1 : g2;
        iFirst += pItem->m_iGroup == g1;
    }
    // A division that moves nothing (equal centres) divides the items by their order.
    if (iFirst == 0 || iFirst == aGroup.size())
        for (size_t i = 0; i < aGroup.size(); ++i)
            aGroup[i]->m_iGroup = i < aGroup.size() / 2 ? g1 : g2;

    PackNode *pFirst = PackGroup(g1);
    PackNode *pSecond = PackGroup(g2);
    // Only two parts that each filled exactly one tile are repacked. A null pointer means that
    // part already covers several tiles.
    if (pFirst && pSecond)
        RepackPair(pFirst, pSecond, aGroup, iAxis);
    return nullptr;
}

// Packs the items of two sibling tiles again in order along the split axis, filling the first tile
// as far as it goes. Free space then gathers in the second tile, which gives MergeTiles a better
// chance. The list is taken by value, so sorting does not disturb the caller.
void UVGenerator::RepackPair(PackNode *pFirst, PackNode *pSecond, std::vector<PackItem *> aItems, int iAxis)
{
    auto pNewFirst = std::make_unique<PackNode>(pFirst->m_fX0, pFirst->m_fY0, pFirst->m_fX1, pFirst->m_fY1);
    auto pNewSecond = std::make_unique<PackNode>(pSecond->m_fX0, pSecond->m_fY0, pSecond->m_fX1, pSecond->m_fY1);
    std::stable_sort(aItems.begin(), aItems.end(),
                     [iAxis](const PackItem *a, const PackItem *b) { return a->m_cCentre[iAxis] < b->m_cCentre[iAxis]; });
    size_t i = 0;
    // Stops at the first refusal and does not try smaller items further on, so each tile keeps an
    // unbroken stretch along the axis. If the first takes three of five items, the second must
    // take the last two.
    while (i < aItems.size() && pNewFirst->Insert(aItems[i]))
        ++i;
    while (i < aItems.size() && pNewSecond->Insert(aItems[i]))
        ++i;
    // When items remain, the new tiles are dropped and the existing pair stays as it was.
    if (i < aItems.size())
        return;
    for (std::unique_ptr<PackNode> &pTile : m_aTiles)
    {
        // The assignment destroys the old tile, so pFirst and pSecond must not be used after this
        // call; PackGroup returns null here and passes neither on.
        if (pTile.get() == pFirst)
            pTile = std::move(pNewFirst);
        else if (pTile.get() == pSecond)
            pTile = std::move(pNewSecond);
    }
}

// Goes from the last tile to the second and tries to empty each mostly free one into an earlier
// mostly free one, nearest first. Passes repeat until one merges nothing. Each merge removes a
// tile, so the loop ends.
void UVGenerator::MergeTiles()
{
    for (bool bMerged = true; bMerged;)
    {
        bMerged = false;
        for (size_t o = m_aTiles.size(); o-- > 1;)
        {
            if (o >= m_aTiles.size() || !MostlyFree(*m_aTiles[o]))
                continue;
            for (size_t t = o; t-- > 0;)
            {
                if (!MostlyFree(*m_aTiles[t]))
                    continue;
                // Insertion is tried on a copy, so a tile that cannot take everything stays
                // untouched.
                std::unique_ptr<PackNode> pCopy = m_aTiles[t]->Copy();
                bool bAll = true;
                // The visit itself cannot be stopped, but after the first refusal the && skips all
                // further insertions.
                m_aTiles[o]->ForEachItem([&](const PackNode &cNode) { bAll = bAll && pCopy->Insert(cNode.m_pItem); });
                if (!bAll)
                    continue;
                m_aTiles[t] = std::move(pCopy);
                m_aTiles.erase(m_aTiles.begin() + std::ptrdiff_t(o));
                bMerged = true;
                break;
            }
        }
    }
}

// Places items in grid order, each in the oldest tile that accepts it, and opens a new tile to the
// right of the last one when none does. Positions on the mesh play no part.
void UVGenerator::PackFirstFit(const Vector &cOffset)
{
    const float T = float(UVTileSize());
    m_aTiles.clear();
    m_aTiles.push_back(NewTile(std::floor(cOffset.x) * T, std::floor(cOffset.y) * T));
    Kernel()->ProgressStart(QStringLiteral("Generating UVs (2)..."), unsigned(m_aPackItems.size()));
    for (PackItem &cItem : m_aPackItems)
    {
        bool bPlaced = false;
        for (std::unique_ptr<PackNode> &pTile : m_aTiles)
            if ((bPlaced = pTile->Insert(&cItem)))
                break;
        if (!bPlaced)
        {
            // The new tile stands one tile width right of the last and in the row of the first.
            m_aTiles.push_back(NewTile(float(int64_t(m_aTiles.back()->m_fX0)) + T, float(int64_t(m_aTiles.front()->m_fY0))));
            // An item that not even an empty tile holds would stay without coordinates.
            if (!m_aTiles.back()->Insert(&cItem))
            {
                Kernel()->ProgressEnd();
                ThrowPackingError(QStringLiteral("Cannot pack tiles"), "UVGenerator::PackFirstFit");
            }
        }
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
}

// Packs into exactly iTiles tiles and never opens another. With 3 tiles and 10 items, items 0 to 2
// go one to each tile, so no tile stays empty, and items 3 to 9 go to the first tile with room.
// Fewer items than tiles, or an item without room, throws; GenerateUVs then clears the partly
// filled tiles.
void UVGenerator::PackFixed(const Vector &cOffset, int iTiles)
{
    const float T = float(UVTileSize());
    const size_t n = size_t(std::max(iTiles, 0));
    m_aTiles.clear();
    for (size_t i = 0; i < n; ++i)
        m_aTiles.push_back(NewTile(float(int64_t(std::floor(cOffset.x) * T + float(i) * T)),
                                   float(int64_t(std::floor(cOffset.y) * T))));
    if (m_aPackItems.size() < n)
        ThrowPackingError(QStringLiteral("Cannot pack UVs into specified number of tiles"), "UVGenerator::PackFixed");
    for (size_t i = 0; i < n; ++i)
        if (!m_aTiles[i]->Insert(&m_aPackItems[i]))
            ThrowPackingError(QStringLiteral("Cannot pack tiles"), "UVGenerator::PackFixed");
    Kernel()->ProgressStart(QStringLiteral("Generating UVs (2)..."), unsigned(m_aPackItems.size()));
    for (size_t i = n; i < m_aPackItems.size(); ++i)
    {
        bool bPlaced = false;
        for (std::unique_ptr<PackNode> &pTile : m_aTiles)
            if ((bPlaced = pTile->Insert(&m_aPackItems[i])))
                break;
        if (!bPlaced)
        {
            // The progress display has to be closed by hand, as the throw leaves before the normal
            // end.
            Kernel()->ProgressEnd();
            ThrowPackingError(QStringLiteral("Cannot pack tiles"), "UVGenerator::PackFixed");
        }
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
}

// Divides the tile texels into free, face and bleed. One 1024 × 1024 tile with 262,144 free and
// 655,360 face texels leaves 131,072 for bleed, a use of 62.5 % by faces and 75 % with bleed.
void UVGenerator::ComputeStatistics()
{
    uint64_t iTotal = 0, iWasted = 0, iFace = 0;
    for (const std::unique_ptr<PackNode> &pTile : m_aTiles)
    {
        iTotal += pTile->Area();
        iWasted += pTile->FreeArea();
    }
    if (const Mesh *pMesh = m_pMesh.Value())
    {
        const bool bQuads = pMesh->Type() == Topology::typeQuad;
        // A fake triangle lies in its first triangle's rectangle and would count it twice. A lone
        // triangle counts with its full rectangle, although it covers half of it.
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            if (bQuads || !pMesh->IsFakeTriangle(f))
            {
                const DimData4 cSize = FaceSize(f);
                iFace += uint64_t(cSize[0]) * uint64_t(cSize[1]);
            }
    }
    const int64_t iBleed = int64_t(iTotal) - int64_t(iFace) - int64_t(iWasted);
    // With no tiles the total is 0, and both shares become 0 instead of dividing by it.
    m_fLayoutUtilization = iTotal ? float(double(iTotal - iWasted) / double(iTotal)) : 0.0f;
    m_fFaceTexelUtilization = iTotal ? float(double(iFace) / double(iTotal)) : 0.0f;
    m_iTileCount = int32_t(m_aTiles.size());
    const double fShells = m_aTiles.empty() ? 0.0 : double(m_aPackItems.size()) / double(m_aTiles.size());
    Kernel()->Log(QStringLiteral("UV Generation Complete: \nTotal Texels: %1\nWasted Texels: %2\nBleed Texels: %3\nFace "
                                 "Texels: %4\nUV Tiles: %5\nUV Shells per tile: %6\nUtilized Texels: %7%\nUtilized "
                                 "Texels (including bleed): %8%\n")
                      .arg(iTotal)
                      .arg(iWasted)
                      .arg(iBleed)
                      .arg(iFace)
                      .arg(m_iTileCount)
                      .arg(fShells, 0, 'g')
                      .arg(double(m_fFaceTexelUtilization) * 100.0, 0, 'g')
                      .arg(double(m_fLayoutUtilization) * 100.0, 0, 'g'));
    // The status line reads the stored members, so they have to be set first.
    Kernel()->SetStatus(Kernel::stNormal, StatisticsStatusLine());
}

// Uses stored results only, so it still works after the tiles are cleared.
QString UVGenerator::StatisticsStatusLine() const
{
    return QStringLiteral("UV Tiles: %1, Utilized Texels: %2%, Utilized Texels (including bleed): %3%")
        .arg(m_iTileCount)
        .arg(double(m_fFaceTexelUtilization) * 100.0, 0, 'g')
        .arg(double(m_fLayoutUtilization) * 100.0, 0, 'g');
}

} // namespace kalvex
