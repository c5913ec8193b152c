#pragma once
// The preview picture a scene file carries: a 32-bit byte count and that many JPEG bytes,
// right after the stream header for versions 338 to 504 and at the position the header
// records from version 505 on. Older files carry none.
// Thread-safety: GUI thread only (streams are GUI-thread objects).

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace GUI {

struct SceneThumbnail
{
    bool m_bValidStream = false; ///< the file opened as a valid stream
    QByteArray m_aJpeg;          ///< empty: no picture, or a corrupt one
};

/// Opens the file for reading and reads its picture's bytes. A recorded position outside the
/// file, a negative or oversized byte count and any error of the stream give no bytes; the
/// error is discarded, not reported.
SceneThumbnail ReadSceneThumbnail(const QString &sPath);

} // namespace GUI
