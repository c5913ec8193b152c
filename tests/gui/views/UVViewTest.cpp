#include "UVViewFixture.h"

#include "Layer.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"
#include "foundation/XTransformation.h"
#include "objectmodel/XStream.h"
#include "render/CameraView.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

const Color &PreferenceColour(const char *pName)
{
    Preferences &cPreferences = *Kernel()->Preferences();
    const QLatin1String sName(pName);
    if (sName == QLatin1String("grid"))
        return cPreferences.grid.Value();
    if (sName == QLatin1String("gridaxis"))
        return cPreferences.gridaxis.Value();
    return cPreferences.viewportflat.Value();
}

TEST(UVView, TheCameraStandsOverTheUnitSquareAndShowingTheTabMakesItActive)
{
    KALVEX_REQUIRE_VIEW();
    InitializeViewPlugins();
    SceneFixture cScene;
    cScene.m_pScene->CreateDefaultCameras();
    Camera *pPerspective = cScene.m_pScene->ActiveCamera();
    QTabWidget cTabs;
    auto *pPage = new QWidget;
    cTabs.addTab(pPage, QStringLiteral("3D View"));
    auto *pView = new GUI::UVView(&cTabs, QStringLiteral("UV View"));
    EXPECT_EQ(GUI::UVView::Current(), pView);
    EXPECT_EQ(pView->objectName(), QStringLiteral("UV View"));
    XCamera *pCamera = pView->Camera();
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(static_cast<TreeNode *>(pCamera)->Parent(), static_cast<TreeNode *>(pView->CameraTransformation()));
    const Vector cPosition = pCamera->Position();
    EXPECT_NEAR(cPosition.x, 0.5f, 1e-6f);
    EXPECT_NEAR(cPosition.y, 0.5f, 1e-6f);
    EXPECT_NEAR(cPosition.z, 4.0f, 1e-6f);
    // Looking down −z at the square, up along +v.
    EXPECT_NEAR(pCamera->Forward().z, 1.0f, 1e-5f); // the camera's forward axis points back at the eye
    EXPECT_NEAR(pCamera->Up().y, 1.0f, 1e-5f);
    EXPECT_FALSE(pCamera->m_bOrtho.Value());
    EXPECT_TRUE(pCamera->m_bLockRotate.Value());
    EXPECT_FLOAT_EQ(pCamera->m_fNear.Value(), 0.1f);
    EXPECT_TRUE(pView->IsGridShown());
    ASSERT_NE(pView->HeadsUpDisplay(), nullptr);
    EXPECT_EQ(pView->HeadsUpDisplay()->MessageCount(), 0u);

    cTabs.addTab(pView, QStringLiteral("UV View"));
    cTabs.show();
    (void)QTest::qWaitForWindowExposed(&cTabs);
    EXPECT_EQ(cScene.m_pScene->ActiveCamera(), pPerspective);
    cTabs.setCurrentWidget(pView);
    EXPECT_EQ(cScene.m_pScene->ActiveCamera(), static_cast<Camera *>(pCamera));
    EXPECT_EQ(GUI::CameraView::CurrentView(), pView);
    cTabs.setCurrentIndex(0);
    delete pView;
    EXPECT_EQ(GUI::UVView::Current(), nullptr);
    EXPECT_EQ(GUI::CameraView::CurrentView(), nullptr);
    // The scene does not keep the camera that went with the view.
    EXPECT_EQ(cScene.m_pScene->ActiveCamera(), nullptr);
}

// Without an active geometry: the background, the grid lines on whole numbers and the two
// axes, no message.
TEST(UVView, WithoutGeometryShowsTheBackgroundTheGridAndTheAxes)
{
    KALVEX_REQUIRE_VIEW();
    UVViewFixture f;
    const QImage cImage = f.Paint();
    ASSERT_EQ(cImage.size(), QSize(256, 256));
    const struct
    {
        float m_fU, m_fV;
        const char *m_pColour;
    } aCases[] = {{0.5f, 0.5f, "viewportflat"}, {0.25f, 0.75f, "viewportflat"}, {0.3f, 1.0f, "grid"}, {1.0f, 0.7f, "grid"},
                  {-0.2f, 0.4f, "viewportflat"}, {0.3f, 0.0f, "gridaxis"}, {0.0f, 0.6f, "gridaxis"}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_fU << ", " << c.m_fV << " " << c.m_pColour);
        EXPECT_LE(UVViewFixture::NearestDistance(cImage, f.Pixel(c.m_fU, c.m_fV), PreferenceColour(c.m_pColour), 1), 3);
    }
    // Off the lines the grid leaves the background.
    EXPECT_LE(ColorDistance(cImage.pixel(f.Pixel(0.5f, 0.5f)), PreferenceColour("viewportflat")), 3);
    EXPECT_EQ(f.m_pView->HeadsUpDisplay()->MessageCount(), 0u);
    EXPECT_TRUE(GUI::UVView::LastReportedName().isEmpty());

    f.m_pView->SetGridShown(false);
    const QImage cBare = f.Paint("-no-grid");
    EXPECT_LE(ColorDistance(cBare.pixel(f.Pixel(0.3f, 1.0f)), PreferenceColour("viewportflat")), 3);
}

// The unit quad is outlined in cyan at its four edges; a pentagon stored as a fan of
// triangles is outlined once, without the fan's inner diagonals.
TEST(UVView, OutlinesTheLowestLevelInCyanAndFansAsOnePolygon)
{
    KALVEX_REQUIRE_VIEW();
    UVViewFixture f;
    XGeometry *pQuad = AddFlatPolygon(f.m_cScene, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_EQ(pQuad->GetLowestLevel()->Type(), Topology::typeQuad);
    f.SetActiveGeometry(pQuad);
    QImage cImage = f.Paint();
    for (const auto &[fU, fV] : {std::pair{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}})
        EXPECT_LE(UVViewFixture::NearestDistance(cImage, f.Pixel(fU, fV), s_cCyan, 1), 40) << fU << ", " << fV;
    EXPECT_LE(ColorDistance(cImage.pixel(f.Pixel(0.5f, 0.5f)), PreferenceColour("viewportflat")), 3);

    // Sides that two quads share are drawn too (once; in the middle of the view they fall
    // between two pixels).
    XGeometry *pGrid = f.m_cScene.AddGeometry(Grid(2, 2));
    MapTCsFromPositions(*pGrid->GetLowestLevel(), 0.5f);
    f.SetActiveGeometry(pGrid);
    cImage = f.Paint("-grid");
    for (const auto &[fU, fV] : {std::pair{0.5f, 0.25f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0.0f}, {1.0f, 0.75f}})
        EXPECT_GE(UVViewFixture::CyanExcess(cImage, f.Pixel(fU, fV)), 40) << fU << ", " << fV;
    EXPECT_LE(ColorDistance(cImage.pixel(f.Pixel(0.25f, 0.25f)), PreferenceColour("viewportflat")), 3);

    // Two quads that share a side in space but not in the layout: each island is closed.
    XGeometry *pSeam = f.m_cScene.AddGeometry(Grid(2, 1));
    XSubdivisionLevel &cSeam = *pSeam->GetLowestLevel();
    MapTCsFromPositions(cSeam, 1.0f);
    cSeam.SetTCCount(8);
    const float aIslands[2][2] = {{0.1f, 0.4f}, {0.6f, 0.9f}};
    for (unsigned q = 0; q < 2; ++q)
    {
        const float a = aIslands[q][0], b = aIslands[q][1];
        const TC aCorners[4] = {TC(a, a), TC(b, a), TC(b, b), TC(a, b)};
        for (unsigned k = 0; k < 4; ++k)
        {
            cSeam.VertexTC(4 * q + k) = aCorners[k];
            cSeam.SetQuadTCI(q, k, 4 * q + k);
        }
    }
    ASSERT_NE(cSeam.QuadAdjacency_ForcedInline(1, 3) & Topology::s_iNoNeighbour, Topology::s_iNoNeighbour);
    f.SetActiveGeometry(pSeam);
    cImage = f.Paint("-seam");
    for (const auto &[fU, fV] : {std::pair{0.4f, 0.25f}, {0.6f, 0.75f}, {0.1f, 0.25f}, {0.9f, 0.75f}})
        EXPECT_GE(UVViewFixture::CyanExcess(cImage, f.Pixel(fU, fV)), 40) << fU << ", " << fV;

    // Corners 0 … 4 of a pentagon; the fan from corner 0 has the diagonals 0–2 and 0–3.
    std::vector<Vector> aCorners;
    for (int i = 0; i < 5; ++i)
    {
        const float fAngle = float(i) * 2.0f * float(M_PI) / 5.0f;
        aCorners.emplace_back(0.5f + 0.45f * std::cos(fAngle), 0.5f + 0.45f * std::sin(fAngle), 0.0f);
    }
    XGeometry *pPentagon = AddFlatPolygon(f.m_cScene, aCorners);
    XSubdivisionLevel &cLevel = *pPentagon->GetLowestLevel();
    ASSERT_EQ(cLevel.Type(), Topology::typeTriangle);
    ASSERT_EQ(cLevel.FaceCount(), 3u);
    EXPECT_TRUE(cLevel.IsFakeTriangle(1) && cLevel.IsFakeTriangle(2) && !cLevel.IsFakeTriangle(0));
    f.SetActiveGeometry(pPentagon);
    cImage = f.Paint();
    auto Middle = [&](int a, int b) { return (aCorners[a] + aCorners[b]) * 0.5f; };
    for (int i = 0; i < 5; ++i)
    {
        const Vector m = Middle(i, (i + 1) % 5);
        EXPECT_LE(UVViewFixture::NearestDistance(cImage, f.Pixel(m.x, m.y), s_cCyan, 1), 40) << "side " << i;
    }
    for (int iCorner : {2, 3})
    {
        const Vector m = Middle(0, iCorner);
        EXPECT_LE(UVViewFixture::NearestDistance(cImage, f.Pixel(m.x, m.y), PreferenceColour("viewportflat"), 0), 3)
            << "diagonal 0-" << iCorner;
    }
}

/// A tile whose texture is one colour, live or not.
class SolidTile : public Texture
{
public:
    explicit SolidTile(bool bLive) : m_bLive(bLive) {}
    ~SolidTile() override
    {
        if (m_iName && QOpenGLContext::currentContext())
            Functions()->glDeleteTextures(1, &m_iName);
    }
    bool IsLive() const override { return m_bLive; }
    bool Activate() const override
    {
        ++m_iActivations;
        QOpenGLFunctions_4_5_Compatibility *pGL = Functions();
        if (!m_iName)
        {
            const uint8_t aRed[4] = {255, 0, 0, 255};
            pGL->glGenTextures(1, &m_iName);
            pGL->glBindTexture(GL_TEXTURE_2D, m_iName);
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            pGL->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, aRed);
        }
        pGL->glBindTexture(GL_TEXTURE_2D, m_iName);
        return true;
    }
    bool Deactivate() const override
    {
        Functions()->glBindTexture(GL_TEXTURE_2D, 0);
        return true;
    }
    static QOpenGLFunctions_4_5_Compatibility *Functions()
    {
        return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    }

    bool m_bLive;
    mutable unsigned m_iName = 0;
    mutable int m_iActivations = 0;
};

/// A paint layer with a live tile around the origin and a dead one over the upper right of
/// the unit square.
class TwoTileLayer : public Layer, public TexturePool
{
public:
    TwoTileLayer() : Node(QStringLiteral("Paint"), QString()) {}
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
    unsigned TileCount() const override { return 2; }
    Texture *Tile(unsigned i) override { return i == 0 ? &m_cLive : &m_cDead; }
    AxisAlignedBoundingBox TileArea(unsigned i) override
    {
        return i == 0 ? AxisAlignedBoundingBox(Vector(-0.3f, -0.3f, 0.0f), Vector(0.4f, 0.4f, 0.0f))
                      : AxisAlignedBoundingBox(Vector(0.6f, 0.6f, 0.0f), Vector(1.0f, 1.0f, 0.0f));
    }
    SolidTile m_cLive{true};
    SolidTile m_cDead{false};
};

class OneTextureMaterial : public Material
{
public:
    unsigned TextureCount() const override { return 1; }
    TexturePool *Texture(unsigned) const override { return m_pPool; }
    TexturePool *m_pPool = nullptr;
};

TEST(UVView, DrawsTheLiveTilesOfThePaintLayerUnderTheGrid)
{
    KALVEX_REQUIRE_VIEW();
    UVViewFixture f;
    // No texture coordinates: no wireframe over the tiles.
    XGeometry *pQuad = f.m_cScene.AddGeometry(PlainMesh{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}});
    TwoTileLayer cLayer;
    OneTextureMaterial cMaterial;
    cMaterial.m_pPool = &cLayer;
    pQuad->SetMaterial(&cMaterial);
    f.SetActiveGeometry(pQuad);
    f.m_cScene.m_cServices.m_cInterface.SetActivePaintLayer(&cLayer);
    const QImage cImage = f.Paint();
    pQuad->SetMaterial(nullptr);
    f.m_cScene.m_cServices.m_cInterface.SetActivePaintLayer(nullptr);
    f.m_pView->makeCurrent();

    EXPECT_LE(ColorDistance(cImage.pixel(f.Pixel(0.2f, 0.2f)), Color(1.0f, 0.0f, 0.0f, 1.0f)), 3);
    EXPECT_LE(ColorDistance(cImage.pixel(f.Pixel(0.8f, 0.8f)), PreferenceColour("viewportflat")), 3);
    EXPECT_EQ(cLayer.m_cLive.m_iActivations, 1);
    EXPECT_EQ(cLayer.m_cDead.m_iActivations, 0);
    // The axes lie over the tile.
    EXPECT_LE(UVViewFixture::NearestDistance(cImage, f.Pixel(0.2f, 0.0f), PreferenceColour("gridaxis"), 1), 3);
}

// A geometry painted per face: no wireframe and one message naming it, kept over repaints,
// replaced for the next such geometry, gone (and the name forgotten) without a geometry.
TEST(UVView, AGeometryPaintedPerFaceShowsOneMessageInsteadOfItsWireframe)
{
    KALVEX_REQUIRE_VIEW();
    UVViewFixture f;
    XGeometry *pFirst = AddFlatPolygon(f.m_cScene, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    XGeometry *pSecond = AddFlatPolygon(f.m_cScene, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    pFirst->SetName(QStringLiteral("Head"));
    pSecond->SetName(QStringLiteral("Hand"));
    for (XGeometry *pGeometry : {pFirst, pSecond})
        pGeometry->GetLowestLevel()->SetPtexcanvasStatus(2);
    HUD &cHUD = *f.m_pView->HeadsUpDisplay();
    auto Text = [&] { return cHUD.MessageCount() ? cHUD.Message(0).m_cDocument.toPlainText() : QString(); };

    f.SetActiveGeometry(pFirst);
    const QImage cImage = f.Paint();
    EXPECT_LE(UVViewFixture::NearestDistance(cImage, f.Pixel(0.5f, 1.0f), PreferenceColour("grid"), 1), 3);
    EXPECT_GT(UVViewFixture::NearestDistance(cImage, f.Pixel(0.5f, 1.0f), s_cCyan, 2), 60);
    ASSERT_EQ(cHUD.MessageCount(), 1u);
    EXPECT_EQ(Text(), QStringLiteral("Head is currently using PTEX painting, and has no UVs."));
    EXPECT_EQ(cHUD.Message(0).m_iPosition, 2);
    EXPECT_EQ(GUI::UVView::LastReportedName(), QStringLiteral("Head"));
    const HUD::HUDMessage *pShown = &cHUD.Message(0);
    f.Paint();
    ASSERT_EQ(cHUD.MessageCount(), 1u);
    EXPECT_EQ(&cHUD.Message(0), pShown) << "a repaint adds the message again";

    f.SetActiveGeometry(pSecond);
    f.Paint();
    ASSERT_EQ(cHUD.MessageCount(), 1u);
    EXPECT_EQ(Text(), QStringLiteral("Hand is currently using PTEX painting, and has no UVs."));

    f.SetActiveGeometry(nullptr);
    f.Paint();
    EXPECT_EQ(cHUD.MessageCount(), 0u);
    EXPECT_TRUE(GUI::UVView::LastReportedName().isEmpty());
}

// The view's camera is no part of the scene: a scene saved while the view shows names the
// camera of the 3D view as its active one, and keeps the UV camera active meanwhile.
TEST(UVView, ASceneSavedWhileTheViewShowsKeepsTheSceneCameraActiveInTheFile)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f;
    auto pView = std::make_unique<GUI::UVView>(nullptr, QStringLiteral("UV View"));
    pView->resize(64, 64);
    pView->show();
    ASSERT_EQ(f.m_cScene.m_pScene->ActiveCamera(), static_cast<Camera *>(pView->Camera()));
    const QString sFile = f.m_cScene.m_cTemp.filePath(QStringLiteral("uv.kvx"));
    ASSERT_TRUE(f.m_cScene.m_pScene->Save(sFile));
    EXPECT_EQ(f.m_cScene.m_pScene->ActiveCamera(), static_cast<Camera *>(pView->Camera()));

    XStream cStream;
    cStream.Open(sFile, false);
    ASSERT_TRUE(cStream.IsValid());
    ASSERT_TRUE(cStream.ReadContents());
    std::unique_ptr<XScene> pRead(dynamic_cast<XScene *>(cStream.ReadPointer()));
    cStream.Close();
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pRead->ActiveCamera(), nullptr);
    EXPECT_EQ(pRead->ActiveCamera()->Name(nullptr), QStringLiteral("Perspective"));
    EXPECT_EQ(pRead->CameraCount(), f.m_cScene.m_pScene->CameraCount());
    pView.reset();
}

// A view folded to no width or height (a paint before the first resize, a collapsed tab)
// paints nothing: the camera keeps a finite aspect and the picture is left as it was.
TEST(UVView, AViewOfNoWidthOrHeightPaintsNothing)
{
    KALVEX_REQUIRE_VIEW();
    UVViewFixture f;
    f.Paint();
    const float fAspect = f.m_pView->Camera()->AspectRatio();
    EXPECT_FLOAT_EQ(fAspect, 1.0f);
    f.m_pView->makeCurrent();
    for (const QSize &cSize : {QSize(0, 256), QSize(256, 0), QSize(0, 0)})
    {
        f.m_pView->resizeGL(cSize.width(), cSize.height());
        f.m_pView->paintGL();
        EXPECT_FLOAT_EQ(f.m_pView->Camera()->AspectRatio(), fAspect) << cSize.width() << " x " << cSize.height();
    }
    f.m_pView->doneCurrent();
}

} // namespace
} // namespace kalvex::test
