#pragma once
// Drawing a primitive of the base style with another palette.

#include <QtGui/QPalette>
#include <QtWidgets/QProxyStyle>

/// Lets the base style of `cStyle` draw the element with a copy of the option whose palette is
/// `cPalette`. The copy keeps the option's own kind (frame, button, tool button, tab-widget frame,
/// view item or plain option), so the base style still finds every field it reads.
void DrawPrimitiveWithPalette(const QProxyStyle &cStyle, QStyle::PrimitiveElement eElement,
                              const QStyleOption *pOption, const QPalette &cPalette, QPainter *pPainter,
                              const QWidget *pWidget);
