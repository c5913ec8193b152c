#include "DrawCachedGradient.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

void DrawCachedGradient(QPainter *pPainter, const QRect &rRect, const QColor &cTop, const QColor &cBottom,
                        bool bFillTransparent)
{
    const int iWidth = rRect.width();
    const int iHeight = rRect.height();
    if (iWidth <= 0 || iHeight <= 0)
        return;
    // Each flag keeps its own entry, so no caller is handed a pixmap made for the other.
    const QString sKey =
        QString::asprintf("%dx%d-%x-%x-%d", iWidth, iHeight, cTop.rgba(), cBottom.rgba(), bFillTransparent ? 1 : 0);
    QPixmap cPixmap;
    if (!QPixmapCache::find(sKey, &cPixmap))
    {
        // A new pixmap holds whatever memory it got; translucent colours would blend over it.
        cPixmap = QPixmap(iWidth, iHeight);
        cPixmap.fill(Qt::transparent);
        const qreal fMiddle = (iWidth - 1) / 2;
        QLinearGradient cGradient(fMiddle, 0, fMiddle, iHeight - 1);
        cGradient.setColorAt(0, cTop);
        cGradient.setColorAt(1, cBottom);
        QPainter cPixmapPainter(&cPixmap);
        cPixmapPainter.fillRect(0, 0, iWidth, iHeight, cGradient);
        cPixmapPainter.end();
        QPixmapCache::insert(sKey, cPixmap);
    }
    pPainter->drawPixmap(rRect, cPixmap);
}
