// The swatch: its square with the initial third, the click back to the initial colour, drops
// reported but not shown, and drags of either colour.
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"

#include "ButtonMove.h"
#include "ColourDragProbe.h"
#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using kalvex::test::MoveWithButton;

/// A 30 by 60 swatch: its square is 29 pixels from (0, 15); the initial third is rows 34 to 43.
class Swatch
{
public:
    // Shown and exposed before use, so that the swatch is painted and hit at its final size.
    Swatch()
    {
        m_cSwatch.resize(30, 60);
        m_cSwatch.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cSwatch));
    }

    /// The colour of each row in the square's middle column.
    std::vector<QColor> Column()
    {
        const QImage cPicture = m_cSwatch.grab().toImage();
        std::vector<QColor> aRows;
        // Column 14 is the middle of a square 29 pixels wide. The rows start at the top of the
        // widget, so indices equal widget coordinates and include the area outside the square.
        for (int y = 0; y < cPicture.height(); ++y)
            aRows.push_back(QColor(cPicture.pixel(14, y)));
        return aRows;
    }

    // Precedes the swatch because members are constructed in order and a widget needs the
    // application.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtColorPickerSwatch m_cSwatch;
};

QColor SwatchEmitted(const QSignalSpy &cSpy, int i)
{
    return cSpy.at(i).at(0).value<QorvtColor>().toQColor();
}

} // namespace

TEST(QorvtColorPickerSwatch, ShowsTheNewColourOverTheInitialThird)
{
    Swatch cSwatch;
    QSignalSpy cChanged(&cSwatch.m_cSwatch, &QorvtColorPickerSwatch::colorChanged);
    cSwatch.m_cSwatch.setInitialColor(QorvtColor(Qt::red));
    cSwatch.m_cSwatch.newColor(QorvtColor(Qt::blue));
    const std::vector<QColor> aRows = cSwatch.Column();
    // The square covers rows 15 to 43 plus the closing outline at 44. Inside, the new colour takes
    // 18 rows, 16 to 33, and the initial colour the 10 rows from 34 to 43.
    EXPECT_EQ(aRows[15], QColor(Qt::black));
    for (int y = 16; y <= 33; ++y)
        EXPECT_EQ(aRows[y], QColor(Qt::blue)) << y;
    for (int y = 34; y <= 43; ++y)
        EXPECT_EQ(aRows[y], QColor(Qt::red)) << y;
    EXPECT_EQ(aRows[44], QColor(Qt::black));
    EXPECT_NE(aRows[45], QColor(Qt::red));

    // The colour of an edit in progress is shown in the same place as a settled one.
    cSwatch.m_cSwatch.colorChanging(QorvtColor(Qt::green));
    EXPECT_EQ(cSwatch.Column()[20], QColor(Qt::green));
    EXPECT_EQ(cChanged.count(), 0) << "the slots never emit";
}

TEST(QorvtColorPickerSwatch, LeftClickOnTheInitialThirdAsksForTheInitialColour)
{
    Swatch cSwatch;
    QorvtColorPickerSwatch &w = cSwatch.m_cSwatch;
    w.setInitialColor(QorvtColor(Qt::red));
    w.newColor(QorvtColor(Qt::blue));
    // Called for its side effect: it paints the swatch with both colours before the clicks; the
    // returned rows are not needed.
    cSwatch.Column();
    QSignalSpy cChanged(&w, &QorvtColorPickerSwatch::colorChanged);

    // Neither half of the condition is enough alone: this is the left button on the new colour,
    // and the next line the right button on the initial one.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(14, 20));
    QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, QPoint(14, 40));
    EXPECT_EQ(cChanged.count(), 0);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(14, 40));
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(SwatchEmitted(cChanged, 0), QColor(Qt::red));
}

TEST(QorvtColorPickerSwatch, DroppedColourIsReportedAndShownOnlyWhenAnswered)
{
    Swatch cSwatch;
    QorvtColorPickerSwatch &w = cSwatch.m_cSwatch;
    // Setting the initial colour alone fills the upper part too, which is why row 20 is expected
    // to be blue further down.
    w.setInitialColor(QorvtColor(Qt::blue));
    QSignalSpy cChanged(&w, &QorvtColorPickerSwatch::colorChanged);
    const QColor cDropped(200, 100, 50);

    QMimeData cText;
    // The text names a colour, but plain text is no colour data, so the drop is refused and
    // nothing is emitted.
    cText.setText(QStringLiteral("red"));
    EXPECT_FALSE(kalvex::test::DropOn(w, QPoint(14, 20), cText));
    EXPECT_EQ(cChanged.count(), 0);

    EXPECT_TRUE(kalvex::test::DropOn(w, QPoint(14, 20), *kalvex::test::ColourData(cDropped)));
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(SwatchEmitted(cChanged, 0), cDropped);
    // A drop is just a request: the swatch goes on showing blue until newColor answers with the
    // dropped colour.
    EXPECT_EQ(cSwatch.Column()[20], QColor(Qt::blue));
    w.newColor(QorvtColor(cDropped));
    EXPECT_EQ(cSwatch.Column()[20], cDropped);
}

TEST(QorvtColorPickerSwatch, DragCarriesTheInitialColourFromTheBottomThird)
{
    Swatch cSwatch;
    QorvtColorPickerSwatch &w = cSwatch.m_cSwatch;
    w.setInitialColor(QorvtColor(Qt::red));
    w.newColor(QorvtColor(Qt::blue));
    kalvex::test::ColourDragRecorder cRecorder;
    const int iBeyond = QApplication::startDragDistance() + 1;

    struct Case
    {
        int y;
        QColor cColour;
    };
    // The split for drags follows the widget's height: 60 * 2 / 3 = 40, so y = 40 still carries
    // the new colour and 41 the initial one. The painted third starts at row 34, so the two limits
    // differ. Row 50 lies below the square and still starts a drag.
    for (const Case &cCase : {Case{20, Qt::blue}, Case{40, Qt::blue}, Case{41, Qt::red}, Case{50, Qt::red}})
    {
        cRecorder.m_aDrags.clear();
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(14, cCase.y));
        MoveWithButton(&w, QPoint(14 + iBeyond, cCase.y));
        // A second move with the button still down must not start another drag, hence exactly one
        // recorded drag per press.
        MoveWithButton(&w, QPoint(14 + 2 * iBeyond, cCase.y));
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(14 + 2 * iBeyond, cCase.y));
        ASSERT_EQ(cRecorder.m_aDrags.size(), 1u) << cCase.y;
        EXPECT_EQ(cRecorder.m_aDrags[0].cColour, cCase.cColour) << cCase.y;
        // 29 / 4 = 7 pixels, outlined in black.
        ASSERT_EQ(cRecorder.m_aDrags[0].cPicture.size(), QSize(7, 7));
        EXPECT_EQ(QColor(cRecorder.m_aDrags[0].cPicture.pixel(0, 3)), QColor(Qt::black));
        EXPECT_EQ(QColor(cRecorder.m_aDrags[0].cPicture.pixel(3, 3)), cCase.cColour);
    }

    // A right-button drag starts nothing.
    cRecorder.m_aDrags.clear();
    QTest::mousePress(&w, Qt::RightButton, Qt::NoModifier, QPoint(14, 20));
    // Far enough to start a drag with the left button, so the button is the reason that nothing is
    // recorded.
    MoveWithButton(&w, QPoint(14 + 2 * iBeyond, 20), Qt::RightButton);
    EXPECT_TRUE(cRecorder.m_aDrags.empty());
}
