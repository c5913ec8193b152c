/*
 * Packs a dragged tab's text into bytes and unpacks it on the receiving side, using the same
 * stream format both ways.
 */
#include "gui/widgets/TabDragPayload.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QMimeData>

namespace GUI {

QByteArray TabDragPayload(const QString &sText)
{
    QByteArray aData;
    QDataStream cStream(&aData, QIODevice::WriteOnly);
    cStream << sText;
    return aData;
}

bool OffersTab(const QMimeData *pData)
{
    return pData && pData->hasFormat(QLatin1String(s_pTabDragMimeType));
}

std::optional<QString> ReadTabDragPayload(const QMimeData *pData)
{
    if (!OffersTab(pData))
        return std::nullopt;
    const QByteArray aData = pData->data(QLatin1String(s_pTabDragMimeType));
    QDataStream cStream(aData);
    QString sText;
    cStream >> sText;
    // A payload cut short fails here, while an empty text decodes well and is returned as a value.
    if (cStream.status() != QDataStream::Ok)
        return std::nullopt;
    return sText;
}

} // namespace GUI
