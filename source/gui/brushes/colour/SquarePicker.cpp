// The square picker of the classic chooser.
#include "gui/brushes/colour/SquarePicker.h"

#include "gui/brushes/colour/ClassicPickerSync.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

SquarePicker::SquarePicker(QWidget *pParent) : QFrame(pParent)
{
    // Qt does not clear the background, so `paintEvent` has to cover the whole contents itself,
    // also when there is nothing to pick.
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SquarePicker::sizeHint() const
{
    // Room for the 255-pixel picture plus the frame on both sides: a frame of 2 gives 259.
    const int iSide = 255 + 2 * frameWidth();
    return QSize(iSide, iSide);
}

int SquarePicker::valueAtX(int x) const
{
    // For a width of 255 and an axis maximum of 359, x = 127 gives 127 * 359 / 254 = 179, rounded
    // down.
    return width() > 1 ? x * m_cColour.axisMax(0) / (width() - 1) : 0;
}

int SquarePicker::valueAtY(int y) const
{
    const int iMax = m_cColour.axisMax(1);
    return height() > 1 ? iMax - y * iMax / (height() - 1) : 0;
}

QPoint SquarePicker::markerPos() const
{
    // Without ranges the divisions below would be by zero; the marker then rests in the bottom
    // left corner.
    if (!hasRange())
        return QPoint(0, height() - 1);
    // The reverse of `valueAtX` and `valueAtY`, rounded down again: 179 of 359 at width 255 gives
    // 126, although 127 was the position picked.
    return QPoint((width() - 1) * m_cColour.channel(0) / m_cColour.axisMax(0),
                  (height() - 1) - (height() - 1) * m_cColour.channel(1) / m_cColour.axisMax(1));
}

QRect SquarePicker::markerBox(const QPoint &cMarker) const
{
    return QRect(cMarker - QPoint(9, 9) + contentsRect().topLeft(), QSize(20, 20));
}

void SquarePicker::pick(const QPoint &cPos)
{
    // A colour without axis ranges has nothing to pick.
    if (!hasRange())
        return;
    const QPoint p = cPos - contentsRect().topLeft();
    // The old marker must be taken before the channels change, or its box would not be repainted
    // and the mark would stay behind.
    const QPoint cOld = markerPos();
    // A drag can leave the square, and a position left of it gives a negative value, which becomes
    // 0.
    m_cColour.setChannel(std::max(0, valueAtX(p.x())), 0);
    m_cColour.setChannel(std::max(0, valueAtY(p.y())), 1);
    RefreshDoubles(m_cColour);
    repaint(markerBox(cOld) | markerBox(markerPos()));
    emit newC(m_cColour);
}

void SquarePicker::setC(Colour c)
{
    const bool bSameStrip = c.format == m_cColour.format && c.axisKind(2) == m_cColour.axisKind(2);
    if (bSameStrip && c.channel(2) == m_cColour.channel(2))
    {
        // The picture stays valid; only the marker moves.
        const QPoint cOld = markerPos();
        m_cColour = c;
        update(markerBox(cOld) | markerBox(markerPos()));
        return;
    }
    if (bSameStrip && c.color == m_cColour.color)
        return;
    m_cColour = c;
    // A null picture tells the next `paintEvent` to build a new one, so several changes before a
    // paint cost one rebuild.
    m_cPicture = QPixmap();
    update();
}

void SquarePicker::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    const QPoint cOrigin = contentsRect().topLeft();
    if (!hasRange())
    {
        cPainter.fillRect(contentsRect(), palette().color(QPalette::Window));
        drawFrame(&cPainter);
        return;
    }
    if (m_cPicture.isNull())
    {
        // The 65025 colour conversions are why the picture is cached. It uses the same `valueAtX`
        // and `valueAtY` as `pick`, so what is shown and what is picked agree.
        QImage cImage(255, 255, QImage::Format_RGB32);
        for (int i = 0; i < 255; ++i)
        {
            QRgb *pLine = reinterpret_cast<QRgb *>(cImage.scanLine(i));
            for (int j = 0; j < 255; ++j)
            {
                // Each pixel starts from the current colour: setting a channel of a grey or
                // black colour can move the others.
                Colour cPixel = m_cColour;
                cPixel.setChannel(valueAtX(j), 0);
                cPixel.setChannel(valueAtY(i), 1);
                pLine[j] = cPixel.color.rgb();
            }
        }
        m_cPicture = QPixmap::fromImage(cImage);
    }
    cPainter.drawPixmap(cOrigin, m_cPicture);
    drawFrame(&cPainter);
    const QPoint cMarker = markerPos() + cOrigin;
    // White on dark colours, black on the others, so that the marker stays visible.
    cPainter.setPen(m_cColour.color.value() <= 80 ? Qt::white : Qt::black);
    cPainter.setBrush(Qt::NoBrush);
    cPainter.drawRect(QRect(cMarker - QPoint(2, 2), QSize(4, 4)));
}

void SquarePicker::mousePressEvent(QMouseEvent *pEvent)
{
    pick(pEvent->position().toPoint());
}

// Mouse tracking is not switched on here, and by default Qt sends moves only while a button is
// held, so these are drags.
void SquarePicker::mouseMoveEvent(QMouseEvent *pEvent)
{
    pick(pEvent->position().toPoint());
}
