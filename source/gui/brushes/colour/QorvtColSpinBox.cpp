/*
 * Reports the end of an edit: a key that AcceptEditEndKey accepts, a loss of focus or a step emits
 * doneEditing, even when the value is unchanged. The base class handles the event first, so
 * value() is already up to date.
 */
#include "gui/brushes/colour/QorvtColSpinBox.h"

#include "gui/brushes/colour/ColSpinBoxCommon.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>

#include <algorithm>

QorvtColSpinBox::QorvtColSpinBox(QWidget *pParent) : QSpinBox(pParent)
{
    setRange(-10000, 10000);
    FixSpinBoxWidth(*this);
}

void QorvtColSpinBox::setSoftMinimum(int i)
{
    // Only the stored limit is clipped, so -20000 becomes -10000; the spin box's own range stays
    // as it is.
    m_iSoftMinimum = std::max(i, minimum());
}

void QorvtColSpinBox::setSoftMaximum(int i)
{
    m_iSoftMaximum = std::min(i, maximum());
}

void QorvtColSpinBox::syncValueTo(int i)
{
    const QSignalBlocker cBlocker(this);
    setValue(i);
}

void QorvtColSpinBox::keyPressEvent(QKeyEvent *pEvent)
{
    QSpinBox::keyPressEvent(pEvent);
    if (AcceptEditEndKey(*pEvent))
        emit doneEditing(value());
}

void QorvtColSpinBox::focusOutEvent(QFocusEvent *pEvent)
{
    QSpinBox::focusOutEvent(pEvent);
    emit doneEditing(value());
}

void QorvtColSpinBox::stepBy(int iSteps)
{
    QSpinBox::stepBy(iSteps);
    emit doneEditing(value());
}
