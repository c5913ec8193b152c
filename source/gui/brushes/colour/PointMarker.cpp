#include "gui/brushes/colour/PointMarker.h"

#include <QtGui/QPainter>

void DrawPointMarker(QPainter &cPainter, int x, int y)
{
    // A 1-pixel outline of a w × h rectangle covers w + 1 × h + 1 pixels: black at ±2, white at ±1.
    cPainter.setBrush(Qt::NoBrush);
    cPainter.setPen(QPen(Qt::black, 1));
    cPainter.drawRect(x - 2, y - 2, 4, 4);
    cPainter.setPen(QPen(Qt::white, 1));
    cPainter.drawRect(x - 1, y - 1, 2, 2);
}
