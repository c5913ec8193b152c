#pragma once
// The payload of rows dragged between layer views: the kinds of the rows and their subtrees.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

class LayerItem;

namespace LayerDragPayload {

/// The mime type the payload travels under.
QString MimeType();

/// The payload of the rows, in list order, each with everything below it: an XML document
/// (UTF-8, on one line without a line break at its end) whose element "KalvexLayerDrag" holds one "Item" per row, each
/// with the attribute "Type" (the row's kind) and one nested "Item" per child row. Null
/// entries are skipped. Nothing else of a row is written.
QByteArray Write(const QList<const LayerItem *> &aRows);

} // namespace LayerDragPayload
