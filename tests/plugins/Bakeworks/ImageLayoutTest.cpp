/*
 * Runs the real image layout at small raster sizes and checks which tiles it walks, which texels
 * it hands over, and what it rejects, estimates and shows. In a run, the targets' texture
 * coordinates pass through the layout to a component that answers each location's own coordinate,
 * and a utilizer files the stored values under the tile opened at the last section start. Some
 * tests skip the run, call the layout directly and then read its raster. Targets must be set on
 * the mapper before it is executed or the layout is asked for an estimate.
 */
#include "LocatorTestSupport.h"
#include "RunFakes.h"

#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageLayoutProgressDlg.h"

#include "Kernel.h"
#include "Template.h"
#include "gui/GuiApplication.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MemoryStream.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "TargetMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <tuple>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Answers the location's texture coordinate.
class UVEcho : public RecordingComponent
{
public:
    // The name becomes the prefix of this component's entries in RunCalls(), such as "uv prepare"
    // and "uv phase 0".
    UVEcho() : RecordingComponent("uv", true) {}
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &) override
    {
        const TC c = cTarget.TextureCoordinate();
        // Red carries u and green carries v, so a stored value tells which point of the tile was
        // sampled.
        return Data{c.u, c.v, 0.0f, 1.0f};
    }
};

/// One tile as a section of the run saw it, with the values stored for it by texel word.
struct SeenTile
{
    int m_iU, m_iV, m_iNumber, m_iFileU, m_iFileV;
    std::map<uint32_t, Data> m_aValues;
    // Counts the calls, while the map keeps one value per texel word: a texel handed over twice
    // gives more stores than map entries.
    int m_iStores = 0;
};

/// Keeps, per section, the tile the image layout has open and what was stored in it.
class TileUtilizer : public ImageUtilizer
{
public:
    void OnPhaseEvent(PhaseEventType ePhase) override
    {
        // Just the section start opens an entry. StoreData writes to the last entry, so a section
        // must have started before the first store.
        if (ePhase != PhaseSectionStart)
            return;
        // The tile is read from the layout at this moment and copied, because the layout moves on
        // to other tiles during the run. The extraction's layout has to be an ImageLayout here.
        const auto *pLayout = dynamic_cast<const ImageLayout *>(m_pComponent->m_pExtraction->Layout());
        m_aTiles.push_back({pLayout->TileU(), pLayout->TileV(), pLayout->TileNumber(), pLayout->FileTileU(),
                            pLayout->FileTileV(), {}, 0});
    }
    void StoreData(const Data &cValue, const TargetLocation &cLocation, bool) override
    {
        // Keeps the map and the counter in step when stores come from several threads.
        std::lock_guard cLock(m_cMutex);
        // The first layout word holds the texel as x + 65536 * y, so texel (3, 1) is filed under
        // 65539. A second store for the same texel overwrites the value.
        m_aTiles.back().m_aValues[cLocation.m_aLayoutWords[0]] = cValue;
        ++m_aTiles.back().m_iStores;
    }
    std::vector<SeenTile> m_aTiles;
    std::mutex m_cMutex;
};

/// A level of the mesh whose texture coordinates are the given ones, one per vertex.
std::unique_ptr<XSubdivisionLevel> UVLevel(const PlainMesh &cMesh, const std::vector<TC> &aTCs)
{
    auto pLevel = MakeLevel(cMesh);
    SetVertexTCs(*pLevel, aTCs);
    return pLevel;
}

/// The mesh's positions (x, y) moved and scaled, as texture coordinates.
std::vector<TC> MovedTCs(const PlainMesh &cMesh, float fScale, float du, float dv)
{
    // One coordinate per position, in the same order, as UVLevel needs. With scale 0.6 and du 1.2,
    // an x from 0 to 1 becomes a u from 1.2 to 1.8.
    std::vector<TC> a;
    for (const Vector &p : cMesh.m_aPositions)
        a.push_back(TC(p.x * fScale + du, p.y * fScale + dv));
    return a;
}

/// An operation over UV-mapped targets in a scene, with a UV-echo component, a tile
/// recorder, a locator that finds a source face and the real image layout at a small size.
struct LayoutRun
{
    // The utilizer and layout pointers are kept for the tests to set up and read, while the mapper
    // works with the same objects.
    explicit LayoutRun(int W = 4, int H = 4)
    {
        m_pSource = m_cScene.AddGeometry(Grid(1, 1));
        m_pUtilizer = new TileUtilizer();
        m_cMapper.UseComponents({{new UVEcho(), m_pUtilizer}});
        m_cMapper.UseLocator(new RecordingLocator());
        m_pLayout = dynamic_cast<ImageLayout *>(m_cMapper.Layout());
        // Width and height are set directly, since sizes such as 4 x 4 are not among the
        // resolution choices.
        m_pLayout->m_iWidth.SetValue(W, Attribute::tfSilent);
        m_pLayout->m_iHeight.SetValue(H, Attribute::tfSilent);
        // No bleeding passes by default; a test that wants them sets its own count.
        m_pLayout->m_iEdgeBleed.SetValue(0, Attribute::tfSilent);
        m_cMapper.SetSourceCount(1);
        m_cMapper.SetSource(0, m_pSource->Level(0));
    }
    /// Adds a geometry whose level 0 is the mesh with the texture coordinates.
    SubdivisionLevel *AddTarget(const PlainMesh &cMesh, const std::vector<TC> &aTCs)
    {
        auto *pGeometry = new XGeometry();
        // The level is released to the geometry, and from here on it is reached through Level(0).
        pGeometry->AddLevel(UVLevel(cMesh, aTCs).release(), false);
        m_cScene.m_pScene->AddGeometry(pGeometry, nullptr);
        m_aTargets.push_back(pGeometry->Level(0));
        return pGeometry->Level(0);
    }
    bool Run()
    {
        // Forgets the tiles of an earlier run, so that a second Run() on the same object reports
        // its own tiles only.
        m_pUtilizer->m_aTiles.clear();
        // The count is set again on each run, so a shorter target list also drops the mapper's
        // surplus targets.
        m_cMapper.SetTargetCount(int(m_aTargets.size()));
        for (size_t i = 0; i < m_aTargets.size(); ++i)
            m_cMapper.SetTarget(int(i), m_aTargets[i]);
        return m_cMapper.Execute(false);
    }

    // Declared before the mapper and so destroyed after it: the mapper's source and targets are
    // levels of this scene's geometries.
    SceneFixture m_cScene;
    XGeometry *m_pSource;
    FakeRunMapper m_cMapper;
    TileUtilizer *m_pUtilizer;
    ImageLayout *m_pLayout;
    std::vector<SubdivisionLevel *> m_aTargets;
};

using TileKey = std::tuple<int, int, int, int, int>; // U, V, number, file U, file V

// Leaves out the stored values and the store counts, so a tile that received nothing still appears
// in the comparison.
std::vector<TileKey> Keys(const std::vector<SeenTile> &aTiles)
{
    std::vector<TileKey> a;
    for (const SeenTile &t : aTiles)
        a.emplace_back(t.m_iU, t.m_iV, t.m_iNumber, t.m_iFileU, t.m_iFileV);
    return a;
}

/// The edge values of the texel centre p against the triangle: all ≥ 0 or all ≤ 0 inside.
bool InsideTriangle(const TC &a, const TC &b, const TC &c, float u, float v, float &outNearest)
{
    // Signed distance of (u, v) from the line through p and q. For p = (0, 0) and q = (1, 0) the
    // normal is (0, -1), so a point at v = 0.25 gives -0.25. An edge without length gives 0, which
    // fits either sign.
    const auto Edge = [&](const TC &p, const TC &q) {
        const double nx = double(q.v) - p.v, ny = double(p.u) - q.u, l = std::hypot(nx, ny);
        return l > 0 ? (nx * (u - p.u) + ny * (v - p.v)) / l : 0.0;
    };
    const double e0 = Edge(b, c), e1 = Edge(c, a), e2 = Edge(a, b);
    // Distance to the nearest of the three edge lines, which run on beyond the triangle's corners.
    // The caller uses it to leave out texels where rounding could decide.
    outNearest = float(std::min({std::abs(e0), std::abs(e1), std::abs(e2)}));
    // Both signs are accepted, so the winding of the triangle in texture space does not matter.
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

} // namespace

TEST(ImageLayout, AttributesTemplateResolutionAndStoredForm)
{
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(cFolder.path());
    QDir().mkdir(QStringLiteral("Templates"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVEX_LAYOUT_TEMPLATE), QStringLiteral("Templates/ImageLayout.xml")));
    // Settings held from earlier are dropped once the file is in place, so that the layout built
    // below takes its values from the copied template.
    ImageLayout::StaticClass()->ClassTemplate()->Clear();
    Template::SetFolderSettled(true);
    {
        ImageLayout cLayout;
        std::vector<QString> aIDs;
        // Inserting at the front reverses the attribute chain. The erase below then cuts what
        // stands ahead of "antialiasing"; if that ID were missing, the list would end up empty and
        // the comparison would fail.
        for (const Attribute *p = cLayout.FirstAttribute(); p; p = p->Next())
            aIDs.insert(aIDs.begin(), p->ID());
        aIDs.erase(aIDs.begin(), std::find(aIDs.begin(), aIDs.end(), QStringLiteral("antialiasing")));
        EXPECT_EQ(aIDs, (std::vector<QString>{"antialiasing", "fillmaps", "first", "selectedfacesonly", "resolution",
                                              "edgebleed", "width", "height", "showprogressdlg"}));
        ASSERT_EQ(cLayout.m_iAntialiasing.ItemCount(), 5u);
        EXPECT_EQ(cLayout.m_iAntialiasing.Item(2), QStringLiteral("4 Samples"));
        ASSERT_EQ(cLayout.m_iResolution.ItemCount(), 6u);
        EXPECT_EQ(cLayout.m_iResolution.Item(5), QStringLiteral("8192 x 8192"));
        // The choices checked here fit 256 << index: 1 gives 512, 3 gives 2048 and 5 gives 8192.
        EXPECT_EQ(cLayout.m_iResolution.Value(), 3);
        EXPECT_EQ(cLayout.Width(), 2048);
        EXPECT_EQ(cLayout.Height(), 2048);
        EXPECT_EQ(cLayout.m_iFirst.Value(), 1);
        EXPECT_EQ(cLayout.m_iEdgeBleed.Value(), -1);
        EXPECT_TRUE(cLayout.m_bShowProgressDlg.Value());
    }
    // Undone after the inner layout is gone and before the temporary folder is deleted, so later
    // tests start without these template values.
    Template::SetFolderSettled(false);
    ImageLayout::StaticClass()->ClassTemplate()->Clear();
    QDir::setCurrent(sPrevious);

    ImageLayout cLayout;
    // Choosing a resolution also sets the width and height, which are not touched separately here.
    cLayout.m_iResolution.SetValue(1, 0);
    EXPECT_EQ(cLayout.Width(), 512);
    EXPECT_EQ(cLayout.Height(), 512);
    cLayout.m_iEdgeBleed.SetValue(7, Attribute::tfSilent);
    cLayout.m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
    for (const bool bVersionZero : {false, true})
    {
        // The same layout is written and read back in both forms. The version zero form carries no
        // edge bleed, so the reader keeps its default of -1 instead of the 7 that was set.
        VersionZeroStream<ImageLayout> cOld;
        detail::MemoryStream cNew;
        detail::MemoryStream &cStream = bVersionZero ? cOld : cNew;
        cLayout.Serialize(cStream);
        cStream.Reopen(false);
        ImageLayout cRead;
        cRead.Serialize(cStream);
        // Ending exactly at the last byte shows that reading takes as much as writing produced, so
        // data stored after the layout would still line up.
        EXPECT_EQ(cStream.CurrentPosition(), uint64_t(cStream.Bytes().size()));
        EXPECT_EQ(cRead.Width(), 512);
        EXPECT_EQ(cRead.m_iResolution.Value(), 1);
        EXPECT_EQ(cRead.m_iEdgeBleed.Value(), bVersionZero ? -1 : 7) << bVersionZero;
        // The written layout had this switched off, so true can only be the reader's own default.
        EXPECT_TRUE(cRead.m_bShowProgressDlg.Value()) << "not stored";
    }
}

TEST(ImageLayout, TheTargetsAreCheckedBeforeAnyTile)
{
    LayoutRun f(8, 8);
    const PlainMesh cQuad = Grid(1, 1);
    SubdivisionLevel *pGood = f.AddTarget(cQuad, MovedTCs(cQuad, 1.0f, 0.0f, 0.0f));
    // All four points have v = 0.5, so the mesh has no extent in v. That is reported with a
    // message of its own, not with the general one for invalid coordinates.
    auto pFlat = UVLevel(cQuad, {TC(0, 0.5f), TC(1, 0.5f), TC(0.5f, 0.5f), TC(0.25f, 0.5f)});
    auto pNaN = UVLevel(cQuad, {TC(0, 0), TC(1, 0), TC(std::numeric_limits<float>::quiet_NaN(), 1), TC(1, 1)});
    auto pFar = UVLevel(cQuad, {TC(0, 0), TC(1e9f, 0), TC(0, 1), TC(1, 1)});
    auto pBadIndex = UVLevel(cQuad, MovedTCs(cQuad, 1.0f, 0.0f, 0.0f));
    // Valid indices end at TCCount() - 1, so the count itself is the first one out of range.
    pBadIndex->SetQuadTCI(0, 2, pBadIndex->TCCount());
    auto pPtex = UVLevel(cQuad, MovedTCs(cQuad, 1.0f, 0.0f, 0.0f));
    pPtex->SetPtexcanvasStatus(1);
    auto pNoUVs = MakeLevel(cQuad);
    const QString sInvalid = QStringLiteral("The texture coordinates (UVs) on at least one target model are invalid.");
    // The mesh cases use width 8, so the size check cannot be what reports them. The per-face case
    // puts a good target first, so the check has to look beyond the first target.
    const struct
    {
        const char *m_pWhat;
        QVector<SubdivisionLevel *> m_aTargets;
        int m_iWidth;
        QString m_sMessage;
    } aCases[] = {
        {"no targets", {}, 8, QStringLiteral("No target models were specified.")},
        {"per-face painting", {pGood, pPtex.get()}, 8,
         QStringLiteral("At least one target model has been set up for PTEX.\nYou must select PTEX format (*.ptx) for maps "
                        "extracted\nusing this target.")},
        {"no UVs", {pNoUVs.get()}, 8, QStringLiteral("At least one target model has no texture coordinates (UVs).")},
        {"one line of constant v", {pFlat.get()}, 8, QStringLiteral("The texture coordinates (UVs) on this mesh are invalid.")},
        {"an index at the count", {pBadIndex.get()}, 8, sInvalid},
        {"a coordinate that is no number", {pNaN.get()}, 8, sInvalid},
        {"a billion tiles", {pFar.get()}, 8, sInvalid},
        {"width 0", {pGood}, 0, QStringLiteral("Map size must be between 1 and 16384")},
        {"width 20000", {pGood}, 20000, QStringLiteral("Map size must be between 1 and 16384")},
    };
    for (const auto &c : aCases)
    {
        f.m_pLayout->m_iWidth.SetValue(c.m_iWidth, Attribute::tfSilent);
        // ProcessSurfaces is called without a run, so the error is caught right where the layout
        // raises it, with both its text and its origin compared.
        ExpectError([&] { f.m_pLayout->ProcessSurfaces(c.m_aTargets); }, c.m_sMessage, "ImageLayout::ProcessSurfaces");
    }
    // A layout without an extraction operation does nothing at all.
    ImageLayout cLoose;
    EXPECT_NO_THROW(cLoose.ProcessSurfaces({}));
}

TEST(ImageLayout, TilesAreWalkedRowByRowAndNumberedFromFirst)
{
    const PlainMesh cQuad = Grid(1, 1), cTwo = Grid(2, 1), cFour = Grid(2, 2);
    // The range of tiles takes in tile 0 even when the mesh starts further right, as the island at
    // u 1.2 to 1.8 shows. Reaching exactly u = 2 does not open a third tile.
    const struct
    {
        const char *m_pWhat;
        PlainMesh m_cMesh;
        std::vector<TC> m_aTCs;
        // The number of the range's first tile; the others count on from it row by row. With -1
        // the first tile is skipped and the second gets -1 + 1 = 0.
        int m_iFirst;
        // A single tile has file indices 0, 0. With several tiles, the indices from 0 up are
        // raised by one and negative ones stay, so u tiles -1 and 0 become -1 and 1 and no file
        // index is 0.
        std::vector<TileKey> m_aTiles;
    } aCases[] = {
        {"the unit square", cQuad, MovedTCs(cQuad, 1.0f, 0, 0), 1, {{0, 0, 1, 0, 0}}},
        {"u from 0 to 2", cTwo, MovedTCs(cTwo, 1.0f, 0, 0), 1, {{0, 0, 1, 1, 1}, {1, 0, 2, 2, 1}}},
        {"u from -1 to 1", cTwo, MovedTCs(cTwo, 1.0f, -1, 0), 1, {{-1, 0, 1, -1, 1}, {0, 0, 2, 1, 1}}},
        {"an island in the second tile", cQuad, MovedTCs(cQuad, 0.6f, 1.2f, 0.2f), 1, {{0, 0, 1, 1, 1}, {1, 0, 2, 2, 1}}},
        {"2 x 2 tiles", cFour, MovedTCs(cFour, 1.0f, 0, 0), 1,
         {{0, 0, 1, 1, 1}, {1, 0, 2, 2, 1}, {0, 1, 3, 1, 2}, {1, 1, 4, 2, 2}}},
        {"first -1 skips the first tile", cTwo, MovedTCs(cTwo, 1.0f, 0, 0), -1, {{1, 0, 0, 2, 1}}},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // A new layout for each case, because the tiles per row of one run carry over into the
        // next.
        LayoutRun f;
        f.AddTarget(c.m_cMesh, c.m_aTCs);
        f.m_pLayout->m_iFirst.SetValue(c.m_iFirst, Attribute::tfSilent);
        // Has to exist before the run to catch its lines; tile (1, 0) is logged as "Processing
        // tile 1:0 (1-2, 0-1)".
        LogCapture cLog;
        ASSERT_TRUE(f.Run());
        EXPECT_EQ(Keys(f.m_pUtilizer->m_aTiles), c.m_aTiles);
        for (const SeenTile &t : f.m_pUtilizer->m_aTiles)
            EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Processing tile %1:%2 (%1-%3, %2-%4)\n")
                                                 .arg(t.m_iU)
                                                 .arg(t.m_iV)
                                                 .arg(t.m_iU + 1)
                                                 .arg(t.m_iV + 1)));
        if (std::string(c.m_pWhat) == "an island in the second tile")
        {
            EXPECT_EQ(f.m_pUtilizer->m_aTiles[0].m_iStores, 0) << "the first tile is processed with nothing covered";
            EXPECT_GT(f.m_pUtilizer->m_aTiles[1].m_iStores, 0);
        }
    }

    // Tiles per row only grow: after a 2 × 2 range, a single column of two rows numbers its
    // second row 3.
    LayoutRun f;
    f.AddTarget(cFour, MovedTCs(cFour, 1.0f, 0, 0));
    ASSERT_TRUE(f.Run());
    // Empties the list of targets only. The first geometry stays in the scene, but the next run no
    // longer hands it to the mapper.
    f.m_aTargets.clear();
    PlainMesh cColumn = Grid(1, 2);
    f.AddTarget(cColumn, MovedTCs(cColumn, 1.0f, 0, 0));
    ASSERT_TRUE(f.Run());
    // The second row starts at 1 + 1 * 2 = 3, since the row length of two is kept from the first
    // run.
    EXPECT_EQ(Keys(f.m_pUtilizer->m_aTiles), (std::vector<TileKey>{{0, 0, 1, 1, 1}, {0, 1, 3, 1, 2}}));
}

TEST(ImageLayout, EveryCoveredTexelIsHandedOverOnceWithItsCentresUV)
{
    // 4 × 2 texels over one quad covering the whole tile (u, v from 1 to 2, tile (1, 0)).
    LayoutRun f(4, 2);
    const PlainMesh cQuad = Grid(1, 1);
    f.AddTarget(cQuad, MovedTCs(cQuad, 1.0f, 1.0f, 0.0f));
    // Skips the empty tile (0, 0), which the range would otherwise include, so the recorder sees
    // just tile (1, 0).
    f.m_pLayout->m_iFirst.SetValue(-1, Attribute::tfSilent);
    ASSERT_TRUE(f.Run());
    ASSERT_EQ(f.m_pUtilizer->m_aTiles.size(), 1u);
    const SeenTile &t = f.m_pUtilizer->m_aTiles[0];
    EXPECT_EQ(t.m_iStores, 8) << "one first sample per texel, also on the quad's diagonal";
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x)
        {
            const auto it = t.m_aValues.find(x + 65536 * y);
            ASSERT_NE(it, t.m_aValues.end()) << x << ", " << y;
            // The centre of column 1 lies at 1.5 / 4 + 1 = 1.375, with the tile's own offset
            // included.
            EXPECT_NEAR(it->second.r, (float(x) + 0.5f) / 4.0f + 1.0f, 1e-5f) << x << ", " << y;
            // Rows count downwards while v grows upwards: row 0 has v = 1.5 / 2 = 0.75 and row 1
            // has 0.25.
            EXPECT_NEAR(it->second.g, (2.0f - float(y) - 0.5f) / 2.0f, 1e-5f) << "row 0 is the top: " << x << ", " << y;
        }
    EXPECT_EQ(f.m_pLayout->FaceIndexAt(0, 1), 0u);
    EXPECT_EQ(f.m_pLayout->TargetIndexAt(3, 0), 0u);
}

TEST(ImageLayout, RasterisedTexelsMatchABruteForceTest)
{
    // A fixed seed gives the same triangles on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 cRandom(17);
    std::uniform_real_distribution<float> cCoordinate(0.0f, 1.0f);
    PlainMesh cSoup;
    for (unsigned i = 0; i < 40; ++i)
    {
        // Each face gets three vertices of its own, so the coordinate of vertex 3 * i + k belongs
        // to corner k of face i alone.
        for (unsigned k = 0; k < 3; ++k)
            cSoup.m_aPositions.push_back(Vector(float(i), float(k), 0.0f));
        cSoup.m_aFaces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    std::vector<TC> aTCs;
    for (size_t i = 0; i < cSoup.m_aPositions.size(); ++i)
        aTCs.push_back(TC(cCoordinate(cRandom), cCoordinate(cRandom)));
    // One triangle without area.
    aTCs[3] = TC(0.3f, 0.3f);
    aTCs[4] = TC(0.5f, 0.5f);
    aTCs[5] = TC(0.7f, 0.7f);
    // Unequal sides make a mix-up of width and height, or of x and y, show as wrong faces.
    LayoutRun f(512, 1024);
    const auto pSoup = UVLevel(cSoup, aTCs);
    f.m_pLayout->ProcessSurfaces({pSoup.get()});
    int iChecked = 0, iCovered = 0;
    // Steps of 3 test 342 x 171 = 58482 texels, each against all the triangles.
    for (unsigned y = 0; y < 1024; y += 3)
        for (unsigned x = 0; x < 512; x += 3)
        {
            const float u = (float(x) + 0.5f) / 512.0f, v = (1024.0f - float(y) - 0.5f) / 1024.0f;
            uint32_t iExpected = ImageLayout::s_iEmpty;
            bool bNearEdge = false;
            for (unsigned t = 0; t < pSoup->FaceCount(); ++t)
            {
                // Triangle 1 owns coordinates 3 to 5, which lie on one line. It is left out of the
                // expected result, so the comparison fails if the layout reports it for a texel.
                if (t == 1)
                    continue;
                float fNearest = 0;
                // The loop goes on after a hit: where triangles overlap, the one with the highest
                // index is expected.
                if (InsideTriangle(aTCs[3 * t], aTCs[3 * t + 1], aTCs[3 * t + 2], u, v, fNearest))
                    iExpected = t;
                bNearEdge = bNearEdge || fNearest < 1e-6f;
            }
            if (bNearEdge)
                continue;
            ++iChecked;
            iCovered += iExpected != ImageLayout::s_iEmpty;
            ASSERT_EQ(f.m_pLayout->FaceIndexAt(x, y), iExpected) << x << ", " << y;
        }
    // Enough covered and enough empty texels must have been compared, or a raster of one kind only
    // could pass.
    EXPECT_GT(iCovered, 1000);
    EXPECT_GT(iChecked - iCovered, 1000);
}

TEST(ImageLayout, TheFillPassMarksWhatRepeatedSweepsWould)
{
    std::mt19937 cRandom(3);
    std::uniform_real_distribution<float> cCoordinate(0.05f, 0.95f);
    PlainMesh cSoup;
    std::vector<TC> aTCs;
    for (unsigned i = 0; i < 12; ++i)
    {
        const TC c(cCoordinate(cRandom), cCoordinate(cRandom));
        for (unsigned k = 0; k < 3; ++k)
        {
            cSoup.m_aPositions.push_back(Vector(float(i), float(k), 0.0f));
            // The legs of 0.02 measure 1.28 texels across and 0.96 down at 64 x 48.
            aTCs.push_back(TC(c.u + (k == 1 ? 0.02f : 0.0f), c.v + (k == 2 ? 0.02f : 0.0f)));
        }
        cSoup.m_aFaces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    // Sparse islands of about one texel each.
    LayoutRun f(64, 48);
    f.m_pLayout->m_bFillMaps.SetValue(true, Attribute::tfSilent);
    const auto pSoup = UVLevel(cSoup, aTCs);
    f.m_pLayout->ProcessSurfaces({pSoup.get()});
    const int W = 64, H = 48;
    std::vector<uint32_t> aSwept(size_t(W * H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const uint32_t e = f.m_pLayout->FaceIndexAt(unsigned(x), unsigned(y));
            // Values below s_iFirstMark are face indices. The marks go back to empty, which
            // restores the raster as it was before the fill pass.
            aSwept[size_t(y * W + x)] = e < ImageLayout::s_iFirstMark ? e : ImageLayout::s_iEmpty;
        }
    // The sweeps, one ring each, until one changes nothing.
    for (bool bChanged = true; bChanged;)
    {
        bChanged = false;
        const int aOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                uint32_t &e = aSwept[size_t(y * W + x)];
                // Only empty texels change, so a texel once marked keeps its value and the sweeps
                // must come to an end.
                if (e != ImageLayout::s_iEmpty)
                    continue;
                for (const auto &d : aOffsets)
                {
                    const int nx = x + d[0], ny = y + d[1];
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                        continue;
                    const uint32_t n = aSwept[size_t(ny * W + nx)];
                    // Texels marked in this same sweep do not count as neighbours. Without that,
                    // the scan order would carry the fill right across the raster in one sweep
                    // instead of one ring.
                    if (n != ImageLayout::s_iEmpty && n != ImageLayout::s_iFilling)
                    {
                        e = ImageLayout::s_iFilling;
                        bChanged = true;
                        break;
                    }
                }
            }
        // Turns this sweep's marks into filled ones, so the next sweep can grow from them.
        for (uint32_t &e : aSwept)
            if (e == ImageLayout::s_iFilling)
                e = ImageLayout::s_iFilled;
    }
    int iFilled = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            ASSERT_EQ(f.m_pLayout->FaceIndexAt(unsigned(x), unsigned(y)), aSwept[size_t(y * W + x)]) << x << ", " << y;
            iFilled += aSwept[size_t(y * W + x)] == ImageLayout::s_iFilled;
        }
    // If no texel were covered, the sweeps would have nothing to grow from and two empty rasters
    // would match. More than 1536 filled texels rule that out.
    EXPECT_GT(iFilled, W * H / 2);
}

TEST(ImageLayout, BleedingPassesAndTheOrderOfATile)
{
    // A setting of 3 or 0 is the count itself, while -1 derives it. The derived cases fit width *
    // distance / 1024, cut to a whole number and held at 20: 2048 * 2 / 1024 = 4, 0.4 gives 0 and
    // 100 gives 20. With the selected flag, the derived count is 0.
    const struct
    {
        int m_iEdgeBleed, m_iWidth;
        float m_fDistance;
        bool m_bSelected;
        unsigned m_iPasses;
    } aCases[] = {{3, 2048, 2.0f, false, 3}, {-1, 2048, 2.0f, false, 4}, {-1, 1024, 100.0f, false, 20},
                  {-1, 2048, 2.0f, true, 0}, {0, 2048, 2.0f, false, 0},  {-1, 1024, 0.4f, false, 0}};
    for (const auto &c : aCases)
        EXPECT_EQ(ImageLayout::BleedPasses(c.m_iEdgeBleed, c.m_iWidth, c.m_fDistance, c.m_bSelected), c.m_iPasses)
            << c.m_iEdgeBleed << " " << c.m_iWidth << " " << c.m_fDistance;

    // Records the two calls instead of doing the work, in the same list the component writes to,
    // so their order relative to the component's phases can be compared.
    struct OrderedLayout : ImageLayout
    {
        void BleedEdges(unsigned iPasses) override { RunCalls().push_back("bleed " + std::to_string(iPasses)); }
        void AntiAlias(unsigned iSamples, float) override { RunCalls().push_back("anti-alias " + std::to_string(iSamples)); }
    };
    LayoutRun f(2, 2);
    auto *pOrdered = new OrderedLayout();
    pOrdered->m_iWidth.SetValue(2, Attribute::tfSilent);
    pOrdered->m_iHeight.SetValue(2, Attribute::tfSilent);
    pOrdered->m_iEdgeBleed.SetValue(5, Attribute::tfSilent);
    pOrdered->m_iAntialiasing.SetValue(3, Attribute::tfSilent);
    // From here on f.m_pLayout is not the layout in use, which is why the attributes were set on
    // the new one.
    f.m_cMapper.UseLayout(pOrdered);
    const PlainMesh cQuad = Grid(1, 1);
    f.AddTarget(cQuad, MovedTCs(cQuad, 1.0f, 0, 0));
    RunCalls().clear();
    ASSERT_TRUE(f.Run());
    // Bleeding comes before anti-aliasing, and phases 2 to 4 follow after each of them and again
    // after phase 1. Edge bleed 5 arrives unchanged; antialiasing choice 3 arrives as 6 samples.
    EXPECT_EQ(RunCalls(), (std::vector<std::string>{"uv prepare", "locator prepare", "uv phase 0", "bleed 5", "uv phase 2", "uv phase 3",
                                                    "uv phase 4", "anti-alias 6", "uv phase 2", "uv phase 3", "uv phase 4",
                                                    "uv phase 1", "uv phase 2", "uv phase 3", "uv phase 4", "uv cleanup"}));
}

TEST(ImageLayout, TheEstimateCountsTheTexelsOfTheTargetsUVArea)
{
    const PlainMesh cTwo = Grid(2, 1), cQuad = Grid(1, 1);
    {
        LayoutRun f(8, 8);
        f.AddTarget(cTwo, MovedTCs(cTwo, 1.0f, 0, 0));
        f.AddTarget(cQuad, MovedTCs(cQuad, 0.5f, 0.25f, 0.25f));
        // Prepare is called without a run, so the targets that Run() would pass on are set by
        // hand.
        f.m_cMapper.SetTargetCount(2);
        f.m_cMapper.SetTarget(0, f.m_aTargets[0]);
        f.m_cMapper.SetTarget(1, f.m_aTargets[1]);
        f.m_pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
        // The UV area (2 + 0.25) × 8 × 8 = 144, within the 3 tiles' 192 texels.
        EXPECT_EQ(f.m_pLayout->Prepare(), 144u);
    }
    // Without UV area (every face on a line), 0.7 of the tiles' texels.
    LayoutRun g(8, 8);
    g.AddTarget(cQuad, {TC(0, 0.5f), TC(1, 0.5f), TC(0.5f, 0.5f), TC(0.25f, 0.5f)});
    g.m_cMapper.SetTargetCount(1);
    g.m_cMapper.SetTarget(0, g.m_aTargets[0]);
    g.m_pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
    // One tile has 64 texels, and 0.7 * 64 = 44.8 is cut to 44. The same coordinates make
    // ProcessSurfaces fail, but the estimate still answers.
    EXPECT_EQ(g.m_pLayout->Prepare(), 44u);
}

TEST(ImageLayout, TheResultsWindowListsTilesAndFiles)
{
    // Qt needs the application object before the first widget is made.
    test::GuiApplication();
    ImageLayoutProgressDlg cWindow(nullptr);
    EXPECT_EQ(cWindow.windowTitle(), QStringLiteral("Map extraction results"));
    QTableWidget &cTable = *cWindow.Table();
    EXPECT_EQ(cTable.size(), QSize(813, 298));
    ASSERT_EQ(cTable.columnCount(), 4);
    const QStringList aHeads = {"Tile ID", "Region", "Time", "Surface rate"};
    const int aWidths[] = {40, 100, 40, 70};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cTable.horizontalHeaderItem(i)->text(), aHeads[i]);
        EXPECT_EQ(cTable.columnWidth(i), aWidths[i]);
    }
    cWindow.AddRow();
    cWindow.SetTileId(2);
    cWindow.SetRegion(1.0f, 0.0f, 2.0f, 1.0f);
    cWindow.SetMapFile(QStringLiteral("Normal Map"), QStringLiteral("/x/normal_u1_v1.tif"));
    cWindow.SetMapFile(QStringLiteral("Displacement Map"), QStringLiteral("/x/disp_u1_v1.tif"));
    // This map already has a column, so its cell in the current row is overwritten and no third
    // map column appears. The cells show the file name without its folder.
    cWindow.SetMapFile(QStringLiteral("Normal Map"), QStringLiteral("/x/normal_u2_v1.tif"));
    EXPECT_EQ(cTable.rowCount(), 1);
    EXPECT_EQ(cTable.rowHeight(0), 20);
    EXPECT_EQ(cTable.item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(cTable.item(0, 1)->text(), QStringLiteral("1.00:0.00-2.00:1.00"));
    EXPECT_EQ(cTable.horizontalHeaderItem(3)->text(), QStringLiteral("Displacement Map"));
    EXPECT_EQ(cTable.horizontalHeaderItem(4)->text(), QStringLiteral("Normal Map"));
    EXPECT_EQ(cTable.columnWidth(4), 200);
    EXPECT_EQ(cTable.item(0, 4)->text(), QStringLiteral("normal_u2_v1.tif"));
    EXPECT_EQ(cTable.item(0, 3)->text(), QStringLiteral("disp_u1_v1.tif"));
    QPushButton *pClose = cWindow.findChild<QPushButton *>();
    ASSERT_NE(pClose, nullptr);
    EXPECT_EQ(pClose->text(), QStringLiteral("Close"));
    cWindow.show();
    pClose->click();
    EXPECT_EQ(cWindow.result(), int(QDialog::Accepted));

    // A run makes its own window, shown only when the run is not silent.
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (dynamic_cast<ImageLayoutProgressDlg *>(pWidget))
            pWidget->close();
    for (const bool bInteractive : {false, true})
    {
        LayoutRun f(2, 2);
        const PlainMesh cQuad = Grid(1, 1);
        f.AddTarget(cQuad, MovedTCs(cQuad, 1.0f, 0, 0));
        // Run() executes silently, so the targets are set here and Execute gets the flag itself.
        f.m_cMapper.SetTargetCount(1);
        f.m_cMapper.SetTarget(0, f.m_aTargets[0]);
        ASSERT_TRUE(f.m_cMapper.Execute(bInteractive));
        // Counts the visible results windows of the whole process, which is why those left from
        // earlier were closed first.
        int iShown = 0;
        for (QWidget *pWidget : QApplication::topLevelWidgets())
            if (auto *pResults = dynamic_cast<ImageLayoutProgressDlg *>(pWidget); pResults && pResults->isVisible())
            {
                ++iShown;
                EXPECT_EQ(pResults->Table()->rowCount(), 1);
                // The widget list is a copy, so closing a window does not disturb the loop.
                pResults->close();
            }
        EXPECT_EQ(iShown, bInteractive ? 1 : 0) << bInteractive;
    }
}

TEST(ImageLayout, ItsPanelHoldsTheHeadingAndTheSizeEditors)
{
    test::GuiApplication();
    ImageLayout cLayout;
    // Test mode is shared by the whole process, so it is remembered here and put back before the
    // counts are compared.
    const bool bWasTestMode = Kernel()->IsTestModeOn();
    int aCounts[2] = {};
    for (const bool bTestMode : {false, true})
    {
        detail::SetTestMode(bTestMode);
        // A new panel for each mode, as the number of editors is settled when the panel is built.
        std::unique_ptr<QWidget> pPanel(cLayout.UserInterface());
        const QLabel *pHeading = pPanel->findChild<QLabel *>();
        ASSERT_NE(pHeading, nullptr);
        EXPECT_EQ(pHeading->text(), QStringLiteral("Image properties"));
        EXPECT_TRUE(pHeading->font().bold());
        // The flag serves as the index: entry 0 is the normal panel, entry 1 the one in test mode.
        aCounts[bTestMode] = pPanel->layout()->count();
    }
    detail::SetTestMode(bWasTestMode);
    EXPECT_EQ(aCounts[0], 3) << "the heading and two editors";
    EXPECT_EQ(aCounts[1], 4) << "and the bleeding passes in test mode";
}
