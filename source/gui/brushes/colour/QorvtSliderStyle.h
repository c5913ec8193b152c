#pragma once
// The slider style of the colour widget library: a left click sets a slider's value straight
// to the clicked point instead of paging towards it; every other hint is the wrapped style's.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/ProxyStyle.h"

class QorvtSliderStyle : public ProxyStyle
{
public:
    explicit QorvtSliderStyle(const QString &sStyleName);

    int styleHint(StyleHint eHint, const QStyleOption *pOption = nullptr, const QWidget *pWidget = nullptr,
                  QStyleHintReturn *pReturnData = nullptr) const override;

    /// A new slider style over the widget's current style, owned by the widget and installed on it.
    static void InstallOn(QWidget *pWidget);
};
