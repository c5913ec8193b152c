/*
 * Sets the minimum and maximum width to one value, measured with the font at the call, so layouts
 * cannot stretch or shrink the widget.
 */
#include "gui/brushes/colour/SpinBoxWidth.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>

void FixSpinBoxWidth(QWidget &cSpinBox)
{
    const int iWidth = QFontMetrics(cSpinBox.font()).horizontalAdvance(QStringLiteral("1234567890"));
    cSpinBox.setMinimumWidth(iWidth);
    cSpinBox.setMaximumWidth(iWidth);
}
