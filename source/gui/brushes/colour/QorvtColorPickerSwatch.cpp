/*
 * Paints the two colours and turns clicks, drags and drops into signals or a colour drag. Input
 * handlers leave the stored colours alone: they change through the slots, so the owner has to
 * answer `colorChanged` with `newColor`. Painting also records where the initial colour lies, and
 * the release handler tests against that rectangle.
 */
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"

#include "gui/brushes/colour/ColourDrag.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>

QorvtColorPickerSwatch::QorvtColorPickerSwatch(QWidget *pParent) : QWidget(pParent)
{
    setAcceptDrops(true);
}

void QorvtColorPickerSwatch::setInitialColor(const QorvtColor &c)
{
    m_cInitialColor = c;
    m_cNewColor = c;
    update();
}

void QorvtColorPickerSwatch::newColor(const QorvtColor &c)
{
    m_cNewColor = c;
    update();
}

void QorvtColorPickerSwatch::colorChanging(const QorvtColor &c)
{
    newColor(c);
}

int QorvtColorPickerSwatch::side() const
{
    // One pixel less than the shorter side leaves room for the outline, which `drawRect` extends
    // one pixel to the right and below. A 60 by 40 widget gives 39; the lower bound of 2 keeps the
    // square from becoming empty.
    return std::max(std::min(width() - 1, height() - 1), 2);
}

QRect QorvtColorPickerSwatch::square() const
{
    const int a = side();
    const QRect cContents = contentsRect();
    const int iLeft = (cContents.left() + cContents.right()) / 2 - a / 2;
    const int iTop = (cContents.top() + cContents.bottom()) / 2 - a / 2;
    return QRect(iLeft, iTop, a, a);
}

void QorvtColorPickerSwatch::paintEvent(QPaintEvent *)
{
    const int a = side();
    const QRect cSquare = square();
    // With a side of 39 this starts 26 pixels below the top and covers the last 13 rows.
    m_cInitialRect = QRect(QPoint(cSquare.left(), cSquare.top() + 2 * a / 3), cSquare.bottomRight());

    QPainter cPainter(this);
    cPainter.fillRect(cSquare, m_cNewColor.toQColor());
    cPainter.fillRect(m_cInitialRect, m_cInitialColor.toQColor());
    cPainter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    cPainter.setBrush(Qt::NoBrush);
    cPainter.drawRect(cSquare);
}

void QorvtColorPickerSwatch::mousePressEvent(QMouseEvent *pEvent)
{
    m_bLeftPressed = pEvent->button() == Qt::LeftButton;
    m_cPressPosition = pEvent->position().toPoint();
}

void QorvtColorPickerSwatch::mouseReleaseEvent(QMouseEvent *pEvent)
{
    // The rectangle is empty until the first paint, so a release before that reports nothing.
    if (pEvent->button() == Qt::LeftButton && m_cInitialRect.contains(pEvent->position().toPoint()))
        emit colorChanged(m_cInitialColor);
}

void QorvtColorPickerSwatch::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (!m_bLeftPressed ||
        (pEvent->position().toPoint() - m_cPressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so that later moves of the same press do not start another.
    m_bLeftPressed = false;
    // The place of the press picks the colour, not the place the pointer has reached by now.
    const bool bInitial = double(m_cPressPosition.y()) / double(std::max(height(), 1)) > 2.0 / 3.0;
    const int iPicture = side() / 4;
    kalvex::colour::StartColourDrag(this, (bInitial ? m_cInitialColor : m_cNewColor).toQColor(),
                                    QSize(iPicture, iPicture));
}

void QorvtColorPickerSwatch::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (kalvex::colour::DroppedColour(pEvent->mimeData()))
        pEvent->acceptProposedAction();
}

void QorvtColorPickerSwatch::dropEvent(QDropEvent *pEvent)
{
    const std::optional<QColor> cDropped = kalvex::colour::DroppedColour(pEvent->mimeData());
    if (!cDropped)
        return;
    pEvent->accept();
    update();
    emit colorChanged(QorvtColor(*cDropped));
}
