#include "interaction/QorvtColorPicker.h"

QorvtColorPicker::QorvtColorPicker(QWidget *pParent) : QWidget(pParent)
{
    hide();
}

QorvtColorPicker::~QorvtColorPicker() = default;

void QorvtColorPicker::SetColor(const QorvtColor &cColor)
{
    m_cColor = cColor;
}
