// Dragging rows of a layer view: what a drag carries and shows, where each move over the
// view would land or why it is refused, and the drop handed on to the panel.
#include "gui/layers/LayerView.h"

#include "GuiApplication.h"
#include "LayerPageRows.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex::test;

namespace {

class LayerViewDragTest : public testing::Test
{
protected:
    // The last colour is the one the drag picture is expected to have as its ground. The caller
    // owns the view and holds it in a local variable, so it is gone before the fixture's models
    // are.
    std::unique_ptr<ProbeView> ShowView(LayerModel &cModel)
    {
        return ShowProbeView(cModel, QGuiApplication::palette().color(QPalette::Window), QColor(0, 200, 0));
    }

    // Replaces the selection with whole rows, added in the order of the list. An empty list leaves
    // nothing selected.
    static void Select(LayerView &cView, const QModelIndexList &aRows)
    {
        cView.selectionModel()->clearSelection();
        for (const QModelIndex &cRow : aRows)
            cView.selectionModel()->select(cRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Declared first, because the application must exist before anything that may need it.
    QApplication &m_cApplication = GuiApplication();
    LayerPageRows m_cRows;
};

} // namespace

TEST_F(LayerViewDragTest, ADragCarriesTheTopmostSelectedRowsAndTheirPictureAtTwoThirds)
{
    auto pView = ShowView(m_cRows.m_cPaint);

    // The layer next to the channel could be dragged alone, but one channel in the selection stops
    // the whole drag.
    Select(*pView, {m_cRows.m_cColor, m_cRows.m_cPlain});
    EXPECT_EQ(pView->createDrag(), nullptr) << "a channel is never dragged";
    Select(*pView, {});
    EXPECT_EQ(pView->createDrag(), nullptr);

    const struct
    {
        const char *m_pCase;
        QModelIndexList m_aSelected;
        QModelIndexList m_aDragged;
    } aCases[] = {
        {"a layer with one of its masks drags the layer once", {m_cRows.m_cLayer, m_cRows.m_cMask1}, {m_cRows.m_cLayer}},
        {"a mask alone", {m_cRows.m_cMask2}, {m_cRows.m_cMask2}},
        {"two layers of two channels", {m_cRows.m_cPlain, m_cRows.m_cGloss}, {m_cRows.m_cPlain, m_cRows.m_cGloss}},
    };
    for (const auto &cCase : aCases)
    {
        Select(*pView, cCase.m_aSelected);
        // The drag is only built and never executed. Its parent is the viewport, but this pointer
        // deletes it at the end of each round, before the view goes.
        const std::unique_ptr<QDrag> pDrag(pView->createDrag());
        ASSERT_NE(pDrag, nullptr) << cCase.m_pCase;
        EXPECT_EQ(pDrag->parent(), pView->viewport());
        // The model itself writes the expected payload for the rows that should travel, so the
        // comparison also covers their order.
        const std::unique_ptr<QMimeData> pExpected(m_cRows.m_cPaint.mimeData(cCase.m_aDragged));
        const QString sType = QStringLiteral("application/x-orvantis-layer");
        EXPECT_EQ(pDrag->mimeData()->data(sType), pExpected->data(sType)) << cCase.m_pCase;

        // The bounding rectangle of the dragged rows. For two layers in different channels it
        // takes in the rows between them as well.
        QRect cArea;
        for (const QModelIndex &cRow : cCase.m_aDragged)
            cArea |= pView->visualRect(cRow);
        // Doubled, then divided by three, with rounding at each step. An area of 100 × 30 becomes
        // 200 × 60 and then 67 × 20.
        const QSize cSmall(qRound(qRound(cArea.width() * 2.0) / 3.0), qRound(qRound(cArea.height() * 2.0) / 3.0));
        EXPECT_EQ(pDrag->pixmap().size(), cSmall) << cCase.m_pCase;
        EXPECT_EQ(QColor(pDrag->pixmap().toImage().pixel(0, 0)), QColor(0, 200, 0)) << "drawn on the Base colour";
    }
    // The temporary pointer lives until the end of the full expression, long enough to copy the
    // bytes out of the drag.
    const QByteArray cOnce = std::unique_ptr<QDrag>([&] {
                                 Select(*pView, {m_cRows.m_cLayer, m_cRows.m_cMask1});
                                 return pView->createDrag();
                             }())
                                 ->mimeData()
                                 ->data(QStringLiteral("application/x-orvantis-layer"));
    // Counts in the payload text itself, so a row written twice would show even if the model's own
    // payload above had the same repetition.
    EXPECT_EQ(cOnce.count("Type=\"1\""), 1);
}

TEST_F(LayerViewDragTest, OnlyLayerPayloadsEnterTheView)
{
    auto pView = ShowView(m_cRows.m_cPaint);
    const std::unique_ptr<QMimeData> pLayers(m_cRows.m_cPaint.mimeData({m_cRows.m_cPlain}));
    QMimeData cText;
    cText.setText(QStringLiteral("Plain"));
    for (const auto &[pData, bAccepted] : {std::pair<const QMimeData *, bool>{pLayers.get(), true}, {&cText, false}})
    {
        // The event is handed straight to the view and only points to its payload, which therefore
        // has to outlive it.
        QDragEnterEvent cEvent(QPoint(30, 30), Qt::MoveAction, pData, Qt::LeftButton, Qt::NoModifier);
        pView->dragEnterEvent(&cEvent);
        EXPECT_EQ(cEvent.isAccepted(), bAccepted);
    }
}

// Moves are sent straight to the handler, without a real drag. The edge bands include the tenth
// pixel from the top or bottom; the eleventh already means a drop onto the row.
TEST_F(LayerViewDragTest, EachMoveFindsThePositionOrRefusesTheTarget)
{
    auto pPaint = ShowView(m_cRows.m_cPaint);
    auto pSculpt = ShowView(m_cRows.m_cSculpt);
    constexpr int r = -1; // no position: refused before it is found
    // The values index the array aY in the loop, so both lists must keep the same order.
    enum Where
    {
        Top,
        TopBand,
        AfterTopBand,
        BeforeBottomBand,
        BottomBand,
        Bottom,
        Middle,
        BelowRows,
    };
    const QRect cEmpty;
    const struct
    {
        const char *m_pCase;
        ProbeView *m_pView;
        QModelIndex m_cSelected;
        QModelIndex m_cTarget;
        Where m_eWhere;
        int m_iColumn;
        int m_iPosition;
        bool m_bAccepted;
        // Marks the refusals made after a position was found; these also set the action to
        // Qt::IgnoreAction. For the earlier refusals the action is not checked.
        bool m_bIgnoreAction;
    } aCases[] = {
        {"top edge", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, Top, 0, LayerView::DropAbove, true, false},
        {"10 below the top", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, TopBand, 0, LayerView::DropAbove, true, false},
        {"11 below the top", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, AfterTopBand, 0, LayerView::DropOnItem, true, false},
        {"11 above the bottom", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, BeforeBottomBand, 0, LayerView::DropOnItem, true, false},
        {"10 above the bottom", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, BottomBand, 0, LayerView::DropBelow, true, false},
        {"bottom edge", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, Bottom, 0, LayerView::DropBelow, true, false},
        {"another column", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGloss, Middle, 3, r, false, false},
        {"a channel takes no drop", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cSpecular, Middle, 0, r, false, false},
        {"the dragged row itself", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cPlain, Middle, 0, r, false, false},
        {"inside the dragged row's subtree", pPaint.get(), m_cRows.m_cLayer, m_cRows.m_cMask1, Middle, 0, r, false, false},
        {"onto a mask", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGlossMask, Middle, 0, LayerView::DropOnItem, false, true},
        {"a layer with masks onto a layer", pPaint.get(), m_cRows.m_cLayer, m_cRows.m_cGloss, Middle, 0, LayerView::DropOnItem, false, true},
        {"a layer with masks above a mask", pPaint.get(), m_cRows.m_cLayer, m_cRows.m_cGlossMask, Top, 0, LayerView::DropAbove, false, true},
        {"a layer with masks below a mask", pPaint.get(), m_cRows.m_cLayer, m_cRows.m_cGlossMask, Bottom, 0, LayerView::DropBelow, false, true},
        {"a plain layer above a mask", pPaint.get(), m_cRows.m_cPlain, m_cRows.m_cGlossMask, Top, 0, LayerView::DropAbove, true, false},
        {"below the rows of the paint view", pPaint.get(), m_cRows.m_cPlain, QModelIndex(), BelowRows, 0, LayerView::DropAtEnd, false, true},
        {"onto a sculpt layer", pSculpt.get(), m_cRows.m_cWrinkles, m_cRows.m_cPores, Middle, 0, LayerView::DropOnItem, false, true},
        {"below a sculpt layer", pSculpt.get(), m_cRows.m_cWrinkles, m_cRows.m_cPores, Bottom, 0, LayerView::DropBelow, true, false},
        {"below the rows of the sculpt view", pSculpt.get(), m_cRows.m_cWrinkles, QModelIndex(), BelowRows, 0, LayerView::DropAtEnd, true, false},
    };
    for (const auto &cCase : aCases)
    {
        ProbeView &cView = *cCase.m_pView;
        auto *pModel = static_cast<LayerModel *>(cView.model());
        // The selected row is also the payload, so the view's selection and the dragged data agree
        // as they would in a real drag.
        Select(cView, {cCase.m_cSelected});
        const std::unique_ptr<QMimeData> pPayload(pModel->mimeData({cCase.m_cSelected}));
        const QRect cRow = cView.visualRect(cCase.m_cTarget.siblingAtColumn(cCase.m_iColumn));
        const QRect cLastRow = cView.visualRect(cView.lastVisibleRow());
        const int t = cRow.top();
        const int b = cRow.bottom();
        // For a row from 100 to 129 this gives 100, 110, 111, 118, 119, 129 and 114. The last
        // entry lies 20 pixels under the last visible row and does not use the target, which is
        // invalid in that case and has an empty rectangle.
        const int aY[] = {t, t + 10, t + 11, b - 11, b - 10, b, (t + b) / 2, cLastRow.bottom() + 20};
        const QPoint cPoint(cCase.m_eWhere == BelowRows ? 60 : cRow.left() + 10, aY[cCase.m_eWhere]);

        // A position found before is kept by a refusal that comes before finding one.
        QDragMoveEvent cEvent(cPoint, Qt::MoveAction, pPayload.get(), Qt::LeftButton, Qt::NoModifier);
        // The views are reused from case to case, so the position left by an earlier move is read
        // first and compared after the refusal.
        const int iBefore = cView.currentDropPosition();
        cView.dragMoveEvent(&cEvent);
        SCOPED_TRACE(cCase.m_pCase);
        EXPECT_EQ(cEvent.isAccepted(), cCase.m_bAccepted);
        EXPECT_EQ(cView.currentDropPosition(), cCase.m_iPosition == r ? iBefore : cCase.m_iPosition);
        if (cCase.m_bIgnoreAction)
        {
            EXPECT_EQ(cEvent.dropAction(), Qt::IgnoreAction);
        }
        if (cCase.m_bAccepted)
        {
            EXPECT_EQ(cEvent.dropAction(), Qt::MoveAction);
        }
        if (!cCase.m_bAccepted)
        {
            // Refusals of both sorts must leave no indicator, including one left over from an
            // accepted move just before.
            EXPECT_EQ(cView.dropIndicator(), cEmpty);
            continue;
        }
        // The indicator: the row for a drop onto it, else a line at the row's top or bottom.
        const QRect cIndicator = cView.dropIndicator();
        switch (cCase.m_iPosition)
        {
        case LayerView::DropOnItem:
            EXPECT_EQ(cIndicator, cRow);
            break;
        case LayerView::DropAbove:
            // The line is a rectangle of height 0, so its y alone says which edge of the row is
            // meant.
            EXPECT_EQ(cIndicator, QRect(cRow.left(), t, cRow.width(), 0));
            break;
        case LayerView::DropBelow:
            EXPECT_EQ(cIndicator, QRect(cRow.left(), b, cRow.width(), 0));
            break;
        default:
        {
            // A drop at the end goes to the top level, so the line takes its left and width from
            // the last top-level row, but its y from the last visible row, which may be a nested
            // one.
            const QRect cTop = cView.visualRect(pModel->index(pModel->rowCount() - 1, 0));
            EXPECT_EQ(cIndicator, QRect(cTop.left(), cLastRow.bottom(), cTop.width(), 0));
        }
        }
    }
}

TEST_F(LayerViewDragTest, ADropHandsTheRowAndPositionOnWithoutTheModel)
{
    auto pView = ShowView(m_cRows.m_cPaint);
    Select(*pView, {m_cRows.m_cPlain});
    const std::unique_ptr<QMimeData> pPayload(m_cRows.m_cPaint.mimeData({m_cRows.m_cPlain}));
    QSignalSpy cDrops(pView.get(), &LayerView::dropItemEvent);
    const QRect cGloss = pView->visualRect(m_cRows.m_cGloss);
    const QPoint cBelowRows(60, pView->visualRect(pView->lastVisibleRow()).bottom() + 20);

    for (const QPoint &cPoint : {QPoint(cGloss.left() + 10, cGloss.center().y()), cBelowRows})
    {
        // Both rounds first move over the middle of the same row, which leaves DropOnItem as the
        // current position. The second round then drops below the rows, so its invalid index can
        // only come from the drop's own point.
        QDragMoveEvent cMove(QPoint(cGloss.left() + 10, cGloss.center().y()), Qt::MoveAction, pPayload.get(),
                             Qt::LeftButton, Qt::NoModifier);
        pView->dragMoveEvent(&cMove);
        QDropEvent cDrop(cPoint, Qt::CopyAction | Qt::MoveAction, pPayload.get(), Qt::LeftButton, Qt::NoModifier);
        // Starts as a copy, so the Qt::MoveAction checked below must have been set by the view.
        cDrop.setDropAction(Qt::CopyAction);
        // No real drag is running, so the state that the drop has to end is set by hand.
        pView->SetDragging(true);
        pView->dropEvent(&cDrop);
        EXPECT_FALSE(pView->Dragging()) << "the indicator is not left on the screen";
        EXPECT_TRUE(cDrop.isAccepted());
        EXPECT_EQ(cDrop.dropAction(), Qt::MoveAction);
    }
    ASSERT_EQ(cDrops.count(), 2);
    EXPECT_EQ(cDrops[0][0].toModelIndex(), m_cRows.m_cGloss);
    EXPECT_EQ(cDrops[0][1].toInt(), int(LayerView::DropOnItem));
    EXPECT_FALSE(cDrops[1][0].toModelIndex().isValid());
    // The row counts are those from before the drops: the view only sends its signal, and moving
    // the rows is up to the receiver.
    EXPECT_EQ(m_cRows.m_cPaint.rowCount(m_cRows.m_cColor), 2) << "the model is not told";
    EXPECT_EQ(m_cRows.m_cPaint.rowCount(m_cRows.m_cSpecular), 1);
}

TEST_F(LayerViewDragTest, AncestorsAndTheLastVisibleRow)
{
    // A row at any depth above counts as an ancestor, but a row is not its own ancestor, and
    // neither is the invalid index, even for a top-level row.
    const struct
    {
        QModelIndex m_cIndex, m_cCandidate;
        bool m_bAncestor;
    } aAncestors[] = {{m_cRows.m_cMask1, m_cRows.m_cLayer, true},  {m_cRows.m_cMask1, m_cRows.m_cColor, true},
                      {m_cRows.m_cLayer, m_cRows.m_cMask1, false}, {m_cRows.m_cMask1, m_cRows.m_cMask1, false},
                      {m_cRows.m_cGloss, m_cRows.m_cColor, false}, {m_cRows.m_cColor, QModelIndex(), false}};
    for (const auto &cCase : aAncestors)
        EXPECT_EQ(LayerView::isAncestor(cCase.m_cIndex, cCase.m_cCandidate), cCase.m_bAncestor)
            << cCase.m_cIndex.data().toString().toStdString() << " / " << cCase.m_cCandidate.data().toString().toStdString();

    LayerView cView;
    EXPECT_FALSE(cView.lastVisibleRow().isValid()) << "no model";
    cView.setModel(&m_cRows.m_cPaint);
    // Only rows under expanded parents count as visible, so the first case needs the whole tree
    // open to reach the mask at its end.
    cView.expandAll();
    const struct
    {
        QModelIndex m_cCollapse;
        QModelIndex m_cLast;
    } aLast[] = {{QModelIndex(), m_cRows.m_cGlossMask},
                 {m_cRows.m_cGloss, m_cRows.m_cGloss},
                 {m_cRows.m_cSpecular, m_cRows.m_cSpecular}};
    // The collapses add up. Closing the layer hides its mask and makes the layer last; closing its
    // channel then hides the layer too.
    for (const auto &cCase : aLast)
    {
        if (cCase.m_cCollapse.isValid())
            cView.collapse(cCase.m_cCollapse);
        EXPECT_EQ(cView.lastVisibleRow(), cCase.m_cLast);
    }
    LayerModel cEmpty(LayerModel::SystemSculpt);
    cView.setModel(&cEmpty);
    // A model without rows gives an invalid index, just like no model at all.
    EXPECT_FALSE(cView.lastVisibleRow().isValid());
}
