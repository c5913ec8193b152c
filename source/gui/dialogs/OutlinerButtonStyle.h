#pragma once
// The look of the outliner's toggle buttons: their icon alone, small and centred.

#include <QtWidgets/QProxyStyle>

namespace GUI {

/// A style over "Fusion" that paints a tool button as its icon alone, 12 by 12 pixels in the
/// middle of the primitive's rectangle, smoothed (in the list's text colour when the list is
/// dark), and draws no panel, frame or focus mark;
/// for any other widget it draws no primitive at all. Each button gets an instance of its own,
/// owned by the button.
/// Thread-safety: GUI thread only.
class OutlinerButtonStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit OutlinerButtonStyle(QObject *pOwner);
    ~OutlinerButtonStyle() override;

    void drawPrimitive(PrimitiveElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                       const QWidget *pWidget = nullptr) const override;
};

} // namespace GUI
