#include "LayerDragPayload.h"

#include "LayerItem.h"

#include <QtCore/QXmlStreamWriter>

namespace LayerDragPayload {

QString MimeType()
{
    return QStringLiteral("application/x-orvantis-layer");
}

namespace {

void WriteRow(QXmlStreamWriter &cWriter, const LayerItem &cRow)
{
    cWriter.writeStartElement(QStringLiteral("Item"));
    cWriter.writeAttribute(QStringLiteral("Type"), QString::number(cRow.kind));
    for (const LayerItem *pChild : cRow.children)
        WriteRow(cWriter, *pChild);
    cWriter.writeEndElement();
}

} // namespace

QByteArray Write(const QList<const LayerItem *> &aRows)
{
    QByteArray aBytes;
    QXmlStreamWriter cWriter(&aBytes);
    cWriter.writeStartDocument();
    cWriter.writeStartElement(QStringLiteral("KalvexLayerDrag"));
    for (const LayerItem *pRow : aRows)
        if (pRow)
            WriteRow(cWriter, *pRow);
    // Closing the document element ends the document; the writer's own end of document
    // would add a line break after it.
    cWriter.writeEndElement();
    return aBytes;
}

} // namespace LayerDragPayload
