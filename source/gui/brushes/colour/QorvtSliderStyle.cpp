#include "gui/brushes/colour/QorvtSliderStyle.h"

#include <QtWidgets/QWidget>

QorvtSliderStyle::QorvtSliderStyle(const QString &sStyleName) : ProxyStyle(sStyleName)
{
}

int QorvtSliderStyle::styleHint(StyleHint eHint, const QStyleOption *pOption, const QWidget *pWidget,
                                QStyleHintReturn *pReturnData) const
{
    if (eHint == QStyle::SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return ProxyStyle::styleHint(eHint, pOption, pWidget, pReturnData);
}

void QorvtSliderStyle::InstallOn(QWidget *pWidget)
{
    // The current style's object name is the key under which the factory knows it.
    auto *pStyle = new QorvtSliderStyle(pWidget->style()->objectName());
    pStyle->setParent(pWidget);
    pWidget->setStyle(pStyle);
}
