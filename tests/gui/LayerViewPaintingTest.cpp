// The layer view's own painting: the rounded channel blocks of the paint view, the tree lines
// and expanders of the branch area, and the drop indicator.
#include "gui/layers/LayerView.h"

#include "GuiApplication.h"
#include "IconFolder.h"
#include "LayerPageRows.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using namespace kalvex::test;

namespace {

// Window and base get clearly different colours, so one pixel tells which of the two filled it.
// The gray is the colour expected of the tree lines and the expander boxes.
const QColor s_cWindow(200, 0, 0);
const QColor s_cBase(255, 255, 255);
const QColor s_cGray(Qt::gray);

class LayerViewPaintingTest : public testing::Test
{
protected:
    std::unique_ptr<ProbeView> ShowView(LayerModel &cModel) { return ShowProbeView(cModel, s_cWindow, s_cBase); }

    // Comes before the rows because members are built in order, and the application has to exist
    // before any Qt object that relies on it.
    QApplication &m_cApplication = GuiApplication();
    LayerPageRows m_cRows;
};

} // namespace

TEST_F(LayerViewPaintingTest, RoundedTopPathRunsAlongTheBottomAndRoundsTheTopCorners)
{
    // The outline ends at x 40 and y 20, the outer edge of the rectangle. QRect::right() and
    // bottom() would give 39 and 19, which would leave the last pixel column and row unfilled. The
    // third point (40, 7) lies one radius below the top, where the right arc starts.
    const QPainterPath cPath = roundedTopPath(QRect(0, 0, 40, 20), 7);
    // Stops the test here if the path is too short, as the element reads below need valid indexes.
    ASSERT_GE(cPath.elementCount(), 6);
    EXPECT_TRUE(cPath.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(cPath.elementAt(0)), QPointF(0, 20));
    EXPECT_TRUE(cPath.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(cPath.elementAt(1)), QPointF(40, 20));
    EXPECT_TRUE(cPath.elementAt(2).isLineTo());
    EXPECT_EQ(QPointF(cPath.elementAt(2)), QPointF(40, 7));
    EXPECT_EQ(QPointF(cPath.elementAt(cPath.elementCount() - 1)), QPointF(0, 20)) << "closed";
    EXPECT_EQ(cPath.boundingRect(), QRectF(0, 0, 40, 20));
    // Inside the arcs of radius 7 and outside them, at both top corners.
    const struct
    {
        QPointF m_cPoint;
        bool m_bInside;
    } aProbes[] = {{{20, 10}, true}, {{7, 1}, true}, {{1, 7}, true}, {{33, 1}, true},
                   {{1.5, 1.5}, false}, {{38.5, 1.5}, false}, {{39, 19}, true}, {{1, 19}, true}};
    // The left arc's centre is (7, 7). Point (7, 1) is 6 away from it and so inside, while (1.5,
    // 1.5) is about 7.8 away and outside. The right arc mirrors this around (33, 7). The two
    // probes at y 19 show that the bottom corners stay square.
    for (const auto &cProbe : aProbes)
        EXPECT_EQ(cPath.contains(cProbe.m_cPoint), cProbe.m_bInside) << cProbe.m_cPoint.x() << "," << cProbe.m_cPoint.y();
}

TEST_F(LayerViewPaintingTest, PaintRowsFormOneRoundedBlockPerChannel)
{
    auto pView = ShowView(m_cRows.m_cPaint);
    // Left edge of the name column in viewport coordinates. Column 0 need not be the leftmost one
    // on screen, so the offset is asked for rather than taken as 0.
    const int L = pView->header()->sectionViewportPosition(0);
    const QImage cImage = pView->viewport()->grab().toImage();
    // Reads the one picture taken above, which does not follow later changes of the view.
    const auto Pixel = [&cImage](int x, int y) { return QColor(cImage.pixel(x, y)); };
    // Asks the view on each call, so the rectangles do follow a collapse.
    const auto Rect = [&pView](const QModelIndex &cIndex) { return pView->visualRect(cIndex); };

    // The channel's block starts 3 pixels down with rounded top corners.
    const QRect cColor = Rect(m_cRows.m_cColor);
    // Row offset 1 is still in the gap above the block, offset 4 is in the fill. The left pixel at
    // offset 3 is on the block's first line but is cut away by the corner.
    EXPECT_EQ(Pixel(L + 10, cColor.top() + 1), s_cBase);
    EXPECT_EQ(Pixel(L + 10, cColor.top() + 4), s_cWindow);
    EXPECT_EQ(Pixel(L, cColor.top() + 3), s_cBase) << "rounded corner";
    EXPECT_EQ(Pixel(L + 2, cColor.bottom()), s_cWindow);

    // Rows inside a block are filled up to their corners; the channel's last row rounds the
    // bottom: a mask-less last layer, or the last mask of an expanded last layer.
    const struct
    {
        QModelIndex m_cRow;
        bool m_bRoundedBottom;
    } aRows[] = {{m_cRows.m_cLayer, false}, {m_cRows.m_cMask2, false}, {m_cRows.m_cPlain, true},
                 {m_cRows.m_cGloss, false}, {m_cRows.m_cGlossMask, true}};
    for (const auto &cRow : aRows)
    {
        const QRect cRect = Rect(cRow.m_cRow);
        // QRect::bottom() is the last pixel line of the row itself, so the leftmost pixel there
        // shows the base colour just when the corner is rounded. The top line is checked for every
        // row, so that no gap opens between two rows of a block.
        EXPECT_EQ(Pixel(L, cRect.bottom()), cRow.m_bRoundedBottom ? s_cBase : s_cWindow)
            << cRow.m_cRow.data().toString().toStdString();
        EXPECT_EQ(Pixel(L, cRect.top()), s_cWindow) << cRow.m_cRow.data().toString().toStdString();
        EXPECT_EQ(Pixel(L + 2, cRect.center().y()), s_cWindow) << "branch area";
    }

    // A collapsed last layer rounds the block itself.
    pView->collapse(m_cRows.m_cGloss);
    // A new picture is needed after the collapse, and it is read directly because Pixel still
    // looks at the first one.
    const QImage cCollapsed = pView->viewport()->grab().toImage();
    EXPECT_EQ(QColor(cCollapsed.pixel(L, Rect(m_cRows.m_cGloss).bottom())), s_cBase);
}

TEST_F(LayerViewPaintingTest, TheSculptViewPaintsNoRowBackgrounds)
{
    auto pView = ShowView(m_cRows.m_cSculpt);
    const int L = pView->header()->sectionViewportPosition(0);
    const QImage cImage = pView->viewport()->grab().toImage();
    // A paint row would show the window colour this close to its top left corner.
    for (const QModelIndex &cRow : {m_cRows.m_cWrinkles, m_cRows.m_cBody})
        EXPECT_EQ(QColor(cImage.pixel(L + 1, pView->visualRect(cRow).top() + 2)), s_cBase);
}

TEST_F(LayerViewPaintingTest, BranchAreasDrawTreeLinesExpandersAndChannelTriangles)
{
    IconFolder cIcons;
    // Blue sets the channel's picture apart from the gray lines. At 8 × 8 in a 40 × 24 area it
    // covers x 16 to 23 and y 8 to 15, which is why (15, 11) has to stay blank.
    cIcons.Add(QStringLiteral("triOpen.png"), Qt::blue, 8, 8);
    ProbeView cPaint;
    cPaint.setModel(&m_cRows.m_cPaint);
    // A fixed indentation keeps the probe coordinates below independent of the style.
    cPaint.setIndentation(16);
    cPaint.expandAll(); // gives the channels the open triangle
    // Has to follow expandAll, which would otherwise put the triangle back on this channel.
    m_cRows.m_cPaint.setData(m_cRows.m_cSpecular, QString(), Qt::DecorationRole);
    ProbeView cSculpt;
    cSculpt.setModel(&m_cRows.m_cSculpt);
    cSculpt.setIndentation(16);

    // A branch area of 40 × 24: cx 19, cy 11; the paint view's half indentation e is 8.
    const auto Draw = [](ProbeView &cView, const QModelIndex &cIndex) {
        QImage cImage(40, 24, QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent makes each pixel that was not drawn on readable as Blank.
        cImage.fill(Qt::transparent);
        QPainter cPainter(&cImage);
        // Called directly with a rectangle at the origin, so the probes are plain offsets into the
        // branch area and scrolling or row positions play no part.
        cView.drawBranches(&cPainter, QRect(0, 0, 40, 24), cIndex);
        return cImage;
    };
    enum Mark
    {
        Blank,
        Gray,
        Blue
    };
    const struct
    {
        const char *m_pCase;
        ProbeView *m_pView;
        QModelIndex m_cRow;
        bool m_bCollapse;
        // Layer lines of the paint view run at x 11, that is 19 - 8, and those of the sculpt view
        // at 19. For a mask, x 3 (19 - 16) carries the line of the level above, gray just while
        // more layers follow. A line that stops halfway is gray at y 5 and blank at y 20. In the
        // expander, (24, 9) is blank for the minus and gray for the plus, and (25, 20) is the line
        // down to the masks, drawn when expanded.
        std::vector<std::tuple<int, int, Mark>> m_aProbes;
    } aCases[] = {
        {"channel: its picture centred, nothing else", &cPaint, m_cRows.m_cColor, false,
         {{16, 8, Blue}, {23, 15, Blue}, {15, 11, Blank}, {19, 0, Blank}, {30, 11, Blank}}},
        {"channel without picture", &cPaint, m_cRows.m_cSpecular, false, {{19, 11, Blank}, {11, 11, Blank}}},
        {"paint layer without masks", &cPaint, m_cRows.m_cPlain, false,
         {{11, 2, Gray}, {11, 8, Gray}, {11, 20, Blank}, {30, 11, Gray}, {19, 0, Blank}}},
        {"paint layer with masks, expanded", &cPaint, m_cRows.m_cLayer, false,
         {{11, 0, Gray}, {11, 23, Gray}, {15, 11, Gray}, {20, 8, Gray}, {28, 8, Gray}, {24, 6, Gray},
          {24, 14, Gray}, {24, 11, Gray}, {24, 9, Blank}, {25, 20, Gray}, {35, 11, Gray}}},
        {"paint layer with masks, collapsed", &cPaint, m_cRows.m_cGloss, true,
         {{11, 5, Gray}, {11, 20, Blank}, {24, 11, Gray}, {24, 9, Gray}, {24, 13, Gray}, {25, 20, Blank}}},
        {"mask of a layer that more layers follow", &cPaint, m_cRows.m_cMask1, false,
         {{16, 0, Gray}, {16, 23, Gray}, {30, 11, Gray}, {3, 20, Gray}, {11, 5, Blank}}},
        {"last mask of the channel's last layer", &cPaint, m_cRows.m_cGlossMask, false,
         {{16, 5, Gray}, {16, 20, Blank}, {30, 11, Gray}, {3, 20, Blank}}},
        {"sculpt layer: lines at the centre", &cSculpt, m_cRows.m_cWrinkles, false,
         {{19, 0, Gray}, {19, 23, Gray}, {30, 11, Gray}, {11, 5, Blank}}},
        {"last sculpt row", &cSculpt, m_cRows.m_cBody, false, {{19, 5, Gray}, {19, 20, Blank}, {30, 11, Gray}}},
    };
    for (const auto &cCase : aCases)
    {
        // The collapse lasts for the cases after it. The mask of that layer is drawn later under
        // its collapsed parent, which works because Draw does not need the row to be visible.
        if (cCase.m_bCollapse)
            cCase.m_pView->collapse(cCase.m_cRow);
        const QImage cImage = Draw(*cCase.m_pView, cCase.m_cRow);
        for (const auto &[x, y, eMark] : cCase.m_aProbes)
        {
            // fromRgba keeps the alpha value. The QColor constructor taking a QRgb would drop it
            // and turn an untouched pixel into opaque black.
            const QColor cPixel = QColor::fromRgba(cImage.pixel(x, y));
            const QColor cExpected = eMark == Gray ? s_cGray : eMark == Blue ? QColor(Qt::blue) : QColor(Qt::transparent);
            EXPECT_EQ(cPixel.rgba(), cExpected.rgba()) << cCase.m_pCase << " at " << x << "," << y;
        }
    }
}

TEST_F(LayerViewPaintingTest, TheDropIndicatorShowsOnlyDuringADrag)
{
    auto pView = ShowView(m_cRows.m_cPaint);
    const QColor cHighlight = QApplication::palette().color(QPalette::Highlight);
    pView->selectionModel()->select(m_cRows.m_cPlain, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The caller owns what mimeData returns. The events hold just the raw pointer, so the payload
    // has to outlive every Move.
    const std::unique_ptr<QMimeData> pPayload(m_cRows.m_cPaint.mimeData({m_cRows.m_cPlain}));
    // Sends the event straight to the view, without a real drag. The offset into the row picks the
    // kind of drop: 15 lands on the row, 2 lands above it.
    const auto Move = [&](const QModelIndex &cRow, int iDy) {
        const QRect cRect = pView->visualRect(cRow);
        QDragMoveEvent cEvent(QPoint(cRect.left() + 20, cRect.top() + iDy), Qt::MoveAction, pPayload.get(),
                              Qt::LeftButton, Qt::NoModifier);
        pView->dragMoveEvent(&cEvent);
        return cRect;
    };
    // Paints the indicator alone on white, so every other colour in the picture comes from it. The
    // image has the viewport's size, which lets row rectangles serve as pixel positions.
    const auto Paint = [&]() {
        QImage cImage(pView->viewport()->size(), QImage::Format_RGB32);
        cImage.fill(Qt::white);
        QPainter cPainter(&cImage);
        pView->paintDropIndicator(cPainter);
        return cImage;
    };

    // Onto a row: a translucent yellow box with an outline in the highlight colour.
    const QRect cGloss = Move(m_cRows.m_cGloss, 15);
    ASSERT_EQ(pView->dropIndicator(), cGloss);
    // The indicator's rectangle is already set at this point, so the blank picture shows that the
    // dragging state decides whether it is painted.
    EXPECT_EQ(Paint(), [&] { QImage c(pView->viewport()->size(), QImage::Format_RGB32); c.fill(Qt::white); return c; }())
        << "nothing outside a drag";
    pView->SetDragging(true);
    QImage cImage = Paint();
    // Translucent yellow over white lowers just the blue part: pure yellow at alpha 125 leaves 255
    // - 125 = 130.
    EXPECT_EQ(QColor(cImage.pixel(cGloss.center())), QColor(255, 255, 130));
    EXPECT_EQ(QColor(cImage.pixel(cGloss.center().x(), cGloss.top())), cHighlight);
    EXPECT_EQ(QColor(cImage.pixel(cGloss.left(), cGloss.center().y())), cHighlight);

    // Above a row: a 2-pixel line in the highlight colour along the row's top.
    Move(m_cRows.m_cGloss, 2);
    // Zero height is what tells a line between rows from a box around one.
    ASSERT_EQ(pView->dropIndicator().height(), 0);
    cImage = Paint();
    const int iMiddle = cGloss.center().x();
    // A 2-pixel line at the row's edge may fall on either side of it, so the test counts matches
    // in three neighbouring pixel rows and does not fix which two they are.
    const int iLinePixels = (QColor(cImage.pixel(iMiddle, cGloss.top() - 1)) == cHighlight) +
                            (QColor(cImage.pixel(iMiddle, cGloss.top())) == cHighlight) +
                            (QColor(cImage.pixel(iMiddle, cGloss.top() + 1)) == cHighlight);
    EXPECT_EQ(iLinePixels, 2);
    EXPECT_EQ(QColor(cImage.pixel(iMiddle, cGloss.top() + 5)), QColor(Qt::white));
    pView->SetDragging(false);
}
