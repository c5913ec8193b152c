#pragma once
// An alternative application style with its own menu items, tool-button labels, tree branches
// and check boxes.

#include <QtWidgets/QProxyStyle>

class QStyleOptionMenuItem;
class QStyleOptionToolButton;

namespace GUI {

/// A style over Qt's Fusion style. It shares the dark style's check box with its own shaded
/// marks, draws tree branches with boxed plus and minus signs, paints menu items over Fusion's
/// (gradient selection, boxed check marks, a fixed icon column) and lays out tool-button labels
/// itself. Everything else is Fusion's. The application installs the dark style; this one is an
/// alternative that nothing selects.
/// Thread-safety: GUI thread only, like every style.
class KalvexStyle : public QProxyStyle
{
    Q_OBJECT

public:
    KalvexStyle();
    ~KalvexStyle() override;

    void drawPrimitive(PrimitiveElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                       const QWidget *pWidget = nullptr) const override;
    void drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                     const QWidget *pWidget = nullptr) const override;

private:
    void DrawBranch(const QStyleOption *pOption, QPainter *pPainter) const;
    void DrawMenuItem(const QStyleOptionMenuItem *pItem, QPainter *pPainter, const QWidget *pWidget) const;
    void DrawToolButtonLabel(const QStyleOptionToolButton *pButton, QPainter *pPainter, const QWidget *pWidget) const;
};

} // namespace GUI
