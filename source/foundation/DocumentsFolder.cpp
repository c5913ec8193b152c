/*
 * Looks the folder up afresh on each call, so an override takes effect at once. The setter hands
 * back the previous override, which a caller can pass in again to restore it.
 */
#include "foundation/DocumentsFolder.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <utility>

namespace kalvex::detail {
namespace {

QString &FolderOverride()
{
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

QString DocumentsFolder()
{
    QString sFolder = FolderOverride();
    if (sFolder.isEmpty())
        sFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (sFolder.isEmpty())
        sFolder = QDir::homePath();
    return QDir::fromNativeSeparators(sFolder);
}

QString SetDocumentsFolder(const QString &sFolder)
{
    return std::exchange(FolderOverride(), sFolder);
}

} // namespace kalvex::detail
