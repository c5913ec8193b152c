// The hue-by-lightness field: its picture and marker, the pointer mapping at the edges and
// beyond them, silent setValues, and frames of different sizes side by side.
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorSpectrumFrame.h"

#include "ButtonMove.h"
#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

using kalvex::test::MoveWithButton;

/// A frame with a one-pixel box around contents of the given size, shown and painted once.
class SpectrumFrame
{
public:
    // The spy and pointer tests need a frame that is already on screen at its final size, so
    // construction waits for exposure and then grabs once.
    explicit SpectrumFrame(QSize cContents)
    {
        m_cFrame.setFrameStyle(QFrame::Box | QFrame::Plain);
        m_cFrame.setLineWidth(1);
        // The box takes one pixel on each side, so adding 2 per axis leaves contents of exactly
        // cContents: a 300 × 300 field sits in a 302 × 302 widget.
        m_cFrame.resize(cContents + QSize(2, 2));
        m_cFrame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cFrame));
        Picture();
    }

    // The picture includes the box, so its pixels are in frame coordinates and a contents point
    // must go through At() first.
    QImage Picture() { return m_cFrame.grab().toImage(); }
    /// A point of the contents in frame coordinates.
    static QPoint At(int x, int y) { return QPoint(x + 1, y + 1); }

    // Declared before the frame because members are built in this order, and a widget may not be
    // created before the application exists.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtColorSpectrumFrame m_cFrame;
};

// Both signals carry hue and then lightness as integers, so one reader serves either spy. The
// emission must exist: check the count before reading.
std::pair<int, int> Values(const QSignalSpy &cSpy, int i)
{
    return {cSpy.at(i).at(0).toInt(), cSpy.at(i).at(1).toInt()};
}

} // namespace

TEST(QorvtColorSpectrumFrame, PictureIsHueDownAndLightnessAcrossWithTheMarkerAtTheValues)
{
    SpectrumFrame cField(QSize(300, 300));
    const QImage cPicture = cField.Picture();
    for (const QPoint &cProbe : {QPoint(0, 0), QPoint(150, 0), QPoint(40, 100), QPoint(200, 250), QPoint(299, 299)})
    {
        QorvtColor c;
        // The picture divides by the size, not by the last index, so its final row and column stop
        // just short of the range: y = 299 gives hue 0.9967 and x = 299 gives lightness 0.0033.
        // The pointer mapping divides by 299 instead and does reach both ends.
        c.setHsl(float(cProbe.y()) / 300.f, 1.f, float(1. - cProbe.x() / 300.));
        EXPECT_EQ(QColor(cPicture.pixel(SpectrumFrame::At(cProbe.x(), cProbe.y()))).rgb(), c.toQColor().rgb())
            << cProbe.x() << "," << cProbe.y();
    }

    // Hue 180 and lightness 0.5 (127): x = 128 × 299 / 255 = 150, y = 299 × 180 / 360 = 149.
    cField.m_cFrame.setValues(180.f, 0.5f);
    const QImage cMarked = cField.Picture();
    const QPoint cMarker = SpectrumFrame::At(150, 149);
    // The marker has a black outline at 2 pixels along the axes and a white one inside it; d / 2
    // turns ±2 into the diagonal points (−1, −1) and (1, 1).
    for (int d : {-2, 2})
    {
        EXPECT_EQ(QColor(cMarked.pixel(cMarker + QPoint(d, 0))), QColor(Qt::black));
        EXPECT_EQ(QColor(cMarked.pixel(cMarker + QPoint(0, d))), QColor(Qt::black));
        EXPECT_EQ(QColor(cMarked.pixel(cMarker + QPoint(d / 2, d / 2))), QColor(Qt::white));
    }
    // The marker is hollow and ends before 3 pixels, so its centre and the pixel beyond the
    // outline must equal the picture taken before it moved here.
    EXPECT_EQ(cMarked.pixel(cMarker), cPicture.pixel(cMarker));
    EXPECT_EQ(cMarked.pixel(cMarker + QPoint(3, 0)), cPicture.pixel(cMarker + QPoint(3, 0)));
}

TEST(QorvtColorSpectrumFrame, PointerMapsCornersAndKeepsTheNearestEdgeOutside)
{
    SpectrumFrame cField(QSize(300, 300));
    QorvtColorSpectrumFrame &cFrame = cField.m_cFrame;
    QSignalSpy cEdits(&cFrame, &QorvtColorSpectrumFrame::interactiveEdit);
    QSignalSpy cReleased(&cFrame, &QorvtColorSpectrumFrame::newValues);

    QTest::mousePress(&cFrame, Qt::LeftButton, {}, SpectrumFrame::At(0, 0));
    ASSERT_EQ(cEdits.count(), 1);
    EXPECT_EQ(Values(cEdits, 0), std::make_pair(0, 255));
    EXPECT_EQ(cReleased.count(), 0);

    // At (149, 149) the hue is 149 × 360 / 299 = 179.4 and the lightness (299 − 149) × 255 / 299 =
    // 127.9, both truncated. The two outer points are clamped per axis, so they need no conversion
    // by At().
    const struct
    {
        QPoint cTo;
        std::pair<int, int> aValues;
    } aMoves[] = {
        {SpectrumFrame::At(149, 149), {179, 127}},
        {QPoint(-50, 400), {360, 255}}, // below and left of the field
        {QPoint(500, -30), {0, 0}},     // above and right of it
    };
    for (const auto &cMove : aMoves)
    {
        MoveWithButton(&cFrame, cMove.cTo);
        EXPECT_EQ(Values(cEdits, cEdits.count() - 1), cMove.aValues) << cMove.cTo.x() << "," << cMove.cTo.y();
        EXPECT_EQ(std::make_pair(cFrame.hue(), cFrame.lightness()), cMove.aValues);
    }
    EXPECT_EQ(cEdits.count(), 4);

    // The release lands away from the last move, which shows that it maps its own position. It
    // reports through newValues alone, so the edits stay at one press plus three moves.
    QTest::mouseRelease(&cFrame, Qt::LeftButton, {}, SpectrumFrame::At(299, 299));
    ASSERT_EQ(cReleased.count(), 1);
    EXPECT_EQ(Values(cReleased, 0), std::make_pair(360, 0));
    EXPECT_EQ(cEdits.count(), 4);
}

// Hue goes in as degrees and lightness as a fraction, and they are kept as integers in 0..360 and
// 0..255. Truncation shows in 0.999 × 255 = 254.7, kept as 254. The frame is never shown, so none
// of this may depend on painting.
TEST(QorvtColorSpectrumFrame, SetValuesClampsTruncatesAndEmitsNothing)
{
    kalvex::test::GuiApplication();
    QorvtColorSpectrumFrame cFrame;
    QSignalSpy cEdits(&cFrame, &QorvtColorSpectrumFrame::interactiveEdit);
    QSignalSpy cReleased(&cFrame, &QorvtColorSpectrumFrame::newValues);
    const struct
    {
        float fHue, fLightness;
        int iHue, iLightness;
    } aCases[] = {
        {400.f, 1.5f, 360, 255},
        {-20.f, -0.5f, 0, 0},
        {359.9f, 0.999f, 359, 254},
        {120.f, 0.5f, 120, 127},
    };
    for (const auto &c : aCases)
    {
        cFrame.setValues(c.fHue, c.fLightness);
        EXPECT_EQ(cFrame.hue(), c.iHue) << c.fHue;
        EXPECT_EQ(cFrame.lightness(), c.iLightness) << c.fLightness;
    }
    EXPECT_EQ(cEdits.count() + cReleased.count(), 0);
}

TEST(QorvtColorSpectrumFrame, EachFrameMapsWithItsOwnSize)
{
    SpectrumFrame cSmall(QSize(61, 31));
    // With a size shared between frames, the press at (60, 30) would use the large span of 299 and
    // give hue 36 and lightness 203 instead of 360 and 0.
    SpectrumFrame cLarge(QSize(300, 300)); // painted last
    QSignalSpy cEdits(&cSmall.m_cFrame, &QorvtColorSpectrumFrame::interactiveEdit);
    QTest::mousePress(&cSmall.m_cFrame, Qt::LeftButton, {}, SpectrumFrame::At(60, 30));
    ASSERT_EQ(cEdits.count(), 1);
    EXPECT_EQ(Values(cEdits, 0), std::make_pair(360, 0));
    QTest::mouseRelease(&cSmall.m_cFrame, Qt::LeftButton, {}, SpectrumFrame::At(60, 30));

    // The small frame's marker at hue 180, lightness 127: x = 128 × 60 / 255 = 30, y = 30 × 180 / 360 = 15.
    cSmall.m_cFrame.setValues(180.f, 0.5f);
    const QImage cPicture = cSmall.Picture();
    EXPECT_EQ(QColor(cPicture.pixel(SpectrumFrame::At(30 - 2, 15))), QColor(Qt::black));
    EXPECT_EQ(QColor(cPicture.pixel(SpectrumFrame::At(30 + 1, 15))), QColor(Qt::white));
}

// One pixel leaves a span of 0, which cannot be divided by, so that axis yields its start value:
// hue 0 or lightness 255. The other axis still maps normally, as 49 of 49 gives hue 360 in the 1 ×
// 50 case.
TEST(QorvtColorSpectrumFrame, OnePixelSpanMapsToTheStartOfThatAxis)
{
    const struct
    {
        QSize cContents;
        QPoint cPress;
        std::pair<int, int> aValues;
    } aCases[] = {
        {QSize(1, 1), QPoint(0, 0), {0, 255}},
        {QSize(1, 50), QPoint(0, 49), {360, 255}},
        {QSize(50, 1), QPoint(49, 0), {0, 0}},
    };
    for (const auto &c : aCases)
    {
        SpectrumFrame cField(c.cContents);
        QSignalSpy cEdits(&cField.m_cFrame, &QorvtColorSpectrumFrame::interactiveEdit);
        QTest::mousePress(&cField.m_cFrame, Qt::LeftButton, {}, SpectrumFrame::At(c.cPress.x(), c.cPress.y()));
        ASSERT_EQ(cEdits.count(), 1);
        EXPECT_EQ(Values(cEdits, 0), c.aValues) << c.cContents.width() << "x" << c.cContents.height();
        QTest::mouseRelease(&cField.m_cFrame, Qt::LeftButton, {}, SpectrumFrame::At(c.cPress.x(), c.cPress.y()));
    }
}
