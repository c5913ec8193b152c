/*
 * Reads and writes one serialized QByteArray; both directions share the path helper and the stream
 * version, so that what one writes the other can parse.
 */
#include "app/WindowLayoutFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtWidgets/QMainWindow>

namespace kalvex::detail {
namespace {

constexpr QDataStream::Version s_eStreamVersion = QDataStream::Qt_6_0;

QString LayoutFile(const QString &sFolder)
{
    return QDir(sFolder).filePath(QStringLiteral("ui.sav"));
}

} // namespace

bool RestoreWindowLayout(QMainWindow &cWindow, const QString &sFolder)
{
    QFile cFile(LayoutFile(sFolder));
    if (!cFile.open(QIODevice::ReadOnly))
        return false;
    QDataStream cStream(&cFile);
    cStream.setVersion(s_eStreamVersion);
    QByteArray aState;
    cStream >> aState;
    // A truncated file sets the stream status, so restoreState is not reached. Its 0 must equal
    // the number given to saveState, or Qt refuses the state.
    return cStream.status() == QDataStream::Ok && cWindow.restoreState(aState, 0);
}

bool SaveWindowLayout(const QMainWindow &cWindow, const QString &sFolder)
{
    QSaveFile cFile(LayoutFile(sFolder));
    if (!cFile.open(QIODevice::WriteOnly))
        return false;
    QDataStream cStream(&cFile);
    cStream.setVersion(s_eStreamVersion);
    cStream << cWindow.saveState(0);
    // Only commit renames the temporary file over the target; returning before it discards what
    // was written.
    return cStream.status() == QDataStream::Ok && cFile.commit();
}

} // namespace kalvex::detail
