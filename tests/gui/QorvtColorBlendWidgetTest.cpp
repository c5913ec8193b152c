// The four-corner blend: its layout at different widths, the blended picture, picking by press
// and drag, corners changed by right and middle clicks and by drops, and corner drags.
#include "app/Interactivity.h"
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorBlendWidget.h"
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"

#include "ButtonMove.h"
#include "ColourDragProbe.h"
#include "GuiApplication.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using kalvex::test::MoveWithButton;

/// A blend widget of the given size, shown and painted once.
class BlendWidget
{
public:
    explicit BlendWidget(QSize cSize = QSize(120, 90))
    {
        m_cWidget.resize(cSize);
        m_cWidget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cWidget));
        // The picture is thrown away. Grabbing it forces a paint, so layout and blend are in place
        // before a test asks for rectangles.
        Picture();
    }

    QImage Picture() { return m_cWidget.grab().toImage(); }
    QColor PixelAt(QPoint cAt) { return QColor(Picture().pixel(cAt)); }
    QPoint CornerCentre(int iCorner) const { return m_cWidget.cornerRect(iCorner).center(); }

    // Declared before the widget because members are constructed in this order, and a widget needs
    // an existing application.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtColorBlendWidget m_cWidget;
};

/// The blend of two 8-bit colours at step t of n, channel by channel, truncating toward zero.
QColor Blend(const QColor &p, const QColor &q, int t, int n)
{
    // The product is formed before the division, so precision is lost once per channel. From 0 to
    // 255 at step 20 of 74 this gives 68. Downwards from 255 it gives 255 - 68 = 187, where
    // rounding down would give 186.
    return QColor(p.red() + (q.red() - p.red()) * t / n, p.green() + (q.green() - p.green()) * t / n,
                  p.blue() + (q.blue() - p.blue()) * t / n);
}

/// What the blend area shows at a point of the widget, from the four corners.
QColor Expected(const QorvtColorBlendWidget &cWidget, QPoint cAt)
{
    const QRect r = cWidget.blendRect();
    const int i = cAt.y() - r.top();
    const int j = cAt.x() - r.left();
    // Corners 1 and 3 form the left edge, 2 and 4 the right. The edges are blended down the height
    // first and the row between them afterwards; as each step truncates, the order matters. The
    // divisor is the full size, so the last row or column never quite reaches its corner: at
    // height 73 the bottom left pixel has blue 255 * 72 / 73 = 251.
    const QColor cLeft = Blend(cWidget.corner(1).toQColor(), cWidget.corner(3).toQColor(), i, r.height());
    const QColor cRight = Blend(cWidget.corner(2).toQColor(), cWidget.corner(4).toQColor(), i, r.height());
    return Blend(cLeft, cRight, j, r.width());
}

QorvtColor BlendEmitted(const QSignalSpy &cSpy, int i)
{
    // The first argument of the i-th recorded signal. The caller makes sure beforehand that there
    // are enough signals.
    return cSpy.at(i).at(0).value<QorvtColor>();
}

void ExpectBlended(const QorvtColor &c, const QColor &cExpected)
{
    // The picked colour is expected to be the displayed 8-bit value divided by 255, not a blend
    // computed anew in floating point. Alpha is fully opaque.
    EXPECT_FLOAT_EQ(c.r, float(cExpected.red()) / 255.f);
    EXPECT_FLOAT_EQ(c.g, float(cExpected.green()) / 255.f);
    EXPECT_FLOAT_EQ(c.b, float(cExpected.blue()) / 255.f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
}

} // namespace

TEST(QorvtColorBlendWidget, CornersAndBlendAreaFollowTheWidth)
{
    struct Case
    {
        int iWidth;
        int iSide;
    };
    for (const Case &cCase : {Case{120, 7}, Case{60, 5}, Case{300, 19}})
    {
        BlendWidget cBlend(QSize(cCase.iWidth, 90));
        const QorvtColorBlendWidget &w = cBlend.m_cWidget;
        const int s = cCase.iSide;
        const int iRight = cCase.iWidth - 3;
        EXPECT_EQ(w.cornerRect(1), QRect(2, 2, s, s)) << cCase.iWidth;
        // The two-point form of QRect includes both points. At width 120 the swatch runs from x
        // 110 to 116, which is 7 pixels.
        EXPECT_EQ(w.cornerRect(2), QRect(QPoint(iRight - s, 2), QPoint(iRight - 1, 1 + s))) << cCase.iWidth;
        EXPECT_EQ(w.cornerRect(4), QRect(QPoint(iRight - s, 87 - s), QPoint(iRight - 1, 86))) << cCase.iWidth;
        // The area starts on the last pixel of the first swatch and ends on the first pixel of the
        // fourth, so they share one pixel. At width 120 it runs from x 8 to 110, 103 pixels wide,
        // and from y 8 to 80, 73 high.
        EXPECT_EQ(w.blendRect(), QRect(QPoint(1 + s, 1 + s), QPoint(iRight - s, 87 - s))) << cCase.iWidth;
    }
}

TEST(QorvtColorBlendWidget, ShowsTheCornersAndTheirIntegerBlendWithoutMarker)
{
    BlendWidget cBlend;
    const QorvtColorBlendWidget &w = cBlend.m_cWidget;
    const QImage cPicture = cBlend.Picture();
    // The colours a new widget starts with, for corners 1 to 4: top left, top right, bottom left,
    // bottom right.
    const QColor aCorners[] = {Qt::black, Qt::red, Qt::blue, Qt::green};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(QColor(cPicture.pixel(cBlend.CornerCentre(k))), aCorners[k - 1]) << "corner " << k;

    const QRect r = w.blendRect();
    // The points stay at least 3 pixels inside the area, clear of the pixels shared with the
    // swatches. At 3 right and 3 down, the left edge is (0, 0, 10) and the right (245, 10, 0);
    // step 3 of 103 between them gives (7, 0, 10).
    for (const QPoint &cAt : {r.topLeft() + QPoint(3, 3), r.center(), QPoint(r.right() - 3, r.top() + 20),
                              r.bottomRight() - QPoint(3, 3), QPoint(r.left() + 30, r.bottom() - 4)})
        EXPECT_EQ(QColor(cPicture.pixel(cAt)), Expected(w, cAt)) << cAt.x() << "," << cAt.y();
}

TEST(QorvtColorBlendWidget, LeftDragPicksInTheAreaAndKeepsItsEdgeOutside)
{
    BlendWidget cBlend;
    QorvtColorBlendWidget &w = cBlend.m_cWidget;
    QSignalSpy cEdits(&w, &QorvtColorBlendWidget::interactiveEdit);
    QSignalSpy cChanged(&w, &QorvtColorBlendWidget::colorChanged);
    const QRect r = w.blendRect();

    // A press on a corner swatch outside the area picks nothing.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, cBlend.CornerCentre(1));
    EXPECT_EQ(cEdits.count() + cChanged.count(), 0);

    // The top left pixel also belongs to the first swatch, yet a press there picks. Both steps are
    // 0, so the colour is exactly that of corner 1.
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, r.topLeft());
    ASSERT_EQ(cEdits.count(), 1);
    ExpectBlended(BlendEmitted(cEdits, 0), Qt::black);

    const QPoint cInside = r.topLeft() + QPoint(40, 30);
    MoveWithButton(&w, cInside);
    ASSERT_EQ(cEdits.count(), 2);
    // Step 30 of 73 down gives (0, 0, 104) on the left and (151, 104, 0) on the right; step 40 of
    // 103 across gives (58, 40, 64).
    ExpectBlended(BlendEmitted(cEdits, 1), Expected(w, cInside));
    const QImage cMarked = cBlend.Picture();
    // The marker around the picked point has a black and a white part, so the pixels beside the
    // point show the marker and not the blend.
    EXPECT_EQ(QColor(cMarked.pixel(cInside + QPoint(-2, 0))), QColor(Qt::black));
    EXPECT_EQ(QColor(cMarked.pixel(cInside + QPoint(1, 1))), QColor(Qt::white));

    // Past the top-right corner the area's top-right pixel is picked.
    MoveWithButton(&w, QPoint(w.width() + 50, -40));
    ASSERT_EQ(cEdits.count(), 3);
    // x and y are limited separately, to the right edge and to the top. The pixel is step 102 of
    // 103 and so has red 252, not the full 255 of the corner.
    ExpectBlended(BlendEmitted(cEdits, 2), Expected(w, r.topRight()));
    // The release picks once more at its own position, here limited to the bottom left pixel, and
    // reports through colorChanged without another interactiveEdit.
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(-30, w.height() + 30));
    ASSERT_EQ(cChanged.count(), 1);
    ExpectBlended(BlendEmitted(cChanged, 0), Expected(w, r.bottomLeft()));
    EXPECT_EQ(cEdits.count(), 3);
}

TEST(QorvtColorBlendWidget, RightClickTakesTheNewColourSilently)
{
    BlendWidget cBlend;
    QorvtColorBlendWidget &w = cBlend.m_cWidget;
    QSignalSpy cEdits(&w, &QorvtColorBlendWidget::interactiveEdit);
    QSignalSpy cChanged(&w, &QorvtColorBlendWidget::colorChanged);
    // Sets the colour that a right click puts into a corner; it changes no corner by itself.
    w.newColor(QorvtColor(Qt::white));
    QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, cBlend.CornerCentre(2));
    EXPECT_EQ(w.corner(2).toQColor(), QColor(Qt::white));
    const QImage cPicture = cBlend.Picture();
    EXPECT_EQ(QColor(cPicture.pixel(cBlend.CornerCentre(2))), QColor(Qt::white));
    const QPoint cNearTopRight = w.blendRect().topRight() + QPoint(-3, 3);
    EXPECT_EQ(QColor(cPicture.pixel(cNearTopRight)), Expected(w, cNearTopRight));
    // With the old red corner the green here would be 9, with the white one it is 245. The limit
    // therefore tells a rebuilt blend from a stale one.
    EXPECT_GT(QColor(cPicture.pixel(cNearTopRight)).green(), 200) << "the blend was rebuilt";
    EXPECT_EQ(cEdits.count() + cChanged.count(), 0);
    // A right click beside the corners changes nothing.
    QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, w.blendRect().center());
    EXPECT_EQ(w.corner(1).toQColor(), QColor(Qt::black));
}

TEST(QorvtColorBlendWidget, MiddleClickTakesTheGrabbedColourAndEscapeKeepsTheCorner)
{
    BlendWidget cBlend;
    QorvtColorBlendWidget &w = cBlend.m_cWidget;
    QColor cGrabbed(40, 200, 90);
    int iGrabs = 0;
    // The grab runs over the application's main window.
    QWidget cMainWindow;
    kalvex::detail::SetMainWindow(&cMainWindow);
    // The presenter decides what happens to a grab widget once it is made. This one sends it an
    // Escape at once, so no user is needed. The earlier presenter is kept so that it can be put
    // back.
    auto fPrevious = QtavrinColorGrabWidget::SetPresenter([&](QtavrinColorGrabWidget &cGrab) {
        ++iGrabs;
        QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&cGrab, &cEscape);
    });
    QTest::mouseClick(&w, Qt::MiddleButton, Qt::NoModifier, cBlend.CornerCentre(3));
    EXPECT_EQ(iGrabs, 1);
    EXPECT_EQ(w.corner(3).toQColor(), QColor(Qt::blue));

    // A release over a window of a known colour at the screen's origin.
    QWidget cSample(nullptr, Qt::FramelessWindowHint);
    cSample.setAutoFillBackground(true);
    cSample.setPalette(QPalette(cGrabbed));
    cSample.setGeometry(0, 0, 40, 40);
    cSample.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cSample));
    // The returned presenter is dropped here because it is the Escape one from above; the one to
    // restore is already in fPrevious.
    QtavrinColorGrabWidget::SetPresenter([&](QtavrinColorGrabWidget &cGrab) {
        ++iGrabs;
        QMouseEvent cRelease(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                             Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&cGrab, &cRelease);
    });
    QTest::mouseClick(&w, Qt::MiddleButton, Qt::NoModifier, cBlend.CornerCentre(3));
    // The presenter and the main window are shared by the whole process, and both refer to locals
    // of this test. They have to be reset before those go out of scope.
    QtavrinColorGrabWidget::SetPresenter(fPrevious);
    kalvex::detail::SetMainWindow(nullptr);
    EXPECT_EQ(iGrabs, 2);
    EXPECT_EQ(w.corner(3).toQColor(), cGrabbed);
    EXPECT_EQ(QColor(cBlend.Picture().pixel(cBlend.CornerCentre(3))), cGrabbed);
}

TEST(QorvtColorBlendWidget, CornersAreDraggedWithTheirColour)
{
    BlendWidget cBlend;
    QorvtColorBlendWidget &w = cBlend.m_cWidget;
    kalvex::test::ColourDragRecorder cRecorder;

    // A drag in the blend area picks; it is no colour drag.
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, w.blendRect().center());
    MoveWithButton(&w, w.blendRect().center() + QPoint(30, 0));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, w.blendRect().center() + QPoint(30, 0));
    EXPECT_TRUE(cRecorder.m_aDrags.empty());

    const QPoint cFrom = cBlend.CornerCentre(2);
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, cFrom);
    // Exactly the start distance is not enough; the drag begins one pixel further on.
    MoveWithButton(&w, cFrom + QPoint(0, QApplication::startDragDistance()));
    EXPECT_TRUE(cRecorder.m_aDrags.empty()) << "not yet beyond the start distance";
    MoveWithButton(&w, cFrom + QPoint(0, QApplication::startDragDistance() + 1));
    ASSERT_EQ(cRecorder.m_aDrags.size(), 1u);
    const auto &cDrag = cRecorder.m_aDrags[0];
    EXPECT_EQ(cDrag.cColour, QColor(Qt::red));
    // The picture has the size of a swatch at width 120.
    ASSERT_EQ(cDrag.cPicture.size(), QSize(7, 7));
    EXPECT_EQ(QColor(cDrag.cPicture.pixel(0, 0)), QColor(Qt::black));
    // The black frame has its right side at x 5 and not at 6, so the last column and row keep the
    // fill colour, as pixel (6, 6) shows.
    EXPECT_EQ(QColor(cDrag.cPicture.pixel(5, 3)), QColor(Qt::black));
    EXPECT_EQ(QColor(cDrag.cPicture.pixel(3, 3)), QColor(Qt::red));
    EXPECT_EQ(QColor(cDrag.cPicture.pixel(6, 6)), QColor(Qt::red));
    MoveWithButton(&w, cFrom + QPoint(0, 20));
    EXPECT_EQ(cRecorder.m_aDrags.size(), 1u) << "one drag per press";
}

TEST(QorvtColorBlendWidget, DropsSetACornerOrAllOfThem)
{
    BlendWidget cBlend;
    QorvtColorBlendWidget &w = cBlend.m_cWidget;
    QSignalSpy cChanged(&w, &QorvtColorBlendWidget::colorChanged);
    const QColor cYellow(250, 220, 10);

    EXPECT_TRUE(kalvex::test::DropOn(w, cBlend.CornerCentre(4), *kalvex::test::ColourData(cYellow)));
    EXPECT_EQ(w.corner(4).toQColor(), cYellow);
    EXPECT_EQ(w.corner(1).toQColor(), QColor(Qt::black));

    QMimeData cText;
    // The text is a valid colour name, but the data holds plain text and no colour, so the drop is
    // refused and the corners stay.
    cText.setText(QStringLiteral("red"));
    EXPECT_FALSE(kalvex::test::DropOn(w, w.blendRect().center(), cText));
    EXPECT_EQ(w.corner(1).toQColor(), QColor(Qt::black));

    const QColor cFlat(30, 60, 90);
    // The blend area belongs to no single corner, so a drop there gives the colour to all four.
    EXPECT_TRUE(kalvex::test::DropOn(w, w.blendRect().center(), *kalvex::test::ColourData(cFlat)));
    const QImage cPicture = cBlend.Picture();
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(w.corner(k).toQColor(), cFlat) << k;
    // Between equal corners the differences are 0, so truncation has no effect and the area shows
    // the colour exactly.
    for (const QPoint &cAt : {w.blendRect().topLeft() + QPoint(3, 3), w.blendRect().center(),
                              w.blendRect().bottomRight() - QPoint(3, 3)})
        EXPECT_EQ(QColor(cPicture.pixel(cAt)), cFlat);
    // Setting corners by a drop is silent, like a right click: colorChanged reports picked
    // colours.
    EXPECT_EQ(cChanged.count(), 0);
}
