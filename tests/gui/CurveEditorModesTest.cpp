// The falloff curve editor: its pixel arithmetic, both curve modes with their point boxes,
// the read-only form and the picture it paints.
#include "GuiApplication.h"

#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "Vector.h"
#include "gui/dialogs/CPBox.h"
#include "gui/dialogs/CurveCanvas.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/dialogs/PointCurve.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace kalvex::test {
namespace {

// Within a segment the height is h + a1·t + a2·t², with t running from 0 to 1. The first slope is
// 0, and each later one is the slope at which the segment before it ends, 2·a2 + a1, so the curve
// has no kinks at its points. The last point has no successor and is computed as if a height of 0
// followed.
TEST(PointCurve, CoefficientsContinueTheSlopeFromPointToPoint)
{
    PointCurve cCurve;
    ASSERT_TRUE(cCurve.Insert(-1, 0.0f, 1.0f));
    ASSERT_TRUE(cCurve.Insert(-1, 0.5f, 0.25f));
    ASSERT_TRUE(cCurve.Insert(-1, 1.0f, 0.5f));
    // a2₀ = 0.25 − 0 − 1 = −0.75, a1₁ = 2·(−0.75) + 0 = −1.5,
    // a2₁ = 0.5 + 1.5 − 0.25 = 1.75, a1₂ = 2·1.75 − 1.5 = 2, a2₂ = −2 − 0.5 = −2.5.
    const CurvePoint *p = cCurve.m_aPoints;
    EXPECT_FLOAT_EQ(p[0].m_fLinear, 0.0f);
    EXPECT_FLOAT_EQ(p[0].m_fQuadratic, -0.75f);
    EXPECT_FLOAT_EQ(p[1].m_fLinear, -1.5f);
    EXPECT_FLOAT_EQ(p[1].m_fQuadratic, 1.75f);
    EXPECT_FLOAT_EQ(p[2].m_fLinear, 2.0f);
    EXPECT_FLOAT_EQ(p[2].m_fQuadratic, -2.5f);
    // Halfway along each segment (t = 0.5): 1 − 0.75/4 and 0.25 − 1.5/2 + 1.75/4.
    EXPECT_FLOAT_EQ(cCurve.Value(0.25f), 0.8125f);
    // 0.25 − 0.75 + 0.4375 = −0.0625: heights between the points are not clamped, so a curve can
    // dip below 0 although its points do not.
    EXPECT_FLOAT_EQ(cCurve.Value(0.75f), -0.0625f);
    EXPECT_FLOAT_EQ(cCurve.Value(0.5f), 0.25f);
    // Outside the range of the points the value is 0; the end heights 1 and 0.5 are not carried
    // on.
    EXPECT_FLOAT_EQ(cCurve.Value(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(cCurve.Value(-0.1f), 0.0f);
}

TEST(PointCurve, InsertionAndRemovalKeepTheTableInOrder)
{
    PointCurve cCurve;
    cCurve.Insert(-1, 0.0f, 0.0f);
    cCurve.Insert(-1, 1.0f, 1.0f);
    // The index names the place the new point takes: the point at 1.0 moves from place 1 to place
    // 2.
    ASSERT_TRUE(cCurve.Insert(1, 0.5f, 0.2f));
    ASSERT_EQ(cCurve.m_iCount, 3);
    EXPECT_FLOAT_EQ(cCurve.m_aPoints[1].m_fPosition, 0.5f);
    EXPECT_FLOAT_EQ(cCurve.m_aPoints[2].m_fPosition, 1.0f);
    EXPECT_FALSE(cCurve.Insert(1, 0.5f, 0.9f)); // a point lies there already
    // An index beyond the table is refused even though the position 0.7 is free, and a refusal
    // leaves the count as it was.
    EXPECT_FALSE(cCurve.Insert(64, 0.7f, 0.9f));
    EXPECT_EQ(cCurve.m_iCount, 3);

    cCurve.Remove(1);
    ASSERT_EQ(cCurve.m_iCount, 2);
    EXPECT_FLOAT_EQ(cCurve.m_aPoints[1].m_fPosition, 1.0f);
    // Removing a point must recompute the coefficients, because those of the first point still
    // described the segment to 0.5.
    EXPECT_FLOAT_EQ(cCurve.m_aPoints[0].m_fQuadratic, 1.0f); // the one segment again: 1 − 0 − 0
    // With two points left, 2 is one past the end. Indices out of range on either side are
    // ignored.
    cCurve.Remove(2);
    cCurve.Remove(-1);
    EXPECT_EQ(cCurve.m_iCount, 2);

    // Place i − 1 is that of the last point, so each new point goes in just before the end at 1.0.
    // The positions climb from 0.51 at i = 2 to 0.815 at i = 63, which keeps them distinct and in
    // order.
    for (int i = cCurve.m_iCount; i < PointCurve::s_iMaxPoints; ++i)
        ASSERT_TRUE(cCurve.Insert(i - 1, 0.5f + float(i) / 200.0f, 0.5f)) << i;
    EXPECT_EQ(cCurve.m_iCount, 64);
    EXPECT_FALSE(cCurve.Insert(-1, 0.1f, 0.1f)); // the 65th
    EXPECT_TRUE(std::is_sorted(cCurve.m_aPoints, cCurve.m_aPoints + 64,
                               [](const CurvePoint &a, const CurvePoint &b) { return a.m_fPosition < b.m_fPosition; }));
}

// Menus answer the entry of the given text, and remember what they offered.
struct PickingMenus
{
    // Replaces the menu runner for the lifetime of this object, so that no menu waits for a user.
    // The lambda holds this object's address, so the object has to stay where it is until its
    // destructor puts the earlier runner back. Nested objects must end in reverse order, which
    // scopes ensure.
    explicit PickingMenus(QString sText)
    {
        m_fPrevious = GUI::SetMenuRunner([this, sText](QMenu &cMenu, const QPoint &) -> QAction * {
            ++m_iShown;
            for (QAction *pAction : cMenu.actions())
            {
                // The texts are noted up to the entry that is picked; entries after it do not
                // appear in the list.
                m_aOffered.push_back(pAction->text());
                if (pAction->text() == sText && pAction->isEnabled())
                {
                    // The data is copied out here because the menu may be gone by the time the
                    // test looks at it.
                    m_vData = pAction->data();
                    return pAction;
                }
                // A matching but disabled entry is noted and passed over. The runner then returns
                // null, as it does when no entry has the text.
                if (pAction->text() == sText)
                    m_bDisabled = true;
            }
            return nullptr;
        });
    }
    ~PickingMenus() { GUI::SetMenuRunner(m_fPrevious); }

    GUI::MenuRunner m_fPrevious;
    int m_iShown = 0;
    bool m_bDisabled = false;
    QVariant m_vData;
    std::vector<QString> m_aOffered;
};

// Sends a move with the left button held, which is what makes it a drag. The position is in the
// widget's own pixels and may lie outside it, as during a real drag that leaves the window.
void Move(QWidget &cWidget, QPoint cAt)
{
    QMouseEvent cMove(QEvent::MouseMove, QPointF(cAt), cWidget.mapToGlobal(QPointF(cAt)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&cWidget, &cMove);
}

// Delivers the event straight to the widget, so the point may lie in the frame or beyond the edge.
void ContextMenu(QWidget &cWidget, QPoint cAt)
{
    QContextMenuEvent cEvent(QContextMenuEvent::Mouse, cAt, cWidget.mapToGlobal(cAt));
    QCoreApplication::sendEvent(&cWidget, &cEvent);
}

// Collects the boxes from the widget tree rather than from the editor's own list, so a box that
// was dropped from the list but still lives shows up too. The result is sorted because child order
// says nothing about the index, and duplicates are kept, so comparing with {0, 1, 2} also proves
// that no index occurs twice.
std::vector<int> Indices(const CurveEditor &cEditor)
{
    std::vector<int> aIndices;
    for (const CPBox *pBox : cEditor.findChildren<CPBox *>(QStringLiteral("cp")))
        aIndices.push_back(pBox->Index());
    std::sort(aIndices.begin(), aIndices.end());
    return aIndices;
}

// Searches the editor's own list and returns null when no box has the index. A result becomes
// stale once the editor rebuilds or deletes its boxes, so the tests fetch it afresh.
CPBox *BoxOf(const CurveEditor &cEditor, int iIndex)
{
    for (CPBox *pBox : cEditor.Boxes())
        if (pBox->Index() == iIndex)
            return pBox;
    return nullptr;
}

// Two 130 × 130 editors (frame 1, canvas 128 × 128): one on a degree-2 NURBS curve of three
// points, one in point mode on three points.
struct CurveEditorModes : testing::Test
{
    CurveEditorModes()
    {
        // Index −1 appends, so the NURBS curve falls from (0, 1) to (1, 0), while the point curve
        // below rises from (0, 0) to (1, 1).
        for (const Vector &cPoint : {Vector(0, 1, 0), Vector(0.5f, 0.5f, 0), Vector(1, 0, 0)})
            m_cCurve.AddCP(cPoint, -1);
        m_cPoints.Insert(-1, 0.0f, 0.0f);
        m_cPoints.Insert(-1, 0.5f, 0.5f);
        m_cPoints.Insert(-1, 1.0f, 1.0f);
        for (CurveEditor *pEditor : {&m_cEditor, &m_cPointEditor})
        {
            pEditor->resize(130, 130);
            pEditor->show();
        }
        m_cEditor.Init(&m_cCurve);
        m_cPointEditor.Init(&m_cPoints);
        // Snapping is a static setting shared by all editors. It is off here so that a drag lands
        // on the exact pixel, and the destructor turns it on again for whatever runs next.
        CurveEditor::s_bSnap = false;
    }
    ~CurveEditorModes() override { CurveEditor::s_bSnap = true; }

    // Members are initialised in the order of their declaration, so this one has to stay first:
    // the application must exist before the editors below, which are widgets. The comma expression
    // just turns the call into a value. Both curves likewise stand before the editor that is bound
    // to them and are destroyed after it.
    bool m_bApplication = (GuiApplication(), true);
    NURBSCurve m_cCurve{2, false};
    CurveEditor m_cEditor{nullptr, "FalloffCurve", true};
    PointCurve m_cPoints;
    CurveEditor m_cPointEditor;
};

TEST_F(CurveEditorModes, MappingRunsFromTheFrameAndBack)
{
    const detail::CurveCanvas cCanvas{1, 128, 128};
    EXPECT_EQ(cCanvas.ToScreenX(0.0f), 1);
    EXPECT_EQ(cCanvas.ToScreenX(1.0f), 129);
    EXPECT_EQ(cCanvas.ToScreenX(0.5f), 65);
    EXPECT_EQ(cCanvas.ToScreenY(0.0f), 129); // y runs upwards
    EXPECT_EQ(cCanvas.ToScreenY(1.0f), 1);
    // 129 − 128 · 0.25 = 97. The frame pixel is part of the offset in both directions, so the way
    // back for 33 is (33 − 1) / 128 = 0.25 across and (129 − 33) / 128 = 0.75 upwards.
    EXPECT_EQ(cCanvas.ToScreenY(0.25f), 97);
    EXPECT_FLOAT_EQ(cCanvas.ToCanvasX(33), 0.25f);
    EXPECT_FLOAT_EQ(cCanvas.ToCanvasY(33), 0.75f);
    // 128 is a power of two, so the division is exact in a float and truncation loses nothing: all
    // 129 pixels come back unchanged.
    for (int iPixel = 1; iPixel <= 129; ++iPixel)
    {
        EXPECT_EQ(cCanvas.ToScreenX(cCanvas.ToCanvasX(iPixel)), iPixel);
        EXPECT_EQ(cCanvas.ToScreenY(cCanvas.ToCanvasY(iPixel)), iPixel);
    }
    // Other sizes truncate: the way back lands on the pixel or the one before it.
    const detail::CurveCanvas cOdd{2, 97, 61};
    for (int iPixel = 2; iPixel <= 99; ++iPixel)
    {
        const int iBack = cOdd.ToScreenX(cOdd.ToCanvasX(iPixel));
        EXPECT_TRUE(iBack == iPixel || iBack == iPixel - 1) << iPixel;
    }
    // A canvas with no width or a negative height counts as empty, as happens when a widget is
    // smaller than its frame.
    EXPECT_TRUE(detail::CurveCanvas({1, 0, 128}).Empty());
    EXPECT_TRUE(detail::CurveCanvas({1, 128, -2}).Empty());
}

TEST_F(CurveEditorModes, SnapPullsOntoGridLinesWithinTheDistance)
{
    // A 130-pixel editor: W = 128, cells of trunc(128 · 0.25) = 32 pixels, distance 6.
    struct Case
    {
        int m_iPixel;
        int m_iCell;
        int m_iSnapped;
    };
    // The pull works for distances below 6, from both sides: 37 and 27 are 5 away from 32 and
    // snap, 38 and 26 are 6 away and stay. The pixel 16 lies midway between two lines, out of
    // reach of both. A cell of 0 has no grid and returns the pixel as it is.
    for (const Case &cCase : {Case{37, 32, 32}, Case{38, 32, 38}, Case{27, 32, 32}, Case{26, 32, 26}, Case{64, 32, 64},
                              Case{0, 32, 0}, Case{128, 32, 128}, Case{16, 32, 16}, Case{37, 0, 37}})
        EXPECT_EQ(detail::SnapToGrid(cCase.m_iPixel, cCase.m_iCell, 6), cCase.m_iSnapped) << cCase.m_iPixel;
    EXPECT_FLOAT_EQ(detail::PickTolerance(20, 130), 20.0f / 130.0f);
    // A widget without a size gives a tolerance of 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(detail::PickTolerance(20, 0), 0.0f);
}

TEST_F(CurveEditorModes, StartsAsTheBrushPageShowsIt)
{
    EXPECT_EQ(m_cEditor.objectName(), QStringLiteral("FalloffCurve"));
    EXPECT_EQ(m_cEditor.lineWidth() + m_cEditor.midLineWidth(), 1);
    EXPECT_EQ(m_cEditor.sizeHint(), QSize(142, 102));
    EXPECT_FALSE(m_cEditor.m_bReadOnly);
    // Binding leaves the curve with its lookup table switched on and filled to full length; the
    // drag test below relies on that table being kept up to date.
    EXPECT_TRUE(m_cCurve.m_bPrecalculate);
    EXPECT_EQ(m_cCurve.m_aPrecalc.ItemCount(), uint32_t(NURBSCurve::s_iTableSize));
    EXPECT_EQ(Indices(m_cEditor), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_cEditor.SelectedBox(), nullptr);
}

TEST_F(CurveEditorModes, PressWithinTheToleranceSelectsAndAFartherOneDragsNothing)
{
    // Tolerance 20 / 130 of the square, about 19.7 pixels.
    QTest::mousePress(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(75, 55));
    // The middle point is drawn at (65, 65), so the press is 10 pixels off each way, about 14.1 in
    // all, and within reach.
    ASSERT_EQ(m_cEditor.SelectedBox(), BoxOf(m_cEditor, 1));
    EXPECT_TRUE(BoxOf(m_cEditor, 1)->Selected());
    // The selection is kept twice, as a box in the editor and as an index in the curve. Both have
    // to change together.
    EXPECT_EQ(m_cCurve.m_iSelected, 1);
    QTest::mouseRelease(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(75, 55));

    QTest::mousePress(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(110, 25));
    EXPECT_EQ(m_cEditor.SelectedBox(), BoxOf(m_cEditor, 1)); // the old selection stays
    QSignalSpy cChanged(&m_cEditor, &CurveEditor::nurbsValueChanged);
    // The last press hit no point. Although box 1 is still selected, a move after such a press
    // must not drag it.
    Move(m_cEditor, QPoint(100, 30));
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].x, 0.5f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].y, 0.5f);
    EXPECT_EQ(cChanged.count(), 0);
}

TEST_F(CurveEditorModes, DragMovesTheMiddlePointAndOnlyTheHeightOfAnEnd)
{
    QSignalSpy cChanged(&m_cEditor, &CurveEditor::nurbsValueChanged);
    QTest::mousePress(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(65, 65));
    // Cleared by hand so that the check further down proves the drag itself switches the table on
    // again.
    m_cCurve.m_bPrecalculate = false;
    const unsigned iVersion = m_cCurve.Version();
    Move(m_cEditor, QPoint(81, 41)); // (80 / 128, 1 − 40 / 128)
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].x, 0.625f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].y, 0.6875f);
    EXPECT_EQ(cChanged.count(), 1);
    EXPECT_TRUE(m_cCurve.m_bPrecalculate);
    // One move raises the version by exactly one, so whoever compares versions sees one change per
    // step of the drag.
    EXPECT_EQ(m_cCurve.Version(), iVersion + 1);
    // A curve of this kind is drawn towards its inner control point without passing through it,
    // hence the wide tolerance around 0.6875.
    EXPECT_NEAR(m_cCurve.m_aPrecalc[uint32_t(NURBSCurve::s_iTableSize / 2)], 0.6875f, 0.1f);
    // Far outside the widget the position is clamped to the unit square: 300 becomes x = 1 and −50
    // becomes y = 1.
    Move(m_cEditor, QPoint(300, -50));
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].x, 1.0f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].y, 1.0f);
    EXPECT_EQ(cChanged.count(), 2);
    // The release refills the table once more.
    m_cCurve.m_aPrecalc[0u] = -7.0f;
    QTest::mouseRelease(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(300, -50));
    // The marker −7 lies far outside the range of points between 0 and 1, so it can survive only
    // if the release did not refill the table.
    EXPECT_NE(m_cCurve.m_aPrecalc[0u], -7.0f);

    QTest::mousePress(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(129, 129));
    ASSERT_EQ(m_cEditor.SelectedBox(), BoxOf(m_cEditor, 2));
    // For an end point just the height is taken: (129 − 97) / 128 = 0.25. The x of pixel 101 is
    // dropped, so the curve keeps spanning 0 to 1.
    Move(m_cEditor, QPoint(101, 97));
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[2u].x, 1.0f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[2u].y, 0.25f);
}

TEST_F(CurveEditorModes, SnapPullsTheDraggedPointOntoTheGrid)
{
    CurveEditor::s_bSnap = true;
    QTest::mousePress(&m_cEditor, Qt::LeftButton, Qt::NoModifier, QPoint(65, 65));
    // 5 pixels right of and 5 below the lines at 0.75 and 0.75 (pixel 97 and 33): pulled on.
    Move(m_cEditor, QPoint(102, 38));
    // Without the frame, pixel 102 is 101, 5 from the line at 96, and 96 / 128 = 0.75. Vertically
    // 38 becomes 37, is pulled to 32, and 1 − 32 / 128 = 0.75.
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].x, 0.75f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].y, 0.75f);
    // 6 pixels off: not pulled.
    Move(m_cEditor, QPoint(103, 39));
    // 103 − 1 = 102 is 6 from the line at 96, and the distance has to be less than 6.
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].x, 102.0f / 128.0f);
}

TEST_F(CurveEditorModes, InsertPointKeepsTheEndsAndRenumbersTheBoxes)
{
    PickingMenus cMenus(QStringLiteral("Insert Point"));
    QSignalSpy cChanged(&m_cEditor, &CurveEditor::nurbsValueChanged);
    ContextMenu(m_cEditor, QPoint(0, 60)); // left of the first point, in the frame
    ASSERT_EQ(cMenus.m_iShown, 1);
    // The menu entry carries the place at which the point will be inserted. To the left of all
    // points that is 0.
    EXPECT_EQ(cMenus.m_vData, QVariant(0));
    ASSERT_EQ(m_cCurve.m_iCount, 4);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[0u].x, 0.0f);
    // The new point took place 0 with its x clamped from −1 / 128 to 0, and the former first point
    // moved up to place 1.
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].y, 1.0f); // the old first point
    EXPECT_EQ(Indices(m_cEditor), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(cChanged.count(), 1);

    // Right of the last point and outside the canvas: before the last point, in the square.
    ContextMenu(m_cEditor, QPoint(150, 200));
    ASSERT_EQ(m_cCurve.m_iCount, 5);
    // The position is clamped to (1, 0), where the last point already lies. A NURBS curve accepts
    // two points in one place, unlike the point mode tested further down.
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[3u].x, 1.0f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[3u].y, 0.0f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[4u].x, 1.0f);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[4u].y, 0.0f);
    EXPECT_EQ(Indices(m_cEditor), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CurveEditorModes, DeleteLeavesTheEndsAndRenumbers)
{
    QSignalSpy cChanged(&m_cEditor, &CurveEditor::nurbsValueChanged);
    // The first and the last point can be selected but not deleted, and a refused deletion sends
    // no signal.
    for (int iEnd : {0, 2})
    {
        m_cEditor.SelectCP(BoxOf(m_cEditor, iEnd));
        m_cEditor.DeleteCP();
        EXPECT_EQ(m_cCurve.m_iCount, 3);
    }
    EXPECT_EQ(cChanged.count(), 0);
    // Through the box's own menu, which selects and deletes.
    PickingMenus cMenus(QStringLiteral("Delete Point"));
    ContextMenu(*BoxOf(m_cEditor, 1), QPoint(2, 2));
    // Deliver the pending deletions, so that the count of child widgets below does not include a
    // box that is merely waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cMenus.m_aOffered, (std::vector<QString>{QStringLiteral("Select Point"), QStringLiteral("Delete Point")}));
    ASSERT_EQ(m_cCurve.m_iCount, 2);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].x, 1.0f);
    // The box of the old last point now has index 1. Without the renumbering it would refer to a
    // point that no longer exists.
    EXPECT_EQ(Indices(m_cEditor), (std::vector<int>{0, 1}));
    EXPECT_EQ(m_cEditor.findChildren<CPBox *>().size(), 2);
    EXPECT_EQ(m_cEditor.SelectedBox(), nullptr);
    EXPECT_EQ(m_cCurve.m_iSelected, -1);
    EXPECT_EQ(cChanged.count(), 1);
}

TEST_F(CurveEditorModes, InitMakesABoxPerPointAndNullOnlyRepaints)
{
    NURBSCurve cLong(3, false);
    for (int i = 0; i < 20; ++i)
        cLong.AddCP(Vector(float(i) / 19.0f, 0.5f, 0.0f), -1);
    // The selection is made on the old curve to show that binding another one drops it.
    m_cEditor.SelectCP(BoxOf(m_cEditor, 1));
    m_cEditor.Init(&cLong);
    EXPECT_EQ(m_cEditor.Curve(), &cLong);
    // The three boxes of the old curve are gone as soon as Init() returns; no events need to be
    // processed first.
    EXPECT_EQ(m_cEditor.findChildren<CPBox *>().size(), 20);
    EXPECT_EQ(Indices(m_cEditor).back(), 19);
    EXPECT_EQ(m_cEditor.SelectedBox(), nullptr);
    // More boxes than the old fixed room for 16: every point still gets one.
    PickingMenus cMenus(QStringLiteral("Insert Point"));
    ContextMenu(m_cEditor, QPoint(60, 60));
    EXPECT_EQ(m_cEditor.Boxes().size(), 21u);

    // Null does not unbind: the curve and its 21 boxes stay.
    m_cEditor.Init(nullptr);
    EXPECT_EQ(m_cEditor.Curve(), &cLong);
    EXPECT_EQ(m_cEditor.Boxes().size(), 21u);
    // Binds the fixture's curve again before cLong, a local variable, is destroyed.
    m_cEditor.Init(&m_cCurve);
}

TEST_F(CurveEditorModes, BoxesOfPointsRemovedElsewhereAreHiddenAndIgnored)
{
    // An undo or a new preset can shorten the bound curve before the editor is bound again.
    m_cCurve.AddCP(Vector(0.25f, 0.8f, 0.0f), 1);
    // The curve now has five points, with the added ones at places 1 and 3.
    m_cCurve.AddCP(Vector(0.75f, 0.2f, 0.0f), 3);
    m_cEditor.Init(&m_cCurve);
    m_cEditor.SelectCP(BoxOf(m_cEditor, 4));
    // The higher index goes first; removing place 1 first would shift the other added point down
    // to place 2.
    m_cCurve.RemoveCP(3u);
    m_cCurve.RemoveCP(1u);
    // It is painting that hides the boxes without a point. With three points left these are the
    // boxes 3 and 4, and box 2 stays visible.
    m_cEditor.grab();
    EXPECT_FALSE(BoxOf(m_cEditor, 3)->isVisible());
    EXPECT_FALSE(BoxOf(m_cEditor, 4)->isVisible());
    EXPECT_TRUE(BoxOf(m_cEditor, 2)->isVisible());
    QSignalSpy cChanged(&m_cEditor, &CurveEditor::nurbsValueChanged);
    // The selected box 4 no longer has a point. Neither a move nor a deletion may use its index,
    // which lies beyond the end of the curve.
    Move(m_cEditor, QPoint(100, 100));
    m_cEditor.DeleteCP();
    EXPECT_EQ(m_cCurve.m_iCount, 3);
    EXPECT_EQ(cChanged.count(), 0);
    m_cEditor.Init(&m_cCurve);
    EXPECT_EQ(Indices(m_cEditor), (std::vector<int>{0, 1, 2}));
}

TEST_F(CurveEditorModes, ACurveDestroyedWhileBoundLeavesTheEditor)
{
    // Held on the heap so that the curve can be destroyed while the editor is still bound to it.
    auto pGone = std::make_unique<NURBSCurve>(2, false);
    for (const Vector &cPoint : {Vector(0, 1, 0), Vector(0.5f, 0.5f, 0), Vector(1, 0, 0)})
        pGone->AddCP(cPoint, -1);
    m_cEditor.Init(pGone.get());
    m_cEditor.SelectCP(BoxOf(m_cEditor, 1));
    pGone.reset();
    // The editor lets go of the pointer, the boxes and the selection together; any of them left
    // over would lead back to the destroyed curve.
    EXPECT_EQ(m_cEditor.Curve(), nullptr);
    EXPECT_TRUE(m_cEditor.Boxes().empty());
    EXPECT_EQ(m_cEditor.SelectedBox(), nullptr);
    m_cEditor.Init(nullptr); // as the attribute row does when its pointer empties
    EXPECT_EQ(m_cEditor.grab().toImage().pixel(110, 20), qRgb(150, 150, 150));
    // Deleting, and asking for the menu below, must do nothing when no curve is bound.
    m_cEditor.DeleteCP();
    PickingMenus cMenus(QStringLiteral("Insert Point"));
    ContextMenu(m_cEditor, QPoint(60, 60));
    EXPECT_EQ(cMenus.m_iShown, 0);
}

TEST_F(CurveEditorModes, ReadOnlyDrawsTheCurveAndIgnoresTheMouse)
{
    CurveEditor cTray(nullptr, "falloff", true);
    // Set before the editor is shown and bound, so that the first paint is already the read-only
    // one.
    cTray.m_bReadOnly = true;
    cTray.resize(32, 32);
    cTray.show();
    cTray.Init(&m_cCurve);
    const QImage cPicture = cTray.grab().toImage();
    for (const CPBox *pBox : cTray.Boxes())
        EXPECT_FALSE(pBox->isVisible());
    std::set<QRgb> aColours;
    // Gathers the colours within the one-pixel frame of the 32 × 32 widget, so the checks do not
    // depend on where exactly the curve runs.
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 31; ++x)
            aColours.insert(cPicture.pixel(x, y));
    EXPECT_FALSE(aColours.count(qRgb(200, 200, 200))); // no grid
    EXPECT_TRUE(aColours.count(qRgb(150, 150, 150)));
    // The fill colour is built from the same kind of float values and read back as rgb(), so
    // rounding to 8 bits cannot cause a mismatch.
    EXPECT_TRUE(aColours.count(QColor::fromRgbF(0.7578f, 0.7578f, 0.7578f).rgb()));

    PickingMenus cMenus(QStringLiteral("Insert Point"));
    QTest::mousePress(&cTray, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    Move(cTray, QPoint(20, 10));
    ContextMenu(cTray, QPoint(16, 16));
    EXPECT_EQ(cTray.SelectedBox(), nullptr);
    EXPECT_FLOAT_EQ(m_cCurve.m_aCPs[1u].y, 0.5f);
    EXPECT_EQ(cMenus.m_iShown, 0);
    // The read-only form refuses a point even when AddCP() is called directly, not just through
    // the mouse.
    cTray.AddCP(0.3f, 0.3f);
    EXPECT_EQ(m_cCurve.m_iCount, 3);
}

TEST_F(CurveEditorModes, PaintsBackgroundFillGridAndBoxes)
{
    m_cEditor.SelectCP(BoxOf(m_cEditor, 0));
    m_cEditor.grab(); // the first paint places the boxes
    const QImage cPicture = m_cEditor.grab().toImage();
    EXPECT_EQ(cPicture.pixel(110, 20), qRgb(150, 150, 150));                             // above the curve
    EXPECT_EQ(cPicture.pixel(20, 110), QColor::fromRgbF(0.7578f, 0.7578f, 0.7578f).rgb()); // below it
    for (const CPBox *pBox : m_cEditor.Boxes())
    {
        const Vector cPoint = m_cCurve.m_aCPs[uint32_t(pBox->Index())];
        // The same mapping as in CurveCanvas, frame offset and truncation included. A box reaches
        // from 3 pixels before this centre to 2 after it.
        const QPoint cCentre(1 + int(128.0f * cPoint.x), int(129.0f - 128.0f * cPoint.y));
        EXPECT_EQ(pBox->geometry(), QRect(cCentre - QPoint(3, 3), QSize(6, 6))) << pBox->Index();
        EXPECT_EQ(pBox->objectName(), QStringLiteral("cp"));
        EXPECT_EQ(pBox->sizeHint(), QSize(6, 6));
    }
    EXPECT_EQ(cPicture.pixelColor(BoxOf(m_cEditor, 1)->geometry().center()), QColor(Qt::gray));
    // The first point is at pixel (1, 1), so its box starts at (−2, −2) and is partly cut off. The
    // sample is taken from the middle of the part that lies within the widget.
    const QRect cFirst = BoxOf(m_cEditor, 0)->geometry().intersected(m_cEditor.rect());
    EXPECT_EQ(cPicture.pixelColor(cFirst.center()), QColor(Qt::white));

    // On a curve along the bottom, all five grid lines each way lie above it: dotted, so each
    // shows some pixels of the grid colour and some of the background.
    NURBSCurve cFlat(2, false);
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(0.5f, 0, 0), Vector(1, 0, 0)})
        cFlat.AddCP(cPoint, -1);
    m_cEditor.Init(&cFlat);
    const QImage cGrid = m_cEditor.grab().toImage();
    // The last line is expected at 127, not at 129, where the mapping puts the value 1 and where
    // the frame runs.
    for (int iLine : {1, 33, 65, 97, 127})
    {
        int iGridX = 0, iGridY = 0;
        // 115 pixels are sampled along each line, away from the edges. More than 20 but fewer than
        // 100 in the grid colour means the line is neither missing nor solid.
        for (int i = 5; i < 120; ++i)
        {
            iGridX += cGrid.pixel(iLine, i) == qRgb(200, 200, 200);
            iGridY += cGrid.pixel(i, iLine) == qRgb(200, 200, 200);
        }
        EXPECT_GT(iGridX, 20) << iLine;
        EXPECT_LT(iGridX, 100) << iLine;
        EXPECT_GT(iGridY, 20) << iLine;
        EXPECT_LT(iGridY, 100) << iLine;
    }
    EXPECT_EQ(cGrid.pixel(50, 50), qRgb(150, 150, 150));
    // Leaves cFlat before it goes out of scope.
    m_cEditor.Init(&m_cCurve);
}

TEST_F(CurveEditorModes, PointModeBoxesSelectThePointsAndDragsStopShortOfTheNeighbours)
{
    EXPECT_FALSE(m_cPointEditor.IsNurbs());
    EXPECT_EQ(m_cPointEditor.Points(), &m_cPoints);
    QSignalSpy cChanged(&m_cPointEditor, &CurveEditor::nurbsValueChanged);
    // The press hits the middle point exactly, which would select it in NURBS mode. In point mode
    // the selection comes from the box itself.
    QTest::mousePress(&m_cPointEditor, Qt::LeftButton, Qt::NoModifier, QPoint(65, 65));
    EXPECT_EQ(m_cPointEditor.SelectedBox(), nullptr); // the canvas selects nothing
    QTest::mousePress(BoxOf(m_cPointEditor, 1), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_EQ(m_cPointEditor.SelectedBox(), BoxOf(m_cPointEditor, 1));

    Move(m_cPointEditor, QPoint(200, 50));
    // The drag stops 0.01 short of the neighbour at 1.0, so the positions stay distinct and in
    // order. The height is (129 − 50) / 128 = 79 / 128.
    EXPECT_FLOAT_EQ(m_cPoints.m_aPoints[1].m_fPosition, 0.99f);
    EXPECT_FLOAT_EQ(m_cPoints.m_aPoints[1].m_fHeight, 1.0f - 49.0f / 128.0f);
    Move(m_cPointEditor, QPoint(-20, 300));
    // The same margin applies to the neighbour at 0, and the height is clamped to 0.
    EXPECT_FLOAT_EQ(m_cPoints.m_aPoints[1].m_fPosition, 0.01f);
    EXPECT_FLOAT_EQ(m_cPoints.m_aPoints[1].m_fHeight, 0.0f);
    EXPECT_FLOAT_EQ(m_cPoints.m_aPoints[0].m_fQuadratic, 0.0f); // recomputed: 0 − 0 − 0
    Move(m_cPointEditor, QPoint(33, 33));
    // Pixel (33, 33) is (0.25, 0.75), and at its own position a point's height is the curve's
    // value.
    EXPECT_FLOAT_EQ(m_cPoints.Value(0.25f), 0.75f);
    // Point mode changes its curve without sending nurbsValueChanged, for drags as well as for the
    // insertion below.
    EXPECT_EQ(cChanged.count(), 0);

    PickingMenus cMenus(QStringLiteral("Insert Point"));
    ContextMenu(m_cPointEditor, QPoint(97, 65));
    ASSERT_EQ(m_cPoints.m_iCount, 4);
    // (97 − 1) / 128 = 0.75 lies between the points at 0.25 and 1.0, so the new point takes place
    // 2.
    EXPECT_FLOAT_EQ(m_cPoints.m_aPoints[2].m_fPosition, 0.75f);
    EXPECT_EQ(Indices(m_cPointEditor), (std::vector<int>{0, 1, 2, 3}));
    // At the x of an existing point the insertion is refused: no box either.
    ContextMenu(m_cPointEditor, QPoint(97, 20));
    EXPECT_EQ(m_cPoints.m_iCount, 4);
    EXPECT_EQ(m_cPointEditor.Boxes().size(), 4u);
    EXPECT_EQ(cChanged.count(), 0);
}

TEST_F(CurveEditorModes, PointModeDisablesInsertPointAtSixtyFourPoints)
{
    // The positions run from 0.003 to 0.063 and none occurs twice. A refused insertion would leave
    // the count unchanged and the loop would not end.
    while (m_cPoints.m_iCount < PointCurve::s_iMaxPoints)
        m_cPoints.Insert(1, 0.001f * float(m_cPoints.m_iCount), 0.5f);
    m_cPointEditor.Init(&m_cPoints);
    EXPECT_EQ(m_cPointEditor.Boxes().size(), 64u);
    PickingMenus cMenus(QStringLiteral("Insert Point"));
    ContextMenu(m_cPointEditor, QPoint(100, 60));
    // The menu still appears when the table is full; it is the entry that is disabled, so nothing
    // can be inserted.
    EXPECT_EQ(cMenus.m_iShown, 1);
    EXPECT_TRUE(cMenus.m_bDisabled);
    EXPECT_EQ(m_cPoints.m_iCount, 64);
}

TEST(CPBox, PaintsItsSixPixelsWhiteWhenSelected)
{
    GuiApplication();
    CPBox cBox(4, nullptr, "cp");
    EXPECT_EQ(cBox.Index(), 4);
    EXPECT_EQ(cBox.size(), QSize(6, 6));
    EXPECT_EQ(cBox.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(cBox.grab().toImage().pixelColor(2, 2), QColor(Qt::gray));
    // The corner belongs to the white rim, which sets an unselected box off from its grey inside.
    EXPECT_EQ(cBox.grab().toImage().pixelColor(0, 0), QColor(Qt::white));
    cBox.SetSelected(true);
    EXPECT_EQ(cBox.grab().toImage().pixelColor(2, 2), QColor(Qt::white));
    // Without an editor its menu does nothing.
    PickingMenus cMenus(QStringLiteral("Delete Point"));
    ContextMenu(cBox, QPoint(2, 2));
    // The box has no editor on which to select or delete, so it does not even show the menu.
    EXPECT_EQ(cMenus.m_iShown, 0);
}

TEST(CPBox, MenuSelectsOrDeletesAndANurbsPressGoesOnToTheEditor)
{
    GuiApplication();
    NURBSCurve cCurve(2, false);
    for (const Vector &cPoint : {Vector(0, 1, 0), Vector(0.5f, 0.5f, 0), Vector(1, 0, 0)})
        cCurve.AddCP(cPoint, -1);
    CurveEditor cEditor(nullptr, "FalloffCurve", true);
    cEditor.resize(130, 130);
    cEditor.show();
    cEditor.Init(&cCurve);
    CPBox *pEnd = BoxOf(cEditor, 2);
    {
        PickingMenus cMenus(QStringLiteral("Select Point"));
        ContextMenu(*pEnd, QPoint(2, 2));
        EXPECT_EQ(cEditor.SelectedBox(), pEnd);
    }
    {
        // An end is selected by "Delete Point" but stays.
        PickingMenus cMenus(QStringLiteral("Delete Point"));
        ContextMenu(*BoxOf(cEditor, 0), QPoint(2, 2));
        EXPECT_EQ(cEditor.SelectedBox(), BoxOf(cEditor, 0));
        EXPECT_EQ(cCurve.m_iCount, 3);
    }
    // A press on the middle box reaches the editor, which picks the point under it.
    cEditor.grab(); // places the boxes
    CPBox *pMiddle = BoxOf(cEditor, 1);
    // The box covers 62 to 67, and QRect::center() rounds the middle, 64.5, down to 64, hence the
    // one pixel less than the point's position.
    ASSERT_EQ(pMiddle->geometry().center(), QPoint(65, 65) - QPoint(1, 1));
    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(3, 3), pMiddle->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // (3, 3) in the box is (65, 65) in the editor. The box leaves the press unaccepted, so Qt
    // offers it to the parent widget with the position translated, and the editor's own search
    // finds the point.
    QCoreApplication::sendEvent(pMiddle, &cPress);
    EXPECT_FALSE(cPress.isAccepted());
    EXPECT_EQ(cEditor.SelectedBox(), pMiddle);
}

} // namespace
} // namespace kalvex::test
