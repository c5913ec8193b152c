/*
 * Derives the project's folder from the kernel's files directory and looks up files relative to
 * it.
 */
#include "ProjectFolder.h"

#include "Kernel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace kalvex {

QString ProjectFolder()
{
    const QString sFiles = Kernel()->ProjectFilesDirectory();
    if (sFiles.isEmpty())
        return QString();
    QDir cFolder(sFiles);
    // Only the last path component is tested, so "/p/rock-files" gives "/p" while
    // "/p/my-files/rock" stays as it is.
    if (cFolder.dirName().contains(QLatin1String("-files")))
        cFolder.cdUp();
    return cFolder.path();
}

QString FileOrInProjectFolder(const QString &sFile, const QString &sRelative)
{
    if (QFileInfo(sFile).isFile())
        return sFile;
    QString sPath = ProjectFolder() + QLatin1Char('/') + sRelative;
    sPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return sPath;
}

} // namespace kalvex
