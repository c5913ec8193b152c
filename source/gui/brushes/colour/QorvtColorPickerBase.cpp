/*
 * Holds the starting colour and turns the dialog's accept and reject into colour signals, reading
 * the colours to report from the swatch.
 */
#include "gui/brushes/colour/QorvtColorPickerBase.h"

#include "gui/brushes/colour/QorvtColorPickerSwatch.h"

QorvtColorPickerBase::QorvtColorPickerBase(QWidget *pParent, Qt::WindowFlags eFlags) : QDialog(pParent, eFlags) {}

void QorvtColorPickerBase::setupPicker()
{
    createWidgets();
    // `createWidgets` has set the swatch and connected the listeners by now, so a colour stored by
    // an earlier `setInitialColor`, which was not announced then, reaches them here.
    if (m_pSwatch)
        emit initialColor(m_cInitialColor);
    connect(this, &QDialog::accepted, this, &QorvtColorPickerBase::acceptColor);
    connect(this, &QDialog::rejected, this, &QorvtColorPickerBase::rejectColor);
}

void QorvtColorPickerBase::setInitialColor(const QorvtColor &cColor)
{
    m_cInitialColor = cColor;
    if (m_pSwatch)
        emit initialColor(m_cInitialColor);
}

QorvtColor QorvtColorPickerBase::currentColor() const
{
    return m_pSwatch ? m_pSwatch->currentColor() : QorvtColor();
}

void QorvtColorPickerBase::acceptColor()
{
    if (m_pSwatch)
        emit colorAccepted(m_pSwatch->currentColor());
}

void QorvtColorPickerBase::rejectColor()
{
    if (m_pSwatch)
        emit colorRejected(m_pSwatch->initialColor());
}
