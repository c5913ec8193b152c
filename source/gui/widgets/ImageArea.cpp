/*
 * Keeps an image widget placed inside a scrolling viewport. The widget's signals and the
 * viewport's resizes both end in `slotWidgetResized`, which writes the widget's offsets and fixed
 * size directly; moves of the contents become scroll bar changes.
 */
#include "gui/widgets/ImageArea.h"

#include "gui/widgets/ImageWidget.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QScrollBar>

namespace GUI {

ImageArea::ImageArea(QWidget *pParent) : QScrollArea(pParent), m_pWidget(new ImageWidget(this))
{
    setWidget(m_pWidget);
    connect(m_pWidget, &ImageWidget::resized, this, &ImageArea::slotWidgetResized);
    connect(m_pWidget, &ImageWidget::contentsMoved, this, &ImageArea::slotWidgetMoved);
    viewport()->installEventFilter(this);
    viewport()->setMouseTracking(true);
}

ImageArea::~ImageArea()
{
    viewport()->removeEventFilter(this);
    // `takeWidget()` ends the scroll area's ownership, so this is the only delete.
    delete takeWidget();
}

void ImageArea::slotWidgetResized(int w, int h)
{
    const int vw = viewport()->width();
    const int vh = viewport()->height();
    if (m_pWidget->m_bFit)
    {
        m_pWidget->m_iXOffset = vw / 2 - w / 2;
        m_pWidget->setFixedWidth(vw);
        m_pWidget->m_iYOffset = vh / 2 - h / 2;
        m_pWidget->setFixedHeight(vh);
    }
    else
    {
        // Each axis is decided alone. In a viewport 400 wide, a picture 100 wide gets offset 150
        // and a widget 400 wide; one 600 wide gets offset 0 and scrolls.
        if (w < vw)
        {
            m_pWidget->m_iXOffset = vw / 2 - w / 2;
            m_pWidget->setFixedWidth(vw);
        }
        else
        {
            m_pWidget->m_iXOffset = 0;
            if (m_pWidget->width() != w)
                m_pWidget->setFixedWidth(w);
        }
        if (h >= vh)
        {
            m_pWidget->m_iYOffset = 0;
            if (m_pWidget->height() != h)
                m_pWidget->setFixedHeight(h);
        }
        else
        {
            m_pWidget->m_iYOffset = vh / 2 - h / 2;
            m_pWidget->setFixedHeight(vh);
        }
    }
    m_pWidget->repaint(viewport()->rect());
}

void ImageArea::slotWidgetMoved(int dx, int dy)
{
    // Moving the contents right by 10 lowers the value by 10; the scroll bar clamps it to its
    // range.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - dy);
}

bool ImageArea::viewportEvent(QEvent *pEvent)
{
    if (pEvent->spontaneous())
        return false;
    if (pEvent->type() == QEvent::Resize)
    {
        // Stored before the placement, whose closing `repaint()` draws at once.
        m_pWidget->m_cFitSize = static_cast<QResizeEvent *>(pEvent)->size();
        slotWidgetResized(m_pWidget->m_cPixmap.width(), m_pWidget->m_cPixmap.height());
    }
    return QScrollArea::viewportEvent(pEvent);
}

} // namespace GUI
