#pragma once
// The data a tab carries while it is dragged between tab panels: its text, under its own
// mime type. The page itself travels as the drag's source widget.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QMimeData;

namespace GUI {

inline constexpr char s_pTabDragMimeType[] = "application/x-dragtabwidget";

/// The text in Qt's data stream form: a 32-bit big-endian byte count (0xFFFFFFFF for a null
/// text), then the UTF-16 code units, big-endian.
QByteArray TabDragPayload(const QString &sText);
/// Whether the mime data offers a tab.
bool OffersTab(const QMimeData *pData);
/// The tab's text read back; nothing without the payload or when it does not decode.
std::optional<QString> ReadTabDragPayload(const QMimeData *pData);

} // namespace GUI
