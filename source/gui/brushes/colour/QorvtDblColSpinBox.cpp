/*
 * Ends an edit by emitting doneEditing with the value as it stands once the base class has handled
 * the key, the focus loss or the step; the base call has to come first for typed text to be
 * counted.
 */
#include "gui/brushes/colour/QorvtDblColSpinBox.h"

#include "gui/brushes/colour/ColSpinBoxCommon.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>

#include <algorithm>

QorvtDblColSpinBox::QorvtDblColSpinBox(QWidget *pParent) : QDoubleSpinBox(pParent)
{
    setRange(-1000., 1000.);
    setDecimals(3);
    setSingleStep(0.01);
    FixSpinBoxWidth(*this);
}

void QorvtDblColSpinBox::setSoftMinimum(double d)
{
    m_dSoftMinimum = std::max(d, minimum());
}

void QorvtDblColSpinBox::setSoftMaximum(double d)
{
    m_dSoftMaximum = std::min(d, maximum());
}

void QorvtDblColSpinBox::syncValueFromSlider(double t)
{
    const QSignalBlocker cBlocker(this);
    // A soft range of 0 to 2 and t = 0.25 show 0.5; the hard range still bounds the result.
    setValue(m_dSoftMinimum + t * (m_dSoftMaximum - m_dSoftMinimum));
}

void QorvtDblColSpinBox::keyPressEvent(QKeyEvent *pEvent)
{
    QDoubleSpinBox::keyPressEvent(pEvent);
    if (AcceptEditEndKey(*pEvent))
        emit doneEditing(value());
}

void QorvtDblColSpinBox::focusOutEvent(QFocusEvent *pEvent)
{
    QDoubleSpinBox::focusOutEvent(pEvent);
    emit doneEditing(value());
}

void QorvtDblColSpinBox::stepBy(int iSteps)
{
    QDoubleSpinBox::stepBy(iSteps);
    emit doneEditing(value());
}
