/*
 * Edits a colour as three integer rows, converting components to steps of 1/255 on the way in and
 * back to floats on the way out. The rows are the only state, so a colour passed through here
 * comes back rounded to whole steps. As gradients are computed from the rows, they are refreshed
 * after all three have been set.
 */
#include "gui/brushes/colour/QorvtRgbIntValueInputGrp.h"

#include "gui/brushes/colour/ColourForm.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"

#include <QtWidgets/QFormLayout>

#include <algorithm>
#include <cmath>

QorvtRgbIntValueInputGrp::QorvtRgbIntValueInputGrp(QWidget *pParent) : QWidget(pParent)
{
    const Qt::GlobalColor aEnds[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
    {
        m_aGroups[i] = new QorvtColorIntValueGrp;
        m_aGroups[i]->setColors(Qt::black, aEnds[i]);
        m_aGroups[i]->setExtendRange(true);
        // qOverload is needed because the slot also exists without a parameter.
        connect(m_aGroups[i], &QorvtColorIntValueGrp::valueChanged, this,
                qOverload<int>(&QorvtRgbIntValueInputGrp::colorGroupChanged));
        connect(m_aGroups[i], &QorvtColorIntValueGrp::interactiveEdit, this,
                &QorvtRgbIntValueInputGrp::interactiveColorGroupChanged);
    }
    setLayout(ColourForm({{QorvtTr("R:"), m_aGroups[0]}, {QorvtTr("G:"), m_aGroups[1]}, {QorvtTr("B:"), m_aGroups[2]}},
                         5));
}

int QorvtRgbIntValueInputGrp::ToByteValue(float fComponent)
{
    // Rounds to the nearest step: 0.5 gives 128 and 1.0 gives 255. Components above 1 pass
    // through, so 2.0 gives 510.
    return int(std::floor(double(fComponent) * 255. + 0.5));
}

QorvtColor QorvtRgbIntValueInputGrp::Current() const
{
    // The inverse of ToByteValue up to rounding: 0.5 is held as 128 and comes back as about 0.502.
    return QorvtColor(float(m_aGroups[0]->value()) / 255.f, float(m_aGroups[1]->value()) / 255.f,
                      float(m_aGroups[2]->value()) / 255.f, 1.f);
}

void QorvtRgbIntValueInputGrp::colorGroupChanged()
{
    emit colorChanged(Current());
}

void QorvtRgbIntValueInputGrp::colorGroupChanged(int)
{
    emit colorChanged(Current());
}

void QorvtRgbIntValueInputGrp::interactiveColorGroupChanged(int)
{
    emit interactiveEdit(Current());
}

void QorvtRgbIntValueInputGrp::newColor(const QorvtColor &c)
{
    const float aValues[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        m_aGroups[i]->setValue(ToByteValue(aValues[i]));
    UpdateGradients();
}

void QorvtRgbIntValueInputGrp::setInitialColor(const QorvtColor &c)
{
    const float aValues[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        m_aGroups[i]->setInitialValue(ToByteValue(aValues[i]));
    UpdateGradients();
}

void QorvtRgbIntValueInputGrp::UpdateGradients()
{
    unsigned char v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<unsigned char>(std::clamp(m_aGroups[i]->value(), 0, 255));
    // Typed as bytes so that all four constructor arguments have the same type as the clamped
    // values.
    const unsigned char o = 0, f = 255;
    m_aGroups[0]->setColors(QorvtColor(o, v[1], v[2], f), QorvtColor(f, v[1], v[2], f));
    m_aGroups[1]->setColors(QorvtColor(v[0], o, v[2], f), QorvtColor(v[0], f, v[2], f));
    m_aGroups[2]->setColors(QorvtColor(v[0], v[1], o, f), QorvtColor(v[0], v[1], f, f));
}
