#include "ProjectFolder.h"

#include "Kernel.h"

#include <QtCore/QDir>

namespace kalvex {

QString ProjectFolder()
{
    const QString sFiles = Kernel()->ProjectFilesDirectory();
    if (sFiles.isEmpty())
        return QString();
    QDir cFolder(sFiles);
    if (cFolder.dirName().contains(QLatin1String("-files")))
        cFolder.cdUp();
    return cFolder.path();
}

} // namespace kalvex
