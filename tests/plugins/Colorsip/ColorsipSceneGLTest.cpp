// The eye-dropper in a real 3D view of 256 × 256 pixels: a square under the scene's default
// material whose one live paint tile is red on its left half and blue on its right. A stroke
// over the red half hands the colour chooser pure red, the paint itself whatever the view's
// shading makes of it; a stroke over the background hands it the view's own pixel there.
#include "../../render/sceneview/SceneViewFixture.h"

#include "Colorsip/Colorsip.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "StandardMaterial/KVStandardMaterial.h"

#include "Material.h"
#include "foundation/DataDirectory.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "support/RayCastPicker.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtOpenGLWidgets/QOpenGLWidget>

#include <gtest/gtest.h>

#include <cstdio>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The square in the view, its material's paint channel showing one layer read from a
/// picture of 256 texels, red where u < 0.5 and blue elsewhere; the camera picks by rays.
struct HalvedSquare
{
    HalvedSquare() : f(256, 256), sDataFolder(detail::DataDirectory())
    {
        // The mixer reads its shader files from the build's output.
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        [[maybe_unused]] const ClassDesc *volatile pChannelClass = TextureChannel::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pMaterialClass = KVStandardMaterial::StaticClass();
        pPreviousPicker = detail::ScreenSpacePickerClass();
        detail::SetScreenSpacePickerClass(RayCastPicker::StaticClass());
        f.m_pView->m_bShowGrid = false;
        f.m_cScene.m_pScene->CreateDefaultMaterial();
        Material *pMaterial = f.m_cScene.m_pScene->Material(0);
        XGeometry *pGeometry = f.AddSquare(2, 200.0f);
        GiveSquareUVs(*pGeometry->GetLowestLevel(), 200.0f);
        pGeometry->SetMaterial(pMaterial);
        QImage cPicture(256, 256, QImage::Format_RGBA8888);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                cPicture.setPixelColor(x, y, x < 128 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        sPicture = cFolder.filePath(QStringLiteral("halves.png"));
        cPicture.save(sPicture);
        auto *pChannel = dynamic_cast<TextureChannel *>(pMaterial->Texture(0));
        if (!pChannel)
            return;
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        pLayer->SetFileName(sPicture);
        pChannel->SetActiveLayer(pLayer);
        // The channel draws its tiles, as it does once it has been painted on.
        pChannel->SetRenderMode(1);
    }
    ~HalvedSquare()
    {
        detail::SetScreenSpacePickerClass(pPreviousPicker);
        detail::SetDataDirectory(sDataFolder);
    }
    /// The view fractions (from the top left) where the world point shows.
    std::pair<float, float> Where(const Vector &cWorld) const
    {
        float x = -1.0f, y = -1.0f;
        f.Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return {x / float(f.m_pView->width()), y / float(f.m_pView->height())};
    }

    QTemporaryDir cFolder;
    ViewFixture f;
    QString sDataFolder;
    QString sPicture;
    const ClassDesc *pPreviousPicker = nullptr;
};

/// One dropper stroke that ends over the view fractions; the chooser's "CurrentColor" after it.
QString Stroke(HalvedSquare &s, QorvtColorPicker &cChooser, std::pair<float, float> cAt)
{
    Colorsip b;
    b.m_pActiveCamera.SetValue(s.f.Camera(), Attribute::tfSilent);
    b.SetActiveConfiguration(static_cast<BrushConfiguration *>(nullptr));
    b.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    AxisAlignedBoundingBox cDirty;
    b.MouseMove(cAt.first, cAt.second, 0.0f, 0.0f, cDirty);
    b.EndStroke();
    return cChooser.AttributeByID(QStringLiteral("CurrentColor"))->AsString(0).split(QLatin1Char(' ')).mid(0, 3).join(QLatin1Char(' '));
}

} // namespace

TEST(ColorsipScene, TheRedHalfGivesItsPaintAndTheBackgroundItsPixel)
{
    KALVEX_REQUIRE_VIEW();
    HalvedSquare s;
    ASSERT_EQ(Kernel()->ViewPort(), dynamic_cast<ViewPort *>(s.f.m_pView)) << "the dropper reads the kernel's view";
    const QImage cView = s.f.Paint();
    const std::pair<float, float> cRed = s.Where(Vector(-50.0f, 20.0f, 0.0f));
    const std::pair<float, float> cBlue = s.Where(Vector(50.0f, -20.0f, 0.0f));
    const QColor cRedShown = cView.pixelColor(int(cRed.first * 256.0f), int(cRed.second * 256.0f));
    const QColor cBlueShown = cView.pixelColor(int(cBlue.first * 256.0f), int(cBlue.second * 256.0f));
    std::printf("the view shows the red half as %d %d %d and the blue half as %d %d %d\n", cRedShown.red(),
                cRedShown.green(), cRedShown.blue(), cBlueShown.red(), cBlueShown.green(), cBlueShown.blue());
    ASSERT_GT(cRedShown.red(), cRedShown.blue()) << "the paint shows in the view";
    ASSERT_GT(cBlueShown.blue(), cBlueShown.red());
    ASSERT_LT(cRedShown.red(), 250) << "the view shades the paint darker than it is";

    QorvtColorPicker cChooser;
    EXPECT_EQ(Stroke(s, cChooser, cRed), QStringLiteral("1 0 0"));
    EXPECT_EQ(Stroke(s, cChooser, cBlue), QStringLiteral("0 0 1"));

    // The background: the view's own pixel, as the snapshot of the stroke's start holds it.
    const std::pair<float, float> cCorner(0.05f, 0.05f);
    const QImage cSnapshot = dynamic_cast<QOpenGLWidget *>(s.f.m_pView)->grabFramebuffer();
    float r, g, b;
    cSnapshot.pixelColor(int(0.05f * float(cSnapshot.width())), int(0.05f * float(cSnapshot.height()))).getRgbF(&r, &g, &b);
    const QStringList aPicked = Stroke(s, cChooser, cCorner).split(QLatin1Char(' '));
    ASSERT_EQ(aPicked.size(), 3);
    EXPECT_NEAR(aPicked[0].toFloat(), r, 1.0f / 255.0f);
    EXPECT_NEAR(aPicked[1].toFloat(), g, 1.0f / 255.0f);
    EXPECT_NEAR(aPicked[2].toFloat(), b, 1.0f / 255.0f);
    std::printf("the background there is %g %g %g\n", double(r), double(g), double(b));
}
