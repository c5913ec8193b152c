#include "SceneViewFixture.h"

#include "foundation/StartupSwitches.h"
#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kalvex {
namespace {

/// Sets the screenshot size variable for the test's duration.
class ResolutionSetting
{
public:
    explicit ResolutionSetting(const char *pValue) { qputenv("KALVEX_SAVESCREENSHOT_RESOLUTION", pValue); }
    ~ResolutionSetting() { qunsetenv("KALVEX_SAVESCREENSHOT_RESOLUTION"); }
};

/// Largest channel difference between two pictures of the same size.
int LargestDifference(const QImage &cA, const QImage &cB)
{
    int iLargest = 0;
    for (int y = 0; y < cA.height(); ++y)
        for (int x = 0; x < cA.width(); ++x)
        {
            const QRgb a = cA.pixel(x, y);
            const QRgb b = cB.pixel(x, y);
            iLargest = std::max({iLargest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))});
        }
    return iLargest;
}

struct ScreenshotFixture : test::ViewFixture
{
    QString Path(const char *pName) const { return m_cFolder.filePath(QString::fromLatin1(pName)); }
    QTemporaryDir m_cFolder;
};

// The saved picture is what the window shows: top row first, red and blue in place.
TEST(SceneViewScreenshot, SavesTheOutputTextureUpright)
{
    KALVEX_REQUIRE_VIEW();
    ScreenshotFixture f;
    const QImage cShown = f.Paint();
    ASSERT_NE(cShown.pixel(5, 5), cShown.pixel(5, 234)) << "the picture must tell top from bottom";
    f.m_pView->SaveScreenshot(f.Path("shot.png"));
    const QImage cSaved(f.Path("shot.png"));
    ASSERT_EQ(cSaved.size(), QSize(320, 240));
    EXPECT_LE(LargestDifference(cSaved, cShown), 1);

    Store<unsigned int> aPixels;
    f.m_pView->ReadPixels(aPixels);
    ASSERT_EQ(aPixels.ItemCount(), 320u * 240u);
    for (const auto &[x, y] : {std::pair{5, 5}, std::pair{160, 120}, std::pair{300, 230}})
    {
        const unsigned iWord = aPixels[uint32_t((239 - y) * 320 + x)]; // bottom row first, bytes R, G, B, A
        const QRgb iShown = cShown.pixel(x, y);
        EXPECT_LE(std::abs(int(iWord & 0xFF) - qRed(iShown)), 1) << x << "," << y;
        EXPECT_LE(std::abs(int((iWord >> 8) & 0xFF) - qGreen(iShown)), 1) << x << "," << y;
        EXPECT_LE(std::abs(int((iWord >> 16) & 0xFF) - qBlue(iShown)), 1) << x << "," << y;
    }
}

// The size variable: a size whatever the view's, clamped when huge, nothing for no number.
TEST(SceneViewScreenshot, SizeVariable)
{
    KALVEX_REQUIRE_VIEW();
    ScreenshotFixture f;
    f.Paint();
    const struct
    {
        const char *m_pValue;
        QSize m_cSaved; ///< empty: no file
        const char *m_pLogged;
    } aCases[] = {{"1920,1080", QSize(1920, 1080), nullptr},
                  {" 64 , 32 ", QSize(64, 32), nullptr},
                  {"20000,8", QSize(16384, 8), "is cut to 16384"},
                  {"1920x1080", QSize(), "no width,height"},
                  {"abc,100", QSize(), "no size"},
                  {"0,100", QSize(), nullptr}};
    int iFile = 0;
    for (const auto &cCase : aCases)
    {
        ResolutionSetting cSetting(cCase.m_pValue);
        test::LogCapture cLog;
        const QString sFile = f.Path("shot") + QString::number(++iFile) + QStringLiteral(".png");
        f.m_pView->SaveScreenshot(sFile);
        EXPECT_EQ(QFile::exists(sFile), !cCase.m_cSaved.isEmpty()) << cCase.m_pValue;
        if (!cCase.m_cSaved.isEmpty())
        {
            EXPECT_EQ(QImage(sFile).size(), cCase.m_cSaved) << cCase.m_pValue;
        }
        if (cCase.m_pLogged)
        {
            EXPECT_TRUE(cLog.Text().contains(QString::fromLatin1(cCase.m_pLogged)))
                << cCase.m_pValue << ": " << cLog.Text().toStdString();
        }
    }
}

// With the capture switch the window's pixels are read, at the view's size.
TEST(SceneViewScreenshot, CaptureSwitchReadsTheWindow)
{
    KALVEX_REQUIRE_VIEW();
    ScreenshotFixture f;
    const QImage cShown = f.Paint();
    detail::StartupSwitches cSwitches;
    cSwitches.m_bCapture3DView = true;
    detail::SetStartupSwitches(cSwitches);
    f.m_pView->SaveScreenshot(f.Path("window.png"));
    detail::SetStartupSwitches(detail::StartupSwitches());
    const QImage cSaved(f.Path("window.png"));
    ASSERT_EQ(cSaved.size(), QSize(320, 240));
    EXPECT_LE(LargestDifference(cSaved, cShown), 1);
}

// Without an output texture nothing is written, and the reason is logged.
TEST(SceneViewScreenshot, NoOutputTextureWritesNothing)
{
    KALVEX_REQUIRE_VIEW();
    ScreenshotFixture f;
    test::LogCapture cLog;
    f.m_pView->SaveScreenshot(f.Path("none.png"));
    EXPECT_FALSE(QFile::exists(f.Path("none.png")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("ERROR -- texture not activated correctly in SceneView::SaveScreenshot\n")));
}

} // namespace
} // namespace kalvex
