#pragma once
// The tab-bar style that draws a row of tabs as one joined strip of buttons.

#include <QtWidgets/QProxyStyle>

class QStyleOptionTab;

namespace GUI {

/// A style for single tab bars (set with QWidget::setStyle): every tab is a push-button bevel
/// whose inner ends are pushed out of sight, so neighbouring tabs join into one strip separated
/// by faint lines. The selected tab is drawn pressed and lighter, the others darker, and no tab
/// label shifts. Everything else is Fusion's.
/// Thread-safety: GUI thread only, like every style.
class KalvexMacTabStyle : public QProxyStyle
{
public:
    KalvexMacTabStyle();
    ~KalvexMacTabStyle() override;

    void drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                     const QWidget *pWidget = nullptr) const override;
    int pixelMetric(PixelMetric eMetric, const QStyleOption *pOption = nullptr,
                    const QWidget *pWidget = nullptr) const override;

private:
    void DrawTab(const QStyleOptionTab *pTab, QPainter *pPainter, const QWidget *pWidget) const;
};

} // namespace GUI
