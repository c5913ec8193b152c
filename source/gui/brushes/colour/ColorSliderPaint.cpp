/*
 * Draws a slider as a gradient with a marker on top. The caller sets the gradient's colours
 * beforehand; painting only stretches its line to the current widget size, so a resize needs no
 * new colours.
 */
#include "gui/brushes/colour/ColorSliderPaint.h"

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QPainter>
#include <QtWidgets/QSlider>

namespace ColorSliderPaint {

int MarkerPosition(int iValue, int iMinimum, int iMaximum, int iWidth)
{
    // Computed in doubles, so a full int range does not overflow, and a single position still
    // divides by 1. Value 255 of 0 to 255 at width 512 gives 510.
    const double dPositions = double(iMaximum) - double(iMinimum) + 1.;
    return int((double(iValue) - double(iMinimum)) / dPositions * double(iWidth));
}

void SetEndColors(QLinearGradient &cGradient, const QorvtColor &cFrom, const QorvtColor &cTo)
{
    cGradient.setColorAt(0., cFrom.toQColor());
    cGradient.setColorAt(1., cTo.toQColor());
}

void Paint(QSlider &cSlider, QLinearGradient &cGradient)
{
    const QRect cRect = cSlider.rect();
    const int iHeight = cRect.height();
    cGradient.setStart(0., iHeight * 0.5);
    cGradient.setFinalStop(cRect.width(), iHeight * 0.5);
    QPainter cPainter(&cSlider);
    cPainter.fillRect(cRect, QBrush(cGradient));
    const int m = MarkerPosition(cSlider.value(), cSlider.minimum(), cSlider.maximum(), cRect.width());
    cPainter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // A one-pixel pen covers one pixel more than the rectangle's size, so the outline spans m − 2
    // to m + 2.
    cPainter.drawRect(QRect(m - 2, cRect.top(), 4, iHeight - 1));
    cPainter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    cPainter.drawRect(QRect(m - 1, cRect.top() + 1, 2, iHeight - 3));
}

} // namespace ColorSliderPaint
