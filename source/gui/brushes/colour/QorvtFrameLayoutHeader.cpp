/*
 * Paints the strip and turns a mouse release on it into a collapse or expand of the layout. The
 * widget stores only its colour: height, title, indent and collapsed state are read from the
 * layout at each paint or release, so a change there shows once the header repaints.
 */
#include "gui/brushes/colour/QorvtFrameLayoutHeader.h"

#include "gui/brushes/colour/QorvtFrameLayout.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/qdrawutil.h>

QorvtFrameLayoutHeader::QorvtFrameLayoutHeader(QorvtFrameLayout *pLayout, QWidget *pParent)
    : QWidget(pParent), m_pLayout(pLayout)
{
}

void QorvtFrameLayoutHeader::setColor(const QColor &cColour)
{
    m_cColour = cColour;
    update();
}

void QorvtFrameLayoutHeader::mouseReleaseEvent(QMouseEvent *pEvent)
{
    // Only the height is tested; a release below the strip changes nothing.
    if (pEvent->position().y() > m_pLayout->headerHeight())
        return;
    if (m_pLayout->isCollapsed())
    {
        // The pre signal goes out before setCollapsed(), so its slots still see the old state.
        emit preExpand();
        m_pLayout->setCollapsed(false);
        emit postExpand();
    }
    else
    {
        emit preCollapse();
        m_pLayout->setCollapsed(true);
        emit postCollapse();
    }
}

void QorvtFrameLayoutHeader::paintEvent(QPaintEvent *)
{
    const int iHeight = m_pLayout->headerHeight();
    QRect cRect(0, 0, width(), iHeight);
    if (parentWidget())
        cRect.setWidth(parentWidget()->width());
    QPainter cPainter(this);
    const QPalette cPalette = QApplication::palette();
    const QBrush cFill(m_cColour.isValid() ? m_cColour : cPalette.color(QPalette::Window).lighter(115));
    qDrawShadePanel(&cPainter, cRect, cPalette, false, 1, &cFill);

    const int iMargin = style()->pixelMetric(QStyle::PM_ButtonMargin);
    if (m_pLayout->isCollapsible())
    {
        QStyleOptionButton cOption;
        cOption.initFrom(this);
        // Both corners belong to the rectangle: height 20 and margin 6 give x 6 to 17 and y 0 to
        // 17.
        cOption.rect = QRect(QPoint(iMargin, 0), QPoint(iHeight - 3, iHeight - 3));
        style()->drawPrimitive(m_pLayout->isCollapsed() ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown,
                               &cOption, &cPainter, this);
    }
    QRect cTitle = cRect;
    // With margin 6, height 20 and indent 4 the title starts at x 30 when collapsible, else at 10.
    cTitle.setLeft(cRect.left() + iMargin + (m_pLayout->isCollapsible() ? iHeight : 0) + m_pLayout->titleIndent());
    style()->drawItemText(&cPainter, cTitle, Qt::AlignLeft | Qt::AlignVCenter, cPalette, isEnabled(), m_pLayout->title());
}
