// The fixed colour cells: what a click picks in either layout, the painted split cells, drags
// and the picking switch.
#include "gui/brushes/colour/QorvtPrimaryColors.h"

#include "ButtonMove.h"
#include "ColourDragProbe.h"
#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

/// Two rows at 140 by 28: cells of 23 by 13. One row at 240 by 20: cells of 19 by 19.
class PrimaryColors : public ::testing::Test
{
protected:
    // Lays the same widget out afresh, so one test can switch layouts between clicks. The cell
    // size is known only after the paint at the end, so a click sent before that would be matched
    // against old cells.
    void Show(bool bTwoRows)
    {
        m_cCells.setTwoRowLayout(bTwoRows);
        m_cCells.resize(bTwoRows ? QSize(140, 28) : QSize(240, 20));
        m_cCells.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cCells));
        m_cCells.grab(); // the cell size comes from a paint
    }
    // Gives an invalid colour unless the click emitted exactly one signal, so a missing pick and a
    // doubled one both fail. An invalid QColor does not equal black, which keeps "nothing picked"
    // apart from the black cell.
    QColor Clicked(QPoint cAt)
    {
        QSignalSpy cPicked(&m_cCells, &QorvtPrimaryColors::colorChanged);
        QTest::mouseClick(&m_cCells, Qt::LeftButton, Qt::NoModifier, cAt);
        return cPicked.size() == 1 ? cPicked[0][0].value<QorvtColor>().toQColor() : QColor();
    }
    static QColor Grey(float f) { return QorvtColor(f, f, f, 1.0f).toQColor(); }

    // Declared before the cells because members are built in this order and a QWidget needs the
    // application to exist.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtPrimaryColors m_cCells;
};

TEST_F(PrimaryColors, ClicksPickTheCellsColourInEitherLayout)
{
    struct Case
    {
        bool m_bTwoRows;
        QPoint m_cAt;
        QColor m_cColour;
    };
    // A cell is found by dividing by its size: in one row 119 / 19 gives index 6, white, and 205 /
    // 19 gives 10, a split cell whose right half is the darker grey. In two rows 34 is still the
    // left half of the cell that starts at 23, and 40 is the right half.
    const Case aCases[] = {
        {true, {5, 5}, Qt::red},        {true, {97, 5}, Qt::blue},     {true, {117, 5}, Qt::magenta},
        {true, {135, 5}, Qt::magenta},  {true, {5, 20}, Qt::white},    {true, {34, 20}, Grey(0.89f)},
        {true, {40, 20}, Grey(0.78f)},  {true, {95, 20}, Grey(0.231f)}, {true, {110, 20}, Grey(0.122f)},
        {true, {120, 20}, Qt::black},   {false, {5, 5}, Qt::red},      {false, {119, 5}, Qt::white},
        {false, {135, 5}, Grey(0.89f)}, {false, {150, 5}, Grey(0.78f)}, {false, {192, 5}, Grey(0.231f)},
        {false, {205, 5}, Grey(0.122f)}, {false, {214, 5}, Qt::black},
    };
    for (const Case &cCase : aCases)
    {
        Show(cCase.m_bTwoRows);
        EXPECT_EQ(Clicked(cCase.m_cAt), cCase.m_cColour) << cCase.m_bTwoRows << " " << cCase.m_cAt.x() << ","
                                                          << cCase.m_cAt.y();
    }
    // The widget still has the one-row layout of the last case, 240 wide, so x = 300 lies outside
    // it.
    QSignalSpy cPicked(&m_cCells, &QorvtPrimaryColors::colorChanged);
    QTest::mousePress(&m_cCells, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&m_cCells, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    EXPECT_EQ(cPicked.size(), 0) << "a release outside";
}

TEST_F(PrimaryColors, SplitCellsShowTheirTwoGreysAndDragsCarryTheCellsColour)
{
    Show(true);
    const QImage cPicture = m_cCells.grab().toImage();
    EXPECT_EQ(cPicture.pixel(27, 20), Grey(0.89f).rgb());
    EXPECT_EQ(cPicture.pixel(40, 20), Grey(0.78f).rgb());
    // Only the painting has this line: a click at the same point picks the left grey.
    EXPECT_EQ(QColor(cPicture.pixel(34, 20)), QColor(Qt::black)) << "the line at the middle";

    kalvex::test::ColourDragRecorder cDrags;
    QTest::mousePress(&m_cCells, Qt::LeftButton, Qt::NoModifier, QPoint(97, 5));
    // One pixel beyond the platform's drag distance, so the move counts as a drag whatever that
    // setting is.
    kalvex::test::MoveWithButton(&m_cCells, QPoint(97 + QApplication::startDragDistance() + 1, 5));
    QTest::mouseRelease(&m_cCells, Qt::LeftButton, Qt::NoModifier, QPoint(97, 5));
    ASSERT_EQ(cDrags.m_aDrags.size(), 1u);
    EXPECT_EQ(cDrags.m_aDrags[0].cColour, QColor(Qt::blue));
    EXPECT_EQ(cDrags.m_aDrags[0].cPicture.size(), QSize(23, 13));

    m_cCells.setPickingEnabled(false);
    EXPECT_EQ(Clicked(QPoint(5, 5)), QColor());
    QTest::mousePress(&m_cCells, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    kalvex::test::MoveWithButton(&m_cCells, QPoint(40, 5));
    // The count is still that of the blue drag, so the press and move added none.
    EXPECT_EQ(cDrags.m_aDrags.size(), 1u);
}

} // namespace
