// The strip picker of the classic chooser.
#include "gui/brushes/colour/HorizPicker.h"

#include "gui/brushes/colour/ClassicPickerSync.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

HorizPicker::HorizPicker(QWidget *pParent) : QWidget(pParent)
{
    // A width of 265 leaves a span of 255 once the 10 pixels that valueAt and markerX take off are
    // gone, so an axis maximum of 255 gives one value per pixel.
    setMinimumSize(265, 25);
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int HorizPicker::valueAt(int x) const
{
    // Integer division truncates towards zero: at width 265 and maximum 255, x = 137 gives 127 and
    // x = 0 gives -10. The check on the span avoids a division by zero at width 10.
    const int iSpan = width() - 10;
    return iSpan > 0 ? m_cColour.axisMax(2) * (x - 10) / iSpan : 0;
}

int HorizPicker::markerX(int iValue) const
{
    // At width 265 and maximum 255, value 0 gives 9 and value 255 gives 264.
    const int iMax = m_cColour.axisMax(2);
    return iMax > 0 ? iValue * (width() - 10) / iMax + 9 : 9;
}

void HorizPicker::pick(int x)
{
    // A colour without a strip range has nothing to pick.
    if (m_cColour.axisMax(2) <= 0)
        return;
    const int iValue = valueAt(x);
    if (iValue == m_cColour.channel(2))
        return;
    // The member changes before the signal, so a slot that reads colour() sees the new value. A
    // slot that calls setC back starts no loop, since setC emits nothing.
    m_cColour.setChannel(iValue, 2);
    RefreshDoubles(m_cColour);
    emit newC(m_cColour);
    dropPicture();
    repaint();
}

void HorizPicker::setC(Colour c)
{
    // Compared before the assignment below overwrites the old colour.
    const bool bSameStrip = c.format == m_cColour.format && c.axisKind(2) == m_cColour.axisKind(2) &&
                            c.channel(2) == m_cColour.channel(2);
    m_cColour = c;
    // A hue strip shows the same rainbow and marker whatever the other channels are.
    if (bSameStrip && c.axisKind(2) == Colour::Hue)
        return;
    dropPicture();
    update();
}

void HorizPicker::dropPicture()
{
    m_cPicture = QPixmap();
}

void HorizPicker::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    // Without a system background nothing else clears the area under the marker.
    cPainter.fillRect(rect(), palette().color(QPalette::Window));
    const QSize cPictureSize(width() - 10, height() - 10);
    if (m_cColour.axisMax(2) <= 0 || cPictureSize.isEmpty())
        return;
    // A changed colour empties the picture through dropPicture; a resize shows up here as a size
    // mismatch.
    if (m_cPicture.isNull() || m_cPicture.size() != cPictureSize)
    {
        QImage cImage(cPictureSize, QImage::Format_RGB32);
        for (int i = 0; i < cImage.width(); ++i)
        {
            const QRgb uColour = m_cColour.stripColour(valueAt(i)).rgb();
            for (int y = 0; y < cImage.height(); ++y)
                reinterpret_cast<QRgb *>(cImage.scanLine(y))[i] = uColour;
        }
        m_cPicture = QPixmap::fromImage(cImage);
    }
    cPainter.drawPixmap(5, 0, m_cPicture);
    const QColor cMarker = palette().color(QPalette::WindowText);
    cPainter.setPen(cMarker);
    cPainter.setBrush(cMarker);
    const int a = markerX(m_cColour.channel(2));
    const int h = height();
    // The apex lies 4 pixels left of a: value 0 gives a = 9 and an apex at 5, the picture's left
    // edge.
    cPainter.drawPolygon(QPolygon({QPoint(a, h - 6), QPoint(a - 4, h - 10), QPoint(a - 8, h - 6)}));
}

void HorizPicker::mousePressEvent(QMouseEvent *pEvent)
{
    pick(pEvent->position().toPoint().x());
}

void HorizPicker::mouseMoveEvent(QMouseEvent *pEvent)
{
    pick(pEvent->position().toPoint().x());
}
