#pragma once
// A paint tree and a sculpt list as the layer page shows them, for the view's painting and
// drag tests:
//   Color (channel) ─ Paint (layer) ─ Mask 1, Mask 2
//                   └ Plain (layer)
//   Specular (channel) ─ Gloss (layer) ─ Gloss Mask
// and the sculpt rows Wrinkles, Pores (layers) and Body (geometry).

#include "gui/layers/LayerView.h"

#include "desktop/LayerRows.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {

/// Opens the protected painting, drag handlers and state of the view to the tests, which
/// call the handlers directly: the application routes drag events only during a real drag.
class ProbeView : public LayerView
{
public:
    using LayerView::dragEnterEvent;
    using LayerView::dragMoveEvent;
    using LayerView::dropEvent;
    using LayerView::drawBranches;
    using LayerView::paintDropIndicator;
    void SetDragging(bool bDragging) { setState(bDragging ? DraggingState : NoState); }
    bool Dragging() const { return state() == DraggingState; }
};

/// A shown view of the model, 500 × 400 with every row expanded, whose palette has the given
/// Window and Base colours.
inline std::unique_ptr<ProbeView> ShowProbeView(LayerModel &cModel, const QColor &cWindow, const QColor &cBase)
{
    auto pView = std::make_unique<ProbeView>();
    QPalette cPalette = pView->palette();
    cPalette.setColor(QPalette::Window, cWindow);
    cPalette.setColor(QPalette::Base, cBase);
    pView->setPalette(cPalette);
    pView->setModel(&cModel);
    pView->resize(500, 400);
    pView->expandAll();
    pView->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pView.get()));
    return pView;
}

struct LayerPageRows
{
    LayerPageRows()
    {
        m_cColor = AppendRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"), QString());
        m_cLayer = AppendRow(m_cPaint, m_cColor, KindLayer, QStringLiteral("Paint"), QString());
        m_cMask1 = AppendRow(m_cPaint, m_cLayer, KindMask, QStringLiteral("Mask 1"), QString());
        m_cMask2 = AppendRow(m_cPaint, m_cLayer, KindMask, QStringLiteral("Mask 2"), QString());
        m_cPlain = AppendRow(m_cPaint, m_cColor, KindLayer, QStringLiteral("Plain"), QString());
        m_cSpecular = AppendRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Specular"), QString());
        m_cGloss = AppendRow(m_cPaint, m_cSpecular, KindLayer, QStringLiteral("Gloss"), QString());
        m_cGlossMask = AppendRow(m_cPaint, m_cGloss, KindMask, QStringLiteral("Gloss Mask"), QString());
        m_cWrinkles = AppendRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Wrinkles"), QString());
        m_cPores = AppendRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Pores"), QString());
        m_cBody = AppendRow(m_cSculpt, QModelIndex(), KindGeometry, QStringLiteral("Body"), QString());
    }

    LayerModel m_cPaint{LayerModel::SystemPaint};
    LayerModel m_cSculpt{LayerModel::SystemSculpt};
    QModelIndex m_cColor, m_cLayer, m_cMask1, m_cMask2, m_cPlain, m_cSpecular, m_cGloss, m_cGlossMask;
    QModelIndex m_cWrinkles, m_cPores, m_cBody;
};

} // namespace kalvex::test
