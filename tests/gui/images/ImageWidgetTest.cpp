// The image view offscreen: scale, fit, quarter turns, the pixel read-out, colour planes,
// exposure across loads, the image difference and the scroll area's placing.
#include "gui/widgets/ImageArea.h"
#include "gui/widgets/ImageWidget.h"
#include "image/QKvImage.h"

#include "ImageStore/ImageStore.h"

#include "../GuiApplication.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace GUI;

namespace {

// Gives each test a temporary folder of its own and helpers that write pictures with known pixels.
// Expected values can then be worked out from coordinates or from the fill colour.
class ImageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Widgets need an application object, so this comes before a test body creates a view.
        kalvex::test::GuiApplication();
        // The volatile local keeps the otherwise unused reference to the class from being
        // optimised away.
        [[maybe_unused]] const kalvex::ClassDesc *volatile pImageClass = kalvex::ImageStore::StaticClass();
        // A fatal failure in SetUp() skips the test body, so no test runs without a folder to
        // write to.
        ASSERT_TRUE(m_cDir.isValid());
    }
    /// A PNG whose pixel (x, y) is red x * 10, green y * 10, blue 77, opaque.
    QString Coded(int iWidth, int iHeight, const QString &sName = QStringLiteral("coded.png"))
    {
        // The position can be read back from the colour: red 30 means column 3. Values wrap at
        // 256, so this holds for coordinates up to 25.
        QImage cImage(iWidth, iHeight, QImage::Format_RGB32);
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < iWidth; ++x)
                cImage.setPixel(x, y, qRgb(x * 10 % 256, y * 10 % 256, 77));
        const QString sPath = m_cDir.filePath(sName);
        // ASSERT needs a function returning void, so the helpers that return a path use EXPECT and
        // go on after a failure.
        EXPECT_TRUE(cImage.save(sPath));
        return sPath;
    }
    QString Plain(int iWidth, int iHeight, QRgb iColour, const QString &sName)
    {
        // ARGB32 keeps the alpha of the colour in the file, which the image difference test needs
        // for its base picture.
        QImage cImage(iWidth, iHeight, QImage::Format_ARGB32);
        cImage.fill(iColour);
        const QString sPath = m_cDir.filePath(sName);
        EXPECT_TRUE(cImage.save(sPath));
        return sPath;
    }
    /// A TIFF by ImageMagick with the given layout options. Its floating-point files come with a
    /// complaint about the predictor tag and a failure status, complete all the same: the
    /// tests check what loads.
    QString Tiff(const QString &sName, const QStringList &aOptions)
    {
        const QString sPath = m_cDir.filePath(sName);
        // Blocks until the converter has finished. Its exit status is ignored, and the check for
        // the file takes its place. The output path has to be the last argument.
        QProcess::execute(QStringLiteral(KALVEX_CONVERT), aOptions + QStringList{sPath});
        EXPECT_TRUE(QFileInfo::exists(sPath)) << sName.toStdString();
        return sPath;
    }
    // A hover without buttons, delivered before the call returns, so a read-out signal can be
    // counted right after it.
    static void Move(QWidget &cWidget, QPoint cAt)
    {
        QMouseEvent cMove(QEvent::MouseMove, cAt, cWidget.mapToGlobal(cAt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&cWidget, &cMove);
    }

    QTemporaryDir m_cDir;
};

// A view without a picture must ignore every call below: no signal, and scale and rotation stay at
// 1 and 0.
TEST_F(ImageViewTest, BeforeTheFirstLoadNothingHappens)
{
    ImageWidget cView;
    // exposure and pixelInfo are overloaded names, so qOverload picks the signal by its argument
    // types.
    QSignalSpy cResized(&cView, &ImageWidget::resized), cScaled(&cView, &ImageWidget::scaled),
        cPlanes(&cView, &ImageWidget::showPlans), cExposure(&cView, qOverload<double>(&ImageWidget::exposure)),
        cIntInfo(&cView, qOverload<int, int, int, int, int, int>(&ImageWidget::pixelInfo));
    cView.setScale(2);
    cView.zoomBy(0.5);
    cView.scaleToFit(true, QSize(100, 100));
    cView.rotate(90);
    cView.changeExposure(1);
    cView.setExposure(1);
    cView.toggleNegativeFlatColor();
    cView.toggleRedPlane(true);
    // Both inputs are valid images, so the lack of a shown picture is the one reason for nothing
    // to happen.
    cView.applyImageDifference(QImage(4, 4, QImage::Format_ARGB32), QImage(4, 4, QImage::Format_ARGB32));
    Move(cView, QPoint(1, 1));
    for (const QSignalSpy *p : {&cResized, &cScaled, &cPlanes, &cExposure, &cIntInfo})
        EXPECT_EQ(p->count(), 0);
    EXPECT_EQ(cView.scale(), 1.0);
    EXPECT_EQ(cView.rotation(), 0);
}

// Sizes are chosen so that the scales come out exact. The fit uses one pixel less than the given
// size: (801 - 1) / 1600 and (601 - 1) / 1200 are both 0.5.
TEST_F(ImageViewTest, FitRotateAndScale)
{
    ImageWidget cView;
    cView.show(); // resizes reach a shown widget only
    cView.loadImage(Plain(1600, 1200, qRgb(9, 9, 9), QStringLiteral("big.png")));
    // Connected after the load, so the count of one below belongs to the fit and not to the load.
    QSignalSpy cResized(&cView, &ImageWidget::resized), cScaled(&cView, &ImageWidget::scaled);
    EXPECT_DOUBLE_EQ(cView.fitScale(QSize(801, 601)), 0.5);
    cView.scaleToFit(true, QSize(801, 601));
    EXPECT_DOUBLE_EQ(cView.scale(), 0.5);
    ASSERT_EQ(cResized.count(), 1);
    EXPECT_EQ(cResized.last(), (QList<QVariant>{800, 600}));
    EXPECT_EQ(cScaled.last().at(0).toDouble(), 0.5);
    // Turned, the picture is 1200 wide and 1600 high. Its height now limits the fit: 600 / 1600 =
    // 0.375, and the width becomes 1200 * 0.375 = 450. Fit mode must therefore refit on a turn.
    cView.rotate(90);
    EXPECT_DOUBLE_EQ(cView.scale(), 0.375);
    EXPECT_EQ(cResized.last(), (QList<QVariant>{450, 600}));

    // The stored angle stays within 0 to 270 for turns either way: 0 - 90 gives 270, 270 + 90
    // gives 0, and 180 - 270 gives 270.
    const struct
    {
        int m_iFrom, m_iBy, m_iTo;
    } aTurns[] = {{0, -90, 270}, {270, 90, 0}, {90, 90, 180}, {180, -270, 270}};
    for (const auto &c : aTurns)
    {
        // rotate() adds to the current angle, so the start angle is reached by turning by the
        // difference.
        cView.rotate(c.m_iFrom - cView.rotation());
        cView.rotate(c.m_iBy);
        EXPECT_EQ(cView.rotation(), c.m_iTo) << c.m_iFrom << " by " << c.m_iBy;
    }

    // In fit mode a resize refits when the scale would move; turning fit mode off fits once more.
    cView.rotate(-cView.rotation());
    cView.resize(401, 301);
    EXPECT_DOUBLE_EQ(cView.scale(), 0.25);
    const int iScaled = int(cScaled.count());
    // The width alone would allow 401 / 1600, but the height still gives 300 / 1200 = 0.25. The
    // smaller value wins, so the scale does not move and no signal is sent.
    cView.resize(402, 301); // the same fit scale
    EXPECT_EQ(cScaled.count(), iScaled);
    // The last fit uses the size passed in: 160 / 1600 = 0.1. The resize after it must leave that
    // scale alone.
    cView.scaleToFit(false, QSize(161, 121));
    EXPECT_DOUBLE_EQ(cView.scale(), 0.1);
    cView.resize(801, 601);
    EXPECT_DOUBLE_EQ(cView.scale(), 0.1) << "fit mode is off";
    cView.setScale(2);
    EXPECT_EQ(cResized.last(), (QList<QVariant>{3200, 2400}));
    EXPECT_EQ(cScaled.last().at(0).toDouble(), 2.0);
}

// The picture's colours encode its coordinates, so the reported colour shows which source pixel
// was read, whatever the rotation.
TEST_F(ImageViewTest, ReadOutFollowsTheRotation)
{
    const int iW = 4, iH = 3;
    ImageWidget cView;
    cView.resize(20, 20);
    cView.loadImage(Coded(iW, iH));
    QSignalSpy cInfo(&cView, qOverload<int, int, int, int, int, int>(&ImageWidget::pixelInfo));
    // The angles turn clockwise. At 90 degrees view position (x, y) reads picture pixel (y, 2 -
    // x), so (0, 3) gives (3, 2). The turned picture is 3 wide and 4 high, which puts (3, 0)
    // outside at 90 degrees while (3, 2) is inside at 180.
    const struct
    {
        int m_iRotation;
        QPoint m_cAt;
        int m_iPx, m_iPy; // -1: no read-out
    } aCases[] = {
        {0, {0, 0}, 0, 0},     {0, {3, 2}, 3, 2},   {0, {4, 0}, -1, -1},   {0, {0, 3}, -1, -1},
        {90, {0, 0}, 0, 2},    {90, {2, 0}, 0, 0},  {90, {0, 3}, 3, 2},    {90, {3, 0}, -1, -1},
        {180, {0, 0}, 3, 2},   {180, {3, 2}, 0, 0}, {180, {4, 2}, -1, -1}, {270, {0, 0}, 3, 0},
        {270, {2, 3}, 0, 2},   {270, {0, 4}, -1, -1},
    };
    for (const auto &c : aCases)
    {
        cView.rotate(c.m_iRotation - cView.rotation());
        // Drops whatever came before the move, so the count below belongs to this position.
        cInfo.clear();
        Move(cView, c.m_cAt);
        SCOPED_TRACE(testing::Message() << c.m_iRotation << " at " << c.m_cAt.x() << "," << c.m_cAt.y());
        if (c.m_iPx < 0)
        {
            EXPECT_EQ(cInfo.count(), 0);
            continue;
        }
        ASSERT_EQ(cInfo.count(), 1);
        const QList<QVariant> a = cInfo.first();
        EXPECT_EQ(a.at(0).toInt(), c.m_cAt.x()) << "the view's position at scale 1";
        EXPECT_EQ(a.at(1).toInt(), c.m_cAt.y());
        // Dividing by 10 gives back the column and row of the source pixel. Blue is the same
        // throughout, and alpha reads as opaque.
        EXPECT_EQ(a.at(2).toInt(), c.m_iPx * 10);
        EXPECT_EQ(a.at(3).toInt(), c.m_iPy * 10);
        EXPECT_EQ(a.at(4).toInt(), 77);
        EXPECT_EQ(a.at(5).toInt(), 255);
    }
    // At scale 2 the reported position is the view's at scale 1.
    cView.rotate(-cView.rotation());
    cView.setScale(2);
    cInfo.clear();
    // Half of (5, 3) is (2.5, 1.5), reported as (3, 2). The colour 30, 20 shows that the pixel
    // read is (3, 2) as well.
    Move(cView, QPoint(5, 3));
    ASSERT_EQ(cInfo.count(), 1);
    EXPECT_EQ(cInfo.first().mid(0, 4), (QList<QVariant>{3, 2, 30, 20}));
}

// The kind of read-out depends on the channel count and not just on the storage: both files hold
// 32-bit floats, yet the one with three channels reports integers.
TEST_F(ImageViewTest, FloatReadOutsForOneChannelAndIntegerForThree)
{
    ImageWidget cView;
    cView.resize(20, 20);
    QSignalSpy cFloat(&cView, qOverload<int, int, float, float, float, float>(&ImageWidget::pixelInfo));
    QSignalSpy cInt(&cView, qOverload<int, int, int, int, int, int>(&ImageWidget::pixelInfo));
    const QStringList aFloat{QStringLiteral("-define"), QStringLiteral("quantum:format=floating-point"), QStringLiteral("-depth"),
                             QStringLiteral("32"), QStringLiteral("-compress"), QStringLiteral("None")};
    cView.loadImage(Tiff(QStringLiteral("grey.tif"),
                         QStringList{QStringLiteral("-size"), QStringLiteral("4x4"), QStringLiteral("xc:gray50"), QStringLiteral("-type"),
                                     QStringLiteral("Grayscale")} + aFloat));
    ASSERT_TRUE(cView.image()->m_bFloat);
    Move(cView, QPoint(1, 1));
    ASSERT_EQ(cFloat.count(), 1);
    EXPECT_EQ(cInt.count(), 0);
    float r = 0, g = 0, b = 0, a = 0;
    // The expected value is taken from the loaded image, so the comparison is exact. Just the
    // check against 0.5 needs a tolerance.
    cView.image()->pixelValue(1, 1, r, g, b, a);
    EXPECT_EQ(cFloat.first().at(2).toFloat(), r);
    EXPECT_EQ(cFloat.first().at(5).toFloat(), r) << "one channel fills all four";
    EXPECT_NEAR(r, 0.5, 0.01);

    cView.loadImage(Tiff(QStringLiteral("colour.tif"),
                         QStringList{QStringLiteral("-size"), QStringLiteral("4x4"), QStringLiteral("xc:orange"), QStringLiteral("-type"),
                                     QStringLiteral("TrueColor")} + aFloat));
    // Three channels of 32 bits each make 96.
    EXPECT_EQ(cView.image()->m_iBitsPerPixel, 96);
    Move(cView, QPoint(1, 1));
    // Still one from the grey picture, so the colour picture sent no float read-out.
    EXPECT_EQ(cFloat.count(), 1);
    EXPECT_EQ(cInt.count(), 1);

    // A picture the browser cannot show (two channels) leaves the one shown.
    cView.loadImage(Tiff(QStringLiteral("two.tif"), {QStringLiteral("-size"), QStringLiteral("8x8"), QStringLiteral("xc:gray"),
                                                     QStringLiteral("-alpha"), QStringLiteral("set"), QStringLiteral("-type"),
                                                     QStringLiteral("GrayscaleAlpha")}));
    // The rejected picture is 8x8, so a size of 4x4 together with three channels shows that the
    // earlier picture is still in place.
    EXPECT_EQ(cView.image()->m_pDisplay->size(), QSize(4, 4));
    EXPECT_EQ(cView.image()->m_iChannelCount, 3);
}

// Plane flags and what is drawn can differ for a while: a rebuild of the picture shows every
// channel, and the flags take effect again at the next plane call.
TEST_F(ImageViewTest, PlanesShowTheChosenChannelsUntilTheNextRebuild)
{
    ImageWidget cView;
    cView.loadImage(Plain(2, 2, qRgba(200, 100, 50, 255), QStringLiteral("rgb.png")));
    QSignalSpy cPlanes(&cView, &ImageWidget::showPlans);
    // Grabs what the view paints. The image's own display data keeps its channels, so reading that
    // would not show a hidden plane.
    const auto Shown = [&cView] { return cView.grab(QRect(QPoint(0, 0), QSize(1, 1))).toImage().pixel(0, 0); };
    // Steps build on each other. With true a call flips its plane, so the first step turns red off
    // and the third turns it on again. When a single plane is left it is drawn as grey, here blue
    // 50 as (50, 50, 50).
    const struct
    {
        void (ImageWidget::*m_pToggle)(bool);
        QRgb m_iShown;
        QList<QVariant> m_aFlags;
    } aSteps[] = {
        {&ImageWidget::toggleRedPlane, qRgb(0, 100, 50), {false, true, true}},
        {&ImageWidget::toggleGreenPlane, qRgb(50, 50, 50), {false, false, true}}, // blue as grey
        {&ImageWidget::toggleRedPlane, qRgb(200, 0, 50), {true, false, true}},
    };
    for (const auto &c : aSteps)
    {
        (cView.*c.m_pToggle)(true);
        // A QColor made from a QRgb ignores alpha, so the colours alone are compared.
        EXPECT_EQ(QColor(Shown()), QColor(c.m_iShown));
        EXPECT_EQ(cPlanes.last(), c.m_aFlags);
    }
    // A zoom step shows every channel while the flags keep their values.
    cView.zoomBy(0.0);
    EXPECT_EQ(QColor(Shown()), QColor(200, 100, 50));
    // With false no flag is flipped. The call applies the kept flags again, which hides green once
    // more after the zoom step.
    cView.toggleBluePlane(false);
    EXPECT_EQ(cPlanes.last(), (QList<QVariant>{true, false, true}));
    EXPECT_EQ(QColor(Shown()), QColor(200, 0, 50));
    // A new image turns all three on.
    cView.loadImage(Plain(2, 2, qRgba(10, 20, 30, 255), QStringLiteral("next.png")));
    cView.toggleGreenPlane(false);
    EXPECT_EQ(cPlanes.last(), (QList<QVariant>{true, true, true}));

    // Shrunk and turned, the planes show as on the whole picture.
    cView.loadImage(Coded(8, 6));
    // Half of 8x6 is 4x3, and the quarter turn makes it 3x4, the size grabbed below.
    cView.setScale(0.5);
    cView.rotate(90);
    cView.toggleRedPlane(true);
    const QImage cGot = cView.grab(QRect(0, 0, 3, 4)).toImage();
    // Builds the expected picture from the whole display data with the same scale and turn. The
    // fast transformation picks source pixels without blending, so an exact comparison is
    // possible. The mask in the loop clears red, the plane switched off above.
    QTransform cTransform;
    cTransform.scale(0.5, 0.5);
    cTransform.rotate(90);
    const QImage cWhole = cView.image()->m_pDisplay->transformed(cTransform, Qt::FastTransformation);
    ASSERT_EQ(cWhole.size(), QSize(3, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(QColor(cGot.pixel(x, y)), QColor(cWhole.pixel(x, y) & 0xff00ffffu)) << x << "," << y;
}

// Exposure and flat colour belong to the view and not to one picture, so a newly loaded file must
// be shown with them at once.
TEST_F(ImageViewTest, ExposureAndFlatColourKeepAcrossLoads)
{
    ImageWidget cView;
    QSignalSpy cExposure(&cView, qOverload<double>(&ImageWidget::exposure));
    cView.loadImage(Plain(2, 2, qRgb(40, 40, 40), QStringLiteral("one.png")));
    // changeExposure() adds to the current value: two steps of 0.125 make the 0.25 expected after
    // the next load.
    cView.changeExposure(0.125);
    cView.changeExposure(0.125);
    cView.toggleNegativeFlatColor();
    cView.loadImage(Plain(2, 2, qRgb(40, 40, 40), QStringLiteral("two.png")));
    EXPECT_DOUBLE_EQ(cView.exposure(), 0.25);
    EXPECT_DOUBLE_EQ(cExposure.last().at(0).toDouble(), 0.25);
    EXPECT_TRUE(cView.image()->m_bFlatColor);
    EXPECT_GT(qRed(cView.image()->m_pDisplay->pixel(0, 0)), 40) << "shown at +0.25 stops";
    // Back at 0 the pixel is exactly 40 again, so exposure has to be worked out from the loaded
    // values and not from the brightened display.
    cView.setExposure(0);
    EXPECT_EQ(qRed(cView.image()->m_pDisplay->pixel(0, 0)), 40);
}

// The first argument is subtracted and the second added, and the result replaces the display. The
// inputs differ from it in size and pixel format, so both must be brought to the display's before
// the bytes are combined.
TEST_F(ImageViewTest, ImageDifferenceConvertsItsInputsFirst)
{
    ImageWidget cView;
    cView.loadImage(Plain(5, 3, qRgba(100, 100, 100, 200), QStringLiteral("base.png")));
    ASSERT_EQ(cView.image()->m_pDisplay->format(), QImage::Format_ARGB32);

    QImage cIndexed(5, 3, QImage::Format_Indexed8); // the display's size: scaling leaves it 1 byte per pixel
    cIndexed.setColorTable({qRgba(90, 100, 110, 255)});
    cIndexed.fill(0);
    // Twice the display's size and 3 bytes per pixel, so this one needs scaling as well as
    // conversion.
    QImage cRgb888(10, 6, QImage::Format_RGB888);
    cRgb888.fill(QColor(140, 0, 250));
    QImage cArgb(7, 2, QImage::Format_ARGB32);
    cView.applyImageDifference(cIndexed, cRgb888);
    // E − U + D per byte, clamped: red 140 − 90 + 100, green 0 − 100 + 100, blue 250 − 110 + 100,
    // alpha 255 − 255 + 200.
    EXPECT_EQ(cView.image()->m_pDisplay->pixel(4, 2), qRgba(150, 0, 240, 200));
    cArgb.fill(qRgba(100, 100, 100, 128));
    cView.applyImageDifference(cRgb888, cArgb);
    // Red 100 − 140 + 150, green 100 − 0 + 0, blue 100 − 250 + 240, alpha 128 − 255 + 200, each
    // within the rounding of smooth scaling with alpha; a second time the alpha goes below 0.
    const QRgb iOnce = cView.image()->m_pDisplay->pixel(2, 1);
    const int aExpected[4] = {110, 100, 90, 73};
    const int aGot[4] = {qRed(iOnce), qGreen(iOnce), qBlue(iOnce), qAlpha(iOnce)};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(aGot[i], aExpected[i], 2) << "byte " << i;
    // The display's alpha is now about 73, so 128 - 255 + 73 falls below 0 and has to be clamped.
    // Without that the byte would wrap to a high value.
    cView.applyImageDifference(cRgb888, cArgb);
    EXPECT_EQ(qAlpha(cView.image()->m_pDisplay->pixel(2, 1)), 0);
}

// Checks the view inside its scroll area: a small picture fills the viewport and is centred, a
// large one takes its own size and scrolls, and fit mode follows a resize of the area.
TEST_F(ImageViewTest, AreaCentresSmallPicturesAndScrollsLargeOnes)
{
    ImageArea cArea;
    cArea.resize(300, 200);
    cArea.show();
    ImageWidget &cView = *cArea.imageWidget();
    // Lets pending layout and resize events run, so the viewport size read next is the final one.
    QTest::qWait(10);
    const QSize cViewport = cArea.viewport()->size();
    cView.loadImage(Plain(100, 40, qRgb(1, 2, 3), QStringLiteral("small.png")));
    // The view is as large as the viewport although the picture is 100x40; the rest is margin
    // around it.
    EXPECT_EQ(cView.size(), cViewport);
    EXPECT_EQ(cView.minimumSize(), cView.maximumSize()) << "fixed";
    const QImage cShown = cView.grab().toImage();
    // Centre minus half the picture. The checks below take its first and last pixel, then the
    // neighbours to the left and above, which must show the background.
    const int iLeft = cViewport.width() / 2 - 50, iTop = cViewport.height() / 2 - 20;
    EXPECT_EQ(QColor(cShown.pixel(iLeft, iTop)), QColor(1, 2, 3));
    EXPECT_EQ(QColor(cShown.pixel(iLeft + 99, iTop + 39)), QColor(1, 2, 3));
    EXPECT_NE(QColor(cShown.pixel(iLeft - 1, iTop)), QColor(1, 2, 3));
    EXPECT_NE(QColor(cShown.pixel(iLeft, iTop - 1)), QColor(1, 2, 3));

    cView.loadImage(Plain(1000, 800, qRgb(1, 2, 3), QStringLiteral("large.png")));
    EXPECT_EQ(cView.size(), QSize(1000, 800));
    // The scroll bars need their new ranges before they can be set to 100.
    QTest::qWait(10);
    cArea.horizontalScrollBar()->setValue(100);
    cArea.verticalScrollBar()->setValue(100);
    // The offset is subtracted from the bars: 100 - 30 = 70 and 100 + 20 = 120. Moving the picture
    // right therefore scrolls left.
    cArea.slotWidgetMoved(30, -20);
    EXPECT_EQ(cArea.horizontalScrollBar()->value(), 70);
    EXPECT_EQ(cArea.verticalScrollBar()->value(), 120);

    // A viewport resize sets the fit size before the fit follows it.
    cView.scaleToFit(true, cArea.viewport()->size());
    cArea.resize(501, 401);
    QTest::qWait(10);
    EXPECT_DOUBLE_EQ(cView.scale(), cView.fitScale(cArea.viewport()->size()));
    // The full 501x401 would fit at exactly 0.5, since 500 / 1000 and 400 / 800 agree. A lower
    // scale shows that the smaller viewport was used.
    EXPECT_LT(cView.scale(), 0.5);
}

} // namespace
