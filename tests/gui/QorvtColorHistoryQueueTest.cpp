// The recent colours: recording with near duplicates moved up, the cells as painted, picking
// by click, drags out and drops in.
#include "gui/brushes/colour/QorvtColorHistoryQueue.h"

#include "ButtonMove.h"
#include "ColourDragProbe.h"
#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Red, green and blue are equal, so the red channel alone identifies a grey in the expected lists.
QorvtColor Grey(float fValue, float fAlpha = 1.0f)
{
    return QorvtColor(fValue, fValue, fValue, fAlpha);
}

/// The red channels, oldest first.
std::vector<float> Reds(const QorvtColorHistoryQueue &cQueue)
{
    std::vector<float> aReds;
    for (const QorvtColor &c : cQueue.colors())
        aReds.push_back(c.r);
    return aReds;
}

TEST(QorvtColorHistoryQueue, RecordingKeepsTheNewestAndMovesNearDuplicatesUp)
{
    // Qt needs a QApplication before the first widget is constructed, and the queues below are
    // widgets.
    kalvex::test::GuiApplication();
    struct Case
    {
        const char *m_pWhat;
        std::vector<QorvtColor> m_aRecorded;
        std::vector<float> m_aReds;
    };
    std::vector<QorvtColor> aThirteen;
    std::vector<float> aNewest;
    // Records 0, 0.05 and so on up to 0.6. The steps are far wider than the tolerance, so nothing
    // merges. Leaving i = 0 out of the expected list says that the thirteenth colour pushes the
    // oldest one out of a queue of twelve.
    for (int i = 0; i < 13; ++i)
    {
        aThirteen.push_back(Grey(float(i) / 20.0f));
        if (i > 0)
            aNewest.push_back(float(i) / 20.0f);
    }
    // A distance of 1/256 counts as a duplicate and 2/256 does not. In the third case 0.5 and 0.5
    // + 1.5/256 must first coexist. The last colour is 0.75/256 away from both of them, yet it
    // replaces just the older one.
    const float fNear = 1.0f / 256.0f;
    const Case aCases[] = {
        {"thirteen colours", aThirteen, aNewest},
        {"a near duplicate moves up", {Grey(0.5f), Grey(0.2f), Grey(0.5f + fNear)}, {0.2f, 0.5f + fNear}},
        {"only the oldest of two near duplicates goes",
         {Grey(0.5f), Grey(0.5f + 1.5f * fNear), Grey(0.2f), Grey(0.5f + 0.75f * fNear)},
         {0.5f + 1.5f * fNear, 0.2f, 0.5f + 0.75f * fNear}},
        {"alpha is not compared", {Grey(0.5f, 1.0f), Grey(0.5f, 0.0f)}, {0.5f}},
        {"just beyond the tolerance", {Grey(0.5f), Grey(0.5f + 2 * fNear)}, {0.5f, 0.5f + 2 * fNear}},
    };
    for (const Case &cCase : aCases)
    {
        QorvtColorHistoryQueue cQueue;
        for (const QorvtColor &c : cCase.m_aRecorded)
            cQueue.acceptColor(c);
        EXPECT_EQ(Reds(cQueue), cCase.m_aReds) << cCase.m_pWhat;
    }
}

/// A queue of 240 by 20 pixels: twelve cells of 19 pixels (the contents' right is 239).
class ShownHistoryQueue : public ::testing::Test
{
protected:
    // The window has to be exposed before pixels and mouse positions mean anything. The check is
    // an EXPECT because gtest's ASSERT macros cannot be used in a constructor.
    ShownHistoryQueue()
    {
        m_cQueue.resize(240, 20);
        m_cQueue.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cQueue));
    }
    QImage Picture() { return m_cQueue.grab().toImage(); }
    /// The middle of cell n from the left.
    static QPoint Cell(int n) { return QPoint(19 * n + 9, 10); }

    // Declared before the queue, so the application exists when the widget is constructed and the
    // widget is destroyed first.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtColorHistoryQueue m_cQueue;
};

TEST_F(ShownHistoryQueue, EntriesNewestLeftThenCrossedWhiteCells)
{
    const QColor aColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (const QColor &cColour : aColours)
        m_cQueue.acceptColor(QorvtColor(cColour));
    const QImage cPicture = Picture();
    // The colours were recorded from red to cyan and the newest sits leftmost, so cell 0 shows
    // aColours[4], cyan, and cell 4 shows red.
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(QColor(cPicture.pixel(Cell(n) + QPoint(0, 4))), aColours[4 - n]) << n;
    for (int n = 5; n < 12; ++n)
    {
        // Two probes tell an empty cell from a white entry: one beside the strokes of the cross
        // must be white, one just above the centre must be black.
        const QPoint cCentre = Cell(n);
        EXPECT_EQ(QColor(cPicture.pixel(cCentre + QPoint(4, -2))), QColor(Qt::white)) << n;
        EXPECT_EQ(QColor(cPicture.pixel(cCentre + QPoint(0, -1))), QColor(Qt::black)) << "the cross of cell " << n;
    }
}

TEST_F(ShownHistoryQueue, ClicksPickEntriesDragsCarryThemAndDropsAreRecorded)
{
    m_cQueue.acceptColor(QorvtColor(QColor(Qt::red)));
    m_cQueue.acceptColor(QorvtColor(QColor(Qt::blue)));
    // Created after the two recordings, so the counts below come from mouse actions and the drop
    // alone.
    QSignalSpy cPicked(&m_cQueue, &QorvtColorHistoryQueue::colorChanged);
    QTest::mouseClick(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(1));
    ASSERT_EQ(cPicked.size(), 1);
    EXPECT_EQ(cPicked[0][0].value<QorvtColor>().toQColor(), QColor(Qt::red)) << "the older entry, second from the left";
    QTest::mouseClick(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(5));
    // The press hits a filled cell, but the release at x = 400 is outside the 240 pixel widget and
    // must cancel the pick.
    QTest::mousePress(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(0));
    QTest::mouseRelease(&m_cQueue, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    EXPECT_EQ(cPicked.size(), 1) << "an empty cell and a release outside pick nothing";

    kalvex::test::ColourDragRecorder cDrags;
    QTest::mousePress(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(0));
    kalvex::test::MoveWithButton(&m_cQueue, Cell(0) + QPoint(QApplication::startDragDistance() + 1, 0));
    ASSERT_EQ(cDrags.m_aDrags.size(), 1u);
    EXPECT_EQ(cDrags.m_aDrags[0].cColour, QColor(Qt::blue));
    EXPECT_EQ(cDrags.m_aDrags[0].cPicture.size(), QSize(19, 19));
    // This release ends the drag over the cell where it began. The count of one checked at the end
    // also proves that it was not taken for a click.
    QTest::mouseRelease(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(0));

    // The colour lands on an empty cell in the middle, yet it is appended as the newest entry: the
    // drop position does not matter.
    EXPECT_TRUE(kalvex::test::DropOn(m_cQueue, Cell(3), *kalvex::test::ColourData(Qt::green)));
    ASSERT_EQ(m_cQueue.colors().size(), 3);
    EXPECT_EQ(m_cQueue.colors().last().toQColor(), QColor(Qt::green));

    // Disabling picking has to stop both ways out of the queue, so a click and a drag are tried
    // and both earlier counts must stand.
    m_cQueue.setPickingEnabled(false);
    QTest::mouseClick(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(0));
    QTest::mousePress(&m_cQueue, Qt::LeftButton, Qt::NoModifier, Cell(0));
    kalvex::test::MoveWithButton(&m_cQueue, Cell(0) + QPoint(20, 0));
    EXPECT_EQ(cPicked.size(), 1);
    EXPECT_EQ(cDrags.m_aDrags.size(), 1u);
}

} // namespace
