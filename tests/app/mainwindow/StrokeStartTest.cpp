// The start of a drag as the user makes it with the pointer: a press, one far move and a
// release sculpt (or paint) the whole way from the press to the move, with stroke smoothing on
// and off; a click alone leaves one dab. What changed is read from the view's picture.
#include "PaintOnScreenFixture.h"

#include "BrushOperation.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kalvex::test {
namespace {

struct StartRow
{
    const char *m_pTray;
    const char *m_pTool;
    bool m_bSmoothing;
};

void PrintTo(const StartRow &c, std::ostream *pStream)
{
    *pStream << c.m_pTool << (c.m_bSmoothing ? " smoothed" : " unsmoothed");
}

const StartRow s_aRows[] = {
    {"SculptTools", "Sculpt", true},       {"SculptTools", "Sculpt", false},   {"SculptTools", "Wax", true},
    {"PaintTools", "Paint Brush", true},   {"PaintTools", "Paint Brush", false}, {"PaintTools", "Pencil", true},
};

/// Whether a pixel of the column, within the rows, differs between the pictures by more than
/// a few levels.
bool ColumnChanged(const QImage &cBefore, const QImage &cAfter, int x, int iTop, int iBottom)
{
    for (int y = std::max(iTop, 0); y <= std::min(iBottom, cAfter.height() - 1); ++y)
    {
        const QRgb a = cBefore.pixel(x, y), b = cAfter.pixel(x, y);
        if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 || std::abs(qBlue(a) - qBlue(b)) > 3)
            return true;
    }
    return false;
}

class StrokeStart : public PaintOnScreen, public ::testing::WithParamInterface<StartRow>
{
};

} // namespace

TEST_P(StrokeStart, APressWithOneFarMoveActsAlongTheWholeWayAndAClickOnce)
{
    const StartRow &c = GetParam();
    std::string sWhy;
    // A plane fine enough for the sculpt tools to shape under a small brush.
    if (!StartPainting(QStringLiteral("Paint Brush"), sWhy, true, QStringLiteral("<256,gray,opaque,8,png>"), 64))
        GTEST_SKIP() << sWhy;
    GUI::MTray *pTray = TrayNamed(QString::fromLatin1(c.m_pTray));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QString::fromLatin1(c.m_pTool)));
    QApplication::processEvents();
    GUI::Interface &cInterface = *m_pWindow->Interface();
    BrushOperation *pTool = cInterface.ActiveBrushOperation();
    ASSERT_NE(pTool, nullptr);
    pTool->SetStrokeSmoothing(c.m_bSmoothing, pTool->StrokeSmoothingDistance());
    cInterface.SetBrushSize(0.1f);
    const QString sName = QString::fromLatin1(c.m_pTool).remove(QLatin1Char(' ')) +
                          (c.m_bSmoothing ? QStringLiteral("-smoothed") : QStringLiteral("-unsmoothed"));

    // The brush's radius on the screen: 0.1 of the plane's units.
    const int r = std::max(ViewPoint(0.1f, 0.0f).x() - ViewPoint(0.0f, 0.0f).x(), 1);

    // A click leaves one dab: changes only around where it was.
    const QPoint cClick = ViewPoint(-0.6f, 0.4f);
    QImage cBefore = Screenshot(*m_pView, OutputFolder() + QStringLiteral("/start-") + sName + QStringLiteral("-0.png"));
    PointerDrag({cClick});
    QImage cAfter = Screenshot(*m_pView, OutputFolder() + QStringLiteral("/start-") + sName + QStringLiteral("-1.png"));
    const QRect cDab = ChangedPixels(cBefore, cAfter, 3);
    ASSERT_FALSE(cDab.isEmpty()) << "the click changed nothing";
    EXPECT_LE((cDab.center() - cClick).manhattanLength(), r) << "the dab lies where the click was";
    EXPECT_LE(cDab.width(), 3 * r) << "one dab, about two radii wide (radius " << r << " pixels)";

    // A press, one move far along the plane, a release: every column on the way changes.
    const QPoint cPress = ViewPoint(-0.5f, -0.2f), cMove = ViewPoint(0.6f, -0.2f);
    cBefore = cAfter;
    PointerDrag({cPress, cMove});
    cAfter = Screenshot(*m_pView, OutputFolder() + QStringLiteral("/start-") + sName + QStringLiteral("-2.png"));
    // (The view's axis lines cross the plane: a column or two under one never change.)
    int iGap = 0, iLongest = 0, iAt = -1;
    for (int x = cPress.x(); x <= cMove.x(); ++x)
    {
        iGap = ColumnChanged(cBefore, cAfter, x, cPress.y() - 2 * r, cPress.y() + 2 * r) ? 0 : iGap + 1;
        if (iGap > iLongest)
        {
            iLongest = iGap;
            iAt = x - iGap + 1;
        }
    }
    EXPECT_LE(iLongest, 2) << "columns " << iAt << " to " << iAt + iLongest - 1 << " unchanged, on the way from "
                           << cPress.x() << " to " << cMove.x();
    const QRect cBand = ChangedPixels(cBefore, cAfter, 3);
    EXPECT_GE(cBand.top(), cPress.y() - 3 * r) << "the stroke stays by its way";
    EXPECT_LE(cBand.bottom(), cPress.y() + 3 * r) << "the stroke stays by its way";

    // A fast move that ends past the plane's edge still acts the whole way up to the edge.
    const QPoint cInside = ViewPoint(-0.5f, 0.1f), cPast = ViewPoint(1.3f, 0.1f), cEdge = ViewPoint(0.85f, 0.1f);
    cBefore = cAfter;
    PointerDrag({cInside, cPast});
    cAfter = Screenshot(*m_pView, OutputFolder() + QStringLiteral("/start-") + sName + QStringLiteral("-3.png"));
    iGap = 0, iLongest = 0, iAt = -1;
    for (int x = cInside.x(); x <= cEdge.x(); ++x)
    {
        iGap = ColumnChanged(cBefore, cAfter, x, cInside.y() - 2 * r, cInside.y() + 2 * r) ? 0 : iGap + 1;
        if (iGap > iLongest)
        {
            iLongest = iGap;
            iAt = x - iGap + 1;
        }
    }
    EXPECT_LE(iLongest, 2) << "columns " << iAt << " to " << iAt + iLongest - 1 << " unchanged, on the way from "
                           << cInside.x() << " to the edge at " << cEdge.x();
}

INSTANTIATE_TEST_SUITE_P(Tools, StrokeStart, ::testing::ValuesIn(s_aRows));

} // namespace kalvex::test
