/*
 * Paints a scene view off screen and checks the pixels, textures, filter calls and counters that
 * come out of it. Each test builds its own fixture, paints, and requests a redraw where it wants a
 * new frame, because a paint without a request only shows the last output again. Preferences and
 * statistics belong to the kernel and outlive a test, so changed preferences are put back and
 * frame counts are compared as differences. Fake filters, a blending material and a frame-counting
 * node record or influence what the view does on the way.
 */
#include "FakeFilters.h"
#include "SceneViewFixture.h"

#include "Error.h"
#include "EventGate.h"
#include "Kernel.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "Statistics.h"
#include "Texture.h"
#include "render/SceneViewLink.h"
#include "render/XCamera.h"
#include "support/LogCapture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

using namespace kalvex;
using test::FakeFilter;

namespace {

// The mask is set before the filter is added, so the view finds the requirements in place. The
// returned pointer is for reading the fake's records; a test that deletes the filter takes it out
// of the view first.
FakeFilter *AddVisibleFake(SceneView &cView, int iMask)
{
    auto *pFilter = new FakeFilter();
    pFilter->Initialize();
    pFilter->m_iMask = iMask;
    cView.AddFilter(pFilter);
    return pFilter;
}

/// A material that draws lit grey with its transparency as alpha.
class BlendMaterial : public Material
{
public:
    // With colour material enabled, glColor4f sets the ambient and diffuse material, so
    // m_fTransparency ends up as the alpha of the lit surface: 1 is opaque and 0.5 lets half of
    // the background through when blended.
    bool Activate(const Mesh *, const AxisAlignedBoundingBox &, const kalvex::Color &) override
    {
        auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
        pGL->glEnable(GL_LIGHTING);
        pGL->glEnable(GL_COLOR_MATERIAL);
        pGL->glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        pGL->glColor4f(0.8f, 0.8f, 0.8f, m_fTransparency);
        return true;
    }
    void Deactivate() override {}
    float Transparency() const override { return m_fTransparency; }
    void SetTransparency(float fTransparency) override { m_fTransparency = fTransparency; }

    float m_fTransparency = 1.0f;
};

// The count is shared by every view in the process, so only the difference between two readings
// means something.
int Frames()
{
    return Kernel()->Statistics()->FrameCount();
}

} // namespace

TEST(SceneViewFrame, GradientFillsTopAndBottomRows)
{
    // Has to come before the fixture, which creates a widget and therefore needs the application.
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    const QImage cImage = f.Paint();
    ASSERT_EQ(cImage.size(), QSize(320, 240));
    const Preferences &p = *Kernel()->Preferences();
    for (int x : {0, 160, 319})
    {
        // Row 0 of a QImage is the top one. The tolerance of 3 leaves room for interpolation and
        // rounding.
        EXPECT_LE(test::ColorDistance(cImage.pixel(x, 0), p.viewporttop.Value()), 3) << x;
        EXPECT_LE(test::ColorDistance(cImage.pixel(x, 239), p.viewportbottom.Value()), 3) << x;
    }
}

TEST(SceneViewFrame, RegionRedrawChangesOnlyItsRectangle)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    // A flat background without a grid makes every background pixel the same colour, so a redrawn
    // pixel can be told from an old one by its colour alone.
    v.m_bGradientBackground = false;
    v.m_bShowGrid = false;
    const QImage cBefore = f.Paint();
    Preferences &p = *Kernel()->Preferences();
    const kalvex::Color cOldFlat = p.viewportflat.Value();
    // The new colour is what marks the redrawn pixels: whatever the region redraw leaves alone
    // keeps the old one.
    p.viewportflat.SetValue(kalvex::Color(1.0f, 0.0f, 0.0f, 1.0f), 1);
    // The last two fractions are the far corner, not a size: x runs from 0.25 × 320 = 80 to 0.5 ×
    // 320 = 160, and y from 60 to 120.
    v.Redraw(ViewPort::RedrawRegion, 0.25f, 0.25f, 0.5f, 0.5f);
    const QImage cAfter = f.Paint();
    p.viewportflat.SetValue(cOldFlat, 1);
    // The rectangle: x 80–159, y 60–119 from the top; scissor (80, 120, 80, 60) from the bottom.
    EXPECT_EQ(SceneView::s_aScissor[0], 80);
    // OpenGL counts rows from the bottom, so the lower edge at 120 from the top becomes 240 - 120
    // = 120.
    EXPECT_EQ(SceneView::s_aScissor[1], 120);
    EXPECT_EQ(SceneView::s_aScissor[2], 80);
    EXPECT_EQ(SceneView::s_aScissor[3], 60);
    int iInsideSame = 0, iOutsideChanged = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
        {
            const bool bInside = x >= 80 && x < 160 && y >= 60 && y < 120;
            const bool bChanged = cBefore.pixel(x, y) != cAfter.pixel(x, y);
            // Two kinds of error are counted apart: pixels the redraw missed inside the rectangle,
            // and pixels it touched outside.
            iInsideSame += bInside && !bChanged;
            iOutsideChanged += !bInside && bChanged;
        }
    EXPECT_EQ(iInsideSame, 0);
    EXPECT_EQ(iOutsideChanged, 0);
    EXPECT_LE(test::ColorDistance(cAfter.pixel(100, 80), kalvex::Color(1.0f, 0.0f, 0.0f, 1.0f)), 1);
}

TEST(SceneViewFrame, PaintWithoutRequestShowsTheLastOutputAndRunsNoFilter)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    FakeFilter *pFilter = AddVisibleFake(v, 0);
    const int iFrames = Frames();
    const QImage cFirst = f.Paint();
    EXPECT_EQ(pFilter->m_iRuns, 1);
    EXPECT_EQ(Frames(), iFrames + 1) << "once per chain";
    Texture *pOutput = v.OutputTexture();
    ASSERT_NE(pOutput, nullptr);
    // No redraw was requested since the first paint, so the filter and frame counts must stand
    // still and the picture must be identical.
    const QImage cSecond = f.Paint();
    EXPECT_EQ(pFilter->m_iRuns, 1);
    EXPECT_EQ(Frames(), iFrames + 1);
    EXPECT_EQ(v.OutputTexture(), pOutput);
    EXPECT_EQ(cFirst, cSecond);

    // Without a camera a paint does nothing and leaves the guard clear.
    v.SetCamera(nullptr);
    // Cleared by hand, so that a paint which did render a frame would show up as true below.
    v.m_bFrameRendered = false;
    f.Paint();
    EXPECT_FALSE(v.m_bPainting);
    EXPECT_FALSE(v.m_bFrameRendered);
}

TEST(SceneViewFrame, FilterSeesTheFrameTexturesAndItsOutputIsShown)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    f.Paint(); // sizes the view and makes its textures
    // Creating a texture needs a current OpenGL context, which outside a paint the test has to
    // provide itself.
    v.makeCurrent();
    std::unique_ptr<Texture> pRed(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
    pRed->Create(320, 240, 4, Image::e8integer, kalvex::Color(1.0f, 0.0f, 0.0f, 1.0f));
    v.doneCurrent();
    FakeFilter *pFilter = AddVisibleFake(v, 0);
    Texture *pRedTexture = pRed.get();
    // Replacing the colour in the state is how a filter passes on its result; the view then takes
    // that texture as its output.
    pFilter->m_fProcess = [pRedTexture](ViewPortState &cState) { cState.m_pColor = pRedTexture; };
    FakeFilter *pHidden = AddVisibleFake(v, 0);
    pHidden->TreeNode::SetVisible(false);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cImage = f.Paint();
    // The fake's record still holds the view's own colour texture although the process step swaps
    // it, so it shows the state as it came in.
    EXPECT_EQ(pFilter->m_cSeen.m_pColor, v.ColorTexture());
    EXPECT_EQ(pFilter->m_cSeen.m_pDepth, v.DepthTexture());
    EXPECT_FALSE(pFilter->m_cSeen.m_bFloatColor);
    EXPECT_EQ(pHidden->m_iRuns, 0);
    EXPECT_EQ(v.OutputTexture(), pRedTexture);
    EXPECT_LE(test::ColorDistance(cImage.pixel(10, 10), kalvex::Color(1.0f, 0.0f, 0.0f, 1.0f)), 1);
    EXPECT_LE(test::ColorDistance(cImage.pixel(300, 200), kalvex::Color(1.0f, 0.0f, 0.0f, 1.0f)), 1);
    v.RemoveFilter(0); // the red texture goes before the view
    delete pFilter;
}

TEST(SceneViewFrame, FailingFilterIsHiddenAndTheChainGoesOn)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    FakeFilter *pFailing = AddVisibleFake(v, 0);
    // The error is thrown as a pointer. The view has to catch it, hide the filter that threw and
    // log the message, all within the paint.
    pFailing->m_fProcess = [](ViewPortState &) { throw new Error(QStringLiteral("filter broke"), Error::ecGeneral, nullptr, nullptr, 0); };
    FakeFilter *pNext = AddVisibleFake(v, 0);
    test::LogCapture cLog;
    f.Paint();
    EXPECT_FALSE(pFailing->Visible());
    // The second filter comes after the failing one, so its run shows that the chain was not cut
    // short.
    EXPECT_EQ(pNext->m_iRuns, 1);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("filter broke"))) << cLog.Text().toStdString();
}

TEST(SceneViewFrame, ResizeMakesFloatColourWhileAFilterAsksForIt)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    f.Paint();
    ASSERT_NE(v.ColorTexture(), nullptr);
    EXPECT_EQ(v.ColorTexture()->Format(), Image::e8integer);
    FakeFilter *pFilter = AddVisibleFake(v, ViewPortFilter::RequireFloatColor);
    // The size is unchanged, yet the colour texture changes from 8-bit to 16-bit float, because
    // the format follows what the filters in the view require.
    v.ResizeBuffers(QSize(320, 240));
    ASSERT_NE(v.ColorTexture(), nullptr);
    EXPECT_EQ(v.ColorTexture()->Format(), Image::e16float);
    EXPECT_EQ(v.DepthTexture()->Format(), Image::eDepth6);
    EXPECT_EQ(v.m_iLastRequirements, 0);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    f.Paint();
    EXPECT_TRUE(pFilter->m_cSeen.m_bFloatColor);
}

TEST(SceneViewFrame, TransparentRenderClearsToAlphaZeroWithoutGradient)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    v.m_bShowGrid = false;
    f.Paint();
    v.makeCurrent();
    // RenderFrame is called directly instead of through a paint, so the context is made current
    // around it and the texture is read before it is released.
    v.RenderFrame(0, 0, 320, 240, true);
    const std::vector<uint8_t> aPixels = test::TexturePixels(*v.ColorTexture());
    v.doneCurrent();
    const kalvex::Color cFlat = Kernel()->Preferences()->viewportflat.Value();
    // These are the bottom and top rows, where a gradient would show its end colours.
    for (size_t iRow : {size_t(0), size_t(239)})
    {
        // Four bytes per pixel and 320 pixels per row: row 239, column 10 starts at byte (239 ×
        // 320 + 10) × 4 = 305960.
        const uint8_t *p = &aPixels[(iRow * 320 + 10) * 4];
        EXPECT_EQ(p[3], 0) << iRow;
        EXPECT_EQ(test::ColorDistance(qRgb(p[0], p[1], p[2]), cFlat), 0) << "the flat colour, no gradient: " << iRow;
    }
}

TEST(SceneViewFrame, GeometryIsDrawnCountedAndGivenTheLastMaterial)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    v.m_bShowGrid = false;
    f.m_cScene.m_pScene->CreateDefaultMaterial();
    ASSERT_EQ(f.m_cScene.m_pScene->MaterialCount(), 1u);
    XGeometry *pGeometry = f.AddSquare(4, 200.0f);
    // Without a material, the geometry is given one by the paint. The scene has a single material,
    // so the last is also number 0, and the layer panels are rebuilt once for it.
    pGeometry->SetMaterial(nullptr);
    const int iRebuilds = f.m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds;
    // Set to zero before the paint so that the expected value below comes from this frame alone.
    v.m_iPolygons = 0;
    const QImage cImage = f.Paint();
    EXPECT_EQ(pGeometry->Material(), f.m_cScene.m_pScene->Material(0));
    EXPECT_EQ(f.m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds, iRebuilds + 1);
    EXPECT_EQ(v.m_iPolygons, 2 * 16) << "16 visible quads, counted twice";
    EXPECT_EQ(v.m_iFramePolygons, 16u) << "the renderer's own count: faces drawn";
    const QRgb iCentre = cImage.pixel(160, 120);
    EXPECT_GT(test::ColorDistance(iCentre, Kernel()->Preferences()->viewportcenter.Value()), 20) << "the square covers the centre";

    // Every face hidden: the level is neither drawn nor counted.
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    for (unsigned i = 0; i < pLevel->FaceCount(); ++i)
        pLevel->SetFaceVisible(i, false);
    // The level keeps this count beside the per-face flags, and the test sets both so that they
    // agree.
    pLevel->m_iHiddenFaceCount = pLevel->FaceCount();
    v.m_iPolygons = 0;
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QImage cHidden = f.Paint();
    EXPECT_EQ(v.m_iPolygons, 0);
    EXPECT_EQ(v.m_iFramePolygons, 0u);
    // Hiding the whole geometry gives the reference picture that the hidden faces are compared
    // with.
    pGeometry->SetVisible(false);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(cHidden, f.Paint()) << "a level with every face hidden draws nothing";
}

TEST(SceneViewFrame, TransparentMaterialBlendsAndCullSkipsTheBackFacePass)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    v.m_bShowGrid = false;
    v.m_bGradientBackground = false;
    BlendMaterial cMaterial;
    Material *pMaterial = &cMaterial;
    XGeometry *pGeometry = f.AddSquare(2, 200.0f, false); // its back faces the camera
    pGeometry->SetMaterial(pMaterial);
    // The square does not reach this corner, and the background is flat, so this is also the
    // colour that would show at the centre with nothing drawn there.
    const QRgb iBackground = f.Paint().pixel(10, 10);

    pMaterial->SetTransparency(1.0f);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QRgb iOpaque = f.Paint().pixel(160, 120);
    pMaterial->SetTransparency(0.5f);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QRgb iHalf = f.Paint().pixel(160, 120);
    // A blended pixel lies between the opaque surface and the background, so it has to differ from
    // both.
    EXPECT_NE(iHalf, iOpaque);
    EXPECT_NE(iHalf, iBackground);

    Preferences &p = *Kernel()->Preferences();
    p.cull.SetValue(true, 1);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    const QRgb iCulled = f.Paint().pixel(160, 120);
    // Put back before the check, so that a failed expectation cannot leave culling on for later
    // tests.
    p.cull.SetValue(false, 1);
    EXPECT_EQ(iCulled, iBackground) << "with cull the back faces are not drawn at all";
    // The material is a local declared after the fixture and is destroyed before it, so the
    // geometry has to let go of it here.
    pGeometry->SetMaterial(nullptr);
    pGeometry->SetVisible(false);
}

TEST(SceneViewFrame, WireframeOverShadedKeepsItsRenderersAndWatchesItsColours)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    Preferences &p = *Kernel()->Preferences();
    auto *pWireColour = dynamic_cast<AttributeInstance<kalvex::Color> *>(p.AttributeByName(QStringLiteral("Wireframe Color")));
    auto *pDetailColour = dynamic_cast<AttributeInstance<kalvex::Color> *>(p.AttributeByName(QStringLiteral("Wireframe Detail Color")));
    ASSERT_NE(pWireColour, nullptr);
    ASSERT_NE(pDetailColour, nullptr);
    EXPECT_EQ(pWireColour->Value(), kalvex::Color(0.0f, 0.0f, 0.0f, 0.22f));
    EXPECT_EQ(pDetailColour->Value(), kalvex::Color(0.0f, 0.0f, 0.0f, 0.09f));

    XGeometry *pGeometry = f.AddSquare(4, 200.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    // Walks the level's mesh renderers by index until the lookup yields none, and adds one for
    // each that is in wireframe mode.
    auto WireRenderers = [pLevel] {
        int n = 0;
        for (unsigned i = 0; auto *pRenderer = dynamic_cast<MeshRenderer *>(pLevel->ChildByClass(MeshRenderer::StaticClass(), i)); ++i)
            n += pRenderer->WireFrameMode();
        return n;
    };
    p.wireonshaded.SetValue(true, 1);
    p.wirelevel.SetValue(1, 1);
    f.Paint();
    EXPECT_EQ(WireRenderers(), 2);
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    f.Paint();
    // Had the second frame made its own renderers, the count would have grown beyond 2.
    EXPECT_EQ(WireRenderers(), 2) << "made once and kept";
    p.wireonshaded.SetValue(false, 1);
    p.wirelevel.SetValue(0, 1);

    // Clears the pending request, so that the one checked below can only come from the colour
    // change.
    f.Camera()->EndRedrawFrame();
    ASSERT_FALSE(f.Camera()->IsRedrawPending());
    pDetailColour->SetValue(kalvex::Color(1.0f, 0.0f, 0.0f, 0.5f), 0);
    EXPECT_TRUE(f.Camera()->IsRedrawPending());
    pDetailColour->SetValue(kalvex::Color(0.0f, 0.0f, 0.0f, 0.09f), 1);
}

namespace {

/// Counts the frames the view starts to draw.
class FrameCounter : public virtual Node
{
public:
    // Links the counter's own gate to the view's frame-start gate, so each frame start arrives in
    // OnNodeEvent.
    explicit FrameCounter(SceneView &cView) { m_eFrame.Connect(cView.FrameStartGate()); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        // The address tells this gate's event from those of other attributes of the node.
        if (&cAttribute == &m_eFrame)
            ++m_iFrames;
    }
    EventGate m_eFrame{this, QStringLiteral("frame")};
    int m_iFrames = 0;
};

} // namespace

// A message box may be open around a progress update that stops the view drawing too: the
// view stays stopped until the outer one ends, and then draws the redraw left pending.
TEST(SceneViewFrame, NestedStopsKeepTheViewFromDrawingUntilTheLastEnds)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    FrameCounter cCounter(*f.m_pView);
    const int iBefore = cCounter.m_iFrames;
    {
        detail::MessageOpenMark cOuter;
        {
            // The inner mark ends at once while the outer one is still open, so the end of one
            // stop must not lift the other.
            detail::MessageOpenMark cInner;
        }
        f.Camera()->RequestRedraw();
        f.Paint();
        EXPECT_EQ(cCounter.m_iFrames, iBefore);
        // The refused paint must not use up the request, or the frame after the stop would never
        // be drawn.
        EXPECT_TRUE(f.Camera()->IsRedrawPending());
    }
    // No new request is made here: the one frame counted comes from the request made during the
    // stop.
    f.Paint();
    EXPECT_EQ(cCounter.m_iFrames, iBefore + 1);
}
