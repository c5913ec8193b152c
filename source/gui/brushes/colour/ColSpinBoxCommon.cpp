/*
 * Pins a spin box to a width taken from its font and recognises the keys that end an edit.
 */
#include "gui/brushes/colour/ColSpinBoxCommon.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

void FixSpinBoxWidth(QWidget &cSpinBox)
{
    // Measured only here, so a later font change needs another call.
    const int iWidth = QFontMetrics(cSpinBox.font()).horizontalAdvance(QStringLiteral("1234567890"));
    cSpinBox.setMinimumWidth(iWidth);
    cSpinBox.setMaximumWidth(iWidth);
}

bool AcceptEditEndKey(QKeyEvent &cEvent)
{
    if (cEvent.key() != Qt::Key_Return && cEvent.key() != Qt::Key_Enter)
        return false;
    cEvent.accept();
    return true;
}
