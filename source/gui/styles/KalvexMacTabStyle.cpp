/*
 * Draws each tab as a Fusion push-button bevel, then separator lines, then the tab's label. The
 * tab element is caught in drawControl and handed to DrawTab, which calls drawControl again for
 * the bevel and the label; those are other elements, so they go straight on to the base style and
 * nothing recurses.
 */
#include "KalvexMacTabStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

namespace GUI {

namespace {

/// How far a bevel reaches past each inner edge of its tab: far enough that its rounded end
/// falls outside the tab's clip.
constexpr int s_iTabBevelOverlap = 2;
/// The gap between a separator line and the tab's top and bottom.
constexpr int s_iTabSeparatorInset = 6;

} // namespace

// The proxy style takes ownership of the Fusion style created here.
KalvexMacTabStyle::KalvexMacTabStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

KalvexMacTabStyle::~KalvexMacTabStyle() = default;

void KalvexMacTabStyle::drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                                    const QWidget *pWidget) const
{
    if (eElement == CE_TabBarTab)
    {
        if (const auto *pTab = qstyleoption_cast<const QStyleOptionTab *>(pOption))
        {
            DrawTab(pTab, pPainter, pWidget);
            return;
        }
    }
    // A tab element whose option is not a tab option also ends up here.
    QProxyStyle::drawControl(eElement, pOption, pPainter, pWidget);
}

void KalvexMacTabStyle::DrawTab(const QStyleOptionTab *pTab, QPainter *pPainter, const QWidget *pWidget) const
{
    const QRect &rTab = pTab->rect;
    const bool bFirst = pTab->position == QStyleOptionTab::Beginning;
    const bool bLast = pTab->position == QStyleOptionTab::End;

    pPainter->save();
    // The bevel below is wider than the tab, so without this clip it would paint over the
    // neighbours.
    pPainter->setClipRect(rTab, Qt::ReplaceClip);

    QStyleOptionButton cButton;
    cButton.palette = pTab->palette;
    // Only inner ends are widened: a middle tab from x = 100 to 179 gets a bevel from 98 to 181.
    cButton.rect = rTab.adjusted(bFirst ? 0 : -s_iTabBevelOverlap, 0, bLast ? 0 : s_iTabBevelOverlap, 0);
    const QColor cTabButton = pTab->palette.button().color();
    QColor cButtonColor;
    if (pTab->state & State_Selected)
    {
        cButton.state |= State_Sunken;
        cButtonColor = cTabButton.lighter(110);
    }
    else
    {
        cButtonColor = cTabButton.darker(120);
    }
    cButton.palette.setColor(QPalette::All, QPalette::Button, cButtonColor);
    // The tab's state is merged in, not assigned, so that the pressed flag set for a selected tab
    // survives.
    cButton.state |= pTab->state;
    drawControl(CE_PushButtonBevel, &cButton, pPainter, pWidget);

    QColor cLine = pTab->palette.shadow().color();
    cLine.setAlphaF(cLine.alphaF() * 0.4f);
    QPen cPen(cLine, 0, Qt::SolidLine);
    cPen.setCosmetic(true);
    pPainter->setPen(cPen);
    const int iTop = rTab.top() + s_iTabSeparatorInset;
    // In a tab with rows 0 to 29 the separator runs from row 6 to row 23.
    const int iBottom = rTab.bottom() - s_iTabSeparatorInset;
    if (!bFirst)
        pPainter->drawLine(rTab.left(), iTop, rTab.left(), iBottom);
    if (!bLast)
        pPainter->drawLine(rTab.right(), iTop, rTab.right(), iBottom);
    pPainter->restore();

    // The label is drawn after the restore, so neither the tab clip nor the separator pen affects
    // it.
    drawControl(CE_TabBarTabLabel, pTab, pPainter, pWidget);
}

int KalvexMacTabStyle::pixelMetric(PixelMetric eMetric, const QStyleOption *pOption, const QWidget *pWidget) const
{
    if (eMetric == PM_TabBarTabShiftHorizontal || eMetric == PM_TabBarTabShiftVertical)
        return 0;
    return QProxyStyle::pixelMetric(eMetric, pOption, pWidget);
}

} // namespace GUI
