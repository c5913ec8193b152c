/*
 * Copies the option as its real type, replaces the palette in the copy and draws that, leaving the
 * caller's option unchanged.
 */
#include "StylePaletteOverride.h"

#include <QtWidgets/QStyleOption>

namespace {

template <typename TOption>
bool DrawAsOptionKind(const QProxyStyle &cStyle, QStyle::PrimitiveElement eElement, const QStyleOption *pOption,
                      const QPalette &cPalette, QPainter *pPainter, const QWidget *pWidget)
{
    const auto *pTyped = qstyleoption_cast<const TOption *>(pOption);
    if (!pTyped)
        return false;
    TOption cCopy(*pTyped);
    cCopy.palette = cPalette;
    // The qualified name bypasses virtual dispatch; a plain call would re-enter the derived
    // style's override and recurse without end.
    cStyle.QProxyStyle::drawPrimitive(eElement, &cCopy, pPainter, pWidget);
    return true;
}

} // namespace

void DrawPrimitiveWithPalette(const QProxyStyle &cStyle, QStyle::PrimitiveElement eElement,
                              const QStyleOption *pOption, const QPalette &cPalette, QPainter *pPainter,
                              const QWidget *pWidget)
{
    // The chain stops at the first kind that matches. QStyleOption must come last: its cast
    // accepts every kind, and copying through it would slice off the extra fields.
    DrawAsOptionKind<QStyleOptionTabWidgetFrame>(cStyle, eElement, pOption, cPalette, pPainter, pWidget)
        || DrawAsOptionKind<QStyleOptionToolButton>(cStyle, eElement, pOption, cPalette, pPainter, pWidget)
        || DrawAsOptionKind<QStyleOptionFrame>(cStyle, eElement, pOption, cPalette, pPainter, pWidget)
        || DrawAsOptionKind<QStyleOptionButton>(cStyle, eElement, pOption, cPalette, pPainter, pWidget)
        || DrawAsOptionKind<QStyleOptionViewItem>(cStyle, eElement, pOption, cPalette, pPainter, pWidget)
        || DrawAsOptionKind<QStyleOption>(cStyle, eElement, pOption, cPalette, pPainter, pWidget);
}
