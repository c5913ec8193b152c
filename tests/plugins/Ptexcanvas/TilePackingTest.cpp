// Packing the grids' rectangles into tiles: the rectangle tree, tree packing with its merge
// pass, first-fit, a fixed number of tiles, and the statistics of a packed layout.
#include "PtexcanvasTestSupport.h"

#include "Error.h"
#include "Ptexcanvas/PackNode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

using namespace kalvex;
using namespace kalvex::test;

namespace {

struct Rect
{
    float x0, y0, x1, y1;
    // Exact float comparison is fine here, because the expected corners are whole numbers small
    // enough for a float to hold exactly.
    bool operator==(const Rect &) const = default;
};

Rect Of(const PackNode &n)
{
    return {n.m_fX0, n.m_fY0, n.m_fX1, n.m_fY1};
}

// The centre matters to tree packing, which divides a group by the mean of its centres. Items made
// without one share x = 0.
UVGenerator::PackItem Item(unsigned w, unsigned h, float fCentreX = 0.0f)
{
    UVGenerator::PackItem c;
    c.m_iWidth = w;
    c.m_iHeight = h;
    c.m_cCentre = Vector(fCentreX, 0.0f, 0.0f);
    return c;
}

/// The items each tile holds, as indices into the generator's item array.
std::vector<std::set<size_t>> ItemsPerTile(UVGenerator &g)
{
    // An index is the distance of the node's item from the start of PackItems. It holds only while
    // that array is the one that was packed: replacing the items leaves the tiles pointing at old
    // storage.
    std::vector<std::set<size_t>> a;
    for (const auto &pTile : g.Tiles())
    {
        a.emplace_back();
        pTile->ForEachItem([&](const PackNode &n) {
            a.back().insert(size_t(static_cast<const UVGenerator::PackItem *>(n.m_pItem) - g.PackItems().data()));
        });
    }
    return a;
}

} // namespace

TEST(TilePacking, InsertionSplitsTheLargerLeftoverFirst)
{
    // The nodes keep the address of an inserted rectangle and no copy, so these must outlive the
    // trees below.
    const PackRectangle cFull{2048, 2048}, cStrip{100, 50}, cEqual{1048, 1048}, cWide{2049, 10};
    {
        PackNode r(0, 0, 2048, 2048);
        ASSERT_TRUE(r.Insert(&cFull));
        EXPECT_EQ(r.m_pItem, &cFull);
        EXPECT_EQ(r.m_pFirst, nullptr) << "no split";
    }
    {
        // Leftovers 1948 across and 1998 up: cut across, then the strip upright.
        PackNode r(0, 0, 2048, 2048);
        ASSERT_TRUE(r.Insert(&cStrip));
        EXPECT_EQ(Of(*r.m_pFirst), (Rect{0, 0, 2048, 50}));
        EXPECT_EQ(Of(*r.m_pSecond), (Rect{0, 50, 2048, 2048}));
        EXPECT_EQ(Of(*r.m_pFirst->m_pFirst), (Rect{0, 0, 100, 50}));
        EXPECT_EQ(r.m_pFirst->m_pFirst->m_pItem, &cStrip);
        EXPECT_EQ(Of(*r.m_pFirst->m_pSecond), (Rect{100, 0, 2048, 50}));
        // The free area is what the strip leaves of the tile: 4194304 - 5000 = 4189304.
        EXPECT_EQ(r.FreeArea(), uint64_t(2048 * 2048 - 100 * 50));
    }
    {
        PackNode r(0, 0, 2048, 2048);
        // A square of 1048 leaves 1000 both across and up, the tie that the next check settles.
        ASSERT_TRUE(r.Insert(&cEqual));
        EXPECT_EQ(Of(*r.m_pFirst), (Rect{0, 0, 2048, 1048})) << "equal leftovers cut across";
    }
    {
        PackNode r(0, 0, 2048, 2048);
        // One unit too wide for the tile. A refused insertion must leave the node unsplit, so that
        // it can still take other items.
        EXPECT_FALSE(r.Insert(&cWide));
        EXPECT_EQ(r.m_pFirst, nullptr);
    }
}

TEST(TilePacking, TreePackingFillsOneTileAtTheOriginWhenEverythingFits)
{
    PtexcanvasSettings cSettings;
    UVGenerator g;
    g.SetUVTileSize(2048);
    g.PackItems() = {Item(500, 500), Item(500, 500, 1), Item(700, 300, 2), Item(64, 64, 3)};
    g.PackTree(Vector(0.0f, 3.0f, 0.0f));
    ASSERT_EQ(g.Tiles().size(), 1u);
    // The origin is given in tiles: y = 3 with a tile size of 2048 starts at 6144 and ends at
    // 8192.
    EXPECT_EQ(Of(*g.Tiles()[0]), (Rect{0, 6144, 2048, 8192}));
    EXPECT_EQ(ItemsPerTile(g)[0], (std::set<size_t>{0, 1, 2, 3}));
}

// Two wide items and a small one: the group splits along x, the wide pair splits again and is
// packed back into two tiles; the last tile, 41 % free, merges into the first, and the tiles
// then sit at i × T.
TEST(TilePacking, TreePackingMergesMostlyFreeTilesAndLaysThemOutAgain)
{
    PtexcanvasSettings cSettings;
    UVGenerator g;
    g.SetUVTileSize(1024);
    // Two items 600 high need 1200 and can't share a tile of 1024. Either leaves a strip of 424
    // above it, where the 100 × 100 item fits, so two tiles suffice after merging.
    g.PackItems() = {Item(1024, 600, 0), Item(1024, 600, 10), Item(100, 100, 20)};
    g.PackTree(Vector(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(g.Tiles().size(), 2u);
    EXPECT_EQ(ItemsPerTile(g), (std::vector<std::set<size_t>>{{1, 2}, {0}}));
    EXPECT_EQ(g.Tiles()[0]->m_fX0, 0.0f);
    EXPECT_EQ(g.Tiles()[1]->m_fX0, 1024.0f);
    EXPECT_EQ(g.Tiles()[1]->m_fX1, 2048.0f);
}

TEST(TilePacking, FirstFitAndFixedTileCounts)
{
    PtexcanvasSettings cSettings;
    UVGenerator g;
    g.SetUVTileSize(2048);
    g.PackItems() = {Item(1500, 1500), Item(1000, 1000), Item(500, 500)};
    g.PackFirstFit(Vector(0.0f, 1.0f, 0.0f));
    ASSERT_EQ(g.Tiles().size(), 2u);
    // The 1500 square leaves at most 548 beside or above it. The 1000 square therefore opens a
    // second tile, and the 500 square goes back into the first, which is tried again before the
    // newer one.
    EXPECT_EQ(ItemsPerTile(g), (std::vector<std::set<size_t>>{{0, 2}, {1}}));
    // Tiles advance along x from the origin: the second starts one tile to the right, at 2048,
    // while y stays at 1 × 2048.
    EXPECT_EQ(Of(*g.Tiles()[1]), (Rect{2048, 2048, 4096, 4096}));
    EXPECT_TRUE(RecordedProgress::Titles().contains(QStringLiteral("Generating UVs (2)...")));

    // Packs the same items again with the same generator. The count must be 2 and not 4, so the
    // former tiles are replaced and not added to.
    g.PackFixed(Vector(0.0f, 0.0f, 0.0f), 2);
    ASSERT_EQ(g.Tiles().size(), 2u);
    EXPECT_EQ(ItemsPerTile(g), (std::vector<std::set<size_t>>{{0, 2}, {1}}));

    // In the second case two squares of 1500 would need 3000 along one side of a 2048 tile; in the
    // last two, one side of 3000 exceeds the tile by itself.
    struct
    {
        const char *m_pWhat;
        std::vector<UVGenerator::PackItem> m_aItems;
        std::function<void(UVGenerator &)> m_fPack;
        const char *m_pError;
    } aErrors[] = {
        {"three tiles, two grids", {Item(10, 10), Item(10, 10)},
         [](UVGenerator &u) { u.PackFixed(Vector(), 3); }, "Cannot pack UVs into specified number of tiles"},
        {"one tile, more than fits", {Item(1500, 1500), Item(1500, 1500)},
         [](UVGenerator &u) { u.PackFixed(Vector(), 1); }, "Cannot pack tiles"},
        {"first-fit, larger than a tile", {Item(10, 10), Item(3000, 10)},
         [](UVGenerator &u) { u.PackFirstFit(Vector()); }, "Cannot pack tiles"},
        {"tree, larger than a tile", {Item(10, 10), Item(10, 3000)},
         [](UVGenerator &u) { u.PackTree(Vector()); }, "UV shell larger than a tile"},
    };
    for (const auto &c : aErrors)
    {
        g.PackItems() = c.m_aItems;
        // ErrorOf returns an empty string when nothing is raised, so a packing that wrongly
        // succeeds fails this comparison too.
        EXPECT_EQ(ErrorOf([&] { c.m_fPack(g); }), QString::fromLatin1(c.m_pError)) << c.m_pWhat;
    }
}

// Items whose centres coincide cannot be divided by their mean: they are divided by their
// order, and every item gets a tile.
TEST(TilePacking, EqualCentresEndWithEveryItemPacked)
{
    PtexcanvasSettings cSettings;
    UVGenerator g;
    g.SetUVTileSize(2048);
    // No two squares of 1500 fit one tile of 2048, so three tiles are the least possible, and
    // merging can't bring the count down.
    g.PackItems() = {Item(1500, 1500), Item(1500, 1500), Item(1500, 1500)};
    g.PackTree(Vector());
    std::set<size_t> aAll;
    for (const auto &a : ItemsPerTile(g))
        aAll.insert(a.begin(), a.end());
    EXPECT_EQ(g.Tiles().size(), 3u);
    EXPECT_EQ(aAll, (std::set<size_t>{0, 1, 2}));
}

// One tile holding one 64 × 64 face with a border of 5.
TEST(TilePacking, StatisticsOfOneFaceInOneTile)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(1, 1)));
    UVGenerator &g = *cLaid.m_pGenerator;
    g.SetUVTileSize(2048);
    g.SetFaceSize(0, 64, 64);
    // The item is the face with its border on both sides: 64 + 2 × 5 = 74.
    g.PackItems() = {Item(74, 74)};
    g.PackTree(Vector());
    LogCapture cLog;
    g.ComputeStatistics();
    EXPECT_EQ(g.TileCount(), 1);
    // The face covers 64 × 64 = 4096 texels and the bordered item 74 × 74 = 5476, both measured
    // against the tile's 2048 × 2048 = 4194304.
    EXPECT_FLOAT_EQ(g.FaceTexelUtilization(), 4096.0f / 4194304.0f);
    EXPECT_FLOAT_EQ(g.LayoutUtilization(), 5476.0f / 4194304.0f);
    // The percentages are formatted from the generator's own values, so the log check tests the
    // wording and the counts; the values themselves are checked above.
    const QString sFace = QString::number(double(g.FaceTexelUtilization()) * 100.0, 'g');
    const QString sLayout = QString::number(double(g.LayoutUtilization()) * 100.0, 'g');
    // Wasted texels are 4194304 - 5476 = 4188828, and bleed texels are 5476 - 4096 = 1380, so the
    // border counts as bleed and not as waste.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("UV Generation Complete: \nTotal Texels: 4194304\nWasted Texels: "
                                                    "4188828\nBleed Texels: 1380\nFace Texels: 4096\nUV Tiles: 1\nUV "
                                                    "Shells per tile: 1\nUtilized Texels: %1%\nUtilized Texels "
                                                    "(including bleed): %2%\n")
                                         .arg(sFace, sLayout)))
        << cLog.Text().toStdString();
    EXPECT_TRUE(RecordedProgress::Titles().contains(
        QStringLiteral("UV Tiles: 1, Utilized Texels: %1%, Utilized Texels (including bleed): %2%").arg(sFace, sLayout)));
}
