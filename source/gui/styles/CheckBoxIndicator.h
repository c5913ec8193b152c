#pragma once
// The cached check box that the dark style and the application style share.

#include <QtGui/QColor>
#include <QtGui/QImage>

class QPainter;
class QStyleOption;
class QWidget;

/// The mark colours of one palette group: the mark, its shade and the lighter mark of a partly
/// checked or pressed box.
struct CheckMarkColors
{
    QColor m_cMark;
    QColor m_cShade;
    QColor m_cPartial;
};

/// The recoloured 9 × 9 mark of a style: partial for a pressed or partly checked box.
using CheckMarkImageFunction = QImage (*)(bool bPartial, const CheckMarkColors &cColors);

/// Draws a check box indicator at the option rectangle: grey border with blended corners, a
/// gradient inside (a highlighted one with inner lines while hovered) and, when checked,
/// partly checked or pressed, the style's mark at (2, 2). The result is rendered once per
/// state, sub-controls, palette and size into a pixmap kept in QPixmapCache under the key
/// "checkbox-..."; every later box of the same key only copies it. A widget with a translucent
/// background gets a pixmap that starts transparent.
void DrawCheckBoxIndicator(const QStyleOption *pOption, QPainter *pPainter, const QWidget *pWidget,
                           CheckMarkImageFunction pMarkImage);
