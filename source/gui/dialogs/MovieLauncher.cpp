/*
 * Hands a file to the installed launcher or, while that is empty, to the desktop. The desktop path
 * checks the file first, then asks xdg-mime for an application, and only then passes a local file
 * URL on.
 */
#include "gui/dialogs/MovieLauncher.h"

#include "app/UrlOpener.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

namespace GUI {
namespace {

FileLauncher &InstalledLauncher()
{
    static FileLauncher s_fLauncher;
    return s_fLauncher;
}

// The desktop entry set for the type and its parents; empty when there is none.
QString DesktopApplicationFor(const QMimeType &cType)
{
    const QString sTool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (sTool.isEmpty())
        return {};
    // The type itself comes first and its ancestors after it, so an entry for text/plain can still
    // serve a type derived from it.
    QStringList aTypes{cType.name()};
    aTypes += cType.allAncestors();
    for (const QString &sType : std::as_const(aTypes))
    {
        QProcess cQuery;
        cQuery.start(sTool, {QStringLiteral("query"), QStringLiteral("default"), sType});
        if (!cQuery.waitForFinished(5000))
        {
            // The child is killed and waited for, so that no `QProcess` is destroyed while its
            // process runs; the next type is then tried.
            cQuery.kill();
            cQuery.waitForFinished();
            continue;
        }
        const QString sApplication = QString::fromLocal8Bit(cQuery.readAllStandardOutput()).trimmed();
        if (cQuery.exitCode() == 0 && !sApplication.isEmpty())
            return sApplication;
    }
    return {};
}

int LaunchWithDesktop(const QString &sPath)
{
    const QFileInfo cFile(sPath);
    if (!cFile.isFile())
        return s_iLaunchFileNotFound;
    if (!cFile.isReadable())
        return s_iLaunchRefused;
    const QMimeType cType = QMimeDatabase().mimeTypeForFile(cFile);
    if (DesktopApplicationFor(cType).isEmpty())
        return s_iLaunchNoAssociation;
    kalvex::detail::OpenUrl(QUrl::fromLocalFile(cFile.absoluteFilePath()));
    return s_iLaunchStarted;
}

} // namespace

int LaunchFile(const QString &sPath)
{
    if (InstalledLauncher())
        return InstalledLauncher()(sPath);
    return LaunchWithDesktop(sPath);
}

FileLauncher SetFileLauncher(FileLauncher fLauncher)
{
    // A moved-from function has no specified content, so the next line must assign the launcher
    // before anything calls it.
    FileLauncher fPrevious = std::move(InstalledLauncher());
    InstalledLauncher() = std::move(fLauncher);
    return fPrevious;
}

} // namespace GUI
