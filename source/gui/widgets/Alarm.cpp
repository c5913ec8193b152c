/*
 * Signals through the label's background: red when lit, otherwise the parent's window colour.
 */
#include "gui/widgets/Alarm.h"

namespace GUI {

Alarm::Alarm(QWidget *pParent, const QString &sText) : QLabel(sText, pParent)
{
    setAutoFillBackground(true);
}

Alarm::~Alarm() = default;

void Alarm::SetAlarm(bool bOn)
{
    m_bOn = bOn;
    QPalette cPalette = palette();
    cPalette.setColor(QPalette::Window, bOn ? QColor(Qt::red) : parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                                                           : QColor(Qt::lightGray));
    setPalette(cPalette);
    // Paints at once, so the change shows even while the caller blocks the event loop.
    repaint();
}

} // namespace GUI
