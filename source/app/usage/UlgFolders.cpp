#include "app/usage/UlgFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace kalvex::detail {

bool UlgAppDataFolder(QString &outFolder)
{
    const QString sFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (sFolder.isEmpty())
        return false;
    outFolder = sFolder;
    return true;
}

bool UlgCommonAppDataFolder(QString &outFolder)
{
    // The first entry is the user's own folder; the system entries follow it.
    const QStringList aFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (aFolders.size() < 2)
        return false;
    outFolder = aFolders.last();
    return true;
}

bool UlgCreateDirectories(const QString &sPath)
{
    if (sPath.isEmpty())
        return false;
    const QFileInfo cInfo(sPath);
    if (cInfo.exists())
        return cInfo.isDir();
    QDir().mkpath(sPath);
    return QFileInfo(sPath).isDir();
}

QString UlgUsageFolder()
{
    QString sFolder;
    UlgAppDataFolder(sFolder);
    return sFolder + QStringLiteral("/Orvantis/Usagelog/");
}

} // namespace kalvex::detail
