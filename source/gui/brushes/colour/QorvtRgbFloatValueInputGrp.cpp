/*
 * Edits a colour as three floating-point rows and keeps no colour of its own: the rows are the
 * only state, and each emitted colour is put together from them. Incoming colours are written to
 * the rows first, and the slider gradients are then rebuilt from what the rows hold.
 */
#include "gui/brushes/colour/QorvtRgbFloatValueInputGrp.h"

#include "gui/brushes/colour/ColourForm.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"

#include <QtWidgets/QFormLayout>

QorvtRgbFloatValueInputGrp::QorvtRgbFloatValueInputGrp(QWidget *pParent) : QWidget(pParent)
{
    // Index 0, 1 and 2 mean red, green and blue throughout. These black-based gradients last until
    // the first colour is set.
    const Qt::GlobalColor aEnds[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
    {
        m_aGroups[i] = new QorvtColorFloatValueGrp;
        m_aGroups[i]->setColors(Qt::black, aEnds[i]);
        m_aGroups[i]->setExtendRange(true);
        connect(m_aGroups[i], &QorvtColorFloatValueGrp::valueChanged, this,
                &QorvtRgbFloatValueInputGrp::colorGroupChanged);
        connect(m_aGroups[i], &QorvtColorFloatValueGrp::interactiveEdit, this,
                &QorvtRgbFloatValueInputGrp::interactiveColorGroupChanged);
    }
    setLayout(ColourForm({{QorvtTr("R:"), m_aGroups[0]}, {QorvtTr("G:"), m_aGroups[1]}, {QorvtTr("B:"), m_aGroups[2]}},
                         5));
}

QorvtColor QorvtRgbFloatValueInputGrp::Current() const
{
    return QorvtColor(float(m_aGroups[0]->value()), float(m_aGroups[1]->value()), float(m_aGroups[2]->value()), 1.f);
}

void QorvtRgbFloatValueInputGrp::colorGroupChanged(double)
{
    // The changed row's own value is ignored, because listeners need the whole colour.
    emit colorChanged(Current());
}

void QorvtRgbFloatValueInputGrp::interactiveColorGroupChanged(double)
{
    emit interactiveEdit(Current());
}

void QorvtRgbFloatValueInputGrp::newColor(const QorvtColor &c)
{
    const float aValues[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        m_aGroups[i]->setValue(aValues[i]);
    // Must follow the loop: the gradients read all three rows back, and an earlier call would mix
    // old and new channels.
    UpdateGradients();
}

void QorvtRgbFloatValueInputGrp::setInitialColor(const QorvtColor &c)
{
    const float aValues[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        m_aGroups[i]->setInitialValue(aValues[i]);
    UpdateGradients();
}

void QorvtRgbFloatValueInputGrp::UpdateGradients()
{
    const QorvtColor c = Current();
    // Each row varies its own channel and holds the others: for (0.2, 0.5, 0.8) the green slider
    // runs from (0.2, 0, 0.8) to (0.2, 1, 0.8).
    m_aGroups[0]->setColors(QorvtColor(0.f, c.g, c.b, 1.f), QorvtColor(1.f, c.g, c.b, 1.f));
    m_aGroups[1]->setColors(QorvtColor(c.r, 0.f, c.b, 1.f), QorvtColor(c.r, 1.f, c.b, 1.f));
    m_aGroups[2]->setColors(QorvtColor(c.r, c.g, 0.f, 1.f), QorvtColor(c.r, c.g, 1.f, 1.f));
}
