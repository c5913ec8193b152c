/*
 * Formats the option's state, palette and size into one string; pOption must not be null.
 */
#include "StyleCacheKey.h"

#include <QtWidgets/QStyleOption>

QString StyleCacheKey(const QString &sName, const QStyleOption *pOption, const QSize &cSize)
{
    uint iSubControls = 0;
    if (const auto *pComplex = qstyleoption_cast<const QStyleOptionComplex *>(pOption))
        iSubControls = uint(pComplex->activeSubControls);
    // A palette's cache key changes when the palette is modified, so pixmaps rendered with old
    // colours are not found again.
    return QStringLiteral("%1-%2-%3-%4-%5x%6")
        .arg(sName)
        .arg(uint(pOption->state))
        .arg(iSubControls)
        .arg(pOption->palette.cacheKey())
        .arg(cSize.width())
        .arg(cSize.height());
}
