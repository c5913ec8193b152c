/*
 * Opens a file through xdg-open, but only after xdg-mime has named a default application for its
 * type. The start is detached, so true means that the opener was launched, not that the file was
 * shown.
 */
#include "interaction/DesktopOpener.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace GUI {
namespace {

/// The desktop file of the application associated with the type; empty when none is.
QString DefaultApplicationFor(const QString &sMimeType)
{
    const QString sQuery = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (sQuery.isEmpty())
        return QString();
    QProcess cQuery;
    cQuery.start(sQuery, {QStringLiteral("query"), QStringLiteral("default"), sMimeType});
    // Blocks the calling thread for up to ten seconds. The process is then killed and given a
    // second to end before its QProcess is destroyed.
    if (!cQuery.waitForFinished(10000))
    {
        cQuery.kill();
        cQuery.waitForFinished(1000);
        return QString();
    }
    if (cQuery.exitStatus() != QProcess::NormalExit || cQuery.exitCode() != 0)
        return QString();
    // Trimming removes the trailing newline, so blank output counts as no application.
    return QString::fromLocal8Bit(cQuery.readAllStandardOutput()).trimmed();
}

} // namespace

bool OpenWithDesktopApplication(const QString &sFile)
{
    const QString sOpener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (sOpener.isEmpty() || sFile.isEmpty())
        return false;
    const QString sPath = QFileInfo(sFile).absoluteFilePath();
    const QString sType = QMimeDatabase().mimeTypeForFile(sPath).name();
    if (DefaultApplicationFor(sType).isEmpty())
        return false;
    return QProcess::startDetached(sOpener, {sPath});
}

} // namespace GUI
