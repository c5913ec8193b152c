/*
 * Checks how painted layer tiles become colours at surface points, from a hand-made tile pool up
 * to the component and its panel. PaintLayerCache lays a pool's tiles out as a grid of images and
 * samples them by UV; the component's Prepare builds such a cache for a source's material, and
 * ProcessSurfacePoint reads it. The GL tests share a fixture that paints a layer and a mask with
 * known texel values and registers source meshes. They set m_pExtraction and add the sources
 * before Prepare, and read the cache after it.
 */
#include "TransferFixture.h"

#include "Bakeworks/Mapper.h"
#include "Tintcarry/PaintLayerCache.h"
#include "Tintcarry/TintcarryComponent.h"
#include "Tintcarry/TintcarryUI.h"
#include "Tintcarry/TransferNames.h"

#include "AttributeWidget.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "foundation/StartupOptions.h"
#include "gui/GuiApplication.h"
#include "mesh/XGeometry.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"
#include "Bakeworks/TargetLocation.h"
#include "SurfacePoint.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

#include <omp.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A tile whose copy is a 4 × 4 image of one colour, with its id in blue.
class SolidTile : public Texture
{
public:
    explicit SolidTile(float fID) : m_fID(fID) {}
    void CopyTo(Image *pTarget, bool bTiled, const ImgTile *, PixelDescriptor::MemoryChannelOrder eOrder) override
    {
        // The 8-bit format rounds the colours, so the tests below take expected values from the
        // cached image itself or allow 1 / 255.
        pTarget->Create(4, 4, 4, Image::e8integer, bTiled, eOrder);
        // Dividing by 3 spreads the four texels over 0 to 1. Red and green tell where in the tile
        // a sample fell, blue which tile it came from: id 2 gives 0.2.
        for (unsigned y = 0; y < 4; ++y)
            for (unsigned x = 0; x < 4; ++x)
                pTarget->SetColorAt(x, y, Color(x / 3.0f, y / 3.0f, m_fID / 10.0f, 1.0f));
    }
    float m_fID;
};

/// A layer of solid tiles at the given UV cells (tile i has id i).
class CellPool : public TexturePool
{
public:
    explicit CellPool(const std::vector<std::pair<int, int>> &aCells)
    {
        for (size_t i = 0; i < aCells.size(); ++i)
        {
            // Entry i of m_aAreas and entry i of m_aTiles describe the same tile, so both lists
            // must grow together.
            m_aAreas.push_back(UVCell(aCells[i].first, aCells[i].second));
            m_aTiles.push_back(std::make_unique<SolidTile>(float(i)));
        }
        m_aAreas.push_back(AxisAlignedBoundingBox()); // an empty area is skipped
        m_aTiles.push_back(std::make_unique<SolidTile>(9.0f));
    }
    unsigned TileCount() const override { return unsigned(m_aTiles.size()); }
    // The pool keeps ownership; the pointer is good for as long as the pool lives.
    Texture *Tile(unsigned i) override { return m_aTiles[i].get(); }
    AxisAlignedBoundingBox TileArea(unsigned i) override { return m_aAreas[i]; }
    std::vector<AxisAlignedBoundingBox> m_aAreas;
    std::vector<std::unique_ptr<SolidTile>> m_aTiles;
};

// EXPECT rather than ASSERT, so that a failing case reports all four channels and the caller's
// loop goes on.
void ExpectColor(const Color &a, const Color &b, const std::string &sWhat)
{
    EXPECT_NEAR(a.r, b.r, 1e-6f) << sWhat;
    EXPECT_NEAR(a.g, b.g, 1e-6f) << sWhat;
    EXPECT_NEAR(a.b, b.b, 1e-6f) << sWhat;
    EXPECT_NEAR(a.a, b.a, 1e-6f) << sWhat;
}

} // namespace

TEST(PaintLayerCache, TilesArePlacedByTheirCellAndSampledAtTheFraction)
{
    [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
    // Columns 1 and 2, rows 0 and 1; cell (1, 1) has no tile.
    CellPool cPool({{1, 0}, {2, 0}, {2, 1}});
    // The cells span 2 columns and 2 rows, so the cache has 4 slots, at (column − 1) + row × 2.
    // Cell (1, 1) falls on slot 2, which stays null, and the pool's tile 2 lands in slot 3.
    PaintLayerCache cCache(&cPool);
    EXPECT_EQ(cCache.FirstColumn(), 1);
    EXPECT_EQ(cCache.FirstRow(), 0);
    EXPECT_EQ(cCache.TilesPerRow(), 2);
    ASSERT_EQ(cCache.Images().size(), 4u);
    EXPECT_EQ(cCache.Images()[2], nullptr);

    const Color cNone(0.0f, 0.0f, 0.0f, 0.0f);
    // The whole part of u and v picks the cell, the rest the place in it: (2.5, 1.25) is cell (2,
    // 1), slot 3, at (0.5, 0.25). An edge belongs to the cell it starts, as at u = 2.0. Two misses
    // guard the arithmetic: (1.5, −0.5) would find cell (1, 0) if v were cut towards zero, and
    // (0.5, 1.5) would reach slot (0 − 1) + 1 × 2 = 1 if the column itself were not checked.
    const struct
    {
        float u, v;
        int iImage; // −1: none
        float fu, fv;
    } aCases[] = {
        {2.5f, 1.25f, 3, 0.5f, 0.25f}, {2.0f, 0.5f, 1, 0.0f, 0.5f}, {1.25f, 0.75f, 0, 0.25f, 0.75f},
        {1.5f, 1.5f, -1, 0, 0},         {0.5f, 0.5f, -1, 0, 0},      {3.5f, 0.5f, -1, 0, 0},
        {1.5f, 2.5f, -1, 0, 0},         {1.5f, -0.5f, -1, 0, 0},      {0.5f, 1.5f, -1, 0, 0},
    };
    for (const auto &c : aCases)
    {
        const std::string sWhat = std::to_string(c.u) + ", " + std::to_string(c.v);
        const Color cSample = cCache.Sample(c.u, c.v);
        if (c.iImage < 0)
            ExpectColor(cSample, cNone, sWhat + ": transparent, covering nothing");
        else
            ExpectColor(cSample, cCache.Images()[size_t(c.iImage)]->ColorAt(c.fu, c.fv), sWhat);
    }
    EXPECT_NEAR(cCache.Images()[3]->ColorAt(0u, 0u).b, 0.2f, 1.0f / 255) << "index 3 holds the tile of cell (2, 1)";
}

TEST(TransferNames, NamesSizesBleedsAndFormats)
{
    // An empty mask name leaves out its bracket as well. The %s stays in the result unfilled.
    EXPECT_EQ(TransferFileName("MLT", "Diffuse", "Layer 1", "", "png"), "MLT_[Diffuse]_[Layer 1]_%s.png");
    EXPECT_EQ(TransferFileName("MLT", "Diffuse", "Layer 1", "Mask 1", "png"), "MLT_[Diffuse]_[Layer 1]_[Mask 1]_%s.png");

    // Choice 0 is the given size and choice 1 twice that; the others double from 256 up to 8192.
    const unsigned aSizes[] = {300, 600, 256, 512, 1024, 2048, 4096, 8192};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(TransferMapSize(i, 300), aSizes[i]) << i;
    EXPECT_EQ(TransferMapSize(5, 300, false, 777), 777u) << "the size from inside wins";

    // The bleed narrows with the map: choice 1 gives 10 at 2048 but 1 at 256. Choice 0 gives no
    // value at all, which a caller can tell from a width of zero.
    EXPECT_EQ(TransferEdgeBleed(1, 2048), std::optional<unsigned>(10));
    EXPECT_EQ(TransferEdgeBleed(2, 1024), std::optional<unsigned>(5));
    EXPECT_EQ(TransferEdgeBleed(1, 256), std::optional<unsigned>(1));
    EXPECT_EQ(TransferEdgeBleed(0, 2048), std::nullopt);

    const QStringList aFormats = {"8 bit RGBA", "16 bit Integer RGBA", "32 bit Integer RGBA", "16 bit Floating RGBA",
                                  "32 bit Floating RGBA", "PNG (*.png)", "PNG (*.png)"};
    for (int i = 0; i < aFormats.size(); ++i)
        EXPECT_EQ(TransferFormatText(i), aFormats[i]) << i;

    struct Described : TexturePool
    {
        explicit Described(const QString &s) : m_s(s) {}
        // Returns a reference, so the string has to live in the object.
        const QString &FileName() const override { return m_s; }
        QString m_s;
    };
    // The extension need not repeat the format's name: the ptex pool yields "tif".
    Described cPtex(QStringLiteral("<2048,black,transparent,8,ptex>")), cPng(QStringLiteral("<16,black,transparent,8,png>"));
    EXPECT_EQ(TransferFileExtension(&cPtex), "tif");
    EXPECT_EQ(TransferFileExtension(&cPng), "png");
}

TEST(Tintcarry, ChannelChoiceNamesTheChannelAndTestModeOffersIt)
{
    Tintcarry c;
    EXPECT_EQ(c.Name(), "Tint Carry");
    EXPECT_EQ(c.RuntimeClass()->Name(), "Tintcarry");
    EXPECT_EQ(c.RuntimeClass()->DisplayName(), "tintcarry");
    EXPECT_EQ(c.m_iLayerIndex.Value(), 1);
    // −1 chooses the layer itself; from 0 on the value picks one of its masks.
    EXPECT_EQ(c.m_iLayerMaskIndex.Value(), -1);
    EXPECT_EQ(c.m_sChannelName.Value(), "Diffuse");
    EXPECT_FALSE(c.m_sChannelName.Visible());
    EXPECT_EQ(c.DataInfo().m_iChannelCount, 4);
    const Data cDefault = c.DefaultData();
    EXPECT_EQ(cDefault.a, 0.0f) << "texels without a source point cover nothing";

    c.m_iChannel.AddItem(QStringLiteral("Diffuse"));
    c.m_iChannel.AddItem(QStringLiteral("Specular"));
    c.m_iChannel = 1; // silent
    EXPECT_EQ(c.m_sChannelName.Value(), "Diffuse");
    // SetValue passes the chosen item's text on to m_sChannelName. The plain assignment above does
    // not, so the name was still "Diffuse" there.
    c.m_iChannel.SetValue(1, 0);
    EXPECT_EQ(c.m_sChannelName.Value(), "Specular");
    c.m_sChannelName.SetValue(QStringLiteral("Bump"), 0);
    EXPECT_EQ(c.m_iChannel.Value(), 1) << "the name alone does not choose an item";

    EXPECT_EQ(c.ConfigurationCount(), 0u);
    // The startup options outlive this test, so they are saved here and put back at the end. The
    // check in between is an EXPECT: a failed ASSERT would return before the restore and leave
    // test mode on for later tests.
    const detail::StartupOptions cPrevious = detail::CurrentStartupOptions();
    detail::StartupOptions cTest = cPrevious;
    cTest.testMode = true;
    detail::SetStartupOptions(cTest);
    EXPECT_EQ(c.ConfigurationCount(), 1u);
    detail::SetStartupOptions(cPrevious);
}

namespace {

/// Sources on a paint material whose "Diffuse" channel has its base layer and "Paint" (with a
/// mask) at cells (0, 0) and (1, 0), each tile texel naming its place and tile.
struct TintcarryGL : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        TextureChannel *pChannel = m_cMaterial.AddChannel(QStringLiteral("Diffuse"));
        m_pChannel = pChannel;
        // A base layer is added just when the channel starts empty, so that "Paint" lands at index
        // 1, the component's default layer.
        if (pChannel->LayerCount() == 0)
            PaintMaterial::AddLayer(pChannel, QStringLiteral("Base"), QStringLiteral("<16,black,transparent,8,png>"));
        m_pPaint = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), QStringLiteral("<16,black,transparent,8,png>"));
        m_pMask = PaintMaterial::AddMask(pChannel, m_pPaint, QStringLiteral("Edges"));
        m_pMask->OwnPool()->SetFileName(QStringLiteral("<16,black,transparent,8,png>"));
        for (int i = 0; i < 2; ++i)
        {
            // Blue tells layer and cell apart: 10 and 11 for the layer's two tiles, 20 and 21 for
            // the mask's.
            WriteTile(*m_pPaint->Tile(UVCell(i, 0), true), NamedTexels(16, uint8_t(10 + i)));
            WriteTile(*m_pMask->Tile(UVCell(i, 0), true), NamedTexels(16, uint8_t(20 + i)));
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on this
        // index.
        ASSERT_EQ(pChannel->Layer(1), dynamic_cast<kalvex::Layer *>(m_pPaint)) << "the painted layer is layer 1";
        m_pComponent = dynamic_cast<Tintcarry *>(m_cOperation.ComponentByClassName(QStringLiteral("Tintcarry")));
        ASSERT_NE(m_pComponent, nullptr) << "every operation gets the component";
    }
    /// A source geometry of two faces over cells (0, 0) and (1, 0) on the material.
    SubdivisionLevel *AddSource(Material *pMaterial, bool bTCs = true)
    {
        std::unique_ptr<XSubdivisionLevel> pLevel =
            bTCs ? LayoutLevel({{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}},
                                {{1.25f, 0.5f}, {1.75f, 0.5f}, {1.75f, 0.75f}, {1.25f, 0.75f}}})
                 : MakeLevel(Cube());
        auto pGeometry = std::make_unique<XGeometry>();
        // Taken before release(), which leaves pLevel null.
        SubdivisionLevel *p = pLevel.get();
        pGeometry->AddLevel(pLevel.release(), false);
        pGeometry->SetMaterial(pMaterial);
        // The fixture holds on to the geometry, since the operation and the caller get just a raw
        // pointer to its level.
        m_aGeometries.push_back(std::move(pGeometry));
        // The count grows first, so that the last index exists when SetSource fills it.
        m_cOperation.SetSourceCount(m_cOperation.SourceCount() + 1);
        m_cOperation.SetSource(m_cOperation.SourceCount() - 1, p);
        return p;
    }
    Color Texel(int iTile, float u, float v) const
    {
        const int x = std::min(15, int(u * 16.0f)), y = std::min(15, int(v * 16.0f));
        return Color(x / 255.0f, y / 255.0f, iTile / 255.0f, 1.0f);
    }

    // Members are destroyed in reverse order: the operation goes before the geometries whose
    // levels it was given, those before the material they use, and the services last.
    ServiceFixture m_cServices;
    PaintMaterial m_cMaterial{QStringLiteral("Skin")};
    TextureChannel *m_pChannel = nullptr;
    TextureSet *m_pPaint = nullptr, *m_pMask = nullptr;
    std::vector<std::unique_ptr<XGeometry>> m_aGeometries;
    Mapper m_cOperation;
    Tintcarry *m_pComponent = nullptr;
};

} // namespace

TEST_F(TintcarryGL, PrepareCachesTheChosenLayerOrMaskOncePerMaterial)
{
    for (const int iMask : {-1, 0})
    {
        // A new component for each round, so no cache is left over from the layer when the mask is
        // tested.
        Tintcarry cComponent;
        cComponent.m_pExtraction = &m_cOperation;
        cComponent.m_iLayerMaskIndex.SetValue(iMask, 0);
        // The operation belongs to the fixture and keeps its sources between rounds, so they are
        // added once. Both use the same material and so share one cache.
        if (m_cOperation.SourceCount() == 0)
        {
            AddSource(&m_cMaterial.m_cMaterial);
            AddSource(&m_cMaterial.m_cMaterial);
        }
        EXPECT_EQ(cComponent.Prepare(), 0);
        const PaintLayerCache *pCache = cComponent.Cache(&m_cMaterial.m_cMaterial);
        ASSERT_NE(pCache, nullptr);
        EXPECT_EQ(pCache->TilesPerRow(), 2);
        const int iBase = iMask < 0 ? 10 : 20;
        const std::string sWhat = iMask < 0 ? "layer" : "mask";
        // Sampled through the source point at the second face's first corner (1.25, 0.5).
        const SurfacePoint cPoint(m_cOperation.Source(1), 4, 1);
        // The component must hand on the cache's sample unchanged, hence the exact comparisons;
        // only the painted value, such as 11 / 255, is given half an 8-bit step of tolerance.
        const Data d = cComponent.ProcessSurfacePoint(TargetLocation(), cPoint);
        const Color cSampled = pCache->Sample(1.25f, 0.5f);
        EXPECT_EQ(d.r, cSampled.r) << sWhat;
        EXPECT_EQ(d.b, cSampled.b) << sWhat;
        EXPECT_NEAR(cSampled.b, (iBase + 1) / 255.0f, 0.5f / 255) << sWhat << ": the tile of cell (1, 0)";
        EXPECT_NEAR(pCache->Sample(0.5f, 0.5f).b, iBase / 255.0f, 0.5f / 255) << sWhat;
        // A second run keeps the cache it made.
        cComponent.Prepare();
        EXPECT_EQ(cComponent.Cache(&m_cMaterial.m_cMaterial), pCache);
    }
}

TEST_F(TintcarryGL, AMissingLayerLeavesItsTexelsTransparentAndSaysSo)
{
    SubdivisionLevel *pSource = AddSource(&m_cMaterial.m_cMaterial);
    Tintcarry cComponent;
    cComponent.m_pExtraction = &m_cOperation;
    // The count is one past the last layer's index, so the chosen layer can't exist.
    cComponent.m_iLayerIndex.SetValue(int(m_pChannel->LayerCount()), 0);
    // Has to stand before Prepare to catch its message, which names the material once.
    LogCapture cLog;
    cComponent.Prepare();
    EXPECT_EQ(cComponent.Cache(&m_cMaterial.m_cMaterial), nullptr);
    EXPECT_EQ(cLog.Text().count("Skin"), 1) << cLog.Text().toStdString();
    const Data d = cComponent.ProcessSurfacePoint(TargetLocation(), SurfacePoint(pSource, 0, 0));
    EXPECT_EQ(d.r + d.g + d.b + d.a, 0.0f) << "not opaque red over the layers below";
}

TEST_F(TintcarryGL, ASourceWithoutTextureCoordinatesStopsThePreparation)
{
    // The source with coordinates comes first, so its cache is already made when Prepare reaches
    // the second one and stops.
    AddSource(&m_cMaterial.m_cMaterial);
    // With a material of its own, the second source can't be served by the first one's cache.
    PaintMaterial cOther(QStringLiteral("Other"));
    AddSource(&cOther.m_cMaterial, false);
    Tintcarry cComponent;
    cComponent.m_pExtraction = &m_cOperation;
    ExpectError([&] { cComponent.Prepare(); }, QStringLiteral("Source mesh has no texture coordinates"),
                "Tintcarry::Prepare", "Tintcarry");
    EXPECT_NE(cComponent.Cache(&m_cMaterial.m_cMaterial), nullptr) << "the earlier source's cache stays";
}

TEST_F(TintcarryGL, EightThreadsSampleWhatOneThreadSamples)
{
    AddSource(&m_cMaterial.m_cMaterial);
    Tintcarry cComponent;
    cComponent.m_pExtraction = &m_cOperation;
    cComponent.Prepare();
    const PaintLayerCache *pCache = cComponent.Cache(&m_cMaterial.m_cMaterial);
    ASSERT_NE(pCache, nullptr);
    const int n = 4096;
    auto Run = [&](int iThreads) {
        // Sized in advance, so each iteration writes its own element and the threads need no lock.
        // Chunks of 7 spread nearby samples over different threads.
        std::vector<Color> a(n);
#pragma omp parallel for num_threads(iThreads) schedule(static, 7)
        // u runs from 0 to just below 2, through both painted cells, while v steps through 61
        // values from 0 to 1. At v = 1 a sample lies in row 1, which has no tile, so misses are
        // covered too.
        for (int i = 0; i < n; ++i)
            a[size_t(i)] = pCache->Sample(2.0f * float(i) / n, float(i % 61) / 60.0f);
        return a;
    };
    // The run on one thread is the reference, and the results must match exactly, without a
    // tolerance.
    const std::vector<Color> aOne = Run(1), aEight = Run(8);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(aOne[size_t(i)].r == aEight[size_t(i)].r && aOne[size_t(i)].b == aEight[size_t(i)].b &&
                    aOne[size_t(i)].a == aEight[size_t(i)].a)
            << i;
}

TEST(TintcarryUI, ThePanelShowsTheCommonSectionsAndTheTwoParameters)
{
    // Qt needs its application object before the first widget is made.
    test::GuiApplication();
    Mapper cOperation;
    auto *pComponent = dynamic_cast<Tintcarry *>(cOperation.ComponentByClassName(QStringLiteral("Tintcarry")));
    ASSERT_NE(pComponent, nullptr);
    // Declared between cOperation and pRoot, so the widgets go first, then the panel, then the
    // operation whose component it shows.
    std::unique_ptr<ComponentUI> pPanel(pComponent->UserInterface());
    ASSERT_TRUE(dynamic_cast<TintcarryUI *>(pPanel.get()));
    // The panel gets its operation before Initialize, and its widgets are asked for last.
    pPanel->SetHost(nullptr, &cOperation);
    pPanel->Initialize();
    std::unique_ptr<QWidget> pRoot(pPanel->RootWidget());
    ASSERT_TRUE(pRoot);
    QStringList aLabels;
    for (const QLabel *p : pRoot->findChildren<QLabel *>())
        aLabels << p->text();
    for (const char *p : {"Tint Carry", "Compare detailed and simple surfaces and extract the detail", "Target Model",
                          "Source Model", "Normal Map", "Tint Carry Parameters", "Output options"})
        EXPECT_TRUE(aLabels.contains(p)) << p;
    ASSERT_TRUE(pRoot->findChild<QGroupBox *>());
    EXPECT_EQ(pRoot->findChild<QGroupBox *>()->title(), "Extraction Options");
    // findChild looks these up by object name, not by the text shown.
    for (const char *p : {"TargetList", "SourceList", "Displacement Map Filename"})
        EXPECT_TRUE(pRoot->findChild<QWidget *>(p)) << p;
    for (Attribute *pSetting : {static_cast<Attribute *>(&pComponent->m_iChannel),
                                static_cast<Attribute *>(&pComponent->m_iLayerIndex)})
    {
        // A setting may have no editor, in which case CreateEditorWidget returns null and the
        // panel must not show one. This widget has no parent, so the search below the root can't
        // find it by mistake.
        std::unique_ptr<QWidget> pMade(pSetting->CreateEditorWidget(nullptr, 50));
        bool bShown = false;
        for (const AttributeWidget *p : pRoot->findChildren<AttributeWidget *>())
            bShown = bShown || p->EditedAttribute() == pSetting;
        EXPECT_EQ(bShown, pMade != nullptr) << pSetting->ID().toStdString();
    }
}
