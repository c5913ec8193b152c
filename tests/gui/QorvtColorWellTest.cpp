// The colour well of 16 × 16 cells at 250 × 250 (cells 15 × 15): keys, clicks, right-click
// storing, drags and drops of colours, right-to-left columns, positions outside the grid of
// cells, and the frames of the selected and the current cell.
#include "gui/brushes/colour/QorvtColorWell.h"

#include "ColourDragProbe.h"
#include "GuiApplication.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using kalvex::test::ColourData;
using kalvex::test::ColourDragRecorder;
using kalvex::test::DropOn;

namespace {

/// A 16 × 16 well over its own 256 grey colours, painted once at 250 × 250.
struct Well
{
    Well()
    {
        // Cell i holds grey i, so a colour tells its cell: row 6, column 6 is index 6 * 16 + 6 =
        // 102 and has the grey 102.
        for (int i = 0; i < 256; ++i)
            m_aColours[i] = QorvtColor(float(i) / 255.f, float(i) / 255.f, float(i) / 255.f, 1.f);
        // A widget that is not shown holds its resize event back, and render() delivers it.
        // Painting once here means that the tests' mouse and key events meet a well of the final
        // size.
        m_cWell.resize(250, 250);
        Picture();
    }
    QImage Picture()
    {
        QImage cImage(m_cWell.size(), QImage::Format_ARGB32);
        m_cWell.render(&cImage);
        return cImage;
    }
    /// The centre of a cell (left to right).
    static QPoint Centre(int iRow, int iColumn) { return QPoint(iColumn * 15 + 7, iRow * 15 + 7); }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // application must exist before the well, a widget, is constructed. The comma expression calls
    // GuiApplication() and yields true.
    bool m_bApplication = (kalvex::test::GuiApplication(), true);
    std::array<QorvtColor, 256> m_aColours;
    // The well works on the caller's array through this pointer: drops and right clicks show up in
    // m_aColours. The array is declared before the well and therefore outlives it.
    QorvtColorWell m_cWell{nullptr, 16, 16, m_aColours.data()};
};

// The pair is row first, then column, the reverse of the x, y order of a QPoint.
std::pair<int, int> Current(const QorvtWellArray &w)
{
    return {w.currentRow(), w.currentColumn()};
}

} // namespace

TEST(QorvtColorWell, KeysMoveTheCurrentCellAndSelectIt)
{
    Well c;
    QorvtColorWell &w = c.m_cWell;
    // The selected and the current cell are separate states: nothing is selected at first, shown
    // as -1, while the current cell already stands at (0, 0).
    EXPECT_EQ(w.property("selectedRow").toInt(), -1);
    EXPECT_EQ(w.property("selectedColumn").toInt(), -1);
    EXPECT_EQ(Current(w), std::pair(0, 0));
    // 250 / 16 is 15 with a remainder of 10, so a strip of ten pixels stays free at the right and
    // at the bottom.
    EXPECT_EQ(w.cellSize(), QSize(15, 15));
    EXPECT_EQ(w.sizeHint(), QSize(250, 250));
    QSignalSpy cSelected(&w, &QorvtWellArray::selected);

    struct Case
    {
        Qt::Key eKey;
        std::pair<int, int> cCurrent;
        bool bAccepted;
        int iSelections;
    };
    // The rows build on each other: each key acts on the cell left by the row before, and the
    // selections add up. Return and Enter select but leave the event unaccepted, so a parent can
    // still react to it; Space selects and accepts. A key without a meaning changes nothing.
    const Case aCases[] = {
        {Qt::Key_Left, {0, 0}, true, 0}, {Qt::Key_Up, {0, 0}, true, 0},      {Qt::Key_Right, {0, 1}, true, 0},
        {Qt::Key_Down, {1, 1}, true, 0}, {Qt::Key_Return, {1, 1}, false, 1}, {Qt::Key_Enter, {1, 1}, false, 2},
        {Qt::Key_Space, {1, 1}, true, 3}, {Qt::Key_A, {1, 1}, false, 3},
    };
    for (const Case &k : aCases)
    {
        QKeyEvent cEvent(QEvent::KeyPress, k.eKey, Qt::NoModifier);
        QApplication::sendEvent(&w, &cEvent);
        EXPECT_EQ(Current(w), k.cCurrent) << k.eKey;
        EXPECT_EQ(cEvent.isAccepted(), k.bAccepted) << k.eKey;
        EXPECT_EQ(cSelected.count(), k.iSelections) << k.eKey;
    }
    EXPECT_EQ(cSelected.last(), (QList<QVariant>{1, 1}));
    EXPECT_EQ(w.selectedRow(), 1);

    // The far edges stop the arrows too.
    w.setCurrent(15, 15);
    for (Qt::Key eKey : {Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(&w, eKey);
    EXPECT_EQ(Current(w), std::pair(15, 15));
}

TEST(QorvtColorWell, ClicksSelectAndRightClicksStore)
{
    Well c;
    QorvtColorWell &w = c.m_cWell;
    QSignalSpy cSelected(&w, &QorvtWellArray::selected);
    // A second click on the selected cell emits selected() again, so a receiver can apply the same
    // colour twice.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, Well::Centre(2, 3));
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, Well::Centre(2, 3));
    ASSERT_EQ(cSelected.count(), 2) << "the same cell again";
    EXPECT_EQ(cSelected.at(1), (QList<QVariant>{2, 3}));

    // The right click writes assignColor to index 4 * 16 + 5 = 69 and emits no selected().
    w.assignColor = QorvtColor(1.f, 0.f, 0.f, 1.f);
    QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, Well::Centre(4, 5));
    EXPECT_EQ(c.m_aColours[4 * 16 + 5].toQColor(), QColor(Qt::red));
    EXPECT_EQ(cSelected.count(), 2);
    // A right press moved beyond the drag distance stores nothing.
    w.assignColor = QorvtColor(0.f, 0.f, 1.f, 1.f);
    QTest::mousePress(&w, Qt::RightButton, Qt::NoModifier, Well::Centre(6, 6));
    QTest::mouseMove(&w, Well::Centre(6, 6) + QPoint(QApplication::startDragDistance() + 1, 0));
    // The release is back on the pressed cell, so its position alone would look like a click. The
    // well has to remember that the pointer went too far in between.
    QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, Well::Centre(6, 6));
    EXPECT_EQ(c.m_aColours[6 * 16 + 6].toQColor(), QColor(102, 102, 102));
}

TEST(QorvtColorWell, LeftDragsCarryThePressedColour)
{
    Well c;
    QorvtColorWell &w = c.m_cWell;
    // The recorder has to exist before the move that starts the drag.
    ColourDragRecorder cDrags;
    QSignalSpy cSelected(&w, &QorvtWellArray::selected);
    // The spy already listens, so this call accounts for the one selected() counted at the end.
    w.setSelected(1, 1);
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, Well::Centre(0, 5));
    EXPECT_EQ(Current(w), std::pair(0, 5));
    // With the usual drag distance of 10 the pointer goes from y = 7 to 18, which is in row 1. The
    // drag must still carry the colour of the pressed cell, index 5.
    QTest::mouseMove(&w, Well::Centre(0, 5) + QPoint(0, QApplication::startDragDistance() + 1));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, Well::Centre(0, 5));
    ASSERT_EQ(cDrags.m_aDrags.size(), 1u);
    EXPECT_EQ(cDrags.m_aDrags[0].cColour, c.m_aColours[5].toQColor());
    const QImage &cPixmap = cDrags.m_aDrags[0].cPicture;
    // The drag picture has the size of one cell: a black edge around the dragged colour.
    EXPECT_EQ(cPixmap.size(), QSize(15, 15));
    EXPECT_EQ(QColor(cPixmap.pixel(0, 7)), QColor(Qt::black));
    EXPECT_EQ(QColor(cPixmap.pixel(7, 7)), c.m_aColours[5].toQColor());
    EXPECT_EQ(Current(w), std::pair(1, 1)) << "back on the cell selected before";
    EXPECT_EQ(cSelected.count(), 1) << "the drag selects nothing";
}

TEST(QorvtColorWell, DropsStoreColoursAndDragsMoveTheCurrentCell)
{
    Well c;
    QorvtColorWell &w = c.m_cWell;
    QSignalSpy cSelected(&w, &QorvtWellArray::selected);
    // The drop replaces index 3 * 16 + 2 = 50 without selecting it. The temporary colour data
    // lives until the end of the full expression, which is long enough for the whole drop.
    EXPECT_TRUE(DropOn(w, Well::Centre(3, 2), *ColourData(QColor(0, 255, 0))));
    EXPECT_EQ(c.m_aColours[3 * 16 + 2].toQColor(), QColor(0, 255, 0));
    EXPECT_EQ(cSelected.count(), 0);

    QMimeData cText;
    // The text is a colour's name, but plain text is no colour data: the drop is refused and index
    // 51 keeps its grey.
    cText.setText(QStringLiteral("red"));
    EXPECT_FALSE(DropOn(w, Well::Centre(3, 3), cText));
    EXPECT_EQ(c.m_aColours[3 * 16 + 3].toQColor(), QColor(51, 51, 51));

    // Drag events keep only a raw pointer to their data, so the owner must live on past the last
    // of them.
    const auto pData = ColourData(Qt::blue);
    QDragEnterEvent cEnter(Well::Centre(7, 7), Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &cEnter);
    QDragMoveEvent cMove(Well::Centre(7, 8), Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &cMove);
    EXPECT_TRUE(cMove.isAccepted());
    EXPECT_EQ(Current(w), std::pair(7, 8));

    // Leaving with the focus gives it to the parent.
    QWidget cParent;
    // Declared after its parent and so destroyed first; otherwise the parent would delete a child
    // that lives on the stack. A 2 × 2 well reads just the first four colours.
    QorvtColorWell cInner(&cParent, 2, 2, c.m_aColours.data());
    cParent.setFocusPolicy(Qt::StrongFocus);
    cParent.show();
    cParent.activateWindow();
    // hasFocus() can only be true in the active window, so the test stops here if the window does
    // not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cParent));
    cInner.setFocus();
    ASSERT_TRUE(cInner.hasFocus());
    QDragEnterEvent cInnerEnter(QPoint(1, 1), Qt::CopyAction, pData.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cInner, &cInnerEnter);
    QDragLeaveEvent cLeave;
    QApplication::sendEvent(&cInner, &cLeave);
    EXPECT_TRUE(cParent.hasFocus());
}

TEST(QorvtColorWell, PositionsOutsideTheGridTouchNoColour)
{
    Well c;
    QorvtColorWell &w = c.m_cWell;
    const std::array<QorvtColor, 256> aBefore = c.m_aColours;
    ColourDragRecorder cDrags;
    QSignalSpy cSelected(&w, &QorvtWellArray::selected);
    w.assignColor = QorvtColor(1.f, 0.f, 0.f, 1.f);
    // The strip right of and below the cells (240..249) and a place left of and above the well.
    for (QPoint cAt : {QPoint(245, 100), QPoint(100, 245), QPoint(249, 249), QPoint(-3, -3)})
    {
        for (Qt::MouseButton eButton : {Qt::LeftButton, Qt::RightButton})
        {
            QTest::mousePress(&w, eButton, Qt::NoModifier, cAt);
            // From (100, 245) this move ends at (100, 225), inside row 15. A press that began
            // outside must start no drag even when the pointer then enters the cells.
            QTest::mouseMove(&w, cAt + QPoint(0, -20));
            QTest::mouseRelease(&w, eButton, Qt::NoModifier, cAt);
        }
        EXPECT_FALSE(DropOn(w, cAt, *ColourData(Qt::red)));
    }
    EXPECT_EQ(Current(w), std::pair(0, 0));
    EXPECT_EQ(cSelected.count(), 0);
    EXPECT_TRUE(cDrags.m_aDrags.empty());
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(c.m_aColours[i].toQColor(), aBefore[i].toQColor()) << i;
}

TEST(QorvtColorWell, RightToLeftMirrorsTheColumnsAndFramesShowTheCells)
{
    Well c;
    QorvtColorWell &w = c.m_cWell;
    w.setSelected(2, 3);
    w.setCurrent(5, 6);
    const QImage cLeftToRight = c.Picture();
    // The selected cell: a solid white frame on its edge, black one pixel inside.
    const QRect cSelected(3 * 15, 2 * 15, 15, 15);
    // QRect::right() is the last column inside, here 59, so the loop reads the 14 pixels 45..58
    // and leaves out the corner.
    for (int x = cSelected.left(); x < cSelected.right(); ++x)
        EXPECT_EQ(QColor(cLeftToRight.pixel(x, cSelected.top())), QColor(Qt::white)) << x;
    EXPECT_EQ(QColor(cLeftToRight.pixel(cSelected.left() + 1, cSelected.top() + 5)), QColor(Qt::black));
    // The current cell: dashed, so its top edge has white and non-white pixels.
    const QRect cCurrent(6 * 15, 5 * 15, 15, 15);
    int iWhite = 0;
    // Counts white among 14 pixels. The cell itself has the grey 5 * 16 + 6 = 86, so white comes
    // from the frame: a solid line would give 14 and no frame 0, hence the limits on both sides.
    for (int x = cCurrent.left(); x < cCurrent.right(); ++x)
        iWhite += QColor(cLeftToRight.pixel(x, cCurrent.top())) == QColor(Qt::white);
    EXPECT_GT(iWhite, 2);
    EXPECT_LT(iWhite, 14);
    EXPECT_EQ(QColor(cLeftToRight.pixel(cCurrent.left() + 1, cCurrent.top() + 5)), QColor(Qt::black));

    w.setLayoutDirection(Qt::RightToLeft);
    QSignalSpy cSelectedSpy(&w, &QorvtWellArray::selected);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    ASSERT_EQ(cSelectedSpy.count(), 1);
    EXPECT_EQ(cSelectedSpy.at(0), (QList<QVariant>{0, 15})) << "the leftmost cell is the last column";
    const QImage cRightToLeft = c.Picture();
    // Painting must mirror in the same way as the clicks: the rightmost cell, at x = 232, now
    // shows colour 0.
    EXPECT_EQ(QColor(cRightToLeft.pixel(15 * 15 + 7, 7)), c.m_aColours[0].toQColor());
}
