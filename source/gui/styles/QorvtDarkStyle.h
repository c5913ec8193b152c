#pragma once
// The dark grey style in which the application draws its whole user interface.

#include <QtWidgets/QProxyStyle>

#include <memory>

class QCommonStyle;

/// A style over Qt's Fusion style that changes it in few places: a grey standard palette; tab bars
/// and tab-widget frames with Button and Window swapped; a lighter shadow for line edits and radio
/// buttons; its own cached check box; flat focus and box frames; transparent items in the hot box's
/// menu bars (widgets with the property "isQtavrinHotBoxMenuBar"); brighter active icons; push
/// buttons at least 75 × 23; a few metrics and hints. Everything else is Fusion's. Push-button
/// sizes, other icon modes and hot-box item labels come from Qt's plain common style.
/// It may be created before the application object. It keeps no state; rendered check boxes and
/// gradients live in QPixmapCache.
/// Thread-safety: GUI thread only, like every style.
class QorvtDarkStyle : public QProxyStyle
{
public:
    QorvtDarkStyle();
    ~QorvtDarkStyle() override;

    void polish(QWidget *pWidget) override;
    using QProxyStyle::polish;
    QPalette standardPalette() const override;
    void drawPrimitive(PrimitiveElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                       const QWidget *pWidget = nullptr) const override;
    void drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                     const QWidget *pWidget = nullptr) const override;
    int pixelMetric(PixelMetric eMetric, const QStyleOption *pOption = nullptr,
                    const QWidget *pWidget = nullptr) const override;
    QSize sizeFromContents(ContentsType eType, const QStyleOption *pOption, const QSize &cContentsSize,
                           const QWidget *pWidget = nullptr) const override;
    int styleHint(StyleHint eHint, const QStyleOption *pOption = nullptr, const QWidget *pWidget = nullptr,
                  QStyleHintReturn *pReturnData = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode eMode, const QPixmap &cPixmap, const QStyleOption *pOption) const override;

    /// The name of the dynamic property that marks a hot box's menu bar; only its presence counts.
    static const char *const s_pHotBoxMenuBarProperty;

private:
    void DrawHotBoxMenuBarItem(const QStyleOption *pOption, QPainter *pPainter, const QWidget *pWidget) const;

    std::unique_ptr<QCommonStyle> m_pCommonStyle;
};
