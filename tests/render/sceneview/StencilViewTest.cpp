// The camera's pictures in a 256 × 256 view under the test command's X server: the stencil
// over the frame, tiled, the image plane at its depth, the screen layers, their textures and
// the repaint request.
#include "StencilTestSupport.h"

#include "Color.h"
#include "EventGate.h"
#include "Texture.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/VectorDisplacementPreview.h"
#include "render/CameraPictureDrawing.h"
#include "render/ImagePlane.h"
#include "render/ProjectionPlane.h"
#include "support/LogCapture.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A 256 × 256 view on a flat grey background, its camera at (0, 0, 10) looking at the origin.
struct PictureView : ViewFixture
{
    PictureView(int iWidth = 256, int iHeight = 256) : ViewFixture(iWidth, iHeight)
    {
        // Without the grid and the gradient the background has one colour, so a pixel that differs
        // from the base frame can be put down to what the test drew.
        m_pView->m_bShowGrid = false;
        m_pView->m_bGradientBackground = false;
        Camera()->SetPosition(Vector(0.0f, 0.0f, 10.0f));
        Camera()->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        Paint();
    }
    /// Paints the whole frame again.
    QImage Repaint()
    {
        // Tests that change what belongs to the frame itself, such as the image plane, repaint
        // this way; a change of the stencil over the frame is followed by Paint alone.
        Camera()->RequestRedraw();
        return Paint();
    }
    QString WriteImage(const QString &sName, const QImage &cImage) const
    {
        // No folder is created here, so the name must be a plain file name without a subfolder.
        const QString sPath = QDir(m_cScene.m_cTemp.path()).filePath(sName);
        EXPECT_TRUE(cImage.save(sPath, "PNG"));
        return sPath;
    }
    QString WriteImage(const QString &sName, int iWidth, int iHeight, QRgb iColor) const
    {
        QImage cImage(iWidth, iHeight, QImage::Format_ARGB32);
        cImage.fill(iColor);
        return WriteImage(sName, cImage);
    }
};

/// A 2 × 2 checker of black and white.
QImage Checker()
{
    // A new QImage of this kind has undefined contents, so all four pixels are set; white lies on
    // the diagonal from the top left.
    QImage cImage(2, 2, QImage::Format_ARGB32);
    cImage.setPixel(0, 0, qRgb(255, 255, 255));
    cImage.setPixel(1, 1, qRgb(255, 255, 255));
    cImage.setPixel(1, 0, qRgb(0, 0, 0));
    cImage.setPixel(0, 1, qRgb(0, 0, 0));
    return cImage;
}

// The ratio matters as much as the threshold: a bright grey of 200 passes 150 but fails 200 > 2 ×
// 200. The margin leaves room for blending and filtering.
bool IsRed(QRgb iPixel)
{
    return qRed(iPixel) > 150 && qRed(iPixel) > 2 * qGreen(iPixel) && qRed(iPixel) > 2 * qBlue(iPixel);
}

bool IsBlue(QRgb iPixel)
{
    return qBlue(iPixel) > 150 && qBlue(iPixel) > 2 * qRed(iPixel) && qBlue(iPixel) > 2 * qGreen(iPixel);
}

/// Counts the starts of the view's paints.
class PaintCounter : public virtual Node
{
public:
    PaintCounter()
    {
        // Connecting comes first and the count is set to 0 after it, so an event raised by the
        // connection itself would not be counted.
        m_ePaint.Connect(Kernel()->m_eRedrawBegin);
        m_iPaints = 0;
    }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        // Events of the node's other attributes arrive here too, so the gate is recognised by its
        // address.
        if (&cAttribute == &m_ePaint)
            ++m_iPaints;
    }
    EventGate m_ePaint{this, QStringLiteral("paint")};
    int m_iPaints = 0;
};

} // namespace

TEST(StencilView, TheStencilLiesOverTheFrameWithItsVisibility)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    // Painted while the stencil is still hidden; the expected blends below and the checks for an
    // untouched pixel start from it.
    const QImage cBase = f.Repaint();
    Stencil &s = *f.Camera()->Stencil();
    s.SetImageFile(f.WriteImage("checker.png", Checker()), 0.57f, false, true);
    ASSERT_TRUE(s.Visible());
    for (const bool bInvert : {false, true})
    {
        SCOPED_TRACE(bInvert);
        s.m_bInvert.SetValue(bInvert, 0);
        const QImage cShown = f.Paint();
        // The picture is as tall as the view: one checker square per quadrant. The grey copy
        // carries the grey as alpha too, so black squares are clear.
        int aSeen[2] = {0, 0};
        // The centres of the quadrants lie far from the edges between squares, where texture
        // filtering mixes black and white.
        for (const QPoint cAt : {QPoint(64, 64), QPoint(192, 64), QPoint(64, 192), QPoint(192, 192)})
        {
            const float fBase = float(qRed(cBase.pixel(cAt)));
            const int iShown = qRed(cShown.pixel(cAt));
            const float a = 0.57f;
            // With a base of 100, white gives 255 × 0.57 + 100 × 0.43 = 188 and black leaves 100.
            // Inverted, the weights change places: white gives 255 × 0.43 + 100 × 0.57 = 167 and
            // black gives 0.
            const int iWhite = int(std::lround(bInvert ? 255.0f * (1.0f - a) + fBase * a : 255.0f * a + fBase * (1.0f - a)));
            const int iBlack = int(std::lround(bInvert ? 0.0f : fBase));
            // Takes the nearer of the two candidates, so the test does not fix which quadrant is
            // white; the counts after the loop demand two of each.
            const bool bWhite = std::abs(iShown - iWhite) < std::abs(iShown - iBlack);
            EXPECT_LE(std::abs(iShown - (bWhite ? iWhite : iBlack)), 4) << cAt.x() << ", " << cAt.y();
            ++aSeen[bWhite];
        }
        EXPECT_EQ(aSeen[0], 2);
        EXPECT_EQ(aSeen[1], 2);
    }

    // Small, the stencil leaves the corners alone; tiled and shown, it repeats over them.
    s.m_bInvert.SetValue(false, 0);
    // At a quarter of the scale the picture covers 64 pixels in the middle, from 96 to 160, so the
    // pixel (8, 8) lies well outside it.
    s.m_fScale.SetValue(0.25f, Attribute::tfSilent);
    EXPECT_EQ(f.Paint().pixel(8, 8), cBase.pixel(8, 8));
    s.m_bUseTiles.SetValue(true, 0);
    EXPECT_NE(f.Paint().pixel(8, 8), cBase.pixel(8, 8));
    // Use Tiles stays on; Show Tiles alone decides whether the repeats are drawn.
    s.m_bShowTiles.SetValue(false, 0);
    EXPECT_EQ(f.Paint().pixel(8, 8), cBase.pixel(8, 8));

    // Forbidden, the stencil is not drawn.
    detail::SetStencilAllowed(*f.m_pView, false);
    EXPECT_EQ(f.Paint().pixel(128, 128), cBase.pixel(128, 128));
    detail::SetStencilAllowed(*f.m_pView, true);
}

TEST(StencilView, TheImagePlaneIsHiddenByNearerGeometry)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    f.AddSquare(2, 4.0f);
    // A near plane just in front of the origin, 10 units away, leaves little depth before the
    // mesh; the depths in the table are chosen for this range.
    f.Camera()->SetNear(9.5f);
    f.Camera()->SetFar(100.0f);
    ImagePlane &cPlane = *f.Camera()->ImagePlane();
    cPlane.SetImageFile(f.WriteImage("red.png", 4, 4, qRgb(255, 0, 0)), 1.0f, false, true);
    ASSERT_TRUE(cPlane.Visible());
    // At depth 1 the mesh covers the plane, at 0.2 the plane covers the mesh. The pixel beside the
    // mesh must be red in both cases, which shows that the plane was drawn at all.
    const struct
    {
        float m_fDepth;
        bool m_bCentreRed;
    } aCases[] = {{1.0f, false}, {0.2f, true}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_fDepth);
        cPlane.m_fDepth.SetValue(c.m_fDepth, 0);
        const QImage cShown = f.Repaint();
        EXPECT_TRUE(IsRed(cShown.pixel(8, 128))) << "around the mesh";
        EXPECT_EQ(IsRed(cShown.pixel(128, 128)), c.m_bCentreRed) << "over the mesh";
    }
    // The view has its own switch for the image plane; the plane's visible state is left on and is
    // not enough by itself.
    f.m_pView->m_bShowImagePlane = false;
    EXPECT_FALSE(IsRed(f.Repaint().pixel(8, 128)));
}

TEST(StencilView, ScreenLayersAreDrawnUpsideDownWithAnOutline)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    QImage cImage(2, 2, QImage::Format_ARGB32);
    cImage.setPixel(0, 0, qRgb(255, 0, 0));
    cImage.setPixel(1, 0, qRgb(255, 0, 0));
    cImage.setPixel(0, 1, qRgb(0, 0, 255));
    cImage.setPixel(1, 1, qRgb(0, 0, 255));
    auto *pPlane = new ProjectionPlane();
    f.Camera()->ScreenLayers().InsertLayer(pPlane, nullptr);
    // Half the scale in a view of 256 gives a square from 64 to 192, so the rows 180 and 76 used
    // below lie 12 pixels inside its lower and upper edge.
    pPlane->m_fScale.SetValue(0.5f, Attribute::tfSilent);
    pPlane->SetImageFile(f.WriteImage("layer.png", cImage), 1.0f, false, true);
    ASSERT_TRUE(pPlane->Visible());
    const QImage cShown = f.Repaint();
    // The file's top row (red) is drawn at the bottom of the square.
    EXPECT_TRUE(IsRed(cShown.pixel(128, 180)));
    EXPECT_TRUE(IsBlue(cShown.pixel(128, 76)));
    // The outline: white at half alpha over the grey around the square.
    int iBrightest = 0;
    for (int x = 60; x <= 67; ++x)
        iBrightest = std::max(iBrightest, qGreen(cShown.pixel(x, 96)));
    // The columns 60 to 67 straddle the left edge at 64, and row 96 crosses the blue half. Blue
    // has no green in it, so a high green value there comes from the outline.
    EXPECT_GT(iBrightest, 170);

    // Hidden, the layer is not drawn and keeps its texture.
    pPlane->SetVisible(false);
    EXPECT_FALSE(IsRed(f.Paint().pixel(128, 180)));
    // Unlike a stencil, whose textures are freed when it is hidden.
    EXPECT_EQ(pPlane->DisplayTexture()->Width(), 2u);
    // The test made the layer with new, so it takes it out of the camera's list before deleting
    // it; otherwise the list would keep a dangling pointer.
    f.Camera()->ScreenLayers().UnlinkLayer(pPlane);
    delete pPlane;
}

TEST(StencilView, DrawingLeavesTheInitialState)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    f.AddSquare(1, 2.0f);
    f.Camera()->Stencil()->SetImageFile(f.WriteImage("s.png", Checker()), 0.5f, false, true);
    f.Camera()->ImagePlane()->SetImageFile(f.WriteImage("p.png", 2, 2, qRgb(0, 255, 0)), 0.5f, false, true);
    auto *pPlane = new ProjectionPlane();
    f.Camera()->ScreenLayers().InsertLayer(pPlane, nullptr);
    pPlane->CreateBlank(16);
    // Switched on so that the frame has more to draw besides the mesh, the stencil, the image
    // plane and the blank layer before the states are checked.
    f.m_pView->m_bStrokeStencil = true;
    f.Repaint();
    // OpenGL answers for the context that is current, so the view's context must be made current
    // before its states are read.
    f.m_pView->makeCurrent();
    // Opened after the drawing, so the text holds what the state check itself reports; an empty
    // text means that it found nothing changed.
    LogCapture cLog;
    Kernel()->GLCheckStates(__FILE__, __func__, __LINE__);
    f.m_pView->doneCurrent();
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
    f.m_pView->m_bStrokeStencil = false;
    f.Camera()->ScreenLayers().UnlinkLayer(pPlane);
    delete pPlane;
}

TEST(StencilView, TheRepaintRequestPaintsOnlyAShownAllowedStencil)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    Stencil &s = *f.Camera()->Stencil();
    PaintCounter cPaints;
    detail::RequestStencilRepaint();
    EXPECT_EQ(cPaints.m_iPaints, 0) << "hidden";
    s.SetImageFile(f.WriteImage("s.png", Checker()), 0.5f, false, true);
    // Showing the stencil may have painted already, so the count starts over before the request
    // under test.
    cPaints.m_iPaints = 0;
    // Set by hand so that the request can be seen to clear it.
    f.m_pView->m_bStencilInFrame = true;
    detail::RequestStencilRepaint();
    EXPECT_EQ(cPaints.m_iPaints, 1);
    EXPECT_FALSE(f.m_pView->m_bStencilInFrame);
    f.m_pView->m_bStencilAllowed = false;
    detail::RequestStencilRepaint();
    // The count stays at 1 from the request before: a stencil that is shown but not allowed causes
    // no paint.
    EXPECT_EQ(cPaints.m_iPaints, 1) << "not allowed";
    f.m_pView->m_bStencilAllowed = true;
}

TEST(StencilView, TexturesFollowTheColourModeAndTheShownFlag)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    Stencil &s = *f.Camera()->Stencil();
    const QString sFile = f.WriteImage("red.png", 4, 2, qRgb(200, 40, 20));
    s.SetImageFile(sFile, 0.5f, false, true);
    ASSERT_EQ(s.ColorMode(), 0);
    // Texture contents can be read back only while a context that holds them is current.
    f.m_pView->makeCurrent();
    std::vector<uint8_t> aDisplay = TexturePixels(*s.DisplayTexture());
    std::vector<uint8_t> aGrey = TexturePixels(*s.LuminanceTexture());
    f.m_pView->doneCurrent();
    // 4 × 2 pixels with four bytes each make 32; the checks below index into the data and need it
    // to be there.
    ASSERT_EQ(aDisplay.size(), 4u * 2u * 4u);
    // Equal red, green and blue mean that mode 0 displays a grey copy, although the file is red.
    EXPECT_EQ(aDisplay[0], aDisplay[1]);
    EXPECT_EQ(aDisplay[1], aDisplay[2]);
    EXPECT_EQ(aGrey, aDisplay);
    EXPECT_NEAR(s.StencilImage()->ColorAt(0u, 0u).r, 200.0f / 255.0f, 0.01f) << "the brushes read the colours";

    // Mode 1 puts the file's colours into the display texture. The luminance texture is then
    // emptied but stays a valid object.
    s.SetColorMode(1);
    f.m_pView->makeCurrent();
    aDisplay = TexturePixels(*s.DisplayTexture());
    f.m_pView->doneCurrent();
    EXPECT_EQ(aDisplay[0], 200);
    EXPECT_EQ(aDisplay[1], 40);
    EXPECT_EQ(s.LuminanceTexture()->Width() * s.LuminanceTexture()->Height(), 0u);

    // Hiding frees both; showing rebuilds from the picture without the file.
    s.m_bState.SetValue(false, 0);
    EXPECT_EQ(s.DisplayTexture()->Width() * s.DisplayTexture()->Height(), 0u);
    // With the file gone, the textures can come back only from the pixels kept in memory.
    ASSERT_TRUE(QFile::remove(sFile));
    s.m_bState.SetValue(true, 0);
    EXPECT_EQ(s.DisplayTexture()->Width(), 4u);
    EXPECT_EQ(s.DisplayTexture()->Height(), 2u);

    // A vector displacement stamp in test mode shows the preview.
    const int iPreviews = detail::VectorDisplacementPreviewCount();
    // Test mode is on just for the load, so that it does not affect the rest of the test or the
    // tests after it.
    detail::SetTestMode(true);
    s.SetImageFile(f.WriteImage("rock_VDM.png", 2, 2, qRgb(10, 20, 30)), 0.5f, false, true);
    detail::SetTestMode(false);
    // The count runs on across the process, so it is compared with the value taken before the
    // load.
    EXPECT_EQ(detail::VectorDisplacementPreviewCount(), iPreviews + 1);
    EXPECT_EQ(s.DisplayTexture()->Width(), 2u);
}

TEST(StencilView, AnImagePlaneReloadsOnlyForANewVisibilityAndScalesToTheView)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f(256, 540);
    ImagePlane &cPlane = *f.Camera()->ImagePlane();
    const QString sFile = f.WriteImage("tall.png", 4, 1080, qRgb(0, 0, 255));
    cPlane.m_sFile.SetValue(sFile, Attribute::tfSilent);
    // With the quiet flag on, the import takes the name already in the attribute and opens no
    // dialog.
    cPlane.m_bQuietSet.SetValue(true, Attribute::tfSilent);
    cPlane.m_eImport.Trigger();
    cPlane.m_bQuietSet.SetValue(false, Attribute::tfSilent);
    EXPECT_EQ(cPlane.StencilImage()->ySize(), 1080);
    // 1080 rows of picture over 540 rows of view give a scale of 2.
    EXPECT_FLOAT_EQ(cPlane.m_fScale.Value(), 2.0f);
    EXPECT_EQ(cPlane.DisplayTexture()->Height(), 1080u);

    // The same name now holds 10 rows, so the height tells whether the file was read again.
    f.WriteImage("tall.png", 4, 10, qRgb(0, 0, 255));
    cPlane.SetImageFile(sFile, cPlane.m_fVisibility.Value(), false, true);
    EXPECT_EQ(cPlane.StencilImage()->ySize(), 1080) << "unchanged: nothing is read";
    // The name is unchanged and the visibility alone differs, and that is enough for an image
    // plane to read its file anew.
    cPlane.SetImageFile(sFile, 0.25f, false, true);
    EXPECT_EQ(cPlane.StencilImage()->ySize(), 10);
}

TEST(StencilView, AProjectionPlaneSavesItsTextureToItsFile)
{
    KALVEX_REQUIRE_VIEW();
    PictureView f;
    // Stands alone, in no camera's layer list, so it can live on the stack without being unlinked.
    ProjectionPlane cPlane;
    const QString sFile = f.WriteImage("layer.png", 3, 2, qRgb(10, 200, 30));
    cPlane.SetImageFile(sFile, 1.0f, false, true);
    ASSERT_EQ(cPlane.DisplayTexture()->Width(), 3u);
    // The file read back below must therefore have been written by SaveTexture and cannot be the
    // original.
    ASSERT_TRUE(QFile::remove(sFile));
    // Given no name, the plane saves under the name it was loaded from.
    cPlane.SaveTexture(QString());
    const QImage cSaved(sFile);
    ASSERT_EQ(cSaved.size(), QSize(3, 2));
    EXPECT_EQ(qGreen(cSaved.pixel(1, 1)), 200);
}
