/*
 * Keeps a bounded list of colours, oldest first, and draws it from the newest end, so positions on
 * screen run opposite to list indexes. Painting computes the cell size, and hit testing reuses it
 * to turn an x position into an entry. A press arms one flag that serves both gestures: enough
 * movement turns it into a drag, otherwise the release counts as a click.
 */
#include "gui/brushes/colour/QorvtColorHistoryQueue.h"

#include "gui/brushes/colour/ColourDrag.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>

QorvtColorHistoryQueue::QorvtColorHistoryQueue(QWidget *pParent) : QWidget(pParent)
{
    setAcceptDrops(true);
}

void QorvtColorHistoryQueue::acceptColor(const QorvtColor &c)
{
    m_aColors.append(c);
    // The bound i + 1 < size leaves out the entry just appended, which would otherwise match
    // itself. A removed match also makes room, so a full list then loses no other colour.
    for (qsizetype i = 0; i + 1 < m_aColors.size(); ++i)
        if (m_aColors[i].isClose(c, 1.0f / 256.0f))
        {
            m_aColors.removeAt(i);
            break;
        }
    if (m_aColors.size() > m_iCapacity)
        m_aColors.removeFirst();
    update();
}

int QorvtColorHistoryQueue::EntryAt(int iX) const
{
    // With 3 entries and 20-pixel cells, x = 45 is cell 2 and gives index 0, the oldest; x = 65
    // gives −1, an empty cell.
    const int iIndex = int(m_aColors.size()) - 1 - iX / std::max(m_iCellSize, 1);
    return iIndex >= 0 && iIndex < m_aColors.size() ? iIndex : -1;
}

void QorvtColorHistoryQueue::paintEvent(QPaintEvent *)
{
    const QRect cContents = contentsRect();
    // The smaller of a width share and the height, so that all cells fit: 240 / 12 = 20 at a
    // height span of 30, but 15 at a height span of 15.
    m_iCellSize = std::min(std::max(1, (cContents.right() - cContents.left()) / m_iCapacity),
                           std::max(2, cContents.bottom() - cContents.top()));
    QPainter cPainter(this);
    cPainter.setPen(Qt::black);
    QRect cCell(0, cContents.bottom() - m_iCellSize, m_iCellSize, m_iCellSize);
    for (qsizetype i = m_aColors.size() - 1; i >= 0; --i)
    {
        cPainter.fillRect(cCell, m_aColors[i].toQColor());
        cPainter.drawRect(cCell.adjusted(0, 0, -1, -1));
        cCell.translate(m_iCellSize, 0);
    }
    for (qsizetype i = m_aColors.size(); i < m_iCapacity; ++i)
    {
        const QRect cFrame = cCell.adjusted(0, 0, -1, -1);
        cPainter.fillRect(cCell, Qt::white);
        cPainter.drawRect(cFrame);
        cPainter.drawLine(cFrame.topLeft(), cFrame.bottomRight());
        cPainter.drawLine(cFrame.topRight(), cFrame.bottomLeft());
        cCell.translate(m_iCellSize, 0);
    }
}

void QorvtColorHistoryQueue::mousePressEvent(QMouseEvent *pEvent)
{
    // With picking disabled nothing is armed, which stops clicks and drags out alike; drops are
    // still recorded.
    m_bDragArmed = m_bPickingEnabled && pEvent->button() == Qt::LeftButton;
    m_cPressPosition = pEvent->position().toPoint();
}

void QorvtColorHistoryQueue::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (!m_bDragArmed ||
        (pEvent->position().toPoint() - m_cPressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    const int iEntry = contentsRect().contains(m_cPressPosition) ? EntryAt(m_cPressPosition.x()) : -1;
    if (iEntry < 0)
        return;
    // Disarming here keeps the release after a drag from counting as a click as well.
    m_bDragArmed = false;
    kalvex::colour::StartColourDrag(this, m_aColors[iEntry].toQColor(), QSize(m_iCellSize, m_iCellSize));
}

void QorvtColorHistoryQueue::mouseReleaseEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    if (m_bDragArmed && contentsRect().contains(cAt))
        if (const int iEntry = EntryAt(cAt.x()); iEntry >= 0)
            emit colorChanged(m_aColors[iEntry]);
    m_bDragArmed = false;
}

void QorvtColorHistoryQueue::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (kalvex::colour::DroppedColour(pEvent->mimeData()))
        pEvent->acceptProposedAction();
}

void QorvtColorHistoryQueue::dropEvent(QDropEvent *pEvent)
{
    if (const std::optional<QColor> cDropped = kalvex::colour::DroppedColour(pEvent->mimeData()))
    {
        // A drop is recorded without emitting colorChanged, so it does not pick the colour.
        acceptColor(QorvtColor(*cDropped));
        pEvent->acceptProposedAction();
    }
}
