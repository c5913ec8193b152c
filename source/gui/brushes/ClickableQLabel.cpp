/*
 * Keeps the full picture beside the scaled one on display, turns mouse releases into signals and
 * paints a red frame over the label while it is selected.
 */
#include "gui/brushes/ClickableQLabel.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

ClickableQLabel::ClickableQLabel(QWidget *pParent) : QLabel(pParent) {}

void ClickableQLabel::setImage(const QPixmap &cImage)
{
    m_cImage = cImage;
    setPixmap(cImage.scaled(45, 45, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ClickableQLabel::setSelected(bool bSelected)
{
    m_bSelected = bSelected;
    update();
}

void ClickableQLabel::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        emit leftButtonClicked();
    else if (pEvent->button() == Qt::RightButton)
        emit rightButtonClicked();
    pEvent->ignore();
}

void ClickableQLabel::paintEvent(QPaintEvent *pEvent)
{
    // The base class paints first, so that the frame lies on top of the picture.
    QLabel::paintEvent(pEvent);
    if (!m_bSelected)
        return;
    QPainter cPainter(this);
    cPainter.setPen(QPen(Qt::red, 2));
    // The inset keeps the two-pixel pen inside the label.
    cPainter.drawRect(contentsRect().adjusted(1, 1, -1, -1));
}

void ClickableQLabel::enterEvent(QEnterEvent *) {}

void ClickableQLabel::leaveEvent(QEvent *) {}
