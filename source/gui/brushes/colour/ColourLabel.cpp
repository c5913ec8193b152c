// A swatch of the classic chooser.
#include "gui/brushes/colour/ColourLabel.h"

#include <QtGui/QPainter>

ColourLabel::ColourLabel(QWidget *pParent, const Colour &c, bool bClickable)
    : QLabel(pParent), clickable(bClickable), m_cColour(c)
{
}

void ColourLabel::setC(Colour c)
{
    if (!clickable)
    {
        m_cColour = c;
        update();
        return;
    }
    // Pressing sends this swatch's whole Colour, axes included, so it has to follow the channel
    // choice or a click would switch the pickers back. The strip's kind alone tells whether the
    // choice changed; the swatch's colour stays.
    if (c.axisKind(2) == m_cColour.axisKind(2))
        return;
    for (int i = 0; i < 3; ++i)
    {
        m_cColour.axisKinds[i] = c.axisKinds[i];
        m_cColour.axisMaxima[i] = c.axisMaxima[i];
    }
}

void ColourLabel::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    cPainter.fillRect(contentsRect(), m_cColour.color);
}

void ColourLabel::mousePressEvent(QMouseEvent *)
{
    if (clickable)
        emit newC(m_cColour);
}
