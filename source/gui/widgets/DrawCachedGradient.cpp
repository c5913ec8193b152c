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
    const QString sKey = QString::asprintf("%dx%d-%x-%x", iWidth, iHeight, cTop.rgba(), cBottom.rgba());
    QPixmap cPixmap;
    if (!QPixmapCache::find(sKey, &cPixmap))
    {
        cPixmap = QPixmap(iWidth, iHeight);
        if (bFillTransparent)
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
