#include "interaction/QorvtColorPicker.h"

QorvtColorPicker::QorvtColorPicker(QWidget *pParent) : QWidget(pParent)
{
    hide();
}

QorvtColorPicker::~QorvtColorPicker() = default;
