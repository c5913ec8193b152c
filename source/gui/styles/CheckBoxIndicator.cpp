/*
 * Paints a check box once into an off-screen pixmap and afterwards serves it from QPixmapCache.
 * The key is built first; a hit copies the stored pixmap and returns, while a miss derives every
 * colour from the option's palette, paints border, inside and mark in that order, stores the
 * result and then draws it. The caller supplies the mark through a function pointer, so styles
 * with different marks share the rest of the drawing.
 */
#include "CheckBoxIndicator.h"

#include "StyleCacheKey.h"
#include "gui/widgets/DrawCachedGradient.h"
#include "gui/widgets/MixColors.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

void DrawCheckBoxIndicator(const QStyleOption *pOption, QPainter *pPainter, const QWidget *pWidget,
                           CheckMarkImageFunction pMarkImage)
{
    const QRect &rRect = pOption->rect;
    const int w = rRect.width();
    const int h = rRect.height();
    // An empty rectangle would give a null pixmap, on which no painter can begin.
    if (w <= 0 || h <= 0)
        return;
    const QString sKey = StyleCacheKey(QStringLiteral("checkbox"), pOption, rRect.size());
    QPixmap cCached;
    if (QPixmapCache::find(sKey, &cCached))
    {
        // The pixmap is painted from (0, 0) and placed only here, so one entry serves boxes at any
        // position.
        pPainter->drawPixmap(rRect.topLeft(), cCached);
        return;
    }

    const QPalette &cPalette = pOption->palette;
    const QColor cBorder = cPalette.window().color().darker(178);
    const QColor cCorner = MixColors(cPalette.window().color(), cBorder, 50);
    const QColor cBase = cPalette.base().color();
    const QColor cHighlight = cPalette.highlight().color();
    const QColor cButton = cPalette.button().color();
    const QColor cHoverDark = MixColors(cButton, cHighlight, 35);
    const QColor cHoverLight = MixColors(cButton, cHighlight, 58);
    const CheckMarkColors cMarkColors{
        cPalette.text().color(), MixColors(cPalette.window().color(), cPalette.text().color(), 50),
        MixColors(cPalette.window().color().lighter(250), cPalette.text().color().lighter(250), 50)};

    // Qt 6 has no "contents propagated" widgets any more; a translucent background is what asks
    // for the box's surroundings to show through.
    const bool bTransparent = pWidget && pWidget->testAttribute(Qt::WA_TranslucentBackground);
    QPixmap cPixmap(w, h);
    // A new pixmap's pixels are undefined until filled, and translucent drawing would blend with
    // them.
    if (bTransparent)
        cPixmap.fill(Qt::transparent);
    QPainter cPainter(&cPixmap);

    cPainter.setPen(cBorder);
    cPainter.drawLine(1, 0, w - 2, 0);
    cPainter.drawLine(1, h - 1, w - 2, h - 1);
    cPainter.drawLine(0, 1, 0, h - 2);
    cPainter.drawLine(w - 1, 1, w - 1, h - 2);
    cPainter.setPen(cCorner);
    cPainter.drawPoint(0, 0);
    cPainter.drawPoint(w - 1, 0);
    cPainter.drawPoint(0, h - 1);
    cPainter.drawPoint(w - 1, h - 1);

    // Both corners are inclusive: a 13 × 13 box gets an 11 × 11 inside, from (1, 1) to (11, 11).
    const QRect rInner(QPoint(1, 1), QPoint(w - 2, h - 2));
    const QStyle::State iState = pOption->state;
    if ((iState & QStyle::State_Enabled) && (iState & QStyle::State_MouseOver))
    {
        DrawCachedGradient(&cPainter, rInner, cBase, MixColors(cBase.darker(105), cHighlight, 70), bTransparent);
        cPainter.setPen(cHoverDark);
        cPainter.drawLine(1, h - 2, 1, 1);
        cPainter.drawLine(1, 1, w - 3, 1);
        cPainter.setPen(cHoverLight);
        cPainter.drawLine(2, h - 3, 2, 2);
        cPainter.drawLine(2, 2, w - 4, 2);
        cPainter.setPen(cHoverDark.darker(110));
        cPainter.drawLine(2, h - 2, w - 2, h - 2);
        cPainter.drawLine(w - 2, h - 2, w - 2, 1);
        cPainter.setPen(cHoverLight.darker(110));
        cPainter.drawLine(3, h - 3, w - 3, h - 3);
        cPainter.drawLine(w - 3, h - 3, w - 3, 2);
    }
    else
    {
        DrawCachedGradient(&cPainter, rInner, cBase.darker(101), cBase.darker(106), bTransparent);
    }

    // Pressed counts as partial, so a pressed box shows the partial mark whether or not it is
    // checked.
    const bool bPartial = iState & (QStyle::State_Sunken | QStyle::State_NoChange);
    if (bPartial || (iState & QStyle::State_On))
        cPainter.drawImage(QPoint(2, 2), pMarkImage(bPartial, cMarkColors));
    // The painter must let go of the pixmap before the cache and the caller's painter use it.
    cPainter.end();

    QPixmapCache::insert(sKey, cPixmap);
    pPainter->drawPixmap(rRect.topLeft(), cPixmap);
}
