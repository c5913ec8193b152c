// The Testing menu's HUD test in a real 3D view under the test command's X server: the saved
// picture shows the nine messages over the view, as the reference picture does.
#include "app/TestingHooks.h"
#include "render/HUD.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvex;

namespace {

// Mean channel difference (0–255) of two pictures of one size.
double MeanDifference(const QImage &cA, const QImage &cB)
{
    double fSum = 0.0;
    for (int y = 0; y < cA.height(); ++y)
        for (int x = 0; x < cA.width(); ++x)
        {
            const QRgb a = cA.pixel(x, y);
            const QRgb b = cB.pixel(x, y);
            fSum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return fSum / (3.0 * cA.width() * cA.height());
}

} // namespace

TEST(TestingMenuView, HUDPositionsPictureMatchesTheReference)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f(320, 240);
    // The picture of the window, where the HUD is painted over the frame.
    f.m_cScene.m_cServices.m_cApplication.SetModeOn(detail::RunMode::Capture3DView, true);
    f.Paint();
    QTemporaryDir cBenchmark;
    f.m_pView->SaveScreenshot(cBenchmark.filePath(QStringLiteral("empty.png")));
    ASSERT_TRUE(detail::RunHUDTest(QStringLiteral("Test HUD Positions"), *f.m_pView->HeadsUpDisplay(), *f.m_pView,
                                   cBenchmark.path()));
    const QImage cSaved(cBenchmark.filePath(QStringLiteral("hud_position.jpg")));
    ASSERT_EQ(cSaved.size(), QSize(320, 240));
    // Kept beside the test's output for a person to look at.
    cSaved.save(QStringLiteral("%1/hud_position.png").arg(QStringLiteral(KALVEX_TEST_OUTPUT_DIR)));

    const QImage cEmpty(cBenchmark.filePath(QStringLiteral("empty.png")));
    EXPECT_GT(MeanDifference(cSaved.convertToFormat(QImage::Format_RGB32), cEmpty.convertToFormat(QImage::Format_RGB32)), 2.0)
        << "the messages are in the picture";
    const QImage cReference(QStringLiteral(KALVEX_TEST_REFERENCE_DIR "/hud_position.png"));
    ASSERT_EQ(cReference.size(), cSaved.size());
    // JPEG loss and font hinting stay well below this; a missing or misplaced message does not.
    EXPECT_LT(MeanDifference(cSaved.convertToFormat(QImage::Format_RGB32), cReference.convertToFormat(QImage::Format_RGB32)), 3.0);
}
